#pragma once

#include "model/archive/archivevalue.h"

#include <QString>
#include <QStringList>

namespace zunds {

struct ProjectState;

// Asset records, group records and the project's asset containers.
//
// Records stay the archive dictionaries the project file holds: text keys
// with text values, in their stored order, and a key that is absent stays
// absent. A record is never changed in place: the helpers below hand back a
// changed copy that the caller puts in place of the old one.

inline const QString kAllAssetGroup = QStringLiteral("asset-group-all");
inline const QString kProjectAssetsTag = QStringLiteral("project-assets");

// --- reading a record ---
QString assetText(const archive::Value &record, const QString &key); // "" when absent
bool assetHasKey(const archive::Value &record, const QString &key);
QString assetPath(const archive::Value &record);
QString assetID(const archive::Value &record);
// The boolean reading of `embedded` ("true", "YES", "1", ...).
bool assetEmbeddedFlag(const archive::Value &record);
// Only the exact text "1" turns always-export on.
bool assetAlwaysExport(const archive::Value &record);
// The record's file name: the last component of its path.
QString assetFileName(const archive::Value &record);

// --- kinds of path ---
bool isHostedPath(const QString &path);         // begins with "http"
bool isExternalVolumePath(const QString &path); // second "/"-component is "Volumes"
bool isLegacyResourcePath(const QString &path); // begins with "img/"

// --- making and changing records ---
// A new record {path, groups, bgcolor "dark", id, keywords}.
archive::Value makeAssetRecord(const QString &path, const QString &groups, const QString &keywords,
                               const QString &id);
// A copy with `key` set to the text `value` (added at the end when absent).
archive::Value withAssetField(const archive::Value &record, const QString &key, const QString &value);
archive::Value withoutAssetField(const archive::Value &record, const QString &key);

// --- group membership (whole words of the space-separated `groups`) ---
bool groupsContain(const QString &groups, const QString &attr);
// The groups text with `attr` added: unchanged when it is a word of it
// already, else "<groups> <attr>" (so an empty text gives " attr").
QString groupsWith(const QString &groups, const QString &attr);
// Every occurrence of `attr` removed; the other words keep their order,
// joined by single spaces.
QString groupsWithout(const QString &groups, const QString &attr);
bool assetInGroup(const archive::Value &record, const QString &attr);

archive::Value makeGroupRecord(const QString &name, const QString &attr);
archive::Value allGroupRecord();
QString groupAttr(const archive::Value &group);
QString groupName(const archive::Value &group);
QStringList groupIDArray(const archive::Value &group); // the `id-array`, empty when absent
archive::Value withGroupIDArray(const archive::Value &group, const QStringList &ids);
// "asset-group-" and a number below 8000 that no group of the list uses.
QString newGroupAttr(const archive::Value &groupArray);

// --- lists (archive arrays) ---
archive::Value emptyAssetList();
int assetCount(const archive::Value &list);
int indexOfAssetPath(const archive::Value &list, const QString &path);
int indexOfAssetID(const archive::Value &list, const QString &id);
int indexOfRecord(const archive::Value &list, const archive::Value &record); // by equality
QStringList assetIDs(const archive::Value &list);
QStringList assetPaths(const archive::Value &list);
void insertListItem(archive::Value &list, int index, const archive::Value &item);
void removeListItem(archive::Value &list, int index);
void replaceListItem(archive::Value &list, int index, const archive::Value &item);
void moveListItem(archive::Value &list, int from, int to);

// A new asset id: a number from 0 to 7999 that no record of the list has.
QString newAssetID(const archive::Value &list);

// --- embedded-asset records ---
// Whether an embedded-asset record has exactly this path (the asset record's
// own `embedded` field is not looked at).
bool isEmbeddedAsset(const ProjectState &state, const QString &path);
// {"NSFileModificationDate": the file's date} (empty when there is no file).
archive::Value fileModificationDate(const QString &path);
int indexOfEmbeddedRecord(const archive::Value &embedded, const QString &path);

// --- containers of a project ---
// Empty asset lists and the "All" group alone, as a new project starts.
void setUpCoreAssetLibrary(ProjectState &state, bool embedAssetsByDefault);
void resetAssetGroupArray(ProjectState &state);
// Both, with the embedding flag from the user default "embedAssetsByDefault".
void prepareNewProjectAssets(ProjectState &state);
// The migration of records and groups of files of version 5 or older: the
// "All" group first (an old "all" group replaced or dropped), and every
// record given an id and keywords when it lacks them.
void updateAssetArrays(ProjectState &state);

} // namespace zunds
