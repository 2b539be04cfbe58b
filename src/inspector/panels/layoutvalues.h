#pragma once

#include "inspector/editorcall.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <array>
#include <optional>

namespace zunds {

// The values the section, row, column, divider, spacing, size, visibility,
// attribute, tooltip and note controls show and the calls they send, worked
// out without widgets.

// --- sections ---

// What the section tab shows for a selection's `additional`.
struct SectionFill
{
    bool fullScreenShown = false; // the extra top and bottom area boxes
    bool videoShown = false;      // the video preview
    bool wrapperHidden = false;   // the container-tag section (a zund group has none)
    int tabHeightVariant = 0;
    int backgroundOptionsHeight = 154;
};
SectionFill sectionFill(const QVariantMap &additional);

// The padding preset call; the Alt key applies it to every section of the page.
EditorCall zundPaddingCall(const QString &cls, bool altKey);

// One edge divider as the edge panel shows it.
struct EdgeValues
{
    QString type = QStringLiteral("none");
    QString color;
    QString width = QStringLiteral("100%");
    QString height = QStringLiteral("100px");
    bool flipX = false;
    bool flipY = false;
};
struct SectionEdges
{
    EdgeValues top, bottom;
};
// The edges of a section: its `edgeDividers` with the sizes of each edge's
// class by cascade at the active breakpoint (".undefined" classes are not
// looked up).
SectionEdges sectionEdgeValues(const QVariantMap &edgeDividers, const QVariantList &records, int activeBreakpoint);

struct MaskValues
{
    QString type, color;
    bool flipX = false, flipY = false;
};
// The section mask; its class's "fill:" replaces the colour.
MaskValues sectionMaskValues(const QVariantMap &mask, const QVariantList &records, int activeBreakpoint);

// A typed size: its number followed by its unit ("px" when it has none).
QString typedSizeValue(const QString &text);
// The size slider's maximum: 1000 for pixels, 100 for any other unit.
int edgeSliderMaximum(const QString &fieldText);
// The CSS a colour well sends: the swatch reference when it is linked to one.
QString wellColourValue(const QString &css, const QString &globalSwatchID);

// --- rows, columns and randomise ---

// A column width, offset or order field: its number, or "0" in select-one
// mode for "none".
struct ColumnField
{
    QString text;
    bool selectOne = false;
};
ColumnField columnField(const QString &classData);

// A randomise mode or count: a design-page call, or on a code page the
// attribute list for the code-page view.
EditorCall randomiseModeCall(const QString &mode, bool codePage);
EditorCall randomiseCountCall(const QString &countText, bool codePage);

// --- visibility, alignment, spacing and size ---

// The five visibility segments after a click on `tag` (4 drives all four
// breakpoints; Alt keeps only the clicked one; Ctrl the clicked one and the
// later ones). `states` already holds the click's own toggle.
std::array<bool, 5> visibilityAfterClick(std::array<bool, 5> states, int tag, bool altKey, bool ctrlKey);
EditorCall visibilityCall(const std::array<bool, 5> &states, bool codePage);
EditorCall alignmentCall(const QString &cls, bool divider);
// The common size and width setters: "SCOS('%@');" and "setBtnWidth('%@');".
EditorCall objectSizeCall(const QString &cls);
EditorCall objectWidthCall(const QString &cls);

// The spacing call of a margin ("m...") or padding ("p") control's segment.
EditorCall spacingCall(const QString &prefix, const QString &side, int segmentIndex, bool linked,
                       const QString &frameworkVersion, bool codePage);
// The size class infix of a breakpoint ("-lg", "-md", "-sm", "").
QString sizeInfix(int activeBreakpoint);
// The size class of a segment: prefix, infix and suffix ("w-lg-50").
QString sizeClass(const QString &prefix, int segmentIndex, int activeBreakpoint);
EditorCall sizeCall(const QString &prefix, int segmentIndex, int activeBreakpoint, bool codePage);

// --- the classic divider ---

struct DividerValues
{
    QString width = QStringLiteral("100%");
    QString height = QStringLiteral("1px");
    QString color = QStringLiteral("rgba(0,0,0,.2)");
};
DividerValues dividerValues(const QVariantList &records, const QString &autoClass, int activeBreakpoint);

// --- custom attributes, tooltip and note ---

struct AttributeRow
{
    QString name;  // as stored ("zunds-onclick")
    QString value; // as stored (entities kept)
    QString displayName() const;
    QString displayValue() const;
};
// The rows of a selection's `customAttr`, in the order of its names.
QList<AttributeRow> attributeRows(const QVariantMap &customAttr);

// A typed value: <, > and " as entities, tabs and line breaks as spaces.
QString cleanAttributeValue(const QString &value);
// A note: double quotes removed, tabs and line breaks as spaces.
QString cleanNoteText(const QString &text);

// Whether a typed attribute name is one the editor gives its own meaning to
// (id, class, src, href, its data attributes…); such a name can't be saved.
bool isReservedAttributeName(const QString &typedName);
// The popover's save: an add, or an edit of the attribute stored as
// `stored` (nothing when neither the cleaned name nor value changed, or the
// name is reserved).
std::optional<EditorCall> saveAttributeCall(const std::optional<AttributeRow> &stored, const QString &typedName,
                                            const QString &typedValue, bool codePage);
// Removing rows (their stored names, highest row first).
QList<EditorCall> removeAttributeCalls(const QList<AttributeRow> &rows, QList<int> selected, bool codePage);
// Pasting copied rows: one add each, name and value as copied.
QList<EditorCall> pasteAttributeCalls(const QList<AttributeRow> &copied, bool codePage);

// The tooltip placements by segment tag (0 removes the tooltip).
const QStringList &tooltipPlacements();
EditorCall tooltipCall(const QString &placement, const QString &text, const QString &frameworkVersion,
                       bool codePage);
// The attribute the element note is kept in.
inline const QString kElementNoteAttribute = QStringLiteral("data-zunds-element-note");

// Sends a note half a second after the last key; an emptied note at once.
// Times are milliseconds of any clock.
class NoteDebounce
{
public:
    static constexpr qint64 kDelay = 500;
    // Returns the note to send now, if any; otherwise a send is due later.
    std::optional<QString> typed(const QString &cleaned, qint64 now);
    // The pending note once its time has come (and then nothing is pending).
    std::optional<QString> due(qint64 now);
    std::optional<qint64> deadline() const { return m_deadline; }

private:
    QString m_pending;
    std::optional<qint64> m_deadline;
};

} // namespace zunds
