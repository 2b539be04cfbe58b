/*
 * Drives the collection widgets with simulated keys and mouse events as well as direct calls, then
 * reads back selection, visibility and geometry. The grids hand work to callbacks set from
 * outside, and the tests put recording lambdas there to see what would be pasted or dragged. The
 * canvas hooks, the clipboard and ControlTheme are shared by the whole process, so what a test
 * leaves in them reaches the tests after it.
 */
#include "controls/collectionrules.h"
#include "controls/controltheme.h"
#include "controls/ui/appassetcollectionview.h"
#include "controls/ui/collections.h"
#include "controls/ui/imageviews.h"

#include <QApplication>
#include <QClipboard>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPushButton>
#include <QStringListModel>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;

TEST(CollectionsUi, PasteGoesToTheCanvasExceptInPreview)
{
    bool preview = false;
    QStringList scripts;
    // The hooks are static and capture locals by reference. Changing preview therefore takes
    // effect without setting them again, and they must be cleared before the locals go out of
    // scope.
    appCollectionView::setCanvasHooks([&preview] { return preview; },
                                      [&scripts](const QString &script) { scripts << script; });
    appCollectionView grid;
    QApplication::clipboard()->setText(QStringLiteral("one\ntwo"));
    QTest::keySequence(&grid, QKeySequence::Paste);
    ASSERT_EQ(scripts.size(), 1);
    EXPECT_EQ(scripts.first(), canvasPasteScript(QStringLiteral("one\ntwo")));

    preview = true;
    grid.paste();
    EXPECT_EQ(scripts.size(), 1);
    appCollectionView::setCanvasHooks({}, {});
    grid.paste(); // no document window: nothing happens
}

TEST(CollectionsUi, ClickBetweenItemsKeepsTheSelection)
{
    QStringListModel model({QStringLiteral("a"), QStringLiteral("b")});
    appCollectionView grid;
    grid.setModel(&model);
    grid.resize(200, 300);
    grid.show();
    grid.setCurrentIndex(model.index(1));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, QPoint(100, 280));
    EXPECT_EQ(grid.selectionModel()->selectedIndexes(), QModelIndexList{model.index(1)});
    // A click on an item must still change the selection; otherwise the check above would also
    // pass if the grid ignored the mouse.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(model.index(0)).center());
    EXPECT_EQ(grid.selectionModel()->selectedIndexes(), QModelIndexList{model.index(0)});

    // A drag leaving brings the dragged item back.
    QWidget dragged;
    // An opacity of 0 stands for an item hidden while it is dragged; draggingExited() has to find
    // the effect through currentDragItem. The widget owns the effect once it is set.
    auto *fade = new QGraphicsOpacityEffect(&dragged);
    fade->setOpacity(0);
    dragged.setGraphicsEffect(fade);
    grid.currentDragItem = &dragged;
    grid.draggingExited();
    EXPECT_EQ(fade->opacity(), 1.0);
}

TEST(CollectionsUi, AssetGridDragsWithTheMouseInEveryLayout)
{
    QStringListModel model({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    appAssetCollectionView grid;
    grid.setModel(&model);
    QList<int> dragged;
    int drags = 0;
    grid.dragData = [&](const QList<int> &rows) -> QMimeData * {
        dragged = rows;
        ++drags;
        return nullptr; // no drag session: the test only sees it start
    };
    grid.resize(400, 300);
    grid.show();
    // Item rectangles and mouse events depend on a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    // Every layout change goes through the list view's static movement,
    // which on its own would leave the grid unable to drag or take drops.
    for (int layout = 0; layout < 3; ++layout) {
        // Pass 0 tests the grid as constructed, pass 1 the list layout, pass 2 the grid again with
        // a new item size and width.
        SCOPED_TRACE(layout);
        if (layout == 1)
            grid.setListLayout(true);
        if (layout == 2) {
            grid.setListLayout(false);
            grid.setItemSize(QSize(60, 60));
            grid.resize(420, 300);
        }
        EXPECT_TRUE(grid.dragEnabled());
        EXPECT_TRUE(grid.viewport()->acceptDrops());
        // A press on an item and a move past the drag distance start a drag of it.
        const QPoint from = grid.visualRect(model.index(2)).center();
        QTest::mousePress(grid.viewport(), Qt::LeftButton, {}, from);
        // Two moves are needed: the first puts the view into its dragging state, the second is
        // measured against the drag distance. With a distance of 10 it ends 34 points from the
        // press.
        QTest::mouseMove(grid.viewport(), from + QPoint(4, 0));
        QTest::mouseMove(grid.viewport(), from + QPoint(4 + 3 * QApplication::startDragDistance(), 0));
        QTest::mouseRelease(grid.viewport(), Qt::LeftButton, {}, from + QPoint(4 + 3 * QApplication::startDragDistance(), 0));
        // The counter runs on across the passes, so a missing or doubled drag shows up in the
        // layout that caused it.
        EXPECT_EQ(drags, layout + 1);
        EXPECT_EQ(dragged, QList<int>{2});
    }
}

TEST(CollectionsUi, GridItemHoverKeepsALikedHeart)
{
    for (const char *image : {"heart_fill", "heart"}) {
        gridItemView view;
        auto *like = new QPushButton(&view);
        auto *info = new QPushButton(&view);
        view.likeBtn = like;
        view.infoBtn = info;
        setButtonImageName(like, QString::fromLatin1(image));
        like->hide();
        info->hide();
        view.mouseEntered();
        // The view is never shown, so isVisible() would be false throughout; isHidden() reports
        // the button's own state.
        EXPECT_FALSE(like->isHidden());
        EXPECT_FALSE(info->isHidden());
        view.mouseExited();
        EXPECT_TRUE(info->isHidden());
        // The image name is what marks an item as liked: with "heart_fill" the button stays after
        // the pointer leaves, with "heart" it goes like the info button.
        EXPECT_EQ(like->isHidden(), QLatin1String(image) != QLatin1String("heart_fill")) << image;
    }
    // A disabled like button: hovering changes nothing.
    gridItemView view;
    auto *like = new QPushButton(&view);
    view.likeBtn = like;
    like->setEnabled(false);
    like->hide();
    view.mouseEntered();
    EXPECT_TRUE(like->isHidden());

    gridItem item(&view);
    item.setSelected(true);
    // The item passes its selection on to the view it was given.
    EXPECT_TRUE(view.selected);
}

TEST(CollectionsUi, HeaderIconMovesTheTitleAndFollowsTheTheme)
{
    collectionViewHeader header;
    header.label()->setGeometry(12, 4, 150, 24);
    header.setSectionIcon(QStringLiteral("sections"));
    // The title moves right by 22 and keeps its width of 150. Removing the icon has to undo
    // exactly that, or repeated changes would make the title drift.
    EXPECT_EQ(header.label()->geometry(), QRect(34, 4, 150, 24));
    EXPECT_FALSE(header.icon()->isHidden());
    header.setSectionIcon(QString());
    EXPECT_EQ(header.label()->geometry(), QRect(12, 4, 150, 24));
    EXPECT_TRUE(header.icon()->isHidden());
    EXPECT_TRUE(header.hasValueMarker()->isHidden());

    header.minimalColorMode = true;
    // Dark comes first so that the light pass is a real change, and ending on light avoids leaving
    // the shared theme dark. The header must repaint its background from the theme change alone.
    for (bool dark : {true, false}) {
        ControlTheme::instance().setAppDarkMode(dark);
        EXPECT_EQ(header.containerView()->palette().color(QPalette::Window),
                  collectionHeaderBackground(dark, true));
    }
}
