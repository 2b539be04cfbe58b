// File ▸ Export of a WordPress project on the real window: a theme without
// the project's picture gets a screenshot of the home page, drawn off screen
// with its placeholders as sample content, whichever page the user is on;
// when no picture can be drawn the theme is still written and the user told.
#include "../../export/ui/exportwindow.h"

#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "app/ui/wireexport.h"
#include "app/ui/wirepreview.h"
#include "app/ui/wirethumbs.h"
#include "preview/thumbs/ui/snapshotview.h"

#include <QAction>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// The share of sampled pixels near `colour`.
double shareOf(const QImage &picture, QColor colour)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    int near = 0, all = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) {
            const QColor c = image.pixelColor(x, y);
            ++all;
            if (qAbs(c.red() - colour.red()) < 30 && qAbs(c.green() - colour.green()) < 30 &&
                qAbs(c.blue() - colour.blue()) < 30)
                ++near;
        }
    return all ? double(near) / all : 0;
}

const QColor kGreen(0, 160, 0);
const QColor kMagenta(200, 0, 200);

// A WordPress project whose green home page holds a placeholder; the user
// sits on a magenta second page.
struct WordpressScreenshot : ::testing::Test
{
    ExportWindow w;
    QTemporaryDir out;
    QString folder;
    QString other;
    ExportController *exporter = nullptr;

    void SetUp() override
    {
        ASSERT_TRUE(w.newProject());
        ProjectState &state = *w.pages().state();
        state.projectCMS = QStringLiteral("wordpress");
        state.themeThumbImage.clear();
        w.append(state.homePageID,
                 QStringLiteral("<section class=\"zund\" style=\"background:rgb(0, 160, 0);height:1200px\">"
                                "<h1 id=\"wp-title\">%WP_title%</h1></section>"));
        other = w.addPage(QStringLiteral("Other"));
        ASSERT_FALSE(other.isEmpty());
        w.append(other,
                 QStringLiteral("<section class=\"zund\" style=\"background:rgb(200, 0, 200);height:1200px\">"
                                "Other</section>"));
        w.pages().setActiveProjPage(other);
        ASSERT_TRUE(waitUntil([&] {
            return evaluateNow(w.canvas(),
                               QStringLiteral("$('#doc-root .page.active-page').attr('data-page-id')"))
                       .toString() == other;
        }));
        exporter = ExportController::of(w.window);
        ASSERT_TRUE(exporter);
        folder = out.filePath(QStringLiteral("theme"));
        exporter->setLocationChooser([this](const QString &) { return std::optional<QString>(folder); });
        exporter->setSheetRunner(
            [](const ExportSettings &current) { return std::optional<ExportSettings>(current); });
    }

    // File ▸ Export ▸ Export Project; whether the export reported success.
    bool exportFromTheMenu()
    {
        // The page pictures the set-up asked for are done first: the theme's
        // is then the snapshot view's last picture.
        PreviewThumbnails *thumbs = PreviewController::of(w.window)->thumbnails();
        if (!waitUntil([&] { return !thumbs->busy(); }, 30000))
            return false;
        QSignalSpy finished(exporter, &ExportController::exportFinished);
        MainMenu::current()->validateMenuItems();
        QAction *item =
            MainMenu::current()->actionForCommand(QString::fromLatin1(menucommand::exportProject));
        if (!item || !item->isEnabled())
            return false;
        item->trigger();
        return waitUntil([&] { return !finished.isEmpty(); }, 90000) && finished.first().at(0).toBool();
    }
};

} // namespace

TEST_F(WordpressScreenshot, AThemeWithoutAPictureGetsItsHomePageDrawnOffScreen)
{
    ASSERT_TRUE(exportFromTheMenu());
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/index.php")));
    const QImage shot(folder + QStringLiteral("/screenshot.png"));
    ASSERT_FALSE(shot.isNull());
    EXPECT_EQ(shot.size(), QSize(1200, 900));
    EXPECT_GT(shareOf(shot, kGreen), 0.5) << "the home page";
    EXPECT_LT(shareOf(shot, kMagenta), 0.01) << "not the page the user is on";

    // The picture's page showed the sample title; the user's canvas stays on
    // its page, and the home page keeps its placeholder.
    PreviewThumbnails *thumbs = PreviewController::of(w.window)->thumbnails();
    auto *snapshot = qobject_cast<WebCanvasView *>(thumbs->snapshotView()->view());
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(evaluateNow(*snapshot, "document.getElementById('wp-title').textContent").toString(),
              QStringLiteral("Post Title"));
    EXPECT_EQ(evaluateNow(w.canvas(), "document.getElementById('wp-title').textContent").toString(),
              QStringLiteral("%WP_title%"));
    EXPECT_EQ(evaluateNow(w.canvas(), "$('#doc-root .page.active-page').attr('data-page-id')").toString(),
              other);
    EXPECT_TRUE(w.prompter.shown.isEmpty());
}

TEST_F(WordpressScreenshot, WithoutAPictureTheThemeIsStillWrittenAndTheUserTold)
{
    // The snapshot page gets no time to draw.
    PreviewController::of(w.window)->thumbnails()->snapshotView()->setTimeoutMs(1);
    ASSERT_TRUE(exportFromTheMenu());
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/index.php")));
    EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/screenshot.png")));
    ASSERT_EQ(w.prompter.shown.size(), 1);
    EXPECT_EQ(w.prompter.shown.first().title, QStringLiteral("The site was exported with warnings"));
    EXPECT_TRUE(w.prompter.shown.first().message.contains(QStringLiteral("screenshot could not be drawn")))
        << w.prompter.shown.first().message.toStdString();
}
