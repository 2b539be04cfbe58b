// The shared libraries start-up loads and refreshes: shipped site
// templates, the class and icon libraries, the Google font list.
#include "app/delegate/appdelegate.h"

#include "app/delegate/archivedlists.h"
#include "app/delegate/shippedsets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QtConcurrent>

namespace zunds {

// Keeps the shared data in the support folder in step with what the program ships, and loads the
// class and icon lists into memory. The refreshes are gated by preferences, a version number or a
// flag, written as the last step, so a refresh that stops early is tried again on a later call.
// Site templates are installed on a background thread, while the other work runs on the caller's
// thread. Archives and packages are handled through hooks, which must be set beforehand or the
// steps that need them are skipped.
Q_LOGGING_CATEGORY(lcLibraries, "zunds.libraries")

namespace {
constexpr double kCoreSiteTemplateVersion = 2.4;
constexpr double kIconLibraryVersion = 0.6;
} // namespace

void AppDelegate::installCoreSiteTempates()
{
    // A stored 2.4 or higher ends the call here; the 0 written by resetSiteTemplates() lets it go
    // on.
    if (twoDecimalVersion(m_prefs.doubleValue(QStringLiteral("appCoreSiteTemplateSetVersion"))) >=
        twoDecimalVersion(kCoreSiteTemplateVersion))
        return;
    const QString bundle = m_resourceRoot + QStringLiteral("/site-templates");
    if (!QFileInfo(bundle).isDir() || !hooks.installCoreSiteTemplate)
        return; // tried again next start, once the installer exists
    const QString target = m_supportFolderPath + QStringLiteral("/site-templates-core");
    QDir(target).removeRecursively();
    QDir().mkpath(target);
    QStringList packages;
    const QStringList entries = QDir(bundle).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        if (entry.endsWith(QLatin1String(".zex")))
            packages << bundle + QLatin1Char('/') + entry;
    }
    // The job gets its own copy of the hook and the path list, so it never reads the delegate's
    // members from the background thread.
    auto install = hooks.installCoreSiteTemplate;
    auto *watcher = new QFutureWatcher<bool>(this);
    // Connected before setFuture() so that even a very short job is noticed. With the delegate as
    // receiver, the preference write and the signal happen on the delegate's thread, not in the
    // pool.
    connect(watcher, &QFutureWatcher<bool>::finished, this, [this, watcher] {
        const bool ok = watcher->result();
        watcher->deleteLater();
        if (!ok)
            return;
        m_prefs.setReal(QStringLiteral("appCoreSiteTemplateSetVersion"), kCoreSiteTemplateVersion);
        Q_EMIT refreshSiteTemplateArray();
    });
    watcher->setFuture(QtConcurrent::run([install, packages] {
        bool ok = true;
        // install() stands left of && so that one failed package does not keep the later ones from
        // being tried. A single failure still makes the result false, and the version then stays
        // unwritten.
        for (const QString &package : packages)
            ok = install(package) && ok;
        return ok;
    }));
}

void AppDelegate::resetSiteTemplates()
{
    m_prefs.setNumber(QStringLiteral("appCoreSiteTemplateSetVersion"), 0);
    installCoreSiteTempates();
}

void AppDelegate::installMissingGoogleFonts()
{
    if (m_prefs.boolValue(QStringLiteral("new-google-fonts-b9")))
        return;
    // An unreadable list is left alone (and tried again next start) rather
    // than replaced by the new fonts alone.
    if (addMissingGoogleFonts(m_supportFolderPath + QStringLiteral("/data/fonts.dat")))
        m_prefs.setBool(QStringLiteral("new-google-fonts-b9"), true);
}

// Writes "testfile" and looks for "TestFile". Finding it means the file system ignores case, so
// the answer is false and the flag is stored, which spares later calls the test. A true answer is
// not stored, and the next call tests again.
bool AppDelegate::checkForCaseSensativeFileSystem()
{
    if (m_prefs.boolValue(QStringLiteral("isNotCaseSensativeFileSystem")))
        return false;
    const QString folder = QDir::tempPath() + QStringLiteral("/CaseSensitiveTest");
    QDir().mkpath(folder);
    QFile file(folder + QStringLiteral("/testfile"));
    if (file.open(QIODevice::WriteOnly))
        file.write("test");
    file.close();
    const bool found = QFileInfo::exists(folder + QStringLiteral("/TestFile"));
    QDir(folder).removeRecursively();
    if (found)
        m_prefs.setNumber(QStringLiteral("isNotCaseSensativeFileSystem"), 1);
    return !found;
}

// Clears first, so a missing hook or an unreadable archive leaves an empty library, not the
// entries of an earlier load.
void AppDelegate::setUpCustomClassLibraryArray()
{
    m_customClassLibrary.clear();
    if (hooks.readArchivedArray) {
        if (auto list =
                hooks.readArchivedArray(m_supportFolderPath + QStringLiteral("/data/custom-classes.dat")))
            m_customClassLibrary = *list;
    }
}

// Loads the stored lists first, so icons are available even when one of the later checks ends the
// update, then merges the shipped entries into them. With 0.6 shipped, a stored 0.5 goes on to the
// merge and a stored 0.6 stops after loading.
void AppDelegate::setUpIconLibrary()
{
    const QString libraryPath = m_supportFolderPath + QStringLiteral("/data/icon-library.dat");
    const QString setsPath = m_supportFolderPath + QStringLiteral("/data/icon-sets.dat");
    auto read = [this](const QString &path) {
        return hooks.readArchivedArray ? hooks.readArchivedArray(path).value_or(QVariantList())
                                       : QVariantList();
    };
    m_iconLibrary = read(libraryPath);
    m_iconSets = read(setsPath);
    m_iconSets.prepend(QVariantMap{{QStringLiteral("id"), QStringLiteral("icon-set-all")},
                                   {QStringLiteral("name"), QStringLiteral("All")}});
    if (!(kIconLibraryVersion > m_prefs.doubleValue(QStringLiteral("appIconVersion"))))
        return;
    if (!hooks.readArchivedArray || !hooks.writeArchivedArray)
        return; // no archive support yet: tried again next start
    const QString bundle = m_resourceRoot + QStringLiteral("/icons");
    const auto shippedSets = hooks.readArchivedArray(bundle + QStringLiteral("/icon-sets.dat"));
    const auto shippedIcons = hooks.readArchivedArray(bundle + QStringLiteral("/icon-library.dat"));
    // Both shipped lists must be readable before anything on disk or in memory is changed.
    if (!shippedSets || !shippedIcons)
        return; // nothing shipped to merge: the update waits for a build that has it
    QString error;
    if (!replaceFolder(bundle + QStringLiteral("/icon-library-core"),
                       m_supportFolderPath + QStringLiteral("/icon-library-core"), &error))
        qCWarning(lcLibraries).noquote() << error;
    mergeCoreEntries(m_iconSets, *shippedSets, QStringLiteral("core-set"));
    const int replaced = mergeCoreEntries(m_iconLibrary, *shippedIcons, QStringLiteral("core-icon"));
    if (replaced)
        qCInfo(lcLibraries) << "Found ID Match" << replaced;
    bool ok = hooks.writeArchivedArray(libraryPath, m_iconLibrary);
    qCInfo(lcLibraries) << "Update Icons";
    QVariantList stored = m_iconSets;
    if (!stored.isEmpty())
        stored.removeFirst(); // the "All" entry lives only in memory
    // The write comes before && ok, so the sets are stored even if the icon list failed. Both must
    // succeed for the version to be recorded; otherwise the merge runs again next time.
    ok = hooks.writeArchivedArray(setsPath, stored) && ok;
    qCInfo(lcLibraries) << "Update Icon Set";
    if (ok)
        m_prefs.setReal(QStringLiteral("appIconVersion"), kIconLibraryVersion);
}

} // namespace zunds
