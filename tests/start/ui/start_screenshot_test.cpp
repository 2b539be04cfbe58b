// The start window is drawn, not blank, in light and dark appearance.
#include "app/delegate/appdelegate.h"
#include "app/delegate/recentprojects.h"
#include "app/delegate/ui/applicationrunner.h"
#include "app/delegate/ui/startwindow.h"
#include "controls/controltheme.h"
#include "controls/ui/pilllabels.h"
#include "support/uitesthelpers.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace zunds {
using namespace zunds::test;
namespace {

QRgb averageColour(const QImage &image)
{
    qint64 r = 0, g = 0, b = 0, n = 0;
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4) {
            const QRgb p = image.pixel(x, y);
            r += qRed(p);
            g += qGreen(p);
            b += qBlue(p);
            ++n;
        }
    return qRgb(int(r / n), int(g / n), int(b / n));
}

TEST(StartWindowScreenshot, DrawnInLightAndDark)
{
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/Zunds.conf");
    const QString project = dir.path() + "/My Site.zund";
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    RecentProjects(prefs).noteProject(project);
    AppDelegate delegate(prefs);
    StartWindow window(delegate);
    window.show();
    window.refreshRecentFilesList();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    QList<QImage> shots;
    for (const char *theme : {"Light", "Dark"}) {
        delegate.setAppTheme(theme);
        QApplication::processEvents();
        const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_FALSE(shot.isNull());
        EXPECT_GT(distinctColours(shot), 8) << theme; // tiles, text and backdrop, not one flat fill
        shots << shot;
    }
    // Dark is darker than light overall.
    EXPECT_LT(qGray(averageColour(shots[1])), qGray(averageColour(shots[0])));
}

// The version pill, read from the picture: its text stands out from the
// backdrop in the light theme the program resolves at launch.
TEST(StartWindowScreenshot, VersionPillIsReadableInTheLightTheme)
{
    QTemporaryDir dir;
    Preferences prefs(dir.path() + "/Zunds.conf");
    prefs.setText(QStringLiteral("AppThemeStyle"), QStringLiteral("Light"));
    AppDelegate delegate(prefs);
    followProgramTheme(delegate); // as the program wires it, before launch
    delegate.applicationDidFinishLaunching(); // reads the theme (no windows: nothing opens)
    ASSERT_FALSE(delegate.darkInterface());
    StartWindow window(delegate);
    window.show();
    QApplication::processEvents();
    auto *pill = window.findChild<pillLabel *>(QStringLiteral("versionNumber"));
    ASSERT_NE(pill, nullptr);
    ASSERT_FALSE(pill->text().isEmpty());
    const QImage shot = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    const QRect area(pill->mapTo(&window, QPoint(0, 0)), pill->size());
    int lightest = 0, darkest = 255;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const int grey = qGray(shot.pixel(x, y));
            lightest = std::max(lightest, grey);
            darkest = std::min(darkest, grey);
        }
    EXPECT_GT(lightest - darkest, 90) << "text " << darkest << " on " << lightest;
    ControlTheme::instance().setAppDarkMode(false);
}

} // namespace
} // namespace zunds
