// The text panels without widgets: the measures a text shows (merged from
// its class records), the data feeds, embellishments and the interaction
// section's sub-views and heights.
#include "inspector/fieldediting.h"
#include "inspector/panels/textdatafeed.h"
#include "inspector/panels/textembellish.h"
#include "inspector/panels/textinteractions.h"
#include "inspector/panels/textpanel.h"
#include "inspector/selection.h"
#include "inspector/sidebarhelpers.h"
#include "inspector/sidebarmodel.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {

// The breakpoint is stored as text, "1" and not 1. The name is a selector as in a style sheet: a
// tag, a class with its dot, or a comma-separated list.
QVariantMap record(const char *name, int breakpoint, const char *rules)
{
    return {{QStringLiteral("name"), QString::fromUtf8(name)},
            {QStringLiteral("breakpoint"), QString::number(breakpoint)},
            {QStringLiteral("rules"), QString::fromUtf8(rules)}};
}

// Builds a selection with its own size of 16px and line height of 1.6. Entries in extra go into
// "additional" only, so a test that needs another top-level type has to set it on the returned
// map.
QVariantMap paragraph(const QVariantMap &extra = {}, const char *classes = "lead")
{
    QVariantMap additional{{QStringLiteral("objMenu"), QStringLiteral("3")},
                           {QStringLiteral("type"), QStringLiteral("0")},
                           {QStringLiteral("size"), QStringLiteral("16px")},
                           {QStringLiteral("height"), QStringLiteral("1.6")}};
    // insert() replaces an existing key, so extra can override the defaults above.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        additional.insert(it.key(), it.value());
    return {{QStringLiteral("type"), QStringLiteral("Paragraph")},
            {QStringLiteral("classes"), QString::fromUtf8(classes)},
            {QStringLiteral("additional"), additional}};
}

} // namespace

TEST(TextPanel, ClassRecordsOfTheActiveBreakpointOverrideTheElementLastOneWinning)
{
    const QVariantList records = {
        record("p", 1, "font-size:18px;line-height:20px"),
        record(".lead", 1, "line-height:1.4;letter-spacing:0.5em"),
        record(".lead", 2, "font-size:40px"),            // another breakpoint: ignored
        record(".other", 1, "text-indent:9px"),          // not on the element
        record("h1,h2,h3,h4,h5,h6,p,label,.btn,a", 1, "text-indent:3px"),
    };
    // Breakpoint 1 is active. The "p" record sets the line height to 20px, then the later ".lead"
    // record replaces it with 1.4. The size stays at 18px, because the 40px belongs to breakpoint
    // 2.
    const TextPanelValues values = textPanelValues(paragraph(), records, 1);
    EXPECT_EQ(values.size, (TextMeasure{QStringLiteral("18"), QStringLiteral("px")}));
    // A unitless line height from a class shows "×".
    EXPECT_EQ(values.height, (TextMeasure{QStringLiteral("1.4"), QStringLiteral("×")}));
    EXPECT_EQ(values.spacing, (TextMeasure{QStringLiteral("0.5"), QStringLiteral("em")}));
    // The 3px comes from the record whose name is a selector list containing p. Such a list has to
    // be matched by its parts, not as one name.
    EXPECT_EQ(values.indent, (TextMeasure{QStringLiteral("3"), QStringLiteral("px")}));

    // Without records: the element's own values; a bare 1.6 of its own is "px".
    const TextPanelValues own = textPanelValues(paragraph(), {}, 1);
    EXPECT_EQ(own.size, (TextMeasure{QStringLiteral("16"), QStringLiteral("px")}));
    EXPECT_EQ(own.height, (TextMeasure{QStringLiteral("1.6"), QStringLiteral("px")}));
    // Surplus digits are cut off, not rounded; rounding would give 12.3457.
    EXPECT_EQ(textMeasure(QStringLiteral("12.3456789px")).number, QStringLiteral("12.3456"));

    // The tag level's record applies to a heading, not the paragraph's.
    QVariantMap heading = paragraph({{QStringLiteral("type"), QStringLiteral("2")}});
    heading[QStringLiteral("type")] = QStringLiteral("Header 2");
    EXPECT_EQ(textPanelValues(heading, {record("h2", 3, "font-size:2rem")}, 3).size.unit, QStringLiteral("rem"));
    // The "p" record would give 18. The heading keeps its own 16, which shows that records are
    // matched against h2 here.
    EXPECT_EQ(textPanelValues(heading, records, 1).size.number, QStringLiteral("16"));
}

// Each row pairs a built call with the exact script it has to produce, so argument order, quoting
// and number format are all fixed.
TEST(TextPanel, SettersSendTheirCalls)
{
    struct Case
    {
        EditorCall call;
        const char *script;
    };
    // Trait codes 0 and 7 both give underline, so an unknown code falls back to it. Alignment for
    // all breakpoints uses another function, and only the single one passes TIO. The heading level
    // is sent as text, "4", while insertTextItem gets plain numbers. In the font name the
    // backslash is doubled and the apostrophe left alone.
    const QList<Case> cases = {
        {textTraitCall(2), "setTextTrait(\"bold\");"},
        {textTraitCall(1), "setTextTrait(\"italic\");"},
        {textTraitCall(3), "setTextTrait(\"strikeThrough\");"},
        {textTraitCall(0), "setTextTrait(\"underline\");"},
        {textTraitCall(7), "setTextTrait(\"underline\");"},
        {wrapTextCall(1), "wrapTextInSpan();"},
        {wrapTextCall(2), "wrapTextInLink();"},
        {alignTextCall(QStringLiteral("center"), true), "alignTextAllBreakpoints(\"center\");"},
        {alignTextCall(QStringLiteral("right"), false), "alignText(TIO,\"right\");"},
        {textTagLevelCall(4), "setTextTagLevel(\"4\");"},
        {insertTextItemCall(2), "insertTextItem(2,3);"},
        {textStyleCall(QStringLiteral("glow-t")), "STOS(\"glow-t\");"},
        {setTypeFaceCall(QStringLiteral("Ro'bo\\to")), "setTypeFace(\"Ro'bo\\\\to\");"},
        {plainTextCall(QStringLiteral("convertSelectedTextToHeader")), "convertSelectedTextToHeader(3);"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.call.script(), QString::fromUtf8(c.script));
    EXPECT_EQ(textAlignTag(QStringLiteral("center")), 2);
    // An unknown alignment gives tag 1 instead of an error value, so the result can always be used
    // to mark an item.
    EXPECT_EQ(textAlignTag(QStringLiteral("sideways")), 1);
    // The type name alone does not make a text selection; the map here lacks the "additional" data
    // that paragraph() supplies.
    EXPECT_FALSE(isTextSelection(QVariantMap{{QStringLiteral("type"), QStringLiteral("Paragraph")}}));
    EXPECT_TRUE(isTextSelection(paragraph()));
}

TEST(TextDataFeed, CodesKeysTitlesAndPageValues)
{
    // The code is sent unchanged even when it has no key of its own; only the key falls back to
    // "site-name".
    EXPECT_EQ(textDataFeedCall(-1).script(), QStringLiteral("STDF(\"-1\",\"site-name\");"));
    EXPECT_EQ(textDataFeedCall(3).script(), QStringLiteral("STDF(\"3\",\"page-description\");"));
    EXPECT_EQ(textDataFeedCall(25).script(), QStringLiteral("STDF(\"25\",\"%WP_archiveDesc%\");"));
    // Code 25 still has its own key and 26 does not, so 26 takes the fallback, as 0 does.
    EXPECT_EQ(dataFeedKey(26), QStringLiteral("site-name"));
    EXPECT_EQ(dataFeedKey(0), QStringLiteral("site-name"));

    EXPECT_EQ(dataFeedTitle(QStringLiteral("2"), {}, {}), QStringLiteral("SEO Page Title"));
    // The title lookup treats "0" as no feed, although dataFeedKey(0) gives "site-name". The two
    // functions do not mirror each other.
    EXPECT_EQ(dataFeedTitle(QStringLiteral("0"), {}, {}), QStringLiteral("None"));
    const QVariantList fields = {QVariantMap{{QStringLiteral("name"), QStringLiteral("price")}}};
    EXPECT_EQ(dataFeedTitle(QStringLiteral("%WP_CustomField(price)%"), fields, {}), QStringLiteral("price : Custom Field"));
    // A placeholder counts only while its field is in the list. "gone" is not, so the title is
    // "None" instead of a name that no longer exists.
    EXPECT_EQ(dataFeedTitle(QStringLiteral("%WP_CustomField(gone)%"), fields, {}), QStringLiteral("None"));

    // The menu title is taken apart again: the name stands before " : ", and the text after it
    // tells which placeholder to build. The group decides which function receives it.
    EXPECT_EQ(customFieldCall(QStringLiteral("hero : Custom Field"), CustomFieldGroup::Image).script(),
              QStringLiteral("setWPCustomFieldImageData(\"%WP_CustomField(hero)%\");"));
    EXPECT_EQ(customFieldCall(QStringLiteral("logo : Customizer"), CustomFieldGroup::Container).script(),
              QStringLiteral("setWPCustomFieldContainerData(\"%WP_CustomizerData(logo)%\");"));
    // A container turns a custom field into customFieldObject, where image and text use
    // CustomField. The same title therefore gives different placeholders in different groups.
    EXPECT_EQ(customFieldCall(QStringLiteral("box : Custom Field"), CustomFieldGroup::Container).script(),
              QStringLiteral("setWPCustomFieldContainerData(\"%WP_customFieldObject(box)%\");"));
    // Text fields share STDF with the numbered feeds, but send "customFieldValue" where those send
    // a code.
    EXPECT_EQ(customFieldCall(QStringLiteral("t : Custom Field"), CustomFieldGroup::Text).script(),
              QStringLiteral("STDF(\"customFieldValue\",\"%WP_CustomField(t)%\");"));

    // Only the first field is filled, so the checks below show what stands in for each empty one.
    const FeedPage empty{QStringLiteral("About"), QString(), QString()};
    EXPECT_EQ(textDataFeedValue(QStringLiteral("page-title"), QString(), empty), QStringLiteral("No Title Set"));
    EXPECT_EQ(textDataFeedValue(QStringLiteral("page-description"), QString(), empty),
              QStringLiteral("No Page Settings Description Set"));
    EXPECT_EQ(textDataFeedValue(QStringLiteral("site-name"), QString(), empty), QStringLiteral("Zunds Site"));
    // An unknown key falls back to the page's "About", not to the "S" that was passed in.
    EXPECT_EQ(textDataFeedValue(QStringLiteral("anything"), QStringLiteral("S"), empty), QStringLiteral("About"));
    const QList<EditorCall> all = allTextDataFeedCalls(empty);
    // The size must be certain before at(2) is read below, hence ASSERT.
    ASSERT_EQ(all.size(), 3);
    // This wording differs from the one textDataFeedValue() gives for the same empty description,
    // "No Page Settings Description Set". The two texts are separate and must not be merged.
    EXPECT_EQ(all.at(2).script(),
              QStringLiteral("setPageDataFeedText(\"page-description\",\"No Page Description Set\");"));
}

TEST(TextEmbellish, StrokeWidthIsCleanedClampedAndRounded)
{
    // Text that is not a number, or no text, becomes 1.0, while numbers are held between 0 and
    // 100. One decimal is always written, and a half goes up: 3.25 becomes 3.3.
    const QList<std::pair<const char *, const char *>> cases = {
        {"3.25", "3.3"}, {"150", "100.0"}, {"-4", "0.0"}, {"abc", "1.0"}, {"", "1.0"}, {"3.35", "3.4"}, {"0.04", "0.0"},
    };
    for (const auto &[typed, sent] : cases)
        EXPECT_EQ(embellishWidthCall(QString::fromUtf8(typed)).script(),
                  QStringLiteral("setEmbellishmentValue(\"stroke-width\",\"%1\");").arg(QString::fromUtf8(sent)))
            << typed;
}

TEST(TextEmbellish, PanelValuesAndCalls)
{
    // Type "none" switches the panel off but still gives style index 0, so the style menu has a
    // valid item.
    const EmbellishValues none = embellishValues({{QStringLiteral("type"), QStringLiteral("none")}});
    EXPECT_FALSE(none.enabled);
    EXPECT_EQ(none.styleIndex, 0);
    const EmbellishValues waves = embellishValues({{QStringLiteral("type"), QStringLiteral("waves")},
                                                   {QStringLiteral("length"), QStringLiteral("300")},
                                                   {QStringLiteral("speed"), QStringLiteral("nope")},
                                                   {QStringLiteral("color"), QStringLiteral("#000000")}});
    EXPECT_TRUE(waves.enabled);
    EXPECT_EQ(waves.lengthIndex, 2);
    EXPECT_EQ(waves.speedIndex, -1); // no item marked
    // clearHidden is set here although the data does hold a colour, #000000.
    EXPECT_TRUE(waves.clearHidden);
    // With a swatch number the script refers to the swatch variable and drops the hex value, so
    // the stroke follows later changes to the swatch. "notGlobalSwatch" marks a plain colour,
    // which is sent as it is.
    EXPECT_EQ(embellishColourCall(QStringLiteral("#FF0000"), QStringLiteral("12")).script(),
              QStringLiteral("setEmbellishmentValue(\"stroke\",\"var(--swatch-var-12)\");"));
    EXPECT_EQ(embellishColourCall(QStringLiteral("#FF0000"), QStringLiteral("notGlobalSwatch")).script(),
              QStringLiteral("setEmbellishmentValue(\"stroke\",\"#FF0000\");"));
    EXPECT_EQ(embellishAlignmentCall(1).script(), QStringLiteral("setEmbellishmentAlignment(\"embellish-strike\");"));
    EXPECT_EQ(embellishStackCall(1).script(), QStringLiteral("setEmbellishmentStackingOrder(\"behind\");"));
    EXPECT_EQ(embellishLengthCall(QStringLiteral("long"), QStringLiteral("300")).script(),
              QStringLiteral("setEmbellishLength(\"long\",\"300\");"));

    // Styled text: the auto class's record at the active breakpoint only.
    const QVariantList records = {
        record(".span-a", 2, "font-size:30px"),
        record(".span-a", 1, "font-family:\"Open Sans\" !important;font-size:12px;font-size:14px;word-spacing:2px"),
    };
    // The class is passed without a dot while the record names have one. Within the matching
    // record the later font-size wins, 14px over 12px, and the family loses its quotes and the
    // !important.
    const StyledTextValues values = styledTextValues(QStringLiteral("span-a"), records, 1);
    EXPECT_EQ(values.family, QStringLiteral("Open Sans"));
    EXPECT_EQ(values.size, QStringLiteral("14px"));
    EXPECT_EQ(values.wordSpacing, QStringLiteral("2px"));
    // Breakpoint 3 has no record and nothing is taken from 1 or 2, unlike cascadedClassRules(),
    // which falls back.
    EXPECT_EQ(styledTextValues(QStringLiteral("span-a"), records, 3), StyledTextValues{});
    EXPECT_EQ(styledTextValues(QString(), records, 1), StyledTextValues{});
}

// Each row gives an interaction, the section height it needs, the views it shows and whether the
// checkboxes appear. Height and views have to agree, or a view would be cut off or leave a gap.
TEST(TextInteractions, EachTypeShowsItsViewsAndHeight)
{
    using V = InteractionView;
    struct Case
    {
        QVariantMap interaction;
        int height;
        QSet<InteractionView> views;
        bool checks;
    };
    // Builds the map from pairs so that each case fits on one line of the table.
    auto of = [](std::initializer_list<std::pair<QString, QVariant>> values) {
        QVariantMap map;
        for (const auto &[k, v] : values)
            map.insert(k, v);
        return map;
    };
    const QString type = QStringLiteral("type");
    // 71 is the height with no view below the menu. The light box grows with its type, from 209 to
    // 268 and 341, and the shop view depends on "checkout-type", where an unknown one gets the
    // tallest, 408. The unknown type 42 gets 132, yet shows neither view nor checkboxes.
    const QList<Case> cases = {
        {of({{type, "mixed"}}), 71, {}, false},
        {of({{type, "none"}}), 71, {}, false},
        {of({{type, "1"}}), 132, {V::Page}, true},
        {of({{type, "2"}}), 132, {V::URL}, true},
        {of({{type, "3"}}), 71, {}, false},
        {of({{type, "4"}}), 143, {V::ScrollTo}, false},
        {of({{type, "5"}}), 71, {}, false},
        {of({{type, "6"}}), 209, {V::LightBox}, false},
        {of({{type, "6"}, {"lightboxType", "2"}}), 268, {V::LightBox}, false},
        {of({{type, "6"}, {"lightboxType", "3"}}), 341, {V::LightBox}, false},
        {of({{type, "7"}}), 106, {V::Visibility}, false},
        {of({{type, "8"}}), 132, {V::Download}, true},
        {of({{type, "9"}}), 106, {V::ModalSelect}, false},
        {of({{type, "10"}}), 132, {V::WordpressLink}, true},
        {of({{type, "11"}}), 143, {V::ToggleClass}, false},
        {of({{type, "12"}}), 106, {V::Telephone}, false},
        {of({{type, "13"}}), 106, {V::MailTo}, false},
        {of({{type, "14"}, {"checkout-type", "stripe"}}), 277, {V::Ecommerce}, false},
        {of({{type, "14"}, {"checkout-type", "ecwid"}}), 142, {V::Ecommerce}, false},
        {of({{type, "14"}, {"checkout-type", "other"}}), 408, {V::Ecommerce}, false},
        {of({{type, "15"}}), 208, {V::Custom}, false},
        {of({{type, "42"}}), 132, {}, false},
    };
    for (const Case &c : cases) {
        // The second argument says that the section is expanded; with false the views stay out, as
        // checked further down.
        const InteractionFill fill = interactionFill(c.interaction, true);
        const std::string name = c.interaction.value(type).toString().toStdString();
        EXPECT_EQ(fill.sectionHeight, c.height) << name;
        EXPECT_EQ(fill.views, c.views) << name;
        EXPECT_EQ(fill.checksShown, c.checks) << name;
    }
    const InteractionFill mixed = interactionFill(of({{type, "mixed"}}), true);
    EXPECT_EQ(mixed.typeTitle, QStringLiteral("Mixed"));
    // A mixed selection has no single interaction to report, so it counts as having no values
    // although a type is present.
    EXPECT_FALSE(mixed.hasValues);
    // The view is lower than its section by an amount that varies: 277 - 217 = 60 here, but 341 -
    // 269 = 72 for light box type 3. One height cannot be computed from the other with a fixed
    // margin.
    EXPECT_EQ(interactionFill(of({{type, "14"}, {"checkout-type", "stripe"}}), true).ecommerceViewHeight, 217);
    // Collapsed: only the marker.
    const InteractionFill collapsed = interactionFill(of({{type, "2"}}), false);
    // hasValues does not depend on the section being open, so the marker can show that an
    // interaction exists while the section is closed.
    EXPECT_TRUE(collapsed.hasValues);
    EXPECT_TRUE(collapsed.views.isEmpty());
    EXPECT_FALSE(collapsed.checksShown);
    EXPECT_EQ(interactionFill(of({{type, "6"}, {"lightboxType", "3"}}), true).lightboxViewHeight, 269);
}

TEST(TextInteractions, MenusAndValues)
{
    // The input is unsorted and contains an empty name. The result starts with the fixed values 1,
    // 2 and 0 in that order, then lists the names sorted, with the empty one dropped.
    const QList<InteractionMenuItem> scroll =
        scrollToMenu({QStringLiteral("beta"), QString(), QStringLiteral("Alpha"), QStringLiteral("gamma")});
    QStringList values;
    for (const InteractionMenuItem &item : scroll)
        values << item.value;
    EXPECT_EQ(values, (QStringList{"1", "2", "0", "Alpha", "beta", "gamma"}));

    const InteractionFill target = interactionFill({{QStringLiteral("type"), QStringLiteral("4")},
                                                    {QStringLiteral("scrollZunds"), QStringLiteral("b/*,*/a")},
                                                    {QStringLiteral("target"), QStringLiteral("b")}},
                                                   true);
    // The item is checked through its value, because scrollIndex refers to the finished menu with
    // its fixed entries, not to the order in "scrollZunds".
    EXPECT_EQ(target.scrollItems.at(target.scrollIndex).value, QStringLiteral("b"));
    const InteractionFill unknown = interactionFill({{QStringLiteral("type"), QStringLiteral("4")},
                                                     {QStringLiteral("target"), QStringLiteral("missing")}},
                                                    true);
    // A target that is not in the menu selects the first item. The modal menu below treats the
    // same situation differently and gives -1.
    EXPECT_EQ(unknown.scrollIndex, 0);

    // Modal ids are separated by plain commas, unlike the scroll names, and the stored id "m9" is
    // not among them.
    const InteractionFill modal = interactionFill({{QStringLiteral("type"), QStringLiteral("9")},
                                                   {QStringLiteral("modalIDArray"), QStringLiteral("m1,,m2")},
                                                   {QStringLiteral("id"), QStringLiteral("m9")}},
                                                  true);
    EXPECT_EQ(modal.modalItems.size(), 3);
    EXPECT_EQ(modal.modalIndex, -1); // the title stays as it was

    const InteractionFill download = interactionFill({{QStringLiteral("type"), QStringLiteral("8")},
                                                      {QStringLiteral("path"), QStringLiteral("files/My%20File.pdf")},
                                                      {QStringLiteral("target"), QStringLiteral("_blank")},
                                                      {QStringLiteral("nofollow"), QStringLiteral("undefined")}},
                                                     true);
    EXPECT_TRUE(download.targetChecked);
    // The key is present but holds the text "undefined", which counts as not set. Testing only for
    // the key, or for text that is not empty, would tick the box.
    EXPECT_FALSE(download.noFollowChecked);

    const QList<InteractionMenuItem> success = formSuccessInteractionMenu(
        {QVariantMap{{QStringLiteral("name"), QStringLiteral("Thanks")}, {QStringLiteral("interaction-id"), QStringLiteral("x1")}}});
    // One interaction gives two items, because an entry with an empty value stands first. Choosing
    // it sends an empty argument.
    ASSERT_EQ(success.size(), 2);
    EXPECT_EQ(formSuccessInteractionCall(success.first().value).script(), QStringLiteral("setFormSuccessInteraction(\"\");"));
    EXPECT_EQ(lightboxTypeCall(3).script(), QStringLiteral("setLightboxInteractionType(\"3\");"));
    // ITO is assigned before AAL() runs, and the number is the only difference between the video
    // call and the image call.
    EXPECT_EQ(chooseLightboxVideoCall().script(), QStringLiteral("ITO = 8; AAL();"));
    EXPECT_EQ(chooseLightboxImageCall().script(), QStringLiteral("ITO = 6; AAL();"));
    // The state is sent as the number 1, not as true.
    EXPECT_EQ(interactionTargetCall(true).script(), QStringLiteral("toggleURLTargetAttribute(1);"));
}

TEST(CascadedClassRules, NarrowerBreakpointsWinAndMissingRulesFallBackTowardsDesktop)
{
    const QVariantList records = {
        record(".card", 1, "margin-left:auto;margin-right:0;padding:4px"),
        record(".card", 2, "margin-right:auto"),
        record(".card", 2, "padding:99px"), // a second record of the breakpoint is not read
        record(".card", 4, "padding:1px"),  // narrower than the active breakpoint
        record(".other", 3, "padding:7px"),
    };
    // Each rule name includes its colon, and the results come back in the order of this list, one
    // for each rule.
    const QStringList rules = {QStringLiteral("margin-left:"), QStringLiteral("margin-right:"),
                               QStringLiteral("padding:"), QStringLiteral("width:")};
    // With breakpoint 3 active the search goes 3, 2, 1. margin-right is found at 2, so the 0 at 1
    // is not reached, while margin-left is found only at 1. The class is given without its dot
    // here and with it in the loop below; both forms work.
    const QList<std::optional<QString>> values = cascadedClassRules(records, QStringLiteral("card"), rules, 3);
    ASSERT_EQ(values.size(), 4);
    EXPECT_EQ(values.at(0), std::optional<QString>(QStringLiteral("auto")));
    EXPECT_EQ(values.at(1), std::optional<QString>(QStringLiteral("auto")));
    // The first ".card" record of breakpoint 2 has no padding and the second is not read, so the
    // search goes on to breakpoint 1 and finds 4px, not 99px.
    EXPECT_EQ(values.at(2), std::optional<QString>(QStringLiteral("4px")));
    // A rule found nowhere gives no value, which keeps it apart from one that is set but empty.
    EXPECT_FALSE(values.at(3).has_value());
    // The same answers as the one-rule lookup.
    for (int bp = 1; bp <= 4; ++bp)
        for (qsizetype i = 0; i < rules.size(); ++i)
            EXPECT_EQ(cascadedClassRules(records, QStringLiteral(".card"), rules, bp).at(i),
                      cascadedClassRule(records, QStringLiteral(".card"), rules.at(i), bp))
                << bp << " " << i;
}

// One model receives several selections in turn, so each step also checks that nothing shown for
// the previous selection is left over.
TEST(TextKindFills, KindsShowTheirSectionsAndTheInteractionSectionItsHeight)
{
    using S = SidebarSection;
    SidebarModel model;
    model.setEnvironment([] {
        SidebarEnvironment env;
        env.storedFlag = [](const QString &) { return true; }; // every section expanded
        return env;
    });
    // Both sets of fills are registered before the first setSidebarData(), since the checks below
    // read what they do with that selection.
    registerTextKindFills(model);
    registerInteractionFills(model);

    model.setSidebarData(parseSelectionBody(
        R"({"type":"Image","selection-count":1,"additional":{"objMenu":"8"},)"
        R"("interaction":{"type":"6","lightboxType":"3"}})"));
    EXPECT_FALSE(model.isHidden(S::Interactions));
    // The same interaction gives 341 in interactionFill() when expanded, so the model has to take
    // the height over unchanged.
    EXPECT_EQ(model.interactionSectionHeight(), 341);
    EXPECT_TRUE(model.hiddenInteractionTags().contains(3));
    EXPECT_TRUE(model.hiddenInteractionTags().contains(5));
    // This state is read without naming a model, so it is shared and outlives the model that set
    // it. Other code in the same process sees it too.
    EXPECT_TRUE(interactionSectionState().expanded);

    model.setSidebarData(parseSelectionBody(R"({"type":"Paragraph","selection-count":1,"additional":{"objMenu":"3"}})"));
    EXPECT_FALSE(model.isHidden(S::TextDataSource));
    // The image before it had shown the interactions section, so the paragraph has to hide it
    // again.
    EXPECT_TRUE(model.isHidden(S::Interactions));

    // Line break, text span and bold all arrive with menu 27. The type name alone decides which
    // sections appear, so a fill keyed on the number would treat the three alike.
    model.setSidebarData(parseSelectionBody(R"({"type":"Line Break","selection-count":1,"additional":{"objMenu":"27"}})"));
    for (S section : {S::ScrollFX, S::Animation, S::Tooltip, S::ElementNote, S::Margin, S::Size, S::CustomAttr, S::Colour})
        EXPECT_TRUE(model.isHidden(section)) << int(section);
    model.setSidebarData(parseSelectionBody(R"({"type":"Text Span","selection-count":1,"additional":{"objMenu":"27"}})"));
    EXPECT_FALSE(model.isHidden(S::Colour));
    EXPECT_FALSE(model.isHidden(S::SpanText));
    EXPECT_FALSE(model.isHidden(S::Embellish));
    EXPECT_FALSE(model.isHidden(S::Margin));
    model.setSidebarData(parseSelectionBody(R"({"type":"Bold","selection-count":1,"additional":{"objMenu":"27"}})"));
    EXPECT_FALSE(model.isHidden(S::Colour));
    // Bold keeps the colour section but not the span text section, so it is not simply handled as
    // a text span.
    EXPECT_TRUE(model.isHidden(S::SpanText));
}

TEST(FieldValueUpdate, OnlyAnImageSizeObjectIsRead)
{
    // The width arrives as a number and the height as text; both come out as text.
    EXPECT_EQ(imageSizeFromFieldValue(QStringLiteral(R"({"type":"image","width":640,"height":"480"})")),
              (ImageSizeUpdate{QStringLiteral("640"), QStringLiteral("480")}));
    // Each of these gives no value instead of a size of zero: no text, broken or cut-off JSON, an
    // array, null, and an object of another type even though it has a width.
    for (const char *bad : {"", "not json", "[1,2]", R"({"type":"video","width":1})", R"({"type":"image")", "null"})
        EXPECT_FALSE(imageSizeFromFieldValue(QString::fromUtf8(bad)).has_value()) << bad;
}
