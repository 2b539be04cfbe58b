#pragma once

#include "model/html/dom.h"

#include <QString>

namespace zunds::html {

// HTML serialisation as browsers write innerHTML/outerHTML: void elements
// without end tags, script/style and the other raw text elements unescaped,
// text with &amp; &lt; &gt; &nbsp;, attribute values in double quotes with
// &amp; &quot; &nbsp;. A document starts with its doctype when it has one.

// The node itself and everything below it.
QString outerHTML(const Node &node);
// Only what is below the node.
QString innerHTML(const Node &node);

void appendOuterHTML(const Node &node, QString &out);
void appendInnerHTML(const Node &node, QString &out);

// Escapes text for a double-quoted attribute value (&, ", non-breaking space).
QString escapeAttributeValue(const QString &value);

} // namespace zunds::html
