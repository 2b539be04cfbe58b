/*
 * Converts model records to keyed archive objects and back, and pulls raw picture data out of
 * archived images. encodeRecord walks a record's coding keys and passes each field to
 * fieldToValue, which calls encodeRecord again for child layer nodes. decodeRecord reverses this
 * through the record's schema and valueToField, recursing into record lists. Archive objects
 * without a Qt form travel inside the QVariant as Value and come out again as they went in. The
 * functions share no state; a failure is reported through a null result and the optional error
 * text.
 */
#include "model/archive/recordcoding.h"

#include "model/layertreelayer.h"
#include "model/pageobj.h"
#include "model/swatchobject.h"
#include "model/systemqueries.h"

#include <QImage>
#include <QSet>

namespace zunds::archive {

namespace {

// These two classes have every known field checked by strictFieldOk before it is stored; other
// records take whatever kind the archive holds.
bool isStrictRecord(const QString &className)
{
    return className == QLatin1String("swatchObject") || className == QLatin1String("layerTreeLayer");
}

// Callers may pass a null `error` when they only need to know that decoding failed.
bool recordCodingFail(QString *error, const QString &text)
{
    if (error)
        *error = text;
    return false;
}

// Checks a decoded field against what a strictly decoded class accepts there.
bool strictFieldOk(RecordFieldKind kind, const Value &v)
{
    // Nil passes for every kind, because an unset field is archived as nil and has to decode
    // again.
    if (v.isNull())
        return true;
    switch (kind) {
    case RecordFieldKind::Text:
        return v.isString();
    case RecordFieldKind::Number:
        return v.isNumber();
    case RecordFieldKind::Data:
        return v.isData();
    case RecordFieldKind::Image:
        return v.isObject();
    case RecordFieldKind::Array:
    // Only the outer array is checked here; decodeRecord checks the elements one by one as it
    // builds the children.
    case RecordFieldKind::RecordList:
        return v.isArray();
    }
    return false;
}

} // namespace

Value fieldToValue(const QVariant &field)
{
    if (!field.isValid())
        return {};
    // An archive value that valueToField kept goes back untouched. This test comes before the
    // conversions below so that it is never reinterpreted.
    if (field.metaType() == QMetaType::fromType<Value>())
        return field.value<Value>();
    if (field.metaType() == QMetaType::fromType<layerTreeLayerList>()) {
        Value list = Value::array(QStringLiteral("NSMutableArray"));
        // Null children are left out rather than written as nil, since decodeRecord rejects a
        // whole list over one element that is not a layer node.
        for (const layerTreeLayerPtr &child : field.value<layerTreeLayerList>()) {
            if (child)
                list.append(encodeRecord(*child));
        }
        return list;
    }
    if (field.metaType() == QMetaType::fromType<QImage>())
        return {}; // a picture made at run time has no archived form of its own
    if (field.typeId() == QMetaType::QVariantList) {
        Value list = Value::array();
        for (const QVariant &item : field.toList())
            list.append(fieldToValue(item));
        return list;
    }
    if (field.typeId() == QMetaType::QVariantMap) {
        Value dict = Value::dictionary();
        const QVariantMap map = field.toMap();
        // QVariantMap iterates in key order, so a dictionary that passed through a field is
        // written sorted by key, not in its earlier order.
        for (auto it = map.begin(); it != map.end(); ++it)
            dict.appendEntry(it.key(), fieldToValue(it.value()));
        return dict;
    }
    return Value::fromVariant(field);
}

QVariant valueToField(const Value &value)
{
    // References are resolved first, so the switch sees the kind of the target and an object is
    // stored as itself.
    const Value &v = value.deref();
    switch (v.kind()) {
    case Kind::Null:
        return {};
    case Kind::Object:
        return QVariant::fromValue(v);
    case Kind::Array: {
        QVariantList list;
        list.reserve(v.size());
        for (const Value &item : v.items())
            list.append(valueToField(item));
        return list;
    }
    case Kind::Dictionary: {
        // Dictionaries holding objects without a Qt form keep them as values.
        QVariantMap map;
        for (const auto &e : v.entries())
            map.insert(e.first, valueToField(e.second));
        return map;
    }
    default:
        return v.toVariant();
    }
}

Value encodeRecord(const ModelRecord &record)
{
    Value object = Value::object(record.className(), {record.className(), QStringLiteral("NSObject")}, false);
    const QStringList &keys = record.codingKeys();
    object.reserve(int(keys.size()));
    // Unset fields are written too, as nil, so the object carries every coding key in the record's
    // order.
    for (const QString &key : keys)
        object.appendEntry(key, fieldToValue(record.value(key)));
    return object;
}

ModelRecordPtr decodeRecord(const Value &value, QString *error)
{
    const Value &object = value.deref();
    if (!object.isObject()) {
        recordCodingFail(error, QStringLiteral("A record is not an archived object."));
        return nullptr;
    }
    ModelRecordPtr record = makeEmptyRecord(object.className());
    if (!record) {
        recordCodingFail(error, QStringLiteral("The class %1 is not a record.").arg(object.className()));
        return nullptr;
    }
    const RecordSchema &schema = record->schema();
    const bool strict = isStrictRecord(object.className());
    for (const auto &[key, raw] : object.entries()) {
        // The schema index links the archive key to its field kind; the loop follows the archive's
        // entries, so fields without an entry keep their state from the empty record.
        const int index = schema.indexOf(key);
        if (index < 0)
            continue; // keys of other versions of the class are not ours to keep
        const Value &v = raw.deref();
        const RecordFieldKind kind = schema.kinds.at(index);
        if (strict && !strictFieldOk(kind, v)) {
            recordCodingFail(error, QStringLiteral("The %1 field %2 holds a value of the wrong kind.")
                            .arg(object.className(), key));
            return nullptr;
        }
        if (kind == RecordFieldKind::RecordList && v.isArray()) {
            layerTreeLayerList children;
            for (const Value &item : v.items()) {
                ModelRecordPtr child = decodeRecord(item, error);
                // The cast yields null both for a child that failed to decode and for a record of
                // another class, so one test rejects both and the whole parent with them.
                auto node = std::dynamic_pointer_cast<layerTreeLayer>(child);
                if (!node) {
                    recordCodingFail(error, QStringLiteral("A layer node holds a child that is not a layer node."));
                    return nullptr;
                }
                children.append(node);
            }
            record->setValue(key, QVariant::fromValue(children));
            continue;
        }
        if (kind == RecordFieldKind::Image && object.className() == QLatin1String("pageObject") &&
            v.isObject()) {
            // The legacy thumbnail: keep the picture's file data when it has one.
            const QByteArray data = imageDataFromArchivedImage(v);
            // Without usable picture data the archived object itself is stored, so encoding the
            // record later still writes the thumbnail back.
            record->setValue(key, data.isEmpty() ? QVariant::fromValue(v) : QVariant(data));
            continue;
        }
        record->setValue(key, valueToField(v));
    }
    return record;
}

QByteArray imageDataFromArchivedImage(const Value &image)
{
    // Breadth-first over the image's object graph; each node once.
    std::vector<Value> queue{image.deref()};
    QSet<const void *> seen;
    QByteArray fallback;
    // The cap of 10000 bounds the work on a large graph, while `seen` stops cycles and shared
    // nodes from being expanded twice.
    for (size_t i = 0; i < queue.size() && i < 10000; ++i) {
        // This must be a copy: push_back below can reallocate the queue and would leave a
        // reference into it dangling.
        const Value v = queue[i].deref();
        if (!v.identity() || seen.contains(v.identity()))
            continue;
        seen.insert(v.identity());
        // Only the first recognised image data is remembered, and the search goes on because a
        // TIFF representation found later takes precedence.
        if (v.isData() && fallback.isEmpty() && !getImageDataType(v.toData()).isNull())
            fallback = v.toData();
        for (const auto &e : v.entries()) {
            const Value &field = e.second.deref();
            if (e.first == QLatin1String("NSTIFFRepresentation") && field.isData())
                return field.toData();
            queue.push_back(field);
        }
        for (const Value &item : v.items())
            queue.push_back(item);
    }
    return fallback;
}

} // namespace zunds::archive
