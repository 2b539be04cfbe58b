// Markup prepared for code pages, and its indentation.
#include "model/html/storagetidy.h"
#include "platform/supportpaths.h"

#include "support/qtprinters.h"
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace zunds {
namespace {

// Each level indents by four spaces, and a closing tag lowers the level before it is written,
// which lines it up with its opening tag. Tags such as br, img, input and hr leave the level
// alone, whether or not they end in a slash. Every line written ends in a line feed, so empty
// input gives no line at all.
TEST(HtmlPrettyPrint, Lines)
{
    struct Case
    {
        // Serves only to label a failing row.
        const char *name;
        const char *input;
        const char *expected;
    } const cases[] = {
        {"empty", "", ""},
        {"nested", "<div><p>short text</p></div>",
         "<div>\n    <p>\n        short text\n    </p>\n</div>\n"},
        {"empty pair on one line", "<span></span>", "<span></span>\n"},
        {"pair with attributes", "<span class=\"a b\"></span>", "<span class=\"a b\"></span>\n"},
        {"level-neutral tags", "<div><br><img src=\"a.png\" alt=\"\"><input type=\"text\"/><hr/></div>",
         "<div>\n    <br>\n    <img src=\"a.png\" alt=\"\">\n    <input type=\"text\"/>\n    "
         "<hr/>\n</div>\n"},
        {"a comment raises the level", "<!-- c --><p>x</p>",
         "<!-- c -->\n    <p>\n        x\n    </p>\n"},
        {"text is trimmed", "  \n a \t<b> b </b>", "a\n<b>\n    b\n</b>\n"},
        {"closing at level zero stays there", "</div></p>x", "</div>\n</p>\nx\n"},
        {"unterminated tag", "<p>x<b", "<p>\n    x\n    <b>\n"},
        {"empty angle brackets dropped", "<>a", "a\n"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(prettyPrintHTML(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.name;
    // Three levels of four spaces make twelve.
    EXPECT_EQ(indentHTMLString(3), QStringLiteral("            "));
    // A negative level yields an empty string. QString compares null and empty as equal, so either
    // would pass.
    EXPECT_EQ(indentHTMLString(-1), QString());
}

TEST(HtmlCodePage, SectionMarkup)
{
    // Relative img/ and video/ sources are expected to become absolute under this root, so it is
    // read at run time and filled into the expected text.
    const QString root = resourceRootPath();
    // One section packs in many rewrites. Escaped quotes are unescaped, zundscontainer becomes a
    // div without its class, iframe-t becomes iframe, and sr-only becomes visually-hidden.
    // data-any gains the bs part, while data-bs-target already has it and must not get it twice.
    // The row class goes from the nav.
    const QString markup = QStringLiteral(
        "<div class=\\\"zund\\\"><zundscontainer class=\"a-btn\" data-toggle=\"x\" data-bs-target=\"#t\" "
        "data-any=\"1\"><span class=\"sr-only zundsapp-icon\"></span><img src=\"img/a.png\">"
        "<video src=\"video/v.mp4\"></video><nav class=\"navbar-light row\"></nav>"
        "<img src=\"{app-placeholders}/img/b.png\"><iframe-t></iframe-t></zundscontainer></div>");
    // A single arg call fills all three %1 places. The {app-placeholders} source ends up under the
    // same root as the plain relative one.
    EXPECT_EQ(prepareZundForCodePage(markup, QStringLiteral("bootstrap5")),
              QStringLiteral("<div class=\"zund\">\n"
                             "    <div data-bs-toggle=\"x\" data-bs-target=\"#t\" data-bs-any=\"1\">\n"
                             "        <span class=\"visually-hidden zundsicon\"></span>\n"
                             "        <img src=\"%1/img/a.png\">\n"
                             "        <video src=\"%1/video/v.mp4\"></video>\n"
                             "        <nav class=\"navbar-light\"></nav>\n"
                             "        <img src=\"%1/img/b.png\">\n"
                             "        <iframe></iframe>\n"
                             "    </div>\n"
                             "</div>\n")
                  .arg(root));
    // Without Bootstrap 5 the data attributes keep their names.
    EXPECT_TRUE(prepareZundForCodePage(markup, QStringLiteral("bootstrap4")).contains(u"data-toggle=\"x\""));
}

// The kind selects which classes are added and the framework decides whether they are: Button
// gains btn btn-primary under bootstrap5 and nothing under none. Text from the input comes back
// escaped, as in the Heading row, while the quotes around an added class stay plain. The Modal row
// runs the renaming backwards, from Bootstrap 5 names to those of Bootstrap 4.
TEST(HtmlCodePage, ElementMarkupByKind)
{
    struct Case
    {
        const char *kind;
        const char *framework;
        const char *input;
        const char *expected;
    } const cases[] = {
        {"Button", "bootstrap5", "<button>Go</button>",
         "<button class=\"btn btn-primary\">\n    Go\n</button>\n"},
        {"Button", "none", "<button>Go</button>", "<button>\n    Go\n</button>\n"},
        {"Image", "bootstrap4", "<img src=\"a\">",
         "<img class=\"img-fluid mx-auto d-block\" src=\\\"a\\\">\n"},
        {"Option Select", "bootstrap5", "<select></select>",
         "<select class=\"form-control form-select\"></select>\n"},
        {"Text Area", "bootstrap5", "<textarea></textarea>",
         "<textarea class=\"form-control\"></textarea>\n"},
        {"Text Field", "bootstrap5", "<input>", "<input class=\"form-control\">\n"},
        {"Radio", "bootstrap5", "<input type=radio>", "<input class=\"form-check-input\" type=radio>\n"},
        {"Checkbox", "bootstrap5", "<input type=checkbox>",
         "<input class=\"form-check-input\" type=checkbox>\n"},
        {"List Structure", "bootstrap5", "<ul></ul>", "<ul class=\"list-unstyled\"></ul>\n"},
        {"Heading", "bootstrap5", "<h1>it's</h1>", "<h1>\n    it\\'s\n</h1>\n"},
        {"Modal", "bootstrap4", "<div data-bs-toggle=x class=visually-hidden></div>",
         "<div data-toggle=x class=sr-only></div>\n"},
    };
    // Kind and framework are both printed because Button appears under two frameworks.
    for (const Case &c : cases)
        EXPECT_EQ(prepareFeskForCodePage(QString::fromUtf8(c.input), QString::fromUtf8(c.kind),
                                         QString::fromUtf8(c.framework)),
                  QString::fromUtf8(c.expected))
            << c.kind << " " << c.framework;
}

TEST(HtmlCodePage, ComponentsGetFreshIdentifiers)
{
    const QString carousel =
        prepareFeskForCodePage(QStringLiteral("<div id=carousel-1><a href=#carousel-1></a></div>"),
                               QStringLiteral("Carousel"), QString());
    // The suffix is random, so the test matches its shape, eight upper-case hex digits, and
    // captures the value for the next check.
    const QRegularExpression carouselId(QStringLiteral("carousel-([0-9A-F]{8})"));
    const auto first = carouselId.match(carousel);
    // This has to stop the test: without a match the captured text is empty, and the count below
    // would tally the bare prefix.
    ASSERT_TRUE(first.hasMatch()) << carousel.toStdString();
    // Two hits mean that the id and the link pointing at it received the same suffix, so the link
    // still finds its target.
    EXPECT_EQ(carousel.count(QStringLiteral("carousel-") + first.captured(1)), 2);

    // Three panels but only one link, so that both the per-panel suffixes and the link that
    // follows its panel can be checked.
    const QString accordion = prepareFeskForCodePage(
        QStringLiteral(
            "<div id=accordion-1><a href=#collapse-1></a><div id=collapse-1></div><div id=collapse-2></div>"
            "<div id=collapse-3></div></div>"),
        QStringLiteral("Accordion"), QString());
    // The accordion's own number is replaced by the suffix, unlike the panels below, which keep
    // theirs in front of it.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("id=accordion-[0-9A-F]{8}>")).match(accordion).hasMatch());
    QStringList suffixes;
    for (int n = 1; n <= 3; ++n) {
        const auto match =
            QRegularExpression(QStringLiteral("id=collapse-%1-([0-9A-F]{8})>").arg(n)).match(accordion);
        // Stopping here guarantees three entries in suffixes before it is indexed below.
        ASSERT_TRUE(match.hasMatch()) << n << accordion.toStdString();
        suffixes << match.captured(1);
    }
    // The leading # restricts the count to the link, leaving out the id of the panel itself.
    EXPECT_EQ(accordion.count(QStringLiteral("#collapse-1-") + suffixes[0]), 1);
    // If two panels shared a suffix, the list would shrink below three.
    suffixes.removeDuplicates();
    EXPECT_EQ(suffixes.size(), 3);

    // Only the start is anchored, because the indented output ends in a line feed.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^<ul id=nav-[0-9A-F]{8}></ul>"))
                    .match(prepareFeskForCodePage(QStringLiteral("<ul id=nav-1></ul>"),
                                                  QStringLiteral("Tabbed Content"), QString()))
                    .hasMatch());
}

} // namespace
} // namespace zunds
