/*
 * Keeps a colour swatch as a record whose values sit in numbered slots described by one static
 * schema. createEmpty leaves the slots unset and create fills in defaults. The two dictionary
 * conversions walk the text slots in a loop and treat nameLocked apart, because it holds a number.
 */
#include "model/swatchobject.h"

#include <QCoreApplication>

namespace zunds {

const RecordSchema &swatchObject::recordSchema()
{
    using K = RecordFieldKind;
    // Names and kinds pair up by position and must follow the order of the Field enum, because the
    // dictionary conversions look up a name by slot number: SwatchID is 2 and finds "swatchID".
    static const RecordSchema schema(
        QStringLiteral("swatchObject"),
        {"hexValue", "rgbaValue", "swatchID", "swatchName", "colorSetID", "nameLocked"},
        {K::Text, K::Text, K::Text, K::Text, K::Text, K::Number});
    return schema;
}

swatchObject::swatchObject() : ModelRecord(recordSchema())
{
}

swatchObjectPtr swatchObject::createEmpty()
{
    return swatchObjectPtr(new swatchObject());
}

swatchObjectPtr swatchObject::create()
{
    swatchObjectPtr swatch = createEmpty();
    swatch->setHexValue(QStringLiteral("#FFFFFF"));
    swatch->setRgbaValue(QStringLiteral("rgba(255,255,255,1.0)"));
    swatch->setSwatchID(QStringLiteral("0"));
    swatch->setSwatchName(QCoreApplication::translate("swatchObject", "Unnamed Swatch"));
    swatch->setColorSetID(QLatin1String(""));
    swatch->setNameLocked(0);
    return swatch;
}

swatchObjectPtr swatchObject::initWithDictionary(const QVariantMap &dictionary)
{
    swatchObjectPtr swatch = createEmpty();
    // The loop relies on the text fields being contiguous, slots 0 to 4. A value that is not a
    // string is not converted: the number 5 under "swatchID" leaves that slot nil.
    for (int i = HexValue; i <= ColorSetID; ++i) {
        const QVariant v = dictionary.value(recordSchema().fields.at(i));
        if (v.metaType() == QMetaType::fromType<QString>())
            swatch->setSlot(i, v);
    }
    const QVariant locked = dictionary.value(QStringLiteral("nameLocked"));
    swatch->setNameLocked(isNumberValue(locked) ? locked : QVariant(0));
    return swatch;
}

QVariantMap swatchObject::dictionaryRepresentation() const
{
    QVariantMap map;
    for (int i = HexValue; i <= ColorSetID; ++i) {
        const QVariant &v = slot(i);
        map.insert(recordSchema().fields.at(i), v.isValid() ? v : QVariant(QLatin1String("")));
    }
    map.insert(QStringLiteral("nameLocked"), slot(NameLocked).isValid() ? slot(NameLocked) : QVariant(0));
    return map;
}

swatchObjectPtr swatchObject::copy() const
{
    swatchObjectPtr swatch = create();
    swatch->copySlotsFrom(*this);
    return swatch;
}

} // namespace zunds
