/*
 * Supplies the two fixed tables behind the canvas settings sheet and builds the page call that
 * applies an impairment filter. Each table is a function-local static returned by reference, so it
 * is built on the first call and shared by later ones. A filter's class name travels from its
 * table through the sheet's pop-up into impairmentFilterScript.
 */
#include "canvas/bridge/canvassettings.h"

#include "model/text/jsliteral.h"

namespace zunds {

const QList<CanvasSettingOption> &canvasSettingOptions()
{
    // The sheet makes its check boxes in this order and files each one under its `check` string.
    static const QList<CanvasSettingOption> options = {
        {QStringLiteral("wireframeModeCheck"), QStringLiteral("Wireframe Mode"),
         QStringLiteral("wireframe-mode")},
        {QStringLiteral("outlineModeCheck"), QStringLiteral("Outline Mode"), QStringLiteral("outline-mode")},
        {QStringLiteral("addZundBtnCheck"), QStringLiteral("Display Add Zund Buttons"),
         QStringLiteral("hideAddZundControls")},
        {QStringLiteral("addFeskBtnCheck"), QStringLiteral("Display Add Fesk Buttons"),
         QStringLiteral("hideAddFeskControls")},
        {QStringLiteral("darkSiteModeCheck"), QStringLiteral("Dark Site Mode"),
         QStringLiteral("site-dark-mode dark-theme")},
    };
    return options;
}

// Keep "None" first: the sheet selects index 0 when it is built.
const QList<ImpairmentFilter> &impairmentFilters()
{
    static const QList<ImpairmentFilter> filters = {
        {QStringLiteral("None"), QString()},
        {QStringLiteral("Protanopia"), QStringLiteral("filter-protanopia")},
        {QStringLiteral("Deuteranopia"), QStringLiteral("filter-deuteranopia")},
        {QStringLiteral("Tritanopia"), QStringLiteral("filter-tritanopia")},
        {QStringLiteral("Achromatopsia"), QStringLiteral("filter-achromatopsia")},
        {QStringLiteral("Blurred Vision"), QStringLiteral("filter-blurred-vision")},
        {QStringLiteral("Low Contrast"), QStringLiteral("filter-low-contrast")},
    };
    return filters;
}

QString impairmentFilterScript(const QString &className)
{
    return QStringLiteral("setImpairmentFilter(%1);").arg(jsLiteral(className));
}

} // namespace zunds
