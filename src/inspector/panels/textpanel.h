#pragma once

#include "inspector/editorcall.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace zunds {

class SidebarModel;

// The text panel (headings, paragraphs, labels) without widgets: what it
// shows for a selection and the calls its controls send.

// The global selector that styles every heading, paragraph, label, button
// and link at once.
inline constexpr const char *kGlobalTextSelector = "h1,h2,h3,h4,h5,h6,p,label,.btn,a";

// One measure as the panel shows it: the number and its unit ("×" for a
// unitless line height taken from a class rule).
struct TextMeasure
{
    QString number;
    QString unit = QStringLiteral("px");
    bool operator==(const TextMeasure &) const = default;
};

struct TextPanelValues
{
    QString dataCode;     // additional.data
    int tagLevel = 0;     // 0 p, 1-6 h1-h6, 7 label
    int alignmentTag = 1; // 1 left ... 4 justify
    QString typeface;     // the family as the font operations name it with its weight
    int styleTag = -1;    // the text-style preset's tag, -1 when none is stored
    TextMeasure size, height, indent, spacing;
};

// Whether a selection is one the text panel serves (its kind and tab).
bool isTextSelection(const QVariantMap &selection);

// The panel's values: the element's own measures, overridden by the class
// records of the active breakpoint that apply to it (one of its classes, the
// global text selector or its tag name); the last matching declaration wins.
TextPanelValues textPanelValues(const QVariantMap &selection, const QVariantList &classRecords, int activeBreakpoint);

// A measure split into number (cut to 7 characters) and unit; `fromClass`
// marks a line height a class gave: a bare number then shows "×".
TextMeasure textMeasure(const QString &value, bool fromClass = false);

// The trait a style tag names: 1 italic, 2 bold, 3 strikeThrough, else underline.
QString textTraitName(int tag);
// Alignment values and their segment tags ("left" 1 ... "justify" 4; other values 1).
QString textAlignValue(int tag);
int textAlignTag(const QString &value);

// The calls of the panel's setters.
EditorCall setTypeFaceCall(const QString &family);
EditorCall textTraitCall(int tag);
EditorCall wrapTextCall(int tag); // 1 span, else link
EditorCall alignTextCall(const QString &value, bool allBreakpoints);
EditorCall textStyleCall(const QString &cls);
EditorCall textTagLevelCall(int level);
EditorCall insertTextItemCall(int tag);
// A call without arguments of the text table ("splitTextFesk", "clearAllTextFormatting", ...).
EditorCall plainTextCall(const QString &function);

// The measure fields' attributes, as the page's field edit takes them.
inline constexpr const char *kTextSizeAttribute = "text-font-size";
inline constexpr const char *kTextHeightAttribute = "text-line-height";
inline constexpr const char *kTextIndentAttribute = "text-indent-size";
inline constexpr const char *kTextSpacingAttribute = "text-letter-spacing";

// The units of the measure pop-ups, in order.
const QStringList &textMeasureUnits();

// The kind branch of the text elements and the styled-text kinds.
void registerTextKindFills(SidebarModel &model);

} // namespace zunds
