/*
 * Turns the selection's variant maps, class names and typed text into plain values for the
 * controls, and the user's choices into EditorCall objects that are returned to the caller. Size
 * and colour lookups start from defaults or stored values and replace only what the class records
 * supply. Many call builders take a codePage flag that picks a different editor function, and
 * attribute changes on a code page travel as a JSON list. Apart from NoteDebounce, nothing here
 * keeps state between calls.
 */
#include "inspector/panels/layoutvalues.h"

#include "classes/classnames.h"
#include "classes/cssvalueops.h"
#include "inspector/selection.h"
#include "inspector/sidebarhelpers.h"
#include "model/fieldvalues.h"
#include "model/html/storagetidy.h"
#include "model/text/escaping.h"
#include "model/text/valuechecks.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <functional>

namespace zunds {

namespace {

QString layoutText(const QVariantMap &map, const char *key)
{
    return selectionText(map.value(QLatin1String(key)));
}

bool layoutFlag(const QVariantMap &map, const char *key)
{
    return selectionFlag(map.value(QLatin1String(key)));
}

// The "remove" key is written only when it is true. Callers that need an explicit false insert it
// themselves, as the randomise calls do.
QJsonObject attributeEntry(const QString &name, const QString &value, bool remove)
{
    QJsonObject entry{{QStringLiteral("name"), name}, {QStringLiteral("value"), value}};
    if (remove)
        entry.insert(QStringLiteral("remove"), true);
    return entry;
}

// The width and height of an edge class into `edge` (".undefined" skips it).
void lookUpEdgeSize(EdgeValues &edge, const QString &cls, const QVariantList &records, int bp)
{
    if (cls.isEmpty() || cls == QLatin1String(".undefined"))
        return;
    // Results come back in the order of the property list, so index 0 is the width and 1 the
    // height. A property without a result leaves the default 100% or 100px in place.
    const QList<std::optional<QString>> found =
        cascadedClassRules(records, cls, {QStringLiteral("width:"), QStringLiteral("height:")}, bp);
    if (found.value(0))
        edge.width = *found.value(0);
    if (found.value(1))
        edge.height = *found.value(1);
}

EdgeValues edgeFrom(const QVariantMap &d, const QString &side)
{
    EdgeValues edge;
    // Builds the map key from side and name: "top" and "flip-x" give "top-flip-x".
    auto key = [&side](const char *name) { return side + QLatin1Char('-') + QLatin1String(name); };
    edge.type = selectionText(d.value(key("type")));
    // The assignment above has overwritten the struct's own "none" default, so an empty type needs
    // it put back.
    if (edge.type.isEmpty())
        edge.type = QStringLiteral("none");
    edge.color = selectionText(d.value(key("color")));
    edge.flipX = selectionFlag(d.value(key("flip-x")));
    edge.flipY = selectionFlag(d.value(key("flip-y")));
    return edge;
}

} // namespace

// --- sections ---

SectionFill sectionFill(const QVariantMap &additional)
{
    SectionFill fill;
    const bool group = layoutFlag(additional, "isZundGroup");
    const int padding = selectionInteger(additional.value(QStringLiteral("padding")));
    // Only a section that is not a group gets the full-screen boxes. The video step below must
    // come after this one because it replaces the variant set here.
    if (padding == 6 && !group) {
        fill.fullScreenShown = true;
        fill.tabHeightVariant = 2;
    }
    if (layoutFlag(additional, "videoBG")) {
        fill.videoShown = true;
        // Padding 6 with a video gives 3, whether or not the section is a group; any other padding
        // with a video gives 1. Without a video the variant stays 2 or 0.
        fill.tabHeightVariant = padding == 6 ? 3 : 1;
        fill.backgroundOptionsHeight = 260;
    }
    fill.wrapperHidden = group;
    return fill;
}

EditorCall zundPaddingCall(const QString &cls, bool altKey)
{
    return EditorCall(QStringLiteral("setZundPadding")).text(cls).flag(altKey);
}

// Type, colour and flips come from the map; only width and height are looked up in the records.
// Both edges use the same breakpoint but their own class, so one can keep the default size while
// the other is overridden.
SectionEdges sectionEdgeValues(const QVariantMap &d, const QVariantList &records, int activeBreakpoint)
{
    SectionEdges edges{edgeFrom(d, QStringLiteral("top")), edgeFrom(d, QStringLiteral("bottom"))};
    const QString topClass = layoutText(d, "top-class");
    const QString bottomClass = layoutText(d, "bottom-class");
    lookUpEdgeSize(edges.top, topClass, records, activeBreakpoint);
    lookUpEdgeSize(edges.bottom, bottomClass, records, activeBreakpoint);
    return edges;
}

MaskValues sectionMaskValues(const QVariantMap &mask, const QVariantList &records, int activeBreakpoint)
{
    MaskValues values{layoutText(mask, "type"), layoutText(mask, "color"), layoutFlag(mask, "flip-x"),
                      layoutFlag(mask, "flip-y")};
    // The comparison with ".undefined" follows the dot helper, since it expects the dotted form.
    // Without a usable class or a "fill:" rule the colour stored in the mask stays.
    const QString cls = checkIfClassNeedsDot(layoutText(mask, "mask-class"));
    if (!cls.isEmpty() && cls != QLatin1String(".undefined"))
        if (const std::optional<QString> fill = cascadedClassRule(records, cls, QStringLiteral("fill:"), activeBreakpoint))
            values.color = *fill;
    return values;
}

QString typedSizeValue(const QString &text)
{
    return getFloatValues(text) + getClassMeasureValue(text);
}

int edgeSliderMaximum(const QString &fieldText)
{
    return getClassMeasureValue(fieldText) == QLatin1String("px") ? 1000 : 100;
}

QString wellColourValue(const QString &css, const QString &globalSwatchID)
{
    // Both an empty ID and "notGlobalSwatch" mean the colour is not linked, and the plain CSS is
    // used. An ID of "12" gives "var(--swatch-var-12)".
    if (!globalSwatchID.isEmpty() && globalSwatchID != QLatin1String("notGlobalSwatch"))
        return QStringLiteral("var(--swatch-var-%1)").arg(globalSwatchID);
    return css;
}

// --- rows, columns and randomise ---

ColumnField columnField(const QString &classData)
{
    if (classData == QLatin1String("none"))
        return {QStringLiteral("0"), true};
    // The class's number ("col-lg-4" -> "4"), at most the grid's 12 columns.
    return {checkForEmptyObjValues(getColumnNumericalValue(classData)), false};
}

EditorCall randomiseModeCall(const QString &mode, bool codePage)
{
    if (!codePage)
        return EditorCall(QStringLiteral("setRandomiseSettings")).text(QStringLiteral("data-zundsapp-random")).text(mode);
    QJsonArray list;
    // Switching off removes the count attribute along with the mode, so no count is left behind on
    // the element. Any other mode sets the mode attribute alone and leaves the count as it is.
    if (mode == QLatin1String("off")) {
        list << attributeEntry(QStringLiteral("data-zundsapp-random"), QStringLiteral("off"), true)
             << attributeEntry(QStringLiteral("data-zundsapp-random-count"), QString(), true);
    } else {
        QJsonObject entry = attributeEntry(QStringLiteral("data-zundsapp-random"), mode, false);
        entry.insert(QStringLiteral("remove"), false);
        list << entry;
    }
    return EditorCall(QStringLiteral("zundsappToggleAttrsOnSelection")).json(list).flag(true);
}

EditorCall randomiseCountCall(const QString &countText, bool codePage)
{
    // Text that is not a whole number, or is too large for an int, counts as 0: " 3 " gives 3,
    // while "abc" and an empty field give 0. Negative numbers pass through unchanged.
    bool ok = false;
    const int count = countText.trimmed().toInt(&ok);
    const int value = ok ? count : 0;
    if (!codePage)
        return EditorCall(QStringLiteral("setRandomiseSettings"))
            .text(QStringLiteral("data-zundsapp-random-count"))
            .integer(value);
    QJsonObject entry = attributeEntry(QStringLiteral("data-zundsapp-random-count"), QString::number(value), false);
    entry.insert(QStringLiteral("remove"), false);
    return EditorCall(QStringLiteral("zundsappToggleAttrsOnSelection")).json(QJsonArray{entry}).flag(false);
}

// --- visibility, alignment, spacing and size ---

std::array<bool, 5> visibilityAfterClick(std::array<bool, 5> states, int tag, bool altKey, bool ctrlKey)
{
    // Indexes 0 to 3 are the breakpoints and 4 is the segment that drives them all. With Alt on
    // tag 1 the first four become off, on, off, off; with Ctrl they become off, on, on, on. Alt is
    // tested first, so it wins when both keys are held. A plain click on a breakpoint changes
    // nothing here, because its toggle is already in the states.
    if (tag == 4) {
        for (int i = 0; i < 4; ++i)
            states[size_t(i)] = states[4];
    } else if (tag >= 0 && tag < 4 && altKey) {
        for (int i = 0; i < 4; ++i)
            states[size_t(i)] = i == tag;
    } else if (tag >= 0 && tag < 4 && ctrlKey) {
        for (int i = 0; i < 4; ++i)
            states[size_t(i)] = i >= tag;
    }
    return states;
}

EditorCall visibilityCall(const std::array<bool, 5> &states, bool codePage)
{
    // Both functions take the five states as 1 or 0, in index order, with the all-breakpoints
    // state last.
    EditorCall call(codePage ? QStringLiteral("zundsappSetObjectVisibility") : QStringLiteral("setObjectVisibility"));
    for (bool on : states)
        call.integer(on ? 1 : 0);
    return call;
}

EditorCall objectSizeCall(const QString &cls)
{
    return EditorCall(QStringLiteral("SCOS")).text(cls);
}

EditorCall objectWidthCall(const QString &cls)
{
    return EditorCall(QStringLiteral("setBtnWidth")).text(cls);
}

EditorCall alignmentCall(const QString &cls, bool divider)
{
    return EditorCall(divider ? QStringLiteral("setAlignWithClass") : QStringLiteral("setObjAlignment")).text(cls);
}

EditorCall spacingCall(const QString &prefix, const QString &side, int segmentIndex, bool linked,
                       const QString &frameworkVersion, bool codePage)
{
    // Bootstrap 4 names its spacing sides left and right, where later versions use start and end.
    // So "s" becomes "l" and "e" becomes "r"; other sides, and other frameworks, keep the code as
    // given.
    QString code = side;
    if (frameworkVersion == QLatin1String("bootstrap4")) {
        if (code == QLatin1String("s"))
            code = QStringLiteral("l");
        else if (code == QLatin1String("e"))
            code = QStringLiteral("r");
    }
    return EditorCall(codePage ? QStringLiteral("zundsappSetElementSpacing") : QStringLiteral("setObjSpacing"))
        .text(prefix)
        .text(code)
        .text(QString::number(segmentIndex - 1))
        .integer(0)
        .integer(linked ? 1 : 0);
}

QString sizeInfix(int activeBreakpoint)
{
    // Breakpoints count from 1, so 1 gives "-lg" and 4 gives no infix. Values outside 1 to 4 are
    // clamped to the nearest end, which keeps the array index in range.
    static const char *infixes[] = {"-lg", "-md", "-sm", ""};
    return QString::fromLatin1(infixes[std::clamp(activeBreakpoint, 1, 4) - 1]);
}

QString sizeClass(const QString &prefix, int segmentIndex, int activeBreakpoint)
{
    // The order must match the segments of the size control. Prefix "w" with segment 2 gives
    // "w-lg-50" at breakpoint 1 and "w-50" at breakpoint 4; an index outside 0 to 5 is clamped.
    static const char *suffixes[] = {"-0", "-25", "-50", "-75", "-100", "-auto"};
    return prefix + sizeInfix(activeBreakpoint) + QString::fromLatin1(suffixes[std::clamp(segmentIndex, 0, 5)]);
}

// The infix is sent on its own as well as inside the class name, and both come from the same
// breakpoint so that they agree.
EditorCall sizeCall(const QString &prefix, int segmentIndex, int activeBreakpoint, bool codePage)
{
    return EditorCall(codePage ? QStringLiteral("zundsappSetElementSize") : QStringLiteral("setObjSize"))
        .text(prefix)
        .text(sizeClass(prefix, segmentIndex, activeBreakpoint))
        .text(sizeInfix(activeBreakpoint))
        .integer(0);
}

// --- the classic divider ---

DividerValues dividerValues(const QVariantList &records, const QString &autoClass, int activeBreakpoint)
{
    DividerValues values;
    const QString cls = checkIfClassNeedsDot(autoClass);
    // Without a real class name there is nothing to look up, and the divider shows the struct's
    // defaults. A lone dot counts as no name.
    if (autoClass.isEmpty() || cls.isEmpty() || cls == QLatin1String("."))
        return values;
    const QList<std::optional<QString>> found = cascadedClassRules(
        records, cls, {QStringLiteral("width:"), QStringLiteral("height:"), QStringLiteral("background-color:")},
        activeBreakpoint);
    if (found.value(0))
        values.width = *found.value(0);
    if (found.value(1))
        values.height = *found.value(1);
    if (found.value(2))
        values.color = *found.value(2);
    return values;
}

// --- custom attributes, tooltip and note ---

QString AttributeRow::displayName() const
{
    return checkAttrNameForProtectedAttr(name);
}

// Changes only what is shown. The row keeps its stored value, which saveAttributeCall compares
// with and pasteAttributeCalls sends.
QString AttributeRow::displayValue() const
{
    return sanitizeHTMLforDataAttributes(value, true);
}

QList<AttributeRow> attributeRows(const QVariantMap &customAttr)
{
    QList<AttributeRow> rows;
    // One entry lists the names separated by spaces, and each name is itself a key of the same map
    // holding its value. Names "a b" give two rows, a then b; repeated spaces add no empty row. An
    // empty list or "none" gives no rows.
    const QString names = selectionText(customAttr.value(QStringLiteral("custom-attr-names")));
    if (names.isEmpty() || names == QLatin1String("none"))
        return rows;
    for (const QString &name : names.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        rows.append({name, selectionText(customAttr.value(name))});
    return rows;
}

QString cleanNoteText(const QString &text)
{
    QString out = text;
    out.remove(QLatin1Char('"'));
    // Includes the Unicode line and paragraph separators. Each character is replaced by one space,
    // so a carriage return with a line feed leaves two.
    for (const QChar c : {QChar(u'\t'), QChar(u'\n'), QChar(u'\r'), QChar(0x2028), QChar(0x2029)})
        out.replace(c, QLatin1Char(' '));
    return out;
}

QString cleanAttributeValue(const QString &value)
{
    // The order matters: quotes become entities first, so cleanNoteText, which deletes plain
    // double quotes, does not drop them from the value.
    return cleanNoteText(sanitizeHTMLforDataAttributes(value, false));
}

bool isReservedAttributeName(const QString &typedName)
{
    // The name check answers with this marker name when the typed name is reserved, so the test is
    // for the marker and not for a list of names.
    return checkCustomAttrName(typedName.trimmed()) == QLatin1String("zunds-not-allowed-data-attribute");
}

std::optional<EditorCall> saveAttributeCall(const std::optional<AttributeRow> &stored, const QString &typedName,
                                            const QString &typedValue, bool codePage)
{
    // Checks run on the cleaned name, except the reserved test, which takes the typed one and
    // trims it itself. A name that ends up empty or invalid sends nothing, for an add as well as
    // an edit.
    const QString name = checkAttrName(typedName.trimmed());
    const QString value = cleanAttributeValue(typedValue);
    if (name.isEmpty() || !EditorCall::isAttributeName(name) || isReservedAttributeName(typedName))
        return std::nullopt;
    if (stored) {
        // Compared with what the element holds, so an unchanged value with
        // entities or a protected name sends nothing.
        if (name == stored->name && value == stored->value)
            return std::nullopt;
        // The stored name goes first to identify the attribute being edited, followed by the new
        // name and value, so a rename and a new value take a single call.
        return EditorCall(codePage ? QStringLiteral("zundsappUpdateAttrOnSelection") : QStringLiteral("ECDA"))
            .attribute(stored->name)
            .attribute(name)
            .text(value);
    }
    if (codePage)
        return EditorCall(QStringLiteral("zundsappToggleAttrsOnSelection"))
            .json(QJsonArray{attributeEntry(name, value, false)})
            .flag(true);
    return EditorCall(QStringLiteral("ACDA")).attribute(name).text(value);
}

QList<EditorCall> removeAttributeCalls(const QList<AttributeRow> &rows, QList<int> selected, bool codePage)
{
    // Sorting has to come before unique, which drops only neighbouring duplicates. With three
    // rows, a selection of 1, 3, 1 becomes 3, 1; index 3 is out of range and skipped, so only row
    // 1 is removed.
    std::sort(selected.begin(), selected.end(), std::greater<int>());
    selected.erase(std::unique(selected.begin(), selected.end()), selected.end());
    QList<EditorCall> calls;
    QJsonArray removed;
    for (int index : std::as_const(selected)) {
        if (index < 0 || index >= rows.size())
            continue;
        // A code page collects the names into one list and sends it in a single call after the
        // loop, while a design page gets one call per row.
        if (codePage) {
            removed << QJsonObject{{QStringLiteral("name"), rows.at(index).name}, {QStringLiteral("remove"), true}};
        } else {
            calls << EditorCall(QStringLiteral("RCDA")).attribute(rows.at(index).name);
        }
    }
    // With no valid row selected the result is an empty list, not a call with nothing to remove.
    if (codePage && !removed.isEmpty())
        calls << EditorCall(QStringLiteral("zundsappToggleAttrsOnSelection")).json(removed).flag(true);
    return calls;
}

QList<EditorCall> pasteAttributeCalls(const QList<AttributeRow> &copied, bool codePage)
{
    QList<EditorCall> calls;
    for (const AttributeRow &row : copied) {
        if (codePage)
            calls << EditorCall(QStringLiteral("zundsappToggleAttrsOnSelection"))
                         .json(QJsonArray{attributeEntry(row.name, row.value, false)})
                         .flag(true);
        else
            calls << EditorCall(QStringLiteral("ACDA")).attribute(row.name).text(row.value);
    }
    return calls;
}

const QStringList &tooltipPlacements()
{
    // The position is the segment tag, so reordering this list would change what each segment
    // sends.
    static const QStringList placements = {QStringLiteral("none"), QStringLiteral("top"), QStringLiteral("right"),
                                           QStringLiteral("bottom"), QStringLiteral("left")};
    return placements;
}

EditorCall tooltipCall(const QString &placement, const QString &text, const QString &frameworkVersion,
                       bool codePage)
{
    // A design page receives only the placement, including "none"; the text is not part of this
    // call.
    if (!codePage)
        return EditorCall(QStringLiteral("STTD")).text(placement);
    // For "none" all three attributes are listed with the remove mark, so they go together.
    // Otherwise all three are set, and an empty text is replaced by the default message. The
    // attribute names pass through bsFrameworkAttribute because they depend on the framework
    // version.
    const bool remove = placement == QLatin1String("none");
    const QString message = text.isEmpty() ? QStringLiteral("This is a tooltip") : text;
    QJsonArray list;
    list << attributeEntry(bsFrameworkAttribute(QStringLiteral("data-placement"), frameworkVersion), placement, remove)
         << attributeEntry(bsFrameworkAttribute(QStringLiteral("data-original-title"), frameworkVersion), message,
                           remove)
         << attributeEntry(bsFrameworkAttribute(QStringLiteral("data-toggle"), frameworkVersion),
                           QStringLiteral("tooltip"), remove);
    return EditorCall(QStringLiteral("zundsappToggleAttrsOnSelection")).json(list).flag(true);
}


std::optional<QString> NoteDebounce::typed(const QString &cleaned, qint64 now)
{
    // Each key press drops the old deadline and starts a new delay. Typing at 1000 and again at
    // 1300 moves the deadline from 1500 to 1800.
    m_deadline.reset();
    if (cleaned.isEmpty()) {
        m_pending.clear();
        // An empty string inside the optional means "send an empty note now", which differs from
        // nullopt, meaning nothing to send yet. No deadline remains, so due will not send it a
        // second time.
        return QString();
    }
    m_pending = cleaned;
    m_deadline = now + kDelay;
    return std::nullopt;
}

std::optional<QString> NoteDebounce::due(qint64 now)
{
    // Reaching the deadline exactly is enough. Clearing it before returning means each note is
    // handed out once, and later calls return nothing until typed sets a new deadline.
    if (!m_deadline || now < *m_deadline)
        return std::nullopt;
    m_deadline.reset();
    return m_pending;
}

} // namespace zunds
