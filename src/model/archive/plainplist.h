// Binary property lists of plain values (dictionaries, arrays, strings,
// numbers, booleans, and data and dates where allowed), as our clipboard
// payloads use them. Reading is bounded: outside bytes that are too deep,
// too many or of another kind give nothing.
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace zunds::archive {

struct PlainPlistLimits
{
    int maxDepth = 8;
    quint64 maxValues = 200000;
    bool dataAndDates = false; // QByteArray and QDateTime values
};

// Writes `root` (maps, lists, strings, numbers, booleans; byte arrays and
// date-times as data and dates; anything else as its text).
QByteArray writePlainPlist(const QVariant &root);

// Reads a binary property list into plain values; nothing when it is
// malformed (`error` says why) or leaves the limits (`error` stays empty).
std::optional<QVariant> readPlainPlist(const QByteArray &bytes, const PlainPlistLimits &limits,
                                       QString *error = nullptr);

} // namespace zunds::archive
