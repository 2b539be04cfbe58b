/*
 * Rewrites the asset list inside a packaged copy of a project file. The archive is read whole, its
 * asset records are changed in memory, unlisted paths from the caller are added as new records,
 * and the result is saved over the same file. Embedded records, and records whose path names no
 * existing absolute file, stay as they are.
 */
#include "model/package/projectpackage.h"

#include "model/archive/keyedarchive.h"
#include "model/project/projectreader.h"
#include "model/text/escaping.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace zunds {

namespace {

const QString kBroken = QStringLiteral("broken-");

bool isExistingFile(const QString &path)
{
    // Relative paths (images of the program's own pages) name no file here.
    return QDir::isAbsolutePath(path) && QFileInfo(path).isFile();
}

archive::Value recordField(const archive::Value &record, const QString &key)
{
    const archive::Value &r = record.deref();
    if (!r.isDictionary() && !r.isObject())
        return {};
    return r.value(key).deref();
}

} // namespace

bool assetRecordIsEmbedded(const archive::Value &record)
{
    // The flag may be a boolean, a number or text: " YES " counts as true after trimming and
    // lower-casing, while "on" or an absent flag counts as false.
    const archive::Value v = recordField(record, QStringLiteral("embedded"));
    if (v.isBool() || v.isNumber())
        return v.toBool();
    if (v.isString()) {
        const QString t = v.toString().trimmed().toLower();
        return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes");
    }
    return false;
}

bool dirtyAllAssetsInPackageFile(const QString &packageFile, const QStringList &missingAssets, QString *error)
{
    QString readError;
    std::optional<archive::Value> root = readProjectData(packageFile, &readError);
    if (!root || !root->isDictionary()) {
        if (error)
            *error = root ? QStringLiteral("The package's project file holds no project.") : readError;
        return false;
    }

    const archive::Value original = root->value(QStringLiteral("projectAssetArray")).deref();
    std::vector<archive::Value> assets =
        original.isArray() ? original.items() : std::vector<archive::Value>();
    // Collected before any path is prefixed, so the check on missing assets compares with the
    // paths as the library stored them.
    QStringList libraryPaths;
    for (const archive::Value &record : assets)
        libraryPaths.append(recordField(record, QStringLiteral("path")).toString());

    for (archive::Value &record : assets) {
        const QString plain = replaceASCIIChars(recordField(record, QStringLiteral("path")).toString());
        if (assetRecordIsEmbedded(record) || !isExistingFile(plain))
            continue;
        archive::Value copy = record.deref();
        // "broken-/p/a.png" no longer starts with a slash, so isExistingFile() rejects it and a
        // second pass leaves the record alone.
        copy.insert(QStringLiteral("path"), archive::Value::string(kBroken + plain));
        record = copy;
    }

    for (const QString &path : missingAssets) {
        if (path.size() <= 4 || libraryPaths.contains(path) || path.startsWith(QLatin1String("img/")))
            continue;
        archive::Value record = archive::Value::dictionary(QStringLiteral("NSMutableDictionary"));
        record.insert(QStringLiteral("path"), archive::Value::string(kBroken + replaceASCIIChars(path)));
        record.insert(QStringLiteral("groups"), archive::Value::string(QStringLiteral("project-assets")));
        record.insert(QStringLiteral("bgcolor"), archive::Value::string(QStringLiteral("dark")));
        // Each new record goes to the front: missing paths a, b end up as b, a, followed by the
        // library's own records.
        assets.insert(assets.begin(), record);
    }

    root->insert(
        QStringLiteral("projectAssetArray"),
        archive::Value::array(std::move(assets), original.isArray() ? original.className() : QString()));

    // QSaveFile replaces the target only in commit(), so a failed write leaves the package's copy
    // as it was.
    QSaveFile file(packageFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(archive::encodeKeyedArchive(*root)) < 0 ||
        !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace zunds
