// The page settings sheet: tabs, sizing, the General and SEO tabs, its own
// undo and closing.
#include "pages/ui/pagesettingssheet.h"
#include "controls/undokeys.h"

#include "canvas/notificationbus.h"
#include "code/codepagehooks.h"
#include "controls/ui/appstyle.h"
#include "model/text/jsliteral.h"
#include "pages/pagelanguages.h"
#include "pages/pagenames.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pageoperations.h"
#include "pages/pagescripts.h"
#include "pages/pagesettingsrules.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace zunds {

namespace {

// Tab sizes (width, height) in tab order.
constexpr int kTabSizes[pageOptions::TabCount][2] = {
    {467, 470}, {467, 430}, {467, 560}, {600, 500}, {467, 440}};

// One change of a text field; undoing puts the text back and lets the sheet
// follow it as if typed.
class FieldTextCommand : public QUndoCommand
{
public:
    // apply is the sheet's textChanged without undo recording, so replaying a step does not add a
    // new one. The commands do not merge: a step covers one edit signal, often a single keystroke.
    FieldTextCommand(QLineEdit *field, QString before, QString after, std::function<void(QLineEdit *)> apply)
        : QUndoCommand(field->objectName()), m_field(field), m_before(std::move(before)),
          m_after(std::move(after)), m_apply(std::move(apply))
    {
    }
    void undo() override { set(m_before); }
    // QUndoStack::push calls redo straight away, when the field already shows the new text, so the
    // first call is skipped. Setting the text again would move the cursor to the end while the
    // user types.
    void redo() override
    {
        if (m_done)
            set(m_after);
        m_done = true;
    }

private:
    void set(const QString &text)
    {
        // The QPointer turns null when the field is destroyed; the step then does nothing.
        if (!m_field)
            return;
        m_field->setFocus();
        // setText does not emit textEdited, so the sheet is told by the explicit call below.
        // Without it the field would show the old text while the page kept the new one.
        m_field->setText(text);
        m_apply(m_field);
    }
    QPointer<QLineEdit> m_field;
    QString m_before, m_after;
    std::function<void(QLineEdit *)> m_apply;
    bool m_done = false;
};

// One click of a check box.
class CheckBoxCommand : public QUndoCommand
{
public:
    // Storing the state before the click is enough, as the state after it is the opposite. The
    // object holds no page value; apply stores the state again through checkBoxToggled.
    CheckBoxCommand(QCheckBox *box, bool before, std::function<void(QCheckBox *)> apply)
        : QUndoCommand(box->text()), m_box(box), m_before(before), m_apply(std::move(apply))
    {
    }
    void undo() override { set(m_before); }
    void redo() override
    {
        // The box has already changed when the command is pushed, so the first redo is skipped, as
        // in FieldTextCommand.
        if (m_done)
            set(!m_before);
        m_done = true;
    }

private:
    void set(bool on)
    {
        if (!m_box)
            return;
        // setChecked does not emit clicked, so the change is passed on by hand.
        m_box->setChecked(on);
        m_apply(m_box);
    }
    QPointer<QCheckBox> m_box;
    bool m_before;
    std::function<void(QCheckBox *)> m_apply;
    bool m_done = false;
};

QLabel *groupLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

// The page is looked up once, from the current active page, and stays the sheet's page for its
// lifetime. The order matters: the five tabs are built first, populateValues then writes into
// their widgets, and the last used tab is shown at the end. If no page is found, m_page is null
// and the handlers return early.
pageOptions::pageOptions(PageOperations &pages, QWidget *parent) : QDialog(parent), m_pages(pages)
{
    setObjectName(QStringLiteral("pageOptions"));
    setWindowTitle(tr("Page Settings"));
    setWindowModality(Qt::WindowModal);
    m_undo = new QUndoStack(this);
    // Keeps at most twenty steps and drops older ones. As the commands do not merge, that can be
    // as little as twenty typed characters.
    m_undo->setUndoLimit(20);
    m_page = getPageObjWithID(pages.currentActivePage(), pages.pages());

    auto *layout = new QVBoxLayout(this);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("pageSettingsTabs"));
    // The order of the titles must match the order in which pages are added to the stack and the
    // rows of kTabSizes, since one index serves for the three of them. The navigator menu also
    // counts on Code being number 3.
    for (const QString &title :
         {tr("General"), tr("SEO"), tr("Social Cards"), tr("Code"), tr("Page File Attachments")})
        m_tabs->addTab(title);
    layout->addWidget(m_tabs, 0, Qt::AlignHCenter);
    m_stack = new QStackedWidget(this);
    m_stack->addWidget(buildGeneralTab());
    m_stack->addWidget(buildSEOTab());
    m_stack->addWidget(buildSocialTab());
    m_stack->addWidget(buildCodeTab());
    m_stack->addWidget(buildAttachmentsTab());
    layout->addWidget(m_stack, 1);
    auto *buttons = new QHBoxLayout;
    m_deletePage = new QPushButton(tr("Delete Page"), this);
    m_deletePage->setObjectName(QStringLiteral("deletePageButton"));
    // The longer Dutch and French title fits at a smaller size.
    if (const QString language = QLocale().name().left(2);
        language == QLatin1String("nl") || language == QLatin1String("fr")) {
        QFont font = m_deletePage->font();
        font.setPointSize(9);
        m_deletePage->setFont(font);
    }
    m_done = new QPushButton(tr("Done"), this);
    m_done->setObjectName(QStringLiteral("doneButton"));
    // As the default button, Done also answers the Enter key.
    m_done->setDefault(true);
    auto *help = new QToolButton(this);
    help->setObjectName(QStringLiteral("pageSettingsHelpButton"));
    setAppIcon(help, QStringLiteral("question-circle"), tr("View Documentation"));
    help->setToolTip(tr("View Documentation"));
    connect(help, &QToolButton::clicked, this, [this] {
        if (m_pages.host().openHelpPath)
            m_pages.host().openHelpPath(QStringLiteral("/knowledge-base/pages/#page-settings"));
    });
    buttons->addWidget(help);
    buttons->addWidget(m_deletePage);
    buttons->addStretch(1);
    buttons->addWidget(m_done);
    layout->addLayout(buttons);

    // Connected after the tabs are added, because adding the first tab already emits
    // currentChanged. At that point the stack does not exist yet, and the remembered tab would be
    // overwritten with 0.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) { changeTabProgramically(tab); });
    connect(m_done, &QPushButton::clicked, this, &pageOptions::closeWindow);
    connect(m_deletePage, &QPushButton::clicked, this, [this] {
        // Closing first drops a pending rename and takes the sheet off the page before the page is
        // deleted.
        cancel();
        m_pages.deletePage();
    });
    populateValues();
    // The bus observers below are tied to this sheet. The tab number may be out of range, as
    // changeTabProgramically clamps it.
    changeTabProgramically(m_pages.lastSettingsTab, false);
    // The window ends every option sheet at once (before another sheet opens).
    NotificationBus::instance().addObserver(QStringLiteral("closePageOptionsSheet"), this,
                                            [this](const QVariant &) { closeWindow(); });
    NotificationBus::instance().addObserver(QStringLiteral("pageSocialImageChosen"), this,
                                            [this](const QVariant &path) {
                                                // The notification carries just a path, so the card
                                                // it is meant for comes from m_socialTarget; while
                                                // that is empty the image is ignored.
                                                if (!m_socialTarget.isEmpty())
                                                    processSocialPreviewImgChange(path.toString(), m_socialTarget);
                                            });
}

pageOptions::~pageOptions() = default;

// One string serves as object name, as key in m_boxes and as name of the page field.
// populateValues reads the field through that key and checkBoxToggled writes it back through the
// object name, so a new box needs no further wiring. pageOption selects the route by which the
// value is stored.
QCheckBox *pageOptions::addCheckBox(QWidget *parent, const QString &field, const QString &title,
                                    const QString &tooltip, bool pageOption)
{
    auto *box = new QCheckBox(title, parent);
    box->setObjectName(field);
    box->setToolTip(tooltip);
    m_boxes.insert(field, box);
    m_pageOptionBoxes.insert(box, pageOption);
    // clicked comes from the user, not from setChecked, so filling the sheet does not store values
    // or create undo steps.
    connect(box, &QCheckBox::clicked, this, [this, box] { checkBoxToggled(box); });
    return box;
}

// Creates the widgets and connections without page values; populateValues fills them later. The
// name row holds both an editable and a read-only field, of which one is shown depending on
// whether this is the home page.
QWidget *pageOptions::buildGeneralTab()
{
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    auto *form = new QFormLayout;
    auto *nameRow = new QHBoxLayout;
    m_name = new QLineEdit(tab);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setToolTip(tr("The file name for the page."));
    m_homeName = new QLineEdit(tab);
    m_homeName->setReadOnly(true);
    m_homeName->setToolTip(
        tr("This page is the current home page for the website. When the project is exported "
           "this page will be automatically renamed to index. If you wish to change the file "
           "name for this page, set an alternative home page in the main project settings."));
    m_nameWarning = new QLabel(appIconHtml(QStringLiteral("exclamation-triangle")) + QStringLiteral(" ") +
                                   tr("Page name already used!").toHtmlEscaped(),
                               tab);
    m_nameWarning->setToolTip(tr("A page already exists in this project with this name."));
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_homeName, 1);
    nameRow->addWidget(m_nameWarning);
    form->addRow(tr("Page Name:"), nameRow);
    // A page name is a file name: a slash cannot stay in it, and the user is
    // told so before Done renames the page.
    m_nameNote = new QLabel(tr("\"/\" cannot be part of a page name and is left out."), tab);
    m_nameNote->setObjectName(QStringLiteral("pageNameNote"));
    m_nameNote->setWordWrap(true);
    m_nameNote->hide();
    form->addRow(QString(), m_nameNote);
    m_suffix = new QComboBox(tab);
    m_suffix->setToolTip(tr("Page file extension."));
    for (const QString &suffix : allowedPageSuffixes())
        m_suffix->addItem(suffix.toUpper(), suffix);
    form->addRow(tr("File Type:"), m_suffix);
    m_language = new QComboBox(tab);
    m_language->setToolTip(tr("Page language meta value."));
    // Default takes index 0, so the languages from pageLanguages start at 1. populateValues adds 1
    // to the language's index for this reason.
    m_language->addItem(tr("Default"), QStringLiteral("Default"));
    for (const PageLanguage &language : pageLanguages())
        m_language->addItem(language.name, language.code);
    form->addRow(tr("Language:"), m_language);
    m_path = new QLineEdit(tab);
    m_path->setObjectName(QStringLiteral("customURL"));
    form->addRow(tr("Path:"), m_path);
    auto *previewRow = new QHBoxLayout;
    m_urlPreview = new QLabel(tab);
    m_urlPreview->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto *copy = new QToolButton(tab);
    copy->setText(tr("Copy"));
    previewRow->addWidget(m_urlPreview, 1);
    previewRow->addWidget(copy);
    form->addRow(QString(), previewRow);
    m_bodyClasses = new QLineEdit(tab);
    m_bodyClasses->setObjectName(QStringLiteral("bodyClasses"));
    m_bodyClasses->setPlaceholderText(tr("Separate classes with spaces"));
    m_bodyClasses->setToolTip(tr("These classes are added to the body tag of the current page."));
    form->addRow(tr("Body Classes:"), m_bodyClasses);
    // Kept so that populateValues can hide the whole Body Classes row, label included, for code
    // pages.
    m_generalForm = form;
    m_loadInteraction = new QComboBox(tab);
    m_loadInteraction->setObjectName(QStringLiteral("loadInteractionPopBtn"));
    m_scrollInteraction = new QComboBox(tab);
    m_scrollInteraction->setObjectName(QStringLiteral("scrollInteractionPopBtn"));
    form->addRow(tr("Load Interaction:"), m_loadInteraction);
    form->addRow(tr("Scroll Interaction:"), m_scrollInteraction);
    layout->addLayout(form);

    layout->addWidget(groupLabel(tr("Settings:"), tab));
    auto *grid = new QFormLayout;
    // The label and field slots of the form row hold one check box apiece, which gives two
    // columns.
    grid->addRow(addCheckBox(tab, QStringLiteral("viewPortFixed"), tr("Fixed Viewport"),
                             tr("Add fixed viewport meta tag to page head."), false),
                 addCheckBox(tab, QStringLiteral("allowZoom"), tr("Allow Mobile Zoom"),
                             tr("Add user-scalable=no to viewport meta tag."), false));
    grid->addRow(addCheckBox(tab, QStringLiteral("scrollToTop"), tr("Scroll to Top Button"),
                             tr("Include a scroll to top button on this page."), true),
                 addCheckBox(tab, QStringLiteral("navLink"), tr("Use in Primary Menu"),
                             tr("Include a link to this page in the Primary menu."), false));
    grid->addRow(addCheckBox(tab, QStringLiteral("excludePage"), tr("Exclude From Export"),
                             tr("Exclude this page when the site is exported."), true),
                 addCheckBox(tab, QStringLiteral("creditZunds"), tr("Credit Zunds"),
                             tr("Include a meta tag and small link that credits Zunds."), false));
    layout->addLayout(grid);
    m_globalAreas = new QWidget(tab);
    auto *areas = new QHBoxLayout(m_globalAreas);
    areas->setContentsMargins(0, 0, 0, 0);
    areas->addWidget(groupLabel(tr("Global Areas:"), m_globalAreas));
    areas->addWidget(addCheckBox(m_globalAreas, QStringLiteral("showNav"), tr("Top Area"),
                                 tr("The top global area appears at the top of all pages."), true));
    areas->addWidget(addCheckBox(m_globalAreas, QStringLiteral("showFooter"), tr("Bottom Area"),
                                 tr("The bottom global area appears at the bottom of all pages."), true));
    layout->addWidget(m_globalAreas);
    // A code page has no global areas: a plain line closes the form instead.
    auto *divider = new QFrame(tab);
    divider->setObjectName(QStringLiteral("codePageDivider"));
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->hide();
    m_codePageDivider = divider;
    layout->addWidget(m_codePageDivider);
    layout->addStretch(1);

    // textEdited fires for typing and not for setText, so loading a page does not count as a
    // change. The event filter catches the undo keys before the field's own undo sees them.
    for (QLineEdit *field : {m_name, m_path, m_bodyClasses}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, [this, field] { textChanged(field); });
    }
    connect(m_suffix, &QComboBox::activated, this, &pageOptions::changeSuffix);
    connect(m_language, &QComboBox::activated, this, [this](int index) {
        if (!m_page)
            return;
        // The value is read back from the page after setting it, so what is stored is the form the
        // setter left.
        m_page->setPageLang(m_language->itemData(index).toString());
        m_pages.setPageField(m_page->pageId(), QStringLiteral("pageLang"), m_page->pageLang());
    });
    connect(copy, &QToolButton::clicked, this, [this] {
        // Host callbacks are optional, so both are tested before use.
        if (m_pages.host().writeToPasteboard)
            m_pages.host().writeToPasteboard(m_urlPreview->text());
        if (m_pages.host().showSystemNotification)
            m_pages.host().showSystemNotification(tr("Page URL copied to your clipboard."));
    });
    // Both menus share a handler, which tells them apart by pointer. The item data holds the
    // interaction's ID; None carries an empty string, which clears the choice.
    for (QComboBox *menu : {m_loadInteraction, m_scrollInteraction})
        connect(menu, &QComboBox::activated, this, [this, menu](int index) {
            if (!m_page)
                return;
            const QString field = menu == m_loadInteraction ? QStringLiteral("loadInteractionID")
                                                            : QStringLiteral("scrollInteractionID");
            m_pages.setPageField(m_page->pageId(), field, menu->itemData(index).toString());
        });
    return tab;
}

// Works like the General tab: widgets and connections here, values in populateValues. addCheckBox
// registers the boxes by field name, so they can be placed in the layout afterwards.
QWidget *pageOptions::buildSEOTab()
{
    auto *tab = new QWidget(this);
    auto *layout = new QVBoxLayout(tab);
    auto *form = new QFormLayout;
    m_title = new QLineEdit(tab);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setToolTip(tr("The meta title for the page."));
    m_titleCounter = new QLabel(tab);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_titleCounter);
    form->addRow(tr("Browser Title:"), titleRow);
    m_keywords = new QLineEdit(tab);
    m_keywords->setObjectName(QStringLiteral("keywords"));
    m_keywords->setToolTip(tr("The meta keywords for the page."));
    form->addRow(tr("Keywords:"), m_keywords);
    m_description = new QLineEdit(tab);
    m_description->setObjectName(QStringLiteral("pageDescription"));
    m_description->setToolTip(tr("The meta description for the page."));
    m_descriptionCounter = new QLabel(tab);
    auto *descriptionRow = new QHBoxLayout;
    descriptionRow->addWidget(m_description, 1);
    descriptionRow->addWidget(m_descriptionCounter);
    m_generateDescription = addGenerateButton(tab, QStringLiteral("description"));
    descriptionRow->addWidget(m_generateDescription);
    form->addRow(tr("Description:"), descriptionRow);
    layout->addLayout(form);
    layout->addWidget(groupLabel(tr("Robots:"), tab));
    addCheckBox(tab, QStringLiteral("enableRobotMeta"), tr("Enable Robot Meta Tag"),
                tr("Include the robot meta tag in the page head."), false);
    addCheckBox(tab, QStringLiteral("robotIndexPage"), tr("Index This Page"),
                tr("Include this page in the site map and allow crawlers to index it for search engines."),
                false);
    addCheckBox(tab, QStringLiteral("robotFollowLinks"), tr("Follow Links"),
                tr("Tell crawlers to follow any links on this page."), false);
    // These names must match the ones used above, because value() returns null for an unknown key.
    for (const char *field : {"enableRobotMeta", "robotIndexPage", "robotFollowLinks"})
        layout->addWidget(m_boxes.value(QLatin1String(field)));
    layout->addWidget(groupLabel(tr("Misc:"), tab));
    auto *canonicalRow = new QHBoxLayout;
    canonicalRow->addWidget(addCheckBox(
        tab, QStringLiteral("conicalTag"), tr("Enable Canonical Meta Tag"),
        tr("A canonical tag (aka \"rel canonical\") is a way of telling search engines that a specific URL "
           "represents the master copy of a page. Using the canonical tag prevents problems caused by "
           "identical or "
           "\"duplicate\" content appearing on multiple URLs."),
        false));
    // Whether the warning shows is decided in populateValues: it appears when there is no project
    // state or the site's web address is empty.
    m_canonicalWarning = new QLabel(tab);
    setAppIconLabel(m_canonicalWarning, QStringLiteral("exclamation-triangle"), QStringLiteral("!"));
    m_canonicalWarning->setToolTip(
        tr("This feature requires the web address to be populated in the main project "
           "settings, otherwise it will not be included in the exported code."));
    canonicalRow->addWidget(m_canonicalWarning);
    canonicalRow->addStretch(1);
    layout->addLayout(canonicalRow);
    layout->addStretch(1);
    for (QLineEdit *field : {m_title, m_keywords, m_description}) {
        field->installEventFilter(this);
        connect(field, &QLineEdit::textEdited, this, [this, field] { textChanged(field); });
    }
    return tab;
}

// Loads the page into the widgets. setText, setChecked and setCurrentIndex do not trigger the
// handlers connected in the build methods, so loading neither marks the project unsaved through
// them nor fills the undo stack. It needs the five tabs to exist already.
void pageOptions::populateValues()
{
    if (!m_page)
        return;
    const ProjectState *s = m_pages.state();
    // The name to compare against later: textChanged uses it to tell whether a rename is pending
    // and to leave the page's own name out of the duplicate check.
    m_initialName = m_page->name();
    m_attachments = m_page->pageAttachments();
    // The home page is exported as index, so it cannot be renamed, deleted or given a path here. A
    // home page called "about" shows "about (index)" in the read-only field.
    const bool home = m_page->pageId() == m_pages.homePageID();
    m_name->setText(m_page->name());
    m_homeName->setText(tr("%1 (index)").arg(m_page->name()));
    m_name->setVisible(!home);
    m_homeName->setVisible(home);
    m_deletePage->setVisible(!home);
    m_path->setEnabled(!home);
    m_nameWarning->hide();
    m_nameNote->hide();
    m_title->setText(m_page->title());
    m_keywords->setText(m_page->keywords());
    m_description->setText(m_page->pageDescription());
    m_bodyClasses->setText(m_page->bodyClasses());
    m_path->setText(m_page->customURL());
    // Works for every registered box because its key is also the name of the page field.
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setChecked(requestFlag(m_page->value(it.key())));
    // Both boxes refine the robot tag, so they can be used only while the tag is enabled.
    // checkBoxToggled keeps them in step after this.
    const bool robots = requestFlag(m_page->enableRobotMeta());
    m_boxes.value(QStringLiteral("robotIndexPage"))->setEnabled(robots);
    m_boxes.value(QStringLiteral("robotFollowLinks"))->setEnabled(robots);
    m_canonicalWarning->setVisible(!s || s->siteWebAddress.isEmpty());
    const int suffix = m_suffix->findData(pageFileSuffix(m_page->pageSuffix()));
    // findData gives -1 for a suffix that is not listed, and the menu then shows its first entry.
    // The page's own value is left alone.
    m_suffix->setCurrentIndex(std::max(0, suffix));
    m_titleCounter->setText(lengthWarningText(int(m_title->text().size()), kTitleLimit));
    // Loaded text is measured against the fill limit; once the user edits the description,
    // textChanged measures it against kDescriptionTypingLimit.
    m_descriptionCounter->setText(
        lengthWarningText(int(m_description->text().size()), kDescriptionFillLimit));
    // The added 1 skips the Default entry: the language at index 0 is entry 1 in the menu, and -1
    // would select Default.
    m_language->setCurrentIndex(pageLanguageIndex(m_page->pageLang()) + 1);
    populateSocialValues();
    // A code page is all code: no zones, body classes or global areas.
    const bool isCode = m_page->type() == QLatin1String("code");
    m_zone->setVisible(!isCode);
    m_generalForm->setRowVisible(m_bodyClasses, !isCode);
    m_globalAreas->setVisible(!isCode);
    m_codePageDivider->setVisible(isCode);
    // Zone 4 is the whole-page code of a code page; other pages start with the header zone.
    setExtraCodeSource(isCode ? 4 : 0);
    refreshAttachmentTable();
    setURLPreviewLabel();
    populateInteractionMenus();
}

// Rebuilds both menus from the project's custom interactions. It needs a page, which
// populateValues has checked before calling.
void pageOptions::populateInteractionMenus()
{
    const ProjectState *s = m_pages.state();
    for (QComboBox *menu : {m_loadInteraction, m_scrollInteraction}) {
        menu->clear();
        menu->addItem(tr("None"), QString());
        if (s && s->customInteractionArray.isArray())
            for (const archive::Value &item : s->customInteractionArray.items()) {
                const archive::Value &record = item.deref();
                menu->addItem(record.value(QStringLiteral("name")).deref().toString(),
                              record.value(QStringLiteral("interaction-id")).deref().toString());
            }
        const QString current =
            menu == m_loadInteraction ? m_page->loadInteractionID() : m_page->scrollInteractionID();
        // An ID that no longer matches an interaction falls back to None on screen, while the page
        // keeps its stored ID until the user chooses an entry.
        menu->setCurrentIndex(std::max(0, menu->findData(current)));
    }
}

// Uses the name in the field, cleaned the way closeWindow cleans it, and not the stored name. The
// preview thus shows the address the page will have after a rename that is still pending.
void pageOptions::setURLPreviewLabel()
{
    if (!m_page)
        return;
    m_urlPreview->setText(m_pages.pageURL(m_page->pageId(), checkPageName(m_name->text())));
}

// Central handler for the sheet's text fields, reached from typing, from generated text and from
// undo or redo. Most fields are written to the page object here at once. The name is the
// exception: it is just marked as changed, and closeWindow carries out the rename.
void pageOptions::textChanged(QLineEdit *field, bool recordUndo)
{
    if (!m_page)
        return;
    // The text before this edit: the last one seen for the field or, on its first edit, the page's
    // value. It must be read before the setters below overwrite that value. The name falls back to
    // m_initialName, as it is not written to the page here.
    const QString before = m_textBefore.value(field, field == m_name          ? m_initialName
                                                     : field == m_title       ? m_page->title()
                                                     : field == m_path        ? m_page->customURL()
                                                     : field == m_keywords    ? m_page->keywords()
                                                     : field == m_description ? m_page->pageDescription()
                                                     : field == m_bodyClasses ? m_page->bodyClasses()
                                                     : field == m_socialTitle ? m_page->socialCardTitle()
                                                                              : m_page->socialCardDesc());
    const QString text = field->text();
    // Compared anew each time instead of being set to true, so typing "shops" and then going back
    // to "shop" cancels the rename.
    m_nameChanged = m_name->text() != m_initialName;
    // An empty name would leave the page without a file name, so Done is disabled. The home page
    // is exempt, since its name cannot be edited here.
    if (m_page->pageId() != m_pages.homePageID())
        m_done->setEnabled(!m_name->text().isEmpty());
    auto run = [this](const QString &script) {
        if (m_pages.host().executeJS)
            m_pages.host().executeJS(script);
    };
    if (field == m_name) {
        // The name is stored cleaned ("about us" becomes "about-us"), so the
        // cleaned text is tested too: Done would refuse it otherwise.
        const QStringList names = pageNames(m_pages.pages());
        m_nameWarning->setVisible(settingsNameTaken(text, m_initialName, names)
                                  || settingsNameTaken(checkPageName(text), m_initialName, names));
        m_nameNote->setVisible(text.contains(QLatin1Char('/')));
        setURLPreviewLabel();
    } else if (field == m_title) {
        // The script and the notification need the old title to find what has to follow, so both
        // come before setTitle.
        run(scriptCall(QStringLiteral("UDPT"), {jsLiteral(text), jsLiteral(m_page->title())}));
        // Navigation menus: links to this page under its old title follow it.
        NotificationBus::instance().post(QStringLiteral("pageTitleChanged"),
                                         QVariantMap{{QStringLiteral("title"), text},
                                                     {QStringLiteral("previous"), m_page->title()}});
        m_page->setTitle(text);
        m_titleCounter->setText(lengthWarningText(int(text.size()), kTitleLimit));
    } else if (field == m_bodyClasses) {
        m_page->setBodyClasses(text);
    } else if (field == m_path) {
        m_pathChanged = true;
        // The page gets the checked path while the field keeps what was typed. The navigator and
        // file names follow once, in closeWindow, and not on each keystroke.
        m_page->setCustomURL(checkCustomURL(text));
        setURLPreviewLabel();
    } else if (field == m_keywords) {
        m_page->setKeywords(text);
    } else if (field == m_description) {
        m_descriptionTyped = true;
        // The page stores the checked description, whereas the counter measures the text as typed.
        // The canvas is then sent the stored version.
        m_page->setPageDescription(checkPageDescription(text));
        m_descriptionCounter->setText(lengthWarningText(int(text.size()), kDescriptionTypingLimit));
        run(scriptCall(QStringLiteral("updateTextDataFeed"), {jsLiteral(QStringLiteral("page-description")),
                                                              jsLiteral(m_page->pageDescription())}));
    } else if (field == m_socialTitle) {
        m_page->setSocialCardTitle(text);
    } else if (field == m_socialDescription) {
        m_socialTyped = true;
        m_page->setSocialCardDesc(text);
        m_socialCounter->setText(lengthWarningText(int(text.size()), kSocialDescriptionTypingLimit));
    }
    // Skipped when the text is unchanged, which would give a step without effect. The callback
    // passes false, so undoing does not push another command.
    if (recordUndo && before != text)
        m_undo->push(
            new FieldTextCommand(field, before, text, [this](QLineEdit *f) { textChanged(f, false); }));
    // Also updated during undo, so the next step starts from the right text: after "ab" is undone
    // to "a", typing "ac" records "a" as the text before.
    m_textBefore.insert(field, text);
    if (m_pages.host().setProjectStateUnsaved)
        m_pages.host().setProjectStateUnsaved();
}

// Called after the box has changed, so its state is the new value, stored as "1" or "0".
void pageOptions::checkBoxToggled(QCheckBox *box, bool recordUndo)
{
    if (!m_page)
        return;
    const QString field = box->objectName();
    const QString value = box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (recordUndo)
        m_undo->push(
            new CheckBoxCommand(box, !box->isChecked(), [this](QCheckBox *b) { checkBoxToggled(b, false); }));
    // The flag given to addCheckBox decides the route. Page options are sent with the cleaned name
    // from the field; other boxes write their page field directly.
    if (m_pageOptionBoxes.value(box)) {
        // What the canvas shows goes through the page-option request.
        m_pages.updatePageOptionCheckBoxes(field, checkPageName(m_name->text()), value);
        return;
    }
    m_pages.setPageField(m_page->pageId(), field, value);
    if (field == QLatin1String("enableRobotMeta")) {
        // Both boxes keep their checked state while disabled, so enabling the tag again brings the
        // earlier choices back.
        m_boxes.value(QStringLiteral("robotIndexPage"))->setEnabled(box->isChecked());
        m_boxes.value(QStringLiteral("robotFollowLinks"))->setEnabled(box->isChecked());
    }
}

// Sets the suffix on the page first, because the preview and the navigator row are built from the
// page object. The file names are sent last, when the new suffix is in place. An ordinary page is
// finished at that point; a code page also informs the code hooks.
void pageOptions::changeSuffix(int index)
{
    if (!m_page)
        return;
    const QString suffix = m_suffix->itemData(index).toString();
    m_page->setPageSuffix(suffix);
    setURLPreviewLabel();
    m_pages.setPageField(m_page->pageId(), QStringLiteral("pageSuffix"), suffix);
    m_pages.navigator().updatePageData(*m_page, true);
    m_pages.sendPageFileNames();
    if (m_page->type() != QLatin1String("code"))
        return;
    // An outside editor working on the code page gets a file of the new kind.
    const QString fileID =
        m_page->name() + QStringLiteral(" [pageCode][") + m_page->pageId() + QLatin1Char(']');
    const QString projectID = m_pages.host().activeProjectID ? m_pages.host().activeProjectID() : QString();
    codePageHooks().updateExtensionForID(fileID, projectID, suffix);
    // The warning matters only while the file is being watched, so it is not shown otherwise.
    if (codePageHooks().isWatchingID(fileID, projectID) && m_pages.host().errorAlert)
        m_pages.host().errorAlert(
            tr("If you’re editing this file in an external code editor, changing the file "
               "extension will create a new version and make the previous one redundant."));
}

// Tab changes from the bar, the keyboard and the constructor come through here, which keeps bar,
// stack, size and remembered tab in step. The number is clamped to the five tabs, so 9 becomes 4,
// the attachments tab.
void pageOptions::changeTabProgramically(int tab, bool animate)
{
    m_tab = std::clamp(tab, 0, int(TabCount) - 1);
    m_pages.lastSettingsTab = m_tab;
    if (m_tabs->currentIndex() != m_tab) {
        // Without blocking, setCurrentIndex would emit currentChanged and enter this method a
        // second time.
        m_tabs->blockSignals(true);
        m_tabs->setCurrentIndex(m_tab);
        m_tabs->blockSignals(false);
    }
    m_stack->setCurrentIndex(m_tab);
    setWindowSize(animate);
}

// The animate argument is not used: the new size applies at once. The sheet is centred across its
// parent and starts 53 below the frame's top. With a parent at (100, 40) that is 1000 wide and a
// sheet 467 wide, it moves to x = 100 + 500 - 233 = 367 and y = 93.
void pageOptions::setWindowSize(bool)
{
    const int width = settingsTabWidth(kTabSizes[m_tab][0], QLocale().name());
    const int height = kTabSizes[m_tab][1];
    resize(width, height);
    if (QWidget *owner = parentWidget()) {
        const QRect frame = owner->frameGeometry();
        move(frame.x() + frame.width() / 2 - width / 2, frame.y() + 53);
    }
}

// The line edits have an undo of their own, which would change the text without going through
// textChanged's recorded steps. Returning true stops the key before it reaches the field.
bool pageOptions::eventFilter(QObject *watched, QEvent *event)
{
    // Undo and redo in the sheet's text fields are the sheet's own steps.
    if (qobject_cast<QLineEdit *>(watched)
        && takeUndoRedoKeys(event, [this](bool redo) { redo ? m_undo->redo() : m_undo->undo(); }))
        return true;
    return QDialog::eventFilter(watched, event);
}

void pageOptions::keyPressEvent(QKeyEvent *event)
{
    // Handled here because QDialog would answer Escape with reject, which hides the sheet without
    // carrying out a pending rename.
    if (event->key() == Qt::Key_Escape) {
        // Escape acts as Done, but not while the name is empty.
        if (!m_name->text().isEmpty() || !m_name->isVisible())
            closeWindow();
        return;
    }
    // The modulo wraps around: from tab 4 the next is (4 + 1) % 5 = 0.
    if (event->key() == Qt::Key_Tab && (event->modifiers() & Qt::ControlModifier)) {
        changeTabProgramically((m_tab + 1) % TabCount);
        return;
    }
    // Shift+Tab arrives as Key_Backtab. TabCount is added before subtracting so the value stays
    // positive: from tab 0 it gives (0 + 5 - 1) % 5 = 4.
    if (event->key() == Qt::Key_Backtab && (event->modifiers() & Qt::ControlModifier)) {
        changeTabProgramically((m_tab + TabCount - 1) % TabCount);
        return;
    }
    QDialog::keyPressEvent(event);
}

// The ordinary way out, used by Done, Escape and the bus notification. It carries out what
// textChanged put off: the rename, then the refresh after a path change. Members are still used
// after accept(), so the sheet must not be destroyed inside that call.
void pageOptions::closeWindow()
{
    // The sheet can be asked to close more than once, for example by Done and then by the
    // notification. The guard keeps the rename from running twice.
    if (m_closing)
        return;
    m_closing = true;
    const bool renamed = m_nameChanged;
    const QString name = checkPageName(m_name->text());
    accept();
    if (renamed) {
        m_nameChanged = false;
        if (m_pages.host().setProjectStateUnsaved)
            m_pages.host().setProjectStateUnsaved();
        m_pages.updatePageName(name);
    }
    // The path is already in the page object; just the navigator row and the file names have to
    // catch up.
    if (m_pathChanged && m_page) {
        m_pathChanged = false;
        m_pages.navigator().updatePageData(*m_page, true);
        m_pages.sendPageFileNames();
    }
    codePageHooks().toggleUsedCodeBtn();
    m_socialTarget = QStringLiteral("twitter");
    // The steps refer to this sheet's fields and are of no use once it has closed.
    m_undo->clear();
}

// Drops a pending rename and closes. Edits to other fields are already in the page and are not
// taken back. Setting m_closing makes a later closeWindow return at once, so the dropped name
// cannot be applied after all.
void pageOptions::cancel()
{
    m_nameChanged = false;
    m_closing = true;
    reject();
    m_undo->clear();
}

} // namespace zunds
