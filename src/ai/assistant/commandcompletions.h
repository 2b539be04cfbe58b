#pragma once

#include <QString>
#include <QStringList>

namespace zunds {

// Word completions of the assistant's command field: element names after a
// verb (add, insert, create, make), colour names after color or colour.

// The nearest anchor word before the cursor (exact, case-sensitive); empty
// when there is none.
QString findAnchorAction(const QString &textBeforeCursor);
// The word being typed: after the last blank before the cursor, or all the
// text before the cursor when there is no blank.
QString partialCompletionWord(const QString &text, int cursor);
// The completions, in list order: every candidate of the anchor longer than
// the partial word that starts with it. None while the field holds fewer
// than two characters.
QStringList populateCompletionArray(const QString &text, int cursor);

} // namespace zunds
