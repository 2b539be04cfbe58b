// The task bar's picture of the program follows its work: a save, a failed
// save and an export, each started the way the user starts it.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/document/projectfiles.h"
#include "app/menu/ui/mainmenu.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wireexport.h"
#include "export/exportsettings.h"
#include "platform/docktile.h"
#include "support/scriptedprompter.h"

#include <QAction>
#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

QImage shownIcon()
{
    return QGuiApplication::windowIcon().pixmap(64, 64).toImage().convertToFormat(QImage::Format_ARGB32);
}

// The states the tile went through until it came back to "normal".
QStringList statesUntilNormal(QSignalSpy &spy, int ms = 30000)
{
    waitUntil([&] { return !spy.isEmpty() && spy.last().at(0).toString() == QLatin1String("normal"); }, ms);
    QStringList states;
    for (const QList<QVariant> &signal : spy)
        states << signal.at(0).toString();
    return states;
}

} // namespace

TEST(DockTile, EachStateShowsItsOwnBadgeOverTheProgramIcon)
{
    const QImage normal = DockTile::iconForState(QStringLiteral("normal")).pixmap(64, 64).toImage();
    EXPECT_EQ(DockTile::iconForState(QStringLiteral("no-such-state")).pixmap(64, 64).toImage(), normal);
    QList<QImage> seen{normal};
    for (const char *state : {"working", "cross", "tick", "export", "play", "download"}) {
        const QImage image = DockTile::iconForState(QLatin1String(state)).pixmap(64, 64).toImage();
        EXPECT_FALSE(seen.contains(image)) << state;
        seen << image;
    }
}

TEST(DockTile, SaveAndExportShowTheirStatesAndComeBackToTheProgramIcon)
{
    QTemporaryDir dir;
    const QString path = copyArchiveFixture(dir, QStringLiteral("full.zund"), QStringLiteral("Tile.zund"));
    ASSERT_FALSE(path.isEmpty());
    ScriptedPrompter prompter;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(openAndWait(window, path));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    DockTile &tile = DockTile::instance();
    tile.setDockIconState(QStringLiteral("normal"));
    const QImage normal = shownIcon();

    const auto edit = [&] {
        window.WKwebCanvas()->executeJS(QStringLiteral("$('#doc-root .active-page p').text('Tile');"
                                                       "window.webkit.messageHandlers.document.postMessage('change');"));
        return waitUntil([&] { return !window.document().changesSaved(); });
    };

    // Ctrl+S: working while the canvas hands over the project, a tick once
    // it is written, the program's own icon a second later.
    {
        ASSERT_TRUE(edit());
        QSignalSpy states(&tile, &DockTile::stateChanged);
        QImage whileWorking;
        QObject::connect(&tile, &DockTile::stateChanged, &window, [&](const QString &state) {
            if (state == QLatin1String("working"))
                whileWorking = shownIcon();
        });
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(statesUntilNormal(states), (QStringList{"working", "tick", "normal"}));
        EXPECT_NE(whileWorking, normal);
        EXPECT_EQ(shownIcon(), normal);
        EXPECT_TRUE(window.document().changesSaved());
        QObject::disconnect(&tile, &DockTile::stateChanged, &window, nullptr);
    }

    // The file gone under the project: the save fails, the tile shows the
    // cross while the user is told, then the program's own icon.
    {
        ASSERT_TRUE(edit());
        ASSERT_TRUE(QFile::remove(path));
        QSignalSpy states(&tile, &DockTile::stateChanged);
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        EXPECT_EQ(statesUntilNormal(states), (QStringList{"working", "cross", "normal"}));
        EXPECT_FALSE(prompter.shown.isEmpty());
    }

    // File ▸ Export: the export state while the site is written, then a tick
    // and back.
    {
        ExportController *exporter = ExportController::of(window);
        ASSERT_TRUE(exporter);
        const QString folder = dir.filePath(QStringLiteral("Site"));
        exporter->setLocationChooser([&](const QString &) { return std::optional<QString>(folder); });
        exporter->setSheetRunner([](const ExportSettings &current) { return std::optional<ExportSettings>(current); });
        QSignalSpy finished(exporter, &ExportController::exportFinished);
        QSignalSpy states(&tile, &DockTile::stateChanged);
        MainMenu *menu = MainMenu::current();
        ASSERT_NE(menu, nullptr);
        menu->validateMenuItems();
        QAction *exportAction = menu->actionForCommand(QStringLiteral("exportProject"));
        ASSERT_TRUE(exportAction && exportAction->isEnabled());
        exportAction->trigger();
        ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 60000));
        EXPECT_TRUE(finished.first().at(0).toBool());
        EXPECT_EQ(statesUntilNormal(states), (QStringList{"export", "tick", "normal"}));
        EXPECT_EQ(shownIcon(), normal);
    }
}
