// The container, button, link, icon, list and card panels on the real
// window, engine and editor page: a click shows the element's panel with its
// values, a control changes the element with one change and one undo step,
// the file keeps it and Undo takes it back.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/document/canvasactions.h"
#include "app/document/projectfiles.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasactions.h"
#include "canvas/undo/canvasundo.h"
#include "classes/classsystemhooks.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "inspector/panels/ui/elementscardpanels.h"
#include "inspector/panels/ui/elementscontainerpanels.h"
#include "inspector/panels/ui/elementsiconpanels.h"
#include "inspector/panels/ui/elementslinkpanels.h"
#include "inspector/panels/ui/elementslistpanels.h"
#include "inspector/ui/sidebar.h"
#include "pages/ui/menumanagerwindow.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "model/text/scriptliteral.h"
#include "fonts/icons/iconlibrary.h"
#include "fonts/icons/ui/iconmanager.h"
#include "inspectorsite.h"
#include "support/scriptedprompter.h"
#include "support/testprojects.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QMimeData>
#include <QUrl>
#include <QFile>
#include <QDropEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// One element for each panel the tests open, found by id. The accordion starts with its first item
// open and its second closed, and neither the link nor the list carries a class, so a class or
// icon that turns up later comes from the panel.
const QString kElementsMarkup = QStringLiteral(
    "<a id=\"go\" class=\"btn flat\" href=\"#\">Go now</a>"
    "<a id=\"more\" href=\"#\">Read more</a>"
    "<div id=\"stack\" class=\"stacked-container\"><p>One</p></div>"
    "<div id=\"acc\" class=\"accordion\">"
    "<div class=\"accordion-item\"><button class=\"accordion-button\" data-bs-target=\"#c1\">A</button>"
    "<div id=\"c1\" class=\"accordion-collapse collapse show\">One</div></div>"
    "<div class=\"accordion-item\"><button class=\"accordion-button collapsed\" data-bs-target=\"#c2\">B</button>"
    "<div id=\"c2\" class=\"accordion-collapse collapse\">Two</div></div></div>"
    "<div id=\"card\" class=\"card\"><div class=\"card-body\">Card text</div></div>"
    "<div id=\"note\" class=\"alert alert-primary\">Heads up</div>"
    "<ul id=\"menu\"><li>One</li><li>Two</li></ul>"
    "<svg id=\"star\" width=\"40\" height=\"40\" viewBox=\"0 0 10 10\"><rect width=\"10\" height=\"10\"/></svg>");

// Each test gets a fresh project folder, window and page, so the page's edit counters start from
// zero. The members are public because the row lambdas below reach them through an ElementsRoad
// reference, which protected access would refuse.
class ElementsRoad : public ::testing::Test
{
public:
    // A failed assertion here ends the test before its body runs, so the tests use bar and
    // canvas() without checking them again.
    void SetUp() override
    {
        // The project is written before the window opens it, and the path is kept so that a test
        // can read the saved file back from disk.
        path = writeInspectorSite(dir, QStringLiteral("elements.zund"), QStringLiteral("ELEMFIX1"), kElementsMarkup);
        ASSERT_NE(bar = openInspectorWindow(window, prompter, path), nullptr);
    }
    WebCanvasView &canvas() { return *window.WKwebCanvas(); }
    // Runs a page expression and reads its result as a whole number; a result that does not
    // convert reads as 0.
    int pageCount(const char *script) { return evaluateNow(canvas(), QString::fromLatin1(script)).toInt(); }
    // Types a count into the field: its Set button shows, and a click on it
    // applies the count and hides it again.
    bool typeCountAndSet(QLineEdit *count, QPushButton *set, const QString &text)
    {
        // Selecting the old text first makes the typed digits replace it: "3" typed over "2" gives
        // 3, not 23.
        count->setFocus();
        count->selectAll();
        QTest::keyClicks(count, text);
        // isHidden() looks at the button's own state, not at its ancestors', so a collapsed
        // section does not count as a hidden button.
        if (set->isHidden())
            return false;
        QTest::mouseClick(set, Qt::LeftButton);
        // The button hides as part of the click, but the page may change later, so callers still
        // wait for the new item count.
        return set->isHidden();
    }
    QString js(const QString &script) { return evaluateNow(canvas(), script).toString(); }
    // An element without a class attribute gives the text "null", not an empty string. The id goes
    // into the script unescaped, so it must not contain a quote.
    QString classes(const char *id)
    {
        return js(QStringLiteral("String(document.getElementById('%1').getAttribute('class'))").arg(QLatin1String(id)));
    }
    // Selects an element as a click on the canvas does and waits for its panel.
    bool select(const char *id, const char *title)
    {
        // The closing '' makes the script's result a plain empty string, whatever the selection
        // call returns.
        js(QStringLiteral("Zunds.selection.select(document.getElementById('%1')); ''").arg(QLatin1String(id)));
        return waitUntil([&] { return bar->titleLabel()->text().contains(QLatin1String(title)); });
    }
    // Finds the first widget of type T, by object name if one is given, that belongs to the panel
    // now showing; null if there is none. Panels of other element kinds exist in the sidebar too,
    // so a plain findChild could return one that is hidden.
    template <typename T>
    T *shown(const char *name = nullptr)
    {
        // isVisibleTo(bar) ignores whether the sidebar itself is on screen. The window() test
        // leaves out widgets that sit in a window of their own, such as a pop-up.
        for (T *w : bar->findChildren<T *>(name ? QString::fromLatin1(name) : QString()))
            if (w->isVisibleTo(bar) && w->window() == &window)
                return w;
        return nullptr;
    }

    // Members are destroyed in reverse order: the window goes first, while the prompter it was
    // opened with and the folder holding its project still exist.
    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = nullptr;
};

} // namespace

// Follows one shape change all the way: panel to page, page back to panel, then to the file, and
// finally undone from the edit commands.
TEST_F(ElementsRoad, AButtonsShapeChangesIsSavedAndUndone)
{
    ASSERT_TRUE(select("go", "Button"));
    ButtonPanel *panel = shown<ButtonPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->findChild<QLineEdit *>(QStringLiteral("btnLabelField"))->text(), QStringLiteral("Go now"));
    EXPECT_EQ(panel->findChild<QComboBox *>(QStringLiteral("btnStyleBtn"))->currentIndex(), 0); // "flat"
    auto *shape = panel->findChild<appSegmentedControl *>(QStringLiteral("btnShapeSeg"));
    ASSERT_NE(shape, nullptr);
    // The button has no shape class yet, so the first segment is the selected one.
    EXPECT_EQ(shape->selectedTag(), 0);

    shape->clickSegment(2);
    // The click reaches the page asynchronously, so the class is waited for before the counters
    // are read.
    ASSERT_TRUE(waitUntil([&] { return classes("go").contains(QLatin1String("btn-sq")); }));
    // Both counters must stand at exactly 1; a click that was applied or reported twice would show
    // here.
    EXPECT_EQ(pageCount("window.__changes"), 1);
    EXPECT_EQ(pageCount("window.__edits"), 1);
    // The page reports the new value and the panel shows it.
    ASSERT_TRUE(waitUntil([&] { return shape->selectedTag() == 2; }));
    EXPECT_FALSE(window.document().changesSaved());

    // The save has to finish before the file is read, or the old contents would be compared.
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    ProjectState saved;
    // Reads into a fresh state from disk, so the check does not lean on what the window holds in
    // memory.
    ASSERT_TRUE(readTestProject(path, saved));
    // The page is stored as an escaped script literal, so it is unescaped before the search. The
    // new class follows the two the button already had.
    EXPECT_TRUE(unescapeScriptLiteral(saved.zundData).contains(QStringLiteral("btn flat btn-sq")));

    CanvasUndo *undo = canvasActions(window.document()).undo;
    // Saving must not clear the history: the shape change can still be undone after it.
    ASSERT_TRUE(undo->undoManager()->canUndo());
    // Undo is routed by focus, so the canvas gets it first, and the test waits until the edit
    // commands report that they work on the history before calling undo.
    QApplication::setActiveWindow(&window);
    canvas().setFocus();
    CanvasActionWidgets *actions = CanvasActionWidgets::of(window);
    ASSERT_TRUE(waitUntil([&] { return actions->editCommandsUseHistory(); }, 5000));
    actions->undo();
    ASSERT_TRUE(waitUntil([&] { return !classes("go").contains(QLatin1String("btn-sq")); }));
}

// Runs a table of panel actions on one page, one after another. Later rows build on earlier ones:
// the second accordion row opens the item that the first one added, so the order of the rows
// matters.
TEST_F(ElementsRoad, PanelSettersRoundTripThroughThePage)
{
    // Each row: select, act on the panel, the element changes with one step.
    struct Row
    {
        const char *id, *title;
        // An ASSERT inside act leaves just the lambda, not the test. The row then goes on to its
        // check, which fails as well if the control was never used.
        std::function<void(ElementsRoad &)> act;
        const char *check; // a page expression that becomes true
    };
    const Row rows[] = {
        {"stack", "Container",
         [](ElementsRoad &t) {
             // A section panel is filled even while its section is collapsed.
             auto *panel = t.bar->findChild<StackedPanel *>();
             // Found through bar and not through shown(), since a collapsed section's panel does
             // not count as visible.
             ASSERT_NE(panel, nullptr);
             panel->findChild<appSegmentedControl *>(QStringLiteral("vertAlignSeg"))->clickSegment(0);
         },
         "document.getElementById('stack').classList.contains('stacked-v-t')"},
        {"acc", "Container",
         [](ElementsRoad &t) {
             auto *panel = t.shown<ContainerPanel>();
             ASSERT_NE(panel, nullptr);
             auto *count = panel->findChild<QLineEdit *>(QStringLiteral("accordionItemCount"));
             ASSERT_EQ(count->text(), QStringLiteral("2"));
             // The entries for the items start at index 1, so index 1 is the first item, the one
             // marked "show" in the markup.
             EXPECT_EQ(panel->findChild<QComboBox *>(QStringLiteral("accordionOpenItemBtn"))->currentIndex(), 1);
             count->selectAll();
             QTest::keyClicks(count, QStringLiteral("3"));
             // Return applies the typed count.
             QTest::keyClick(count, Qt::Key_Return);
         },
         // The new item is a closed copy with ids of its own.
         "(function(){ var items = document.querySelectorAll('#acc > .accordion-item');"
         " return items.length === 3 && !items[2].querySelector('.show') &&"
         " items[2].querySelector('.accordion-collapse').id !== 'c2' &&"
         " items[2].querySelector('button').getAttribute('data-bs-target') ==="
         " '#' + items[2].querySelector('.accordion-collapse').id; })()"},
        {"acc", "Container",
         [](ElementsRoad &t) {
             auto *open = t.shown<ContainerPanel>()->findChild<QComboBox *>(QStringLiteral("accordionOpenItemBtn"));
             // Three items plus the entry ahead of them make four; this holds once the previous
             // row has added its item.
             ASSERT_EQ(open->count(), 4);
             // A combo box sends activated for a user's choice and not for setCurrentIndex, so the
             // signal is emitted by hand. Entry 3 is the third item, index 2 in the page's list,
             // and opening it closes c1.
             Q_EMIT open->activated(3);
         },
         "document.querySelectorAll('#acc .accordion-collapse')[2].classList.contains('show') &&"
         " !document.getElementById('c1').classList.contains('show')"},
        {"card", "Card",
         [](ElementsRoad &t) {
             auto *panel = t.shown<CardPanel>();
             ASSERT_NE(panel, nullptr);
             auto *border = panel->findChild<QCheckBox *>(QStringLiteral("cardBorderCheck"));
             // The card has no border-0 class, so the box starts ticked; unticking it adds that
             // class.
             ASSERT_TRUE(border->isChecked());
             border->click();
         },
         "document.getElementById('card').classList.contains('border-0')"},
        {"card", "Card",
         [](ElementsRoad &t) { t.shown<CardPanel>()->findChild<QCheckBox *>(QStringLiteral("cardHeaderCheck"))->click(); },
         "document.querySelector('#card > .card-header') !== null"},
        {"note", "Alert",
         [](ElementsRoad &t) {
             auto *type = t.shown<AlertPanel>()->findChild<QComboBox *>(QStringLiteral("alertTypeSeg"));
             ASSERT_EQ(type->currentIndex(), 0);
             // Entry 0 is alert-primary and entry 4 alert-danger. The check compares the whole
             // class text, so the old type must be replaced, not joined by the new one.
             Q_EMIT type->activated(4);
         },
         "document.getElementById('note').className === 'alert alert-danger'"},
        {"menu", "List",
         [](ElementsRoad &t) {
             auto *panel = t.shown<ListPanel>();
             ASSERT_NE(panel, nullptr);
             EXPECT_EQ(panel->findChild<QLineEdit *>(QStringLiteral("listItemCount"))->text(), QStringLiteral("2"));
             // The third segment gives spacing step 2, as segments count from 0.
             panel->findChild<appSegmentedControl *>(QStringLiteral("listSpacingSeg"))->clickSegment(2);
         },
         // At the desktop breakpoint the spacing class takes the "lg" infix.
         "document.getElementById('menu').classList.contains('is-lg-s2')"},
        {"more", "Link",
         [](ElementsRoad &t) {
             auto *panel = t.shown<LinkLogoPanel>();
             ASSERT_NE(panel, nullptr);
             EXPECT_EQ(panel->findChild<QLineEdit *>(QStringLiteral("linkLabelField"))->text(), QStringLiteral("Read more"));
             panel->findChild<QCheckBox *>(QStringLiteral("linkIconCheck"))->click();
         },
         "document.querySelector('#more > i.zunds-element-icon') !== null"},
        {"card", "Card",
         [](ElementsRoad &t) {
             // The post-loop pop-ups hand their chosen menu item to the window's setter.
             QAction item(QStringLiteral("Products"));
             // The setter is given the chosen action as its sender and finds the loop type in this
             // property. The action lives on the stack, so the pointer is good only until the
             // lambda returns.
             item.setProperty("loopType", QStringLiteral("product"));
             t.window.document().dispatcher().call(QStringLiteral("setWordpressPostLoopType"),
                                                   QVariant::fromValue<QObject *>(&item), MessageTarget());
         },
         "document.getElementById('card').getAttribute('wp-post-loop-container-type') === 'product'"},
    };
    // Counts the rows done so far, which is also the number of edits the page should have counted.
    int steps = 0;
    for (const Row &row : rows) {
        ASSERT_TRUE(select(row.id, row.title)) << row.id;
        row.act(*this);
        // Waiting for the row's own effect before counting keeps a slow change from being charged
        // to the next row.
        ASSERT_TRUE(waitUntil([&] { return evaluateNow(canvas(), QString::fromLatin1(row.check)).toBool(); }))
            << row.check;
        ++steps;
        // Checked after each row, so a control that makes no edit or two is named by its own row
        // and not just by a wrong total at the end.
        EXPECT_EQ(pageCount("window.__edits"), steps) << row.check;
    }
    EXPECT_EQ(pageCount("window.__changes"), steps);
}

// Goes from 2 items to 4, 1 and 3, with refused input in between. Each accepted count is one edit,
// however many items it adds or drops.
TEST_F(ElementsRoad, AListsItemCountTypedInTheFieldAddsOrDropsItems)
{
    ASSERT_TRUE(select("menu", "List"));
    auto *count = shown<ListPanel>()->findChild<QLineEdit *>(QStringLiteral("listItemCount"));
    ASSERT_NE(count, nullptr);
    // A disabled or read-only field would swallow the keys, and the refused counts below would
    // then seem to pass for the wrong reason.
    ASSERT_TRUE(count->isEnabled());
    ASSERT_FALSE(count->isReadOnly());
    // Focus takes effect in the active window, so the window is made active before any typing.
    QApplication::setActiveWindow(&window);
    const auto type = [&](const char *text) {
        count->setFocus();
        count->selectAll();
        QTest::keyClicks(count, QString::fromLatin1(text));
        QTest::keyClick(count, Qt::Key_Return);
    };
    // The child selector counts the list's own items and leaves out those of a nested list.
    const auto items = [&] { return pageCount("document.querySelectorAll('#menu > li').length"); };

    type("4");
    ASSERT_TRUE(waitUntil([&] { return items() == 4; }));
    // New items are copies of the last one: after "One" and "Two", the fourth also reads "Two".
    EXPECT_EQ(js(QStringLiteral("document.querySelectorAll('#menu > li')[3].textContent")), QStringLiteral("Two"));
    EXPECT_EQ(pageCount("window.__edits"), 1);
    ASSERT_TRUE(waitUntil([&] { return count->text() == QLatin1String("4"); }));

    // Nothing that is not a count of one or more reaches the page.
    for (const char *bad : {"0", "-2", "many"}) {
        type(bad);
        // Lets pending events run once, so a change already on its way has a chance to show up
        // before the count is checked.
        QTest::qWait(0);
        EXPECT_EQ(items(), 4) << bad;
    }
    type("1");
    ASSERT_TRUE(waitUntil([&] { return items() == 1; }));
    // Still just the second edit: the three refused texts left no step behind, and dropping three
    // items took one.
    EXPECT_EQ(pageCount("window.__edits"), 2);

    // Set shows while a count is typed and applies it when clicked.
    auto *set = shown<ListPanel>()->findChild<QPushButton *>(QStringLiteral("setListCountBtn"));
    ASSERT_NE(set, nullptr);
    // Return has applied the last count, so the button is hidden again before anything new is
    // typed.
    EXPECT_TRUE(set->isHidden());
    ASSERT_TRUE(typeCountAndSet(count, set, QStringLiteral("3")));
    ASSERT_TRUE(waitUntil([&] { return items() == 3; }));
    EXPECT_EQ(pageCount("window.__edits"), 3);
}

// The accordion's item count shows its Set button while the field holds
// text; leaving the field applies nothing, the button's click does.
TEST_F(ElementsRoad, AnAccordionsItemCountAppliesOnSetNotOnLeavingTheField)
{
    ASSERT_TRUE(select("acc", "Container"));
    auto *panel = shown<ContainerPanel>();
    ASSERT_NE(panel, nullptr);
    auto *count = panel->findChild<QLineEdit *>(QStringLiteral("accordionItemCount"));
    auto *set = panel->findChild<QPushButton *>(QStringLiteral("accordionItemCountSetBtn"));
    ASSERT_TRUE(count && set);
    // The field already shows the page's count of 2, but a count filled in by the panel does not
    // bring up the button; typing does.
    EXPECT_TRUE(set->isHidden());
    QApplication::setActiveWindow(&window);
    const auto items = [&] { return pageCount("document.querySelectorAll('#acc > .accordion-item').length"); };

    count->setFocus();
    count->selectAll();
    QTest::keyClick(count, Qt::Key_Backspace);
    EXPECT_TRUE(set->isHidden()); // an empty field has nothing to set
    // A count of 1 would drop an item if it were applied, so a value that slipped through would
    // change the count checked below.
    QTest::keyClicks(count, QStringLiteral("1"));
    EXPECT_FALSE(set->isHidden());
    // Tab away: the typo reaches nothing.
    QTest::keyClick(count, Qt::Key_Tab);
    QTest::qWait(0);
    EXPECT_EQ(items(), 2);
    // No edit at all is counted, which also rules out one that leaves the number of items as it
    // was.
    EXPECT_EQ(pageCount("window.__edits"), 0);

    ASSERT_TRUE(typeCountAndSet(count, set, QStringLiteral("3")));
    ASSERT_TRUE(waitUntil([&] { return items() == 3; }));
    // The typed and abandoned 1 adds nothing to the history, so this is the first edit.
    EXPECT_EQ(pageCount("window.__edits"), 1);
}

// The container kinds end with the WordPress kinds after a separator, each
// with the WordPress picture; choosing one by key records it on the element,
// and the panel shows it as the container's kind.
TEST_F(ElementsRoad, AWordPressContainerKindIsChosenAndShown)
{
    ASSERT_TRUE(select("stack", "Container"));
    auto *type = shown<ContainerPanel>()->findChild<QComboBox *>(QStringLiteral("divTypeBtn"));
    ASSERT_NE(type, nullptr);
    // Four ordinary kinds at 0 to 3, the separator at 4 and eleven WordPress kinds at 5 to 15.
    ASSERT_EQ(type->count(), 16);
    // Qt marks a combo box separator by this role, so it can be told from an entry with empty
    // text.
    EXPECT_EQ(type->itemData(4, Qt::AccessibleDescriptionRole).toString(), QStringLiteral("separator"));
    EXPECT_TRUE(type->itemIcon(3).isNull());
    EXPECT_EQ(type->itemText(5), QStringLiteral("User Logged In Container"));
    EXPECT_EQ(type->itemText(15), QStringLiteral("Custom Field Empty Value Container"));
    for (int i = 5; i < 16; ++i)
        EXPECT_FALSE(type->itemIcon(i).isNull()) << i;
    EXPECT_EQ(type->currentText(), QStringLiteral("Stacked Container"));

    // String() turns a missing attribute into "null", which is how an ordinary container reads.
    const auto kind = [&] { return js(QStringLiteral("String(document.getElementById('stack').getAttribute('data-wp-container'))")); };
    QApplication::setActiveWindow(&window);
    type->setFocus();
    // Down steps from the stacked kind straight to the first WordPress kind, since the combo box
    // skips the separator, which cannot be chosen.
    QTest::keyClick(type, Qt::Key_Down);
    ASSERT_TRUE(waitUntil([&] { return kind() == QLatin1String("User Logged In"); })) << kind().toStdString();
    // The kinds exclude each other: choosing a WordPress kind takes the stacked class away.
    EXPECT_FALSE(classes("stack").contains(QLatin1String("stacked-container")));
    ASSERT_TRUE(waitUntil([&] { return type->currentText() == QLatin1String("User Logged In Container"); }));
    EXPECT_TRUE(type->isEnabled());
    EXPECT_EQ(pageCount("window.__edits"), 1);

    // Going back must remove the attribute, not just empty it, and restore the stacked class.
    QTest::keyClick(type, Qt::Key_Up);
    ASSERT_TRUE(waitUntil([&] { return kind() == QLatin1String("null"); })) << kind().toStdString();
    EXPECT_TRUE(classes("stack").contains(QLatin1String("stacked-container")));
}

// A list bound to a menu by its data-source pop-up enables the menu
// manager button; a click shows the menu manager on that menu, a second
// click hides it.
TEST(ListMenuManager, TheMenuManagerButtonOpensTheMenuTheListIsBoundTo)
{
    QTemporaryDir dir;
    // This test builds its own project instead of using the fixture, because the menus have to be
    // in the file before the window opens it.
    ProjectState state =
        inspectorSiteState(QStringLiteral("LISTMENU"), QStringLiteral("<ul id=\"menu\"><li>One</li><li>Two</li></ul>"));
    auto menu = [](const char *name, const char *id) {
        return QVariantMap{{"Name", name}, {"ID", id}, {"Data", QStringLiteral("[]")}};
    };
    // The list will be bound to the second menu, whose ID "4" differs from its position, so
    // opening the first menu or going by index would fail the check.
    state.menuData = archive::Value::fromVariant(QVariantList{menu("Primary Menu", "0"), menu("Footer", "4")});
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = openInspectorWindow(window, prompter, writeInspectorProject(dir, "menus.zund", state));
    ASSERT_NE(bar, nullptr);
    evaluateNow(*window.WKwebCanvas(), QStringLiteral("Zunds.selection.select(document.getElementById('menu')); ''"));
    ListPanel *panel = nullptr;
    // The lambda stores the panel it finds, so panel is valid once the wait succeeds.
    ASSERT_TRUE(waitUntil([&] {
        panel = bar->findChild<ListPanel *>();
        return panel && panel->isVisibleTo(bar);
    }));
    auto *source = panel->findChild<QComboBox *>(QStringLiteral("listDataSourceBtn"));
    auto *manage = panel->findChild<QToolButton *>(QStringLiteral("menuManagerBtn"));
    ASSERT_TRUE(source && manage);
    // The list is not bound to a menu yet, so there is nothing for the button to open.
    EXPECT_FALSE(manage->isEnabled());

    QApplication::setActiveWindow(&window);
    source->setFocus();
    // Steps down by keyboard, as a user would, until the entry for menu "4" is current. The loop
    // is bounded by the number of entries; if the menu is absent, the assertion after it stops the
    // test.
    for (int i = 0; i < source->count() && source->currentData().toString() != QLatin1String("4"); ++i)
        QTest::keyClick(source, Qt::Key_Down);
    ASSERT_EQ(source->currentData().toString(), QStringLiteral("4"));
    ASSERT_TRUE(waitUntil([&] { return manage->isEnabled(); }));

    menuManager *manager = nullptr;
    // Looks the manager up anew at each call, as it need not exist before the first click, and
    // leaves it in manager for the check of its menu.
    const auto shown = [&] {
        manager = window.findChild<menuManager *>();
        return manager && manager->isVisible();
    };
    QTest::mouseClick(manage, Qt::LeftButton);
    ASSERT_TRUE(waitUntil(shown));
    EXPECT_EQ(manager->currentMenuID(), QStringLiteral("4"));
    QTest::mouseClick(manage, Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !shown(); }));
}

// A size set in the panel goes into a class of the element's own, named by its auto-style-class
// attribute, and the test follows it into the class system's records.
TEST_F(ElementsRoad, AnSvgIconsWidthGoesIntoItsAutomaticClass)
{
    ASSERT_TRUE(select("star", "SVG Icon"));
    auto *panel = shown<SvgIconPanel>();
    ASSERT_NE(panel, nullptr);
    auto *width = panel->findChild<QLineEdit *>(QStringLiteral("widthField"));
    width->setFocus();
    width->setText(QStringLiteral("12"));
    // Shift+Up steps by ten and sends the value with its unit.
    QTest::keyClick(width, Qt::Key_Up, Qt::ShiftModifier);
    // 12 plus 10. The field shows the bare number, while the rule is expected to hold "22px".
    EXPECT_EQ(width->text(), QStringLiteral("22"));
    // A missing attribute becomes an empty string here, so the wait lasts until the element has
    // been given a class name.
    ASSERT_TRUE(waitUntil([&] {
        return !js(QStringLiteral("String(document.getElementById('star').getAttribute('auto-style-class') || '')")).isEmpty();
    }));
    const QString autoClass = js(QStringLiteral("document.getElementById('star').getAttribute('auto-style-class')"));
    // Records carry the class name with its leading dot, as a selector. The rules are waited for
    // separately because the name can be on the element before the record is up to date.
    ASSERT_TRUE(waitUntil([&] {
        for (const QVariant &entry : classSystemHooks().classCoreDataArray()) {
            const QVariantMap record = entry.toMap();
            if (record.value(QStringLiteral("name")).toString() == QLatin1Char('.') + autoClass &&
                record.value(QStringLiteral("rules")).toString().contains(QLatin1String("22px")))
                return true;
        }
        return false;
    }));
    // The fill rule is written as the property browsers read.
    js(QStringLiteral("setSVGIconCSSStyle('evenodd','fill-type'); ''"));
    // The script passes "fill-type", but the record must hold "fill-rule" and no trace of the name
    // passed in.
    ASSERT_TRUE(waitUntil([&] {
        for (const QVariant &entry : classSystemHooks().classCoreDataArray()) {
            const QVariantMap record = entry.toMap();
            if (record.value(QStringLiteral("name")).toString() == QLatin1Char('.') + autoClass)
                return record.value(QStringLiteral("rules")).toString().contains(QLatin1String("fill-rule")) &&
                       !record.value(QStringLiteral("rules")).toString().contains(QLatin1String("fill-type"));
        }
        return false;
    }));
}

// An SVG file dropped on the icon's picture asks first: Cancel imports
// nothing, "Yes, Import" adds it to the icon library, opens the library
// with the new icon marked and makes it the element's icon.
TEST_F(ElementsRoad, AnSvgFileDroppedOnTheIconIsImportedIntoTheOpenedLibrary)
{
    ASSERT_TRUE(select("star", "SVG Icon"));
    auto *panel = shown<SvgIconPanel>();
    ASSERT_NE(panel, nullptr);
    auto *well = panel->findChild<SvgIconWell *>();
    ASSERT_NE(well, nullptr);
    const QString file = dir.filePath(QStringLiteral("dropped-heart.svg"));
    QFile svg(file);
    ASSERT_TRUE(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><circle cx=\"5\" cy=\"5\" r=\"4\"/></svg>");
    svg.close();
    // Other files are passed over, with the warning shown while they are dragged.
    const QString png = dir.filePath(QStringLiteral("photo.png"));
    // An empty file is enough: this one is there to be passed over by its kind.
    QFile(png).open(QIODevice::WriteOnly);
    const QString link = dir.filePath(QStringLiteral("photo-link.svg"));
    // A symbolic link whose name ends in ".svg" but whose target is the PNG, so name and actual
    // file disagree.
    ASSERT_TRUE(QFile::link(png, link));
    auto *warning = well->findChild<QLabel *>(QStringLiteral("warningLabel"));
    ASSERT_NE(warning, nullptr);
    QList<QUrl> urls{QUrl::fromLocalFile(png), QUrl::fromLocalFile(file)};
    bool entered = false, taken = false;
    // Plays a drag by sending the events straight to the well: an enter, then a drop if release is
    // true. The results go to entered and taken; without a release, taken keeps its former value.
    const auto drag = [&](bool release) {
        QMimeData data;
        data.setUrls(urls);
        const QPoint at = well->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(well, &enter);
        entered = enter.isAccepted();
        if (!release)
            return;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(well, &dropped);
        taken = dropped.isAccepted();
    };
    const auto drop = [&] { drag(true); };
    // The library is shared by the whole process and may already hold icons, so the test compares
    // with this number instead of a fixed one.
    const int before = int(icons::IconLibrary::shared().icons().size());
    const auto manager = [&] { return window.findChild<iconManager *>(); };

    drag(false);
    // One SVG among the files is enough for the drag to be accepted; the PNG beside it brings up
    // the warning.
    EXPECT_TRUE(entered);
    EXPECT_FALSE(warning->isHidden());
    QDragLeaveEvent leave;
    QApplication::sendEvent(well, &leave);
    EXPECT_TRUE(warning->isHidden());
    // A link named ".svg" to a picture of another kind: taken on entry, refused on drop.
    urls = {QUrl::fromLocalFile(link)};
    drop();
    EXPECT_TRUE(entered);
    EXPECT_FALSE(taken);
    // A refused drop asks nothing, so the next question is the first one recorded.
    EXPECT_TRUE(prompter.shown.isEmpty());
    urls = {QUrl::fromLocalFile(png), QUrl::fromLocalFile(file)};

    // Answers for the next two drops, in order: Cancel, then import.
    prompter.questionAnswers = {false, true};
    drop();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.first().title, QStringLiteral("Add Icon"));
    EXPECT_EQ(int(icons::IconLibrary::shared().icons().size()), before);
    // The manager may not have been created at all, which counts as closed too.
    EXPECT_TRUE(!manager() || !manager()->isVisible());

    drop();
    // Two files were dropped but one icon is added: the PNG is passed over.
    EXPECT_EQ(int(icons::IconLibrary::shared().icons().size()), before + 1);
    ASSERT_TRUE(waitUntil([&] { return manager() && manager()->isVisible(); }));
    const QString imported = manager()->activeIconID();
    EXPECT_FALSE(imported.isEmpty());
    // The element must take the very icon the library marks as active, which ties the import, the
    // manager and the page together.
    EXPECT_TRUE(waitUntil([&] {
        return js(QStringLiteral("String(document.getElementById('star').getAttribute('data-icon-id'))")) == imported;
    })) << "the selected icon shows the imported file";
    // A click on the picture closes the open manager; another opens it again.
    QTest::mouseClick(well, Qt::LeftButton, {}, well->rect().center());
    EXPECT_TRUE(waitUntil([&] { return !manager()->isVisible(); }));
    QTest::mouseClick(well, Qt::LeftButton, {}, well->rect().center());
    EXPECT_TRUE(waitUntil([&] { return manager()->isVisible(); }));
}
