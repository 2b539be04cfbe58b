#pragma once

#include "e2esupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

namespace zunds::test {

// A user's hands on a real X display (Xvfb): the pointer and the keyboard
// through xdotool, which sends them as input devices would.
QString xdotoolProgram();
QString zundDumpProgram();

// Runs a helper program to its end; its standard output, or nothing (with
// `error` set) when it failed.
std::optional<QString> runHelper(const QString &program, const QStringList &arguments, QString *error,
                                 int timeoutMs = 30000);
std::optional<QString> xdotool(const QStringList &arguments, QString *error = nullptr);

// The visible top-level windows of a process on the display, largest first,
// with their places on the screen.
struct ScreenWindow
{
    QString id;
    QRect frame;
};
QList<ScreenWindow> visibleWindowsOf(qint64 processId);

// The whole screen as the user sees it.
QImage grabScreen();

// Where `colour` shows on `screen` (within `tolerance` per channel), inside
// `within` when given: the bounding box of its pixels, empty when fewer than
// `minimum` pixels have it.
QRect screenAreaOf(const QImage &screen, const QColor &colour, const QRect &within = {}, int minimum = 400,
                   int tolerance = 8);
// A point inside that area that shows the colour itself, nearest to the
// area's centre (another window may lie over part of it); null when none.
QPoint screenPointOf(const QImage &screen, const QColor &colour, const QRect &within = {}, int tolerance = 8);

// Moves the pointer from `from` to `to` in `steps` even steps (button state
// unchanged), each step waiting until the server has moved it.
bool movePointer(QPoint from, QPoint to, int steps, QString *error = nullptr);

// Whether the builder's runtime log holds `text`, and how often.
bool runtimeLogContains(const QString &text);
int runtimeLogCount(const QString &text);

// Polls `done` (a cheap look at outside state: a file, a bridge answer) until
// it holds or `timeoutMs` passed; true when it held.
bool waitFor(const std::function<bool()> &done, int timeoutMs = 60000);

// The settings of a builder that goes straight to its windows: terms agreed,
// set-up seen, no assistant server, no notification host to ask.
void prepareDesktopPreferences();

// A test that starts the builder on the real display. It is skipped without
// an X display, xdotool or the program. It fails when the builder's log
// reports a script error on one of its pages. When it fails it prints the
// builder's diagnostics and, when ZUNDS_E2E_SHOT names a file, saves a
// picture of the screen there and the runtime log beside it.
class DesktopBuilderTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    BuilderProcess builder;
};

} // namespace zunds::test
