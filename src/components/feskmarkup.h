#pragma once

#include <QString>

namespace zunds {

// Component markup on its way between the component's record, the canvas,
// the component's own page and the builder.

// The editable HTML inside a wrapper: the opening tag (every occurrence of
// the text up to the first ">") and every "</customfesk>" removed, when
// text follows the first ">"; otherwise the text unchanged.
QString cleanHTMLFeskData(const QString &wrapper);

// An instance's markup (as the canvas posts it) for the component's own
// page: the editor's drag marker dropped, its script and arrow placeholders
// and PHP restored. The page gets it as a value, never inside a literal.
QString processCustomFeskData(const QString &markup);

// A component's markup ready for the canvas: the code editor's placeholders
// (live frames kept for animation previews and code embeds), the
// "*resource-path" token as the folder's resources (when a folder is given),
// and the editor's empty container for "<fesk_container></fesk_container>".
// Callers hand the result to the page as a value (jsLiteral).
QString prepareFeskHTML(const QString &markup, const QString &componentFolder);

} // namespace zunds
