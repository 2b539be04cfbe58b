#pragma once

#include <QList>
#include <QString>

namespace zunds {

// Lays compact CSS out: one declaration per line, rule bodies indented by a
// tab, comments and media queries set apart. Any other `type` only loses
// its line breaks and tabs. Nested braces are not followed: a media query's
// brace runs to the first closing brace inside it.
QString beautifyCodeString(const QString &code, const QString &type);
// Replaces every `search` by `replacement` while the text holds it, for at
// most ten passes (": " → ":" takes up to ten spaces after each colon).
QString trimSpacesNearCharacters(const QString &text, const QString &search, const QString &replacement);

// Whether a code widget's text holds script or PHP (the canvas preview
// shows HTML only).
bool stringContainsScript(const QString &text);

// The caret's 1-based line and column in `text` (UTF-16 offsets).
struct RowColumn
{
    qsizetype row = 1;
    qsizetype column = 1;
};
RowColumn caretRowColumn(const QString &text, qsizetype caret);

// The zone chooser's items, for moving to the next or previous zone.
struct ZoneMenuItem
{
    QString title; // empty for a separator
    int tag = 0;
    bool enabled = true;
};
// The item the next (or previous) zone key goes to from `current`: from the
// code widget item (tag 99) or the additional CSS (tag 8) on to the project
// header (tag 0), back from the header to the additional CSS; otherwise the
// neighbour, stepping over one separator or disabled item; past either end
// the header (next) or the additional CSS (previous). -1 when the menu has
// no such item.
int adjacentZoneItem(const QList<ZoneMenuItem> &items, int current, bool next);

// The width of the editor's preferences popover for a language code ("nl",
// "fr"...): its labels are longer in some languages.
int codeEditorPrefsPopoverWidth(const QString &languageCode);

} // namespace zunds
