#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>

namespace zunds {

// What a record field holds. Keyed-archive coding uses it to decide which
// archive classes it accepts for a key; the records themselves store any value
// they are given.
enum class RecordFieldKind
{
    Text,      // QString
    Number,    // int / double / bool (an archived number)
    Data,      // QByteArray (raw bytes, e.g. image file data)
    Image,     // an image object: QImage, or whatever opaque value the archive layer keeps
    Array,     // QVariantList
    RecordList // QList of shared records of the same class (layer children)
};

// The field table of one record class. `fields` is the declaration order
// (what reflection lists, e.g. for the pasteboard); `codingKeys` is the order a
// keyed archive writes them in. Both hold the same names.
struct RecordSchema
{
    RecordSchema(QString className, QStringList fields, QList<RecordFieldKind> kinds,
                 QStringList codingKeys = {});

    QString className;
    QStringList fields;
    QList<RecordFieldKind> kinds;
    QStringList codingKeys;
    QHash<QString, int> index;

    int indexOf(const QString &key) const { return index.value(key, -1); }
    RecordFieldKind kindOf(const QString &key) const;
};

// Base of the model records (pages, swatches, library entries, layer nodes).
// Every field is a QVariant slot; an invalid QVariant is "nil": a field that was
// never set (e.g. absent from an archive) stays nil and is not replaced by a
// default. Records have reference semantics: containers hold shared pointers,
// and a record is duplicated only through its class's copy().
class ModelRecord
{
public:
    virtual ~ModelRecord() = default;
    ModelRecord(const ModelRecord &) = delete;
    ModelRecord &operator=(const ModelRecord &) = delete;

    const RecordSchema &schema() const { return *m_schema; }
    QString className() const { return m_schema->className; }
    const QStringList &fieldNames() const { return m_schema->fields; }
    const QStringList &codingKeys() const { return m_schema->codingKeys; }
    bool hasField(const QString &key) const { return m_schema->indexOf(key) >= 0; }

    // The value under a field name; invalid for nil and for unknown names.
    QVariant value(const QString &key) const;
    // Stores the value as given; an invalid QVariant makes the field nil (the
    // typed setters always store a value, even an empty text). Returns false,
    // changing nothing, for a name that is not a field.
    virtual bool setValue(const QString &key, const QVariant &value);
    bool isNil(const QString &key) const { return !value(key).isValid(); }

protected:
    explicit ModelRecord(const RecordSchema &schema);

    const QVariant &slot(int i) const { return m_values[i]; }
    void setSlot(int i, const QVariant &v) { m_values[i] = v; }
    // Text of a slot; a null QString for nil.
    QString text(int i) const;
    void copySlotsFrom(const ModelRecord &other);

private:
    const RecordSchema *m_schema;
    QList<QVariant> m_values;
};

using ModelRecordPtr = std::shared_ptr<ModelRecord>;

// A new mutable dictionary of `object`'s values for the given field names;
// names whose value is nil (or that are not fields) are left out.
QVariantMap getDictionary(const ModelRecord &object, const QStringList &keys);

// Whether a value counts as a number for a record (integers, reals and
// booleans, as an archived number would be).
bool isNumberValue(const QVariant &value);

// An empty record (every field nil) of a keyed-coded class, by its archived
// class name ("pageObj", "pageObject", "swatchObject", "layerTreeLayer");
// nullptr for any other name. Archive decoding starts from these.
ModelRecordPtr makeEmptyRecord(const QString &className);

} // namespace zunds

Q_DECLARE_METATYPE(zunds::ModelRecordPtr)

// Accessor pairs for record fields, named as the fields (`pageId()` /
// `setPageId()`). A text getter returns a null QString for a nil field.
#define ZUNDS_RECORD_TEXT(getter, setter, index)                                                             \
    QString getter() const                                                                                   \
    {                                                                                                        \
        return text(index);                                                                                  \
    }                                                                                                        \
    void setter(const QString &v)                                                                            \
    {                                                                                                        \
        setSlot(index, QVariant(v));                                                                         \
    }
#define ZUNDS_RECORD_VALUE(getter, setter, index)                                                            \
    QVariant getter() const                                                                                  \
    {                                                                                                        \
        return slot(index);                                                                                  \
    }                                                                                                        \
    void setter(const QVariant &v)                                                                           \
    {                                                                                                        \
        setSlot(index, v);                                                                                   \
    }
