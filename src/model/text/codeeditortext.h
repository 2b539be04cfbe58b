#pragma once

#include <QString>

namespace zunds {

// Markup as the code editor holds it: script and PHP code, "=>", frames and
// http-equiv attributes turned into the editor's placeholder forms
// ("<zunds-script-snippet", "<zunds-php-snippet>", "<js-arrow></js-arrow>",
// "<iframe-t", "http-equiv-block-use="), and references to the site's own
// jQuery files dropped. The text is not escaped for a script: callers hand
// it to a page as a value (jsLiteral) and never paste it between quotes.
QString codeEditorPlaceholders(const QString &markup);

} // namespace zunds
