// End to end on a real X display: the builder opens a project whose page is
// one tall heading; the assistant changes that heading's text through
// ZundsMCPServer; the user clicks it and presses Ctrl+S; the saved file holds
// the assistant's text.
#include "desktopsupport.h"
#include "e2esupport.h"

#include "platform/preferences.h"
#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <iostream>

namespace zunds::test {
namespace {

// The heading text does three jobs: it fills the fixture page, finds the element in the page map,
// and must be gone from the saved project at the end.
const QString kHeadingProjectID = QStringLiteral("E2EDESK1");
const QString kHeadingText = QStringLiteral("Fixture heading fills the canvas");
// The quotes, dash and apostrophe can be escaped on the way into the file, so the later checks
// look only for the plain pieces "Changed by the" and "assistant".
const QString kAssistantText = QStringLiteral("Changed by the \"assistant\" \u2014 it's saved");

std::string compactText(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// Turns on the bridge on a free port for the builder started next.
bool prepareBridgePreferences(quint16 port)
{
    Preferences prefs;
    prefs.setBool(QStringLiteral("termsConditionsAgreeV8"), true);
    prefs.setBool(QStringLiteral("ZundsAlreadyBeenLaunched"), true);
    prefs.setBool(QStringLiteral("useMCPServer"), true);
    prefs.setNumber(QStringLiteral("MCPBridgeServerPort"), port);
    // The builder is a separate process, so the values are flushed before it starts; the next call
    // then works on the file by its path.
    prefs.sync();
    test::closeOutsideAddresses(prefs.filePath());
    return true;
}

// Owns the two processes of the test. A skip in SetUp keeps the test body from running, so the
// body can rely on a display, xdotool and both programs.
class AssistantThenUser : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // DISPLAY alone is not enough: with another Qt platform this process would not be talking
        // to the X screen that xdotool drives.
        if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariable("QT_QPA_PLATFORM") != "xcb")
            GTEST_SKIP() << "needs a real X display (runs under Xvfb)";
        if (!QFileInfo(xdotoolProgram()).isExecutable())
            GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh)";
        if (!QFileInfo(zundsProgram()).isExecutable() || !QFileInfo(mcpServerProgram()).isExecutable())
            GTEST_SKIP() << "no Zunds or ZundsMCPServer in this build";
    }

    void TearDown() override
    {
        // Runs while both members still exist, so their output can be read; a skipped test prints
        // nothing.
        if (HasFailure())
            std::cout << builder.diagnostics().toStdString() << "\n---- MCP client stderr ----\n"
                      << client.stderrText().toStdString() << std::endl;
    }

    QJsonObject tool(const QString &name, const QJsonObject &arguments)
    {
        const McpClientSession::Result result = client.call(name, arguments);
        // ASSERT needs a void function, so a failed call is recorded and the reply still returned.
        // Inside waitFor, one failed call therefore fails the test even if a later poll succeeds.
        // Whether the tool itself reported success is left to the caller.
        EXPECT_TRUE(result.called) << name.toStdString() << ": " << result.failure.toStdString();
        return result.reply;
    }

    // Members are destroyed in reverse order, so the client goes before the builder it talks to.
    BuilderProcess builder;
    McpClientSession client;
};

TEST_F(AssistantThenUser, AssistantEditsAClickSelectsCtrlSSaves)
{
    const quint16 port = pickBridgePort();
    ASSERT_NE(port, 0);
    prepareBridgePreferences(port);
    const QString folder = qEnvironmentVariable("HOME") + QStringLiteral("/Projects");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/heading.zund");
    // One heading taller than any window: a click in the middle of the canvas lands on it.
    const QString page = QStringLiteral("<div class=\"zund\" id=\"z1\" style=\"padding:0;margin:0\">"
                                        "<h1 style=\"min-height:4000px;margin:0\">%1</h1></div>")
                             .arg(kHeadingText);
    QString error;
    ASSERT_TRUE(writeProjectFileWithPage(path, kHeadingProjectID, QStringLiteral("Desk Site"), page, &error))
        << error.toStdString();
    // Taken before the builder opens the file; any other modification time later counts as a save.
    const QDateTime written = QFileInfo(path).lastModified();

    builder.setPlatform(QStringLiteral("xcb"));
    ASSERT_TRUE(builder.start({path}, &error)) << error.toStdString();
    std::optional<BridgeConnection> connection;
    // Also stops waiting when the builder exits, so a crash at startup does not use up the whole
    // timeout. That is why the connection is asserted separately below.
    ASSERT_TRUE(waitFor([&] { return (connection = readConnectionFile()).has_value() || !builder.isRunning(); }));
    ASSERT_TRUE(connection.has_value()) << "no AI/connection.json from Zunds";
    QString skip;
    // A filled skip reason means the client cannot run here and skips the test; otherwise the
    // error fails it.
    if (!client.start(&skip, &error)) {
        if (!skip.isEmpty())
            GTEST_SKIP() << skip.toStdString();
        FAIL() << error.toStdString();
    }

    // The assistant finds the heading once the project's canvas shows it, and changes its text.
    QString targetID;
    // An unfinished canvas gives no matching elements, which leaves targetID empty and polls
    // again. The tag check passes over other elements that contain the same text, such as the div
    // around the heading.
    ASSERT_TRUE(waitFor([&] {
        const QJsonObject map = tool("manage_zunds_page", {{"action", "map"}, {"textContains", kHeadingText}});
        for (const QJsonValue &element : map.value("elements").toArray())
            if (element.toObject().value("tag").toString().compare("h1", Qt::CaseInsensitive) == 0)
                targetID = element.toObject().value("targetID").toString();
        return !targetID.isEmpty();
    })) << "the heading never appeared in the page map";
    const QJsonObject updated = tool("update_target_element", {{"targetIDs", QJsonArray{targetID}}, {"text", kAssistantText}});
    ASSERT_TRUE(updated.value("ok").toBool()) << compactText(updated);
    // Nothing may be selected before the click, or the "single" selection seen later would not
    // prove that the click made it.
    const QJsonObject none = tool("get_current_selection", {});
    EXPECT_EQ(none.value("selectionType").toString(), "none") << compactText(none);

    // The window is on the screen: the user clicks the canvas, on the heading.
    QList<ScreenWindow> windows;
    ASSERT_TRUE(waitFor([&] { return !(windows = visibleWindowsOf(builder.processId())).isEmpty(); }))
        << "no visible Zunds window";
    // Other windows of the builder (the missing-assets list of the fixture's
    // files) may lie over the middle: click the canvas where none does.
    const ScreenWindow window = windows.first();
    QPoint middle;
    // Scans in steps of 20 pixels, from 15% down and between 30% and 70% across. For a 1000x800
    // window at 0,0 it tries (300,120), (320,120) up to (680,120), then the row at 140. The break
    // leaves only the inner loop; a middle that is no longer null ends the outer one.
    for (int y = window.frame.top() + window.frame.height() * 15 / 100; middle.isNull() && y < window.frame.bottom();
         y += 20) {
        for (int x = window.frame.left() + window.frame.width() * 30 / 100;
             x < window.frame.left() + window.frame.width() * 70 / 100; x += 20) {
            bool covered = false;
            // Starts at 1 because entry 0 is the window being clicked.
            for (int other = 1; other < windows.size(); ++other)
                covered = covered || windows.at(other).frame.contains(x, y);
            if (!covered) {
                middle = QPoint(x, y);
                break;
            }
        }
    }
    ASSERT_FALSE(middle.isNull()) << "other windows cover the canvas";
    // With --sync xdotool waits until the pointer has moved, so the click lands at the new place.
    ASSERT_TRUE(xdotool({"mousemove", "--sync", QString::number(middle.x()), QString::number(middle.y())}, &error))
        << error.toStdString();
    ASSERT_TRUE(xdotool({"click", "1"}, &error)) << error.toStdString();
    if (!qEnvironmentVariableIsEmpty("ZUNDS_E2E_SHOT")) {
        for (const ScreenWindow &w : windows)
            std::cout << "window " << w.id.toStdString() << " " << w.frame.x() << "," << w.frame.y() << " "
                      << w.frame.width() << "x" << w.frame.height() << std::endl;
        // Window 0 stands for the whole screen, so overlapping windows show in the picture too.
        QGuiApplication::primaryScreen()->grabWindow(0).save(qEnvironmentVariable("ZUNDS_E2E_SHOT"));
    }
    QJsonObject selection;
    // The click reaches the builder asynchronously, hence the polling. The last reply is kept for
    // the failure message, and a miss still lets the save be tried.
    EXPECT_TRUE(waitFor([&] {
        selection = tool("get_current_selection", {});
        return selection.value("selectionType").toString() == "single";
    })) << compactText(selection);
    EXPECT_EQ(selection.value("selection").toObject().value("targetID").toString(), targetID)
        << compactText(selection);

    // Ctrl+S goes to the window under the pointer; the file is written over.
    ASSERT_TRUE(xdotool({"key", "--clearmodifiers", "ctrl+s"}, &error)) << error.toStdString();
    QString dump;
    EXPECT_TRUE(waitFor([&] {
        // The cheap time check comes first, so the dump helper runs only once the file has
        // changed. A dump that fails becomes an empty string and is tried again.
        if (QFileInfo(path).lastModified() == written)
            return false;
        const std::optional<QString> text = runHelper(zundDumpProgram(), {path}, nullptr);
        dump = text.value_or(QString());
        return dump.contains(QStringLiteral("Changed by the"));
    })) << "the saved file does not hold the change:\n"
        << dump.left(3000).toStdString();
    // Text that does not parse gives an empty object, which the first check below catches; the
    // check for the old heading would pass on it.
    const QJsonObject saved = QJsonDocument::fromJson(dump.toUtf8()).object();
    EXPECT_TRUE(saved.value("zundData").toString().contains(QStringLiteral("assistant")))
        << saved.value("zundData").toString().toStdString();
    EXPECT_FALSE(saved.value("zundData").toString().contains(kHeadingText));

    // The client ends first, while the builder at the other end of its connection is still
    // running.
    client.finish();
    int exitCode = -1;
    EXPECT_TRUE(builder.terminate(20000, &exitCode));
}

} // namespace
} // namespace zunds::test
