#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// The selection the canvas reports ("objectData") as the inspector reads it.
// The dictionary itself stays the parsed JSON object; these helpers read it.

// The body of an "objectData" message as the selection dictionary: tabs and
// carriage returns removed, then parsed as UTF-8 JSON. Anything that is not a
// JSON object gives an empty dictionary.
QVariantMap parseSelectionBody(const QString &body);

// Writes the three hand-over lines ("objType", "Selection Match",
// "Selection Count") to the runtime log, values as they came.
void logSelection(const QVariantMap &selection);

// A selection flag: JSON true, a non-zero number, "1" or "true" count as true.
bool selectionFlag(const QVariant &value);
// A selection number: a JSON number or a numeric text; 0 otherwise.
int selectionInteger(const QVariant &value);
// A selection value as text ("" for a missing value, numbers without a
// fraction written as integers).
QString selectionText(const QVariant &value);
// The selection value under `key` as text.
QString selectionText(const QVariantMap &map, const char *key);

// The values the sidebar keeps out of every selection but "No Selection"; the
// class token field edits the class list afterwards.
struct DerivedSelection
{
    int itemCount = 0;
    QStringList classArray;    // `classes` split at every single space
    QString autoClass;         // `styleAutoClass` after the empty-value rule
    QString interactionType;   // `interaction`.`type`
};
DerivedSelection deriveSelection(const QVariantMap &selection);

// Title, kind and panel tab of a selection.
struct SelectionDecision
{
    QString title;           // shown in the title label
    bool titleIsType = true; // the title is the kind name, looked up for translation
    QString kind;            // the kind the panels use
    QString tab;             // the panel tab identifier
};
SelectionDecision decideSelection(int itemCount, bool match, const QString &type, const QString &objMenu,
                                  bool isMenuManagerItem);
// The same, read from a selection dictionary.
SelectionDecision decideSelection(const QVariantMap &selection);

// The tag of a code-page element as its display name ("Link", "Paragraph",
// "Header 2", "Div Container", or the tag itself).
QString codeElementTitle(const QString &tag);

inline const QString kNoSelection = QStringLiteral("No Selection");
inline const QString kMixedTypes = QStringLiteral("Mixed Types");
inline const QString kCodeElement = QStringLiteral("codeElement");
inline const QString kCustomFesk = QStringLiteral("Custom Fesk");
inline const QString kMultipleItems = QStringLiteral("Multiple Items");

} // namespace zunds
