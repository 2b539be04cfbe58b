// Reading the canvas's export answers and the export switches.
#include "export/exportprotocol.h"
#include "export/exportsettings.h"
#include "model/project/projectstate.h"
#include "model/text/jsliteral.h"

#include <gtest/gtest.h>

using namespace zunds;

// The rows fix the reading: leading spaces, a sign and zeros do not decide, the character after
// them does. " 007" is true because of the 7, while "-0" and "000" have nothing left and are
// false; "Yes" and "  t" count by their first letter.
TEST(ExportProtocol, booleanReading)
{
    const QList<QPair<QString, bool>> rows = {
        {"true", true}, {"false", false}, {"1", true},   {"0", false},    {" 007", true}, {"-0", false},
        {"+9", true},   {"Yes", true},    {"no", false}, {"", false},     {"000", false}, {"  t", true},
    };
    for (const auto &[text, expected] : rows)
        EXPECT_EQ(readBooleanText(text), expected) << text.toStdString();
}

TEST(ExportProtocol, pathListsKeepCommasInsideNames)
{
    struct Row
    {
        QString text;
        QStringList starts, expected;
    };
    // A comma separates only where a new path begins: before "/", a web address or one of the
    // given folder names. In the first row the comma before " b.png" stays, while the one before
    // "/home" splits and takes the slash with it. In the third, "b,c.png" stays whole within its
    // address. Empty text gives one empty entry, not an empty list.
    const QList<Row> rows = {
        // Absolute paths lose the "/" the split takes; the copy puts it back.
        {"/home/u/a, b.png,/home/u/c.png", {"img"}, {"/home/u/a, b.png", "home/u/c.png"}},
        {"img/a, b.png,img/c.png", {"img"}, {"img/a, b.png", "img/c.png"}},
        {"img/a.png,https://x.org/b,c.png,http://y.org/d.png", {"img"},
         {"img/a.png", "https://x.org/b,c.png", "http://y.org/d.png"}},
        {"vid/a.mp4,vid/b.mp4", {"vid"}, {"vid/a.mp4", "vid/b.mp4"}},
        {"", {"img"}, {""}},
    };
    for (const Row &row : rows)
        EXPECT_EQ(splitPathList(row.text, row.starts), row.expected) << row.text.toStdString();
}

TEST(ExportProtocol, exportDataIsOneArrayWhateverThePagesHold)
{
    // Pages whose text holds the old separators, a file name with a comma
    // and a list sent as text by an older page.
    QVariantList parts;
    // A static export has 14 parts found by position, so the ones this test does not set must
    // still be there as empty text.
    for (int i = 0; i < 14; ++i)
        parts << QString();
    parts[0] = "<nav>/**EXPORTDATA**/</nav>";
    // The page count arrives as a floating-point number, as JavaScript numbers do, and must come
    // out as 3.
    parts[1] = 3.0;
    parts[5] = QVariantList{"1", "2", "3"};
    parts[6] = QVariantList{"/p/a,img2.png", "/p/c.png"};
    // Sent as text, this list has to be split: ", c.mp4" does not begin with the folder name, so
    // the second name keeps its comma.
    parts[8] = "vid/a.mp4,vid/b, c.mp4";
    parts[11] = 0.0;
    const QVariantMap answer{{"forms", "f"}, {"parts", parts}};
    QString error;
    // Starts at a value no answer gives, so a count that was never written cannot pass for a real
    // one.
    qsizetype pages = -1;
    auto data = parseExportData(answer, "static", &pages, &error);
    ASSERT_TRUE(data) << error.toStdString();
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(data->formData, "f");
    EXPECT_EQ(data->topMarkup, "<nav>/**EXPORTDATA**/</nav>");
    EXPECT_EQ(data->validPageIDs, (QStringList{"1", "2", "3"}));
    EXPECT_EQ(data->images, (QStringList{"/p/a,img2.png", "/p/c.png"}));
    EXPECT_EQ(data->videos, (QStringList{"vid/a.mp4", "vid/b, c.mp4"}));
    EXPECT_FALSE(data->disqus);
    // The pages' markup comes in batches, each page whole.
    ASSERT_TRUE(takePageBatch(QVariantList{"<p>A comment marker: /**/ in text</p>", "<style>.a{color:red}/**/.b{}</style>"},
                              data->pageMarkup, &error));
    // A batch is added to the pages already taken and does not replace them, so the order of the
    // calls is the order of the pages.
    ASSERT_TRUE(takePageBatch(QVariantList{"<p>/**EXPORTDATA**/</p>"}, data->pageMarkup, &error));
    EXPECT_EQ(data->pageMarkup, (QStringList{"<p>A comment marker: /**/ in text</p>", "<style>.a{color:red}/**/.b{}</style>",
                                             "<p>/**EXPORTDATA**/</p>"}));
    // An empty batch, bare text and no value at all are each refused.
    for (const QVariant &batch : {QVariant(QVariantList()), QVariant(QStringLiteral("<p>a</p>")), QVariant()})
        EXPECT_FALSE(takePageBatch(batch, data->pageMarkup, &error));

    // The part count follows the export type; an answer that is not the
    // parts, or no page count, fails.
    EXPECT_FALSE(parseExportData(answer, "wordpress", &pages, &error));
    EXPECT_TRUE(error.contains("15")) << error.toStdString();
    parts << "widgets";
    EXPECT_TRUE(parseExportData(QVariantMap{{"parts", parts}}, "wordpress", &pages, &error));
    // Back to 14 parts, with markup where the page count belongs: the length is right, so only the
    // count can be the reason for the refusal.
    QVariantList noCount = parts.mid(0, 14);
    noCount[1] = QVariantList{"<p>page</p>"};
    for (const QVariant &broken : {QVariant(QStringLiteral("a/**EXPORTDATA**/b")), QVariant(QVariantMap{{"a", 1}}),
                                   QVariant(), QVariant(parts.mid(0, 14)), QVariant(QVariantMap{{"parts", noCount}})}) {
        // Cleared each time, so a message left from the round before cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(parseExportData(broken, "static", &pages, &error));
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(ExportProtocol, scriptsCarryValuesAsLiterals)
{
    EXPECT_TRUE(preExportScript().startsWith("window.webkit.messageHandlers.beginExport.postMessage(CFU()+'/**EXPORT**/'+CAU()"));
    // The quote in the ID list would end a script string early if it were pasted in unescaped.
    const QString expr = exportDataExpression("static", "1,2'3", "1", true, false);
    EXPECT_TRUE(expr.startsWith("exportSiteData('',[getSectionCleanHTML('#pc-nav',"));
    EXPECT_TRUE(expr.contains(jsLiteral("1,2'3")));
    // Three calls when the pages are part of the answer; the streamed request below has two, as
    // the pages' call gives way to exportPagesLater.
    EXPECT_EQ(expr.count("getSectionCleanHTML("), 3);
    EXPECT_FALSE(expr.contains("wpWidgetArray"));
    EXPECT_TRUE(exportDataExpression("wordpress", "1", "1", false, false).contains(",wpWidgetArray.join('/*,*/')])"));
    // A streamed request names the pages for later and says whether the
    // site loads jQuery anyway (then the page need not look for calls).
    const QString streamed = exportDataExpression("static", "1,2'3", "1", false, false, false, true);
    EXPECT_EQ(streamed.count("getSectionCleanHTML("), 2);
    EXPECT_TRUE(streamed.contains("exportPagesLater(" + jsLiteral("static") + "," + jsLiteral("1,2'3") + ",0)")) << streamed.toStdString();
    EXPECT_TRUE(streamed.endsWith("],false,true)")) << streamed.toStdString();
    // The three closing switches are passed on in order. The last one appears only when set: the
    // request above leaves it out and ends after two.
    EXPECT_TRUE(exportDataExpression("static", "1", "1", false, false, true, true, true).endsWith("],true,true,true)"));
    // Eleven values, the last a comma list. Only the first, third and ninth are on, written both
    // as "true" and as "1", so fields read one place off would fail the checks.
    const PreExportValues pre = parsePreExport("true/**EXPORT**/false/**EXPORT**/1/**EXPORT**/0/**EXPORT**/0/**EXPORT**/"
                                               "0/**EXPORT**/0/**EXPORT**/0/**EXPORT**/true/**EXPORT**/0/**EXPORT**/a,b");
    EXPECT_TRUE(pre.formsUsed);
    EXPECT_FALSE(pre.animationsUsed);
    EXPECT_TRUE(pre.videosUsed);
    EXPECT_TRUE(pre.siteSearch);
    EXPECT_EQ(pre.componentIDs, (QStringList{"a", "b"}));
}

TEST(ExportSettings, defaultsOlderRecordsAndReplacement)
{
    // A new project's record and a record of an older file: missing keys
    // take the defaults, stored ones stay.
    const ExportSettings fresh = ExportSettings::fromArchive(ProjectState::defaultExportSettings());
    EXPECT_TRUE(fresh.bootstrap && fresh.jquery && fresh.zundsJS && fresh.cacheBust && fresh.lazyLoad
                && fresh.cleanURL && fresh.generateWebP);
    EXPECT_FALSE(fresh.html || fresh.stylesheet || fresh.combineJS || fresh.combineCSS || fresh.includeJquery);

    archive::Value old = archive::Value::dictionary();
    // One switch is stored as a number and the other as a boolean; both forms must be read.
    old.appendEntry("html", archive::Value::integer(1));
    old.appendEntry("cleanURL", archive::Value::boolean(false));
    const ExportSettings read = ExportSettings::fromArchive(old);
    EXPECT_TRUE(read.html);
    EXPECT_FALSE(read.cleanURL);
    EXPECT_TRUE(read.generateWebP);
    EXPECT_FALSE(read.includeJquery);

    // with() returns a changed copy and leaves the original alone, so setting the key back must
    // give an equal record.
    const ExportSettings changed = read.with("cleanURL", true);
    EXPECT_TRUE(changed.cleanURL);
    EXPECT_EQ(changed.with("cleanURL", false), read) << "the other twelve keys stay";
    EXPECT_EQ(ExportSettings::fromArchive(read.toArchive()), read);
    // Writing puts out all 13 keys, even though these settings were read from a record with two.
    EXPECT_EQ(read.toArchive().size(), 13);
}
