/*
 * Builds script strings for a loaded project's styles and canvas flags and leaves running them to
 * the caller.
 */
#include "app/document/storedstyles.h"

#include "classes/classcsstext.h"
#include "model/text/jsliteral.h"

namespace zunds {

namespace {

// The zone goes between plain quotes, so it must be a fixed name; the CSS gets its quoting from
// jsLiteral. One arg call fills both places, so a %1 inside the CSS stays as it is.
QString zoneScript(const char *zone, const QString &css)
{
    return QStringLiteral("setStyleZoneText('%1',%2);").arg(QLatin1String(zone), jsLiteral(css));
}

} // namespace

QStringList storedStyleZoneScripts(const ProjectState &state)
{
    // Older files can hold the "(null)}" a section without a background left.
    return {zoneScript("custom-backgrounds", checkForCSSErrors(state.customBackgroundStyles)),
            zoneScript("custom-backgrounds-live", checkForCSSErrors(state.customBackgroundStylesLive)),
            QStringLiteral("SGBBO(%1);").arg(jsLiteral(state.globalButtonStyle))};
}

QStringList canvasModeScripts(bool mobAutoLayout, bool darkSiteMode)
{
    QStringList scripts;
    if (mobAutoLayout)
        scripts << QStringLiteral("$('#doc-root').addClass('zunds-layout-helper');");
    if (darkSiteMode)
        scripts << QStringLiteral("$('#doc-root').addClass('site-dark-mode dark-theme');");
    return scripts;
}

} // namespace zunds
