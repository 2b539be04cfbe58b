/*
 * Keeps a fixed table of time zone abbreviations with their IANA names and finds the name for a
 * key by walking the table in order.
 */
#include "interactions/interactiontimezones.h"

namespace zunds {

const QList<InteractionTimeZone> &interactionTimeZones()
{
    // The lambda runs once, on the first call; later calls return the same list, so the reference
    // stays valid while the program runs.
    static const QList<InteractionTimeZone> zones = [] {
        static const char *const rows[][2] = {
            {"GMT/UTC", "Africa/Abidjan"}, {"SAST", "Africa/Johannesburg"},
            {"ET", "America/New_York"},    {"CT", "America/Chicago"},
            {"MT", "America/Denver"},      {"PT", "America/Los_Angeles"},
            {"JST", "Asia/Tokyo"},         {"IST", "Asia/Kolkata"},
            {"HKT", "Asia/Hong_Kong"},     {"SGT", "Asia/Singapore"},
            {"AEST", "Australia/Sydney"},  {"GMT/BST", "Europe/London"},
            {"CET", "Europe/Paris"},       {"MSK", "Europe/Moscow"},
            {"TRT", "Europe/Istanbul"},    {"EAT", "Africa/Nairobi"},
            {"NZST", "Pacific/Auckland"},  {"ART", "America/Argentina/Buenos_Aires"},
            {"WAT", "Africa/Lagos"},       {"GST", "Asia/Dubai"},
            {"KST", "Asia/Seoul"},         {"UYT", "America/Montevideo"},
            {"FJT", "Pacific/Fiji"}};
        QList<InteractionTimeZone> out;
        for (const auto &row : rows)
            out.append({QString::fromLatin1(row[0]), QString::fromLatin1(row[1])});
        return out;
    }();
    return zones;
}

QString interactionTimeZoneName(const QString &key)
{
    // The table's abbreviations are in upper case, so "cet" becomes "CET" and gives
    // "Europe/Paris"; an unknown or empty key falls through to the empty string.
    const QString upper = key.toUpper();
    for (const InteractionTimeZone &zone : interactionTimeZones())
        if (zone.zone == upper)
            return zone.name;
    return QString();
}

} // namespace zunds
