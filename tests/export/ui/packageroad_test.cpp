// File ▸ Export ▸ Generate Package with the real window, engine and editor
// page: the page lists the pictures its pages show, and the package holds
// them beside a copy of the project that counts them as missing.
#include "exportwindow.h"

#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/ui/wireexport.h"
#include "model/package/projectpackage.h"
#include "support/testprojects.h"

#include <QAction>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// The File ▸ Export ▸ Generate Package item of the window's menu, checked.
QAction *generatePackageItem()
{
    MainMenu::current()->validateMenuItems();
    QAction *command =
        MainMenu::current()->actionForCommand(QString::fromLatin1(menucommand::generatePackage));
    return command && command->isEnabled() ? command : nullptr;
}

// `state` written as `dir`/site.zund and opened in the window: its exporter,
// or null when that failed.
ExportController *openSite(ExportWindow &w, const QTemporaryDir &dir, const ProjectState &state)
{
    const QString path = writeTestProject(dir.filePath(QStringLiteral("site.zund")), state);
    if (path.isEmpty() || !openAndWait(w.window, path))
        return nullptr;
    return ExportController::of(w.window);
}

} // namespace

TEST(PackageRoad, generatePackageFromTheMenuCopiesThePicturesThePagesShow)
{
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("pictures/sun.png"));
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("pictures"))));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::yellow);
    ASSERT_TRUE(image.save(picture));
    ProjectState state;
    state.projectID = QStringLiteral("PACKFIX1");
    state.zundData =
        QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><section class=\"zund\">"
                       "<div class=\"container\"><img src=\"%1\"></div></section></div>")
            .arg(picture);
    ExportWindow w;
    ExportController *exporter = openSite(w, dir, state);
    ASSERT_TRUE(exporter);
    const QString package = dir.filePath(QStringLiteral("Package"));
    exporter->setLocationChooser([&](const QString &) { return std::optional<QString>(package); });
    QAction *command = generatePackageItem();
    ASSERT_NE(command, nullptr);
    command->trigger();
    ASSERT_TRUE(waitUntil([&] { return !w.prompter.shown.isEmpty(); }, 20000));
    EXPECT_TRUE(w.prompter.shown.last().message == packageSuccessMessage());
    EXPECT_TRUE(QFileInfo::exists(package + QStringLiteral("/assets/sun.png")));
    EXPECT_TRUE(QFileInfo::exists(package + QStringLiteral("/site.zund")));

    // With unsaved changes nothing is asked and nothing written.
    w.window.document().setProjectStateUnsaved();
    w.prompter.shown.clear();
    QDir(package).removeRecursively();
    bool asked = false;
    exporter->setLocationChooser([&](const QString &) {
        asked = true;
        return std::optional<QString>(package);
    });
    command->trigger();
    ASSERT_TRUE(waitUntil([&] { return !w.prompter.shown.isEmpty(); }, 20000));
    EXPECT_TRUE(w.prompter.shown.last().message == packageUnsavedMessage());
    EXPECT_FALSE(asked);
    EXPECT_FALSE(QFileInfo::exists(package));
}

TEST(PackageRoad, aPackageAsksForItsPlaceEvenWithADefaultExportLocation)
{
    QTemporaryDir dir;
    const QString exports = dir.filePath(QStringLiteral("exports"));
    ASSERT_TRUE(QDir().mkpath(exports));
    ProjectState state;
    state.projectID = QStringLiteral("PACKFIX2");
    state.defaultExportPath = exports;
    ExportWindow w;
    ExportController *exporter = openSite(w, dir, state);
    ASSERT_TRUE(exporter);
    const QString package = dir.filePath(QStringLiteral("Chosen"));
    QStringList suggested;
    exporter->setLocationChooser([&](const QString &name) {
        suggested << name;
        return std::optional<QString>(package);
    });
    QAction *command = generatePackageItem();
    ASSERT_NE(command, nullptr);
    command->trigger();
    ASSERT_TRUE(waitUntil([&] { return !w.prompter.shown.isEmpty(); }, 20000));
    EXPECT_TRUE(w.prompter.shown.last().message == packageSuccessMessage());
    // The panel was shown with the project's name, and the package went where the user said.
    ASSERT_EQ(suggested.size(), 1);
    EXPECT_EQ(QFileInfo(suggested.first()).fileName(), QStringLiteral("site"));
    EXPECT_TRUE(QFileInfo::exists(package + QStringLiteral("/site.zund")));
    // The export location stays the export's own.
    EXPECT_TRUE(QDir(exports).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}
