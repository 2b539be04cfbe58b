/*
 * Turns a node tree back into HTML text, appending to a single output string. The walk uses no
 * recursion: opening parts are written on the way down and end tags on the way back up, so deep
 * nesting costs no call stack. Text nodes, attribute values and the content of raw text elements
 * each have their own escaping rule. The outer and inner forms share the walk and differ in
 * whether the scope's own markup is written.
 */
#include "model/html/serializer.h"

#include <QSet>

namespace zunds::html {

namespace {

constexpr char16_t kNoBreakSpace = 0x00A0;

// The namespace counts: a style or script inside SVG is parsed as ordinary markup, so its text
// must be escaped. Text without a parent is escaped too.
bool isRawTextParent(const Node *parent)
{
    static const QSet<QString> kRaw = {"style",   "script",   "xmp",      "iframe",
                                       "noembed", "noframes", "plaintext"};
    const Element *element = parent ? parent->asElement() : nullptr;
    return element && element->elementNamespace() == Namespace::Html && kRaw.contains(element->tagName());
}

// `run` marks the first character not yet written, so unchanged stretches are copied in one go.
// For the text "a<b" this appends "a", then "&lt;", and the call after the loop adds "b".
void appendEscaped(QString &out, const QString &text, bool attributeMode)
{
    const QChar *begin = text.constData();
    const QChar *end = begin + text.size();
    const QChar *run = begin;
    for (const QChar *p = begin; p != end; ++p) {
        const char16_t c = p->unicode();
        const char *replacement = nullptr;
        if (c == u'&')
            replacement = "&amp;";
        else if (c == kNoBreakSpace)
            replacement = "&nbsp;";
        else if (attributeMode && c == u'"')
            replacement = "&quot;";
        else if (!attributeMode && c == u'<')
            replacement = "&lt;";
        else if (!attributeMode && c == u'>')
            replacement = "&gt;";
        if (!replacement)
            continue;
        out.append(run, p - run);
        out.append(QLatin1String(replacement));
        run = p + 1;
    }
    out.append(run, end - run);
}

void appendStartTag(const Element &element, QString &out)
{
    out += u'<';
    out += element.tagName();
    for (const Attribute &attribute : element.attributes()) {
        out += u' ';
        out += attribute.name;
        out += QLatin1String("=\"");
        appendEscaped(out, attribute.value, true);
        out += u'"';
    }
    out += u'>';
    // The parser drops one line feed right after these start tags; write it
    // back so that text starting with a line feed survives a round trip.
    if (element.elementNamespace() == Namespace::Html &&
        (element.tagName() == u"pre" || element.tagName() == u"textarea" ||
         element.tagName() == u"listing")) {
        // A pre whose text is a line feed and "x" is thus written with two line feeds, of which
        // the parser drops the first.
        const Text *first = element.firstChild() ? element.firstChild()->asText() : nullptr;
        if (first && first->data().startsWith(u'\n'))
            out += u'\n';
    }
}

// Does nothing for nodes without an end tag, so the walk can call it on whatever node it leaves.
void appendEndTag(const Node &node, QString &out)
{
    const Element *element = node.asElement();
    if (!element || element->isVoid())
        return;
    out += QLatin1String("</");
    out += element->tagName();
    out += u'>';
}

// Writes the opening part of a node; returns whether its children follow.
bool appendOpening(const Node &node, QString &out)
{
    switch (node.type()) {
    case NodeType::Element: {
        const Element &element = *node.asElement();
        appendStartTag(element, out);
        return !element.isVoid();
    }
    case NodeType::Text:
        if (isRawTextParent(node.parent()))
            out += node.asText()->data();
        else
            appendEscaped(out, node.asText()->data(), false);
        return false;
    case NodeType::Comment:
        out += QLatin1String("<!--");
        out += node.asComment()->data();
        out += QLatin1String("-->");
        return false;
    case NodeType::Document:
    case NodeType::Fragment:
        // Nothing is written for these here; the doctype comes from appendDoctype().
        return true;
    }
    return false;
}

void appendDoctype(const Node &node, QString &out)
{
    // This check must come before the static_cast, which is valid for a Document only.
    if (node.type() != NodeType::Document)
        return;
    const auto &document = static_cast<const Document &>(node);
    if (document.hasDoctype()) {
        out += QLatin1String("<!DOCTYPE ");
        out += document.doctypeName;
        out += u'>';
    }
}

// Serialises the children of `scope` (and `scope` itself when `withSelf`)
// without recursion: the end tags are written when the walk climbs back.
void serialize(const Node &scope, QString &out, bool withSelf)
{
    if (withSelf) {
        appendDoctype(scope, out);
        // False means that the scope is a void element, text or comment and is already complete.
        if (!appendOpening(scope, out))
            return;
    } else if (scope.asElement() && scope.asElement()->isVoid()) {
        return;
    } else {
        appendDoctype(scope, out);
    }
    const Node *node = scope.firstChild();
    while (node) {
        // appendOpening() has to run first, since it writes the node. An element without children
        // falls through and gets its end tag at once, as in "<p></p>".
        if (appendOpening(*node, out) && node->firstChild()) {
            node = node->firstChild();
            continue;
        }
        appendEndTag(*node, out);
        // Climb until a node has a next sibling, closing elements on the way.
        while (node != &scope && !node->nextSibling()) {
            node = node->parent();
            // The climb may end at the scope, whose own end tag belongs to the outer form only and
            // is written after the loop.
            if (node != &scope)
                appendEndTag(*node, out);
        }
        // Back at the scope the walk is over; following its siblings would leave the requested
        // subtree.
        node = node == &scope ? nullptr : node->nextSibling();
    }
    if (withSelf)
        appendEndTag(scope, out);
}

} // namespace

// Adds to what `out` already holds, so several nodes can be written into one string.
void appendOuterHTML(const Node &node, QString &out)
{
    serialize(node, out, true);
}

void appendInnerHTML(const Node &node, QString &out)
{
    serialize(node, out, false);
}

QString outerHTML(const Node &node)
{
    QString out;
    appendOuterHTML(node, out);
    return out;
}

QString innerHTML(const Node &node)
{
    QString out;
    appendInnerHTML(node, out);
    return out;
}

// Leaves "<" and ">" alone, as attribute mode does: "a<b & c" becomes "a<b &amp; c".
QString escapeAttributeValue(const QString &value)
{
    QString out;
    appendEscaped(out, value, true);
    return out;
}

} // namespace zunds::html
