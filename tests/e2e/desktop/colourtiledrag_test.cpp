// End to end on a real X display: in the colour manager the user holds a
// dragged tile over another one until the grid reorders, lets go, and then
// drags a second tile onto an element of the canvas. After Ctrl+S the file
// keeps the new swatch order and the element carries the swatch's class.
#include "desktopsupport.h"
#include "e2esupport.h"

#include "model/project/projectstate.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace zunds::test {
namespace {

struct TileSwatch
{
    const char *id;
    QColor colour;
};
const TileSwatch kFirstTile{"11", QColor(0xC8, 0x10, 0x2E)};
const TileSwatch kPaintTile{"12", QColor(0x00, 0xA3, 0x9B)};
const TileSwatch kMovedTile{"13", QColor(0x5B, 0x2A, 0x86)};
// A marker bar right above the element the swatch is dropped on.
const QColor kMarkerColour(0x88, 0x99, 0xAA);

bool writeSwatchProject(const QString &path, QString *error)
{
    const QString page =
        QStringLiteral("<div class=\"zund\" id=\"z1\" style=\"padding:0;margin:0\">"
                       "<div id=\"marker\" style=\"height:40px;background-color:%1\"></div>"
                       "<div id=\"paint-me\" style=\"min-height:900px\">Paint me</div></div>")
            .arg(kMarkerColour.name());
    return writeProjectFileWithState(
        path, QStringLiteral("TILEDRG1"), QStringLiteral("Swatch Site"), page,
        [](ProjectState &state) {
            // The default swatch stays; the fixture's own colours give way to three clear ones.
            QList<swatchObjectPtr> kept;
            for (const swatchObjectPtr &swatch : state.swatchThumb)
                if (swatch->swatchID() == QLatin1String("-1"))
                    kept << swatch;
            for (const TileSwatch &tile : {kFirstTile, kPaintTile, kMovedTile}) {
                swatchObjectPtr swatch = swatchObject::create();
                swatch->setSwatchID(QString::fromLatin1(tile.id));
                swatch->setSwatchName(QStringLiteral("Tile %1").arg(QString::fromLatin1(tile.id)));
                swatch->setHexValue(tile.colour.name().toUpper());
                swatch->setRgbaValue(QStringLiteral("rgba(%1,%2,%3,1.0)")
                                         .arg(tile.colour.red())
                                         .arg(tile.colour.green())
                                         .arg(tile.colour.blue()));
                kept << swatch;
            }
            state.swatchThumb = kept;
        },
        error);
}

class ColourTileDrag : public DesktopBuilderTest
{
};

TEST_F(ColourTileDrag, AHeldTileReordersTheSwatchesAndADroppedTileColoursAnElement)
{
    prepareDesktopPreferences();
    const QString folder = qEnvironmentVariable("HOME") + QStringLiteral("/Projects");
    QDir().mkpath(folder);
    const QString path = folder + QStringLiteral("/swatches.zund");
    QString error;
    ASSERT_TRUE(writeSwatchProject(path, &error)) << error.toStdString();
    const QDateTime written = QFileInfo(path).lastModified();

    builder.setPlatform(QStringLiteral("xcb"));
    ASSERT_TRUE(builder.start({path}, &error)) << error.toStdString();
    QImage screen;
    ASSERT_TRUE(waitFor([&] { return !screenAreaOf(screen = grabScreen(), kMarkerColour).isEmpty(); }))
        << "the canvas never showed";

    // Window ▸ Colour Manager (Ctrl+Alt+3 in the document window, which may
    // sit behind the missing-assets list).
    QList<ScreenWindow> windows = visibleWindowsOf(builder.processId());
    ASSERT_FALSE(windows.isEmpty());
    const ScreenWindow documentWindow = windows.first();
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", documentWindow.id}, &error)) << error.toStdString();
    ASSERT_TRUE(xdotool({"key", "--clearmodifiers", "ctrl+alt+3"}, &error)) << error.toStdString();
    // The manager is the large window that was not there before. With no
    // window manager on the display it opens over the document window: the
    // user moves it below the canvas.
    QStringList before;
    for (const ScreenWindow &window : windows)
        before << window.id;
    QString managerWindow;
    ASSERT_TRUE(waitFor([&] {
        for (const ScreenWindow &window : visibleWindowsOf(builder.processId()))
            if (!before.contains(window.id) && window.frame.width() > 400 && window.frame.height() > 300)
                managerWindow = window.id;
        return !managerWindow.isEmpty();
    }, 20000)) << "the colour manager never opened";
    const int managerTop = documentWindow.frame.bottom() + 8;
    ASSERT_TRUE(xdotool({"windowmove", managerWindow, "0", QString::number(managerTop)}, &error))
        << error.toStdString();
    QRect manager;
    ASSERT_TRUE(waitFor([&] {
        for (const ScreenWindow &window : visibleWindowsOf(builder.processId()))
            if (window.id == managerWindow)
                manager = window.frame;
        return manager.top() == managerTop;
    }, 20000)) << "the colour manager did not move";

    // Its grid shows the three tiles in project order, in one row near its
    // top (its edit pane, right of the grid, may show a tile's colour too).
    const QRect tileRow(manager.left(), manager.top(), manager.width() * 2 / 3, 220);
    QRect first, paint, moved;
    ASSERT_TRUE(waitFor([&] {
        screen = grabScreen();
        first = screenAreaOf(screen, kFirstTile.colour, tileRow);
        paint = screenAreaOf(screen, kPaintTile.colour, tileRow);
        moved = screenAreaOf(screen, kMovedTile.colour, tileRow);
        return !first.isEmpty() && !paint.isEmpty() && !moved.isEmpty() &&
               !screenAreaOf(screen, kMarkerColour).isEmpty();
    })) << "the colour manager's tiles and the canvas never showed together";
    ASSERT_LT(first.center().x(), paint.center().x());
    ASSERT_LT(paint.center().x(), moved.center().x());
    const QPoint firstAt = first.center();
    const QPoint movedAt = moved.center();

    // The last tile is pressed and dragged over the first, and held there:
    // after a while the grid switches to manage mode and moves it. A press
    // the window takes to come forward is tried again.
    const QString started = QStringLiteral("Colour tile drag started with");
    // Each press counts only the drags logged after it: a drag an earlier
    // press started late must not pass for this one.
    bool dragging = false;
    for (int attempt = 0; attempt < 4 && !dragging; ++attempt) {
        const int startedBefore = runtimeLogCount(started);
        ASSERT_TRUE(
            xdotool({"mousemove", "--sync", QString::number(movedAt.x()), QString::number(movedAt.y())}, &error))
            << error.toStdString();
        ASSERT_TRUE(xdotool({"mousedown", "1"}, &error)) << error.toStdString();
        ASSERT_TRUE(movePointer(movedAt, movedAt + QPoint(-24, 0), 4, &error)) << error.toStdString();
        dragging = waitFor([&] { return runtimeLogCount(started) > startedBefore; }, 5000);
        if (!dragging) {
            ASSERT_TRUE(xdotool({"mouseup", "1"}, &error)) << error.toStdString();
        }
    }
    ASSERT_TRUE(dragging) << "pressing and moving a tile never started a drag";
    ASSERT_TRUE(movePointer(movedAt + QPoint(-24, 0), firstAt, 12, &error)) << error.toStdString();
    EXPECT_TRUE(waitFor([&] {
        const QRect now = screenAreaOf(grabScreen(), kFirstTile.colour, tileRow);
        return !now.isEmpty() && now.left() > first.left() + first.width() / 2;
    }, 20000))
        << "holding the tile never reordered the grid";
    ASSERT_TRUE(xdotool({"mouseup", "1"}, &error)) << error.toStdString();
    ASSERT_TRUE(waitFor([&] {
        screen = grabScreen();
        const QRect nowFirst = screenAreaOf(screen, kFirstTile.colour, tileRow);
        const QRect nowMoved = screenAreaOf(screen, kMovedTile.colour, tileRow);
        return !nowFirst.isEmpty() && !nowMoved.isEmpty() && nowMoved.center().x() < nowFirst.center().x();
    }, 20000))
        << "the dropped tile is not shown before the first";

    // The middle tile is dragged out of the manager onto the element under the marker bar.
    const QPoint paintAt = screenAreaOf(screen, kPaintTile.colour, tileRow).center();
    const QPoint marker = screenPointOf(screen, kMarkerColour);
    ASSERT_FALSE(marker.isNull()) << "the colour manager covers the canvas";
    const QPoint element = marker + QPoint(0, 120);
    const QRect canvasArea(documentWindow.frame.topLeft(), QSize(documentWindow.frame.width(), managerTop));
    const int paintedBefore = [&] {
        const QRect area = screenAreaOf(screen, kPaintTile.colour, canvasArea, 1);
        return area.width() * area.height();
    }();
    // Again a press the window takes to come forward is tried again.
    bool paintDragging = false;
    for (int attempt = 0; attempt < 4 && !paintDragging; ++attempt) {
        const int startedBefore = runtimeLogCount(started);
        ASSERT_TRUE(
            xdotool({"mousemove", "--sync", QString::number(paintAt.x()), QString::number(paintAt.y())}, &error))
            << error.toStdString();
        ASSERT_TRUE(xdotool({"mousedown", "1"}, &error)) << error.toStdString();
        ASSERT_TRUE(movePointer(paintAt, paintAt + QPoint(0, -24), 4, &error)) << error.toStdString();
        paintDragging = waitFor([&] { return runtimeLogCount(started) > startedBefore; }, 5000);
        if (!paintDragging) {
            ASSERT_TRUE(xdotool({"mouseup", "1"}, &error)) << error.toStdString();
        }
    }
    ASSERT_TRUE(paintDragging) << "the second tile did not drag";
    // Left along the manager, up the layer list beside the canvas, along the
    // marker bar into the canvas, then down onto the element in one quick
    // move and let go there at once: the element hears the drag only as it
    // enters, as when a busy program merges the last moves of a drag.
    const int pageLeft = screenAreaOf(screen, kMarkerColour).left();
    ASSERT_GT(pageLeft - documentWindow.frame.left(), 100) << "no layer list left of the canvas";
    const int besideX = (documentWindow.frame.left() + pageLeft) / 2;
    const QPoint belowList(besideX, paintAt.y() - 24);
    const QPoint besideMarker(besideX, marker.y());
    ASSERT_TRUE(movePointer(paintAt + QPoint(0, -24), belowList, 8, &error)) << error.toStdString();
    ASSERT_TRUE(movePointer(belowList, besideMarker, 16, &error)) << error.toStdString();
    ASSERT_TRUE(movePointer(besideMarker, marker, 8, &error)) << error.toStdString();
    ASSERT_TRUE(movePointer(marker, element, 1, &error)) << error.toStdString();
    ASSERT_TRUE(xdotool({"mouseup", "1"}, &error)) << error.toStdString();
    EXPECT_TRUE(waitFor([&] {
        const QRect area = screenAreaOf(grabScreen(), kPaintTile.colour, canvasArea, 1);
        return area.width() * area.height() > 4 * std::max(1, paintedBefore);
    }, 20000))
        << "the element never took the swatch's colour";

    // Ctrl+S in the document window saves both changes.
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", documentWindow.id}, &error)) << error.toStdString();
    ASSERT_TRUE(xdotool({"key", "--clearmodifiers", "ctrl+s"}, &error)) << error.toStdString();
    QJsonObject saved;
    QString dump;
    EXPECT_TRUE(waitFor([&] {
        if (QFileInfo(path).lastModified() == written)
            return false;
        dump = runHelper(zundDumpProgram(), {path}, nullptr).value_or(QString());
        saved = QJsonDocument::fromJson(dump.toUtf8()).object();
        return saved.value("zundData").toString().contains(QStringLiteral("bgc-12"));
    })) << "the saved file does not hold the swatch on the element:\n"
        << dump.left(3000).toStdString();
    QStringList order;
    for (const QJsonValue &swatch : saved.value("swatchThumb").toArray())
        order << swatch.toObject().value("swatchID").toString();
    order.removeAll(QStringLiteral("-1"));
    EXPECT_EQ(order, QStringList({"13", "11", "12"})) << order.join(',').toStdString();

    int exitCode = -1;
    EXPECT_TRUE(builder.terminate(20000, &exitCode));
}

} // namespace
} // namespace zunds::test
