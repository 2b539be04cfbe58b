/*
 * Stores a record's fields as numbered slots, with a schema that translates field names into slot
 * positions. Access by name goes through the schema's index, while text reads a slot directly. An
 * invalid QVariant stands for nil throughout, which is how an unset field differs from an empty
 * text. Records keep only a pointer to their schema, so the schema must outlive them.
 */
#include "model/modelrecord.h"

#include "model/layertreelayer.h"
#include "model/pageobj.h"
#include "model/swatchobject.h"

namespace zunds {

// The three lists run in parallel, one entry per field. Without coding keys the field names serve,
// read from the member because the parameter has been moved from; fields must therefore be
// declared before codingKeys in the class.
RecordSchema::RecordSchema(QString className_, QStringList fields_, QList<RecordFieldKind> kinds_,
                           QStringList codingKeys_)
    : className(std::move(className_)), fields(std::move(fields_)), kinds(std::move(kinds_)),
      codingKeys(codingKeys_.isEmpty() ? fields : std::move(codingKeys_))
{
    Q_ASSERT(kinds.size() == fields.size());
    Q_ASSERT(codingKeys.size() == fields.size());
    for (int i = 0; i < fields.size(); ++i)
        index.insert(fields.at(i), i);
}

RecordFieldKind RecordSchema::kindOf(const QString &key) const
{
    const int i = indexOf(key);
    // An unknown key reports Text, so the result does not prove that the field exists.
    return i < 0 ? RecordFieldKind::Text : kinds.at(i);
}

ModelRecord::ModelRecord(const RecordSchema &schema) : m_schema(&schema), m_values(schema.fields.size())
{
}

QVariant ModelRecord::value(const QString &key) const
{
    const int i = m_schema->indexOf(key);
    // An unknown key and a nil field look alike here; setValue does tell them apart by returning
    // false for an unknown key.
    return i < 0 ? QVariant() : m_values.at(i);
}

bool ModelRecord::setValue(const QString &key, const QVariant &value)
{
    const int i = m_schema->indexOf(key);
    if (i < 0)
        return false;
    m_values[i] = value;
    return true;
}

QString ModelRecord::text(int i) const
{
    const QVariant &v = m_values.at(i);
    return v.isValid() ? v.toString() : QString();
}

void ModelRecord::copySlotsFrom(const ModelRecord &other)
{
    // The schemas are compared by address: slots have meaning only under the same schema object.
    Q_ASSERT(other.m_schema == m_schema);
    m_values = other.m_values;
}

QVariantMap getDictionary(const ModelRecord &object, const QStringList &keys)
{
    QVariantMap result;
    for (const QString &key : keys) {
        const QVariant v = object.value(key);
        // Nil and unknown keys are left out of the map rather than inserted as invalid values.
        if (v.isValid())
            result.insert(key, v);
    }
    return result;
}

bool isNumberValue(const QVariant &value)
{
    // The stored type decides, not the content: a bool counts as a number, the text "5" does not.
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// Names match exactly, including case. A new record class needs its own branch here, otherwise
// callers get the null pointer at the end, which they must check for.
ModelRecordPtr makeEmptyRecord(const QString &className)
{
    if (className == QLatin1String("pageObj"))
        return pageObj::createEmpty();
    if (className == QLatin1String("pageObject"))
        return pageObject::createEmpty();
    if (className == QLatin1String("swatchObject"))
        return swatchObject::createEmpty();
    if (className == QLatin1String("layerTreeLayer"))
        return layerTreeLayer::createEmpty();
    return nullptr;
}

} // namespace zunds
