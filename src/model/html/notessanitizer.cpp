/*
 * Parses the markup into a fragment, edits that tree in a single walk in document order and
 * serialises what is left. The two tag sets decide an element's fate: removed with its content,
 * kept without its attributes, or, when it is in neither set, replaced by its children. Text nodes
 * pass through unchanged.
 */
#include "model/html/notessanitizer.h"

#include "model/html/parser.h"
#include "model/html/serializer.h"

#include <QSet>
#include <QUrl>

namespace zunds::html {

namespace {

const QSet<QString> &keptElements()
{
    static const QSet<QString> kept = {
        QStringLiteral("p"),      QStringLiteral("br"),     QStringLiteral("b"),    QStringLiteral("strong"),
        QStringLiteral("i"),      QStringLiteral("em"),     QStringLiteral("u"),    QStringLiteral("s"),
        QStringLiteral("small"),  QStringLiteral("sub"),    QStringLiteral("sup"),  QStringLiteral("span"),
        QStringLiteral("div"),    QStringLiteral("ul"),     QStringLiteral("ol"),   QStringLiteral("li"),
        QStringLiteral("a"),      QStringLiteral("h1"),     QStringLiteral("h2"),   QStringLiteral("h3"),
        QStringLiteral("h4"),     QStringLiteral("h5"),     QStringLiteral("h6"),   QStringLiteral("blockquote"),
        QStringLiteral("code"),   QStringLiteral("pre"),    QStringLiteral("hr"),   QStringLiteral("dl"),
        QStringLiteral("dt"),     QStringLiteral("dd"),     QStringLiteral("mark"), QStringLiteral("del"),
        QStringLiteral("ins"),    QStringLiteral("kbd"),
    };
    return kept;
}

// Elements whose content is no text to read.
const QSet<QString> &droppedWithContent()
{
    static const QSet<QString> dropped = {
        QStringLiteral("script"),   QStringLiteral("style"),    QStringLiteral("iframe"),  QStringLiteral("frame"),
        QStringLiteral("frameset"), QStringLiteral("object"),   QStringLiteral("embed"),   QStringLiteral("applet"),
        QStringLiteral("noscript"), QStringLiteral("template"), QStringLiteral("form"),    QStringLiteral("input"),
        QStringLiteral("button"),   QStringLiteral("select"),   QStringLiteral("textarea"), QStringLiteral("link"),
        QStringLiteral("meta"),     QStringLiteral("base"),     QStringLiteral("title"),   QStringLiteral("head"),
        QStringLiteral("img"),      QStringLiteral("video"),    QStringLiteral("audio"),   QStringLiteral("source"),
        QStringLiteral("picture"),  QStringLiteral("canvas"),   QStringLiteral("svg"),     QStringLiteral("math"),
        QStringLiteral("portal"),   QStringLiteral("dialog"),
    };
    return dropped;
}

// A link target the popover may show: an absolute web or mail address.
bool isSafeLink(const QString &href)
{
    // Judges the address without spaces and control characters, which a browser may skip: "java",
    // a tab and "script:x" are read together as javascript and refused. The caller stores the
    // trimmed original, not this copy.
    QString compact;
    for (const QChar c : href) {
        if (c.unicode() > 0x20 && c.unicode() != 0x7f)
            compact.append(c);
    }
    // A relative address has an empty scheme, so it fails the test below.
    const QUrl url(compact, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http") ||
                             scheme == QLatin1String("mailto"));
}

} // namespace

QString sanitizeUpdateNotes(const QString &html)
{
    QString error;
    auto fragment = parseFragment(html, QStringLiteral("div"), &error);
    // Null here means the nesting was too deep, since div is a known context.
    if (!fragment)
        return html.toHtmlEscaped();
    Node *node = fragment->firstChild();
    while (node) {
        if (node->isComment()) {
            // The successor has to be found first: the result of detach is dropped, which destroys
            // the node and its links.
            Node *next = nextInTree(node, fragment.get(), true);
            node->detach();
            node = next;
            continue;
        }
        Element *element = node->asElement();
        if (!element) {
            node = nextInTree(node, fragment.get());
            continue;
        }
        const QString tag = element->tagName().toLower();
        // Foreign elements go whole even when a kept HTML element shares their name, such as the a
        // of SVG.
        if (element->elementNamespace() != Namespace::Html || droppedWithContent().contains(tag)) {
            Node *next = nextInTree(node, fragment.get(), true);
            node->detach();
            node = next;
            continue;
        }
        if (!keptElements().contains(tag)) {
            // The element gives way to its content, which is looked at next.
            Node *parent = node->parent();
            Node *first = node->firstChild();
            // Moving the children one by one before this fixed sibling keeps their order; a null
            // sibling, for a last child, appends them.
            Node *after = node->nextSibling();
            for (Node *child : node->childNodes())
                parent->insertBefore(node->removeChild(child), after);
            // Resuming at the first moved child has the moved nodes checked too. Without children
            // the walk goes on after the element, which must still be attached for that.
            Node *next = first ? first : nextInTree(node, fragment.get(), true);
            node->detach();
            node = next;
            continue;
        }
        const QString href = element->attribute(u"href");
        const QString title = element->attribute(u"title");
        // Clears all attributes; the copies above let href and title be put back, on links alone.
        // A link with a refused address stays, without href.
        element->removeAttributesIf([](const QString &) { return true; });
        if (tag == QLatin1String("a")) {
            if (isSafeLink(href))
                element->setAttribute(QStringLiteral("href"), href.trimmed());
            if (!title.isEmpty())
                element->setAttribute(QStringLiteral("title"), title);
        }
        node = nextInTree(node, fragment.get());
    }
    return innerHTML(*fragment);
}

} // namespace zunds::html
