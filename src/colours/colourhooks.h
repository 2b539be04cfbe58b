#pragma once

#include "model/neighbourhook.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

// What other subsystems ask of the colour system. Each call's default body is the
// stand-in, used until the colour system installs its implementation; a
// stand-in's comment says what it does meanwhile.
class ColourHooks
{
public:
    virtual ~ColourHooks() = default;

    // A colour as CSS text for a class rule. Stand-in: "#rrggbb", or rgba() with alpha.
    virtual QString convertColorToCSSValue(const QColor &colour) const
    {
        if (colour.alpha() == 255)
            return colour.name(QColor::HexRgb);
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue())
            .arg(QString::number(colour.alphaF(), 'g', 3));
    }
    // A CSS colour value (hex, rgb(), a name, a swatch variable) as a colour; invalid
    // when unknown. Stand-in: Qt's reading of the text; swatch variables are unknown.
    virtual QColor colourFromCSSValue(const QString &value) const { return QColor::fromString(value.trimmed()); }
    // The project's global swatches a colour well offers, each {id, title, value}. Stand-in: none.
    virtual QVariantList globalSwatchChoices() const { return {}; }
};

inline ColourHooks &colourHooks() { return NeighbourHook<ColourHooks>::get(); }

} // namespace zunds
