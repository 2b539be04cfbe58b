// Files handed to the program from outside (the command line, a second start,
// a double-click in the file manager) all arrive through the delegate's
// openFiles: with only the start window up, a package installs and an
// interaction asks for a project first; with a project among them, the
// project opens and the other files follow in the document window.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/delegate/appdelegate.h"
#include "app/delegate/ui/startwindow.h"
#include "app/delegate/ui/widgetdelegatewindows.h"
#include "app/ui/filemenu.h"
#include "app/ui/wireextensions.h"
#include "components/packages/extensioninstaller.h"
#include "platform/preferences.h"
#include "support/scriptedprompter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Acts on the next file dialog once it is up (it runs its own modal loop).
void whenFileDialogShows(std::function<void(QFileDialog *)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act = std::move(act)] {
        if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            act(dialog);
        }
    });
    timer->start();
}

struct HandedFiles : ::testing::Test
{
    QTemporaryDir dir;
    Preferences prefs{dir.filePath(QStringLiteral("Zunds.conf"))};
    ScriptedPrompter prompter;
    std::unique_ptr<AppDelegate> delegate;
    std::unique_ptr<WidgetDelegateWindows> windows;
    Prompter *installerPrompter = nullptr;

    void SetUp() override
    {
        prefs.setBool(QStringLiteral("termsConditionsAgreeV8"), true);
        prefs.setBool(QStringLiteral("ZundsAlreadyBeenLaunched"), true);
        prefs.setBool(QStringLiteral("useMCPServer"), false);
        delegate = std::make_unique<AppDelegate>(prefs);
        windows = std::make_unique<WidgetDelegateWindows>(*delegate);
        delegate->setWindows(windows.get());
        delegate->setPrompter(&prompter);
        installerPrompter = programExtensionInstaller().prompter();
        programExtensionInstaller().setPrompter(&prompter);
        connectDelegateToDocumentWindow(*delegate);
        delegate->applicationDidFinishLaunching();
        ASSERT_NE(windows->startWindow(), nullptr);
        ASSERT_TRUE(windows->startWindow()->isVisible());
    }
    void TearDown() override
    {
        programExtensionInstaller().setPrompter(installerPrompter);
        delete mainAppWindow::currentDocumentWindow();
    }
    // A file the installer cannot read as a package: it says so, naming it.
    QString junkFile(const QString &name)
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("not a zip");
        return path;
    }
    QPushButton *openButton() const
    {
        return windows->startWindow()->findChild<QPushButton *>(QStringLiteral("openDocButton"));
    }
    // The start window's Open, then `names` typed into the file dialog (in
    // this test's folder, under `filter` when given) and Return.
    void openFromTheStartWindow(const QString &names, const QString &filter = {})
    {
        whenFileDialogShows([this, names, filter](QFileDialog *dialog) {
            dialog->setDirectory(dir.path());
            if (!filter.isEmpty())
                dialog->selectNameFilter(filter);
            QLineEdit *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name) {
                ADD_FAILURE() << "the file dialog has no name field";
                dialog->reject();
                return;
            }
            name->setText(names);
            QTest::keyClick(name, Qt::Key_Return);
        });
        openButton()->click();
    }
    bool shownMentioning(const QString &text) const
    {
        return std::any_of(prompter.shown.cbegin(), prompter.shown.cend(),
                           [&](const ScriptedPrompter::Shown &s) { return s.message.contains(text); });
    }
};

TEST_F(HandedFiles, WithOnlyTheStartWindowPackagesInstallAndAnInteractionAsksForAProject)
{
    delegate->openFiles({junkFile(QStringLiteral("Wave.zundsinteraction")), junkFile(QStringLiteral("Thing.zex"))});
    ASSERT_TRUE(waitUntil([&] { return prompter.shown.size() >= 2; }));
    EXPECT_EQ(prompter.shown.at(0).title, QStringLiteral("Open a Project"));
    EXPECT_EQ(prompter.shown.at(0).message,
              QStringLiteral("You need to open a project before you can add this custom interaction."));
    EXPECT_TRUE(prompter.shown.at(1).message.contains(QStringLiteral("Thing.zex"))) << prompter.shown.at(1).message.toStdString();
    EXPECT_TRUE(delegate->waitingFileArray().isEmpty());
    EXPECT_EQ(mainAppWindow::currentDocumentWindow(), nullptr);
    EXPECT_TRUE(windows->startWindow()->isVisible());
}

TEST_F(HandedFiles, APackageGivenWithAProjectFollowsItInTheDocumentWindow)
{
    const QString project = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Harbour.zund"));
    delegate->openFiles({junkFile(QStringLiteral("Later.zex")), project});
    ASSERT_TRUE(waitUntil([&] { return mainAppWindow::currentDocumentWindow() != nullptr; }));
    mainAppWindow *window = mainAppWindow::currentDocumentWindow();
    ASSERT_TRUE(waitUntil([&] { return shownMentioning(QStringLiteral("Later.zex")); }, 30000));
    EXPECT_EQ(window->document().openProjectDataArray().size(), 1);
    EXPECT_FALSE(windows->startWindow()->isVisible());
    EXPECT_TRUE(delegate->waitingFileArray().isEmpty());

    // A second start with a package while the project is open: the same road.
    delegate->openFiles({junkFile(QStringLiteral("Again.zex"))});
    EXPECT_TRUE(waitUntil([&] { return shownMentioning(QStringLiteral("Again.zex")); }));
    EXPECT_EQ(window->document().openProjectDataArray().size(), 1);
}

// Open from the start window: a cancelled panel brings the start window back;
// the projects chosen together all open in the document window.
TEST_F(HandedFiles, OpenFromTheStartWindowComesBackWhenCancelledAndOpensEveryChosenProject)
{
    ASSERT_NE(openButton(), nullptr);
    QString title;
    whenFileDialogShows([&](QFileDialog *dialog) {
        title = dialog->windowTitle();
        dialog->reject();
    });
    openButton()->click();
    EXPECT_EQ(title, QStringLiteral("Open Project"));
    EXPECT_TRUE(windows->startWindow()->isVisible());
    EXPECT_EQ(mainAppWindow::currentDocumentWindow(), nullptr);

    copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Alpha.zund"));
    copyArchiveFixture(dir, QStringLiteral("partial.zund"), QStringLiteral("Beta.zund"));
    openFromTheStartWindow(QStringLiteral("\"Alpha.zund\" \"Beta.zund\""));
    ASSERT_TRUE(waitUntil(
        [&] {
            mainAppWindow *window = mainAppWindow::currentDocumentWindow();
            return window && window->document().openProjectDataArray().size() == 2;
        },
        30000));
    EXPECT_FALSE(windows->startWindow()->isVisible());
}

// A package chosen in Open from the start window installs over the start
// window, as one handed over by the file manager does: no empty document
// window comes up.
TEST_F(HandedFiles, APackageChosenInOpenInstallsOverTheStartWindow)
{
    junkFile(QStringLiteral("Thing.zex"));
    openFromTheStartWindow(QStringLiteral("Thing.zex"), QStringLiteral("Zund packages (*.zex)"));
    EXPECT_TRUE(waitUntil([&] { return shownMentioning(QStringLiteral("Thing.zex")); }));
    EXPECT_EQ(mainAppWindow::currentDocumentWindow(), nullptr);
    EXPECT_TRUE(windows->startWindow()->isVisible());
}

} // namespace
