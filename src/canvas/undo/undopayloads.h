#pragma once

#include "canvas/undo/undohistory.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace zunds {

// The separator of the joined undo payloads the canvas posts.
inline constexpr char16_t kUndoSeparator[] = u"/**00**0,0**00**/";

// The seven parts of an "UndoState" text: top, page and bottom area before,
// title, then the three areas after. Further parts are ignored; fewer than
// seven give nothing. The step's markup is kept exactly as posted.
std::optional<UndoStep> parseUndoState(const QVariant &body, QString *error = nullptr);

// The nine parts of an "UndoClassState" text: the class CSS of desktop,
// tablet, mobile and small mobile before, the title, then the four after.
std::optional<UndoStep> parseUndoClassState(const QVariant &body, QString *error = nullptr);

// A "globalUndoState" dictionary {action, before, after, scroll} (or its JSON
// text); `scroll` must be a number.
std::optional<UndoStep> parseGlobalUndoState(const QVariant &body, QString *error = nullptr);

// Titles after which the class manager counts the use of every class again.
bool titleNeedsClassRecount(const QString &title);

} // namespace zunds
