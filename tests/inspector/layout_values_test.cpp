// The section, row, column, divider, spacing, size, visibility, attribute,
// tooltip and note values and calls, without widgets.
#include "inspector/panels/layoutkindfills.h"
#include "inspector/panels/layoutvalues.h"
#include "inspector/sidebarhelpers.h"
#include "inspector/sidebarmodel.h"
#include "inspectortestdata.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Gives an absent call a visible text, so a comparison fails with a readable message where reading
// an empty optional would be undefined behaviour.
QString scriptOf(const std::optional<EditorCall> &call)
{
    return call ? call->script() : QStringLiteral("<nothing>");
}

} // namespace

// Padding "6" turns on the full-screen options unless the zund is a group, and videoBG turns on
// the video options whether it is the string "1" or a JSON true.
TEST(LayoutSection, FillChoosesFullScreenVideoAndTabHeights)
{
    struct Row
    {
        const char *additional;
        bool fullScreen, video, wrapperHidden;
        // height is 260 when the video options show and 154 when they don't.
        int variant, height;
    };
    // The variant is 0 with neither option, 1 for video alone, 2 for full screen alone and 3 for
    // both. The group with a video is the exception: its full-screen options are hidden, yet it
    // expects 3, so the variant can't be worked out from the two shown flags.
    const Row rows[] = {
        {R"js({"padding":"6"})js", true, false, false, 2, 154},
        {R"js({"padding":"6","videoBG":"1"})js", true, true, false, 3, 260},
        {R"js({"padding":"3","videoBG":true})js", false, true, false, 1, 260},
        // A zund group has no full-screen options and no container tag.
        {R"js({"padding":"6","isZundGroup":"1"})js", false, false, true, 0, 154},
        {R"js({"padding":"6","isZundGroup":"1","videoBG":"1"})js", false, true, true, 3, 260},
        {R"js({})js", false, false, false, 0, 154},
    };
    for (const Row &row : rows) {
        const SectionFill fill = sectionFill(json(row.additional));
        EXPECT_EQ(fill.fullScreenShown, row.fullScreen) << row.additional;
        EXPECT_EQ(fill.videoShown, row.video) << row.additional;
        EXPECT_EQ(fill.wrapperHidden, row.wrapperHidden) << row.additional;
        EXPECT_EQ(fill.tabHeightVariant, row.variant) << row.additional;
        EXPECT_EQ(fill.backgroundOptionsHeight, row.height) << row.additional;
    }
    // The shape class is compared as a whole: the same name with a trailing space already gives 0.
    EXPECT_EQ(zundShapeTag(QStringLiteral("full-width-zund")), 1);
    EXPECT_EQ(zundShapeTag(QStringLiteral("full-width-zund ")), 0);
    EXPECT_EQ(zundShapeTag(QString()), 0);
    EXPECT_EQ(zundPaddingCall(QStringLiteral("zund-lg"), true).script(), QStringLiteral("setZundPadding(\"zund-lg\",true);"));
    EXPECT_EQ(zundPaddingCall(QStringLiteral("zund-lg"), false).script(),
              QStringLiteral("setZundPadding(\"zund-lg\",false);"));
}

// Runs the same rules through the sidebar model. One model is filled three times on purpose, to
// show that hidden sections and heights of one selection don't leak into the next.
TEST(LayoutSection, TheKindBranchSetsSectionsAndTheTabHeight)
{
    SidebarModel model;
    // The fills and the environment are put in place before the first data arrives, because the
    // results are read straight after setSidebarData.
    registerLayoutKindFills(model);
    model.setEnvironment([] {
        SidebarEnvironment env;
        env.frameworkVersion = QStringLiteral("bootstrap4");
        return env;
    });
    model.setSidebarData(json(R"js({"type":"Zund","additional":{"objMenu":"1","padding":"6","videoBG":"1"}})js"));
    // The same input gives variant 3 in the sectionFill table: padding "6" plus a video.
    EXPECT_EQ(model.tabHeightVariant(), 3);
    EXPECT_TRUE(model.isHidden(SidebarSection::Margin));
    EXPECT_TRUE(model.isHidden(SidebarSection::Size));
    EXPECT_FALSE(model.isHidden(SidebarSection::ZundEdge));
    EXPECT_FALSE(model.isHidden(SidebarSection::ZundWrapper));
    EXPECT_TRUE(model.isHidden(SidebarSection::BootstrapTheme));
    // Now a group without a video: the variant drops from 3 to 0, and the wrapper section that was
    // visible a moment ago is hidden.
    model.setSidebarData(json(R"js({"type":"Zund","additional":{"objMenu":"1","padding":"6","isZundGroup":"1"}})js"));
    EXPECT_EQ(model.tabHeightVariant(), 0);
    EXPECT_TRUE(model.isHidden(SidebarSection::ZundWrapper));
    model.setSidebarData(json(R"js({"type":"Row","additional":{"objMenu":"2"}})js"));
    EXPECT_FALSE(model.isHidden(SidebarSection::RandomArea));
    // Margin was hidden for the zund, so a row must show it again.
    EXPECT_FALSE(model.isHidden(SidebarSection::Margin));
}

// Edge sizes aren't in the selection itself. It names a class for each edge, and width and height
// are looked up in the class records, property by property, from the active breakpoint down to 1.
TEST(LayoutSection, EdgeSizesFollowTheCascadeOfEachEdgesClass)
{
    // Breakpoint 2 of .top-edge sets a height but no width, so the two properties have to come
    // from different records.
    const QVariantList classes = records({{".top-edge", "1", "width:80%;height:40px"},
                                          {".top-edge", "2", "height:60px"},
                                          {".low-edge", "1", "height:9px"}});
    const QVariantMap both = json(R"js({"top-type":"waves","top-color":"#FF0000","top-flip-x":"1",
        "top-class":".top-edge","bottom-type":"slant","bottom-class":".low-edge","bottom-flip-y":true})js");
    // Breakpoint 3: height from breakpoint 2, width from breakpoint 1.
    SectionEdges edges = sectionEdgeValues(both, classes, 3);
    EXPECT_EQ(edges.top.width, QStringLiteral("80%"));
    EXPECT_EQ(edges.top.height, QStringLiteral("60px"));
    EXPECT_EQ(edges.top.type, QStringLiteral("waves"));
    EXPECT_TRUE(edges.top.flipX);
    EXPECT_FALSE(edges.top.flipY);
    // The .low-edge class has no width, so the default of 100% stands while its height of 9px is
    // used: a found class doesn't switch off the defaults for what it leaves out.
    EXPECT_EQ(edges.bottom.width, QStringLiteral("100%"));
    EXPECT_EQ(edges.bottom.height, QStringLiteral("9px"));
    EXPECT_TRUE(edges.bottom.flipY);
    // Desktop only reads breakpoint 1.
    EXPECT_EQ(sectionEdgeValues(both, classes, 1).top.height, QStringLiteral("40px"));
    // Undefined classes keep the defaults; a missing type is "none".
    const SectionEdges none = sectionEdgeValues(json(R"js({"top-class":".undefined","bottom-class":".undefined"})js"), classes, 3);
    // The defaults are 100% wide and 100px high for an edge whose class is ".undefined".
    EXPECT_EQ(none.top.width, QStringLiteral("100%"));
    EXPECT_EQ(none.top.height, QStringLiteral("100px"));
    EXPECT_EQ(none.bottom.height, QStringLiteral("100px"));
    EXPECT_EQ(none.top.type, QStringLiteral("none"));
    // The two edges are resolved separately. The top takes 9px from .low-edge, found at breakpoint
    // 1 while 2 is active, and the bottom keeps its default.
    const SectionEdges topOnly = sectionEdgeValues(json(R"js({"top-class":".low-edge","bottom-class":".undefined"})js"), classes, 2);
    EXPECT_EQ(topOnly.top.height, QStringLiteral("9px"));
    EXPECT_EQ(topOnly.bottom.height, QStringLiteral("100px"));

    // The mask colour comes from its class's fill at the active breakpoint.
    const QVariantList maskClasses = records({{".mask-a", "2", "fill:#00FF00"}});
    // The mask names its class without the leading dot that the record has, while the edge classes
    // above include it; both forms must find their record.
    const QVariantMap mask = json(R"js({"type":"circle","color":"#000000","flip-x":"1","mask-class":"mask-a"})js");
    EXPECT_EQ(sectionMaskValues(mask, maskClasses, 2).color, QStringLiteral("#00FF00"));
    // At breakpoint 1 the record for 2 is out of reach, so the colour falls back to the mask's
    // own.
    EXPECT_EQ(sectionMaskValues(mask, maskClasses, 1).color, QStringLiteral("#000000"));
    EXPECT_TRUE(sectionMaskValues(mask, maskClasses, 1).flipX);
}

// A typed number without a unit gets px and one with a unit is kept. Text with no number at all
// comes out as the bare unit.
TEST(LayoutSection, SizesSlidersAndColours)
{
    EXPECT_EQ(typedSizeValue(QStringLiteral("12")), QStringLiteral("12px"));
    EXPECT_EQ(typedSizeValue(QStringLiteral("2.5vw")), QStringLiteral("2.5vw"));
    EXPECT_EQ(typedSizeValue(QStringLiteral("abc")), QStringLiteral("px"));
    // The slider's range follows the unit: up to 1000 for px, up to 100 for % and vh.
    EXPECT_EQ(edgeSliderMaximum(QStringLiteral("120px")), 1000);
    EXPECT_EQ(edgeSliderMaximum(QStringLiteral("80%")), 100);
    EXPECT_EQ(edgeSliderMaximum(QStringLiteral("20vh")), 100);
    // A swatch id replaces the colour with a reference to the swatch variable, so the literal
    // #112233 isn't used. The id "notGlobalSwatch" marks a plain colour.
    EXPECT_EQ(wellColourValue(QStringLiteral("#112233"), QStringLiteral("7")), QStringLiteral("var(--swatch-var-7)"));
    EXPECT_EQ(wellColourValue(QStringLiteral("#112233"), QStringLiteral("notGlobalSwatch")), QStringLiteral("#112233"));
}

TEST(LayoutGrid, ColumnFieldsAndRandomiseCalls)
{
    EXPECT_EQ(columnField(QStringLiteral("none")).text, QStringLiteral("0"));
    // "none" and a class without a number both show 0; this flag is what marks "none" here.
    EXPECT_TRUE(columnField(QStringLiteral("none")).selectOne);
    EXPECT_EQ(columnField(QStringLiteral("col-lg-4")).text, QStringLiteral("4"));
    EXPECT_FALSE(columnField(QStringLiteral("col-lg-4")).selectOne);
    EXPECT_EQ(columnField(QStringLiteral("offset-md-11")).text, QStringLiteral("11"));
    // The grid has 12 columns: a larger class number shows as 12; a class
    // without a number (the framework's automatic width) as 0.
    EXPECT_EQ(columnField(QStringLiteral("col-md-14")).text, QStringLiteral("12"));
    // The digits are read as a number, so the leading zero of "05" is lost.
    EXPECT_EQ(columnField(QStringLiteral("order-lg-05")).text, QStringLiteral("5"));
    EXPECT_EQ(columnField(QStringLiteral("col-auto")).text, QStringLiteral("0"));

    EXPECT_EQ(randomiseModeCall(QStringLiteral("off"), false).script(),
              QStringLiteral("setRandomiseSettings(\"data-zundsapp-random\",\"off\");"));
    // On a code page "off" removes both attributes in one call.
    EXPECT_EQ(randomiseModeCall(QStringLiteral("off"), true).script(),
              QStringLiteral("zundsappToggleAttrsOnSelection([{\"name\":\"data-zundsapp-random\",\"remove\":true,"
                             "\"value\":\"off\"},{\"name\":\"data-zundsapp-random-count\",\"remove\":true,"
                             "\"value\":\"\"}],true);"));
    // A mode other than "off" sends a single entry, leaving the count attribute untouched.
    EXPECT_EQ(randomiseModeCall(QStringLiteral("show"), true).script(),
              QStringLiteral("zundsappToggleAttrsOnSelection([{\"name\":\"data-zundsapp-random\",\"remove\":false,"
                             "\"value\":\"show\"}],true);"));
    EXPECT_EQ(randomiseCountCall(QStringLiteral("4"), false).script(),
              QStringLiteral("setRandomiseSettings(\"data-zundsapp-random-count\",4);"));
    // The count is sent as an unquoted number, and text that isn't one becomes 0.
    EXPECT_EQ(randomiseCountCall(QStringLiteral("many"), false).script(),
              QStringLiteral("setRandomiseSettings(\"data-zundsapp-random-count\",0);"));
    // The count call ends in false where the mode calls above end in true.
    EXPECT_TRUE(randomiseCountCall(QStringLiteral("3"), true).script().endsWith(QStringLiteral("],false);")));
}

// Works out what a click on the five-segment visibility control leaves switched on, depending on
// the segment and on Alt or Ctrl.
TEST(LayoutControls, VisibilityClicks)
{
    using States = std::array<bool, 5>;
    struct Row
    {
        // The states as they are after the control has already toggled the clicked segment. In the
        // first row segment 4 is on, meaning it was just turned on, so all the others follow it.
        States before;
        int tag;
        bool alt, ctrl;
        States after;
    };
    // Ctrl row traced: segment 1 is clicked, so 0 goes off and 1, 2 and 3 go on. The fifth segment
    // isn't one of the later ones and stays as it was, on in the Alt row and off in the Ctrl row.
    const Row rows[] = {
        // The fifth segment, turned on or off, drives the four breakpoints.
        {{false, true, false, false, true}, 4, false, false, {true, true, true, true, true}},
        {{true, true, true, true, false}, 4, false, false, {false, false, false, false, false}},
        // Alt keeps only the clicked one; Ctrl the clicked one and the later ones.
        {{true, true, true, true, true}, 1, true, false, {false, true, false, false, true}},
        {{true, true, false, false, false}, 1, false, true, {false, true, true, true, false}},
        // A plain click is the click's own toggle.
        {{true, false, true, true, false}, 1, false, false, {true, false, true, true, false}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(visibilityAfterClick(row.before, row.tag, row.alt, row.ctrl), row.after) << row.tag;
    const States states{true, false, true, true, false};
    // States are written as 1 or 0 in segment order. The page form names the object as TIO and has
    // no closing semicolon; the code-page form works on the selection and has one.
    EXPECT_EQ(visibilityCall(states, false).script(), QStringLiteral("setObjectVisibility(TIO,1,0,1,1,0)"));
    EXPECT_EQ(visibilityCall(states, true).script(), QStringLiteral("zundsappSetObjectVisibility(1,0,1,1,0);"));
    // Here true picks alignment through a class, and false sets it on the object TIO.
    EXPECT_EQ(alignmentCall(QStringLiteral("center"), true).script(), QStringLiteral("setAlignWithClass(\"center\");"));
    EXPECT_EQ(alignmentCall(QStringLiteral("center"), false).script(),
              QStringLiteral("setObjAlignment(TIO,\"center\");"));
}

TEST(LayoutControls, SpacingAndSizeCalls)
{
    // Bootstrap 4 names the sides left and right, so "s" is sent as "l" and "e" as "r"; for
    // Bootstrap 5 the "s" is kept. The size sent is one less than the menu index: 4 gives "3", 2
    // gives "1", and the first entry, 0, gives "-1".
    EXPECT_EQ(spacingCall("m", "s", 4, false, "bootstrap4", false).script(),
              QStringLiteral("setObjSpacing(\"m\",\"l\",\"3\",0,0);"));
    EXPECT_EQ(spacingCall("m", "e", 4, false, "bootstrap4", false).script(),
              QStringLiteral("setObjSpacing(\"m\",\"r\",\"3\",0,0);"));
    EXPECT_EQ(spacingCall("p", "s", 0, true, "bootstrap5", false).script(),
              QStringLiteral("setObjSpacing(\"p\",\"s\",\"-1\",0,1);"));
    // The last argument picks the code-page function; its arguments are built the same way.
    EXPECT_EQ(spacingCall("p", "t", 2, true, "bootstrap5", true).script(),
              QStringLiteral("zundsappSetElementSpacing(\"p\",\"t\",\"1\",0,1);"));
    // In breakpoint order 1 to 4: 1 is the largest and carries -lg, and 4 has no infix at all, as
    // Bootstrap's smallest size applies everywhere.
    const char *classes[] = {"w-lg-50", "w-md-50", "w-sm-50", "w-50"};
    for (int bp = 1; bp <= 4; ++bp)
        EXPECT_EQ(sizeClass("w", 2, bp), QString::fromLatin1(classes[bp - 1])) << bp;
    // Index 5 is the automatic size. The entries before it go up in quarters, as 0 giving 0, 2
    // giving 50 and 4 giving 100 show.
    EXPECT_EQ(sizeClass("h", 5, 4), QStringLiteral("h-auto"));
    // The infix is sent again on its own after the class, as "-md" here and as an empty string for
    // breakpoint 4 below.
    EXPECT_EQ(sizeCall("h", 0, 2, false).script(), QStringLiteral("setObjSize(\"h\",\"h-md-0\",\"-md\",0);"));
    EXPECT_EQ(sizeCall("w", 4, 4, true).script(), QStringLiteral("zundsappSetElementSize(\"w\",\"w-100\",\"\",0);"));
}

TEST(LayoutControls, DividerValuesDefaultToAColourNotADeclaration)
{
    // With no records and no class, the divider takes its three defaults.
    const DividerValues none = dividerValues({}, QString(), 1);
    EXPECT_EQ(none.width, QStringLiteral("100%"));
    EXPECT_EQ(none.height, QStringLiteral("1px"));
    EXPECT_EQ(none.color, QStringLiteral("rgba(0,0,0,.2)"));
    const QVariantList classes = records({{".line-1", "1", "height:3px;background-color:#336699"}});
    const DividerValues styled = dividerValues(classes, QStringLiteral("line-1"), 2);
    EXPECT_EQ(styled.height, QStringLiteral("3px"));
    // The colour is the bare value of the background-color rule, without the property name, so it
    // can go straight into a colour field.
    EXPECT_EQ(styled.color, QStringLiteral("#336699"));
    // The class sets no width, so that one value keeps its default while the other two come from
    // the record.
    EXPECT_EQ(styled.width, QStringLiteral("100%"));
}

// Attributes arrive as a space-separated list of names, with each value stored under its own name
// in the same object. Names and values are cleaned on the way out and turned back for display.
TEST(LayoutAttributes, RowsNamesAndValuesAreCleaned)
{
    EXPECT_TRUE(attributeRows(json(R"js({"custom-attr-names":"none"})js")).isEmpty());
    const QList<AttributeRow> rows =
        attributeRows(json(R"js({"custom-attr-names":"data-a zunds-onclick","data-a":"1 &gt; 0","zunds-onclick":"go()"})js"));
    ASSERT_EQ(rows.size(), 2);
    // Event handlers are stored with a "zunds-" prefix, which is removed for display.
    EXPECT_EQ(rows.at(1).displayName(), QStringLiteral("onclick"));
    EXPECT_EQ(rows.at(0).displayValue(), QStringLiteral("1 > 0"));

    struct Row
    {
        const char *name, *value, *script;
    };
    // First row traced: in "my attr.x" the space becomes a hyphen and the dot is dropped, giving
    // "my-attrx". Names that start with "on" are lower-cased and get the "zunds-" prefix.
    const Row adds[] = {
        {"my attr.x", "v", R"js(ACDA("my-attrx","v");)js"},
        {"onclick", "go()", R"js(ACDA("zunds-onclick","go()");)js"},
        {"onMouseOver", "x", R"js(ACDA("zunds-onmouseover","x");)js"},
        // Quotes become entities, line breaks spaces; a single quote reaches the page as it is.
        {"data-q", "say \"hi\"\nit's", R"js(ACDA("data-q","say &quot;hi&quot; it's");)js"},
    };
    for (const Row &row : adds)
        EXPECT_EQ(scriptOf(saveAttributeCall(std::nullopt, QString::fromUtf8(row.name), QString::fromUtf8(row.value), false)),
                  QString::fromUtf8(row.script))
            << row.name;
    // An attribute without a name can't be set, so there is no call at all.
    EXPECT_FALSE(saveAttributeCall(std::nullopt, QString(), QStringLiteral("v"), false).has_value());
}

TEST(LayoutAttributes, EditsCompareWithTheStoredNameAndValue)
{
    // Both rows are in stored form, prefix and entities included, which differs from what the user
    // sees. Comparing the typed text with the stored text directly would report a change where
    // there is none.
    const AttributeRow click{QStringLiteral("zunds-onclick"), QStringLiteral("go()")};
    const AttributeRow quoted{QStringLiteral("data-t"), QStringLiteral("a &lt; b")};
    // Shown as "onclick" and "a < b": saving them unchanged sends nothing.
    EXPECT_FALSE(saveAttributeCall(click, click.displayName(), click.displayValue(), false).has_value());
    EXPECT_FALSE(saveAttributeCall(quoted, quoted.displayName(), quoted.displayValue(), false).has_value());
    // The edit call takes the old name, the new name and the value. "onclick" gets its prefix
    // back, so both names are equal and just the value changes.
    EXPECT_EQ(scriptOf(saveAttributeCall(click, QStringLiteral("onclick"), QStringLiteral("stop()"), false)),
              QStringLiteral(R"js(ECDA("zunds-onclick","zunds-onclick","stop()");)js"));
    // Here the name changes while the value stays; the typed "a < b" is encoded again before it is
    // sent.
    EXPECT_EQ(scriptOf(saveAttributeCall(quoted, QStringLiteral("data-u"), QStringLiteral("a < b"), true)),
              QStringLiteral(R"js(zundsappUpdateAttrOnSelection("data-t","data-u","a &lt; b");)js"));

    const QList<AttributeRow> rows = {{"data-a", "1"}, {"data-b", "2"}, {"data-c", "3"}, {"data-d", "4"}};
    QStringList removed;
    // The rows are given as 0, 3, 1 and come out as 3, 1, 0: removal runs from the highest row
    // down, whatever order they were picked in.
    for (const EditorCall &call : removeAttributeCalls(rows, {0, 3, 1}, false))
        removed << call.script();
    EXPECT_EQ(removed, (QStringList{R"js(RCDA("data-d");)js", R"js(RCDA("data-b");)js", R"js(RCDA("data-a");)js"}));
    // On a code page the removals are gathered into one call, still with the highest row first.
    const QList<EditorCall> codeRemove = removeAttributeCalls(rows, {1, 2}, true);
    ASSERT_EQ(codeRemove.size(), 1);
    EXPECT_EQ(codeRemove.at(0).script(),
              QStringLiteral(R"js(zundsappToggleAttrsOnSelection([{"name":"data-c","remove":true},{"name":"data-b","remove":true}],true);)js"));
    // Pasting adds the rows one call at a time, in the order given.
    const QList<EditorCall> pasted = pasteAttributeCalls({rows.at(0), rows.at(2)}, false);
    ASSERT_EQ(pasted.size(), 2);
    EXPECT_EQ(pasted.at(1).script(), QStringLiteral(R"js(ACDA("data-c","3");)js"));
}

TEST(LayoutAttributes, TooltipAndNote)
{
    // Without a tooltip the page form sends just "none", with no text.
    EXPECT_EQ(tooltipCall(QStringLiteral("none"), QString(), QString(), false).script(), QStringLiteral("STTD(\"none\");"));
    // Cuts the JSON array out of the script: everything after the first bracket, then everything
    // before ",true);". Comparing parsed entries avoids depending on the exact text of the whole
    // call.
    const QJsonArray list = QJsonDocument::fromJson(tooltipCall(QStringLiteral("top"), QString(), QStringLiteral("bootstrap5"), true)
                                                        .script()
                                                        .section(QLatin1Char('('), 1)
                                                        .section(QStringLiteral(",true);"), 0, 0)
                                                        .toUtf8())
                                .array();
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list.at(0)[QStringLiteral("name")].toString(), QStringLiteral("data-bs-placement"));
    // The text passed in was empty, so the default tooltip text is used. The attribute names carry
    // data-bs- because the framework is Bootstrap 5.
    EXPECT_EQ(list.at(1)[QStringLiteral("value")].toString(), QStringLiteral("This is a tooltip"));
    EXPECT_EQ(list.at(2)[QStringLiteral("name")].toString(), QStringLiteral("data-bs-toggle"));
    // Choosing "none" on a code page must remove all three attributes that the call above sets;
    // one left behind would keep part of the tooltip.
    EXPECT_EQ(tooltipCall(QStringLiteral("none"), QStringLiteral("x"), QStringLiteral("bootstrap4"), true)
                  .script()
                  .count(QStringLiteral("\"remove\":true")),
              3);
    // A note loses its double quotes altogether, whereas attribute values turn them into entities.
    // Line breaks become spaces in both.
    EXPECT_EQ(cleanNoteText(QStringLiteral("line one\nsaid \"x\"")), QStringLiteral("line one said x"));
}

// Times are passed in as milliseconds, so the test controls the clock and never waits. typed()
// returns text that must go out at once, and due() returns the pending text when its time has
// come.
TEST(LayoutAttributes, TheNoteIsSentHalfASecondAfterTheLastKey)
{
    NoteDebounce note;
    EXPECT_FALSE(note.typed(QStringLiteral("a"), 0).has_value());
    EXPECT_FALSE(note.typed(QStringLiteral("ab"), 300).has_value());
    EXPECT_FALSE(note.due(700).has_value()); // 0.5 s after the first key, not the last
    // The last key came at 300, so the note is due at exactly 800; the limit itself counts as
    // reached.
    EXPECT_EQ(note.due(800), std::optional<QString>(QStringLiteral("ab")));
    EXPECT_FALSE(note.due(900).has_value()); // sent once
    // Deleting the whole note sends the empty note at once and cancels a pending one.
    EXPECT_FALSE(note.typed(QStringLiteral("abc"), 1000).has_value());
    // An optional holding an empty string isn't the same as an empty optional: the first sends an
    // empty note, the second sends nothing.
    EXPECT_EQ(note.typed(QString(), 1100), std::optional<QString>(QString()));
    // The pending "abc" would have been due at 1500, so by 2000 it would have shown up if it had
    // not been cancelled.
    EXPECT_FALSE(note.due(2000).has_value());
}
