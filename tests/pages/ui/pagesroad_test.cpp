// The pages road with the real engine and the real editor page: pages made
// in the sheet, a batch of copies, a rename in the settings sheet, a folder,
// a confirmed deletion, save, dump and reopen.
#include "canvas/ui/canvastestsupport.h"

#include "app/document/wirepages.h"
#include "app/menu/menustate.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/toolwindow.h"
#include "canvas/bridge/canvasviewstate.h"
#include "canvas/notificationbus.h"
#include "inspector/ui/sidebar.h"
#include "pages/pagegroups.h"
#include "pages/pagehooks.h"
#include "pages/pagenames.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pageoperations.h"
#include "controls/staggeredentrance.h"
#include "pages/ui/newpagesheet.h"
#include "pages/ui/pagesettingssheet.h"
#include "pages/ui/removepagebulkwindow.h"
#include "pages/pagetemplates.h"
#include "app/tabs/ui/newprojectsheet.h"
#include "platform/supportpaths.h"
#include "support/libraryguard.h"
#include "support/popupmenus.h"
#include "support/scriptedondevice.h"
#include "support/scriptedprompter.h"

#include <QAction>
#include <QGraphicsEffect>
#include <QMenuBar>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QListWidget>
#include <QTest>
#include <QSignalSpy>
#include <QSet>
#include <QTabBar>
#include <QTableWidget>
#include <QCheckBox>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

QJsonObject dumpProject(const QString &path)
{
    QProcess dump;
    dump.start(QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-dump"), {path});
    if (!dump.waitForFinished(30000) || dump.exitCode() != 0)
        return {};
    return QJsonDocument::fromJson(dump.readAllStandardOutput()).object();
}

QString shape(const QList<fileTreeObjPtr> &nodes, const QHash<QString, QString> &names)
{
    QStringList parts;
    for (const fileTreeObjPtr &node : nodes)
        parts << (node->isFolder() ? QStringLiteral("[") + node->name + QStringLiteral(": ") +
                                         shape(node->children, names) + QStringLiteral("]")
                                   : node->name);
    return parts.join(QStringLiteral(", "));
}

// A window with a new project whose canvas shows it.
struct PagesWindow
{
    mainAppWindow window;
    ScriptedPrompter prompter;
    PagesWindow()
    {
        window.document().setPrompter(&prompter);
        window.resize(1200, 800);
        window.show();
    }
    PageOperations &pages() { return documentPageOperations(window.document()); }
    ProjectState &state() { return *pages().state(); }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    bool newProject()
    {
        bool shown = false;
        auto c = QObject::connect(&window.document(), &ZundsDocument::projectContentShown,
                                  [&](const QString &) { shown = true; });
        ProjectFiles::of(window.document()).createNewZundsProject();
        const bool ok = waitUntil([&] { return shown; }, 30000);
        QObject::disconnect(c);
        return ok && pages().state();
    }
    bool waitForPages(int count)
    {
        return waitUntil([&] { return state().pageData.size() == count; }, 15000);
    }
    QString idOf(const QString &name)
    {
        for (const pageObjPtr &page : state().pageData)
            if (page->name() == name)
                return page->pageId();
        return QString();
    }
    QVariant page(const QString &script) { return evaluateNow(canvas(), script); }
};

// A window that goes while its new-page sheet is open leaves no "sheet
// open" state behind: Page > New in the next window opens its sheet at once.
TEST(PagesRoad, pageNewOpensTheSheetAfterAWindowClosedWithItsSheetOpen)
{
    auto pageNew = [] {
        MainMenu *menu = MainMenu::current();
        if (!menu)
            return false;
        menu->validateMenuItems();
        QAction *item = menu->actionForCommand(QStringLiteral("newPage"));
        if (!item || !item->isEnabled())
            return false;
        item->trigger();
        return true;
    };
    {
        PagesWindow first;
        ASSERT_TRUE(first.newProject());
        ASSERT_TRUE(pageNew());
        ASSERT_TRUE(first.window.findChild<newPageSheet *>()->isVisible());
    }
    PagesWindow second;
    ASSERT_TRUE(second.newProject());
    ASSERT_TRUE(pageNew());
    auto *sheet = second.window.findChild<newPageSheet *>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    // And Page > New again closes it.
    ASSERT_TRUE(pageNew());
    EXPECT_FALSE(sheet->isVisible());
}

// Page > New dims the canvas, hides the right toolbar controls and locks the
// layer tree's page drop-down; closing gives them back, the canvas 0.2 s later.
TEST(PagesRoad, theNewPageSheetLocksTheToolbarWhileItIsUp)
{
    PagesWindow w;
    ASSERT_TRUE(w.newProject());
    auto *right = w.window.findChild<QWidget *>(QStringLiteral("rightToolbarControlContainer"));
    ASSERT_TRUE(right);
    ASSERT_TRUE(right->isVisible());
    auto *canvasHost = w.window.shell()->canvasHost();
    MainMenu *menu = MainMenu::current();
    ASSERT_TRUE(menu);
    auto pageNew = [&] {
        menu->validateMenuItems();
        QAction *item = menu->actionForCommand(QStringLiteral("newPage"));
        ASSERT_TRUE(item && item->isEnabled());
        item->trigger();
    };
    pageNew();
    auto *sheet = w.window.findChild<newPageSheet *>();
    ASSERT_TRUE(sheet && sheet->isVisible());
    EXPECT_FALSE(right->isVisible());
    for (QWidget *pages : w.window.findChildren<QWidget *>(QStringLiteral("pageDropDown")))
        EXPECT_FALSE(pages->isEnabled());
    auto *dim = qobject_cast<QGraphicsOpacityEffect *>(canvasHost->graphicsEffect());
    ASSERT_TRUE(dim);
    EXPECT_DOUBLE_EQ(dim->opacity(), 0.3);
    // The breakpoint keys change nothing under the sheet.
    w.window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.window));
    const int breakpoint = canvasViewState().activeBreakpoint;
    QTest::keyClick(&w.window, breakpoint == 2 ? Qt::Key_3 : Qt::Key_2, Qt::ControlModifier);
    EXPECT_EQ(canvasViewState().activeBreakpoint, breakpoint);

    pageNew();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_TRUE(right->isVisible());
    for (QWidget *pages : w.window.findChildren<QWidget *>(QStringLiteral("pageDropDown")))
        EXPECT_TRUE(pages->isEnabled());
    EXPECT_TRUE(canvasHost->graphicsEffect()) << "the canvas stays dimmed for a moment";
    EXPECT_TRUE(waitUntil([&] { return canvasHost->graphicsEffect() == nullptr; }));
    // With the sheet gone the same key switches the breakpoint.
    QTest::keyClick(&w.window, breakpoint == 2 ? Qt::Key_3 : Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(waitUntil([&] { return canvasViewState().activeBreakpoint != breakpoint; }));
}

// The sheet's tiles come in one after the other when a list is shown: once
// per list (typing a search does not repeat it), and not at all when the
// desktop asks for reduced motion.
TEST(PagesRoad, theNewPageSheetsTilesComeInOnceAfterTheOther)
{
    PagesWindow w;
    ASSERT_TRUE(w.newProject());
    auto *sheet = w.window.findChild<newPageSheet *>();
    ASSERT_TRUE(sheet);
    auto *entrance = sheet->findChild<StaggeredEntrance *>();
    ASSERT_TRUE(entrance);
    QList<std::pair<qreal, qreal>> frames; // the first two tiles' progress at each frame
    QObject::connect(entrance, &StaggeredEntrance::frame, sheet,
                     [&] { frames.append({sheet->tileEntrance(0), sheet->tileEntrance(1)}); });
    QSignalSpy finished(entrance, &StaggeredEntrance::finished);
    MainMenu::current()->validateMenuItems();
    MainMenu::current()->actionForCommand(QStringLiteral("newPage"))->trigger();
    ASSERT_TRUE(sheet->isVisible());
    ASSERT_TRUE(finished.wait(10000));
    ASSERT_GE(frames.size(), 2);
    EXPECT_EQ(frames.first(), (std::pair<qreal, qreal>{0.0, 0.0})) << "every tile starts out of sight";
    EXPECT_TRUE(std::any_of(frames.begin(), frames.end(), [](auto f) { return f.second < f.first; }))
        << "the second tile follows the first";
    EXPECT_EQ(frames.last(), (std::pair<qreal, qreal>{1.0, 1.0}));
    EXPECT_FALSE(sheet->tilesEntering());

    frames.clear();
    QTest::keyClicks(sheet->searchField(), QStringLiteral("e"));
    QTest::qWait(0);
    EXPECT_FALSE(sheet->tilesEntering()) << "a search keeps the tiles in place";
    EXPECT_TRUE(frames.isEmpty());
    sheet->setPageType(false); // Duplicate Page: a new list
    ASSERT_TRUE(finished.wait(10000));
    EXPECT_FALSE(frames.isEmpty());

    frames.clear();
    sheet->reduceMotion = [] { return true; };
    sheet->setPageType(true);
    QTest::qWait(0);
    EXPECT_FALSE(sheet->tilesEntering());
    EXPECT_TRUE(frames.isEmpty());
    EXPECT_DOUBLE_EQ(sheet->tileEntrance(0), 1.0);
}

TEST(PagesRoad, sheetBatchRenameFolderDeleteSaveAndReopen)
{
    PagesWindow w;
    ASSERT_TRUE(w.newProject());
    ASSERT_EQ(w.state().pageData.size(), 1);

    // Three pages through the new-page sheet.
    auto *sheet = w.window.findChild<newPageSheet *>();
    ASSERT_TRUE(sheet);
    int expected = 1;
    for (const QString &name : {QStringLiteral("About"), QStringLiteral("Blog"), QStringLiteral("Contact")}) {
        w.pages().host().openNewPageSheet();
        ASSERT_TRUE(sheet->isVisible());
        sheet->pageNameField()->setText(name);
        ASSERT_TRUE(sheet->createButton()->isEnabled());
        sheet->createButton()->click();
        ASSERT_TRUE(w.waitForPages(++expected)) << name.toStdString();
        EXPECT_FALSE(sheet->isVisible());
    }
    const QString about = w.idOf(QStringLiteral("About"));
    const QString blog = w.idOf(QStringLiteral("Blog"));
    EXPECT_EQ(w.page(QStringLiteral("$('#pc-%1').attr('data-pn')").arg(about)),
              QVariant(QStringLiteral("About")));
    // A taken name in the sheet shows the warning and keeps Create off.
    w.pages().host().openNewPageSheet();
    sheet->pageNameField()->setText(QStringLiteral("about"));
    EXPECT_FALSE(sheet->createButton()->isEnabled());
    EXPECT_FALSE(sheet->warningLabel()->isHidden());
    w.pages().host().closeNewPageSheet();

    // Two copies as one batch: each waits for the canvas's report of the one before.
    w.pages().navigator().duplicateMultipleLayers({about, blog});
    ASSERT_TRUE(w.waitForPages(6));
    EXPECT_EQ(pageNames(w.state().pageData).mid(4), (QStringList{"About-1", "Blog-1"}));

    // A rename in the settings sheet, applied when it closes.
    const QString contact = w.idOf(QStringLiteral("Contact"));
    w.pages().setActiveProjPage(contact);
    w.pages().openPageOptions();
    auto *settings = w.window.findChild<pageOptions *>();
    ASSERT_TRUE(settings);
    settings->nameField()->selectAll();
    QTest::keyClicks(settings->nameField(), QStringLiteral("Contact Us"));
    settings->closeWindow();
    EXPECT_EQ(getPageObjWithID(contact, w.state().pageData)->name(), QStringLiteral("Contact-Us"));

    // A folder holding About and Blog.
    PageNavigatorModel &nav = w.pages().navigator();
    nav.addNewGroup(QStringLiteral("Docs"));
    const QString folder = readPageGroups(w.state()).value(0).id;
    PageDrop drop;
    drop.targetID = folder;
    drop.texts = {PageNavigatorModel::dragText(*nav.findItemWithID(about)),
                  PageNavigatorModel::dragText(*nav.findItemWithID(blog))};
    ASSERT_TRUE(nav.acceptDrop(drop));

    // A confirmed deletion: the canvas asks, the user agrees, the canvas reports.
    w.prompter.questionAnswers = {true};
    w.pages().setActiveProjPage(w.idOf(QStringLiteral("Blog-1")));
    w.pages().deletePage();
    ASSERT_TRUE(w.waitForPages(5));
    ASSERT_FALSE(w.prompter.shown.isEmpty());
    EXPECT_EQ(w.prompter.shown.last().message,
              QStringLiteral("Are you sure you want to delete this page and its contents?"));
    EXPECT_EQ(w.page(QStringLiteral("$('#doc-root > .page').length")).toInt(), 5);

    // Save, dump, reopen.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Pages.zund"));
    ProjectFiles &files = ProjectFiles::of(w.window.document());
    files.setSaveLocationChooser([&](const QString &) { return std::optional<QString>(path); });
    ASSERT_TRUE(saveAndWait(files, true));
    const QJsonObject dumped = dumpProject(path);
    QStringList names;
    for (const QJsonValue &page : dumped.value(QStringLiteral("pageData")).toArray())
        names << page.toObject().value(QStringLiteral("name")).toString();
    EXPECT_EQ(names, (QStringList{"Home", "About", "Blog", "Contact-Us", "About-1"}));
    const QJsonArray groups = dumped.value(QStringLiteral("pageGroups")).toArray();
    ASSERT_EQ(groups.size(), 1);
    EXPECT_EQ(groups.at(0).toObject().value(QStringLiteral("name")).toString(), QStringLiteral("Docs"));
    EXPECT_EQ(groups.at(0).toObject().value(QStringLiteral("children")).toArray(), (QJsonArray{about, blog}));
    QStringList order;
    for (const QJsonValue &id : dumped.value(QStringLiteral("pageOrder")).toArray())
        order << id.toString();
    EXPECT_EQ(order, readPageOrder(w.state()));
    EXPECT_TRUE(order.contains(folder));
    EXPECT_FALSE(order.contains(about));

    const QString before = shape(buildSiteStructure(w.state()), {});
    PagesWindow again;
    ASSERT_TRUE(openAndWait(again.window, path));
    ASSERT_TRUE(waitUntil([&] { return again.pages().navigator().roots().size() > 0; }));
    EXPECT_EQ(shape(again.pages().navigator().roots(), {}), before);
    EXPECT_EQ(before, QStringLiteral("Home, Contact-Us, [Docs: About, Blog], About-1"));
}

// Shown, a page starts clean: nothing selected, no controls of the page
// left, and an empty page offers its "Add a Zund" button at once.
TEST(PagesRoad, aShownPageStartsWithoutTheLastPagesSelectionAndControls)
{
    PagesWindow w;
    ASSERT_TRUE(w.newProject());
    auto shown = [&](const char *selector) {
        return w
            .page(QStringLiteral("$('%1').length === 1 && !$('%1').is('[hidden]')")
                      .arg(QLatin1String(selector)))
            .toBool();
    };
    auto *bar = w.window.findChild<sidebar *>(QStringLiteral("sidebar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(waitUntil([&] { return shown(".zunds-empty-page"); })) << "a new project's empty page";

    // Home gets a section, and a paragraph in it is selected.
    const QString home = w.state().pageData.first()->pageId();
    w.page(QStringLiteral("$('#pc-%1').append('<section class=\"zund\"><div class=\"container\">"
                          "<p id=\"x\">Text</p></div></section>'); Zunds.layers.assignLayerIDs();"
                          "Zunds.selection.select(document.getElementById('x')); 1")
               .arg(home));
    ASSERT_TRUE(waitUntil([&] { return bar->titleLabel()->text() == QLatin1String("Paragraph"); }));
    ASSERT_TRUE(waitUntil([&] { return shown(".zunds-add-fesk") && !shown(".zunds-empty-page"); }));

    auto *sheet = w.window.findChild<newPageSheet *>();
    ASSERT_TRUE(sheet);
    w.pages().host().openNewPageSheet();
    sheet->pageNameField()->setText(QStringLiteral("About"));
    sheet->createButton()->click();
    ASSERT_TRUE(w.waitForPages(2));
    ASSERT_TRUE(waitUntil([&] { return w.pages().currentActivePage() == w.idOf(QStringLiteral("About")); }));
    EXPECT_TRUE(waitUntil([&] { return shown(".zunds-empty-page"); }));
    EXPECT_FALSE(shown(".zunds-add-fesk"));
    EXPECT_FALSE(shown(".zunds-add-zund"));
    EXPECT_FALSE(shown("#zunds-selection-box"));
    EXPECT_TRUE(waitUntil([&] { return bar->noSelectionView()->isVisible(); }));

    // Back on Home: its section is there, nothing selected, no placeholder.
    w.pages().setActiveProjPage(home);
    ASSERT_TRUE(waitUntil([&] { return !shown(".zunds-empty-page"); }));
    EXPECT_FALSE(shown(".zunds-add-fesk"));
    EXPECT_TRUE(bar->noSelectionView()->isVisible());

    // A code page holds no sections: nothing offers one over its note.
    w.pages().host().openNewPageSheet();
    QListWidget *grid = sheet->grid();
    ASSERT_GE(grid->count(), 2);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(1)).center());
    sheet->pageNameField()->setText(QStringLiteral("Script"));
    sheet->createButton()->click();
    ASSERT_TRUE(w.waitForPages(3));
    ASSERT_TRUE(waitUntil([&] { return w.page(QStringLiteral("$('.page.active-page[data-type=\"code\"]').length")).toInt() == 1; }));
    w.page(QStringLiteral("Zunds.sections.refreshControls(); 1"));
    EXPECT_FALSE(shown(".zunds-empty-page"));
}

// Page ▸ Settings: while the sheet is open the window's controls are dimmed,
// the main menu is in sheet mode and the tool windows hide; Cancel brings
// all of it back, as Done does. A social image the sheet asks for brings
// the asset manager up over it.
TEST(PagesRoad, thePageSettingsSheetDimsTheWindowAndPutsTheMenusAside)
{
    PagesWindow w;
    ASSERT_TRUE(w.newProject());
    const auto shown = [](const QString &id) { return ToolWindowOpeners::instance().isToolWindowVisible(id); };
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    menu->validateMenuItems();
    QAction *colours = menu->actionForCommand(QStringLiteral("openColourManager"));
    ASSERT_TRUE(colours && colours->isEnabled());
    colours->trigger();
    ASSERT_TRUE(waitUntil([&] { return shown(toolwindow::colorManager); }));
    for (const bool done : {false, true}) {
        // The last sheet is gone first.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(clickMenuBarItem(w.window.menuBar(), QStringLiteral("Page"), QStringLiteral("Settings")));
        pageOptions *sheet = nullptr;
        ASSERT_TRUE(waitUntil([&] {
            for (pageOptions *open : w.window.findChildren<pageOptions *>())
                if (open->isVisible())
                    sheet = open;
            return sheet != nullptr;
        })) << done;
        EXPECT_DOUBLE_EQ(w.window.shell()->mainAppUIAlpha(), 0.4);
        EXPECT_TRUE(sheetModeActive());
        EXPECT_FALSE(shown(toolwindow::colorManager));
        if (done) {
            // A click on the card's image well asks the asset manager.
            sheet->changeTabProgramically(pageOptions::SocialCards, false);
            socialImageWell *well = sheet->twitterWell();
            ASSERT_TRUE(waitUntil([&] { return well->isVisible(); }));
            QTest::mouseClick(well, Qt::LeftButton, Qt::NoModifier, well->rect().center());
            EXPECT_TRUE(waitUntil([&] { return shown(toolwindow::assetManager); }));
            EXPECT_TRUE(sheet->isVisible());
        }
        done ? sheet->closeWindow() : sheet->cancel();
        ASSERT_TRUE(waitUntil([&] { return !w.window.document().pageSettingsOpen; }));
        EXPECT_DOUBLE_EQ(w.window.shell()->mainAppUIAlpha(), 1.0);
        EXPECT_FALSE(sheetModeActive()) << (done ? "Done" : "Cancel");
        EXPECT_TRUE(shown(toolwindow::colorManager));
        EXPECT_EQ(shown(toolwindow::assetManager), done);
    }
}

TEST(PagesRoad, titlesReachThePageUnchanged)
{
    PagesWindow w;
    ASSERT_TRUE(w.newProject());
    const QString title = QStringLiteral("Bob's \\ \"quoted\"\nnext") + QChar(0x2028) + QStringLiteral("end");
    w.pages().programicallyAddPage(title);
    ASSERT_TRUE(w.waitForPages(2));
    const pageObjPtr page = w.state().pageData.last();
    EXPECT_EQ(page->title(), title);
    EXPECT_EQ(w.page(QStringLiteral("$('#pc-%1').attr('data-title')").arg(page->pageId())).toString(), title);
    // Its file name has no line breaks; the page knows it.
    EXPECT_EQ(w.page(QStringLiteral("$('#pc-%1').attr('data-pn')").arg(page->pageId())).toString(),
              QStringLiteral("Bobs-quotednextend"));
}

TEST(PagesRoad, notificationsReachTheActivePage)
{
    PagesWindow w;
    ASSERT_TRUE(w.newProject());
    w.pages().programicallyAddPage(QStringLiteral("News"));
    ASSERT_TRUE(w.waitForPages(2));
    NotificationBus::instance().post(QStringLiteral("selectPageViaNotification"), QStringLiteral("1"));
    EXPECT_EQ(w.state().currentActivePage, QStringLiteral("1"));
    NotificationBus::instance().post(QStringLiteral("updatePageSuffix"), QStringLiteral("php"));
    NotificationBus::instance().post(
        QStringLiteral("updatePageOptionCheckBoxes"),
        QVariantMap{{"optionName", "showNav"}, {"PageName", "Home"}, {"Value", 0}});
    EXPECT_EQ(w.state().pageData.first()->pageSuffix(), QStringLiteral("php"));
    EXPECT_EQ(w.state().pageData.first()->showNav(), QStringLiteral("0"));
    // The canvas hides the top area of the page it shows.
    EXPECT_TRUE(waitUntil(
        [&] { return w.page(QStringLiteral("$('#doc-root').hasClass('zunds-hide-top-area')")).toBool(); }));
}

TEST(PagesRoad, generateButtonWritesTheDescriptionFromThePagesText)
{
    auto model = std::make_shared<ScriptedLanguageModel>();
    model->answers = {QStringLiteral("Fresh bread, baked daily")};
    LanguageModel::install(model);
    PagesWindow w;
    ASSERT_TRUE(w.newProject());
    w.page(QStringLiteral("$('#doc-root > .page.active-page').append('<h1>Fresh  bread</h1><p>Baked daily.</p>'), 1"));
    w.pages().openPageOptions();
    auto *settings = w.window.findChild<pageOptions *>();
    ASSERT_TRUE(settings);
    settings->changeTabProgramically(pageOptions::SEO, false);
    QTest::mouseClick(settings->generateDescriptionButton(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return !settings->descriptionField()->text().isEmpty(); }, 15000));
    EXPECT_EQ(settings->descriptionField()->text(), QStringLiteral("Fresh bread, baked daily."));
    EXPECT_EQ(w.state().pageData.first()->pageDescription(), QStringLiteral("Fresh bread, baked daily."));
    ASSERT_FALSE(model->asked.isEmpty());
    EXPECT_TRUE(model->asked.last().prompt.startsWith(
        QStringLiteral("Page outline (H1/H2/H3/PARAGRAPHS):\nH1: Fresh bread\nPARAGRAPH: Baked daily.Task:")))
        << model->asked.last().prompt.toStdString();
    settings->closeWindow();
    LanguageModel::install(nullptr);
}

// The first time the sheet shows, its grid stays blank for a moment and takes
// no clicks, while the name, the search and Create keep working: what is
// typed meanwhile is still there once the tiles come. Later openings show
// the grid at once.
TEST(PagesRoad, theSheetsFirstShowKeepsTheGridBlankWhileItsFieldsWork)
{
    PagesWindow w;
    ASSERT_TRUE(w.newProject());
    auto *sheet = w.window.findChild<newPageSheet *>();
    ASSERT_TRUE(sheet);
    QSignalSpy shown(sheet, &newPageSheet::collectionViewShown);
    QAction *newPage = MainMenu::current()->actionForCommand(QStringLiteral("newPage"));
    MainMenu::current()->validateMenuItems();
    newPage->trigger();
    ASSERT_TRUE(sheet->isVisible());
    ASSERT_TRUE(sheet->collectionViewWaiting());
    QListWidget *grid = sheet->grid();
    auto colours = [grid] {
        const QImage shot = grid->viewport()->grab().toImage();
        QSet<QRgb> seen;
        for (int y = 0; y < shot.height(); y += 2)
            for (int x = 0; x < shot.width(); x += 2)
                seen.insert(shot.pixel(x, y));
        return seen.size();
    };
    EXPECT_EQ(colours(), 1) << "no tile is drawn during the wait";

    ASSERT_EQ(w.window.focusWidget(), sheet->pageNameField());
    QTest::keyClicks(w.window.focusWidget(), QStringLiteral("About"));
    EXPECT_EQ(sheet->pageNameField()->text(), QStringLiteral("About"));
    QTest::mouseClick(sheet->searchField(), Qt::LeftButton);
    QTest::keyClicks(sheet->searchField(), QStringLiteral("code"));
    ASSERT_EQ(grid->count(), 1);
    // A double click on the hidden tile makes no page.
    const QPoint tile = grid->visualItemRect(grid->item(0)).center();
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, tile);
    EXPECT_EQ(w.state().pageData.size(), 1);
    EXPECT_TRUE(sheet->collectionViewWaiting());

    ASSERT_TRUE(shown.wait(10000));
    auto *entrance = sheet->findChild<StaggeredEntrance *>();
    ASSERT_TRUE(entrance);
    ASSERT_TRUE(waitUntil([&] { return !sheet->tilesEntering() && sheet->tileEntrance(0) >= 1.0; }, 10000));
    EXPECT_GT(colours(), 1) << "the tiles are drawn after the wait";
    EXPECT_EQ(grid->item(0)->text(), QStringLiteral("Code Page"));
    EXPECT_EQ(sheet->pageNameField()->text(), QStringLiteral("About"));
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    ASSERT_TRUE(w.waitForPages(2));
    EXPECT_EQ(w.state().pageData.last()->name(), QStringLiteral("About"));
    EXPECT_EQ(w.state().pageData.last()->type(), QStringLiteral("code"));

    ASSERT_TRUE(waitUntil([&] { return !sheet->isVisible(); }));
    MainMenu::current()->validateMenuItems();
    newPage->trigger();
    ASSERT_TRUE(sheet->isVisible());
    EXPECT_FALSE(sheet->collectionViewWaiting()) << "only the first showing waits";
    QTest::keyClick(sheet->pageNameField(), Qt::Key_Escape);
}

// Fesk > Toggle Custom Fesks on/off turns the canvas's custom components
// into quiet placeholders, and the next use brings them back.
TEST(PagesRoad, toggleCustomFesksQuietsTheCustomComponentsAndBringsThemBack)
{
    PagesWindow w;
    ASSERT_TRUE(w.newProject());
    ASSERT_TRUE(w.page(QStringLiteral("$('#doc-root').append('<customfesk id=\"cf\">Links</customfesk>');"
                                      "!!document.getElementById('cf')")).toBool());
    auto quiet = [&] { return w.page(QStringLiteral("$('#doc-root').hasClass('zunds-fesks-disabled')")).toBool(); };
    auto opacity = [&] {
        return w.page(QStringLiteral("getComputedStyle(document.getElementById('cf')).opacity")).toString();
    };
    const bool before = quiet();
    EXPECT_EQ(opacity(), before ? QStringLiteral("0.35") : QStringLiteral("1"));
    for (const bool expected : {!before, before}) {
        ASSERT_TRUE(clickMenuBarItem(w.window.menuBar(), QStringLiteral("Fesk"), QStringLiteral("Toggle Custom Fesks on/off")));
        ASSERT_TRUE(waitUntil([&] { return quiet() == expected; }));
        EXPECT_EQ(opacity(), expected ? QStringLiteral("0.35") : QStringLiteral("1"));
    }
}

// A new project starts with the template chooser over its loaded canvas: no
// sidebar, its keys in the grid. On Sites, Return takes only the first tile;
// on Pages, the Code Page tile and Return make the first page a code page,
// and the new-project window follows.
TEST(PagesRoad, aNewProjectsChooserTakesItsFirstPageByKeys)
{
    const LibraryGuard installs(
        {supportFolderPath() + QStringLiteral("/templates"), supportFolderPath() + QStringLiteral("/site-templates")});
    QString error;
    const QString folder =
        createPageTemplateFolder(supportFolderPath() + QStringLiteral("/templates"), QStringLiteral("Landing"), &error);
    ASSERT_FALSE(folder.isEmpty()) << error.toStdString();
    PageTemplateWriteInput input;
    input.name = QStringLiteral("Landing");
    input.framework = QStringLiteral("bootstrap5");
    QStringList parts(14);
    parts[1] = QStringLiteral("<div class=\"zund\"><h1>Landing</h1></div>");
    ASSERT_TRUE(writePageTemplate(folder, parts.join(QStringLiteral("/**TEMPLATE**/")), input, &error))
        << error.toStdString();

    PagesWindow w;
    QAction *newProject = MainMenu::current()->actionForCommand(QStringLiteral("newProject"));
    ASSERT_TRUE(newProject);
    MainMenu::current()->validateMenuItems();
    newProject->trigger();
    // While the new canvas loads, nothing is in first-page mode: a page made
    // meanwhile, on any project, is an ordinary page.
    auto *sheet = w.window.findChild<newPageSheet *>();
    if (!(sheet && sheet->isVisible()))
        EXPECT_FALSE(w.pages().firstPageFlag);
    ASSERT_TRUE(waitUntil([&] { return sheet && sheet->isVisible() && w.pages().state(); }, 30000));
    ASSERT_TRUE(w.pages().firstPageFlag);
    EXPECT_FALSE(sheet->findChild<QWidget *>(QStringLiteral("sidebarContainer"))->isVisible());
    // The empty canvas is out of sight under the chooser.
    auto *hidden = qobject_cast<QGraphicsOpacityEffect *>(w.window.shell()->canvasHost()->graphicsEffect());
    ASSERT_TRUE(hidden);
    EXPECT_DOUBLE_EQ(hidden->opacity(), 0.0);
    // The new tab has laid the tab row out again: the canvas controls stay hidden.
    auto *right = w.window.findChild<QWidget *>(QStringLiteral("rightToolbarControlContainer"));
    ASSERT_TRUE(right);
    EXPECT_FALSE(right->isVisible());
    QListWidget *grid = sheet->grid();
    EXPECT_EQ(w.window.focusWidget(), grid);

    // Sites (the list a new project opens on): Return on the second tile does nothing.
    QTest::keyClick(grid, Qt::Key_Right);
    ASSERT_EQ(grid->currentRow(), 1);
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(w.pages().firstPageFlag);

    // Pages: the built-in tiles, then the library's.
    auto *kinds = sheet->findChild<QTabBar *>(QStringLiteral("startProjectTypeSeg"));
    ASSERT_TRUE(kinds);
    QTest::mouseClick(kinds, Qt::LeftButton, {}, kinds->tabRect(1).center());
    ASSERT_EQ(grid->count(), 3);
    EXPECT_EQ(grid->item(2)->text(), QStringLiteral("Landing"));
    QTest::keyClick(grid, Qt::Key_Right);
    ASSERT_EQ(grid->item(grid->currentRow())->text(), QStringLiteral("Code Page"));
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(w.pages().firstPageFlag);
    ASSERT_TRUE(waitUntil([&] { return w.window.newProjectSheet() && w.window.newProjectSheet()->isVisible(); }));
    EXPECT_FALSE(sheet->isVisible());
    ASSERT_EQ(w.state().pageData.size(), 1);
    EXPECT_EQ(w.state().pageData.first()->type(), QStringLiteral("code"));
    EXPECT_TRUE(w.state().pageData.first()->pageCode().contains(QStringLiteral("{zunds-base-js}")));
    // The canvas made it: the chooser came once the new project's canvas had loaded.
    EXPECT_TRUE(waitUntil([&] { return w.page(QStringLiteral("$('#pc-1').attr('data-type')")).toString() == "code"; }));
    w.window.newProjectSheet()->closeWindow();
}

// Page > Multi Delete lists every page but the home page. With "All" off only
// the row ticked by key goes; with "All" on every listed page goes, the
// window closes and the home page is shown.
TEST(PagesRoad, multiDeleteRemovesTheTickedPagesAndClosesWhenNoneAreLeft)
{
    PagesWindow w;
    ASSERT_TRUE(w.newProject());
    for (const char *name : {"alpha", "beta", "gamma"})
        w.pages().programicallyAddPage(QLatin1String(name));
    ASSERT_TRUE(w.waitForPages(4));
    QAction *multiDelete = MainMenu::current()->actionForCommand(QStringLiteral("multiDeletePages"));
    ASSERT_TRUE(multiDelete);
    MainMenu::current()->validateMenuItems();
    ASSERT_TRUE(multiDelete->isEnabled());
    multiDelete->trigger();
    auto *bulk = w.window.findChild<removePageBulkWindow *>();
    ASSERT_TRUE(bulk && bulk->isVisible());
    EXPECT_EQ(bulk->windowTitle(), QStringLiteral("Project Pages"));
    EXPECT_EQ(bulk->pageCountLabel()->text(), QStringLiteral("3 Pages"));
    auto *table = bulk->findChild<QTableWidget *>();
    ASSERT_TRUE(table);
    ASSERT_EQ(table->rowCount(), 3);

    if (bulk->allCheckbox()->isChecked())
        QTest::mouseClick(bulk->allCheckbox(), Qt::LeftButton);
    ASSERT_FALSE(bulk->allCheckbox()->isChecked());
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(table->item(row, 0)->checkState(), Qt::Unchecked);
    table->setFocus();
    table->setCurrentCell(1, 0);
    QTest::keyClick(table->viewport(), Qt::Key_Space);
    ASSERT_EQ(table->item(1, 0)->checkState(), Qt::Checked);
    QTest::mouseClick(bulk->deleteButton(), Qt::LeftButton);
    QStringList names;
    for (const pageObjPtr &page : w.state().pageData)
        names << page->name();
    EXPECT_EQ(names, (QStringList{"Home", "alpha", "gamma"}));
    EXPECT_EQ(bulk->pageCountLabel()->text(), QStringLiteral("2 Pages"));
    EXPECT_TRUE(bulk->isVisible());

    QTest::mouseClick(bulk->allCheckbox(), Qt::LeftButton);
    QTest::mouseClick(bulk->deleteButton(), Qt::LeftButton);
    EXPECT_FALSE(bulk->isVisible());
    ASSERT_EQ(w.state().pageData.size(), 1);
    EXPECT_EQ(w.state().currentActivePage, w.state().homePageID);
    EXPECT_TRUE(waitUntil([&] { return w.page(QStringLiteral("$('#doc-root > .page').length")).toInt() == 1; }));
    MainMenu::current()->validateMenuItems();
    EXPECT_FALSE(multiDelete->isEnabled()) << "only the home page is left";
}

// The Page menu on the active page: Select ▸ Previous and Next step through
// the canvas, Duplicate puts the copy right after the page shown with its
// settings, Delete asks and then shows the page before the one deleted.
TEST(PagesRoad, thePageMenuStepsDuplicatesAndDeletesTheShownPage)
{
    PagesWindow w;
    ASSERT_TRUE(w.newProject());
    w.pages().programicallyAddPage(QStringLiteral("about"));
    ASSERT_TRUE(w.waitForPages(2));
    const QString about = w.idOf(QStringLiteral("about"));
    ASSERT_TRUE(waitUntil([&] { return w.state().currentActivePage == about; }));
    auto run = [](const char *command) {
        MainMenu *menu = MainMenu::current();
        menu->validateMenuItems();
        QAction *item = menu->actionForCommand(QLatin1String(command));
        if (!item || !item->isEnabled())
            return false;
        item->trigger();
        return true;
    };

    ASSERT_TRUE(run("selectPreviousPage"));
    ASSERT_TRUE(waitUntil([&] { return w.state().currentActivePage == w.state().homePageID; }));
    w.state().pageData.first()->setKeywords(QStringLiteral("bread, cakes"));
    w.state().pageData.first()->setBodyClasses(QStringLiteral("bakery"));
    ASSERT_TRUE(run("duplicatePage"));
    ASSERT_TRUE(w.waitForPages(3));
    const pageObjPtr copy = w.state().pageData.at(1);
    EXPECT_EQ(copy->name(), QStringLiteral("Home-1"));
    EXPECT_EQ(copy->keywords(), QStringLiteral("bread, cakes"));
    EXPECT_EQ(copy->bodyClasses(), QStringLiteral("bakery"));
    EXPECT_EQ(w.state().currentActivePage, copy->pageId());
    EXPECT_EQ(w.page(QStringLiteral("$('#pc-%1').length").arg(copy->pageId())).toInt(), 1);

    ASSERT_TRUE(run("selectNextPage"));
    ASSERT_TRUE(waitUntil([&] { return w.state().currentActivePage == about; }));
    w.prompter.questionAnswers = {true};
    ASSERT_TRUE(run("deletePage"));
    ASSERT_TRUE(w.waitForPages(2));
    EXPECT_TRUE(w.idOf(QStringLiteral("about")).isEmpty());
    EXPECT_EQ(w.state().currentActivePage, copy->pageId());
    EXPECT_TRUE(waitUntil([&] { return w.page(QStringLiteral("$('#pc-%1').length").arg(about)).toInt() == 0; }));

    // The home page is never deleted: the menu item says so.
    ASSERT_TRUE(run("selectPreviousPage"));
    ASSERT_TRUE(waitUntil([&] { return w.state().currentActivePage == w.state().homePageID; }));
    const int shown = int(w.prompter.shown.size());
    ASSERT_TRUE(run("deletePage"));
    ASSERT_GT(int(w.prompter.shown.size()), shown);
    EXPECT_EQ(w.prompter.shown.last().message, QStringLiteral("It is not possible to delete the project home page."));
    EXPECT_EQ(w.state().pageData.size(), 2);
}

TEST(PagesRoad, olderProjectsGetTheirPagesBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Old.zund"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const QJsonObject old{
        {"BD", "<div class='page' id='pc-1'><p>home</p></div><div class='page' id='pc-2'><p>about</p></div>"},
        {"PT", "{'1':'Home','2':'About Us'}"},
        {"MT", "Old title"}};
    file.write(QJsonDocument(old).toJson());
    file.close();
    PagesWindow w;
    ASSERT_TRUE(openAndWait(w.window, path));
    // The loader hands the old page table to the pages once the canvas shows it.
    ASSERT_TRUE(w.waitForPages(2));
    EXPECT_EQ(w.state().pageData.last()->name(), QStringLiteral("About-Us"));
    EXPECT_EQ(w.page(QStringLiteral("$('#pc-2').attr('data-pn')")).toString(), QStringLiteral("About-Us"));
}

} // namespace
