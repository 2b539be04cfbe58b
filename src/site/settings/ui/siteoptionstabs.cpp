// The project settings sheet's other tabs: services, export, options,
// attachments, fonts, WordPress and shop accounts, and the refill of every control.
#include "site/settings/ui/siteoptions.h"

#include "export/chosenfiles.h"
#include "export/exportsettings.h"
#include "fonts/ui/webfontmenu.h"
#include "model/project/projectstate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zunds {

namespace {

// Finds the check box label for an export key. The static table is built once and holds
// untranslated text; translation in the siteOptions context happens at each call, so the labels
// aren't tied to the language in use when the table was first needed. A key with no entry is
// labelled "?", so a new export key needs a line here too.
QString exportSettingTitle(const QString &key)
{
    static const QHash<QString, const char *> titles = {
        {QStringLiteral("html"), "Minify HTML"},
        {QStringLiteral("stylesheet"), "Minify the Site Style Sheet"},
        {QStringLiteral("bootstrap"), "Minified Framework Files"},
        {QStringLiteral("jquery"), "Minified jQuery"},
        {QStringLiteral("zundsJS"), "Minify the Site Script"},
        {QStringLiteral("animateCSS"), "Minified Animation Styles"},
        {QStringLiteral("cacheBust"), "Cache Busting"},
        {QStringLiteral("lazyLoad"), "Lazy Load Images"},
        {QStringLiteral("cleanURL"), "Clean URLs"},
        {QStringLiteral("combineJS"), "Combine Scripts"},
        {QStringLiteral("combineCSS"), "Combine Style Sheets"},
        {QStringLiteral("generateWebP"), "Generate WebP Images"},
        {QStringLiteral("includeJquery"), "Always Include jQuery"},
    };
    return QCoreApplication::translate("siteOptions", titles.value(key, "?"));
}

} // namespace

// The key given to textField is also the name populateProjectOptions uses to find the field. A
// field added here needs the same key in the texts table there, or it won't be refilled when the
// project changes.
QWidget *siteOptions::buildServicesTab()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    form->addRow(tr("Analytics Code"),
                 textField(QStringLiteral("googleTrackingCode"), &ProjectState::googleTrackingCode));
    form->addRow(tr("Disqus Short Name"), textField(QStringLiteral("disqusShortname"), &ProjectState::disqusShortname));
    form->addRow(tr("reCAPTCHA Site Key"),
                 textField(QStringLiteral("googleRecaptureSiteKey"), &ProjectState::googleRecaptureSiteKey));
    // Held in a local because the echo mode is set on the field itself. PasswordEchoOnEdit shows
    // the characters while they are being typed and masks them otherwise.
    QLineEdit *secret = textField(QStringLiteral("googleRecaptureSecretKey"), &ProjectState::googleRecaptureSecretKey);
    // A secret: not shown while someone may look over the shoulder.
    secret->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    form->addRow(tr("reCAPTCHA Secret Key"), secret);
    return page;
}

// The boxes come from ExportSettings::keys(), so a key added there gets its box without a change
// here. WebP quality, the .htaccess flag and the export folder are separate members of
// ProjectState and not part of that record, which is why they are built and saved apart from the
// loop.
QWidget *siteOptions::buildExportTab()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    for (const QString &key : ExportSettings::keys()) {
        auto *box = new QCheckBox(exportSettingTitle(key), page);
        box->setObjectName(key + QStringLiteral("ExportCheck"));
        // This map ties each box to its key for both directions: populateExportSettings fills the
        // boxes through it and updateExportSettings builds the new record from it. A box missing
        // here would leave its key at whatever a fresh ExportSettings holds.
        m_exportChecks.insert(key, box);
        form->addRow(QString(), box);
        // The clicked signal comes from the user and not from setChecked, so filling the boxes
        // from the project can't write back into it. With toggled, the first box changed during a
        // refill would save a half-filled record.
        connect(box, &QCheckBox::clicked, this, &siteOptions::updateExportSettings);
    }
    m_webpQuality = new QSpinBox(page);
    m_webpQuality->setObjectName(QStringLiteral("webpExportQualityField"));
    m_webpQuality->setRange(0, 100);
    form->addRow(tr("WebP Quality"), m_webpQuality);
    // Unlike clicked, valueChanged also fires when code sets the value, hence the m_populating
    // test. It matters for stored values outside the range: a stored 150 is shown as 100, and
    // without the guard that clamped 100 would be written to the project just by opening the
    // sheet.
    connect(m_webpQuality, &QSpinBox::valueChanged, this, [this](int value) {
        ProjectState *s = state();
        if (!s || m_populating || s->webpExportQuality == value)
            return;
        s->webpExportQuality = value;
        edited();
    });
    // Bound straight to its own ProjectState flag, so it is refilled from the flags table in
    // populateProjectOptions and not by populateExportSettings.
    form->addRow(QString(), flagBox(QStringLiteral("htaccessUseProductionName"),
                                    tr("Write .htaccess Under Its Own Name"), &ProjectState::htaccessUseProductionName));
    m_exportPath = new QLabel(page);
    m_exportPath->setObjectName(QStringLiteral("defaultExportPathLabel"));
    // The label shows a folder path, and plain text keeps a name containing angle brackets or tags
    // from being rendered as rich text.
    m_exportPath->setTextFormat(Qt::PlainText);
    m_exportPath->setWordWrap(true);
    auto *choose = new QPushButton(tr("Choose…"), page);
    choose->setObjectName(QStringLiteral("selectDefaultExportLocation"));
    auto *reset = new QPushButton(tr("Reset"), page);
    reset->setObjectName(QStringLiteral("resetDefaultExportLocation"));
    auto *row = new QHBoxLayout;
    row->addWidget(m_exportPath, 1);
    row->addWidget(choose);
    row->addWidget(reset);
    form->addRow(tr("Export Folder"), row);
    connect(choose, &QPushButton::clicked, this, &siteOptions::selectDefaultExportLocation);
    connect(reset, &QPushButton::clicked, this, &siteOptions::resetDefaultExportLocation);
    return page;
}

// Also called on its own after the export folder changes, when m_populating is false. That works
// because setChecked doesn't emit clicked; a control added here that reports changes made by code
// would need its own guard. With no project the old contents stay as they are.
void siteOptions::populateExportSettings()
{
    const ProjectState *s = state();
    if (!s)
        return;
    const ExportSettings settings = ExportSettings::fromArchive(s->exportSettings);
    for (auto it = m_exportChecks.cbegin(); it != m_exportChecks.cend(); ++it)
        it.value()->setChecked(settings.value(it.key()));
    // An empty path is the stored form of "no default folder", so the label shows a sentence in
    // its place.
    m_exportPath->setText(s->defaultExportPath.isEmpty() ? tr("Asked at each export") : s->defaultExportPath);
}

// Runs on each click of an export box and reads all of the boxes, not just the one clicked. The
// boxes must therefore already show the project's settings, or a single click would overwrite the
// others with stale values.
void siteOptions::updateExportSettings()
{
    ProjectState *s = state();
    if (!s)
        return;
    // The record is replaced as a whole, all thirteen keys.
    ExportSettings settings;
    // with() returns the changed settings, so the result has to be assigned back on each turn of
    // the loop.
    for (auto it = m_exportChecks.cbegin(); it != m_exportChecks.cend(); ++it)
        settings = settings.with(it.key(), it.value()->isChecked());
    s->exportSettings = settings.toArchive();
    edited();
}

// The host receives the current folder and answers with a new one. No value means no choice was
// made, and the method then leaves without marking the project unsaved.
void siteOptions::selectDefaultExportLocation()
{
    ProjectState *s = state();
    if (!s || !m_host.chooseExportFolder)
        return;
    const std::optional<QString> folder = m_host.chooseExportFolder(s->defaultExportPath);
    if (!folder)
        return;
    s->defaultExportPath = *folder;
    // Refreshes the path label. The check boxes are refilled as well, which changes nothing, since
    // each click has already been saved.
    populateExportSettings();
    edited();
}

// Clearing the path returns the project to having no default folder. When it is already empty the
// method stops early, so pressing Reset again doesn't mark the project unsaved.
void siteOptions::resetDefaultExportLocation()
{
    ProjectState *s = state();
    if (!s || s->defaultExportPath.isEmpty())
        return;
    s->defaultExportPath.clear();
    populateExportSettings();
    edited();
}

// These flags pass no follow-up callback to flagBox, as nothing outside the project has to hear of
// them at once. Their keys must match those in the flags table of populateProjectOptions.
QWidget *siteOptions::buildOptionsTab()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    form->addRow(QString(), flagBox(QStringLiteral("protectAllImages"), tr("Protect Images From Saving"),
                                    &ProjectState::protectAllImages));
    form->addRow(QString(), flagBox(QStringLiteral("automateImgDimensions"), tr("Write Image Dimensions"),
                                    &ProjectState::automateImgDimensions));
    form->addRow(QString(), flagBox(QStringLiteral("accessibilityEnhancements"), tr("Accessibility Enhancements"),
                                    &ProjectState::accessibilityEnhancements));
    return page;
}

// The table is only a view of projectAttachmentArray. Row n stands for item n of that array, and
// both the edit and remove actions rely on it, so turning on column sorting would make them act on
// the wrong attachment.
QWidget *siteOptions::buildAttachmentsTab()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    m_attachments = new QTableWidget(0, 3, page);
    m_attachments->setObjectName(QStringLiteral("projectAttachmentTable"));
    m_attachments->setHorizontalHeaderLabels({tr("Name"), tr("Component"), tr("Modified")});
    m_attachments->horizontalHeader()->setStretchLastSection(true);
    m_attachments->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Text typed into a cell would have no way back to the project, so cells can't be edited in
    // place.
    m_attachments->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(m_attachments, 1);
    auto *row = new QHBoxLayout;
    auto *add = new QPushButton(tr("Add Files…"), page);
    add->setObjectName(QStringLiteral("addProjectAttachment"));
    auto *remove = new QPushButton(tr("Remove"), page);
    remove->setObjectName(QStringLiteral("removeProjectAttachment"));
    row->addStretch(1);
    row->addWidget(add);
    row->addWidget(remove);
    column->addLayout(row);
    connect(add, &QPushButton::clicked, this, &siteOptions::addAttachments);
    connect(remove, &QPushButton::clicked, this, &siteOptions::removeSelectedAttachments);
    m_attachments->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu acts on the current row, so with none there is nothing to offer. The requested
    // position is relative to the viewport, which lies below the header, and mapping it from the
    // table itself would open the menu too high.
    connect(m_attachments, &QTableWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (m_attachments->currentRow() < 0)
            return;
        QMenu menu(tr("Attachment Menu"));
        menu.addAction(tr("Edit File"), this, &siteOptions::editAttachmentFile);
        menu.exec(m_attachments->viewport()->mapToGlobal(at));
    });
    return page;
}

// Takes one of two routes by the type of the record's Data entry. Bytes mean the content is held
// in the project and goes to the embedded editor; otherwise the file named by Path is opened.
// Records made by addAttachments hold text in Data, not bytes, and so take the second route.
void siteOptions::editAttachmentFile()
{
    const ProjectState *s = state();
    const int row = m_attachments->currentRow();
    // The row is checked against the array and not the table, because the project may have changed
    // since the table was last filled.
    if (!s || row < 0 || row >= int(s->projectAttachmentArray.deref().items().size()))
        return;
    const QVariantMap record = s->projectAttachmentArray.deref().items().at(size_t(row)).deref().toVariant().toMap();
    // A file the project keeps is edited as text where the project keeps it.
    if (record.value(QStringLiteral("Data")).typeId() == QMetaType::QByteArray) {
        // The sheet closes only when the host reports that the editor opened; if it didn't, the
        // sheet stays up with its table unchanged.
        if (m_host.editEmbeddedAttachment && m_host.editEmbeddedAttachment(record))
            close();
        return;
    }
    if (m_host.openInTextEditor)
        m_host.openInTextEditor(record.value(QStringLiteral("Path")).toString());
}

// Rebuilds the table from nothing, one row per item in array order. The selection is lost with the
// old rows, so callers must read it beforehand, as removeSelectedAttachments does.
void siteOptions::refreshAttachmentTable()
{
    const ProjectState *s = state();
    // Emptied before the project test, so that with no project the table doesn't go on showing the
    // last one's files.
    m_attachments->setRowCount(0);
    if (!s)
        return;
    // Asked for once and shared by all rows, rather than calling the host for each.
    const QIcon icon = m_host.attachmentIcon ? m_host.attachmentIcon() : QIcon();
    for (const archive::Value &item : s->projectAttachmentArray.deref().items()) {
        const archive::Value &record = item.deref();
        const QString path = record.value(QStringLiteral("Path")).deref().toString();
        QString name = record.value(QStringLiteral("Name")).deref().toString();
        // A record without a name is listed by the last part of its path: "/a/b/notes.txt" shows
        // as "notes.txt".
        if (name.isEmpty())
            name = QFileInfo(path).fileName();
        const int row = m_attachments->rowCount();
        m_attachments->insertRow(row);
        // The table takes ownership of the items and deletes them when the rows are removed.
        m_attachments->setItem(row, 0, new QTableWidgetItem(icon, name));
        m_attachments->setItem(row, 1, new QTableWidgetItem(m_host.componentNameForPath
                                                                 ? m_host.componentNameForPath(path)
                                                                 : QString()));
        m_attachments->setItem(row, 2, new QTableWidgetItem(record.value(QStringLiteral("modDate")).deref().toString()));
    }
}

// Works on a copy of the item list, appends a record for each chosen file and then replaces the
// project's array in one step. An empty answer from the host ends the method before anything is
// touched.
void siteOptions::addAttachments()
{
    ProjectState *s = state();
    if (!s || !m_host.chooseAttachmentFiles)
        return;
    const QStringList files = m_host.chooseAttachmentFiles();
    if (files.isEmpty())
        return;
    std::vector<archive::Value> items;
    if (s->projectAttachmentArray.isArray())
        items = s->projectAttachmentArray.items();
    for (const QString &path : files) {
        // isFile is false for folders and for paths that no longer exist, so those are passed over
        // while the rest of the choice is still added.
        const QFileInfo info(path);
        if (!info.isFile())
            continue;
        // The project keeps the file's address; the export copies it, as a
        // file the user chose.
        rememberChosenAttachment(info.absoluteFilePath());
        // The record is what the table and the edit action read later. Path is made absolute so it
        // doesn't depend on the working directory, and modDate is the file's time at the moment of
        // adding; it isn't read again when the table is refreshed.
        items.push_back(archive::Value::dictionary(
            {{QStringLiteral("Path"), archive::Value::string(info.absoluteFilePath())},
             {QStringLiteral("Name"), archive::Value::string(info.fileName())},
             {QStringLiteral("Data"), archive::Value::string(QString())},
             {QStringLiteral("modDate"),
              archive::Value::string(info.lastModified().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")))}}));
    }
    // The array's class name is carried over, so that the rebuilt value keeps the archive type of
    // the one it replaces.
    s->projectAttachmentArray = archive::Value::array(std::move(items), s->projectAttachmentArray.className());
    refreshAttachmentTable();
    edited();
}

// Drops the selected records from the project's list; the files on disk are not touched. The table
// is rebuilt afterwards so that rows and array positions agree again.
void siteOptions::removeSelectedAttachments()
{
    ProjectState *s = state();
    if (!s || !s->projectAttachmentArray.isArray())
        return;
    QList<int> rows;
    // selectedRows gives one index per row, not one per cell, so a row can't be listed twice and
    // erase a neighbour.
    for (const QModelIndex &index : m_attachments->selectionModel()->selectedRows())
        rows << index.row();
    // Pressing Remove with nothing selected must not mark the project unsaved.
    if (rows.isEmpty())
        return;
    std::vector<archive::Value> items = s->projectAttachmentArray.items();
    // Highest row first, because each erase moves the later items down by one. With rows 1 and 3
    // chosen from five, erasing 3 leaves 1 in place; starting with 1 would shift item 3 to
    // position 2, and erasing 3 would then take the original item 4.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        if (row >= 0 && row < int(items.size()))
            items.erase(items.begin() + row);
    s->projectAttachmentArray = archive::Value::array(std::move(items), s->projectAttachmentArray.className());
    refreshAttachmentTable();
    edited();
}

// Both bound controls here pass a callback to tell the host at once. The project's own fonts are
// shown as a label only and are added through the font menu.
QWidget *siteOptions::buildFontsTab()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    form->addRow(QString(), flagBox(QStringLiteral("useGoogleFonts"), tr("Use Google Fonts"),
                                    &ProjectState::useGoogleFonts, [this] {
                                        if (m_host.googleFontsToggled)
                                            m_host.googleFontsToggled();
                                    }));
    // The callback runs after the edit has been stored, so it reads the ID back from the project
    // and not from the field. The state is looked up again there because the active project can
    // differ from the one at build time.
    form->addRow(tr("Typekit Project ID"),
                 textField(QStringLiteral("typeKitProjectID"), &ProjectState::typeKitProjectID, [this] {
                     if (m_host.typekitChanged && state())
                         m_host.typekitChanged(state()->typeKitProjectID);
                 }));
    m_likedFonts = new QLabel(page);
    m_likedFonts->setObjectName(QStringLiteral("likedFontsLabel"));
    m_likedFonts->setTextFormat(Qt::PlainText);
    m_likedFonts->setWordWrap(true);
    m_fontButton = new QPushButton(tr("Add Font…"), page);
    m_fontButton->setObjectName(QStringLiteral("siteFontMenuButton"));
    form->addRow(tr("Project Fonts"), m_likedFonts);
    form->addRow(QString(), m_fontButton);
    // The menu likes the chosen font, which makes it one of the project's fonts.
    connect(m_fontButton, &QPushButton::clicked, this, [this] {
        if (!m_fontMenu)
            m_fontMenu = new webFontMenu(window());
        m_fontMenu->showFontMenu(m_fontButton, FontMenuTarget::SiteMenu);
    });
    return page;
}

// Null until the font button has been clicked once, so callers have to test the result.
webFontMenu *siteOptions::webFontMenuController() const
{
    return m_fontMenu;
}

// Lists the names in stored order, joined by commas. No project and a project without fonts both
// give "None yet".
void siteOptions::refreshLikedFonts()
{
    const ProjectState *s = state();
    QStringList names;
    if (s)
        for (const archive::Value &item : s->likedFonts.deref().items())
            names << item.deref().toString();
    m_likedFonts->setText(names.isEmpty() ? tr("None yet") : names.join(QStringLiteral(", ")));
}

// The page is kept in a member, unlike those of the other tabs built here, so the sheet can still
// reach it after it has been built.
QWidget *siteOptions::buildWordPressTab()
{
    m_wordpressTab = new QWidget(this);
    auto *form = new QFormLayout(m_wordpressTab);
    form->addRow(QString(), flagBox(QStringLiteral("wpIncludeAdminBar"), tr("Show the WordPress Admin Bar"),
                                    &ProjectState::wpIncludeAdminBar));
    form->addRow(QString(), flagBox(QStringLiteral("wpPostFeatImg"), tr("Post Featured Images"),
                                    &ProjectState::wpPostFeatImg));
    form->addRow(QString(), flagBox(QStringLiteral("wpLogoCustomizer"), tr("Logo in the Customizer"),
                                    &ProjectState::wpLogoCustomizer));
    form->addRow(QString(), flagBox(QStringLiteral("wpColorCustomizer"), tr("Global Colours in the Customizer"),
                                    &ProjectState::wpColorCustomizer));
    form->addRow(QString(), flagBox(QStringLiteral("wpPageGenerator"), tr("Generate the Required Pages"),
                                    &ProjectState::wpPageGenerator));
    return m_wordpressTab;
}

// The four account fields differ only in key, member and kind, so one local helper builds them.
// The host is told just the kind, and finds the new account text in the project.
QWidget *siteOptions::buildShopTab()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    // The inner callback lives as long as its field, long after this method has returned, so it
    // must hold its own copy of kind; a reference would dangle.
    const auto account = [this](const QString &key, QString ProjectState::*member, const QString &kind) {
        return textField(key, member, [this, kind] {
            if (m_host.checkoutAccountChanged)
                m_host.checkoutAccountChanged(kind);
        });
    };
    form->addRow(tr("Stripe Account"), account(QStringLiteral("stripeUserID"), &ProjectState::stripeUserID,
                                               QStringLiteral("stripe")));
    form->addRow(tr("Paddle Vendor ID"), account(QStringLiteral("paddleUserID"), &ProjectState::paddleUserID,
                                                 QStringLiteral("paddle")));
    form->addRow(tr("Ecwid Store ID"), account(QStringLiteral("ecwidStoreID"), &ProjectState::ecwidStoreID,
                                               QStringLiteral("ecwid")));
    form->addRow(tr("Snipcart Public API Key"), account(QStringLiteral("snipcartApiKey"), &ProjectState::snipcartApiKey,
                                                        QStringLiteral("snipcart")));
    return page;
}

// Copies the project into the controls and never the other way. All tabs must have been built
// first, since several controls are used below without a null test. With no project it returns
// before changing anything. A new text or flag needs a line in the matching table here as well as
// its control in a build method.
void siteOptions::populateProjectOptions()
{
    const ProjectState *s = state();
    if (!s)
        return;
    // Setting values below fires change signals as if the user had typed. While this flag is up,
    // handlers that test it, such as the WebP quality one, don't write back or mark the project
    // unsaved.
    m_populating = true;
    const QHash<QString, const QString ProjectState::*> texts = {
        {QStringLiteral("siteName"), &ProjectState::siteName},
        {QStringLiteral("siteAuthor"), &ProjectState::siteAuthor},
        {QStringLiteral("siteVersion"), &ProjectState::siteVersion},
        {QStringLiteral("siteDesc"), &ProjectState::siteDesc},
        {QStringLiteral("siteTags"), &ProjectState::siteTags},
        {QStringLiteral("activeLinkClass"), &ProjectState::activeLinkClass},
        {QStringLiteral("bodyTagClasses"), &ProjectState::bodyTagClasses},
        {QStringLiteral("siteWebAddress"), &ProjectState::siteWebAddress},
        {QStringLiteral("twitterUserName"), &ProjectState::twitterUserName},
        {QStringLiteral("facebookUserName"), &ProjectState::facebookUserName},
        {QStringLiteral("facebookAdminUserName"), &ProjectState::facebookAdminUserName},
        {QStringLiteral("facebookAppID"), &ProjectState::facebookAppID},
        {QStringLiteral("googleTrackingCode"), &ProjectState::googleTrackingCode},
        {QStringLiteral("disqusShortname"), &ProjectState::disqusShortname},
        {QStringLiteral("googleRecaptureSiteKey"), &ProjectState::googleRecaptureSiteKey},
        {QStringLiteral("googleRecaptureSecretKey"), &ProjectState::googleRecaptureSecretKey},
        {QStringLiteral("typeKitProjectID"), &ProjectState::typeKitProjectID},
        {QStringLiteral("stripeUserID"), &ProjectState::stripeUserID},
        {QStringLiteral("paddleUserID"), &ProjectState::paddleUserID},
        {QStringLiteral("ecwidStoreID"), &ProjectState::ecwidStoreID},
        {QStringLiteral("snipcartApiKey"), &ProjectState::snipcartApiKey},
    };
    // setText moves the cursor to the end and clears the undo history, so a field that already
    // shows the right text is left alone. Keys with no field are skipped.
    for (auto it = texts.cbegin(); it != texts.cend(); ++it)
        if (QLineEdit *field = m_fields.value(it.key()); field && field->text() != s->*it.value())
            field->setText(s->*it.value());
    // The social card texts are entries inside one archive value, not members of ProjectState, so
    // they can't be listed in the table above.
    const archive::Value &card = s->globalSocialCardData.deref();
    for (const QString &entry : {QStringLiteral("socialCardTitle"), QStringLiteral("socialCardDesc")})
        m_fields.value(entry)->setText(card.value(entry).deref().toString());
    const QHash<QString, const bool ProjectState::*> flags = {
        {QStringLiteral("embedAssetsByDefault"), &ProjectState::embedAssetsByDefault},
        {QStringLiteral("disableAnimOnMobile"), &ProjectState::disableAnimOnMobile},
        {QStringLiteral("useSiteMap"), &ProjectState::useSiteMap},
        {QStringLiteral("usePreLoader"), &ProjectState::usePreLoader},
        {QStringLiteral("htaccessUseProductionName"), &ProjectState::htaccessUseProductionName},
        {QStringLiteral("protectAllImages"), &ProjectState::protectAllImages},
        {QStringLiteral("automateImgDimensions"), &ProjectState::automateImgDimensions},
        {QStringLiteral("accessibilityEnhancements"), &ProjectState::accessibilityEnhancements},
        {QStringLiteral("useGoogleFonts"), &ProjectState::useGoogleFonts},
        {QStringLiteral("wpIncludeAdminBar"), &ProjectState::wpIncludeAdminBar},
        {QStringLiteral("wpPostFeatImg"), &ProjectState::wpPostFeatImg},
        {QStringLiteral("wpLogoCustomizer"), &ProjectState::wpLogoCustomizer},
        {QStringLiteral("wpColorCustomizer"), &ProjectState::wpColorCustomizer},
        {QStringLiteral("wpPageGenerator"), &ProjectState::wpPageGenerator},
    };
    for (auto it = flags.cbegin(); it != flags.cend(); ++it)
        if (QCheckBox *box = m_checks.value(it.key()))
            box->setChecked(s->*it.value());
    m_webpQuality->setValue(int(s->webpExportQuality));
    // The remaining refills stay inside the guarded stretch, since they too set controls from
    // code.
    populateGeneral();
    populateImages();
    populateExportSettings();
    refreshAttachmentTable();
    refreshLikedFonts();
    // Must be reached on every path once the flag is set, so don't add an early return above;
    // otherwise later edits to the WebP quality would be ignored.
    m_populating = false;
}

} // namespace zunds
