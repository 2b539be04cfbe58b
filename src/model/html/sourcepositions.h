#pragma once

#include "model/html/parser.h"

#include <QString>

#include <unordered_map>
#include <vector>

namespace zunds::html {

// Where an element's markup stands in the text it was parsed from, in UTF-16
// offsets into that text. Kept for the elements whose start tag is in the
// text as the parser read it; elements the parser made, moved or copied on
// its own (an implied tbody, a reopened formatting element) have none.
struct AttributeSpan
{
    QString name;        // as the element has it (lower case for HTML)
    qsizetype start = 0; // the first character of the name
    qsizetype end = 0;   // after the value (and its closing quote), or after the name
    char16_t quote = 0;  // '"', '\'' or 0 for a bare value or none
    bool hasValue = false;
    qsizetype valueStart = 0; // the value's first character, inside the quotes
    qsizetype valueEnd = 0;
};

struct ElementSpan
{
    qsizetype start = 0;       // the start tag's '<'
    qsizetype nameEnd = 0;     // after the tag name
    qsizetype startTagEnd = 0; // after the start tag's '>'
    qsizetype contentEnd = 0;  // where the content ends: the end tag, or where the parser closed it
    qsizetype end = 0;         // after the end tag (contentEnd when it was implied)
    bool impliedEnd = false;   // the text has no end tag of this element
    // The start tag holds something the element does not show (a repeated
    // attribute the parser dropped): rewrite the whole tag rather than one
    // attribute.
    bool startTagIrregular = false;
    std::vector<AttributeSpan> attributes;

    const AttributeSpan *attribute(QStringView name) const;
};

using SourceSpans = std::unordered_map<const Node *, ElementSpan>;

// parseDocument and parseFragment that also note each element's span. A
// byte-order mark at the start is skipped as browsers skip it (the offsets
// still count it).
std::unique_ptr<Document> parseDocumentWithSpans(const QString &html, SourceSpans &spans,
                                                 QString *error = nullptr, int maxDepth = kMaxNestingDepth);
std::unique_ptr<Document> parseFragmentWithSpans(const QString &html, const QString &contextTag,
                                                 SourceSpans &spans, QString *error = nullptr,
                                                 int maxDepth = kMaxNestingDepth);

} // namespace zunds::html
