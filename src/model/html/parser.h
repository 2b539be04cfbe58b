#pragma once

#include "model/html/dom.h"

#include <QByteArrayView>
#include <QString>

#include <memory>

namespace zunds::html {

// Markup nested deeper than this is refused: the parser's cost grows with the
// square of the nesting depth, and no page a person builds comes near it.
inline constexpr int kMaxNestingDepth = 1000;

// Parses a whole HTML document (html, head and body are always present).
// Returns null and sets `error` when the markup is nested deeper than
// `maxDepth` levels.
std::unique_ptr<Document> parseDocument(const QString &html, QString *error = nullptr,
                                        int maxDepth = kMaxNestingDepth);

// Parses markup as the content of an element named `contextTag` (body, div,
// tr, template...). The returned container (type Fragment) holds the parsed
// nodes. Null and `error` set when the markup is too deep, or the context is
// not an HTML element name the parser knows.
std::unique_ptr<Document> parseFragment(const QString &html,
                                        const QString &contextTag = QStringLiteral("body"),
                                        QString *error = nullptr, int maxDepth = kMaxNestingDepth);

// A quick upper estimate of the element nesting the parser would build from
// UTF-8 markup, without building anything. It follows start and end tags, void
// and self-closing elements, raw text and comments, and the common implied end
// tags. The scan stops as soon as the estimate passes `stopAbove` and returns
// that value.
int estimateNestingDepth(QByteArrayView utf8, int stopAbove);

// The user-facing text for markup refused for its depth.
QString nestingTooDeepMessage(int maxDepth);

} // namespace zunds::html
