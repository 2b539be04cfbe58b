// What the font windows decide without a screen.
#include "fonts/fontwindowrules.h"
#include "fonts/googlefontcatalogue.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;

// Checks the decisions behind the font menus as plain functions: the menu's height and filter, the
// entries found in pasted links, the search order, the markup and scripts made from font names,
// and the row texts. The last test takes the Google font catalogue from an API reply through a
// written file and back, then looks at the shipped one. No window is opened; inputs go in as
// values and results come back as numbers, lists or text.
TEST(FontWindowRules, MenuHeightShrinksOnlyForSearchesAndLikes)
{
    // The shrunken heights fit 84 plus 24 for each visible row: 3 rows give 156 and 7 give 252.
    // Eight would give 276 and is held at 264, while none gives 100. With an empty search,
    // segments 0 and 2 keep the full 264 even for 3 rows.
    const struct
    {
        int visible;
        bool searchEmpty;
        int segment;
        int height;
    } cases[] = {
        {3, true, 3, 156}, {3, false, 0, 156}, {3, true, 0, 264}, {3, true, 2, 264}, {0, false, 0, 100},
        {0, true, 3, 100}, {8, false, 0, 264}, {7, false, 1, 252},
    };
    for (const auto &c : cases)
        EXPECT_EQ(webFontMenuHeight(c.visible, c.searchEmpty, c.segment), c.height)
            << c.visible << " " << c.searchEmpty << " " << c.segment;
    EXPECT_EQ(webFontMenuFilterMode(1), "hosted-fonts-only");
    EXPECT_EQ(webFontMenuFilterMode(3), "liked-fonts-only");
    EXPECT_EQ(webFontMenuFilterMode(0), "");
}

TEST(FontWindowRules, PastedLinksGiveEntriesAndEarlyAccessIsRefused)
{
    const QString css2 = "https://f.example/css2", css1 = "https://f.example/css";
    const QString text = "<link href='https://f.example/css2?family=Open+Sans:wght@400;700&display=swap'>";
    // Weight 400 becomes the plain entry and 700 gets a suffix, so one family with two weights
    // gives two entries. The display part of the link is not taken for a font.
    EXPECT_EQ(googleFontEntriesFromLinkText(text, css2, css1), QStringList({"Open+Sans", "Open+Sans:700"}));
    EXPECT_TRUE(isAcceptableGoogleFontLinkText(text, css2, css1));
    // The bare service address names no family, so there is nothing to install from it.
    EXPECT_FALSE(isAcceptableGoogleFontLinkText("https://f.example/css2", css2, css1));
    EXPECT_FALSE(isAcceptableGoogleFontLinkText("", css2, css1));
    EXPECT_TRUE(isEarlyAccessGoogleFontText(text + " https://f.example/earlyaccess/notosanskr.css"));
}

TEST(FontWindowRules, SearchPutsExactMatchesFirst)
{
    const QStringList entries = {"Open+Sans", "Lato", "Open+Sans:700", "Sans"};
    // "Sans" equals the search text when case is ignored and moves to the front; the others only
    // contain it and keep their order in the list.
    EXPECT_EQ(filterGoogleFontEntries(entries, "sans"), QStringList({"Sans", "Open+Sans", "Open+Sans:700"}));
    // A space matches no stored "+".
    EXPECT_TRUE(filterGoogleFontEntries(entries, "open sans").isEmpty());
    EXPECT_EQ(filterGoogleFontEntries(entries, "open+sans").first(), "Open+Sans");
    const QList<QVariantMap> local = {{{"name", "Beta Sans"}}, {{"name", "Alpha"}}, {{"name", "alpha sans"}}};
    // Local fonts are matched on their display name, ignoring case, so "Alpha" and "alpha sans"
    // both stay for "ALPHA".
    const auto shown = filterLocalFontRecords(local, "ALPHA");
    ASSERT_EQ(shown.size(), 2);
    EXPECT_EQ(shown[0].value("name").toString(), "Alpha");
}

TEST(FontWindowRules, MenuMarkupKeepsNamesInert)
{
    // The family tries to break out of a quoted attribute and the name tries to open a tag, so
    // both places where a record's text ends up are covered.
    const QString script = localFontMenuItemScript({{"familyName", "X\"><img src=x onerror=alert(1)>"},
                                                    {"name", "<script>alert(1)</script>"}});
    EXPECT_FALSE(script.contains("<script>"));
    EXPECT_FALSE(script.contains("<img"));
    EXPECT_TRUE(script.contains("&lt;script&gt;"));
    const QString liked = likedFontsScript({"a'];alert(1);//"});
    // The name stands inside a double-quoted script string, where its single quote and bracket are
    // ordinary characters and cannot end the comparison.
    EXPECT_TRUE(liked.contains("===\"a'];alert(1);//\""));
    EXPECT_TRUE(fixedFontMenuItemsScript().contains("data-select-name=\"Sans Serif\""));
}

TEST(FontWindowRules, RowTexts)
{
    EXPECT_EQ(capitalizedFamilyName("open SANS"), "Open Sans");
    EXPECT_EQ(weightRowText("400"), "400 - Installed");
    EXPECT_EQ(weightRowText("700"), "700 - Recommended");
    EXPECT_EQ(weightRowText("300"), "300");
}

TEST(GoogleFontCatalogue, ApiRepliesAndOurListBecomeTheShippedForm)
{
    const QByteArray api = R"({"items":[{"family":"Lato","variants":["100","100italic","regular","italic","700"]}]})";
    const auto records = googleFontCatalogueFromJson(api);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].value("name").toString(), "Lato");
    // "regular" turns into 400 and the italic variants are dropped, which leaves three of the
    // five.
    EXPECT_EQ(records[0].value("variants").toStringList(), QStringList({"100", "400", "700"}));

    QTemporaryDir dir;
    ASSERT_TRUE(writeGoogleFontCatalogue(dir.filePath("c.data"), records));
    // A failed read becomes an empty list here, so it shows up in the size check instead of
    // throwing.
    const auto back = readGoogleFontCatalogue(dir.filePath("c.data")).value_or(QList<QVariantMap>());
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].value("name").toString(), "Lato");
    EXPECT_EQ(back[0].value("variants").toStringList(), QStringList({"100", "400", "700"}));
    // A missing file gives no value at all, which callers can tell apart from a catalogue with no
    // fonts in it.
    EXPECT_FALSE(readGoogleFontCatalogue(dir.filePath("missing.data")).has_value());

    // The catalogue the build made from resources/data.
    const QList<QVariantMap> shipped = shippedGoogleFontCatalogue();
    // This has to stop the test, since first() must not be called on an empty list.
    ASSERT_FALSE(shipped.isEmpty());
    EXPECT_EQ(shipped.first().value("name").toString(), "Roboto");
}
