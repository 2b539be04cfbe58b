// The sidebar's fill without widgets: which tab, title, sections and top
// controls a selection shows.
#include "inspector/sidebarmodel.h"
#include "inspectortestdata.h"

#include "inspector/sidebarhelpers.h"
#include "inspector/sidebartables.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace zunds;
using S = SidebarSection;

using zunds::test::json;
using zunds::test::records;

namespace {

// The model asks for its environment through a callback, so a test can change env between two
// fills and the next one sees it. The callback holds the fixture's address, so a fixture must not
// be copied or moved.
struct Fixture
{
    SidebarEnvironment env;
    SidebarModel model;
    Fixture()
    {
        model.setEnvironment([this] { return env; });
    }
    void fill(const char *selection) { model.setSidebarData(json(selection)); }
};

} // namespace

// Later steps may override earlier ones, so the order is part of the behaviour. The defaults have
// to come before the kind branch, or they would undo the sections a kind has just shown or hidden.
TEST(SidebarModel, TheFillIsAnOrderedListOfSteps)
{
    SidebarModel model;
    const QStringList steps = model.stepNames();
    EXPECT_EQ(steps.first(), QStringLiteral("noSelection"));
    EXPECT_LT(steps.indexOf(QStringLiteral("visibility")), steps.indexOf(QStringLiteral("classTokens")));
    EXPECT_LT(steps.indexOf(QStringLiteral("sectionDefaults")), steps.indexOf(QStringLiteral("kindBranch")));
    EXPECT_LT(steps.indexOf(QStringLiteral("kindBranch")), steps.indexOf(QStringLiteral("genericTab")));
    EXPECT_EQ(steps.last(), QStringLiteral("commonSections"));
}

TEST(SidebarModel, AHeadingShowsTitleIDTokensVisibilityAndAlignment)
{
    Fixture f;
    // The auto class "title" is also the second class, so the token at index 1 should be marked as
    // automatic and not be added twice.
    f.fill(R"({"type":"Header 2","selection-count":1,"selection-match":true,"additional":{"objMenu":"3"},
               "id":"hero","classes":"big title","styleAutoClass":"title",
               "visibility":{"desktop":true,"tablet":false,"mobile":true,"mobileSmall":true,"inital":false},
               "alignment":2})");
    const SidebarModel &m = f.model;
    EXPECT_FALSE(m.noSelection());
    EXPECT_EQ(m.title(), QStringLiteral("Header 2"));
    EXPECT_EQ(m.kind(), QStringLiteral("Header 2"));
    EXPECT_EQ(m.tab(), QStringLiteral("3"));
    EXPECT_TRUE(m.tabChanged());
    EXPECT_EQ(m.idText(), QStringLiteral("hero"));
    EXPECT_TRUE(m.clearIDVisible());
    EXPECT_TRUE(m.idEnabled());
    EXPECT_EQ(m.tokens().tokenKeys(), (QStringList{QStringLiteral("big"), QStringLiteral("title")}));
    EXPECT_TRUE(m.tokens().tokens().at(1).autoClass);
    EXPECT_TRUE(m.visibilityShown());
    // The flags keep a fixed order: desktop, tablet, mobile, small mobile and the initial state.
    EXPECT_EQ(m.visibilityFlags(), (std::array<bool, 5>{true, false, true, true, false}));
    // The class area is 80 high with the visibility controls shown. The next selection sends no
    // visibility and gets 114, so the area grows by 34.
    EXPECT_EQ(m.classAreaHeight(), 80);
    EXPECT_TRUE(m.alignmentShown());
    EXPECT_EQ(m.alignmentTag(), 2);
    // The default sections.
    for (S s : {S::Colour, S::Animation, S::Tooltip, S::Margin, S::Size, S::ElementNote, S::ScrollFX, S::CustomAttr})
        EXPECT_FALSE(m.isHidden(s)) << int(s);
    // These sections are hidden unless a later step shows them.
    for (S s : {S::Interactions, S::ZundEdge, S::Globals, S::CodeLink})
        EXPECT_TRUE(m.isHidden(s)) << int(s);

    // Another heading keeps the tab (and the scroll position); an image changes it.
    f.fill(R"({"type":"Paragraph","selection-count":1,"additional":{"objMenu":"3"}})");
    // The change is measured against the previous fill: "3" after "3" is none, and "8" after "3"
    // is one.
    EXPECT_FALSE(m.tabChanged());
    EXPECT_FALSE(m.visibilityShown());
    EXPECT_EQ(m.classAreaHeight(), 114);
    // The paragraph has no id, so the one left by the heading must be gone and there is nothing to
    // clear.
    EXPECT_FALSE(m.clearIDVisible());
    f.fill(R"({"type":"Image","selection-count":1,"additional":{"objMenu":"8"}})");
    EXPECT_TRUE(m.tabChanged());
}

TEST(SidebarModel, NoSelectionAndUnknownTabs)
{
    Fixture f;
    // A first, ordinary fill gives the model values that the next two selections could wrongly
    // overwrite.
    f.fill(R"({"type":"Paragraph","selection-count":1,"additional":{"objMenu":"3"},"id":"p1"})");
    f.fill(R"({"type":"No Selection","additional":{"objMenu":"0"}})");
    // An empty selection sets this flag and ends the fill, which is why the id below is still that
    // of the paragraph.
    EXPECT_TRUE(f.model.noSelection());
    EXPECT_EQ(f.model.idText(), QStringLiteral("p1")); // everything else stays
    // A tab no panel has leaves the current one selected.
    f.fill(R"({"type":"Paragraph","selection-count":1,"additional":{"objMenu":"999"}})");
    // The unknown tab does not stop the fill: the flag is cleared again while the tab stays at
    // "3".
    EXPECT_FALSE(f.model.noSelection());
    EXPECT_EQ(f.model.tab(), QStringLiteral("3"));
}

// An id has to be unique within a page, so it cannot be edited for two elements at once.
TEST(SidebarModel, MultipleSelectionDisablesTheIDAndHidesTheFreehandButton)
{
    Fixture f;
    f.fill(R"({"type":"Paragraph","selection-count":2,"selection-match":true,"additional":{"objMenu":"3"},
               "classes":"a b"})");
    EXPECT_EQ(f.model.title(), QStringLiteral("Multiple Items"));
    EXPECT_FALSE(f.model.idEnabled());
    EXPECT_FALSE(f.model.tokens().freehandButtonVisible());
}

// Tab "0" is shared by many kinds. The generic step decides what they show from the kind, the
// framework version and the values sent.
TEST(SidebarModel, GenericTab)
{
    Fixture f;
    f.fill(R"({"type":"Container","selection-count":1,"additional":{"objMenu":"0","can_delete":false}})");
    EXPECT_FALSE(f.model.deleteVisible());
    // A plain container loses even those sections that the defaults would show.
    for (S s : {S::Animation, S::Tooltip, S::Margin, S::Size, S::ElementNote, S::ScrollFX, S::Colour})
        EXPECT_TRUE(f.model.isHidden(s)) << int(s);
    f.fill(R"({"type":"Container","selection-count":1,"additional":{"objMenu":"0","can_delete":true}})");
    EXPECT_TRUE(f.model.deleteVisible());
    // This selection says nothing about deleting. The button stays hidden although the container
    // before it had shown it, and unlike the container this kind does get its margin section.
    f.fill(R"({"type":"Carousel Item","selection-count":1,"additional":{"objMenu":"0"}})");
    EXPECT_FALSE(f.model.deleteVisible());
    EXPECT_FALSE(f.model.isHidden(S::Margin));

    // The environment is read again on each fill, so changing the version here is enough and the
    // model needs no new setup.
    f.env.frameworkVersion = QStringLiteral("bootstrap4");
    f.fill(R"({"type":"Zund Group","selection-count":1,"additional":{"objMenu":"0"}})");
    EXPECT_FALSE(f.model.isHidden(S::ZundWrapper));
    EXPECT_TRUE(f.model.isHidden(S::BootstrapTheme));
    // The theme section appears for a button group under version 5. The kind changes together with
    // the version, so these two fills alone do not show which of them decides.
    f.env.frameworkVersion = QStringLiteral("bootstrap5");
    f.fill(R"({"type":"Button Group","selection-count":1,"additional":{"objMenu":"0"}})");
    EXPECT_FALSE(f.model.isHidden(S::BootstrapTheme));

    // Two images that do not match become a mixed selection. That sends them to the generic tab
    // despite their objMenu of "8", and the size section goes.
    f.fill(R"({"type":"Image","selection-count":2,"selection-match":false,"additional":{"objMenu":"8"}})");
    EXPECT_EQ(f.model.kind(), QStringLiteral("Mixed Types"));
    EXPECT_TRUE(f.model.isHidden(S::Size));
    EXPECT_TRUE(f.model.customInteractionOff());
}

// Code elements share one type, so the title and the tag sent with them tell one from another.
TEST(SidebarModel, CodePageElements)
{
    Fixture f;
    f.fill(R"({"type":"codeElement","title":"Image","tag":"img","selection-count":1,"selection-match":true,
               "additional":{"objMenu":"0"}})");
    EXPECT_EQ(f.model.title(), QStringLiteral("Image"));
    // An image element has no inner HTML to edit, while the div below shows that section.
    EXPECT_TRUE(f.model.isHidden(S::ElementHTML));
    // The margin is sent empty and the randomising is off, yet both sections are shown. Size, for
    // which nothing is sent, stays hidden.
    f.fill(R"({"type":"codeElement","title":"Div Container","tag":"div","selection-count":1,
               "selection-match":true,"additional":{"objMenu":"0"},"margin":{},"randomise":{"type":"off"}})");
    EXPECT_FALSE(f.model.isHidden(S::ElementHTML));
    EXPECT_FALSE(f.model.isHidden(S::Margin));
    EXPECT_TRUE(f.model.isHidden(S::Size));
    EXPECT_FALSE(f.model.isHidden(S::RandomArea));
    EXPECT_TRUE(f.model.customInteractionOff());

    int linkFills = 0;
    // The counter separates showing a section from filling it; the visibility check alone could
    // not tell whether the fill ran.
    f.model.registerSectionFill(S::CodeLink, [&](SidebarModel &) { ++linkFills; });
    f.fill(R"({"type":"codeElement","title":"Link","tag":"a","selection-count":2,"selection-match":true,
               "additional":{"objMenu":"0"},"link_details":{"url":"x"}})");
    EXPECT_FALSE(f.model.isHidden(S::CodeLink)); // shown, but not filled for two links
    EXPECT_EQ(linkFills, 0);
    // The same link as a single selection runs the fill once, so the count of 0 above was due to
    // the two items.
    f.fill(R"({"type":"codeElement","title":"Link","tag":"a","selection-count":1,"selection-match":true,
               "additional":{"objMenu":"0"},"link_details":{"url":"x"}})");
    EXPECT_EQ(linkFills, 1);
}

// A component is titled by its own name and not by its type, and the version follows as a separate
// suffix.
TEST(SidebarModel, ComponentTitleAndMenuManagerItems)
{
    Fixture f;
    f.fill(R"({"type":"Custom Fesk","selection-count":1,"additional":{"objMenu":"36",
               "custom-fesk-name":"Slider","custom-fesk-software-version":"1.2"}})");
    EXPECT_EQ(f.model.title(), QStringLiteral("Slider"));
    // The suffix carries its own leading space, so it can be put straight after the title.
    EXPECT_EQ(f.model.titleSuffix(), QStringLiteral(" v1.2"));
    EXPECT_TRUE(f.model.isHidden(S::CustomAttr));
    EXPECT_TRUE(f.model.isHidden(S::Colour));
    f.fill(R"({"type":"Custom Fesk","selection-count":1,"additional":{"objMenu":"36","custom-fesk-name":"Slider"}})");
    // The same component without a version must also clear the suffix of the previous fill.
    EXPECT_TRUE(f.model.titleSuffix().isEmpty());

    // The menu manager flag overrides objMenu "6". The alignment sent along does not bring back
    // the alignment section, because the top controls are switched off for such items.
    f.fill(R"({"type":"Link","selection-count":1,"isMenuManagerItem":1,"additional":{"objMenu":"6"},"alignment":1})");
    EXPECT_EQ(f.model.tab(), QStringLiteral("37"));
    EXPECT_TRUE(f.model.topControlsDisabled());
    EXPECT_FALSE(f.model.idEnabled());
    for (S s : {S::Alignment, S::Colour, S::Animation, S::CustomAttr})
        EXPECT_TRUE(f.model.isHidden(s)) << int(s);
}

// A divider's alignment is read from the auto margins in its class rules. A rule set for one
// breakpoint also holds for the higher numbers until another one replaces it.
TEST(SidebarModel, DividerAlignmentComesFromItsClassRulesByBreakpoint)
{
    // Each record is a selector, a breakpoint and its declarations. The line class is spread over
    // two breakpoints, so the second can only be understood together with the first.
    const QVariantList rules = records({{".line", "1", "margin-left:auto;"},
                                        {".line", "2", "width:50%;margin-right:auto;"},
                                        {".solo", "3", "margin-left:auto;margin-right:0;"}});
    // At breakpoint 2 the left margin comes from record one and the right from record two. Both
    // are auto, which gives 2. At breakpoint 1 only the left one is auto, which gives 3.
    EXPECT_EQ(dividerAlignmentTag(rules, QStringLiteral("line"), 2), 2);
    EXPECT_EQ(dividerAlignmentTag(rules, QStringLiteral("line"), 1), 3);
    EXPECT_EQ(dividerAlignmentTag(rules, QStringLiteral("solo"), 4), 3);
    // The rule for this class starts at breakpoint 3, so at 2 nothing applies and the default 1 is
    // returned. An empty class name gives the same.
    EXPECT_EQ(dividerAlignmentTag(rules, QStringLiteral("solo"), 2), 1);
    EXPECT_EQ(dividerAlignmentTag(rules, QString(), 2), 1);
    // This lookup takes the selector with its dot, whereas the alignment function takes the bare
    // class name. The width set at breakpoint 2 still holds at 4.
    EXPECT_EQ(cascadedClassRule(rules, QStringLiteral(".line"), QStringLiteral("width:"), 4),
              std::optional<QString>(QStringLiteral("50%")));
    EXPECT_FALSE(cascadedClassRule(rules, QStringLiteral("line"), QStringLiteral("width:"), 1).has_value());

    Fixture f;
    // The selection sends no alignment, so the 2 expected below can come only from these rules at
    // this breakpoint.
    f.env.activeBreakpoint = 2;
    f.env.classRecords = [rules] { return rules; };
    f.fill(R"({"type":"Divider","selection-count":1,"styleAutoClass":"line","additional":{"objMenu":"20"}})");
    EXPECT_TRUE(f.model.alignmentShown());
    EXPECT_EQ(f.model.alignmentTag(), 2);
}

// A row is found only when both the kind and the tab fit. Several kinds can share one, as all
// headings do, and -1 means none.
TEST(SidebarModel, KindBranchesRunOnTheirRowsAndTabs)
{
    EXPECT_EQ(kindTable().at(kindRowFor(QStringLiteral("Header 3"), QStringLiteral("3"))).name,
              QStringLiteral("Header"));
    // A heading on tab "8" finds no row. The result has to be checked before it is used as an
    // index into the table.
    EXPECT_EQ(kindRowFor(QStringLiteral("Header 3"), QStringLiteral("8")), -1);
    EXPECT_EQ(kindTable().at(kindRowFor(QStringLiteral("Link"), QStringLiteral("7"))).name, QStringLiteral("Link"));
    EXPECT_EQ(kindTable().at(kindRowFor(QStringLiteral("Nav Toggle"), QStringLiteral("29"))).name,
              QStringLiteral("Nav Bar"));
    EXPECT_EQ(kindRowFor(QStringLiteral("Nothing"), QStringLiteral("0")), -1);

    Fixture f;
    QStringList ran;
    // The fill runs inside the kind step, after the defaults, so the mask section it shows stays
    // visible.
    f.model.registerKindFill(QStringLiteral("Image"), [&](SidebarModel &m) {
        ran << m.kind();
        m.setTabHeightVariant(2);
        m.setHidden(S::ImageMask, false);
    });
    f.fill(R"({"type":"Image","selection-count":1,"additional":{"objMenu":"8"}})");
    EXPECT_EQ(ran, QStringList{QStringLiteral("Image")});
    EXPECT_EQ(f.model.tabHeightVariant(), 2);
    EXPECT_FALSE(f.model.isHidden(S::ImageMask));
    // The next fill starts from the defaults.
    f.fill(R"({"type":"Paragraph","selection-count":1,"additional":{"objMenu":"3"}})");
    EXPECT_EQ(f.model.tabHeightVariant(), 0);
    EXPECT_TRUE(f.model.isHidden(S::ImageMask));
}

// The stored flag decides whether a section is expanded, and that in turn decides whether the
// animation height or only the title bar is used.
TEST(SidebarModel, AnimationAndScrollEffectSections)
{
    Fixture f;
    bool expanded = false;
    // The local variable is captured by reference, so changing it later affects the next fill
    // without touching the environment.
    f.env.storedFlag = [&](const QString &key) { return expanded && key != QLatin1String("x"); };
    f.fill(R"({"type":"Paragraph","selection-count":1,"additional":{"objMenu":"3"},
               "animation":{"style":"zoomInLeft","direction":"Left"},
               "scrollFX":{"inclass":"scroll-fx-fade-left","outclass":"scroll-fx-right","isContinuous":"true"}})");
    // Collapsed: the title bar only.
    EXPECT_EQ(f.model.currentSectionHeight(S::Animation), 38);
    // The two directions are numbered separately: "left" is 1 on the way in and "right" is 1 on
    // the way out. The fade is taken out of the class name as a switch of its own.
    EXPECT_EQ(f.model.scrollFX().inIndex, 1);
    EXPECT_EQ(f.model.scrollFX().outIndex, 1);
    EXPECT_TRUE(f.model.scrollFX().fadeIn);
    EXPECT_TRUE(f.model.scrollFX().continuousEnabled);
    EXPECT_TRUE(f.model.scrollFX().continuousOn);
    EXPECT_FALSE(f.model.scrollFX().setHeight);

    expanded = true;
    // The refill repeats the last selection, so only the expanded state differs from the first
    // run.
    f.model.refill();
    // "zoomInLeft" is split: the style keeps "zoomIn" and the direction becomes index 1. The
    // computed height of 240 is then used as the height of the section.
    EXPECT_EQ(f.model.animation().style, QStringLiteral("zoomIn"));
    EXPECT_EQ(f.model.animation().height, 240);
    EXPECT_TRUE(f.model.animation().directionShown);
    EXPECT_EQ(f.model.animation().directionIndex, 1);
    EXPECT_EQ(f.model.currentSectionHeight(S::Animation), 240);
    EXPECT_TRUE(f.model.scrollFX().setHeight);

    // A hover style chosen in the controls leaves the next fill's animation alone.
    f.model.setSkipAnimRefill(true);
    f.fill(R"({"type":"Paragraph","selection-count":1,"additional":{"objMenu":"3"},"animation":{"style":"fadeIn"}})");
    EXPECT_EQ(f.model.animation().style, QStringLiteral("zoomIn"));
    f.model.refill();
    EXPECT_EQ(f.model.animation().style, QStringLiteral("fadeIn"));

    EXPECT_EQ(getAnimDirIdx(QStringLiteral("Up")), 4);
    EXPECT_EQ(getScrollFXDirIdx(QStringLiteral("scroll-fx-zoom-pull")), 2);
    EXPECT_EQ(getScrollFXDirOutIdx(QStringLiteral("scroll-fx-down")), 4);
    // An empty class means no direction and gives 0, so real directions have to start at 1.
    EXPECT_EQ(getScrollFXDirOutIdx(QString()), 0);
}
