/*
 * Computes segment widths and lookups for the settings segmented control and picks the colours of
 * cards and the modal background. The functions depend on their arguments alone, so a change of
 * interface mode means calling them again with the new flag.
 */
#include "controls/settingsviewstyle.h"

#include <cmath>

namespace zunds {

std::optional<int> settingsSegmentWidth(double frameWidth, int count)
{
    if (count <= 0)
        return std::nullopt;
    const long long whole = std::llround(frameWidth);
    // Integer division drops the remainder: 300.5 rounds to 301, 301 / 3 is 100, and the width is
    // 99.
    return int(whole / count - 1);
}

std::optional<int> settingsSegmentIndexForValue(const QList<SettingsSegment> &segments, const QString &value,
                                                int segmentCount)
{
    for (int i = 0; i < segments.size(); ++i)
        if (segments.at(i).value == value)
            return i < segmentCount ? std::optional<int>(i) : std::nullopt;
    return std::nullopt;
}

SettingsCardStyle settingsCardTheme(bool dark, bool highlight)
{
    if (!dark)
        return highlight ? SettingsCardStyle{Qt::white, QColor::fromRgbF(0, 0, 0, 0.2f), 1.0}
                         : SettingsCardStyle{Qt::white, QColor::fromRgbF(0, 0, 0, 0.15f), 0.5};
    const QColor fill = QColor::fromRgbF(1, 1, 1, 0.05f);
    return highlight ? SettingsCardStyle{fill, QColor::fromRgbF(1, 1, 1, 0.18f), 1.0}
                     : SettingsCardStyle{fill, QColor::fromRgbF(1, 1, 1, 0.08f), 1.0};
}

SettingsCardStyle settingsCardSelection(bool selected, bool dark, const QColor &accent)
{
    if (selected)
        return {QColor(), accent, 2.0};
    // In the dark interface an unselected card keeps a transparent border of 0.5 rather than none.
    return {QColor(), dark ? QColor(Qt::transparent) : QColor::fromRgbF(0, 0, 0, 0.15f), 0.5};
}

QColor settingsModalBackground(bool dark)
{
    return dark ? QColor::fromRgbF(0.118f, 0.126f, 0.13f, 1.0f)
                : QColor::fromRgbF(0.985f, 0.98f, 0.976f, 1.0f);
}

} // namespace zunds
