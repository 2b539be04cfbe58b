/*
 * Applies single row edits to list-valued CSS properties: transitions, filter and transform
 * functions, and shadows. An editor's populate() parses the property text into its public items
 * list, the edit methods change records in that list, and value() writes the list back as text.
 * Row numbers are checked against the list before any record is touched, so a stale selection
 * leaves the data as it was. New rows are parsed from a default text, which gives them the same
 * shape as loaded ones. Filters and transforms share the function list code and differ through the
 * virtual hasDial(), newItem() and defaultValue().
 */
#include "classes/csslisteditors.h"

#include "classes/csscatalogue.h"
#include "model/fieldvalues.h"

#include <algorithm>
#include <cmath>

namespace zunds {

namespace {

bool validRow(int row, qsizetype count)
{
    // The lower bound matters as much as the upper one, since a negative row stands for no
    // selection in listInsertIndex().
    return row >= 0 && row < count;
}

template<typename T>
bool removeRows(QList<T> &items, QList<int> rows)
{
    // Highest row first, because a removal shifts the rows behind it. Rows {1, 3, 1} become {3,
    // 1}: taking out 3 leaves row 1 where it was.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    // A repeated row would otherwise remove a second item, the one that has just moved into the
    // freed place. std::unique drops neighbouring duplicates, so it depends on the sort above.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    bool removed = false;
    for (int row : std::as_const(rows)) {
        if (validRow(row, items.size())) {
            items.removeAt(row);
            removed = true;
        }
    }
    return removed;
}

// The leading whole number of a text, clamped to 0..360 ("400" -> 360, "-5" -> 0).
int clampedDegrees(const QString &text)
{
    // The clamp runs on the 64-bit number, before the cast, so a long typed number ends at 360
    // instead of wrapping when narrowed to int.
    const qint64 number = leadingIntegerValue(text.trimmed());
    return static_cast<int>(std::clamp<qint64>(number, 0, 360));
}

// Matches by substring and with case, so "rotate", "rotateX" and "skewY" all count.
// cssTransformHasDial() and cssTransformDefault() both ask here, which keeps the dial and the
// default in degrees together.
bool isAngleFunction(const QString &type)
{
    return type.contains(QLatin1String("rotate")) || type.contains(QLatin1String("skew"));
}

} // namespace

int listInsertIndex(int selectedRow, int count)
{
    // With three items, no selection (-1) gives 3, row 0 gives 1, and an outdated row 7 is held at
    // 3, the largest index an insert accepts.
    return selectedRow < 0 ? count : std::min(selectedRow + 1, count);
}

// --- transitions ---

const QList<CSSTransitionChoice> &cssTransitionProperties()
{
    // Built once, on the first call; later calls return a reference to the same list.
    static const QList<CSSTransitionChoice> list = [] {
        const char *names[] = {
            "all", "background-color", "background-position", "background-size", "border-color", "border-radius",
            "border-width", "bottom", "box-shadow", "color", "column-gap", "filter", "flex-basis", "flex-grow",
            "flex-shrink", "font-size", "font-weight", "gap", "height", "left", "letter-spacing", "line-height",
            "margin", "margin-bottom", "margin-left", "margin-right", "margin-top", "max-height", "max-width",
            "min-height", "min-width", "opacity", "outline-color", "outline-offset", "outline-width", "padding",
            "padding-bottom", "padding-left", "padding-right", "padding-top", "right", "rotate", "scale",
            "text-decoration-color", "text-indent", "text-shadow", "top", "transform", "transform-origin",
            "translate", "vertical-align", "visibility", "width", "word-spacing", "z-index"};
        QList<CSSTransitionChoice> out;
        for (const char *name : names) {
            // The menu title comes from the CSS name: "background-color" splits into two words and
            // becomes "Background Color". The loop writes to the first letter of a word, so a name
            // added above must not contain an empty part such as a double hyphen.
            QStringList words = QString::fromLatin1(name).split(QLatin1Char('-'));
            for (QString &w : words)
                w[0] = w[0].toUpper();
            out.append({QString::fromLatin1(name), words.join(QLatin1Char(' '))});
        }
        return out;
    }();
    return list;
}

const QList<CSSTransitionChoice> &cssTransitionTimings()
{
    static const QList<CSSTransitionChoice> list = {
        {QStringLiteral("ease"), QStringLiteral("Ease")},
        {QStringLiteral("ease-in"), QStringLiteral("Ease In")},
        {QStringLiteral("ease-out"), QStringLiteral("Ease Out")},
        {QStringLiteral("ease-in-out"), QStringLiteral("Ease In Out")},
        {QStringLiteral("linear"), QStringLiteral("Linear")},
        {QStringLiteral("step-start"), QStringLiteral("Step Start")},
        {QStringLiteral("step-end"), QStringLiteral("Step End")}};
    return list;
}

int CSSTransitionListEditor::add(int selectedRow)
{
    const int index = listInsertIndex(selectedRow, int(items.size()));
    // value(0) falls back to a default record if parsing yields nothing, where plain indexing
    // would be out of range.
    items.insert(index, parseTransitionList(QStringLiteral("all 0.5s ease 0s")).value(0));
    return index;
}

bool CSSTransitionListEditor::remove(QList<int> rows)
{
    return removeRows(items, std::move(rows));
}

bool CSSTransitionListEditor::choose(int row, const QString &key, const QString &value)
{
    if (!validRow(row, items.size()) || value.isEmpty())
        return false;
    // Any key other than "timing" selects the property. The reference points into items, so the
    // list must not be resized while slot is in use.
    QString &slot = key == QLatin1String("timing") ? items[row].timing : items[row].property;
    if (slot == value)
        return false;
    slot = value;
    return true;
}

void CSSTransitionListEditor::setTime(int row, const QString &key, const QString &text, const QString &unit)
{
    if (!validRow(row, items.size()))
        return;
    // The unit is added only to a text that has something in it: "0.5" with "s" gives "0.5s",
    // while an empty field stays empty instead of becoming a bare "s". writeTransitionList()
    // leaves out empty parts.
    const QString value = !text.isEmpty() && !unit.isEmpty() ? text + unit : text;
    (key == QLatin1String("delay") ? items[row].delay : items[row].duration) = value;
}

// --- function lists ---

int CSSFunctionListEditor::add(int selectedRow)
{
    const int index = listInsertIndex(selectedRow, int(items.size()));
    items.insert(index, parseCSSFunctionList(newItem()).value(0));
    return index;
}

bool CSSFunctionListEditor::remove(QList<int> rows)
{
    return removeRows(items, std::move(rows));
}

bool CSSFunctionListEditor::setType(int row, const QString &type)
{
    if (!validRow(row, items.size()) || type.isEmpty() || items[row].type == type)
        return false;
    // The old value goes with the old type, since its unit may not fit the new one: "blur" with
    // 5px switched to "opacity" becomes 10%.
    items[row] = {type, defaultValue(type)};
    return true;
}

// Angle types ignore the unit given: "400" is stored as "360deg" and 360 is returned. Nothing is
// returned both for a plain value, which is stored, and for a row out of range, which is not.
std::optional<int> CSSFunctionListEditor::setText(int row, const QString &text, const QString &unit)
{
    if (!validRow(row, items.size()))
        return std::nullopt;
    if (hasDial(items[row].type)) {
        const int degrees = clampedDegrees(text);
        items[row].value = QStringLiteral("%1deg").arg(degrees);
        return degrees;
    }
    items[row].value = !text.isEmpty() && !unit.isEmpty() ? text + unit : text;
    return std::nullopt;
}

// Stores the degrees as given, without the 0..360 clamp that setText() applies, so the range is up
// to the caller.
void CSSFunctionListEditor::setDial(int row, int degrees)
{
    if (validRow(row, items.size()))
        items[row].value = QStringLiteral("%1deg").arg(degrees);
}

// --- filters ---

CSSFilterKind cssFilterKind(const QString &type)
{
    if (type == QLatin1String("blur"))
        return {QStringLiteral("2px"), QStringLiteral("px em rem cm mm in pt pc"), false, true, 100};
    // The dial flag sends typed text through the degree branch of setText(), which appends "deg"
    // itself; that is why there are no units to choose.
    if (type == QLatin1String("hue-rotate"))
        return {QStringLiteral("15deg"), QString(), true, false, 0};
    // Brightness, like contrast and saturate below, can usefully go past 100%, so its slider runs
    // to 200.
    if (type == QLatin1String("brightness"))
        return {QStringLiteral("50%"), QStringLiteral("%"), false, true, 200};
    if (type == QLatin1String("contrast") || type == QLatin1String("saturate"))
        return {QStringLiteral("10%"), QStringLiteral("%"), false, true, 200};
    if (type == QLatin1String("drop-shadow"))
        return {QStringLiteral("5px 5px 15px #000000"), QString(), false, false, 0};
    // Takes grayscale, invert, opacity and sepia, whose effect is complete at 100%, and also any
    // name not handled above. A type added to cssFilterTypes() without a branch here gets these
    // settings.
    return {QStringLiteral("10%"), QStringLiteral("%"), false, true, 100};
}

const QStringList &cssFilterTypes()
{
    static const QStringList types = {
        QStringLiteral("blur"),     QStringLiteral("brightness"), QStringLiteral("contrast"),
        QStringLiteral("drop-shadow"), QStringLiteral("grayscale"), QStringLiteral("hue-rotate"),
        QStringLiteral("invert"),   QStringLiteral("opacity"),    QStringLiteral("saturate"),
        QStringLiteral("sepia")};
    return types;
}

// Replaces the whole value by the number and the unit passed in; an empty unit leaves a bare
// number.
void CSSFilterListEditor::setSlider(int row, int value, const QString &unit)
{
    if (validRow(row, items.size()))
        items[row].value = QString::number(value) + unit;
}

double CSSFilterListEditor::sliderValue(int row) const
{
    if (!validRow(row, items.size()))
        return 0;
    const QString value = items[row].value.trimmed();
    qsizetype end = 0;
    while (end < value.size() && (value[end].isDigit() || value[end] == QLatin1Char('.') ||
                                  (end == 0 && value[end] == QLatin1Char('-'))))
        ++end;
    return value.left(end).toDouble();
}

// --- transforms ---

QString cssTransformUnits(const QString &type)
{
    if (type == QLatin1String("translate") || type == QLatin1String("translateX") || type == QLatin1String("translateY"))
        return QStringLiteral("px % em rem vw vh");
    // These two get no "%", since CSS accepts no percentages for depth lengths.
    if (type == QLatin1String("translateZ") || type == QLatin1String("perspective"))
        return QStringLiteral("px em rem");
    // Scale factors are plain numbers, and angles get their "deg" from setText().
    return {};
}

bool cssTransformHasDial(const QString &type)
{
    return isAngleFunction(type);
}

QString cssTransformDefault(const QString &type)
{
    // The prefix covers translate and its X, Y and Z forms. "px" is also the first unit
    // cssTransformUnits() lists for them.
    if (type.startsWith(QLatin1String("translate")) || type == QLatin1String("perspective"))
        return QStringLiteral("10px");
    if (isAngleFunction(type))
        return QStringLiteral("10deg");
    return QStringLiteral("1.1");
}

const QStringList &cssTransformTypes()
{
    static const QStringList types = {
        QStringLiteral("translate"), QStringLiteral("translateX"), QStringLiteral("translateY"),
        QStringLiteral("translateZ"), QStringLiteral("scale"),     QStringLiteral("scaleX"),
        QStringLiteral("scaleY"),    QStringLiteral("scaleZ"),     QStringLiteral("rotate"),
        QStringLiteral("rotateX"),   QStringLiteral("rotateY"),    QStringLiteral("rotateZ"),
        QStringLiteral("skew"),      QStringLiteral("skewX"),      QStringLiteral("skewY"),
        QStringLiteral("perspective")};
    return types;
}

// --- shadows ---

int CSSShadowListEditor::add(int selectedRow)
{
    const int index = listInsertIndex(selectedRow, int(items.size()));
    items.insert(index, parseShadowList(QStringLiteral("1px 1px 2px #000000")).value(0));
    return index;
}

bool CSSShadowListEditor::remove(QList<int> rows)
{
    return removeRows(items, std::move(rows));
}

void CSSShadowListEditor::setInset(int row, bool inset)
{
    if (validRow(row, items.size()))
        items[row].inset = inset;
}

// Recomputes x and y from the record's angle and distance, so these must be stored first. Angle
// 135 with distance 10 gives 7 and 7, written as "7.000000px"; parseShadowList() reads that back
// as 135 and 10 again.
void CSSShadowListEditor::moveOffset(CSSShadow &shadow)
{
    double x = 0, y = 0;
    shadowOffsetFromAngle(shadow.angle, shadow.distance, &x, &y);
    // Six decimals, as the shadow popover has always written its offsets.
    shadow.x = QString::asprintf("%fpx", x);
    shadow.y = QString::asprintf("%fpx", y);
}

void CSSShadowListEditor::setDistance(int row, int distance)
{
    if (!validRow(row, items.size()))
        return;
    // The angle is taken from the record, not worked out anew from the rounded offsets. At
    // distance 0 both offsets are zero, but the angle stays, so a later larger distance points the
    // same way.
    items[row].distance = distance;
    moveOffset(items[row]);
}

void CSSShadowListEditor::setAngle(int row, int angle)
{
    if (!validRow(row, items.size()))
        return;
    items[row].angle = angle;
    moveOffset(items[row]);
}

void CSSShadowListEditor::setBlur(int row, int blur)
{
    if (validRow(row, items.size()))
        items[row].blur = QStringLiteral("%1px").arg(blur);
}

void CSSShadowListEditor::setColor(int row, const QString &color)
{
    // "no_value" marks a missing part, which writeShadowList() leaves out, so clearing the colour
    // removes it from the CSS.
    if (validRow(row, items.size()))
        items[row].color = color.isEmpty() ? QStringLiteral("no_value") : color;
}

int CSSShadowListEditor::blurNumber(const QString &blur)
{
    // The marker is tested first because it is a word, not a length; a shadow without blur counts
    // as 0.
    return blur == QLatin1String("no_value") ? 0 : int(leadingIntegerValue(blur));
}

QString CSSShadowListEditor::rowText(int row) const
{
    if (!validRow(row, items.size()))
        return {};
    const CSSShadow &s = items[row];
    // The blur is free text and goes in last, so a percent sign followed by a digit in it cannot
    // be taken for a placeholder by a later arg().
    return QStringLiteral("Angle: %1px, Distance: %2px, Blur: %3")
        .arg(s.angle)
        .arg(s.distance)
        .arg(s.blur == QLatin1String("no_value") ? QStringLiteral("0px") : s.blur);
}

} // namespace zunds
