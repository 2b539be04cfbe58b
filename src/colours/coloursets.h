#pragma once

#include "model/archive/archivevalue.h"

#include <QString>
#include <QStringList>

namespace zunds {

// The colour set list ({id, name} dictionaries, "All" first) and swatch
// membership. Membership compares whole ids: set "color-set-7" does not hold
// the members of "color-set-71".

archive::Value defaultColourSetArray();
archive::Value colourSetEntry(const QString &id, const QString &name);
QStringList colourSetIDs(const archive::Value &sets);
bool swatchInColourSet(const QString &colorSetID, const QString &setID);
// Appends " setID" unless already a member (a leading space when it was empty).
QString addColourSetToSwatch(const QString &colorSetID, const QString &setID);
// Removes the set and joins the rest with single spaces.
QString removeColourSetFromSwatch(const QString &colorSetID, const QString &setID);

} // namespace zunds
