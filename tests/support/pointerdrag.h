// A drag with the real pointer on an X display, for tests whose drags must be
// the window system's own: xdotool presses at one global point, moves off by
// a few points so the drag starts, walks to the other point in four steps and
// lets go. Tests start it, then wait on what the drop changed.
#pragma once

#include <QPoint>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace zunds::test {

// The path of xdotool, or the empty text when it is not installed.
inline QString xdotoolPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdotool"));
}

// The xdotool arguments of a left-button drag from `from` to `to` (global points).
inline QStringList pointerDragSteps(const QPoint &from, const QPoint &to)
{
    auto at = [](const QPoint &p) { return QStringList{QString::number(p.x()), QString::number(p.y())}; };
    auto pause = [](const char *seconds) { return QStringList{QStringLiteral("sleep"), QLatin1String(seconds)}; };
    QStringList steps = QStringList{QStringLiteral("mousemove")} + at(from) +
                        QStringList{QStringLiteral("mousedown"), QStringLiteral("1")} + pause("0.3") +
                        QStringList{QStringLiteral("mousemove")} + at(from - QPoint(0, 6)) + pause("0.3");
    for (int i = 1; i <= 4; ++i)
        steps += QStringList{QStringLiteral("mousemove")} + at(from + (to - from) * i / 4) + pause("0.2");
    steps += QStringList{QStringLiteral("mouseup"), QStringLiteral("1")};
    return steps;
}

// Starts the drag; whether xdotool started.
inline bool startPointerDrag(QProcess &pointer, const QPoint &from, const QPoint &to)
{
    pointer.start(xdotoolPath(), pointerDragSteps(from, to));
    return pointer.waitForStarted();
}

} // namespace zunds::test
