/*
 * Computes the places of step dots and picks colours for image views by theme. Corner ornaments
 * are derived by mirroring a single graphic through the image operations.
 */
#include "controls/imageviewrules.h"

#include "controls/controlcolours.h"
#include "controls/imageoperations.h"

#include <cmath>

namespace zunds {

QList<QRectF> progressDotRects(double dotCount, const QSizeF &frame)
{
    QList<QRectF> dots;
    // NaN and infinity are refused first, because converting them to int is undefined.
    if (!std::isfinite(dotCount) || dotCount < 1)
        return dots;
    // A dot count beyond any real wizard is cut so a bad value cannot
    // allocate without bound.
    const int n = int(std::min(dotCount, 1000.0));
    // For three dots in a 101 × 21 frame, y = trunc(7.5) = 7 and x0 = 50 - 15 = 35, giving dots at
    // 35, 45 and 55. The 5n is half of n steps of 10, so the gap after the last dot counts as part
    // of the row.
    const double y = std::trunc(frame.height() / 2 - 3);
    const double x0 = std::trunc(std::trunc(frame.width() / 2) - 5.0 * n);
    for (int i = 0; i < n; ++i)
        dots << QRectF(x0 + 10.0 * i, y, 6, 6);
    return dots;
}

QColor progressDotColour(bool filled, bool dark)
{
    if (filled)
        return dark ? QColor(Qt::white) : rgbColour(0.003, 0.565, 0.963);
    return dark ? greyColour(1, 0.2) : greyColour(0, 0.2);
}

QImage cornerImageForEdge(const QImage &topLeft, const QString &edge)
{
    if (edge == QLatin1String("bottom-left"))
        return flipImageVertically(topLeft);
    if (edge == QLatin1String("top-right"))
        return flipImageHorizontally(topLeft);
    if (edge == QLatin1String("bottom-right"))
        return flipImageHorizontally(flipImageVertically(topLeft));
    return topLeft;
}

QColor cornerImageTint(bool dark)
{
    return dark ? greyColour(1, 0.2) : greyColour(0, 0.2);
}

QColor appIconTint(bool dark)
{
    return dark ? greyColour(1, 0.5) : greyColour(0, 0.5);
}

QColor overlaySymbolBackground(bool dark)
{
    return dark ? greyColour(1, 0.2) : greyColour(0, 0.2);
}

QColor pageThumbBorder(bool dark)
{
    return dark ? QColor(Qt::transparent) : greyColour(0, 0.1);
}

} // namespace zunds
