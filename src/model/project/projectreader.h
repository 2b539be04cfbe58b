#pragma once

#include "model/archive/archivevalue.h"
#include "model/migration/versioncheck.h"
#include "model/project/projectstate.h"
#include "model/project/storagehooks.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace zunds {

// The raw readers. Each reads the whole file into memory. The archive
// readers return the root object, or nothing (with `error` saying why) when
// the file cannot be read or does not decode with the classes that reader
// allows; the text readers return the file decoded strictly as UTF-8, or
// nothing (a missing file, or bytes that are not UTF-8).
// The whole file, refused when it cannot be read or is larger than any
// project file may be (the reason in `error`).
std::optional<QByteArray> readWholeFile(const QString &path, QString *error);

std::optional<archive::Value> readProjectData(const QString &path, QString *error = nullptr);
std::optional<archive::Value> readCustomZundData(const QString &path, QString *error = nullptr);
std::optional<archive::Value> readIconFontData(const QString &path, QString *error = nullptr);

// Strict UTF-8 (no replacement characters): nothing for invalid input.
std::optional<QString> decodeUtf8Strictly(const QByteArray &bytes);

enum class ProjectFileForm
{
    KeyedArchive,
    OlderJson,
};
// A file starting with the binary property-list magic is an archive; so is
// one that is not UTF-8 or whose text is shorter than 7 characters; any
// other text is the older JSON form.
ProjectFileForm detectProjectFileForm(const QByteArray &bytes);

// What the archive reader needs from the open program.
struct ProjectReadOptions
{
    QString runningVersion = migration::programVersion();
    QString projectFilePath; // for assets found next to the project file
    QString freshProjectID;  // the identifier made for this load
    QStringList openTabIDs;  // identifiers the tab bar already carries
    QString feskRootPath;    // the component folder that stored markup refers to by placeholder
    QString resourceRoot;    // the program's resource folder (bundled images)
    ProjectStorageHooks hooks = defaultStorageHooks();
};

// What reading found that the opening road acts on.
struct ProjectReadReport
{
    QSet<QString> presentKeys;
    std::optional<QString> fileVersion;
    QString lastOSSave;
    migration::VersionDecision version;
    QString pageToOpen;      // currentActivePage, else homePageID, else "1" (before checkActivePageExists)
    QString legacyAssetText; // projectAssets after its "(null)" clean-up, for the old-file fixes
    bool resetColourSets = false; // no swatchColorSetArray: the default colour set is due
    bool mobAutoLayoutOn = false;
    bool canvasDarkSiteModeOn = false;
    QStringList log; // the lines the loader logs
};

// Applies a decoded project dictionary to `state` by the reading rules of
// the file format (export-settings completion, site reset, quote swaps,
// placeholder restore, record migrations, ...). Keys the file lacks leave
// their container as it was unless a rule says otherwise. A known key
// holding the wrong kind of value is an error and `state` is left
// partially applied; the caller discards it.
bool applyProjectArchive(const archive::Value &root, ProjectState &state, const ProjectReadOptions &options,
                         ProjectReadReport *report, QString *error);

} // namespace zunds
