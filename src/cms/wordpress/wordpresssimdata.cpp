/*
 * Gathers the WordPress lists from the CMS hooks and condenses them into what the data popover
 * shows. wordpressSimData() takes the lists, and wordpressSimDataSummary() counts them first, then
 * derives texts, tooltips, icons and the height from those counts and names. Nothing is stored
 * between calls, so a changed list shows up only after both have run again.
 */
#include "cms/wordpress/wordpresssimdata.h"

#include "cms/cmshooks.h"
#include "pages/pagenames.h"

#include <QStringList>

namespace zunds {

namespace {

// A list entry's text: the entry itself when it is text, else its `key`.
QString wordpressEntryText(const QVariant &entry, const QString &key)
{
    // A map converts to an empty string, so records need their own branch. A record without the
    // key gives an empty text.
    if (entry.typeId() == QMetaType::QVariantMap)
        return entry.toMap().value(key).toString();
    return entry.toString();
}

} // namespace

WordpressSimData wordpressSimData(const CmsHooks &hooks)
{
    // The struct holds its own values, so later changes to the hooks' lists don't reach it.
    WordpressSimData data;
    data.postGroups = hooks.wordpressPostGroups();
    data.customFields = hooks.wordpressCustomFields();
    data.pages = hooks.wordpressPages();
    data.widgetZones = hooks.wordpressWidgetZones();
    data.menuItems = hooks.wordpressMenuItems();
    data.liveSiteData = hooks.wordpressLiveSiteData();
    return data;
}

QString getDataFeedIconName(const QString &iconName, bool present)
{
    return present ? iconName : QStringLiteral("cross-icon");
}

int wordpressDataPopoverHeight(const QVariantMap &liveSiteData)
{
    return liveSiteData.isEmpty() ? 70 : 290;
}

WordpressSimDataSummary wordpressSimDataSummary(const WordpressSimData &data, const QString &siteWebAddress)
{
    WordpressSimDataSummary s;
    QStringList customPostNames;
    for (const QVariant &entry : data.postGroups) {
        const QVariantMap group = entry.toMap();
        const QString name = group.value(QStringLiteral("name")).toString();
        const int count = int(group.value(QStringLiteral("array")).toList().size());
        // Several "master-post" groups: the last one counts.
        if (name == QLatin1String("master-post")) {
            // Assigned, not added: two "master-post" groups of 15 and 3 posts give 3, while
            // "events" with 4 and "news" with 2 add up to 6 custom posts.
            s.postCount = count;
        } else {
            customPostNames << name;
            s.customPostTotal += count;
        }
    }
    QStringList fieldNames;
    // Entries without a name are kept as empty texts, so the tooltip has as many items as the
    // count says.
    for (const QVariant &field : data.customFields)
        fieldNames << wordpressEntryText(field, QStringLiteral("name"));
    QStringList pageTitles;
    for (const QVariant &page : data.pages)
        pageTitles << wordpressEntryText(page, QStringLiteral("title"));
    s.customFieldCount = int(data.customFields.size());
    s.pageCount = int(data.pages.size());
    s.widgetZoneCount = int(data.widgetZones.size());
    s.menuItemCount = int(data.menuItems.size());

    s.simulationInfo = QStringLiteral("Simulation content from %1.").arg(getDomainName(siteWebAddress));
    s.postsText = QStringLiteral("Posts: %1").arg(s.postCount);
    s.customPostsText = QStringLiteral("Custom Posts: %1").arg(s.customPostTotal);
    s.customFieldsText = QStringLiteral("Custom Fields: %1").arg(s.customFieldCount);
    s.pagesText = QStringLiteral("Pages: %1").arg(s.pageCount);
    s.widgetZonesText = QStringLiteral("Widget Zones: %1").arg(s.widgetZoneCount);
    s.menuItemsText = QStringLiteral("Menu Items: %1").arg(s.menuItemCount);

    const QString separator = QStringLiteral(", ");
    s.pagesToolTip = QStringLiteral("Pages: %1").arg(pageTitles.join(separator));
    s.customPostsToolTip = QStringLiteral("Custom Posts: %1").arg(customPostNames.join(separator));
    s.customFieldsToolTip = QStringLiteral("Custom Fields: %1").arg(fieldNames.join(separator));

    const QString tick = QStringLiteral("tick-icon");
    // Custom posts go by their total, so a post type without posts is named in the tooltip but
    // gets the cross.
    s.customPostIcon = getDataFeedIconName(tick, s.customPostTotal > 0);
    s.customFieldIcon = getDataFeedIconName(tick, s.customFieldCount > 0);
    s.widgetDataIcon = getDataFeedIconName(tick, s.widgetZoneCount > 0);
    s.menuDataIcon = getDataFeedIconName(tick, s.menuItemCount > 0);

    // Depends on the site dictionary alone: with an entry in it the popover is tall even if all
    // lists are empty.
    s.popoverHeight = wordpressDataPopoverHeight(data.liveSiteData);
    return s;
}

} // namespace zunds
