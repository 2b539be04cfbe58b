/*
 * Turns a selection and the project's class records into the values the text panel shows, and
 * builds the calls its controls send back. On the reading side, textPanelValues collects the
 * element's measures as plain strings, lets matching class declarations replace them, and splits
 * them into number and unit through textMeasure only at the end. On the writing side, small
 * builders return an EditorCall and leave the sending to the caller. registerTextKindFills stands
 * apart: it hooks section visibility into the sidebar model, which runs it later with the model it
 * is filling.
 */
#include "inspector/panels/textpanel.h"

#include "fonts/fonthooks.h"
#include "inspector/selection.h"
#include "inspector/sidebarmodel.h"
#include "model/fieldvalues.h"
#include "model/text/displaytexts.h"
#include "model/text/valuechecks.h"

namespace zunds {

namespace {

} // namespace

// The trailing space in "Header " matters: "Header 2" passes, a bare "Header" does not. The kind
// alone is not enough, since objMenu must also read "3".
bool isTextSelection(const QVariantMap &selection)
{
    const QString type = selectionText(selection, "type");
    const bool kind = type.contains(QLatin1String("Header ")) || type.contains(QLatin1String("Paragraph")) ||
                      type.contains(QLatin1String("Label"));
    return kind && selectionText(selection.value(QStringLiteral("additional")).toMap(), "objMenu") == QLatin1String("3");
}

// Number and unit come from the same trimmed text through separate helpers, so the unit can be one
// the text does not carry. For a class line height of "1.5", a unit of "px" is not at the end of
// the text and becomes "×", while "24px" keeps "px". With an empty number the unit is left alone,
// so a blank field never turns into a multiplier.
TextMeasure textMeasure(const QString &value, bool fromClass)
{
    TextMeasure measure;
    const QString text = value.trimmed();
    measure.number = cleanTextValues(text, true);
    measure.unit = getClassMeasureValue(text);
    // A bare multiplier from a class rule: the unit pop-up says "×".
    if (fromClass && !text.endsWith(measure.unit) && !measure.number.isEmpty())
        measure.unit = QStringLiteral("×");
    return measure;
}

// Matching records are applied in list order with no weighing of CSS specificity: a tag rule late
// in classRecords beats a class rule before it. The order of that list therefore decides what the
// panel shows.
TextPanelValues textPanelValues(const QVariantMap &selection, const QVariantList &classRecords, int activeBreakpoint)
{
    const QVariantMap additional = selection.value(QStringLiteral("additional")).toMap();
    TextPanelValues values;
    values.dataCode = selectionText(additional, "data");
    values.tagLevel = selectionInteger(additional.value(QStringLiteral("type")));
    values.alignmentTag = selectionInteger(additional.value(QStringLiteral("alignment")));
    values.typeface =
        fontHooks().getFontWithWeightName(selectionText(additional, "typeface"), selectionText(additional, "weight"));
    const QString style = selectionText(additional, "style");
    // The empty test comes first so that an element without a stored style gets -1 and is kept
    // apart from one whose stored tag is 0.
    values.styleTag = style.isEmpty() ? -1 : selectionInteger(additional.value(QStringLiteral("style")));

    QString size = selectionText(additional, "size");
    QString height = selectionText(additional, "height");
    QString indent = selectionText(additional, "indent");
    QString spacing = selectionText(additional, "spacing");
    // Set once a class supplies the line height, because a bare number from the element itself
    // must not be shown with "×".
    bool heightFromClass = false;

    const QStringList classes = deriveSelection(selection).classArray;
    const QString tagName = getTagName(values.tagLevel);
    const QString breakpoint = QString::number(activeBreakpoint);
    for (const QVariant &entry : classRecords) {
        const QVariantMap record = entry.toMap();
        // Breakpoints are compared as text, so the stored value has to read exactly like the plain
        // decimal number.
        if (record.value(QStringLiteral("breakpoint")).toString() != breakpoint)
            continue;
        const QString name = record.value(QStringLiteral("name")).toString();
        // Only the class test uses the name without its dot. The tag test uses the full name, so
        // ".p" can match a class called p but not the paragraph tag.
        const QString bare = name.startsWith(QLatin1Char('.')) ? name.mid(1) : name;
        // The global selector must match as one whole string; a record for just "h1,h2" does not
        // count. The tagName test keeps a level without a tag name from matching a record without
        // a name.
        const bool applies = classes.contains(bare) || name == QLatin1String(kGlobalTextSelector) ||
                             (!tagName.isEmpty() && name == tagName);
        if (!applies)
            continue;
        const QStringList declarations = record.value(QStringLiteral("rules")).toString().split(QLatin1Char(';'));
        for (const QString &declaration : declarations) {
            const QString rule = getClassRuleName(declaration).trimmed();
            const QString value = getClassRuleValue(declaration).trimmed();
            // Rule names are compared with their colon, so getClassRuleName has to return it.
            // Declarations other than these four are passed over, and a repeated one overwrites
            // the earlier value.
            if (rule == QLatin1String("font-size:")) {
                size = value;
            } else if (rule == QLatin1String("line-height:")) {
                height = value;
                heightFromClass = true;
            } else if (rule == QLatin1String("text-indent:")) {
                indent = value;
            } else if (rule == QLatin1String("letter-spacing:")) {
                spacing = value;
            }
        }
    }
    values.size = textMeasure(size);
    // Only the height passes the class flag, as the other three measures have no unitless form
    // here.
    values.height = textMeasure(height, heightFromClass);
    values.indent = textMeasure(indent);
    values.spacing = textMeasure(spacing);
    return values;
}

QString textTraitName(int tag)
{
    switch (tag) {
    case 1:
        return QStringLiteral("italic");
    case 2:
        return QStringLiteral("bold");
    case 3:
        return QStringLiteral("strikeThrough");
    default:
        return QStringLiteral("underline");
    }
}

QString textAlignValue(int tag)
{
    static const QStringList values = {QStringLiteral("left"), QStringLiteral("center"), QStringLiteral("right"),
                                       QStringLiteral("justify")};
    // Tags count from 1 and the list from 0, so tag 3 reads index 2, "right". Tag 0 or 5 falls
    // outside the list and gives "left" instead of failing.
    return values.value(tag - 1, values.first());
}

int textAlignTag(const QString &value)
{
    if (value == QLatin1String("center"))
        return 2;
    if (value == QLatin1String("right"))
        return 3;
    if (value == QLatin1String("justify"))
        return 4;
    return 1;
}

EditorCall setTypeFaceCall(const QString &family)
{
    // std::move makes the result of the chained call an rvalue, so the returned EditorCall can be
    // moved from it. The builders below do the same.
    return std::move(EditorCall(QStringLiteral("setTypeFace")).text(family));
}

EditorCall textTraitCall(int tag)
{
    return std::move(EditorCall(QStringLiteral("setTextTrait")).text(textTraitName(tag)));
}

EditorCall wrapTextCall(int tag)
{
    return EditorCall(tag == 1 ? QStringLiteral("wrapTextInSpan") : QStringLiteral("wrapTextInLink"));
}

// The flag only picks the function name; the value is passed on as given and is not checked
// against the four alignments.
EditorCall alignTextCall(const QString &value, bool allBreakpoints)
{
    return std::move(
        EditorCall(allBreakpoints ? QStringLiteral("alignTextAllBreakpoints") : QStringLiteral("alignText")).text(value));
}

EditorCall textStyleCall(const QString &cls)
{
    return std::move(EditorCall(QStringLiteral("STOS")).text(cls));
}

// The level travels as text, "2" for level 2, whereas insertTextItemCall passes its tag as an
// integer.
EditorCall textTagLevelCall(int level)
{
    return std::move(EditorCall(QStringLiteral("setTextTagLevel")).text(QString::number(level)));
}

EditorCall insertTextItemCall(int tag)
{
    return std::move(EditorCall(QStringLiteral("insertTextItem")).integer(tag));
}

EditorCall plainTextCall(const QString &function)
{
    return EditorCall(function);
}

// The list is built on first use and shared, so the returned reference stays valid between calls.
// Its last entry must stay the same "×" that textMeasure produces.
const QStringList &textMeasureUnits()
{
    static const QStringList units = {QStringLiteral("px"), QStringLiteral("em"),  QStringLiteral("rem"),
                                      QStringLiteral("%"),  QStringLiteral("pt"),  QStringLiteral("vw"),
                                      QStringLiteral("vh"), QStringLiteral("×")};
    return units;
}

void registerTextKindFills(SidebarModel &model)
{
    using S = SidebarSection;
    // Headings, paragraphs and labels show their data source.
    model.registerKindFill(QStringLiteral("Header"), [](SidebarModel &m) { m.setHidden(S::TextDataSource, false); });
    model.registerKindFill(QStringLiteral("Text Span"), [](SidebarModel &m) {
        // Spans and the styled kinds take a colour; a line break has none (the
        // page serves every one of these kinds on the styled-text tab).
        const QString kind = m.kind();
        // Set both ways on each fill, so a colour section hidden for a line break comes back for
        // the next kind handled here.
        m.setHidden(S::Colour, kind == QLatin1String("Line Break"));
        if (kind == QLatin1String("Text Span")) {
            m.setHidden(S::SpanText, false);
            m.setHidden(S::Embellish, false);
        } else if (kind == QLatin1String("Line Break")) {
            for (S section : {S::ScrollFX, S::Animation, S::Tooltip, S::ElementNote, S::Margin, S::Size, S::CustomAttr})
                m.setHidden(section, true);
        }
    });
}

} // namespace zunds
