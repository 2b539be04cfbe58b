// Cleaning section markup with tidyZundHTML, from a realistic section to the
// edge cases and hostile input.
#include "model/html/parser.h"
#include "model/html/storagetidy.h"

#include "support/testenvironment.h"

#include "support/qtprinters.h"
#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace zunds {
namespace {

// Returns an empty string when the fixture cannot be opened. Callers must check for that: tidying
// empty input gives empty output, so two missing files would compare as equal.
QString readFixture(const QString &name)
{
    QFile file(test::fixturePath(QStringLiteral("html/") + name));
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

// The fixture is a section as the canvas hands it over: editor classes and
// attributes, a placeholder carousel and "Follow Links" component, an empty
// column, Bootstrap 4 class names and a second section that is dropped.
TEST(HtmlTidyZund, RealisticSectionBecomesItsPublishedForm)
{
    test::TestEnvironment environment;
    const QString input = readFixture(QStringLiteral("bakery-section.html"));
    // Trimmed because the comparison is exact and a line break at the end of the fixture would
    // make it fail.
    const QString expected = readFixture(QStringLiteral("bakery-section.bootstrap5.html")).trimmed();
    ASSERT_FALSE(input.isEmpty());
    ASSERT_FALSE(expected.isEmpty());
    QString error;
    const QString tidied = tidyZundHTML(input, QStringLiteral("bootstrap5"), &error);
    EXPECT_TRUE(error.isEmpty());
    EXPECT_EQ(tidied, expected);
    // Tidying is stable: the published form comes back unchanged (its carousel
    // is replaced by the same markup again).
    EXPECT_EQ(tidyZundHTML(tidied, QStringLiteral("bootstrap5")), tidied);

    // And its stored form reads as one script literal line.
    const QString stored = tidyHTMLForStorage(tidied);
    // The stored form has no raw line break, and each double quote in the opening tag has a
    // backslash before it, which the C++ literal below spells as three backslashes and a quote.
    EXPECT_FALSE(stored.contains(u'\n'));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("<div class=\\\"zund container-fluid hero\\\"")));
}

TEST(HtmlTidyZund, FrameworkDecidesTheClassNames)
{
    // a-btn and zund-link are dropped under both frameworks, but the renames happen for bootstrap5
    // only. There ml-2 becomes ms-2, and text-md-right becomes text-md-end with its breakpoint
    // kept. One old class can also give two new ones, as a-block gives d-block w-100.
    const QString markup =
        QStringLiteral("<div class=\"zund\"><a class=\"btn btn-d ml-2 a-btn zund-link\">x</a>"
                       "<div class=\"row no-gutters text-md-right float-xl-left a-block\"></div></div>");
    EXPECT_EQ(tidyZundHTML(markup, QStringLiteral("bootstrap5")),
              QStringLiteral("<div class=\"zund\"><a class=\"btn btn-secondary ms-2\">x</a>"
                             "<div class=\"row g-0 text-md-end float-xl-start d-block w-100\"></div></div>"));
    EXPECT_EQ(
        tidyZundHTML(markup, QStringLiteral("bootstrap4")),
        QStringLiteral("<div class=\"zund\"><a class=\"btn btn-d ml-2\">x</a>"
                       "<div class=\"row no-gutters text-md-right float-xl-left a-block\"></div></div>"));
}

TEST(HtmlTidyZund, EdgeCases)
{
    // Two rules are easy to break here. A class attribute emptied by the cleaning is removed, but
    // one that was empty from the start stays. And empty-column counts only in a list separated by
    // single spaces: after a tab the column survives, although its class list is still written out
    // with a space.
    struct Case
    {
        const char *name;
        const char *input;
        const char *expected;
    } const cases[] = {
        {"empty", "", ""},
        {"no zund: the parsed body content", "<p>a<b>b</p>", "<p>a<b>b</b></p>"},
        {"no zund, only text", "just text", "just text"},
        {"only editor class: attribute removed",
         "<div class=\"zund\"><span class=\"zundsapp-currentActiveObject\">s</span></div>",
         "<div class=\"zund\"><span>s</span></div>"},
        {"empty class attribute stays", "<div class=\"zund\"><i class=\"\"></i></div>",
         "<div class=\"zund\"><i class=\"\"></i></div>"},
        {"duplicates and line breaks", "<div class=\"zund\"><i class=\"a\n b\ta a\"></i></div>",
         "<div class=\"zund\"><i class=\"a b\"></i></div>"},
        {"empty-column with content",
         "<div class=\"zund\"><div class=\"col empty-column\"><p>x</p></div><p>y</p></div>",
         "<div class=\"zund\"><p>y</p></div>"},
        {"empty-column needs a single-space list",
         "<div class=\"zund\"><div class=\"col\tempty-column\"></div></div>",
         "<div class=\"zund\"><div class=\"col empty-column\"></div></div>"},
        {"the root itself is never removed", "<div class=\"zund empty-column\">x</div>",
         "<div class=\"zund empty-column\">x</div>"},
        {"root found below other markup",
         "<p>before</p><section><div class=\"x zund\" onclick=\"f()\">in</div></section>",
         "<div class=\"x zund\">in</div>"},
        {"unclosed tags", "<div class=\"zund\"><p>a<span>b<div>c",
         "<div class=\"zund\"><p>a<span>b</span></p><div>c</div></div>"},
    };
    // In the unclosed case the inner div ends the open p, as HTML parsing demands. A span is not a
    // formatting element, so it is closed with the p and not reopened inside the div.
    for (const Case &c : cases)
        EXPECT_EQ(tidyZundHTML(QString::fromUtf8(c.input), QStringLiteral("bootstrap5")),
                  QString::fromUtf8(c.expected))
            << c.name;
}

TEST(HtmlTidyZund, EditorOnlyAttributesAllGo)
{
    const char *const attributes[] = {"currentimagepath",
                                      "data-custom-classes",
                                      "onclick",
                                      "data-zunds-onclick",
                                      "data-page-template-gen",
                                      "data-custom-zunds-menu-id-template-gen",
                                      "form-type",
                                      "data-action",
                                      "form-name",
                                      "data-sendto",
                                      "data-from",
                                      "data-greeting-msg",
                                      "data-success-msg",
                                      "data-fail-msg",
                                      "novalidate",
                                      "data-subject",
                                      "data-validation-minchecked-message",
                                      "data-current-global-swatch-class",
                                      "data-current-global-swatch-id",
                                      "data-error-validation-msg",
                                      "zunds-custom-data-attributes",
                                      "data-validation-minchecked-minchecked"};
    // All the attributes sit on one element, so a removal loop that skips the neighbour of a
    // deleted entry would leave something in the output. data-keep shows that the cleaning does
    // not strip unlisted attributes as well.
    QString markup = QStringLiteral("<div class=\"zund\"><form data-keep=\"1\"");
    for (const char *attribute : attributes)
        markup += QStringLiteral(" %1=\"v\"").arg(QLatin1String(attribute));
    markup += QStringLiteral("></form></div>");
    // An empty framework name is passed, so the removal must not depend on a framework being
    // known.
    EXPECT_EQ(tidyZundHTML(markup, QString()),
              QStringLiteral("<div class=\"zund\"><form data-keep=\"1\"></form></div>"));
}

TEST(HtmlTidyZund, ComponentsGetTheirPublishedMarkup)
{
    test::TestEnvironment environment;
    // The settings object is a temporary and writes its value out at the end of the statement,
    // before the tidy needs the URL. The ampersand and quotes in the value check that it is
    // escaped on becoming an attribute: & turns into &amp; and each quote into &quot;.
    QSettings(QStringLiteral("pelmora"), QStringLiteral("Zunds"))
        .setValue(QStringLiteral("followLinksTwitterURL"),
                  QStringLiteral("http://127.0.0.1:9/t?a=1&b=\"2\""));
    // The outer carousel is replaced as a whole, so the nested one goes with its text and must not
    // get a replacement of its own; the count of carousel-1 below is therefore one. A customfesk
    // with another name passes through untouched.
    const QString tidied = tidyZundHTML(
        QStringLiteral(
            "<div class=\"zund\"><p><customfesk custom-fesk-name=\"Follow Links\"></customfesk></p>"
            "<div class=\"carousel\"><div class=\"carousel\">nested</div></div>"
            "<customfesk custom-fesk-name=\"Other\"></customfesk></div>"),
        QStringLiteral("bootstrap5"));
    EXPECT_TRUE(tidied.contains(
        QStringLiteral("<p><a href=\"http://127.0.0.1:9/t?a=1&amp;b=&quot;2&quot;\" "
                       "aria-label=\"Twitter\" class=\"twitter-link\" target=\"_blank\"><svg")));
    EXPECT_TRUE(tidied.contains(QStringLiteral("class=\"instagram-link\"")));
    // Three icons share this opening markup, so a count of three also shows that the component was
    // expanded just once.
    EXPECT_EQ(
        tidied.count(QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\" "
                                    "viewBox=\"0 0 24 24\" fill=\"#646464\"")),
        3);
    EXPECT_FALSE(tidied.contains(QStringLiteral("nested")));
    EXPECT_EQ(tidied.count(
                  QStringLiteral("<div id=\"carousel-1\" class=\"carousel slide\" data-ride=\"carousel\">")),
              1);
    EXPECT_EQ(tidied.count(QStringLiteral("src=\"{app-placeholders}/img/placeholder-image-wide.png\"")), 3);
    EXPECT_TRUE(tidied.contains(QStringLiteral("<customfesk custom-fesk-name=\"Other\"></customfesk>")));
}

} // namespace
} // namespace zunds
