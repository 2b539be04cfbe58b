#pragma once

#include "colours/colour.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace zunds {

// A colour list palette file (".clr"): the old typed-stream archive of a
// named colour list. Read and written by our own bounded codec; RGB and grey
// colours are understood, entries of other colour kinds are skipped.
struct PaletteEntry
{
    QString name;
    Colour colour;
};

struct ColourPalette
{
    QString name;
    QList<PaletteEntry> entries;
};

// Limits of the reader: a hostile file never allocates or recurses beyond them.
inline constexpr qint64 kMaxPaletteFileBytes = 4 * 1024 * 1024;
inline constexpr int kMaxPaletteEntries = 20000;
inline constexpr int kMaxPaletteNesting = 16;
inline constexpr int kMaxPaletteStringBytes = 64 * 1024;

std::optional<ColourPalette> readColourPalette(const QByteArray &bytes, QString *error);
QByteArray writeColourPalette(const ColourPalette &palette);

// The file's list, named after the file (without ".clr"). An unreadable file
// gives "This file (NAME) is not a colour palette.".
std::optional<ColourPalette> readColourPaletteFile(const QString &path, QString *error);
// Written to a temporary file and moved into place.
bool writeColourPaletteFile(const QString &path, const ColourPalette &palette, QString *error);

} // namespace zunds
