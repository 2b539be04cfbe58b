// Navigation menus and page templates with the real engine and editor page:
// the primary menu follows page add, title rename and delete; a list bound
// to a menu shows its items; a page saved as a template becomes a page of
// another project.
#include "canvas/ui/canvastestsupport.h"

#include "app/document/wirepages.h"
#include "sections/storesearch.h"
#include "sections/sectiondocument.h"
#include "app/ui/wiresections.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/documentshell.h"
#include "app/quickstart/ui/smartstartwindow.h"
#include "app/ui/wirequickstart.h"
#include "canvas/notificationbus.h"
#include "model/archive/keyedarchive.h"
#include "platform/supportpaths.h"
#include "pages/navmenus.h"
#include "pages/pageoperations.h"
#include "pages/pagetemplates.h"
#include "pages/pagetemplatesource.h"
#include "pages/ui/menumanagerwindow.h"
#include "pages/ui/newpagesheet.h"
#include "pages/ui/pagetemplatesheet.h"
#include "platform/ui/qtfilepanels.h"
#include "platform/workspace.h"
#include "pages/ui/pagetreeitemmodel.h"
#include "pages/ui/pagenavigator.h"
#include "support/libraryguard.h"
#include "support/popupmenus.h"
#include "support/scriptedprompter.h"
#include "support/testfiles.h"
#include "support/testprojects.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QProcess>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <memory>

using namespace zunds;
using namespace zunds::test;

namespace {

// Drives a real application window through menu clicks, typed keys and page scripts, then checks
// the outcome in the project state, the widgets and the files on disk. Each test builds its own
// TemplatesWindow and gets a project into it, new or opened from a file, before it touches pages
// or menus. Much of the work finishes later on the event loop, so a step usually waits for its
// visible result before the next one relies on it. Questions are answered by the scripted
// prompter, whose answers must be set before the action that asks. The support folder and the
// installed file panels are shared beyond one window, so tests guard the folders they use and put
// the panels back.
struct TemplatesWindow
{
    mainAppWindow window;
    ScriptedPrompter prompter;
    TemplatesWindow()
    {
        // The prompter goes in before any project exists, so a question asked later is answered
        // from its questionAnswers and recorded in its shown list.
        window.document().setPrompter(&prompter);
        window.resize(1200, 800);
        window.show();
    }
    PageOperations &pages() { return documentPageOperations(window.document()); }
    // Dereferences without a check, so it may be used only once a project is open; newProject()
    // returns true only when this pointer is set.
    ProjectState &state() { return *pages().state(); }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    // Creates a project and waits until the document reports its content as shown. False means
    // that the wait ran out or that there is still no page state.
    bool newProject()
    {
        bool shown = false;
        // Connected before the project is created, so a signal sent during creation is not missed.
        auto c = QObject::connect(&window.document(), &ZundsDocument::projectContentShown,
                                  [&](const QString &) { shown = true; });
        ProjectFiles::of(window.document()).createNewZundsProject();
        const bool ok = waitUntil([&] { return shown; }, 30000);
        // The handler writes to a local variable, so it has to be disconnected before returning,
        // after a timeout as well; that is why the result is kept in ok first.
        QObject::disconnect(c);
        return ok && pages().state();
    }
    // Runs a script in the active project's canvas and returns its value. The canvas pointer is
    // not checked, so a project must be active.
    QVariant page(const QString &script) { return evaluateNow(*ScriptViewOf(), script); }
    // Looks the canvas up on each call, because the active project changes during a test: after a
    // second newProject(), scripts run in the new project's page. Null when no project is active.
    ScriptView *ScriptViewOf()
    {
        const ZundsDocument::OpenProject *project =
            window.document().project(window.document().activeOpenProjectID());
        return project ? project->canvas : nullptr;
    }
    // Takes the first menu in the list as the primary one and collects the Title of each entry in
    // its Data. Data holding Home and About gives {"Home", "About"}; with no menus the list is
    // empty.
    QStringList primaryTitles()
    {
        QStringList titles;
        const QVariantList menus = state().menuData.toVariant().toList();
        if (!menus.isEmpty())
            for (const QVariant &item : menus.first().toMap().value("Data").toList())
                titles << item.toMap().value("Title").toString();
        return titles;
    }
    // Returns the id of the first page with this name. An empty string means no such page, which
    // the waits below use as the sign that a page has not arrived yet.
    QString idOf(const QString &name)
    {
        for (const pageObjPtr &page : state().pageData)
            if (page->name() == name)
                return page->pageId();
        return QString();
    }
};

} // namespace

TEST(TemplatesRoad, menusFollowPagesAndTemplatesTravel)
{
    // Declared before the window, so it is destroyed after it and still stands while the window
    // closes. It names both folders because this test writes a page template and a site template.
    const LibraryGuard installs({supportFolderPath() + "/templates", supportFolderPath() + "/site-templates"});
    TemplatesWindow w;
    ASSERT_TRUE(w.newProject());
    // Home alone is the starting point for the exact title lists compared further down.
    ASSERT_TRUE(waitUntil([&] { return w.primaryTitles() == QStringList{"Home"}; }));

    // A page made in the sheet joins the primary menu.
    auto *sheet = w.window.findChild<newPageSheet *>();
    // The sheet is already a child of the window before it is opened, so it can be found first and
    // filled in afterwards.
    ASSERT_TRUE(sheet);
    w.pages().host().openNewPageSheet();
    sheet->pageNameField()->setText("About");
    sheet->createButton()->click();
    ASSERT_TRUE(waitUntil([&] { return w.primaryTitles() == QStringList{"Home", "About"}; }));
    // Kept because later steps address the page by id: in the link's data-page, when making it
    // active, and in its container pc-<id>.
    const QString about = w.idOf("About");

    // A list bound to the primary menu shows its items as the page's markup.
    w.page("$('#pc-1').append('<ul id=\"menu-list\" data-menu-source=\"0\"></ul>');"
           "Zunds.menus.refresh(document.getElementById('menu-list')); true");
    // Counts direct children only, so the two are the entries for Home and About and nested items
    // would not add to them.
    ASSERT_TRUE(waitUntil([&] { return w.page("$('#menu-list > li').length").toInt() == 2; }));
    EXPECT_EQ(w.page(QString("$('#menu-list a[data-page=\"%1\"]').text()").arg(about)).toString(), "About");

    // A changed browser title renames the links that carried the old one.
    w.pages().setActiveProjPage(about);
    NotificationBus::instance().post("pageTitleChanged", QVariantMap{{"title", "Bob's \"Page\""}, {"previous", "About"}});
    // Read without waiting, so the rename has to be done by the time post() returns. Home did not
    // carry the old title and stays as it was. The apostrophe and quotes in the new title must
    // come through unchanged.
    EXPECT_EQ(w.primaryTitles(), (QStringList{"Home", "Bob's \"Page\""}));

    // The About page saved as a library template.
    w.page(QString("Zunds.insertInert('<div class=\"zund hero-x\"><h1>It\\'s \"x\"</h1></div>',"
                   "document.getElementById('pc-%1'), 'append'); true")
               .arg(about));
    // From Page ▸ Add To Template Library, the name typed into its sheet;
    // while it is up the window dims and a tool window in use gives way.
    ToolWindowOpeners &openers = ToolWindowOpeners::instance();
    ASSERT_TRUE(openers.openToolWindow(toolwindow::notes));
    ASSERT_TRUE(waitUntil([&] { return openers.isToolWindowVisible(toolwindow::notes); }, 5000));
    ASSERT_TRUE(clickMenuBarItem(w.window.menuBar(), "Page", "Add To Template Library"));
    pageTemplateOptionsSheet *options = nullptr;
    // The condition also stores the sheet it finds in options, so the pointer is set once the wait
    // succeeds. Being found is not enough; the sheet must be visible too.
    ASSERT_TRUE(waitUntil([&] {
        return (options = w.window.findChild<pageTemplateOptionsSheet *>()) != nullptr && options->isVisible();
    }));
    EXPECT_EQ(w.window.shell()->mainAppUIAlpha(), 0.4);
    EXPECT_FALSE(openers.isToolWindowVisible(toolwindow::notes));
    auto *top = options->findChild<QCheckBox *>("topGlobalAreaCheck");
    auto *bottom = options->findChild<QCheckBox *>("bottomGlobalAreaCheck");
    ASSERT_TRUE(top && bottom);
    EXPECT_EQ(top->text(), "Include Top Global Area Content");
    EXPECT_EQ(bottom->text(), "Include Bottom Global Area Content");
    QStringList labels;
    // Hidden labels are left out, so the title has to be really on show to pass.
    for (const QLabel *label : options->findChildren<QLabel *>())
        if (label->isVisible())
            labels << label->text();
    EXPECT_TRUE(labels.contains("Page Template Options")) << labels.join(" | ").toStdString();
    auto *name = options->findChild<QLineEdit *>("templateNameField");
    ASSERT_TRUE(name);
    name->setFocus();
    // Selecting everything before the Backspace empties the field whatever name it was opened
    // with, which gives the empty case for the Save button.
    name->selectAll();
    QTest::keyClick(name, Qt::Key_Backspace);
    QPushButton *save = nullptr;
    for (QPushButton *button : options->findChildren<QPushButton *>())
        if (button->text() == "Save")
            save = button;
    ASSERT_TRUE(save);
    EXPECT_FALSE(save->isEnabled()) << "no name, no save";
    QTest::keyClicks(name, "About Page");
    ASSERT_TRUE(save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    // The typed name becomes the template's folder name, with the data in a fixed file name inside
    // it.
    const QString dataFile = supportFolderPath() + "/templates/About Page/data.zundpt";
    ASSERT_TRUE(waitUntil([&] { return QFileInfo::exists(dataFile); }));
    EXPECT_EQ(w.window.shell()->mainAppUIAlpha(), 1.0);
    EXPECT_TRUE(waitUntil([&] { return openers.isToolWindowVisible(toolwindow::notes); }, 5000))
        << "the tool window comes back after the sheet";
    // zund-dump shows the data file's 17 keys in file order.
    QProcess dump;
    dump.start(QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-dump"), {dataFile});
    ASSERT_TRUE(dump.waitForFinished(30000));
    QStringList dumpedKeys;
    // Matches only lines indented by exactly two spaces, which are the top-level keys. A line such
    // as two spaces and "name": gives name, while the same key indented by four spaces is skipped.
    static const QRegularExpression topKey(QStringLiteral("^  \"([A-Za-z]+)\":"));
    for (const QString &line : QString::fromUtf8(dump.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = topKey.match(line);
        if (m.hasMatch())
            dumpedKeys << m.captured(1);
    }
    // Comparing whole lists checks the order as well as the keys, and a dump that printed nothing
    // fails here.
    EXPECT_EQ(dumpedKeys, pageTemplateFileKeys());

    // Deleting the page takes its link out of the primary menu.
    w.prompter.questionAnswers = {true};
    w.pages().deletePage();
    ASSERT_TRUE(waitUntil([&] { return w.primaryTitles() == QStringList{"Home"}; }));

    // Another project makes a page from the template.
    ASSERT_TRUE(w.newProject());
    const QList<pageTemplate> library = pageTemplateSource().pageTemplates();
    // Exactly one template is expected, so the library must hold nothing but what this test saved.
    ASSERT_EQ(library.size(), 1);
    EXPECT_EQ(library.first().name, "About Page");
    std::optional<NewPageRequest> request = pageTemplateSource().readPageTemplate(library.first());
    ASSERT_TRUE(request);
    // The template's request gets its own name, id and link flag before use. Id 7 gives the
    // container pc-7 that is read below, and the primary menu check relies on Link being true.
    request->insert("Name", "Landing");
    request->insert("pageID", "7");
    request->insert("Link", true);
    w.pages().processCreateNewPage(*request);
    ASSERT_TRUE(waitUntil([&] { return !w.idOf("Landing").isEmpty(); }));
    EXPECT_EQ(w.page("$('#pc-7 .hero-x h1').text()").toString(), "It's \"x\"");
    EXPECT_TRUE(waitUntil([&] { return w.primaryTitles().contains("Landing"); }));

    // The project saved and kept as a site template opens as a new project
    // without a file.
    QTemporaryDir dir;
    const QString saved = dir.filePath("Site.zund");
    ProjectFiles &files = ProjectFiles::of(w.window.document());
    // Answers the question of where to save with a fixed path, so the save goes through without a
    // panel.
    files.setSaveLocationChooser([&](const QString &) { return std::optional<QString>(saved); });
    ASSERT_TRUE(saveAndWait(files, true));
    // A site template is a folder with template.zund inside, listed by the folder's name without
    // its ending: Site.zex becomes Site. The folder has to be made first, since QFile::copy
    // creates no folders and also fails if the target exists.
    QDir().mkpath(supportFolderPath() + "/site-templates/Site.zex");
    ASSERT_TRUE(QFile::copy(saved, supportFolderPath() + "/site-templates/Site.zex/template.zund"));
    const QList<pageTemplate> sites = pageTemplateSource().siteTemplates();
    ASSERT_EQ(sites.size(), 1);
    EXPECT_EQ(sites.first().name, "Site");
    const QString before = w.window.document().activeOpenProjectID();
    ASSERT_TRUE(pageTemplateSource().openSiteTemplate(sites.first()));
    // The project just saved has a Landing page too, so finding that page proves nothing until the
    // active id differs from the earlier one. The empty path shows that the new project is tied to
    // no file. The state is checked before idOf(), which dereferences it.
    ASSERT_TRUE(waitUntil([&] {
        const QString id = w.window.document().activeOpenProjectID();
        const ProjectFiles::Record *record = files.record(id);
        return id != before && record && record->path.isEmpty() && w.pages().state() &&
               !w.idOf("Landing").isEmpty();
    }));
    EXPECT_TRUE(files.hasUnsavedChanges());
    // The quick start shows to set the new site up.
    EXPECT_TRUE(waitUntil([&] {
        // Looked up again on each try, as there may be no quick start window yet.
        smartStartWindow *quick = existingSmartStartWindow(w.window);
        return quick && quick->isVisible();
    }));
}

namespace {

// Answers the save panel with a path (empty: cancelled) and keeps what it was asked.
class RecordingSavePanel : public FilePanels
{
public:
    QString answer;
    QList<FilePanelRequest> asked;
    // Requests to choose existing files get an empty selection and are not recorded, so asked
    // holds save questions only.
    QStringList choose(const FilePanelRequest &) override { return {}; }
    QString chooseSaveLocation(const FilePanelRequest &request) override
    {
        // Recorded before answering, so a cancelled question counts as well.
        asked << request;
        return answer;
    }
};

} // namespace

// Export Page Template from the page's menu in the navigator asks for a
// place in the program's save panel with its title and message; cancelling
// it writes nothing.
TEST(TemplatesRoad, exportingAPageTemplateAsksWhereWithItsMessage)
{
    const LibraryGuard installs({supportFolderPath() + "/templates"});
    TemplatesWindow w;
    ASSERT_TRUE(w.newProject());
    // Shared ownership lets the test go on reading asked after the panel has been installed.
    auto panel = std::make_shared<RecordingSavePanel>();
    FilePanels::install(panel);
    auto *navigator = w.window.findChild<pageNavigator *>();
    ASSERT_TRUE(navigator);
    const QString page = w.state().currentActivePage;
    // The cast is unchecked: it holds only while the tree uses a PageTreeItemModel directly, with
    // no proxy model in between.
    const QModelIndex row = static_cast<PageTreeItemModel *>(navigator->pageTree()->model())->indexForID(page);
    // The caller owns the returned menu. It must outlive the trigger below, because its actions
    // are reached through it; the menu itself is never popped up.
    std::unique_ptr<QMenu> menu(navigator->pageTree()->menuForIndex(row));
    ASSERT_TRUE(menu);
    QAction *exportItem = nullptr;
    for (QAction *action : menu->actions())
        if (action->text() == QLatin1String("Export Page Template"))
            exportItem = action;
    ASSERT_TRUE(exportItem && exportItem->isEnabled());
    exportItem->trigger();
    pageTemplateOptionsSheet *options = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        return (options = w.window.findChild<pageTemplateOptionsSheet *>()) != nullptr && options->isVisible();
    }));
    auto *name = options->findChild<QLineEdit *>("templateNameField");
    ASSERT_TRUE(name);
    name->setFocus();
    name->selectAll();
    // Typing over the selection replaces the old name, so no separate delete is needed.
    QTest::keyClicks(name, "Shared Page");
    QPushButton *save = nullptr;
    for (QPushButton *button : options->findChildren<QPushButton *>())
        if (button->text() == "Save")
            save = button;
    ASSERT_TRUE(save && save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    // The panel's answer is left empty, so the recorded question is the sign that the export got
    // as far as asking.
    ASSERT_TRUE(waitUntil([&] { return !panel->asked.isEmpty(); }, 20000));
    EXPECT_EQ(panel->asked.first().title, QStringLiteral("Create Page Template"));
    EXPECT_EQ(panel->asked.first().message, QStringLiteral("Select a location for your Page Template."));
    EXPECT_EQ(panel->asked.first().proposedName, QStringLiteral("Shared Page"));
    // This is the folder that saving to the library under the same name would use, so a cancelled
    // export must not have left one there.
    EXPECT_FALSE(QFileInfo::exists(supportFolderPath() + "/templates/Shared Page"));
    // Puts the Qt panels back, so the recording panel does not stay installed after this test.
    FilePanels::install(std::make_shared<QtFilePanels>());
}

// A library template's tile shows its delete button on hover (never the
// first tile's); the button asks first and removes the template's folder.
// A store template's tile shows the product's icon.
TEST(TemplatesRoad, aTilesDeleteButtonRemovesTheTemplateAfterAsking)
{
    const LibraryGuard installs({supportFolderPath() + "/templates"});
    const QString folder = supportFolderPath() + "/templates/Landing";
    // The template is written by hand before the window exists, so it is already there when the
    // sheet lists the library. A data file holding only a name is enough for a tile.
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile data(folder + "/data.zundpt");
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write(archive::encodeKeyedArchive(archive::Value::fromVariant(QVariantMap{{"name", "Landing"}})));
    // Closing flushes the buffered bytes, so the whole file is on disk before it is read.
    data.close();

    TemplatesWindow w;
    ASSERT_TRUE(w.newProject());
    auto *sheet = w.window.findChild<newPageSheet *>();
    ASSERT_TRUE(sheet);
    w.pages().host().openNewPageSheet();
    QListWidget *grid = sheet->grid();
    // Searches the grid afresh on each call, so no pointer to a removed item is kept. Null also
    // serves as the sign that the tile is gone.
    auto tile = [&]() -> QListWidgetItem * {
        for (int i = 0; i < grid->count(); ++i)
            if (grid->item(i)->text() == "Landing")
                return grid->item(i);
        return nullptr;
    };
    ASSERT_TRUE(waitUntil([&] { return grid->isVisible() && tile(); }));
    sheet->showCollectionView(); // tiles take the pointer once the first wait is over
    QToolButton *remove = sheet->tileDeleteButton();
    // Scrolls first, so that the tile's centre lies inside the viewport, then sends the move
    // straight to the viewport. sendEvent() delivers it before returning, so the delete button can
    // be checked right after.
    auto hover = [&](QListWidgetItem *item) {
        grid->scrollToItem(item);
        const QPointF at = grid->visualItemRect(item).center();
        QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(grid->viewport(), &move);
    };

    hover(grid->item(0));
    EXPECT_FALSE(remove->isVisible()) << "the first tile has no delete button";
    hover(tile());
    ASSERT_TRUE(remove->isVisible());

    // Cancel keeps folder and tile.
    w.prompter.questionAnswers = {false};
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_FALSE(w.prompter.shown.isEmpty());
    EXPECT_EQ(w.prompter.shown.last().title, "Remove Template");
    EXPECT_EQ(w.prompter.shown.last().message,
              "Are you sure you would like to permanently remove the (Landing) Page Template from your library?");
    EXPECT_TRUE(QFileInfo::exists(folder));
    ASSERT_TRUE(tile());

    w.prompter.questionAnswers = {true};
    // One button serves the tiles, so the pointer is put on this one again before the second
    // click.
    hover(tile());
    ASSERT_TRUE(remove->isVisible());
    QTest::mouseClick(remove, Qt::LeftButton);
    // The folder has to be gone as soon as the click returns, while the tile is given time to
    // follow.
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_TRUE(waitUntil([&] { return !tile(); }));

    // A store page template's tile takes its app icon once loaded (the
    // store's network replaced by a red picture).
    const QByteArray png = pngOfColour(Qt::red, QSize(60, 60));
    QStringList fetched;
    SectionDocument *sections = documentSections(w.window);
    ASSERT_TRUE(sections);
    // Records each address and calls back at once with the picture, so the icon needs no wait
    // after the products are added.
    sections->store().setFetch([&](const QUrl &url, std::function<void(const QByteArray &, const QString &)> done) {
        fetched << url.toString();
        done(png, QString());
    });
    sheet->addStoreProducts({QVariantMap{{"title", "Shop Front"},
                                         {"appIcon", "https://store.example/icons/shop.png"},
                                         {"purchaseURL", "https://store.example/dl/Shop.zex"}}});
    QListWidgetItem *product = nullptr;
    for (int i = 0; i < grid->count(); ++i)
        if (grid->item(i)->text() == "Shop Front")
            product = grid->item(i);
    ASSERT_TRUE(product);
    // A list of exactly one address shows that the icon was fetched once and the purchase address
    // not at all.
    EXPECT_EQ(fetched, QStringList{"https://store.example/icons/shop.png"});
    const QImage shown = product->icon().pixmap(grid->iconSize()).toImage();
    ASSERT_FALSE(shown.isNull());
    // The centre pixel avoids the edges, and the loose limits leave room for scaling: pure red is
    // 255 with green 0, and anything above 200 and below 60 passes.
    const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
    EXPECT_GT(middle.red(), 200);
    EXPECT_LT(middle.green(), 60);
}

// Menus whose items a file holds as JSON text open in the Menu Manager with
// those items, take new ones, and are saved as lists.
TEST(MenuManagerWindow, MenusStoredAsTextShowTheirItemsAndSaveAsLists)
{
    QTemporaryDir dir;
    ProjectState state;
    state.projectID = QStringLiteral("MENUTEXT");
    state.pageData = {pageObj::create()};
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"></div>");
    auto menu = [](const char *name, const char *id, const char *items) {
        return QVariantMap{{"Name", name}, {"ID", id}, {"Data", QString::fromUtf8(items)}};
    };
    // Three cases of Data held as text: an empty list, a list with one proper item and a stray 7,
    // and text that is no list at all. The stray 7 must be dropped, and the unreadable text must
    // count as no items.
    state.menuData = archive::Value::fromVariant(QVariantList{
        menu("Primary Menu", "0", "[]"),
        menu("Footer", "4", R"([{"Title":"Blog","Type":"1","Data":"https://b.test","openTarget":"0"}, 7])"),
        menu("Side", "6", "not a list")});
    const QString path = writeTestProject(dir.filePath("menus.zund"), state);
    ASSERT_FALSE(path.isEmpty());

    TemplatesWindow w;
    ASSERT_TRUE(openAndWait(w.window, path));
    ASSERT_TRUE(clickMenuBarItem(w.window.menuBar(), "Window", "Menu Manager"));
    menuManager *manager = nullptr;
    // The manager is looked for by object name under every top-level window, since it is not
    // assumed to sit inside the main one.
    ASSERT_TRUE(waitUntil([&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *found = top->findChild<menuManager *>("menuManager"))
                manager = found;
        return manager && manager->isVisible();
    }));
    auto *items = manager->findChild<QListWidget *>();
    auto *menus = manager->findChild<QComboBox *>();
    ASSERT_TRUE(items && menus);
    auto rows = [&] {
        QStringList out;
        for (int row = 0; row < items->count(); ++row)
            out << items->item(row)->text();
        return out;
    };
    EXPECT_EQ(menus->currentText(), "Primary Menu");
    EXPECT_EQ(rows(), QStringList());
    QPushButton *add = nullptr;
    for (QPushButton *button : manager->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Add Item"))
            add = button;
    ASSERT_NE(add, nullptr);
    QTest::mouseClick(add, Qt::LeftButton);
    // The row shows the title followed by its type in brackets, while the saved title checked
    // below is New Item alone.
    EXPECT_EQ(rows(), QStringList{"New Item (URL)"});

    menus->setFocus();
    // Down moves the closed box on by one entry, in the order of the file: Primary Menu, Footer,
    // Side. Moving away must not lose the item just added, which the saved titles confirm.
    QTest::keyClick(menus, Qt::Key_Down);
    EXPECT_EQ(menus->currentText(), "Footer");
    EXPECT_EQ(rows(), QStringList{"Blog (URL)"});
    QTest::keyClick(menus, Qt::Key_Down);
    EXPECT_EQ(menus->currentText(), "Side");
    EXPECT_EQ(rows(), QStringList());

    ASSERT_TRUE(saveAndWait(ProjectFiles::of(w.window.document())));
    ProjectState saved;
    ASSERT_TRUE(readTestProject(path, saved));
    // Values read back can be references into the archive, so deref() is called at each level
    // before the contents are read.
    const archive::Value stored = saved.menuData.deref();
    ASSERT_EQ(stored.size(), 3);
    auto titles = [&](int at) {
        QStringList out;
        const archive::Value data = stored.at(at).deref().value("Data").deref();
        // The titles alone could not tell a list from leftover text for Side, since both would
        // give none, so the kind of value is checked too. EXPECT is used because ASSERT cannot
        // return from a lambda that yields a value.
        EXPECT_TRUE(data.isArray()) << at;
        for (const archive::Value &item : data.items())
            out << item.deref().value("Title").deref().toString();
        return out;
    };
    EXPECT_EQ(titles(0), QStringList{"New Item"});
    EXPECT_EQ(titles(1), QStringList{"Blog"});
    EXPECT_EQ(titles(2), QStringList());

    // The menu item closes the Menu Manager while it is shown, and opens it again.
    ASSERT_TRUE(clickMenuBarItem(w.window.menuBar(), "Window", "Menu Manager"));
    // Closing only hides the manager: the same pointer is used to see it come back after the
    // second click.
    EXPECT_TRUE(waitUntil([&] { return !manager->isVisible(); }));
    ASSERT_TRUE(clickMenuBarItem(w.window.menuBar(), "Window", "Menu Manager"));
    EXPECT_TRUE(waitUntil([&] { return manager->isVisible(); }));
    // Reads the copy taken from the saved file, showing that the second menu kept its name and
    // place.
    EXPECT_EQ(stored.at(1).deref().value("Name").deref().toString(), "Footer");
}
