/*
 * Collects what WordPress placeholders are filled from and hands it to the simulation. Live data
 * comes from the hooks, the site name and custom names from the project, gathered afresh on each
 * call.
 */
#include "cms/cmshooks.h"

#include "cms/wordpress/wordpresssimulation.h"
#include "model/project/projectstate.h"

namespace zunds {

namespace {

QStringList recordNames(const archive::Value &records)
{
    QStringList names;
    // A record without a name adds an empty string, so the result keeps one entry per record.
    for (const QVariant &record : records.toVariant().toList())
        names << record.toMap().value(QStringLiteral("name")).toString();
    return names;
}

} // namespace

WordpressSimulationData wordpressSimulationData(const ProjectState &project, const CmsHooks &hooks)
{
    WordpressSimulationData data;
    data.site = hooks.wordpressLiveSiteData();
    data.postGroups = hooks.wordpressPostGroups();
    data.pages = hooks.wordpressPages();
    data.menuItems = hooks.wordpressMenuItems();
    data.widgets = hooks.wordpressWidgetZones();
    data.siteName = project.siteName;
    data.customPostNames = recordNames(project.wpCustomPostDataArray);
    data.customFieldNames = recordNames(project.wpCustomFieldDataArray);
    return data;
}

QString CmsHooks::tidyWPShortCodesForSnapShot(const QString &text, const QString &pageName,
                                              bool useSimulationData, const ProjectState &project) const
{
    // Other projects return here, before any live data is asked for.
    if (project.projectCMS != QLatin1String("wordpress"))
        return text;
    // The qualifier is needed because this method hides the free function of the same name;
    // passing *this lets overridden data getters answer.
    return zunds::tidyWPShortCodesForSnapShot(text, pageName, useSimulationData,
                                              wordpressSimulationData(project, *this));
}

} // namespace zunds
