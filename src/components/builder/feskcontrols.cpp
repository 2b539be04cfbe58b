/*
 * Supplies the data behind the builder's list of sidebar controls, each control being a
 * string-valued QVariantMap keyed by its "type". A tag from the kind table selects a template
 * record, and the list operations insert, copy, move or drop such records in a caller-owned
 * QVariantList, handing back a row index. Editing goes from record to ControlFields and back: the
 * stored value is unescaped on the way out, then escaped again and cut down to the keys its type
 * saves. The rest derives field states, a marker rectangle, a script skeleton and help texts.
 * Nothing is kept between calls except constant tables.
 */
#include "components/builder/feskcontrols.h"

#include "classes/cssvalueops.h"
#include "inspector/fesk/feskbuilder.h"
#include "model/text/escaping.h"

#include <algorithm>

namespace zunds::feskbuilder {

namespace {

// Adds each listed key with an empty string, so the key is present rather than absent. A key that
// already holds a value is overwritten, so the two lists a caller passes must not overlap.
QVariantMap withEmpty(QVariantMap record, std::initializer_list<const char *> emptyKeys)
{
    for (const char *key : emptyKeys)
        record.insert(QLatin1String(key), QString());
    return record;
}

// Shared start for the six segment-like types. They differ in type and title alone; the value "0"
// is the first index that checkedControlValue accepts for them.
QVariantMap segmentTemplate(const QString &type, const QString &title)
{
    return withEmpty({{QStringLiteral("type"), type},
                      {QStringLiteral("includeTitle"), QStringLiteral("1")},
                      {QStringLiteral("title"), title},
                      {QStringLiteral("value"), QStringLiteral("0")},
                      {QStringLiteral("width"), QStringLiteral("1")}},
                     {"attr", "function", "tooltip"});
}

// Flags are stored as text and exactly "1" counts as on. A missing key, an empty string or "true"
// all read as off.
bool flag(const QVariantMap &record, const char *key)
{
    return record.value(QLatin1String(key)).toString() == QLatin1String("1");
}

// Inverse of flag(): writes the two spellings that it tells apart.
QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

// Turns a row selection into ascending, distinct, valid indexes for a list of `size` entries. With
// size 4, {3, 1, 3, 7} becomes {1, 3}. The list operations depend on this before they index into
// the controls.
QList<int> sortedUnique(QList<int> rows, qsizetype size)
{
    rows.erase(std::remove_if(rows.begin(), rows.end(), [size](int r) { return r < 0 || r >= size; }), rows.end());
    // Sorting has to come before std::unique, which drops just neighbouring repeats. The ascending
    // order is also what lets callers walk the rows backwards from the highest.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

} // namespace

// The tag and the type string of each row must agree with the matching case in controlTemplate,
// which switches on the same numbers. The type string is what ends up in a record, so changing one
// here would also mean changing the comparisons and tables below that spell it out.
const QList<ControlKind> &controlKinds()
{
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<ControlKind> kinds = {
        {1, QStringLiteral("title"), QStringLiteral("Title")},
        {2, QStringLiteral("label"), QStringLiteral("Label")},
        {3, QStringLiteral("textfield"), QStringLiteral("Text Field")},
        {4, QStringLiteral("textarea"), QStringLiteral("Text Area")},
        {5, QStringLiteral("imagewell"), QStringLiteral("Image Well")},
        {6, QStringLiteral("dropdown"), QStringLiteral("Dropdown Menu")},
        {7, QStringLiteral("button"), QStringLiteral("Button")},
        {8, QStringLiteral("fontselector"), QStringLiteral("Font Selector")},
        {9, QStringLiteral("pageselector"), QStringLiteral("Page Selector")},
        {10, QStringLiteral("checkbox"), QStringLiteral("Checkbox")},
        {11, QStringLiteral("slider"), QStringLiteral("Slider")},
        {12, QStringLiteral("colorwell"), QStringLiteral("Color Well")},
        {13, QStringLiteral("alignment"), QStringLiteral("Alignment")},
        {14, QStringLiteral("alignmentVert"), QStringLiteral("Vertical Alignment")},
        {15, QStringLiteral("alignmentText"), QStringLiteral("Text Alignment")},
        {16, QStringLiteral("divider"), QStringLiteral("Divider")},
        {17, QStringLiteral("stepperfield"), QStringLiteral("Stepper Field")},
        {18, QStringLiteral("hypeselector"), QStringLiteral("Hype Selector")},
        {19, QStringLiteral("idselector"), QStringLiteral("ID Selector")},
        {20, QStringLiteral("alignmentEdge"), QStringLiteral("Edge")},
        {21, QStringLiteral("directionSeg"), QStringLiteral("Direction")},
        {22, QStringLiteral("deviceSeg"), QStringLiteral("Device")},
    };
    return kinds;
}

// Builds the starting record for a kind's tag. A template may hold fewer keys than
// controlSavedKeys lists for its type: a new "textarea" has no "width", and its first edit adds it
// as "1".
QVariantMap controlTemplate(int tag)
{
    // Sets the type from the first argument, then adds the keys that start out empty, so each case
    // below lists just the values special to it.
    auto rec = [](const char *type, QVariantMap keys, std::initializer_list<const char *> empty) {
        keys.insert(QStringLiteral("type"), QLatin1String(type));
        return withEmpty(std::move(keys), empty);
    };
    const QString one = QStringLiteral("1");
    const QString attr = QStringLiteral("data-attr");
    switch (tag) {
    case 1:
        return rec("title", {{"title", "My Title"}}, {"attr"});
    case 2:
        return rec("label", {{"title", "This is a multi line label"}}, {"attr"});
    case 3:
        return rec("textfield", {{"attr", attr}, {"includeTitle", one}, {"title", "Field"}, {"width", one}},
                   {"function", "tooltip", "value"});
    case 4:
        return rec("textarea", {{"attr", attr}, {"includeTitle", one}, {"title", "Text Area"}},
                   {"function", "tooltip", "value"});
    case 5:
        return rec("imagewell",
                   {{"attr", attr}, {"includeTitle", one}, {"multiRes", one}, {"title", "Image"},
                    {"value", "img/placeholder-image.png"}},
                   {"function", "tooltip"});
    case 6:
        // The choices are one comma-separated string under "items", not "value". controlFieldsOf
        // and editedControl both switch to that key for this type.
        return rec("dropdown",
                   {{"attr", attr}, {"includeTitle", one}, {"items", "Item one,Item two,*seperator*,Item three"},
                    {"title", "Dropdown"}},
                   {"function", "tooltip"});
    case 7:
        return rec("button", {{"attr", attr}, {"includeTitle", one}, {"title", "Button"}},
                   {"function", "tooltip", "value"});
    case 8:
        return rec("fontselector", {{"includeTitle", one}, {"title", "Typeface"}, {"value", "Sans Serif"}},
                   {"attr", "function", "tooltip"});
    case 9:
        return rec("pageselector",
                   {{"includeTitle", one}, {"title", "Page"}, {"tooltip", "Select target page."}, {"value", "Home"}},
                   {"attr", "function"});
    case 10:
        return rec("checkbox",
                   {{"attr", attr}, {"function", "functionName"}, {"includeTitle", one}, {"title", "Checkbox"},
                    {"value", "0"}},
                   {"tooltip"});
    case 11:
        return rec("slider",
                   {{"attr", "slider-val"}, {"includeTitle", one}, {"showDecimalPlace", "0"}, {"title", "Slider"},
                    {"value", "0.0,50.0,25.0"}},
                   {"function", "tooltip"});
    case 12:
        return rec("colorwell",
                   {{"includeTitle", one}, {"title", "Color"}, {"useGlobalSwatches", "0"}, {"value", "#FFFFFF"},
                    {"width", one}},
                   {"attr", "function", "tooltip"});
    case 13:
        // Tags 13 to 15 all start with the title "Alignment", so the type is what tells these
        // records apart.
        return segmentTemplate(QStringLiteral("alignment"), QStringLiteral("Alignment"));
    case 14:
        return segmentTemplate(QStringLiteral("alignmentVert"), QStringLiteral("Alignment"));
    case 15:
        return segmentTemplate(QStringLiteral("alignmentText"), QStringLiteral("Alignment"));
    case 16:
        return rec("divider", {{"includeTitle", "0"}}, {"attr", "function", "title", "tooltip", "value"});
    case 17:
        return rec("stepperfield",
                   {{"attr", "stepper-data"}, {"includeTitle", one}, {"title", "Field"}, {"value", "0,10,5"},
                    {"width", one}},
                   {"function", "tooltip"});
    case 18:
        return rec("hypeselector",
                   {{"includeTitle", one}, {"title", "Hype Name"}, {"tooltip", "Select hype project."},
                    {"value", "No Selection"}},
                   {"attr", "function"});
    case 19:
        return rec("idselector",
                   {{"includeTitle", one}, {"title", "ID"}, {"tooltip", "Select target element ID."},
                    {"value", "No Selection"}},
                   {"attr", "function"});
    case 20:
        return segmentTemplate(QStringLiteral("alignmentEdge"), QStringLiteral("Edge"));
    case 21:
        return segmentTemplate(QStringLiteral("directionSeg"), QStringLiteral("Direction"));
    case 22:
        return segmentTemplate(QStringLiteral("deviceSeg"), QStringLiteral("Device"));
    // An empty map marks an unknown tag; addControl tests for it and leaves the list alone.
    default:
        return {};
    }
}

// The whitelist editedControl filters by: a key not listed for the type is lost at the next edit.
// A new per-control setting therefore needs an entry here as well as in editedControl. The order
// of the names has no effect, since QVariantMap sorts its keys.
QStringList controlSavedKeys(const QString &type)
{
    const QStringList defaults = {QStringLiteral("attr"),  QStringLiteral("function"), QStringLiteral("includeTitle"),
                                  QStringLiteral("title"), QStringLiteral("type"),     QStringLiteral("value"),
                                  QStringLiteral("tooltip"), QStringLiteral("width")};
    if (type == QLatin1String("title"))
        return {QStringLiteral("type"), QStringLiteral("title"), QStringLiteral("attr")};
    // Stores "items" in place of "value", and no "width".
    if (type == QLatin1String("dropdown"))
        return {QStringLiteral("attr"),  QStringLiteral("function"), QStringLiteral("includeTitle"),
                QStringLiteral("title"), QStringLiteral("type"),     QStringLiteral("items"),
                QStringLiteral("tooltip")};
    if (type == QLatin1String("imagewell"))
        return {QStringLiteral("attr"),     QStringLiteral("function"), QStringLiteral("includeTitle"),
                QStringLiteral("title"),    QStringLiteral("type"),     QStringLiteral("multiRes"),
                QStringLiteral("value"),    QStringLiteral("tooltip")};
    if (type == QLatin1String("colorwell"))
        return defaults + QStringList{QStringLiteral("useGlobalSwatches")};
    if (type == QLatin1String("slider"))
        return defaults + QStringList{QStringLiteral("showDecimalPlace")};
    // Any type without its own case, an unknown one included, is saved with these eight keys.
    return defaults;
}

// Reads a record into the form the edit fields use; editedControl is the way back. Missing text
// keys come out as empty strings and missing flags as off, with "width" as the exception.
ControlFields controlFieldsOf(const QVariantMap &record)
{
    ControlFields f;
    const QString type = record.value(QStringLiteral("type")).toString();
    f.title = record.value(QStringLiteral("title")).toString();
    f.attr = record.value(QStringLiteral("attr")).toString();
    // For these three types function, tooltip, value and includeTitle are not read and keep the
    // defaults of ControlFields, even if the record holds something under those keys.
    const bool plain = type == QLatin1String("title") || type == QLatin1String("label")
                       || type == QLatin1String("divider");
    if (!plain) {
        f.function = record.value(QStringLiteral("function")).toString();
        f.tooltip = record.value(QStringLiteral("tooltip")).toString();
        // Stored values are escaped, so they are unescaped here for display. editedControl applies
        // the escape again; doing just one of the two would change the text with each edit.
        f.value = unEscapeCustomFeskAttr(
            record.value(type == QLatin1String("dropdown") ? QStringLiteral("items") : QStringLiteral("value"))
                .toString());
        f.includeTitle = flag(record, "includeTitle");
    }
    f.multiRes = flag(record, "multiRes");
    f.globalSwatches = flag(record, "useGlobalSwatches");
    f.showDecimalPlace = flag(record, "showDecimalPlace");
    // A record without "width" counts as full width, which fits the templates that leave the key
    // out and the "1" that editedControl fills in for them.
    f.fullWidth = !record.contains(QStringLiteral("width")) || flag(record, "width");
    return f;
}

// Works out from the type and the includeTitle flag which fields apply to a record. States not set
// here keep the defaults of ControlFieldStates.
ControlFieldStates controlFieldStates(const QVariantMap &record)
{
    ControlFieldStates s;
    const QString type = record.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("title") || type == QLatin1String("label") || type == QLatin1String("divider")) {
        s.function = s.value = s.tooltip = false;
        // "title" and "label" consist of their title, so it stays on whatever includeTitle says; a
        // divider has none.
        s.title = type != QLatin1String("divider");
    } else {
        // For the other types the title follows includeTitle. This is provisional: check boxes and
        // buttons are switched back on below, so that step has to stay after this one.
        s.title = flag(record, "includeTitle");
    }
    s.includeTitleShown = !QStringList{QStringLiteral("checkbox"), QStringLiteral("title"), QStringLiteral("label"),
                                       QStringLiteral("divider"), QStringLiteral("button")}
                               .contains(type);
    // A check box or a button carries its title on the control itself.
    if (type == QLatin1String("checkbox") || type == QLatin1String("button"))
        s.title = true;
    s.multiResShown = type == QLatin1String("imagewell");
    s.globalSwatchesShown = type == QLatin1String("colorwell");
    s.showDecimalPlaceShown = type == QLatin1String("slider");
    return s;
}

// Builds a fresh record from the fields instead of changing the old one. From `old` it takes the
// type, which decides the keys, and the width.
QVariantMap editedControl(const QVariantMap &old, const ControlFields &fields)
{
    const QString type = old.value(QStringLiteral("type")).toString();
    // Holds a candidate for every savable key, whatever the type. The value is entered under both
    // "value" and "items" because no type's key list has both. An empty attribute name skips
    // checkAttrName and stays empty. The width is carried over from the old record, or becomes "1"
    // when there was none, so editing another field does not alter it.
    const QVariantMap all{
        {QStringLiteral("type"), type},
        {QStringLiteral("title"), fields.title},
        {QStringLiteral("function"), fields.function},
        {QStringLiteral("attr"), fields.attr.isEmpty() ? QString() : checkAttrName(fields.attr)},
        {QStringLiteral("value"), escapeCustomFeskAttr(fields.value)},
        {QStringLiteral("items"), escapeCustomFeskAttr(fields.value)},
        {QStringLiteral("tooltip"), fields.tooltip},
        {QStringLiteral("includeTitle"), flagText(fields.includeTitle)},
        {QStringLiteral("multiRes"), flagText(fields.multiRes)},
        {QStringLiteral("useGlobalSwatches"), flagText(fields.globalSwatches)},
        {QStringLiteral("showDecimalPlace"), flagText(fields.showDecimalPlace)},
        {QStringLiteral("width"), old.contains(QStringLiteral("width")) ? old.value(QStringLiteral("width")).toString()
                                                                        : QStringLiteral("1")},
    };
    QVariantMap record;
    // Copies across the keys this type saves. For a "dropdown" that takes "items" and leaves
    // "value" and "width" behind.
    for (const QString &key : controlSavedKeys(type))
        record.insert(key, all.value(key));
    return record;
}

// Commits a single field. Whatever else `typed` contains is ignored, so text still pending in
// another field does not slip into the record.
QVariantMap editedControlField(const QVariantMap &old, const ControlFields &typed, ControlField field)
{
    // Starts from the stored state, so the fields not being edited come through with their stored
    // content.
    ControlFields f = controlFieldsOf(old);
    switch (field) {
    case ControlField::Title:
        f.title = typed.title;
        break;
    case ControlField::Function:
        f.function = typed.function;
        break;
    case ControlField::Attr:
        f.attr = typed.attr;
        break;
    case ControlField::Value:
        // The typed value is checked against the control's type here; editedControl itself does no
        // such check.
        f.value = checkedControlValue(old.value(QStringLiteral("type")).toString(), typed.value);
        break;
    case ControlField::Tooltip:
        f.tooltip = typed.tooltip;
        break;
    case ControlField::IncludeTitle:
        f.includeTitle = typed.includeTitle;
        break;
    case ControlField::MultiRes:
        f.multiRes = typed.multiRes;
        break;
    case ControlField::GlobalSwatches:
        f.globalSwatches = typed.globalSwatches;
        break;
    case ControlField::ShowDecimalPlace:
        f.showDecimalPlace = typed.showDecimalPlace;
        break;
    }
    return editedControl(old, f);
}

// Keeps the value of an index-like control within its choices and passes other types through
// unchanged. For "alignment" the text "2" stays while "3" becomes "0"; for "alignmentText" "3" is
// still allowed.
QString checkedControlValue(const QString &type, const QString &value)
{
    // Highest index the type accepts; -1 means its value is free text.
    int last = -1;
    if (type == QLatin1String("checkbox"))
        last = 1;
    else if (type == QLatin1String("alignment") || type == QLatin1String("alignmentVert"))
        last = 2;
    else if (QStringList{QStringLiteral("alignmentText"), QStringLiteral("alignmentEdge"),
                         QStringLiteral("directionSeg"), QStringLiteral("deviceSeg")}
                 .contains(type))
        last = 3;
    // An empty value is let through for index types too, so a control can be left without an
    // initial value.
    if (last < 0 || value.isEmpty())
        return value;
    bool ok = false;
    const int n = value.toInt(&ok);
    // The length test rejects spellings that toInt would accept, such as "01" or "+1", so what
    // gets stored is one plain digit.
    return ok && value.size() == 1 && n >= 0 && n <= last ? value : QStringLiteral("0");
}

// Inserts a new control below the selected row and returns its row. In a list of three, row 2
// gives position 3, the end; row -1 or 3 is no valid selection and gives position 0, the top.
int addControl(QVariantList &controls, int tag, int selectedRow)
{
    const QVariantMap record = controlTemplate(tag);
    // Unknown tag: the list is untouched and the selection stays where it was.
    if (record.isEmpty())
        return selectedRow;
    const int at = selectedRow >= 0 && selectedRow < controls.size() ? selectedRow + 1 : 0;
    controls.insert(at, record);
    return at;
}

// Removes the rows and returns the row to select next: the first one, or -1 once the list is
// empty. Invalid and repeated rows are ignored.
int removeControls(QVariantList &controls, QList<int> rows)
{
    rows = sortedUnique(std::move(rows), controls.size());
    if (rows.isEmpty())
        return controls.isEmpty() ? -1 : 0;
    // Highest row first, because each removal shifts the rows after it. Removing 1 before 3 would
    // make index 3 point at what used to be row 4.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it)
        controls.removeAt(*it);
    return controls.isEmpty() ? -1 : 0;
}

// Puts a copy directly below each original. Rows {0, 2} of A B C D give A A B C C D, and the
// result is 1. Returns -1 when no row is valid.
int duplicateControls(QVariantList &controls, QList<int> rows)
{
    rows = sortedUnique(std::move(rows), controls.size());
    int selected = -1;
    // Going from the highest row down keeps the lower indexes valid while the list grows.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        controls.insert(*it + 1, controls.at(*it));
        // Ends up as the copy of the lowest row. Nothing is inserted above it afterwards, so the
        // index is right for the finished list.
        selected = *it + 1;
    }
    return selected;
}

// Moves the rows as one block in front of `target`, an index counted in the list before anything
// is taken out, and returns the block's first row. Rows {0, 2} of A B C D with target 3 give B A C
// D and return 1. Rows that were apart end up adjacent, in their old order.
int moveControls(QVariantList &controls, QList<int> rows, int target)
{
    rows = sortedUnique(std::move(rows), controls.size());
    if (rows.isEmpty())
        return -1;
    // The list size itself is a valid target and means the end.
    target = std::clamp(target, 0, int(controls.size()));
    QVariantList moved;
    int before = 0;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        // Rows are taken from the highest down, so the remaining indexes still match the original
        // list; prepending restores their order.
        moved.prepend(controls.takeAt(*it));
        // Each row taken from above the target moves the insertion point up by one. In the example
        // both 0 and 2 lie below 3, so the block goes to 3 - 2 = 1.
        if (*it < target)
            ++before;
    }
    const int at = target - before;
    for (int i = 0; i < moved.size(); ++i)
        controls.insert(at + i, moved.at(i));
    return at;
}

// Rectangle around all the pieces the panel plan made for one control, or a null QRect when it has
// none. A negative entry matches nothing, even if some pieces carry that same number.
QRect controlMarkerFrame(const FeskPanelPlan &plan, int entry)
{
    QRect united;
    for (const FeskPieceSpec &piece : plan.pieces)
        if (piece.entry == entry && entry >= 0)
            united = united.isNull() ? piece.frame : united.united(piece.frame);
    if (united.isNull())
        return {};
    // Left edge and width are fixed, so markers line up whatever the pieces' widths; just the
    // vertical extent follows them, with 5 added above and below. Pieces spanning top 40 and
    // height 40 give top 35 and height 50.
    return QRect(12, united.top() - 5, 238, united.height() + 10);
}

// Script text for a control's callback: for "slider" and the name setSpeed it begins "function
// setSpeed(sliderValue,attrName){". The name is inserted as given, and an empty one yields no
// text.
QString functionSkeleton(const QString &type, const QString &function)
{
    if (function.isEmpty())
        return {};
    // Parameter lists by control type. A type without an entry, such as "stepperfield", gets the
    // fallback "(stringValue,attrName)" below.
    static const QHash<QString, QString> arguments = {
        {QStringLiteral("textfield"), QStringLiteral("(stringValue,attrName)")},
        {QStringLiteral("textarea"), QStringLiteral("(stringValue,attrName)")},
        {QStringLiteral("imagewell"), QStringLiteral("(imgPath,imgRes,attrName)")},
        {QStringLiteral("colorwell"), QStringLiteral("(colorValue,attrName)")},
        {QStringLiteral("slider"), QStringLiteral("(sliderValue,attrName)")},
        {QStringLiteral("fontselector"), QStringLiteral("(fontName,attrName)")},
        {QStringLiteral("pageselector"), QStringLiteral("(selectedPageID,itemTitle,attrName,selectedIdx)")},
        {QStringLiteral("idselector"), QStringLiteral("(selectedID,itemTitle,attrName,selectedIdx)")},
        {QStringLiteral("hypeselector"), QStringLiteral("(selectedHypeID,itemTitle,attrName,selectedIdx)")},
        {QStringLiteral("checkbox"), QStringLiteral("(selectState,attrName)")},
        {QStringLiteral("button"), QStringLiteral("(selectState,attrName)")},
        {QStringLiteral("alignment"), QStringLiteral("(selectState,attrName)")},
        {QStringLiteral("alignmentVert"), QStringLiteral("(selectState,attrName)")},
        {QStringLiteral("alignmentText"), QStringLiteral("(selectState,attrName)")},
        {QStringLiteral("alignmentEdge"), QStringLiteral("(selectState,attrName)")},
        {QStringLiteral("directionSeg"), QStringLiteral("(selectState,attrName)")},
        {QStringLiteral("deviceSeg"), QStringLiteral("(selectState,attrName)")},
        {QStringLiteral("dropdown"), QStringLiteral("(selectedIdx,itemTitle,attrName)")},
    };
    // Both placeholders are filled by one arg() call, which replaces them in a single pass, so a
    // "%2" inside the function name would not be expanded in turn.
    return QStringLiteral("function %1%2{\n\n\t// Add your function logic here \n\n"
                          "\twindow.webkit.messageHandlers.sync.postMessage(\"changes\"); // Sync Changes\n}")
        .arg(function, arguments.value(type, QStringLiteral("(stringValue,attrName)")));
}

// Help text for a field's tag; an unknown tag gives an empty string.
QString fieldHelp(int tag)
{
    static const QHash<int, QString> texts = {
        {101, QStringLiteral("The title will be displayed at the top of the sidebar, when your Fesk is selected for editing.")},
        {102, QStringLiteral("The ID helps identify your custom Fesk. It's important that you use something unique e.g. johns-doe-gallery-fesk-817165JD.")},
        {103, QStringLiteral("The author info is displayed in the Zunds Extension Manager.")},
        {104, QStringLiteral("The keywords are used to find your custom Fesk in the Fesks library using the search field.")},
        {105, QStringLiteral("The description will be shown when your custom Fesks info button is clicked in the Fesks library.")},
        {106, QStringLiteral("The version number of your custom Fesk.")},
        {107, QStringLiteral("The URL users of your Fesk can get help from.")},
        {108, QStringLiteral("The URL users of your Fesk can get additional info from.")},
        {109, QStringLiteral("The URL used to check for Fesk updates.")},
        {110, QStringLiteral("The initial HTML that your custom Fesk adds to a page.")},
        {111, QStringLiteral("The title for the interface element. Typically displayed on the left side of the sidebar.")},
        {112, QStringLiteral("The function name that is called when this interface element is interacted with. Only include function name, don't include ().")},
        {113, QStringLiteral("The attribute name used to store the data value for this interface element.")},
        {114, QStringLiteral("The initial attribute data value of this interface element.")},
        {115, QStringLiteral("The tooltip text displayed when cursor is over component.")},
        {116, QStringLiteral("When your custom Fesk is added to a page, any files in this list will be automatically added to the page as header attachments.")},
        {117, QStringLiteral("All resource files can be accessed in your custom Fesks HTML and functions using *resource-path e.g. *resource-path/my-img.png.")},
        {118, QStringLiteral("The preview style for your custom Fesk as seen in the sidebar Fesk Library preview area.")},
        {119, QStringLiteral("The initial template values for your custom Fesk if it uses the API call storeCustomFeskTemplateVal.")},
        {120, QStringLiteral("The category this Fesk will be displayed under in the Fesk Library.")},
        {121, QStringLiteral("The framework this Fesk supports and is recommended to be used with.")},
    };
    // The new-component sheet's Title and ID explain themselves as the builder's do.
    if (tag == 201 || tag == 202)
        return texts.value(tag - 100);
    // QHash::value returns a default-constructed QString for a missing key and does not add it to
    // the table.
    return texts.value(tag);
}

} // namespace zunds::feskbuilder
