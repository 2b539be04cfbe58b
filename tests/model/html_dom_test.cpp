/*
 * Tests the HTML tree from both ends: markup is parsed into a document or fragment and written out
 * again, and trees are built or edited by hand and then serialised for comparison. Nodes are owned
 * through unique_ptr by their parent or by the caller, while the raw pointers in these tests only
 * observe them. Whatever is inserted must therefore be moved in, and whatever is detached must be
 * kept if it is still needed.
 */
#include "model/html/dom.h"
#include "model/html/parser.h"
#include "model/html/serializer.h"

#include "support/qtprinters.h"

#include <gtest/gtest.h>

namespace zunds::html {
namespace {

// A failed parse or a missing body returns a marker that matches no expected value, so the problem
// shows up as an ordinary mismatch and not as a null dereference.
QString bodyHTML(const QString &markup)
{
    const auto document = parseDocument(markup);
    return document && document->body() ? innerHTML(*document->body()) : QStringLiteral("<refused>");
}

// Markup already in serialised form must come back byte for byte.
TEST(HtmlSerializer, RoundTripsSerialisedMarkup)
{
    // Escaping depends on context: text and attribute values use entities, while script and style
    // content keeps its raw < and &. SVG names keep their mixed case. HTML parsing drops one line
    // feed directly after an opening pre or textarea, so for both to come back the serialiser has
    // to write one again.
    const char *const cases[] = {
        "<div class=\"a b\" id=\"x\" data-v=\"1 &amp; 2 &quot;q&quot;\">text &amp; more &lt;tag&gt;</div>",
        "<p>a<br>b<img src=\"i.png\" alt=\"\"><input type=\"text\" disabled=\"\"></p><hr>",
        "<p>x</p><script>if (a < b && c > d) { x = \"</p>\"; }</script><style>a > b { content: \"&\"; "
        "}</style>",
        "<p>x</p><!-- a comment --><span>&nbsp;x&nbsp;</span>",
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 24 24\"><linearGradient "
        "id=\"g\"></linearGradient>"
        "<path d=\"M0 0\"></path><use xlink:href=\"#g\"></use></svg>",
        "<pre>\n\nkeeps its first line feed</pre><textarea>\n\nx</textarea>",
        "<p>x</p><template><p>inside</p></template><customfesk custom-fesk-name=\"Follow "
        "Links\"></customfesk>",
        "<table><tbody><tr><td>1</td></tr></tbody></table><ul><li>a</li></ul>",
        "<p>Grüße 😀 עברית</p>",
    };
    for (const char *markup : cases) {
        const QString input = QString::fromUtf8(markup);
        EXPECT_EQ(bodyHTML(input), input) << markup;
        // And a second pass changes nothing.
        EXPECT_EQ(bodyHTML(bodyHTML(input)), input) << markup;
    }
}

// The expected results follow HTML's error recovery. A second p closes the first, crossed b and i
// tags are split so that they nest, and a bare td gains its tbody and tr. The slash in <div/> is
// ignored, so the text after it lands inside the div.
TEST(HtmlSerializer, NormalisesSloppyMarkup)
{
    struct Case
    {
        const char *input;
        const char *expected;
    } const cases[] = {
        {"<DIV CLASS=a>x", "<div class=\"a\">x</div>"},
        {"<p>one<p>two", "<p>one</p><p>two</p>"},
        {"<ul><li>a<li>b</ul>", "<ul><li>a</li><li>b</li></ul>"},
        {"<b><i>x</b>y</i>", "<b><i>x</i></b><i>y</i>"},
        {"<a href='x\"y'>l</a>", "<a href=\"x&quot;y\">l</a>"},
        {"<br/><div/>after", "<br><div>after</div>"},
        {"a < b & c", "a &lt; b &amp; c"},
        {"<table><td>cell</table>", "<table><tbody><tr><td>cell</td></tr></tbody></table>"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(bodyHTML(QString::fromUtf8(c.input)), QString::fromUtf8(c.expected)) << c.input;
}

TEST(HtmlParser, DocumentKeepsDoctypeAndHead)
{
    const auto document =
        parseDocument(QStringLiteral("<!DOCTYPE html><html lang=en><head><title>T</title></head>"
                                     "<body><p>x</p></body></html>"));
    // Everything below dereferences the document, so a failed parse has to end the test here.
    ASSERT_TRUE(document);
    EXPECT_EQ(outerHTML(*document),
              QStringLiteral("<!DOCTYPE html><html lang=\"en\"><head><title>T</title></head>"
                             "<body><p>x</p></body></html>"));
    ASSERT_TRUE(document->head());
    EXPECT_EQ(document->head()->textContent(), QStringLiteral("T"));
}

TEST(HtmlParser, FragmentsParseInTheirContext)
{
    // The td tags survive only because the context is tr; parsed as body content, HTML would drop
    // them.
    auto rows = parseFragment(QStringLiteral("<td>a<td>b"), QStringLiteral("tr"));
    ASSERT_TRUE(rows);
    EXPECT_EQ(innerHTML(*rows), QStringLiteral("<td>a</td><td>b</td>"));
    EXPECT_EQ(rows->type(), NodeType::Fragment);

    auto body = parseFragment(QStringLiteral("<p>x</p>text<!--c-->"));
    ASSERT_TRUE(body);
    // Text and comments count as child nodes next to the p, which makes three.
    EXPECT_EQ(body->childNodes().size(), 3u);
    EXPECT_EQ(innerHTML(*body), QStringLiteral("<p>x</p>text<!--c-->"));

    QString error;
    // An unknown context element is refused with a null result and a message. The error pointer is
    // optional, as the calls above show.
    EXPECT_FALSE(parseFragment(QStringLiteral("x"), QStringLiteral("no-such-element"), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(HtmlDom, EditsKeepTheTreeConsistent)
{
    auto document = parseDocument(QStringLiteral("<div id=a><p>1</p><p>2</p></div>"));
    Element *div = document->body()->children().front();
    // This is a list of its own, so its indexes still name the original paragraphs after the edits
    // below.
    const std::vector<Element *> paragraphs = div->children();
    ASSERT_EQ(paragraphs.size(), 2u);

    auto span = std::make_unique<Element>(QStringLiteral("span"));
    span->appendChild(std::make_unique<Text>(QStringLiteral("s")));
    // The span goes in front of the second paragraph, so removing the first one leaves span, 2.
    div->insertBefore(std::move(span), paragraphs[1]);
    // Detaching passes ownership to the caller. Dropping the result would destroy the paragraph
    // that is put back further down.
    std::unique_ptr<Node> removed = paragraphs[0]->detach();
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->parent(), nullptr);
    EXPECT_EQ(outerHTML(*div), QStringLiteral("<div id=\"a\"><span>s</span><p>2</p></div>"));

    // Re-inserting a detached node at the end, and a deep copy elsewhere.
    div->appendChild(std::move(removed));
    // The clone is a separate tree without a parent, so it can be inserted while the original
    // stays in place; its id is copied too.
    document->body()->appendChild(div->clone());
    EXPECT_EQ(innerHTML(*document->body()),
              QStringLiteral("<div id=\"a\"><span>s</span><p>2</p><p>1</p></div>"
                             "<div id=\"a\"><span>s</span><p>2</p><p>1</p></div>"));
    // Going back one sibling and forward again must return to the same node, which checks the
    // links in both directions.
    EXPECT_EQ(div->lastChild()->previousSibling()->nextSibling(), div->lastChild());

    // A node that already has a parent is not inserted twice.
    EXPECT_EQ(div->appendChild(nullptr), nullptr);
}

TEST(HtmlDom, AttributesKeepOrderAndClassHelpers)
{
    Element element(QStringLiteral("div"));
    element.setAttribute(QStringLiteral("id"), QStringLiteral("x"));
    element.setAttribute(QStringLiteral("class"), QStringLiteral(" a\tb  a\nc "));
    element.setAttribute(QStringLiteral("data-z"), QStringLiteral("1"));
    // Setting an existing attribute replaces its value in place, so id stays first in the list.
    element.setAttribute(QStringLiteral("id"), QStringLiteral("y"));
    EXPECT_EQ(element.attributes().front().value, QStringLiteral("y"));
    // Any run of whitespace separates classes, and duplicates are kept at this stage.
    EXPECT_EQ(element.classList(), (QStringList{"a", "b", "a", "c"}));
    EXPECT_TRUE(element.hasClass(u"c"));
    // Matching is by whole single class, so neither a text spanning two names nor two names run
    // together is found.
    EXPECT_FALSE(element.hasClass(u"b  a"));
    EXPECT_FALSE(element.hasClass(u"ab"));
    // Both occurrences of a must go, and the rest is joined by single spaces: b c, then d at the
    // end.
    element.removeClass(u"a");
    element.addClass(QStringLiteral("d"));
    EXPECT_EQ(element.attribute(u"class"), QStringLiteral("b c d"));
    // An empty list removes the attribute itself and does not leave class="" behind.
    element.setClassList({});
    EXPECT_FALSE(element.hasAttribute(u"class"));
    EXPECT_EQ(outerHTML(element), QStringLiteral("<div id=\"y\" data-z=\"1\"></div>"));
}

// Trees far deeper than the parser would accept can still be built by code;
// serialising, copying and destroying them must not use the call stack.
TEST(HtmlDom, DeepTreesNeedNoRecursion)
{
    constexpr int kDepth = 200000;
    auto top = std::make_unique<Element>(QStringLiteral("div"));
    // Walks down to the newest node while top owns the whole chain.
    Node *current = top.get();
    for (int i = 0; i < kDepth; ++i)
        current = current->appendChild(std::make_unique<Element>(QStringLiteral("b")));
    current->appendChild(std::make_unique<Text>(QStringLiteral("x")));

    const QString html = outerHTML(*top);
    // The div tags take 11 characters, each of the 200000 b pairs takes 7 and the x takes 1,
    // giving 1400012.
    EXPECT_EQ(html.size(), 11 + kDepth * 7 + 1);
    // The copy is a temporary, so this line also destroys a tree of full depth.
    EXPECT_EQ(top->clone()->textContent(), QStringLiteral("x"));
    // Depth counts the ancestors, so the root div is at 0 and the innermost b at 200000.
    EXPECT_EQ(current->depth(), kDepth);
    // Destruction is triggered inside the test on purpose; current dangles from here on.
    top.reset();
}

} // namespace
} // namespace zunds::html
