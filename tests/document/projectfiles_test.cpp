// Opening, saving and resetting projects through the document, with a
// recording canvas in place of the web view.
#include "documentfixture.h"

#include "colours/colourhooks.h"
#include "model/archive/keyedarchive.h"
#include "model/neighbourhook.h"
#include "model/text/jsliteral.h"
#include "model/text/scriptliteral.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QUrl>

using namespace zunds;
using namespace zunds::test;

// Follows one project through its whole life: open, load the canvas, edit, save, read the file
// back, and a second save that must do nothing.
TEST_F(DocumentFixture, OpenEditSaveReopenKeepsTheProject)
{
    const QString path = copyFixture("full.zund", QStringLiteral("My Site.zund"));
    ASSERT_TRUE(files.processOpenZundsDoc(path));
    const QString id = document.activeOpenProjectID();
    EXPECT_EQ(files.documentPath(), path);
    EXPECT_TRUE(document.changesSaved());
    EXPECT_EQ(files.windowTitle(), QStringLiteral("My Site"));
    // The stored styles reach the canvas before the content, the markup with it.
    document.canvasDidFinishLoad(&activeView());
    // A reference and not a copy: the list goes on growing during the save, and the slice taken
    // from sentBefore later holds just what the save sent.
    const QStringList &scripts = activeView().scripts;
    const auto start = std::find_if(scripts.begin(), scripts.end(),
                                    [](const QString &s) { return s.startsWith("setProjectStartState("); });
    ASSERT_NE(start, scripts.end()) << scripts.join('\n').left(2000).toStdString();
    // The search stops at the start-state call, so a style script sent after it does not count.
    EXPECT_TRUE(std::any_of(scripts.begin(), start, [](const QString &s) { return s.startsWith("SGBBO("); }));

    document.setProjectStateUnsaved();
    EXPECT_EQ(files.windowTitle(), QStringLiteral("My Site - Edited"));
    // The answer has to be in place before saveDoc, which asks the canvas for its parts during the
    // call.
    answerSave([](CanvasSaveParts &p) { p.zundData = QStringLiteral("<section><p>Changed</p></section>"); });
    SaveOutcomes finished(files);
    const qsizetype sentBefore = scripts.size();
    files.saveDoc();
    // Checked without running the event loop, so the whole save has to finish inside saveDoc here.
    ASSERT_EQ(finished.results.size(), 1);
    EXPECT_TRUE(finished.results.first());
    EXPECT_TRUE(document.changesSaved());
    EXPECT_EQ(files.windowTitle(), QStringLiteral("My Site"));
    // The canvas settles its edits in progress before it is asked for the save.
    const QStringList sent = scripts.mid(sentBefore);
    ASSERT_FALSE(sent.isEmpty());
    EXPECT_EQ(sent.first(), QStringLiteral("SDRTS();")) << sent.join('\n').left(500).toStdString();
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join('\n').toStdString();

    const ProjectState saved = loadState(path);
    // The markup is stored as an escaped script literal and has to be unescaped before comparing.
    EXPECT_EQ(unescapeScriptLiteral(saved.zundData), QStringLiteral("<section><p>Changed</p></section>"));
    EXPECT_EQ(saved.siteName, QStringLiteral("Mon site"));
    EXPECT_EQ(saved.projectID, id);
    EXPECT_EQ(files.recentDocuments().value(0), path);

    // Saving with nothing changed does nothing.
    files.saveDoc();
    // Still one outcome: a save with no changes does not even report a result.
    EXPECT_EQ(finished.results.size(), 1);
}

TEST_F(DocumentFixture, EverySaveOfOneEditingSessionLogsOneSessionEntry)
{
    const QString path = copyFixture("full.zund");
    ASSERT_TRUE(files.processOpenZundsDoc(path));
    // Counted from the file, as the fixture already holds earlier sessions.
    const int before = loadState(path).projectProgressData.size();
    SaveOutcomes finished(files);
    for (int save = 0; save < 2; ++save) {
        // Each pass needs its own unsaved mark, or the second save would be skipped and report
        // nothing.
        document.setProjectStateUnsaved();
        answerSave([](CanvasSaveParts &) {});
        files.saveDoc();
        ASSERT_EQ(finished.results.size(), save + 1);
        ASSERT_TRUE(finished.results.last());
        const ProjectState saved = loadState(path);
        // The same number in both passes: the first save appends an entry, the second replaces it.
        ASSERT_EQ(saved.projectProgressData.size(), before + 1) << "save " << save;
        // Entries count from 0, so index before is the first one behind the stored sessions.
        const archive::Value entry = saved.projectProgressData.at(before);
        EXPECT_EQ(entry.value("os").toString(), QStringLiteral("Linux"));
        EXPECT_FALSE(entry.value("start").toString().isEmpty());
        EXPECT_FALSE(entry.value("length").toString().isEmpty());
    }
}

TEST_F(DocumentFixture, EachProjectKeepsItsOwnSessionEntryWhenTwoAreSavedInOneRun)
{
    // C and D both hold earlier sessions; both are edited, C is saved, then D.
    const QString pathC = copyFixture("full.zund", QStringLiteral("C.zund"));
    const QString pathD = copyFixture("full.zund", QStringLiteral("D.zund"));
    ASSERT_TRUE(files.processOpenZundsDoc(pathC));
    const QString idC = document.activeOpenProjectID();
    ASSERT_TRUE(files.processOpenZundsDoc(pathD));
    const QString idD = document.activeOpenProjectID();
    // Read from disk before any save. It serves as the reference for C as well, since both files
    // are copies of one fixture.
    const archive::Value storedD = loadState(pathD).projectProgressData;
    ASSERT_GT(storedD.size(), 0);
    document.setProjectStateUnsaved(idD);
    document.selectProjectWithID(idC);
    document.setProjectStateUnsaved(idC);

    SaveOutcomes finished(files);
    for (const QString &id : {idC, idD}) {
        // The project must be active before answerSave, which builds its answer from the active
        // project and gives it to the active canvas.
        document.selectProjectWithID(id);
        answerSave([](CanvasSaveParts &) {});
        files.saveDoc();
    }
    ASSERT_EQ(finished.results, (QList<bool>{true, true}));
    for (const QString &path : {pathC, pathD}) {
        const archive::Value saved = loadState(path).projectProgressData;
        // Exactly one more each: an entry written into the wrong project would leave one file
        // short and the other too long.
        ASSERT_EQ(saved.size(), storedD.size() + 1) << path.toStdString();
        // Every earlier session is still there, unchanged.
        for (int i = 0; i < storedD.size(); ++i)
            EXPECT_EQ(saved.at(i).value("start").toString(), storedD.at(i).value("start").toString());
    }
}

TEST_F(DocumentFixture, IncompleteSaveAnswerIsRefusedAndTheFileStaysByteIdentical)
{
    const QString path = copyFixture("full.zund");
    ASSERT_TRUE(files.processOpenZundsDoc(path));
    const QByteArray before = fileBytes(path);
    document.setProjectStateUnsaved();
    const QString sep = QString::fromUtf16(kSaveDataSeparator);
    // 0 stands for an empty answer. 9 is well formed, with its closing separator, but one part
    // short of the ten a save needs.
    for (int parts : {0, 9}) {
        prompter.shown.clear();
        QStringList nine;
        for (int i = 0; i < parts; ++i)
            nine << QStringLiteral("part%1").arg(i);
        activeView().answers.insert(createSaveJSCall(), nine.join(sep) + (parts ? sep : QString()));
        // Created inside the loop, so each pass counts its outcomes from zero.
        SaveOutcomes finished(files);
        files.saveDoc();
        ASSERT_EQ(finished.results.size(), 1);
        EXPECT_FALSE(finished.results.first());
        // The answer has to be refused before the file is opened for writing, or its bytes would
        // change.
        EXPECT_EQ(fileBytes(path), before);
        EXPECT_FALSE(document.changesSaved());
        EXPECT_TRUE(files.windowTitle().endsWith(QLatin1String(" - Edited")));
        // Exactly one message per attempt, because the list is cleared at the top of the loop.
        EXPECT_EQ(alerts(), QStringList{kStoreError});
    }
}

TEST_F(DocumentFixture, FailedWriteTellsTheUserAndKeepsTheProjectUnsaved)
{
    const QString path = copyFixture("full.zund");
    ASSERT_TRUE(files.processOpenZundsDoc(path));
    document.setProjectStateUnsaved();
    // A complete answer, so that the failure can come from the write alone.
    answerSave([](CanvasSaveParts &) {});
    // A folder that cannot exist: its parent is a file.
    nextSaveLocation = path + QStringLiteral("/inside.zund");
    SaveOutcomes finished(files);
    files.saveAsDoc();
    ASSERT_EQ(finished.results.size(), 1);
    EXPECT_FALSE(finished.results.first());
    EXPECT_FALSE(document.changesSaved());
    EXPECT_EQ(files.documentPath(), path); // not rebound to the failed location
    // Stops the test here when the list is empty, as first below needs an element.
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_TRUE(prompter.shown.first().message.startsWith(
        QLatin1String("Sorry there was an error and Zunds was unable to store the file data")));
}

TEST_F(DocumentFixture, SaveAsWritesASecondFileAndRetitles)
{
    const QString path = copyFixture("full.zund");
    ASSERT_TRUE(files.processOpenZundsDoc(path));
    const QByteArray before = fileBytes(path);
    answerSave([](CanvasSaveParts &p) { p.zundData = QStringLiteral("<p>copy</p>"); });
    // Cancelling the panel writes nothing.
    files.saveAsDoc();
    EXPECT_EQ(files.documentPath(), path);
    // Given without an extension; the save adds it, so the file becomes "Second Site.zund".
    nextSaveLocation = dir.filePath(QStringLiteral("Second Site"));
    // The project was never marked unsaved, yet Save As still writes, unlike saveDoc.
    files.saveAsDoc();
    const QString second = dir.filePath(QStringLiteral("Second Site.zund"));
    EXPECT_EQ(files.documentPath(), second);
    EXPECT_EQ(files.windowTitle(), QStringLiteral("Second Site"));
    // The first file must not pick up the changed markup that went into the second.
    EXPECT_EQ(fileBytes(path), before);
    EXPECT_EQ(unescapeScriptLiteral(loadState(second).zundData), QStringLiteral("<p>copy</p>"));
}

TEST_F(DocumentFixture, UnreadableFilesOpenNothing)
{
    const QString garbage = dir.filePath(QStringLiteral("garbage.zund"));
    // Begins with the signature of a binary property list, so a check of the first bytes is not
    // enough to reject it.
    writeBytes(garbage, QByteArray("bplist00\x01\x02\x03 not an archive"));
    const QString badJson = dir.filePath(QStringLiteral("badjson.zund"));
    // JSON that breaks off inside a string.
    writeBytes(badJson, "{\"BD\": \"<p>unfinished");
    for (const QString &path : {garbage, badJson, dir.filePath(QStringLiteral("missing.zund"))}) {
        prompter.shown.clear();
        EXPECT_FALSE(files.processOpenZundsDoc(path)) << path.toStdString();
        EXPECT_TRUE(document.openProjectDataArray().isEmpty());
        EXPECT_EQ(alerts(), QStringList{kCorrupt});
    }
    // No canvas was asked for, so a file has to be read successfully before its project gets one.
    EXPECT_TRUE(views.empty());
}

TEST_F(DocumentFixture, ProjectBOpenedAfterAKeepsNoneOfAsSettings)
{
    ASSERT_TRUE(files.processOpenZundsDoc(copyFixture("full.zund")));
    // Makes sure the first project really has a name; otherwise the empty name checked below would
    // prove nothing.
    ASSERT_EQ(files.projectState(document.activeOpenProjectID())->siteName, QStringLiteral("Mon site"));
    // B holds only its markup and version: every other key is missing.
    archive::Value root = archive::Value::dictionary();
    root.insert(QStringLiteral("fileVersion"), archive::Value::string(QStringLiteral("7.0.0")));
    root.insert(QStringLiteral("zundData"), archive::Value::string(QStringLiteral("<p>B</p>")));
    const QString b = dir.filePath(QStringLiteral("b.zund"));
    writeBytes(b, archive::encodeKeyedArchive(root));
    ASSERT_TRUE(files.processOpenZundsDoc(b));
    const ProjectState &state = *files.projectState(document.activeOpenProjectID());
    // The reference for keys missing from the file: compared with a new project's values rather
    // than fixed text, as those defaults need not be empty.
    const ProjectState fresh = files.newProjectState();
    EXPECT_TRUE(state.siteName.isEmpty());
    EXPECT_EQ(state.siteDesc, fresh.siteDesc);
    EXPECT_EQ(state.siteAuthor, fresh.siteAuthor);
    EXPECT_EQ(state.webpExportQuality, 70);
    EXPECT_EQ(state.bgColor, QStringLiteral("#FFFFFF"));
    EXPECT_EQ(document.openProjectDataArray().size(), 2);
}

TEST_F(DocumentFixture, OlderJsonProjectMigratesAndSavesAsAKeyedArchive)
{
    const QString path = copyFixture("oldform.zund");
    ASSERT_TRUE(files.processOpenZundsDoc(path));
    document.canvasDidFinishLoad(&activeView());
    // This script goes to the canvas once the older form has loaded.
    EXPECT_TRUE(activeView().scripts.contains(QStringLiteral("UOBF();")));
    document.setProjectStateUnsaved();
    answerSave([](CanvasSaveParts &p) { p.zundData = QStringLiteral("<p class='a'>migrated</p>"); });
    files.saveDoc();
    EXPECT_TRUE(document.changesSaved());
    // The signature of a binary property list: the save changes the format under the same path.
    EXPECT_TRUE(fileBytes(path).startsWith("bplist00"));
    // Starts with the wrong value on purpose, so the check below passes only if the load really
    // set it.
    ProjectFileForm form = ProjectFileForm::OlderJson;
    const ProjectState saved = loadState(path, &form);
    EXPECT_EQ(form, ProjectFileForm::KeyedArchive);
    EXPECT_EQ(unescapeScriptLiteral(saved.zundData), QStringLiteral("<p class='a'>migrated</p>"));
}

TEST_F(DocumentFixture, OpeningAnOpenFileSelectsItsProjectAndStoredIdsStayUnique)
{
    const QString first = copyFixture("full.zund", QStringLiteral("one.zund"));
    const QString second = copyFixture("full.zund", QStringLiteral("two.zund"));
    ASSERT_TRUE(files.processOpenZundsDoc(first));
    const QString firstID = document.activeOpenProjectID();
    EXPECT_EQ(firstID, QStringLiteral("A1B2C3D4"));
    ASSERT_TRUE(files.processOpenZundsDoc(second));
    const QString secondID = document.activeOpenProjectID();
    // Both files store the same id, being copies. The first opened keeps it and the second gets a
    // fresh one, also eight characters long.
    EXPECT_NE(secondID, firstID);
    EXPECT_EQ(secondID.size(), 8);
    ASSERT_TRUE(files.processOpenZundsDoc(first));
    EXPECT_EQ(document.activeOpenProjectID(), firstID);
    // Opening the first file again adds no third project.
    EXPECT_EQ(document.openProjectDataArray().size(), 2);
}

TEST_F(DocumentFixture, ResetGivesNewProjectValues)
{
    ASSERT_TRUE(files.processOpenZundsDoc(copyFixture("full.zund")));
    files.resetGlobals();
    // Fetched after the reset, so it shows the state the project has now.
    const ProjectState &state = *files.projectState(document.activeOpenProjectID());
    EXPECT_EQ(state.homePageID, QStringLiteral("1"));
    EXPECT_EQ(state.webpExportQuality, 70);
    EXPECT_EQ(state.frameworkVersion, QStringLiteral("bootstrap5"));
    EXPECT_TRUE(state.siteName.isEmpty());
    EXPECT_EQ(document.pageObjects.size(), 1);
}

// A new project after an opened one starts from new-project values: the
// window-wide toggles and the first project's class CSS do not carry over,
// its canvas takes the new framework, and the first project keeps its own
// containers.
TEST_F(DocumentFixture, ANewProjectAfterAnOpenedOneKeepsNoneOfItsWindowState)
{
    ASSERT_TRUE(files.processOpenZundsDoc(copyFixture("full.zund")));
    const QString first = document.activeOpenProjectID();
    // Both switches and the CSS map get values that differ from the defaults, so leftovers would
    // show.
    document.displayAddZundButtons = false;
    document.displayAddFeskButtons = false;
    document.renderedProjCSS.insert(QStringLiteral("1"), QStringLiteral(".a{color:red}"));
    // Created after the first project was opened, so it counts just the reset made for the new
    // one.
    QSignalSpy reset(&files, &ProjectFiles::globalsReset);

    const QString second = files.createNewZundsProject();
    ASSERT_FALSE(second.isEmpty());
    EXPECT_EQ(document.activeOpenProjectID(), second);
    EXPECT_EQ(reset.size(), 1);
    EXPECT_TRUE(document.displayAddZundButtons);
    EXPECT_TRUE(document.displayAddFeskButtons);
    EXPECT_TRUE(document.renderedProjCSS.isEmpty());
    // Joining the matches also checks their number: a second framework call would add a bar and
    // break the equality.
    EXPECT_EQ(activeView().scripts.filter(QStringLiteral("setProjectFrameWork(")).join(QLatin1Char('|')),
              QStringLiteral("setProjectFrameWork(%1)").arg(jsLiteral(QStringLiteral("bootstrap5"))));
    const ProjectState &fresh = *files.projectState(second);
    EXPECT_TRUE(fresh.siteName.isEmpty());
    EXPECT_EQ(fresh.frameworkVersion, QStringLiteral("bootstrap5"));
    EXPECT_TRUE(files.record(second) && files.record(second)->loadFinished);
    ASSERT_NE(files.projectState(first), nullptr);
    // Creating the second project must not reset the state of the first.
    EXPECT_EQ(files.projectState(first)->siteName, QStringLiteral("Mon site"));
}

TEST_F(DocumentFixture, SaveWritesThePagePictureAsTheFilesThumbnail)
{
    const QString path = copyFixture("full.zund");
    ASSERT_TRUE(files.processOpenZundsDoc(path));
    QImage picture(800, 600, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    const ProjectState &state = *files.projectState(document.activeOpenProjectID());
    // The state is const, but its pages are held by pointer, so the picture can still be set. It
    // has to go to the current page.
    for (const pageObjPtr &page : state.pageData)
        if (page->pageId() == state.currentActivePage)
            page->setThumbData(png);
    document.setProjectStateUnsaved();
    answerSave([](CanvasSaveParts &) {});
    files.saveDoc();
    ASSERT_TRUE(document.changesSaved());
    const QImage thumbnail(ProjectFiles::thumbnailPathFor(path));
    ASSERT_FALSE(thumbnail.isNull());
    // 800 by 600 goes in, and a square comes out.
    EXPECT_EQ(thumbnail.size(), QSize(256, 256));
    EXPECT_EQ(thumbnail.text(QStringLiteral("Thumb::URI")), QUrl::fromLocalFile(path).toString());
    // The stored time must equal the file's time after the save. A thumbnail stamped before the
    // project was written could carry an older time and would then count as outdated.
    EXPECT_EQ(thumbnail.text(QStringLiteral("Thumb::MTime")),
              QString::number(QFileInfo(path).lastModified().toSecsSinceEpoch()));
}

TEST_F(DocumentFixture, SaveBeforeCloseReportsHowTheSaveEnded)
{
    using Result = ProjectFiles::SaveResult;
    const QString path = copyFixture("full.zund");
    ASSERT_TRUE(files.processOpenZundsDoc(path));
    // Empty until the callback runs, so a callback that never comes fails the first comparison.
    std::optional<Result> result;
    auto record = [&](Result r) { result = r; };

    document.setProjectStateUnsaved();
    // Two parts instead of ten.
    activeView().answers.insert(createSaveJSCall(), QStringLiteral("too/**SAVEDATA**/short"));
    files.saveBeforeClose(record);
    EXPECT_EQ(result, Result::Failed); // the waiting close is cancelled
    EXPECT_FALSE(document.changesSaved());

    // Replaces the short answer, so the same project can now be saved.
    answerSave([](CanvasSaveParts &) {});
    files.saveBeforeClose(record);
    EXPECT_EQ(result, Result::Saved);
    EXPECT_TRUE(document.changesSaved());

    // A project without a file asks for a place; dismissing the panel stops the close.
    files.createNewZundsProject();
    document.setProjectStateUnsaved();
    // No location was set, so the chooser returns an empty value. That counts as a cancelled panel
    // and not as a failed save.
    files.saveBeforeClose(record);
    EXPECT_EQ(result, Result::PanelCancelled);
    EXPECT_FALSE(document.changesSaved());
}

TEST_F(DocumentFixture, WaitingFilesOpenOneAfterAnother)
{
    const QStringList paths = {copyFixture("full.zund", QStringLiteral("a.zund")),
                               copyFixture("full.zund", QStringLiteral("b.zund")),
                               copyFixture("full.zund", QStringLiteral("c.zund"))};
    QElapsedTimer clock;
    clock.start();
    files.openFiles(paths);
    // The first file opens inside the call; the other two wait their turn.
    EXPECT_EQ(document.openProjectDataArray().size(), 1);
    EXPECT_EQ(files.waitingFileArray(), paths.mid(1));
    // The later loads need the event loop. The limit of 5 s keeps a stuck queue from hanging the
    // test.
    while (document.openProjectDataArray().size() < 3 && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Three files have two gaps of 500 ms between them, hence 1000.
    EXPECT_GE(clock.elapsed(), 1000); // half a second between loads at the least
    QStringList opened;
    for (const auto &p : document.openProjectDataArray())
        opened << files.documentPath(p.projectID);
    // Compares the paths in order, so a file overtaking another fails too.
    EXPECT_EQ(opened, paths);
    EXPECT_TRUE(files.waitingFileArray().isEmpty());
}

TEST_F(DocumentFixture, AProjectFileMovedOutsideIsFollowed)
{
    const QString path = copyFixture("full.zund", QStringLiteral("Before.zund"));
    ASSERT_TRUE(files.processOpenZundsDoc(path));
    const QString moved = dir.filePath(QStringLiteral("After.zund"));
    // Moves the file on disk first, because the document accepts a new path only when a file
    // exists there.
    ASSERT_TRUE(QFile::rename(path, moved));

    EXPECT_FALSE(files.projectFileMoved(path, dir.filePath("gone.zund"))) << "nothing exists there";
    EXPECT_FALSE(files.projectFileMoved(dir.filePath("other.zund"), moved)) << "not an open project's file";
    // Neither refused call may have changed the path.
    EXPECT_EQ(files.documentPath(), path);

    ASSERT_TRUE(files.projectFileMoved(path, moved));
    EXPECT_EQ(files.documentPath(), moved);
    EXPECT_EQ(files.windowTitle(), QStringLiteral("After"));
}

namespace {

// The colour system as the save sees it: whether a project's swatch CSS has
// reached its canvas since the load.
class SwatchPushState : public ColourHooks
{
public:
    // Gives the same answer for each project, which is enough with a single one open.
    bool swatchCSSOnCanvas(const QString &) const override { return pushed; }
    bool pushed = false;
};

} // namespace

TEST_F(DocumentFixture, ASaveBeforeTheFirstSwatchPushKeepsTheStoredSwatchCSS)
{
    auto colours = std::make_shared<SwatchPushState>();
    NeighbourHook<ColourHooks>::install(colours);
    // Used as a scope guard: the deleter removes the hook and frees nothing, as the shared pointer
    // owns the object. It also runs when an ASSERT leaves the test early, so later tests do not
    // see this hook. The pointer must not be null, or the deleter would be skipped.
    const std::unique_ptr<void, void (*)(void *)> uninstall(colours.get(),
                                                            [](void *) { NeighbourHook<ColourHooks>::install(nullptr); });
    const QString path = copyFixture("full.zund", QStringLiteral("Swatches.zund"));
    const QString stored = loadState(path).swatchClassData;
    // With empty stored CSS, keeping it and losing it would look the same.
    ASSERT_FALSE(stored.isEmpty());
    ASSERT_TRUE(files.processOpenZundsDoc(path));
    document.canvasDidFinishLoad(&activeView());

    // Saved in the first moments: the canvas has no swatch CSS yet.
    document.setProjectStateUnsaved();
    answerSave([](CanvasSaveParts &p) {
        p.swatchClassData.clear();
        p.zundData = QStringLiteral("<section><p>Early</p></section>");
    });
    SaveOutcomes finished(files);
    files.saveDoc();
    ASSERT_EQ(finished.results, QList<bool>{true});
    ProjectState saved = loadState(path);
    // The empty part in the answer must not win while the hook reports that nothing was pushed,
    // yet the markup from the same answer is saved.
    EXPECT_EQ(saved.swatchClassData, stored);
    EXPECT_EQ(unescapeScriptLiteral(saved.zundData), QStringLiteral("<section><p>Early</p></section>"));

    // Once the colour system has pushed, the canvas's CSS is what is saved.
    colours->pushed = true;
    // The save before cleared the unsaved mark, so it has to be set again.
    document.setProjectStateUnsaved();
    answerSave([](CanvasSaveParts &p) { p.swatchClassData = QStringLiteral(".bgc-2{background:var(--swatch-var-2)!important;}"); });
    files.saveDoc();
    ASSERT_EQ(finished.results.size(), 2);
    // Read again from disk, as the earlier copy still holds the first save.
    saved = loadState(path);
    EXPECT_EQ(saved.swatchClassData, QStringLiteral(".bgc-2{background:var(--swatch-var-2)!important;}"));
}
