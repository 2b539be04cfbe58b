// Attachments the user adds in the program reach the site wherever the file
// lies: one chosen in Project Settings ▸ Attachments and one in the page
// settings' Page File Attachments, the project saved and exported with
// zund-export. A file the project merely names outside its places does not.
#include "exportwindow.h"

#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/ui/wiresite.h"
#include "pages/ui/pagesettingssheet.h"
#include "platform/workspace.h"
#include "site/settings/ui/siteoptions.h"
#include "support/exporttool.h"
#include "support/testfiles.h"
#include "support/testprojects.h"

#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Answers the open panels from a list, as a user picking files would.
struct AttachmentPanels : FilePanels
{
    // One entry for each panel the test will open, taken from the front. A panel opened after the
    // list has run out gets an empty list, as if no file had been picked.
    QList<QStringList> answers;
    QStringList choose(const FilePanelRequest &) override { return answers.isEmpty() ? QStringList() : answers.takeFirst(); }
};

// Finds a menu command's action, or null while there is no current main menu. The items are
// validated first because trigger() does nothing on a disabled QAction, so a stale enabled state
// could swallow the command.
QAction *attachmentRoadCommand(const char *command)
{
    MainMenu *menu = MainMenu::current();
    if (!menu)
        return nullptr;
    menu->validateMenuItems();
    return menu->actionForCommand(QString::fromLatin1(command));
}

} // namespace

TEST(ExportRoad, attachmentsTheUserAddsInTheSettingsReachTheSite)
{
    if (exportToolPath().isEmpty())
        GTEST_SKIP() << "no export tool in this build";
    QTemporaryDir dir;
    ASSERT_TRUE(writeTestFile(dir.filePath("elsewhere/lib.js"), "var chosenForTheSite = 1;"));
    ASSERT_TRUE(writeTestFile(dir.filePath("elsewhere/user.css"), ".chosen-for-the-page{color:red}"));
    ASSERT_TRUE(writeTestFile(dir.filePath("elsewhere/named.js"), "var onlyNamed = 1;"));
    // The project names one file outside its folder that nobody chose here.
    ProjectState state;
    state.projectID = QStringLiteral("ATTACH01");
    state.embedAssetsByDefault = false;
    pageObjPtr page = pageObj::create();
    page->setPageId(QStringLiteral("1"));
    page->setName(QStringLiteral("Home"));
    state.pageData.append(page);
    state.homePageID = QStringLiteral("1");
    state.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><div class=\"zund\">"
                                    "<div class=\"container\"><p>Home</p></div></div></div>");
    // The entry carries a path and a name only and is written straight into the project state, so
    // no file panel ever returned this file.
    state.projectAttachmentArray = archive::Value::array(std::vector<archive::Value>{archive::Value::dictionary(
        {{QStringLiteral("Path"), archive::Value::string(dir.filePath("elsewhere/named.js"))},
         {QStringLiteral("Name"), archive::Value::string(QStringLiteral("named.js"))}})});
    // The project folder lies beside "elsewhere", not above it, so all three attachment files are
    // outside the project.
    QDir().mkpath(dir.filePath("project"));
    const QString project = writeTestProject(dir.filePath("project/Own.zund"), state);
    ASSERT_FALSE(project.isEmpty());

    // The test keeps its own pointer to the panels so that it can look at the remaining answers
    // after installing them.
    auto panels = std::make_shared<AttachmentPanels>();
    // The order must match the clicks below: the project settings take lib.js, then the page
    // settings take user.css.
    panels->answers = {{dir.filePath("elsewhere/lib.js")}, {dir.filePath("elsewhere/user.css")}};
    FilePanels::install(panels);
    {
        ExportWindow w;
        ASSERT_TRUE(openAndWait(w.window, project));

        // Project Settings ▸ Attachments ▸ Add.
        attachmentRoadCommand(menucommand::openProjectSettings)->trigger();
        siteOptions *settings = siteWindows(w.window)->siteOptionsController();
        ASSERT_NE(settings, nullptr);
        // The settings may appear some time after the command was triggered, so the test waits
        // before it touches their controls.
        ASSERT_TRUE(waitUntil([&] { return settings->isVisible(); }));
        settings->setOptionTab(siteOptions::Attachments);
        auto *add = settings->findChild<QPushButton *>(QStringLiteral("addProjectAttachment"));
        ASSERT_NE(add, nullptr);
        QTest::mouseClick(add, Qt::LeftButton);
        // Two rows: named.js, which came with the project, and lib.js, just added.
        EXPECT_EQ(settings->attachmentTable()->rowCount(), 2);
        settings->accept();

        // Page ▸ Settings ▸ Page File Attachments ▸ +.
        w.pages().openPageOptions();
        auto *sheet = w.window.findChild<pageOptions *>();
        ASSERT_NE(sheet, nullptr);
        auto *plus = sheet->findChild<QPushButton *>(QStringLiteral("addPageAttachment"));
        ASSERT_NE(plus, nullptr);
        QTest::mouseClick(plus, Qt::LeftButton);
        sheet->closeWindow();
        // Only user.css counts here; lib.js and named.js belong to the project's own list.
        ASSERT_EQ(w.pages().state()->pageData.first()->pageAttachments().size(), 1);
        // An answer left over would mean that one of the two buttons never asked for a file.
        EXPECT_TRUE(panels->answers.isEmpty());

        // The export tool reads the project from disk, so the save has to be complete before the
        // tool runs.
        ASSERT_TRUE(saveAndWait(ProjectFiles::of(w.window.document())));
    }
    // The installed panels outlive the window's scope, so they are taken out here and later tests
    // in this process don't get them.
    FilePanels::install(nullptr);

    const QString out = dir.filePath("out");
    const ExportToolRun run = runExportTool(project, out);
    ASSERT_TRUE(run.finished);
    const QString &said = run.said;
    // Leaving out named.js is reported but is no failure: the exit code is still 0.
    ASSERT_EQ(run.exitCode, 0) << said.toStdString();
    // Comparing the contents shows that the chosen file itself arrived, not just a file of that
    // name. Scripts land in js/ and style sheets in css/.
    EXPECT_EQ(readTestFile(out + "/js/lib.js"), QByteArray("var chosenForTheSite = 1;")) << said.toStdString();
    EXPECT_EQ(readTestFile(out + "/css/user.css"), QByteArray(".chosen-for-the-page{color:red}")) << said.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out + "/js/named.js"));
    // The tool's output names the file left behind by its full path. The two chosen files are
    // searched for by bare name, so any mention of them, in whatever folder, fails the test.
    EXPECT_TRUE(said.contains(dir.filePath("elsewhere/named.js"))) << said.toStdString();
    EXPECT_FALSE(said.contains("lib.js")) << said.toStdString();
    EXPECT_FALSE(said.contains("user.css")) << said.toStdString();
    // The pages link both.
    const QString home = QString::fromUtf8(readTestFile(out + "/index.html"));
    // Home is the only page, so it has to link the project's script as well as its own style
    // sheet.
    EXPECT_TRUE(home.contains("js/lib.js")) << home.toStdString();
    EXPECT_TRUE(home.contains("css/user.css")) << home.toStdString();
}
