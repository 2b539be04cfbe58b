/*
 * Drives the whole migration in two stages. start() finds the earlier folder and launches a worker
 * that plans, stages and commits the file merge, then fixes package and icon records. Its
 * CopyResult comes back through a future watcher to finishOnMainThread(), which calls the hooks,
 * copies preferences and ends the run. Success, failure and the lack of an earlier version all
 * close through end(), which emits finished().
 */
#include "app/support/previousversionmigration.h"

#include "app/support/migrationprefs.h"
#include "app/support/migrationrecords.h"
#include "app/support/previousversion.h"
#include "app/support/supportmerge.h"
#include "platform/preferences.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QLoggingCategory>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent>

namespace zunds {

// The same category name is used in the merge and record code, so one logging rule covers them
// together.
Q_LOGGING_CATEGORY(lcMigration, "zunds.migration")

struct PreviousVersionMigration::CopyResult
{
    // Stays false until the merge is committed, so an early return from the worker reads as a
    // failure.
    bool copied = false;
    QString error;
    QStringList added, replaced, skipped;
    bool pacsReadable = true;
    bool iconsChanged = false;
};

// `prefs` is held by reference and must outlive this object. The folder is cleaned because its
// last component later serves as the current name, which a trailing slash would make empty.
PreviousVersionMigration::PreviousVersionMigration(QString supportFolder, QString resourceRoot, Preferences &prefs,
                                                   QObject *parent)
    : QObject(parent), m_supportFolder(QDir::cleanPath(std::move(supportFolder))),
      m_resourceRoot(std::move(resourceRoot)), m_prefs(prefs)
{
}

PreviousVersionMigration::~PreviousVersionMigration() = default;

void PreviousVersionMigration::start()
{
    // m_started is never reset, so one object performs one run; a second call does nothing and
    // emits no signal.
    if (m_started)
        return;
    m_started = m_running = true;
    const auto previous = findPreviousVersion(m_supportFolder);
    if (!previous) {
        // The zero timer defers the hook and finished() to the event loop, so the caller can
        // return from start() first.
        QTimer::singleShot(0, this, [this] {
            if (hooks.installCoreCustomFesks)
                hooks.installCoreCustomFesks();
            end(true, tr("There is no earlier version of Zunds to migrate."));
        });
        return;
    }
    m_previousName = previous->folderName;
    m_previousPath = previous->path;
    qCInfo(lcMigration).noquote() << "Migrating" << m_previousPath;

    // Local copies let the worker run without touching members of this object, which belongs to
    // the main thread.
    const QString oldRoot = m_previousPath, currentRoot = m_supportFolder, resources = m_resourceRoot;
    const QString oldName = m_previousName, currentName = QFileInfo(m_supportFolder).fileName();
    QPointer<PreviousVersionMigration> self(this);
    // Called on the worker; the queued call moves to the main thread, where the guarded pointer is
    // checked before the signal is emitted, as this object may be gone by then.
    auto report = [self](qint64 done, qint64 total) {
        QMetaObject::invokeMethod(
            qApp, [self, done, total] { if (self) Q_EMIT self->progress(done, total); }, Qt::QueuedConnection);
    };
    auto *watcher = new QFutureWatcher<CopyResult>(this);
    // Connected before setFuture() so that a quick finish is not missed.
    connect(watcher, &QFutureWatcher<CopyResult>::finished, this, [this, watcher] {
        const CopyResult result = watcher->result();
        watcher->deleteLater();
        finishOnMainThread(result);
    });
    watcher->setFuture(QtConcurrent::run([=] {
        CopyResult result;
        const MergePlan plan = planSupportMerge(oldRoot, currentRoot, previousVersionMergeItems(resources));
        result.skipped = plan.skippedLinks;
        report(0, plan.totalBytes);
        auto staged = stageSupportMerge(plan, report, &result.error);
        if (!staged || !commitStagedMerge(*staged, &result.added, &result.replaced, &result.error))
            return result;
        // Dropping the staged merge removes its temporary folder before the records are edited.
        staged.reset();
        result.copied = true;
        const auto pacs = migratePacRecords(currentRoot, result.added, oldName, currentName);
        result.pacsReadable = pacs.has_value();
        if (result.pacsReadable)
            result.iconsChanged = migrateIconLibrary(oldRoot, currentRoot);
        return result;
    }));
}

void PreviousVersionMigration::finishOnMainThread(const CopyResult &result)
{
    for (const QString &skipped : result.skipped)
        qCInfo(lcMigration).noquote() << "Not copied (a link or special file):" << skipped;
    if (!result.copied) {
        qCWarning(lcMigration).noquote() << "Migration stopped:" << result.error;
        end(false, tr("The add-ons of %1 could not be copied (%2). Nothing was changed.")
                       .arg(m_previousName, result.error));
        return;
    }
    m_added = result.added;
    m_replaced = result.replaced;
    qCInfo(lcMigration) << "Migrated" << m_added.size() << "entries and" << m_replaced.size() << "data files";
    if (hooks.installMissingGoogleFonts)
        hooks.installMissingGoogleFonts();
    if (hooks.setUpCustomClassLibraryArray)
        hooks.setUpCustomClassLibraryArray();
    if (!result.pacsReadable) {
        end(false, tr("The add-ons of %1 were copied, but its package records could not be read.")
                       .arg(m_previousName));
        return;
    }
    if (result.iconsChanged && hooks.setUpIconLibrary)
        hooks.setUpIconLibrary();

    const QString preferencesFile = previousVersionPreferencesFile(m_previousName.section(QLatin1Char(' '), -1));
    if (QFileInfo::exists(preferencesFile)) {
        const Preferences old(preferencesFile);
        const PreferenceMigration prefs =
            migratePreferences(old, m_prefs, m_previousName, QFileInfo(m_supportFolder).fileName());
        m_prefs.sync();
        if (prefs.zundLibrariesCopied) {
            if (hooks.setZundLibraryList)
                hooks.setZundLibraryList(prefs.zundLibraryList);
            if (!prefs.zundLibraryList.isEmpty())
                migrateCoreZundLibrary(m_previousPath, m_supportFolder, m_resourceRoot, m_previousName,
                                       QFileInfo(m_supportFolder).fileName());
        }
    }
    if (hooks.installCoreCustomFesks)
        hooks.installCoreCustomFesks();
    end(true, tr("Your add-ons from %1 are now in Zunds.").arg(m_previousName));
}

void PreviousVersionMigration::end(bool ok, const QString &message)
{
    // Cleared before the signal so that a slot asking running() gets false.
    m_running = false;
    Q_EMIT finished(ok, message);
}

} // namespace zunds
