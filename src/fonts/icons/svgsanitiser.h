#pragma once

#include <QString>

namespace zunds::icons {

// An SVG text fit for the icon library and the canvas: one <svg> root with
// drawing elements only (shapes, groups, gradients, clip paths, masks,
// symbols, text), attributes without event handlers, script addresses or
// references outside the file (an address or url() must name "#an-id";
// image-set() and the other image functions go; values are read with CSS
// escapes decoded), no comments, no style elements, no foreign objects.
// Anything else goes with its content. Empty when the text holds no <svg> root.
QString sanitiseSVG(const QString &svg);

// The library's own tidying of a stored icon, done on the parsed tree and
// sanitised again: every filter attribute and every fill="currentColor"
// removed, and the line breaks, tabs and carriage returns taken out, so the
// icon is one line.
QString cleanSVGText(const QString &svg);

} // namespace zunds::icons
