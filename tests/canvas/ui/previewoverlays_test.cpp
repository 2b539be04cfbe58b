// The preview workspace tools as widgets, against a recording preview
// workspace: the focus-mode width handle and the edit overlay.
#include "canvas/preview-overlays/ui/editoverlayview.h"
#include "canvas/preview-overlays/ui/focusmoderesizehandle.h"
#include "preview/previewhooks.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Drives the two widgets with synthetic mouse events and checks what reaches the target widget and
// the hook object. Workspace stands in for the preview: its overrides append to one call list and
// one tooltip list, so tests can check order as well as content. The fixture installs it before
// any tool is built and takes it out again in TearDown. The tools change the target's geometry
// directly, while size tooltips, workspace updates and web view removal go through the hooks.
struct Workspace : PreviewHooks
{
    // The overlay drag divides pointer distances by this scale, so a test sets it before pressing
    // the mouse.
    double zoom = 1.0;
    // The tests read two keys from these maps: "value" holds the size text and "hidden" is 1 once
    // a drag has ended.
    QList<QVariantMap> tooltips;
    QStringList calls;
    void setEditToolTipDetails(const QVariantMap &d) override { tooltips << d; }
    void setBreakpointLabel() override { calls << "label"; }
    void resetFocusViewWidth() override { calls << "reset"; }
    void setFocusModeBreakpoint(int n) override { calls << QStringLiteral("breakpoint %1").arg(n); }
    void fixFocusModeInteraction() override { calls << "fix"; }
    void updateWorkspace() override { calls << "update"; }
    void refreshWorkspaceMenu() override { calls << "menu"; }
    void zoomToFitWorkspace(bool) override { calls << "fit"; }
    void removeWorkspaceWebView(const QString &name) override { calls << "remove " + name; }
    double workspaceZoomScale() override { return zoom; }
};

// The target is a child of the workspace widget, which owns it. The raw pointer therefore dangles
// once a test has let the overlay delete the target.
class PreviewTools : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NeighbourHook<PreviewHooks>::install(hooks);
        workspace.resize(1600, 1000);
        target = new QWidget(&workspace);
        // The object name is what the trash button later reports, as in "remove phone".
        target->setObjectName("phone");
        target->setGeometry(200, 100, 1200, 800);
        workspace.show();
    }
    // The hook is shared by the whole program, so it is cleared here to keep one test's recorder
    // from receiving calls made in the next.
    void TearDown() override { NeighbourHook<PreviewHooks>::install(nullptr); }

    std::shared_ptr<Workspace> hooks = std::make_shared<Workspace>();
    QWidget workspace;
    QWidget *target = nullptr;
};

} // namespace

TEST_F(PreviewTools, WidthHandleDragsSymmetricallyAndSnapsWithOneSound)
{
    QStringList sounds;
    focusModeResizeHandle::setDefaultFeedback(
        [&](const QString &s, double v) { sounds << s + "@" + QString::number(v); }, {});
    focusModeResizeHandle handle(&workspace);
    handle.setTargetWebview(target);
    handle.positionHandle();
    // The handle sits 30 left of the target's right edge (1400 - 30 = 1370) and is centred on its
    // height: 100 + 800 / 2 - 200 / 2 = 400.
    EXPECT_EQ(handle.geometry(), QRect(1370, 400, 15, 200));
    handle.show();

    // Pointer positions in the workspace (the handle moves as the view narrows).
    const QPoint start = handle.geometry().center();
    // Mapping must happen anew for each event. The handle moves with the narrowing view, so a
    // local point worked out earlier would mean a different place in the workspace.
    auto at = [&](int dx) { return handle.mapFrom(&workspace, start + QPoint(dx, 0)); };
    QTest::mousePress(&handle, Qt::LeftButton, {}, at(0));
    // 50 to the left: 1100 wide, 50 further right, centre kept.
    QTest::mouseMove(&handle, at(-50));
    // Both edges move by the pointer's distance, so 50 to the left takes 100 off the width: 1200 -
    // 100 = 1100, with the left edge going from 200 to 250.
    EXPECT_EQ(target->geometry(), QRect(250, 100, 1100, 800));
    EXPECT_EQ(hooks->tooltips.last().value("value").toString(), "LG 1100 x 800");
    // On to a proposed 1030: 992, once; 1000 stays 992 silently.
    QTest::mouseMove(&handle, at(-85));
    QTest::mouseMove(&handle, at(-100));
    // The proposals are 1200 - 170 = 1030 and 1200 - 200 = 1000. Both lie in the band that snaps
    // to 992, and the sound belongs to entering the band, not to each move inside it.
    EXPECT_EQ(target->width(), 992);
    EXPECT_EQ(sounds, QStringList{"tone1@0.05"});
    // QRect rounds its centre down: 992 wide starts at 304 and ends at 1295, which gives 799, the
    // same centre as the 1200 wide start.
    EXPECT_EQ(target->geometry().center().x(), 799);
    // Leaving the band and coming back sounds again.
    QTest::mouseMove(&handle, at(-30));
    // The move before proposes 1140, outside the band, and this one 1020, inside it again, hence
    // the second sound.
    QTest::mouseMove(&handle, at(-90));
    EXPECT_EQ(sounds.size(), 2);
    QTest::mouseRelease(&handle, Qt::LeftButton, {}, at(-90));
    EXPECT_EQ(hooks->tooltips.last().value("hidden").toInt(), 1);

    // A 150-tall target gets a 75-tall handle.
    target->setGeometry(0, 0, 400, 150);
    handle.positionHandle();
    // A short target halves the handle, 150 / 2 = 75, instead of keeping the 200 used above.
    EXPECT_EQ(handle.height(), 75);

    QMenu *menu = handle.menuForEvent();
    ASSERT_EQ(menu->actions().size(), 5);
    EXPECT_EQ(menu->actions()[2]->text(), "MD (991px → 768px)");
    menu->actions()[0]->trigger();
    // Entry 0 resets the width and the entries after it follow the breakpoint numbers, so index 3
    // asks for breakpoint 3.
    menu->actions()[3]->trigger();
    EXPECT_TRUE(hooks->calls.contains("reset"));
    EXPECT_TRUE(hooks->calls.contains("breakpoint 3"));
}

TEST_F(PreviewTools, OverlayDragsAtWorkspaceZoomAndResizesAboveTheMinimum)
{
    hooks->zoom = 0.5;
    editOverlayView overlay(target->geometry(), &workspace);
    overlay.setTargetWebView(target);
    overlay.show();
    // 100 window points at zoom 0.5 are 200 in the workspace.
    QTest::mousePress(&overlay, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(&overlay, QPoint(400, 300));
    QTest::mouseRelease(&overlay, Qt::LeftButton, {}, QPoint(400, 300));
    EXPECT_EQ(overlay.frame(), QRectF(400, 100, 1200, 800));
    EXPECT_EQ(target->geometry(), QRect(400, 100, 1200, 800));
    EXPECT_EQ(hooks->calls.last(), "update");

    // The right handle: to 400 beyond the left edge gives 400; to 100 nothing.
    editOverlayResizehandle *right = overlay.handle(OverlayEdge::Right);
    // The release point is mapped again because the handle has moved with the edge since the
    // press.
    auto dragRightTo = [&](int workspaceX) {
        const QPoint start = right->rect().center();
        QTest::mousePress(right, Qt::LeftButton, {}, start);
        QTest::mouseMove(right, right->mapFrom(&workspace, QPoint(workspaceX, 300)));
        QTest::mouseRelease(right, Qt::LeftButton, {}, right->mapFrom(&workspace, QPoint(workspaceX, 300)));
    };
    dragRightTo(400 + 400);
    // The pointer at workspace x 800 less the left edge at 400 gives 400. The zoom is still 0.5
    // but plays no part here, unlike in the drag above.
    EXPECT_EQ(target->width(), 400);
    dragRightTo(400 + 100);
    // A width of 100 is refused outright and not clamped, so the last accepted 400 stays.
    EXPECT_EQ(target->width(), 400);
    EXPECT_EQ(hooks->tooltips.last().value("hidden").toInt(), 1);

    // Right clicks and wheel turns stop at the overlay.
    QContextMenuEvent context(QContextMenuEvent::Mouse, QPoint(10, 10), overlay.mapToGlobal(QPoint(10, 10)));
    QCoreApplication::sendEvent(&overlay, &context);
    EXPECT_TRUE(context.isAccepted());
}

TEST_F(PreviewTools, LockingHidesTheHandlesAndRemovingLeavesTheWorkspace)
{
    QStringList sounds;
    editOverlayView::setDefaultSoundPlayer([&](const QString &name) { sounds << name; });
    editOverlayView overlay(target->geometry(), &workspace);
    overlay.setTargetWebView(target);
    auto *label = new QWidget(&workspace);
    // The label is tied to the target through this property alone, and it is how removal finds the
    // label to delete.
    target->setProperty("label", QVariant::fromValue<QObject *>(label));
    overlay.show();
    EXPECT_EQ(overlay.lockButton()->accessibleName(), "lock.open.fill");
    // Both buttons show a picture (not a blank square), and the lock's
    // picture changes with its state.
    EXPECT_FALSE(overlay.trashButton()->icon().isNull());
    ASSERT_FALSE(overlay.lockButton()->icon().isNull());
    const QImage open = overlay.lockButton()->icon().pixmap(20, 20).toImage();

    overlay.lockButton()->click();
    EXPECT_TRUE(target->property("locked").toBool());
    EXPECT_EQ(overlay.lockButton()->accessibleName(), "lock.fill");
    EXPECT_NE(overlay.lockButton()->icon().pixmap(20, 20).toImage(), open);
    EXPECT_TRUE(overlay.handle(OverlayEdge::Top)->isHidden());
    // Locking plays the sound and unlocking is silent, so the count is still 1 after the second
    // click.
    EXPECT_EQ(sounds, QStringList{"Frog"});
    // A press on a handle of a locked view shows no size.
    const qsizetype tooltips = hooks->tooltips.size();
    QTest::mousePress(overlay.handle(OverlayEdge::Left), Qt::LeftButton);
    EXPECT_EQ(hooks->tooltips.size(), tooltips);
    overlay.lockButton()->click();
    EXPECT_FALSE(overlay.handle(OverlayEdge::Top)->isHidden());
    EXPECT_EQ(sounds.size(), 1);

    QPointer<QWidget> gone(target), labelGone(label);
    overlay.trashButton()->click();
    EXPECT_TRUE(overlay.isHidden());
    EXPECT_EQ(overlay.targetWebView(), nullptr);
    // The order matters: the web view is removed before the workspace is updated, the menu rebuilt
    // and the zoom fitted to what remains.
    EXPECT_EQ(hooks->calls.mid(hooks->calls.size() - 4),
              (QStringList{"remove phone", "update", "menu", "fit"}));
    // The widgets go through deleteLater, so the pointers become null after the deferred deletions
    // have been delivered.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_TRUE(labelGone.isNull());
}
