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

QString addColourSetToSwatch(const QString &colorSetID, const QString &setID)
{
    if (swatchInColourSet(colorSetID, setID))
        return colorSetID;
    return colorSetID + QLatin1Char(' ') + setID;
}

QString removeColourSetFromSwatch(const QString &colorSetID, const QString &setID)
{
    QStringList kept;
    for (const QString &member : colorSetID.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        if (member.compare(setID, Qt::CaseInsensitive) != 0)
            kept << member;
    return kept.join(QLatin1Char(' '));
}

} // namespace zunds
