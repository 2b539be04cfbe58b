#pragma once

#include <QString>
#include <QVariantList>

namespace zunds {

// How filterArray compares an item's value with the search term.
enum ArrayScanType : qint64
{
    ScanEquals = 0,     // the value equals the term
    ScanBeginsWith = 1, // begins with the term, ignoring case
    // any other value: contains the term, ignoring case
};

// The items (maps) whose value under `key` matches `term` by `scanType`,
// sorted ascending by that value (texts by their characters, so upper-case
// letters come before lower-case ones; numbers by size). The list filter of
// the library and manager windows' search fields.
QVariantList filterArray(const QVariantList &items, const QString &key, const QVariant &term,
                         qint64 scanType);

} // namespace zunds
