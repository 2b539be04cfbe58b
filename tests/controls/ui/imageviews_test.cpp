/*
 * Checks image views by sending hover events and by comparing drawn pixels with the colours the
 * rules give for each theme. The theme is shared by the process, so the themed test sets it on
 * every pass and ends in light mode.
 */
#include "controls/controltheme.h"
#include "controls/imageviewrules.h"
#include "controls/ui/imageviews.h"
#include "controls/ui/viewanimations.h"
#include "support/uitesthelpers.h"

#include <QEnterEvent>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// A plain one-coloured image, so that any drawn pixel can be told from the background.
QImage square(const QColor &colour, int side = 16)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

TEST(ImageViewsUi, HoverImageGrowsAndEndsAtNormalSizeAfterTheLastLeave)
{
    hoverImageView view;
    view.setImage(square(Qt::red));
    view.resize(40, 40);
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &enter);
    // Growth is accepted within 0.01, but the way back below must end at exactly 1.0, so no rest
    // of the interrupted animations may remain.
    EXPECT_TRUE(test::waitUntil([&] { return std::abs(ViewAnimations::viewScale(&view) - 1.2) < 0.01; }, 10000));
    // Quickly in and out several times.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendEvent(&view, &leave);
        QCoreApplication::sendEvent(&view, &enter);
    }
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_TRUE(test::waitUntil([&] { return ViewAnimations::viewScale(&view) == 1.0; }, 10000));
}

TEST(ImageViewsUi, ThemedViewsAndDotsDrawInBothThemes)
{
    for (bool dark : {false, true}) {
        // The views are made in the opposite theme and switched afterwards; otherwise following
        // and keeping the theme would look the same.
        ControlTheme::instance().setAppDarkMode(!dark);
        appIconView icon;
        textFieldOverlaySymbol symbol;
        cornerImage corner(QStringLiteral("bottom-right"), square(Qt::black));
        ControlTheme::instance().setAppDarkMode(dark);
        // Themed views follow; the corner keeps the theme it was made in.
        EXPECT_EQ(icon.tint(), appIconTint(dark));
        EXPECT_EQ(corner.tint(), cornerImageTint(!dark));

        progressMarkers dots;
        dots.resize(100, 20);
        dots.setDotCount(5);
        dots.setFillCount(2);
        const QImage picture = dots.grab().toImage();
        // Five dots share 100 pixels, 20 each, so x = 28 hits the second dot, which is filled, and
        // x = 48 the third, which is not.
        EXPECT_EQ(picture.pixel(28, 10), progressDotColour(true, dark).rgba()) << dark;
        EXPECT_NE(picture.pixel(48, 10), picture.pixel(28, 10)) << dark;
        dots.setFillCount(9); // more than there are: all filled
        EXPECT_EQ(dots.grab().toImage().pixel(68, 10), progressDotColour(true, dark).rgba()) << dark;

        pageThumbImage thumb;
        roundedImage rounded;
        for (appImageView *view : std::initializer_list<appImageView *>{&thumb, &rounded, &symbol}) {
            view->setImage(square(Qt::blue, 64));
            view->resize(60, 40);
            const QImage drawn = view->grab().toImage();
            // The corner pixel shows no image and the centre does, so the two must differ.
            EXPECT_NE(drawn.pixel(0, 0), drawn.pixel(30, 20)) << view->metaObject()->className() << dark;
        }
        // The image is only ever scaled down, and keeps its proportions.
        EXPECT_EQ(thumb.imageRect(), QRectF(10, 0, 40, 40));
    }
    ControlTheme::instance().setAppDarkMode(false);
}
