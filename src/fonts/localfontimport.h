#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace zunds {

class FontStore;

// What importing one folder of web-font files as local web fonts did.
struct LocalFontImport
{
    QList<QVariantMap> added;     // the records written to localfonts.dat
    bool noCandidate = false;     // no TTF, WOFF or WOFF2 file with readable names
    QStringList alreadyInstalled; // family names whose folder exists
    QStringList refusedNames;     // names that cannot name a folder ("../x", ".")
    QStringList failedFiles;      // files that could not be copied
    QString writeError;           // localfonts.dat could not be written
};

// Imports the font files of `folder` and of its direct sub-folders: each
// TTF, WOFF or WOFF2 file with readable names is one family (named by its
// PostScript name), which claims every file of the same base name (EOT and
// SVG too) in the order WOFF2, WOFF, EOT, TTF, SVG, copies them into its own
// folder below fonts/ and is added to localfonts.dat. With
// `dropOddCharacters` the stored file names lose ",", "{" and "}".
LocalFontImport importLocalFontFolder(const QString &folder, const FontStore &store, bool dropOddCharacters);

} // namespace zunds
