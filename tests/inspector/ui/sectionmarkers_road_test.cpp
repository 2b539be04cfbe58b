// The section titles' "has values" marker and the randomise panel on the
// real window, engine and editor page: a container's randomise settings show
// as stored, and the Randomise, Spacing, Size and Stacked titles say whether
// their section holds values, at once after a click too.
#include "../../canvas/ui/canvastestsupport.h"
#include "inspectorsite.h"

#include "app/ui/mainappwindow.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "controls/ui/labels.h"
#include "inspector/panels/ui/layoutpanels.h"
#include "inspector/ui/sidebar.h"
#include "inspector/ui/sidebarviews.h"
#include "support/scriptedprompter.h"
#include "colours/ui/colorpickerwell.h"
#include "inspector/panels/ui/elementscontainerpanels.h"
#include "inspector/sidebarlayout.h"
#include "platform/preferences.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScopeGuard>
#include <QVariantAnimation>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Each element stands for one stored state, and its id is the handle the tests select by, so the
// ids must stay unique. Some pairs differ in one detail only: "stack" has a position class beside
// stacked-container and "centred" has not, "red" adds a button colour to what "scroller" has.
// "tip" and "noted" carry data attributes that belong to other sections, so they must not count as
// custom attributes the way data-shop on "attrs" does.
const QString kMarkerMarkup = QStringLiteral(
    "<div id=\"box\" data-zundsapp-random=\"show\" data-zundsapp-random-count=\"5\"><p>One</p></div>"
    "<div id=\"plain\"><p>Two</p></div>"
    "<div id=\"half\" class=\"w-lg-50\"><p>Three</p></div>"
    "<div id=\"stack\" class=\"stacked-container stacked-v-t\"><p>Four</p></div>"
    "<div id=\"centred\" class=\"stacked-container\"><p>Five</p></div>"
    "<div id=\"scroller\" class=\"horizontal-scroll\"><p>Six</p></div>"
    "<div id=\"red\" class=\"horizontal-scroll\" data-zundsapp-scroll-control-btn=\"#ff0000\"><p>Seven</p></div>"

    "<p id=\"bare\">Six</p>"
    "<p id=\"attrs\" data-shop=\"1\">Seven</p>"
    "<p id=\"tip\" data-toggle=\"tooltip\" data-placement=\"top\" data-original-title=\"Hi\">Eight</p>"
    "<p id=\"noted\" data-zunds-element-note=\"remember\">Nine</p>");

// Every test gets its own fixture object, so the site folder, window and selection start fresh and
// a click in one test cannot change the page another one reads.
class SectionMarkersRoad : public ::testing::Test
{
public:
    void SetUp() override
    {
        path = writeInspectorSite(dir, QStringLiteral("markers.zund"), QStringLiteral("MARKFIX1"),
                                  kMarkerMarkup);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use bar
        // without checking it again.
        ASSERT_NE(bar = openInspectorWindow(window, prompter, path), nullptr);
    }
    // Selects on the page by script and waits until the sidebar's model reports the same id. The
    // trailing '' makes the script's result a plain string whatever select returns. Only the model
    // is waited for, so callers that read a panel's controls afterwards wait for those themselves.
    bool select(const char *id)
    {
        evaluateNow(*window.WKwebCanvas(),
                    QStringLiteral("Zunds.selection.select(document.getElementById('%1')); ''")
                        .arg(QLatin1String(id)));
        return waitUntil([&] {
            return bar->model().selection().value(QStringLiteral("id")).toString() == QLatin1String(id);
        });
    }
    // Reads the title as it is at this moment, without waiting. The checks right after a click
    // depend on that; where the page has to answer first, callers wrap this in waitUntil.
    bool marked(SidebarSection section) { return bar->sectionView(section)->sectionTitle()->hasValues(); }
    // Each row: the element selected, the section, whether its title is marked.
    struct MarkRow
    {
        const char *id;
        SidebarSection section;
        bool marked;
    };
    // A failed selection ends the helper and skips the later rows, since their marks would be read
    // for the wrong element; a wrong mark is reported and the remaining rows still run. Either way
    // the calling test goes on.
    void expectMarks(std::initializer_list<MarkRow> rows)
    {
        for (const MarkRow &row : rows) {
            ASSERT_TRUE(select(row.id)) << row.id;
            EXPECT_TRUE(waitUntil([&] { return marked(row.section) == row.marked; })) << row.id;
        }
    }

    // Members are destroyed in reverse order, so the window goes before the prompter it was opened
    // with and before the folder holding its site. Keep the window declared after both.
    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = nullptr;
};

} // namespace

TEST_F(SectionMarkersRoad, AContainersRandomiseShowsItsCountAndMarksTheTitle)
{
    ASSERT_TRUE(select("box"));
    auto *panel = bar->findChild<RandomisePanel *>();
    ASSERT_NE(panel, nullptr);
    auto *count = panel->findChild<QLineEdit *>(QStringLiteral("countField"));
    auto *mode = panel->findChild<QComboBox *>(QStringLiteral("typeSelectBtn"));
    ASSERT_TRUE(count && mode);
    // The field fills some time after the selection, so the count is waited for first and the
    // checks below read a filled panel.
    ASSERT_TRUE(waitUntil([&] { return count->text() == QLatin1String("5"); }));
    EXPECT_TRUE(count->isEnabled());
    EXPECT_EQ(mode->currentData().toString(), QStringLiteral("show"));
    EXPECT_TRUE(marked(SidebarSection::RandomArea));

    ASSERT_TRUE(select("plain"));
    // The title was marked for "box" just before, so this wait ends only once the section has
    // taken up the new selection.
    ASSERT_TRUE(waitUntil([&] { return !marked(SidebarSection::RandomArea); }));
    EXPECT_FALSE(count->isEnabled());
}

TEST_F(SectionMarkersRoad, SpacingSizeAndStackedTitlesSayWhetherTheyHoldValues)
{
    expectMarks({
        {"plain", SidebarSection::Margin, false},
        {"plain", SidebarSection::Size, false},
        {"half", SidebarSection::Size, true},
        {"stack", SidebarSection::StackedArea, true},
        {"centred", SidebarSection::StackedArea, false},
    });

    // A click on a spacing step marks the title before the page answers.
    ASSERT_TRUE(select("plain"));
    auto *top = bar->findChild<MarginPanel *>()->findChild<appSegmentedControl *>(QStringLiteral("topSeg"));
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(marked(SidebarSection::Margin));
    // The click is delivered before mouseClick returns, so the check below sees what the click
    // itself did. Waiting there would also accept a mark that came only with the page's answer.
    QTest::mouseClick(top, Qt::LeftButton, {}, top->segmentRect(2).center());
    EXPECT_TRUE(marked(SidebarSection::Margin));
    // "plain" starts without a class attribute, so a className beginning with "mt", such as
    // "mt-3", can only come from the click.
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(*window.WKwebCanvas(),
                           QStringLiteral("document.getElementById('plain').className"))
            .toString()
            .startsWith(QLatin1String("mt"));
    }));
}

// The horizontal-scroll section: a container with the default settings holds
// no values; unchecking scroll correction reaches the page and marks the
// title at once; a button colour shows with its clear button, and
// "transparent" hides it.
TEST_F(SectionMarkersRoad, HorizontalScrollSettingsShowAndMarkTheTitle)
{
    const QString key = sectionRow(SidebarSection::HorizontalScroll).collapseKey;
    // Runs however the test ends, also when an ASSERT returns early, so opening the section below
    // does not leave a changed preference behind for later tests.
    const auto collapseAgain = qScopeGuard([key] { Preferences().setValue(key, false); });
    ASSERT_TRUE(select("scroller"));
    collapseSectionView *view = bar->sectionView(SidebarSection::HorizontalScroll);
    auto *panel = bar->findChild<HorizontalScrollPanel *>();
    ASSERT_TRUE(view && panel);
    auto *correction = panel->findChild<QCheckBox *>(QStringLiteral("scrollCorrectionCheck"));
    auto *button = panel->findChild<colorPickerWell *>(QStringLiteral("btnColorWell"));
    ASSERT_TRUE(correction && button && button->clearBtn());
    EXPECT_FALSE(marked(SidebarSection::HorizontalScroll));
    EXPECT_TRUE(correction->isChecked());
    // isHidden reports the button's own state. isVisible would also be false while the section
    // around it is collapsed, and so could not tell the two apart.
    EXPECT_TRUE(button->clearBtn()->isHidden());

    // The button toggles, so it is clicked only when the box has no height; clicking it on an open
    // section would close it.
    if (correction->height() <= 0)
        QTest::mouseClick(view->minimizeBtn(), Qt::LeftButton);
    // The animation must be over as well: while it runs the box may still change its size, and the
    // click point below is worked out from its height.
    ASSERT_TRUE(waitUntil([&] { return correction->height() > 0 && !view->findChild<QVariantAnimation *>(); }));
    // A check box reacts only on its indicator and label, not on its full width, so the click goes
    // 6 pixels from the left edge, at half height: a 20 pixel high box is hit at (6, 10).
    QTest::mouseClick(correction, Qt::LeftButton, {}, QPoint(6, correction->height() / 2));
    EXPECT_TRUE(marked(SidebarSection::HorizontalScroll));
    ASSERT_TRUE(waitUntil([&] {
        // String() turns a missing attribute into the text "null", so the wait goes on until the
        // attribute really reads "false".
        return evaluateNow(*window.WKwebCanvas(),
                           QStringLiteral("String(document.getElementById('scroller').getAttribute('data-scroll-correction'))"))
                   .toString() == QLatin1String("false");
    }));

    ASSERT_TRUE(select("red"));
    EXPECT_TRUE(waitUntil([&] { return !button->clearBtn()->isHidden(); }));
    EXPECT_TRUE(marked(SidebarSection::HorizontalScroll));
    // Upper case on both sides, because the markup stores #ff0000 and the letter case of the
    // well's value is not what is tested.
    EXPECT_EQ(button->cssValue().toUpper(), QStringLiteral("#FF0000"));
}

TEST_F(SectionMarkersRoad, AttributeTooltipAndNoteTitlesSayWhetherTheyHoldValues)
{
    expectMarks({
        {"bare", SidebarSection::CustomAttr, false},  {"bare", SidebarSection::Tooltip, false},
        {"bare", SidebarSection::ElementNote, false}, {"attrs", SidebarSection::CustomAttr, true},
        {"tip", SidebarSection::Tooltip, true},       {"tip", SidebarSection::CustomAttr, false},
        {"noted", SidebarSection::ElementNote, true}, {"noted", SidebarSection::CustomAttr, false},
    });

    // A click on a tooltip position marks the title at once; "None" clears it.
    ASSERT_TRUE(select("bare"));
    auto *position = bar->findChild<TooltipPanel *>()->findChild<appSegmentedControl *>(QStringLiteral("toolTipPositionSeg"));
    ASSERT_NE(position, nullptr);
    QTest::mouseClick(position, Qt::LeftButton, {}, position->segmentRect(2).center());
    EXPECT_TRUE(marked(SidebarSection::Tooltip));
    // Bootstrap 4 uses data-toggle and Bootstrap 5 data-bs-toggle, so either one counts. Waiting
    // here also lets the first click reach the page before "None" is clicked.
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(*window.WKwebCanvas(), QStringLiteral("(function(){ var e = document.getElementById('bare');"
                                                              " return e.hasAttribute('data-toggle') || e.hasAttribute('data-bs-toggle'); })()"))
            .toBool();
    }));
    QTest::mouseClick(position, Qt::LeftButton, {}, position->segmentRect(0).center());
    EXPECT_FALSE(marked(SidebarSection::Tooltip));
}
