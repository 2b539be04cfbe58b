// Reading the faces of a Typekit kit style sheet.
#include "fonts/typekit.h"

#include <gtest/gtest.h>

using namespace zunds;

// Checks turning the @font-face rules of a kit style sheet into maps, and the pattern helper
// typekitMatch. Six faces go in and four come out: 'zeta' 700 repeats Zeta 700 once case is
// ignored, and the face without a family is dropped. The rest are sorted by family regardless of
// case, alpha before Beta, then by weight, 300 before 700.
TEST(Typekit, FacesAreReadDeduplicatedAndSorted)
{
    const QString css = QStringLiteral(
        "@font-face{font-family:\"Zeta\";src:url(a);font-weight:700;font-style:normal;}\n"
        "@font-face { font-family: 'zeta'; font-weight: 700; unicode-range:U+0100; }\n"
        "@font-face{font-family:Zeta;font-weight:300;font-style:italic;font-stretch:condensed;}\n"
        "@font-face{font-family:alpha;font-weight:bold;}\n"
        "@font-face{font-weight:400;}\n"
        "@font-face{font-family:\"Beta\";font-weight: 700;}\n");
    const QList<QVariantMap> faces = parseTypekitCSSString(css);
    ASSERT_EQ(faces.size(), 4);
    EXPECT_EQ(faces[0].value("family").toString(), "alpha");
    EXPECT_EQ(faces[0].value("weight").toInt(), 400); // "bold" does not start with a number
    EXPECT_EQ(faces[1].value("family").toString(), "Beta");
    EXPECT_EQ(faces[1].value("weight").toInt(), 700);
    EXPECT_EQ(faces[2].value("family").toString(), "Zeta");
    EXPECT_EQ(faces[2].value("weight").toInt(), 300);
    EXPECT_EQ(faces[2].value("style").toString(), "italic");
    EXPECT_EQ(faces[2].value("stretch").toString(), "condensed");
    EXPECT_EQ(faces[3].value("weight").toInt(), 700);
    EXPECT_EQ(faces[3].value("style").toString(), "normal");
    EXPECT_TRUE(parseTypekitCSSString("body{}").isEmpty());
}

TEST(Typekit, MatchAnswersTheFirstGroup)
{
    // The pattern matches in any case, and only the captured "500" is answered, not the whole
    // declaration.
    EXPECT_EQ(typekitMatch("Font-Weight: 500;", "font-weight\\s*:\\s*([^;]+)\\s*;").value_or(""), "500");
    EXPECT_FALSE(typekitMatch("x", "y(z)").has_value());
    // A pattern that matches but has no group gives nothing, the same as no match.
    EXPECT_FALSE(typekitMatch("x", "x").has_value());
}
