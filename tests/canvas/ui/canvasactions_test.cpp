// The canvas's right-click menus, Delete and Duplicate, wrapping, export
// exclusion, the Fesk menu and writer mode on the real window and editor page.
#include "../contextmenutables.h"
#include "canvastestsupport.h"

#include "app/document/wirelayers.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/toolwindow.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/wirecanvasactions.h"
#include "app/ui/wireicons.h"
#include "app/ui/wireimageeditor.h"
#include "app/ui/wirepreview.h"
#include "app/ui/wiresections.h"
#include "assets/editor/imageeditormodel.h"
#include "canvas/actions/focusedcommandtargets.h"
#include "canvas/bridge/ui/writerview.h"
#include "canvas/contextmenu/ui/contextmenuview.h"
#include "canvas/layertree/layerpaths.h"
#include "canvas/layertree/layertext.h"
#include "canvas/layertree/layertreecontroller.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "model/text/scriptliteral.h"
#include "pages/ui/pagenavigator.h"
#include "pages/ui/pagetreeitemmodel.h"
#include "sections/sectiondocument.h"
#include "sections/sectionsave.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QSignalSpy>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QTreeView>
#include <QDialog>
#include <QImage>
#include <QUrl>
#include <QWebEngineView>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QResizeEvent>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

const char kMarkup[] =
    "<div id=\"pc-nav\" class=\"global-area\"><div class=\"zund\" id=\"zund-1\"><nav class=\"navbar-nav\" "
    "id=\"menu\">Menu</nav></div></div>"
    "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><div class=\"zund\" id=\"zund-2\"><div class=\"container\">"
    "<div class=\"row\" id=\"row\"><div class=\"col-md-6\" id=\"col\"><h2 id=\"heading\">Title</h2>"
    "<p id=\"text\" class=\"text-center\">Hello <b>world</b> — שלום</p>"
    "<a class=\"btn btn-primary btn-lg\" id=\"button\" href=\"#\">Go</a><a id=\"link\" href=\"#\">Link</a></div>"
    "<div class=\"col-md-6\" id=\"col2\"><img id=\"image\" src=\"img/photo.png\" alt=\"\">"
    "<input id=\"email\" type=\"email\" required><textarea id=\"area\"></textarea><hr id=\"rule\">"
    "<div id=\"plain\">plain</div></div></div></div></div></div>"
    "<div class=\"page\" id=\"pc-2\" data-page-id=\"2\"><div class=\"zund\"><p>Two</p></div></div>"
    "<div id=\"pc-footer\" class=\"global-area\"><div class=\"zund\"><p id=\"foot\">Footer</p></div></div>";

QString writeFixture(const QTemporaryDir &dir)
{
    ProjectState state;
    state.projectID = QStringLiteral("ACTIONS1");
    state.zundData = QString::fromUtf8(kMarkup);
    for (const char *id : {"1", "2"}) {
        pageObjPtr page = pageObj::create();
        page->setPageId(QLatin1String(id));
        state.pageData.append(page);
    }
    return writeTestProject(dir.filePath(QStringLiteral("Actions.zund")), state);
}

QStringList menuTitles(const QMenu *menu)
{
    QStringList out;
    for (const QAction *action : menu->actions())
        out << (action->isSeparator() ? menus::S : action->text().section(QLatin1Char('\t'), 0, 0));
    return out;
}

QAction *actionNamed(const QMenu *menu, const QString &title)
{
    for (QAction *action : menu->actions())
        if (action->text().section(QLatin1Char('\t'), 0, 0) == title)
            return action;
    return nullptr;
}

class CanvasActions : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = writeFixture(dir);
        ASSERT_FALSE(path.isEmpty());
        window.document().setPrompter(&prompter);
        window.resize(1500, 900);
        window.show();
        ASSERT_TRUE(openAndWait(window, path));
        QObject::connect(window.WKwebCanvas(), &WebCanvasView::scriptMessageReceived, &window,
                         [this](const QString &name, const QVariant &body) {
                             if (name == QLatin1String("context"))
                                 contexts << body.toString();
                         });
    }
    void TearDown() override
    {
        if (QMenu *menu = lastContextMenu())
            menu->close();
    }

    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    QVariant js(const QString &script) { return evaluateNow(canvas(), script); }

    // Saves the project and reads back the markup the file holds (empty on failure).
    QString saveAndReadMarkup()
    {
        if (!saveAndWait(ProjectFiles::of(window.document())))
            return {};
        ProjectState saved;
        if (!readTestProject(path, saved))
            return {};
        return unescapeScriptLiteral(saved.zundData);
    }

    // Right-clicks an element of the page and waits for its menu.
    QMenu *rightClick(const QString &selector)
    {
        if (QMenu *open = lastContextMenu())
            open->close();
        const int before = int(contexts.size());
        js(QStringLiteral("document.querySelector(%1).dispatchEvent(new MouseEvent('contextmenu', "
                          "{bubbles: true, cancelable: true})) || true")
               .arg(QStringLiteral("'") + selector + QStringLiteral("'")));
        if (!waitUntil([&] { return contexts.size() > before; }))
            return nullptr;
        waitUntil([] { return lastContextMenu() != nullptr; }, 2000);
        return lastContextMenu();
    }

    // The writer, with the window active so real keys reach it (null when
    // there is no writer or the window does not become active).
    writerView *writerInActiveWindow()
    {
        writerView *writer = CanvasActionWidgets::of(window)->writerModeView();
        if (!writer)
            return nullptr;
        window.activateWindow();
        return QTest::qWaitForWindowActive(&window) ? writer : nullptr;
    }

    // A click on an element of the page, a right-click, "Edit in Writer
    // Mode": the widget the keys go to then, inside the writer's web view
    // (null if any step failed). The click lands near the element's left edge.
    QWidget *enterWriterModeByMenu(const QString &id)
    {
        writerView *writer = CanvasActionWidgets::of(window)->writerModeView();
        if (!writer)
            return nullptr;
        const QVariantList box =
            js(QStringLiteral("(function(){ var r = document.getElementById(%1)"
                              ".getBoundingClientRect(); return [r.left + 8, r.top + r.height / 2]; })()")
                   .arg(QLatin1Char('\'') + id + QLatin1Char('\'')))
                .toList();
        if (box.size() != 2)
            return nullptr;
        const QPoint at(int(box.at(0).toDouble() * canvas().zoomFactor()),
                        int(box.at(1).toDouble() * canvas().zoomFactor()));
        QWidget *target = canvas().focusProxy() ? canvas().focusProxy() : &canvas();
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        const int before = int(contexts.size());
        QTest::mousePress(target, Qt::RightButton, {}, at);
        QTest::mouseRelease(target, Qt::RightButton, {}, at);
        QMenu *menu = nullptr;
        if (!waitUntil([&] { return contexts.size() > before && (menu = lastContextMenu()) && menu->isVisible(); }))
            return nullptr;
        QAction *item = actionNamed(menu, QStringLiteral("Edit in Writer Mode"));
        if (!item)
            return nullptr;
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        QWidget *keys = QApplication::focusWidget();
        WebCanvasView *page = writer->writerWebView();
        return writer->writerModeOn() && keys && (keys == page || page->isAncestorOf(keys)) ? keys : nullptr;
    }

    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    QStringList contexts;
};

} // namespace

TEST_F(CanvasActions, EachKindPostsItsContextAndGetsItsMenu)
{
    struct Case
    {
        const char *selector;
        const char *context;
        QStringList menu;
    };
    const Case cases[] = {
        {"#zund-2", "zund", menus::section},
        {"#text", "p-fesk", menus::textMenu(false)},
        {"#heading", "h-fesk", menus::textMenu(true)},
        {"#button", "button-fesk", menus::button},
        {"#link", "link-fesk", menus::link},
        {"#image", "img-fesk", menus::image(true)},
        {"#row", "row-fesk", menus::row},
        {"#col", "column-fesk", menus::column},
        {"#email", "input-fesk", menus::formField(true)},
        {"#area", "textarea-fesk", menus::formField(false)},
        {"#menu", "nav-menu-fesk", menus::navMenu},
        {"#rule", "divider-fesk", menus::defaultMenu},
        {"#plain", "div-fesk", menus::defaultMenu},
    };
    for (const Case &c : cases) {
        QMenu *menu = rightClick(QLatin1String(c.selector));
        ASSERT_NE(menu, nullptr) << c.selector;
        EXPECT_EQ(contexts.last(), QLatin1String(c.context));
        EXPECT_EQ(menuTitles(menu), c.menu) << c.selector;
    }

    // The selection's values reach the menu: check marks, badge, state.
    QMenu *text = rightClick(QStringLiteral("#text"));
    ASSERT_NE(text, nullptr);
    QMenu *alignment = actionNamed(text, QStringLiteral("Alignment"))->menu();
    ASSERT_NE(alignment, nullptr);
    EXPECT_TRUE(actionNamed(alignment, QStringLiteral("Center"))->isChecked());
    EXPECT_FALSE(actionNamed(alignment, QStringLiteral("Left"))->isChecked());
    EXPECT_EQ(actionNamed(text, QStringLiteral("Custom Classes"))->text(), QStringLiteral("Custom Classes\t1"));
    EXPECT_TRUE(actionNamed(text, QStringLiteral("Delete"))->isEnabled());
    EXPECT_TRUE(actionNamed(text, QStringLiteral("Edit in Writer Mode"))->isEnabled());
    EXPECT_TRUE(actionNamed(alignment, QStringLiteral("Center"))->isEnabled());
    EXPECT_TRUE(actionNamed(text, QStringLiteral("Copy"))->isEnabled());
    // Paste Classes waits for Copy Classes.
    EXPECT_FALSE(actionNamed(text, QStringLiteral("Paste Classes"))->isEnabled());

    QMenu *button = rightClick(QStringLiteral("#button"));
    QMenu *size = actionNamed(button, QStringLiteral("Size"))->menu();
    EXPECT_TRUE(actionNamed(size, QStringLiteral("Large"))->isChecked());

    // A global section: "To Dynamic Area" and the shared Duplicate with its key.
    QMenu *global = rightClick(QStringLiteral("#zund-1"));
    QMenu *move = actionNamed(global, QStringLiteral("Move"))->menu();
    EXPECT_EQ(menuTitles(move), (QStringList{"Up", "Down", "To Dynamic Area"}));
    EXPECT_EQ(actionNamed(global, QStringLiteral("Duplicate"))->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));

    // Clicking where no element is opens nothing.
    const int before = int(contexts.size());
    if (QMenu *open = lastContextMenu())
        open->close();
    js(QStringLiteral("document.getElementById('doc-root').dispatchEvent(new MouseEvent('contextmenu', "
                      "{bubbles: true, cancelable: true})) || true"));
    ASSERT_TRUE(waitUntil([&] { return contexts.size() > before; }));
    EXPECT_EQ(contexts.last(), QStringLiteral("hide"));
    settle(100);
    EXPECT_EQ(lastContextMenu(), nullptr);
}

TEST_F(CanvasActions, MenuActionsChangeTheMarkup)
{
    auto choose = [&](const QString &selector, const QString &item, const QString &sub = {}) {
        QMenu *menu = rightClick(selector);
        ASSERT_NE(menu, nullptr) << selector.toStdString();
        QAction *action = actionNamed(menu, item);
        ASSERT_NE(action, nullptr) << item.toStdString();
        if (!sub.isEmpty())
            action = actionNamed(action->menu(), sub);
        ASSERT_TRUE(action && action->isEnabled()) << item.toStdString();
        action->trigger();
    };
    auto count = [&](const QString &selector) {
        return js(QStringLiteral("document.querySelectorAll(%1).length").arg(QStringLiteral("'") + selector + "'")).toInt();
    };

    choose(QStringLiteral("#link"), QStringLiteral("Duplicate"));
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("#col a:not(.btn)")) == 2; }));
    // The copy has layer identifiers of its own.
    EXPECT_TRUE(js(QStringLiteral("var l = document.querySelectorAll('#col a:not(.btn)');"
                                  "l[0].getAttribute('data-zundsapp-layer-id') !== l[1].getAttribute('data-zundsapp-layer-id')"))
                    .toBool());

    choose(QStringLiteral("#image"), QStringLiteral("Wrap in Div Container"));
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("zundscontainer > #image")) == 1; }));

    choose(QStringLiteral("#image"), QStringLiteral("Exclude From Export"));
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("#image[data-exclude=\"1\"]")) == 1; }));
    EXPECT_EQ(window.document().project(window.document().activeOpenProjectID())->selection.value(
                  QStringLiteral("excludeFromExport")),
              QVariant(QStringLiteral("1")));
    QMenu *again = rightClick(QStringLiteral("#image"));
    EXPECT_TRUE(actionNamed(again, QStringLiteral("Exclude From Export"))->isChecked());
    // The layer tree's row carries the flag too (its row menu shows it checked).
    LayerTreeController &tree = documentLayerTree(window.document());
    EXPECT_TRUE(waitUntil([&] {
        if (tree.selection().isEmpty())
            return false;
        const layerTreeLayerPtr row = layerAtPath(tree.layers(), tree.selection().first());
        return row && layerFlag(row->isExcluded());
    }));

    choose(QStringLiteral("#button"), QStringLiteral("Move"), QStringLiteral("Up"));
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("$('#button').next().attr('id')")).toString() == "text"; }));

    choose(QStringLiteral("#foot"), QStringLiteral("Select Parent"), QStringLiteral("Zund"));
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("TIO.hasClass('zund') && TIO.closest('#pc-footer').length")).toInt() == 1; }));

    choose(QStringLiteral("#heading"), QStringLiteral("Delete"));
    ASSERT_TRUE(waitUntil([&] { return count(QStringLiteral("#heading")) == 0; }));
    EXPECT_FALSE(window.document().changesSaved());

    // The edits were saved as the page shows them.
    const QString markup = saveAndReadMarkup();
    ASSERT_FALSE(markup.isEmpty());
    EXPECT_FALSE(markup.contains(QStringLiteral("id=\"heading\"")));
    EXPECT_TRUE(markup.contains(QStringLiteral("<zundscontainer")));
    EXPECT_TRUE(markup.contains(QStringLiteral("data-exclude=\"1\"")));
}

TEST_F(CanvasActions, FeskMenuAndKeysActOnTheSelection)
{
    QApplication::setActiveWindow(&window);
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    js(QStringLiteral("Zunds.selection.select(document.getElementById('link')); true"));
    auto run = [&](const char *command) {
        QAction *action = menu->actionForCommand(QLatin1String(command));
        ASSERT_NE(action, nullptr) << command;
        action->trigger();
    };
    run("moveFeskUp");
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("$('#link').next().attr('id')")).toString() == "button"; }));
    run("selectFeskBelow");
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("TIO.attr('id')")).toString() == "button"; }));
    run("scaleFeskUp");
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("$('#button').hasClass('btn-xl')")).toBool(); }));
    run("setObjOpacity:50%");
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("$('#button')[0].style.opacity")).toString() == "0.5"; }));
    run("toggleFeskAlignRight");
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("$('#button').hasClass('float-end')")).toBool(); }));
    run("duplicateFesk");
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("$('#col .btn').length")).toInt() == 2; }));
    run("deleteFesk");
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("$('#col .btn').length")).toInt() == 1; }));

    // A text field of the window keeps Delete for its own text.
    QLineEdit field(window.centralWidget());
    field.setText(QStringLiteral("abc"));
    field.show();
    field.setFocus();
    field.setCursorPosition(0);
    ASSERT_TRUE(waitUntil([&] { return QApplication::focusWidget() == &field; }, 2000));
    run("deleteFesk");
    EXPECT_EQ(field.text(), QStringLiteral("bc"));
    settle(100);
    EXPECT_EQ(js(QStringLiteral("$('#col .btn').length")).toInt(), 1);

    run("togglePageGuides");
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("$('#page-guides').is(':visible')")).toBool(); }));

    // Add Fesk Above / Below open the component popover at the selection, its
    // choice going before or after it.
    SectionDocument *sections = documentSections(window);
    ASSERT_NE(sections, nullptr);
    QSignalSpy popover(sections, &SectionDocument::feskBarRequested);
    js(QStringLiteral("Zunds.selection.select(document.getElementById('heading')); true"));
    for (const auto &[command, position] : {std::pair{"addFeskAbove", 0}, std::pair{"addFeskBelow", 1}}) {
        QAction *add = menu->actionForCommand(QLatin1String(command));
        ASSERT_NE(add, nullptr) << command;
        ASSERT_TRUE(waitUntil([&] {
            menu->validateMenuItems();
            return add->isEnabled();
        })) << command;
        const qsizetype before = popover.count();
        add->trigger();
        ASSERT_TRUE(waitUntil([&] { return popover.count() == before + 1; })) << command;
        EXPECT_EQ(sections->feskInsertPosition(), position) << command;
        sections->closeAddFeskPopOver();
    }

    // Toggle Visibility on Canvas hides the selection as the layer tree's eye does, and shows it again.
    QAction *visibility = menu->actionForCommand(QStringLiteral("toggleFeskVisibility"));
    ASSERT_NE(visibility, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        menu->validateMenuItems();
        return visibility->isEnabled();
    }));
    visibility->trigger();
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("$('#heading').attr('data-hidden') || ''")).toString() == "1"; }));
    // As the menu shows it: the hide refills the layer tree, and the item
    // acts once the tree holds the selection again.
    ASSERT_TRUE(waitUntil([&] {
        menu->validateMenuItems();
        return visibility->isEnabled();
    }));
    visibility->trigger();
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("$('#heading').attr('data-hidden') || ''")).toString().isEmpty(); }));
}

// Zund > Select, Move and Delete act on the selected section; with a
// component selected they are off.
TEST_F(CanvasActions, ZundMenuActsOnTheSelectedSection)
{
    QApplication::setActiveWindow(&window);
    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    js(QStringLiteral("$('#zund-2').after('<div class=\"zund\" id=\"zund-3\"><p>Three</p></div>'); true"));
    auto enabled = [&](const char *command) {
        menu->validateMenuItems();
        QAction *action = menu->actionForCommand(QLatin1String(command));
        return action && action->isEnabled();
    };
    auto run = [&](const char *command) {
        ASSERT_TRUE(waitUntil([&] { return enabled(command); }, 10000)) << command;
        menu->actionForCommand(QLatin1String(command))->trigger();
    };
    js(QStringLiteral("Zunds.selection.select(document.getElementById('zund-3')); true"));
    ASSERT_TRUE(waitUntil([&] { return enabled("deleteZund"); }, 10000));
    js(QStringLiteral("Zunds.selection.select(document.getElementById('link')); true"));
    ASSERT_TRUE(waitUntil([&] { return !enabled("deleteZund"); }, 10000));
    for (const char *command : {"selectZundAbove", "selectZundBelow", "moveZundUp", "moveZundDown"})
        EXPECT_FALSE(enabled(command)) << command;

    js(QStringLiteral("Zunds.selection.select(document.getElementById('zund-3')); true"));
    run("moveZundUp");
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("$('#zund-3').next().attr('id')")).toString() == "zund-2"; }));
    run("moveZundDown");
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("$('#zund-2').next().attr('id')")).toString() == "zund-3"; }));
    run("selectZundAbove");
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("TIO.attr('id')")).toString() == "zund-2"; }));
    run("selectZundBelow");
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("TIO.attr('id')")).toString() == "zund-3"; }));
    run("deleteZund");
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("$('#zund-3').length")).toInt() == 0; }));
    EXPECT_EQ(js(QStringLiteral("$('#zund-2').length")).toInt(), 1);
}

// Ctrl+D and Ctrl+Backspace while the page tree has the focus and the
// pointer is over it act on the selected page; with the pointer elsewhere
// they act on the canvas selection.
TEST_F(CanvasActions, DeleteAndDuplicateFollowThePageTreeUnderThePointer)
{
    QApplication::setActiveWindow(&window);
    window.shell()->leftSidebar()->selectPaneNamed(QStringLiteral("pages"));
    auto *navigator = window.findChild<pageNavigator *>();
    ASSERT_NE(navigator, nullptr);
    QTreeView *tree = navigator->pageTree();
    ASSERT_TRUE(waitUntil([&] { return tree->isVisible(); }));
    auto pages = [&] { return int(window.projectTabs().live().state.pageData.size()); };
    auto buttons = [&] { return js(QStringLiteral("$('#col .btn').length")).toInt(); };
    auto focusTree = [&](bool pointerOver) {
        QCursor::setPos(tree->mapToGlobal(pointerOver ? tree->rect().center()
                                                      : QPoint(tree->width() + 200, tree->height() / 2)));
        tree->setFocus();
        return waitUntil([&] { return tree->hasFocus(); }, 2000);
    };
    ASSERT_EQ(pages(), 2);
    js(QStringLiteral("Zunds.selection.select(document.getElementById('button')); true"));
    ASSERT_EQ(buttons(), 1);

    // The pointer away from the tree: the canvas selection is duplicated,
    // then deleted.
    ASSERT_TRUE(focusTree(false));
    QTest::keyClick(tree, Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return buttons() == 2; }));
    ASSERT_TRUE(focusTree(false));
    QTest::keyClick(tree, Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return buttons() == 1; }));
    EXPECT_EQ(pages(), 2);

    // The second page's row, selected by a click; the pointer over the tree.
    QModelIndex second;
    for (int row = 0; row < tree->model()->rowCount(); ++row)
        if (tree->model()->index(row, 0).data(PageTreeItemModel::IdRole).toString() == QLatin1String("2"))
            second = tree->model()->index(row, 0);
    ASSERT_TRUE(second.isValid());
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(second).center());
    ASSERT_TRUE(focusTree(true));
    QTest::keyClick(tree, Qt::Key_D, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return pages() == 3; }));

    prompter.questionAnswers = {true, true};
    ASSERT_TRUE(focusTree(true));
    QTest::keyClick(tree, Qt::Key_Backspace, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return pages() == 2; }));
    settle(100);
    EXPECT_EQ(buttons(), 1);
}

// A document window going away after a newer one was built leaves the
// newer window's Delete and Duplicate targets in place.
TEST(FocusTargets, AnOlderWindowClosingKeepsTheNewerWindowsTargets)
{
    using Owner = FocusedCommandTargets::Owner;
    auto &targets = FocusedCommandTargets::instance();
    auto &openers = ToolWindowOpeners::instance();
    // The interaction builder, the extension manager and the class
    // manager, each window's own.
    const auto openTools = [&] {
        EXPECT_TRUE(openers.openToolWindow(toolwindow::interactionBuilder));
        EXPECT_TRUE(openers.openToolWindow(toolwindow::extensionManager));
        EXPECT_TRUE(openers.openToolWindow(toolwindow::classManager));
    };
    // The interaction builder opens for a window's open project.
    QTemporaryDir olderDir, newerDir;
    auto *older = new mainAppWindow;
    PreviewController::of(*older)->publishWindow();
    ASSERT_TRUE(openAndWait(*older, writeFixture(olderDir)));
    openTools();
    ASSERT_TRUE(targets.hasTarget(Owner::InteractionBuilder));
    {
        mainAppWindow newer;
        PreviewController::of(newer)->publishWindow();
        ASSERT_TRUE(openAndWait(newer, writeFixture(newerDir)));
        openTools();
        delete older;
        for (Owner owner : {Owner::DuplicateMoveWindow, Owner::PublishSheet, Owner::InteractionBuilder,
                            Owner::ExtensionManager, Owner::ClassManager})
            EXPECT_TRUE(targets.hasTarget(owner)) << int(owner);
        EXPECT_FALSE(targets.focused(Owner::PublishSheet));
    }
    for (Owner owner : {Owner::DuplicateMoveWindow, Owner::PublishSheet, Owner::InteractionBuilder,
                        Owner::ExtensionManager, Owner::ClassManager})
        EXPECT_FALSE(targets.hasTarget(owner)) << int(owner);
}

namespace {

// Hears every size a widget takes.
class ResizeWatch : public QObject
{
public:
    ResizeWatch(QWidget *widget, std::function<void(const QSize &)> heard) : m_heard(std::move(heard))
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            m_heard(static_cast<QResizeEvent *>(event)->size());
        return false;
    }

private:
    std::function<void(const QSize &)> m_heard;
};

} // namespace

TEST_F(CanvasActions, WriterModeEditsReachTheSavedFile)
{
    // Until first used, no web view of the window but the canvas has loaded a
    // page (and the thumbnail view, which loads its own once the project shows).
    QStringList loaded;
    for (QWebEngineView *view : window.findChildren<QWebEngineView *>())
        if (view != window.WKwebCanvas() && view->objectName() != QLatin1String("snapshotView") &&
            !view->url().isEmpty())
            loaded << view->objectName() + QLatin1Char(' ') + view->url().toString();
    EXPECT_EQ(loaded, QStringList());
    QMenu *menu = rightClick(QStringLiteral("#text"));
    ASSERT_NE(menu, nullptr);
    actionNamed(menu, QStringLiteral("Edit in Writer Mode"))->trigger();
    writerView *writer = CanvasActionWidgets::of(window)->writerModeView();
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->writerModeOn());
    EXPECT_TRUE(writer->isVisible());
    // It comes in shrinking from 1.2 times the window into its place.
    const QRect place = window.shell()->geometry();
    EXPECT_GT(writer->width(), place.width());
    EXPECT_EQ(writer->geometry().center(), place.center());
    ASSERT_TRUE(waitUntil([&] { return writer->geometry() == place; }));
    WebCanvasView &page = *writer->writerWebView();
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(page, QStringLiteral("document.getElementById('writer-content').textContent")).toString() ==
               QString::fromUtf8("Hello world — שלום");
    }));
    EXPECT_EQ(evaluateNow(page, QStringLiteral("document.getElementById('writer-tag').textContent")).toString(),
              QStringLiteral("p"));

    // An edit in the writer page reaches the canvas at once.
    evaluateNow(page, QStringLiteral("var c = document.getElementById('writer-content');"
                                     "c.innerHTML = 'Written in <i>writer</i> mode ✍'; "
                                     "c.dispatchEvent(new InputEvent('input')); true"));
    ASSERT_TRUE(waitUntil([&] {
        return js(QStringLiteral("$('#text').text() + '|' + $('#text i').text()")).toString() ==
               QString::fromUtf8("Written in writer mode ✍|writer");
    }));

    // Leaving keeps the view (hidden, with its page) for the next entry.
    int widest = 0;
    ResizeWatch watch(writer, [&](const QSize &size) { widest = std::max(widest, size.width()); });
    writer->toggleWriterView();
    EXPECT_FALSE(writer->writerModeOn());
    // It leaves growing to 1.2 times, then takes its place again, hidden.
    ASSERT_TRUE(waitUntil([&] { return !writer->isVisible(); }));
    EXPECT_NEAR(widest, place.width() * 1.2, 1.0);
    EXPECT_EQ(writer->geometry(), place);
    EXPECT_TRUE(writer->pageLoaded());

    const QString markup = saveAndReadMarkup();
    ASSERT_FALSE(markup.isEmpty());
    EXPECT_TRUE(markup.contains(QString::fromUtf8("Written in <i")));
    EXPECT_TRUE(markup.contains(QString::fromUtf8("</i> mode ✍</p>")));
}

// Keys typed the moment writer mode is entered, before the element's text is
// in the writer page (the first time, before the page has even loaded; the
// next, while the canvas hands the text over), all go in, in order, where the
// writer puts the caret: at the start of the text.
TEST_F(CanvasActions, KeysTypedAsWriterModeOpensAreKept)
{
    writerView *writer = writerInActiveWindow();
    ASSERT_NE(writer, nullptr);
    WebCanvasView &page = *writer->writerWebView();
    auto writerText = [&] {
        return evaluateNow(page, QStringLiteral("document.getElementById('writer-content').innerText")).toString();
    };
    auto canvasText = [&] { return js(QStringLiteral("document.getElementById('text').innerText")).toString(); };

    // The click lands on "Hello", not on the bold word.
    auto enterByMenu = [&] { return enterWriterModeByMenu(QStringLiteral("text")); };
    auto leave = [&] {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        return waitUntil([&] { return !writer->isVisible(); });
    };

    const QString hello = QString::fromUtf8("Hello world — שלום");
    {
        SCOPED_TRACE("first entry, page not loaded");
        EXPECT_FALSE(writer->pageLoaded());
        QWidget *keys = enterByMenu();
        ASSERT_NE(keys, nullptr);
        ASSERT_FALSE(writer->pageLoaded());
        // A key typed meanwhile is taken back by Backspace.
        QTest::keyClicks(keys, QStringLiteral("Nex"));
        QTest::keyClick(keys, Qt::Key_Backspace);
        QTest::keyClicks(keys, QStringLiteral("w "));
        const QString expected = QStringLiteral("New ") + hello;
        ASSERT_TRUE(waitUntil([&] { return canvasText() == expected; })) << canvasText().toStdString();
        EXPECT_EQ(writerText(), expected);
        // Later keys go on after them.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("!"));
        ASSERT_TRUE(waitUntil([&] { return canvasText() == QStringLiteral("New !") + hello; }))
            << canvasText().toStdString();
        ASSERT_TRUE(leave());
    }
    {
        SCOPED_TRACE("second entry, page loaded");
        QWidget *keys = enterByMenu();
        ASSERT_NE(keys, nullptr);
        ASSERT_TRUE(writer->pageLoaded());
        QTest::keyClicks(keys, QStringLiteral("Old"));
        QTest::keyClick(keys, Qt::Key_Return);
        const QString expected = QStringLiteral("Old\nNew !") + hello;
        ASSERT_TRUE(waitUntil([&] { return canvasText() == expected; })) << canvasText().toStdString();
        EXPECT_EQ(writerText(), expected);
        ASSERT_TRUE(leave());
    }

    // The saved paragraph holds them all, in order.
    const QString markup = saveAndReadMarkup();
    const QRegularExpressionMatch paragraph =
        QRegularExpression(QStringLiteral("<p id=\"text\"[^>]*>(.*?)</p>")).match(markup);
    ASSERT_TRUE(paragraph.hasMatch()) << markup.toStdString();
    EXPECT_EQ(paragraph.captured(1).remove(QRegularExpression(QStringLiteral("<[^>]*>"))),
              QStringLiteral("OldNew !") + hello)
        << paragraph.captured(1).toStdString();
}

namespace {

// Every leaf item of a menu and its submenus, by its action name.
void collectLeaves(QMenu *menu, const QString &path, QList<std::pair<QString, QAction *>> &out)
{
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QString title = path + QLatin1String(" > ") + action->text().section(QLatin1Char('\t'), 0, 0);
        if (action->menu())
            collectLeaves(action->menu(), title, out);
        else if (!action->objectName().isEmpty())
            out.append({title, action});
    }
}

} // namespace

// Right-clicking every kind of element: each item whose command exists is
// enabled, and only the items of parts not built yet (the code widgets'
// editor) show disabled.
TEST_F(CanvasActions, EveryItemWhoseCommandExistsIsEnabled)
{
    js(QStringLiteral("$('#col2').append('<svg id=\"svgicon\" class=\"svg-icon\"></svg><i id=\"fonticon\" "
                      "class=\"zundsapp-icon\"></i><div id=\"widget\" class=\"code-widget\">w</div>"
                      "<div id=\"fesk\" data-custom-fesk=\"1\">c</div>'); true"));
    const QSet<QString> unbuilt = {};
    // Enabled by what the element has or the clipboard holds.
    const QSet<QString> byState = {QStringLiteral("paste"), QStringLiteral("copyClasses"),
                                   QStringLiteral("pasteClasses")};
    QSet<QString> seen;
    for (const char *selector : {"#zund-2", "#zund-1", "#text", "#heading", "#button", "#link", "#image", "#row",
                                 "#col", "#email", "#area", "#menu", "#rule", "#plain", "#svgicon", "#fonticon",
                                 "#widget", "#fesk"}) {
        QMenu *menu = rightClick(QLatin1String(selector));
        ASSERT_NE(menu, nullptr) << selector;
        QList<std::pair<QString, QAction *>> leaves;
        collectLeaves(menu, QLatin1String(selector), leaves);
        for (const auto &[title, action] : leaves) {
            const QString name = action->objectName();
            seen.insert(name);
            if (byState.contains(name))
                continue;
            EXPECT_EQ(action->isEnabled(), !unbuilt.contains(name)) << title.toStdString() << " (" << name.toStdString()
                                                                     << ")";
        }
    }
    for (const char *name : {"openCodeEditor", "resetCustomFeskValues", "toggleIconManager", "addZundToLocalZundLibrary",
                             "openPageOptions", "setColumns", "zundImageBG"})
        EXPECT_TRUE(seen.contains(QLatin1String(name))) << name;
}

// The section, text, image, row and icon items act on the page, and the
// section, image and grid items open what they name.
TEST_F(CanvasActions, KindItemsDoWhatTheyName)
{
    auto choose = [&](const QString &selector, const QStringList &path) -> bool {
        QMenu *menu = rightClick(selector);
        if (!menu)
            return false;
        QAction *action = nullptr;
        for (const QString &title : path) {
            action = actionNamed(menu, title);
            if (!action)
                return false;
            menu = action->menu();
        }
        if (!action->isEnabled())
            return false;
        action->trigger();
        return true;
    };
    struct Case
    {
        const char *selector;
        QStringList path;
        const char *check; // true on the page once the item has acted
    };
    const Case cases[] = {
        {"#zund-2", {"Padding", "Large - 100px"}, "$('#zund-2').hasClass('zund-lg')"},
        {"#zund-2", {"Width", "Edge to Edge"}, "$('#zund-2').hasClass('full-width-zund')"},
        {"#zund-2", {"Divider", "Full Dashed"}, "$('#zund-2').hasClass('zund-divider-full-dashed')"},
        {"#zund-2", {"Video Background"}, "$('#zund-2').hasClass('zund-video-bg')"},
        // The toggle reads the page's state back: a second choice turns it off.
        {"#zund-2", {"Video Background"}, "!$('#zund-2').hasClass('zund-video-bg')"},
        {"#text", {"Alignment", "Right"}, "$('#text').hasClass('text-end') && !$('#text').hasClass('text-center')"},
        {"#text", {"Reset Alignment"}, "!$('#text').hasClass('text-end')"},
        {"#text", {"Clear Formatting"}, "$('#text b').length === 0 && $('#text').text().indexOf('world') > 0"},
        {"#text", {"Generate Lorem Ipsum"}, "$('#text').text().indexOf('Lorem ipsum') === 0"},
        {"#text", {"Data Feed", "Page Name"}, "$('#text').attr('data-text-feed-code') === '1'"},
        {"#foot", {"Style", "Bold"}, "$('#foot')[0].style.fontWeight === 'bold'"},
        {"#heading", {"Header Level", "Header 4"}, "$('#col h4').length === 1 && $('#col h2').length === 0"},
        {"#image", {"Style", "Frame - Large"}, "$('#image').hasClass('img-frame-lg')"},
        {"#image", {"Style", "Rounded - Small"}, "$('#image').hasClass('img-rd') && !$('#image').hasClass('img-frame-lg')"},
        {"#image", {"Data Feed", "Logo"}, "$('#image').attr('data-img-source') === '2'"},
        {"#row", {"Columns", "3"}, "$('#row').children().length === 3"},
        {"#row", {"Gutter", "0"}, "$('#row').hasClass('g-0')"},
    };
    for (const Case &c : cases) {
        const QString where = QLatin1String(c.selector) + QLatin1String(" > ") + c.path.join(QLatin1String(" > "));
        ASSERT_TRUE(choose(QLatin1String(c.selector), c.path)) << where.toStdString();
        EXPECT_TRUE(waitUntil([&] { return js(QLatin1String(c.check)).toBool(); })) << where.toStdString();
    }

    // Background Image asks for the section's image (target 3).
    QStringList assetRequests;
    QObject::connect(&canvas(), &WebCanvasView::scriptMessageReceived, &window,
                     [&](const QString &name, const QVariant &body) {
                         if (name == QLatin1String("assets"))
                             assetRequests << body.toString();
                     });
    ASSERT_TRUE(choose(QStringLiteral("#zund-2"), {QStringLiteral("Background Image")}));
    ASSERT_TRUE(waitUntil([&] { return !assetRequests.isEmpty(); }));
    EXPECT_EQ(assetRequests, QStringList{QStringLiteral("3")});

    // Page Settings opens the settings sheet of the page.
    ASSERT_TRUE(choose(QStringLiteral("#zund-2"), {QStringLiteral("Page Settings")}));
    ASSERT_TRUE(waitUntil([&] { return window.document().pageSettingsOpen; }));
    for (QDialog *sheet : window.findChildren<QDialog *>())
        if (sheet->isVisible())
            sheet->reject();
    ASSERT_TRUE(waitUntil([&] { return !window.document().pageSettingsOpen; }));

    // Add Zund To Library opens the library's save sheet (not the export).
    SectionSaver &saver = documentSections(window)->saver();
    ASSERT_TRUE(choose(QStringLiteral("#zund-2"), {QStringLiteral("Add Zund To Library")}));
    ASSERT_TRUE(waitUntil([&] { return saver.sheetOpen(); }));
    EXPECT_FALSE(saver.exportMode());
    for (QDialog *sheet : window.findChildren<QDialog *>())
        if (sheet->isVisible())
            sheet->reject();
    ASSERT_TRUE(waitUntil([&] { return !saver.sheetOpen(); }));

    // The built-in image editor opens the image the menu was opened on.
    const QString picture = dir.filePath(QStringLiteral("photo.png"));
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    js(QStringLiteral("$('#image').attr('src', %1); true").arg(QStringLiteral("'") + QUrl::fromLocalFile(picture).toString() + "'"));
    ASSERT_TRUE(choose(QStringLiteral("#image"), {QStringLiteral("Edit Original"), QStringLiteral("Zunds Image Editor")}));
    ImageEditorWindow *editor = ImageEditorWindow::of(window);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(waitUntil([&] { return editor->window() && editor->window()->isVisible(); }));
    EXPECT_EQ(editor->model().sourcePath(), picture);
    editor->window()->close();

    // An SVG icon's Replace opens the icon library.
    js(QStringLiteral("$('#col2').append('<svg id=\"svgicon\" class=\"svg-icon\"></svg>'); true"));
    ASSERT_TRUE(choose(QStringLiteral("#svgicon"), {QStringLiteral("Replace")}));
    ASSERT_TRUE(waitUntil([&] { return iconManagerWindow(window) && iconManagerWindow(window)->isVisible(); }));
    iconManagerWindow(window)->close();

    // A selected grid shows a bar per column and gap; Reset Width on a
    // column bar takes the column template off the grid, from its inline
    // style and from the class that sets it, and leaves the gap.
    js(QStringLiteral("setClassZoneCSS('#custom-classes', '.cards{grid-template-columns:40px 40px 40px;}');"
                      "$('#col2').append('<div id=\"grid\" class=\"cards\" style=\"display:grid;"
                      "grid-template-columns:100px 120px;column-gap:10px\"><p>a</p><p>b</p></div>');"
                      "Zunds.selection.select(document.getElementById('grid')); true"));
    auto bars = [&] {
        return js(QStringLiteral("String($('.zunds-grid-control.grid-control-size-col').length + ':' +"
                                 " $('.zunds-grid-control.grid-control-gap-col').length)"))
            .toString();
    };
    ASSERT_TRUE(waitUntil([&] { return bars() == QLatin1String("2:1"); }));
    // Another selection takes the bars away; the grid again brings them back.
    js(QStringLiteral("Zunds.selection.select(document.querySelector('#grid p')); true"));
    ASSERT_TRUE(waitUntil([&] { return bars() == QLatin1String("0:0"); }));
    js(QStringLiteral("Zunds.selection.select(document.getElementById('grid')); true"));
    ASSERT_TRUE(waitUntil([&] { return bars() == QLatin1String("2:1"); }));
    QMenu *gridMenu = rightClick(QStringLiteral(".zunds-grid-control.grid-control-size-col"));
    ASSERT_NE(gridMenu, nullptr);
    EXPECT_EQ(contexts.last(), QStringLiteral("grid-control-size-col"));
    QAction *reset = actionNamed(gridMenu, QStringLiteral("Reset Width"));
    ASSERT_TRUE(reset && reset->isEnabled());
    reset->trigger();
    // Neither the inline template nor the class's applies: one implicit column.
    EXPECT_TRUE(waitUntil([&] { return bars() == QLatin1String("1:0"); }));
    EXPECT_EQ(js(QStringLiteral("String(document.getElementById('grid').getAttribute('style'))")).toString(),
              QStringLiteral("display: grid; column-gap: 10px;"));
}


// Keys typed before the element's text is in do in it what they do once it
// is: Shift+Return breaks the line, arrows and Delete move and delete, and
// Escape leaves writer mode after the keys typed before it are in. Undo takes
// them back as it takes back typing: with what is typed after them.
TEST_F(CanvasActions, KeysTypedAsWriterModeOpensActAsInThePage)
{
    writerView *writer = writerInActiveWindow();
    ASSERT_NE(writer, nullptr);
    WebCanvasView &page = *writer->writerWebView();
    auto writerText = [&] {
        return evaluateNow(page, QStringLiteral("document.getElementById('writer-content').textContent")).toString();
    };
    auto canvasText = [&](const char *id) {
        return js(QStringLiteral("document.getElementById('%1').textContent").arg(QLatin1String(id))).toString();
    };
    const QString hello = QString::fromUtf8("Hello world — שלום");

    {
        SCOPED_TRACE("Escape before the page has loaded");
        QWidget *keys = enterWriterModeByMenu(QStringLiteral("text"));
        ASSERT_NE(keys, nullptr);
        ASSERT_FALSE(writer->pageLoaded());
        QTest::keyClicks(keys, QStringLiteral("ab"));
        QTest::keyClick(keys, Qt::Key_Escape);
        ASSERT_TRUE(waitUntil(
            [&] { return !writer->writerModeOn() && canvasText("text") == QStringLiteral("ab") + hello; }))
            << writer->writerModeOn() << ' ' << canvasText("text").toStdString();
        ASSERT_TRUE(waitUntil([&] { return !writer->isVisible(); }));
    }
    {
        SCOPED_TRACE("line break and arrow, page loaded");
        QWidget *keys = enterWriterModeByMenu(QStringLiteral("text"));
        ASSERT_NE(keys, nullptr);
        ASSERT_TRUE(writer->pageLoaded());
        QTest::keyClicks(keys, QStringLiteral("ef"));
        QTest::keyClick(keys, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(keys, Qt::Key_Left);
        QTest::keyClicks(keys, QStringLiteral("g"));
        const QString expected = QStringLiteral("efg\nab") + hello;
        ASSERT_TRUE(waitUntil([&] { return canvasText("text") == expected; })) << canvasText("text").toStdString();
        EXPECT_EQ(writerText(), expected);
        // The same keys typed now give the same.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("h"));
        const QString typed = QStringLiteral("efgh\n\nab") + hello;
        ASSERT_TRUE(waitUntil([&] { return canvasText("text") == typed; })) << canvasText("text").toStdString();
        EXPECT_EQ(writerText(), typed);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !writer->isVisible(); }));
    }
    {
        SCOPED_TRACE("Delete first, another element");
        QWidget *keys = enterWriterModeByMenu(QStringLiteral("heading"));
        ASSERT_NE(keys, nullptr);
        QTest::keyClick(keys, Qt::Key_Delete);
        QTest::keyClicks(keys, QStringLiteral("jk"));
        ASSERT_TRUE(waitUntil([&] { return canvasText("heading") == QStringLiteral("jkitle"); }))
            << canvasText("heading").toStdString();
        EXPECT_EQ(writerText(), QStringLiteral("jkitle"));
        // Undo takes them back with what is typed next, in one step.
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("l"));
        ASSERT_TRUE(waitUntil([&] { return canvasText("heading") == QStringLiteral("jklitle"); }))
            << canvasText("heading").toStdString();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        ASSERT_TRUE(waitUntil([&] { return canvasText("heading") == QStringLiteral("Title"); }))
            << canvasText("heading").toStdString();
        EXPECT_EQ(writerText(), QStringLiteral("Title"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        ASSERT_TRUE(waitUntil([&] { return !writer->isVisible(); }));
    }

    const QString markup = saveAndReadMarkup();
    EXPECT_TRUE(markup.contains(QStringLiteral(">Title</h2>"))) << markup.toStdString();
    EXPECT_TRUE(markup.contains(QStringLiteral(">efgh\n\nabHello <b"))) << markup.toStdString();
}
