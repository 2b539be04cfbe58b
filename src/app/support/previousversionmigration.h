#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace zunds {

class Preferences;

// Takes over an earlier version's add-ons, libraries and preferences on the
// first run. The copying runs on a worker thread and reports its progress;
// stored records, preferences and the delegate's own refreshes run on the
// main thread afterwards. Nothing of the current support folder is lost.
class PreviousVersionMigration : public QObject
{
    Q_OBJECT
public:
    // The delegate's own steps; each is skipped while unset.
    struct Hooks
    {
        std::function<void()> installMissingGoogleFonts;
        std::function<void()> setUpCustomClassLibraryArray;
        std::function<void()> setUpIconLibrary;
        std::function<void()> installCoreCustomFesks;
        std::function<void(const QVariantList &)> setZundLibraryList;
    };
    Hooks hooks;

    PreviousVersionMigration(QString supportFolder, QString resourceRoot, Preferences &prefs,
                             QObject *parent = nullptr);
    ~PreviousVersionMigration() override;

    // Starts the migration; finished() follows exactly once, never from
    // within this call.
    void start();
    bool running() const { return m_running; }
    // The earlier folder being migrated ("" when there is none).
    QString previousFolderName() const { return m_previousName; }
    // What this run put into the current folder (relative paths).
    QStringList added() const { return m_added; }
    QStringList replaced() const { return m_replaced; }

Q_SIGNALS:
    void progress(qint64 done, qint64 total);
    // `message` tells the user what happened.
    void finished(bool ok, const QString &message);

private:
    struct CopyResult;
    void finishOnMainThread(const CopyResult &result);
    void end(bool ok, const QString &message);

    QString m_supportFolder;
    QString m_resourceRoot;
    Preferences &m_prefs;
    QString m_previousName;
    QString m_previousPath;
    QStringList m_added, m_replaced;
    bool m_running = false;
    bool m_started = false;
};

} // namespace zunds
