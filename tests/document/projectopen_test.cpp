// What opening a project brings into its canvas and leaves behind when it is
// refused, with a recording canvas in place of the web view.
#include "documentfixture.h"
#include "fixturevariants.h"

#include "model/backup/backupvault.h"
#include "model/filewatcher/filewatcher.h"
#include "model/migration/versioncheck.h"
#include "model/text/jsliteral.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QThreadPool>

#include <algorithm>

using namespace zunds;
using namespace zunds::test;

namespace {

QStringList logged;

void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    logged << message;
}

// The scripts a canvas got before the project's markup went in.
QStringList scriptsBeforeStart(const RecordingScriptView &view)
{
    const auto start = std::find_if(view.scripts.begin(), view.scripts.end(),
                                    [](const QString &s) { return s.startsWith("setProjectStartState("); });
    return QStringList(view.scripts.begin(), start);
}

QString startScript(const RecordingScriptView &view)
{
    for (const QString &script : view.scripts)
        if (script.startsWith("setProjectStartState("))
            return script;
    return QString();
}

} // namespace

// A file that is refused leaves the project the user works in exactly as it
// was: still active, still backed up, its file still watched.
TEST_F(DocumentFixture, ARefusedFileLeavesTheWorkingProjectRunning)
{
    BackupVault vault(&files);
    vault.setSettingsProvider([this] {
        BackupSettings s;
        s.backupVaultPath = dir.filePath(QStringLiteral("vault"));
        return s;
    });
    FileWatcher watcher;
    files.setBackupVault(&vault);
    files.setFileWatcher(&watcher);
    const QString working = copyFixture("full.zund", QStringLiteral("Working.zund"));
    ASSERT_TRUE(files.processOpenZundsDoc(working));
    const QString workingID = document.activeOpenProjectID();
    ASSERT_TRUE(vault.autoBackupActive());

    const QString corrupt = dir.filePath(QStringLiteral("corrupt.zund"));
    writeBytes(corrupt, "{\"BD\": \"<p>unfinished");
    const QString newer =
        writeFullProjectVariant(dir, QStringLiteral("newer.zund"), [](archive::Value &root) {
            root.insert(QStringLiteral("fileVersion"), archiveText(QStringLiteral("9.0.0")));
        });
    const QString bootstrap3 =
        writeFullProjectVariant(dir, QStringLiteral("bs3.zund"), [](archive::Value &root) {
            root.insert(QStringLiteral("frameworkVersion"), archiveText(QStringLiteral("bootstrap3")));
        });
    const QString missing = dir.filePath(QStringLiteral("missing.zund"));
    // The window's controls are not put back while a project is open: that
    // would rebuild its page menu.
    QSignalSpy refreshed(&files, &ProjectFiles::appRefreshed);
    for (const QString &refused : {missing, corrupt, newer, bootstrap3}) {
        SCOPED_TRACE(refused.toStdString());
        prompter.questionAnswers = {false}; // "Cancel" to the Bootstrap 3 migration
        EXPECT_FALSE(files.processOpenZundsDoc(refused));
        EXPECT_EQ(refreshed.count(), 0);
        EXPECT_EQ(document.activeOpenProjectID(), workingID);
        EXPECT_EQ(document.openProjectDataArray().size(), 1);
        EXPECT_TRUE(vault.autoBackupActive());
        EXPECT_EQ(watcher.watchedPaths(), QStringList{working});
    }
    files.setBackupVault(nullptr);
    files.setFileWatcher(nullptr);
    QThreadPool::globalInstance()->waitForDone(); // the vault's first copy
}

// With no project open, every refused file leaves the window in its empty
// state, whether it is missing, unreadable or newer than the program.
TEST_F(DocumentFixture, ARefusedFileWithNoProjectOpenLeavesTheWindowEmpty)
{
    const QString corrupt = dir.filePath(QStringLiteral("corrupt.zund"));
    writeBytes(corrupt, "{\"BD\": \"<p>unfinished");
    const QString newer =
        writeFullProjectVariant(dir, QStringLiteral("newer.zund"), [](archive::Value &root) {
            root.insert(QStringLiteral("fileVersion"), archiveText(QStringLiteral("9.0.0")));
        });
    for (const QString &refused : {dir.filePath(QStringLiteral("missing.zund")), corrupt, newer}) {
        SCOPED_TRACE(refused.toStdString());
        QSignalSpy refreshed(&files, &ProjectFiles::appRefreshed);
        EXPECT_FALSE(files.processOpenZundsDoc(refused));
        EXPECT_EQ(refreshed.count(), 1);
        EXPECT_TRUE(document.openProjectDataArray().isEmpty());
    }
}

// A newer file that is also a Bootstrap 3 project is asked about first; its
// refusal follows whatever the answer, and the log says why.
TEST_F(DocumentFixture, ANewerBootstrap3FileIsAskedAboutFirstThenRefused)
{
    const QString path = writeFullProjectVariant(dir, QStringLiteral("newer.zund"), [](archive::Value &root) {
        root.insert(QStringLiteral("fileVersion"), archiveText(QStringLiteral("8.1")));
        root.insert(QStringLiteral("frameworkVersion"), archiveText(QStringLiteral("bootstrap3")));
    });
    prompter.questionAnswers = {true}; // "Yes, migrate project"
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    EXPECT_FALSE(files.processOpenZundsDoc(path));
    qInstallMessageHandler(previous);
    ASSERT_EQ(prompter.shown.size(), 3);
    EXPECT_EQ(prompter.shown[0].kind, QStringLiteral("question"));
    EXPECT_EQ(prompter.shown[0].message, migration::bootstrap3MigrationMessage());
    EXPECT_EQ(prompter.shown[1].message, migration::newerFileMessage());
    EXPECT_EQ(prompter.shown[2].message, migration::newerFileSecondMessage());
    EXPECT_TRUE(logged.contains(migration::newerFileLogLine())) << logged.join('\n').toStdString();
    EXPECT_TRUE(document.openProjectDataArray().isEmpty());
}

// The stored page to open is checked: a page deleted since the file was saved
// gives way to the home page, and the project records the page it shows.
TEST_F(DocumentFixture, AStoredActivePageThatIsGoneOpensTheHomePage)
{
    const QString path = writeFullProjectVariant(dir, QStringLiteral("gone.zund"), [](archive::Value &root) {
        root.insert(QStringLiteral("currentActivePage"), archiveText(QStringLiteral("9")));
    });
    ASSERT_TRUE(files.processOpenZundsDoc(path));
    document.canvasDidFinishLoad(&activeView());
    EXPECT_TRUE(startScript(activeView()).endsWith(QStringLiteral(",\"1\");")))
        << startScript(activeView()).right(40).toStdString();
    EXPECT_EQ(files.projectState(document.activeOpenProjectID())->currentActivePage, QStringLiteral("1"));
}

// A save stores the page the canvas shows, checked like any stored page.
TEST_F(DocumentFixture, ASaveStoresThePageTheCanvasShows)
{
    const QString path = copyFixture("full.zund"); // opens on page 2
    ASSERT_TRUE(files.processOpenZundsDoc(path));
    for (const auto &[shown, stored] : {std::pair{"1", "1"}, std::pair{"5", "1"}, std::pair{"2", "2"}}) {
        document.setProjectStateUnsaved();
        answerSave([](CanvasSaveParts &) {});
        activeView().answers.insert(QStringLiteral("getShownPageID()"), QString::fromLatin1(shown));
        files.saveDoc();
        ASSERT_TRUE(document.changesSaved());
        EXPECT_EQ(loadState(path).currentActivePage, QLatin1String(stored)) << "shown " << shown;
    }
}

// The stored styles and modes reach the canvas before the markup, as text in
// their zones, and the project stays unedited.
TEST_F(DocumentFixture, StoredStylesAndModesReachTheCanvasUnedited)
{
    const QString path =
        writeFullProjectVariant(dir, QStringLiteral("styles.zund"), [](archive::Value &root) {
            root.insert(QStringLiteral("zundData"), archiveText(QStringLiteral("<p>\\x41\\\nB \\u00e9</p>")));
        });
    ASSERT_TRUE(files.processOpenZundsDoc(path));
    document.canvasDidFinishLoad(&activeView());
    const ProjectState &state = *files.projectState(document.activeOpenProjectID());
    const QStringList before = scriptsBeforeStart(activeView());
    // (The class and swatch zones are filled by those systems' own load steps.)
    const std::pair<const char *, QString> zones[] = {
        {"custom-backgrounds", state.customBackgroundStyles},
        {"custom-backgrounds-live", state.customBackgroundStylesLive},
    };
    for (const auto &[zone, css] : zones)
        EXPECT_TRUE(before.contains(QStringLiteral("setStyleZoneText('%1',%2);").arg(zone, jsLiteral(css))))
            << zone;
    EXPECT_TRUE(before.contains(QStringLiteral("SGBBO(%1);").arg(jsLiteral(state.globalButtonStyle))));
    EXPECT_TRUE(before.contains(QStringLiteral("$('#doc-root').addClass('zunds-layout-helper');")));
    EXPECT_TRUE(before.contains(QStringLiteral("$('#doc-root').addClass('site-dark-mode dark-theme');")));
    // The stored markup reaches the canvas as the text it stands for.
    EXPECT_EQ(
        startScript(activeView()),
        QStringLiteral("setProjectStartState(%1,\"2\");").arg(jsLiteral(QStringLiteral("<p>AB \u00e9</p>"))));
    EXPECT_TRUE(document.changesSaved());
    EXPECT_TRUE(document.canvasDarkSiteMode);
}

// The dark-site view is the project's: switching it is saved with the project.
TEST_F(DocumentFixture, DarkSiteModeSwitchedInTheCanvasIsSaved)
{
    const QString path = copyFixture("full.zund"); // stored with the dark view on
    ASSERT_TRUE(files.processOpenZundsDoc(path));
    ASSERT_TRUE(document.canvasDarkSiteMode);
    document.setCanvasDarkSiteMode(false);
    document.setProjectStateUnsaved();
    answerSave([](CanvasSaveParts &) {});
    files.saveDoc();
    ASSERT_TRUE(document.changesSaved());
    EXPECT_FALSE(loadState(path).canvasDarkSiteMode);
}

// An older JSON project: its markup reaches the canvas decoded, and its page
// table gives the pages the next save keeps, with the old page texts.
TEST_F(DocumentFixture, AnOlderJsonProjectKeepsItsMarkupAndPages)
{
    const QString path = dir.filePath(QStringLiteral("old.zund"));
    writeBytes(path, R"({"BD": "<p class='a'>It**0!0**s \\u00e9</p>", "PT": "{'1':'Home','2':'About'}",
                        "MT": "Old 'title'", "MKW": "k1, k2", "MD": "An old site"})");
    ASSERT_TRUE(files.processOpenZundsDoc(path));
    document.canvasDidFinishLoad(&activeView());
    EXPECT_EQ(startScript(activeView()),
              QStringLiteral("setProjectStartState(%1,\"1\");")
                  .arg(jsLiteral(QStringLiteral("<p class=\"a\">It\u2019s \u00e9</p>"))));

    document.setProjectStateUnsaved();
    answerSave([](CanvasSaveParts &) {});
    files.saveDoc();
    ASSERT_TRUE(document.changesSaved());
    const ProjectState saved = loadState(path);
    ASSERT_EQ(saved.pageData.size(), 2);
    EXPECT_EQ(saved.pageData[0]->pageId(), QStringLiteral("1"));
    EXPECT_EQ(saved.pageData[1]->name(), QStringLiteral("About"));
    EXPECT_EQ(saved.pageData[1]->title(), QStringLiteral("Old \"title\""));
    EXPECT_EQ(saved.pageData[1]->keywords(), QStringLiteral("k1, k2"));
    EXPECT_EQ(saved.pageData[1]->pageDescription(), QStringLiteral("An old site"));
    EXPECT_EQ(saved.homePageID, QStringLiteral("1"));
}

// A file of an older structure is migrated by its canvas and is not backed
// up; its first save asks before it writes, and only the first.
TEST_F(DocumentFixture, AnOlderFileStructureMigratesUnbackedUpAndItsFirstSaveAsks)
{
    BackupVault vault(&files);
    vault.setSettingsProvider([this] {
        BackupSettings s;
        s.enableAutoBackups = true;
        s.backupVaultPath = dir.filePath(QStringLiteral("vault"));
        return s;
    });
    files.setBackupVault(&vault);
    QDir().mkpath(dir.filePath(QStringLiteral("vault")));
    const QString path = writeFullProjectVariant(dir, QStringLiteral("Older.zund"), [](archive::Value &root) {
        root.insert(QStringLiteral("fileVersion"), archiveText(QStringLiteral("4.2.0")));
    });
    ASSERT_TRUE(files.processOpenZundsDoc(path));
    document.canvasDidFinishLoad(&activeView());
    EXPECT_TRUE(activeView().scripts.contains(QStringLiteral("migrateFileStructure('4');")))
        << activeView().scripts.join('\n').right(300).toStdString();
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("vault/backup-vault/Older"))));

    const QByteArray before = fileBytes(path);
    document.setProjectStateUnsaved();
    answerSave([](CanvasSaveParts &p) { p.zundData += QStringLiteral("<p>migrated</p>"); });
    SaveOutcomes finished(files);
    prompter.questionAnswers = {false}; // "Cancel"
    files.saveDoc();
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown[0].kind, QStringLiteral("question"));
    EXPECT_EQ(prompter.shown[0].title, QStringLiteral("Warning"));
    EXPECT_EQ(prompter.shown[0].message,
              QStringLiteral("The current project was last saved in an older version of Zunds. If you continue, the "
                             "project will be saved and will no longer open in older versions of Zunds."));
    EXPECT_TRUE(finished.results.isEmpty());
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_FALSE(document.changesSaved());

    prompter.questionAnswers = {true}; // "Continue"
    files.saveDoc();
    ASSERT_EQ(finished.results, QList<bool>{true});
    EXPECT_TRUE(document.changesSaved());
    EXPECT_NE(fileBytes(path), before);

    document.setProjectStateUnsaved();
    files.saveDoc();
    EXPECT_EQ(finished.results, (QList<bool>{true, true}));
    EXPECT_EQ(prompter.shown.size(), 2);
}
