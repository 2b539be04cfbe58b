/*
 * Drives the backup vault with a fake document, a stepping clock and temporary folders, and checks
 * the files it leaves behind. Starting auto backup copies the saved file, with the result arriving
 * through the event loop, while a timer run asks the document to write its current state and then
 * prunes the folder. Most vault tests call the timer's action directly, so the clock readings, and
 * with them the file names, are predictable. The rest covers quick backup, stored settings and
 * name parsing, restoring, and the menu built from a plain state record.
 */
#include "model/backup/backupmenu.h"
#include "model/backup/backuprestore.h"
#include "model/backup/backupsettings.h"
#include "model/backup/backupsource.h"
#include "model/backup/backupvault.h"
#include "platform/preferences.h"
#include "support/scriptedprompter.h"
#include "support/testfiles.h"

#include <gtest/gtest.h>

#include <limits>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

namespace zunds {
namespace {

using test::writeFile;

// Runs the event loop until `done` holds or the time is up.
bool waitUntil(const std::function<bool()> &done, int timeoutMs = 10'000)
{
    // Results that arrive through events need the loop to run, so a plain sleep would not do. The
    // condition is tested once more at the end, so one that came true in the last pass still
    // counts.
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < timeoutMs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return done();
}

// A document that records what the backups asked of it.
class FakeSource : public BackupSource
{
public:
    // Write and Fail call back before writeArchiveTo returns; Defer keeps the callback so that a
    // test can look at the vault while a write is pending.
    enum class Mode
    {
        Write,
        Fail,
        Defer
    };

    QString path;
    // Writing an archive does not reset this, so one setting serves several backups in a row.
    bool unsaved = false;
    Mode mode = Mode::Write;
    QStringList written;
    // Target and callback of each deferred write; the test must call the callback itself to finish
    // the backup.
    QList<std::pair<QString, WriteDone>> waiting;

    QString documentPath() const override { return path; }
    bool hasUnsavedChanges() const override { return unsaved; }
    void writeArchiveTo(const QString &target, WriteDone done) override
    {
        written.append(target);
        switch (mode) {
        case Mode::Write: {
            QFile file(target);
            const bool ok = file.open(QIODevice::WriteOnly) && file.write("current state") > 0;
            // Closed before the callback, so the content is complete on disk when the vault goes
            // on with the file.
            file.close();
            done(ok, QString());
            break;
        }
        case Mode::Fail:
            writeFile(target, "half"); // a write that broke off
            done(false, QStringLiteral("The canvas did not answer."));
            break;
        case Mode::Defer:
            waiting.append({target, std::move(done)});
            break;
        }
    }
};

// Member order matters: the vault takes the address of source and is declared after it, so it is
// also destroyed first. Likewise, now is computed from start.
class BackupVaultTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        settings.backupVaultPath = dir.filePath(QStringLiteral("base"));
        settings.maxBackups = 3;
        // The base folder must exist, because backups are skipped when it is missing.
        QDir().mkpath(settings.backupVaultPath);
        source.path = dir.filePath(QStringLiteral("work/My Site.zund"));
        writeFile(source.path, "saved state");
        // Hands out the current settings on every call, so a test can change a field between two
        // backups and have it take effect.
        vault.setSettingsProvider([this] { return settings; });
        // Each reading moves the clock on by one second, so consecutive backups get different
        // names. Code that read the clock twice for one backup would shift the names the tests
        // expect.
        vault.setClock([this] { return now = now.addSecs(1); });
        // One hour, far longer than a test runs.
        vault.setIntervalOverride(3'600'000); // the tests fire the timer's action themselves
    }

    QString folder() const { return settings.projectFolder(QStringLiteral("My Site")); }
    // Hidden files are included so that a leftover temporary file shows up. Sorting by name also
    // sorts dated backups by age, as the date runs from year to second.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }
    // The name made from clock reading number n, counted from 0: nameAt(0) ends in 03_04_05 and
    // nameAt(1) in 03_04_06.
    QString nameAt(int secondsAfterStart) const
    {
        return backupFileName(QStringLiteral("My Site"), start.addSecs(secondsAfterStart));
    }

    QTemporaryDir dir;
    BackupSettings settings;
    FakeSource source;
    const QDateTime start{QDate(2026, 1, 2), QTime(3, 4, 5)};
    // One second early, because the clock steps before it returns; the first reading is then
    // exactly start.
    QDateTime now = start.addSecs(-1);
    BackupVault vault{&source};
};

TEST_F(BackupVaultTest, StartCopiesTheFileAndTimerBackupsNeedUnsavedChanges)
{
    int changed = 0;
    QObject::connect(&vault, &BackupVault::backupsChanged, [&] { ++changed; });
    vault.startAutoBackup();
    EXPECT_TRUE(vault.autoBackupActive());
    // The first copy finishes through the event loop, so the file may not be there right after the
    // start.
    ASSERT_TRUE(waitUntil([&] { return changed == 1; }));
    EXPECT_EQ(files(), QStringList{QStringLiteral("My Site-2026-01-02 03_04_05.zund")});
    EXPECT_EQ(test::readTestFile(folder() + "/" + nameAt(0)), QByteArray("saved state"));

    // No unsaved changes: the timer writes nothing.
    vault.runBackupSave();
    EXPECT_TRUE(source.written.isEmpty());
    EXPECT_EQ(files().size(), 1);

    source.unsaved = true;
    vault.runBackupSave();
    ASSERT_EQ(source.written.size(), 1);
    EXPECT_EQ(QFileInfo(source.written.first()).absolutePath(), folder());
    // The second name is one second after the first, which shows that the skipped run took no
    // clock reading.
    EXPECT_EQ(files(), (QStringList{nameAt(0), nameAt(1)}));
    EXPECT_EQ(test::readTestFile(folder() + "/" + nameAt(1)), QByteArray("current state"));

    // The document is only read: its path, saved state and file are unchanged.
    EXPECT_EQ(source.path, dir.filePath(QStringLiteral("work/My Site.zund")));
    EXPECT_TRUE(source.unsaved);
    EXPECT_EQ(test::readTestFile(source.path), QByteArray("saved state"));

    const QList<BackupEntry> entries = vault.getAllBackupsForProject();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.at(0).name, QStringLiteral("My Site-2026-01-02 03_04_05"));
    EXPECT_EQ(entries.at(0).date, start);
    EXPECT_EQ(entries.at(1).path, folder() + "/" + nameAt(1));
}

TEST_F(BackupVaultTest, PruningKeepsTheNewestMaxBackups)
{
    source.unsaved = true;
    // Writes backups 0 to 4. With a maximum of three, the fourth and fifth runs each remove the
    // oldest, leaving 2, 3 and 4.
    for (int i = 0; i < 5; ++i)
        vault.runBackupSave();
    EXPECT_EQ(files(), (QStringList{nameAt(2), nameAt(3), nameAt(4)}));

    // A lowered setting removes one file per backup, the oldest: the folder
    // keeps its count and never loses backups in a batch.
    // An old undated file is not listed but counts, and goes first.
    writeFile(folder() + "/notes.zund", "not a dated backup");
    {
        QFile notes(folder() + "/notes.zund");
        ASSERT_TRUE(notes.open(QIODevice::ReadWrite));
        // Setting the time needs an open file, and the enclosing block closes it before the next
        // backup looks at the folder. The date makes this the oldest file.
        notes.setFileTime(start.addDays(-30), QFileDevice::FileModificationTime);
    }
    EXPECT_EQ(vault.getAllBackupsForProject().size(), 3);
    settings.maxBackups = 2;
    // Four files plus the new one make five, and only the oldest, the undated one, goes. Four
    // remain although the maximum is now two.
    vault.runBackupSave();
    EXPECT_EQ(files(), (QStringList{nameAt(2), nameAt(3), nameAt(4), nameAt(5)}));
    vault.runBackupSave();
    EXPECT_EQ(files(), (QStringList{nameAt(3), nameAt(4), nameAt(5), nameAt(6)}));

    // A zero setting still keeps the backup just written.
    settings.maxBackups = 0;
    // Each run adds one file and removes one, so the count stays at four: 3 to 6 become 4 to 7,
    // and after four runs 7 to 10.
    for (int i = 0; i < 4; ++i)
        vault.runBackupSave();
    EXPECT_EQ(files(), (QStringList{nameAt(7), nameAt(8), nameAt(9), nameAt(10)}));
}

TEST_F(BackupVaultTest, AFailedOrRunningBackupLeavesNothingBehind)
{
    source.unsaved = true;
    source.mode = FakeSource::Mode::Fail;
    QStringList failed;
    QObject::connect(&vault, &BackupVault::backupFailed, [&](const QString &e) { failed.append(e); });
    vault.runBackupSave();
    EXPECT_EQ(failed, QStringList{QStringLiteral("The canvas did not answer.")});
    // The fake left a half-written file at the target, so an empty folder, hidden files included,
    // means the vault removed it.
    EXPECT_TRUE(files().isEmpty()) << files().join(", ").toStdString();
    EXPECT_TRUE(source.unsaved);
    EXPECT_EQ(test::readTestFile(source.path), QByteArray("saved state"));

    // A write that waits for the canvas is not started twice, and shows no
    // file until it completes.
    source.mode = FakeSource::Mode::Defer;
    vault.runBackupSave();
    // The first write is still waiting for its callback, so this call must not reach the document.
    vault.runBackupSave();
    ASSERT_EQ(source.waiting.size(), 1);
    EXPECT_TRUE(vault.backupSaveRunning());
    writeFile(source.waiting.first().first, "late state");
    // The target now has content on disk, but a backup must not be offered before its write has
    // reported success.
    EXPECT_TRUE(vault.getAllBackupsForProject().isEmpty());
    // Plays the canvas answering late; the file must have its final name as soon as this call
    // returns.
    source.waiting.first().second(true, QString());
    EXPECT_FALSE(vault.backupSaveRunning());
    EXPECT_EQ(files(), QStringList{nameAt(1)});
}

TEST_F(BackupVaultTest, WhenBackupsDoNotRun)
{
    // Stays set throughout, so a backup skipped below is skipped for the condition under test and
    // not for lack of changes.
    source.unsaved = true;

    settings.enableAutoBackups = false;
    vault.startAutoBackup();
    EXPECT_FALSE(vault.autoBackupActive());


    // A project opened from the vault is never backed up again.
    settings.enableAutoBackups = true;
    const QString inVault = settings.vaultFolder() + "/My Site/My Site-2025-01-01 00_00_00.zund";
    writeFile(inVault, "old");
    source.path = inVault;
    EXPECT_TRUE(vault.projectOpenedFromVault());
    vault.startAutoBackup();
    EXPECT_FALSE(vault.autoBackupActive());

    // A base folder that is gone (an unplugged drive) skips the backup.
    source.path = dir.filePath(QStringLiteral("work/My Site.zund"));
    settings.backupVaultPath = dir.filePath(QStringLiteral("unplugged"));
    vault.runBackupSave();
    EXPECT_TRUE(source.written.isEmpty());
    // The vault folder must not be created either, or backups would pile up in a stray folder
    // where the drive should be.
    EXPECT_FALSE(QFileInfo::exists(settings.vaultFolder()));

    // A project without a file has nothing to back up.
    settings.backupVaultPath = dir.filePath(QStringLiteral("base"));
    source.path.clear();
    vault.runBackupSave();
    EXPECT_TRUE(source.written.isEmpty());

    // Switched off while the timer runs: its next tick stops it.
    vault.startAutoBackup();
    // The path is still empty here: a project without a file does get a running timer, and only
    // its backups are skipped.
    ASSERT_TRUE(vault.autoBackupActive());
    settings.enableAutoBackups = false;
    vault.runBackupSave();
    EXPECT_FALSE(vault.autoBackupActive());
}

TEST_F(BackupVaultTest, TheTimerFiresAtTheInterval)
{
    // Zero lifts the fixture's one-hour override, so the stored minutes decide the interval again.
    vault.setIntervalOverride(0);
    // Minutes as stored; anything below the shortest offered interval (three
    // minutes), including zero and values that are not numbers, takes it.
    const std::pair<double, int> intervals[] = {
        {5, 300'000}, {60, 3'600'000}, {3, 180'000}, {0.5, 180'000}, {0, 180'000}, {-4, 180'000},
        {std::numeric_limits<double>::quiet_NaN(), 180'000}, {1e12, std::numeric_limits<int>::max()}};
    // Minutes times 60,000 give milliseconds, so 5 becomes 300,000. NaN needs care because every
    // ordered comparison with it is false, and 1e12 minutes would be 6e16 ms, above the largest
    // int, so it is capped.
    for (const auto &[minutes, ms] : intervals) {
        settings.timeBetweenBackups = minutes;
        vault.startAutoBackup();
        EXPECT_EQ(vault.timerInterval(), ms) << minutes;
    }
    vault.disableAutoBackup();
    EXPECT_FALSE(vault.autoBackupActive());

    source.unsaved = true;
    vault.setIntervalOverride(1000);
    vault.startAutoBackup();
    // The copy made at the start does not go through writeArchiveTo, so an entry here can only
    // come from a real timer tick.
    EXPECT_TRUE(waitUntil([&] { return !source.written.isEmpty(); }));
    vault.disableAutoBackup();
}

TEST(BackupQuickBackupTest, EnablesBackupsFirstThenStoresOne)
{
    QTemporaryDir dir;
    FakeSource source;
    source.path = dir.filePath(QStringLiteral("Quick.zund"));
    writeFile(source.path, "saved");
    // No settings provider is set in this test, so the vault reads this stored value and not a
    // local settings object.
    Preferences().setBool(QStringLiteral("enableAutoBackups"), false);
    BackupVault vault(&source); // reads the user defaults at every action
    int changed = 0;
    QObject::connect(&vault, &BackupVault::backupsChanged, [&] { ++changed; });

    // With backups off, the first call only switches the setting on and announces the change; it
    // neither starts the timer nor stores a file. The same call then acts differently the second
    // time.
    vault.createQuickBackup(); // "Enable Auto Backup"
    EXPECT_FALSE(vault.autoBackupActive());
    EXPECT_TRUE(Preferences().boolValue(QStringLiteral("enableAutoBackups")));
    EXPECT_EQ(changed, 1);

    vault.createQuickBackup(); // "Store Backup"
    EXPECT_TRUE(vault.autoBackupActive());
    EXPECT_TRUE(waitUntil([&] { return changed == 2; }));
    EXPECT_EQ(vault.getAllBackupsForProject().size(), 1);
    EXPECT_TRUE(vault.projectFolder().startsWith(qEnvironmentVariable("ZUNDS_SUPPORT_DIR") + "/backup-vault/"));
    vault.disableAutoBackup();
    // The backup went to the support folder, outside the temporary one, so it and the stored
    // setting have to be removed by hand.
    QDir(vault.projectFolder()).removeRecursively();
    Preferences().remove(QStringLiteral("enableAutoBackups"));
}

TEST(BackupSettingsTest, ReadFromPreferencesAndNames)
{
    QTemporaryDir dir;
    // A separate file, still empty here, so the first read yields the built-in defaults and the
    // user's own settings stay out of it.
    Preferences prefs(dir.filePath(QStringLiteral("prefs.ini")));
    BackupSettings defaults = BackupSettings::fromPreferences(prefs);
    EXPECT_TRUE(defaults.enableAutoBackups);
    EXPECT_EQ(defaults.maxBackups, 10);
    EXPECT_DOUBLE_EQ(defaults.timeBetweenBackups, 30);
    EXPECT_EQ(defaults.vaultFolder(), qEnvironmentVariable("ZUNDS_SUPPORT_DIR") + "/backup-vault");

    // Stored as text, "0" must still read as false.
    prefs.setText(QStringLiteral("enableAutoBackups"), QStringLiteral("0"));
    prefs.setNumber(QStringLiteral("maxBackups"), 4);
    prefs.setReal(QStringLiteral("timeBetweenBackups"), 2.5);
    prefs.setText(QStringLiteral("backupVaultPath"), QStringLiteral("/media/drive"));
    const BackupSettings s = BackupSettings::fromPreferences(prefs);
    EXPECT_FALSE(s.enableAutoBackups);
    EXPECT_EQ(s.maxBackups, 4);
    // 2.5 comes back unchanged although it is below the shortest interval; that limit applies when
    // the timer is set, not when the setting is read.
    EXPECT_DOUBLE_EQ(s.timeBetweenBackups, 2.5);
    EXPECT_EQ(s.projectFolder(QStringLiteral("Shop")), QStringLiteral("/media/drive/backup-vault/Shop"));

    // A project named like part of a date keeps its dates.
    const QDateTime when(QDate(2024, 12, 31), QTime(23, 59, 58));
    const QString name = backupFileName(QStringLiteral("2024"), when);
    EXPECT_EQ(name, QStringLiteral("2024-2024-12-31 23_59_58.zund"));
    // The project name has to be taken off the front before the date is read, since "2024" could
    // itself pass for the year. The extension is already gone; a rest such as "copy" gives an
    // invalid date.
    EXPECT_EQ(backupDateFromName(QFileInfo(name).completeBaseName(), QStringLiteral("2024")), when);
    EXPECT_FALSE(backupDateFromName(QStringLiteral("2024-copy"), QStringLiteral("2024")).isValid());

    // Sizes count in steps of 1024 with two decimals, and change from MB to GB for larger values.
    EXPECT_EQ(vaultSizeText(1.5 * 1024 * 1024), QStringLiteral("1.50 MB"));
    EXPECT_EQ(vaultSizeText(2.0 * 1024 * 1024 * 1024), QStringLiteral("2.00 GB"));
}

TEST(BackupRestoreTest, RestoreNeverOverwritesTheOpenProject)
{
    QTemporaryDir dir;
    const QString backup = dir.filePath(QStringLiteral("vault/Site-2026-01-01 10_00_00.zund"));
    const QString open = dir.filePath(QStringLiteral("work/Site.zund"));
    writeFile(backup, "backup");
    writeFile(open, "open project");

    // Destination and open project are the same path, so the copy goes to a new name beside it.
    // The identifier comes from a callback, which lets the test predict that name.
    RestoreResult r = restoreBackupFile(backup, open, open, [] { return QStringLiteral("UUID-1"); });
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.destination, dir.filePath(QStringLiteral("work/Site backup-UUID-1.zund")));
    EXPECT_EQ(test::readTestFile(r.destination), QByteArray("backup"));
    EXPECT_EQ(test::readTestFile(open), QByteArray("open project"));

    // Another file at the chosen path is replaced.
    const QString other = dir.filePath(QStringLiteral("work/Other.zund"));
    writeFile(other, "other");
    test::ScriptedPrompter prompter;
    // Answers yes to the question whether to open the restored project, so the opener must receive
    // the destination path.
    prompter.questionAnswers = {true};
    QString opened;
    r = restoreBackup(backup, other, open, prompter, [&](const QString &p) { opened = p; });
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(test::readTestFile(other), QByteArray("backup"));
    EXPECT_EQ(opened, other);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.at(0).title, QStringLiteral("Open Restored Project"));

    // A backup that vanished: the error alert, and nothing is touched.
    r = restoreBackup(backup + "-gone", other, open, prompter, {});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(prompter.shown.last().message,
              QStringLiteral("Sorry, Zunds was unable to restore this backup."));
}

TEST(BackupRestoreTest, VaultFolderAndSize)
{
    QTemporaryDir dir;
    test::ScriptedPrompter prompter;
    QStringList opened;
    const FolderOpener opener = [&](const QString &f) {
        opened.append(f);
        return true;
    };
    // Shows a message instead of opening anything; the list of opened folders checked further down
    // would reveal a call.
    openAutoBackVault(dir.filePath(QStringLiteral("missing")), prompter, opener);
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(
        prompter.shown.at(0).message,
        QStringLiteral("The Backup directory assigned in the main application preferences does not exist."));
    openAutoBackVault(dir.path(), prompter, opener);
    showProjectInFinder(dir.filePath(QStringLiteral("sub/a.zund")), opener); // not there: nothing
    writeFile(dir.filePath(QStringLiteral("sub/a.zund")), QByteArray(3 * 1024 * 1024, 'x'));
    // The same call as before the file existed, and now it opens the containing folder. The single
    // "sub" entry below shows that the earlier call did nothing.
    showProjectInFinder(dir.filePath(QStringLiteral("sub/a.zund")), opener);
    EXPECT_EQ(opened, (QStringList{dir.path(), dir.filePath(QStringLiteral("sub"))}));

    QObject context;
    QString size;
    // The text arrives through the event loop, so it has to be waited for. The one file of 3 *
    // 1024 * 1024 bytes gives exactly 3.00 MB.
    getVaultSize(dir.path(), &context, [&](const QString &text) { size = text; });
    EXPECT_TRUE(waitUntil([&] { return !size.isEmpty(); }));
    EXPECT_EQ(size, QStringLiteral("3.00 MB"));
}

TEST(BackupMenuTest, DropDownFollowsTheProject)
{
    BackupMenuState state;
    state.title = QStringLiteral("Untitled");
    QList<BackupMenuItem> menu = populateAutoBackupDropdown(state);
    // Later checks go by position, so the count must hold before at() is used.
    ASSERT_EQ(menu.size(), 5);
    EXPECT_EQ(menu.at(1).title, QStringLiteral("Last Saved: Never"));
    EXPECT_EQ(menu.at(1).symbol, QStringLiteral("exclamationmark.triangle.fill"));
    EXPECT_TRUE(menu.at(2).separator && menu.at(3).separator);
    EXPECT_EQ(menu.at(4).action, QStringLiteral("duplicateActiveDoc"));

    state.documentPath = QStringLiteral("/w/Site.zund");
    state.lastSaved = QDateTime(QDate(2026, 3, 4), QTime(5, 6));
    state.vaultExists = true;
    state.sizeText = QStringLiteral("1.00 MB");
    // Listed oldest first, the order in which the vault returns them; the menu must turn them
    // round.
    state.backups = {{"Site-a", "/v/a.zund", QDateTime(QDate(2026, 1, 1), QTime(9, 0))},
                     {"Site-b", "/v/b.zund", QDateTime(QDate(2026, 1, 2), QTime(9, 0))}};
    menu = populateAutoBackupDropdown(state);
    // Day, month, two-digit year: 4 March 2026 is 04/03/26.
    EXPECT_EQ(menu.at(1).title, QStringLiteral("Last Saved: 04/03/26 05:06"));
    const BackupMenuItem &backups = menu.at(3);
    EXPECT_EQ(backups.title, QStringLiteral("Project Backups x2 - 1.00 MB"));
    ASSERT_EQ(backups.submenu.size(), 2);
    EXPECT_EQ(backups.submenu.at(0).styledTitle.text,
              QStringLiteral("Site - 02/01/26 09:00")); // newest first
    EXPECT_EQ(backups.submenu.at(0).submenu.at(1).action, QStringLiteral("restoreBackup"));
    // The restore entry carries the path of the newer backup, so the path has to move along with
    // the reordered title.
    EXPECT_EQ(backups.submenu.at(0).submenu.at(1).path, QStringLiteral("/v/b.zund"));
    EXPECT_EQ(menu.at(5).title, QStringLiteral("Store Backup"));

    state.openedFromVault = true;
    menu = populateAutoBackupDropdown(state);
    // The backups entry is hidden, not removed, which keeps the later positions the same.
    EXPECT_TRUE(menu.at(3).hidden);
    EXPECT_EQ(menu.at(5).title, QStringLiteral("Project Loaded From Backup Vault"));
    // Only the title changes for a project from the vault; the action stays the one for storing a
    // backup.
    EXPECT_EQ(menu.at(5).action, QStringLiteral("createQuickBackup"));
}

} // namespace
} // namespace zunds
