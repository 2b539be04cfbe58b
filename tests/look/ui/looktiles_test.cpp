// The section and component bars as a user sees them: every tile draws a
// picture of its section, its component's icon, or a sketch of a section
// while it has no picture; none is blank.
#include "../../inspector/ui/inspectorsite.h"
#include "../../sections/sectiontestsupport.h"

#include "app/ui/wiresections.h"
#include "platform/supportpaths.h"
#include "sections/sectionpaths.h"
#include "sections/ui/feskbarview.h"
#include "sections/ui/librarygrid.h"
#include "sections/ui/sectionwindows.h"
#include "sections/ui/zundbarview.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace zunds {
namespace {

using namespace zunds::test;

// What a tile's picture area shows: how many colours, and how much of it
// differs from its plainest colour (the empty frame).
struct TileInk
{
    int colours = 0;
    double marked = 0; // share of the pixels that are not the frame's fill
};

TileInk inkOf(LibraryGridItem &tile)
{
    // The top half of the tile lies inside the picture frame, clear of the
    // caption and the hover buttons' corners.
    const QImage image = tile.grab().toImage();
    const QRect area(image.width() / 8, image.height() / 8, image.width() * 3 / 4, image.height() * 2 / 5);
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    int fill = 0;
    for (const int count : std::as_const(counts))
        fill = std::max(fill, count);
    const int all = area.width() * area.height();
    return TileInk{int(counts.size()), all > 0 ? double(all - fill) / all : 0.0};
}

TEST(LookTiles, SectionAndComponentTilesDrawTheirPicturesOrASketchNeverNothing)
{
    const QString core = getCoreZundRootPath(supportFolderPath());
    const QString user = getZundRootPath(supportFolderPath());
    QDir(core).removeRecursively();
    QDir(user).removeRecursively();
    ASSERT_TRUE(copyFolderRecursively(resourceRootPath() + QStringLiteral("/zunds"), core));
    // A section of the user's saved without a picture (an older file).
    writeSection(user, QStringLiteral("Plain Box"),
                 record(QStringLiteral("Plain Box"), QStringLiteral("features")));
    const std::unique_ptr<void, void (*)(void *)> tidy(
        nullptr, [](void *) { QDir(getZundRootPath(supportFolderPath())).removeRecursively(); });

    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    ASSERT_NE(
        openInspectorWindow(window, prompter,
                            writeInspectorSite(dir, QStringLiteral("tiles.zund"), QStringLiteral("TILEFIX1"),
                                               QStringLiteral("<p id=\"intro\">Some text</p>"))),
        nullptr);
    SectionWindows *windows = sectionWindows(window);
    ASSERT_NE(windows, nullptr);

    // The section bar, from the page's own "+".
    window.WKwebCanvas()->executeJS(QStringLiteral("document.querySelector('.zunds-add-zund').click();"));
    ASSERT_TRUE(waitUntil([&] { return windows->zundPanel()->isVisible(); }));
    // The tiles as they stand once they have faded in.
    ASSERT_TRUE(waitUntil([&] {
        const QList<LibraryGridItem *> tiles = windows->zundBar()->grid()->tiles();
        return std::none_of(tiles.begin(), tiles.end(), [](LibraryGridItem *t) { return t->graphicsEffect(); });
    }, 10000));
    int pictures = 0;
    bool sawPlain = false;
    for (LibraryGridItem *tile : windows->zundBar()->grid()->tiles()) {
        const TileInk ink = inkOf(*tile);
        const std::string name = tile->tile().title.toStdString();
        if (tile->tile().title == QLatin1String("Plain Box")) {
            sawPlain = true;
            // The sketch: a few quiet shapes on the frame, not a picture.
            EXPECT_GT(ink.marked, 0.05) << name;
            EXPECT_LT(ink.colours, 60) << name;
            continue;
        }
        // A shipped section: the picture the build drew of it, with
        // something on it (an empty section shows where its content goes).
        EXPECT_TRUE(tile->tile().thumb && !tile->tile().thumb().isNull()) << name << " has no picture";
        EXPECT_GT(ink.colours, 60) << name;
        EXPECT_GT(ink.marked, 0.05) << name;
        ++pictures;
    }
    EXPECT_TRUE(sawPlain);
    EXPECT_GE(pictures, 8);
    windows->zundBar()->findChild<QAbstractButton *>(QStringLiteral("closeZundBarButton"))->click();

    // The component bar, from the toolbar's "add content" with a paragraph selected.
    evaluateNow(*window.WKwebCanvas(),
                QStringLiteral("Zunds.selection.select(document.getElementById('intro')); 1"));
    ASSERT_TRUE(waitUntil([&] {
        const auto *project = window.document().project(window.document().activeOpenProjectID());
        return project &&
               project->selection.value(QStringLiteral("type")).toString() == QLatin1String("Paragraph");
    }));
    auto *addContent = window.findChild<QAbstractButton *>(QStringLiteral("addContentBtn"));
    ASSERT_TRUE(addContent && addContent->isVisible());
    QTest::mouseClick(addContent, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return windows->feskPanel()->isVisible(); }));
    const QList<LibraryGridItem *> components = windows->feskBar()->grid()->tiles();
    ASSERT_FALSE(components.isEmpty());
    for (LibraryGridItem *tile : components)
        EXPECT_GT(inkOf(*tile).marked, 0.02) << tile->tile().title.toStdString() << " draws nothing";
}

} // namespace
} // namespace zunds
