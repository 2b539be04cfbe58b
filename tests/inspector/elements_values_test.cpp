// The container, button, link, icon, list and card panels without widgets:
// which panel a link kind shows, values found by cascade, the data-source
// menu and the calls the controls build.
#include "inspector/panels/elementskindfills.h"
#include "inspectortestdata.h"
#include "inspector/panels/elementsvalues.h"
#include "inspector/sidebarmodel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace zunds;
using S = SidebarSection;

using zunds::test::json;
using zunds::test::records;

// Kinds 0 and 4 show the link panel, 1 to 3 the logo panel, and -1 neither.
TEST(ElementsValues, TheLinkKindPicksTheLinkOrTheLogoPanel)
{
    // The fields stand in the order of the rows below, so a new field must be added at the same
    // place in each row. The flags mix two senses, enabled or shown and hidden, which is easy to
    // misread.
    struct Case
    {
        int kind;
        LinkPanel panel;
        bool widthEnabled, alignmentHidden, dataHidden, picture, text, colourHidden;
        int variant;
    };
    // The fifth row, kind 2, reads: logo panel, width enabled, alignment shown, data source
    // hidden, picture without text, colour hidden, tab height variant 2. Kind 3 has both picture
    // and text and uses variant 1.
    const Case cases[] = {
        {-1, LinkPanel::None, true, false, false, false, false, false, 0},
        {0, LinkPanel::Link, true, false, false, false, false, false, 0},
        {4, LinkPanel::Link, false, true, true, false, false, false, 0},
        {1, LinkPanel::Logo, true, false, false, false, true, false, 0},
        {2, LinkPanel::Logo, true, false, true, true, false, true, 2},
        {3, LinkPanel::Logo, true, false, false, true, true, false, 1},
    };
    for (const Case &c : cases) {
        const LinkPanelState s = linkPanelState(c.kind);
        EXPECT_EQ(s.panel, c.panel) << c.kind;
        EXPECT_EQ(s.widthEnabled, c.widthEnabled) << c.kind;
        EXPECT_EQ(s.alignmentHidden, c.alignmentHidden) << c.kind;
        EXPECT_EQ(s.dataHidden, c.dataHidden) << c.kind;
        EXPECT_EQ(s.pictureShown, c.picture) << c.kind;
        EXPECT_EQ(s.textShown, c.text) << c.kind;
        EXPECT_EQ(s.colourHidden, c.colourHidden) << c.kind;
        EXPECT_EQ(s.tabHeightVariant, c.variant) << c.kind;
    }
}

TEST(ElementsValues, TheKindFillsSetSectionsAndTabHeightsWhateverTheTab)
{
    // The model asks for the environment through a function that captures this variable by
    // reference. Changing it later in the test is therefore enough, with no second
    // setEnvironment().
    SidebarEnvironment env;
    SidebarModel model;
    model.setEnvironment([&env] { return env; });
    // The fills must be registered before the first data arrives, since it is setSidebarData()
    // that runs them.
    registerElementsKindFills(model);

    // A picture logo on the link tab "6" still fills as a logo.
    model.setSidebarData(json(R"({"type":"Link","selection-count":1,"additional":{"objMenu":"6","type":"2"}})"));
    EXPECT_EQ(model.tabHeightVariant(), 2);
    EXPECT_TRUE(model.isHidden(S::Colour));
    EXPECT_TRUE(model.isHidden(S::TextDataSource));
    EXPECT_TRUE(model.relatedVisible());

    // The kind is a number here and was the string "2" above, and both forms must be read. The tab
    // is the same "6", so the differing result comes from the kind alone.
    model.setSidebarData(json(R"({"type":"Link","selection-count":1,"additional":{"objMenu":"6","type":4}})"));
    EXPECT_TRUE(model.isHidden(S::Alignment));
    EXPECT_TRUE(model.isHidden(S::TextDataSource));
    // Only the sections named for this kind are hidden; the others stay as they were.
    EXPECT_FALSE(model.isHidden(S::Interactions));

    // The container's own type decides: the horizontal scroll section shows and the stacked one
    // does not.
    model.setSidebarData(json(R"({"type":"Div Container","selection-count":1,
                                  "additional":{"objMenu":"32","type":"Horizontal Scroll"}})"));
    EXPECT_FALSE(model.isHidden(S::HorizontalScroll));
    EXPECT_TRUE(model.isHidden(S::StackedArea));
    EXPECT_FALSE(model.isHidden(S::RandomArea));

    // This element hides seven sections and also locks its ID. The Nav Bar filled after it shows
    // that the lock does not carry over to the next selection.
    model.setSidebarData(json(R"({"type":"Nav Toggle","selection-count":1,"id":"menu-toggle","additional":{"objMenu":"29"}})"));
    for (S section : {S::Colour, S::Animation, S::Tooltip, S::Margin, S::Size, S::ElementNote, S::ScrollFX})
        EXPECT_TRUE(model.isHidden(section));
    // Its ID shows but cannot be edited or cleared; the next element's can.
    EXPECT_FALSE(model.idEnabled());
    EXPECT_FALSE(model.clearIDVisible());
    model.setSidebarData(json(R"({"type":"Nav Bar","selection-count":1,"id":"menu","additional":{"objMenu":"28"}})"));
    EXPECT_TRUE(model.idEnabled());
    EXPECT_TRUE(model.clearIDVisible());

    env.frameworkVersion = QStringLiteral("bootstrap4");
    model.setSidebarData(json(R"({"type":"Card","selection-count":1,"additional":{"objMenu":"13"}})"));
    EXPECT_TRUE(model.isHidden(S::BootstrapTheme));
    env.frameworkVersion = QStringLiteral("bootstrap5");
    // The sidebar data has not changed, only the framework version. refill() runs the fills again
    // on the data already held, and the theme section appears.
    model.refill();
    EXPECT_FALSE(model.isHidden(S::BootstrapTheme));
}

TEST(ElementsValues, SvgIconValuesComeFromTheNearestBreakpointThatSetsEach)
{
    // A record is the selector, the breakpoint and its declarations. The ".other" record sets a
    // fill at breakpoint 3 to show that a nearer value of a different class is not picked up.
    const QVariantList classes = records({
        {".icon-a", "1", "fill:#ff0000 !important;width:10px;stroke-linecap:round"},
        {".icon-a", "3", "width:24px !important;fill-type:evenodd"},
        {".other", "3", "fill:#00ff00"},
    });
    // Each property is searched for by itself. Breakpoint 3 gives the width and fill type, while
    // fill and line cap are not set there and come from breakpoint 1.
    const QVariantMap values = svgIconValues(classes, QStringLiteral("icon-a"), 3);
    // Cleaning takes out only "!important" and "px": the blank stays.
    EXPECT_EQ(values.value(QStringLiteral("width")).toString(), QStringLiteral("24 "));
    EXPECT_EQ(values.value(QStringLiteral("fill")).toString(), QStringLiteral("#ff0000 "));
    EXPECT_EQ(values.value(QStringLiteral("linecap")).toString(), QStringLiteral("round"));
    // The older "fill-type" is still read when no "fill-rule" is set.
    EXPECT_EQ(values.value(QStringLiteral("filltype")).toString(), QStringLiteral("evenodd"));
    // A property that no breakpoint sets and that has no default gives an empty string.
    EXPECT_EQ(values.value(QStringLiteral("height")).toString(), QString());

    // At desktop the breakpoint 3 values do not apply.
    EXPECT_EQ(svgIconValues(classes, QStringLiteral(".icon-a"), 1).value(QStringLiteral("width")).toString(),
              QStringLiteral("10"));

    // "fill-rule" wins over "fill-type".
    const QVariantList both = records({{".icon-b", "1", "fill-type:evenodd;fill-rule:nonzero"}});
    EXPECT_EQ(svgIconValues(both, QStringLiteral("icon-b"), 1).value(QStringLiteral("filltype")).toString(),
              QStringLiteral("nonzero"));

    // Without an automatic class everything keeps its default.
    const QVariantMap defaults = svgIconValues(classes, QString(), 3);
    EXPECT_EQ(defaults.value(QStringLiteral("fill")).toString(), QStringLiteral("#000000"));
    EXPECT_EQ(defaults.value(QStringLiteral("stroke")).toString(), QStringLiteral("rgba(0,0,0,0.0)"));
    EXPECT_EQ(defaults.value(QStringLiteral("background")).toString(), QStringLiteral("rgba(0,0,0,0.0)"));
    EXPECT_EQ(defaults.value(QStringLiteral("width")).toString(), QString());
}

TEST(ElementsValues, ArrowKeysStepTheWholeNumber)
{
    // The second argument is the direction, true for up, and the third picks the step: 10 when
    // true, otherwise 1. So 12 goes up to 22 with the large step and down to 11 with the small
    // one.
    EXPECT_EQ(steppedValue(QStringLiteral("12"), true, true), QStringLiteral("22"));
    EXPECT_EQ(steppedValue(QStringLiteral("12"), false, false), QStringLiteral("11"));
    // The fraction is not kept: 1.7 stepped up by one gives 2, not 2.7.
    EXPECT_EQ(steppedValue(QStringLiteral("1.7"), true, false), QStringLiteral("2"));
    EXPECT_EQ(steppedValue(QStringLiteral("-3"), false, true), QStringLiteral("-13"));
    // Text that is no number gives no result at all, which is different from an empty string, so
    // the caller can leave the field as it is.
    EXPECT_FALSE(steppedValue(QStringLiteral("auto"), true, false));
    EXPECT_FALSE(steppedValue(QString(), true, false));
}

TEST(ElementsValues, ScrollControlColoursFollowTheClassCascade)
{
    // The third record names the property but gives no value, for the empty rule checked further
    // down.
    const QVariantList classes = records({
        {".h-scroll-btn", "1", "background-color:#112233"},
        {".h-scroll-btn", "2", "background-color:#445566"},
        {".h-scroll-icon", "2", "stroke:"},
    });
    const QString rule = QStringLiteral("background-color:");
    // Both breakpoints declare the colour, and the one nearest to the fill wins, so "red", the
    // stored colour, is not used.
    EXPECT_EQ(classColour(classes, QStringLiteral("h-scroll-btn"), QStringLiteral("red"), rule, 2), QStringLiteral("#445566"));
    // Only desktop declares it: a small-mobile fill still finds it.
    EXPECT_EQ(classColour(classes, QStringLiteral("h-scroll-btn"), QStringLiteral("red"), rule, 1), QStringLiteral("#112233"));
    const QVariantList desktopOnly = records({{".h-scroll-btn", "1", "background-color:#112233"}});
    // The search goes from 4 down to 1, where the only declaration is.
    EXPECT_EQ(classColour(desktopOnly, QStringLiteral("h-scroll-btn"), QStringLiteral("red"), rule, 4),
              QStringLiteral("#112233"));
    // An empty rule is no value; an unknown or ".undefined" class keeps the stored colour.
    EXPECT_EQ(classColour(classes, QStringLiteral("h-scroll-icon"), QStringLiteral("blue"), QStringLiteral("stroke:"), 3),
              QStringLiteral("blue"));
    EXPECT_EQ(classColour(classes, QStringLiteral("undefined"), QStringLiteral("blue"), rule, 2), QStringLiteral("blue"));
    EXPECT_EQ(classColour(classes, QStringLiteral("nothing"), QStringLiteral("transparent"), rule, 2),
              QStringLiteral("transparent"));

    // An unknown vertical value falls back to 1, while an empty horizontal one falls back to 0, so
    // the two defaults differ.
    EXPECT_EQ(hScrollVerticalTag(QStringLiteral("horizontal-scroll-v-t")), 0);
    EXPECT_EQ(hScrollVerticalTag(QStringLiteral("whatever")), 1);
    EXPECT_EQ(hScrollHorizontalTag(QStringLiteral("horizontal-scroll-h-r")), 3);
    EXPECT_EQ(hScrollHorizontalTag(QString()), 0);
    // The values and tags must map back to each other for the four positions, or a choice would
    // show as another one after the next fill.
    for (int tag = 0; tag < 4; ++tag)
        EXPECT_EQ(hScrollHorizontalTag(hScrollHorizontalValue(tag)), tag);
}

TEST(ElementsValues, TheNavToggleColourIsTheFirstStrokeThatDiffers)
{
    // The record at breakpoint 3 sets "color" and no stroke. It must not end the search, which
    // goes on to breakpoint 1 and finds #abcdef.
    const QVariantList classes = records({{".toggle-a", "1", "stroke:#abcdef"}, {".toggle-a", "3", "color:red"}});
    EXPECT_EQ(navToggleIconColour(classes, QStringLiteral("toggle-a"), QStringLiteral("#000000"), 3),
              QStringLiteral("#abcdef"));
    EXPECT_EQ(navToggleIconColour(classes, QStringLiteral("undefined"), QStringLiteral("#000000"), 3),
              QStringLiteral("#000000"));
    // With no stroke anywhere the colour passed in is returned.
    EXPECT_EQ(navToggleIconColour(records({{".t", "1", "color:red"}}), QStringLiteral("t"), QStringLiteral("#111111"), 1),
              QStringLiteral("#111111"));
}

TEST(ElementsValues, TheListDataSourceMenuAndItsState)
{
    const QVariantList menus = {QVariantMap{{QStringLiteral("Name"), QStringLiteral("Main")}, {QStringLiteral("ID"), QStringLiteral("7")}},
                                QVariantMap{{QStringLiteral("Name"), QStringLiteral("Footer")}, {QStringLiteral("ID"), QStringLiteral("9")}}};
    // The two menus become six items: "-1" for no source, Main, Footer, the separator and two more
    // after it. A menu's place in the list is therefore one higher than in the input.
    const QList<ListSourceItem> items = listSourceItems(menus);
    ASSERT_EQ(items.size(), 6);
    EXPECT_EQ(items.at(0).value, QStringLiteral("-1"));
    EXPECT_EQ(items.at(2).title, QStringLiteral("Footer"));
    EXPECT_TRUE(items.at(3).separator);
    EXPECT_EQ(items.at(4).value, QStringLiteral("wordpress-primary-nav"));

    // The source is matched with the item's value, here the menu's ID "9", and not with its title,
    // which puts Footer at index 2.
    const ListSourceState bound = listSourceState(QStringLiteral("9"), items);
    EXPECT_EQ(bound.selectedIndex, 2);
    EXPECT_TRUE(bound.bound);
    EXPECT_TRUE(bound.sourceEnabled);
    // "-1" is a real entry and is selected, but it does not count as bound.
    const ListSourceState none = listSourceState(QStringLiteral("-1"), items);
    EXPECT_EQ(none.selectedIndex, 0);
    EXPECT_FALSE(none.bound);
    // Two parts disable the pop-up; a deleted menu selects nothing and binds nothing.
    EXPECT_FALSE(listSourceState(QStringLiteral("7,3"), items).sourceEnabled);
    const ListSourceState gone = listSourceState(QStringLiteral("42"), items);
    EXPECT_EQ(gone.selectedIndex, -1);
    EXPECT_FALSE(gone.bound);
    // The separator is never a match, even for an empty source.
    EXPECT_EQ(listSourceState(QString(), items).selectedIndex, -1);
}

TEST(ElementsValues, ChoosingADataSourceSendsItsCall)
{
    // The value decides which function is called. The WordPress name goes in as a quoted string,
    // and the menu manager stays off because it serves the project's own menus.
    const ListSourceCall wordpress = listSourceCall(QStringLiteral("wordpress-primary-nav"));
    EXPECT_EQ(wordpress.call.script(), QStringLiteral("setWPMenuDataSource(\"wordpress-primary-nav\");"));
    EXPECT_FALSE(wordpress.enableMenuManager);
    const ListSourceCall none = listSourceCall(QStringLiteral("-1"));
    EXPECT_EQ(none.call.script(), QStringLiteral("setListDataSource(-1);"));
    EXPECT_FALSE(none.enableMenuManager);
    // An ID is passed as a bare number. Only a real menu turns the manager on; "-1" uses the same
    // function but leaves it off.
    const ListSourceCall menu = listSourceCall(QStringLiteral("7"));
    EXPECT_EQ(menu.call.script(), QStringLiteral("setListDataSource(7);"));
    EXPECT_TRUE(menu.enableMenuManager);
    // As the ID stands unquoted in the script, a value with anything beyond the number gives a
    // call that is not valid.
    EXPECT_FALSE(listSourceCall(QStringLiteral("7');alert(1);//")).call.isValid());
}

TEST(ElementsValues, ListSpacingTakesTheBreakpointInfix)
{
    // The input is the class as the control names it, without a breakpoint; the output is the
    // class to be set.
    struct Case
    {
        int breakpoint;
        const char *in, *out;
    };
    // Breakpoints 1, 2 and 3 put "lg", "md" and "sm" after "is-", so "is-s2" at 1 becomes
    // "is-lg-s2". Breakpoint 4 has no infix, and an empty class stays empty rather than becoming a
    // bare prefix.
    const Case cases[] = {{1, "is-s2", "is-lg-s2"}, {2, "is-s2", "is-md-s2"}, {3, "is-s1", "is-sm-s1"},
                          {4, "is-s2", "is-s2"},    {2, "", ""}};
    for (const Case &c : cases)
        EXPECT_EQ(listSpacingClass(QString::fromLatin1(c.in), c.breakpoint), QString::fromLatin1(c.out)) << c.breakpoint;
}

TEST(ElementsValues, CodePageLinkObjects)
{
    // Arguments are written in the order in which they are chained, so json() must come before
    // flag(). The function expects an array even for a single attribute.
    const auto set = EditorCall(QStringLiteral("zundsappToggleAttrsOnSelection"))
                         .json(QJsonArray{linkAttributeObject(QStringLiteral("href"), QStringLiteral("zundspageID_4"))})
                         .flag(false);
    EXPECT_EQ(set.script(),
              QStringLiteral("zundsappToggleAttrsOnSelection([{\"name\":\"href\",\"value\":\"zundspageID_4\"}],false);"));
    // Turning a check box off removes its attribute rather than emptying it.
    const auto off = EditorCall(QStringLiteral("zundsappToggleAttrsOnSelection"))
                         .json(QJsonArray{linkAttributeObject(QStringLiteral("target"), QStringLiteral("_blank"), true)})
                         .flag(true);
    EXPECT_EQ(off.script(), QStringLiteral("zundsappToggleAttrsOnSelection([{\"name\":\"target\",\"remove\":true}],true);"));

    // The part after the underscore is the page's ID, kept as text. An ordinary address is
    // reported as not being a page.
    EXPECT_TRUE(codeLinkAddress(QStringLiteral("zundspageID_12")).page);
    EXPECT_EQ(codeLinkAddress(QStringLiteral("zundspageID_12")).pageID, QStringLiteral("12"));
    EXPECT_FALSE(codeLinkAddress(QStringLiteral("https://example.com")).page);
}

TEST(ElementsValues, SmallValueRules)
{
    // "None" is always the first entry, so an accordion of three gives four, and the index of an
    // entry equals the number of the item it opens.
    EXPECT_EQ(accordionOpenItems(3), (QStringList{QStringLiteral("None"), QStringLiteral("1"), QStringLiteral("2"),
                                                  QStringLiteral("3")}));
    // Raising the count keeps the open item; lowering it below drops it.
    EXPECT_EQ(accordionKeptIndex(2, 5), 2);
    EXPECT_EQ(accordionKeptIndex(2, 1), -1);
    EXPECT_EQ(accordionKeptIndex(0, 0), 0);

    // The class exists only to switch the border off, so a card with a border needs none and gets
    // an empty value.
    EXPECT_EQ(cardBorderValue(false), QStringLiteral("border-0"));
    EXPECT_EQ(cardBorderValue(true), QString());
    EXPECT_EQ(modalAnimateValue(1), QStringLiteral("fade"));
    EXPECT_EQ(modalAnimateValue(0), QString());
    EXPECT_EQ(cmsClassForTag(2), QStringLiteral("cms-repeatable"));
    EXPECT_EQ(cmsClassForTag(1), QStringLiteral("cms-editable"));
    EXPECT_EQ(cmsClassForTag(0), QStringLiteral("cushycms"));
    // Hyphen, underscore and digits are accepted in a block name. The names in the loop below,
    // among them an empty one, one with a blank and one with a letter outside ASCII, give no valid
    // call.
    EXPECT_EQ(cmsBlockCall(QStringLiteral("pulse-block_2")).script(), QStringLiteral("WOIOB(\"pulse-block_2\");"));
    // The list is read as UTF-8 so that the last name arrives as one letter and not as two stray
    // bytes.
    for (const char *bad : {"", "a b", "x');alert(1);//", "../x", "ä"})
        EXPECT_FALSE(cmsBlockCall(QString::fromUtf8(bad)).isValid()) << bad;
    // Post loops: the type comes from the item's loopType, the rest from its identifier.
    const QVariantMap loopItem = {{QStringLiteral("loopType"), QStringLiteral("product")},
                                  {QStringLiteral("identifier"), QStringLiteral("date")}};
    // The same item is passed each time, and the function name picks the field: "product" for the
    // type, "date" for the order. A function name that is not known, as in the third call, gives
    // no valid call.
    EXPECT_EQ(wordpressPostLoopCall(QStringLiteral("setWordpressPostLoopType"), loopItem).script(),
              QStringLiteral("setWordpressPostLoopType(\"product\");"));
    EXPECT_EQ(wordpressPostLoopCall(QStringLiteral("setWordpressPostLoopOrderBy"), loopItem).script(),
              QStringLiteral("setWordpressPostLoopOrderBy(\"date\");"));
    EXPECT_FALSE(wordpressPostLoopCall(QStringLiteral("setWordpressPostLoopColour"), loopItem).isValid());
    // "none" is a menu value and not a class, so it turns into an empty string; other values pass
    // through unchanged.
    EXPECT_EQ(iconFrameValue(QStringLiteral("none")), QString());
    EXPECT_EQ(iconFrameValue(QStringLiteral("icon-round")), QStringLiteral("icon-round"));

    // The kind is passed as a string although it is a number here. The apostrophe needs no escape
    // because the argument stands in double quotes.
    EXPECT_EQ(logoTypeCall(3, QStringLiteral("img/lo'go.png")).script(), QStringLiteral("SLT(\"3\",\"img/lo'go.png\");"));
}

TEST(ElementsValues, LogoTextMeasuresComeFromTheAutoClassAtTheActiveBreakpoint)
{
    // One rule declares the font size twice. As in CSS the later one counts, so 24px is expected
    // and not 22px.
    const QVariantList classes = records({{".logo-a", "2", "font-size:22px;line-height:1.2;font-size:24px"},
                                          {".logo-a", "1", "font-size:30px"}});
    const LogoMeasures at2 = logoTextMeasures(classes, QStringLiteral("logo-a"), 2, QStringLiteral("10px"), QStringLiteral("1"));
    EXPECT_EQ(at2.size, QStringLiteral("24px"));
    EXPECT_EQ(at2.height, QStringLiteral("1.2"));
    // Nothing is declared at breakpoint 3, and the passed 10px is returned rather than 24px from 2
    // or 30px from 1. Unlike the icon values, these measures do not fall back to another
    // breakpoint.
    const LogoMeasures at3 = logoTextMeasures(classes, QStringLiteral("logo-a"), 3, QStringLiteral("10px"), QStringLiteral("1"));
    EXPECT_EQ(at3.size, QStringLiteral("10px"));
    // Without an automatic class there is nothing to look up, and the passed value is kept.
    const LogoMeasures none = logoTextMeasures(classes, QString(), 2, QStringLiteral("10px"), QStringLiteral("1"));
    EXPECT_EQ(none.size, QStringLiteral("10px"));
}
