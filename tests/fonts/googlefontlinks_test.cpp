// Installed Google font entries and the texts around Google Fonts links.
#include "fonts/googlefontlinks.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Checks the text work around Google Fonts: expanding weight ranges, bringing stored entries into
// their current form, finding and parsing links in pasted text, and building links for the export
// and for the installed list. Parsing turns a link into records with family, weights and styles;
// building goes the other way, from requests or a "/,/" separated list to addresses. The service
// addresses are passed in as arguments, so these made-up ones do, and nothing is fetched.
const QString css2 = QStringLiteral("https://fonts.example/css2");
// This address is the beginning of the css2 one, so a search for it has to look at what follows,
// or css2 links would be found twice.
const QString css1 = QStringLiteral("https://fonts.example/css");

// A key that is absent also reads as an empty list, so an empty result does not show whether the
// record has the key.
QStringList weightsOf(const QVariantMap &record)
{
    return record.value(QStringLiteral("weights")).toStringList();
}

} // namespace

TEST(GoogleFontLinks, WeightRangesStepOntoStandardWeightsOnly)
{
    // Steps of 100 start at the lower end, and only standard weights count: 300..350 gives just
    // 300, while 150..950 passes 150, 250 and so on and gives nothing. Reversed ends and numbers
    // too large for a weight give nothing as well.
    const struct
    {
        const char *range;
        QStringList weights;
    } cases[] = {
        {"100..900", {"100", "200", "300", "400", "500", "600", "700", "800", "900"}},
        {"300..600", {"300", "400", "500", "600"}},
        {"300..350", {"300"}},
        {"150..950", {}},
        {"310..390", {}},
        {"900..100", {}},
        {"-999999999999..99999999999999", {}},
        {"700", {"700"}},
        {"8..144,100..1000", {"8..144,100..1000"}}, // two ranges: kept whole
    };
    for (const auto &c : cases)
        EXPECT_EQ(expandGoogleFontWeightRange(QString::fromLatin1(c.range)), c.weights) << c.range;
}

TEST(GoogleFontLinks, StartUpPassRewritesOlderEntryForms)
{
    bool changed = false;
    QStringList result = normalizeInstalledGoogleFonts(
        {"Lato", "Playfair Display:800", "Inter:100..900", "Thin:310..390"}, &changed);
    EXPECT_TRUE(changed);
    EXPECT_TRUE(result.contains("Playfair+Display:800"));
    EXPECT_FALSE(result.contains("Playfair Display:800"));
    for (int w = 100; w <= 900; w += 100)
        EXPECT_TRUE(result.contains(QStringLiteral("Inter:%1").arg(w))) << w;
    EXPECT_FALSE(result.contains("Inter:100..900"));
    // A range that steps onto no standard weight leaves nothing behind.
    EXPECT_FALSE(result.join(',').contains("Thin"));
    // Lato stays as one entry, Playfair is rewritten as one, Inter's range becomes nine and Thin's
    // becomes none, which makes eleven.
    EXPECT_EQ(result.size(), 1 + 1 + 9);

    result = normalizeInstalledGoogleFonts({"Lato", "Roboto+Slab:700"}, &changed);
    // changed was still true from the first call, so this also shows that the function sets it to
    // false and does not just leave it alone.
    EXPECT_FALSE(changed);
    EXPECT_EQ(result, QStringList({"Lato", "Roboto+Slab:700"}));

    // Two ranges in one weight part are rewritten to themselves every time.
    result = normalizeInstalledGoogleFonts({"Roboto+Flex:opsz,wght@8..144,100..1000"}, &changed);
    EXPECT_TRUE(changed);
    EXPECT_EQ(result, QStringList({"Roboto+Flex:opsz,wght@8..144,100..1000"}));
}

TEST(GoogleFontLinks, SortIgnoresCase)
{
    // A sort by character code would put the capitals first, giving Lato, Poppins, inter:700,
    // roboto.
    QStringList entries = {"roboto", "Lato", "inter:700", "Poppins"};
    sortInstalledFontEntries(entries);
    EXPECT_EQ(entries, QStringList({"inter:700", "Lato", "Poppins", "roboto"}));
}

TEST(GoogleFontLinks, LinkFinderCutsAtQuotesParenthesesAndSpace)
{
    const QString text = QStringLiteral(
        "<link href=\"https://fonts.example/css2?family=Roboto:wght@400;700&display=swap\" rel=\"stylesheet\">\n"
        "<link href='https://fonts.example/css2?family=Roboto:wght@400;700&display=swap'>\n"
        "@import url(https://fonts.example/css?family=Open+Sans:400,700|Lato);\n"
        "https://fonts.example/css2?family=Lato next");
    // The Roboto link stands in the text twice but is listed once. The css2 links come first, so
    // Lato's is ahead of the css link that precedes it in the text.
    EXPECT_EQ(extractGoogleFontLinks(text, css2, css1),
              QStringList({"https://fonts.example/css2?family=Roboto:wght@400;700&display=swap",
                           "https://fonts.example/css2?family=Lato",
                           "https://fonts.example/css?family=Open+Sans:400,700|Lato"}));
}

TEST(GoogleFontLinks, Css2LinksGiveFamiliesWeightsAndStyles)
{
    auto records = parseGoogleFontLink(
        "https://fonts.example/css2?family=Roboto:ital,wght@0,400;1,700&family=Inter:wght@100..900&family=Lato&family=");
    // The link has four family parts, but the last one is empty and gives no record.
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].value("family").toString(), "Roboto");
    // The values are read in the order of the axes: "0,400" is upright at 400 and "1,700" is
    // italic at 700, which gives two weights and two styles.
    EXPECT_EQ(weightsOf(records[0]), QStringList({"400", "700"}));
    EXPECT_EQ(records[0].value("styles").toStringList(), QStringList({"normal", "italic"}));
    EXPECT_EQ(records[0].value("axes").toStringList(), QStringList({"ital", "wght"}));
    // The range is spread over the nine standard weights, with 400 moved to the front.
    EXPECT_EQ(weightsOf(records[1]),
              QStringList({"400", "100", "200", "300", "500", "600", "700", "800", "900"}));
    // A css2 family without axes counts as weight 400, but no style is recorded for it.
    EXPECT_EQ(weightsOf(records[2]), QStringList({"400"}));
    EXPECT_TRUE(records[2].value("styles").toStringList().isEmpty());

    // "+" and an encoded "+" both become spaces in the family.
    records = parseGoogleFontLink("https://fonts.example/css2?family=Playfair+Display:wght@800");
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].value("family").toString(), "Playfair Display");
    // The "+" is encoded twice: %252B decodes to %2B, that to "+", and only then does it become a
    // blank.
    records = parseGoogleFontLink("https://fonts.example/css2?family=Playfair%252BDisplay");
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].value("family").toString(), "Playfair Display");

    EXPECT_TRUE(parseGoogleFontLink("not a link").isEmpty());
}

TEST(GoogleFontLinks, OlderLinksSplitFamiliesAtBars)
{
    // %7C is an encoded bar, so the link must be decoded before it is split into families.
    const auto records = parseGoogleFontLink("https://fonts.example/css?family=Open+Sans:400,700italic%7CLato");
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].value("family").toString(), "Open Sans");
    EXPECT_EQ(records[0].value("api").toString(), "css1");
    // "700italic" is taken apart: 700 joins the weights and italic joins the styles, while the
    // bare 400 adds normal.
    EXPECT_EQ(weightsOf(records[0]), QStringList({"400", "700"}));
    EXPECT_EQ(records[0].value("styles").toStringList(), QStringList({"normal", "italic"}));
    EXPECT_FALSE(records[0].contains("axes"));
    // In the older form a family without weights keeps an empty list, unlike css2, where it gets
    // 400.
    EXPECT_TRUE(weightsOf(records[1]).isEmpty());

    // A style with no number still needs a weight, so "italic" alone means italic at 400.
    const auto italicOnly = parseGoogleFontCss1Family("Lato:italic");
    EXPECT_EQ(weightsOf(italicOnly), QStringList({"400"}));
    EXPECT_EQ(italicOnly.value("styles").toStringList(), QStringList({"italic"}));
}

TEST(GoogleFontLinks, ExportLinksAndTags)
{
    // The second request has an empty name and is skipped, so two links come out of three
    // requests. Lato has no weights, so its link carries no wght part.
    const QList<QVariantMap> requests = {{{"name", "Open Sans"}, {"weights", QVariantList{400, 700}}},
                                         {{"name", ""}},
                                         {{"name", "Lato"}}};
    EXPECT_EQ(buildGoogleFontLinks(requests, false, css2),
              QStringList({"https://fonts.example/css2?family=Open+Sans:wght@400;700&display=swap",
                           "https://fonts.example/css2?family=Lato&display=swap"}));
    // Index 1 is Lato because the nameless request left no gap. Inside the tag the "&" must be
    // written as "&amp;", unlike in the plain address.
    EXPECT_EQ(buildGoogleFontLinks(requests, true, css2).at(1),
              "<link href=\"https://fonts.example/css2?family=Lato&amp;display=swap\" rel=\"stylesheet\" "
              "type=\"text/css\">");
}

TEST(GoogleFontLinks, OneStylesheetForEveryInstalledEntry)
{
    // Entries are not merged by family: Poppins and Poppins:500 each get a family part, the plain
    // one with weight 400.
    EXPECT_EQ(buildInstalledGoogleFontsStylesheetURL("Poppins/,/Poppins:500/,/Roboto+Slab:700", css2),
              "https://fonts.example/css2?family=Poppins:wght@400&family=Poppins:wght@500&family=Roboto+Slab:wght@"
              "700&display=swap");
    // Italic is dropped, so "Inter:700italic" asks for 700 and "Inter:italic" for 400. The three
    // spellings of Open Sans come down to one family part. Entries without a name are skipped, and
    // if none is left the result is empty, not an address that asks for no font.
    const struct
    {
        const char *installed;
        const char *url;
    } cases[] = {
        {"Inter:700italic", "https://fonts.example/css2?family=Inter:wght@700&display=swap"},
        {"Inter:italic", "https://fonts.example/css2?family=Inter:wght@400&display=swap"},
        {"Open%20Sans/,/Open Sans/,/Open+Sans",
         "https://fonts.example/css2?family=Open+Sans:wght@400&display=swap"},
        {"", ""},
        {" /,/:700", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(buildInstalledGoogleFontsStylesheetURL(QString::fromLatin1(c.installed), css2),
                  QString::fromLatin1(c.url))
            << c.installed;
}
