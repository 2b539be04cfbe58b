// The headless defaults of ComponentHooks: what the export tool and tests get.
// The program installs InstalledComponentHooks (componentstore.h) over them.
#include "components/componenthooks.h"

#include "components/feskmarkup.h"
#include "components/feskpaths.h"
#include "platform/preferences.h"

#include <QDir>
#include <QFile>

#include <QLoggingCategory>

namespace zunds {

Q_LOGGING_CATEGORY(lcComponentDefaults, "zunds.components.defaults")

bool ComponentHooks::downloadExtensionUpdate(const QString &address)
{
    // The log line is the only trace of the request; the false tells the caller that no download
    // was started, so it should expect no later result.
    qCInfo(lcComponentDefaults).noquote() << "No extension installer for" << address;
    return false;
}

bool ComponentHooks::quickInstallPac(const QString &path)
{
    qCInfo(lcComponentDefaults).noquote() << "No package-bundle installer for" << path;
    return false;
}

void ComponentHooks::setHypeFeskPreviewURL(const QUrl &previewURL, const QUrl &mirrorURL)
{
    Q_UNUSED(mirrorURL);
    // The query is dropped from the logged address, so parameters carried there stay out of the
    // log.
    qCInfo(lcComponentDefaults).noquote() << "No animation preview component for"
                                         << previewURL.toString(QUrl::RemoveQuery);
}

void ComponentHooks::installCoreCustomFesks()
{
}

void ComponentHooks::openFeskBuilder(const QString &feskID)
{
    qCInfo(lcComponentDefaults).noquote() << "No component builder for" << feskID;
}

// Returns the first record whose `feskID` equals the id exactly, so a duplicate further down the
// list is not reached. No match gives an empty map, which callers such as readCustomFeskData test
// with isEmpty().
QVariantMap installedFeskRecord(const QVariantList &records, const QString &feskID)
{
    for (const QVariant &record : records) {
        const QVariantMap map = record.toMap();
        // A record without `feskID` reads as an empty string, so without the first test an empty
        // id would match it.
        if (!feskID.isEmpty() && map.value(QStringLiteral("feskID")).toString() == feskID)
            return map;
    }
    return {};
}

QString ComponentHooks::prepareFeskHTML(const QString &markup, const QString &componentFolder)
{
    // The zunds:: prefix is needed: the bare name would find this member first, and the call would
    // recurse without end.
    return zunds::prepareFeskHTML(markup, componentFolder);
}

// Asks the virtual installedFeskRecords() for the list, so a subclass that overrides only the list
// gets this lookup over its own records. An id that is not in the list and a record without a
// usable folder both end in nullopt.
std::optional<QVariantMap> ComponentHooks::readCustomFeskData(const QString &feskID)
{
    const QVariantMap record = installedFeskRecord(installedFeskRecords(), feskID);
    if (record.isEmpty()) {
        qCInfo(lcComponentDefaults).noquote() << "Didn't Fesk Match";
        return std::nullopt;
    }
    qCInfo(lcComponentDefaults).noquote() << "Found ID" << feskID;
    const QString folder = feskFolderPath(record.value(QStringLiteral("feskRootDirName")).toString());
    // With an empty folder the path below would become "/data.fesk", at the root of the file
    // system.
    if (folder.isEmpty())
        return std::nullopt;
    return readFeskDataFile(folder + QStringLiteral("/data.fesk"));
}

void ComponentHooks::searchStoreForMissingFesk(const QString &storeID, std::function<void(const QVariantMap &)> done)
{
    qCInfo(lcComponentDefaults).noquote() << "No component store search for" << storeID;
    // Runs before this function returns, so the caller must be ready for the answer when it makes
    // the call.
    if (done)
        done(QVariantMap{{QStringLiteral("response"), false}});
}

// The installed-products log
QVariantList withoutInstalledProduct(const QVariantList &log, const QString &path, bool *removed)
{
    // Set first, so the caller's flag is also defined when no entry matches.
    if (removed)
        *removed = false;
    // Both sides are cleaned before comparing, so "/a/b/" and "/a/x/../b" match a stored "/a/b".
    const QString wanted = QDir::cleanPath(path);
    QVariantList out = log;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const QString stored = out.at(i).toMap().value(QStringLiteral("path")).toString();
        // An entry without `path` cleans to an empty string, which an empty wanted path would
        // otherwise remove.
        if (!wanted.isEmpty() && QDir::cleanPath(stored) == wanted) {
            out.removeAt(i);
            if (removed)
                *removed = true;
            break;
        }
    }
    return out;
}

void ComponentHooks::removeInstalledProductLog(const QString &path)
{
    // Read afresh: another window may have changed the log.
    Preferences prefs;
    bool removed = false;
    const QVariantList log =
        withoutInstalledProduct(prefs.arrayValue(QStringLiteral("installedProducts")), path, &removed);
    // The log is written back only when an entry went; otherwise the stored array is left
    // untouched.
    if (removed)
        prefs.setArray(QStringLiteral("installedProducts"), log);
}
void ComponentHooks::installMissingFesk(const QUrl &address, std::function<void(bool, const QString &)> done)
{
    qCInfo(lcComponentDefaults).noquote() << "No component installer for" << address.toString(QUrl::RemoveQuery);
    if (done)
        done(false, QStringLiteral("Installing components is not available in this version of Zunds."));
}

} // namespace zunds
