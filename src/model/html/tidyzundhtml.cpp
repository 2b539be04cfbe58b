// Cleaning one section's markup for use outside the editor: components the
// editor draws as placeholders get their real markup, editor-only elements,
// attributes and classes go, and Bootstrap 4 class names follow Bootstrap 5.
#include "model/html/componentmarkup.h"
#include "model/html/parser.h"
#include "model/html/selector.h"
#include "model/html/serializer.h"
#include "model/html/storagetidy.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace zunds {

using html::Element;
using html::Node;

namespace {

// Built on the first call and shared from then on. Names match whole and case-sensitively, so
// "a-btn" goes while "a-btn-large" stays.
const QSet<QString> &editorOnlyClasses()
{
    static const QSet<QString> classes = {
        "zundsapp-currentActiveObject", "l-zund", "a-btn", "footer-link", "zund-link", "zund-button"};
    return classes;
}

// Attribute names compared as whole strings with the names the parser stored. The two
// "-template-gen" entries are the renamed forms that tidyHTMLForTemplateStorage produces, so
// markup taken from a page template loses them here.
const QSet<QString> &editorOnlyAttributes()
{
    static const QSet<QString> attributes = {"currentimagepath",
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
    return attributes;
}

// Bootstrap 4 class names and their Bootstrap 5 replacements.
const QHash<QString, QString> &bootstrap5ClassMap()
{
    // The lambda fills the map once, on first use; afterwards it is only read.
    static const QHash<QString, QString> map = [] {
        // A replacement may be several classes in one text, as "d-block w-100" for "a-block", so
        // cleanElement splits the value again. No replacement is itself a key, which means
        // cleaning markup a second time renames nothing further.
        QHash<QString, QString> m = {{"a-block", "d-block w-100"},
                                     {"btn-block", "w-100"},
                                     {"btn-d", "btn-secondary"},
                                     {"embed-responsive", "ratio"},
                                     {"embed-responsive-16by9", "ratio-16x9"},
                                     {"embed-responsive-4by3", "ratio-4x3"},
                                     {"embed-responsive-4by4", "ratio-4x4"},
                                     {"embed-responsive-9by16", "ratio-9x16"},
                                     {"no-gutters", "g-0"},
                                     {"float-left", "float-start"},
                                     {"float-right", "float-end"},
                                     {"text-left", "text-start"},
                                     {"text-right", "text-end"},
                                     {"ml-auto", "ms-auto"},
                                     {"mr-auto", "me-auto"}};
        // Six sizes for four prefixes, 24 entries: for n = 3, "ml-3" becomes "ms-3" and "pr-3"
        // becomes "pe-3".
        for (int n = 0; n <= 5; ++n) {
            const QString size = QString::number(n);
            m.insert("ml-" + size, "ms-" + size);
            m.insert("mr-" + size, "me-" + size);
            m.insert("pl-" + size, "ps-" + size);
            m.insert("pr-" + size, "pe-" + size);
        }
        // Sixteen more entries, four for each breakpoint: "md" turns "float-md-left" into
        // "float-md-start".
        for (const char *breakpoint : {"sm", "md", "lg", "xl"}) {
            const QString b = QLatin1String(breakpoint);
            m.insert("float-" + b + "-left", "float-" + b + "-start");
            m.insert("float-" + b + "-right", "float-" + b + "-end");
            m.insert("text-" + b + "-left", "text-" + b + "-start");
            m.insert("text-" + b + "-right", "text-" + b + "-end");
        }
        return m;
    }();
    return map;
}

// Splits on white space and line breaks, dropping empty parts.
template <typename Callback> void forEachWord(QStringView text, Callback callback)
{
    // Holds the index where the current word began, or -1 between words.
    qsizetype start = -1;
    // Runs one step past the last character so that a word touching the end is closed too: in " a
    // bc" the word "bc" starts at 3 and is passed on at i = 5. The size test must stay first in
    // the condition below, since it keeps at() within range.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool space = i == text.size() || text.at(i).isSpace();
        if (space && start >= 0) {
            callback(text.mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
}

// The substring test is a cheap filter that spares most elements the split. The split then demands
// a whole class name: "empty-column-2" passes the first test and fails the second.
bool holdsEmptyColumnClass(const Element &element)
{
    const QString *classes = element.findAttribute(u"class");
    return classes && classes->contains(u"empty-column") && classes->split(u' ').contains(u"empty-column");
}

// A view as a QString key without copying the characters.
QString lookupKey(QStringView view)
{
    // The key borrows the view's characters, so it may serve for a lookup only and must not be
    // stored or outlive the text behind the view.
    return QString::fromRawData(view.data(), view.size());
}

// Drops editor attributes first, then rewrites the class list if anything in it has to change.
// Only attributes are touched, so the caller's place in the tree stays valid.
void cleanElement(Element &element, bool bootstrap5)
{
    const QSet<QString> &attributes = editorOnlyAttributes();
    for (const html::Attribute &attribute : element.attributes()) {
        if (attributes.contains(attribute.name)) {
            // One call removes all the listed attributes, so the first hit is enough. The loop has
            // to stop right after it, because the list being walked has just been changed.
            element.removeAttributesIf([&](const QString &name) { return attributes.contains(name); });
            break;
        }
    }
    const QString *classAttribute = element.findAttribute(u"class");
    if (!classAttribute || classAttribute->isEmpty())
        return;
    const QSet<QString> &editorClasses = editorOnlyClasses();
    const QHash<QString, QString> &classMap = bootstrap5ClassMap();
    // Most class lists need no change: find out without building anything.
    std::vector<QStringView> seen;
    bool unchanged = true;
    bool separatorsPlain = true;
    qsizetype words = 0;
    // A list needs rebuilding if it holds an editor class, a class to rename or a repeated name.
    // The callback cannot end the walk, so it returns early once one of these is found.
    forEachWord(*classAttribute, [&](QStringView name) {
        ++words;
        if (!unchanged)
            return;
        const QString key = lookupKey(name);
        if (editorClasses.contains(key) || (bootstrap5 && classMap.contains(key)) ||
            std::find(seen.begin(), seen.end(), name) != seen.end())
            unchanged = false;
        seen.push_back(name);
    });
    // Computes the length the list would have with single spaces between names. For "btn  x" with
    // two spaces that is 1 + 3 + 1 = 5 against a real size of 6, so the list is rewritten. A list
    // of nothing but spaces gives -1 and is rewritten as an empty one.
    if (unchanged) {
        // Still rewrite lists whose separators are not single spaces.
        qsizetype length = words - 1;
        for (QStringView name : seen)
            length += name.size();
        // Equal length alone would also accept a single tab or line feed between two names, hence
        // the second test for white space other than a plain space.
        separatorsPlain = length == classAttribute->size() &&
                          std::none_of(classAttribute->cbegin(), classAttribute->cend(),
                                       [](QChar c) { return c.isSpace() && c != u' '; });
        if (separatorsPlain)
            return;
    }
    QStringList classes;
    // Renamed names pass through the same filter as the others, which keeps the result free of
    // duplicates, in order of first appearance: "btn-block a-block" becomes "w-100 d-block",
    // because the second "w-100" is skipped.
    auto add = [&](QStringView name) {
        if (!name.isEmpty() && !editorClasses.contains(lookupKey(name)) && !classes.contains(name))
            classes.append(name.toString());
    };
    forEachWord(*classAttribute, [&](QStringView name) {
        // Without Bootstrap 5 this is the end iterator, so the name goes to `add` as it stands.
        const auto renamed = bootstrap5 ? classMap.constFind(lookupKey(name)) : classMap.constEnd();
        if (renamed != classMap.constEnd())
            forEachWord(*renamed, add);
        else
            add(name);
    });
    // The names were copied out of the old attribute text, so replacing that text here does not
    // disturb them.
    element.setClassList(classes);
}

// One component rule for the length of a single walk. The parsed markup serves as a pattern: its
// nodes are cloned for each match and stay in place for the next one. Owning the document makes
// the struct movable but not copyable.
struct Replacement
{
    html::Selector selector;
    QString (*markup)();
    std::unique_ptr<html::Document> parsed; // made when first needed
};

// Keeps the order of the table, which matters because cleanSubtree takes the first selector that
// matches. An entry whose selector does not parse is left out without a message.
std::vector<Replacement> compiledReplacements()
{
    std::vector<Replacement> result;
    for (const ComponentReplacement &entry : componentReplacements()) {
        if (std::optional<html::Selector> selector = html::Selector::parse(entry.selector))
            result.push_back({std::move(*selector), entry.markup, nullptr});
    }
    return result;
}

// Puts copies of the replacement's nodes before `element` and takes `element`
// out; returns the first node put in, or null when there is nothing to insert.
Node *replaceElement(Element &element, Replacement &replacement)
{
    // Parsed on the first match and kept for later ones. Empty markup leaves this null, so the
    // next match asks markup() again.
    if (!replacement.parsed) {
        const QString markup = replacement.markup();
        if (!markup.isEmpty())
            replacement.parsed =
                html::parseDocument(QStringLiteral("<body>") + markup + QStringLiteral("</body>"));
        if (!replacement.parsed)
            return nullptr;
    }
    const Element *body = replacement.parsed->body();
    // Everything is checked before the tree is touched: a null return from here leaves `element`
    // where it was.
    Node *parent = element.parent();
    if (!body || !body->firstChild() || !parent)
        return nullptr;
    Node *first = nullptr;
    // Each copy goes directly before `element`, so the copies end up in the order of the pattern.
    for (Node *child = body->firstChild(); child; child = child->nextSibling()) {
        Node *copy = parent->insertBefore(child->clone(), &element);
        if (!first)
            first = copy;
    }
    // Detached last because it is the insertion point for all the copies.
    element.detach();
    return first;
}

// One walk below the root does the work of the separate steps: editor
// components are replaced by their published markup, elements of class
// "empty-column" are removed with their content, and every other element is
// cleaned. Matching happens in document order, so a component inside a
// replaced or removed element is never looked at: it would be dropped with
// its ancestor anyway. Inserted markup is cleaned but not matched again.
void cleanSubtree(Element &root, bool bootstrap5)
{
    // Compiled for each call; the parsed patterns live until the walk ends.
    std::vector<Replacement> replacements = compiledReplacements();
    const Node *insertedEnd = nullptr; // the node after the markup last inserted
    bool inInserted = false;
    // Starts below the root, so the root itself can be neither replaced nor removed; tidyZundHTML
    // cleans it separately.
    Node *node = root.firstChild();
    while (node) {
        // Tested before matching, so the first node after the inserted markup is itself matched
        // again.
        if (node == insertedEnd)
            inInserted = false;
        Element *element = node->asElement();
        if (!element) {
            node = html::nextInTree(node, &root);
            continue;
        }
        // Inserted markup may match the very selector that brought it in; matching it again could
        // go on without end.
        if (!inInserted) {
            Replacement *match = nullptr;
            for (Replacement &replacement : replacements) {
                if (replacement.selector.matches(*element)) {
                    match = &replacement;
                    break;
                }
            }
            if (match) {
                // Both positions are read while `element` is still linked into the tree; after the
                // replacement it could no longer lead to them.
                Node *after = element->nextSibling();
                Node *next = html::nextInTree(node, &root, true);
                Node *first = replaceElement(*element, *match);
                if (first) {
                    inInserted = true;
                    // If the component was the last child, the end mark is the next node further
                    // up the tree. If there is none either, the mark is null and the flag stays
                    // set until the walk ends.
                    insertedEnd = after ? after : next;
                    // Goes back to the first inserted node so that the new markup is cleaned as
                    // well, including the "empty-column" check.
                    node = first;
                } else {
                    node = next;
                }
                continue;
            }
        }
        if (holdsEmptyColumnClass(*element)) {
            // The successor outside this subtree has to be found before detaching, for the same
            // reason as above.
            Node *next = html::nextInTree(node, &root, true);
            element->detach();
            node = next;
            continue;
        }
        cleanElement(*element, bootstrap5);
        node = html::nextInTree(node, &root);
    }
}

} // namespace

QString tidyZundHTML(const QString &markup, const QString &framework, QString *error)
{
    if (markup.isEmpty())
        return QString();
    QString parseError;
    // The wrapper makes the fragment the content of a body element, which is where the root is
    // looked up and the fallback text is taken from.
    const std::unique_ptr<html::Document> document =
        html::parseDocument(QStringLiteral("<body>") + markup + QStringLiteral("</body>"), &parseError);
    if (!document) {
        if (error)
            *error = parseError;
        return markup;
    }
    const Element *body = document->body();
    if (!body)
        return QString();
    Element *root = html::querySelector(*body, QStringLiteral(".zund"));
    // Without a section root no cleaning takes place; the text has only been through the parser
    // and serializer.
    if (!root)
        return html::innerHTML(*body);

    // A substring test, so a longer framework name that contains "bootstrap5" counts too, unlike
    // in bsFrameworkAttribute.
    const bool bootstrap5 = framework.contains(u"bootstrap5");
    cleanElement(*root, bootstrap5);
    cleanSubtree(*root, bootstrap5);
    // Only the root is written out, so anything that stood beside it in the markup is dropped.
    return html::outerHTML(*root);
}

} // namespace zunds
