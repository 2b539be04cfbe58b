#pragma once

#include <QColor>
#include <QString>

namespace zunds {

// One colour as the colour tools see it: red, green and blue (or a single
// white component for greys) from 0 to 1, an alpha, and the colour space the
// components are in. Components are kept as doubles and never clamped, so
// parsed values such as "rgba(300,0,0,1)" survive until they are written.
class Colour
{
public:
    enum class Space
    {
        SRGB,          // hex parsing, the darker colour, every conversion's target
        CalibratedRGB, // rgb() and rgba() parsing; taken as sRGB (no Linux counterpart)
        DeviceRGB,     // screen samples; the display is taken as sRGB
        Grey,          // white component only (palette files)
        AdobeRGB,
        DisplayP3,
    };

    Colour() = default;
    static Colour rgb(double r, double g, double b, double a = 1.0, Space space = Space::SRGB);
    static Colour grey(double white, double a = 1.0);
    // The clear colour object: black at alpha 0, marked as the clear colour.
    static Colour clear();
    static Colour fromQColor(const QColor &colour);
    // From hue, saturation and brightness, each 0 to 1 (sRGB).
    static Colour fromHSB(double hue, double saturation, double brightness, double alpha = 1.0);

    Space space() const { return m_space; }
    double red() const { return m_c[0]; }
    double green() const { return m_space == Space::Grey ? m_c[0] : m_c[1]; }
    double blue() const { return m_space == Space::Grey ? m_c[0] : m_c[2]; }
    double alpha() const { return m_alpha; }
    // True only for the clear colour object, not for any colour of alpha 0.
    bool isClearColour() const { return m_clear; }

    // Hue (0 to 1, 0 for greys), saturation and brightness (0 to 1).
    double hue() const;
    double saturation() const;
    double brightness() const;

    QColor toQColor() const;

    bool operator==(const Colour &other) const;
    bool operator!=(const Colour &other) const { return !(*this == other); }

private:
    Space m_space = Space::SRGB;
    double m_c[3] = {0, 0, 0};
    double m_alpha = 0;
    bool m_clear = false;
};

// --- conversions (pure functions of their inputs) ---

// Greys, Adobe RGB and Display P3 become sRGB; other colours are returned as
// they are (calibrated and device RGB count as sRGB here).
Colour checkColourProfile(const Colour &colour);
// Into sRGB unless the colour already is sRGB.
Colour checkColourProfileOld(const Colour &colour);
// Each channel raised by 0.2 (at most 1), alpha kept, in single precision.
Colour lighterColorForColor(const Colour &colour);
// Each channel lowered by 0.2 (at least 0), alpha kept, then in sRGB.
Colour darkerColorForColor(const Colour &colour);
// (299 R + 587 G + 114 B) / 1000 of the colour's own components.
double colourLuma(const Colour &colour);
// "1" when the colour is dark (luma below 0.5), "0" otherwise.
QString getColorBrightness(const Colour &colour);
// White at alpha 0.6 on a dark background, else `lightColour`; a missing
// background gives `lightColour`.
Colour invertNSColor(const Colour &lightColour, const Colour *background);
// The interface tint: black at 0.55, or white at 0.5 in the dark theme.
Colour getTintColor(bool darkInterface);

} // namespace zunds
