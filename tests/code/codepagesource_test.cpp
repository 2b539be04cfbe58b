// The code page's source model: the code stays byte for byte as written,
// and each edit changes only the place of the element it reaches.
#include "code/codepages/codepagesource.h"

#include "support/testfiles.h"

#include <gtest/gtest.h>

#include <QStringDecoder>

using namespace zunds;

namespace {

// The fixture as text, its byte-order mark kept (fromUtf8 would drop it).
QString byteExactFixture()
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return utf8(test::readTestFile(QStringLiteral(ZUNDS_TEST_FIXTURES "/code/byte-exact.php")));
}

// The one span in which two texts differ: [start, endInOld) of `before`
// became [start, endInNew) of `after`.
struct Difference
{
    qsizetype start = 0;
    qsizetype endInOld = 0;
    qsizetype endInNew = 0;
    QString removed, added;
};
Difference difference(const QString &before, const QString &after)
{
    Difference d;
    while (d.start < before.size() && d.start < after.size() && before.at(d.start) == after.at(d.start))
        ++d.start;
    qsizetype tail = 0;
    while (tail < before.size() - d.start && tail < after.size() - d.start &&
           before.at(before.size() - 1 - tail) == after.at(after.size() - 1 - tail))
        ++tail;
    d.endInOld = before.size() - tail;
    d.endInNew = after.size() - tail;
    d.removed = before.mid(d.start, d.endInOld - d.start);
    d.added = after.mid(d.start, d.endInNew - d.start);
    return d;
}

html::Element *first(const CodePageSource &source, const QString &tag)
{
    for (html::Element *e : html::descendantElements(*source.body()))
        if (e->tagName() == tag)
            return e;
    return nullptr;
}

QString bodyOf(const QString &inner)
{
    return QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n") + inner + QStringLiteral("</body>\n</html>\n");
}

} // namespace

TEST(CodePageSource, KeepsEveryByteAndTagsTheBodysElements)
{
    const QString code = byteExactFixture();
    ASSERT_TRUE(code.startsWith(QChar(0xFEFF)));
    ASSERT_TRUE(code.contains(QLatin1String("Haddock\n")));
    CodePageSource source;
    source.load(code, {});
    ASSERT_TRUE(source.editable());
    EXPECT_EQ(source.storedCode(), code);

    // Every element of the body has an id in the tree and in the tagged text.
    const QString tagged = source.taggedCode();
    int elements = 0;
    for (html::Element *e : html::descendantElements(*source.body())) {
        const QString id = CodePageSource::nodeID(*e);
        ASSERT_TRUE(isCodePageNodeID(id)) << e->tagName().toStdString();
        EXPECT_TRUE(tagged.contains(QStringLiteral("data-zunds-id=\"%1\"").arg(id)));
        EXPECT_EQ(source.element(id), e);
        ++elements;
    }
    EXPECT_EQ(elements, 7); // div, ul, three li, p, img
    EXPECT_FALSE(tagged.section(QStringLiteral("<BODY"), 0, 0).contains(QLatin1String("data-zunds-id")));

    // The tagged text read back gives the code and the ids again.
    CodePageSource again;
    again.loadTagged(tagged, {});
    EXPECT_EQ(again.storedCode(), code);
    EXPECT_EQ(again.taggedCode(), tagged);

    // Code ranges are the elements' own markup in the stored text.
    const html::Element *img = first(source, QStringLiteral("img"));
    const auto range = source.storedRange(*img);
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(code.mid(range->first, range->second - range->first), QStringLiteral("<img src=fish.png alt='a fish'>"));
    const html::Element *li = first(source, QStringLiteral("li"));
    EXPECT_EQ(source.storedHTML(*li, false), QStringLiteral("<LI>Cod & chips\r\n\t\t"));
}

TEST(CodePageSource, ReloadKeepsTheIdsOfElementsStillThere)
{
    CodePageSource before;
    before.load(bodyOf(QStringLiteral("<p class=\"x\">a</p>\n<p class=\"x\">b</p>\n")), {});
    const QStringList ids = {CodePageSource::nodeID(*before.body()->children().at(0)),
                             CodePageSource::nodeID(*before.body()->children().at(1))};
    CodePageSource same;
    same.load(before.markedCode(), {}, &before);
    EXPECT_EQ(CodePageSource::nodeID(*same.body()->children().at(0)), ids[0]);
    EXPECT_EQ(CodePageSource::nodeID(*same.body()->children().at(1)), ids[1]);

    // A new paragraph of the same key in front takes the first id, by place.
    CodePageSource grown;
    grown.load(bodyOf(QStringLiteral("<p class=\"x\">new</p>\n<p class=\"x\">a</p>\n<p class=\"x\">b</p>\n")), {},
               &before);
    const auto kids = grown.body()->children();
    EXPECT_EQ(CodePageSource::nodeID(*kids.at(0)), ids[0]);
    EXPECT_EQ(CodePageSource::nodeID(*kids.at(1)), ids[1]);
    EXPECT_FALSE(ids.contains(CodePageSource::nodeID(*kids.at(2))));

    CodePageSource fresh;
    fresh.load(before.markedCode(), {});
    EXPECT_NE(CodePageSource::nodeID(*fresh.body()->children().at(0)), ids[0]);
}

TEST(CodePageSource, AnAttributeEditChangesOneSpan)
{
    const QString code = byteExactFixture();
    struct Case
    {
        const char *tag;
        const char *name;
        const char *value;
        bool remove;
        const char *removed;
        const char *added;
    };
    const Case cases[] = {
        // single-quoted value: stays single-quoted, its quote escaped
        {"div", "id", "it's", false, "menu", "it&#39;s"},
        // a bare value stays bare while it can
        {"div", "class", "nav-2", false, "", "-2"},
        // ... and is quoted when it cannot
        {"div", "class", "a b", false, "nav", "\"a b\""},
        // a value for an attribute written without one
        {"div", "data-open", "1", false, "", "=\"1\""},
        // a new attribute after the last one, double-quoted and escaped
        {"img", "title", "5 \" & more", false, "", " title=\"5 &quot; &amp; more\""},
        {"ul", "role", "list", false, "", " role=\"list\""},
        // a removed attribute takes its white space with it
        {"img", "alt", "", true, " alt='a fish'", ""},
        {"div", "data-open", "", true, "data-open ", ""},
    };
    for (const Case &c : cases) {
        CodePageSource source;
        source.load(code, {});
        html::Element *e = first(source, QString::fromLatin1(c.tag));
        ASSERT_TRUE(e) << c.tag;
        const bool done = c.remove ? source.removeAttribute(*e, QString::fromLatin1(c.name))
                                   : source.setAttribute(*e, QString::fromLatin1(c.name), QString::fromUtf8(c.value));
        ASSERT_TRUE(done) << c.name;
        const Difference d = difference(code, source.storedCode());
        EXPECT_EQ(d.removed, QString::fromUtf8(c.removed)) << c.name << "=" << c.value;
        EXPECT_EQ(d.added, QString::fromUtf8(c.added)) << c.name << "=" << c.value;
        if (!c.remove)
            EXPECT_EQ(e->attribute(QString::fromLatin1(c.name)), QString::fromUtf8(c.value));
        // The model still reads as the code: the same text again gives the same tree.
        CodePageSource reread;
        reread.load(source.markedCode(), {}, &source);
        EXPECT_EQ(reread.taggedCode(), source.taggedCode()) << c.name;
    }
}

TEST(CodePageSource, ContentEditsReplaceTheContentOnly)
{
    CodePageSource source;
    source.load(bodyOf(QStringLiteral("<div class=box>\n\t<p>old &amp; worn</p>\n\t<h2>Head</h2>\n</div>\n")), {});
    html::Element *p = first(source, QStringLiteral("p"));
    ASSERT_TRUE(source.replaceContentText(*p, QStringLiteral("1 < 2 & more")));
    EXPECT_TRUE(source.storedCode().contains(QLatin1String("\t<p>1 &lt; 2 &amp; more</p>\n")));
    html::Element *h2 = first(source, QStringLiteral("h2"));
    ASSERT_TRUE(source.replaceContentHTML(*h2, QStringLiteral("New <b data-zunds-id=\"node-1\">bold</b>")));
    EXPECT_TRUE(source.storedCode().contains(QLatin1String("\t<h2>New <b>bold</b></h2>\n")));
    EXPECT_EQ(first(source, QStringLiteral("b"))->textContent(), QStringLiteral("bold"));
    EXPECT_TRUE(isCodePageNodeID(CodePageSource::nodeID(*first(source, QStringLiteral("b")))));
    // The tree and the code agree.
    CodePageSource reread;
    reread.load(source.markedCode(), {}, &source);
    EXPECT_EQ(reread.taggedCode(), source.taggedCode());
}

TEST(CodePageSource, RemovingAnElementTakesItsLine)
{
    CodePageSource source;
    source.load(bodyOf(QStringLiteral("<ul>\n\t<li>a</li>\n\t<li>b</li>\n</ul>\n<p>x</p> <p>y</p>\n")), {});
    auto items = first(source, QStringLiteral("ul"))->children();
    ASSERT_TRUE(source.removeElement(*items.at(1)));
    EXPECT_EQ(source.storedCode(), bodyOf(QStringLiteral("<ul>\n\t<li>a</li>\n</ul>\n<p>x</p> <p>y</p>\n")));
    // Not alone on its line: only the element goes.
    ASSERT_TRUE(source.removeElement(*first(source, QStringLiteral("p"))));
    EXPECT_EQ(source.storedCode(), bodyOf(QStringLiteral("<ul>\n\t<li>a</li>\n</ul>\n <p>y</p>\n")));
    CodePageSource reread;
    reread.load(source.markedCode(), {}, &source);
    EXPECT_EQ(reread.taggedCode(), source.taggedCode());
}

TEST(CodePageSource, InsertsWriteTheirOwnLinesAtTheNeighboursIndentation)
{
    CodePageSource source;
    source.load(bodyOf(QStringLiteral("<ul>\n\t<li>a</li>\n\t<li>b</li>\n</ul>\n<div></div>\n<p>Hi</p>\n")), {});
    html::Element *ul = first(source, QStringLiteral("ul"));
    EXPECT_EQ(source.insertElements(*ul, 99, QStringLiteral("<li>c</li>")).size(), 1);
    EXPECT_EQ(source.insertElements(*ul, 0, QStringLiteral("text <li class='z'>0</li> more")).size(), 1);
    html::Element *div = first(source, QStringLiteral("div"));
    source.insertElements(*div, 0, QStringLiteral("<span>in</span>"));
    // Into a paragraph: on its line.
    source.insertElements(*first(source, QStringLiteral("p")), 9, QStringLiteral("<b>!</b>"));
    EXPECT_EQ(source.storedCode(),
              bodyOf(QStringLiteral("<ul>\n\t<li class=\"z\">0</li>\n\t<li>a</li>\n\t<li>b</li>\n\t<li>c</li>\n</ul>\n"
                                    "<div>\n\t<span>in</span>\n</div>\n<p>Hi<b>!</b></p>\n")));
    CodePageSource reread;
    reread.load(source.markedCode(), {}, &source);
    EXPECT_EQ(reread.taggedCode(), source.taggedCode());
}

TEST(CodePageSource, MovesCarryTheElementsOwnText)
{
    CodePageSource source;
    source.load(bodyOf(QStringLiteral("<div id=a>\n\t<p CLASS=x>one</p>\n\t<p>two</p>\n</div>\n<div id=b>\n</div>\n")),
                {});
    html::Element *one = first(source, QStringLiteral("p"));
    html::Element *b = source.body()->children().at(1);
    const QString id = CodePageSource::nodeID(*one);
    ASSERT_TRUE(source.moveElement(*one, *b, 0));
    EXPECT_EQ(source.storedCode(),
              bodyOf(QStringLiteral("<div id=a>\n\t<p>two</p>\n</div>\n<div id=b>\n\t<p CLASS=x>one</p>\n</div>\n")));
    EXPECT_EQ(source.element(id)->parentElement(), b);
    // A list item the parser closed gets its end tag as it leaves.
    CodePageSource list;
    list.load(bodyOf(QStringLiteral("<ul>\n<li>a\n<li>b\n</ul>\n<ol></ol>\n")), {});
    html::Element *item = first(list, QStringLiteral("li"));
    ASSERT_TRUE(list.moveElement(*item, *first(list, QStringLiteral("ol")), 0));
    EXPECT_EQ(list.storedCode(), bodyOf(QStringLiteral("<ul>\n<li>b\n</ul>\n<ol>\n\t<li>a\n</li>\n</ol>\n")));
    CodePageSource reread;
    reread.load(list.markedCode(), {}, &list);
    EXPECT_EQ(reread.taggedCode(), list.taggedCode());
}

// Where the parser reshaped the markup (a paragraph holding a block, a table
// written without its body), an insert or a move still only adds the moved
// or inserted element's own text: every byte the user wrote elsewhere stays.
TEST(CodePageSource, InsertsAndMovesInMarkupTheParserReshapedKeepTheRest)
{
    struct Case
    {
        const char *name;
        const char *code;
        const char *parent; // tag of the parent (first of its kind), "" the body
        int index;
        const char *markup; // inserted; "" moves the first `moved` instead
        const char *moved;
        const char *after;
    };
    const char *reshaped = "<p CLASS=x>lead<div>block</div></p>\n<section>\n\t<h2>t</h2>\n</section>\n";
    const Case cases[] = {
        {"appended to the body", reshaped, "", 99, "<span>new</span>", "",
         "<p CLASS=x>lead<div>block</div></p>\n<section>\n\t<h2>t</h2>\n</section>\n<span>new</span>\n"},
        {"put first in the body", reshaped, "", 0, "<span>new</span>", "",
         "<span>new</span>\n<p CLASS=x>lead<div>block</div></p>\n<section>\n\t<h2>t</h2>\n</section>\n"},
        {"put before the paragraph the parser made", reshaped, "", 2, "<span>new</span>", "",
         "<p CLASS=x>lead<div>block</div><span>new</span></p>\n<section>\n\t<h2>t</h2>\n</section>\n"},
        {"a heading moved to the end of the body", reshaped, "", 99, "", "h2",
         "<p CLASS=x>lead<div>block</div></p>\n<section>\n</section>\n<h2>t</h2>\n"},
        {"a row appended to a table without its body", "<table id=t>\n<tr id=r1><td>a</td></tr>\n</table>\n", "tbody",
         99, "<tr><td>b</td></tr>", "", "<table id=t>\n<tr id=r1><td>a</td></tr>\n<tr><td>b</td></tr>\n</table>\n"},
        {"a row put first in that table", "<table id=t>\n\t<tr id=r1><td>a</td></tr>\n</table>\n", "tbody", 0,
         "<tr><td>b</td></tr>", "", "<table id=t>\n\t<tr><td>b</td></tr>\n\t<tr id=r1><td>a</td></tr>\n</table>\n"},
        {"a row moved into another table without its body",
         "<table id=t>\n\t<tr id=r1><td>a</td></tr>\n</table>\n<table id=u>\n\t<tr id=r2><td>b</td></tr>\n</table>\n",
         "tbody", 99, "", "tr",
         "<table id=t>\n</table>\n<table id=u>\n\t<tr id=r2><td>b</td></tr>\n\t<tr id=r1><td>a</td></tr>\n</table>\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CodePageSource source;
        source.load(bodyOf(QString::fromUtf8(c.code)), {});
        ASSERT_TRUE(source.editable());
        html::Element *parent = source.body();
        if (*c.parent) {
            // The second table's body for the move, the first one's otherwise.
            std::vector<html::Element *> found;
            for (html::Element *e : html::descendantElements(*source.body()))
                if (e->tagName() == QLatin1String(c.parent))
                    found.push_back(e);
            ASSERT_FALSE(found.empty());
            parent = *c.markup ? found.front() : found.back();
        }
        if (*c.markup) {
            EXPECT_EQ(source.insertElements(*parent, c.index, QString::fromUtf8(c.markup)).size(), 1);
        } else {
            html::Element *moved = first(source, QString::fromLatin1(c.moved));
            ASSERT_TRUE(moved);
            EXPECT_TRUE(source.moveElement(*moved, *parent, c.index));
        }
        EXPECT_EQ(source.storedCode(), bodyOf(QString::fromUtf8(c.after)));
        // The tree is the one the new code gives.
        CodePageSource reread;
        reread.load(source.markedCode(), {}, &source);
        EXPECT_EQ(reread.taggedCode(), source.taggedCode());
    }
}
