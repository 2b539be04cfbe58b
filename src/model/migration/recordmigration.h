#pragma once

#include "model/archive/archivevalue.h"
#include "model/pageobj.h"
#include "model/swatchobject.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zunds::migration {

// Page records as the oldest files hold them (`pageObject`) become `pageObj`
// records; a list whose first record is already a `pageObj` is returned as it
// is. Legacy records in a mixed list are converted too.
QList<pageObjPtr> checkPageObjArrayForUpdate(const QList<ModelRecordPtr> &pages);

// Fills the page fields a file of `version` cannot hold, only where a field
// is nil; records are changed in place. `log` receives the migration notes.
QList<pageObjPtr> checkPageObjArrayForMissingKeys(const QList<pageObjPtr> &pages, const QString &version,
                                                  QStringList *log = nullptr);

// Swatches as decoded from the archive: `swatchObject` objects are decoded
// as they are (with "" for a nil colour set in files of major 5 or less);
// older records (`swatchTile`, or keyed records with swatchID, hexValue and
// swatchNSColor) become swatchObject records. Nothing with `error` set for a
// record that does not decode.
std::optional<QList<swatchObjectPtr>> checkSwatchArrayForUpdate(const QList<archive::Value> &swatches,
                                                                const QString &version, QString *error);

// "rgba(r,g,b,a)" of an archived colour: components times 255 with no
// decimals, alpha with two; empty when the colour cannot be read.
QString rgbaStringFromArchivedColour(const archive::Value &colour);

} // namespace zunds::migration
