/*
 * Builds two fixed colour lists in memory and writes them as palette files into a folder. Both
 * lists are computed from CSS colour texts through hexToNSColor, and installShippedColourLists
 * saves the ones whose file is not there yet, so it can run again without touching earlier files.
 */
#include "colours/shippedpalettes.h"

#include "classes/cssvalues.h"
#include "colours/colourtext.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace zunds {

namespace {

ColourPalette webSafeColours()
{
    ColourPalette palette;
    palette.name = QStringLiteral("Web Safe Colours");
    // Six steps in three channels give 6 x 6 x 6 = 216 entries, blue changing fastest: #000000,
    // #000033, up to #FFFFFF.
    static const char *const steps[] = {"00", "33", "66", "99", "CC", "FF"};
    for (const char *r : steps)
        for (const char *g : steps)
            for (const char *b : steps) {
                const QString hex = QStringLiteral("#%1%2%3").arg(QLatin1String(r), QLatin1String(g), QLatin1String(b));
                palette.entries.append({hex, hexToNSColor(hex)});
            }
    return palette;
}

ColourPalette cssNamedColourList()
{
    ColourPalette palette;
    palette.name = QStringLiteral("CSS Named Colours");
    QStringList names = cssNamedColours().keys();
    std::sort(names.begin(), names.end());
    for (const QString &name : std::as_const(names))
        palette.entries.append({name, hexToNSColor(cssNamedColours().value(name))});
    return palette;
}

} // namespace

QList<ColourPalette> shippedColourLists()
{
    return {webSafeColours(), cssNamedColourList()};
}

QStringList installShippedColourLists(const QString &folder)
{
    QStringList written;
    // Without the folder nothing can be written, so the answer is empty.
    if (!QDir().mkpath(folder))
        return written;
    for (const ColourPalette &list : shippedColourLists()) {
        const QString path = QDir(folder).filePath(list.name + QStringLiteral(".clr"));
        if (QFileInfo::exists(path))
            continue;
        // With no error text requested, a failed write shows only as a path absent from the
        // answer.
        if (writeColourPaletteFile(path, list, nullptr))
            written << path;
    }
    return written;
}

} // namespace zunds
