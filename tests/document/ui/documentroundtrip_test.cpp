// A project file through the real window and canvas: open, edit in the
// canvas, save, save as, reopen.
#include "../../canvas/ui/canvastestsupport.h"

#include "zunddump.h"

#include "app/document/projectfiles.h"
#include "app/ui/mainappwindow.h"
#include "support/scriptedprompter.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

TEST(DocumentRoundTrip, OpenEditSaveSaveAsAndReopen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Round Trip.zund"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(ZUNDS_TEST_FIXTURES "/archive/full.zund"), path));
    QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);

    ScriptedPrompter prompter;
    QString secondPath;
    {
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
        ASSERT_TRUE(waitUntil([&] { return !window.document().changesSaved(); }));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Round Trip - Edited"));

        ASSERT_TRUE(saveAndWait(files, false)) << prompter.shown.size();
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Round Trip"));
        const QString dumped = zundDump(path);
        EXPECT_TRUE(dumped.contains(QStringLiteral("Edited in the canvas")))
            << dumped.left(400).toStdString();
        EXPECT_TRUE(dumped.contains(QStringLiteral("\"siteName\": \"Mon site\"")));
        EXPECT_TRUE(dumped.contains(QStringLiteral("\"zundData\"")));

        secondPath = dir.filePath(QStringLiteral("Second.zund"));
        files.setSaveLocationChooser([&](const QString &) { return std::optional<QString>(secondPath); });
        ASSERT_TRUE(saveAndWait(files, true));
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Second"));
        EXPECT_TRUE(zundDump(secondPath).contains(QStringLiteral("Edited in the canvas")));
        EXPECT_TRUE(prompter.shown.isEmpty());
    }

    // Reopening gives the saved state.
    mainAppWindow again;
    again.document().setPrompter(&prompter);
    again.show();
    ASSERT_TRUE(openAndWait(again, secondPath));
    EXPECT_EQ(evaluateNow(*again.WKwebCanvas(), QStringLiteral("$('#doc-root .active-page p').text()")),
              QVariant(QStringLiteral("Edited in the canvas")));
    EXPECT_EQ(
        evaluateNow(*again.WKwebCanvas(), QStringLiteral("$('#doc-root .page.active-page').attr('id')")),
        QVariant(QStringLiteral("pc-2")));
    EXPECT_TRUE(again.document().changesSaved());
}

namespace {

// What the canvas page writes to its console while a test listens.
QStringList *g_saveTestPageConsole = nullptr;
QtMessageHandler g_saveTestPreviousHandler = nullptr;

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
    QLoggingCategory::setFilterRules(QStringLiteral("zunds.canvas.page.debug=true"));
    g_saveTestPageConsole = &console;
    g_saveTestPreviousHandler = qInstallMessageHandler(recordSaveTestPageConsole);
    const bool saved = saveAndWait(ProjectFiles::of(window.document()), false);
    // One more round trip, so whatever the save's scripts logged has arrived.
    evaluateNow(canvas, QStringLiteral("1"));
    qInstallMessageHandler(g_saveTestPreviousHandler);
    g_saveTestPageConsole = nullptr;
    QLoggingCategory::setFilterRules(QString());

    ASSERT_TRUE(saved);
    for (const QString &line : std::as_const(console))
        EXPECT_FALSE(line.contains(QLatin1String("Error")) || line.contains(QLatin1String("Uncaught"))) << line.toStdString();
}
