// A project file through the real window and canvas: open, edit in the
// canvas, save, save as, reopen.
#include "../../canvas/ui/canvastestsupport.h"

#include "zunddump.h"

#include "app/document/projectfiles.h"
#include "app/help/ui/workingsheet.h"
#include "app/menu/ui/mainmenu.h"
#include "app/ui/mainappwindow.h"
#include "support/scriptedprompter.h"

#include <QAction>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

using namespace zunds;
using namespace zunds::test;

TEST(DocumentRoundTrip, OpenEditSaveSaveAsAndReopen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Round Trip.zund"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZUNDS_TEST_FIXTURES "/archive/full.zund"), path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    ScriptedPrompter prompter;
    // Declared outside the block, like the prompter, because the second window needs both after
    // the first is gone.
    QString secondPath;
    {
        // This window is destroyed at the end of the block, before the second is created, so the
        // reopened project can only come from the file on disk.
        mainAppWindow window;
        window.document().setPrompter(&prompter);
        window.show();
        ProjectFiles &files = ProjectFiles::of(window.document());
        ASSERT_TRUE(openAndWait(window, path));
        WebCanvasView &canvas = *window.WKwebCanvas();
        EXPECT_EQ(evaluateNow(canvas, QStringLiteral("$('#doc-root .active-page p').text()")).toString(),
                  QString::fromUtf8("Café ☕ 🎉 שלום l'ami"));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Round Trip"));

        // An edit through the canvas marks the project edited.
        canvas.executeJS(QStringLiteral("$('#doc-root .active-page p').text('Edited in the canvas');"
                                        "window.webkit.messageHandlers.document.postMessage('change');"));
        // The page's message arrives through the event loop, not during the call that runs the
        // script, so the edited state has to be waited for.
        ASSERT_TRUE(waitUntil([&] { return !window.document().changesSaved(); }));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Round Trip - Edited"));

        ASSERT_TRUE(saveAndWait(files, false)) << prompter.shown.size();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Round Trip"));
        // The dump is made from the file itself, so this check does not lean on what the window
        // believes it saved.
        const QString dumped = zundDump(path);
        EXPECT_TRUE(dumped.contains(QStringLiteral("Edited in the canvas")))
            << dumped.left(400).toStdString();
        EXPECT_TRUE(dumped.contains(QStringLiteral("\"siteName\": \"Mon site\"")));
        EXPECT_TRUE(dumped.contains(QStringLiteral("\"zundData\"")));

        secondPath = dir.filePath(QStringLiteral("Second.zund"));
        // Takes the place of the save panel and answers with the second path, so Save As runs
        // without anyone choosing a file.
        files.setSaveLocationChooser([&](const QString &) { return std::optional<QString>(secondPath); });
        ASSERT_TRUE(saveAndWait(files, true));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Second"));
        EXPECT_TRUE(zundDump(secondPath).contains(QStringLiteral("Edited in the canvas")));
        // Covers the whole block: neither opening, saving nor saving under a new name may have
        // asked or warned about anything.
        EXPECT_TRUE(prompter.shown.isEmpty());
    }

    // Reopening gives the saved state.
    mainAppWindow again;
    again.document().setPrompter(&prompter);
    again.show();
    ASSERT_TRUE(openAndWait(again, secondPath));
    EXPECT_EQ(evaluateNow(*again.WKwebCanvas(), QStringLiteral("$('#doc-root .active-page p').text()")),
              QVariant(QStringLiteral("Edited in the canvas")));
    // The page shown is part of what is stored: page 2 must come back as the active one, not just
    // its text.
    EXPECT_EQ(
        evaluateNow(*again.WKwebCanvas(), QStringLiteral("$('#doc-root .page.active-page').attr('id')")),
        QVariant(QStringLiteral("pc-2")));
    EXPECT_TRUE(again.document().changesSaved());
}

namespace {

// Runs its step once, when the watched widget is shown.
struct OnShow : QObject
{
    explicit OnShow(std::function<void()> step) : m_step(std::move(step)) {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The step is moved out of the member before it runs. If the step itself causes another
        // show event, the member is already empty and nothing runs twice.
        if (event->type() == QEvent::Show && m_step)
            std::exchange(m_step, {})();
        // False lets the event go on to the widget, so watching the sheet does not change how it
        // shows.
        return false;
    }
    std::function<void()> m_step;
};

} // namespace

// While a save gathers the project from the canvas the working sheet says
// so and Save As refuses with the warning sound; the sheet goes afterwards.
TEST(DocumentRoundTrip, ASaveShowsTheWorkingSheetAndSaveAsWaitsForIt)
{
    QTemporaryDir dir;
    const QString path = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Busy.zund"));
    ASSERT_FALSE(path.isEmpty());
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    QStringList sounds;
    window.document().setSoundPlayer([&sounds](const QString &name) { sounds << name; });
    window.show();
    ProjectFiles &files = ProjectFiles::of(window.document());
    // Counts how often a save location is asked for. The chooser answers with no path, so even an
    // unexpected call would name no file to write.
    int panels = 0;
    files.setSaveLocationChooser([&](const QString &) {
        ++panels;
        return std::optional<QString>();
    });
    ASSERT_TRUE(openAndWait(window, path));
    window.WKwebCanvas()->executeJS(QStringLiteral("$('#doc-root .active-page p').text('Busy');"
                                                   "window.webkit.messageHandlers.document.postMessage('change');"));
    ASSERT_TRUE(waitUntil([&] { return !window.document().changesSaved(); }));

    MainMenu *menu = MainMenu::current();
    ASSERT_NE(menu, nullptr);
    // A disabled action ignores trigger(), so the menu is brought up to date after the edit and
    // before Save and Save As are used.
    menu->validateMenuItems();
    QAction *save = menu->actionForCommand(QStringLiteral("saveDoc"));
    QAction *saveAs = menu->actionForCommand(QStringLiteral("saveAsDoc"));
    ASSERT_TRUE(save && saveAs);
    auto *sheet = window.findChild<workingUIViewController *>();
    ASSERT_NE(sheet, nullptr);
    // Empty until the signal comes, which keeps a save still running apart from one that finished
    // and failed.
    std::optional<bool> saved;
    QObject::connect(&files, &ProjectFiles::saveFinished, &window,
                     [&](const QString &, bool ok, const QString &) { saved = ok; });
    // The moment the sheet shows, the save is on its way: Save As then.
    QString shownText;
    bool askedSaveAs = false;
    // Runs inside the delivery of the show event, so Save As is triggered while the save is still
    // under way. The save state and the label are noted at that moment, because by the time the
    // checks below run the save is over.
    OnShow onShow([&] {
        askedSaveAs = files.saveInProgress();
        shownText = sheet->infoLabel()->text();
        saveAs->trigger();
    });
    // The filter has to be in place before Save is triggered, or the sheet could show unseen and
    // Save As would never be tried.
    sheet->installEventFilter(&onShow);
    save->trigger();
    ASSERT_TRUE(waitUntil([&] { return saved.has_value(); }, 20000));
    EXPECT_TRUE(*saved);
    EXPECT_TRUE(askedSaveAs);
    EXPECT_EQ(shownText, QStringLiteral("Zunds is working, this may take a few moments."));
    EXPECT_TRUE(sounds.contains(QStringLiteral("Funk"))) << sounds.join(',').toStdString();
    // Together with the sound this shows the refusal came early: Save As stopped before it asked
    // for a location.
    EXPECT_EQ(panels, 0);
    // The sheet may still be visible when the save reports its end, so it gets up to five seconds
    // to go.
    EXPECT_TRUE(waitUntil([&] { return sheet->isHidden(); }, 5000));
    EXPECT_TRUE(zundDump(path).contains(QStringLiteral("Busy")));
}

namespace {

// What the canvas page writes to its console while a test listens.
QStringList *g_saveTestPageConsole = nullptr;
// Kept for two uses: messages that are not the page's are passed on to it, and it is put back when
// the listening ends.
QtMessageHandler g_saveTestPreviousHandler = nullptr;

// Qt takes a plain function here, which cannot capture a test's locals, so the list and the
// earlier handler are reached through globals. Page messages go into the list while one is set;
// everything else goes to the earlier handler.
void recordSaveTestPageConsole(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (g_saveTestPageConsole && context.category && qstrcmp(context.category, "zunds.canvas.page") == 0)
        g_saveTestPageConsole->append(text);
    else if (g_saveTestPreviousHandler)
        g_saveTestPreviousHandler(type, context, text);
}

} // namespace

// The save road's scripts all exist on the page: a save writes no script
// error to the page's console.
TEST(DocumentRoundTrip, ASaveLeavesNoErrorOnThePage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Quiet.zund"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZUNDS_TEST_FIXTURES "/archive/full.zund"), path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    ASSERT_TRUE(openAndWait(window, path));
    WebCanvasView &canvas = *window.WKwebCanvas();
    canvas.executeJS(QStringLiteral("$('#doc-root .active-page p').text('Quiet');"
                                    "window.webkit.messageHandlers.document.postMessage('change');"));
    ASSERT_TRUE(waitUntil([&] { return !window.document().changesSaved(); }));

    QStringList console;
    // Switches on the category's debug messages, so that page output logged at that level reaches
    // the handler too.
    QLoggingCategory::setFilterRules(QStringLiteral("zunds.canvas.page.debug=true"));
    g_saveTestPageConsole = &console;
    g_saveTestPreviousHandler = qInstallMessageHandler(recordSaveTestPageConsole);
    // The result is kept and asserted only after the cleanup. A failed ASSERT returns at once,
    // which would leave the handler installed with a pointer to a list that no longer exists.
    const bool saved = saveAndWait(ProjectFiles::of(window.document()), false);
    // One more round trip, so whatever the save's scripts logged has arrived.
    evaluateNow(canvas, QStringLiteral("1"));
    // The handler goes first and the list pointer after it, the reverse of how they were set up,
    // so the recording handler is never installed without its list.
    qInstallMessageHandler(g_saveTestPreviousHandler);
    g_saveTestPageConsole = nullptr;
    QLoggingCategory::setFilterRules(QString());

    ASSERT_TRUE(saved);
    // Checked with EXPECT so that one run reports each offending line, not just the first.
    for (const QString &line : std::as_const(console))
        EXPECT_FALSE(line.contains(QLatin1String("Error")) || line.contains(QLatin1String("Uncaught"))) << line.toStdString();
}
