#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace zunds {

// One segment of the settings segmented control: an image name (a system
// symbol name when `symbol`), and the value it stands for (also its tip).
struct SettingsSegment
{
    QString name;
    bool symbol = false;
    QString value;
};

// The width of every segment for a control `frameWidth` wide with `count`
// segments: the frame width rounded to a whole number (halves away from
// zero), divided by the count, less one. Nothing when there are no segments.
std::optional<int> settingsSegmentWidth(double frameWidth, int count);

// The index of the segment whose value is `value`, if it is below
// `segmentCount`.
std::optional<int> settingsSegmentIndexForValue(const QList<SettingsSegment> &segments, const QString &value,
                                                int segmentCount);

// The look of a settings card.
struct SettingsCardStyle
{
    QColor background;
    QColor border;
    double borderWidth = 0.5;
};
// The card's theme (background and border) for the interface and highlight.
SettingsCardStyle settingsCardTheme(bool dark, bool highlight);
// The selection border only (the background is left as it is).
SettingsCardStyle settingsCardSelection(bool selected, bool dark, const QColor &accent);
// The fill of the modal settings background.
QColor settingsModalBackground(bool dark);

} // namespace zunds
