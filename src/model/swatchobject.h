#pragma once

#include "model/modelrecord.h"

namespace zunds {

class swatchObject;
using swatchObjectPtr = std::shared_ptr<swatchObject>;

// One global colour swatch of a project (project key `swatchThumb`). Fields in
// declaration and coding order, with the values create() gives them:
//   hexValue        text   "#FFFFFF"
//   rgbaValue       text   "rgba(255,255,255,1.0)"
//   swatchID        text   "0"
//   swatchName      text   "Unnamed Swatch" (translated)
//   colorSetID      text   "" (empty: no colour set)
//   nameLocked      number 0 (a QVariant holding a number; its bool value counts)
// On the pasteboard a swatch travels as a dictionary of the same six keys.
class swatchObject : public ModelRecord
{
public:
    enum Field
    {
        HexValue,
        RgbaValue,
        SwatchID,
        SwatchName,
        ColorSetID,
        NameLocked,
        FieldCount
    };

    static swatchObjectPtr create();
    static swatchObjectPtr createEmpty();
    static const RecordSchema &recordSchema();
    static const QStringList &keys() { return recordSchema().codingKeys; }

    // From a dictionary, starting with every field nil: each text field is
    // taken only when its value is a string, `nameLocked` only when it is a
    // number (else the number 0).
    static swatchObjectPtr initWithDictionary(const QVariantMap &dictionary);
    // Exactly the six keys; a nil text becomes "", a nil `nameLocked` 0.
    QVariantMap dictionaryRepresentation() const;

    // A new swatch through create() with the six fields set from the receiver
    // (nil stays nil).
    swatchObjectPtr copy() const;

    ZUNDS_RECORD_TEXT(hexValue, setHexValue, HexValue)
    ZUNDS_RECORD_TEXT(rgbaValue, setRgbaValue, RgbaValue)
    ZUNDS_RECORD_TEXT(swatchID, setSwatchID, SwatchID)
    ZUNDS_RECORD_TEXT(swatchName, setSwatchName, SwatchName)
    ZUNDS_RECORD_TEXT(colorSetID, setColorSetID, ColorSetID)
    ZUNDS_RECORD_VALUE(nameLocked, setNameLocked, NameLocked)
    bool isNameLocked() const { return slot(NameLocked).toBool(); }

private:
    swatchObject();
};

} // namespace zunds
