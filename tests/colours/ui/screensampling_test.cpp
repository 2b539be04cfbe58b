// Picking a colour from the screen. Under an X server (the xvfb run of this
// program) the pixel under a click is read back; offscreen sampling is
// unavailable and says so.
#include "colours/colourtext.h"
#include "colours/ui/colourpanels.h"
#include "colours/ui/screensampler.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

TEST(ScreenSampling, AvailabilityFollowsThePlatform)
{
    rgbaColourControls panel;
    const bool x11 = QGuiApplication::platformName() == QLatin1String("xcb");
    EXPECT_EQ(ScreenSampler::unavailableReason().isEmpty(), x11);
    EXPECT_EQ(panel.colorCaptureBtn()->isEnabled(), x11);
    if (!x11) {
        EXPECT_FALSE(panel.colorCaptureBtn()->toolTip().isEmpty());
    }
}

TEST(ScreenSampling, ClickPicksThePixelUnderThePointer)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    QWidget swatch;
    swatch.setWindowFlags(Qt::FramelessWindowHint);
    swatch.setAutoFillBackground(true);
    QPalette palette = swatch.palette();
    palette.setColor(QPalette::Window, QColor(0x33, 0x66, 0xCC));
    swatch.setPalette(palette);
    swatch.setGeometry(100, 100, 120, 120);
    swatch.show();
    rgbaColourControls panel;
    panel.move(400, 100);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    // The swatch is on the screen before its pixel is sampled.
    const QPoint centre = swatch.mapToGlobal(QPoint(60, 60));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const QImage shown = QGuiApplication::primaryScreen()->grabWindow(0, centre.x(), centre.y(), 1, 1).toImage();
        return !shown.isNull() && shown.pixelColor(0, 0) == QColor(0x33, 0x66, 0xCC);
    }));

    std::optional<Colour> picked;
    QObject::connect(panel.sampler(), &ScreenSampler::picked, [&](const Colour &c) { picked = c; });
    panel.colorCaptureBtn()->click();
    ASSERT_TRUE(panel.sampler()->sampling());
    // The loupe of a capture shows the sample's CSS text in its label.
    const QImage loupe = ScreenSampler::loupeImage(QImage(100, 100, QImage::Format_RGB32), Colour::rgb(1, 0, 0));
    EXPECT_EQ(loupe.size(), QSize(100, 100));

    // The click arrives at the grabbing panel, wherever it is on the screen.
    const QPoint target = swatch.mapToGlobal(QPoint(60, 60));
    QMouseEvent press(QEvent::MouseButtonPress, panel.mapFromGlobal(target), target, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(&panel, &press);
    ASSERT_TRUE(picked);
    EXPECT_FALSE(panel.sampler()->sampling());
    EXPECT_EQ(convertNSColorToHexString(*picked), QStringLiteral("#3366CC"));
    // The panel shows what was picked.
    EXPECT_EQ(panel.hexText(), QStringLiteral("#3366CC"));
}

TEST(ScreenSampling, EscapeEndsSamplingWithoutAPick)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    rgbaColourControls panel;
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    bool picked = false;
    QObject::connect(panel.sampler(), &ScreenSampler::picked, [&] { picked = true; });
    panel.sampler()->start();
    ASSERT_TRUE(panel.sampler()->sampling());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&panel, &escape);
    EXPECT_FALSE(panel.sampler()->sampling());
    EXPECT_FALSE(picked);
}

} // namespace
