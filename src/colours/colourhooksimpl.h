#pragma once

#include "colours/colourdocument.h"
#include "colours/colourhooks.h"

#include <QPointer>
#include <functional>

namespace zunds {

// The colour system's answers to its neighbours, over the document's colours.
class ColourHooksImpl : public ColourHooks
{
public:
    // The document is not owned here and may be null. Leaving out the function means that requests
    // to show the manager do nothing.
    explicit ColourHooksImpl(ColourDocument *colours, std::function<void()> showColourManager = {})
        : m_colours(colours), m_showColourManager(std::move(showColourManager))
    {
    }

    void setActiveSwatch(const QString &swatchID) override;
    QString activeSwatchID() const override;
    QVariantList insertPastedGlobalColours(const QVariantList &swatches) override;
    QString applySwatchIDMapping(const QString &markup, const QVariantList &mapping) override;
    void importColourPalettes(const QStringList &paths) override;
    void generateGlobalSwatchCSSVars() override;
    void activateColorManager() override;
    QVariantMap addNewGlobalColorsWithMCP(const QVariantMap &request) override;
    QVariantList getProjectGlobalColours(const QString &projectID) const override;
    void applySwatchToSelection(const QString &swatchID) override;
    void generateColourSetFromImage(const QString &path) override;
    void generateColourSetFromImageData(const QByteArray &bytes, const QString &name) override;
    QString convertColorToCSSValue(const QColor &colour) const override;
    QColor colourFromCSSValue(const QString &value) const override;
    QVariantList globalSwatchChoices() const override;
    bool swatchCSSOnCanvas(const QString &projectID) const override;

private:
    // Becomes null by itself when the document is destroyed, so it must be tested before each use.
    QPointer<ColourDocument> m_colours;
    // May be empty; image callbacks take a copy.
    std::function<void()> m_showColourManager;
};

} // namespace zunds
