// Pictures drawn off-screen in the real window: a page the canvas does not
// show gets its thumbnail drawn with the project's class CSS while the canvas
// stays where the user is; a saved section's picture holds that section
// alone; a page template's picture holds its page; the theme screenshot hook
// answers with the home page, never with another tab's project.
#include "../../canvas/ui/canvastestsupport.h"
#include "../../inspector/ui/inspectorsite.h"

#include "app/document/projectfiles.h"
#include "app/menu/menucommands.h"
#include "app/menu/ui/mainmenu.h"
#include "canvas/scriptmessagedispatcher.h"
#include "pages/ui/pagenavigator.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/wirepreview.h"
#include "app/ui/wiresections.h"
#include "app/ui/wirethumbs.h"
#include "model/pageobj.h"
#include "model/project/projectstate.h"
#include "pages/pagetemplatesource.h"
#include "pages/pagehooks.h"
#include "pages/ui/pagetemplatesheet.h"
#include "app/document/wirepages.h"
#include "pages/pageoperations.h"
#include "platform/supportpaths.h"
#include "preview/previewhooks.h"
#include "preview/thumbs/ui/snapshotview.h"
#include "sections/sectiondocument.h"
#include "sections/sectionfile.h"
#include "sections/sectionpaths.h"
#include "sections/sectionsave.h"
#include "sections/ui/sectionwindows.h"
#include "support/scriptedprompter.h"
#include "previewsite.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSignalSpy>

#include <optional>

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Page 1: a green section above a tall blue one. Page 2: a band coloured
// only by a project class. A WordPress project's home page holds
// placeholders of the theme's data.
QString writeSnapshotProject(const QTemporaryDir &dir, const QString &cms)
{
    ProjectState state;
    state.projectID = QStringLiteral("SNAPSHOT");
    state.projectCMS = cms;
    state.homePageID = QStringLiteral("1");
    state.currentActivePage = QStringLiteral("1");
    state.pageData = {makePreviewPage(QStringLiteral("1"), QStringLiteral("Home")),
                      makePreviewPage(QStringLiteral("2"), QStringLiteral("Brand"))};
    state.customClassData = QStringLiteral(".brand-band{background-color:rgb(200, 0, 200);height:900px;}");
    const QString placeholder =
        cms == QLatin1String("wordpress") ? QStringLiteral("<h2 id=\"wp-title\">%WP_title%</h2>") : QString();
    state.zundData = QStringLiteral(
        "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\">"
        "<section class=\"zund green-hero\" style=\"background:rgb(0, 160, 0);height:300px\"><h1>Green</h1>%1"
        "</section>"
        "<section class=\"zund blue-band\" style=\"background:rgb(0, 0, 200);height:2000px\">Blue</section></div>"
        "<div class=\"page\" id=\"pc-2\" data-page-id=\"2\"><section class=\"zund brand-band\">Brand</section></div>")
                         .arg(placeholder);
    return writeInspectorProject(dir, QStringLiteral("snapshot.zund"), state);
}

// The share of sampled pixels near `colour`.
double shareOf(const QImage &picture, QColor colour)
{
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return 0;
    int near = 0, all = 0;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3) {
            const QColor c = image.pixelColor(x, y);
            ++all;
            if (qAbs(c.red() - colour.red()) < 30 && qAbs(c.green() - colour.green()) < 30
                && qAbs(c.blue() - colour.blue()) < 30)
                ++near;
        }
    return all ? double(near) / all : 0;
}

// The theme screenshot hook's answer; none when it never came.
std::optional<QImage> themeScreenshot()
{
    std::optional<QImage> answer;
    previewHooks().startCreateTemplateThumbnail([&](const QImage &image) { answer = image; });
    if (!waitUntil([&] { return answer.has_value(); }, 30000))
        return std::nullopt;
    return answer;
}

const QColor kGreen(0, 160, 0);
const QColor kBlue(0, 0, 200);
const QColor kMagenta(200, 0, 200);

struct SnapshotRoad : ::testing::Test
{
    QString cms = QStringLiteral("none");
    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    PreviewThumbnails *thumbs = nullptr;
    ProjectState *state = nullptr;

    void SetUp() override
    {
        QDir().mkpath(getZundRootPath(supportFolderPath()));
        path = writeSnapshotProject(dir, cms);
        ASSERT_NE(openInspectorWindow(window, prompter, path), nullptr);
        PreviewController *preview = PreviewController::of(window);
        ASSERT_NE(preview, nullptr);
        thumbs = preview->thumbnails();
        ASSERT_NE(thumbs, nullptr);
        state = window.projectTabs().projectState(window.document().activeOpenProjectID());
        ASSERT_NE(state, nullptr);
        ASSERT_TRUE(waitUntil([&] { return !thumbs->busy(); }, 30000));
    }
    void TearDown() override
    {
        QDir(getZundRootPath(supportFolderPath())).removeRecursively();
        QDir(supportFolderPath() + QStringLiteral("/templates")).removeRecursively();
    }
};

struct WordpressSnapshotRoad : SnapshotRoad
{
    WordpressSnapshotRoad() { cms = QStringLiteral("wordpress"); }
};

} // namespace

TEST_F(SnapshotRoad, aPageTheCanvasDoesNotShowIsDrawnOffScreenWithTheProjectsClasses)
{
    for (const pageObjPtr &page : state->pageData)
        page->setThumbData({});
    QStringList shownWhileStored;
    QObject::connect(thumbs, &PreviewThumbnails::thumbnailStored,
                     [&](const QString &) { shownWhileStored << pageHooks().activePageID(); });
    evaluateNow(*window.WKwebCanvas(), "window.webkit.messageHandlers.oldProjPageThumbs.postMessage(null); 1");
    ASSERT_TRUE(waitUntil([&] { return !state->pageData.at(1)->thumbData().isEmpty(); }, 30000));
    // The canvas never left the page the user is on.
    EXPECT_EQ(shownWhileStored, QStringList(shownWhileStored.size(), QStringLiteral("1")));
    const QImage brand = QImage::fromData(state->pageData.at(1)->thumbData());
    EXPECT_EQ(brand.size(), QSize(360, 220));
    EXPECT_GT(shareOf(brand, kMagenta), 0.8) << "the class colours the band";
    const QImage home = QImage::fromData(state->pageData.at(0)->thumbData());
    EXPECT_GT(shareOf(home, kGreen), 0.2);
    EXPECT_LT(shareOf(home, kMagenta), 0.01);
}

TEST_F(SnapshotRoad, aSavedSectionsPictureHoldsThatSectionAlone)
{
    SectionWindows *windows = sectionWindows(window);
    ASSERT_NE(windows, nullptr);
    windows->sheetAnswer = [](const SaveSheetRequest &request) {
        zundSaveOptions options;
        options.name = QStringLiteral("Green Hero");
        options.categorie = QStringLiteral("hero");
        options.classes = request.zundSectionClassList;
        return std::optional<zundSaveOptions>(options);
    };
    window.WKwebCanvas()->executeJS(
        QStringLiteral("Zunds.selection.select(document.querySelector('#pc-1 .green-hero'));"));
    ASSERT_TRUE(waitUntil([&] {
        const auto *p = window.document().project(window.document().activeOpenProjectID());
        return p && p->selection.value(QStringLiteral("type")).toString() == QLatin1String("Zund");
    }));
    documentSections(window)->saver().addZundToLocalZundLibrary();
    const QString data = getZundRootPath(supportFolderPath()) + QStringLiteral("/Green Hero/data.znd");
    ASSERT_TRUE(waitUntil([&] { return QFile::exists(data); }, 30000));
    const std::optional<archive::Value> stored = readSectionFile(data);
    ASSERT_TRUE(stored);
    for (const char *key : {"thumb", "previewImg"}) {
        const QImage picture = QImage::fromData(storedImageData(*stored, QString::fromLatin1(key)));
        ASSERT_FALSE(picture.isNull()) << key;
        EXPECT_GT(shareOf(picture, kGreen), 0.1) << key;
        // The blue section right below it is not in the picture.
        EXPECT_LT(shareOf(picture, kBlue), 0.01) << key;
    }
}

TEST_F(SnapshotRoad, aPageTemplatesPictureAndTheThemeScreenshotShowTheirPage)
{
    PageOperations &pages = documentPageOperations(window.document());
    pages.setActiveProjPage(QStringLiteral("2"));
    pages.createPageTemplate(0);
    pageTemplateOptionsSheet *options = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (options = window.findChild<pageTemplateOptionsSheet *>()) != nullptr; }));
    options->accept();
    ASSERT_TRUE(waitUntil([&] { return !pageTemplateSource().pageTemplates().isEmpty(); }, 30000));
    const QImage picture = QImage::fromData(pageTemplateSource().pageTemplates().first().thumb);
    ASSERT_FALSE(picture.isNull());
    EXPECT_GT(shareOf(picture, kMagenta), 0.3);

    // The CMS theme's screenshot: the home page, whichever page is shown.
    const std::optional<QImage> drawn = themeScreenshot();
    ASSERT_TRUE(drawn);
    const QImage screenshot = *drawn;
    EXPECT_EQ(screenshot.width(), SnapshotView::kViewSize.width());
    EXPECT_GT(shareOf(screenshot, kGreen), 0.1);
    EXPECT_LT(shareOf(screenshot, kMagenta), 0.01);
}

// A picture asked for by one project is never drawn from another: the
// captures waiting when the user switches tabs get no picture, and the
// project now shown gets its own.
TEST_F(SnapshotRoad, aCaptureWaitingWhenTheTabChangesIsNotDrawnFromTheOtherProject)
{
    const QString projectA = window.document().activeOpenProjectID();
    ProjectState other;
    other.projectID = QStringLiteral("SNAPSHOT-RED");
    other.homePageID = QStringLiteral("1");
    other.currentActivePage = QStringLiteral("1");
    other.pageData = {makePreviewPage(QStringLiteral("1"), QStringLiteral("Home"))};
    other.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\">"
                                    "<section class=\"zund red-hero\" style=\"background:rgb(220, 0, 0);"
                                    "height:2000px\">Red</section></div>");
    ASSERT_TRUE(openAndWait(window, writeInspectorProject(dir, QStringLiteral("red.zund"), other)));
    const QString projectB = window.document().activeOpenProjectID();
    ASSERT_NE(projectA, projectB);
    window.projectTabs().tabBar().selectTabAtIndex(0);
    ASSERT_EQ(window.document().activeOpenProjectID(), projectA);
    ASSERT_TRUE(waitUntil([&] { return !thumbs->busy(); }, 30000));

    // Two theme screenshots for the green project: the first is asked of its
    // canvas, the second waits; then the red project's tab is chosen.
    QList<QImage> answers;
    for (int i = 0; i < 2; ++i)
        previewHooks().startCreateTemplateThumbnail([&](const QImage &image) { answers << image; });
    window.projectTabs().tabBar().selectTabAtIndex(1);
    ASSERT_EQ(window.document().activeOpenProjectID(), projectB);
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }, 30000));
    const QColor red(220, 0, 0);
    for (const QImage &answer : answers)
        EXPECT_TRUE(answer.isNull()) << "red share " << shareOf(answer, red) << ", green share "
                                     << shareOf(answer, kGreen);

    // The project shown now gets its own picture.
    const std::optional<QImage> own = themeScreenshot();
    ASSERT_TRUE(own);
    EXPECT_GT(shareOf(*own, red), 0.1);
    EXPECT_LT(shareOf(*own, kGreen), 0.01);
}

// A WordPress project's page thumbnail shows its placeholders as sample
// content; the canvas's page and the saved project keep the placeholders.
TEST_F(WordpressSnapshotRoad, aPageThumbnailShowsSampleContentAndThePageKeepsItsPlaceholders)
{
    state->pageData.at(0)->setThumbData({});
    state->pageData.at(1)->setThumbData(QByteArrayLiteral("kept"));
    evaluateNow(*window.WKwebCanvas(), "window.webkit.messageHandlers.oldProjPageThumbs.postMessage(null); 1");
    ASSERT_TRUE(waitUntil([&] { return !state->pageData.at(0)->thumbData().isEmpty() && !thumbs->busy(); }, 30000));
    auto *snapshot = qobject_cast<WebCanvasView *>(thumbs->snapshotView()->view());
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(evaluateNow(*snapshot, "document.getElementById('wp-title').textContent").toString(),
              QStringLiteral("Post Title"));
    EXPECT_EQ(evaluateNow(*window.WKwebCanvas(), "document.getElementById('wp-title').textContent").toString(),
              QStringLiteral("%WP_title%"));

    // The save draws the page's picture again before it writes.
    window.document().setProjectStateUnsaved();
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    ProjectState saved;
    ASSERT_TRUE(readTestProject(path, saved));
    EXPECT_TRUE(saved.zundData.contains(QStringLiteral("%WP_title%"))) << saved.zundData.toStdString();
    EXPECT_FALSE(saved.zundData.contains(QStringLiteral("Post Title")));
}

// The active page's picture is redrawn after an edit while the page navigator
// shows it, not while another pane holds the sidebar.
TEST_F(SnapshotRoad, theActivePagesThumbnailFollowsEditsOnlyWhileThePageNavigatorShows)
{
    auto choose = [&](const char *command) {
        MainMenu::current()->validateMenuItems();
        QAction *item = MainMenu::current()->actionForCommand(QString::fromLatin1(command));
        ASSERT_TRUE(item && item->isEnabled()) << command;
        item->trigger();
    };
    auto *navigator = window.findChild<pageNavigator *>();
    ASSERT_NE(navigator, nullptr);
    ScriptMessageDispatcher &dispatcher = window.document().dispatcher();
    QSignalSpy stored(thumbs, &PreviewThumbnails::thumbnailStored);

    choose(menucommand::toggleLayerTree);
    ASSERT_FALSE(navigator->isVisible());
    window.document().setProjectStateUnsaved();
    dispatcher.call(QStringLiteral("refreshPageThumbIfPageActive"), {}, window.document().activeCanvasTarget());
    EXPECT_FALSE(thumbs->busy());

    choose(menucommand::togglePageNavigator);
    ASSERT_TRUE(navigator->isVisible());
    dispatcher.call(QStringLiteral("refreshPageThumbIfPageActive"), {}, window.document().activeCanvasTarget());
    EXPECT_TRUE(thumbs->busy());
    ASSERT_TRUE(waitUntil([&] { return !stored.isEmpty(); }, 30000));
    EXPECT_EQ(stored.first().at(0).toString(), QStringLiteral("1"));
}
