#pragma once

#include "site/settings/frameworkmigration.h"
#include "site/settings/projectoutput.h"

#include <QDialog>
#include <QHash>
#include <QIcon>
#include <QPointer>
#include <QVariantMap>

#include <functional>
#include <optional>

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace zunds {

struct ProjectState;
class webFontMenu;

// What the project settings sheet reaches outside itself; unset entries are skipped.
struct SiteOptionsHost
{
    // The active project's containers, looked up at every edit (null: none).
    std::function<ProjectState *()> state;
    std::function<void()> setProjectStateUnsaved;
    std::function<void(const QString &field, const QString &value)> updateValueForAllPages;
    std::function<ProjectOutputResult(const QString &value)> applyProjectOutput;
    std::function<bool()> dulmCoreInstalled;
    std::function<FrameworkMigration(const QString &target)> migrateProjectFramework;
    std::function<void(const QString &themeID)> setProjectTheme;
    // The output became WordPress while the site has an address: offer to
    // load the live site's data.
    std::function<void()> wordpressDataQuestion;
    // An image slot asks the asset manager for an image (1 favicon, 2 logo,
    // 3 preloader, 4 theme thumbnail, 5 and 6 the social cards).
    std::function<void(int slot)> chooseImage;
    std::function<void(const QString &path)> logoChanged;
    std::function<std::optional<QString>(const QString &current)> chooseExportFolder;
    std::function<QStringList()> chooseAttachmentFiles;
    // The component a project attachment belongs to ("" for the user's own).
    std::function<QString(const QString &path)> componentNameForPath;
    // The icon the attachment list shows on each row.
    std::function<QIcon()> attachmentIcon;
    // "Edit File" on an attachment the project keeps ({Name, Data, …}):
    // opens its text in the code editor; true when it opened.
    std::function<bool(const QVariantMap &record)> editEmbeddedAttachment;
    // "Edit File" on an attachment the project points to: its file.
    std::function<void(const QString &path)> openInTextEditor;
    // A shop account changed ("stripe", "paddle", "ecwid", "snipcart").
    std::function<void(const QString &kind)> checkoutAccountChanged;
    std::function<void()> googleFontsToggled;
    std::function<void(const QString &kitID)> typekitChanged;
    // The resource folder (the program's own images) and the theme list's names.
    QString resourceRoot;
};

// The project settings sheet ("siteOptions") of the document window. Tabs, as
// callers number them: 0 General, 1 Web Address, 2 Images, 3 Services,
// 4 Export, 5 Options, 6 Attachments, 7 Fonts, 8 WordPress, 9 Shop. Every edit
// writes its key into the active project at once and marks it unsaved.
class siteOptions : public QDialog
{
    Q_OBJECT
public:
    enum Tab
    {
        General = 0,
        WebAddress = 1,
        Images = 2,
        Services = 3,
        Export = 4,
        Options = 5,
        Attachments = 6,
        Fonts = 7,
        WordPress = 8,
        Shop = 9,
    };

    explicit siteOptions(SiteOptionsHost host, QWidget *parent = nullptr);

    // Refills every control from the project (after the bridge or the page changed it).
    void populateProjectOptions();
    void setOptionTab(int tab);
    void generalSettingsTab() { setOptionTab(General); }
    int currentTab() const;

    // The image slot waiting for the asset manager (0: none).
    int targetEditThumb() const { return m_targetEditThumb; }
    // A chosen image for a slot: favicon, logo, preloader, theme thumbnail
    // (each only of its file kinds) or a social card.
    void processSettingsImageChange(int slot, const QString &path);
    void processFavChange(const QString &path);
    void processLogoChange(const QString &path);
    void processPreloaderChange(const QString &path);
    void processThemeThumbChange(const QString &path);
    void clearThemeThumb();
    // An image well shows a file (or the picture at a web address, fetched in
    // the background) with its name and size.
    void setThumbnailImage(const QString &well, const QString &path);
    QString thumbnailPath(const QString &well) const;

    // The export settings tab.
    void populateExportSettings();
    void updateExportSettings();
    void selectDefaultExportLocation();
    void resetDefaultExportLocation();

    // The font menu this window opens (none before first use).
    webFontMenu *webFontMenuController() const;

    // Controls by name, for the keyboard and tests.
    QLineEdit *field(const QString &key) const { return m_fields.value(key); }
    QCheckBox *checkBox(const QString &key) const { return m_checks.value(key); }
    QComboBox *outputPopUp() const { return m_output; }
    QComboBox *frameworkSelectionBtn() const { return m_framework; }
    QComboBox *themeButton() const { return m_theme; }
    QLabel *themeNotice() const { return m_themeNotice; }
    QComboBox *languageButton() const { return m_language; }
    QComboBox *suffixButton() const { return m_suffix; }
    QTableWidget *attachmentTable() const { return m_attachments; }
    QTabWidget *tabs() const { return m_tabs; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildGeneralTab();
    QWidget *buildWebAddressTab();
    QWidget *buildImagesTab();
    QWidget *buildServicesTab();
    QWidget *buildExportTab();
    QWidget *buildOptionsTab();
    QWidget *buildAttachmentsTab();
    QWidget *buildFontsTab();
    QWidget *buildWordPressTab();
    QWidget *buildShopTab();

    // A text field bound to a project text; `after` runs after each edit.
    QLineEdit *textField(const QString &key, QString ProjectState::*member, std::function<void()> after = {});
    // A check box bound to a project flag.
    QCheckBox *flagBox(const QString &key, const QString &title, bool ProjectState::*member,
                       std::function<void()> after = {});
    QLineEdit *socialCardField(const QString &entry);
    QWidget *imageWell(const QString &well, int slot, const QString &title);
    void edited();
    void populateGeneral();
    void populateImages();
    void refreshAttachmentTable();
    void addAttachments();
    void removeSelectedAttachments();
    void editAttachmentFile();
    void refreshLikedFonts();
    void setOutput();
    // Done: a WordPress project whose web address changed while the sheet
    // was open is asked whether its site's data should be loaded again.
    void finishWithDone();
    void setFramework();
    void setTheme();
    void showThemeNotice();

    ProjectState *state() const;

    SiteOptionsHost m_host;
    bool m_populating = false;
    QString m_webAddressWhenShown;
    int m_targetEditThumb = 0;
    QTabWidget *m_tabs = nullptr;
    QHash<QString, QLineEdit *> m_fields;
    QHash<QString, QCheckBox *> m_checks;
    QHash<QString, QLabel *> m_wells;      // image label by well name
    QHash<QString, QLabel *> m_wellInfo;   // name and size label by well name
    QHash<QString, QString> m_wellPaths;
    QHash<QString, QCheckBox *> m_exportChecks;
    QComboBox *m_output = nullptr, *m_framework = nullptr, *m_theme = nullptr, *m_language = nullptr,
              *m_suffix = nullptr;
    QLabel *m_themeNotice = nullptr, *m_exportPath = nullptr;
    QSpinBox *m_webpQuality = nullptr;
    QTableWidget *m_attachments = nullptr;
    QLabel *m_likedFonts = nullptr;
    QPushButton *m_fontButton = nullptr;
    QPointer<webFontMenu> m_fontMenu;
    QWidget *m_wordpressTab = nullptr;
};

} // namespace zunds
