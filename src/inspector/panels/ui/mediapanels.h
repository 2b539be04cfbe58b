#pragma once

#include "inspector/panels/mediavalues.h"
#include "inspector/panels/ui/elementspanel.h"
#include "inspector/ui/sidebarpreviewview.h"

#include <QImage>
#include <QPointer>

class QLabel;
class QPlainTextEdit;
class QToolButton;

namespace zunds {

class ElidingLabel;
class SidebarPreviewView;
class aiButton;
class appImageWell;
class sidebarImgFeskWell;

// The image, image mask, carousel, video, audio and device panels.
void registerMediaPanels(PanelRegistry &r);

// Shows an image file or web image in a well, with its pixel size ("0x0px"
// when nothing loads). Web images (http and https) load in the background,
// capped in size, and decode through the bounded decoder; a newer call
// wins over an older one still loading.
class WellImageLoader : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // `loaded`, when given, gets the image the well shows (null when none).
    void show(QLabel *well, const QString &path, std::function<void(const QString &size)> sized,
              std::function<void(const QImage &image)> loaded = {});
    // The image of a path for any well: `done` gets it (a null image when
    // nothing loads). A web image first gets a null image (the well clears
    // while it loads), then the image, unless a newer call came meanwhile.
    void load(const QString &path, std::function<void(const QImage &image)> done);

    // Web images above this many bytes are not shown.
    static constexpr qint64 kWebImageByteLimit = 10ll * 1024 * 1024;

private:
    quint64 m_generation = 0;
};

// The image tab "8": the image well with its resolution slots, source and
// address, size and alt text, style and scaling presets, protection and
// the lazy-loading opt-out.
class ImagePanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit ImagePanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

    // The sidebar's slot operations.
    void selectTargetImageRes(int slot);
    void imageThumbChanged(const QString &path);
    void clearImageThumbNail();
    // Has the on-device generators describe the shown image into the alt text.
    void generateAltText();

private:
    void showSlotPath(const QString &path);
    void setImgResInfo();
    QString &slotPath(int slot);

    sidebarImgFeskWell *m_thumb = nullptr;
    appSegmentedControl *m_resSeg = nullptr;
    QLabel *m_thumbLabel = nullptr, *m_resInfo = nullptr;
    ElidingLabel *m_nameLabel = nullptr, *m_infoLabel = nullptr;
    QToolButton *m_clear = nullptr;
    QLabel *m_cloud = nullptr;
    QComboBox *m_source = nullptr;
    QLineEdit *m_url = nullptr;
    QLineEdit *m_width = nullptr, *m_height = nullptr, *m_alt = nullptr;
    aiButton *m_generateAlt = nullptr;
    QComboBox *m_style = nullptr, *m_scale = nullptr;
    QCheckBox *m_protect = nullptr, *m_lazy = nullptr;
    WellImageLoader m_loader;
    QImage m_thumbImage; // what the well shows, at full size
    QString m_shownElement; // the page and layer id of the image filled in
    int m_slot = 1;
    int m_basicHeight = 205;
};

// The image mask section: 25 shapes the selected image is clipped to.
class ImageMaskPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit ImageMaskPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    // Shows a mask type; a value that is not one leaves the pop-up as it was.
    void populateUIValues(const QVariantMap &values);

private:
    QComboBox *m_mask = nullptr;
};

// The carousel tab "10": the slide menu with the active slide's image and
// alt text, caption position, the presets and auto-play.
class CarouselPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit CarouselPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;

    void populateSlideMenu(qint64 index);
    void changeActiveSlide(int index);
    void addNewSlide();
    void carouselImageChanged(const QString &path);
    const QStringList &slidePaths() const { return m_paths; }

private:
    void showSlide(int index);
    void updateRemoveButton();

    QComboBox *m_slides = nullptr;
    appImageWell *m_thumb = nullptr;
    QLabel *m_thumbName = nullptr, *m_thumbSize = nullptr;
    QToolButton *m_remove = nullptr;
    QLineEdit *m_alt = nullptr;
    appSegmentedControl *m_align = nullptr;
    appSegmentedControl *m_caption = nullptr;
    QComboBox *m_transition = nullptr, *m_controls = nullptr, *m_indicators = nullptr, *m_progress = nullptr;
    QCheckBox *m_autoPlay = nullptr, *m_pause = nullptr, *m_shadows = nullptr;
    QLineEdit *m_duration = nullptr;
    QStringList m_paths;
    WellImageLoader m_loader;
};

// The video tab "14": kind, aspect ratio, embed code or file, player
// settings, poster and the preview.
class VideoPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit VideoPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    void useSidebarWidget(QWidget *widget) override;

    // "updateVidPreview" of the canvas.
    void vidPreviewChanged(const QString &body);
    SidebarPreviewView *previewView() const { return m_preview; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void runPreview(int kind, const QString &value);
    void placePreview();

    QComboBox *m_type = nullptr;
    appSegmentedControl *m_ratio = nullptr;
    QPlainTextEdit *m_snippet = nullptr;
    QWidget *m_snippetRow = nullptr;
    QLabel *m_snippetReturn = nullptr;
    QToolButton *m_replace = nullptr;
    QList<QCheckBox *> m_flags;
    appImageWell *m_poster = nullptr;
    QLabel *m_posterName = nullptr, *m_posterSize = nullptr;
    QLabel *m_cloud = nullptr;
    QPointer<SidebarPreviewView> m_preview;
    QPointer<SidebarPreviewView> m_pendingPreview; // handed over, placed on first use
    QWidget *m_previewHolder = nullptr;
    WellImageLoader m_loader;
    QString m_lastSnippet;
    bool m_local = false;
};

// The audio player tab: the project's audio file and the player settings.
class AudioPanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit AudioPanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    void populateAudioDropdownMenu();

private:
    QComboBox *m_file = nullptr;
    QLabel *m_noFile = nullptr;
    QList<QCheckBox *> m_flags;
};

// The device tab "15": the frame (the sidebar's device menu) and what its screen shows.
class DevicePanel : public ElementsPanel
{
    Q_OBJECT
public:
    explicit DevicePanel(QWidget *parent = nullptr);
    void fill(const QVariantMap &selection) override;
    void useSidebarWidget(QWidget *widget) override;

private:
    QComboBox *m_screen = nullptr;
    QPointer<QToolButton> m_deviceButton; // the sidebar's device menu button
};

// The choice shown when several images are dropped on the canvas at once:
// a gallery or a carousel. It closes itself once a choice is made.
class multiAssetFeskSelectView : public QWidget
{
    Q_OBJECT
public:
    explicit multiAssetFeskSelectView(QWidget *parent = nullptr);
    QToolButton *galleryBtn = nullptr;
    QToolButton *carouselBtn = nullptr;

Q_SIGNALS:
    void sendScript(const QString &script);
};

} // namespace zunds
