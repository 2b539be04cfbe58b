#pragma once

#include "model/archive/archivevalue.h"
#include "model/modelrecord.h"

#include <QString>

namespace zunds::archive {

// Keyed coding of the model records: each field under a key equal to its
// name, in the record's coding order. A nil field is archived as nil and
// decodes as nil; a key the archive lacks leaves the field nil.

// The archive object of a record (pageObj, pageObject, swatchObject,
// layerTreeLayer).
Value encodeRecord(const ModelRecord &record);

// A record made from its archive object, starting from an empty record.
// swatchObject and layerTreeLayer accept only strings under their text keys
// (and a number under nameLocked, an image under icon, an array of nodes
// under children); any other value there is a decode error. pageObj and
// pageObject take any allowed value over as it is. Null with `error` set for a
// class that is not a keyed-coded record.
ModelRecordPtr decodeRecord(const Value &object, QString *error);

// A record field's value as the archive stores it, and back. Strings, numbers,
// data and lists map to their archive kinds; archive values that have no Qt
// form (images, colours, other opaque objects) are kept in the QVariant as
// they are, so they are written back unchanged.
Value fieldToValue(const QVariant &field);
QVariant valueToField(const Value &value);

// Image file data held by an archived image (the TIFF representation of its
// bitmap, or the first readable image data it carries); empty when none.
QByteArray imageDataFromArchivedImage(const Value &image);

} // namespace zunds::archive
