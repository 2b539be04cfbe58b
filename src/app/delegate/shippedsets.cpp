/*
 * Decides when a resource folder shipped with the program has to be installed or replaced, and
 * does the replacing. shippedSetAction() makes the choice from the versions and the target's
 * presence; installShippedFolder() swaps the folder in through replaceFolder() and records the
 * version only after that worked. mergeCoreEntries() does the similar job for lists of entries,
 * matching them by id.
 */
#include "app/delegate/shippedsets.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace zunds {

const ShippedSet &coreSectionSet()
{
    static const ShippedSet set{QStringLiteral("zunds"), QStringLiteral("core-zunds"),
                                QStringLiteral("appCoreZundsVersion"), 3.4};
    return set;
}

const ShippedSet &coreThemeSet()
{
    static const ShippedSet set{QStringLiteral("themes"), QStringLiteral("themes-core"),
                                QStringLiteral("appCoreThemeVersion"), 1.1};
    return set;
}

const ShippedSet &iconSetSet()
{
    static const ShippedSet set{QStringLiteral("icons"), QStringLiteral("icons"),
                                QStringLiteral("appIconSetVersion"), 2.2};
    return set;
}

float twoDecimalVersion(double version)
{
    // Going through text brings both sides to the same float: 3.4 and 3.4000001 both print as
    // "3.40". The format rounds, so 3.399 becomes 3.40 as well.
    return QString::asprintf("%.02f", version).toFloat();
}

bool shippedVersionIsNewer(double shipped, double stored)
{
    return twoDecimalVersion(shipped) > twoDecimalVersion(stored);
}

SetAction shippedSetAction(double stored, double shipped, bool targetExists, bool forceReplace)
{
    // A missing target is decided before the versions, so a deleted folder is installed again even
    // when its stored version is current.
    if (!targetExists)
        return SetAction::Install;
    if (forceReplace || shippedVersionIsNewer(shipped, stored))
        return SetAction::Replace;
    return SetAction::None;
}

bool copyFolderRecursively(const QString &source, const QString &target)
{
    const QFileInfo sourceInfo(source);
    if (!sourceInfo.isDir() || !QDir().mkpath(target))
        return false;
    // Hidden and system entries are listed so that dot files are copied too. QFile::copy() does
    // not overwrite, so a file already in the target makes the copy fail.
    QDirIterator it(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir root(source);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info = it.fileInfo();
        const QString destination = target + QLatin1Char('/') + root.relativeFilePath(path);
        if (info.isSymLink())
            continue; // shipped sets hold plain files only
        if (info.isDir()) {
            if (!QDir().mkpath(destination))
                return false;
        } else if (!QFile::copy(path, destination)) {
            return false;
        }
    }
    return true;
}

bool replaceFolder(const QString &source, const QString &target, QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (!QFileInfo(source).isDir())
        return fail(QStringLiteral("missing shipped folder %1").arg(source));
    const QFileInfo targetInfo(target);
    const QString parent = targetInfo.absolutePath();
    // Both working names sit beside the target, so the swap is made of renames within one folder.
    // For a target "/s/icons" they are "/s/.icons.installing" and "/s/.icons.previous".
    const QString staging =
        parent + QStringLiteral("/.") + targetInfo.fileName() + QStringLiteral(".installing");
    const QString previous =
        parent + QStringLiteral("/.") + targetInfo.fileName() + QStringLiteral(".previous");
    // Clears what an interrupted run may have left, which would otherwise make the copy fail or
    // mix with the new files.
    QDir(staging).removeRecursively();
    if (!copyFolderRecursively(source, staging)) {
        QDir(staging).removeRecursively();
        return fail(QStringLiteral("could not copy %1").arg(source));
    }
    // An older folder under this name would block the rename below. It is removed only now, when
    // the new copy is complete.
    QDir(previous).removeRecursively();
    const bool hadTarget = targetInfo.exists();
    if (hadTarget && !QDir().rename(target, previous)) {
        QDir(staging).removeRecursively();
        return fail(QStringLiteral("could not move aside %1").arg(target));
    }
    if (!QDir().rename(staging, target)) {
        // The old folder was already moved aside, so it has to be moved back for the target to
        // exist again.
        if (hadTarget)
            QDir().rename(previous, target);
        QDir(staging).removeRecursively();
        return fail(QStringLiteral("could not put %1 in place").arg(target));
    }
    QDir(previous).removeRecursively();
    return true;
}

bool installShippedFolder(const QString &source, const QString &target, Preferences &prefs,
                          const QString &versionKey, double version, QString *error)
{
    if (!replaceFolder(source, target, error))
        return false;
    prefs.setReal(versionKey, version);
    return true;
}

} // namespace zunds

namespace zunds {

int mergeCoreEntries(QVariantList &library, const QVariantList &shipped, const QString &flagKey)
{
    QStringList ids;
    for (const QVariant &entry : library)
        ids << entry.toMap().value(QStringLiteral("id")).toString();
    int replaced = 0;
    for (const QVariant &entry : shipped) {
        const QVariantMap map = entry.toMap();
        if (!prefFlagValue(map.value(flagKey)))
            continue;
        // The ids were collected before this loop and appending does not shift earlier entries, so
        // a found index is still the right place in the library.
        const qsizetype at = ids.indexOf(map.value(QStringLiteral("id")).toString());
        if (at >= 0) {
            library[at] = map;
            ++replaced;
        } else {
            library.append(map);
        }
    }
    return replaced;
}

} // namespace zunds
