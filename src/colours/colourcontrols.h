#pragma once

#include "colours/colour.h"

#include <QPointF>
#include <QSizeF>
#include <QString>
#include <array>
#include <optional>
#include <utility>

namespace zunds {

// The rules of the colour picker's controls, without widgets.

// --- RGBA panel ---
// "rgba(%d,%d,%d,%.2f)" of slider values (channels cut toward zero).
QString composeSliderRGBA(double red, double green, double blue, double alpha);
// The tracks of the red, green, blue and alpha sliders: colour A and B each.
std::array<std::pair<Colour, Colour>, 4> rgbaSliderFills(double red, double green, double blue);
// A hex field edit: upper case, every "#" removed, "#" in front, at most 7.
QString cleanHexFieldText(const QString &text);
int clampChannelField(const QString &text);
double clampAlphaField(const QString &text);
// A slider's label: "%d" of the value cut to an integer, "%.2f" for alpha.
QString sliderLabelText(double value, bool isAlpha);
// Whole checker squares (6.5 wide) across an alpha track.
int checkerColumns(double trackWidth);

// --- HSB panel ---
struct HSBValues
{
    double hue = 0;        // 0 to 360
    double saturation = 0; // 0 to 100
    double brightness = 0; // 0 to 100
    double alpha = 1;
};
// What the panel shows for a colour (the clear colour: all 0, alpha 1).
HSBValues hsbValuesFor(const Colour &colour);
Colour colourFromHSBValues(const HSBValues &values);

// --- saturation and brightness field ---
// A click at `point` (y up) of a field of `size`: saturation, brightness (unclamped).
std::pair<double, double> hueViewValuesAt(QPointF point, QSizeF size);
// A handle drag to `point`: the clamped handle origin and the integer values reported.
struct HandleDrag
{
    QPointF origin;
    int saturation = 0;
    int brightness = 0;
};
HandleDrag dragHueHandle(QPointF point, QSizeF fieldSize, double handleWidth);
// Where the handle goes for saturation and brightness (0 to 100).
QPointF hueHandleOrigin(double saturation, double brightness, QSizeF fieldSize, double handleWidth);

// --- the picker's tabs ---
enum class PickerTab
{
    RGBA,
    GlobalSwatches,
    SystemPalettes,
    HSB,
};
// setSelectedTab: 0 RGBA, 1 HSB, 2 system palettes; other numbers keep the tab.
std::optional<PickerTab> tabForSelectedTabNumber(int number);
// A well's initialTab: 2 system palettes, 3 Global Swatches; other values RGBA.
PickerTab tabForInitialTab(int initialTab);

// The tab a new opening chooses, or nothing when the kept tab stays.
struct TabChoiceFacts
{
    std::optional<PickerTab> selectedTab; // empty before the first opening
    bool hideGlobalSwatchControls = false;
    std::optional<int> initialTab;
    int swatchCount = 0; // the global swatch list, the default swatch included
    bool linked = false; // the well's globalSwatchID is a swatch
    bool clearColour = false;
};
std::optional<PickerTab> chooseInitialTab(const TabChoiceFacts &facts);

} // namespace zunds
