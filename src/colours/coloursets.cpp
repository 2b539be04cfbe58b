/*
 * Reads and builds archived colour sets and edits the membership text of swatches. A set is a
 * dictionary with an id, a name and sometimes an id-array of swatch ids. Which sets a swatch
 * belongs to is kept on the swatch, as set ids separated by spaces. Changes are returned as new
 * values that the caller has to store.
 */
#include "colours/coloursets.h"

#include "colours/swatchcss.h"

namespace zunds {

archive::Value colourSetEntry(const QString &id, const QString &name)
{
    archive::Value entry = archive::Value::dictionary(QStringLiteral("NSMutableDictionary"));
    entry.insert(QStringLiteral("id"), archive::Value::string(id));
    entry.insert(QStringLiteral("name"), archive::Value::string(name));
    return entry;
}

archive::Value defaultColourSetArray()
{
    archive::Value sets = archive::Value::array(QStringLiteral("NSMutableArray"));
    sets.append(colourSetEntry(kColourSetAll, QStringLiteral("All")));
    return sets;
}

QStringList colourSetIDs(const archive::Value &sets)
{
    QStringList ids;
    if (sets.kind() != archive::Kind::Array)
        return ids;
    for (const archive::Value &entry : sets.items())
        ids << entry.deref().value(QStringLiteral("id")).deref().toString();
    return ids;
}

// Compares whole ids and ignores case: "ab" is found in "x AB" but not in "abc". An empty set id
// has no members.
bool swatchInColourSet(const QString &colorSetID, const QString &setID)
{
    if (setID.isEmpty())
        return false;
    const QStringList members = colorSetID.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &member : members)
        if (member.compare(setID, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Adding "x" to an empty text gives " x". The leading space does no harm, because the functions
// here skip empty parts when splitting.
QString addColourSetToSwatch(const QString &colorSetID, const QString &setID)
{
    if (swatchInColourSet(colorSetID, setID))
        return colorSetID;
    return colorSetID + QLatin1Char(' ') + setID;
}

// Drops each occurrence whatever its case and tidies the spaces: " a b A" without "a" gives "b".
QString removeColourSetFromSwatch(const QString &colorSetID, const QString &setID)
{
    QStringList kept;
    for (const QString &member : colorSetID.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (member.compare(setID, Qt::CaseInsensitive) != 0)
            kept << member;
    return kept.join(QLatin1Char(' '));
}

QString colourSetID(const archive::Value &entry)
{
    return entry.deref().value(QStringLiteral("id")).deref().toString();
}

QString colourSetName(const archive::Value &entry)
{
    return entry.deref().value(QStringLiteral("name")).deref().toString();
}

bool colourSetHasIDArray(const archive::Value &entry)
{
    return entry.deref().value(QStringLiteral("id-array")).deref().kind() == archive::Kind::Array;
}

QStringList colourSetIDArray(const archive::Value &entry)
{
    QStringList ids;
    const archive::Value order = entry.deref().value(QStringLiteral("id-array")).deref();
    if (order.kind() != archive::Kind::Array)
        return ids;
    for (const archive::Value &id : order.items()) {
        const archive::Value &value = id.deref();
        // Ids may be archived as numbers or as text; the number 7 is returned as "7", so callers
        // handle strings alone.
        ids << (value.isNumber() ? QString::number(value.toInteger()) : value.toString());
    }
    return ids;
}

// Adds or overwrites one key and keeps the others. The entry passed in is not the one to use
// afterwards; the returned value is.
archive::Value withColourSetValue(const archive::Value &entry, const QString &key,
                                  const archive::Value &value)
{
    archive::Value copy = entry.deref();
    copy.insert(key, value);
    return copy;
}

// Replaces the whole id-array, leaving out ids that isValidSwatchID rejects.
archive::Value withColourSetIDArray(const archive::Value &entry, const QStringList &ids)
{
    archive::Value order = archive::Value::array(QStringLiteral("NSMutableArray"));
    for (const QString &id : ids)
        if (isValidSwatchID(id))
            order.append(archive::Value::string(id));
    return withColourSetValue(entry, QStringLiteral("id-array"), order);
}

// Anything other than an array counts as having no sets.
QList<archive::Value> colourSetEntries(const archive::Value &sets)
{
    QList<archive::Value> entries;
    if (sets.kind() != archive::Kind::Array)
        return entries;
    for (const archive::Value &entry : sets.items())
        entries << entry.deref();
    return entries;
}

// Keeps the class name of `like`, so rewriting the sets does not change the archived array type.
// NSMutableArray is used when `like` is not an array or has no class name.
archive::Value colourSetArray(const QList<archive::Value> &entries, const archive::Value &like)
{
    const QString className = like.kind() == archive::Kind::Array && !like.className().isEmpty()
                                  ? like.className()
                                  : QStringLiteral("NSMutableArray");
    archive::Value sets = archive::Value::array(className);
    for (const archive::Value &entry : entries)
        sets.append(entry);
    return sets;
}

} // namespace zunds
