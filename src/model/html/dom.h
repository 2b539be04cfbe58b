#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A small mutable HTML document model. The parser fills it from gumbo's
// read-only tree; storage tidying, class renaming, the page importer and code
// pages edit it and serialise it back. Every walk over it is iterative, so a
// deep tree cannot overflow the stack (not even when it is destroyed).
namespace zunds::html {

enum class NodeType
{
    Document,
    Fragment,
    Element,
    Text,
    Comment
};

// The namespace an element was parsed in. Foreign (SVG, MathML) elements keep
// their case-adjusted names and are never void.
enum class Namespace
{
    Html,
    Svg,
    MathMl
};

class Element;
class Text;
class Comment;

// Base of every node. A node in a tree is owned by its parent; a detached node
// is owned by the std::unique_ptr that holds it.
class Node
{
public:
    virtual ~Node();
    Node(const Node &) = delete;
    Node &operator=(const Node &) = delete;

    NodeType type() const { return m_type; }
    bool isElement() const { return m_type == NodeType::Element; }
    bool isText() const { return m_type == NodeType::Text; }
    bool isComment() const { return m_type == NodeType::Comment; }
    bool isContainer() const { return m_type == NodeType::Document || m_type == NodeType::Fragment; }

    // Null when the node is of another type.
    inline Element *asElement();
    inline const Element *asElement() const;
    inline Text *asText();
    inline const Text *asText() const;
    inline Comment *asComment();
    inline const Comment *asComment() const;

    Node *parent() const { return m_parent; }
    Element *parentElement() const;
    Node *firstChild() const { return m_firstChild; }
    Node *lastChild() const { return m_lastChild; }
    Node *nextSibling() const { return m_next; }
    Node *previousSibling() const { return m_previous; }
    bool hasChildren() const { return m_firstChild != nullptr; }

    // Snapshots of the child lists, safe to hold while the tree changes.
    std::vector<Node *> childNodes() const;
    std::vector<Element *> children() const;

    // Tree edits. The child must be detached; `reference` must be a child of
    // this node or null (append).
    Node *appendChild(std::unique_ptr<Node> child);
    Node *insertBefore(std::unique_ptr<Node> child, Node *reference);
    std::unique_ptr<Node> removeChild(Node *child);
    // Detaches this node from its parent and hands over its ownership; null
    // when the node has no parent.
    std::unique_ptr<Node> detach();
    // Deletes every child.
    void removeAllChildren();
    // Moves every child of `other` to the end of this node's children.
    void appendChildrenOf(Node &other);

    // A deep copy, detached.
    std::unique_ptr<Node> clone() const;

    // The concatenated text of every text node below (comments excluded).
    QString textContent() const;
    // Number of ancestors up to the top of the tree.
    int depth() const;

protected:
    explicit Node(NodeType type) : m_type(type) {}
    // The node itself without children.
    virtual std::unique_ptr<Node> shallowClone() const = 0;

private:
    void deleteChildren();

    NodeType m_type;
    Node *m_parent = nullptr;
    Node *m_firstChild = nullptr;
    Node *m_lastChild = nullptr;
    Node *m_next = nullptr;
    Node *m_previous = nullptr;
};

// The next node after `node` in document order, staying inside `scope`
// (exclusive); null at the end. With `skipChildren` the subtree of `node` is
// stepped over.
Node *nextInTree(const Node *node, const Node *scope, bool skipChildren = false);

// Every element below `scope` in document order (not `scope` itself).
std::vector<Element *> descendantElements(const Node &scope);

struct Attribute
{
    QString name;
    QString value;
};

class Element : public Node
{
public:
    explicit Element(QString tagName, Namespace ns = Namespace::Html);

    // Lower case for HTML elements; SVG names keep their case (linearGradient).
    const QString &tagName() const { return m_tagName; }
    Namespace elementNamespace() const { return m_namespace; }
    // An HTML element that never has content or an end tag (br, img, ...).
    bool isVoid() const;

    // Attributes in source order. Names are lower case for parsed HTML.
    const std::vector<Attribute> &attributes() const { return m_attributes; }
    bool hasAttribute(QStringView name) const;
    const QString *findAttribute(QStringView name) const;
    // The value, or an empty text when the attribute is missing.
    QString attribute(QStringView name) const;
    // Replaces the value in place, or appends the attribute.
    void setAttribute(const QString &name, const QString &value);
    // Appends without looking for an attribute of the same name (the parser
    // hands over each name once).
    void appendAttribute(QString name, QString value)
    {
        m_attributes.push_back({std::move(name), std::move(value)});
    }
    void reserveAttributes(std::size_t count) { m_attributes.reserve(count); }
    bool removeAttribute(QStringView name);
    template <typename Predicate> int removeAttributesIf(Predicate predicate)
    {
        const auto before = m_attributes.size();
        std::erase_if(m_attributes, [&](const Attribute &a) { return predicate(a.name); });
        return int(before - m_attributes.size());
    }

    QString id() const { return attribute(u"id"); }
    // The class attribute split on ASCII white space, empty parts dropped.
    QStringList classList() const;
    bool hasClass(QStringView name) const;
    void addClass(const QString &name);
    void removeClass(QStringView name);
    // Writes the list joined by single spaces; an empty list removes the attribute.
    void setClassList(const QStringList &classes);

protected:
    std::unique_ptr<Node> shallowClone() const override;

private:
    QString m_tagName;
    Namespace m_namespace;
    std::vector<Attribute> m_attributes;
};

class Text : public Node
{
public:
    explicit Text(QString data = {}) : Node(NodeType::Text), m_data(std::move(data)) {}
    const QString &data() const { return m_data; }
    void setData(const QString &data) { m_data = data; }

protected:
    std::unique_ptr<Node> shallowClone() const override;

private:
    QString m_data;
};

class Comment : public Node
{
public:
    explicit Comment(QString data = {}) : Node(NodeType::Comment), m_data(std::move(data)) {}
    const QString &data() const { return m_data; }
    void setData(const QString &data) { m_data = data; }

protected:
    std::unique_ptr<Node> shallowClone() const override;

private:
    QString m_data;
};

// The top of a parsed document, or the container of a parsed fragment.
class Document : public Node
{
public:
    explicit Document(NodeType type = NodeType::Document);

    // The document type declaration; empty name when the source had none.
    QString doctypeName;
    QString doctypePublicId;
    QString doctypeSystemId;
    bool hasDoctype() const { return !doctypeName.isEmpty(); }

    Element *documentElement() const;
    Element *head() const;
    Element *body() const;

protected:
    std::unique_ptr<Node> shallowClone() const override;
};

inline Element *Node::asElement()
{
    return isElement() ? static_cast<Element *>(this) : nullptr;
}
inline const Element *Node::asElement() const
{
    return isElement() ? static_cast<const Element *>(this) : nullptr;
}
inline Text *Node::asText()
{
    return isText() ? static_cast<Text *>(this) : nullptr;
}
inline const Text *Node::asText() const
{
    return isText() ? static_cast<const Text *>(this) : nullptr;
}
inline Comment *Node::asComment()
{
    return isComment() ? static_cast<Comment *>(this) : nullptr;
}
inline const Comment *Node::asComment() const
{
    return isComment() ? static_cast<const Comment *>(this) : nullptr;
}

} // namespace zunds::html
