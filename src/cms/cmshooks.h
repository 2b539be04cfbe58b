#pragma once

#include "model/neighbourhook.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

namespace zunds {

struct ProjectState;
struct WordpressSimulationData;

// What other subsystems ask of CMS output. The program installs the live
// implementation (the WordPress data loader and its questions); the default
// bodies answer for a program without one, as the core tests run.
class CmsHooks
{
public:
    virtual ~CmsHooks() = default;

    // --- Live WordPress data for the preview (kept by the live-data loader) ---
    // Post groups, each {name, array}: "master-post" holds the ordinary
    // posts, every other group one custom post type. Default: none.
    virtual QVariantList wordpressPostGroups() const { return {}; }
    // The custom field names found on the site. Default: none.
    virtual QVariantList wordpressCustomFields() const { return {}; }
    // The site's pages, each with its `title`. Default: none.
    virtual QVariantList wordpressPages() const { return {}; }
    // The site's widget zones. Default: none.
    virtual QVariantList wordpressWidgetZones() const { return {}; }
    // The site's top-level menu items. Default: none.
    virtual QVariantList wordpressMenuItems() const { return {}; }
    // The live site dictionary (name, description, url, ...). Default: empty.
    virtual QVariantMap wordpressLiveSiteData() const { return {}; }

    // --- The project's output became WordPress ---
    // Offers to load the live site's data (the project has a web address).
    // Default: nothing is offered.
    virtual void loadWordpressDataAlert() {}
    // Offers to load the site's data again after its web address changed.
    // Default: nothing is offered.
    virtual void refreshWordpressDataAlert() {}
    // Offers to make the pages a WordPress theme needs. Default: nothing.
    virtual void generateRequiredWordpressThemePages() {}

    // --- Pictures of a WordPress project's pages ---
    // The placeholders of one text of `project` as readable content: the
    // live data loaded above, else fixed samples; with `useSimulationData`
    // the page's own placeholders take its live post's values too. Text of a
    // project whose output is not WordPress comes back as it is.
    virtual QString tidyWPShortCodesForSnapShot(const QString &text, const QString &pageName,
                                                bool useSimulationData, const ProjectState &project) const;
};

// What the simulation of `project`'s placeholders draws on: the live data
// `hooks` hold and the project's site name, post types and fields.
WordpressSimulationData wordpressSimulationData(const ProjectState &project, const CmsHooks &hooks);

inline CmsHooks &cmsHooks()
{
    return NeighbourHook<CmsHooks>::get();
}

// Events CMS output reports to whoever shows its state (the document window
// listens). One program-wide object, so it survives an implementation of
// CmsHooks being installed or replaced.
class CmsEvents : public QObject
{
    Q_OBJECT
public:
    static CmsEvents &instance();

Q_SIGNALS:
    // Loading the live WordPress data ended (with or without data): the
    // WordPress data popover fills and sizes itself again.
    void wordpressDataLoadingEnded();
    // The project's CMS setting (`projectCMS`) was changed by the user: the
    // WordPress data button shows or hides.
    void projectCmsChanged();
};

} // namespace zunds
