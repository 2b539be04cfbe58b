/*
 * Exercises the helpers that reduce field text to a number and a CSS unit, and the lookups for
 * class rules, control properties, menu types, data-feed titles and support paths. Most tests run
 * a table of input and expected text through one function, converting both sides from UTF-8 and
 * printing the input on failure so that the failing row can be told apart. Lookups that read
 * controls are given bare QObjects carrying dynamic properties, so no user interface is needed.
 * The final test depends on the support folder prepared by the test main.
 */
#include "model/fieldvalues.h"
#include "model/supportfolders.h"

#include "platform/supportpaths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QObject>

namespace zunds {
namespace {

// Both pointers refer to string literals, so a row owns nothing and tables can be filled by plain
// aggregate initialisation.
struct Case
{
    const char *input;
    const char *expected;
};

TEST(FieldValues, PercentageKeepsTheDecimalPointAndClamps)
{
    // Clamping drops the fraction, so 100.5 gives 100. Only the first decimal point survives, so
    // 1.2.3 reads as 1.23. Text without digits gives an empty string, not 0.
    const Case cases[] = {{"", ""},          {"150%", "100"},   {"-150", "-100"}, {"7.5", "7.5"},
                          {"12.5", "12.5"},  {"1.2.3", "1.23"}, {"100.5", "100"}, {"abc", ""},
                          {"-7.5%", "-7.5"}, {"50", "50"}};
    for (const Case &c : cases)
        EXPECT_EQ(checkPercentageValue(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(FieldValues, MinusAndAuto)
{
    // A minus counts only at the front: -1.5px keeps it, while 1-2 closes up to 12. A lone capital
    // A is already enough to become auto.
    const Case cases[] = {{"A", "auto"}, {"Auto", "auto"}, {"-1.5px", "-1.5"}, {"1-2", "12"}, {"", ""}};
    for (const Case &c : cases)
        EXPECT_EQ(checkValueForMinus(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
    // The match is case-sensitive: lower-case auto is swapped for px, while Auto comes back
    // unchanged.
    EXPECT_EQ(checkFieldValueForAuto(QStringLiteral("auto")), QStringLiteral("px"));
    EXPECT_EQ(checkFieldValueForAuto(QStringLiteral("Auto")), QStringLiteral("Auto"));
    // This one drops the decimal point, turning 1.5em into 15, so it cannot stand in for
    // getFloatValues, which keeps 1.5.
    EXPECT_EQ(getNumbericalValues(QStringLiteral("1.5em")), QStringLiteral("15"));
    EXPECT_EQ(getFloatValues(QStringLiteral("1.5s")), QStringLiteral("1.5"));
    EXPECT_EQ(carouselDurationInput(QStringLiteral("x2.0")), QStringLiteral("2.0"));
}

TEST(FieldValues, DecimalPointIsKeptForEveryUnit)
{
    struct UnitCase
    {
        const char *input, *unit, *expected;
    };
    // A bare point is padded on the side that lacks a digit: .5 becomes 0.5 and 2. becomes 2.0.
    // The inner minus of 3-4 goes with px, yet -3-4 with % comes back as typed.
    const UnitCase cases[] = {{".5", "em", "0.5"},     {"2.", "em", "2.0"},   {"2.5", "px", "2.5"},
                              {"3-4", "px", "34"},     {"-3-4", "%", "-3-4"}, {".5", "px", "0.5"},
                              {"auto", "px", "auto"},  {"a", "rem", "auto"},  {"", "px", ""},
                              {"12px", "\u00D7", "12"}};
    for (const UnitCase &c : cases)
        EXPECT_EQ(checkValueForDecimalPoint(QString::fromUtf8(c.input), QString::fromUtf8(c.unit)),
                  QString::fromUtf8(c.expected))
            << c.input << " " << c.unit;
    // Passing false turns the padding off: the same .5 with em gave 0.5 in the table above.
    EXPECT_EQ(checkValueForDecimalPoint(QStringLiteral(".5"), QStringLiteral("em"), false),
              QStringLiteral(".5"));
    EXPECT_EQ(checkValueForDecimalPoint(QStringLiteral("2."), QStringLiteral("px"), true),
              QStringLiteral("2.0"));
}

TEST(FieldValues, MeasureUnits)
{
    // No unit, an unknown unit and auto all fall back to px. Units that end in a shorter one must
    // be matched whole: 2rem gives rem and not em.
    const Case cases[] = {{"auto", "px"},  {"1.5x", "x"}, {"12", "px"},   {"50%", "%"},  {"2rem", "rem"},
                          {"3dvh", "dvh"}, {"1pt", "pt"}, {"4 vw", "vw"}, {"9qq", "px"}, {"1.2em", "em"}};
    for (const Case &c : cases)
        EXPECT_EQ(getClassMeasureValue(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
    // The filter name decides as well as the value: brightness yields no unit even for 50%, while
    // blur keeps the percent sign.
    EXPECT_EQ(getFilterMeasureValue(QStringLiteral("50%"), QStringLiteral("brightness")), QStringLiteral(""));
    EXPECT_EQ(getFilterMeasureValue(QStringLiteral("50%"), QStringLiteral("blur")), QStringLiteral("%"));
}

TEST(FieldValues, ClassRuleLookup)
{
    // The first record declares width twice to pin down that the later declaration wins, as in
    // CSS.
    const QVariantList records{QVariantMap{{"name", ".a"}, {"rules", "width:10px;height:2px;width:20px"}},
                               QVariantMap{{"name", ".b"}, {"rules", "color:red"}}};
    const QStringList names{".a", ".b", ".c"};
    EXPECT_EQ(findClassRuleValue("auto", records, names, ".a", "width:"), QStringLiteral("20px"));
    // The property has to be passed with its colon; without it nothing matches and the default is
    // returned.
    EXPECT_EQ(findClassRuleValue("auto", records, names, ".a", "width"), QStringLiteral("auto"));
    EXPECT_EQ(findClassRuleValue("auto", records, names, ".b", "width:"), QStringLiteral("auto"));
    // The name list is longer than the record list here, so a position found in names can lie past
    // the end of records.
    EXPECT_EQ(findClassRuleValue("auto", records, names, ".c", "width:"),
              QStringLiteral("auto")); // no record
    EXPECT_EQ(findClassRuleValue("auto", records, names, ".z", "color:"), QStringLiteral("auto"));
    // The split is at the first colon. The name keeps that colon, and the value keeps any later
    // ones.
    EXPECT_EQ(getClassRuleName(QStringLiteral("url:a:b")), QStringLiteral("url:"));
    EXPECT_EQ(getClassRuleValue(QStringLiteral("url:a:b")), QStringLiteral("a:b"));
    EXPECT_EQ(getClassRuleValue(QStringLiteral("none")), QStringLiteral("none"));
}

TEST(FieldValues, ValueFormatAndSegmentClassReadTheControls)
{
    QObject field, other, selector, otherSelector;
    selector.setProperty("currentText", QStringLiteral("em"));
    otherSelector.setProperty("currentText", QStringLiteral("%"));
    // The wanted field sits in the second entry, so taking the first entry's selector would give %
    // and fail. The variants hold raw pointers to the stack objects above, which outlive the list.
    const QVariantList entries{
        QVariantMap{{"Field", QVariant::fromValue(&other)},
                    {"ValSelector", QVariant::fromValue(&otherSelector)}},
        QVariantMap{{"Field", QVariant::fromValue(&field)}, {"ValSelector", QVariant::fromValue(&selector)}}};
    EXPECT_EQ(getValueFormat(entries, &field), QStringLiteral("em"));
    // This object is listed, but only as a ValSelector; the lookup compares the Field entry, so it
    // falls back to px.
    EXPECT_EQ(getValueFormat(entries, &selector), QStringLiteral("px"));

    QObject control;
    // The tag number completes the property name: 2 leads to class_2.
    control.setProperty("selectedTag", 2);
    control.setProperty("class_2", QStringLiteral("text-end"));
    EXPECT_EQ(getSegClass(&control), QStringLiteral("text-end"));
}

TEST(FieldValues, MenuItemTypesAndDataFeedTitles)
{
    // Only the leading integer counts, so " 3x" is read as 3. Empty text and the unlisted 7 end up
    // as Page, like 0.
    const Case kinds[] = {{"0", "Page"},      {"7", "Page"},        {"1", "URL"}, {"2", "Menu"},
                          {" 3x", "Divider"}, {"4", "Interaction"}, {"", "Page"}};
    for (const Case &c : kinds)
        EXPECT_EQ(getMenuItemType(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
    EXPECT_EQ(leadingIntegerValue(QStringLiteral("  -12abc")), -12);

    const QMap<qint64, QString> menu{{0, "Post title"}, {5, "Excerpt"}};
    const QVariantList fields{QVariantMap{{"name", "price"}}};
    const QVariantList customizer{QVariantMap{{"name", "logo"}}};
    EXPECT_EQ(getDataFeedTitle("5", menu, fields, customizer), QStringLiteral("Excerpt"));
    EXPECT_EQ(getDataFeedTitle("%WP_CustomField(price)%", menu, fields, customizer),
              QStringLiteral("price : Custom Field"));
    EXPECT_EQ(getDataFeedTitle("%WP_CustomizerData(logo)%", menu, fields, customizer),
              QStringLiteral("logo : Customizer"));
    // A custom field name that is not in the list falls back to the title stored under key 0.
    EXPECT_EQ(getDataFeedTitle("%WP_CustomField(gone)%", menu, fields, customizer),
              QStringLiteral("Post title"));
    // A plain number missing from the menu does not use that fallback. isNull is stricter than
    // isEmpty, so an empty but non-null string would fail here.
    EXPECT_TRUE(getDataFeedTitle("9", menu, fields, customizer).isNull());
}

TEST(SupportFolders, PathsBuildOnTheSupportFolder)
{
    // The test main points ZUNDS_SUPPORT_DIR at a temporary folder.
    const QString support = supportFolderPath();
    const QString parent = getApplicationSupportDirectory();
    EXPECT_EQ(parent, QFileInfo(support).absolutePath());
    // The folder must exist on disk by now, not merely be a well-formed path.
    EXPECT_TRUE(QFileInfo(parent).isDir());
    EXPECT_EQ(getApplicationSupportFolder(), parent);

    EXPECT_EQ(cleanWindowTitle(QStringLiteral("site.zund.zund copy")), QStringLiteral("site copy"));
    // Separators such as & = and / pass through, while the space and the UTF-8 bytes of é (C3 A9)
    // are percent-encoded.
    EXPECT_EQ(encodeDeepLinkURL(QStringLiteral("a b&c=d/é")), QStringLiteral("a%20b&c=d/%C3%A9"));
    // A lone high surrogate has no valid UTF-8 form, so the whole result is empty.
    EXPECT_EQ(encodeDeepLinkURL(QString(QChar(0xD800))), QStringLiteral(""));
}

} // namespace
} // namespace zunds
