// The preview workspace tools' rules: the focus-mode width handle's snaps
// and drags, the edit overlay's handles, moves and resizes.
#include "canvas/preview-overlays/previewoverlayrules.h"

#include <gtest/gtest.h>

using namespace zunds;

TEST(FocusHandle, SnapsOnceOnEnteringABand)
{
    BreakpointSnapper snapper;
    struct Step
    {
        double proposed, width;
        bool feedback;
        const char *sound;
    };
    const Step steps[] = {
        {1030, 992, true, "tone1"}, {1000, 992, false, ""},    {1100, 1100, false, ""},
        {1030, 992, true, "tone1"}, {800, 768, true, "tone2"}, {952, 992, true, "tone1"},
        {951, 951, false, ""},      {600, 576, true, "tone3"}, {290, 320, true, "tone4"},
    };
    for (const Step &s : steps) {
        const BreakpointSnapper::Result r = snapper.snapToBreakpoint(s.proposed);
        EXPECT_EQ(r.width, s.width) << s.proposed;
        EXPECT_EQ(r.feedback, s.feedback) << s.proposed;
        EXPECT_EQ(r.sound, QString::fromLatin1(s.sound)) << s.proposed;
    }
}

TEST(FocusHandle, DragsStayCentredAndKeepAMinimum)
{
    EXPECT_EQ(focusHandleFrame(QRectF(100, 50, 800, 600)), QRectF(870, 250, 15, 200));
    EXPECT_EQ(focusHandleFrame(QRectF(0, 0, 400, 150)).height(), 75);

    BreakpointSnapper snapper;
    // 50 to the left narrows a 1200-wide view to 1100, 50 further right.
    FocusHandleDrag drag = focusHandleDrag(QRectF(100, 0, 1200, 800), 1300, 1250, snapper);
    EXPECT_EQ(drag.frame, QRectF(150, 0, 1100, 800));
    EXPECT_TRUE(drag.apply);
    // Snapped to 992: centred on the start centre (700).
    drag = focusHandleDrag(QRectF(100, 0, 1200, 800), 1300, 1215, snapper);
    EXPECT_EQ(drag.frame, QRectF(204, 0, 992, 800));
    // Too narrow, or a view too short, is not applied.
    EXPECT_FALSE(focusHandleDrag(QRectF(0, 0, 400, 800), 400, 260, snapper).apply);
    EXPECT_FALSE(focusHandleDrag(QRectF(0, 0, 1200, 120), 1200, 1190, snapper).apply);
    EXPECT_EQ(previewSizeLabel(991, 800.9), "MD 991 x 800");
}

TEST(EditOverlay, HandlesResizesAndZoomCorrection)
{
    EXPECT_EQ(overlayHandleFrame(OverlayEdge::Top, 400, 300), QRectF(0, -6.5, 400, 15));
    EXPECT_EQ(overlayHandleFrame(OverlayEdge::Right, 400, 300), QRectF(391.5, 0, 15, 300));
    EXPECT_EQ(overlayTrashButtonFrame(400), QRectF(366, 8, 26, 26));
    EXPECT_EQ(overlayLockButtonFrame(400), QRectF(366, 40, 26, 26));
    EXPECT_EQ(correctIntForZoomRatio(100, 0.5), 200);
    EXPECT_EQ(correctIntForZoomRatio(-7, 2.0), -3);

    const QRectF start(100, 100, 300, 300);
    struct Case
    {
        OverlayEdge edge;
        QPointF pointer;
        QRectF frame;
        bool apply;
    };
    const Case cases[] = {
        // The top edge follows the pointer; the height is its height above the bottom.
        {OverlayEdge::Top, {0, 150}, QRectF(100, 150, 300, 250), true},
        {OverlayEdge::Top, {0, 290}, QRectF(100, 290, 300, 110), false},
        {OverlayEdge::Bottom, {0, 500}, QRectF(100, 100, 300, 400), true},
        {OverlayEdge::Left, {50, 0}, QRectF(50, 100, 350, 300), true},
        {OverlayEdge::Right, {0, 0}, QRectF(100, 100, -100, 300), false}, // 100 beyond the left edge
        {OverlayEdge::Right, {500, 0}, QRectF(100, 100, 400, 300), true},
    };
    for (const Case &c : cases) {
        const OverlayResize r = overlayResize(c.edge, start, c.pointer);
        EXPECT_EQ(r.frame, c.frame) << int(c.edge);
        EXPECT_EQ(r.apply, c.apply) << int(c.edge);
    }
}
