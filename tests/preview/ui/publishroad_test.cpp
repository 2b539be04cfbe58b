// File ▸ Publish on the real window: a new SFTP connection typed into the
// sheet, Connect asks about the server's new host key, exports and sends the
// site; the server then holds what the export tool writes for the same
// project. Browse lists the remote folders. As root only (the test servers).
#include "../../canvas/ui/canvastestsupport.h"
#include "../../inspector/ui/inspectorsite.h"
#include "../../publish/publishservers.h"

#include "app/document/projectfiles.h"
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/wirepreview.h"
#include "platform/keychain.h"
#include "platform/supportpaths.h"
#include "preview/publish/ui/ftpmanager.h"
#include "support/scriptedprompter.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// A one-page project written into `dir`.
QString writePublishProject(const QTemporaryDir &dir, const char *file, const char *id, const char *heading)
{
    ProjectState state;
    state.projectID = QString::fromLatin1(id);
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                                    "<div class=\"container\"><h1>%1</h1></div></section></div>")
                         .arg(QString::fromLatin1(heading));
    return writeInspectorProject(dir, file, state);
}

// File ▸ Publish from the window's menu: its item, and the sheet once it shows.
std::pair<QAction *, ftpManager *> openPublishSheet(mainAppWindow &window)
{
    MainMenu *menu = MainMenu::current();
    if (!menu)
        return {};
    menu->validateMenuItems();
    QAction *publish = menu->actionForCommand(QString::fromLatin1(menucommand::publish));
    if (!publish || !publish->isEnabled())
        return {};
    publish->trigger();
    ftpManager *sheet = PreviewController::of(window)->publishWindow();
    if (!waitUntil([&] { return sheet->isVisible(); }))
        return {publish, nullptr};
    return {publish, sheet};
}

} // namespace

TEST(PublishSheetRoad, aNewSftpServerTypedInTheSheetGetsTheExportedSite)
{
    PublishServers servers;
    if (!servers.available())
        GTEST_SKIP() << "publishing servers not available: " << servers.whyUnavailable.toStdString();
    const QString exporter = QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-export");
    if (!QFile::exists(exporter))
        GTEST_SKIP() << "no export tool in this build: " << exporter.toStdString();
    MemoryKeychain keys;
    setKeychain(&keys);
    const QString target = servers.home + QStringLiteral("/public html");
    QDir().mkpath(target);
    runQuiet(QStringLiteral("/bin/chown"), {servers.user, target});

    QTemporaryDir dir;
    const QString path = writePublishProject(dir, "publish.zund", "PUBLISH1", "Published");
    ScriptedPrompter prompter;
    prompter.questionAnswers = {true}; // trust the new host key
    {
        mainAppWindow window;
        ASSERT_NE(openInspectorWindow(window, prompter, path), nullptr);
        const auto opened = openPublishSheet(window);
        QAction *publish = opened.first;
        ftpManager *sheet = opened.second;
        ASSERT_TRUE(publish && sheet);

        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("addConnectionButton")), Qt::LeftButton);
        EXPECT_EQ(sheet->protocolMenu()->currentData().toString(), "sftp");
        auto type = [](QLineEdit *field, const QString &text) {
            field->clear();
            QTest::keyClicks(field, text);
            Q_EMIT field->editingFinished();
        };
        type(sheet->nameField(), QStringLiteral("Test host"));
        type(sheet->hostField(), QStringLiteral("127.0.0.1"));
        type(sheet->portField(), QString::number(servers.sftpPort));
        type(sheet->userField(), servers.user);
        QTest::keyClicks(sheet->passwordField(), servers.password);
        type(sheet->remotePathField(), servers.home);

        // Browse: the home folder's folders, fetched when it opens.
        QSignalSpy listed(sheet, &ftpManager::folderListed);
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("browseRemoteButton")), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !listed.isEmpty(); }, 30000)) << sheet->statusLabel()->text().toStdString();
        QTreeWidgetItem *root = sheet->folderTree()->topLevelItem(0);
        ASSERT_NE(root, nullptr);
        EXPECT_GE(root->childCount(), 1);
        type(sheet->remotePathField(), target);

        QSignalSpy finished(sheet, &ftpManager::uploadFinished);
        QTest::mouseClick(sheet->connectButton(), Qt::LeftButton);
        ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 120000)) << sheet->statusLabel()->text().toStdString();
        EXPECT_TRUE(finished.first().first().toBool()) << sheet->statusLabel()->text().toStdString();
        ASSERT_FALSE(prompter.shown.isEmpty());
        EXPECT_TRUE(prompter.shown.first().message.contains(QLatin1String("SHA256:")));
        // The password went to the keychain only.
        EXPECT_FALSE(sheet->list().connections().isEmpty());
        EXPECT_EQ(sheet->list().password(sheet->list().connections().first().id).value_or(QString()), servers.password);

        // The server it published to is the project's favourite, the one the
        // window selects when it opens again for this project.
        const QString published = sheet->selectedID();
        const ProjectState *shown = ProjectFiles::of(window.document()).projectState(window.document().activeOpenProjectID());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->publishFavourite, published);
        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("addConnectionButton")), Qt::LeftButton);
        ASSERT_NE(sheet->selectedID(), published);
        sheet->close();
        publish->trigger();
        sheet = PreviewController::of(window)->publishWindow();
        ASSERT_TRUE(waitUntil([&] { return sheet->isVisible(); }));
        EXPECT_EQ(sheet->selectedID(), published);
    }
    // What the export tool writes for the same project is on the server.
    QTemporaryDir out;
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("GTEST_TOTAL_SHARDS");
    env.remove("GTEST_SHARD_INDEX");
    p.setProcessEnvironment(env);
    p.start(exporter, {path, out.filePath("site")});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().constData();
    QMap<QString, QByteArray> expected = folderTree(out.filePath("site"));
    expected.remove(QStringLiteral(".zunds-export"));
    EXPECT_EQ(folderTree(target).keys(), expected.keys());
    EXPECT_EQ(folderTree(target), expected);
    setKeychain(nullptr);
}

// File ▸ Publish dims the window and sends the tool windows away while it is
// open; with the sheet in front, the Fesk menu's Duplicate (Ctrl+D) and
// Delete (Ctrl+Backspace) keys act on its server list, and a second File ▸
// Publish does nothing while it is open.
TEST(PublishSheetRoad, theSheetDimsTheWindowAndTheDuplicateAndDeleteKeysActOnItsServers)
{
    MemoryKeychain keys;
    setKeychain(&keys);
    QTemporaryDir dir;
    const QString path = writePublishProject(dir, "keys.zund", "PUBLISH2", "Keys");
    ScriptedPrompter prompter;
    {
        mainAppWindow window;
        ASSERT_NE(openInspectorWindow(window, prompter, path), nullptr);
        appPanelWindow tool(&window);
        tool.hideWithModal = true;
        tool.makeKeyAndOrderFront();
        ASSERT_TRUE(tool.isVisible());
        const auto opened = openPublishSheet(window);
        QAction *publish = opened.first;
        ftpManager *sheet = opened.second;
        ASSERT_TRUE(publish && sheet);
        EXPECT_DOUBLE_EQ(window.shell()->mainAppUIAlpha(), 0.4);
        EXPECT_FALSE(tool.isVisible());

        QTest::mouseClick(sheet->findChild<QPushButton *>(QStringLiteral("addConnectionButton")), Qt::LeftButton);
        sheet->nameField()->setText(QStringLiteral("Keyed"));
        Q_EMIT sheet->nameField()->editingFinished();
        const QString first = sheet->selectedID();
        const qsizetype before = sheet->list().connections().size();
        QApplication::setActiveWindow(sheet);
        auto *servers = sheet->findChild<QListWidget *>(QStringLiteral("serverConnectionList"));
        ASSERT_NE(servers, nullptr);
        servers->setFocus();
        ASSERT_TRUE(waitUntil([&] { return sheet->isActiveWindow(); }));

        QTest::keyClick(servers, Qt::Key_D, Qt::ControlModifier);
        ASSERT_EQ(sheet->list().connections().size(), before + 1) << "Ctrl+D duplicates the selected server";
        EXPECT_NE(sheet->selectedID(), first);
        EXPECT_EQ(sheet->list().connection(sheet->selectedID())->name, QStringLiteral("Keyed Copy"));

        prompter.questionAnswers = {true};
        QTest::keyClick(servers, Qt::Key_Backspace, Qt::ControlModifier);
        ASSERT_FALSE(prompter.shown.isEmpty()) << "Ctrl+Backspace asks before it removes";
        EXPECT_TRUE(prompter.shown.last().message.contains(QLatin1String("Keyed Copy")));
        EXPECT_EQ(sheet->list().connections().size(), before);
        EXPECT_TRUE(sheet->list().connection(first));

        // A second File ▸ Publish while it is open leaves it as it is.
        publish->trigger();
        EXPECT_DOUBLE_EQ(window.shell()->mainAppUIAlpha(), 0.4);
        sheet->close();
        EXPECT_DOUBLE_EQ(window.shell()->mainAppUIAlpha(), 1.0);
        EXPECT_TRUE(tool.isVisible());
        sheet->list().removeConnection(first);
    }
    setKeychain(nullptr);
}
