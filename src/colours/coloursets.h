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

// One set dictionary's fields; `id-array` is the set's own order of swatch ids.
QString colourSetID(const archive::Value &entry);
QString colourSetName(const archive::Value &entry);
bool colourSetHasIDArray(const archive::Value &entry);
QStringList colourSetIDArray(const archive::Value &entry);
// A copy of the entry with `key` set (the stored entry stays as it was).
archive::Value withColourSetValue(const archive::Value &entry, const QString &key,
                                  const archive::Value &value);
archive::Value withColourSetIDArray(const archive::Value &entry, const QStringList &ids);
// The entries of a set array, and an array (of the class `like` has) of entries.
QList<archive::Value> colourSetEntries(const archive::Value &sets);
archive::Value colourSetArray(const QList<archive::Value> &entries, const archive::Value &like = {});

} // namespace zunds
