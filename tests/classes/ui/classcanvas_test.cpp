// The class system on the real window and editor page: a four-breakpoint
// project opens with its zones compiled, edits reach the records and the
// canvas, and an unchanged save keeps the stored class texts.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/document/projectfiles.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/sidebarpanel.h"
#include "app/shell/ui/toolwindow.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "classes/classlibrary.h"
#include "classes/classstore.h"
#include "classes/ui/breakpointselector.h"
#include "classes/ui/classeditorview.h"
#include "controls/staggeredentrance.h"
#include "controls/ui/entranceeffect.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "platform/preferences.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QComboBox>
#include <QSignalSpy>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Indexed by breakpoint minus one. Breakpoint 3 also has a rule whose quoted content is a closing
// brace: a reader that counted braces without regard to quotes would end the rule there. That
// class, q, occurs in no other text.
const QStringList kTexts = {
    QStringLiteral(".box{width:100px;height:20px;}.box:hover{color:rgb(1, 2, 3);}"),
    QStringLiteral("@media (max-width: 991px){.box{width:50px;}}"),
    QStringLiteral("@media (max-width: 767px){.box{width:30px;}.q::before{content:\"}\";}}"),
    QStringLiteral("@media (max-width: 575px){.box{width:10px;}}")};

// The second div has a class that none of the four texts defines, so the first value set for it
// has to create a record. The caller must check the returned path for being empty.
QString writeFixture(const QTemporaryDir &dir)
{
    ProjectState state;
    state.projectID = QStringLiteral("CLSFIX01");
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<div class=\"box\" id=\"target\">Box</div><div class=\"other\">x</div>"
                                    "</section></div>");
    state.customClassData = kTexts[0];
    state.customClassDataTablet = kTexts[1];
    state.customClassDataMobile = kTexts[2];
    state.customClassDataMobileSmall = kTexts[3];
    return writeTestProject(dir.filePath(QStringLiteral("Classes.zund")), state);
}

ClassStore &storeOf(mainAppWindow &window)
{
    // The store must be a descendant of the document under this object name, because the result is
    // dereferenced at once.
    return *window.document().findChild<ClassStore *>(QStringLiteral("classStore"));
}

QString rulesOf(ClassStore &store, const QString &name, int bp = 1)
{
    // A negative index means no record for that name and breakpoint, and must not reach at().
    const qsizetype i = store.indexOf(name, bp);
    return i < 0 ? QStringLiteral("<none>") : store.records().at(i).rules;
}

// The window with the four-breakpoint project open in it.
class ClassCanvas : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running. The prompter goes in before the
    // project is opened, so a question asked during opening already meets the scripted answers.
    void SetUp() override
    {
        path = writeFixture(dir);
        ASSERT_FALSE(path.isEmpty());
        window.document().setPrompter(&prompter);
        // Wide enough for the desktop canvas at 100 %: no zoom to fit, so
        // computed sizes are the class rules' own.
        window.resize(1800, 900);
        window.show();
        ASSERT_TRUE(openAndWait(window, path));
    }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }

    // Members are destroyed in reverse order: the window goes first, then the prompter it was
    // given, then the directory with the project file.
    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
};

} // namespace

TEST_F(ClassCanvas, FourBreakpointsOpenEditAndSaveBack)
{
    // The local reference has the same name as the fixture's method, hence the explicit this.
    WebCanvasView &canvas = this->canvas();
    ClassStore &store = storeOf(window);

    // Every zone holds its breakpoint's text and the page computes from it.
    for (int bp = 1; bp <= 4; ++bp) {
        // Breakpoint 3 takes entry 2, custom-classes-mob, which must hold kTexts[2].
        const QString zone = QStringList{QStringLiteral("custom-classes"), QStringLiteral("custom-classes-tablet"),
                                         QStringLiteral("custom-classes-mob"), QStringLiteral("custom-classes-mob-small")}
                                 .at(bp - 1);
        EXPECT_EQ(evaluateNow(canvas, QStringLiteral("document.getElementById('%1').textContent").arg(zone)).toString(),
                  kTexts[bp - 1]);
    }
    // Of the four texts only the first gives the box a height, so 20px shows that the page applies
    // that zone at whatever width it is laid out.
    EXPECT_EQ(evaluateNow(canvas, QStringLiteral("document.styleSheets.length > 0 && "
                                                 "getComputedStyle(document.getElementById('target')).height"))
                  .toString(),
              QStringLiteral("20px"));
    EXPECT_TRUE(window.document().changesSaved());
    // The box class is listed once although four texts define it, and its hover rule adds no name
    // of its own; a pseudo-element such as q::before does stay part of the name.
    EXPECT_EQ(store.classNames(), (QStringList{QStringLiteral("box"), QStringLiteral("q::before")}));

    // Value edits reach the record and the element.
    store.classValueChangedFromUI({QStringLiteral("box"), QStringLiteral("height"), QStringLiteral("200"), QStringLiteral("px")});
    // The new height replaces 20px where it stood, so the declarations keep their order.
    EXPECT_EQ(rulesOf(store, QStringLiteral(".box")), QStringLiteral("width:100px;height:200px;"));
    // The record has changed by now, but the page takes the CSS in its own time, so the computed
    // style is polled.
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvas, QStringLiteral("getComputedStyle(document.getElementById('target')).height"))
                   .toString() == QLatin1String("200px");
    }));
    EXPECT_FALSE(window.document().changesSaved());

    // The page's own posts reach the records.
    canvas.executeJS(QStringLiteral(
        "Zunds.classes.valueChanged('other', 'padding-top', '4', 'px');"
        "Zunds.post('addSingleProjClass', JSON.stringify({name: '.posted', rules: 'color:red;', breakpoint: '3'}));"
        "Zunds.selection.select(document.getElementById('target'));"
        "addClassToObjectViaTokenField('fresh');"));
    // Waits for the last of the script's four calls. The two checks below do not wait, so they
    // depend on the page's posts arriving in the order they were sent.
    ASSERT_TRUE(waitUntil([&] { return store.classNames().contains(QStringLiteral("fresh")); }));
    // The page names the class without a dot while the record is found with one; value 4 and unit
    // px are joined to 4px.
    EXPECT_EQ(rulesOf(store, QStringLiteral(".other")), QStringLiteral("padding-top:4px;"));
    EXPECT_EQ(rulesOf(store, QStringLiteral(".posted"), 3), QStringLiteral("color:red;"));

    // Rename and delete reach the markup.
    ASSERT_TRUE(store.changeClassName(QStringLiteral("other"), QStringLiteral("renamed"), false).success);
    // The fixture has one element with the class other, so exactly one must now carry the new
    // name.
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvas, QStringLiteral("$('#doc-root .renamed').length")).toInt() == 1;
    }));
    store.deleteClassFromProject(QStringLiteral("renamed"));
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvas, QStringLiteral("$('#doc-root .renamed').length")).toInt() == 0;
    }));
    EXPECT_EQ(rulesOf(store, QStringLiteral(".renamed")), QStringLiteral("<none>"));

    // Zone CSS is text: markup in it never runs.
    store.classValueChangedFromUI({QStringLiteral("box"), QStringLiteral("content"),
                                   QStringLiteral("\"</style><img src=x onerror=alert(1)>\""), QString()});
    // Taken as markup, the value would close the style element and add an img to the page. The
    // fixture has no image of its own, so a count of zero shows that the value stayed text.
    EXPECT_EQ(evaluateNow(canvas, QStringLiteral("document.querySelectorAll('img').length")).toInt(), 0);
}

TEST_F(ClassCanvas, UnchangedSaveKeepsTheStoredTexts)
{
    ProjectFiles &files = ProjectFiles::of(window.document());
    // Something else changed; the classes did not.
    window.document().setProjectStateUnsaved();
    // The unsaved mark set above gives the save something to write while the class records are as
    // loaded.
    ASSERT_TRUE(saveAndWait(files, false));
    // Reads the file back from disk, so the comparison is with what was written and not with the
    // state in memory.
    ProjectState saved;
    ASSERT_TRUE(readTestProject(path, saved));
    EXPECT_EQ(saved.customClassData, kTexts[0]);
    EXPECT_EQ(saved.customClassDataTablet, kTexts[1]);
    EXPECT_EQ(saved.customClassDataMobile, kTexts[2]);
    EXPECT_EQ(saved.customClassDataMobileSmall, kTexts[3]);
}

TEST_F(ClassCanvas, ClassEditorPaneFollowsTheSelectionAndEditsPerStateAndBreakpoint)
{
    WebCanvasView &canvas = this->canvas();
    ClassStore &store = storeOf(window);
    auto *view = window.findChild<ClassEditorView *>(QStringLiteral("classEditorView"));
    ASSERT_NE(view, nullptr);

    canvas.executeJS(QStringLiteral("Zunds.selection.select(document.getElementById('target'));"));
    // The selection travels from the page to the document and on to the editor, so the class is
    // not active right after the script call.
    ASSERT_TRUE(waitUntil([&] { return view->model().activeClassName() == QLatin1String("box"); }));
    auto *width = qobject_cast<QLineEdit *>(view->rowEditor(QStringLiteral("width")));
    ASSERT_NE(width, nullptr);
    // The stored 100px is split: the line edit holds the number without its unit.
    EXPECT_EQ(width->text(), QStringLiteral("100"));
    width->setFocus();
    width->selectAll();
    // With everything selected the first key replaces 100, so the record passes through 3px, 30px
    // and 300px, one history step per key.
    for (const char c : {'3', '0', '0'})
        QTest::keyClick(width, c);
    EXPECT_EQ(rulesOf(store, QStringLiteral(".box")), QStringLiteral("width:300px;height:20px;"));
    // Every keystroke is one undo step.
    ASSERT_TRUE(view->model().undo());
    EXPECT_EQ(rulesOf(store, QStringLiteral(".box")), QStringLiteral("width:30px;height:20px;"));
    // The first undo led from 300px to 30px; these two lead to 3px and then back to 100px.
    ASSERT_TRUE(view->model().undo() && view->model().undo());
    EXPECT_EQ(rulesOf(store, QStringLiteral(".box")), QStringLiteral("width:100px;height:20px;"));
    // One redo goes forward by a single key, to 3px, not to the end of the typing.
    ASSERT_TRUE(view->model().redo());
    EXPECT_EQ(rulesOf(store, QStringLiteral(".box")), QStringLiteral("width:3px;height:20px;"));

    // Hover at MD lands in the 991px block, and the canvas takes the MD width.
    auto *state = view->findChild<QComboBox *>(QStringLiteral("stateSelector"));
    BreakpointSelector *breakpoint = view->breakpointSelector();
    ASSERT_TRUE(state && breakpoint);
    // QComboBox emits activated only for a user's choice, so after setting the index in code the
    // signal is sent by hand.
    state->setCurrentIndex(1);
    Q_EMIT state->activated(1);
    breakpoint->selectBreakPoint(1);
    EXPECT_EQ(view->model().activeState(), QStringLiteral("hover"));
    // The edit names neither state nor breakpoint; both come from the model. The two checks after
    // it show that the hover rule at breakpoint 2 is created and the one at breakpoint 1 is
    // untouched.
    view->model().editValue(QStringLiteral("color"), QStringLiteral("red"));
    EXPECT_EQ(rulesOf(store, QStringLiteral(".box:hover"), 2), QStringLiteral("color:red;"));
    EXPECT_EQ(rulesOf(store, QStringLiteral(".box:hover"), 1), QStringLiteral("color:rgb(1, 2, 3);"));
    // The new hover rule joins the existing media block after the box rule instead of opening a
    // second block.
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvas, QStringLiteral("document.getElementById('custom-classes-tablet').textContent"))
                   .toString() == QLatin1String("@media (max-width: 991px){.box{width:50px;}.box:hover{color:red;}}");
    }));
    // The preview zone repeats the hover values under the plain selector, so the element shows
    // them without a pointer over it.
    EXPECT_EQ(evaluateNow(canvas, QStringLiteral("document.getElementById('zundsapp-state-preview-class').textContent"))
                  .toString(),
              QStringLiteral(".box{color:red;}"));
    EXPECT_TRUE(evaluateNow(canvas, QStringLiteral("$('#app-cvs').hasClass('device-2')")).toBool());

    // The page reports the element again after a change on the canvas; the
    // editor keeps its class, state and history while the element keeps the class.
    canvas.executeJS(QStringLiteral("document.getElementById('target').setAttribute('title', 'Tip'); Zunds.changed();"));
    // Waiting for the new title proves that the second report has arrived; without it the checks
    // below could pass before the editor had anything to react to. The pointer is tested first
    // because there may be no open project.
    ASSERT_TRUE(waitUntil([&] {
        const ZundsDocument::OpenProject *p = window.document().project(window.document().activeOpenProjectID());
        return p && p->selection.value(QStringLiteral("customAttr")).toMap().value(QStringLiteral("title")) ==
                        QLatin1String("Tip");
    }));
    EXPECT_EQ(view->model().activeClassName(), QStringLiteral("box"));
    EXPECT_EQ(view->model().activeState(), QStringLiteral("hover"));
    EXPECT_TRUE(view->model().canUndo());
}

TEST_F(ClassCanvas, ClassEditorMovesBetweenSidebarAndItsWindow)
{
    auto *view = window.findChild<ClassEditorView *>(QStringLiteral("classEditorView"));
    ASSERT_NE(view, nullptr);
    // The docked parent is noted before the view moves, to compare with when it returns.
    QWidget *pane = view->parentWidget();
    // The menu is told that it is about to show before its item is looked up, as a real click
    // would do. The ASSERT expands to a bare return, so it leaves just this lambda, which
    // therefore has to return void.
    auto toggle = [&] {
        QMenu *menu = view->settingsButton()->menu();
        Q_EMIT menu->aboutToShow();
        QAction *item = menu->findChild<QAction *>(QStringLiteral("windowModeItem"));
        ASSERT_NE(item, nullptr);
        item->trigger();
    };
    // Kept in its window from an earlier run: the first class shown opens it.
    Preferences().setBool(QStringLiteral("Class_Editor_Window_Mode"), true);
    canvas().executeJS(QStringLiteral("Zunds.selection.select(document.getElementById('target'));"));
    appPanelWindow *editorWindow = nullptr;
    // The window is looked up again at every poll, because it need not exist before the first
    // class is shown.
    ASSERT_TRUE(waitUntil([&] {
        editorWindow = window.findChild<appPanelWindow *>(QStringLiteral("cssEditorWindow"));
        return editorWindow && editorWindow->isVisible();
    }));
    // The same view object is moved, not a copy, so pointers to it stay valid on both sides.
    EXPECT_TRUE(editorWindow->isAncestorOf(view));
    EXPECT_TRUE(view->windowMode());
    EXPECT_EQ(view->model().activeClassName(), QStringLiteral("box"));
    toggle();
    EXPECT_FALSE(Preferences().boolValue(QStringLiteral("Class_Editor_Window_Mode")));
    EXPECT_EQ(view->parentWidget(), pane);
    EXPECT_FALSE(editorWindow->isVisible());
    toggle();
    EXPECT_TRUE(Preferences().boolValue(QStringLiteral("Class_Editor_Window_Mode")));
    EXPECT_TRUE(editorWindow->isVisible());
    EXPECT_TRUE(editorWindow->isAncestorOf(view));
    // The last toggle docks the view again, which also sets the stored preference back to false.
    toggle();
    EXPECT_EQ(view->parentWidget(), pane);
}

// The editor's settings menu stores the class it shows in the user's class
// library and says so; an unchanged class is stored once.
TEST_F(ClassCanvas, TheEditorsSettingsMenuAddsTheClassToTheLibrary)
{
    auto *view = window.findChild<ClassEditorView *>(QStringLiteral("classEditorView"));
    ASSERT_NE(view, nullptr);
    canvas().executeJS(QStringLiteral("Zunds.selection.select(document.getElementById('target'));"));
    ASSERT_TRUE(waitUntil([&] { return view->model().activeClassName() == QLatin1String("box"); }));
    ClassLibrary &library = ClassLibrary::instance();
    library.reload();
    // The shared library may already hold classes, so later checks compare with this count rather
    // than with a fixed number.
    const qsizetype before = library.records().size();
    // The action is looked up by its text after aboutToShow, at every call, so no pointer is kept
    // from one opening of the menu to the next.
    auto addItem = [&]() -> QAction * {
        QMenu *menu = view->settingsButton()->menu();
        Q_EMIT menu->aboutToShow();
        for (QAction *a : menu->actions())
            if (a->text() == QLatin1String("Add to Class Library"))
                return a;
        return nullptr;
    };
    QAction *add = addItem();
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(add->isEnabled());
    // QAction falls back to its text for an unset tooltip, so both results mean that no extra hint
    // was given.
    EXPECT_TRUE(add->toolTip().isEmpty() || add->toolTip() == add->text());
    add->trigger();
    ASSERT_EQ(library.records().size(), before + 1);
    EXPECT_EQ(library.records().last().toMap().value(QStringLiteral("name")).toString(), QStringLiteral("box"));
    // A second library object reads the default path afresh, so the count comes from the file and
    // not from the shared object's memory.
    EXPECT_EQ(ClassLibrary(ClassLibrary::defaultPath()).records().size(), before + 1) << "the file holds it";
    ASSERT_FALSE(prompter.shown.isEmpty());
    EXPECT_EQ(prompter.shown.last().message,
              QStringLiteral("The (box) custom class has been added to your local class library."));
    // The second add must leave the record count as well as the number of messages unchanged.
    const qsizetype messages = prompter.shown.size();
    addItem()->trigger();
    EXPECT_EQ(library.records().size(), before + 1);
    EXPECT_EQ(prompter.shown.size(), messages);
}

// A class shown in the editor brings its property items in, one after the
// other, fading and sliding down into place; a search in the same class
// keeps them where they are.
TEST_F(ClassCanvas, TheEditorsItemsComeInWhenAClassIsShown)
{
    auto *view = window.findChild<ClassEditorView *>(QStringLiteral("classEditorView"));
    ASSERT_NE(view, nullptr);
    auto *entrance = view->findChild<StaggeredEntrance *>();
    ASSERT_NE(entrance, nullptr);
    QList<qreal> fades; // the first entering item's opacity at each frame
    // The view as context ends the connection with it. The break leaves the loop after the first
    // effect, so a frame adds at most one value, and none when no effect exists.
    QObject::connect(entrance, &StaggeredEntrance::frame, view, [&] {
        for (EntranceEffect *fade : view->findChildren<EntranceEffect *>()) {
            fades.append(fade->opacity());
            break;
        }
    });
    // The spy has to exist before the pane and the class are shown, or an early finish would be
    // missed and the wait would run out.
    QSignalSpy finished(entrance, &StaggeredEntrance::finished);
    window.shell()->rightSidebar()->selectPaneNamed(QStringLiteral("classEditor"));
    canvas().executeJS(QStringLiteral("Zunds.selection.select(document.getElementById('target'));"));
    ASSERT_TRUE(finished.wait(10000)) << "shown: " << view->isVisible();
    // Two samples are the least that can show a rise from first to last.
    ASSERT_GE(fades.size(), 2);
    EXPECT_DOUBLE_EQ(fades.first(), 0.0) << "an item starts out of sight";
    EXPECT_GT(fades.last(), fades.first());
    EXPECT_TRUE(view->findChildren<EntranceEffect *>().isEmpty()) << "arrived items are drawn plainly";
    EXPECT_EQ(view->model().activeClassName(), QStringLiteral("box"));

    fades.clear();
    view->setSearchText(QStringLiteral("wid"));
    // Lets queued work run once, so that an entrance started by the search would show up in the
    // checks below.
    QTest::qWait(0);
    EXPECT_FALSE(entrance->running());
    EXPECT_TRUE(fades.isEmpty());
}
