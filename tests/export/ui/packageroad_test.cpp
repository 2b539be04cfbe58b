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
    // A default export folder is for sites: the package's place is still asked.
    state.defaultExportPath = dir.filePath(QStringLiteral("sites"));
    ASSERT_TRUE(QDir().mkpath(state.defaultExportPath));
    const QString path = writeTestProject(dir.filePath(QStringLiteral("site.zund")), state);
    ASSERT_FALSE(path.isEmpty());

    ExportWindow w;
    ASSERT_TRUE(openAndWait(w.window, path));
    ExportController *exporter = ExportController::of(w.window);
    ASSERT_TRUE(exporter);
    const QString package = dir.filePath(QStringLiteral("Package"));
    QStringList proposed;
    exporter->setLocationChooser([&](const QString &suggested) {
        proposed << suggested;
        return std::optional<QString>(package);
    });
    MainMenu::current()->validateMenuItems();
    QAction *command =
        MainMenu::current()->actionForCommand(QString::fromLatin1(menucommand::generatePackage));
    ASSERT_TRUE(command && command->isEnabled());
    command->trigger();
    ASSERT_TRUE(waitUntil([&] { return !w.prompter.shown.isEmpty(); }, 20000));
    EXPECT_TRUE(w.prompter.shown.last().message == packageSuccessMessage());
    EXPECT_TRUE(QFileInfo::exists(package + QStringLiteral("/assets/sun.png")));
    EXPECT_TRUE(QFileInfo::exists(package + QStringLiteral("/site.zund")));
    EXPECT_EQ(proposed.size(), 1);
    EXPECT_TRUE(QDir(state.defaultExportPath).isEmpty()) << "nothing went to the sites' folder";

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
