/*
 * Unpacks a bundle into a temporary folder, writes a fresh record for it, then hands its items one
 * by one to the extension or theme installer and counts the outcomes. Asking and installing are
 * separate: installZexPac never calls confirmBundle, so a caller that wants the question must ask
 * it first. Themes end inside the install loop, while extensions report back through the
 * installer's extensionInstalled signal, matched to the bundle by record path. A shared counter
 * joins both routes, and the last item to end closes the run.
 */
#include "components/packages/pacinstaller.h"

#include "canvas/notificationbus.h"
#include "components/packages/extensioninstaller.h"
#include "components/packages/pacrecord.h"
#include "platform/prompter.h"
#include "sections/sectionpackage.h"
#include "site/sitesettingshooks.h"
#include "site/themes/themefile.h"
#include "site/themes/themeinstall.h"
#include "site/themes/themelibrary.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <memory>

namespace zunds {

Q_LOGGING_CATEGORY(lcPacInstaller, "zunds.components.pacinstall")

namespace {

// The match is case-sensitive and refuses a slash, so "a.zex" is an item while "sub/a.zex" and
// "A.ZEX" are not. Listing and installing share this test, so the question names what the install
// will pick up.
bool isPacBundleItem(const QString &name)
{
    return !name.contains(QLatin1Char('/'))
           && (name.endsWith(QLatin1String(".zex")) || name.endsWith(QLatin1String(".zundstheme")));
}

} // namespace

PacInstaller::PacInstaller(ExtensionInstaller &installer, QObject *parent) : QObject(parent), m_installer(installer)
{
}

std::optional<QStringList> PacInstaller::bundleItems(const QString &bundlePath, QString *error)
{
    const std::optional<QList<PackageEntryInfo>> entries = listPackageEntries(bundlePath, error);
    if (!entries)
        return std::nullopt;
    QStringList items;
    for (const PackageEntryInfo &entry : *entries)
        if (!entry.isDir && isPacBundleItem(entry.name))
            items << entry.name;
    items.sort();
    return items;
}

bool PacInstaller::confirmBundle(const QString &bundlePath)
{
    const QFileInfo file(bundlePath);
    Prompter *prompter = m_installer.prompter();
    QString error;
    const std::optional<QStringList> items = bundleItems(bundlePath, &error);
    // The record name is checked before the user is asked because installZexPac refuses a bundle
    // whose file name yields none.
    if (!items || items->isEmpty() || pacRecordName(file.fileName()).isEmpty()) {
        const QString why = !items ? error : tr("It holds no extensions.");
        qCWarning(lcPacInstaller).noquote() << "Refused" << file.fileName() << ":" << why;
        if (prompter)
            prompter->basicAlert(QStringLiteral("Zunds"), tr("\u201c%1\u201d can't be installed. %2").arg(file.fileName(), why));
        return false;
    }
    InstallQuestion question = installQuestion(tr("extension pack"), file.completeBaseName(), file.absolutePath());
    question.message += u' ' + tr("It holds %1.").arg(items->join(QStringLiteral(", ")));
    return askInstallQuestion(prompter, question);
}

bool PacInstaller::installZexPac(const QString &bundlePath)
{
    const QFileInfo file(bundlePath);
    const QString name = pacRecordName(file.fileName());
    // Held by a shared pointer because extensions may end after this method has returned.
    // QTemporaryDir deletes its folder when destroyed, so the callback below keeps a copy until
    // the run is over.
    auto work = std::make_shared<QTemporaryDir>();
    QString error;
    // The info file is let through for the record's metadata; it is not an item, so the listing
    // below drops it again.
    auto keep = [](const QString &entry) { return isPacBundleItem(entry) || entry == QLatin1String("pac-info.txt"); };
    if (name.isEmpty() || !work->isValid() || !unpackPackageEntries(bundlePath, work->path(), keep, &error)) {
        qCWarning(lcPacInstaller).noquote() << "The bundle" << file.fileName() << "was not unpacked:" << error;
        if (Prompter *prompter = m_installer.prompter())
            prompter->basicAlert(QStringLiteral("Zunds"), tr("\u201c%1\u201d can't be installed. %2").arg(file.fileName(), error));
        return false;
    }
    QStringList items;
    for (const QString &entry : QDir(work->path()).entryList(QDir::Files | QDir::NoSymLinks, QDir::Name))
        if (isPacBundleItem(entry))
            items << entry;
    const QString recordPath = m_installer.supportFolder() + QStringLiteral("/pacs/") + name + QStringLiteral(".data");
    QVariantMap record = getPacInfoMeta(work->filePath(QStringLiteral("pac-info.txt")));
    // Installing a bundle of the same name again starts from an empty list, and logPacAddon
    // appends to it as items succeed.
    record.insert(QStringLiteral("items"), QVariantList());
    // This has to come before the first item: logPacAddon would otherwise begin a record that
    // holds items but no metadata.
    if (!writePacRecord(recordPath, record, &error)) {
        qCWarning(lcPacInstaller).noquote() << "The bundle's record can't be written:" << error;
        return false;
    }

    struct Progress
    {
        int done = 0;
        int installed = 0;
        QMetaObject::Connection link;
    };
    auto state = std::make_shared<Progress>();
    const int count = int(items.size());
    // Called once for an item that ends, whether or not it installed. With three items of which
    // one fails, done reaches 3 and installed 2, so the closing steps run on the third call and
    // the signal carries 2 and 3.
    auto itemEnded = [this, state, work, recordPath, count](bool installed) {
        ++state->done;
        state->installed += installed ? 1 : 0;
        if (progress)
            progress(state->done, count);
        if (state->done < count)
            return;
        // Dropping the connection also drops the callback's hold on the temporary folder. Left in
        // place, it would go on counting later installs that use the same record path.
        disconnect(state->link);
        if (state->installed == 0)
            QFile::remove(recordPath);
        NotificationBus::instance().post(QStringLiteral("refreshExManager"));
        Q_EMIT bundleInstalled(recordPath, state->installed, count);
    };
    // Connected before the loop so that an extension ending during installExtension is counted
    // too. The path test keeps out other installs that run through the same installer.
    state->link = connect(&m_installer, &ExtensionInstaller::extensionInstalled, this,
                          [recordPath, itemEnded](const ExtensionInstallResult &result) {
                              if (result.pacPath == recordPath)
                                  itemEnded(result.installed);
                          });
    // The loop would never report an end here, so it is done by hand: done becomes 1, which is not
    // below a count of 0, and the record is removed at once.
    if (items.isEmpty()) {
        itemEnded(false);
        return true;
    }
    for (int i = 0; i < count; ++i) {
        const QString path = work->filePath(items.at(i));
        if (items.at(i).endsWith(QLatin1String(".zundstheme"))) {
            // The theme is read first because its id is needed afterwards to find the installed
            // path for the record.
            const std::optional<SiteTheme> theme = readSiteThemeFile(path, &error);
            const ThemeInstallOutcome outcome =
                theme ? installZundsTheme(path, false, recordPath, m_installer.prompter(), &error) : ThemeInstallOutcome::Refused;
            const bool installed = outcome == ThemeInstallOutcome::Installed || outcome == ThemeInstallOutcome::Replaced;
            if (installed) {
                logPacAddon(recordPath, SiteThemeLibrary::instance().writableThemePath(theme->id), QStringLiteral("theme"));
                siteSettingsHooks().refreshGrid();
                siteSettingsHooks().refreshZundThemes();
            } else {
                qCWarning(lcPacInstaller).noquote() << "The theme" << items.at(i) << "was not installed:" << error;
            }
            // Themes send no signal that the connection above listens to, so they are counted
            // directly. If extensions are still running, done stays below count and the closing
            // steps wait for them.
            itemEnded(installed);
            continue;
        }
        ExtensionInstallOptions options;
        options.showSuccessAlert = false;
        options.isLastItem = i == count - 1;
        options.pacPath = recordPath;
        m_installer.installExtension(path, options);
    }
    return true;
}

bool PacInstaller::quickInstallPac(const QString &bundlePath)
{
    // Calling an empty std::function throws, hence the first test. A true answer means the manager
    // has taken the bundle, and going on would install it twice.
    if (installInManager && installInManager(bundlePath))
        return true;
    return installZexPac(bundlePath);
}

} // namespace zunds
