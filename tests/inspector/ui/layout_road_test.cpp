// The section, row, column, spacing, size, visibility, attribute, tooltip and
// note panels on the real window, engine and editor page: a click shows the
// element's panel, a control changes the element with one change and one undo
// step, the file keeps it and Undo takes it back.
#include "../../canvas/ui/canvastestsupport.h"
#include "inspectorsite.h"

#include "app/document/canvasactions.h"
#include "app/document/projectfiles.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasactions.h"
#include "assets/ui/imagewell.h"
#include "canvas/contextmenu/contextmenuactions.h"
#include "canvas/undo/undohistory.h"
#include "canvas/undo/canvasundo.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "controls/ui/labels.h"
#include "inspector/editorcall.h"
#include "inspector/panels/ui/layoutpanels.h"
#include "inspector/presetmenus.h"
#include "inspector/ui/sidebar.h"
#include "platform/preferences.h"
#include "inspector/ui/sidebarviews.h"
#include "inspector/sidebarlabels.h"
#include "inspector/sidebarlayout.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "model/text/scriptliteral.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVariantAnimation>
#include <QScopeGuard>
#include <QSlider>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Builds the state by hand rather than through inspectorSiteState, because the tests need a
// section with an id and the class zund-md. They find their targets by the ids hero, grid, c1 and
// para, and rely on the starting content: zund-md is what the padding menu reads as "Medium -
// 50px", and the two columns are what the column count shows as 2. An empty result makes
// openInspectorWindow return null, so SetUp fails.
QString writeLayoutSite(const QTemporaryDir &dir)
{
    ProjectState state;
    state.projectID = QStringLiteral("LAYOUTF1");
    state.zundData = QStringLiteral(
        "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section id=\"hero\" class=\"zund zund-md\">"
        "<div class=\"container\"><div id=\"grid\" class=\"row\">"
        "<div id=\"c1\" class=\"col\"><p id=\"para\">Hello</p></div><div id=\"c2\" class=\"col\"><p>Two</p></div>"
        "</div><hr id=\"line\"></div></section></div>");
    return writeInspectorProject(dir, QStringLiteral("layout.zund"), state);
}

// Gives a test its own project file, window and sidebar. GoogleTest builds a new fixture object
// for each test, so page edits do not carry over, but saved preferences and static flags do; tests
// that change those put them back through a scope guard.
class LayoutRoad : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The file has to exist before the window opens it. The assignment sits inside the
        // assertion, so bar is set before it is compared, and a null here is a fatal failure that
        // keeps the test body from running with no sidebar.
        path = writeLayoutSite(dir);
        ASSERT_NE(bar = openInspectorWindow(window, prompter, path), nullptr);
    }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    QVariant js(const QString &script) { return evaluateNow(canvas(), script); }
    // Reads a page expression as a number. QVariant turns a missing or non-numeric result into 0,
    // so a misspelt counter name looks the same as "nothing happened"; a check for 0 is only
    // meaningful next to one that expects more.
    int count(const char *name) { return js(QString::fromLatin1(name)).toInt(); }
    // Selects an element as a click does and waits until the sidebar shows it.
    bool select(const QString &id)
    {
        // The id is pasted between single quotes in the script, so it must not contain a quote
        // itself.
        js(QStringLiteral("Zunds.selection.select(document.getElementById('%1')); ''").arg(id));
        // Waits on the sidebar's model and not on the page, because the panels under test belong
        // to the sidebar. If the element is already selected the condition holds from the start,
        // which lets consecutive table rows use the same id.
        return waitUntil([&] { return bar->model().selection().value(QStringLiteral("id")).toString() == id; });
    }
    template <typename T>
    T *panel()
    {
        // Finds a panel by its type alone, anywhere below the sidebar. findChild returns a single
        // match, so this relies on the sidebar holding one panel of the type; the result is null
        // when there is none.
        return bar->findChild<T *>();
    }
    template <typename T>
    T *control(QWidget *in, const char *name)
    {
        // Looks a control up by object name and type within one panel. A null panel gives a null
        // control instead of a crash, so a test can check the control alone. One widget can be
        // asked for under a base type as well: the warning view is fetched both as QWidget and as
        // QLabel.
        return in ? in->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    }

    // The order of these members matters, since they are destroyed from the last to the first. The
    // window goes before the prompter its document points to, and the temporary directory with the
    // project file goes last.
    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = nullptr;
};

} // namespace

TEST_F(LayoutRoad, ASectionsPaddingPresetReachesTheCanvasTheFileAndUndo)
{
    ASSERT_TRUE(select(QStringLiteral("hero")));
    auto *section = panel<SectionPanel>();
    ASSERT_NE(section, nullptr);
    auto *padding = control<QComboBox>(section, "zundPaddingBtn");
    ASSERT_NE(padding, nullptr);
    // Nothing has been chosen yet, so this text comes from filling the panel with the section's
    // zund-md class.
    EXPECT_EQ(padding->currentText(), QStringLiteral("Medium - 50px"));
    const int large = padding->findText(QStringLiteral("Large - 100px"));
    // findText gives -1 for a label that is not in the menu. Stopping here keeps the test from
    // sending activated with an index that stands for no item.
    ASSERT_GE(large, 0);
    // QComboBox emits activated for a user's choice and not for setCurrentIndex, so the test emits
    // it directly. The emission alone leaves the combo's current item where it was.
    Q_EMIT padding->activated(large);
    // Compares the whole class string, so the new preset has to replace zund-md; "zund zund-md
    // zund-lg" would not pass.
    ASSERT_TRUE(waitUntil([&] { return js("document.getElementById('hero').className").toString() == "zund zund-lg"; }));
    EXPECT_EQ(count("window.__edits"), 1);
    EXPECT_EQ(count("window.__changes"), 1);
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral(" - Edited")));
    // Since emitting the signal did not move the combo, the new text shows that the panel itself
    // was brought up to date after the choice.
    ASSERT_TRUE(waitUntil([&] { return padding->currentText() == QLatin1String("Large - 100px"); }));

    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    ProjectState saved;
    ASSERT_TRUE(readTestProject(path, saved));
    // The file holds the markup escaped as a script literal, so it is unescaped before the search
    // for plain class names.
    EXPECT_TRUE(unescapeScriptLiteral(saved.zundData).contains(QStringLiteral("zund zund-lg")));

    CanvasUndo *undo = canvasActions(window.document()).undo;
    ASSERT_TRUE(undo->undoManager()->canUndo());
    // The undo goes through the window's edit command instead of straight to the undo manager. The
    // window is made active and the canvas focused first, and the test then waits until the edit
    // commands report that they act on the history.
    QApplication::setActiveWindow(&window);
    canvas().setFocus();
    CanvasActionWidgets *actions = CanvasActionWidgets::of(window);
    ASSERT_TRUE(waitUntil([&] { return actions->editCommandsUseHistory(); }, 5000));
    actions->undo();
    ASSERT_TRUE(waitUntil([&] { return js("document.getElementById('hero').className").toString() == "zund zund-md"; }));
}

// Runs a table of panel actions one after another on the same page, so each row starts from what
// the rows before it left. The after-edit counter is compared after each row with the number of
// rows done, which places an extra or missing step at the row that caused it.
TEST_F(LayoutRoad, PanelSettersRoundTripThroughThePageOneStepEach)
{
    // One table entry: which element to select, what to do to a panel, and how to tell that the
    // page took it.
    struct Row
    {
        const char *id;
        // Receives the fixture as an argument, so the lambdas need no captures and the table can
        // be written as plain data.
        std::function<void(LayoutRoad &)> act;
        const char *check; // a page expression that becomes true
    };
    // Order counts here. The column count row expects the project's original two columns, and the
    // para rows for margin, size, tooltip and note leave the values that are read back after the
    // loop.
    const Row rows[] = {
        {"hero",
         [](LayoutRoad &t) {
             t.control<appSegmentedControl>(t.panel<SectionPanel>(), "zundWidthSeg")->clickSegment(1);
         },
         "document.getElementById('hero').classList.contains('full-width-zund')"},
        {"hero",
         [](LayoutRoad &t) {
             // Items are looked up by their data value and not by their label. The target edge has
             // not been touched in this test, and the check expects the shape on the top edge,
             // including a drawn path inside it.
             auto *type = t.control<QComboBox>(t.panel<EdgePanel>(), "edgeTypeBtn");
             Q_EMIT type->activated(type->findData(QStringLiteral("waves")));
         },
         "document.querySelector('#hero > .zund-edge-divider.zund-edge-top[data-edge-type=waves] path') !== "
         "null"},
        {"hero",
         [](LayoutRoad &t) {
             auto *type = t.control<QComboBox>(t.panel<WrapperTagPanel>(), "wrapperTypeBtn");
             // An assertion inside a lambda leaves only the lambda. If it fails, no choice is sent
             // and the row's own wait for the HEADER element then ends the test. That check also
             // looks for #grid, since the section's content has to survive the change of tag.
             ASSERT_EQ(type->currentData().toString(), QStringLiteral("section"));
             Q_EMIT type->activated(type->findData(QStringLiteral("header")));
         },
         "document.getElementById('hero').tagName === 'HEADER' &&"
         " document.querySelector('#hero #grid') !== null"},
        {"grid",
         [](LayoutRoad &t) {
             auto *columns = t.control<QComboBox>(t.panel<RowPanel>(), "columnCountBtn");
             ASSERT_EQ(columns->currentText(), QStringLiteral("2"));
             // Indexes count from zero, so index 2 is the third entry, and the check expects three
             // columns from it.
             Q_EMIT columns->activated(2);
         },
         "document.querySelectorAll('#grid > .col').length === 3"},
        {"grid",
         [](LayoutRoad &t) { t.control<QCheckBox>(t.panel<RowPanel>(), "columnGutterCheck")->click(); },
         "document.getElementById('grid').classList.contains('g-0')"},
        {"grid",
         [](LayoutRoad &t) {
             auto *mode = t.control<QComboBox>(t.panel<RandomisePanel>(), "typeSelectBtn");
             Q_EMIT mode->activated(mode->findData(QStringLiteral("show")));
         },
         "document.getElementById('grid').getAttribute('data-zundsapp-random') === 'show'"},
        {"c1",
         [](LayoutRoad &t) {
             auto *width = t.control<QLineEdit>(t.panel<ColumnPanel>(), "columnWidthInput");
             // setText does not emit editingFinished, so the signal that normally follows Return
             // or loss of focus is emitted by hand. The typed 6 ends up as the class col-lg-6.
             width->setText(QStringLiteral("6"));
             Q_EMIT width->editingFinished();
         },
         "document.getElementById('c1').classList.contains('col-lg-6')"},
        {"para",
         [](LayoutRoad &t) {
             // The segment index is one more than the spacing step: segment 4 gives step 3, hence
             // the class mt-lg-3.
             t.control<appSegmentedControl>(t.panel<MarginPanel>(), "topSeg")->clickSegment(4);
         },
         "document.getElementById('para').classList.contains('mt-lg-3')"},
        {"para",
         [](LayoutRoad &t) {
             t.control<appSegmentedControl>(t.panel<SizePanel>(), "widthSeg")->clickSegment(2);
         },
         "document.getElementById('para').classList.contains('w-lg-50')"},
        {"para",
         [](LayoutRoad &t) {
             // A plain click on segment 1, the tablet one, hides the element there, so the class
             // to look for is the hiding one.
             QTest::mouseClick(t.bar->findChild<QToolButton *>(QStringLiteral("visibilitySeg1")),
                               Qt::LeftButton);
         },
         "document.getElementById('para').classList.contains('zunds-hide-tablet')"},
        {"para",
         [](LayoutRoad &t) {
             auto *align = t.bar->findChild<appSegmentedControl *>(QStringLiteral("alignSeg"));
             // The control has to be on show for this element before it is clicked. The click goes
             // to the centre of segment 1 because the position inside the control decides which
             // segment is meant.
             ASSERT_TRUE(align->isVisibleTo(t.bar));
             QTest::mouseClick(align, Qt::LeftButton, {}, align->segmentRect(1).center());
         },
         "document.getElementById('para').classList.contains('text-center')"},
        {"para",
         [](LayoutRoad &t) {
             // Only a position is chosen, yet the check expects a text as well: an element without
             // a tooltip gets the default wording. Bootstrap keeps a tooltip's text in
             // data-bs-original-title once the tooltip is set up, so it is read from there.
             t.control<appSegmentedControl>(t.panel<TooltipPanel>(), "toolTipPositionSeg")->clickSegment(1);
         },
         "document.getElementById('para').getAttribute('data-bs-placement') === 'top' &&"
         " document.getElementById('para').getAttribute('data-bs-original-title') === 'This is a tooltip'"},
        {"para",
         [](LayoutRoad &t) {
             auto *attrs = t.panel<CustomAttrPanel>();
             // addAttribute comes first so that the save creates a new entry; to change an
             // existing one the tests call editAttribute with its row instead.
             attrs->addAttribute();
             attrs->saveAttribute(QStringLiteral("onclick"), QStringLiteral("alert('x')"));
         },
         // The handler is kept inert under its own name.
         "document.getElementById('para').getAttribute('zunds-onclick') === \"alert('x')\" &&"
         " !document.getElementById('para').hasAttribute('onclick')"},
        {"para",
         [](LayoutRoad &t) {
             auto *note = t.control<QLineEdit>(t.panel<NotePanel>(), "noteField");
             note->setText(QStringLiteral("Check copy"));
             // setText emits textChanged but not textEdited, which Qt reserves for typing, so the
             // typing signal is sent by hand with the new text.
             Q_EMIT note->textEdited(note->text());
         },
         "document.getElementById('para').getAttribute('data-zunds-element-note') === 'Check copy'"},
    };
    int steps = 0;
    for (const Row &row : rows) {
        // Failures up to the wait are fatal because the rows build on one another: after a row
        // that did not arrive, the step numbers of the later rows would no longer fit.
        ASSERT_TRUE(select(QString::fromLatin1(row.id))) << row.check;
        row.act(*this);
        ASSERT_TRUE(waitUntil([&] { return js(QString::fromLatin1(row.check)).toBool(); })) << row.check;
        ++steps;
        // The counter has run since the window opened, so the expected value grows by one per row:
        // 1 after the width row, 2 after the edge row. Selecting another element in between must
        // not add to it.
        EXPECT_EQ(count("window.__edits"), steps) << row.check;
    }
    // The posts are compared once for the whole table: fourteen rows have to give exactly fourteen
    // "change" posts.
    EXPECT_EQ(count("window.__changes"), steps);

    // The panels show what the page now reports.
    ASSERT_TRUE(select(QStringLiteral("para")));
    // The tags read back here are the indexes clicked in the table, 4 for the margin, 2 for the
    // width and 1 for the tooltip position.
    EXPECT_EQ(control<appSegmentedControl>(panel<MarginPanel>(), "topSeg")->selectedTag(), 4);
    EXPECT_EQ(control<appSegmentedControl>(panel<SizePanel>(), "widthSeg")->selectedTag(), 2);
    EXPECT_EQ(control<appSegmentedControl>(panel<TooltipPanel>(), "toolTipPositionSeg")->selectedTag(), 1);
    EXPECT_EQ(control<QLineEdit>(panel<NotePanel>(), "noteField")->text(), QStringLiteral("Check copy"));
}

TEST_F(LayoutRoad, AttributeEditsCompareWithTheStoredValueAndDuplicatesAreRefused)
{
    // The attributes are put on the element directly and before it is selected, so they reach the
    // list with the selection and add nothing to the change counter. setAttribute does not decode
    // entities, so the stored value is literally the text with &lt; in it, a case where shown and
    // stored text could easily be confused.
    js(QStringLiteral("document.getElementById('para').setAttribute('zunds-onclick', 'go()');"
                      "document.getElementById('para').setAttribute('data-t', 'a &lt; b'); 1"));
    ASSERT_TRUE(select(QStringLiteral("para")));
    auto *attrs = panel<CustomAttrPanel>();
    auto *table = control<QListWidget>(attrs, "customAttributeTableView");
    ASSERT_TRUE(waitUntil([&] { return table->count() == 2; }));
    // The stored name is zunds-onclick, but the list shows it without the prefix. The panel
    // therefore has to translate the name back when it compares or saves.
    EXPECT_EQ(table->item(0)->text(), QStringLiteral("onclick = \"go()\""));
    // Saving the shown name and value unchanged sends nothing.
    for (int row = 0; row < 2; ++row) {
        // editAttribute loads the row into the name and value fields, which are then handed back
        // untouched. Row 0 tests the prefixed name and row 1 the value with an entity; comparing
        // either with the wrong form would look like an edit.
        attrs->editAttribute(row);
        attrs->saveAttribute(control<QLineEdit>(attrs, "customAttrNameField")->text(),
                             control<QLineEdit>(attrs, "customAttrValueField")->text());
    }
    // A changed value of the protected name reaches the stored attribute.
    attrs->editAttribute(0);
    attrs->saveAttribute(QStringLiteral("onclick"), QStringLiteral("stop()"));
    ASSERT_TRUE(waitUntil([&] { return js("document.getElementById('para').getAttribute('zunds-onclick')").toString() == QLatin1String("stop()"); }));
    // This total also covers the two saves above: they must have added 0 each for the single real
    // change to bring it to 1.
    EXPECT_EQ(count("window.__changes"), 1);
    // A name the element already has is refused.
    js(QStringLiteral("window.__alerts = []; var a = Zunds.alert; Zunds.alert = function(n){ window.__alerts.push(n); };"
                      " ACDA('data-t', 'x'); window.__alerts.join(',')"));
    // The page's alert function was replaced by one that records the alert's name, and ACDA was
    // called straight in the page, past the panel. Exactly one entry means the page itself refused
    // the second data-t.
    EXPECT_EQ(js("window.__alerts.join(',')").toString(), QStringLiteral("blockCustomAttribute"));
    // The refusal must also leave the old value in place, not overwrite it with x.
    EXPECT_EQ(js("document.getElementById('para').getAttribute('data-t')").toString(), QStringLiteral("a &lt; b"));
}

// Typing a name the editor reserves shows the warning and Save refuses it;
// an ordinary name is added.
TEST_F(LayoutRoad, ReservedAttributeNamesTypedInThePopoverAreRefused)
{
    ASSERT_TRUE(select(QStringLiteral("para")));
    auto *attrs = panel<CustomAttrPanel>();
    auto *add = control<QPushButton>(attrs, "addCustomAttrBtn");
    ASSERT_NE(add, nullptr);
    // The section opens from its title bar, as a user opens it.
    collapseSectionView *view = bar->sectionView(SidebarSection::CustomAttr);
    ASSERT_TRUE(view && view->minimizeBtn());
    // A collapsed section squeezes its content to height 0, so the button's height tells whether
    // the section is closed.
    const bool wasCollapsed = add->height() == 0;
    // Opening the section is remembered in the preferences, which outlive this window. The guard
    // writes the closed state back even when an assertion leaves the test early, and does so only
    // if the section was closed at the start.
    const auto collapseAgain = qScopeGuard([&] {
        if (wasCollapsed)
            Preferences().setValue(sectionRow(SidebarSection::CustomAttr).collapseKey, false);
    });
    if (wasCollapsed)
        QTest::mouseClick(view->minimizeBtn(), Qt::LeftButton);
    // Waits for the height and for the end of the animation. While the section is still sliding
    // open the button moves, and a click could land beside it.
    ASSERT_TRUE(waitUntil([&] { return add->height() > 0 && !view->findChild<QVariantAnimation *>(); }));
    QTest::mouseClick(add, Qt::LeftButton);
    auto *name = control<QLineEdit>(attrs, "customAttrNameField");
    auto *value = control<QLineEdit>(attrs, "customAttrValueField");
    auto *warning = control<QWidget>(attrs, "customAttrWarningView");
    auto *save = control<QPushButton>(attrs, "saveCustomAttrBtn");
    ASSERT_TRUE(name && value && warning && save);
    // Visible and not just present: the fields can be found as children before the popover opens,
    // while typing needs them on screen.
    ASSERT_TRUE(name->isVisible());
    EXPECT_FALSE(warning->isVisible());

    // The cases mark the borders of the name check. " Data-Page" shows that a leading space and
    // capitals make no difference, while data-pages and hrefx show that a longer name is not
    // caught merely for starting with a reserved one. onclick is allowed because the page stores
    // it under its own prefix.
    const struct
    {
        const char *typed;
        bool reserved;
    } cases[] = {{"src", true}, {" Data-Page", true}, {"data-lightbox", true}, {"onclick", false},
                 {"data-pages", false}, {"hrefx", false}};
    // All names go through the same open popover, so a case also has to clear what the one before
    // it left: onclick follows data-lightbox and must make the warning disappear and enable Save
    // again.
    for (const auto &c : cases) {
        name->clear();
        QTest::keyClicks(name, QString::fromLatin1(c.typed));
        EXPECT_EQ(warning->isVisible(), c.reserved) << c.typed;
        EXPECT_EQ(save->isEnabled(), !c.reserved) << c.typed;
    }
    EXPECT_EQ(control<QLabel>(attrs, "customAttrWarningView")->text(), QStringLiteral("This is a reserved attribute."));

    // Return in the value field does not add a reserved name either.
    name->clear();
    QTest::keyClicks(name, QStringLiteral("href"));
    QTest::keyClicks(value, QStringLiteral("https://x.test"));
    // Return is a second way to save, besides the button. The disabled button alone would not stop
    // it, so the same refusal is tested here through the field.
    QTest::keyClick(value, Qt::Key_Return);
    EXPECT_EQ(count("window.__edits"), 0);
    EXPECT_FALSE(js("document.getElementById('para').hasAttribute('href')").toBool());

    name->clear();
    QTest::keyClicks(name, QStringLiteral("data-note"));
    EXPECT_FALSE(warning->isVisible());
    // Only the name was retyped. The value field still holds what was typed before the refused
    // attempt, and the check below expects that value under the new name, so a refusal must keep
    // the popover's input.
    QTest::keyClick(value, Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return js("document.getElementById('para').getAttribute('data-note')").toString() == "https://x.test"; }));
    EXPECT_FALSE(js("document.getElementById('para').hasAttribute('href')").toBool());
}

// Checks the agreement between the two sides: the function names and menu values used in C++ have
// to exist in the page's script. A name that is missing there would otherwise show up only when
// someone used that control.
TEST_F(LayoutRoad, EveryFunctionAndMenuValueThePanelsSendIsOneThePageHandles)
{
    // This list is kept by hand; a function that a panel newly sends has to be added here to be
    // covered.
    const QStringList functions = {
        "setZundPadding", "setZundWidth", "setZundDivider", "clearZundImage", "setZundVideoBG", "setZundBGStyle",
        "setZundTexture", "setZundParallax", "setZundSticky", "toggleAdditionalZundContentArea", "setZundEdgeType",
        "setZundEdgeColor", "toggleEdgeFlip", "setDividerSize", "SCCCS", "processDividerSize",
        "processDividerSliderEditEnd", "setZundWrapperTagType", "assignGlobalID", "setNumberOfColumns", "SRCP",
        "setRowAlign", "setColumnWidth", "setColumnOffset", "setColumnOrder", "setColumnVerticalAlign",
        "setColumnContentAlign", "setRandomiseSettings", "setObjectVisibility", "setAlignWithClass",
        "setObjAlignment", "SCOS", "setBtnWidth", "setObjSpacing", "setObjSize", "setClassicDividerStyle", "ACDA",
        "ECDA", "RCDA", "STTD", "sidebarFieldDataChanged", "AAL"};
    for (const QString &name : functions) {
        // AAL is the one name let through without being listed among EditorCall's functions. It
        // still has to be a function in the page, which the next check covers.
        EXPECT_TRUE(EditorCall::functionNames().contains(name) || name == QLatin1String("AAL")) << name.toStdString();
        EXPECT_EQ(js(QStringLiteral("typeof window['%1']").arg(name)).toString(), QStringLiteral("function"))
            << name.toStdString();
    }

    ASSERT_TRUE(select(QStringLiteral("hero")));
    auto classes = [&] { return js("document.getElementById('hero').className").toString(); };
    // Points the page's TIO at the section and runs the call's script directly, without going
    // through the selection. The section is looked up again on each run, which matters once a
    // change of tag has replaced the element. The bare 1 after the placeholder means the call's
    // script must bring its own closing separator.
    auto run = [&](const EditorCall &call) { js(QStringLiteral("TIO = $('#hero'); %1 1").arg(call.script())); };
    // These three menus have items whose value is one or more class names, so one loop can test
    // them: send the value, then look for its classes on the section.
    for (const char *outlet : {"zundPaddingBtn", "zundBgStyleBtn", "zundTextureBtn"}) {
        const QString function = QString::fromLatin1(outlet) == QLatin1String("zundPaddingBtn")   ? "setZundPadding"
                                 : QString::fromLatin1(outlet) == QLatin1String("zundBgStyleBtn") ? "setZundBGStyle"
                                                                                                   : "setZundTexture";
        for (const PresetItem &item : presetMenu(QString::fromLatin1(outlet))->items) {
            // An item without a value is sent as an empty string. It has no class names to look
            // for, so for such an item the inner loop does nothing.
            const QString value = item.value.value_or(QString());
            EditorCall call(function);
            call.text(value);
            // setZundPadding takes a second argument, a flag, that the other two functions do not.
            if (function == QLatin1String("setZundPadding"))
                call.flag(false);
            run(call);
            // A value such as "a b" is checked as two classes, each against whole names from the
            // class list. A plain substring search would accept zund wherever zund-md is present.
            for (const QString &token : value.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                EXPECT_TRUE(classes().split(QLatin1Char(' ')).contains(token)) << outlet << " " << token.toStdString();
        }
    }
    // Dividers are sent by the item's tag, written as text, and not by a class name. The section
    // is examined only after the whole menu has run.
    for (const PresetItem &item : presetMenu(QStringLiteral("zundDividersBtn"))->items)
        run(EditorCall(QStringLiteral("setZundDivider")).text(QString::number(item.tag)));
    EXPECT_TRUE(classes().split(' ').filter(QStringLiteral("zund-divider")).isEmpty()); // the last item is "None"
    auto *edge = control<QComboBox>(panel<EdgePanel>(), "edgeTypeBtn");
    EXPECT_TRUE(edge->itemIcon(0).isNull()); // "None" has no picture; every shape has its own
    for (int i = 1; i < edge->count(); ++i) {
        EXPECT_FALSE(edge->itemIcon(i).isNull()) << edge->itemData(i).toString().toStdString();
        // The integer chooses the edge: 1 is the bottom one, which is why the shape is then read
        // from .zund-edge-bottom.
        run(EditorCall(QStringLiteral("setZundEdgeType")).text(edge->itemData(i).toString()).integer(1));
        EXPECT_EQ(js("$('#hero > .zund-edge-bottom').attr('data-edge-type')").toString(), edge->itemData(i).toString());
    }
    auto *tags = control<QComboBox>(panel<WrapperTagPanel>(), "wrapperTypeBtn");
    // A DOM element cannot change its tag name, so each choice puts a new element in place of the
    // old one. The id has to move along with it, or the lookups of hero would stop working.
    for (int i = tags->count() - 1; i >= 0; --i) {
        run(EditorCall(QStringLiteral("setZundWrapperTagType")).text(tags->itemData(i).toString()));
        const QString tag = tags->itemData(i).toString();
        // "none" does not remove the container, it turns it into a plain div.
        EXPECT_EQ(js("document.getElementById('hero').tagName.toLowerCase()").toString(),
                  tag == QLatin1String("none") ? QStringLiteral("div") : tag);
    }
    for (const QString &placement : tooltipPlacements()) {
        js(QStringLiteral("TIO = $('#para'); %1 1").arg(EditorCall(QStringLiteral("STTD")).text(placement).script()));
        // For "none" the attribute is removed; getAttribute then gives null, which String() turns
        // into the text "null" that is compared here.
        EXPECT_EQ(js("String(document.getElementById('para').getAttribute('data-bs-placement'))").toString(),
                  placement == QLatin1String("none") ? QStringLiteral("null") : placement);
    }
    // Unknown values change nothing.
    const int before = count("window.__changes");
    // Calls the page functions directly with values no menu offers, such as the tag script or
    // divider 9, because the page has to turn them down on its own. The evidence is the change
    // counter, which must stand where it stood before.
    js(QStringLiteral("TIO = $('#hero'); setZundPadding('zund-evil', false); setZundTexture('x'); setZundEdgeType('bogus',0);"
                      "setZundWrapperTagType('script'); setZundDivider('9'); TIO = $('#para');"
                      "setObjSpacing('x','t','1',0,0); setObjSize('w','w-lg-33','-lg',0); STTD('middle'); 1"));
    EXPECT_EQ(count("window.__changes"), before);
}

namespace {

// A page between both global areas: a section at the top, two on the page.
QString writeGlobalAreaSite(const QTemporaryDir &dir)
{
    ProjectState state;
    state.projectID = QStringLiteral("GLOBALF1");
    // The placeholder occurs twice and a single arg() fills both, so a section carries its id as
    // its text too: the section first reads "first".
    auto zund = [](const char *id) {
        return QStringLiteral("<section id=\"%1\" class=\"zund\"><div class=\"container\"><p>%1</p></div></section>")
            .arg(QLatin1String(id));
    };
    // The footer area starts empty, so a move into it also tests an area with no neighbours. The
    // areas are siblings of the page, with the footer last in the markup, which the check of the
    // saved file depends on.
    state.zundData = QStringLiteral("<div id=\"pc-nav\" class=\"global-area\">") + zund("top") +
                     QStringLiteral("</div><div class=\"page\" id=\"pc-1\" data-page-id=\"1\">") + zund("first") +
                     zund("second") + QStringLiteral("</div><div id=\"pc-footer\" class=\"global-area\"></div>");
    return writeInspectorProject(dir, QStringLiteral("global.zund"), state);
}

// Set up like the layout fixture, but on a project with global areas and with a selection that
// also looks at where the section lives.
class GlobalAreaRoad : public ::testing::Test
{
public:
    void SetUp() override
    {
        path = writeGlobalAreaSite(dir);
        ASSERT_NE(bar = openInspectorWindow(window, prompter, path), nullptr);
    }
    QVariant js(const QString &script) { return evaluateNow(*window.WKwebCanvas(), script); }
    // The ids of the sections in an area, in order.
    QString sectionsIn(const char *area)
    {
        // Takes only the direct children of the area and joins their ids in document order, for
        // example "first,second". An empty area gives an empty string, so one comparison covers
        // both content and order.
        return js(QStringLiteral("$('#%1').children('.zund').map(function(){ return this.id; }).get().join(',')")
                      .arg(QLatin1String(area)))
            .toString();
    }
    bool select(const char *id, bool inGlobalArea)
    {
        js(QStringLiteral("Zunds.selection.select(document.getElementById('%1')); ''").arg(QLatin1String(id)));
        // Waits for the id and the global flag together. After a move the id is the same as
        // before, and the id alone would accept a report that still describes the old place.
        return waitUntil([&] {
            const QVariantMap s = bar->model().selection();
            return s.value(QStringLiteral("id")).toString() == QLatin1String(id) &&
                   s.value(QStringLiteral("global")).toBool() == inGlobalArea;
        });
    }
    bool run(const char *action, const QString &area = QString())
    {
        // Builds the menu item by hand and gives it to the same dispatcher the canvas's context
        // menu uses. The area travels as the represented object and stays empty for the move back
        // to the page, which needs none.
        ContextMenuItem item;
        item.action = QString::fromLatin1(action);
        item.representedObject = area;
        return canvasActions(window.document()).menuActions->run(item);
    }

    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = nullptr;
};

} // namespace

TEST_F(GlobalAreaRoad, ASectionMovesIntoTheBottomAreaAsOneStepIsSavedAndUndone)
{
    ASSERT_TRUE(select("second", false));
    UndoHistory *history = canvasActions(window.document()).undo->undoManager();
    // Remembers the count so that the test asks for one step more, without assuming that the
    // history is empty after loading and selecting.
    const int steps = history->undoCount();
    ASSERT_TRUE(run("moveZundToGlobalArea", QStringLiteral("footer")));
    ASSERT_TRUE(waitUntil([&] { return sectionsIn("pc-footer") == QLatin1String("second"); }));
    EXPECT_EQ(sectionsIn("pc-1"), QStringLiteral("first"));
    // The section stays selected and now reads as global.
    ASSERT_TRUE(waitUntil([&] { return bar->model().selection().value(QStringLiteral("global")).toBool(); }));
    // The undo step is waited for separately, since the section being in its new place does not
    // yet prove that the step has been recorded.
    ASSERT_TRUE(waitUntil([&] { return history->undoCount() == steps + 1; }));
    EXPECT_EQ(js(QStringLiteral("window.__edits")).toInt(), 1);
    EXPECT_TRUE(window.windowTitle().contains(QStringLiteral(" - Edited")));

    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    ProjectState saved;
    ASSERT_TRUE(readTestProject(path, saved));
    const QString markup = unescapeScriptLiteral(saved.zundData);
    const qsizetype footer = markup.indexOf(QStringLiteral("id=\"pc-footer\""));
    // Without this check a missing footer would go unnoticed: indexOf would give -1, and the
    // position of the section would be greater than that in any case.
    ASSERT_GE(footer, 0) << markup.toStdString();
    // The footer area is the last element in the markup, so a section that stands after its id
    // stands inside it.
    EXPECT_GT(markup.indexOf(QStringLiteral("id=\"second\"")), footer) << markup.toStdString();

    QApplication::setActiveWindow(&window);
    window.WKwebCanvas()->setFocus();
    CanvasActionWidgets *actions = CanvasActionWidgets::of(window);
    ASSERT_TRUE(waitUntil([&] { return actions->editCommandsUseHistory(); }, 5000));
    actions->undo();
    // Undo has to restore the place as well as the parent: second comes back after first.
    ASSERT_TRUE(waitUntil([&] { return sectionsIn("pc-1") == QLatin1String("first,second"); }));
    EXPECT_EQ(sectionsIn("pc-footer"), QString());
}

TEST_F(GlobalAreaRoad, SectionsMoveBetweenTheAreasOnTheirOwnSideOnly)
{
    // The top area's section comes back at the top of the page.
    ASSERT_TRUE(select("top", true));
    ASSERT_TRUE(run("moveZundToDynamicArea"));
    // The order is the point here. A section leaving the top area lands before the page's own
    // sections, not at their end.
    ASSERT_TRUE(waitUntil([&] { return sectionsIn("pc-1") == QLatin1String("top,first,second"); }));
    EXPECT_EQ(sectionsIn("pc-nav"), QString());

    // A page section goes to the page's side of the top area.
    ASSERT_TRUE(select("first", false));
    ASSERT_TRUE(run("moveZundToGlobalArea", QStringLiteral("nav")));
    ASSERT_TRUE(waitUntil([&] { return sectionsIn("pc-nav") == QLatin1String("first"); }));
    // The count is taken after the two valid moves, so the attempts that follow can be shown to
    // add nothing.
    const int edits = js(QStringLiteral("window.__edits")).toInt();

    // Unknown areas and sections already global change nothing.
    ASSERT_TRUE(select("second", false));
    // The result is ignored on purpose, as the test looks at the page instead. pc-1 is an element
    // that exists but is the page, not one of the two areas.
    run("moveZundToGlobalArea", QStringLiteral("pc-1"));
    // Goes past the menu to the page functions, with a page section selected: one call names an
    // unknown area, the other asks to move a section to the page that is already there.
    js(QStringLiteral("moveZundToGlobalArea('doc-root'); moveZundToDynamicArea(); ''"));
    ASSERT_TRUE(select("first", true));
    // The section first now sits in the top area. Asking for the footer must not carry it from one
    // global area to the other.
    js(QStringLiteral("moveZundToGlobalArea('footer'); ''"));
    EXPECT_EQ(sectionsIn("pc-nav"), QStringLiteral("first"));
    EXPECT_EQ(sectionsIn("pc-1"), QStringLiteral("top,second"));
    EXPECT_EQ(js(QStringLiteral("window.__edits")).toInt(), edits);
}

TEST_F(GlobalAreaRoad, TheSectionsImageWellAsksForItsBackgroundImage)
{
    // The page's AAL is replaced by a counter, so the click on the image well is only counted and
    // whatever AAL normally does is left out of the test.
    js(QStringLiteral("window.__asked = 0; window.AAL = function(){ window.__asked++; }; ''"));
    ASSERT_TRUE(select("first", false));
    auto *section = bar->findChild<SectionPanel *>();
    ASSERT_NE(section, nullptr);
    appImageWell *well = section->imageWell();
    ASSERT_NE(well, nullptr);
    EXPECT_EQ(well->objectName(), QStringLiteral("zundBGImageView"));
    QTest::mouseClick(well, Qt::LeftButton, {}, QPoint(10, 10));
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("window.__asked")).toInt() == 1; }));
    EXPECT_EQ(js(QStringLiteral("String(ITO)")).toString(), QStringLiteral("3"));
}

// A section of a global area shows its Global ID: typing shows the Return
// hint, Return applies the identifier, and Return in the emptied field
// removes it.
TEST_F(GlobalAreaRoad, AGlobalSectionsIdentifierIsAppliedWithReturn)
{
    ASSERT_TRUE(select("top", true));
    // Paired with the last check of this test: the section of the sidebar is offered for a global
    // element and hidden for one of the page.
    EXPECT_FALSE(bar->model().isHidden(SidebarSection::Globals));
    auto *panel = bar->findChild<GlobalIDPanel *>();
    ASSERT_NE(panel, nullptr);
    auto *field = panel->findChild<QLineEdit *>(QStringLiteral("globalIDField"));
    auto *hint = panel->findChild<QLabel *>(QStringLiteral("globalIDReturnIcon"));
    ASSERT_TRUE(field && hint);
    EXPECT_EQ(field->text(), QString());
    // Uses isHidden and not isVisible because isHidden tells whether the hint itself was hidden.
    // isVisible would also be false when a parent is not on show, for instance in a collapsed
    // section.
    EXPECT_TRUE(hint->isHidden());
    QTest::keyClicks(field, QStringLiteral("top-bar"));
    EXPECT_FALSE(hint->isHidden());
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(hint->isHidden());
    // String() turns a missing attribute into the text "null", so one comparison can wait for the
    // identifier to appear and another for it to be gone.
    auto globalID = [&] { return js(QStringLiteral("String(document.getElementById('top').getAttribute('data-global-id'))")).toString(); };
    ASSERT_TRUE(waitUntil([&] { return globalID() == QLatin1String("top-bar"); }));
    ASSERT_TRUE(waitUntil([&] { return field->text() == QLatin1String("top-bar"); }));

    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    // Emptying the field removes nothing yet. The placeholder asks for Return, and only that key
    // press takes the attribute away.
    EXPECT_EQ(field->placeholderText(), inspectorText(QStringLiteral("Press return")));
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return globalID() == QLatin1String("null"); }));

    // A section of the page has none.
    ASSERT_TRUE(select("first", false));
    EXPECT_TRUE(bar->model().isHidden(SidebarSection::Globals));
}

// The edge controls by mouse: the Bottom segment picks the lower edge, the
// type chosen from its list draws that edge, and the flip boxes flip it.
TEST_F(LayoutRoad, EdgeControlsClickedShapeAndFlipTheChosenEdge)
{
    ASSERT_TRUE(select(QStringLiteral("hero")));
    auto *edges = panel<EdgePanel>();
    ASSERT_NE(edges, nullptr);
    auto *target = control<appSegmentedControl>(edges, "targetEdgeSeg");
    auto *type = control<QComboBox>(edges, "edgeTypeBtn");
    auto *flipX = control<QCheckBox>(edges, "flipXBtn");
    ASSERT_TRUE(target && type && flipX);
    // The edge is picked before the shape because a shape goes to whichever edge is chosen at that
    // moment.
    QTest::mouseClick(target, Qt::LeftButton, {}, target->segmentRect(1).center());
    EXPECT_EQ(target->selectedTag(), 1);

    // The list opens from the control and a click on an item chooses it.
    type->showPopup();
    QAbstractItemView *list = type->view();
    ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }));
    const QModelIndex waves = type->model()->index(type->findData(QStringLiteral("waves")), 0);
    // The item is scrolled into view first: the rectangle of an item outside the visible part lies
    // outside the viewport, and a click there would choose nothing. The rectangle is in viewport
    // coordinates, so the click goes to the viewport and not to the list.
    list->scrollTo(waves);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(waves).center());
    const char *bottom = "document.querySelector('#hero > .zund-edge-divider.zund-edge-bottom[data-edge-type=waves]')";
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("%1 !== null").arg(QLatin1String(bottom))).toBool(); }));
    // The top edge was the target until the segment was clicked, so its absence shows that the
    // shape went to the bottom edge alone.
    EXPECT_TRUE(js(QStringLiteral("document.querySelector('#hero > .zund-edge-divider.zund-edge-top') === null")).toBool());

    // The flip box becomes usable only after the panel knows the edge has a shape, and a disabled
    // box would ignore the click.
    ASSERT_TRUE(waitUntil([&] { return flipX->isEnabled(); }));
    // Aims a few pixels from the left, at the box itself. A check box reacts only on its indicator
    // and label, and the centre of a wide one may be neither.
    QTest::mouseClick(flipX, Qt::LeftButton, {}, QPoint(6, flipX->height() / 2));
    EXPECT_TRUE(waitUntil([&] {
        return js(QStringLiteral("%1.classList.contains('zund-divider-flip-x')").arg(QLatin1String(bottom))).toBool();
    }));
    // Two edits, one for the shape and one for the flip. Choosing the edge only changes what the
    // panel points to and must not count.
    EXPECT_EQ(count("window.__edits"), 2);
}

// The edge divider and container tag titles show whether the section holds a
// shape or a tag, after the fill and after a choice in their lists.
TEST_F(LayoutRoad, EdgeAndContainerTagTitlesSayWhetherTheSectionHoldsThem)
{
    auto marked = [&](SidebarSection section) { return bar->sectionView(section)->sectionTitle()->hasValues(); };
    // Opens the list and clicks the item that carries `data`.
    auto choose = [&](QComboBox *box, const char *data) {
        // Returns false when the list does not open, so the caller can stop the test at the line
        // of the choice; an assertion here would leave only the lambda.
        box->showPopup();
        QAbstractItemView *list = box->view();
        if (!waitUntil([&] { return list->isVisible(); }))
            return false;
        const QModelIndex item = box->model()->index(box->findData(QString::fromLatin1(data)), 0);
        list->scrollTo(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        return true;
    };
    ASSERT_TRUE(select(QStringLiteral("hero")));
    auto *type = control<QComboBox>(panel<EdgePanel>(), "edgeTypeBtn");
    auto *tag = control<QComboBox>(panel<WrapperTagPanel>(), "wrapperTypeBtn");
    ASSERT_TRUE(type && tag);
    EXPECT_FALSE(marked(SidebarSection::ZundEdge));
    EXPECT_TRUE(marked(SidebarSection::ZundWrapper)); // a <section> element

    ASSERT_TRUE(choose(type, "zigzag"));
    // Checked without waiting, unlike the page's own state on the next line: the title has to
    // follow the choice at once.
    EXPECT_TRUE(marked(SidebarSection::ZundEdge));
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("document.querySelector('#hero > .zund-edge-divider') !== null")).toBool(); }));
    // The size slider opens from its button; Tab on from the field closes it.
    const QString key = sectionRow(SidebarSection::ZundEdge).collapseKey;
    // The section is opened below, and that is remembered in the preferences, so the guard sets it
    // back to closed for the tests that run later.
    const auto collapseAgain = qScopeGuard([key] { Preferences().setValue(key, false); });
    QTest::mouseClick(bar->sectionView(SidebarSection::ZundEdge)->minimizeBtn(), Qt::LeftButton);
    auto *sliderButton = control<QPushButton>(panel<EdgePanel>(), "widthFieldSliderBtn");
    auto *slider = control<QWidget>(panel<EdgePanel>(), "fieldSlider");
    auto *width = control<QLineEdit>(panel<EdgePanel>(), "edgeWidthField");
    ASSERT_TRUE(sliderButton && slider && width);
    ASSERT_TRUE(waitUntil([&] {
        return sliderButton->isEnabled() && sliderButton->height() > 0 &&
               !bar->sectionView(SidebarSection::ZundEdge)->findChild<QVariantAnimation *>();
    }));
    QTest::mouseClick(sliderButton, Qt::LeftButton);
    EXPECT_FALSE(slider->isHidden());
    // Tab leaves the width field, and the slider that belongs to the field has to close with it.
    QTest::keyClick(width, Qt::Key_Tab);
    EXPECT_TRUE(slider->isHidden());
    // Going to another element and back makes the panel fill itself again from the page. The mark
    // checked next therefore comes from the element's content and not from the earlier choice.
    ASSERT_TRUE(select(QStringLiteral("para")));
    ASSERT_TRUE(select(QStringLiteral("hero")));
    EXPECT_TRUE(marked(SidebarSection::ZundEdge));
    ASSERT_TRUE(choose(type, "none"));
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("document.querySelector('#hero > .zund-edge-divider') === null")).toBool(); }));
    EXPECT_TRUE(waitUntil([&] { return !marked(SidebarSection::ZundEdge); }));

    ASSERT_TRUE(choose(tag, "none"));
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("document.getElementById('hero').tagName")).toString() == "DIV"; }));
    EXPECT_TRUE(waitUntil([&] { return !marked(SidebarSection::ZundWrapper); }));
    ASSERT_TRUE(choose(tag, "header"));
    EXPECT_TRUE(marked(SidebarSection::ZundWrapper));
    EXPECT_TRUE(waitUntil([&] { return js(QStringLiteral("document.getElementById('hero').tagName")).toString() == "HEADER"; }));
}

// The size slider's arrow keys and a click on its track write the field and
// the divider as a drag does, each one step of its own.
TEST_F(LayoutRoad, EdgeSizeSliderKeysAndTrackClicksReachTheDivider)
{
    const QString key = sectionRow(SidebarSection::ZundEdge).collapseKey;
    const auto collapseAgain = qScopeGuard([key] { Preferences().setValue(key, false); });
    ASSERT_TRUE(select(QStringLiteral("hero")));
    auto *type = control<QComboBox>(panel<EdgePanel>(), "edgeTypeBtn");
    ASSERT_TRUE(type);
    type->showPopup();
    QAbstractItemView *list = type->view();
    ASSERT_TRUE(waitUntil([&] { return list->isVisible(); }));
    const QModelIndex zigzag = type->model()->index(type->findData(QStringLiteral("zigzag")), 0);
    list->scrollTo(zigzag);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(zigzag).center());
    ASSERT_TRUE(waitUntil([&] { return js(QStringLiteral("document.querySelector('#hero > .zund-edge-divider') !== null")).toBool(); }));

    QTest::mouseClick(bar->sectionView(SidebarSection::ZundEdge)->minimizeBtn(), Qt::LeftButton);
    auto *sliderButton = control<QPushButton>(panel<EdgePanel>(), "heightFieldSliderBtn");
    auto *slider = control<QSlider>(panel<EdgePanel>(), "fieldSlider");
    auto *height = control<QLineEdit>(panel<EdgePanel>(), "edgeHeightField");
    ASSERT_TRUE(sliderButton && slider && height);
    ASSERT_TRUE(waitUntil([&] {
        return sliderButton->isEnabled() && sliderButton->height() > 0 &&
               !bar->sectionView(SidebarSection::ZundEdge)->findChild<QVariantAnimation *>();
    }));
    // Records each size the page is told, as property=value, and then passes the call on with the
    // same receiver and arguments, so the divider still changes as usual.
    js(QStringLiteral("window.__sizes = []; (function () { var v = Zunds.classes.valueChanged;"
                      " Zunds.classes.valueChanged = function (c, p, value) { window.__sizes.push(p + '=' + value);"
                      " return v.apply(this, arguments); }; })(); 1"));
    // Choosing the shape was already an edit, so the steps below are counted from here.
    const int editsBefore = count("window.__edits");
    QTest::mouseClick(sliderButton, Qt::LeftButton);
    ASSERT_FALSE(slider->isHidden());
    const int start = slider->value();
    EXPECT_EQ(count("window.__edits"), editsBefore); // opening the slider is no edit

    QTest::keyClick(slider, Qt::Key_Right);
    // One key press moves the slider by one: from 100, say, the field would read 101px.
    const QString stepped = QString::number(start + 1) + QStringLiteral("px");
    EXPECT_EQ(height->text(), stepped);
    // Compares the whole record and not just its end, so the key press must have written the
    // height exactly once.
    EXPECT_TRUE(waitUntil([&] { return js(QStringLiteral("window.__sizes.join(',')")).toString() == QStringLiteral("height=") + stepped; }));
    EXPECT_TRUE(waitUntil([&] { return count("window.__edits") == editsBefore + 1; }));

    // A click near the track's far end moves the slider up and writes too.
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 3, slider->height() / 2));
    // The key press already took the slider to start + 1, so only a larger value shows that the
    // click on the track moved it.
    ASSERT_GT(slider->value(), start + 1);
    const QString clicked = QString::number(slider->value()) + QStringLiteral("px");
    EXPECT_EQ(height->text(), clicked);
    // Looks at the last entry only, because the record still holds the one from the key press. The
    // edit counter below keeps the click to a single step.
    EXPECT_TRUE(waitUntil([&] { return js(QStringLiteral("window.__sizes[window.__sizes.length - 1]")).toString() == QStringLiteral("height=") + clicked; }));
    EXPECT_TRUE(waitUntil([&] { return count("window.__edits") == editsBefore + 2; }));
}

// The visibility segments by mouse: Alt+click keeps only the clicked
// breakpoint, Ctrl+click it and the smaller ones, and the fifth segment
// drives all four.
TEST_F(LayoutRoad, VisibilityClicksShowTheElementAtTheChosenBreakpoints)
{
    ASSERT_TRUE(select(QStringLiteral("para")));
    const QList<QToolButton *> segments = bar->visibilitySegments();
    ASSERT_EQ(segments.size(), 5);
    // Describes the element as four digits in the order desktop, tablet, mobile, mobile-small,
    // where 1 means hidden. "1011" is an element shown on tablets only.
    auto hidden = [&] {
        return js(QStringLiteral("['desktop','tablet','mobile','mobile-small'].map(function (b) {"
                                 " return document.getElementById('para').classList.contains('zunds-hide-' + b) ? 1 : 0;"
                                 " }).join('')"))
            .toString();
    };
    EXPECT_EQ(hidden(), QStringLiteral("0000"));
    // Alt+click on segment 1 leaves the tablet as the only 0 among the four digits.
    QTest::mouseClick(segments.at(1), Qt::LeftButton, Qt::AltModifier);
    ASSERT_TRUE(waitUntil([&] { return hidden() == QLatin1String("1011"); })) << hidden().toStdString();
    // Segment 2 is mobile, so with Ctrl both mobile and mobile-small are shown and the two larger
    // ones hidden: "1100". The earlier choice of the tablet is replaced, not added to.
    QTest::mouseClick(segments.at(2), Qt::LeftButton, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return hidden() == QLatin1String("1100"); })) << hidden().toStdString();
    // A checked segment means shown, the opposite of the digits above: segments 2 and 3 are on
    // while 0 and 1 are off.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(segments.at(i)->isChecked(), i >= 2) << i;
    // The fifth segment turned on shows every breakpoint again.
    if (segments.at(4)->isChecked())
        QTest::mouseClick(segments.at(4), Qt::LeftButton);
    QTest::mouseClick(segments.at(4), Qt::LeftButton);
    ASSERT_TRUE(segments.at(4)->isChecked());
    EXPECT_TRUE(waitUntil([&] { return hidden() == QLatin1String("0000"); })) << hidden().toStdString();
}

// Linked padding: with the padding lock on, a step on one side goes to all
// four sides of the element and the other padding controls follow; the
// margin controls stay as they were.
TEST_F(LayoutRoad, LinkedPaddingSidesTakeOneStepTogether)
{
    const QString key = sectionRow(SidebarSection::Margin).collapseKey;
    // The link flag is static and shared beyond this panel, so it is reset together with the
    // section's closed state; otherwise later tests would find their padding sides linked.
    const auto collapseAgain = qScopeGuard([key] {
        Preferences().setValue(key, false);
        MarginPanel::paddingSidesLinked() = false;
    });
    ASSERT_TRUE(select(QStringLiteral("para")));
    collapseSectionView *view = bar->sectionView(SidebarSection::Margin);
    auto *margins = panel<MarginPanel>();
    auto *lock = control<QToolButton>(margins, "paddingLockBtn");
    auto *top = control<appSegmentedControl>(margins, "paddingTopSeg");
    ASSERT_TRUE(view && lock && top);
    // Clicks the title's button only if the section is closed, since the same click would close an
    // open one.
    if (lock->height() <= 0)
        QTest::mouseClick(view->minimizeBtn(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return lock->height() > 0 && !view->findChild<QVariantAnimation *>(); }));
    QTest::mouseClick(lock, Qt::LeftButton);
    ASSERT_TRUE(MarginPanel::paddingSidesLinked());
    QTest::mouseClick(top, Qt::LeftButton, {}, top->segmentRect(4).center()); // step 3
    // The other three controls have to follow immediately, which is why they are read without
    // waiting for the page.
    for (const char *name : {"paddingBottomSeg", "paddingLeftSeg", "paddingRightSeg"})
        EXPECT_EQ(control<appSegmentedControl>(margins, name)->selectedSegment(), 4) << name;
    EXPECT_EQ(control<appSegmentedControl>(margins, "topSeg")->selectedSegment(), 0);
    // Accepts the class with or without a breakpoint, pt-3 as well as pt-lg-3, but only as a whole
    // name, so pt-30 would not count. Bootstrap names the left and right sides s and e, for start
    // and end. All four sides must match.
    ASSERT_TRUE(waitUntil([&] {
        return js(QStringLiteral("['t','b','s','e'].every(function (s) { return new RegExp('(^| )p' + s + '(-[a-z]+)?-3( |$)')"
                                 ".test(document.getElementById('para').className); })"))
            .toBool();
    })) << js(QStringLiteral("document.getElementById('para').className")).toString().toStdString();
    // The margin controls staying put is not enough; the element itself must not have gained a
    // margin class on any side either.
    EXPECT_FALSE(js(QStringLiteral("/(^| )m[tbse]/.test(document.getElementById('para').className)")).toBool());
}
