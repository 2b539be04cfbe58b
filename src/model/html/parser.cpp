/*
 * Parses HTML text with gumbo and copies the result into the tree of dom.h. The public parse
 * functions share parseInto, which checks the nesting depth, runs gumbo, copies the nodes and
 * returns null with an error text when the depth is refused. When spans are wanted, an observer
 * called during the copy records where an element's tags, attributes and content lie in the
 * source, as UTF-16 offsets. Gumbo's nodes point into the UTF-8 buffer, so buffer and gumbo output
 * must both live until the copy is finished.
 */
#include "model/html/parser.h"
#include "model/html/sourcepositions.h"

#include <QHash>
#include <QLoggingCategory>

#include <gumbo.h>

#include <cstring>
#include <functional>
#include <optional>

Q_LOGGING_CATEGORY(lcHtmlParser, "zunds.html.parser")

namespace zunds::html {

namespace {

// Shared tag-name strings, one per gumbo tag, so that copying a tree does not
// allocate a name per element.
const QString &knownTagName(GumboTag tag)
{
    // Built on the first call and indexed by the enum's number. The loop stops before
    // GUMBO_TAG_UNKNOWN, so callers have to rule that tag out first.
    static const std::vector<QString> names = [] {
        std::vector<QString> all;
        for (int t = 0; t < GUMBO_TAG_UNKNOWN; ++t)
            all.push_back(QString::fromLatin1(gumbo_normalized_tagname(GumboTag(t))));
        return all;
    }();
    return names[tag];
}

// Takes the shared name where gumbo knows the tag. Unknown tags and SVG elements need the source
// text instead, because the enum holds neither a custom name nor the mixed case of SVG.
QString elementName(const GumboElement &element)
{
    if (element.tag != GUMBO_TAG_UNKNOWN && element.tag_namespace != GUMBO_NAMESPACE_SVG)
        return knownTagName(element.tag);
    GumboStringPiece piece = element.original_tag;
    gumbo_tag_from_original_text(&piece);
    if (element.tag_namespace == GUMBO_NAMESPACE_SVG) {
        if (const char *svgName = gumbo_normalize_svg_tagname(&piece))
            return QString::fromLatin1(svgName);
    }
    if (piece.length == 0 && element.tag != GUMBO_TAG_UNKNOWN)
        return knownTagName(element.tag);
    return QString::fromUtf8(piece.data, qsizetype(piece.length)).toLower();
}

// Attribute names repeat endlessly (class, id, href...): share one string
// per name instead of allocating one per attribute.
QString internedName(const char *utf8)
{
    thread_local QHash<QByteArray, QString> names;
    // Borrows the caller's bytes, so a lookup that hits copies no key. The insert below makes a
    // deep copy, because these bytes go away with gumbo's tree.
    const QByteArray key = QByteArray::fromRawData(utf8, qsizetype(std::strlen(utf8)));
    const auto found = names.constFind(key);
    if (found != names.constEnd())
        return *found;
    // Keeps invented names from growing the table without end: it holds at most 4097 entries, then
    // starts afresh. Strings handed out earlier stay valid, as QString shares its data by
    // reference count.
    if (names.size() > 4096)
        names.clear();
    const QString name = QString::fromUtf8(key);
    names.insert(QByteArray(key.constData(), key.size()), name);
    return name;
}

// Gumbo strips the prefix from the foreign attributes it recognises and reports a namespace
// instead, so the prefix is put back: "href" in the XLink namespace becomes "xlink:href". A plain
// "xmlns" is already whole.
QString attributeName(const GumboAttribute &attribute)
{
    const QString name = internedName(attribute.name);
    switch (attribute.attr_namespace) {
    case GUMBO_ATTR_NAMESPACE_XLINK:
        return QStringLiteral("xlink:") + name;
    case GUMBO_ATTR_NAMESPACE_XML:
        return QStringLiteral("xml:") + name;
    case GUMBO_ATTR_NAMESPACE_XMLNS:
        return name == u"xmlns" ? name : QStringLiteral("xmlns:") + name;
    default:
        return name;
    }
}

Namespace elementNamespace(GumboNamespaceEnum ns)
{
    switch (ns) {
    case GUMBO_NAMESPACE_SVG:
        return Namespace::Svg;
    case GUMBO_NAMESPACE_MATHML:
        return Namespace::MathMl;
    default:
        return Namespace::Html;
    }
}

// Copies one node without its children. Template elements are treated as ordinary elements, and
// text, CDATA and whitespace nodes all become Text, so that distinction is lost in our tree.
std::unique_ptr<Node> copyShallow(const GumboNode &node)
{
    switch (node.type) {
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
        const GumboElement &source = node.v.element;
        auto element = std::make_unique<Element>(elementName(source), elementNamespace(source.tag_namespace));
        element->reserveAttributes(source.attributes.length);
        for (unsigned i = 0; i < source.attributes.length; ++i) {
            const auto *attribute = static_cast<const GumboAttribute *>(source.attributes.data[i]);
            element->appendAttribute(attributeName(*attribute), QString::fromUtf8(attribute->value));
        }
        return element;
    }
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_CDATA:
    case GUMBO_NODE_WHITESPACE:
        return std::make_unique<Text>(QString::fromUtf8(node.v.text.text));
    case GUMBO_NODE_COMMENT:
        return std::make_unique<Comment>(QString::fromUtf8(node.v.text.text));
    case GUMBO_NODE_DOCUMENT:
        break;
    }
    return nullptr;
}

const GumboVector *childrenOf(const GumboNode &node)
{
    switch (node.type) {
    case GUMBO_NODE_DOCUMENT:
        return &node.v.document.children;
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE:
        return &node.v.element.children;
    default:
        return nullptr;
    }
}

// Called for each copied node with its gumbo source (the span recorder).
using CopyObserver = std::function<void(const GumboNode &source, Node &copy)>;

// Copies the children of `source` below `target`, iteratively. Fails (false)
// when the copy would be deeper than `maxDepth`, a backstop for trees the
// pre-scan underestimated.
bool copyChildren(const GumboNode &source, Node &target, int maxDepth, const CopyObserver &observe = {})
{
    // One source node whose children still have to be copied below `target`. `depth` is 0 for the
    // starting node, whose children are therefore at depth 1.
    struct Pending
    {
        const GumboNode *source;
        Node *target;
        int depth;
    };
    std::vector<Pending> pending{{&source, &target, 0}};
    while (!pending.empty()) {
        // Taken by value, since the entry is popped at once. Last in, first out means the observer
        // does not see nodes in document order; the tree is still right because one node's
        // children are appended together.
        const Pending item = pending.back();
        pending.pop_back();
        const GumboVector *children = childrenOf(*item.source);
        if (!children || children->length == 0)
            continue;
        // Tested after the check for children, so a childless node may sit at `maxDepth` itself.
        // With a limit of 2, grandchildren of the source are copied but any children of theirs
        // make the call fail, leaving a partial copy.
        if (item.depth >= maxDepth)
            return false;
        for (unsigned i = 0; i < children->length; ++i) {
            const auto *child = static_cast<const GumboNode *>(children->data[i]);
            Node *copy = item.target->appendChild(copyShallow(*child));
            if (copy && observe)
                observe(*child, *copy);
            if (copy && copy->isElement())
                pending.push_back({child, copy, item.depth + 1});
        }
    }
    return true;
}

// Frees gumbo's output on every way out of the scope. The options are kept beside it because they
// carry the deallocator that gumbo_destroy_output has to use.
struct GumboParse
{
    GumboOptions options = kGumboDefaultOptions;
    GumboOutput *output = nullptr;
    ~GumboParse()
    {
        if (output)
            gumbo_destroy_output(&options, output);
    }
};

// Elements the parser adds on its own (html, body, tbody...) and the few
// nestings the pre-scan cannot foresee: the copy refuses only beyond this.
constexpr int kCopyDepthSlack = 16;

void reportTooDeep(int maxDepth, QString *error)
{
    const QString message = nestingTooDeepMessage(maxDepth);
    qCWarning(lcHtmlParser).noquote() << message;
    if (error)
        *error = message;
}

// Runs on the text before gumbo does, so an over-deep input costs no parse. True means refused,
// with the error already reported; an estimate equal to the limit passes.
bool refuseIfTooDeep(const QByteArray &utf8, int maxDepth, QString *error)
{
    if (estimateNestingDepth(utf8, maxDepth) <= maxDepth)
        return false;
    reportTooDeep(maxDepth, error);
    return true;
}

} // namespace

QString nestingTooDeepMessage(int maxDepth)
{
    return QStringLiteral("The markup is nested more than %1 levels deep, so it was left unchanged.")
        .arg(maxDepth);
}

namespace {

// UTF-16 offsets of byte offsets into the UTF-8 text the parser read.
class OffsetMap
{
public:
    OffsetMap(const QByteArray &utf8, qsizetype shift) : m_shift(shift)
    {
        // Pure ASCII: byte and UTF-16 offsets agree.
        bool ascii = true;
        for (char c : utf8)
            if (static_cast<unsigned char>(c) >= 0x80) {
                ascii = false;
                break;
            }
        if (ascii)
            return;
        // One entry more than there are bytes, so the offset just past the end can be looked up
        // too. For "éa", bytes C3 A9 61, the table is 0, 1, 1, 2: the letter a at byte 2 sits at
        // unit 1.
        m_utf16.resize(size_t(utf8.size()) + 1);
        qsizetype units = 0;
        for (qsizetype i = 0; i < utf8.size(); ++i) {
            m_utf16[size_t(i)] = units;
            const auto c = static_cast<unsigned char>(utf8.at(i));
            if ((c & 0xC0) != 0x80)
                units += c >= 0xF0 ? 2 : 1; // a four-byte sequence is a surrogate pair
        }
        m_utf16[size_t(utf8.size())] = units;
    }
    qsizetype at(size_t byte) const
    {
        if (m_utf16.empty())
            return qsizetype(byte) + m_shift;
        return m_utf16[std::min(byte, m_utf16.size() - 1)] + m_shift;
    }

private:
    std::vector<qsizetype> m_utf16;
    qsizetype m_shift;
};

bool isTagSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The element's span, when its start tag is in the text as written.
std::optional<ElementSpan> elementSpan(const GumboNode &node, const Element &copy, const char *base, size_t size,
                                       const OffsetMap &map)
{
    const GumboElement &e = node.v.element;
    constexpr unsigned kMadeByParser = GUMBO_INSERTION_BY_PARSER | GUMBO_INSERTION_RECONSTRUCTED_FORMATTING_ELEMENT |
                                       GUMBO_INSERTION_ADOPTION_AGENCY_CLONED | GUMBO_INSERTION_FROM_IMAGE |
                                       GUMBO_INSERTION_FROM_ISINDEX | GUMBO_INSERTION_CONVERTED_FROM_END_TAG;
    // Elements gumbo made up, cloned or converted have no start tag of their own in the text. The
    // pointer checks make sure the tag lies inside the buffer before offsets are taken from it.
    if ((node.parse_flags & kMadeByParser) || e.original_tag.length < 2 || !e.original_tag.data ||
        e.original_tag.data < base || e.original_tag.data + e.original_tag.length > base + size ||
        e.original_tag.data[0] != '<')
        return std::nullopt;
    const size_t start = size_t(e.original_tag.data - base);
    const size_t tagEnd = start + e.original_tag.length;
    size_t nameEnd = start + 1;
    while (nameEnd < tagEnd && !isTagSpace(base[nameEnd]) && base[nameEnd] != '/' && base[nameEnd] != '>')
        ++nameEnd;
    // For a p element with class="a" and the text x, written without extra spaces at the start of
    // the source: start 0, nameEnd 2, startTagEnd 13, contentEnd 14 and end 18.
    ElementSpan span;
    span.start = map.at(start);
    span.nameEnd = map.at(nameEnd);
    span.startTagEnd = map.at(tagEnd);
    if (copy.isVoid()) {
        span.contentEnd = span.end = span.startTagEnd;
    } else {
        const size_t endPos = e.end_pos.offset;
        // An end before the start tag's end or past the text gives no usable content range, so the
        // element gets no span at all.
        if (endPos < tagEnd || endPos > size)
            return std::nullopt;
        // The end tag the parser noted may be an ancestor's that closed this one too.
        bool own = false;
        if (e.original_end_tag.length > 2 && e.original_end_tag.data == base + endPos) {
            const QByteArray name = copy.tagName().toLower().toUtf8();
            const char *p = e.original_end_tag.data + 2;
            const size_t available = e.original_end_tag.length - 2;
            // The name has to match whole: the end tag of body does not count for a b element, as
            // "o" is no delimiter. For a p closed by its div's end tag, impliedEnd is set and end
            // stays at contentEnd.
            own = available >= size_t(name.size()) && qstrnicmp(p, name.constData(), size_t(name.size())) == 0 &&
                  (available == size_t(name.size()) || isTagSpace(p[name.size()]) || p[name.size()] == '>' ||
                   p[name.size()] == '/');
        }
        span.contentEnd = map.at(endPos);
        span.impliedEnd = !own;
        span.end = own ? map.at(endPos + e.original_end_tag.length) : span.contentEnd;
    }
    // Attributes, and whether the tag holds anything besides them.
    size_t cursor = nameEnd;
    // A slash counts as a space, so a self-closing slash does not make the tag irregular.
    auto onlySpaces = [base](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i)
            if (!isTagSpace(base[i]) && base[i] != '/')
                return false;
        return true;
    };
    // Positions come from the original texts' places in the source (the
    // parser's own end positions are not always right).
    auto inSource = [base, size](const GumboStringPiece &piece) {
        return piece.data && piece.data >= base && piece.data + piece.length <= base + size;
    };
    for (unsigned i = 0; i < e.attributes.length; ++i) {
        const auto *a = static_cast<const GumboAttribute *>(e.attributes.data[i]);
        if (!inSource(a->original_name) || a->original_name.length == 0) {
            span.startTagIrregular = true;
            continue;
        }
        const size_t nameStart = size_t(a->original_name.data - base);
        if (nameStart < cursor || nameStart >= tagEnd) {
            span.startTagIrregular = true;
            continue;
        }
        AttributeSpan attribute;
        attribute.name = attributeName(*a);
        attribute.start = map.at(nameStart);
        size_t attributeEnd = nameStart + a->original_name.length;
        // A piece that is empty or points back at the name means there was no value. An empty
        // quoted value still counts, because its piece includes the two quotes.
        const bool hasValue = inSource(a->original_value) && a->original_value.length > 0 &&
                              a->original_value.data > a->original_name.data + a->original_name.length - 1 &&
                              a->original_value.data != a->original_name.data;
        if (hasValue) {
            const size_t valueStart = size_t(a->original_value.data - base);
            attributeEnd = valueStart + a->original_value.length;
            attribute.hasValue = true;
            const char first = a->original_value.data[0];
            const bool quoted = (first == '"' || first == '\'') && a->original_value.length >= 2 &&
                                a->original_value.data[a->original_value.length - 1] == first;
            attribute.quote = quoted ? char16_t(first) : 0;
            // The value's span leaves the quotes out while the attribute's includes them:
            // class="a" at offset 3 has its value from 10 to 11 and ends at 12.
            attribute.valueStart = map.at(valueStart + (quoted ? 1 : 0));
            attribute.valueEnd = map.at(attributeEnd - (quoted ? 1 : 0));
        }
        if (!onlySpaces(cursor, nameStart) || attributeEnd > tagEnd)
            span.startTagIrregular = true;
        attribute.end = map.at(attributeEnd);
        cursor = std::max(cursor, attributeEnd);
        span.attributes.push_back(std::move(attribute));
    }
    // The closing bracket is left out of the check. Gumbo drops a repeated attribute, so with a=1
    // a=2 the second one is found here as leftover text and marks the tag.
    if (!onlySpaces(cursor, tagEnd - 1))
        span.startTagIrregular = true;
    return span;
}

// Parses `html` (a document, or a fragment in `context`), copying the tree
// into our DOM and, with `spans`, noting each element's span.
std::unique_ptr<Document> parseInto(const QString &html, std::optional<GumboTag> context, SourceSpans *spans,
                                    QString *error, int maxDepth)
{
    // Browsers skip a byte-order mark; the parser would read it as text.
    // (Only span readers skip it: other callers keep what they always got.)
    const bool bom = spans && !html.isEmpty() && html.at(0) == QChar(0xFEFF);
    const QByteArray utf8 = bom ? QStringView(html).mid(1).toUtf8() : html.toUtf8();
    if (refuseIfTooDeep(utf8, maxDepth, error))
        return nullptr;
    GumboParse parse;
    parse.options.max_errors = 0; // errors are not reported; do not collect them
    if (context) {
        parse.options.fragment_context = *context;
        parse.options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    }
    parse.output = gumbo_parse_with_options(&parse.options, utf8.constData(), size_t(utf8.size()));
    auto document = std::make_unique<Document>(context ? NodeType::Fragment : NodeType::Document);
    if (!context) {
        const GumboDocument &source = parse.output->document->v.document;
        if (source.has_doctype) {
            document->doctypeName = QString::fromUtf8(source.name);
            document->doctypePublicId = QString::fromUtf8(source.public_identifier);
            document->doctypeSystemId = QString::fromUtf8(source.system_identifier);
        }
    }
    CopyObserver observe;
    std::optional<OffsetMap> map;
    if (spans) {
        // The skipped mark was one UTF-16 unit, so a shift of 1 makes the offsets fit `html` as
        // the caller passed it.
        map.emplace(utf8, bom ? 1 : 0);
        observe = [spans, &utf8, &map](const GumboNode &source, Node &copy) {
            const Element *element = copy.asElement();
            if (!element)
                return;
            // Keyed by the address of the copied element, so an entry is of use only while the
            // returned document keeps that element.
            if (auto span = elementSpan(source, *element, utf8.constData(), size_t(utf8.size()), *map))
                spans->emplace(element, std::move(*span));
        };
    }
    // In fragment mode the parsed nodes are the children of gumbo's html root.
    const GumboNode &top = context ? *parse.output->root : *parse.output->document;
    // The slack leaves room for what the estimate cannot count: with a limit of 100 the copy fails
    // beyond 116, though the message still names 100.
    if (!copyChildren(top, *document, maxDepth + kCopyDepthSlack, observe)) {
        reportTooDeep(maxDepth, error);
        // The entries point to elements of the copy that is about to be destroyed.
        if (spans)
            spans->clear();
        return nullptr;
    }
    return document;
}

// Resolves the element a fragment is to be parsed in. A tag gumbo has no number for yields no
// context and fills `error`.
std::optional<GumboTag> fragmentContext(const QString &contextTag, QString *error)
{
    const QByteArray tagName = contextTag.toLower().toLatin1();
    const GumboTag context = gumbo_tag_enum(tagName.constData());
    if (context == GUMBO_TAG_UNKNOWN) {
        if (error)
            *error = QStringLiteral("\"%1\" is not an element markup can be parsed into.").arg(contextTag);
        return std::nullopt;
    }
    return context;
}

} // namespace

// Exact, case-sensitive match on the recorded names. Null can also mean that the attribute is in
// the tag but got no span.
const AttributeSpan *ElementSpan::attribute(QStringView name) const
{
    for (const AttributeSpan &a : attributes)
        if (a.name == name)
            return &a;
    return nullptr;
}

std::unique_ptr<Document> parseDocument(const QString &html, QString *error, int maxDepth)
{
    return parseInto(html, std::nullopt, nullptr, error, maxDepth);
}

std::unique_ptr<Document> parseFragment(const QString &html, const QString &contextTag, QString *error,
                                        int maxDepth)
{
    const std::optional<GumboTag> context = fragmentContext(contextTag, error);
    return context ? parseInto(html, context, nullptr, error, maxDepth) : nullptr;
}

std::unique_ptr<Document> parseDocumentWithSpans(const QString &html, SourceSpans &spans, QString *error,
                                                 int maxDepth)
{
    // Clearing first means a failed parse cannot leave entries for elements of an earlier
    // document.
    spans.clear();
    return parseInto(html, std::nullopt, &spans, error, maxDepth);
}

std::unique_ptr<Document> parseFragmentWithSpans(const QString &html, const QString &contextTag, SourceSpans &spans,
                                                 QString *error, int maxDepth)
{
    // Cleared before the context is resolved, so an unknown tag also leaves the table empty.
    spans.clear();
    const std::optional<GumboTag> context = fragmentContext(contextTag, error);
    return context ? parseInto(html, context, &spans, error, maxDepth) : nullptr;
}

} // namespace zunds::html
