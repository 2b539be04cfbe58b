/*
 * Compiles CSS selector text into lists of compounds and tests elements against them. A
 * recursive-descent parser reads the text once from left to right, its methods sharing one
 * position, and Selector::parse hands back either the filled list or the parser's first error.
 * Matching runs the other way: the rightmost compound must fit the element itself, and the
 * compounds to its left are then sought among the ancestors. The query functions walk the tree
 * below a scope in document order and ask the compiled selector about the elements they meet.
 */
#include "model/html/selector.h"

namespace zunds::html {

namespace {

// Holds the text by reference, so the string passed in must outlive the parser. A parse method
// that returns false has had its reason recorded by fail(), and its callers pass the false
// straight up. The output may then be half filled, which is why Selector::parse() throws it away.
class SelectorParser
{
public:
    explicit SelectorParser(const QString &text) : m_text(text) {}

    bool parseList(std::vector<Selector::Complex> &list)
    {
        // At least one complex selector is required before the first comma and after each one, so
        // both an empty text and "a," fail with "empty selector".
        do {
            Selector::Complex complex;
            if (!parseComplex(complex))
                return false;
            list.push_back(std::move(complex));
        } while (take(u','));
        skipSpace();
        // Reached with text left over when parseComplex() stopped at a ")" that no :not( opened,
        // as in "a)".
        return atEnd() || fail(QStringLiteral("unexpected \"%1\"").arg(m_text.mid(m_pos, 1)));
    }

    QString error() const { return m_error; }

private:
    bool atEnd() const { return m_pos >= m_text.size(); }
    // Gives a null character at the end of the text, which equals no selector character and is no
    // name character, so callers can compare without checking the bounds first.
    QChar peek() const { return atEnd() ? QChar() : m_text.at(m_pos); }
    // White space before `c` is consumed even when `c` is not there and the result is false.
    bool take(char16_t c)
    {
        skipSpace();
        if (peek() == c) {
            ++m_pos;
            return true;
        }
        return false;
    }
    // Reports whether anything was skipped, because in parseComplex() the white space may itself
    // be the descendant combinator.
    bool skipSpace()
    {
        const qsizetype start = m_pos;
        while (!atEnd() && peek().isSpace())
            ++m_pos;
        return m_pos > start;
    }
    // Keeps the first message only, and returns false so that a caller can report and leave in one
    // statement.
    bool fail(const QString &message)
    {
        if (m_error.isEmpty())
            m_error = message;
        return false;
    }
    // More lenient than CSS: a digit may start a name, so "#1a" needs no escape.
    static bool isNameChar(QChar c)
    {
        return c.isLetterOrNumber() || c == u'-' || c == u'_' || c.unicode() >= 0x80;
    }
    QString name()
    {
        QString result;
        while (!atEnd()) {
            const QChar c = peek();
            // The character after a backslash is taken literally: "sm\:flex" gives the name
            // "sm:flex". A backslash that ends the text is not consumed and ends the name.
            if (c == u'\\' && m_pos + 1 < m_text.size()) {
                result += m_text.at(m_pos + 1);
                m_pos += 2;
            } else if (isNameChar(c)) {
                result += c;
                ++m_pos;
            } else {
                break;
            }
        }
        return result;
    }
    // A bare value follows the rules of name() and must not be empty; a quoted one may be, as in
    // [alt=""].
    bool value(QString &result)
    {
        skipSpace();
        const QChar quote = peek();
        if (quote != u'"' && quote != u'\'') {
            result = name();
            return !result.isEmpty() || fail(QStringLiteral("missing attribute value"));
        }
        ++m_pos;
        while (!atEnd() && peek() != quote) {
            // Stepping over the backslash makes the next character plain content, so an escaped
            // quote does not close the value.
            if (peek() == u'\\' && m_pos + 1 < m_text.size())
                ++m_pos;
            result += m_text.at(m_pos++);
        }
        if (atEnd())
            return fail(QStringLiteral("unclosed quote"));
        ++m_pos;
        return true;
    }

    // Pushes one combinator flag between each two compounds, so on success childCombinator is one
    // shorter than compounds, as matchesFrom() expects. "ul > li a" gives three compounds and the
    // flags true, false.
    bool parseComplex(Selector::Complex &complex)
    {
        skipSpace();
        for (;;) {
            Selector::Compound compound;
            if (!parseCompound(compound))
                return false;
            complex.compounds.push_back(std::move(compound));
            // White space counts as a combinator only if another compound follows; in "a , b" the
            // space before the comma means nothing.
            const bool spaced = skipSpace();
            if (atEnd() || peek() == u',' || peek() == u')')
                return true;
            const bool child = peek() == u'>';
            if (child) {
                ++m_pos;
                skipSpace();
            } else if (!spaced) {
                // Two compounds may not touch without white space or ">": "a+b" fails here, while
                // "a + b" passes as a descendant and fails in parseCompound() at the "+".
                return fail(QStringLiteral("unexpected \"%1\"").arg(peek()));
            }
            complex.childCombinator.push_back(child);
        }
    }

    // A type or "*" can only come first; classes, ids, attributes and :not() follow in any order
    // and number. It stops without error at the first character it cannot use, leaving the caller
    // to judge it.
    bool parseCompound(Selector::Compound &compound)
    {
        if (peek() == u'*') {
            ++m_pos;
            compound.push_back({Selector::Simple::Type, QStringLiteral("*"), {}, {}});
        } else if (isNameChar(peek())) {
            compound.push_back({Selector::Simple::Type, name().toLower(), {}, {}});
        }
        while (!atEnd()) {
            const QChar c = peek();
            if (c == u'.' || c == u'#') {
                ++m_pos;
                const QString n = name();
                if (n.isEmpty())
                    return fail(QStringLiteral("missing name after \"%1\"").arg(c));
                compound.push_back({c == u'.' ? Selector::Simple::Class : Selector::Simple::Id, n, {}, {}});
            } else if (c == u'[') {
                ++m_pos;
                skipSpace();
                // The kind stays HasAttribute unless an operator follows: [href^="#"] turns into
                // AttributePrefix with the value "#".
                Selector::Simple simple{Selector::Simple::HasAttribute, name().toLower(), {}, {}};
                if (simple.name.isEmpty())
                    return fail(QStringLiteral("missing attribute name"));
                skipSpace();
                if (peek() == u'^' && m_text.mid(m_pos, 2) == u"^=") {
                    m_pos += 2;
                    simple.kind = Selector::Simple::AttributePrefix;
                } else if (peek() == u'=') {
                    ++m_pos;
                    simple.kind = Selector::Simple::AttributeEquals;
                }
                if (simple.kind != Selector::Simple::HasAttribute && !value(simple.value))
                    return false;
                if (!take(u']'))
                    return fail(QStringLiteral("missing \"]\""));
                compound.push_back(std::move(simple));
            } else if (c == u':') {
                // mid() returns a shorter string near the end of the text, so a cut-off ":no" is
                // refused without a bounds check.
                if (m_text.mid(m_pos, 5).toLower() != u":not(")
                    return fail(QStringLiteral("unsupported pseudo-class"));
                m_pos += 5;
                Selector::Simple negation{Selector::Simple::Not, {}, {}, {}};
                do {
                    skipSpace();
                    // Calling parseCompound() again lets :not() nest but admits no combinators: in
                    // ":not(a b)" the "b" is neither a comma nor ")", so the result is a missing
                    // ")" error.
                    Selector::Compound inner;
                    if (!parseCompound(inner))
                        return false;
                    negation.negated.push_back(std::move(inner));
                } while (take(u','));
                if (!take(u')'))
                    return fail(QStringLiteral("missing \")\""));
                compound.push_back(std::move(negation));
            } else {
                break;
            }
        }
        // An empty compound means that nothing usable stood at this position, as between the
        // commas of "a,,b".
        return !compound.empty() || fail(atEnd() ? QStringLiteral("empty selector")
                                                 : QStringLiteral("unexpected \"%1\"").arg(peek()));
    }

    const QString &m_text;
    qsizetype m_pos = 0;
    QString m_error;
};

// An attribute that is present but empty still gives a non-null pointer, which is how HasAttribute
// tells it from a missing one.
const QString *findAttributeIgnoringCase(const Element &element, const QString &name)
{
    for (const Attribute &attribute : element.attributes()) {
        if (attribute.name.compare(name, Qt::CaseInsensitive) == 0)
            return &attribute.value;
    }
    return nullptr;
}

// Declared ahead because matchesSimple() and matchesCompound() call each other for :not().
bool matchesCompound(const Element &element, const Selector::Compound &compound);

bool matchesSimple(const Element &element, const Selector::Simple &simple)
{
    switch (simple.kind) {
    case Selector::Simple::Type:
        // HTML names are lower case already; SVG names keep their case.
        return simple.name == u"*" || element.tagName() == simple.name ||
               (element.elementNamespace() != Namespace::Html &&
                element.tagName().compare(simple.name, Qt::CaseInsensitive) == 0);
    case Selector::Simple::Class:
        return element.hasClass(simple.name);
    case Selector::Simple::Id:
        return element.id() == simple.name;
    case Selector::Simple::HasAttribute:
        return findAttributeIgnoringCase(element, simple.name) != nullptr;
    case Selector::Simple::AttributeEquals: {
        const QString *value = findAttributeIgnoringCase(element, simple.name);
        return value && *value == simple.value;
    }
    case Selector::Simple::AttributePrefix: {
        const QString *value = findAttributeIgnoringCase(element, simple.name);
        // An empty prefix matches nothing, as CSS has it; startsWith() alone would accept every
        // value.
        return value && !simple.value.isEmpty() && value->startsWith(simple.value);
    }
    case Selector::Simple::Not:
        // One matching compound is enough to refuse the element, so :not(.a, .b) asks for neither
        // class.
        for (const Selector::Compound &inner : simple.negated) {
            if (matchesCompound(element, inner))
                return false;
        }
        return true;
    }
    return false;
}

bool matchesCompound(const Element &element, const Selector::Compound &compound)
{
    for (const Selector::Simple &simple : compound) {
        if (!matchesSimple(element, simple))
            return false;
    }
    return true;
}

// Matches compound `index` against `element`, then the compounds to its left
// against its ancestors, trying every ancestor for a descendant combinator.
bool matchesFrom(const Element &element, const Selector::Complex &complex, std::size_t index)
{
    if (!matchesCompound(element, complex.compounds[index]))
        return false;
    if (index == 0)
        return true;
    // Flag index - 1 joins compound index - 1 to this one. For "ul > li a" it is false at index 2
    // and true at index 1.
    if (complex.childCombinator[index - 1]) {
        const Element *parent = element.parentElement();
        return parent && matchesFrom(*parent, complex, index - 1);
    }
    // The nearest fitting ancestor may not do. For "section > div p" with two nested divs, the
    // inner div's parent is a div, and only the outer one sits directly in the section.
    for (const Element *ancestor = element.parentElement(); ancestor; ancestor = ancestor->parentElement()) {
        if (matchesFrom(*ancestor, complex, index - 1))
            return true;
    }
    return false;
}

} // namespace

std::optional<Selector> Selector::parse(const QString &text, QString *error)
{
    SelectorParser parser(text);
    Selector selector;
    if (!parser.parseList(selector.m_list)) {
        // `error` is written on failure only. The two-argument arg() fills both markers in one
        // pass, so a "%2" inside the selector text stays as it is.
        if (error)
            *error = QStringLiteral("Invalid selector \"%1\": %2.").arg(text, parser.error());
        return std::nullopt;
    }
    return selector;
}

bool Selector::matches(const Element &element) const
{
    for (const Complex &complex : m_list) {
        // The subtraction relies on parseComplex() having stored at least one compound. A
        // default-constructed Selector has an empty list and matches nothing.
        if (matchesFrom(element, complex, complex.compounds.size() - 1))
            return true;
    }
    return false;
}

// The scope limits which elements are returned, not where ancestors are sought: "body p" can match
// below a div inside the body.
std::vector<Element *> querySelectorAll(const Node &scope, const Selector &selector)
{
    std::vector<Element *> result;
    for (Node *node = scope.firstChild(); node; node = nextInTree(node, &scope)) {
        Element *element = node->asElement();
        if (element && selector.matches(*element))
            result.push_back(element);
    }
    return result;
}

// Compiles the text on each call; to run one selector over many scopes, parse it once and use the
// overload above.
std::vector<Element *> querySelectorAll(const Node &scope, const QString &selector, QString *error)
{
    const std::optional<Selector> compiled = Selector::parse(selector, error);
    return compiled ? querySelectorAll(scope, *compiled) : std::vector<Element *>();
}

Element *querySelector(const Node &scope, const Selector &selector)
{
    for (Node *node = scope.firstChild(); node; node = nextInTree(node, &scope)) {
        Element *element = node->asElement();
        if (element && selector.matches(*element))
            return element;
    }
    return nullptr;
}

// Null stands for both no match and an invalid selector; only `error` tells them apart.
Element *querySelector(const Node &scope, const QString &selector, QString *error)
{
    const std::optional<Selector> compiled = Selector::parse(selector, error);
    return compiled ? querySelector(scope, *compiled) : nullptr;
}

} // namespace zunds::html
