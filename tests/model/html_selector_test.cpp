/*
 * Runs CSS selectors against one small parsed page and compares the matched elements, flattened to
 * a string of names, with the expected string. Each test parses its own tree from the shared
 * markup. The matches are plain pointers into that tree, so the document has to stay alive while
 * they are used. The tests cover the accepted forms, the scope a search starts from and the error
 * reported for unsupported selectors.
 */
#include "model/html/parser.h"
#include "model/html/selector.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace zunds::html {
namespace {

// The expected strings depend on this structure and order, so adding an element changes several of
// them, such as the one for *. Data-Mixed and linearGradient are in mixed case so that the tables
// can check how names are matched.
const char kPage[] = R"(<div id="main" class="zund hero">
  <div class="row"><p class="lead x" data-kind="intro-text">a</p><p>b</p></div>
  <customfesk custom-fesk-name="Follow Links" Data-Mixed="V"></customfesk>
  <section><div class="carousel slide"><ul><li id="one">1</li><li class="on">2</li></ul></div></section>
  <svg viewBox="0 0 1 1"><linearGradient id="g"></linearGradient></svg>
</div><p id="outside" class="lead">z</p>)";

// Each element is named by its id when it has one, else by its tag and index.
QString describe(const std::vector<Element *> &elements)
{
    QStringList names;
    for (const Element *element : elements)
        names << (element->id().isEmpty() ? element->tagName() : "#" + element->id());
    return names.join(u' ');
}

TEST(HtmlSelector, MatchesTheSupportedForms)
{
    const auto document = parseDocument(QString::fromUtf8(kPage));
    const Node &body = *document->body();
    // Results come in document order without repeats, so "#one, .lead, #one" gives p #one
    // #outside. Attribute names ignore case but values do not, and an empty ^= prefix matches
    // nothing.
    struct Case
    {
        const char *selector;
        const char *expected;
    } const cases[] = {
        {"p", "p p #outside"},
        {"P", "p p #outside"},
        {".lead", "p #outside"},
        {".lead.x", "p"},
        {"#one", "#one"},
        {"li#one", "#one"},
        {"div#one", ""},
        {"[data-kind]", "p"},
        {"[data-kind=\"intro-text\"]", "p"},
        {"[data-kind='intro-text']", "p"},
        {"[data-kind=intro]", ""},
        {"[data-kind^=\"intro\"]", "p"},
        {"[data-kind^=\"text\"]", ""},
        {"[data-kind^=\"\"]", ""},
        {"[DATA-MIXED=\"V\"]", "customfesk"},
        {"[data-mixed=\"v\"]", ""},
        {"customfesk[custom-fesk-name=\"Follow Links\"]", "customfesk"},
        {"div.carousel", "div"},
        {".zund li", "#one li"},
        {".zund > li", ""},
        {"ul > li.on", "li"},
        {"section div ul > li", "#one li"},
        {"#main > .row > p", "p p"},
        {"#main p:not(.lead)", "p"},
        {"li:not(#one, .off)", "li"},
        {"p:not([data-kind])", "p #outside"},
        {"lineargradient", "#g"},
        {"svg > linearGradient", "#g"},
        {"#one, .lead, #one", "p #one #outside"},
        {"*", "#main div p p customfesk section div ul #one li svg #g #outside"},
        {".zund > *:not(div)", "customfesk section svg"},
    };
    for (const Case &c : cases) {
        QString error;
        EXPECT_EQ(describe(querySelectorAll(body, QString::fromUtf8(c.selector), &error)),
                  QString::fromUtf8(c.expected))
            << c.selector;
        EXPECT_TRUE(error.isEmpty()) << c.selector << " " << error.toStdString();
    }
}

TEST(HtmlSelector, SearchesBelowTheScopeOnly)
{
    const auto document = parseDocument(QString::fromUtf8(kPage));
    // This element carries the class zund itself, so the null result for .zund below shows that
    // the scope is not among its own matches.
    Element *main = querySelector(*document->body(), QStringLiteral("#main"));
    ASSERT_TRUE(main);
    EXPECT_EQ(describe(querySelectorAll(*main, QStringLiteral(".lead"))), QStringLiteral("p"));
    EXPECT_EQ(querySelector(*main, QStringLiteral(".zund")), nullptr);
    // Ancestors above the scope still count for combinators.
    EXPECT_EQ(describe(querySelectorAll(*main, QStringLiteral("body .row > p"))), QStringLiteral("p p"));
}

TEST(HtmlSelector, RejectsWhatItDoesNotSupport)
{
    for (const char *bad : {"", "  ", "p,", ".", "#", "[x", "[=v]", "[x=\"v]", "p:hover", ":not(p", "a + b",
                            "a ~ b", "p >", "> p", ":not(.a .b)"}) {
        // A fresh string for each selector, so that a message left by the previous one cannot
        // satisfy the check.
        QString error;
        EXPECT_FALSE(Selector::parse(QString::fromUtf8(bad), &error)) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
    // Through querySelectorAll an unsupported selector gives an empty result, even though the page
    // has p elements.
    const auto document = parseDocument(QString::fromUtf8(kPage));
    EXPECT_TRUE(querySelectorAll(*document, QStringLiteral("p:hover")).empty());
}

} // namespace
} // namespace zunds::html
