#pragma once

#include <QString>
#include <QStringList>

namespace zunds {

struct ExportPage;

// What a page says about itself to search engines and social sites beyond
// its title: the canonical link, the robots element and the Twitter and
// Open Graph cards.
struct PageSocialCard
{
    QString title, description;
    QString twitterImage, openGraphImage; // paths, or addresses beginning with "http"
};

// The site-wide values the cards fall back to and carry.
struct SiteMetaValues
{
    QString baseAddress; // the site's address ending in "/", or "" when it has none
    QString siteName, twitterUserName, facebookAdminUserName, facebookAppID;
    PageSocialCard global; // the defaults of every page
};

// The card a page shows: its own title, description and images where it has
// them, the site's otherwise.
PageSocialCard pageSocialCard(const ExportPage &page, const PageSocialCard &global);

// The head elements, each after "\n\t", for a page whose address is
// `pageAddress` (the base address alone for the home page). Values are
// escaped for the attribute they go in. Nothing but the robots element
// without a base address.
QString additionalPageMeta(const ExportPage &page, const SiteMetaValues &site, const QString &pageAddress);

// The card pictures a page's head names, which the site must carry (none
// without a base address, since no card is written then).
QStringList socialCardImages(const ExportPage &page, const SiteMetaValues &site);

// Where a card picture is on the site: an "http" address as it stands,
// otherwise the base address + "img/" + the file's name.
QString socialImageAddress(const QString &path, const QString &baseAddress);

} // namespace zunds
