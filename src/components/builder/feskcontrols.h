#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace zunds {
struct FeskPanelPlan;
}

namespace zunds::feskbuilder {

// The builder's control editor without widgets: the control records of the
// open component (`UIArray`), the add menu's templates, the edits, and where
// the preview's selection marker goes.

// The add menu: tag 1..22 in menu order, its title and record type.
struct ControlKind
{
    int tag = 0;
    QString type;
    QString title; // the menu item
};
const QList<ControlKind> &controlKinds();

// The fixed record a tag inserts; empty for any other tag.
QVariantMap controlTemplate(int tag);

// The keys a record of that type has once edited.
QStringList controlSavedKeys(const QString &type);

// The editor's fields, as typed.
struct ControlFields
{
    QString title, function, attr, value, tooltip;
    bool includeTitle = false, multiRes = false, fullWidth = true, globalSwatches = false, showDecimalPlace = false;
};
// The fields showing a record (the value unescaped; a drop-down's items).
ControlFields controlFieldsOf(const QVariantMap &record);
// Which editor fields take input for a record of that type.
struct ControlFieldStates
{
    bool title = true, function = true, value = true, tooltip = true;
    bool includeTitleShown = true;
    bool multiResShown = false, globalSwatchesShown = false, showDecimalPlaceShown = false;
};
ControlFieldStates controlFieldStates(const QVariantMap &record);

// The record that replaces `old` after an edit: its type kept, the keys of
// its type only, the attribute name cleaned, the value (a drop-down's
// items) escaped; `width` carried from the record it replaces ("1" when it
// had none).
QVariantMap editedControl(const QVariantMap &old, const ControlFields &fields);

// The editor's fields one at a time.
enum class ControlField { Title, Function, Attr, Value, Tooltip, IncludeTitle, MultiRes, GlobalSwatches, ShowDecimalPlace };
// What an edit of one field writes into one of the selected records: the
// record's own fields with only `field` taken from the editor (a typed value
// checked against that record's type), so an edit of several records changes
// that field alone in each.
QVariantMap editedControlField(const QVariantMap &old, const ControlFields &typed, ControlField field);

// A typed value the type accepts; anything else becomes "0". Types without
// a rule take any text.
QString checkedControlValue(const QString &type, const QString &value);

// The list operations. Each returns the row to select afterwards (-1: none).
// Add inserts after the selected row (at the top when none is selected).
int addControl(QVariantList &controls, int tag, int selectedRow);
int removeControls(QVariantList &controls, QList<int> rows);
int duplicateControls(QVariantList &controls, QList<int> rows);
// Moves the records at `rows` (in their order) to before `target`.
int moveControls(QVariantList &controls, QList<int> rows, int target);

// The selection marker around a record's pieces in the preview; an empty
// rectangle when the record drew nothing.
QRect controlMarkerFrame(const FeskPanelPlan &plan, int entry);

// The function skeleton the copy button puts on the clipboard ("" without
// a function name).
QString functionSkeleton(const QString &type, const QString &function);

// A builder field's help text by its tag (101..121, the new-component
// sheet's 201 and 202); "" for any other.
QString fieldHelp(int tag);

} // namespace zunds::feskbuilder
