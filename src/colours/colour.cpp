/*
 * Builds colours from components, HSB or QColor, converts them between colour spaces and derives
 * lighter, darker and contrasting ones. Components keep their raw values until toQColor() limits
 * them, and the space tag says how checkColourProfile() must treat them. The derived colours and
 * the luma work on the components as they stand.
 */
#include "colours/colour.h"

#include <QColorSpace>
#include <QColorTransform>

#include <algorithm>
#include <cmath>

namespace zunds {

Colour Colour::rgb(double r, double g, double b, double a, Space space)
{
    Colour c;
    // Grey reads only the first component, so three separate channels tagged Grey would lose green
    // and blue; they become sRGB instead.
    c.m_space = space == Space::Grey ? Space::SRGB : space;
    c.m_c[0] = r;
    c.m_c[1] = g;
    c.m_c[2] = b;
    c.m_alpha = a;
    return c;
}

Colour Colour::grey(double white, double a)
{
    Colour c;
    c.m_space = Space::Grey;
    c.m_c[0] = c.m_c[1] = c.m_c[2] = white;
    c.m_alpha = a;
    return c;
}

Colour Colour::clear()
{
    Colour c = rgb(0, 0, 0, 0);
    c.m_clear = true;
    return c;
}

Colour Colour::fromQColor(const QColor &colour)
{
    if (!colour.isValid())
        return clear();
    // Extended RGB is kept as it is, so components outside 0 to 1 survive; other specs are
    // converted to RGB before they are read.
    const QColor rgbColour = colour.spec() == QColor::ExtendedRgb ? colour : colour.toRgb();
    return rgb(rgbColour.redF(), rgbColour.greenF(), rgbColour.blueF(), rgbColour.alphaF());
}

// The hue circle is cut into six sectors. Hue 0.5 with full saturation and brightness gives sector
// 3 and f = 0, so p = 0 and q = 1, and the result is (0, 1, 1).
Colour Colour::fromHSB(double hue, double saturation, double brightness, double alpha)
{
    // The usual hexcone model, the same arithmetic as Python's colorsys.
    if (saturation == 0.0)
        return rgb(brightness, brightness, brightness, alpha);
    double h = std::fmod(hue, 1.0);
    // fmod keeps the sign, so a hue of -0.25 becomes 0.75.
    if (h < 0)
        h += 1.0;
    // A tiny negative hue can round up to exactly 1.0 above; the remainder brings sector 6 back to
    // 0.
    const int sector = int(h * 6.0) % 6;
    const double f = h * 6.0 - int(h * 6.0);
    const double v = brightness;
    const double p = v * (1.0 - saturation);
    const double q = v * (1.0 - saturation * f);
    const double t = v * (1.0 - saturation * (1.0 - f));
    switch (sector) {
    case 0:
        return rgb(v, t, p, alpha);
    case 1:
        return rgb(q, v, p, alpha);
    case 2:
        return rgb(p, v, t, alpha);
    case 3:
        return rgb(p, q, v, alpha);
    case 4:
        return rgb(t, p, v, alpha);
    default:
        return rgb(v, p, q, alpha);
    }
}

double Colour::hue() const
{
    const double r = red(), g = green(), b = blue();
    const double maxc = std::max({r, g, b});
    const double minc = std::min({r, g, b});
    // Equal channels have no hue, and returning here avoids a division by zero.
    if (maxc == minc)
        return 0.0;
    const double range = maxc - minc;
    const double rc = (maxc - r) / range;
    const double gc = (maxc - g) / range;
    const double bc = (maxc - b) / range;
    double h;
    if (r == maxc)
        h = bc - gc;
    else if (g == maxc)
        h = 2.0 + rc - bc;
    else
        h = 4.0 + gc - rc;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives h = -0.5, then about -0.083, and
    // is returned as about 0.917.
    h = std::fmod(h / 6.0, 1.0);
    return h < 0 ? h + 1.0 : h;
}

double Colour::saturation() const
{
    const double maxc = std::max({red(), green(), blue()});
    const double minc = std::min({red(), green(), blue()});
    // Unclamped channels can have a maximum of 0 above a negative minimum, so the division needs
    // its own guard.
    if (maxc == minc || maxc == 0.0)
        return 0.0;
    return (maxc - minc) / maxc;
}

double Colour::brightness() const
{
    return std::max({red(), green(), blue()});
}

QColor Colour::toQColor() const
{
    auto clamp = [](double v) { return std::clamp(v, 0.0, 1.0); };
    return QColor::fromRgbF(float(clamp(red())), float(clamp(green())), float(clamp(blue())),
                            float(clamp(m_alpha)));
}

// Components are compared exactly, and the space and clear mark count too: grey 0.5 differs from
// sRGB (0.5, 0.5, 0.5), and clear() from plain black at alpha 0.
bool Colour::operator==(const Colour &other) const
{
    return m_space == other.m_space && m_clear == other.m_clear && red() == other.red() &&
           green() == other.green() && blue() == other.blue() && m_alpha == other.m_alpha;
}

namespace {

// The components pass through toQColor() and are limited to 0 to 1 before mapping. Alpha is taken
// from the source colour, so it keeps its full value.
Colour transformInto(const Colour &colour, QColorSpace::NamedColorSpace from)
{
    const QColorTransform transform = QColorSpace(from).transformationToColorSpace(QColorSpace::SRgb);
    const QColor mapped = transform.map(colour.toQColor());
    const QColor rgbColour = mapped.toRgb();
    return Colour::rgb(rgbColour.redF(), rgbColour.greenF(), rgbColour.blueF(), colour.alpha());
}

// Only the tag changes; the numbers are kept, and a grey's white value fills all three channels.
Colour asSRGB(const Colour &colour)
{
    return Colour::rgb(colour.red(), colour.green(), colour.blue(), colour.alpha());
}

} // namespace

Colour checkColourProfile(const Colour &colour)
{
    switch (colour.space()) {
    case Colour::Space::Grey:
        return asSRGB(colour);
    case Colour::Space::AdobeRGB:
        return transformInto(colour, QColorSpace::AdobeRgb);
    case Colour::Space::DisplayP3:
        return transformInto(colour, QColorSpace::DisplayP3);
    default:
        return colour;
    }
}

Colour checkColourProfileOld(const Colour &colour)
{
    if (colour.space() == Colour::Space::SRGB)
        return colour;
    const Colour converted = checkColourProfile(colour);
    // Calibrated and device RGB come back from checkColourProfile() with their own tag, so they
    // are relabelled here.
    return converted.space() == Colour::Space::SRGB ? converted : asSRGB(converted);
}

// The result stays in the source's space, except that a grey becomes sRGB. A channel of 0.9 stops
// at 1.
Colour lighterColorForColor(const Colour &colour)
{
    const float r = float(colour.red()), g = float(colour.green()), b = float(colour.blue());
    const float a = float(colour.alpha());
    return Colour::rgb(std::min(r + 0.2f, 1.0f), std::min(g + 0.2f, 1.0f), std::min(b + 0.2f, 1.0f), a,
                       colour.space() == Colour::Space::Grey ? Colour::Space::SRGB : colour.space());
}

Colour darkerColorForColor(const Colour &colour)
{
    const float r = float(colour.red()), g = float(colour.green()), b = float(colour.blue());
    const float a = float(colour.alpha());
    // The calibrated tag makes the last step a pure relabelling to sRGB, so the lowered numbers
    // are not converted.
    return checkColourProfileOld(Colour::rgb(std::max(r - 0.2f, 0.0f), std::max(g - 0.2f, 0.0f),
                                             std::max(b - 0.2f, 0.0f), a, Colour::Space::CalibratedRGB));
}

double colourLuma(const Colour &colour)
{
    // The weights add up to 1000, so white gives 1, pure green 0.587 and pure red 0.299.
    return (299.0 * colour.red() + 587.0 * colour.green() + 114.0 * colour.blue()) / 1000.0;
}

QString getColorBrightness(const Colour &colour)
{
    // A luma of exactly 0.5 counts as light and gives "0".
    return colourLuma(colour) < 0.5 ? QStringLiteral("1") : QStringLiteral("0");
}

Colour invertNSColor(const Colour &lightColour, const Colour *background)
{
    if (!background)
        return lightColour;
    if (colourLuma(*background) < 0.5)
        return Colour::rgb(1, 1, 1, 0.6, Colour::Space::CalibratedRGB);
    return lightColour;
}

Colour getTintColor(bool darkInterface)
{
    return darkInterface ? Colour::rgb(1, 1, 1, 0.5) : Colour::rgb(0, 0, 0, 0.55);
}

} // namespace zunds
