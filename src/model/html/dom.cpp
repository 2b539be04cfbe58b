/*
 * Implements the node tree that holds parsed markup: linking, traversal, copying, and attribute
 * and class access. A parent owns its children through plain sibling pointers, while ownership
 * crosses the interface as unique_ptr: insertBefore releases the pointer into the tree and
 * removeChild wraps it again. Other insertions and moves go through those two, which keep the
 * parent, sibling and first/last links in agreement. Deleting, cloning and walking use loops
 * instead of recursion, so a deeply nested tree does not exhaust the call stack.
 */
#include "model/html/dom.h"

#include <QSet>

namespace zunds::html {

namespace {

// A no-break space is not among these separators, so it stays part of a class name.
bool isAsciiSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

} // namespace

// Deletes every child and its subtree without recursion: a node's children
// are moved onto a work list before the node itself is deleted.
void Node::deleteChildren()
{
    std::vector<Node *> pending;
    for (Node *child = m_firstChild; child; child = child->m_next)
        pending.push_back(child);
    m_firstChild = m_lastChild = nullptr;
    while (!pending.empty()) {
        Node *node = pending.back();
        pending.pop_back();
        for (Node *child = node->m_firstChild; child; child = child->m_next)
            pending.push_back(child);
        // Must come before the delete: the node's destructor calls deleteChildren again, and with
        // the links cleared it finds nothing, so destructors do not nest with the depth of the
        // tree.
        node->m_firstChild = node->m_lastChild = nullptr;
        delete node;
    }
}

Node::~Node()
{
    deleteChildren();
}

Element *Node::parentElement() const
{
    return m_parent ? m_parent->asElement() : nullptr;
}

std::vector<Node *> Node::childNodes() const
{
    // A snapshot of non-owning pointers, so a caller can move or detach children while looping
    // over it.
    std::vector<Node *> result;
    for (Node *child = m_firstChild; child; child = child->m_next)
        result.push_back(child);
    return result;
}

std::vector<Element *> Node::children() const
{
    std::vector<Element *> result;
    for (Node *child = m_firstChild; child; child = child->m_next) {
        if (Element *element = child->asElement())
            result.push_back(element);
    }
    return result;
}

Node *Node::appendChild(std::unique_ptr<Node> child)
{
    return insertBefore(std::move(child), nullptr);
}

Node *Node::insertBefore(std::unique_ptr<Node> child, Node *reference)
{
    // A child that still has a parent has to be detached first, and the reference must be a child
    // of this node. On refusal the by-value parameter keeps ownership, so the child is not handed
    // back to the caller.
    if (!child || child->m_parent || (reference && reference->m_parent != this))
        return nullptr;
    Node *node = child.release();
    node->m_parent = this;
    node->m_next = reference;
    // With children A and C and reference C, a new B gets A as previous and C as next. A null
    // reference takes the last child as previous, which makes this an append.
    node->m_previous = reference ? reference->m_previous : m_lastChild;
    if (node->m_previous)
        node->m_previous->m_next = node;
    else
        m_firstChild = node;
    if (reference)
        reference->m_previous = node;
    else
        m_lastChild = node;
    return node;
}

std::unique_ptr<Node> Node::removeChild(Node *child)
{
    if (!child || child->m_parent != this)
        return nullptr;
    if (child->m_previous)
        child->m_previous->m_next = child->m_next;
    else
        m_firstChild = child->m_next;
    if (child->m_next)
        child->m_next->m_previous = child->m_previous;
    else
        m_lastChild = child->m_previous;
    // With its links cleared, the node passes the parent check in insertBefore and can be inserted
    // again. A caller that drops the returned pointer deletes the node and its subtree.
    child->m_parent = child->m_next = child->m_previous = nullptr;
    return std::unique_ptr<Node>(child);
}

std::unique_ptr<Node> Node::detach()
{
    return m_parent ? m_parent->removeChild(this) : nullptr;
}

void Node::removeAllChildren()
{
    deleteChildren();
}

void Node::appendChildrenOf(Node &other)
{
    // Each removal makes the next sibling the first child, so the order is kept and the loop ends
    // once the other node is empty.
    while (Node *child = other.firstChild())
        appendChild(other.removeChild(child));
}

std::unique_ptr<Node> Node::clone() const
{
    std::unique_ptr<Node> top = shallowClone();
    // Pairs of (source parent, copy parent) still to fill.
    std::vector<std::pair<const Node *, Node *>> pending{{this, top.get()}};
    while (!pending.empty()) {
        auto [source, copy] = pending.back();
        pending.pop_back();
        for (const Node *child = source->m_firstChild; child; child = child->m_next) {
            Node *childCopy = copy->appendChild(child->shallowClone());
            // Only nodes with children are queued. The order in which pairs are taken does not
            // matter, because each pair fills its own parent from first child to last.
            if (child->m_firstChild)
                pending.emplace_back(child, childCopy);
        }
    }
    return top;
}

QString Node::textContent() const
{
    QString result;
    for (const Node *node = this; node; node = nextInTree(node, this)) {
        if (const Text *text = node->asText())
            result += text->data();
    }
    return result;
}

int Node::depth() const
{
    int depth = 0;
    for (const Node *node = m_parent; node; node = node->m_parent)
        ++depth;
    return depth;
}

// Steps in document order: first child, else the next sibling of the node or of its nearest
// ancestor that has one. The climb stops at scope, so the walk never leaves that subtree. In a div
// holding p, with one text, and em, the text leads up to p and on to em, and em leads to null.
// With skipChildren the node's own subtree is passed over.
Node *nextInTree(const Node *node, const Node *scope, bool skipChildren)
{
    if (!skipChildren && node->firstChild())
        return node->firstChild();
    for (; node && node != scope; node = node->parent()) {
        if (node->nextSibling())
            return node->nextSibling();
    }
    return nullptr;
}

std::vector<Element *> descendantElements(const Node &scope)
{
    std::vector<Element *> result;
    // Starting at the first child keeps the scope itself out of the result.
    for (Node *node = scope.firstChild(); node; node = nextInTree(node, &scope)) {
        if (Element *element = node->asElement())
            result.push_back(element);
    }
    return result;
}

// --- Element ---

Element::Element(QString tagName, Namespace ns)
    : Node(NodeType::Element), m_tagName(std::move(tagName)), m_namespace(ns)
{
}

bool Element::isVoid() const
{
    static const QSet<QString> kVoid = {"area",  "base",  "basefont", "bgsound", "br",    "col",
                                        "embed", "frame", "hr",       "img",     "input", "keygen",
                                        "link",  "meta",  "param",    "source",  "track", "wbr"};
    // Elements in other namespaces can share these names and still have children, so the namespace
    // is tested too.
    return m_namespace == Namespace::Html && kVoid.contains(m_tagName);
}

// The pointer leads into the attribute list and holds only until that list changes. Null means
// absent, which differs from present but empty.
const QString *Element::findAttribute(QStringView name) const
{
    for (const Attribute &a : m_attributes) {
        if (a.name == name)
            return &a.value;
    }
    return nullptr;
}

bool Element::hasAttribute(QStringView name) const
{
    return findAttribute(name) != nullptr;
}

QString Element::attribute(QStringView name) const
{
    const QString *value = findAttribute(name);
    return value ? *value : QString();
}

void Element::setAttribute(const QString &name, const QString &value)
{
    for (Attribute &a : m_attributes) {
        if (a.name == name) {
            a.value = value;
            return;
        }
    }
    m_attributes.push_back({name, value});
}

bool Element::removeAttribute(QStringView name)
{
    return removeAttributesIf([&](const QString &n) { return n == name; }) > 0;
}

QStringList Element::classList() const
{
    QStringList result;
    const QString *value = findAttribute(u"class");
    if (!value)
        return result;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= value->size(); ++i) {
        // Running one step past the end closes a last name with no space after it. For " a  bc",
        // start is 1 and then 4, and "bc" is added at i = 6.
        const bool space = i == value->size() || isAsciiSpace(value->at(i));
        if (space && start >= 0) {
            result.append(value->mid(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return result;
}

bool Element::hasClass(QStringView name) const
{
    const QString *value = findAttribute(u"class");
    if (!value || name.isEmpty())
        return false;
    // A name containing a space could otherwise match across two neighbouring classes.
    for (QChar c : name) {
        if (isAsciiSpace(c))
            return false;
    }
    // Scans in place: selector matching asks this of every element.
    const qsizetype size = value->size();
    // Looking for "nav" in "navbar nav", the hit at 0 fails because "b" follows, and the hit at 7
    // passes: a space precedes it and the value ends there.
    for (qsizetype at = value->indexOf(name); at >= 0; at = value->indexOf(name, at + 1)) {
        const qsizetype end = at + name.size();
        if ((at == 0 || isAsciiSpace(value->at(at - 1))) && (end == size || isAsciiSpace(value->at(end))))
            return true;
    }
    return false;
}

void Element::addClass(const QString &name)
{
    QStringList classes = classList();
    // When the class is already there, the attribute keeps its original text; otherwise it is
    // rewritten with single spaces.
    if (!classes.contains(name)) {
        classes.append(name);
        setClassList(classes);
    }
}

void Element::removeClass(QStringView name)
{
    QStringList classes = classList();
    // Removes repeated occurrences too.
    if (classes.removeAll(name.toString()) > 0)
        setClassList(classes);
}

void Element::setClassList(const QStringList &classes)
{
    if (classes.isEmpty())
        removeAttribute(u"class");
    else
        setAttribute(QStringLiteral("class"), classes.join(u' '));
}

std::unique_ptr<Node> Element::shallowClone() const
{
    auto copy = std::make_unique<Element>(m_tagName, m_namespace);
    copy->m_attributes = m_attributes;
    return copy;
}

std::unique_ptr<Node> Text::shallowClone() const
{
    return std::make_unique<Text>(m_data);
}

std::unique_ptr<Node> Comment::shallowClone() const
{
    return std::make_unique<Comment>(m_data);
}

// --- Document ---

Document::Document(NodeType type) : Node(type == NodeType::Fragment ? NodeType::Fragment : NodeType::Document)
{
}

Element *Document::documentElement() const
{
    for (Node *child = firstChild(); child; child = child->nextSibling()) {
        if (Element *element = child->asElement())
            return element;
    }
    return nullptr;
}

// Looks at direct children only, and accepts a null parent so that head() and body() return null
// for a document without a root element.
static Element *childNamed(const Element *parent, QStringView name)
{
    if (!parent)
        return nullptr;
    for (Node *child = parent->firstChild(); child; child = child->nextSibling()) {
        Element *element = child->asElement();
        if (element && element->tagName() == name)
            return element;
    }
    return nullptr;
}

Element *Document::head() const
{
    return childNamed(documentElement(), u"head");
}
Element *Document::body() const
{
    return childNamed(documentElement(), u"body");
}

std::unique_ptr<Node> Document::shallowClone() const
{
    auto copy = std::make_unique<Document>(type());
    copy->doctypeName = doctypeName;
    copy->doctypePublicId = doctypePublicId;
    copy->doctypeSystemId = doctypeSystemId;
    return copy;
}

} // namespace zunds::html
