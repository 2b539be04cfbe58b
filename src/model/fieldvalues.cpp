/*
 * Turns raw field text into clean numbers, units, rule values and titles by plain string work,
 * keeping no changeable state between calls. The number cleaners share one filter that drops
 * unwanted characters, and differ in how they treat signs, decimal points and the word "auto".
 * That word has to be recognised before filtering, because the filter would strip its letters.
 * Unit and rule lookups fall back to a default, such as "px" or the caller's value, when nothing
 * matches.
 */
#include "model/fieldvalues.h"

#include <QCoreApplication>
#include <QObject>
#include <QStringList>

#include <limits>

namespace zunds {

namespace {

// Characters outside the set are dropped, not replaced, so what is left closes up: with the digits
// allowed, "1a2" gives "12". The order of the kept characters does not change.
QString keepOnly(const QString &text, QLatin1String allowed)
{
    QString kept;
    kept.reserve(text.size());
    for (QChar c : text) {
        if (c.unicode() < 128 && allowed.contains(c))
            kept.append(c);
    }
    return kept;
}

bool isAutoWord(const QString &text)
{
    const QString lower = text.toLower();
    return lower == QLatin1String("a") || lower == QLatin1String("auto");
}

// Removes every "-" unless the text starts with one.
QString applyMinusRule(QString text)
{
    // "5-3" becomes "53", while "-5" passes through untouched.
    if (!text.startsWith(QLatin1Char('-')))
        text.remove(QLatin1Char('-'));
    return text;
}

} // namespace

QString getNumbericalValues(const QString &text)
{
    return keepOnly(text, QLatin1String("1234567890"));
}

QString getFloatValues(const QString &text)
{
    return keepOnly(text, QLatin1String("1234567890."));
}

QString carouselDurationInput(const QString &text)
{
    return getFloatValues(text);
}

QString checkPercentageValue(const QString &text)
{
    if (text.isEmpty())
        return text;
    // The sign is noted first because getFloatValues drops it. The cap below therefore works on
    // the magnitude, and the sign is put back at the end.
    const bool negative = text.startsWith(QLatin1Char('-'));
    QString number = getFloatValues(text);
    const qsizetype point = number.indexOf(QLatin1Char('.'));
    if (point >= 0)
        number = number.left(point + 1) + number.mid(point + 1).remove(QLatin1Char('.'));
    if (number.toDouble() > 100.0)
        number = QStringLiteral("100");
    return negative ? QLatin1Char('-') + number : number;
}

QString checkFieldValueForAuto(const QString &text)
{
    // Only the exact lower-case word matches here, unlike isAutoWord, which ignores case and also
    // takes "a".
    return text == QLatin1String("auto") ? QStringLiteral("px") : text;
}

QString checkValueForMinus(const QString &text)
{
    if (text.isEmpty())
        return text;
    if (isAutoWord(text))
        return QStringLiteral("auto");
    const QString number = getFloatValues(text);
    // The sign is looked for in the unfiltered text, so it counts only as the very first character
    // typed: "-5px" gives "-5", but "x-5" gives "5".
    return text.startsWith(QLatin1Char('-')) ? QLatin1Char('-') + number : number;
}

QString checkValueForDecimalPoint(const QString &text, const QString &unit)
{
    return checkValueForDecimalPoint(text, unit, true);
}

QString checkValueForDecimalPoint(const QString &text, const QString &unit, bool autoCorrect)
{
    Q_UNUSED(unit) // every unit keeps its decimal point
    if (text.isEmpty())
        return text;
    if (isAutoWord(text))
        return QStringLiteral("auto");
    // Filtering comes before the minus rule, so a "-" that was behind dropped characters can
    // become the first one: "x-5" gives "-5" here.
    QString value = applyMinusRule(keepOnly(text, QLatin1String("1234567890.-")));
    // Both corrections can apply to one value: "." first becomes "0." and then "0.0". Without
    // autoCorrect a half-typed "5." stays as it is.
    if (autoCorrect) {
        if (value.startsWith(QLatin1Char('.')))
            value.prepend(QLatin1Char('0'));
        if (value.endsWith(QLatin1Char('.')))
            value.append(QLatin1Char('0'));
    }
    return value;
}

QString getClassMeasureValue(const QString &text)
{
    static const QStringList units = {QStringLiteral("px"), QStringLiteral("em"),  QStringLiteral("pt"),
                                      QStringLiteral("%"),  QStringLiteral("rem"), QStringLiteral("vh"),
                                      QStringLiteral("vw"), QStringLiteral("dvh"), QStringLiteral("dvw"),
                                      QStringLiteral("x")};
    // Keeps just the characters that occur in the known units, so "12.5rem" is reduced to "rem".
    // Text with several units runs together, for example "100% 10px" to "%px", which is not in the
    // list and so ends as "px".
    const QString unit = keepOnly(checkFieldValueForAuto(text), QLatin1String("pxremtdvhw%"));
    return units.contains(unit) ? unit : QStringLiteral("px");
}

QString getFilterMeasureValue(const QString &text, const QString &filterName)
{
    if (filterName == QLatin1String("brightness"))
        return QLatin1String("");
    return getClassMeasureValue(text);
}

QString getClassRuleName(const QString &declaration)
{
    const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
    // The colon stays in the name, so callers compare against "width:" and not "width".
    return colon < 0 ? declaration : declaration.left(colon + 1);
}

QString getClassRuleValue(const QString &declaration)
{
    const qsizetype colon = declaration.indexOf(QLatin1Char(':'));
    // Only the first colon splits, so a value with colons of its own, such as a web address, stays
    // whole. Spaces after the colon are kept.
    return colon < 0 ? declaration : declaration.mid(colon + 1);
}

QString findClassRuleValue(const QString &defaultValue, const QVariantList &classRecords,
                           const QStringList &classNames, const QString &className, const QString &ruleName)
{
    const qsizetype index = classNames.indexOf(className);
    // A name list longer than the records would point past them.
    if (index < 0 || index >= classRecords.size())
        return defaultValue;
    QString result = defaultValue;
    const QString rules = classRecords.at(index).toMap().value(QStringLiteral("rules")).toString();
    // Pieces are compared without trimming, so a space after a ";" becomes part of the next rule's
    // name and that piece no longer equals the plain name.
    for (const QString &piece : rules.split(QLatin1Char(';'))) {
        if (getClassRuleName(piece) == ruleName)
            result = getClassRuleValue(piece);
    }
    return result;
}

QString getValueFormat(const QVariantList &entries, const QObject *field)
{
    QString format = QStringLiteral("px");
    for (const QVariant &entry : entries) {
        const QVariantMap map = entry.toMap();
        // The test for a null field is needed because an entry without a "Field" object also
        // yields null and would otherwise match it.
        if (map.value(QStringLiteral("Field")).value<QObject *>() != field || !field)
            continue;
        if (const QObject *selector = map.value(QStringLiteral("ValSelector")).value<QObject *>())
            format = selector->property("currentText").toString();
    }
    return format;
}

QString getSegClass(const QObject *control)
{
    if (!control)
        return QString();
    // A control without the property reads as tag 0, so "class_0" is looked up. If that property
    // is missing too, the result is empty.
    const qint64 tag = control->property("selectedTag").toLongLong();
    return control->property(QStringLiteral("class_%1").arg(tag).toUtf8().constData()).toString();
}

// Parses by hand so that trailing text is ignored and large numbers are clamped: "12px" gives 12,
// "-7" gives -7 and "px" gives 0.
qint64 leadingIntegerValue(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        const int digit = text.at(i).unicode() - '0';
        // Tested before multiplying, because signed overflow is undefined. With 922337203685477580
        // read so far, a next digit of 7 still fits the 64-bit maximum, while 8 clamps to the
        // limit of the sign's side.
        if (value > (std::numeric_limits<qint64>::max() - digit) / 10)
            return negative ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

QString getMenuItemType(const QString &kindNumber)
{
    // Only the leading number decides, so "2abc" counts as 2, and empty text reads as 0 and takes
    // the default.
    switch (leadingIntegerValue(kindNumber)) {
    case 1:
        return QCoreApplication::translate("Zunds", "URL");
    case 2:
        return QCoreApplication::translate("Zunds", "Menu");
    case 3:
        return QCoreApplication::translate("Zunds", "Divider");
    case 4:
        return QCoreApplication::translate("Zunds", "Interaction");
    default:
        return QCoreApplication::translate("Zunds", "Page");
    }
}

QString cleanCustomFieldWpShortcodeString(const QString &placeholder)
{
    QString name = placeholder;
    // The opening markers and the shared closing one are removed wherever they stand, which leaves
    // the name between them: "%WP_CustomField(price)%" gives "price".
    for (const char *marker : {"%WP_CustomField(", "%WP_customFieldObject(", "%WP_CustomizerData(", ")%"})
        name.remove(QLatin1String(marker));
    return name;
}

QString getDataFeedTitle(const QString &text, const QMap<qint64, QString> &menuTitlesByTag,
                         const QVariantList &wpCustomFieldDataArray,
                         const QVariantList &wpCustomizerDataArray)
{
    const auto listHolds = [](const QVariantList &list, const QString &name) {
        for (const QVariant &item : list) {
            if (item.toMap().value(QStringLiteral("name")).toString() == name)
                return true;
        }
        return false;
    };
    // A placeholder starts with "%" and so reads as 0. If its name is in neither list, the title
    // stored for tag 0, if there is one, remains the result.
    QString title = menuTitlesByTag.value(leadingIntegerValue(text));
    if (text.contains(QLatin1String("%WP_CustomField("))) {
        const QString name = cleanCustomFieldWpShortcodeString(text);
        if (listHolds(wpCustomFieldDataArray, name))
            title = name + QStringLiteral(" : Custom Field");
    } else if (text.contains(QLatin1String("%WP_CustomizerData("))) {
        const QString name = cleanCustomFieldWpShortcodeString(text);
        if (listHolds(wpCustomizerDataArray, name))
            title = name + QStringLiteral(" : Customizer");
    }
    return title;
}

} // namespace zunds
