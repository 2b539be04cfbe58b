#include "model/html/parser.h"

#include <QHash>
#include <QLoggingCategory>

#include <gumbo.h>

#include <cstring>

Q_LOGGING_CATEGORY(lcHtmlParser, "zunds.html.parser")

namespace zunds::html {

namespace {

// Shared tag-name strings, one per gumbo tag, so that copying a tree does not
// allocate a name per element.
const QString &knownTagName(GumboTag tag)
{
    static const std::vector<QString> names = [] {
        std::vector<QString> all;
        for (int t = 0; t < GUMBO_TAG_UNKNOWN; ++t)
            all.push_back(QString::fromLatin1(gumbo_normalized_tagname(GumboTag(t))));
        return all;
    }();
    return names[tag];
}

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
    const QByteArray key = QByteArray::fromRawData(utf8, qsizetype(std::strlen(utf8)));
    const auto found = names.constFind(key);
    if (found != names.constEnd())
        return *found;
    if (names.size() > 4096)
        names.clear();
    const QString name = QString::fromUtf8(key);
    names.insert(QByteArray(key.constData(), key.size()), name);
    return name;
}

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

// Copies the children of `source` below `target`, iteratively. Fails (false)
// when the copy would be deeper than `maxDepth`, a backstop for trees the
// pre-scan underestimated.
bool copyChildren(const GumboNode &source, Node &target, int maxDepth)
{
    struct Pending
    {
        const GumboNode *source;
        Node *target;
        int depth;
    };
    std::vector<Pending> pending{{&source, &target, 0}};
    while (!pending.empty()) {
        const Pending item = pending.back();
        pending.pop_back();
        const GumboVector *children = childrenOf(*item.source);
        if (!children || children->length == 0)
            continue;
        if (item.depth >= maxDepth)
            return false;
        for (unsigned i = 0; i < children->length; ++i) {
            const auto *child = static_cast<const GumboNode *>(children->data[i]);
            Node *copy = item.target->appendChild(copyShallow(*child));
            if (copy && copy->isElement())
                pending.push_back({child, copy, item.depth + 1});
        }
    }
    return true;
}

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

std::unique_ptr<Document> parseDocument(const QString &html, QString *error, int maxDepth)
{
    const QByteArray utf8 = html.toUtf8();
    if (refuseIfTooDeep(utf8, maxDepth, error))
        return nullptr;
    GumboParse parse;
    parse.options.max_errors = 0; // errors are not reported; do not collect them
    parse.output = gumbo_parse_with_options(&parse.options, utf8.constData(), size_t(utf8.size()));
    auto document = std::make_unique<Document>();
    const GumboDocument &source = parse.output->document->v.document;
    if (source.has_doctype) {
        document->doctypeName = QString::fromUtf8(source.name);
        document->doctypePublicId = QString::fromUtf8(source.public_identifier);
        document->doctypeSystemId = QString::fromUtf8(source.system_identifier);
    }
    if (!copyChildren(*parse.output->document, *document, maxDepth + kCopyDepthSlack)) {
        reportTooDeep(maxDepth, error);
        return nullptr;
    }
    return document;
}

std::unique_ptr<Document> parseFragment(const QString &html, const QString &contextTag, QString *error,
                                        int maxDepth)
{
    const QByteArray tagName = contextTag.toLower().toLatin1();
    const GumboTag context = gumbo_tag_enum(tagName.constData());
    if (context == GUMBO_TAG_UNKNOWN) {
        if (error)
            *error = QStringLiteral("\"%1\" is not an element markup can be parsed into.").arg(contextTag);
        return nullptr;
    }
    const QByteArray utf8 = html.toUtf8();
    if (refuseIfTooDeep(utf8, maxDepth, error))
        return nullptr;
    GumboParse parse;
    parse.options.max_errors = 0;
    parse.options.fragment_context = context;
    parse.options.fragment_namespace = GUMBO_NAMESPACE_HTML;
    parse.output = gumbo_parse_with_options(&parse.options, utf8.constData(), size_t(utf8.size()));
    auto fragment = std::make_unique<Document>(NodeType::Fragment);
    // In fragment mode the parsed nodes are the children of gumbo's html root.
    if (!copyChildren(*parse.output->root, *fragment, maxDepth + kCopyDepthSlack)) {
        reportTooDeep(maxDepth, error);
        return nullptr;
    }
    return fragment;
}

} // namespace zunds::html
