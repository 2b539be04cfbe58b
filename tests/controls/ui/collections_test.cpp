#include "controls/collectionrules.h"
#include "controls/controltheme.h"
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
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.visualRect(model.index(0)).center());
    EXPECT_EQ(grid.selectionModel()->selectedIndexes(), QModelIndexList{model.index(0)});

    // A drag leaving brings the dragged item back.
    QWidget dragged;
    auto *fade = new QGraphicsOpacityEffect(&dragged);
    fade->setOpacity(0);
    dragged.setGraphicsEffect(fade);
    grid.currentDragItem = &dragged;
    grid.draggingExited();
    EXPECT_EQ(fade->opacity(), 1.0);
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
        EXPECT_FALSE(like->isHidden());
        EXPECT_FALSE(info->isHidden());
        view.mouseExited();
        EXPECT_TRUE(info->isHidden());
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
    EXPECT_TRUE(view.selected);
}

TEST(CollectionsUi, HeaderIconMovesTheTitleAndFollowsTheTheme)
{
    collectionViewHeader header;
    header.label()->setGeometry(12, 4, 150, 24);
    header.setSectionIcon(QStringLiteral("sections"));
    EXPECT_EQ(header.label()->geometry(), QRect(34, 4, 150, 24));
    EXPECT_FALSE(header.icon()->isHidden());
    header.setSectionIcon(QString());
    EXPECT_EQ(header.label()->geometry(), QRect(12, 4, 150, 24));
    EXPECT_TRUE(header.icon()->isHidden());
    EXPECT_TRUE(header.hasValueMarker()->isHidden());

    header.minimalColorMode = true;
    for (bool dark : {true, false}) {
        ControlTheme::instance().setAppDarkMode(dark);
        EXPECT_EQ(header.containerView()->palette().color(QPalette::Window),
                  collectionHeaderBackground(dark, true));
    }
}
