// The open section bar drawn on the document window (run again under an X
// server): the picture is not blank.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/delegate/shippedsets.h"
#include "app/ui/wiresections.h"
#include "model/project/projectwriter.h"
#include "assets/assetrecords.h"
#include "platform/supportpaths.h"
#include "sections/sectiondocument.h"
#include "sections/sectionpaths.h"
#include "sections/ui/sectionwindows.h"
#include "sections/ui/zundbarview.h"

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

// Builds a one-page project on disk, opens it in a real main window and clicks the page's add
// button so that the section panel opens. The shipped sections are copied into the core folder
// before the window exists, so the bar has tiles to show. Both the panel and the whole window are
// grabbed only after the first tile has its picture and has finished fading in.
TEST(SectionBarScreenshot, TheOpenBarIsDrawn)
{
    const QString core = getCoreZundRootPath(supportFolderPath());
    QDir(core).removeRecursively();
    ASSERT_TRUE(copyFolderRecursively(resourceRootPath() + QStringLiteral("/zunds"), core));
    QTemporaryDir dir;
    ProjectState state;
    prepareNewProjectAssets(state);
    state.pageData = {pageObj::create()};
    CanvasSaveParts parts = canvasPartsFromState(state);
    parts.zundData = QStringLiteral("<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><div class=\"zund\"><p>x</p></div></div>");
    parts.mobAutoLayout = QStringLiteral("false");
    const QString project = dir.filePath(QStringLiteral("Site.zund"));
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(writeProjectArchive(state, parts));
    // Closing flushes the archive to disk, which has to happen before the window opens it by path.
    file.close();

    mainAppWindow window;
    window.resize(1300, 900);
    window.show();
    ASSERT_TRUE(openAndWait(window, project));
    SectionWindows *windows = sectionWindows(window);
    window.WKwebCanvas()->executeJS(QStringLiteral("document.querySelector('.zunds-add-zund').click();"));
    ASSERT_TRUE(waitUntil([&] { return windows->zundPanel()->isVisible(); }));
    // This has to stop the test on failure, because the waits below call first(), which needs a
    // non-empty list.
    ASSERT_FALSE(windows->zundBar()->grid()->tiles().isEmpty());
    // The tiles draw their pictures as they fade in.
    EXPECT_TRUE(waitUntil([&] { return windows->zundBar()->grid()->tiles().first()->thumbDecoded(); }, 10000));
    // While the effect is still set the tile is part-way through its fade, and the grab would
    // catch it half transparent.
    ASSERT_TRUE(waitUntil([&] { return windows->zundBar()->grid()->tiles().first()->graphicsEffect() == nullptr; },
                          10000));
    const QImage shot = windows->zundPanel()->grab().toImage();
    EXPECT_GT(distinctColours(shot), 20);
    const QImage whole = window.grab().toImage();
    EXPECT_GT(distinctColours(whole), 20);
}
