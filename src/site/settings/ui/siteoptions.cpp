/*
 * Builds the project settings dialog and keeps its controls in step with the project. Text fields
 * and check boxes write an edit straight into the state, which is fetched through the host at the
 * moment of use, and then mark the project unsaved. Changes with wider effects, such as output,
 * framework and theme, are handed to host callbacks, after which the controls are brought in line
 * with the result. Image wells only ask the host for a picture; the chosen path enters through
 * processSettingsImageChange(), which sorts it by slot number. The controls listen to signals that
 * Qt sends for user actions, so filling them from the state writes nothing back.
 */
#include "site/settings/ui/siteoptions.h"

#include "assets/assetdownload.h"
#include "assets/assetnames.h"
#include "model/project/projectstate.h"
#include "model/text/escaping.h"
#include "pages/pagelanguages.h"
#include "site/themes/themelibrary.h"
#include "site/themes/ui/thememenu.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace zunds {

namespace {

// The path's suffix is lowered before the comparison, so "Logo.PNG" matches "png", and the list
// itself must be in lower case. Only the name is checked here; whether the content is a picture
// shows when it is decoded.
bool settingsImageHasSuffix(const QString &path, const QStringList &suffixes)
{
    return suffixes.contains(QFileInfo(path).suffix().toLower());
}

// A well's picture comes from the project: a file or a web address it names.
// It is fetched in the background with a cap, and decoded only within a
// memory limit, so a huge or endless answer can't hold or fill the program.
constexpr qint64 kWellPictureMaxBytes = 8ll * 1024 * 1024;
constexpr int kWellPictureTimeoutMs = 20000;
// Counted in megabytes, as QImageReader expects. A picture of 4096 × 4096 pixels at 4 bytes each
// needs exactly 64 and still fits; a larger one fails to decode and the well shows only its name.
constexpr int kWellPictureAllocationMB = 64;

// Shows the picture `reader` decodes in `image`, and `name` with its size in `info`.
void showWellPicture(QLabel *image, QLabel *info, QImageReader &reader, const QString &name)
{
    // This is a static setting of QImageReader, so it holds for the whole program and not just for
    // this reader. It has to be set before read() to take effect on this picture.
    reader.setAllocationLimit(kWellPictureAllocationMB);
    // Asked before read(), so it is the size of the picture in the file and not of the scaled
    // preview. A picture of 1000 × 500 is drawn at 72 × 36 in a well of 72 × 48, while the text
    // says 1000 × 500.
    const QSize size = reader.size();
    const QImage picture = reader.read();
    if (!picture.isNull())
        image->setPixmap(QPixmap::fromImage(
            picture.scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // The size is given only if the picture could be decoded as well; otherwise the name stands
    // alone beside an empty well.
    info->setText(size.isValid() && !picture.isNull()
                      ? siteOptions::tr("%1\n%2 × %3").arg(name).arg(size.width()).arg(size.height())
                      : name);
}

} // namespace

siteOptions::siteOptions(SiteOptionsHost host, QWidget *parent) : QDialog(parent), m_host(std::move(host))
{
    setObjectName(QStringLiteral("siteOptions"));
    setWindowTitle(tr("Project Settings"));
    setWindowModality(Qt::WindowModal);
    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("siteOptionsTabs"));
    // The order of these calls fixes the numbers that setOptionTab() and currentTab() use: General
    // is 0, Images is 2 and Shop is 9. A tab put in between shifts those after it.
    m_tabs->addTab(buildGeneralTab(), tr("General"));
    m_tabs->addTab(buildWebAddressTab(), tr("Web Address"));
    m_tabs->addTab(buildImagesTab(), tr("Images"));
    m_tabs->addTab(buildServicesTab(), tr("Services"));
    m_tabs->addTab(buildExportTab(), tr("Export"));
    m_tabs->addTab(buildOptionsTab(), tr("Options"));
    m_tabs->addTab(buildAttachmentsTab(), tr("Attachments"));
    m_tabs->addTab(buildFontsTab(), tr("Fonts"));
    m_tabs->addTab(buildWordPressTab(), tr("WordPress"));
    m_tabs->addTab(buildShopTab(), tr("Shop"));
    layout->addWidget(m_tabs);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *done = buttons->addButton(tr("Done"), QDialogButtonBox::AcceptRole);
    done->setObjectName(QStringLiteral("siteOptionsDoneButton"));
    connect(done, &QPushButton::clicked, this, &siteOptions::finishWithDone);
    layout->addWidget(buttons);
    resize(640, 560);
    // When themes are added or removed, the menu is refilled first on its own, because
    // populateGeneral() returns early without a project. With a project, populateGeneral() then
    // selects its theme again and updates the notice.
    connect(&SiteThemeLibrary::instance(), &SiteThemeLibrary::themesChanged, this, [this] {
        fillThemeMenu(m_theme);
        populateGeneral();
    });
    // Filling comes last, as it needs the widgets that the tabs above create.
    populateProjectOptions();
}

// The pointer is asked for at each use and not kept, so an edit goes to the project that is
// current at that moment. It can be null, and callers must check it.
ProjectState *siteOptions::state() const
{
    return m_host.state ? m_host.state() : nullptr;
}

// Call this after the state has been changed. While m_populating is set nothing is reported, so
// filling the dialog can't make an untouched project look edited.
void siteOptions::edited()
{
    if (!m_populating && m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
}

// A number outside the tabs is ignored and the current tab stays.
void siteOptions::setOptionTab(int tab)
{
    if (tab >= 0 && tab < m_tabs->count())
        m_tabs->setCurrentIndex(tab);
}

int siteOptions::currentTab() const
{
    return m_tabs->currentIndex();
}

// Makes a line edit bound to one text member of the state. The key registers it in m_fields and
// names the widget, so "siteName" gives "siteNameField"; a key used twice would replace the
// earlier entry. The optional `after` runs once the new text is stored and reported, so it can
// read the state.
QLineEdit *siteOptions::textField(const QString &key, QString ProjectState::*member, std::function<void()> after)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(key + QStringLiteral("Field"));
    m_fields.insert(key, field);
    // textEdited is sent for typing but not for setText(), which lets the fields be filled without
    // writing the text back into the project.
    connect(field, &QLineEdit::textEdited, this, [this, member, after](const QString &text) {
        ProjectState *s = state();
        if (!s)
            return;
        s->*member = text;
        edited();
        if (after)
            after();
    });
    return field;
}

// The counterpart of textField() for a yes or no member, registered in m_checks.
QCheckBox *siteOptions::flagBox(const QString &key, const QString &title, bool ProjectState::*member,
                                std::function<void()> after)
{
    auto *box = new QCheckBox(title, this);
    box->setObjectName(key + QStringLiteral("Check"));
    m_checks.insert(key, box);
    // clicked, unlike toggled, is not sent by setChecked(), so showing a stored value doesn't
    // count as an edit.
    connect(box, &QCheckBox::clicked, this, [this, member, after](bool on) {
        ProjectState *s = state();
        if (!s)
            return;
        s->*member = on;
        edited();
        if (after)
            after();
    });
    return box;
}

QWidget *siteOptions::buildGeneralTab()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    form->addRow(tr("Site Name"), textField(QStringLiteral("siteName"), &ProjectState::siteName));
    form->addRow(tr("Author"), textField(QStringLiteral("siteAuthor"), &ProjectState::siteAuthor));
    form->addRow(tr("Version"), textField(QStringLiteral("siteVersion"), &ProjectState::siteVersion));
    form->addRow(tr("Description"), textField(QStringLiteral("siteDesc"), &ProjectState::siteDesc));
    form->addRow(tr("Tags"), textField(QStringLiteral("siteTags"), &ProjectState::siteTags));

    m_language = new QComboBox(page);
    m_language->setObjectName(QStringLiteral("projectLangButton"));
    // The entry's data is the word "Default", and that word is what gets stored when it is picked.
    // populateGeneral() selects the same entry for an empty language.
    m_language->addItem(tr("Default"), QStringLiteral("Default"));
    for (const PageLanguage &language : pageLanguages())
        m_language->addItem(language.name, language.code);
    form->addRow(tr("Language"), m_language);
    // activated comes only from the user, but also when the shown entry is picked again; the host
    // is then handed the same language once more.
    connect(m_language, &QComboBox::activated, this, [this] {
        ProjectState *s = state();
        if (!s)
            return;
        s->projectLang = m_language->currentData().toString();
        edited();
        if (m_host.updateValueForAllPages)
            m_host.updateValueForAllPages(QStringLiteral("pageLang"), s->projectLang);
    });

    m_suffix = new QComboBox(page);
    m_suffix->setObjectName(QStringLiteral("defaultPageExtButton"));
    // The order matters, since populateGeneral() selects PHP by index 1. The texts are left
    // untranslated because they are also data: the handler stores them in lower case, and
    // setOutput() searches for "PHP".
    m_suffix->addItems({QStringLiteral("HTML"), QStringLiteral("PHP")});
    form->addRow(tr("Page Suffix"), m_suffix);
    connect(m_suffix, &QComboBox::activated, this, [this] {
        ProjectState *s = state();
        if (!s)
            return;
        s->defaultPageExt = m_suffix->currentText().toLower();
        edited();
        if (m_host.updateValueForAllPages)
            m_host.updateValueForAllPages(QStringLiteral("pageSuffix"), s->defaultPageExt);
    });

    // Left without entries here, because they depend on the project's output and on what the host
    // has installed. populateGeneral() adds them.
    m_output = new QComboBox(page);
    m_output->setObjectName(QStringLiteral("cmsPopUpButton"));
    form->addRow(tr("Output"), m_output);
    connect(m_output, &QComboBox::activated, this, &siteOptions::setOutput);

    m_framework = new QComboBox(page);
    m_framework->setObjectName(QStringLiteral("frameworkSelectionBtn"));
    // The second argument is the value kept in the project's frameworkVersion; the title is only
    // for show.
    m_framework->addItem(QStringLiteral("Bootstrap 5"), QStringLiteral("bootstrap5"));
    m_framework->addItem(QStringLiteral("Bootstrap 4"), QStringLiteral("bootstrap4"));
    form->addRow(tr("Framework"), m_framework);
    connect(m_framework, &QComboBox::activated, this, &siteOptions::setFramework);

    m_theme = new QComboBox(page);
    m_theme->setObjectName(QStringLiteral("projectThemeButton"));
    fillThemeMenu(m_theme, QStringLiteral("none"));
    m_themeNotice = new QLabel(page);
    m_themeNotice->setObjectName(QStringLiteral("themeNotInstalledLabel"));
    // Labels that show the project's own texts (an id, a path, a name) show
    // them as text, never as markup.
    m_themeNotice->setTextFormat(Qt::PlainText);
    m_themeNotice->setWordWrap(true);
    m_themeNotice->hide();
    auto *themeColumn = new QVBoxLayout;
    themeColumn->addWidget(m_theme);
    themeColumn->addWidget(m_themeNotice);
    form->addRow(tr("Site Theme"), themeColumn);
    connect(m_theme, &QComboBox::activated, this, &siteOptions::setTheme);

    form->addRow(tr("Active Link Class"), textField(QStringLiteral("activeLinkClass"), &ProjectState::activeLinkClass));
    form->addRow(tr("Body Classes"), textField(QStringLiteral("bodyTagClasses"), &ProjectState::bodyTagClasses));
    form->addRow(QString(), flagBox(QStringLiteral("embedAssetsByDefault"), tr("Embed Assets in Project File"),
                                    &ProjectState::embedAssetsByDefault));
    form->addRow(QString(), flagBox(QStringLiteral("disableAnimOnMobile"), tr("Disable Animations on Mobile"),
                                    &ProjectState::disableAnimOnMobile));
    return page;
}

// Like textField(), but the text goes into one entry of the social card dictionary instead of a
// member of its own.
QLineEdit *siteOptions::socialCardField(const QString &entry)
{
    auto *field = new QLineEdit(this);
    field->setObjectName(entry + QStringLiteral("Field"));
    m_fields.insert(entry, field);
    connect(field, &QLineEdit::textEdited, this, [this, entry](const QString &text) {
        ProjectState *s = state();
        if (!s)
            return;
        // An entry can only be put into a dictionary, so a project that has none gets the default
        // card first. The other entries then start with their default values.
        if (!s->globalSocialCardData.isDictionary())
            s->globalSocialCardData = ProjectState::defaultGlobalSocialCardData();
        s->globalSocialCardData.insert(entry, archive::Value::string(text));
        edited();
    });
    return field;
}

QWidget *siteOptions::buildWebAddressTab()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    form->addRow(tr("Web Address"), textField(QStringLiteral("siteWebAddress"), &ProjectState::siteWebAddress));
    form->addRow(QString(), flagBox(QStringLiteral("useSiteMap"), tr("Generate a Site Map"), &ProjectState::useSiteMap));
    form->addRow(tr("Social Card Title"), socialCardField(QStringLiteral("socialCardTitle")));
    form->addRow(tr("Social Card Description"), socialCardField(QStringLiteral("socialCardDesc")));
    form->addRow(tr("X User Name"), textField(QStringLiteral("twitterUserName"), &ProjectState::twitterUserName));
    form->addRow(tr("Facebook User Name"),
                 textField(QStringLiteral("facebookUserName"), &ProjectState::facebookUserName));
    form->addRow(tr("Facebook Admin"),
                 textField(QStringLiteral("facebookAdminUserName"), &ProjectState::facebookAdminUserName));
    form->addRow(tr("Facebook App ID"), textField(QStringLiteral("facebookAppID"), &ProjectState::facebookAppID));
    return page;
}

// Builds one row with a preview, a text and a button. The well's name is the key for
// setThumbnailImage(), and the widgets are named after it: "logoWell", "logoWellInfo" and
// "logoWellChoose". The slot is the number under which the chosen path comes back.
QWidget *siteOptions::imageWell(const QString &well, int slot, const QString &title)
{
    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    auto *image = new QLabel(box);
    image->setObjectName(well);
    // showWellPicture() scales to this size, so it has to be fixed before a picture arrives and
    // must not follow the layout.
    image->setFixedSize(72, 48);
    image->setAlignment(Qt::AlignCenter);
    image->setFrameShape(QFrame::StyledPanel);
    auto *info = new QLabel(box);
    info->setObjectName(well + QStringLiteral("Info"));
    info->setTextFormat(Qt::PlainText);
    auto *choose = new QPushButton(tr("Choose…"), box);
    choose->setObjectName(well + QStringLiteral("Choose"));
    choose->setToolTip(tr("Choose %1 in the asset manager").arg(title));
    row->addWidget(image);
    row->addWidget(info, 1);
    row->addWidget(choose);
    m_wells.insert(well, image);
    m_wellInfo.insert(well, info);
    connect(choose, &QPushButton::clicked, this, [this, slot] {
        // Set before the host is asked, so the target is already known if the choice is made
        // during the call.
        m_targetEditThumb = slot;
        if (m_host.chooseImage)
            m_host.chooseImage(slot);
    });
    return box;
}

QWidget *siteOptions::buildImagesTab()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    // The slot numbers 1 to 6 in this method must agree with the cases in
    // processSettingsImageChange(); a well with another number would never receive its picture.
    form->addRow(tr("Favicon"), imageWell(QStringLiteral("faviconWell"), 1, tr("the favicon")));
    form->addRow(tr("Logo"), imageWell(QStringLiteral("logoWell"), 2, tr("the logo")));
    form->addRow(tr("Preloader"), imageWell(QStringLiteral("preloaderWell"), 3, tr("the preloader")));
    form->addRow(QString(), flagBox(QStringLiteral("usePreLoader"), tr("Show the Preloader"), &ProjectState::usePreLoader));
    auto *thumb = imageWell(QStringLiteral("themeThumbWell"), 4, tr("the theme screenshot"));
    auto *clear = new QPushButton(tr("Clear"), thumb);
    clear->setObjectName(QStringLiteral("themeThumbClear"));
    // Put into the well's own row, so the button sits beside Choose and belongs to the same
    // widget.
    thumb->layout()->addWidget(clear);
    connect(clear, &QPushButton::clicked, this, &siteOptions::clearThemeThumb);
    form->addRow(tr("Theme Screenshot"), thumb);
    form->addRow(tr("Social Card"), imageWell(QStringLiteral("twitterPreviewFrame"), 5, tr("the social card")));
    form->addRow(tr("Facebook Card"), imageWell(QStringLiteral("facebookPreviewFrame"), 6, tr("the Facebook card")));
    return page;
}

// Shows a picture in a well without touching the project, so it serves both for filling the dialog
// and after a change. An empty path leaves the well blank, and an unknown well name is ignored.
void siteOptions::setThumbnailImage(const QString &well, const QString &path)
{
    QLabel *image = m_wells.value(well);
    QLabel *info = m_wellInfo.value(well);
    if (!image || !info)
        return;
    // Recorded before a download starts, because the answer compares its own path with this one.
    // If A is still loading when B is set, the answer for A finds B here and is dropped.
    m_wellPaths.insert(well, path);
    image->clear();
    info->clear();
    if (path.isEmpty())
        return;
    const QUrl address(path);
    if (isDownloadableAddress(address, false)) {
        // The name appears at once and the picture follows. If the download fails, the name is all
        // that remains.
        const QString name = address.fileName();
        info->setText(name);
        DownloadLimits limits;
        limits.maxBytes = kWellPictureMaxBytes;
        limits.timeoutMs = kWellPictureTimeoutMs;
        downloadAssetData(address, limits, image, [this, well, path, name](DownloadResult result) {
            // The well may show another picture by now.
            if (!result.data || m_wellPaths.value(well) != path)
                return;
            // The buffer reads the downloaded bytes in place, so decoding has to finish inside
            // this callback, while `result` still exists.
            QBuffer buffer(&*result.data);
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer);
            showWellPicture(m_wells.value(well), m_wellInfo.value(well), reader, name);
        });
        return;
    }
    // Anything that is not a downloadable address is taken as a local file and read at once, on
    // the calling thread.
    QImageReader reader(path);
    showWellPicture(image, info, reader, QFileInfo(path).fileName());
}

// Gives the path last set for the well, even if its picture could not be loaded, and an empty
// string for a well that never had one.
QString siteOptions::thumbnailPath(const QString &well) const
{
    return m_wellPaths.value(well);
}

// Takes the picture chosen for a slot. Slots 1 to 4 have methods that check the file type and
// store the path; a path they refuse leaves project and well as they were.
void siteOptions::processSettingsImageChange(int slot, const QString &path)
{
    switch (slot) {
    case 1:
        processFavChange(path);
        break;
    case 2:
        processLogoChange(path);
        break;
    case 3:
        processPreloaderChange(path);
        break;
    case 4:
        processThemeThumbChange(path);
        break;
    case 5:
        setThumbnailImage(QStringLiteral("twitterPreviewFrame"), path);
        edited();
        break;
    case 6:
        setThumbnailImage(QStringLiteral("facebookPreviewFrame"), path);
        edited();
        break;
    default:
        break;
    }
    // Reset for refused paths and unknown slots too, so that no well stays marked as the target.
    m_targetEditThumb = 0;
}

// The suffix is tested on the path as it came, before unescaping. Without a project, or with
// another file type, nothing is stored, shown or marked unsaved.
void siteOptions::processFavChange(const QString &path)
{
    ProjectState *s = state();
    if (!s || !settingsImageHasSuffix(path, {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                QStringLiteral("ico"), QStringLiteral("gif"), QStringLiteral("svg")}))
        return;
    const QString plain = safeUnEscapeString(path);
    // If checkForCoreAsset() gives a path, that one is stored; otherwise the unescaped path is.
    // The well shows exactly what was stored.
    s->favicon = checkForCoreAsset(plain, m_host.resourceRoot).value_or(plain);
    setThumbnailImage(QStringLiteral("faviconWell"), s->favicon);
    edited();
}

void siteOptions::processLogoChange(const QString &path)
{
    ProjectState *s = state();
    if (!s || !settingsImageHasSuffix(path, {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                QStringLiteral("svg"), QStringLiteral("gif")}))
        return;
    // Unlike the favicon, the logo is stored in the form it came in, and only the preview gets the
    // unescaped path. The host is told the stored form as well.
    s->projectLogo = path;
    setThumbnailImage(QStringLiteral("logoWell"), safeUnEscapeString(path));
    edited();
    if (m_host.logoChanged)
        m_host.logoChanged(path);
}

// Works like processFavChange(), but takes only GIF files.
void siteOptions::processPreloaderChange(const QString &path)
{
    ProjectState *s = state();
    if (!s || !settingsImageHasSuffix(path, {QStringLiteral("gif")}))
        return;
    const QString plain = safeUnEscapeString(path);
    s->preloader = checkForCoreAsset(plain, m_host.resourceRoot).value_or(plain);
    setThumbnailImage(QStringLiteral("preloaderWell"), s->preloader);
    edited();
}

void siteOptions::processThemeThumbChange(const QString &path)
{
    ProjectState *s = state();
    if (!s || !settingsImageHasSuffix(path, {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png")}))
        return;
    // Stored already unescaped, which is why populateImages() shows this path as it is.
    s->themeThumbImage = safeUnEscapeString(path);
    setThumbnailImage(QStringLiteral("themeThumbWell"), s->themeThumbImage);
    edited();
}

void siteOptions::clearThemeThumb()
{
    setThumbnailImage(QStringLiteral("themeThumbWell"), QString());
    ProjectState *s = state();
    // The well is blanked in any case, but the project is marked unsaved only if there was a
    // screenshot to remove.
    if (s && !s->themeThumbImage.isEmpty()) {
        s->themeThumbImage.clear();
        edited();
    }
}

// Runs when the user picks an output. The host carries out the change, and its result tells which
// controls must follow; without that callback nothing happens.
void siteOptions::setOutput()
{
    const QString value = m_output->currentData().toString();
    if (!m_host.applyProjectOutput)
        return;
    const ProjectOutputResult result = m_host.applyProjectOutput(value);
    // This only brings the display in line: setCurrentIndex() doesn't send activated, so the
    // suffix handler doesn't run and the pages are not updated from here.
    if (result.dulmSettings)
        m_suffix->setCurrentIndex(m_suffix->findText(QStringLiteral("PHP")));
    populateExportSettings();
    m_wordpressTab->setEnabled(value == QLatin1String("wordpress"));
    const ProjectState *s = state();
    // The question is put only if the output really changed to WordPress and a web address is set.
    // Picking WordPress again, or an address made of spaces, asks nothing.
    if (result.changed && value == QLatin1String("wordpress") && s && !s->siteWebAddress.trimmed().isEmpty()
        && m_host.wordpressDataQuestion)
        m_host.wordpressDataQuestion();
}

void siteOptions::showEvent(QShowEvent *event)
{
    const ProjectState *s = state();
    // Remembered so that finishWithDone() can tell whether the address was changed while the
    // dialog was open.
    m_webAddressWhenShown = s ? s->siteWebAddress : QString();
    QDialog::showEvent(event);
}

void siteOptions::finishWithDone()
{
    const ProjectState *s = state();
    // Asks only about an address that differs from the one remembered when the dialog was shown,
    // so closing it without a change stays quiet.
    const bool ask = s && s->projectCMS == QLatin1String("wordpress") && !s->siteWebAddress.trimmed().isEmpty()
                  && s->siteWebAddress != m_webAddressWhenShown;
    // The dialog is closed first, so the question doesn't open on top of a modal window that is
    // still there.
    accept();
    if (ask && m_host.wordpressDataQuestion)
        m_host.wordpressDataQuestion();
}

void siteOptions::setFramework()
{
    const QString target = m_framework->currentData().toString();
    // Without a callback the outcome is the same as for a migration with nothing to do, and the
    // pop-up falls back to the project's framework below.
    const FrameworkMigration outcome =
        m_host.migrateProjectFramework ? m_host.migrateProjectFramework(target) : FrameworkMigration::NothingToDo;
    if (outcome == FrameworkMigration::Migrated)
        m_framework->setEnabled(false);
    // Declined, or a target there is no road to: the pop-up shows the project's framework again.
    const ProjectState *s = state();
    // findData() gives -1 for a framework the menu doesn't know; qMax turns that into 0, the
    // Bootstrap 5 entry. An empty version counts as Bootstrap 5 too.
    if (outcome != FrameworkMigration::Migrated && s)
        m_framework->setCurrentIndex(qMax(0, m_framework->findData(s->frameworkVersion.isEmpty()
                                                                        ? QStringLiteral("bootstrap5")
                                                                        : s->frameworkVersion)));
}

void siteOptions::setTheme()
{
    if (m_host.setProjectTheme)
        m_host.setProjectTheme(m_theme->currentData().toString());
    // Comes after the host call, because the notice is worked out from the theme id in the state
    // and not from the menu.
    showThemeNotice();
}

void siteOptions::showThemeNotice()
{
    const ProjectState *s = state();
    const QString id = s ? s->projectThemeID : QString();
    // An empty id and "none" both mean that no theme is wanted, so neither counts as missing.
    // Without a project the id is empty and the notice is hidden.
    const bool missing = !id.isEmpty() && id != QLatin1String("none") && !SiteThemeLibrary::instance().hasTheme(id);
    m_themeNotice->setText(missing ? tr("The theme \"%1\" is not installed. The project keeps it; install the theme "
                                        "to see it on the canvas and in the exported site.")
                                         .arg(id)
                                   : QString());
    m_themeNotice->setVisible(missing);
}

void siteOptions::populateGeneral()
{
    const ProjectState *s = state();
    if (!s)
        return;
    // The list is rebuilt each time, since its entries depend on the project's output and on
    // whether the host reports the core as installed.
    m_output->clear();
    for (const auto &[value, title] :
         projectOutputMenuItems(s->projectCMS.isEmpty() ? QStringLiteral("static") : s->projectCMS,
                                m_host.dulmCoreInstalled && m_host.dulmCoreInstalled()))
        m_output->addItem(title, value);
    // Selected by stored value and not by position, as the entries can vary. An empty output
    // stands for "static", and a value that is not found falls back to the first entry.
    m_output->setCurrentIndex(qMax(0, m_output->findData(s->projectCMS.isEmpty() ? QStringLiteral("static")
                                                                                 : s->projectCMS)));
    const QString framework = s->frameworkVersion.isEmpty() ? QStringLiteral("bootstrap5") : s->frameworkVersion;
    m_framework->setCurrentIndex(qMax(0, m_framework->findData(framework)));
    // Only an upgrade exists, and only from Bootstrap 4.
    m_framework->setEnabled(framework != QLatin1String("bootstrap5"));
    fillThemeMenu(m_theme, s->projectThemeID.isEmpty() ? QStringLiteral("none") : s->projectThemeID);
    showThemeNotice();
    const int language = m_language->findData(s->projectLang.isEmpty() ? QStringLiteral("Default") : s->projectLang);
    // A language code missing from the list gives -1 and so shows "Default"; the code in the
    // project is not changed by that.
    m_language->setCurrentIndex(qMax(0, language));
    // The comparison ignores case, so "PHP" and "php" both give index 1. Any other suffix, also an
    // empty one, shows as HTML.
    m_suffix->setCurrentIndex(s->defaultPageExt.compare(QLatin1String("php"), Qt::CaseInsensitive) == 0 ? 1 : 0);
    m_wordpressTab->setEnabled(s->projectCMS == QLatin1String("wordpress"));
}

// Loads the wells from the project. It goes through setThumbnailImage() and not the process
// methods, so no suffix is checked, nothing is stored and the project is not marked unsaved.
void siteOptions::populateImages()
{
    const ProjectState *s = state();
    if (!s)
        return;
    setThumbnailImage(QStringLiteral("faviconWell"), safeUnEscapeString(s->favicon));
    setThumbnailImage(QStringLiteral("logoWell"), safeUnEscapeString(s->projectLogo));
    setThumbnailImage(QStringLiteral("preloaderWell"), safeUnEscapeString(s->preloader));
    setThumbnailImage(QStringLiteral("themeThumbWell"), s->themeThumbImage);
    // The two card pictures are entries of the social card dictionary and not members of the
    // state, so they are read by key.
    const archive::Value &card = s->globalSocialCardData.deref();
    setThumbnailImage(QStringLiteral("twitterPreviewFrame"),
                      safeUnEscapeString(card.value(QStringLiteral("socialCardImgPath")).deref().toString()));
    setThumbnailImage(QStringLiteral("facebookPreviewFrame"),
                      safeUnEscapeString(card.value(QStringLiteral("facebookCardImgPath")).deref().toString()));
}

} // namespace zunds
