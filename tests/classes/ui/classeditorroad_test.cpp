// The class editor as a user drives it in the real window: a click on the
// canvas picks the element, keys go into the editor's own fields and code
// view, Ctrl+S saves, and zund-dump reads the file back.
#include "../../canvas/ui/canvastestsupport.h"
#include "../../document/ui/zunddump.h"

#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/ui/mainappwindow.h"
#include "controls/ui/appsplitview.h"
#include "assets/assethooks.h"
#include "assets/ui/cssimageview.h"
#include "code/editor/ui/codetextfield.h"
#include "classes/ui/csspropertyitems.h"
#include "classes/classstore.h"
#include "classes/ui/breakpointselector.h"
#include "classes/ui/classeditorview.h"
#include "controls/ui/hoverbuttons.h"
#include "support/dropinput.h"
#include "support/testfiles.h"
#include "support/comboinput.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitterHandle>
#include <QTemporaryDir>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Rules no class owns, each of a kind the reader must keep as it stands.
const QString kLargeRest = QStringLiteral(
    "@font-face{font-family:\"Brand\";src:url(\"brand.woff2\");}/* keep me */"
    "h1,h2,p{font-family:\"Georgia\";}@keyframes spin{from{opacity:0;}to{opacity:1;}}body{margin:0;}");
// Built around kLargeRest so that the save test can put its expected text together from the same
// piece: the .hero rule in front gains a width, kLargeRest must follow letter for letter, and the
// Helvetica rule at the end must be gone.
const QString kLarge = QStringLiteral(".hero{color:red;}") + kLargeRest +
                       QStringLiteral("h1,h2,h3,h4,h5,h6,p,label,.btn,a{font-family:\"Helvetica\";}");
// Holds .hero next to a grouped rule inside one media block, so an edit at breakpoint 2 has a
// neighbour it could damage. rules(2) reads "color:blue;" from here.
const QString kMedium = QStringLiteral("@media (max-width: 991px){.hero{color:blue;}h1,h2{margin:0;}}");
// The nested @supports block stands before .hero, so the reader has to get past inner braces to
// find the class. rules(3) reads "color:green;" from here.
const QString kSmall =
    QStringLiteral("@media (max-width: 767px){@supports (display:grid){.g{display:grid;}}.hero{color:green;}}");
// An empty media block is still text to keep: the save test expects these exact characters back,
// not an empty string.
const QString kExtraSmall = QStringLiteral("@media (max-width: 575px){}");
const QString kBackgrounds = QStringLiteral(".bg-1{background-image:url(\"a.png\");}/* bg */");

// Writes the project into the fixture's temporary folder and returns its path; SetUp takes an
// empty path as failure.
QString writeRoadProject(const QTemporaryDir &dir)
{
    ProjectState state;
    state.projectID = QStringLiteral("CLSROAD1");
    // The id and the class are both "hero" but serve different ends: the canvas click and the page
    // queries find the element by id, which stays the same when the rename test changes the class.
    state.zundData = QStringLiteral(
        "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\"><div class=\"container\">"
        "<h1 class=\"hero\" id=\"hero\" style=\"height:80px\">Hero</h1></div></section></div>");
    state.customClassData = kLarge;
    state.customClassDataTablet = kMedium;
    state.customClassDataMobile = kSmall;
    state.customClassDataMobileSmall = kExtraSmall;
    state.customBackgroundStyles = kBackgrounds;
    // No rule in the CSS above mentions btn-x, so this list is the only place that knows it. The
    // save test checks that it survives in first place, and the rename test relies on the name
    // counting as taken.
    state.customClassNameArray = classNameListValue({QStringLiteral("btn-x"), QStringLiteral("hero")});
    return writeTestProject(dir.filePath(QStringLiteral("road.zund")), state);
}

// Opens a fresh copy of the project for each test and leaves .hero selected with the class editor
// showing. Tests act through typeIntoRow, chooseBreakpoint and the widgets themselves, then
// compare the outcome with rules(), which reads the store rather than the view. Breakpoints count
// from 1: customClassData is 1, the tablet text 2 and the mobile text 3.
class ClassEditorRoad : public ::testing::Test
{
protected:
    // The order matters: the prompter is in place before the project opens, the element is picked
    // before the tab is clicked, and the view is visible before a test touches it. A failed ASSERT
    // here keeps the test body from running, so the tests use view and store without checking them
    // again.
    void SetUp() override
    {
        path = writeRoadProject(dir);
        ASSERT_FALSE(path.isEmpty());
        window.document().setPrompter(&prompter);
        window.resize(1800, 1000);
        window.show();
        // Qt gives keyboard focus only to widgets of the active window, and the code view tests
        // wait on that focus.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(openAndWait(window, path));
        view = window.findChild<ClassEditorView *>(QStringLiteral("classEditorView"));
        ASSERT_NE(view, nullptr);
        store = window.document().findChild<ClassStore *>(QStringLiteral("classStore"));
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(clickCanvasElement(canvas(), QStringLiteral("hero")));
        // The click is handled in the web page, so the selection reaches the model some time
        // later. Going on at once could leave the editor without an active class.
        ASSERT_TRUE(waitUntil([&] { return view->model().activeClassName() == QLatin1String("hero"); }));
        SidebarPanel *sidebar = window.shell()->rightSidebar();
        ASSERT_NE(sidebar->tabButton(QStringLiteral("classEditor")), nullptr);
        QTest::mouseClick(sidebar->tabButton(QStringLiteral("classEditor")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }));
    }

    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    QString rules(int breakpoint)
    {
        const qsizetype i = store->indexOf(QStringLiteral(".hero"), breakpoint);
        return i < 0 ? QStringLiteral("<none>") : store->records().at(i).rules;
    }
    // The search finds the row, and the user clicks into its field and types.
    void typeIntoRow(const QString &property, const QString &keys)
    {
        // An ASSERT in this helper ends only the helper, not the calling test. Callers therefore
        // follow it with an ASSERT of their own on the rules or on a button that depends on them.
        auto *search = view->findChild<QLineEdit *>(QStringLiteral("searchField"));
        ASSERT_NE(search, nullptr);
        QTest::mouseClick(search, Qt::LeftButton);
        // Selecting everything makes the typed name replace whatever an earlier call left in the
        // field.
        QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(search, property);
        QLineEdit *field = nullptr;
        // The row's editor is looked up again on every poll, because filtering may bring the row
        // up only after the keys are handled. The pointer set in the last poll is the one used
        // below.
        ASSERT_TRUE(waitUntil([&] {
            field = qobject_cast<QLineEdit *>(view->rowEditor(property));
            return field && field->isVisible();
        }));
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        // Callers type only the number. In the width row "5" ends up as "width:5px;", so the unit
        // comes from the editor.
        QTest::keyClicks(field, keys);
    }
    // The chooser drops down its list and the user clicks a breakpoint.
    void chooseBreakpoint(int breakpoint)
    {
        BreakpointSelector *chooser = view->breakpointSelector();
        QTest::mouseClick(chooser, Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return chooser->optionsShown(); }));
        QListWidget *list = chooser->optionsList();
        // List rows count from 0 and breakpoints from 1, so breakpoint 2 is row 1. The rectangle
        // is in viewport coordinates, which is why the click goes to the viewport and not to the
        // list.
        const QRect row = list->visualItemRect(list->item(breakpoint - 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
        // Waits for the list to close as well as for the new breakpoint, so that the next click
        // cannot land on a list still open over the editor.
        ASSERT_TRUE(waitUntil([&] { return store->host().activeBreakpoint() == breakpoint && !chooser->optionsShown(); }));
    }
    QPushButton *button(const char *name) { return view->findChild<QPushButton *>(QLatin1String(name)); }

    // Members are destroyed in reverse order, so the window goes first, while the prompter it was
    // given and the folder holding its open project still exist. Keep dir and prompter above
    // window.
    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ClassEditorView *view = nullptr;
    ClassStore *store = nullptr;
};

} // namespace

// One letter typed into the class editor, then Ctrl+S: the edited class is
// the only rule that changed, every rule no class owns comes back as it
// stood (the old default Helvetica rule aside, which opening removes), and
// the class the user made without rules keeps its place in the list.
TEST_F(ClassEditorRoad, SavingAnEditKeepsEveryOtherRuleAndTheListedClasses)
{
    typeIntoRow(QStringLiteral("width"), QStringLiteral("5"));
    ASSERT_EQ(rules(1), QStringLiteral("color:red;width:5px;"));
    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    // The file is read only after the document reports itself saved; an earlier dump could still
    // show the project as it was opened.
    ASSERT_TRUE(waitUntil([&] { return window.document().changesSaved(); }, 20000));

    const QJsonObject saved = QJsonDocument::fromJson(zundDump(path).toUtf8()).object();
    // Text that does not parse gives an empty object, so this stops the test before every
    // comparison below fails for the same reason.
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(saved.value("customClassData").toString(), QStringLiteral(".hero{color:red;width:5px;}") + kLargeRest);
    EXPECT_EQ(saved.value("customClassDataTablet").toString(), kMedium);
    EXPECT_EQ(saved.value("customClassDataMobile").toString(), kSmall);
    EXPECT_EQ(saved.value("customClassDataMobileSmall").toString(), kExtraSmall);
    EXPECT_EQ(saved.value("customBackgroundStyles").toString(), kBackgrounds);
    // An entry of the list may be an object with a className or a plain string; both are reduced
    // to the name. The comparison covers order too, so btn-x must still come before hero.
    QStringList names;
    for (const QJsonValue &entry : saved.value("customClassNameArray").toArray())
        names << (entry.isObject() ? entry.toObject().value("className").toString() : entry.toString());
    EXPECT_EQ(names, (QStringList{QStringLiteral("btn-x"), QStringLiteral("hero")}));
}

// A picture dropped on the background's image well in the real window joins
// the project's assets and becomes the class's background, and the saved
// project lists it among its assets.
TEST_F(ClassEditorRoad, aPictureDroppedOnTheBackgroundWellJoinsTheProjectsAssets)
{
    const QString png = writePicture(dir.filePath(QStringLiteral("sky.png")), Qt::darkCyan);
    CSSPropertyItem *row = view->item(QStringLiteral("background-image"));
    ASSERT_NE(row, nullptr);
    auto *well = row->findChild<cssImageView *>(QStringLiteral("imageWell"));
    ASSERT_NE(well, nullptr);
    ASSERT_TRUE(dropUrls(well, {QUrl::fromLocalFile(png)}));
    EXPECT_TRUE(assetHooks().projectAssetPaths().contains(png)) << assetHooks().projectAssetPaths().join(' ').toStdString();
    EXPECT_TRUE(rules(1).contains(QStringLiteral("background-image:url(\"%1\");").arg(png))) << rules(1).toStdString();

    QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return window.document().changesSaved(); }, 20000));
    // Looks for "sky.png" alone, so the check does not depend on the folder stored with it.
    EXPECT_TRUE(zundDump(path).contains(QFileInfo(png).fileName()));
}

// Typed CSS reaches the class after each pause, and the code view keeps
// the text and the caret where the user left them.
TEST_F(ClassEditorRoad, CodeModeKeepsWhatIsTyped)
{
    auto *mode = view->findChild<QComboBox *>(QStringLiteral("uiModeSeg"));
    auto *code = view->findChild<CodeTextField *>(QStringLiteral("cssCodeEditor"));
    ASSERT_TRUE(mode && code);
    ASSERT_TRUE(keyComboTo(mode, ClassEditorView::CodeMode));
    ASSERT_TRUE(view->codeMode());
    // The page loads on its own time, and a web view takes its input through an inner widget, its
    // focus proxy, which may not exist at first. Keys are sent to that proxy, so it must be there
    // before it is fetched below.
    ASSERT_TRUE(waitUntil([&] { return code->textInPage() && code->webView()->focusProxy() && code->hasFocus(); }));
    // Focus on the widget is not enough: the text inside the page must have it too, or the first
    // keys would be lost.
    ASSERT_TRUE(waitUntil([&] { return code->textHasFocus(); }));
    ASSERT_TRUE(waitUntil([&] { return code->text().trimmed() == QLatin1String("color:red;"); }));
    QWidget *keys = code->webView()->focusProxy();
    // Keys reach the page asynchronously, so each call waits until the text has grown by exactly
    // what was typed: 11 characters for "width: 10px". A lost key makes the wait fail here rather
    // than in a later comparison.
    auto type = [&](const QString &text) {
        const qsizetype before = code->text().size();
        QTest::keyClicks(keys, text);
        return waitUntil([&] { return code->text().size() == before + text.size(); });
    };

    // Looks at the end of the whole text, so it works only with the caret on the last line, where
    // Ctrl+End puts it below.
    auto newLine = [&] {
        QTest::keyClick(keys, Qt::Key_Return);
        return waitUntil([&] { return code->text().endsWith(QLatin1Char('\n')); });
    };
    QTest::keyClick(keys, Qt::Key_End, Qt::ControlModifier);
    ASSERT_TRUE(newLine());
    ASSERT_TRUE(type(QStringLiteral("width: 10px"))) << code->text().toStdString();
    // The pause: the class takes what was typed.
    ASSERT_TRUE(waitUntil([&] { return rules(1) == QLatin1String("color:red;width:10px;"); }));
    // The class already reads "width:10px;" while the text still lacks the semicolon. Had the view
    // written the class's rules back over the text, this key would give a doubled semicolon or
    // land in the wrong place.
    ASSERT_TRUE(type(QStringLiteral(";")));
    ASSERT_TRUE(newLine());
    ASSERT_TRUE(type(QStringLiteral("height: 2px;"))) << code->text().toStdString();
    ASSERT_TRUE(waitUntil([&] { return rules(1) == QLatin1String("color:red;width:10px;height:2px;"); }));
    const QString typed = code->text();
    // The class holds the compact form, while the text must keep the typed blanks and line breaks.
    // Only the ending is compared, since the first line is the editor's own rendering of
    // color:red.
    EXPECT_TRUE(typed.endsWith(QLatin1String("\nwidth: 10px;\nheight: 2px;"))) << typed.toStdString();
    ASSERT_TRUE(waitUntil([&] { return code->caret() == typed.size(); }));
    EXPECT_EQ(rules(2), QStringLiteral("color:blue;"));
}

// Undo and Revert at a breakpoint act on that breakpoint's own edits only.
TEST_F(ClassEditorRoad, UndoAndRevertStayAtTheirBreakpoint)
{
    typeIntoRow(QStringLiteral("width"), QStringLiteral("5"));
    ASSERT_EQ(rules(1), QStringLiteral("color:red;width:5px;"));
    QPushButton *revert = button("revertUI");
    QPushButton *undo = button("undoClassBtn");
    ASSERT_TRUE(revert && undo);
    // Breakpoint 1 has an edit, so the button shows here; the same button must hide after the
    // switch below, although that edit still stands.
    EXPECT_TRUE(revert->isVisible());

    chooseBreakpoint(2);
    EXPECT_FALSE(revert->isVisible()) << "nothing was edited at MD yet";
    EXPECT_FALSE(undo->isEnabled());
    typeIntoRow(QStringLiteral("width"), QStringLiteral("7"));
    ASSERT_EQ(rules(2), QStringLiteral("color:blue;width:7px;"));
    QTest::mouseClick(undo, Qt::LeftButton);
    EXPECT_EQ(rules(2), QStringLiteral("color:blue;"));
    EXPECT_FALSE(undo->isEnabled()) << "the step before is LG's";
    // A new edit after the undo gives Revert something to take back, so Undo and Revert are each
    // tried at breakpoint 2 from the same starting rules.
    typeIntoRow(QStringLiteral("width"), QStringLiteral("8"));
    ASSERT_TRUE(revert->isVisible());
    QTest::mouseClick(revert, Qt::LeftButton);
    EXPECT_EQ(rules(2), QStringLiteral("color:blue;"));
    EXPECT_EQ(rules(1), QStringLiteral("color:red;width:5px;"));

    chooseBreakpoint(1);
    ASSERT_TRUE(revert->isVisible());
    // The revert at breakpoint 2 left this edit alone, so "width:5px;" is still there to remove.
    // Afterwards all three breakpoints read as they did on opening.
    QTest::mouseClick(revert, Qt::LeftButton);
    EXPECT_EQ(rules(1), QStringLiteral("color:red;"));
    EXPECT_EQ(rules(2), QStringLiteral("color:blue;"));
    EXPECT_EQ(rules(3), QStringLiteral("color:green;"));
}

// The class renamed in the editor's name field: a typed blank becomes "-",
// so the element keeps one class and its rules still style it; a name the
// project already uses is refused with an alert and changes nothing.
TEST_F(ClassEditorRoad, RenamingInTheNameFieldKeepsOneClassOnTheElement)
{
    auto *name = view->findChild<QLineEdit *>(QStringLiteral("classNameField"));
    ASSERT_NE(name, nullptr);
    auto rename = [&](const QString &typed) {
        QTest::mouseClick(name, Qt::LeftButton);
        QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(name, typed);
        QTest::keyClick(name, Qt::Key_Return);
    };
    // The refused name comes first, while the class is still hero, so the unchanged rules and
    // active name can be compared with the opened project.
    rename(QStringLiteral("btn-x"));
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.last().message, QStringLiteral("A class with this name is already being used in this project."));
    EXPECT_EQ(rules(1), QStringLiteral("color:red;"));
    EXPECT_EQ(view->model().activeClassName(), QStringLiteral("hero"));

    // "Hero Big!" becomes "hero-big": lower case, the blank turned into a dash, the exclamation
    // mark dropped. A blank left in would make ".hero big" a selector for a big element inside
    // .hero.
    rename(QStringLiteral("Hero Big!"));
    ASSERT_TRUE(waitUntil([&] { return view->model().activeClassName() == QLatin1String("hero-big"); }));
    EXPECT_GE(store->indexOf(QStringLiteral(".hero-big"), 1), 0);
    EXPECT_LT(store->indexOf(QStringLiteral(".hero big"), 1), 0);
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvas(), QStringLiteral("document.getElementById('hero').className")).toString()
               == QLatin1String("hero-big");
    })) << evaluateNow(canvas(), QStringLiteral("document.getElementById('hero').className")).toString().toStdString();
}

// Code mode entered and left without typing gives the grid back as it was
// (its items and scroll kept); after typing, the grid is built anew.
TEST_F(ClassEditorRoad, LeavingCodeModeRebuildsTheGridOnlyAfterTyping)
{
    auto *mode = view->findChild<QComboBox *>(QStringLiteral("uiModeSeg"));
    auto *code = view->findChild<CodeTextField *>(QStringLiteral("cssCodeEditor"));
    auto *scroll = view->findChild<QScrollArea *>(QStringLiteral("gridContainer"));
    ASSERT_TRUE(mode && code && scroll);
    ASSERT_TRUE(waitUntil([&] { return view->item(QStringLiteral("color")) != nullptr; }));
    ASSERT_TRUE(waitUntil([&] { return scroll->verticalScrollBar()->maximum() > 0; }));
    // Half way down, because a grid built anew would probably start at the top and a position of 0
    // could not tell the two apart.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum() / 2);
    const int scrolled = scroll->verticalScrollBar()->value();
    // A QPointer turns null when its item is deleted, so the checks below can tell a kept item
    // from a new one that happens to get the same address.
    const QPointer<CSSPropertyItem> before = view->item(QStringLiteral("color"));

    // The mode pop-up is used with the pointer: one click opens it, one picks.
    auto pick = [&](int index) {
        // Clicks go to the native window handle, in that window's coordinates, so they pass
        // through Qt's usual pop-up handling. The list opens in a window of its own, hence the
        // second mapping below.
        QWidget *top = mode->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, mode->mapTo(top, mode->rect().center()));
        QAbstractItemView *list = mode->view();
        if (!waitUntil([&] { return list->isVisible(); }, 10000))
            return false;
        QWidget *popup = list->window();
        const QRect item = list->visualRect(list->model()->index(index, 0));
        QTest::mouseClick(popup->windowHandle(), Qt::LeftButton, {}, list->viewport()->mapTo(popup, item.center()));
        return waitUntil([&] { return !list->isVisible(); }, 10000) && mode->currentIndex() == index;
    };
    ASSERT_TRUE(pick(ClassEditorView::CodeMode));
    ASSERT_TRUE(view->codeMode());
    ASSERT_TRUE(waitUntil([&] { return code->textInPage() && code->text().trimmed() == QLatin1String("color:red;"); }));
    ASSERT_TRUE(pick(ClassEditorView::GridMode));
    // Lets pending events run, deferred deletions among them, so that a rebuild merely queued by
    // the switch would show up in the checks.
    QTest::qWait(0);
    EXPECT_EQ(view->item(QStringLiteral("color")), before.data()) << "the same grid";
    EXPECT_FALSE(before.isNull());
    EXPECT_EQ(scroll->verticalScrollBar()->value(), scrolled);

    ASSERT_TRUE(pick(ClassEditorView::CodeMode));
    ASSERT_TRUE(waitUntil([&] { return code->textInPage() && code->webView()->focusProxy(); }));
    // The user clicks into the code to type.
    QWidget *keys = code->webView()->focusProxy();
    QTest::mouseClick(keys, Qt::LeftButton, {}, QPoint(keys->width() / 2, keys->height() / 2));
    ASSERT_TRUE(waitUntil([&] { return code->textHasFocus(); }));
    // The click put the caret wherever the middle of the page happens to be; the new property has
    // to go after the existing one.
    QTest::keyClick(keys, Qt::Key_End, Qt::ControlModifier);
    const qsizetype length = code->text().size();
    QTest::keyClicks(keys, QStringLiteral("width:4px;"));
    // "width:4px;" is 10 characters. The mode is then switched without waiting for the class to
    // take the text, so leaving code mode must not lose it.
    ASSERT_TRUE(waitUntil([&] { return code->text().size() == length + 10; }));
    ASSERT_TRUE(pick(ClassEditorView::GridMode));
    ASSERT_TRUE(waitUntil([&] { return rules(1) == QLatin1String("color:red;width:4px;"); })) << rules(1).toStdString();
    // If the old item is deleted, before.data() is null, so this also fails when no new item has
    // been built.
    EXPECT_NE(view->item(QStringLiteral("color")), before.data()) << "typed code: the grid is built anew";
}

// The breakpoint chooser sits on its own rounded, bordered background.
TEST_F(ClassEditorRoad, TheBreakpointChooserSitsOnItsRoundedBackground)
{
    QWidget *background = view->breakpointSelector()->parentWidget();
    ASSERT_EQ(background->objectName(), QStringLiteral("breakpointControlView"));
    const QImage drawn = background->grab().toImage();
    // A grab has device pixels while widget sizes are logical. At a ratio of 2, a background 200
    // wide is sampled for its border at x = 200 and for its fill at x = 6. The border is read at
    // the middle of the top row, clear of the rounded corners.
    const qreal dpr = drawn.devicePixelRatio();
    const QColor border = drawn.pixelColor(int(background->width() / 2 * dpr), 0);
    const QColor fill = drawn.pixelColor(int(3 * dpr), int(background->height() / 2 * dpr));
    EXPECT_GE(fill.lightness(), 250) << "a white ground";
    EXPECT_LT(border.lightness(), fill.lightness() - 5) << "a light border along the top";
}

// A full-width segmented row stands taller while the editor is narrow; the
// user drags the sidebar wider and it takes the usual height, narrower again
// and it grows back, with no rebuild of the grid.
TEST_F(ClassEditorRoad, ItemHeightsFollowTheEditorsWidth)
{
    appSplitView *split = window.shell()->splitView();
    // In a QSplitter, handle 2 lies between the second and third panes, so moving it right narrows
    // the right sidebar and moving it left widens it.
    QSplitterHandle *handle = split->handle(2);
    ASSERT_NE(handle, nullptr);
    auto drag = [&](int dx) {
        const QPoint grip(handle->width() / 2, handle->height() / 2);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QTest::mouseMove(handle, grip + QPoint(dx, 0));
        QTest::mouseRelease(handle, Qt::LeftButton, {}, grip + QPoint(dx, 0));
    };
    auto *scroll = view->findChild<QScrollArea *>(QStringLiteral("gridContainer"));
    ASSERT_NE(scroll, nullptr);
    auto gridWidth = [&] { return scroll->viewport()->width(); };
    ASSERT_TRUE(waitUntil([&] { return view->item(QStringLiteral("text-align")) != nullptr; }));
    const QPointer<CSSPropertyItem> align = view->item(QStringLiteral("text-align"));
    const QPointer<CSSPropertyItem> colour = view->item(QStringLiteral("color"));
    ASSERT_TRUE(colour);

    // 700 pixels is meant to overshoot, so the sidebar stops at its configured minimum, and at its
    // maximum on the way back. The waits compare with those limits rather than with the distance
    // dragged.
    drag(700);
    ASSERT_TRUE(waitUntil([&] { return split->rightWidth() == int(split->config.rightMinWidth); }));
    // Confirms that the narrow sidebar really falls below the limit: the row stands 74 tall while
    // the grid's width less 20 is under 340, so under 360 in all, and 52 from there up. The colour
    // row stays at 52 even when narrow.
    ASSERT_LT(gridWidth() - 20, 340);
    ASSERT_TRUE(waitUntil([&] { return align && align->height() == 74; })) << (align ? align->height() : -1);
    EXPECT_EQ(colour->height(), 52);

    drag(-700);
    ASSERT_TRUE(waitUntil([&] { return split->rightWidth() == int(split->config.sidebarMaxWidth); }));
    ASSERT_GE(gridWidth() - 20, 340) << gridWidth();
    EXPECT_TRUE(waitUntil([&] { return align && align->height() == 52; })) << (align ? align->height() : -1);
    EXPECT_EQ(view->item(QStringLiteral("text-align")), align.data()) << "the same item, not a new grid";

    drag(700);
    EXPECT_TRUE(waitUntil([&] { return align && align->height() == 74; })) << (align ? align->height() : -1);
}
