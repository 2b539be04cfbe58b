/*
 * Checks two kinds of colour naming: finding a name for a colour in a JSON table, and putting
 * swatch names in place of the numbers in CSS variables. The table test writes its own small file
 * and passes its path, then repeats a lookup without a path to use the default table. The variable
 * tests build swatch lists in memory and compare whole output strings, so a changed separator,
 * letter case or suffix fails them.
 */
#include "colours/colournames.h"
#include "colours/colourtext.h"
#include "colours/swatchcss.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace zunds {
namespace {

// The id is the number that follows --swatch-var- in the CSS given to the tests below.
swatchObjectPtr named(const char *id, const char *name)
{
    swatchObjectPtr s = swatchObject::create();
    s->setSwatchID(QString::fromLatin1(id));
    s->setSwatchName(QString::fromLatin1(name));
    return s;
}

TEST(ColourNames, NearestNameFromTheTable)
{
    QTemporaryDir dir;
    const QString table = dir.filePath(QStringLiteral("names.json"));
    QFile file(table);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // For #FE0010, red is 1 + 0 + 256 = 257 away and rose 1 + 0 + 1225 = 1226, so red must win.
    file.write(R"({"deep sea": "#0A1B2C", "red": "#ff0000", "rose": "#ff0033", "tomato": "#FF6347"})");
    // Closing flushes the buffered bytes, so the lookups that open the path see the whole table.
    file.close();
    // An exact hex match, in any letter case, answers at once.
    EXPECT_EQ(nameForColor(hexToNSColor(QStringLiteral("#0a1b2c")), table), QStringLiteral("deep sea"));
    EXPECT_EQ(nameForColor(hexToNSColor(QStringLiteral("#FF6347")), table), QStringLiteral("tomato"));
    // Otherwise the nearest by plain squared sRGB distance.
    EXPECT_EQ(nameForColor(hexToNSColor(QStringLiteral("#FE0010")), table), QStringLiteral("red"));
    // Pure red is in the table above, but a path with no file behind it must give the fallback
    // name.
    EXPECT_EQ(nameForColor(hexToNSColor(QStringLiteral("#FF0000")), dir.filePath(QStringLiteral("none.json"))),
              QStringLiteral("Unknown"));
    // The shipped table names the base colours.
    EXPECT_NE(nameForColor(hexToNSColor(QStringLiteral("#0070e3"))), QStringLiteral("Unknown"));
    EXPECT_EQ(capitalisedColourName(QStringLiteral("light sea green")), QStringLiteral("Light Sea Green"));
}

TEST(ColourNames, SwatchVariablesTakeNames)
{
    // Id 12 is a prefix of 123, so a plain text replace would damage the longer variable.
    const QList<swatchObjectPtr> roles = {makeDefaultSwatch(), named("12", "Primary"), named("123", "primary"),
                                          named("5", "Secondary Variant")};
    EXPECT_EQ(applyWPGlobalSwatchNames(QStringLiteral("a{color:var(--swatch-var-12)} b{color:var(--swatch-var-123)} "
                                                      "c{color:var(--swatch-var-5)}"),
                                       roles),
              QStringLiteral("a{color:var(--swatch-var-primary)} b{color:var(--swatch-var-123)} "
                             "c{color:var(--swatch-var-secondary-variant)}"));
    EXPECT_EQ(applyWPGlobalSwatchNames(QStringLiteral("var(--swatch-var-12)"), {makeDefaultSwatch()}),
              QStringLiteral("var(--swatch-var-12)"));

    // Here letter case is kept, a repeated name gains -copy-1, and an unnamed swatch or one still
    // called New Swatch keeps its number.
    const QList<swatchObjectPtr> swatches = {makeDefaultSwatch(), named("12", "Brand Blue"), named("123", "Brand Blue"),
                                             named("7", "New Swatch"), named("8", "")};
    EXPECT_EQ(applyGlobalSwatchNames(QStringLiteral("--swatch-var-12 --swatch-var-123 --swatch-var-7 --swatch-var-8"),
                                     swatches),
              QStringLiteral("--swatch-var-Brand-Blue --swatch-var-Brand-Blue-copy-1 --swatch-var-7 --swatch-var-8"));

    // Names go through the page name rules and keep only identifier characters.
    const QList<swatchObjectPtr> odd = {makeDefaultSwatch(), named("3", "Q&A?"), named("4", "Brand (dark)"),
                                        named("6", "()")};
    // The ampersand becomes "and", the question mark a hyphen, and brackets vanish; "()" leaves
    // nothing usable, so 6 stays.
    EXPECT_EQ(applyGlobalSwatchNames(QStringLiteral("var(--swatch-var-3) var(--swatch-var-4) var(--swatch-var-6)"), odd),
              QStringLiteral("var(--swatch-var-QandA-) var(--swatch-var-Brand-dark) var(--swatch-var-6)"));
}

} // namespace
} // namespace zunds
