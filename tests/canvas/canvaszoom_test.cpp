// Zoom and pan of the canvases: the geometry as pure functions and the
// frames of several canvases kept in step.
#include "canvas/bridge/breakpoints.h"
#include "canvas/bridge/canvasviewstate.h"
#include "canvas/zoom/canvasframes.h"
#include "canvas/zoom/zoomcontrols.h"
#include "canvas/zoom/zoommath.h"
#include "support/recordingscriptview.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Two project canvases in one 1200 × 800 workspace, the first active.
struct Workspace
{
    test::RecordingScriptView a{QStringLiteral("AAAAAAAA")};
    test::RecordingScriptView b{QStringLiteral("BBBBBBBB")};
    CanvasFrames frames;
    ScriptView *active = &a;
    bool split = false;
    bool preview = false;
    int haptics = 0;
    QList<bool> previewZooms;
    static constexpr CanvasContainerKey main = 1;

    explicit Workspace(double width = 1200)
    {
        canvasViewState() = CanvasViewState{};
        CanvasFrames::Host host;
        host.activeCanvas = [this] { return active; };
        host.canvases = [this] { return QList<ScriptView *>{&a, &b}; };
        host.splitViewMode = [this] { return split; };
        host.previewMode = [this] { return preview; };
        host.hapticFeedback = [this] { ++haptics; };
        host.previewZoom = [this](bool in) { previewZooms.append(in); };
        frames.setHost(host);
        frames.setContainerSize(main, QSizeF(width, 800));
        for (ScriptView *view : {static_cast<ScriptView *>(&a), static_cast<ScriptView *>(&b)}) {
            frames.setCanvasContainer(view, main);
            frames.prepareNewCanvas(view);
        }
    }
    void finishAnimation() { QTRY_VERIFY_WITH_TIMEOUT(!frames.zoomAnimationRunning(), 5000); }
};

} // namespace

TEST(ZoomMath, ClampStepsPinchAndLabels)
{
    EXPECT_DOUBLE_EQ(clampZoom(1.8 * zoom::step), 2.0);
    EXPECT_DOUBLE_EQ(clampZoom(0.1), zoom::minimum);
    EXPECT_DOUBLE_EQ(pinchZoom(0.015, 1.0), 1.0);
    EXPECT_DOUBLE_EQ(pinchZoom(0.03, 1.0), 1.03);
    EXPECT_EQ(zoomLabelText(zoomPercent(1.0), false), "100 %");
    EXPECT_EQ(zoomLabelText(zoomPercent(1.0), true), "100%");
    EXPECT_EQ(zoomPercent(0.125), 25); // clamped to the engine's floor
    EXPECT_EQ(zoomPercent(0.625), 63); // halves away from zero
    EXPECT_EQ(percentInLabel("83 %"), 83);
    EXPECT_EQ(percentInLabel("Zoom"), -1);
    EXPECT_EQ(labelCountValues(98, 101), (QList<int>{99, 100, 101}));
    EXPECT_EQ(labelCountValues(101, 99), (QList<int>{100, 99}));
}

TEST(ZoomMath, ZoomKeepsTheCentreOfTheVisibleArea)
{
    const QSizeF container(1200, 800);
    const QRectF frame(50, 0, 1100, 800);
    const ZoomFrames z = zoomFrames(1.0, 2.0, container, QPointF(0, 0), frame, 1104);
    // The frame point at the visible centre (600 − 50 = 550) stays there.
    const double centre = z.boundsOrigin.x() + container.width() / 2.0 / 2.0;
    EXPECT_DOUBLE_EQ(centre - z.frame.x(), 550);
    EXPECT_DOUBLE_EQ(z.frame.width(), 1104);
    EXPECT_DOUBLE_EQ(z.frame.height(), 400);
    // The canvas still covers the workspace's height on screen.
    const QRect shown = displayRect(z.frame, z.boundsOrigin, 2.0);
    EXPECT_EQ(shown.top(), 0);
    EXPECT_EQ(shown.height(), 800);
}

TEST(ZoomMath, FitAndLatch)
{
    // A 1104-wide canvas in an 1100 container does not fit: fitted and latched.
    FitResult fit = fitWorkspaceZoomLevel(1.0, 1104, 1100, false);
    EXPECT_NEAR(fit.zoom, 1100.0 / 1104.0, 1e-12);
    EXPECT_TRUE(fit.latched);
    // One that fits keeps its level, unless the fit is latched.
    fit = fitWorkspaceZoomLevel(1.0, 768, 1100, false);
    EXPECT_DOUBLE_EQ(fit.zoom, 1.0);
    EXPECT_FALSE(fit.latched);
    EXPECT_NEAR(fitWorkspaceZoomLevel(1.0, 768, 1100, true).zoom, 1100.0 / 768.0, 1e-12);
    EXPECT_DOUBLE_EQ(fitWorkspaceZoomLevel(0, 0, 1100, false).zoom, 1.0);
}

TEST(ZoomMath, PanSnapsToCentreAndEdges)
{
    PanInput in;
    in.frameWidth = 768;
    in.containerWidth = 1200;
    // Centre of a 768-wide canvas in 1200: 216. A move to 246 (30 away) is
    // not pulled; 245 is; the haptic band starts beyond 25.
    struct Case
    {
        double frameX, delta, x;
        bool haptic;
    };
    const Case cases[] = {
        {216, 45, 246, false},  // 30 points away: no snap
        {216, 43.5, 216, true}, // trunc(29) → 245, 29 away: snaps with feedback
        {216, 30, 216, false},  // 20 away: snaps silently
        {216, 0, 216, false},   // already there
    };
    for (const Case &c : cases) {
        in.frameX = c.frameX;
        in.delta = c.delta;
        const PanResult r = panPosition(in);
        EXPECT_DOUBLE_EQ(r.x, c.x) << c.frameX << " + " << c.delta;
        EXPECT_EQ(r.haptic, c.haptic) << c.frameX << " + " << c.delta;
    }
    // A canvas wider than the container snaps its edges to the visible edges.
    in.frameWidth = 1600;
    in.frameX = -420;
    in.delta = 0;
    EXPECT_DOUBLE_EQ(panPosition(in).x, -400); // right edge (at 1180) pulled to 1200
    in.frameX = 20;
    EXPECT_DOUBLE_EQ(panPosition(in).x, 0); // left edge pulled to 0
    in.frameX = -200;
    EXPECT_DOUBLE_EQ(panPosition(in).x, -200);
}

TEST(ZoomControls, TablesAndPlaces)
{
    ASSERT_EQ(zoomOptions().size(), 5);
    EXPECT_EQ(zoomOptions()[4].title, "Zoom Out Max");
    EXPECT_EQ(zoomOptions()[4].command, ZoomCommand::ZoomOutMax);
    const QList<WorkspaceMenuItem> items = workspaceMenuItems(true, false);
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[2].title, "Show Layer Tree");
    EXPECT_TRUE(items[2].separatorBefore);
    EXPECT_EQ(items[3].title, "Hide Inspector");
    EXPECT_EQ(items[3].tag, 1);
    // With the WordPress button (90 wide) the group is 434 wide, 8 from the edge.
    const ToolbarGroupPosition group = zoomControlPosition(1400, true, 90);
    EXPECT_DOUBLE_EQ(group.width, 434);
    EXPECT_DOUBLE_EQ(group.x + group.width, 1392);
    EXPECT_DOUBLE_EQ(zoomControlPosition(1400, false, 90).width, 332);
    EXPECT_TRUE(windowExceedsScreen(QSize(1300, 700), QSize(1280, 800)));
    EXPECT_FALSE(windowExceedsScreen(QSize(1280, 800), QSize(1280, 800)));
    EXPECT_EQ(scrollCanvasScript(true), "$('html').animate({scrollTop: $('html').scrollTop() + 400}, 200);");
}

TEST(ZoomMath, CentringLeavesRoomForOverlappingSidebars)
{
    SidebarOverlap bars;
    EXPECT_DOUBLE_EQ(autoCenterDisplayX(1200, 768, false, bars), 216);
    bars.left = 200;
    bars.leftVisible = true;
    EXPECT_DOUBLE_EQ(autoCenterDisplayX(1200, 768, true, bars), 316);
    EXPECT_DOUBLE_EQ(autoCenterDisplayX(1200, 768, false, bars), 216);
    EXPECT_DOUBLE_EQ(centerCanvasBoundsX(1.0, 1201), 0);
}

TEST(CanvasFrames, BreakpointWidthsAndCentring)
{
    Workspace w;
    EXPECT_EQ(w.frames.frame(&w.a), QRectF(0, 0, 1200, 800));
    canvasViewState().activeBreakpoint = 2;
    w.frames.setWebviewWidth(&w.a, true);
    EXPECT_EQ(w.frames.frame(&w.a), QRectF(216, 0, 768, 800));
    EXPECT_EQ(w.frames.frame(&w.b), w.frames.frame(&w.a)); // synced
    EXPECT_EQ(w.frames.displayRect(&w.a), QRect(216, 0, 768, 800));
    Workspace narrow(1100);
    canvasViewState().scrollBarsForced = true;
    narrow.frames.setWebviewWidth(&narrow.a, false);
    EXPECT_DOUBLE_EQ(narrow.frames.frame(&narrow.a).width(), 1116);
}

TEST(CanvasFrames, ZoomStepsClampIgnoreRepeatsAndKeepTabsInStep)
{
    Workspace w;
    QSignalSpy geometry(&w.frames, &CanvasFrames::canvasGeometryChanged);
    w.frames.setZoomScale(1.0, false, &w.a);
    EXPECT_EQ(geometry.count(), 0); // the current scale changes nothing

    QStringList labels;
    QObject::connect(&w.frames, &CanvasFrames::zoomLabelChanged, [&](const QString &l) { labels << l; });
    for (int i = 0; i < 6; ++i) {
        w.frames.zoomInCanvas();
        w.finishAnimation();
    }
    EXPECT_DOUBLE_EQ(w.frames.zoomScale(&w.a), 2.0);
    EXPECT_DOUBLE_EQ(w.frames.zoomScale(&w.b), 2.0); // outside split view all tabs share it
    QTRY_COMPARE(w.frames.zoomLabel(), QStringLiteral("200%"));
    EXPECT_TRUE(labels.contains("101%")); // counted up one by one
    EXPECT_EQ(w.frames.frame(&w.b), w.frames.frame(&w.a));

    w.frames.zoomTo100();
    EXPECT_EQ(w.frames.zoomLabel(), "100 %");
    w.frames.setZoomScale(1.8, false, &w.a);
    w.frames.zoomInCanvas();
    // A second step while the first animates is ignored.
    w.frames.zoomInCanvas();
    w.finishAnimation();
    EXPECT_DOUBLE_EQ(w.frames.zoomScale(&w.a), 2.0);
    EXPECT_DOUBLE_EQ(w.frames.shownScale(&w.a), 2.0);

    w.frames.zoomOutCanvasMax();
    EXPECT_DOUBLE_EQ(w.frames.zoomScale(&w.a), 0.25);
    EXPECT_EQ(w.frames.zoomLabel(), "25 %");
    w.frames.zoomTo100();
    w.frames.magnify(0.03);
    EXPECT_DOUBLE_EQ(w.frames.zoomScale(&w.a), 1.03);
    w.frames.magnify(-0.02); // 1.0094: close enough to snap to 100 %
    EXPECT_DOUBLE_EQ(w.frames.zoomScale(&w.a), 1.0);
}

TEST(CanvasFrames, FitLatchesAndPreviewModeRedirects)
{
    Workspace w(1100);
    // The desktop canvas (1100) fits an 1100 container at 1.0.
    EXPECT_DOUBLE_EQ(w.frames.zoomScale(&w.a), 1.0);
    canvasViewState().activeBreakpoint = 3;
    w.frames.setWebviewWidth(&w.a, true);
    canvasViewState().fitZoomLatched = true;
    w.frames.zoomInFit();
    EXPECT_NEAR(w.frames.zoomScale(&w.a), 1100.0 / 576.0, 1e-9);
    EXPECT_EQ(w.frames.zoomLabel(), "191 %");

    w.preview = true;
    w.frames.zoomInCanvas();
    w.frames.zoomOutCanvas();
    w.frames.magnify(0.5);
    w.frames.processCanvasPan(&w.a, 300);
    EXPECT_EQ(w.previewZooms, (QList<bool>{true, false}));
    EXPECT_NEAR(w.frames.zoomScale(&w.a), 1100.0 / 576.0, 1e-9);
    w.frames.zoomTo100(); // still acts on the design canvas
    EXPECT_DOUBLE_EQ(w.frames.zoomScale(&w.a), 1.0);
}

TEST(CanvasFrames, PanMovesEveryTabOutsideSplitViewOnly)
{
    Workspace w;
    canvasViewState().activeBreakpoint = 4;
    w.frames.setWebviewWidth(&w.a, true);
    const double centre = w.frames.frame(&w.a).x();
    w.frames.processCanvasPan(&w.a, 300);
    EXPECT_DOUBLE_EQ(w.frames.frame(&w.a).x(), centre + 200);
    EXPECT_EQ(w.frames.frame(&w.b), w.frames.frame(&w.a));
    // Panning back to within 30 of the centre snaps, with feedback past 25.
    w.frames.processCanvasPan(&w.a, -258);
    EXPECT_DOUBLE_EQ(w.frames.frame(&w.a).x(), centre);
    EXPECT_EQ(w.haptics, 1);

    w.split = true;
    w.frames.processCanvasPan(&w.a, 300);
    EXPECT_NE(w.frames.frame(&w.b), w.frames.frame(&w.a));
}
