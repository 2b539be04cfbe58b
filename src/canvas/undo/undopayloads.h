#pragma once

#include "canvas/undo/undohistory.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>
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

// The editor page sends a page-markup undo step as changes, not as six whole
// copies of its areas: each area before the step as a change to that area
// after the previous step, and each area after the step as a change to the
// same area before it. A change is [prefix, suffix, middle]: the first
// `prefix` and last `suffix` UTF-16 units of the text it is based on with
// `middle` between them. The body is {seq, ref, title, parts: six changes};
// `ref` is the `seq` of the step the first three build on, 0 for none (the
// first step a page document sends, based on empty texts).
//
// One reader per canvas page: it keeps the areas of the last step and turns
// each body back into the "UndoState" text (seven parts), so everything past
// the canvas sees the step exactly as if the page had sent it whole.
class UndoStateDeltaReader
{
public:
    // The step's text; nothing (with the reason) when the body is malformed
    // or does not follow the last step read, which is then left as it was.
    // A body with `ref` 0 (a new page document's first step) always reads.
    std::optional<QString> expand(const QVariantMap &body, QString *error = nullptr);

private:
    qint64 m_seq = 0;
    QString m_areas[3];
};

} // namespace zunds
