#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace zunds {

class CmsHooks;

// The live-data loader's lists, as the WordPress data popover reads them.
struct WordpressSimData
{
    QVariantList postGroups;   // {name, array}; "master-post" = ordinary posts
    QVariantList customFields; // names (or records with a `name`)
    QVariantList pages;        // records with a `title`
    QVariantList widgetZones;
    QVariantList menuItems;
    QVariantMap liveSiteData;
};

// The lists as CMS output holds them now.
WordpressSimData wordpressSimData(const CmsHooks &hooks);

// What the WordPress data popover shows: its texts, tooltips, the status
// pictures ("tick-icon" or "cross-icon") and its height.
struct WordpressSimDataSummary
{
    int postCount = 0;
    int customPostTotal = 0;
    int customFieldCount = 0;
    int pageCount = 0;
    int widgetZoneCount = 0;
    int menuItemCount = 0;

    QString simulationInfo; // "Simulation content from <domain>."
    QString postsText;
    QString customPostsText;
    QString customFieldsText;
    QString pagesText;
    QString widgetZonesText;
    QString menuItemsText;

    QString pagesToolTip;
    QString customPostsToolTip;
    QString customFieldsToolTip;

    QString customPostIcon;
    QString customFieldIcon;
    QString widgetDataIcon;
    QString menuDataIcon;

    int popoverHeight = 70;
};

WordpressSimDataSummary wordpressSimDataSummary(const WordpressSimData &data, const QString &siteWebAddress);

// 290 while the live site dictionary has entries, else 70.
int wordpressDataPopoverHeight(const QVariantMap &liveSiteData);

// `iconName` when `present`, else "cross-icon".
QString getDataFeedIconName(const QString &iconName, bool present);

} // namespace zunds
