#pragma once

#include "model/html/dom.h"

#include <QString>

#include <optional>
#include <vector>

namespace zunds::html {

// A compiled CSS selector list. Supported: type and universal selectors,
// .class, #id, [attr], [attr="v"], [attr^="v"] (values quoted or bare),
// :not(...) with a list of compound selectors, the descendant (white space)
// and child (>) combinators, and lists separated by commas. Type and attribute
// names match without regard to case; values, classes and ids match exactly.
class Selector
{
public:
    // Null, with `error` set, when the text is not a selector this supports.
    static std::optional<Selector> parse(const QString &text, QString *error = nullptr);

    bool matches(const Element &element) const;

    struct Simple
    {
        enum Kind
        {
            Type,
            Class,
            Id,
            HasAttribute,
            AttributeEquals,
            AttributePrefix,
            Not
        };
        Kind kind;
        QString name;
        QString value;
        std::vector<std::vector<Simple>> negated; // for Not: a list of compounds
    };
    using Compound = std::vector<Simple>;
    struct Complex
    {
        std::vector<Compound> compounds;   // left to right
        std::vector<bool> childCombinator; // between compound i and i+1
    };

private:
    std::vector<Complex> m_list;
};

// Every element below `scope` (not `scope` itself) that matches, in document
// order. An invalid selector matches nothing and sets `error`.
std::vector<Element *> querySelectorAll(const Node &scope, const Selector &selector);
std::vector<Element *> querySelectorAll(const Node &scope, const QString &selector, QString *error = nullptr);
// The first such element, or null.
Element *querySelector(const Node &scope, const Selector &selector);
Element *querySelector(const Node &scope, const QString &selector, QString *error = nullptr);

} // namespace zunds::html
