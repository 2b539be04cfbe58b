/*
 * Compares the CSS clean-up functions and the resource name helpers with exact expected texts. The
 * CSS tests cover the forms for storage, snapshot and export, where line breaks, quotes and
 * internal prefixes are treated differently. The resource tests cover folder choice, file names,
 * cache-busting queries and file reading. The tests share no state, and the one that needs files
 * makes them in a temporary folder of its own.
 */
#include "model/text/csstidy.h"
#include "model/text/resourcenames.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace zunds {
namespace {

TEST(CssTidy, JoinsLinesAndEscapesForItsUse)
{
    // Only the line ends go; the space that indented the second line stays.
    EXPECT_EQ(tidyCSSForStorage(QStringLiteral("a{\r\n color:red;\r\n}")), QStringLiteral("a{ color:red;}"));
    // Vertical tab, form feed, next line and the two Unicode separators are removed as well, with
    // nothing put in their place.
    EXPECT_EQ(tidyCSSForStorage(QStringLiteral("a\vb\fc\u0085d\u2028e\u2029f")), QStringLiteral("abcdef"));
    // The storage form keeps double quotes behind a backslash, while the snapshot form below turns
    // them into single quotes.
    EXPECT_EQ(tidyBgCSSForStorage(QStringLiteral(".b{background:url(\"x.png\");\n}")),
              QStringLiteral(".b{background:url(\\\"x.png\\\");}"));
    EXPECT_EQ(tidyBgCSSForSnapShot(QStringLiteral(".b{background:url(\"x.png\");}\n")),
              QStringLiteral(".b{background:url('x.png');}"));
    // Both kinds of quotes are dropped and each space becomes a plus, including the one after the
    // comma.
    EXPECT_EQ(cleanPageTemplateFontData(QStringLiteral("\"Open Sans\", 'Roboto Slab'")),
              QStringLiteral("Open+Sans,+Roboto+Slab"));
}

TEST(CssTidy, StoredFormPutsTemporaryAssetPathsBack)
{
    TempAssetPaths paths;
    // The two lists are paired by position. The second temporary path has no partner in the
    // shorter list, so it must stay in the CSS unchanged.
    paths.tempAssetStoragePaths = {QStringLiteral("/tmp/z/1.png"), QStringLiteral("/tmp/z/2.png")};
    paths.externalDrivePathsEscaped = {QStringLiteral("/Volumes/USB/my%20pic.png")};
    EXPECT_EQ(
        tidyZundCSSForStorage(
            QStringLiteral(".a{background:url(/tmp/z/1.png)}\n.b{background:url(/tmp/z/2.png)}"), paths),
        QStringLiteral(".a{background:url(/Volumes/USB/my%20pic.png)}.b{background:url(/tmp/z/2.png)}"));
}

TEST(CssTidy, ExportRemovesEmptyRulesLongestNameFirst)
{
    // The text of the empty btn rule is also the end of the big-btn rule. Removing btn first would
    // leave a stray "big-" in front of the next selector.
    const QString css = QStringLiteral("big-btn{\n}\nbtn{\n}\n.x{zundsapp-transition:all 1s<SVGBREAK>"
                                       "zundsapp-transform:none;zundsapp-pointer-events:none;"
                                       "background-attachment:zundsapp-fixed}");
    // The names are passed with the short one first, so the function has to order them itself. The
    // <SVGBREAK> marker turns into the semicolon between the first two declarations.
    EXPECT_EQ(tidyCSS(css, {QStringLiteral("btn"), QStringLiteral("big-btn")}),
              QStringLiteral(
                  ".x{transition:all 1s;transform:none;pointer-events:none;background-attachment:fixed}"));
    // Without empty rules the class names do nothing, the renames still run.
    EXPECT_EQ(tidyCSS(QStringLiteral("btn{}zundsapp-fixed"), {QStringLiteral("btn")}),
              QStringLiteral("btn{}fixed"));
}

TEST(ResourceNames, FoldersNamesAndQueries)
{
    // The extension picks the folder: json and js go to js, php to includes, and the txt file ends
    // up in css. Case is ignored for the choice but kept in the name.
    EXPECT_EQ(getStorageDirForFileType(QStringLiteral("data.json")), QStringLiteral("js/data.json"));
    EXPECT_EQ(getStorageDirForFileType(QStringLiteral("app.js")), QStringLiteral("js/app.js"));
    EXPECT_EQ(getStorageDirForFileType(QStringLiteral("mail.php")), QStringLiteral("includes/mail.php"));
    EXPECT_EQ(getStorageDirForFileType(QStringLiteral("readme.txt")), QStringLiteral("css/readme.txt"));
    EXPECT_EQ(getStorageDirForFileType(QStringLiteral("SCRIPT.JS")), QStringLiteral("js/SCRIPT.JS"));
    EXPECT_EQ(checkPathStructure(QStringLiteral("a/b")), QStringLiteral("/a/b"));
    EXPECT_EQ(checkPathStructure(QStringLiteral("/a")), QStringLiteral("/a"));
    // The run of three no-break spaces goes together with the space behind it; the run of two
    // stays.
    EXPECT_EQ(cleanHeadTailString(QStringLiteral("<b>\u00A0\u00A0\u00A0 x\u00A0\u00A0 y")),
              QStringLiteral("<b>x\u00A0\u00A0 y"));
    EXPECT_EQ(getMinifyResourceName(QStringLiteral("site.css"), true), QStringLiteral("site.min.css"));
    EXPECT_EQ(getMinifyResourceName(QStringLiteral("site.css"), false), QStringLiteral("site.css"));
    // The ".min" goes in front of the extension, so a name without one is left as it is.
    EXPECT_EQ(getMinifyResourceName(QStringLiteral("README"), true), QStringLiteral("README"));

    // The number is checked by its shape and range rather than its value.
    const QRegularExpression bust(QStringLiteral("^/a\\.css\\?(\\d{1,4})$"));
    const QRegularExpressionMatch m = bust.match(cacheBustPath(QStringLiteral("/a.css")));
    ASSERT_TRUE(m.hasMatch());
    EXPECT_LE(m.captured(1).toInt(), 9999);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^x\\.png\\?timestamp=\\d{1,4}$"))
                    .match(cacheBustAssetPath(QStringLiteral("x.png")))
                    .hasMatch());
}

TEST(ResourceNames, ReadFileDataTellsUnreadableFromUndecodable)
{
    // The folder and its files are deleted when this object goes out of scope.
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.txt"));
    const QString bad = dir.filePath(QStringLiteral("bad.txt"));
    QFile g(good);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(QStringLiteral("héllo \U0001F600").toUtf8());
    g.close();
    QFile b(bad);
    ASSERT_TRUE(b.open(QIODevice::WriteOnly));
    // The bytes ff and fe never occur in UTF-8, and the final c3 starts a two-byte character that
    // is cut off.
    b.write("\xff\xfe broken \xc3");
    b.close();

    EXPECT_EQ(readFileData(good), std::optional<QString>(QStringLiteral("héllo \U0001F600")));
    EXPECT_EQ(readFileData(bad), std::nullopt);
    // A file that cannot be opened gives an empty text, while one that cannot be decoded gives no
    // value, so a caller can tell the two apart.
    const std::optional<QString> missing = readFileData(dir.filePath(QStringLiteral("missing")));
    ASSERT_TRUE(missing.has_value());
    EXPECT_TRUE(missing->isEmpty());
}

} // namespace
} // namespace zunds
