/*
 * Stores a window's frame and screen as two preference texts and turns them back into a frame.
 * Restoring needs both keys, looks the screen up among those passed in, then parses the frame and
 * tests it against that screen's visible area. A failure at any step gives no frame.
 */
#include "app/shell/framememory.h"

#include "platform/preferences.h"

#include <QRegularExpression>

namespace zunds {

namespace {
QString frameKey(const QString &name)
{
    return name + QStringLiteral("_Frame");
}
QString screenKey(const QString &name)
{
    return name + QStringLiteral("_ScreenID");
}
} // namespace

QString frameRectString(const QRect &frame)
{
    return QStringLiteral("{{%1, %2}, {%3, %4}}")
        .arg(frame.x())
        .arg(frame.y())
        .arg(frame.width())
        .arg(frame.height());
}

// Spaces may surround each part, decimals are rounded, and x and y may be negative but sizes may
// not. "{{-5, 10.6}, {800, 600}}" gives x -5, y 11, width 800 and height 600.
std::optional<QRect> parseFrameRectString(const QString &text)
{
    static const QRegularExpression form(QStringLiteral(
        R"(^\s*\{\s*\{\s*(-?\d+(?:\.\d+)?)\s*,\s*(-?\d+(?:\.\d+)?)\s*\}\s*,\s*\{\s*(\d+(?:\.\d+)?)\s*,\s*(\d+(?:\.\d+)?)\s*\}\s*\}\s*$)"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QRect rect(qRound(m.captured(1).toDouble()), qRound(m.captured(2).toDouble()),
                     qRound(m.captured(3).toDouble()), qRound(m.captured(4).toDouble()));
    // Tested after rounding, because a width of 0.4 passes the pattern but becomes 0.
    if (rect.width() <= 0 || rect.height() <= 0)
        return std::nullopt;
    return rect;
}

// A frame that touches the edges of the visible area still passes; one pixel beyond any side
// fails.
bool frameIsFullyVisible(const QRect &frame, const std::optional<ScreenInfo> &screen)
{
    return screen && screen->visibleFrame.contains(frame);
}

bool saveWindowFrame(Preferences &prefs, const QString &autosaveName, const QRect &frame,
                     const QString &screenId)
{
    // A frame without width or height is refused too, which leaves the previously stored one in
    // place.
    if (autosaveName.isEmpty() || screenId.isEmpty() || !frame.isValid())
        return false;
    prefs.setText(frameKey(autosaveName), frameRectString(frame));
    prefs.setText(screenKey(autosaveName), screenId);
    prefs.sync();
    return true;
}

std::optional<QRect> restoredWindowFrame(const Preferences &prefs, const QString &autosaveName,
                                         const QList<ScreenInfo> &screens)
{
    if (autosaveName.isEmpty() || !prefs.contains(frameKey(autosaveName)) ||
        !prefs.contains(screenKey(autosaveName)))
        return std::nullopt;
    const QString screenId = prefs.stringValue(screenKey(autosaveName));
    std::optional<ScreenInfo> screen;
    for (const ScreenInfo &candidate : screens)
        if (candidate.id == screenId) {
            screen = candidate;
            break;
        }
    if (!screen)
        return std::nullopt;
    const auto frame = parseFrameRectString(prefs.stringValue(frameKey(autosaveName)));
    if (!frame || !frameIsFullyVisible(*frame, screen))
        return std::nullopt;
    return frame;
}

} // namespace zunds
