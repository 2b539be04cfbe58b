// File ▸ Export of a WordPress project on the real window: a theme without
// the project's picture gets a screenshot drawn from the canvas, and its
// comments thread is WordPress's address of the page.
#include "../../export/ui/exportwindow.h"

#include "app/ui/wireexport.h"

#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

TEST(WordpressScreenshot, AThemeWithoutAPictureGetsOneDrawnFromTheCanvas)
{
    ExportWindow w;
    ASSERT_TRUE(w.newProject());
    ProjectState &state = *w.pages().state();
    state.projectCMS = QStringLiteral("wordpress");
    state.themeThumbImage.clear();
    w.append(state.homePageID, QStringLiteral("<section class=\"container\"><h1>Theme home</h1></section>"));

    ExportController *exporter = ExportController::of(w.window);
    ASSERT_TRUE(exporter);
    QTemporaryDir out;
    const QString folder = out.filePath(QStringLiteral("theme"));
    exporter->setLocationChooser([&](const QString &) { return std::optional<QString>(folder); });
    exporter->setSheetRunner([](const ExportSettings &current) { return std::optional<ExportSettings>(current); });
    QSignalSpy finished(exporter, &ExportController::exportFinished);
    exporter->exportProject();
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 90000));
    ASSERT_TRUE(finished.first().at(0).toBool());
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/index.php")));
    const QImage shot(folder + QStringLiteral("/screenshot.png"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(1200, 900));
}
