/*
 * Drives a ZundsDocument without a real web page: recording script views stand in for the canvases
 * and keep the scripts sent to them. The tests add projects, feed in load events and script
 * messages by hand, then compare the recorded scripts, the state of each project and the emitted
 * signals. addProject makes the new project the active one; its canvas is primed by
 * canvasDidFinishLoad, or on selection if it loaded while inactive. Prompts, URL opening, the
 * online check and the theme are passed in as fakes or callbacks. Two tests go through QSettings,
 * whose values outlive the document that reads or writes them.
 */
#include "app/document/zundsdocument.h"
#include "model/text/jsliteral.h"
#include "platform/supportpaths.h"
#include "support/recordingscriptview.h"
#include "support/scriptedprompter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSettings>
#include <QUrl>
#include <gtest/gtest.h>

using namespace zunds;
using zunds::test::RecordingScriptView;
using zunds::test::ScriptedPrompter;

namespace {

// The markup holds both single and double quotes on purpose: the start script can only match if
// the document passes it through the same escaping as jsLiteral.
ProjectStartContent sampleContent()
{
    ProjectStartContent content;
    content.zundData = QStringLiteral("<div class=\"zund\"><h1>It's \"here\"</h1></div>");
    content.pageID = QStringLiteral("3");
    content.bgColor = QStringLiteral("#123456");
    return content;
}

} // namespace

TEST(ZundsDocument, BeforeAnyProjectTheListsAreEmpty)
{
    ZundsDocument document;
    EXPECT_TRUE(document.openProjectDataArray().isEmpty());
    EXPECT_TRUE(document.projectWebViewsArray().isEmpty());
    EXPECT_TRUE(document.activeOpenProjectID().isNull());
    EXPECT_EQ(document.WKwebCanvas(), nullptr);
    // The page script must be dropped here, since WKwebCanvas is null and there is no view to run
    // it.
    document.executeJS(QStringLiteral("x();")); // no canvas: nothing happens
    // With no project open the answer is "saved", so an empty window never looks as if it had work
    // to lose.
    EXPECT_TRUE(document.changesSaved());
}

TEST(ZundsDocument, SetUpReadsTheCanvasViewDefaults)
{
    {
        // The inner scope destroys this QSettings before the document is set up, and its
        // destructor writes out pending changes. The test does not remove the two values
        // afterwards.
        QSettings settings;
        settings.setValue(QStringLiteral("canvasOutlineMode"), true);
        // This switch is stored as the text "1" while the outline switch is a real bool; both have
        // to be read as true.
        settings.setValue(QStringLiteral("layerTreeTitleIncludeID"), QStringLiteral("1"));
    }
    ZundsDocument document;
    document.windowDidLoad();
    EXPECT_TRUE(document.canvasOutlineMode);
    // Only two settings are written above. The values expected for wireframe, the add buttons and
    // dark site mode therefore rely on the store holding nothing that contradicts them.
    EXPECT_FALSE(document.canvasWireframeMode);
    EXPECT_TRUE(document.layerTreeIncludeTitleID);
    EXPECT_TRUE(document.displayAddZundButtons);
    EXPECT_TRUE(document.displayAddFeskButtons);
    EXPECT_FALSE(document.canvasDarkSiteMode);
    EXPECT_EQ(document.reservedElementNames.size(), 115);
    EXPECT_EQ(document.reservedElementNames.first(), QStringLiteral("a"));
    // The last entry is one string with six heading names in it, so it counts once towards the
    // 115. A change to the reserved list has to be followed by a change to that number.
    EXPECT_EQ(document.reservedElementNames.last(), QStringLiteral("h1,h2,h3,h4,h5,h6"));
    EXPECT_EQ(document.reservedEditorClassNames.size(), 6);
    EXPECT_EQ(document.pageObjects.size(), 1);
}

TEST(ZundsDocument, PrimingRunsOnceOnTheActiveCanvasAndShowsTheWaitingProject)
{
    ZundsDocument document;
    document.canvasOutlineMode = true;
    document.setOnlineCheck([] { return false; });
    // The interface's look goes into the canvas right after its API.
    document.setThemeApplier([](ScriptView *view) { view->executeJS(QStringLiteral("theme();")); });
    // Nothing is sent when the project is added; its content waits in the document until the
    // canvas reports a finished load.
    RecordingScriptView canvas(QStringLiteral("AAAA0001"));
    document.addProject(QStringLiteral("AAAA0001"), &canvas, sampleContent());
    EXPECT_TRUE(document.projectWaitingToLoad());

    // A load that is still going on is noted, so canvasLoadedOnce turns true, but no script may be
    // sent yet.
    document.canvasDidFinishLoad(&canvas, /*stillLoading=*/true);
    EXPECT_TRUE(document.canvasLoadedOnce());
    EXPECT_TRUE(canvas.scripts.isEmpty());

    document.canvasDidFinishLoad(&canvas);
    const ProjectStartContent content = sampleContent();
    // The whole list is compared, so a missing, extra or reordered script fails. The API call
    // comes first, then the look and the view modes, and last the waiting project: framework,
    // start state, layer tree and background. The outline-mode line is there because
    // canvasOutlineMode was set above, and "bootstrap5" is the framework used when the content
    // names none.
    const QStringList expected = {
        QStringLiteral("IAPI(%1);").arg(jsLiteral(supportFolderPath())),
        QStringLiteral("theme();"),
        QStringLiteral("setCanvasZoneSizes();"),
        // The scroll-bar style is read from the page.
        QStringLiteral("window.innerWidth - document.documentElement.clientWidth"),
        QStringLiteral("$('#doc-root').addClass(\"outline-mode\")"),
        QStringLiteral("DOLF();"),
        QStringLiteral("hasWritingToolsEnabled = 0;"),
        QStringLiteral("setProjectFrameWork(\"bootstrap5\")"),
        QStringLiteral("setProjectStartState(%1,\"3\");").arg(jsLiteral(content.zundData)),
        QStringLiteral("populateLayerTree(true);"),
        QStringLiteral("$('#app-cvs').css('background-color',\"#123456\")"),
    };
    EXPECT_EQ(canvas.scripts, expected);
    EXPECT_TRUE(document.canvasReady());
    // Sending the start state uses up the waiting content, which is why the flag drops together
    // with canvasReady turning true.
    EXPECT_FALSE(document.projectWaitingToLoad());

    // A later load of the same canvas does not prime again.
    canvas.scripts.clear();
    document.canvasDidFinishLoad(&canvas);
    EXPECT_TRUE(canvas.scripts.isEmpty());
}

TEST(ZundsDocument, ACanvasThatIsNotActiveIsNotPrimed)
{
    ZundsDocument document;
    RecordingScriptView first(QStringLiteral("AAAA0001"));
    RecordingScriptView second(QStringLiteral("BBBB0002"));
    document.addProject(QStringLiteral("AAAA0001"), &first, sampleContent());
    document.addProject(QStringLiteral("BBBB0002"), &second, sampleContent());
    // The project added last is the active one, so the load event below comes from a canvas in the
    // background.
    EXPECT_EQ(document.WKwebCanvas(), &second);
    document.canvasDidFinishLoad(&first);
    EXPECT_TRUE(first.scripts.isEmpty());
    EXPECT_FALSE(document.canvasReady());

    // Once its project becomes active it gets what it missed, and only once.
    document.selectProjectWithID(QStringLiteral("AAAA0001"));
    // No second load event is sent for the first canvas. The document has to remember the earlier
    // one and do the priming during the selection itself.
    EXPECT_TRUE(document.canvasReady());
    EXPECT_FALSE(document.projectWaitingToLoad());
    EXPECT_TRUE(first.scripts.contains(QStringLiteral("populateLayerTree(true);")));
    // The canvas being left is told to give up its focus, and it gets nothing else because it
    // never reported a load.
    EXPECT_EQ(second.scripts, QStringList{"resignProjectFocus();"});
    const auto primed = first.scripts.size();
    document.selectProjectWithID(QStringLiteral("BBBB0002"));
    document.selectProjectWithID(QStringLiteral("AAAA0001"));
    // Leaving AAAA0001 sends it one resignProjectFocus and returning to it sends nothing, hence
    // primed + 1. Priming again would add the whole start list.
    EXPECT_EQ(first.scripts.size(), primed + 1); // only resignProjectFocus
}

TEST(ZundsDocument, DocumentMessagesMarkTheSendersOwnProjectUnsaved)
{
    ZundsDocument document;
    RecordingScriptView first(QStringLiteral("AAAA0001"));
    RecordingScriptView second(QStringLiteral("BBBB0002"));
    document.addProject(QStringLiteral("AAAA0001"), &first, {});
    document.addProject(QStringLiteral("BBBB0002"), &second, {});
    // Each signal is logged as the project's id plus "+" for saved or "-" for unsaved, so
    // "AAAA0001-" means that project now has unsaved changes.
    QStringList changed;
    QObject::connect(&document, &ZundsDocument::unsavedStateChanged,
                     [&](const QString &id, bool saved) { changed.append(id + (saved ? "+" : "-")); });

    // This text lacks "change" and leaves the project saved. The "unchanged text" sent below does
    // contain it and marks the project unsaved, so the word need not stand alone.
    document.receiveScriptMessage(&second, QStringLiteral("document"), QStringLiteral("nothing to see"));
    EXPECT_TRUE(document.changesSaved());
    // From the canvas that is not active: its own project, never the active one.
    document.receiveScriptMessage(&first, QStringLiteral("document"), QStringLiteral("unchanged text"));
    EXPECT_TRUE(document.changesSaved());
    // Without an argument changesSaved answers for the active project, here BBBB0002; with an id
    // it answers for that project.
    EXPECT_FALSE(document.changesSaved(QStringLiteral("AAAA0001")));
    document.receiveScriptMessage(&second, QStringLiteral("document"), QStringLiteral("change"));
    EXPECT_FALSE(document.changesSaved());
    // Exactly two signals are expected, in the order of the messages; the text that changed
    // nothing must not emit one.
    EXPECT_EQ(changed, (QStringList{"AAAA0001-", "BBBB0002-"}));
}

TEST(ZundsDocument, SelectionAndSaveAnswersLandInTheSendersProject)
{
    ZundsDocument document;
    RecordingScriptView first(QStringLiteral("AAAA0001"));
    RecordingScriptView second(QStringLiteral("BBBB0002"));
    document.addProject(QStringLiteral("AAAA0001"), &first, {});
    document.addProject(QStringLiteral("BBBB0002"), &second, {});

    // BBBB0002 is active while the first canvas speaks, so an answer filed under the active
    // project would turn up in the wrong record.
    document.receiveScriptMessage(&first, QStringLiteral("objectData"),
                                  QStringLiteral("{\"type\":\"Heading\"}"));
    EXPECT_EQ(document.project(QStringLiteral("AAAA0001"))->selection.value("type"), QVariant("Heading"));
    EXPECT_TRUE(document.project(QStringLiteral("BBBB0002"))->selection.isEmpty());

    QStringList parts;
    for (int i = 0; i < 10; ++i)
        parts.append(QStringLiteral("p%1").arg(i));
    // Every part is followed by the separator, the last one too. A plain split would give eleven
    // pieces with an empty one at the end, while the stored list must hold just the ten parts.
    const QString answer = parts.join(QStringLiteral("/**SAVEDATA**/")) + QStringLiteral("/**SAVEDATA**/");
    document.receiveScriptMessage(&first, QStringLiteral("saveProject"), answer);
    EXPECT_EQ(document.project(QStringLiteral("AAAA0001"))->lastSaveParts, parts);
    EXPECT_TRUE(document.project(QStringLiteral("BBBB0002"))->lastSaveParts.isEmpty());

    // A broken answer changes nothing.
    document.receiveScriptMessage(&second, QStringLiteral("saveProject"),
                                  QStringLiteral("only/**SAVEDATA**/two"));
    // Two pieces arrive where the full answer above had ten; the answer is dropped whole and not
    // stored in part.
    EXPECT_TRUE(document.project(QStringLiteral("BBBB0002"))->lastSaveParts.isEmpty());
}

TEST(ZundsDocument, CanvasNoticesAreSentOnlyForOtherLanguages)
{
    ZundsDocument document;
    RecordingScriptView canvas;
    // The project is added under the id the view itself reports, so the two agree.
    document.addProject(canvas.projectID(), &canvas, {});
    document.setLanguageCode(QStringLiteral("en"));
    document.localizeCanvasDetails();
    EXPECT_TRUE(canvas.scripts.isEmpty());

    document.setLanguageCode(QStringLiteral("fr"));
    document.localizeCanvasDetails();
    // ASSERT ends the test here when the count is wrong, before the indexed reads below could run
    // past the end of the list.
    ASSERT_EQ(canvas.scripts.size(), 6);
    EXPECT_TRUE(canvas.scripts[0].startsWith(QStringLiteral("$('#zunds-translation-classes').html(\"")));
    EXPECT_TRUE(canvas.scripts[0].contains(QStringLiteral("width:250px;")));
    // The wording expected is English even under "fr": the language code decides whether the
    // notices are sent, and no translation is needed for this check.
    EXPECT_EQ(canvas.scripts[1], QStringLiteral("excludeWarning = \"This item is excluded from export.\""));
}

TEST(ZundsDocument, BackgroundCleanUpRoundTrip)
{
    ZundsDocument document;
    RecordingScriptView canvas;
    document.addProject(canvas.projectID(), &canvas, {});
    // First half of the round trip: the script makes the page post its background styles back. The
    // recording view runs nothing, so the test supplies the reply itself further down.
    document.cleanBackgroundClasses();
    ASSERT_EQ(canvas.scripts.size(), 1);
    EXPECT_TRUE(canvas.scripts[0].startsWith(
        QStringLiteral("window.webkit.messageHandlers.cleanBGCSS.postMessage(")));

    canvas.scripts.clear();
    // Without project assets only web images and the program's own "img/"
    // files keep their rules; the zones are set as text.
    document.receiveScriptMessage(
        &canvas, QStringLiteral("cleanBGCSS"),
        QStringLiteral(".a{background-image:url('https://x.test/y.png')}.b{background-image:url('/p/gone.png')}"
                       "/**,**/.d{background-image:url(\"img/d.png\")}(null)}.e{background-image:url(gone.png)}"));
    EXPECT_EQ(canvas.scripts,
              (QStringList{"setStyleZoneText('custom-backgrounds-live',\".a{background-image:url('https://x.test/y.png')}\");",
                           "setStyleZoneText('custom-backgrounds',\".d{background-image:url(\\\"img/d.png\\\")}\");"}));
    canvas.scripts.clear();
    document.receiveScriptMessage(&canvas, QStringLiteral("cleanBGCSS"), QStringLiteral("no separator"));
    // Without the separator the two zones cannot be told apart, so neither is written and the page
    // keeps its styles.
    EXPECT_TRUE(canvas.scripts.isEmpty());

    document.checkImagesInDocForErrors();
    EXPECT_EQ(canvas.scripts, QStringList{"checkForImageErrors();"});
}

TEST(ZundsDocument, AlertsAskThroughThePrompter)
{
    ZundsDocument document;
    ScriptedPrompter prompter;
    document.setPrompter(&prompter);
    QList<QUrl> opened;
    document.setURLOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });

    prompter.questionAnswers = {false};
    EXPECT_FALSE(document.callBackAlert("m", "t", "Yes", "No"));
    prompter.questionAnswers = {true};
    document.openURLAlert(QStringLiteral("https://example.com/a"));
    // The help alert opens its link on the answer false, the opposite of openURLAlert, which opens
    // on true.
    prompter.questionAnswers = {false};
    document.alertWithHelpLink(QStringLiteral("T"), QStringLiteral("M"),
                               QStringLiteral("https://example.com/help"));
    prompter.questionAnswers = {true};
    // Even a yes does not open this text, so only two addresses end up in the list.
    document.openURLAlert(QStringLiteral("not a url"));
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://example.com/a"), QUrl("https://example.com/help")}));

    document.showErrorAlert({{"title", "Oops"}, {"message", "Broken"}});
    document.errorAlert(QStringLiteral("Something failed"));
    document.fileErrorAlert(QStringLiteral("Missing file"));
    // The prompts are kept in call order: 0 to 3 come from the four calls with scripted answers, 4
    // to 6 from the three error alerts. The ASSERT protects the indexed reads.
    ASSERT_GE(prompter.shown.size(), 7);
    EXPECT_EQ(prompter.shown[1].title, QStringLiteral("Zunds"));
    EXPECT_EQ(prompter.shown[4].title, QStringLiteral("Oops"));
    EXPECT_EQ(prompter.shown[5].title, QStringLiteral("Zunds"));
    EXPECT_EQ(prompter.shown[6].message, QStringLiteral("Missing file"));
}

TEST(ZundsDocument, OpenURLFromAPageOpensOnlyWebAddresses)
{
    // The component pages' API view posts "openURL" with an address of its own.
    ZundsDocument document;
    RecordingScriptView canvas(QStringLiteral("AAAA0001"));
    document.addProject(QStringLiteral("AAAA0001"), &canvas, ProjectStartContent{});
    // The API view carries the same project id as the canvas but is a separate view, made known
    // through setAPIView.
    RecordingScriptView api(QStringLiteral("AAAA0001"));
    document.setAPIView(&api);
    QList<QUrl> opened;
    document.setURLOpener([&](const QUrl &url) {
        opened.append(url);
        return true;
    });
    const QString sent[] = {
        QStringLiteral("https://example.com/page"), QStringLiteral("http://example.org/"),
        QStringLiteral("file:///etc/passwd"),       QStringLiteral("javascript:alert(1)"),
        QStringLiteral("smb://server/share"),       QStringLiteral("https:///no-host"),
        QStringLiteral("/home/user/notes.txt"),
    };
    for (const QString &address : sent)
        document.receiveScriptMessage(&api, QStringLiteral("openURL"), address);
    EXPECT_EQ(opened, (QList<QUrl>{QUrl("https://example.com/page"), QUrl("http://example.org/")}));
}

TEST(ZundsDocument, HideOptionStoresTheBoxEitherWay)
{
    ZundsDocument document;
    // One answer is used up per alert. takeFirst needs a non-empty list, so the alert may be shown
    // twice and no more.
    QList<bool> answers = {false, true};
    QString shownTitle;
    document.setHideOptionAlert([&](const QString &message, const QString &box) {
        shownTitle = message;
        EXPECT_EQ(box, QStringLiteral("Don't show this warning in future."));
        return answers.takeFirst();
    });
    document.alertWithHideOption(QStringLiteral("Forms need a server."),
                                 QStringLiteral("hideFormExportAlert"));
    EXPECT_EQ(shownTitle, QStringLiteral("Forms need a server."));
    // An unticked box is written as the text "0" and not left unset; a missing key would give an
    // invalid QVariant and fail here.
    EXPECT_EQ(QSettings().value(QStringLiteral("hideFormExportAlert")), QVariant(QStringLiteral("0")));
    document.alertWithHideOption(QStringLiteral("Forms need a server."),
                                 QStringLiteral("hideFormExportAlert"));
    EXPECT_EQ(QSettings().value(QStringLiteral("hideFormExportAlert")), QVariant(QStringLiteral("1")));
}
