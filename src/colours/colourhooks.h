#pragma once

#include "model/neighbourhook.h"

#include <QColor>
#include <QRegularExpression>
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

    // The canvas reported the selection's swatch id (may be empty). Stand-in: nothing.
    virtual void setActiveSwatch(const QString &swatchID) { Q_UNUSED(swatchID); }
    // The id of the swatch linked to the selection. Stand-in: none.
    virtual QString activeSwatchID() const { return QString(); }
    // Swatch dictionaries pasted from another project; answers the mapping of
    // clashing ids as [{"old","new"}]. Stand-in: nothing added, no mapping.
    virtual QVariantList insertPastedGlobalColours(const QVariantList &swatches)
    {
        Q_UNUSED(swatches);
        return {};
    }
    // Pasted markup rewritten with such a mapping. Stand-in: unchanged.
    virtual QString applySwatchIDMapping(const QString &markup, const QVariantList &mapping)
    {
        Q_UNUSED(mapping);
        return markup;
    }
    // Palette files dropped or chosen: one colour set each. Stand-in: nothing.
    virtual void importColourPalettes(const QStringList &paths) { Q_UNUSED(paths); }
    // Regenerates the active project's swatch CSS after its swatch list
    // changed in bulk. Stand-in: nothing.
    virtual void generateGlobalSwatchCSSVars() {}
    // Shows the colour manager. Stand-in: nothing.
    virtual void activateColorManager() {}
    // The bridge's colour request {projectID, colors:[{name,color}]}; answers
    // {message, colorIDArray}. Stand-in: no colour system.
    virtual QVariantMap addNewGlobalColorsWithMCP(const QVariantMap &request)
    {
        Q_UNUSED(request);
        return {{QStringLiteral("message"), QStringLiteral("Colours are not available.")},
                {QStringLiteral("colorIDArray"), QVariantList()}};
    }
    // The swatches of an open project (all but the default one). Stand-in: none.
    virtual QVariantList getProjectGlobalColours(const QString &projectID) const
    {
        Q_UNUSED(projectID);
        return {};
    }
    // An image file's main colours become a colour set named after the file.
    // Stand-in: nothing.
    virtual void generateColourSetFromImage(const QString &path) { Q_UNUSED(path); }
    // The same for a picture's bytes (a hosted asset's thumbnail), named
    // `name`. Stand-in: nothing.
    virtual void generateColourSetFromImageData(const QByteArray &bytes, const QString &name)
    {
        Q_UNUSED(bytes);
        Q_UNUSED(name);
    }
    // Applies a swatch to the canvas selection. Stand-in: nothing.
    virtual void applySwatchToSelection(const QString &swatchID) { Q_UNUSED(swatchID); }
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
    // when unknown. Stand-in: hex, names, rgb() and rgba(); swatch variables are unknown.
    virtual QColor colourFromCSSValue(const QString &value) const
    {
        const QString text = value.trimmed();
        if (!text.startsWith(QLatin1String("rgb"), Qt::CaseInsensitive))
            return QColor::fromString(text);
        const qsizetype open = text.indexOf(QLatin1Char('(')), close = text.lastIndexOf(QLatin1Char(')'));
        QStringList parts = text.mid(open + 1, close - open - 1).split(QRegularExpression(QStringLiteral("[,/\\s]+")),
                                                                       Qt::SkipEmptyParts);
        if (open < 0 || close < open || parts.size() < 3)
            return {};
        QColor colour(parts[0].toInt(), parts[1].toInt(), parts[2].toInt());
        if (parts.size() > 3)
            colour.setAlphaF(parts[3].endsWith(QLatin1Char('%')) ? parts[3].chopped(1).toFloat() / 100 : parts[3].toFloat());
        return colour;
    }
    // The project's global swatches a colour well offers, each {id, title, value}. Stand-in: none.
    virtual QVariantList globalSwatchChoices() const { return {}; }
    // Whether an open project's swatch CSS has reached its canvas since
    // it was loaded (a save before that keeps the stored CSS). Stand-in: yes.
    virtual bool swatchCSSOnCanvas(const QString &projectID) const
    {
        Q_UNUSED(projectID);
        return true;
    }
};

inline ColourHooks &colourHooks() { return NeighbourHook<ColourHooks>::get(); }

} // namespace zunds
