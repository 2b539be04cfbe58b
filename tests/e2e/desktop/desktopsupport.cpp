/*
 * Drives a real X display through xdotool and judges the result from screen grabs and the
 * builder's runtime log. The xdotool commands pass through runHelper, which turns a timeout, a
 * crash or a non-zero exit into an empty result. A test grabs the screen, finds an area by its
 * colour, takes a point inside it and moves the pointer there, with waitFor repeating a look until
 * the program has caught up. Images, areas and window frames are snapshots, so take them again
 * once something on the screen has moved. DesktopBuilderTest checks the preconditions beforehand
 * and gathers evidence after a failure.
 */
#include "desktopsupport.h"

#include "platform/preferences.h"
#include "support/testenvironment.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QProcess>
#include <QThread>

#include <algorithm>
#include <iostream>

namespace zunds::test {

QString xdotoolProgram()
{
    return QStringLiteral(ZUNDS_E2E_XDOTOOL);
}

QString zundDumpProgram()
{
    return QStringLiteral(ZUNDS_BINARY_DIR) + QStringLiteral("/tools/zund-dump");
}

std::optional<QString> runHelper(const QString &program, const QStringList &arguments, QString *error,
                                 int timeoutMs)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished also returns false when the program could not be started, so a missing
    // helper ends here just like a timeout does.
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        // Still running means the time ran out; the helper is killed and waited for, so that it
        // does not outlive this call.
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
        if (error)
            *error = program + QLatin1Char(' ') + arguments.join(QLatin1Char(' ')) + QStringLiteral(": ") +
                     QString::fromUtf8(process.readAllStandardError()).trimmed();
        return std::nullopt;
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::optional<QString> xdotool(const QStringList &arguments, QString *error)
{
    return runHelper(xdotoolProgram(), arguments, error);
}

QList<ScreenWindow> visibleWindowsOf(qint64 processId)
{
    QList<ScreenWindow> windows;
    // No match is an exit code of 1: simply no window yet.
    const std::optional<QString> ids =
        xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                 QString::number(processId)});
    if (!ids)
        return windows;
    for (const QString &id : ids->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const std::optional<QString> shell =
            xdotool({QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id.trimmed()});
        // A window may close between the search and this query; it is left out and the others are
        // still reported.
        if (!shell)
            continue;
        // Starts with width and height 0. The move calls keep the size and the set calls keep the
        // top left corner, so the lines may come in any order: X=10 and WIDTH=200 give left 10 and
        // right 209 either way.
        QRect frame;
        for (const QString &line : shell->split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QString key = line.section(QLatin1Char('='), 0, 0);
            const int value = line.section(QLatin1Char('='), 1).toInt();
            if (key == QLatin1String("X"))
                frame.moveLeft(value);
            else if (key == QLatin1String("Y"))
                frame.moveTop(value);
            else if (key == QLatin1String("WIDTH"))
                frame.setWidth(value);
            else if (key == QLatin1String("HEIGHT"))
                frame.setHeight(value);
        }
        // Drops windows of a single pixel in either direction, and those whose size was missing
        // from the answer, which still measure 0.
        if (frame.width() > 1 && frame.height() > 1)
            windows.append({id.trimmed(), frame});
    }
    std::sort(windows.begin(), windows.end(), [](const ScreenWindow &a, const ScreenWindow &b) {
        return a.frame.width() * a.frame.height() > b.frame.width() * b.frame.height();
    });
    return windows;
}

QImage grabScreen()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    // The colour searches read scan lines as 32-bit QRgb values, so the format must stay RGB32.
    // Without a primary screen the image is null, and a search of it finds nothing.
    return screen ? screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32) : QImage();
}

namespace {

bool desktopColourMatches(QRgb pixel, const QColor &colour, int tolerance)
{
    return std::abs(qRed(pixel) - colour.red()) <= tolerance && std::abs(qGreen(pixel) - colour.green()) <= tolerance &&
           std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
}

QRect desktopSearchArea(const QImage &screen, const QRect &within)
{
    // A null rectangle stands for the whole screen. Others are clipped to the image, which keeps
    // the callers' scan line and pixel indexes in range.
    return within.isNull() ? screen.rect() : within.intersected(screen.rect());
}

} // namespace

// Matching pixels need not touch: two separate patches of the colour give one box around both, so
// pass `within` when the colour may show in several places.
QRect screenAreaOf(const QImage &screen, const QColor &colour, const QRect &within, int minimum, int tolerance)
{
    const QRect area = desktopSearchArea(screen, within);
    int count = 0;
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (!desktopColourMatches(line[x], colour, tolerance))
                continue;
            ++count;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // The box is built from its inclusive corners: left 10 and right 19 make a width of 10. With a
    // `minimum` of 0 and no match, the start values would end up in it.
    return count >= minimum ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect();
}

QPoint screenPointOf(const QImage &screen, const QColor &colour, const QRect &within, int tolerance)
{
    // Fewer than 400 matching pixels count as no area at all, whatever the shape of the box.
    const QRect box = screenAreaOf(screen, colour, within, 400, tolerance);
    if (box.isEmpty())
        return {};
    const QPoint centre = box.center();
    QPoint best;
    qint64 bestDistance = -1;
    // Looks at every second pixel in both directions. With the margin of 6 on each side, a box
    // narrower or lower than 13 pixels has no candidate, and the null point is returned although
    // the colour is there.
    for (int y = box.top(); y <= box.bottom(); y += 2) {
        const auto *line = reinterpret_cast<const QRgb *>(screen.constScanLine(y));
        for (int x = box.left(); x <= box.right(); x += 2) {
            // Well inside the colour, not on an edge of it.
            if (!desktopColourMatches(line[x], colour, tolerance) || x < box.left() + 6 || x > box.right() - 6 ||
                y < box.top() + 6 || y > box.bottom() - 6)
                continue;
            const qint64 d = qint64(x - centre.x()) * (x - centre.x()) + qint64(y - centre.y()) * (y - centre.y());
            // On equal distances the first point found stays, which is the upper one, then the
            // left one.
            if (bestDistance < 0 || d < bestDistance) {
                bestDistance = d;
                best = QPoint(x, y);
            }
        }
    }
    return best;
}

bool movePointer(QPoint from, QPoint to, int steps, QString *error)
{
    QPoint last = from;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps the steps even and makes the last one land exactly on
        // `to`: from x 100 to 110 in 4 steps gives 102, 105, 107 and 110.
        const QPoint at(from.x() + (to.x() - from.x()) * i / steps, from.y() + (to.y() - from.y()) * i / steps);
        // A move to where the pointer already is would wait for ever.
        if (at == last)
            continue;
        last = at;
        if (!xdotool({QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(at.x()),
                      QString::number(at.y())},
                     error))
            return false;
    }
    return true;
}

bool runtimeLogContains(const QString &text)
{
    QFile log(qEnvironmentVariable("ZUNDS_SUPPORT_DIR") + QStringLiteral("/logs/runtime.log"));
    return log.open(QIODevice::ReadOnly) && QString::fromUtf8(log.readAll()).contains(text);
}

int runtimeLogCount(const QString &text)
{
    QFile log(qEnvironmentVariable("ZUNDS_SUPPORT_DIR") + QStringLiteral("/logs/runtime.log"));
    // A log that does not exist yet counts as 0 matches, so this can be polled from the moment the
    // builder starts.
    return log.open(QIODevice::ReadOnly) ? int(QString::fromUtf8(log.readAll()).count(text)) : 0;
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so it is tried at least once even with a
    // timeout of 0. A slow `done` is not interrupted and can stretch the wait past `timeoutMs`.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

void prepareDesktopPreferences()
{
    Preferences prefs;
    prefs.setBool(QStringLiteral("termsConditionsAgreeV8"), true);
    prefs.setBool(QStringLiteral("ZundsAlreadyBeenLaunched"), true);
    prefs.setBool(QStringLiteral("useMCPServer"), false);
    prefs.sync();
    test::closeOutsideAddresses(prefs.filePath());
}

void DesktopBuilderTest::SetUp()
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") || qEnvironmentVariable("QT_QPA_PLATFORM") != "xcb")
        GTEST_SKIP() << "needs a real X display (runs under Xvfb)";
    if (!QFileInfo(xdotoolProgram()).isExecutable())
        GTEST_SKIP() << "xdotool is not installed (scripts/install-deps.sh)";
    if (!QFileInfo(zundsProgram()).isExecutable())
        GTEST_SKIP() << "no Zunds in this build";
}

void DesktopBuilderTest::TearDown()
{
    // GoogleTest calls TearDown after a skip in SetUp as well; no builder has run then, so there
    // is nothing to examine.
    if (IsSkipped())
        return;
    // A call to a function the page lacks shows as "Script error." in the log.
    EXPECT_EQ(runtimeLogCount(QStringLiteral("Script error.")), 0) << "the builder's pages reported script errors";
    // The expectation above counts as a failure too, so script errors alone are enough to bring
    // out the diagnostics.
    if (!HasFailure())
        return;
    std::cout << builder.diagnostics().toStdString() << std::endl;
    if (!qEnvironmentVariableIsEmpty("ZUNDS_E2E_SHOT")) {
        const QString shot = qEnvironmentVariable("ZUNDS_E2E_SHOT");
        grabScreen().save(shot);
        // QFile::copy does not overwrite, so the log of an earlier run has to go first.
        QFile::remove(shot + QStringLiteral(".log"));
        QFile::copy(qEnvironmentVariable("ZUNDS_SUPPORT_DIR") + QStringLiteral("/logs/runtime.log"),
                    shot + QStringLiteral(".log"));
    }
}

} // namespace zunds::test
