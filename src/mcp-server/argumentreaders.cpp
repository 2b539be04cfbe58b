/*
 * Pulls typed values out of the JSON arguments of a tool call. The keyed readers look the key up
 * through member(), directly or by way of toolArgumentString, and answer with an empty optional
 * when the key is missing or its value has a type they do not accept. Lists and maps are filtered
 * rather than refused: unsuitable entries drop out and the rest is returned. No function keeps
 * state, so they can be called in any order.
 */
#include "argumentreaders.h"

#include <cmath>
#include <limits>

namespace zunds::mcp {

namespace {

std::optional<QJsonValue> member(const QString &key, const QJsonObject &arguments)
{
    const auto it = arguments.constFind(key);
    if (it == arguments.constEnd())
        return std::nullopt;
    return it.value();
}

// Accepts one optional sign followed by ASCII digits and nothing else: "+12" gives 12, while "",
// "-", " 7" and "1.5" give nothing.
std::optional<qint64> intFromDecimalText(const QString &text)
{
    qsizetype at = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        at = 1;
    }
    if (at >= text.size())
        return std::nullopt;
    // Accumulate as a negative number so that the minimum value fits.
    qint64 value = 0;
    for (; at < text.size(); ++at) {
        const char16_t c = text[at].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c - u'0';
        // Tests the step before taking it, because signed overflow is undefined. The division
        // rounds toward zero, which is the exact limit here: with value at -922337203685477580,
        // digit 8 passes and lands on the minimum, whereas digit 9 moves the limit to
        // -922337203685477579 and is refused.
        if (value < (std::numeric_limits<qint64>::min() + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so "9223372036854775808" without a minus sign
        // gives nothing.
        if (value == std::numeric_limits<qint64>::min())
            return std::nullopt;
        value = -value;
    }
    return value;
}

} // namespace

QString trimmedText(const QString &text)
{
    return text.trimmed();
}

std::optional<qint64> intFromJson(const QJsonValue &value)
{
    if (value.isString())
        return intFromDecimalText(value.toString());
    if (!value.isDouble())
        return std::nullopt;
    // toInteger returns its default when the number is not an exact qint64, so the sentinel marks
    // that case. The sentinel is also a valid reading, hence the second test on the double below:
    // a real minimum is returned and not mistaken for a failure.
    constexpr qint64 sentinel = std::numeric_limits<qint64>::min();
    const qint64 whole = value.toInteger(sentinel);
    const double number = value.toDouble();
    if (whole != sentinel || number == double(sentinel))
        return whole;
    // A fraction: cut toward zero when it fits; infinities and huge values give nothing.
    if (!std::isfinite(number) || number < -9223372036854775808.0 || number >= 9223372036854775808.0)
        return std::nullopt;
    // 2.7 becomes 2 and -2.7 becomes -2. The range test has to come first, as casting a double
    // outside qint64 is undefined.
    return qint64(std::trunc(number));
}

std::optional<QString> toolArgumentString(const QString &key, const QJsonObject &arguments)
{
    const auto value = member(key, arguments);
    if (!value || !value->isString())
        return std::nullopt;
    return value->toString();
}

std::optional<QString> presentText(const QString &key, const QJsonObject &arguments)
{
    auto text = toolArgumentString(key, arguments);
    if (!text || text->isEmpty())
        return std::nullopt;
    return text;
}

std::optional<qint64> toolArgumentInt(const QString &key, const QJsonObject &arguments)
{
    const auto value = member(key, arguments);
    if (!value)
        return std::nullopt;
    return intFromJson(*value);
}

std::optional<bool> toolArgumentBool(const QString &key, const QJsonObject &arguments)
{
    const auto value = member(key, arguments);
    if (!value)
        return std::nullopt;
    if (value->isBool())
        return value->toBool();
    // Any string settles the value: "Yes" and "1" are true, everything else, such as "no" or "",
    // is false instead of missing. A JSON number falls through to nothing.
    if (value->isString()) {
        const QString word = value->toString().toLower();
        return word == u"true" || word == u"yes" || word == u"1";
    }
    return std::nullopt;
}

std::optional<QStringList> toolArgumentStringArray(const QString &key, const QJsonObject &arguments)
{
    const auto value = member(key, arguments);
    if (!value || !value->isArray())
        return std::nullopt;
    QStringList strings;
    // Skipping elements shifts positions: ["a", 3, "b"] gives a, b. An empty list means that an
    // array was there but held no strings.
    for (const QJsonValue element : value->toArray()) {
        if (element.isString())
            strings.append(element.toString());
    }
    return strings;
}

std::optional<QJsonObject> toolArgumentStringMap(const QString &key, const QJsonObject &arguments)
{
    const auto value = member(key, arguments);
    if (!value || !value->isObject())
        return std::nullopt;
    QJsonObject strings;
    // The iterators refer to this object, so it has to stay alive under a name for the whole loop.
    const QJsonObject object = value->toObject();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (it.value().isString())
            strings.insert(it.key(), it.value());
    }
    return strings;
}

// Rebuilds the value recursively. Containers survive even when nothing is left in them: [1, null,
// 2] becomes [1, 2] and {"a": null} becomes {}. Only a value that is itself null or undefined
// gives the empty optional.
std::optional<QJsonValue> plainValue(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
    case QJsonValue::Double:
    case QJsonValue::String:
        return value;
    case QJsonValue::Array: {
        QJsonArray list;
        for (const QJsonValue element : value.toArray()) {
            if (auto plain = plainValue(element))
                list.append(*plain);
        }
        return list;
    }
    case QJsonValue::Object: {
        QJsonObject map;
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (auto plain = plainValue(it.value()))
                map.insert(it.key(), *plain);
        }
        return map;
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return std::nullopt;
}

std::optional<QList<QJsonObject>> toolArgumentObjectArray(const QString &key, const QJsonObject &arguments)
{
    const auto value = member(key, arguments);
    if (!value || !value->isArray())
        return std::nullopt;
    QList<QJsonObject> objects;
    for (const QJsonValue element : value->toArray()) {
        // plainValue has a result for every object, even an empty one, so it can be dereferenced
        // unchecked.
        if (element.isObject())
            objects.append(plainValue(element)->toObject());
    }
    return objects;
}

QJsonObject editMapFilter(const QJsonObject &arguments)
{
    static const char *const keys[] = {"projectID",     "scope",           "kind",
                                       "tag",           "hasClass",        "hasAttribute",
                                       "attributeName", "attributeEquals", "attributeContains",
                                       "textContains",  "titleContains",   "descendantOf"};
    QJsonObject filter;
    for (const char *key : keys) {
        const QString name = QString::fromLatin1(key);
        if (auto text = presentText(name, arguments))
            filter.insert(name, *text);
    }
    return filter;
}

} // namespace zunds::mcp
