// The find-and-replace transforms of storage tidying.
#include "model/html/storagetidy.h"
#include "model/text/csstidy.h"

#include "support/testenvironment.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

#include <optional>

namespace zunds {
namespace {

using Transform = QString (*)(const QString &);

// All the transforms share one signature, so a plain function pointer per row lets a single loop
// drive them.
struct EscapeCase
{
    Transform transform;
    const char *name;
    QString input;
    QString expected;
};

TEST(HtmlStorageEscapes, TableOfSteps)
{
    // An apostrophe followed by a combining acute accent. Storage drops this accent and keeps the
    // escaped apostrophe.
    const QString accent = QStringLiteral("'\u0301");
    // In the class css row, the declaration whose value is a bare px is removed, the doubled dot
    // becomes one, the brace missing after x:1; is added, the stray {} goes, and fixed gains its
    // prefix. The menu row keeps only the values, in order, each ended by a semicolon, and escapes
    // the quote and backslash in the title. The lines row puts a space in for every control
    // character, so \r\n leaves two, whereas the alt row removes them.
    const EscapeCase cases[] = {
        // The backslash step runs first, so an escape-looking pair reads back as typed.
        {tidyHTMLForStorage, "storage", QStringLiteral("a\\nb"), QStringLiteral("a\\\\nb")},
        {tidyHTMLForStorage, "storage", QStringLiteral("say \"hi\" it's"),
         QStringLiteral("say \\\"hi\\\" it\\'s")},
        {tidyHTMLForStorage, "storage", accent, QStringLiteral("\\'")},
        {tidyHTMLForStorage, "storage", QStringLiteral("\r\t\n\f\u2028\u2029"),
         QStringLiteral("\\r\\t\\n\\f\\u2028\\u2029")},
        {tidyHTMLForStorage, "storage", QStringLiteral("<div class=\"a obj-being-drag-resized\">"),
         QStringLiteral("<div class=\\\"a \\\">")},
        {tidyHTMLForTemplateStorage, "template",
         QStringLiteral(
             "<a data-page=\"2\" data-custom-zunds-menu-id=\"m\" class=\"zundsapp-currentActiveObject "
             "obj-being-drag-resized\">it's</a>\n"),
         QStringLiteral(
             "<a data-page-template-gen=\\\"2\\\" data-custom-zunds-menu-id-template-gen=\\\"m\\\" "
             "class=\\\" \\\">it\\'s</a>\\n")},
        {removeLineBreaks, "lines", QStringLiteral("a\r\nb\tc\fd"), QStringLiteral("a  b c d")},
        {removeHTMLTrash, "trash",
         QStringLiteral("<p>a<span class=\"special-tag-for-editing-text-with-html\"></span>b</p>"),
         QStringLiteral("<p>ab</p>")},
        {prepareHTMLForSnapShot, "snapshot",
         QStringLiteral("<zundscontainer onclick=\"go()\" data-embellish-animate=\"1\"><cmsblock></cmsblock>"
                        "<zundsalert></zundsalert></zundscontainer>"),
         QStringLiteral(
             "<div data-onclick=\"go()\"  data-embellish-animate-none=\"1\"><div></div><div></div></div>")},
        {fixCustomClassErrors, "class css",
         QStringLiteral(".a{color:px;}..b{x:1;.c{}{}.d{background-attachment:fixed;}"),
         QStringLiteral(".a{}.b{x:1;}.c{}.d{background-attachment:zundsapp-fixed;}")},
        {cleanAltValue, "alt", QStringLiteral("a \"big\"\r\n\tloaf\f"), QStringLiteral("a 'big'loaf")},
        {cleanMenuItemDataString, "menu",
         QStringLiteral("{\n    Data = \"page-2\";\n    Title = \"Bob's\\x\";\n    Type = 1;\n    openTarget "
                        "= _self;\n}"),
         QStringLiteral("page-2;Bob\\'s\\\\x;1;_self;")},
    };
    for (const EscapeCase &c : cases)
        EXPECT_EQ(c.transform(c.input), c.expected) << c.name << ": " << c.input.toStdString();
}

// Pattern words never match half of a letter that carries a combining mark...
TEST(HtmlStorageEscapes, WordsMatchWholeCharacters)
{
    // The accent belongs to the final k, so the last character is no longer a plain k and the word
    // is left alone. The next check shows that ordinary punctuation does not block a match.
    EXPECT_EQ(prepareHTMLForSnapShot(QStringLiteral("onclick\u0301")), QStringLiteral("onclick\u0301"));
    EXPECT_EQ(prepareHTMLForSnapShot(QStringLiteral("cmsblock!")), QStringLiteral("div!"));
}

// ...but a quote, backslash or line break followed by a mark still ends a
// script literal or attribute, so those are escaped whatever follows.
TEST(HtmlStorageEscapes, LiteralBreakersAreEscapedEvenWithMarks)
{
    // Each of the four breakers gets its backslash, and the diaeresis after it stays where it was.
    EXPECT_EQ(tidyHTMLForStorage(QStringLiteral("'\u0308\"\u0308\\\u0308\n\u0308")),
              QStringLiteral("\\'\u0308\\\"\u0308\\\\\u0308\\n\u0308"));
    // Only the acute accent directly after the apostrophe is dropped; a second mark behind it
    // survives.
    EXPECT_EQ(tidyHTMLForStorage(QStringLiteral("'\u0301\u0308")), QStringLiteral("\\'\u0308"));
    // Alt text keeps the accent, unlike storage, and swaps the double quote for a single one
    // without a backslash.
    EXPECT_EQ(cleanAltValue(QStringLiteral("\"\u0301")), QStringLiteral("'\u0301"));
}

// Reads the body of a script string literal delimited by `quote` the way a
// script engine does; nothing when the body would end the literal early or
// holds a line terminator.
std::optional<QString> readScriptLiteral(const QString &body, QChar quote)
{
    // Collects the decoded text. Each pass of the loop consumes either one plain character or one
    // complete escape.
    QString out;
    for (qsizetype i = 0; i < body.size(); ++i) {
        const QChar c = body.at(i);
        // Only the delimiter in use ends the literal, so the other kind of quote may appear
        // unescaped.
        if (c == quote || c == u'\n' || c == u'\r')
            return std::nullopt;
        if (c != u'\\') {
            out += c;
            continue;
        }
        // Steps onto the character after the backslash. A body ending in a lone backslash would
        // swallow the closing quote, so it is refused.
        if (++i == body.size())
            return std::nullopt;
        // Letters without a branch of their own stand for themselves, which is how an escaped
        // quote or backslash reads back.
        const QChar e = body.at(i);
        if (e == u'n')
            out += u'\n';
        else if (e == u'r')
            out += u'\r';
        else if (e == u't')
            out += u'\t';
        else if (e == u'f')
            out += u'\f';
        else if (e == u'u' && i + 4 < body.size()) {
            out += QChar(body.mid(i + 1, 4).toUShort(nullptr, 16));
            i += 4;
        } else
            out += e;
    }
    return out;
}

// The stored form read back as a single- and as a double-quoted script literal
// gives the original text.
TEST(HtmlStorageEscapes, StorageFormReadsBackInScript)
{
    // The marked apostrophe carries a diaeresis and not an acute accent, because storage drops the
    // latter and the text would then not come back whole.
    const QString texts[] = {
        QStringLiteral("plain"),
        QStringLiteral("quotes \" and ' and \\ backslash \\n"),
        QStringLiteral("lines\r\n\ttab\fform \u2028 \u2029"),
        QStringLiteral("marks e\u0301 '\u0308 \"\u0308 emoji 😀 rtl עברית"),
    };
    for (const QString &text : texts) {
        const QString stored = tidyHTMLForStorage(text);
        EXPECT_EQ(readScriptLiteral(stored, u'\''), text);
        EXPECT_EQ(readScriptLiteral(stored, u'"'), text);
        // The template form can be compared with the plain text only because none of these samples
        // contains an attribute or class that it renames.
        EXPECT_EQ(readScriptLiteral(tidyHTMLForTemplateStorage(text), u'\''), text);
    }
}

TEST(HtmlStorageEscapes, AIPayloadOnlyForTexts)
{
    // The carriage return disappears here, whereas storage writes it out as an escape, so \r\n
    // ends up as a single \n.
    EXPECT_EQ(cleanAIPayloadContent(QStringLiteral("a\\\"'\r\n\t\f")),
              QStringLiteral("a\\\\\\\"\\'\\n\\t\\f"));
    // QVariant could turn 42 into text, but anything that does not hold a string has to give an
    // empty result.
    EXPECT_EQ(cleanAIPayloadContent(QVariant(42)), QString());
    EXPECT_EQ(cleanAIPayloadContent(QVariant()), QString());
    EXPECT_EQ(cleanAIPayloadContent(QVariantList{QStringLiteral("x")}), QString());
}

TEST(HtmlStorageEscapes, BootstrapFiveDataAttributes)
{
    // Only the exact framework name bootstrap5 triggers the change, so bootstrap5-x leaves the
    // name alone. A name that already has the bs part is not given a second one, and names outside
    // data- pass through.
    EXPECT_EQ(bsFrameworkAttribute("data-toggle", "bootstrap5"), QStringLiteral("data-bs-toggle"));
    EXPECT_EQ(bsFrameworkAttribute("data-bs-toggle", "bootstrap5"), QStringLiteral("data-bs-toggle"));
    EXPECT_EQ(bsFrameworkAttribute("data-toggle", "bootstrap4"), QStringLiteral("data-toggle"));
    EXPECT_EQ(bsFrameworkAttribute("data-toggle", "bootstrap5-x"), QStringLiteral("data-toggle"));
    EXPECT_EQ(bsFrameworkAttribute("aria-label", "bootstrap5"), QStringLiteral("aria-label"));
}

TEST(HtmlStorageEscapes, SectionDataForStorage)
{
    // Has to exist before the support folder is read, and stays alive until the end of the test.
    test::TestEnvironment environment;
    const QString feskRoot = environment.supportFolder() + "/fesks";
    TempAssetPaths paths;
    // The two lists pair up by position: a.png has a partner on the external drive, while
    // orphan.png has none and must keep its temporary path.
    paths.tempAssetStoragePaths = {"/tmp/zunds-temp/a.png", "/tmp/zunds-temp/orphan.png"};
    paths.externalDrivePathsEscaped = {"/media/usb/My%20Pics/a.png"};
    // Covers each step in one section: a temporary path with a replacement, one without, the
    // editing span to be removed, and a source below the fesk folder.
    const QString markup = "<div class=\"zund\"><img src=\"/tmp/zunds-temp/a.png\">"
                           "<span class=\"special-tag-for-editing-text-with-html\"></span>"
                           "<img src=\"/tmp/zunds-temp/orphan.png\">"
                           "<customfesk src=\"" +
                           feskRoot + "/slider/core.js\">it's</customfesk>\n</div>";
    // The fesk folder is replaced by a placeholder, so the stored text does not carry this
    // environment's path. Quotes, the apostrophe and the line feed are escaped as in ordinary
    // storage.
    EXPECT_EQ(tidyZundDataForStorage(markup, paths),
              "<div class=\\\"zund\\\"><img src=\\\"/media/usb/My%20Pics/a.png\\\">"
              "<img src=\\\"/tmp/zunds-temp/orphan.png\\\">"
              "<customfesk "
              "src=\\\"<**app-support-fesk-root-path**>/slider/core.js\\\">it\\'s</customfesk>\\n</div>");
}

} // namespace
} // namespace zunds
