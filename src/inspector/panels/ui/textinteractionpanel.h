#pragma once

#include "inspector/panels/textinteractions.h"
#include "inspector/panels/ui/inspectorpanel.h"

#include <QHash>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QFormLayout;
class QVBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace zunds {

class SidebarModel;
class SidebarPreviewView;
class WellImageLoader;
class appImageWell;
class customInteractionsVC;
class eCommerceInteractionVC;

// The interaction section: the element's one interaction and the sub-view of
// its type.
class TextInteractionPanel : public InspectorPanel
{
    Q_OBJECT
public:
    TextInteractionPanel(QWidget *parent = nullptr);

    void fill(const QVariantMap &selection) override;
    // The section's height for the current type and the tags the type menu hides.
    static void registerFills(SidebarModel &model);
    // Rebuilds the download pop-up from the project's assets.
    void populateDownloadDropdownMenu();

    QWidget *subView(InteractionView view) const { return m_views.value(view); }
    const InteractionFill &lastFill() const { return m_fill; }

private:
    QWidget *addView(InteractionView view, const char *name);
    // A hidden view of one interaction kind with its form, below the others.
    QFormLayout *formView(QVBoxLayout *layout, InteractionView view, const char *name);
    void buildLinkViews(QVBoxLayout *layout);
    void buildLightboxView(QVBoxLayout *layout);
    void buildActionViews(QVBoxLayout *layout);
    void buildLinkChecks(QVBoxLayout *layout);
    void populatePageMenu();
    void showHiddenTags(const QSet<int> &hidden);
    void showLightboxVideo(const QString &path);
    void lightBoxPreviewChanged(const QString &body);
    void showLightboxImage(const QString &path);

    InteractionFill m_fill;
    QComboBox *m_type;
    QHash<InteractionView, QWidget *> m_views;
    QCheckBox *m_target, *m_noFollow;
    QComboBox *m_page, *m_scrollTo, *m_lightboxType, *m_lightboxFrame, *m_download, *m_modal, *m_wordpress;
    QLineEdit *m_url, *m_speed, *m_visibilityID, *m_toggleID, *m_toggleClass, *m_number, *m_email, *m_lightboxID,
        *m_caption;
    QCheckBox *m_autoplay;
    QPushButton *m_chooseVideo, *m_chooseImage;
    QLabel *m_lightboxPath;
    // The e-commerce and custom interaction views (types 14 and 15).
    eCommerceInteractionVC *m_ecommerce = nullptr;
    customInteractionsVC *m_customInteractions = nullptr;
    QWidget *m_lightboxPreviewHolder = nullptr;
    QLabel *m_lightboxCloud = nullptr;
    QLabel *m_noDownload = nullptr;
    appImageWell *m_lightboxImage = nullptr;
    WellImageLoader *m_lightboxImageLoader = nullptr;
    QPointer<SidebarPreviewView> m_lightboxPreview;
};

} // namespace zunds
