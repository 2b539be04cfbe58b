#include "app/document/storedstyles.h"

#include "model/text/jsliteral.h"

namespace zunds {

namespace {

QString zoneScript(const char *zone, const QString &css)
{
    return QStringLiteral("setStyleZoneText('%1',%2);").arg(QLatin1String(zone), jsLiteral(css));
}

} // namespace

QStringList storedStyleZoneScripts(const ProjectState &state)
{
    return {zoneScript("custom-backgrounds", state.customBackgroundStyles),
            zoneScript("custom-backgrounds-live", state.customBackgroundStylesLive),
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
