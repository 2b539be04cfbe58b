#pragma once

#include <QList>
#include <QString>

namespace zunds {

// The time zones a condition can name: an abbreviation and its IANA zone,
// in the program's order (23 rows).
struct InteractionTimeZone
{
    QString zone; // "CET"
    QString name; // "Europe/Paris"
};
const QList<InteractionTimeZone> &interactionTimeZones();
// The IANA zone of a condition's zone key (the abbreviation in lower case),
// or "" when the key names none.
QString interactionTimeZoneName(const QString &key);

} // namespace zunds
