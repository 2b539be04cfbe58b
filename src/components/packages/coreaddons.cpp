/*
 * Installs packages without asking anything and keeps the bundled component sets current.
 * installCoreCustomFesks compares each set's version with the one in the preferences and hands the
 * packages of a newer set to installExtensionInBackground. That function unpacks into a temporary
 * folder, moves the result into its root and, for "fesks" alone, records it in the index. The
 * index comes last, so an entry is put only for a component already in its folder.
 */
#include "components/packages/coreaddons.h"

#include "components/feskindexstore.h"
#include "components/feskrecord.h"
#include "components/packages/extensionfiles.h"
#include "components/packages/extensioninstaller.h"
#include "platform/preferences.h"
#include "sections/sectionpackage.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <cmath>

namespace zunds {

Q_LOGGING_CATEGORY(lcCoreAddons, "zunds.components.core")

const QList<CoreFeskSet> &coreFeskSets()
{
    static const QList<CoreFeskSet> sets = {
        {QStringLiteral("appCoreFeskSetVersion"), 2.0,
         {QStringLiteral("Cookie Consent"), QStringLiteral("Follow Links"), QStringLiteral("Recapture")}},
        {QStringLiteral("appCoreProFeskSetVersion"), 0.8,
         {QStringLiteral("WP Comments"), QStringLiteral("WP Content"), QStringLiteral("WP Paginate"),
          QStringLiteral("WP Widget Zone")}},
    };
    return sets;
}

bool installExtensionInBackground(const QString &package, const QString &supportFolder, const QString &folderName,
                                  bool coreAddon, QString *error)
{
    QString why;
    auto fail = [&](const QString &reason) {
        qCWarning(lcCoreAddons).noquote() << "Not installed:" << QFileInfo(package).fileName() << ":" << reason;
        if (error)
            *error = reason;
        return false;
    };
    const QString name = extensionBaseName(QFileInfo(package).fileName());
    const QString root = supportFolder + QLatin1Char('/') + folderName;
    // Unpacked beside its root, so it moves in by one rename.
    QDir().mkpath(root);
    // Deleted with whatever is left in it on every return, so a failed install leaves no
    // half-unpacked folder behind. The package goes into the subfolder "item", which can be moved
    // out while the temporary folder itself stays for the cleanup.
    QTemporaryDir work(root + QStringLiteral("/.installing-XXXXXX"));
    const QString unpacked = work.filePath(QStringLiteral("item"));
    if (name.isEmpty() || !work.isValid() || !QDir().mkpath(unpacked))
        return fail(QStringLiteral("no usable name or temporary folder"));
    if (!unpackPackageFiles(package, unpacked, &why))
        return fail(why);
    QDir(unpacked + QStringLiteral("/__MACOSX")).removeRecursively();
    // Only after unpacking has succeeded, so an unreadable package leaves the earlier copy alone.
    // The removal must come before the move, which takes a free name and would not replace an
    // existing folder.
    if (coreAddon && !removeInsideRoot(root, name))
        return fail(QStringLiteral("the earlier copy can't be removed"));
    const QString target = moveIntoRoot(unpacked, root, name, &why);
    if (target.isEmpty())
        return fail(why);
    if (folderName != QLatin1String("fesks"))
        return true;
    const std::optional<QVariantMap> data = readFeskDataFile(target + QStringLiteral("/data.fesk"), &why);
    const QString feskID = data ? data->value(QStringLiteral("feskID")).toString() : QString();
    if (feskID.isEmpty())
        return fail(why.isEmpty() ? QStringLiteral("the component has no id") : why);
    const FeskIndexStore index(root);
    bool known = false;
    for (const QVariant &entry : index.entries())
        known |= entry.toMap().value(QStringLiteral("feskID")).toString() == feskID;
    // An id already in the index keeps its entry unless this is a core add-on.
    if (known && !coreAddon)
        return true;
    // The folder name is taken from target, not from name, because the move may have picked
    // another one.
    if (index.putEntry(feskID, feskIndexEntry(*data, QFileInfo(target).fileName(), false), true, &why)
        != FeskIndexStore::Result::Written)
        return fail(why);
    return true;
}

bool installCoreCustomFesks(const QString &resourceRoot, const QString &supportFolder, Preferences &prefs)
{
    // Versions are compared as whole hundredths, so floating-point noise can't trigger a
    // reinstall: 0.8 and a stored 0.7999999 both give 80, while 2.0 against 1.9 is 200 against 190
    // and installs.
    auto hundredths = [](double v) { return std::lround(v * 100.0); };
    bool any = false;
    for (const CoreFeskSet &set : coreFeskSets()) {
        if (hundredths(set.version) <= hundredths(prefs.doubleValue(set.versionKey)))
            continue;
        bool all = true;
        for (const QString &name : set.names) {
            const QString package = resourceRoot + QStringLiteral("/fesks/") + name + QStringLiteral(".zex");
            if (!QFileInfo(package).isFile()) {
                qCWarning(lcCoreAddons).noquote() << "The core component" << name << "is not among the resources";
                all = false;
                continue;
            }
            // The call stands left of the && so that it still runs after an earlier component
            // failed.
            all = installExtensionInBackground(package, supportFolder, QStringLiteral("fesks"), true) && all;
        }
        any = true;
        if (all)
            prefs.setReal(set.versionKey, set.version);
    }
    return any;
}

} // namespace zunds
