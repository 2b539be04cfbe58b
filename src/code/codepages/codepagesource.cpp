/*
 * Keeps a page's code as text beside a tree parsed from it, with a map of spans that ties each
 * node to its offsets in the text. The loaders fill the text, tree, spans and id index together.
 * An edit changes the tree, patches the matching stretch of text through splice, which also moves
 * the spans behind it, and leaves the rest of the code as it was typed. Where a patch has no place
 * or does not read back as the tree, the page is parsed again and ids are carried over. That frees
 * the old nodes, so across edits elements are held by id and not by pointer.
 */
#include "code/codepages/codepagesource.h"

#include "model/html/serializer.h"

#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>
#include <unordered_set>

Q_LOGGING_CATEGORY(lcCodeSource, "zunds.code.source", QtInfoMsg)

namespace zunds {

namespace {

bool isInlineSpace(QChar c)
{
    return c == u' ' || c == u'\t';
}

bool isAnySpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Parents whose content is a line of text: elements go in without line breaks.
bool isPhrasingParent(const QString &tag)
{
    // Elements put into a parent missing from this set may get line breaks and indentation around
    // them. White space inside pre and textarea shows on the page, so these two count as lines of
    // text as well.
    static const QSet<QString> kPhrasing = {
        "a",     "abbr", "b",      "bdi",   "bdo",  "button", "cite",   "code", "data", "dfn",  "em",
        "h1",    "h2",   "h3",     "h4",    "h5",   "h6",     "i",      "kbd",  "label", "mark", "p",
        "q",     "s",    "samp",   "small", "span", "strong", "sub",    "sup",  "time", "u",    "var",
        "caption", "figcaption", "legend", "summary", "dt", "td", "th", "option", "pre", "textarea", "title"};
    return kPhrasing.contains(tag);
}

// Escapes only the ampersand and the quote character in use, so the other quote and angle brackets
// stay readable in the code. Any quote but the single one is treated as the double one.
QString escapeForQuote(const QString &value, char16_t quote)
{
    QString out;
    out.reserve(value.size());
    for (QChar c : value) {
        if (c == u'&')
            out += QLatin1String("&amp;");
        else if (quote == u'\'' && c == u'\'')
            out += QLatin1String("&#39;");
        else if (quote != u'\'' && c == u'"')
            out += QLatin1String("&quot;");
        else
            out += c;
    }
    return out;
}

// Whether the value can stand in the code without quotes. An empty value cannot, as the parser
// would take what follows the equals sign for it, and an ampersand could be read as the start of a
// character reference.
bool isBareValue(const QString &value)
{
    if (value.isEmpty())
        return false;
    for (QChar c : value)
        if (isAnySpace(c) || c == u'"' || c == u'\'' || c == u'=' || c == u'<' || c == u'>' || c == u'`' ||
            c == u'&')
            return false;
    return true;
}

// Markup's line breaks as the parser keeps them in text nodes.
QString normalisedBreaks(QString text)
{
    // The pair has to go first: replacing single carriage returns before it would turn each CR LF
    // into two line breaks.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Moves all offsets of a span by the same amount. cutElement passes a negative amount to make them
// relative to a piece's own text, and attachPieces a positive one to set them back into the page.
void shiftSpan(html::ElementSpan &span, qsizetype by)
{
    span.start += by;
    span.nameEnd += by;
    span.startTagEnd += by;
    span.contentEnd += by;
    span.end += by;
    for (html::AttributeSpan &a : span.attributes) {
        a.start += by;
        a.end += by;
        a.valueStart += by;
        a.valueEnd += by;
    }
}

// A copy of the node's subtree written out without editor attributes.
QString untaggedOuterHTML(const html::Node &node, bool inner)
{
    // The attributes are taken off a clone, because the live tree must keep its node ids.
    std::unique_ptr<html::Node> copy = node.clone();
    removeEditorAttributes(*copy);
    if (html::Element *element = copy->asElement())
        element->removeAttributesIf([](const QString &name) { return isEditorAttribute(name); });
    return inner ? html::innerHTML(*copy) : html::outerHTML(*copy);
}

// The tag a fragment is parsed under. The parser's result depends on it: a table row is kept
// inside a table body but loses its tags inside a div. Parents outside the HTML namespace, such as
// SVG elements, fall back to body.
QString contextFor(const html::Element &parent)
{
    const QString tag = parent.tagName().toLower();
    return parent.elementNamespace() == html::Namespace::Html && !tag.isEmpty() ? tag : QStringLiteral("body");
}

// The ids of the elements below `from`, in document order, put on the
// elements below `to`; false (and new ids where missing) when the two trees
// do not have the same elements.
bool carryIDs(const html::Node &from, html::Node &to)
{
    const std::vector<html::Element *> a = html::descendantElements(from);
    const std::vector<html::Element *> b = html::descendantElements(to);
    bool same = a.size() == b.size();
    // All tags are compared before the first id is copied. Copying up to the first difference
    // could leave ids on elements that only happen to have the same position.
    for (size_t i = 0; same && i < a.size(); ++i)
        same = a[i]->tagName() == b[i]->tagName();
    if (same) {
        for (size_t i = 0; i < a.size(); ++i) {
            const QString id = a[i]->attribute(kNodeIDAttribute);
            if (isCodePageNodeID(id))
                b[i]->setAttribute(kNodeIDAttribute, id);
        }
    }
    tagCodePageElements(to, nullptr);
    return same;
}

// The text the parser reads: the program's template variables in front of
// the body ("{zunds-base-css}" in the head) are blanked, offsets kept. As
// text they would end the head early and make the body an implied one; the
// preview has them replaced before the browser reads the page.
QString parseCopy(const QString &text)
{
    // Without a body tag, or with one at offset 0, there is nothing in front of it to blank.
    const qsizetype body = text.indexOf(QLatin1String("<body"), 0, Qt::CaseInsensitive);
    if (body <= 0)
        return text;
    static const QRegularExpression variable(QStringLiteral("\\{(?:zunds-[a-z-]+|app-placeholders)\\}"));
    QString copy = text;
    // Matches are found in `text` and blanked in `copy`. Each replacement has the length of what
    // it replaces, 16 spaces for a variable of 16 characters, so the offsets of later matches, and
    // all spans parsed from the copy, also hold for the original.
    for (auto it = variable.globalMatch(QStringView(text).left(body)); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        copy.replace(m.capturedStart(), m.capturedLength(), QString(m.capturedLength(), u' '));
    }
    return copy;
}

} // namespace

// One top-level element on its way into or out of the page. The spans are keyed by the addresses
// of nodes in the subtree that `node` owns, so node and spans must stay together until
// attachPieces enters them in m_spans.
struct CodePageSource::Piece
{
    std::unique_ptr<html::Node> node;
    QString text;
    html::SourceSpans spans; // offsets into `text`
};

// Where pieces go, in the text and in the tree at once. Written at `at` are `before`, the pieces
// joined by `between`, then `after`. With a line break and a tab as `before` and `between`, two
// pieces each land on an indented line of their own.
struct CodePageSource::Place
{
    qsizetype at = 0;
    QString before, between, after;
    html::Node *reference = nullptr; // the DOM node the pieces go before (none: appended)
    html::Text *split = nullptr;     // a text node cut first; its second part is the reference
    // Counted in the text node's data, where line breaks are normalised, and not in m_text.
    qsizetype splitAt = 0;
};

CodePageSource::CodePageSource() = default;
CodePageSource::~CodePageSource() = default;

// The index and the spans refer to nodes of m_doc by plain pointers, so they are emptied together
// with it. A pending m_previewStale is left as it is.
void CodePageSource::clear()
{
    m_state = State::Empty;
    m_text.clear();
    m_blocks.clear();
    m_byID.clear();
    m_spans.clear();
    m_doc.reset();
}

// --- loading ---

void CodePageSource::load(const QString &markedCode, const PhpBlocks &blocks, const CodePageSource *previous)
{
    // From here the old tree and text are gone. So `previous` has to be another object and
    // `markedCode` must not refer to this object's own m_text; rebuildFromText keeps to this by
    // loading into a fresh object.
    clear();
    m_text = markedCode;
    m_blocks = blocks;
    if (!codeHasBodyTag(markedCode)) {
        // The text and blocks are kept in the states that cannot be edited too, so storedCode
        // still returns the page; the editing methods refuse on editable().
        m_state = State::NoBody;
        return;
    }
    m_doc = html::parseDocumentWithSpans(parseCopy(markedCode), m_spans);
    if (!m_doc) {
        m_state = State::TooDeep;
        return;
    }
    html::Element *b = m_doc->body();
    // A body without a span was made by the parser. It has no offsets in the code, so no edit
    // could be written into it, and the page is handled like one without a body tag.
    if (!b || !hasSpan(*b)) {
        m_doc.reset();
        m_spans.clear();
        m_state = State::NoBody;
        return;
    }
    // Ids are carried over only from a tree that could be edited; otherwise there is no body to
    // compare with.
    const html::Node *before = previous && previous->editable() ? previous->body() : nullptr;
    tagCodePageElements(
        *b, before,
        [this](const html::Element &e) {
            const auto found = m_spans.find(&e);
            return found != m_spans.end() && found->second.attribute(kNodeIDAttribute) != nullptr;
        },
        [this](const html::Element &e) { return hasSpan(e); });
    // Has to follow the tagging, since the index is built from the ids found on the elements.
    indexIDs(*b);
    m_state = State::Editable;
}

// Reads text as taggedCode writes it. The tagged text is parsed once, the ids stay on the tree and
// are cut out of the text, and the spans are mapped to the shorter text. Code without a body that
// has a place in it goes through load instead.
void CodePageSource::loadTagged(const QString &taggedCode, const PhpBlocks &blocks)
{
    clear();
    m_blocks = blocks;
    html::SourceSpans spans;
    std::unique_ptr<html::Document> doc =
        codeHasBodyTag(taggedCode) ? html::parseDocumentWithSpans(parseCopy(taggedCode), spans) : nullptr;
    html::Element *b = doc ? doc->body() : nullptr;
    if (!b || !spans.count(b)) {
        load(taggedCode, blocks);
        return;
    }
    // The ids this class wrote: " data-zunds-id="node-…"" right after a tag name.
    std::vector<std::pair<qsizetype, qsizetype>> cuts;
    for (auto &entry : spans) {
        html::ElementSpan &span = entry.second;
        const qsizetype nameEnd = span.nameEnd;
        // Only an id in exactly the form taggedCode writes is cut: one space after the tag name,
        // double quotes, and a value in the node id form. An attribute of that name written
        // anywhere else in the tag is part of the page's code and stays.
        auto a = std::find_if(span.attributes.begin(), span.attributes.end(), [&](const html::AttributeSpan &x) {
            return x.name == kNodeIDAttribute && x.start == nameEnd + 1 && x.quote == u'"' &&
                   taggedCode.at(nameEnd) == u' ' &&
                   isCodePageNodeID(QStringView(taggedCode).mid(x.valueStart, x.valueEnd - x.valueStart));
        });
        if (a == span.attributes.end())
            continue;
        // The cut starts at the end of the tag name, so the space goes with the attribute.
        cuts.emplace_back(span.nameEnd, a->end);
        // The span must forget the attribute too: taggedCode leaves out elements whose span lists
        // an id, and this one's is no longer in the text.
        span.attributes.erase(a);
    }
    // The spans are a map keyed by nodes, so its order says nothing about the order in the code,
    // which the copying below needs.
    std::sort(cuts.begin(), cuts.end());
    // Entry i is the total length of the first i cuts.
    std::vector<qsizetype> removedBefore(cuts.size() + 1, 0);
    QString text;
    text.reserve(taggedCode.size());
    qsizetype copied = 0;
    for (size_t i = 0; i < cuts.size(); ++i) {
        text += QStringView(taggedCode).mid(copied, cuts[i].first - copied);
        copied = cuts[i].second;
        removedBefore[i + 1] = removedBefore[i] + (cuts[i].second - cuts[i].first);
    }
    text += QStringView(taggedCode).mid(copied);
    auto map = [&](qsizetype p) {
        // Cuts that end at or before p.
        const auto it = std::upper_bound(cuts.begin(), cuts.end(), p,
                                         [](qsizetype v, const std::pair<qsizetype, qsizetype> &c) {
                                             return v < c.second;
                                         });
        // With cuts 10 to 20 and 40 to 50, offset 30 has one cut before it and becomes 20. Offset
        // 20, the end of the first cut, becomes 10, and offset 10, its start, stays 10, so the tag
        // name's end and what followed the id meet.
        return p - removedBefore[size_t(it - cuts.begin())];
    };
    for (auto &[node, span] : spans) {
        span.start = map(span.start);
        span.nameEnd = map(span.nameEnd);
        span.startTagEnd = map(span.startTagEnd);
        span.contentEnd = map(span.contentEnd);
        span.end = map(span.end);
        for (html::AttributeSpan &a : span.attributes) {
            a.start = map(a.start);
            a.end = map(a.end);
            a.valueStart = map(a.valueStart);
            a.valueEnd = map(a.valueEnd);
        }
    }
    m_text = text;
    // Moving the owning pointer leaves the nodes at their addresses, so the span keys and `b` stay
    // valid.
    m_doc = std::move(doc);
    m_spans = std::move(spans);
    tagCodePageElements(*b, nullptr, {}, [this](const html::Element &e) { return hasSpan(e); });
    indexIDs(*b);
    m_state = State::Editable;
}

// Parses m_text again with this object as the source of the ids, then takes over the new tree,
// spans and index; text and blocks stay. The old tree dies with `fresh`, so each element pointer
// or span reference taken before the call is dead after it. The preview is marked stale as its
// elements may no longer match.
void CodePageSource::rebuildFromText()
{
    CodePageSource fresh;
    fresh.load(m_text, m_blocks, this);
    std::swap(m_state, fresh.m_state);
    std::swap(m_doc, fresh.m_doc);
    std::swap(m_spans, fresh.m_spans);
    std::swap(m_byID, fresh.m_byID);
    m_previewStale = true;
}

// Reading the flag resets it, so one change is reported to one caller only.
bool CodePageSource::takePreviewStale()
{
    const bool stale = m_previewStale;
    m_previewStale = false;
    return stale;
}

// --- reading ---

html::Element *CodePageSource::body() const
{
    return m_doc ? m_doc->body() : nullptr;
}

// Null for an empty or unknown id. The pointer holds until the page is loaded or read again, which
// many edits can cause, so look it up anew after an edit.
html::Element *CodePageSource::element(const QString &nodeID) const
{
    return nodeID.isEmpty() ? nullptr : m_byID.value(nodeID, nullptr);
}

QString CodePageSource::nodeID(const html::Element &element)
{
    return element.attribute(kNodeIDAttribute);
}

// A block whose key is already known replaces the old one.
void CodePageSource::addPhpBlocks(const PhpBlocks &blocks)
{
    for (auto it = blocks.cbegin(); it != blocks.cend(); ++it)
        m_blocks.insert(it.key(), it.value());
}

// The ids this class gives are on the tree and not in m_text, so only the PHP blocks have to be
// put back for their markers.
QString CodePageSource::storedCode() const
{
    return restorePHPBlocks(m_text, m_blocks);
}

QString CodePageSource::taggedCode() const
{
    if (!editable())
        return m_text;
    std::vector<std::pair<qsizetype, QString>> inserts;
    inserts.reserve(size_t(m_byID.size()));
    for (auto it = m_byID.cbegin(); it != m_byID.cend(); ++it) {
        const auto found = m_spans.find(it.value());
        // An element whose code already has the attribute is left out: a second one in the same
        // tag would be dropped by the parser.
        if (found == m_spans.end() || found->second.attribute(kNodeIDAttribute))
            continue;
        inserts.emplace_back(found->second.nameEnd, it.key());
    }
    // The index is not in code order, but the text is copied from front to back.
    std::sort(inserts.begin(), inserts.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    QString out;
    // Only a reservation; longer ids make the string grow once more and do no harm.
    out.reserve(m_text.size() + qsizetype(inserts.size()) * 58);
    qsizetype copied = 0;
    for (const auto &[at, id] : inserts) {
        // The offsets count in m_text and not in `out`, so ids already written do not move the
        // later ones.
        out += QStringView(m_text).mid(copied, at - copied);
        out += QLatin1String(" data-zunds-id=\"");
        out += id;
        out += u'"';
        copied = at;
    }
    out += QStringView(m_text).mid(copied);
    return out;
}

QString CodePageSource::taggedBody() const
{
    return extractBodyInnerHTML(taggedCode());
}

// An element with a place in the code is returned as typed, with its quotes, case and spacing. One
// without is written out from the tree, without editor attributes. `inner` leaves out the
// element's own tags.
QString CodePageSource::storedHTML(const html::Element &element, bool inner) const
{
    const auto found = m_spans.find(&element);
    if (found == m_spans.end())
        return restorePHPBlocks(untaggedOuterHTML(element, inner), m_blocks);
    const html::ElementSpan &s = found->second;
    const qsizetype from = inner ? s.startTagEnd : s.start;
    const qsizetype to = inner ? s.contentEnd : s.end;
    return restorePHPBlocks(m_text.mid(from, to - from), m_blocks);
}

std::optional<std::pair<qsizetype, qsizetype>> CodePageSource::storedRange(const html::Element &element) const
{
    const auto found = m_spans.find(&element);
    if (found == m_spans.end())
        return std::nullopt;
    // The spans count in m_text, where each PHP block is a short marker; the result counts in the
    // text of storedCode, where the blocks stand in full.
    qsizetype start = found->second.start;
    qsizetype end = found->second.end;
    if (!m_blocks.isEmpty()) {
        // Each marker before an offset stands for its block's length.
        static const QRegularExpression marker(QStringLiteral("<!--(ZUNDS_PHP_[0-9]+)-->"));
        qsizetype addStart = 0, addEnd = 0;
        for (auto it = marker.globalMatch(m_text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            // Matches come in code order, so the first marker that ends behind the element ends
            // the search.
            if (m.capturedEnd() > found->second.end)
                break;
            const auto block = m_blocks.constFind(m.captured(1));
            if (block == m_blocks.constEnd())
                continue;
            // A marker of 18 characters for a block of 100 adds 82. In front of the element it
            // moves both start and end by 82, inside the element only the end. A block shorter
            // than its marker gives a negative amount.
            const qsizetype grow = block->size() - m.capturedLength();
            if (m.capturedEnd() <= found->second.start)
                addStart += grow;
            addEnd += grow;
        }
        start += addStart;
        end += addEnd;
    }
    return std::make_pair(start, end);
}

std::vector<html::Element *> CodePageSource::countedChildren(const html::Element &parent,
                                                             const html::Element *leaveOut)
{
    // The indexes callers pass for inserting and moving count this list, so children with a
    // non-layer tag do not use up a number.
    std::vector<html::Element *> list;
    for (html::Element *child : parent.children())
        if (child != leaveOut && !isNonLayerTag(child->tagName()))
            list.push_back(child);
    return list;
}

// --- bookkeeping ---

void CodePageSource::indexIDs(html::Node &scope)
{
    auto add = [this](html::Element *e) {
        QString id = e->attribute(kNodeIDAttribute);
        // An element without an id stays out of the index, and element() cannot find it.
        if (id.isEmpty())
            return;
        const auto taken = m_byID.constFind(id);
        if (taken != m_byID.constEnd() && taken.value() != e) {
            // Another element has that id already: this one gets its own.
            id = newCodePageNodeID();
            e->setAttribute(kNodeIDAttribute, id);
            m_previewStale = true;
        }
        m_byID.insert(id, e);
    };
    if (html::Element *self = scope.asElement())
        add(self);
    for (html::Element *e : html::descendantElements(scope))
        add(e);
}

// Has to run while the subtree is still whole, since it finds the entries through the elements'
// ids. An entry is dropped only when it points to this very element, so another element listed
// under the same id stays.
void CodePageSource::unindexIDs(const html::Node &scope)
{
    auto remove = [this](const html::Element *e) {
        const QString id = e->attribute(kNodeIDAttribute);
        const auto it = m_byID.find(id);
        if (it != m_byID.end() && it.value() == e)
            m_byID.erase(it);
    };
    if (const html::Element *self = scope.asElement())
        remove(self);
    for (const html::Element *e : html::descendantElements(scope))
        remove(e);
}

// Has to run before the nodes are freed and before their text is cut. A span left behind would be
// moved by later splices, and a new node at the same address could be taken for its owner.
void CodePageSource::eraseSpans(const html::Node &scope)
{
    m_spans.erase(&scope);
    for (const html::Element *e : html::descendantElements(scope))
        m_spans.erase(e);
}

// Replaces [at, at + removedLength) by `text` and moves every span behind it.
// An insertion (nothing removed) at a boundary grows `container` and its
// ancestors, whose content it lands in; elements that start there move.
void CodePageSource::splice(qsizetype at, qsizetype removedLength, const QString &text, const html::Node *container)
{
    // Spans of elements inside the removed range must be erased before the call: offsets in it are
    // not moved. Replacing 10 to 14 by six characters moves offsets from 14 on by 2 and leaves
    // those up to 13.
    const qsizetype removedEnd = at + removedLength;
    const qsizetype delta = text.size() - removedLength;
    m_text.replace(at, removedLength, text);
    // With equal lengths no offset changes.
    if (delta == 0)
        return;
    std::unordered_set<const html::Node *> around;
    for (const html::Node *n = container; n; n = n->parent())
        around.insert(n);
    const bool insertion = removedLength == 0;
    for (auto &[node, span] : m_spans) {
        // Inserting 5 characters at 10 moves an element that starts at 10 to 15 as a whole,
        // because the new text goes in front of it.
        if (insertion && span.start >= at && !around.count(node)) {
            shiftSpan(span, delta);
            continue;
        }
        const bool holds = around.count(node) > 0;
        auto move = [&](qsizetype &p, bool endField) {
            // At the same insertion the container, whose content ended at 10, now ends it at 15,
            // while a child of it that ended at 10 keeps its end: the new text belongs to the
            // container and not to that child.
            if (p > removedEnd || (!insertion && p == removedEnd) || (insertion && p == at && endField && holds))
                p += delta;
        };
        move(span.start, false);
        move(span.nameEnd, false);
        move(span.startTagEnd, false);
        move(span.contentEnd, true);
        move(span.end, true);
        for (html::AttributeSpan &a : span.attributes) {
            move(a.start, false);
            move(a.valueStart, false);
            move(a.valueEnd, false);
            move(a.end, false);
        }
    }
}

QString CodePageSource::lineBreak() const
{
    const qsizetype lf = m_text.indexOf(u'\n');
    // The first line break decides for the whole page. Code without any gets a plain line feed,
    // and the test for lf above 0 keeps the look at the character before it inside the text.
    return lf > 0 && m_text.at(lf - 1) == u'\r' ? QStringLiteral("\r\n") : QStringLiteral("\n");
}

// The indentation before `position` when it begins its line.
std::optional<QString> CodePageSource::lineIndent(qsizetype position) const
{
    // No value means that something other than spaces and tabs stands before the position on its
    // line. An empty string means that the position is the line's very start, so callers must not
    // mix up the two.
    qsizetype p = position;
    while (p > 0 && isInlineSpace(m_text.at(p - 1)))
        --p;
    if (p > 0 && m_text.at(p - 1) != u'\n' && m_text.at(p - 1) != u'\r')
        return std::nullopt;
    return m_text.mid(p, position - p);
}

bool CodePageSource::childrenInOrder(const html::Element &parent) const
{
    const auto own = m_spans.find(&parent);
    if (own == m_spans.end())
        return false;
    // Each child needs a span that starts no earlier than the one before it ended and that stays
    // inside the parent's content. This fails where the parser moved elements, as it does with a
    // div written directly in a table, which it puts in front of the table.
    qsizetype cursor = own->second.startTagEnd;
    for (const html::Element *child : parent.children()) {
        const auto found = m_spans.find(child);
        if (found == m_spans.end() || found->second.start < cursor || found->second.end > own->second.contentEnd)
            return false;
        cursor = found->second.end;
    }
    return true;
}

bool CodePageSource::spannedSubtree(const html::Element &element) const
{
    // Whether the element's stretch of code can be taken along as it stands: its end tag is
    // written (or it is void), and each element below it has a span to go with the text.
    const auto own = m_spans.find(&element);
    if (own == m_spans.end() || (own->second.impliedEnd && !element.isVoid()))
        return false;
    for (const html::Element *e : html::descendantElements(element))
        if (!m_spans.count(e))
            return false;
    return true;
}

// --- edits ---

html::ElementSpan *CodePageSource::startTagSpan(html::Element &element)
{
    // The tree must already hold the change when this is called, as an irregular start tag is
    // written out from it. After a null result the page may have been read again, so the caller
    // returns without touching the element.
    const auto found = m_spans.find(&element);
    if (found != m_spans.end() && !found->second.startTagIrregular)
        return &found->second;
    rewriteFromTree(element, Rewrite::StartTag);
    return nullptr;
}

std::vector<html::AttributeSpan>::iterator CodePageSource::attributeSpan(html::ElementSpan &span, const QString &name)
{
    return std::find_if(span.attributes.begin(), span.attributes.end(),
                        [&](const html::AttributeSpan &x) { return x.name == name; });
}

// Changes the attribute in the tree and in the start tag's text, touching only the value where the
// attribute is already written. Afterwards `element` may be dead if its start tag had to be
// written out anew.
bool CodePageSource::setAttribute(html::Element &element, const QString &name, const QString &value)
{
    if (!editable() || name.isEmpty())
        return false;
    element.setAttribute(name, value);
    html::ElementSpan *span = startTagSpan(element);
    if (!span)
        return true;
    html::ElementSpan &s = *span;
    auto a = attributeSpan(s, name);
    if (a != s.attributes.end()) {
        // A quoted value keeps the kind of quotes it has in the code, and the new value is escaped
        // for it.
        if (a->hasValue && a->quote) {
            splice(a->valueStart, a->valueEnd - a->valueStart, escapeForQuote(value, a->quote), &element);
        } else if (a->hasValue && isBareValue(value)) {
            // A value without quotes stays so as long as the new one can do without them.
            splice(a->valueStart, a->valueEnd - a->valueStart, value, &element);
        } else {
            // A bare value or none becomes a double-quoted one.
            const qsizetype from = a->hasValue ? a->valueStart : a->end;
            const qsizetype to = a->hasValue ? a->valueEnd : a->end;
            const QString quoted = (a->hasValue ? QString() : QStringLiteral("=")) + u'"' +
                                   escapeForQuote(value, u'"') + u'"';
            const size_t index = size_t(a - s.attributes.begin());
            splice(from, to - from, quoted, &element);
            // The new quotes are unknown to splice, so the span is set by hand. For an attribute
            // without a value that ends at 18, the value x adds four characters from 18 to 22: the
            // equals sign, a quote, the x at 20 and a quote at 21.
            html::AttributeSpan &changed = s.attributes[index];
            changed.hasValue = true;
            changed.quote = u'"';
            changed.end = from + quoted.size();
            changed.valueStart = from + (quoted.startsWith(u'=') ? 2 : 1);
            changed.valueEnd = changed.end - 1;
        }
        return true;
    }
    // A new attribute goes after the last one (or the tag name), double-quoted.
    const qsizetype at = s.attributes.empty() ? s.nameEnd : s.attributes.back().end;
    const QString text = u' ' + name + QStringLiteral("=\"") + escapeForQuote(value, u'"') + u'"';
    splice(at, 0, text, &element);
    html::AttributeSpan added;
    added.name = name;
    // For the name id, the value x and `at` 4, seven characters are written: the space at 4, the
    // name from 5, the value from 9 to 10, and the end at 11.
    added.start = at + 1;
    added.end = at + text.size();
    added.hasValue = true;
    added.quote = u'"';
    added.valueStart = at + 1 + name.size() + 2;
    added.valueEnd = added.end - 1;
    s.attributes.push_back(added);
    return true;
}

// False when the element does not have the attribute, so nothing counts as an edit then.
bool CodePageSource::removeAttribute(html::Element &element, const QString &name)
{
    if (!editable() || name.isEmpty() || !element.removeAttribute(name))
        return false;
    html::ElementSpan *span = startTagSpan(element);
    if (!span)
        return true;
    html::ElementSpan &s = *span;
    auto a = attributeSpan(s, name);
    // The tree had the attribute but the start tag's span does not list it, so there is no text to
    // cut.
    if (a == s.attributes.end())
        return true;
    qsizetype from = a->start;
    // The white space in front goes along, line breaks included, so no gap stays in the tag. The
    // search stops at the end of the tag name.
    while (from > s.nameEnd && isAnySpace(m_text.at(from - 1)))
        --from;
    const qsizetype to = a->end;
    // Both ends are read before this, since erasing invalidates the iterator, and the span goes
    // before splice so that no offset lies in the removed range.
    s.attributes.erase(a);
    splice(from, to - from, QString(), &element);
    return true;
}

bool CodePageSource::replaceContentText(html::Element &element, const QString &text)
{
    if (!editable() || element.isVoid())
        return false;
    const auto found = m_spans.find(&element);
    for (html::Node *child : element.childNodes()) {
        unindexIDs(*child);
        eraseSpans(*child);
    }
    element.removeAllChildren();
    element.appendChild(std::make_unique<html::Text>(text));
    if (found == m_spans.end()) {
        rewriteFromTree(element);
        return true;
    }
    const html::ElementSpan &s = found->second;
    // The text is written by the serializer from the new text node, so characters that would read
    // as markup come out escaped. The element itself is the container, which makes its content
    // grow even when it was empty.
    splice(s.startTagEnd, s.contentEnd - s.startTagEnd, html::innerHTML(element), &element);
    return true;
}

bool CodePageSource::replaceContentHTML(html::Element &element, const QString &markup)
{
    if (!editable() || element.isVoid())
        return false;
    QString error;
    // Both parses come before the first change, so markup that cannot be read leaves the page as
    // it was.
    std::unique_ptr<html::Document> sent = html::parseFragment(markup, contextFor(element), &error);
    if (!sent)
        return false;
    // The content as the code will hold it, and its spans there.
    std::unique_ptr<html::Node> clean = sent->clone();
    removeEditorAttributes(*clean);
    const QString text = html::innerHTML(*clean);
    html::SourceSpans spans;
    // Two trees are needed: `sent` still has the ids that came with the markup, while the spans
    // have to be measured in the cleaned text that the code will hold. carryIDs brings the two
    // together.
    std::unique_ptr<html::Document> parsed = html::parseFragmentWithSpans(text, contextFor(element), spans);
    if (!parsed)
        return false;
    // Where the trees differ, the new elements got new ids that the preview does not know.
    if (!carryIDs(*sent, *parsed))
        m_previewStale = true;
    for (html::Node *child : element.childNodes()) {
        unindexIDs(*child);
        eraseSpans(*child);
    }
    element.removeAllChildren();
    element.appendChildrenOf(*parsed);
    indexIDs(element);
    const auto found = m_spans.find(&element);
    if (found == m_spans.end()) {
        rewriteFromTree(element);
        return true;
    }
    const qsizetype at = found->second.startTagEnd;
    splice(at, found->second.contentEnd - at, text, &element);
    // The new spans count from the start of `text` and are entered only after the splice, which
    // would otherwise move them as well. Offset 3 in the markup becomes `at` + 3 in the page.
    for (auto &[node, span] : spans) {
        shiftSpan(span, at);
        m_spans.emplace(node, std::move(span));
    }
    // Markup that reads well by itself can read differently in its place in the code. Then the
    // text wins and the tree is made from it, after which `element` is dead.
    if (!verifyElement(element))
        rebuildFromText();
    return true;
}

// The body, and elements the parser made without a place in the code, are not removed. The piece
// that cutElement returns is dropped, and the nodes with it.
bool CodePageSource::removeElement(html::Element &element)
{
    if (!editable() || &element == body() || !element.parentElement())
        return false;
    return cutElement(element).has_value();
}

// Returns the ids of the top-level elements put in, empty when the markup has none. They are
// collected before attachPieces takes the pieces over. A negative index means the front, one past
// the last child the end.
QStringList CodePageSource::insertElements(html::Element &parent, int index, const QString &markup)
{
    QStringList inserted;
    if (!editable())
        return inserted;
    std::vector<Piece> pieces = piecesFromMarkup(markup, contextFor(parent));
    for (const Piece &p : pieces)
        inserted << nodeID(*p.node->asElement());
    if (!pieces.empty())
        attachPieces(parent, referenceAt(parent, index, nullptr), std::move(pieces));
    return inserted;
}

bool CodePageSource::moveElement(html::Element &element, html::Element &parent, int index)
{
    if (!editable() || &element == body())
        return false;
    // An element cannot go into itself or below itself; cutting it would take the target along.
    for (const html::Node *p = &parent; p; p = p->parent())
        if (p == &element)
            return false;
    // cutElement does not read the page again, so `parent` is still valid below. The index counts
    // the children without the moved one: with A, B and C, moving A to 1 gives B, A, C.
    std::optional<Piece> piece = cutElement(element);
    if (!piece)
        return false;
    std::vector<Piece> pieces;
    pieces.push_back(std::move(*piece));
    attachPieces(parent, referenceAt(parent, index, nullptr), std::move(pieces));
    return true;
}

// Takes all elements out first and then puts them in, in the order of the list, so each index
// counts children without the ones still to come. With A, B, C and D, moving A to 1 and B to 2
// leaves C and D, then gives C, A, D and at last C, A, B, D. Returns how many were moved.
int CodePageSource::moveElements(const QList<ElementMove> &moves)
{
    if (!editable())
        return 0;
    struct Taken
    {
        Piece piece;
        QString parentID;
        int index;
    };
    std::vector<Taken> taken;
    for (const ElementMove &m : moves) {
        html::Element *e = element(m.id);
        html::Element *parent = m.parentID.isEmpty() ? body() : element(m.parentID);
        // This also skips an element, or a target, that went out inside one taken before:
        // cutElement has removed its id from the index.
        if (!e || !parent || e == body())
            continue;
        bool inside = false;
        for (const html::Node *p = parent; p && !inside; p = p->parent())
            inside = p == e;
        if (inside)
            continue;
        if (std::optional<Piece> piece = cutElement(*e))
            taken.push_back({std::move(*piece), m.parentID, m.index});
    }
    for (Taken &t : taken) {
        // Looked up by id once more for each piece, since attaching the one before may have read
        // the page again.
        html::Element *parent = t.parentID.isEmpty() ? body() : element(t.parentID);
        if (!parent)
            parent = body(); // its parent went with another moved element: kept on the page
        std::vector<Piece> pieces;
        pieces.push_back(std::move(t.piece));
        attachPieces(*parent, referenceAt(*parent, t.index, nullptr), std::move(pieces));
    }
    return int(taken.size());
}

// The new elements go in front of the old one, which is cut afterwards, so they take over its
// place and indentation. Markup without a usable element returns an empty list and leaves the old
// element standing.
QStringList CodePageSource::replaceElement(html::Element &element, const QString &markup)
{
    QStringList inserted;
    html::Element *parent = element.parentElement();
    if (!editable() || !parent || &element == body())
        return inserted;
    std::vector<Piece> pieces = piecesFromMarkup(markup, contextFor(*parent));
    if (pieces.empty())
        return inserted;
    for (const Piece &p : pieces)
        inserted << nodeID(*p.node->asElement());
    const QString id = nodeID(element);
    attachPieces(*parent, &element, std::move(pieces));
    // Reading the page again (after markup the parser repaired) makes new elements.
    if (html::Element *old = this->element(id))
        cutElement(*old);
    return inserted;
}

// --- pieces of markup ---

std::vector<CodePageSource::Piece> CodePageSource::piecesFromMarkup(const QString &markup,
                                                                   const QString &contextTag) const
{
    std::vector<Piece> pieces;
    std::unique_ptr<html::Document> sent = html::parseFragment(markup, contextTag);
    if (!sent)
        return pieces;
    // Only elements become pieces; text between the top-level ones is dropped.
    for (html::Element *top : sent->children()) {
        Piece piece;
        piece.text = untaggedOuterHTML(*top, false);
        std::unique_ptr<html::Document> parsed = html::parseFragmentWithSpans(piece.text, contextTag, piece.spans);
        // An element whose own markup does not read back as exactly one element has no spans that
        // could be relied on, and is left out.
        if (!parsed || parsed->children().size() != 1)
            continue;
        // carryIDs works on what is below the nodes it gets, so the top element is put under a
        // fragment to have its own id carried too.
        std::unique_ptr<html::Document> holder = std::make_unique<html::Document>(html::NodeType::Fragment);
        holder->appendChild(top->clone());
        carryIDs(*holder, *parsed);
        piece.node = parsed->firstChild()->asElement() ? parsed->removeChild(parsed->children().front()) : nullptr;
        if (!piece.node)
            continue;
        // Spans of the nodes that left the parsed container stay keyed by them.
        pieces.push_back(std::move(piece));
    }
    return pieces;
}

html::Node *CodePageSource::referenceAt(const html::Element &parent, int index, const html::Element *leaveOut) const
{
    const std::vector<html::Element *> counted = countedChildren(parent, leaveOut);
    // With three counted children, index 2 gives the third one and index 3 gives null, which
    // stands for the end of the parent.
    const size_t at = size_t(std::max(0, index));
    return at < counted.size() ? counted[at] : nullptr;
}

CodePageSource::Place CodePageSource::placeFor(html::Element &parent, html::Node *reference, int pieces) const
{
    Place place;
    // Both lookups throw without a span, so the parent, and the reference if there is one, must
    // have a place in the code; the callers check this first.
    const html::ElementSpan &p = m_spans.at(&parent);
    const QString eol = lineBreak();
    const bool inlineParent = isPhrasingParent(parent.tagName());
    Q_UNUSED(pieces)
    if (reference) {
        const html::ElementSpan &r = m_spans.at(reference);
        place.at = r.start;
        place.reference = reference;
        const std::optional<QString> indent = inlineParent ? std::nullopt : lineIndent(r.start);
        if (indent) {
            // The pieces start where the reference stood, behind its indentation. The line break
            // and the same indentation written after them put the reference back on a line of its
            // own. When it does not begin its line, nothing is added.
            place.between = eol + *indent;
            place.after = eol + *indent;
        }
        return place;
    }
    const QStringView content = QStringView(m_text).mid(p.startTagEnd, p.contentEnd - p.startTagEnd);
    // Counts the white space at the end of the content, which decides below whether the end tag
    // has a line of its own.
    qsizetype trail = 0;
    while (trail < content.size() && isAnySpace(content.at(content.size() - 1 - trail)))
        ++trail;
    const QStringView tail = content.right(trail);
    place.at = p.contentEnd;
    if (inlineParent)
        return place;
    const QString parentIndent = lineIndent(p.start).value_or(QString());
    // One step of indentation: four spaces when the parent is indented with spaces only, otherwise
    // a tab, also for a parent at the very start of its line.
    const QString unit = parentIndent.contains(u' ') && !parentIndent.contains(u'\t') ? QStringLiteral("    ")
                                                                                      : QStringLiteral("\t");
    if (trail == content.size()) {
        // Empty, or white space only: the first child on a line of its own.
        const QString childIndent = parentIndent + unit;
        place.at = p.startTagEnd;
        place.before = eol + childIndent;
        place.between = eol + childIndent;
        // White space already there stays behind the new child. If it has a line break, the end
        // tag is on its own line already; if not, the break and the parent's indentation are
        // added.
        place.after = tail.contains(u'\n') || tail.contains(u'\r') ? QString() : eol + parentIndent;
        place.reference = parent.firstChild();
        return place;
    }
    if (!(tail.contains(u'\n') || tail.contains(u'\r')))
        return place; // the content ends on the closing tag's line: written on
    // After the last child, on a line of its own, indented like it.
    // Indented like the last child that stands in the code.
    std::optional<QString> lastIndent;
    const std::vector<html::Element *> counted = countedChildren(parent);
    // Goes from the last child backwards to the first with a span. If that one does not begin its
    // line, the parent's indentation plus one step is used.
    for (auto it = counted.rbegin(); it != counted.rend() && !lastIndent; ++it)
        if (const auto found = m_spans.find(*it); found != m_spans.end())
            lastIndent = lineIndent(found->second.start).value_or(parentIndent + unit);
    const QString childIndent = lastIndent.value_or(parentIndent + unit);
    // In front of the trailing white space, so the break and indentation before the end tag stay
    // where they are.
    place.at = p.contentEnd - trail;
    place.before = eol + childIndent;
    place.between = eol + childIndent;
    html::Text *last = parent.lastChild() ? parent.lastChild()->asText() : nullptr;
    const QString normalisedTail = normalisedBreaks(tail.toString());
    if (last && last->data().endsWith(normalisedTail)) {
        place.split = last;
        // The tree has to be cut at the same spot as the code. For a text node of abc, a line
        // break and a tab, with the last two as the tail, this is 3, and the pieces go between the
        // two parts.
        place.splitAt = last->data().size() - normalisedTail.size();
    }
    return place;
}

std::optional<CodePageSource::Place> CodePageSource::placeAmongNeighbours(html::Element &parent,
                                                                         html::Node *reference) const
{
    const QString eol = lineBreak();
    const bool inlineParent = isPhrasingParent(parent.tagName());
    Place place;
    place.reference = reference;
    // Before the element it goes in front of, when that one stands in the code.
    if (const auto r = reference ? m_spans.find(reference) : m_spans.end(); r != m_spans.end()) {
        place.at = r->second.start;
        if (const std::optional<QString> indent = inlineParent ? std::nullopt : lineIndent(r->second.start)) {
            place.between = eol + *indent;
            place.after = eol + *indent;
        }
        return place;
    }
    // At the end of a parent that stands in the code: behind all it holds.
    if (!reference && m_spans.count(&parent))
        return placeFor(parent, nullptr, 0);
    // Behind the element before it, when that one stands in the code (an
    // element the parser made in between has no place to go behind).
    html::Node *before = reference ? reference->previousSibling() : parent.lastChild();
    while (before && !before->isElement())
        before = before->previousSibling();
    if (before) {
        const auto b = m_spans.find(before);
        // No value makes attachPieces write the parent's markup out from the tree.
        if (b == m_spans.end())
            return std::nullopt;
        place.at = b->second.end;
        if (const std::optional<QString> indent = inlineParent ? std::nullopt : lineIndent(b->second.start)) {
            place.before = eol + *indent;
            place.between = eol + *indent;
        }
        return place;
    }
    // Nothing before it: first in a parent that stands in the code, on the
    // content's first line when the content starts with a line break.
    if (const auto p = m_spans.find(&parent); p != m_spans.end()) {
        place.at = p->second.startTagEnd;
        place.reference = parent.firstChild();
        const QStringView content = QStringView(m_text).mid(p->second.startTagEnd,
                                                            p->second.contentEnd - p->second.startTagEnd);
        qsizetype i = 0;
        while (i < content.size() && isInlineSpace(content.at(i)))
            ++i;
        if (!inlineParent && i < content.size() && (content.at(i) == u'\n' || content.at(i) == u'\r')) {
            i += content.mid(i).startsWith(u"\r\n") ? 2 : 1;
            qsizetype j = i;
            while (j < content.size() && isInlineSpace(content.at(j)))
                ++j;
            place.at += j;
            // For content that starts with a line break and two spaces, `at` moves 3 characters
            // on, behind the indentation. The piece takes that line, and a break with the same two
            // spaces puts what stood there on the next one.
            place.after = eol + content.mid(i, j - i).toString();
        }
        return place;
    }
    return std::nullopt;
}

bool CodePageSource::textGivesTree() const
{
    // Reads the whole page and not only the parent, since a parent the parser reshaped has no
    // stretch of code that can be read by itself. Tags are compared in document order; text and
    // attributes are not looked at.
    const std::unique_ptr<html::Document> again = html::parseDocument(parseCopy(m_text));
    const html::Element *b = again ? again->body() : nullptr;
    if (!b || !body())
        return false;
    const std::vector<html::Element *> read = html::descendantElements(*b);
    const std::vector<html::Element *> held = html::descendantElements(*body());
    if (read.size() != held.size())
        return false;
    for (size_t i = 0; i < read.size(); ++i)
        if (read[i]->tagName() != held[i]->tagName())
            return false;
    return true;
}

// Writes the pieces into the text and the same nodes and white space into the tree, enters their
// spans, then compares the two. `reference` is the child they go before, null for the end. If the
// page is read again, `parent` and the attached nodes are dead on return, so callers go on by id.
void CodePageSource::attachPieces(html::Element &parent, html::Node *reference, std::vector<Piece> pieces)
{
    if (pieces.empty())
        return;
    // A preceding element whose end the parser implied would take in what
    // is written after it: its end tag is written out first.
    html::Node *before = reference ? reference->previousSibling() : parent.lastChild();
    while (before && !before->isElement())
        before = before->previousSibling();
    if (html::Element *open = before ? before->asElement() : nullptr) {
        const auto found = m_spans.find(open);
        if (found != m_spans.end() && found->second.impliedEnd && !open->isVoid()) {
            const QString endTag = QStringLiteral("</") + open->tagName() + u'>';
            const qsizetype at = found->second.contentEnd;
            splice(at, 0, endTag, &parent);
            // Set by hand, because the splice counts only the parent and its ancestors as
            // containers and leaves this element's end where it was.
            found->second.end = at + endTag.size();
            found->second.impliedEnd = false;
        }
    }
    // Where the parser reshaped the parent (an element it made, children
    // out of the code's order) the pieces still go in beside the neighbours
    // that stand in the code, and nothing else is written again.
    const bool regular = m_spans.count(&parent) && childrenInOrder(parent) &&
                         (!reference || (reference->isElement() && m_spans.count(reference)));
    const std::optional<Place> found =
        regular ? std::optional<Place>(placeFor(parent, reference, int(pieces.size())))
                : placeAmongNeighbours(parent, reference);
    if (!found) {
        // Without a place in the text, the tree is changed first and the markup around it is then
        // written out from the tree.
        for (Piece &piece : pieces) {
            html::Node *node = parent.insertBefore(std::move(piece.node), reference);
            indexIDs(*node);
        }
        rewriteFromTree(parent);
        return;
    }
    const Place &place = *found;
    QString text = place.before;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            text += place.between;
        text += pieces[i].text;
    }
    text += place.after;
    // Comes before the new spans are entered, as it would move them too.
    splice(place.at, 0, text, &parent);
    html::Node *ref = place.reference;
    if (place.split) {
        const QString data = place.split->data();
        place.split->setData(data.left(place.splitAt));
        // The second half becomes the reference, so the white space before the end tag stays
        // behind the pieces in the tree as in the code.
        ref = parent.insertBefore(std::make_unique<html::Text>(data.mid(place.splitAt)), place.split->nextSibling());
    }
    // The tree gets the added white space with normalised breaks, as a parse of the code would
    // give it, while the offsets below count the strings as written, where a CR LF is two
    // characters.
    auto addText = [&](const QString &t) {
        if (!t.isEmpty())
            parent.insertBefore(std::make_unique<html::Text>(normalisedBreaks(t)), ref);
    };
    addText(place.before);
    qsizetype offset = place.at + place.before.size();
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) {
            addText(place.between);
            offset += place.between.size();
        }
        Piece &piece = pieces[i];
        for (auto &[node, span] : piece.spans) {
            // With `at` 100, two characters each in `before` and `between`, and a first piece of
            // 20 characters, the pieces' spans move by 102 and 124.
            shiftSpan(span, offset);
            m_spans.insert_or_assign(node, std::move(span));
        }
        offset += piece.text.size();
        html::Node *node = parent.insertBefore(std::move(piece.node), ref);
        indexIDs(*node);
    }
    addText(place.after);
    // The code read again must give the tree; if not, the tree is read from it.
    if (regular ? &parent != body() && !verifyElement(parent) : !textGivesTree())
        rebuildFromText();
}

// Takes the element out of the text and the tree and returns it as a piece that can be attached
// elsewhere. The page is not read again here, so pointers to other elements stay valid, which
// moveElement and moveElements need.
std::optional<CodePageSource::Piece> CodePageSource::cutElement(html::Element &element)
{
    html::Element *parent = element.parentElement();
    auto found = m_spans.find(&element);
    // Every element with a node id has its place in the code; one without
    // (made by the parser) is not cut.
    if (!parent || found == m_spans.end())
        return std::nullopt;
    // An element the parser closed: its end tag is written out, so its
    // markup stands on its own wherever it goes.
    if (found->second.impliedEnd && !element.isVoid()) {
        const QString endTag = QStringLiteral("</") + element.tagName() + u'>';
        const qsizetype at = found->second.contentEnd;
        splice(at, 0, endTag, parent);
        found->second.end = at + endTag.size();
        found->second.impliedEnd = false;
    }
    // The element before it, if the parser closed it here, keeps its content.
    html::Node *previous = element.previousSibling();
    while (previous && !previous->isElement())
        previous = previous->previousSibling();
    if (html::Element *open = previous ? previous->asElement() : nullptr) {
        const auto p = m_spans.find(open);
        if (p != m_spans.end() && p->second.impliedEnd && !open->isVoid() &&
            p->second.contentEnd >= found->second.start) {
            // A paragraph without an end tag is closed by the div behind it. Once that div is
            // gone, text after it would become part of the paragraph, so the end tag is written
            // first.
            const QString endTag = QStringLiteral("</") + open->tagName() + u'>';
            const qsizetype at = p->second.contentEnd;
            splice(at, 0, endTag, parent);
            p->second.end = at + endTag.size();
            p->second.impliedEnd = false;
        }
    }
    // Read only now, since the end tags written above move the offsets, and copied, since the
    // entry in m_spans is erased before the last use.
    const html::ElementSpan own = found->second;
    Piece piece;
    piece.text = m_text.mid(own.start, own.end - own.start);
    const bool whole = spannedSubtree(element);
    if (whole) {
        auto take = [&](const html::Node *node) {
            html::ElementSpan span = m_spans.at(node);
            // Made relative to the piece: with the element at 120, its own start becomes 0 and an
            // attribute at 125 becomes 5.
            shiftSpan(span, -own.start);
            piece.spans.emplace(node, std::move(span));
        };
        take(&element);
        for (const html::Element *e : html::descendantElements(element))
            take(e);
    }
    // The element's line goes with it when nothing else stands on it.
    qsizetype from = own.start, to = own.end;
    {
        qsizetype lineStart = from;
        while (lineStart > 0 && isInlineSpace(m_text.at(lineStart - 1)))
            --lineStart;
        const bool startsLine =
            lineStart == 0 || m_text.at(lineStart - 1) == u'\n' || m_text.at(lineStart - 1) == u'\r';
        qsizetype lineEnd = to;
        while (lineEnd < m_text.size() && isInlineSpace(m_text.at(lineEnd)))
            ++lineEnd;
        bool endsLine = false;
        // Both tests run in turn, so CR LF, a single CR and a single LF each count as one break.
        // At the end of the text without a break, endsLine stays false and only the element itself
        // is cut.
        if (lineEnd < m_text.size() && m_text.at(lineEnd) == u'\r') {
            ++lineEnd;
            endsLine = true;
        }
        if (lineEnd < m_text.size() && m_text.at(lineEnd) == u'\n') {
            ++lineEnd;
            endsLine = true;
        }
        if (startsLine && endsLine) {
            // An element alone on its line takes indentation and line break along, so no blank
            // line is left. With other code on the line only its own markup goes.
            from = lineStart;
            to = lineEnd;
        }
    }
    // The text nodes around lose what the code loses.
    if (from < own.start) {
        if (html::Text *t = element.previousSibling() ? element.previousSibling()->asText() : nullptr) {
            const qsizetype n = normalisedBreaks(m_text.mid(from, own.start - from)).size();
            t->setData(t->data().left(std::max<qsizetype>(0, t->data().size() - n)));
            if (t->data().isEmpty())
                t->detach();
        }
    }
    if (to > own.end) {
        if (html::Text *t = element.nextSibling() ? element.nextSibling()->asText() : nullptr) {
            // Counted after normalising, as a CR LF is two characters in the code and one in the
            // text node.
            const qsizetype n = normalisedBreaks(m_text.mid(own.end, to - own.end)).size();
            t->setData(t->data().mid(n));
            if (t->data().isEmpty())
                t->detach();
        }
    }
    // Both go through the subtree and must come before the splice, which expects no spans inside
    // the range it removes.
    unindexIDs(element);
    eraseSpans(element);
    piece.node = element.detach();
    splice(from, to - from, QString(), parent);
    if (!whole) {
        // Written out again from the tree, with spans of its own.
        piece.text = untaggedOuterHTML(*piece.node, false);
        piece.spans.clear();
        std::unique_ptr<html::Document> parsed =
            html::parseFragmentWithSpans(piece.text, contextFor(*parent), piece.spans);
        if (parsed && parsed->children().size() == 1) {
            auto holder = std::make_unique<html::Document>(html::NodeType::Fragment);
            // As in piecesFromMarkup, the fragment around the node lets carryIDs reach the top
            // element's id as well. The parsed copy then takes the node's place, since the new
            // spans are keyed by its nodes.
            holder->appendChild(std::move(piece.node));
            if (!carryIDs(*holder, *parsed))
                m_previewStale = true;
            piece.node = parsed->removeChild(parsed->children().front());
        }
    }
    return piece;
}

// Whether the element's markup, read again where it stands, gives the
// elements the tree has.
bool CodePageSource::verifyElement(const html::Element &element) const
{
    const auto found = m_spans.find(&element);
    const html::Element *parent = element.parentElement();
    // An element without a span or parent cannot be read by itself and counts as matching.
    if (found == m_spans.end() || !parent)
        return true;
    const QString text = m_text.mid(found->second.start, found->second.end - found->second.start);
    const std::unique_ptr<html::Document> again = html::parseFragment(text, contextFor(*parent));
    // Markup can break out of its element: a div written inside a paragraph closes it, so reading
    // that paragraph gives several top-level elements in place of one.
    if (!again || again->children().size() != 1)
        return false;
    const std::vector<html::Element *> a = html::descendantElements(*again);
    // The fragment's descendants include the element itself, so it has to lead this list for the
    // two to line up.
    std::vector<const html::Element *> b{&element};
    for (const html::Element *e : html::descendantElements(element))
        b.push_back(e);
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i]->tagName() != b[i]->tagName())
            return false;
    return true;
}

// The nearest element with a span around `changed` written out from the
// tree (its content; only its start tag when that alone changed), then the
// page read again.
void CodePageSource::rewriteFromTree(html::Element &changed, Rewrite what)
{
    html::Element *target = &changed;
    // An element the parser made has no stretch of code to replace, so the nearest ancestor that
    // has one is written out with all its content.
    while (target && !m_spans.count(target))
        target = target->parentElement();
    if (!target) {
        qCWarning(lcCodeSource) << "No element with a place in the code around the edit";
        return;
    }
    const html::ElementSpan span = m_spans.at(target);
    qCInfo(lcCodeSource).noquote() << "Markup the parser repaired written out:" << target->tagName();
    if (what == Rewrite::StartTag && target == &changed && target != body()) {
        // Only its start tag changed: only the start tag is written out.
        QString tag = u'<' + target->tagName();
        for (const html::Attribute &a : target->attributes()) {
            // Editor attributes belong to the tree only and must not get into the page's code.
            if (isEditorAttribute(a.name))
                continue;
            tag += u' ' + a.name + QStringLiteral("=\"") + html::escapeAttributeValue(a.value) + u'"';
        }
        tag += u'>';
        // The text is replaced directly, without splice, because rebuildFromText makes all spans
        // anew.
        m_text.replace(span.start, span.startTagEnd - span.start, tag);
    } else {
        m_text.replace(span.startTagEnd, span.contentEnd - span.startTagEnd, untaggedOuterHTML(*target, true));
    }
    // The tree already holds the edit, so the elements of the new parse can be matched with it and
    // keep their ids.
    rebuildFromText();
}

} // namespace zunds
