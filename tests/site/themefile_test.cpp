// Reading theme files: every refusal a hostile or damaged file can cause, the
// rules that are left out while the rest loads, and the writer's round trip.
#include "site/themes/themefile.h"

#include "support/testfiles.h"
#include "support/testzip.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using zunds::test::writeTestFile;

namespace {

// Builds theme JSON and small archives, feeds them to the theme reader and checks what comes back.
// readSiteThemeFile takes the path of an archive, parseSiteThemeJson the bare JSON bytes. Damage
// to the whole file gives an empty optional and an error text, while a bad rule or swatch is left
// out, noted in ThemeReadNotes, and the theme still loads. Tests of damage mostly start from
// goodTheme and spoil single members, so that the refusal has one cause.
QByteArray themeJson(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// Each call returns a new object, so a test may remove or replace members without touching
// another's copy. The second rule has a semicolon inside quotes to show that values are not simply
// cut at semicolons, and thumbnail names the archive entry that holds the picture.
QJsonObject goodTheme()
{
    return QJsonObject{
        {"id", "ocean"},
        {"name", "Ocean"},
        {"author", "Ann"},
        {"description", "Blue"},
        {"style", "Light"},
        {"palette", QJsonArray{QJsonObject{{"swatchID", "1"}, {"hexValue", "#0055AA"},
                                           {"rgbaValue", "rgba(0,85,170,1.0)"}, {"swatchName", "Sea"}}}},
        {"rules", QJsonArray{QJsonObject{{"id", "a"}, {"selector", "h1"}, {"property", "color"},
                                         {"value", "var(--swatch-var-1)"}},
                             QJsonObject{{"id", "b"}, {"selector", "p"}, {"property", "font-family"},
                                         {"value", "\"A;B\", serif"}}}},
        {"thumbnail", "thumb.png"},
    };
}

} // namespace

TEST(ThemeFile, ReadsAGoodThemeAndWritesItBackUnchanged)
{
    QTemporaryDir dir;
    // The thumbnail is just the three bytes PNG and no real image, so the checks below compare raw
    // entry bytes.
    const QString path = writeTestZip(dir.filePath("ocean.zundstheme"),
                                      {{"theme.json", themeJson(goodTheme())}, {"thumb.png", "PNG"}});
    QString error;
    ThemeReadNotes notes;
    const std::optional<SiteTheme> theme = readSiteThemeFile(path, &error, &notes);
    // This must be an ASSERT: the lines below dereference the optional, which is undefined when it
    // is empty.
    ASSERT_TRUE(theme) << error.toStdString();
    EXPECT_TRUE(notes.dropped.isEmpty()) << notes.dropped.join("; ").toStdString();
    EXPECT_EQ(theme->id, "ocean");
    EXPECT_EQ(theme->name, "Ocean");
    EXPECT_EQ(theme->palette.size(), 1);
    ASSERT_EQ(theme->rules.size(), 2);
    // A semicolon inside quotes belongs to the value.
    EXPECT_EQ(theme->rules.at(1).value, "\"A;B\", serif");
    EXPECT_EQ(readSiteThemeThumbnail(*theme).value_or(QByteArray()), QByteArray("PNG"));

    const QString copy = dir.filePath("copy.zundstheme");
    ASSERT_TRUE(writeSiteThemeFile(*theme, "PNG", copy, &error)) << error.toStdString();
    const std::optional<SiteTheme> again = readSiteThemeFile(copy, &error);
    ASSERT_TRUE(again);
    // Comparing the whole maps catches a member the writer loses even if no check above names it.
    EXPECT_EQ(again->toJsonMap(), theme->toJsonMap());
    EXPECT_EQ(readSiteThemeThumbnail(*again).value_or(QByteArray()), QByteArray("PNG"));
    // Nothing is left beside the file by the write.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(ThemeFile, RefusesWholeFilesThatAreNotSoundThemes)
{
    QTemporaryDir dir;
    QJsonObject noID = goodTheme();
    noID.remove("id");
    // The name serves as file name and as failure label. The last member is a piece of the
    // expected error text, so rewording an error in the reader means changing it here as well.
    struct Case
    {
        const char *name;
        QList<TestZipEntry> entries;
        const char *why;
    };
    // The slip, absolute and link cases carry a sound theme.json, so only the second entry can
    // cause the refusal. In the link case the true flag makes the entry a link and its content the
    // target. The oversize case is one byte over the limit and consists of spaces; it must fail
    // for its size, not for being bad JSON.
    const QList<Case> cases = {
        {"no id", {{"theme.json", themeJson(noID)}}, "names no theme id"},
        {"path id", {{"theme.json", themeJson(QJsonObject{{"id", "../../etc"}})}}, "not a plain name"},
        {"markup id", {{"theme.json", themeJson(QJsonObject{{"id", "a\"><script>"}})}}, "not a plain name"},
        {"spaced id", {{"theme.json", themeJson(QJsonObject{{"id", "my theme"}})}}, "not a plain name"},
        {"not json", {{"theme.json", "{id:"}}, "not a JSON object"},
        {"no theme.json", {{"other.json", "{}"}}, "holds no theme.json"},
        {"theme.json in a folder", {{"x/theme.json", themeJson(goodTheme())}}, "holds no theme.json"},
        {"zip slip", {{"theme.json", themeJson(goodTheme())}, {"../evil.css", "x"}}, "outside its folder"},
        {"absolute entry", {{"theme.json", themeJson(goodTheme())}, {"/tmp/evil", "x"}}, "outside its folder"},
        {"link entry", {{"theme.json", themeJson(goodTheme())}, {"thumb.png", "/etc/passwd", true}}, "link"},
        {"oversize", {{"theme.json", QByteArray(kMaxThemeJsonBytes + 1, ' ')}}, "larger than"},
    };
    for (const Case &c : cases) {
        const QString path = writeTestZip(dir.filePath(QString::fromLatin1(c.name) + ".zundstheme"), c.entries);
        // Without this check an archive that could not be written would also be refused, and the
        // case would fail with a misleading message.
        ASSERT_FALSE(path.isEmpty()) << c.name;
        QString error;
        EXPECT_FALSE(readSiteThemeFile(path, &error)) << c.name;
        EXPECT_TRUE(error.contains(QLatin1String(c.why))) << c.name << ": " << error.toStdString();
    }

    // An enciphered theme is locked, not damaged.
    const QString locked = dir.filePath("locked.zundstheme");
    // Only the opening bytes mark the file as locked; the 64 bytes after them are filler.
    ASSERT_TRUE(writeTestFile(locked, QByteArray(kLockedThemeMagic) + QByteArray(64, '\x7f')));
    QString error;
    EXPECT_FALSE(readSiteThemeFile(locked, &error));
    EXPECT_TRUE(error.contains("locked")) << error.toStdString();
    EXPECT_FALSE(readSiteThemeFile(dir.filePath("missing.zundstheme"), &error));
}

TEST(ThemeFile, DropsRulesAndSwatchesThatEscapeTheirBlockAndKeepsTheRest)
{
    QJsonObject object = goodTheme();
    object.remove("name");
    // The rule's id names its fault, so the list of survivors further down reads as a list of what
    // is allowed.
    const auto rule = [](const char *id, const char *selector, const char *property, const char *value) {
        return QJsonObject{{"id", id}, {"selector", selector}, {"property", property}, {"value", value}};
    };
    // Braces, semicolons and comment marks are harmful only outside quotes, which is why "quoted"
    // stays. A line break is the reverse: plain space outside quotes, but refused inside them,
    // even when escaped, and a tab in quotes is refused too. A trailing backslash would swallow
    // whatever character is written after the value or selector, such as the one that ends the
    // declaration.
    object["rules"] = QJsonArray{
        rule("keep", "h1, h2", "color", "red"),
        rule("closes", "h1", "color", "red} body{display:none"),
        rule("semicolon", "h1", "color", "red; background:url(x)"),
        rule("comment", "h1", "color", "red /* x */"),
        rule("markup", "h1", "color", "</style><script>alert(1)</script>"),
        rule("open quote", "h1", "content", "\"abc"),
        rule("selector block", "h1{}body", "color", "red"),
        rule("property", "h1", "color:red;x", "red"),
        rule("custom property", "h1", "--x", "red"),
        rule("empty value", "h1", "color", ""),
        rule("quoted", "a[title=\"a;b{c}\"]", "content", "\"/* not a comment */\""),
        // A line break inside quotes ends the CSS string: the rest becomes rules.
        rule("newline in quotes", "p", "content", "\"a\n} #doc-root h1{color:blue} x{y:\""),
        rule("return in quotes", "p", "content", "'a\r}'"),
        rule("form feed in quotes", "p", "content", "\"a\f}\""),
        rule("escaped newline", "p", "content", "\"a\\\n}\""),
        rule("newline in a quoted selector", "a[title=\"x\n}\"]", "color", "red"),
        rule("tab in quotes", "p", "content", "\"a\tb\""),
        rule("newline outside quotes", "p", "margin", "0\n1px"),
        // CSS reads a backslash and the next character as one: an escaped
        // quote opens no string, an escaped brace closes no block.
        rule("escaped quote in value", "p", "color", "\\\"; } *{background:lime !important} x{a:\""),
        rule("escaped quote in selector", "a\\\"{} p{outline:9px solid red} b\"", "color", "red"),
        rule("trailing backslash in selector", "h1\\", "color", "red"),
        rule("trailing backslash in value", "p", "color", "red\\"),
        rule("escaped characters", ".md\\:flex", "content", "\"a\\\"b\" \\7B"),
    };
    // The first swatch fails by its colour and the second by its id. The third has no hexValue and
    // is kept on its rgbaValue alone.
    object["palette"] = QJsonArray{QJsonObject{{"swatchID", "1"}, {"hexValue", "#fff;}"}},
                                   QJsonObject{{"swatchID", "x}"}, {"hexValue", "#ffffff"}},
                                   QJsonObject{{"swatchID", "2"}, {"rgbaValue", "rgba(1,2,3,0.5)"}}};
    QString error;
    ThemeReadNotes notes;
    const std::optional<SiteTheme> theme = parseSiteThemeJson(themeJson(object), &error, &notes);
    ASSERT_TRUE(theme) << error.toStdString();
    // A missing name falls back to the id.
    EXPECT_EQ(theme->name, "ocean");
    QStringList ids;
    for (const SiteThemeRule &r : theme->rules)
        ids << r.id;
    EXPECT_EQ(ids, (QStringList{"keep", "quoted", "newline outside quotes", "escaped characters"}));
    ASSERT_EQ(theme->palette.size(), 1);
    EXPECT_EQ(theme->palette.first().toMap().value("swatchID").toString(), "2");
    // 23 rules go in and 4 stay, which leaves 19 notes; 2 of the 3 swatches add theirs. A new case
    // above changes this sum.
    EXPECT_EQ(notes.dropped.size(), 19 + 2) << notes.dropped.join("\n").toStdString();
}

TEST(ThemeFile, ReadsStrictJsonWithEscapesAndRefusesWhatIsNot)
{
    QString error;
    // Escapes, a surrogate pair, numbers and members the format does not know.
    const std::optional<SiteTheme> theme = parseSiteThemeJson(
        R"({"extra":{"a":[1,2,{"b":null}],"c":true},"id":"esc\u0061ped","name":"Caf\u00e9 \ud83c\udf0a \"Sea\"",)"
        R"("rules":[{"selector":"a\/b","property":"width","value":"10px","more":[1]},7],"palette":[{"swatchID":3,)"
        R"("hexValue":"#ABCDEF","nameLocked":true}]})",
        &error);
    ASSERT_TRUE(theme) << error.toStdString();
    EXPECT_EQ(theme->id, "escaped");
    EXPECT_EQ(theme->name, QString::fromUtf8("Café 🌊 \"Sea\""));
    // The rules array also holds a bare 7, which is skipped without refusing the theme. The rule
    // that remains has no id and an unknown member, and neither counts against it.
    ASSERT_EQ(theme->rules.size(), 1);
    EXPECT_EQ(theme->rules.first().selector, "a/b");
    // The file gives this id as the number 3, yet it is read back as text. In the same way
    // nameLocked goes in as true and comes out as 1.
    EXPECT_EQ(theme->palette.first().toMap().value("swatchID").toString(), "3");
    EXPECT_EQ(theme->palette.first().toMap().value("nameLocked").toInt(), 1);

    // A swatch's name lock is on or off whatever number the file gives, even
    // one no int can hold.
    const std::pair<const char *, int> locks[] = {{"1e40", 1}, {"-1e300", 1}, {"1e400", 1}, {"2", 1},
                                                  {"0.25", 1}, {"0", 0}, {"-0", 0}, {"false", 0}};
    // The test is for zero, not a cast to int: 0.25 would be cut to 0 but must give 1, and 1e400
    // is beyond even a double. Minus zero still counts as off.
    for (const auto &[number, locked] : locks) {
        const auto swatches = parseSiteThemeJson(
            QByteArray(R"({"id":"a","palette":[{"swatchID":"1","hexValue":"#FFFFFF","nameLocked":)") + number
                + "}]}",
            &error);
        ASSERT_TRUE(swatches) << number << ": " << error.toStdString();
        ASSERT_EQ(swatches->palette.size(), 1) << number;
        EXPECT_EQ(swatches->palette.first().toMap().value("nameLocked"), QVariant(locked)) << number;
    }

    // Each text breaks one rule: text after the object, a trailing comma, a missing comma, an
    // unknown escape, a raw line break in a string, an unclosed string, an array at the top, a
    // misspelt literal, an exponent with no digits, and no input at all. The line break case is an
    // ordinary literal because a raw one would keep the backslash and the n.
    const char *refused[] = {
        R"({"id":"a"} trailing)", R"({"id":"a",})", R"({"id":"a" "name":"b"})", R"({"id":"a\x"})",
        "{\"id\":\"a\nb\"}", R"({"id":"a)", R"(["id"])", R"({"id":tru})", R"({"id":1e})", "",
    };
    for (const char *text : refused)
        EXPECT_FALSE(parseSiteThemeJson(text, &error)) << text;
    // Nesting far past any theme is refused, not walked.
    EXPECT_FALSE(parseSiteThemeJson("{\"x\":" + QByteArray(5000, '[') + QByteArray(5000, ']') + "}", &error));
    // The brackets balance, so depth is the only fault. They sit under a member the format does
    // not know, which means that skipped values count towards the limit too.
    EXPECT_TRUE(error.contains("nested")) << error.toStdString();
}
