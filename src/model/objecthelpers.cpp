/*
 * Moves values between a record and a plain dictionary, and builds short texts for identifiers,
 * versions and scripts. One direction leaves nil fields out and the other skips null values, so
 * applying one record's dictionary to another never turns a field nil.
 */
#include "model/objecthelpers.h"

#include "model/recordslog.h"

#include <QRegularExpression>
#include <QSysInfo>
#include <QUuid>

namespace zunds {

QVariantMap dictionaryFromObjectProperties(const ModelRecord *object)
{
    if (!object)
        return {};
    return getDictionary(*object, object->fieldNames());
}

void applyDictionaryToObject(const QVariantMap &dictionary, ModelRecord *object)
{
    if (!object)
        return;
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        const QVariant &value = it.value();
        // A skipped value leaves the field as it was; setValue() with an invalid value would make
        // it nil.
        if (!value.isValid() || value.isNull() || value.metaType().id() == QMetaType::Nullptr)
            continue;
        if (!object->hasField(it.key())) {
            qCInfo(lcModelRecords, "Object does not support key: %s", qUtf8Printable(it.key()));
            continue;
        }
        // QVariant holds values, so the record gets its own copy of lists and
        // dictionaries.
        object->setValue(it.key(), value);
    }
}

QString generateShortID()
{
    // Id128 gives 32 digits without braces or dashes, so the first 8 are all hexadecimal.
    return QUuid::createUuid().toString(QUuid::Id128).left(8).toUpper();
}

QString operatingSystemVersionString()
{
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)(?:\\.(\\d+))?(?:\\.(\\d+))?"));
    QRegularExpressionMatch match = numbers.match(QSysInfo::productVersion());
    if (!match.hasMatch())
        match = numbers.match(QSysInfo::kernelVersion());
    if (!match.hasMatch())
        return QStringLiteral("0.0.0");
    const auto part = [&](int i) {
        return match.captured(i).isEmpty() ? QStringLiteral("0") : match.captured(i);
    };
    // toLongLong() drops leading zeros and absent parts count as 0, so "22.04" becomes "22.4.0".
    return QString::number(part(1).toLongLong()) + QLatin1Char('.') + QString::number(part(2).toLongLong()) +
           QLatin1Char('.') + QString::number(part(3).toLongLong());
}

QString boolToJSString(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace zunds
