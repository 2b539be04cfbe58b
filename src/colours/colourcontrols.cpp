/*
 * Turns what the picker's sliders, text fields and drag handle report into colour text, bounded
 * numbers and colours, converts colours back for display, and picks the tab to open on. The
 * functions work from their arguments and keep no state, so there is no call order to respect.
 * Drag and placement share one convention: a handle's origin lies half a handle width before the
 * point it marks, on both axes.
 */
#include "colours/colourcontrols.h"

#include "colours/colourtext.h"

#include <algorithm>
#include <cmath>

namespace zunds {

QString composeSliderRGBA(double red, double green, double blue, double alpha)
{
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(int(red))
        .arg(int(green))
        .arg(int(blue))
        .arg(cFormat("%.2f", alpha));
}

std::array<std::pair<Colour, Colour>, 4> rgbaSliderFills(double red, double green, double blue)
{
    auto read = [](const QString &text) { return allToNSColor(text, {}); };
    // Channels are rounded here but cut in composeSliderRGBA: 127.6 gives 128 in a track and 127
    // in the composed text.
    const QString g = cFormat("%.0f", green), b = cFormat("%.0f", blue), r = cFormat("%.0f", red);
    return {{
        {read(QStringLiteral("rgba(0,%1,%2,1)").arg(g, b)), read(QStringLiteral("rgba(255,%1,%2,1)").arg(g, b))},
        {read(QStringLiteral("rgba(%1,0,%2,1)").arg(r, b)), read(QStringLiteral("rgba(%1,255,%2,1)").arg(r, b))},
        {read(QStringLiteral("rgba(%1,%2,0,1)").arg(r, g)), read(QStringLiteral("rgba(%1,%2,255,1)").arg(r, g))},
        {Colour::clear(), read(QStringLiteral("rgba(%1,%2,%3,1)").arg(r, g, b))},
    }};
}

QString cleanHexFieldText(const QString &text)
{
    QString cleaned = text.toUpper();
    cleaned.remove(QLatin1Char('#'));
    // The "#" is put back before the cut, so it counts as one of the 7: "ab#12345" becomes
    // "#AB1234". Empty text gives "#", and digits are not checked.
    return (QLatin1Char('#') + cleaned).left(7);
}

int clampChannelField(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Text that is no integer gets a second reading as a decimal, so "12.7" gives 12, while "abc"
    // reads as 0. "300" ends at 255.
    return std::clamp(ok ? value : int(text.trimmed().toDouble()), 0, 255);
}

double clampAlphaField(const QString &text)
{
    return std::clamp(text.trimmed().toDouble(), 0.0, 1.0);
}

QString sliderLabelText(double value, bool isAlpha)
{
    return isAlpha ? cFormat("%.2f", value) : QString::number(int(value));
}

int checkerColumns(double trackWidth)
{
    return trackWidth <= 0 ? 0 : int(trackWidth / 6.5);
}

HSBValues hsbValuesFor(const Colour &colour)
{
    // The way back is not symmetric: colourFromHSBValues turns these values into opaque black, not
    // into the clear colour.
    if (colour.isClearColour())
        return HSBValues{0, 0, 0, 1};
    const Colour c = checkColourProfileOld(colour);
    return HSBValues{c.hue() * 360.0, c.saturation() * 100.0, c.brightness() * 100.0, c.alpha()};
}

Colour colourFromHSBValues(const HSBValues &values)
{
    return Colour::fromHSB(values.hue / 360.0, values.saturation / 100.0, values.brightness / 100.0, values.alpha);
}

std::pair<double, double> hueViewValuesAt(QPointF point, QSizeF size)
{
    const float saturation = float(point.x() / (size.width() / 100.0));
    const float brightness = float(point.y() / (size.height() / 100.0));
    return {saturation, brightness};
}

HandleDrag dragHueHandle(QPointF point, QSizeF fieldSize, double handleWidth)
{
    const double half = handleWidth / 2.0;
    HandleDrag drag;
    // The handle may hang over the edge by half its width, so that its centre can reach 0 and 100.
    // With a field 200 wide and a handle of 20, x = 250 gives the origin 190 and saturation 100.
    drag.origin = QPointF(std::clamp(point.x() - half, -half, fieldSize.width() - half),
                          std::clamp(point.y() - half, -half, fieldSize.height() - half));
    drag.saturation = int((drag.origin.x() + half) / fieldSize.width() * 100.0);
    drag.brightness = int((drag.origin.y() + half) / fieldSize.height() * 100.0);
    return drag;
}

QPointF hueHandleOrigin(double saturation, double brightness, QSizeF fieldSize, double handleWidth)
{
    const double half = handleWidth / 2.0;
    return QPointF(fieldSize.width() / 100.0 * saturation - half, fieldSize.height() / 100.0 * brightness - half);
}

std::optional<PickerTab> tabForSelectedTabNumber(int number)
{
    switch (number) {
    case 0:
        return PickerTab::RGBA;
    case 1:
        return PickerTab::HSB;
    case 2:
        return PickerTab::SystemPalettes;
    default:
        return std::nullopt;
    }
}

// This numbering differs from tabForSelectedTabNumber: 1 means HSB there but falls to RGBA here,
// and 3 has a tab only here.
PickerTab tabForInitialTab(int initialTab)
{
    if (initialTab == 2)
        return PickerTab::SystemPalettes;
    if (initialTab == 3)
        return PickerTab::GlobalSwatches;
    return PickerTab::RGBA;
}

std::optional<PickerTab> chooseInitialTab(const TabChoiceFacts &f)
{
    const bool keptIsHiddenSwatches =
        f.hideGlobalSwatchControls && f.selectedTab == PickerTab::GlobalSwatches;
    if (f.selectedTab && !keptIsHiddenSwatches)
        return std::nullopt;
    if (f.initialTab) {
        const PickerTab wanted = tabForInitialTab(*f.initialTab);
        // A count below 2 leaves no swatch to pick besides the default one.
        if (wanted == PickerTab::GlobalSwatches && f.swatchCount < 2)
            return PickerTab::RGBA;
        return wanted;
    }
    if (!f.hideGlobalSwatchControls && f.swatchCount >= 2 && (f.linked || f.clearColour))
        return PickerTab::GlobalSwatches;
    return PickerTab::RGBA;
}

} // namespace zunds
