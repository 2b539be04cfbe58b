/*
 * Orders the manager's search hits and a set's items, and turns tile size and row requests into
 * valid values. A search collects the matching indices, sorts them by name and hands them to
 * placeSearchMatches, which moves the better matches to the front. The functions keep no state
 * between calls and pass around indices into the caller's lists, so a result holds only until
 * those lists change.
 */
#include "controls/managerrules.h"

#include <QSet>
#include <algorithm>
#include <cmath>

namespace zunds {

QList<int> placeSearchMatches(const QList<int> &sortedMatches, const QStringList &names, const QString &text)
{
    const QString lower = text.toLower();
    QList<int> placed, exact;
    QSet<int> seen;
    for (int index : sortedMatches) {
        if (index < 0 || index >= names.size() || seen.contains(index))
            continue;
        const QString name = names.at(index).toLower();
        if (name == lower) {
            exact << index;
            // An exact match is held back without being marked as seen; the loop below prepends it
            // last, which puts it in front, and drops its repeats there.
            continue;
        }
        seen.insert(index);
        // Prepending reverses the order: matches 3 then 7, both containing the text, end up as 7,
        // 3.
        if (name.contains(lower))
            placed.prepend(index);
        else
            placed.append(index);
    }
    for (int index : std::as_const(exact)) {
        if (seen.contains(index))
            continue;
        seen.insert(index);
        placed.prepend(index);
    }
    return placed;
}

QList<int> managerSearchOrder(const QStringList &names, const QString &text)
{
    QList<int> matches;
    for (int i = 0; i < names.size(); ++i)
        if (names.at(i).contains(text, Qt::CaseInsensitive))
            matches << i;
    // The comparison needs indices that are valid in names, which the loop above guarantees.
    std::stable_sort(matches.begin(), matches.end(), [&](int a, int b) {
        return QString::compare(names.at(a), names.at(b), Qt::CaseSensitive) < 0;
    });
    return placeSearchMatches(matches, names, text);
}

QList<int> orderByIDArray(const QStringList &ids, const QStringList &idArray)
{
    QList<int> order;
    QSet<int> taken;
    for (const QString &id : idArray) {
        const int at = int(ids.indexOf(id));
        // A repeated id finds the same position again, so the taken check keeps each position in
        // the result once.
        if (at < 0 || taken.contains(at))
            continue;
        taken.insert(at);
        order << at;
    }
    for (int i = 0; i < ids.size(); ++i)
        if (!taken.contains(i))
            order << i;
    return order;
}

int nudgedTileSize(int current, int tag, int minimum, int maximum)
{
    if (tag == 0)
        return std::max(minimum, current - 10);
    if (tag == 1)
        return std::min(maximum, current + 10);
    return current;
}

int tileSizeFromSlider(double value)
{
    return int(std::lround(value));
}

int newSetInsertIndex(int selectedRow, int displayedCount)
{
    // No selection gives -1 + 1 = 0, which the clamp raises to 1 as soon as there is a row.
    return clampedSetInsertIndex(selectedRow + 1, displayedCount);
}

int clampedSetInsertIndex(int index, int displayedCount)
{
    const int first = displayedCount > 0 ? 1 : 0;
    // The inner max keeps the upper bound from falling below the lower one, as std::clamp
    // requires.
    return std::clamp(index, first, std::max(first, displayedCount));
}

int movedSetRowIndex(int source, int target)
{
    // Taking the row out shifts later rows up by one: from 1 to the edge above 4 lands at 3, while
    // from 4 to 1 stays 1.
    return source < target ? target - 1 : target;
}

} // namespace zunds
