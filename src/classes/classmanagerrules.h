#pragma once

#include "classes/classrecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace zunds {

// The class manager's rules without widgets: search order, usage selectors
// and the one batched count query, marker text, lock placement, version
// checks and the record moves of order mode.

// The names that contain `text` (case ignored) in list order; when more than
// one matched, an exact match (case counts) moves to the front. An empty text
// answers every name.
QStringList searchClassNames(const QStringList &names, const QString &text);

// The dotted name with its pseudo-element suffixes removed: what the page counts.
QString classUsageSelector(const QString &bareName);
// One script that counts, inside #doc-root, the elements of every class on
// the page shown (shownPageCountFunction) and answers them as an array in the same order. Each selector is a value of
// the script and goes into querySelectorAll inside try: a selector the page
// refuses counts -1.
QString classUsageScript(const QStringList &bareNames);
// A script function that counts the given elements of the page shown: the
// other pages are in the canvas document too, hidden, and the global areas
// count with every page.
QString shownPageCountFunction();
// The counts of a classUsageScript() answer; empty when the answer is not an
// array of `expected` numbers.
QList<int> parseClassUsage(const QVariant &answer, qsizetype expected);

// The marker's class list: the first selected row, then the others from the
// last selected backwards, each dotted name once, joined by ", ".
QString classMarkerText(const QStringList &rowNames, QList<int> selectedRows);

// Whether the dark-theme or ::before/::after version of a class may be made.
bool canCreateDarkThemeVersion(const QString &bareName, const ClassRecordList &records);
bool canCreatePseudoVersion(const QString &bareName, const QString &type, const ClassRecordList &records);

// Order mode: moves the `dragged` row of the breakpoint's records to the drop
// row `drop` (between rows; drop == count means the end) inside the whole
// record list; records of other breakpoints keep their places. Answers the
// list index the record came from and the one it went to, or nothing when
// the rows are out of range or the move changes nothing.
struct ClassRecordMove
{
    qsizetype from = -1;
    qsizetype to = -1;
};
std::optional<ClassRecordMove> moveClassRecord(ClassRecordList &all, int breakpoint, int dragged, int drop);

} // namespace zunds

namespace zunds {

// The add-class sheet's live check of a typed name: the cleaned name, the
// warning to show ("" for none) and whether "Add Class" may be pressed. The
// cleaned name is what gets added, so it is the name tested against the
// reserved names too.
struct NewClassNameCheck
{
    QString cleaned;
    QString warning;
    bool canAdd = false;
};
NewClassNameCheck checkNewClassName(const QString &typed, const QStringList &projectClassNames);

} // namespace zunds
