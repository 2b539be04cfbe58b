#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <optional>

namespace zunds {

class Preferences;

// Per-screen frame memory of the document and tool windows: a window with an
// autosave name N keeps its frame under "N_Frame" as "{{x, y}, {w, h}}" and
// its screen under "N_ScreenID", and comes back there only while that screen
// is connected and the frame still fits wholly inside its visible area.
struct ScreenInfo
{
    QString id;         // stable name of the screen
    QRect visibleFrame; // available geometry
};

QString frameRectString(const QRect &frame);
std::optional<QRect> parseFrameRectString(const QString &text);

// Containment test; false without a screen.
bool frameIsFullyVisible(const QRect &frame, const std::optional<ScreenInfo> &screen);

// Nothing is stored without an autosave name or a screen id.
bool saveWindowFrame(Preferences &prefs, const QString &autosaveName, const QRect &frame,
                     const QString &screenId);
// The frame to restore, or none (missing keys, screen gone, frame no longer
// fits).
std::optional<QRect> restoredWindowFrame(const Preferences &prefs, const QString &autosaveName,
                                         const QList<ScreenInfo> &screens);

} // namespace zunds
