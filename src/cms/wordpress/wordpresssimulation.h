#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace zunds {

// What fills a WordPress project's placeholders in previews and pictures of
// its pages: the live site's data when there is any, else fixed samples.
struct WordpressSimulationData
{
    QVariantMap site;        // name, description
    QVariantList postGroups; // {name, array}; the first is "master-post"
    QVariantList pages;      // records like posts
    QVariantList menuItems;  // {title, url}
    QVariantList widgets;    // {id, content}
    QString siteName;        // the project's
    QStringList customPostNames, customFieldNames;
};

// The placeholders of one text as readable content: with `usePageData`, the
// page's own placeholders from the live post (or page, for a page named
// "page" or "page-…"), then the samples, then the loops' numbered
// placeholders, the menus and the widgets.
QString tidyWPShortCodesForSnapShot(const QString &text, const QString &pageName, bool usePageData,
                                    const WordpressSimulationData &data);

} // namespace zunds
