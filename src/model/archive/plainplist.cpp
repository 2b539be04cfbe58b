/*
 * Converts between QVariant trees and binary plists that hold plain data, with no keyed-archive
 * structure. Writing goes depth first: children are added to the writer, their indices go into the
 * parent, and the root's index is passed to finish(). Reading parses the bytes and then walks from
 * the top object, with one reader carrying the value count and failure flag through the recursion.
 * A failure anywhere discards the whole result, so callers do not get a partial tree.
 */
#include "model/archive/plainplist.h"

#include "model/archive/archivevalue.h"
#include "model/archive/bplistreader.h"
#include "model/archive/bplistwriter.h"

#include <QDateTime>

namespace zunds::archive {

namespace {

quint32 writePlainValue(BinaryPlistWriter &w, const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QVariantMap: {
        std::vector<quint32> keys, values;
        // QVariantMap iterates in key order, so the order in which the map was filled does not
        // affect the output.
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it) {
            keys.push_back(w.addString(it.key()));
            values.push_back(writePlainValue(w, it.value()));
        }
        return w.addDictionary(std::move(keys), std::move(values));
    }
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        std::vector<quint32> items;
        for (const QVariant &item : v.toList())
            items.push_back(writePlainValue(w, item));
        return w.addArray(std::move(items));
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
        return w.addInteger(v.toLongLong());
    // Kept apart from the signed types because values above 9223372036854775807 do not fit in a
    // qint64.
    case QMetaType::ULongLong:
        return w.addUnsigned(v.toULongLong());
    case QMetaType::Double:
        return w.addReal(v.toDouble());
    case QMetaType::Bool:
        return w.addBool(v.toBool());
    case QMetaType::QByteArray:
        return w.addData(v.toByteArray());
    case QMetaType::QDateTime:
        return w.addDate(plistSecondsFromDate(v.toDateTime()));
    default:
        return w.addString(v.toString());
    }
}

struct PlainPlistReader
{
    const BinaryPlist &plist;
    const PlainPlistLimits &limits;
    quint64 values = 0;
    bool failed = false;

    QVariant read(quint64 obj, int depth)
    {
        using T = BinaryPlist::Type;
        // Each call counts one value, containers included and dictionary keys not. With maxValues
        // at 3, an array of two scalars passes and one of three fails on its last item. The root
        // is at depth 0.
        if (failed || depth > limits.maxDepth || ++values > limits.maxValues || obj >= plist.objectCount()) {
            failed = true;
            return {};
        }
        switch (plist.type(obj)) {
        case T::AsciiString:
        case T::Utf16String:
            return plist.stringValue(obj);
        case T::Integer:
            return plist.integerValue(obj);
        case T::Real:
            return plist.realValue(obj);
        case T::Bool:
            return plist.boolValue(obj);
        case T::Data:
            if (limits.dataAndDates)
                return plist.dataValue(obj);
            break;
        case T::Date:
            if (limits.dataAndDates)
                return dateFromPlistSeconds(plist.realValue(obj));
            break;
        case T::Array: {
            QVariantList list;
            for (quint64 i = 0; i < plist.count(obj) && !failed; ++i)
                list.append(read(plist.arrayItem(obj, i), depth + 1));
            return list;
        }
        case T::Dictionary: {
            QVariantMap map;
            for (quint64 i = 0; i < plist.count(obj) && !failed; ++i) {
                const quint64 key = plist.dictKey(obj, i);
                if (key >= plist.objectCount() || !plist.isString(key)) {
                    failed = true;
                    break;
                }
                // A repeated key replaces the earlier value, though both were read and counted.
                map.insert(plist.stringValue(key), read(plist.dictValue(obj, i), depth + 1));
            }
            return map;
        }
        default: // UIDs, sets and nulls are not plain values
            break;
        }
        failed = true;
        return {};
    }
};

} // namespace

QByteArray writePlainPlist(const QVariant &root)
{
    BinaryPlistWriter writer;
    const quint32 top = writePlainValue(writer, root);
    return writer.finish(top);
}

std::optional<QVariant> readPlainPlist(const QByteArray &bytes, const PlainPlistLimits &limits, QString *error)
{
    BinaryPlist plist;
    QString why;
    if (!plist.parse(bytes, &why)) {
        if (error)
            *error = why;
        return std::nullopt;
    }
    // The braces fill the first two members in order of declaration. The count and flag start from
    // their defaults, so each read needs a new reader.
    PlainPlistReader reader{plist, limits};
    QVariant root = reader.read(plist.topObject(), 0);
    if (reader.failed)
        return std::nullopt;
    return root;
}

} // namespace zunds::archive
