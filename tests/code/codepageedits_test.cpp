// The edit records of the editor page applied to a page's code: what each
// kind does to the code, what it answers, and what a malformed record does
// (nothing).
#include "code/codepages/codepageedits.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// The body is set directly before the closing tag, so a body text brings its own last line feed.
// The tests build both the loaded code and the expected code here, which lets them compare whole
// pages.
QString page(const QString &body)
{
    return QStringLiteral("<!DOCTYPE html>\n<html>\n<body>\n") + body + QStringLiteral("</body>\n</html>\n");
}

// The script comes first because a move's index does not count it, and the section is empty so
// that an insertion shows the line feeds and tab put around it. The expected texts below depend on
// this exact whitespace.
const QString kBody = QStringLiteral(
    "<script>x()</script>\n<div id=\"box\" class=\"a\">\n\t<p id=\"p1\">one</p>\n\t<p id=\"p2\">two</p>\n</div>\n"
    "<ul id=\"list\">\n\t<li>a</li>\n\t<li>b</li>\n</ul>\n<section id=\"s\"></section>\n");

// The node id of the element with that id attribute.
QString idOf(const CodePageSource &source, const QString &id)
{
    for (const html::Element *e : html::descendantElements(*source.body()))
        if (e->attribute(u"id") == id)
            return CodePageSource::nodeID(*e);
    // A misspelt name does not fail here: it reaches applyCodeEdit as an empty id, which as a
    // move's parentId means the body.
    return QString();
}

// The record's "$name" values become node ids of those elements.
QVariant resolve(const CodePageSource &source, const QVariant &value)
{
    // This holds for a string in any field, so a text or html value in a record cannot begin with
    // a dollar sign.
    if (value.typeId() == QMetaType::QString && value.toString().startsWith(u'$'))
        return idOf(source, value.toString().mid(1));
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list;
        for (const QVariant &v : value.toList())
            list << resolve(source, v);
        return list;
    }
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap map;
        const QVariantMap in = value.toMap();
        for (auto it = in.cbegin(); it != in.cend(); ++it)
            map.insert(it.key(), resolve(source, it.value()));
        return map;
    }
    // Numbers and other kinds pass through unchanged, which the case with the attribute value 3
    // needs.
    return value;
}

QVariantMap record(const CodePageSource &source, const char *json)
{
    // JSON that does not parse ends up as an empty map, the same as the record {}, so a typo in a
    // case shows only as a refused edit. The ids are looked up in the given source, which must
    // therefore be loaded first and be the one edited.
    return resolve(source, QJsonDocument::fromJson(json).toVariant()).toMap();
}

} // namespace

TEST(CodePageEdits, EachKindChangesItsPlaceOfTheCode)
{
    struct Case
    {
        const char *edit;
        // This is the answer of applyCodeEdit, not whether the code changed: the insertHTMLBatch
        // with an unknown parent answers true and leaves the code as it was.
        bool applied;
        const char *removed; // text of the body that goes ("" for none)
        const char *added;   // text that comes in its place
    };
    // The single and batch forms treat values differently. setAttribute trims " 12px " to "12px"
    // and removes the attribute for " null " or a number, while setAttributesBatch keeps a value
    // of two spaces and removes the attribute for an empty one.
    const Case cases[] = {
        {R"({"type":"setText","id":"$p1","text":"1 < 2"})", true, "one", "1 &lt; 2"},
        {R"({"type":"setHTML","id":"$p1","html":"<b>bold</b> &amp; stuff"})", true, "one", "<b>bold</b> &amp; stuff"},
        {R"({"type":"setHTMLBatch","items":[{"id":"$p2","html":"<i>2</i>"},{"id":"","html":"x"}]})", true, "two",
         "<i>2</i>"},
        {R"({"type":"setAttribute","id":"$box","name":"title","value":" 12px "})", true, "", " title=\"12px\""},
        {R"({"type":"setAttribute","id":"$box","name":"class","value":" null "})", true, " class=\"a\"", ""},
        {R"({"type":"setAttribute","id":"$box","name":"class","value":3})", true, " class=\"a\"", ""},
        {R"({"type":"setAttributesBatch","items":[{"id":"$p1","name":"data-x","value":"  "}]})", true, "",
         " data-x=\"  \""},
        {R"({"type":"setAttributesBatch","items":[{"id":"$box","name":"class","value":""}]})", true, " class=\"a\"", ""},
        {R"({"type":"renameClassBatch","items":[{"id":"$box","className":""}]})", true, " class=\"a\"", ""},
        {R"({"type":"renameClassBatch","items":[{"id":"$p1","className":"lead"}]})", true, "", " class=\"lead\""},
        {R"({"type":"delete","ids":["$p2"]})", true, "\t<p id=\"p2\">two</p>\n", ""},
        {R"({"type":"delete","ids":["node-00000000-0000-4000-8000-000000000000"]})", false, "", ""},
        {R"({"type":"insertHTML","parentId":"$s","html":"word <b>bold</b> word"})", true, "",
         "\n\t<b>bold</b>\n"},
        {R"({"type":"insertHTMLBatch","operations":[{"parentId":"node-00000000-0000-4000-8000-000000000000","html":"<p>x</p>"}]})", true, "", ""},
        {R"({"type":"replaceHTMLBatch","operations":[{"id":"$p1","html":"<h2>New</h2>"}]})", true,
         "p id=\"p1\">one</p", "h2>New</h2"},
        {R"({"type":"textChanged","id":"$p1","html":"x"})", false, "", ""},
        {R"({"type":"nonsense"})", false, "", ""},
    };
    // Each case loads its own source, so no edit sees the result of another.
    for (const Case &c : cases) {
        CodePageSource source;
        source.load(page(kBody), {});
        const QVariantMap edit = record(source, c.edit);
        EXPECT_EQ(applyCodeEdit(source, edit), c.applied) << c.edit;
        const QString before = page(kBody), after = source.storedCode();
        // The change is found as what is left between the longest common start and the longest
        // common end. Shared characters drop out of it: replacing the paragraph by an h2 leaves
        // out the outer angle brackets, which both have.
        qsizetype start = 0;
        while (start < before.size() && start < after.size() && before[start] == after[start])
            ++start;
        // The end may not reach back into the common start. When class="a" is removed, its closing
        // quote would otherwise also match the one of id="box", which the start has already
        // counted.
        qsizetype tail = 0;
        while (tail < before.size() - start && tail < after.size() - start &&
               before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
            ++tail;
        EXPECT_EQ(before.mid(start, before.size() - tail - start), QString::fromUtf8(c.removed)) << c.edit;
        EXPECT_EQ(after.mid(start, after.size() - tail - start), QString::fromUtf8(c.added)) << c.edit;
        // The tree still reads as the code does.
        CodePageSource again;
        again.load(source.markedCode(), {}, &source);
        EXPECT_EQ(again.taggedCode(), source.taggedCode()) << c.edit;
    }
}

// One source goes through all the edits, so their order matters: the last move is refused because
// by then p1 lies inside the section. Records are resolved just before each edit.
TEST(CodePageEdits, MovesKeepTheirOrderAndIndexesCountOnlyLayers)
{
    CodePageSource source;
    source.load(page(kBody), {});
    // Index 0 of the body: before the first element that is a layer (after the script).
    ASSERT_TRUE(applyCodeEdit(source, record(source, R"({"type":"move","id":"$s","parentId":"","index":0})")));
    EXPECT_TRUE(source.storedCode().contains(QLatin1String("<script>x()</script>\n<section id=\"s\"></section>\n<div")));
    // Two siblings into a new parent, in item order.
    ASSERT_TRUE(applyCodeEdit(source, record(source, R"({"type":"moveBatch","items":[
        {"id":"$p2","parentId":"$s","index":0},{"id":"$p1","parentId":"$s","index":1}]})")));
    // The paragraphs stand in the reverse of their old order, so this fails if the batch follows
    // the document instead of its items.
    EXPECT_TRUE(source.storedCode().contains(
        QLatin1String("<section id=\"s\">\n\t<p id=\"p2\">two</p>\n\t<p id=\"p1\">one</p>\n</section>")))
        << source.storedCode().toStdString();
    EXPECT_TRUE(source.storedCode().contains(QLatin1String("<div id=\"box\" class=\"a\">\n</div>")));
    // Into itself: refused.
    EXPECT_FALSE(applyCodeEdit(source, record(source, R"({"type":"move","id":"$s","parentId":"$p1","index":0})")));
}

TEST(CodePageEdits, MalformedRecordsChangeNothing)
{
    // Ids written with a dollar sign are real ones here, so those records are refused for their
    // shape or values, while "nope" stays as written and matches no element.
    const char *records[] = {
        R"({"type":"delete","ids":"$p1"})",
        R"({"type":"delete","ids":[]})",
        R"({"type":"setHTMLBatch","items":{"id":"$p1"}})",
        R"({"type":"setAttribute","id":"$p1","name":"","value":"x"})",
        R"({"type":"setAttribute","id":"$p1","name":"onclick\" x=\"","value":"x"})",
        R"({"type":"setAttribute","id":"$p1","name":"data-zunds-id","value":"x"})",
        R"({"type":"setAttributesBatch","items":[]})",
        R"({"type":"renameClassBatch","items":[{"id":"nope","className":"x"}]})",
        R"({"type":"move","id":"$p1","parentId":"nope"})",
        R"({"type":"moveBatch","items":7})",
        R"({"type":"insertHTML","parentId":"nope","html":"<p>x</p>"})",
        R"({"type":"insertHTML","parentId":"$s","html":""})",
        R"({"type":["delete"],"ids":["$p1"]})",
        R"({})",
    };
    for (const char *json : records) {
        CodePageSource source;
        source.load(page(kBody), {});
        EXPECT_FALSE(applyCodeEdit(source, record(source, json))) << json;
        // Checked besides the answer, since a record could be refused after changing part of the
        // code.
        EXPECT_EQ(source.storedCode(), page(kBody)) << json;
    }
    // An id sent by the page in another form is replaced by one of ours.
    CodePageSource source;
    source.load(page(kBody), {});
    // Once the JSON is read, the id attribute holds x and a backslash: HTML has no backslash
    // escapes, so the next quote ends the value and a class attribute follows.
    ASSERT_TRUE(applyCodeEdit(source, record(source,
        R"({"type":"insertHTML","parentId":"$s","html":"<p data-zunds-id=\"x\\\" class=\\\"a()\">x</p>"})")));
    EXPECT_FALSE(source.taggedCode().contains(QLatin1String("data-zunds-id=\"x")));
    EXPECT_FALSE(source.storedCode().contains(QLatin1String("data-zunds-id")));
    for (const html::Element *e : html::descendantElements(*source.body()))
        if (!isUntaggableTag(e->tagName()))
            EXPECT_TRUE(isCodePageNodeID(CodePageSource::nodeID(*e))) << e->tagName().toStdString();
}

TEST(CodePageEdits, PhpOutputSentBackBecomesItsBlockAgain)
{
    CodePageSource source;
    // The second argument gives the PHP block for each placeholder name, and storedCode writes the
    // block where the placeholder comment stands.
    source.load(page(QStringLiteral("<p id=\"p\"><!--ZUNDS_PHP_0--></p>\n")),
                {{QStringLiteral("ZUNDS_PHP_0"), QStringLiteral("<?= $x ?>")}});
    // The word between the start and end markers is the block's output, and it must not get into
    // the code.
    ASSERT_TRUE(applyCodeEdit(source, record(source, R"({"type":"setHTML","id":"$p",
        "html":"Hi <!--ZUNDS_PHP_START_ZUNDS_PHP_0-->output<!--ZUNDS_PHP_END_ZUNDS_PHP_0-->"})")));
    EXPECT_EQ(source.storedCode(), page(QStringLiteral("<p id=\"p\">Hi <?= $x ?></p>\n")));
    // The range counts in storedCode, where the block takes 9 characters and its placeholder
    // comment would take 18, so offsets taken from the placeholder form would cut the wrong text.
    const auto range = source.storedRange(*source.element(idOf(source, QStringLiteral("p"))));
    ASSERT_TRUE(range.has_value());
    EXPECT_EQ(source.storedCode().mid(range->first, range->second - range->first),
              QStringLiteral("<p id=\"p\">Hi <?= $x ?></p>"));
}
