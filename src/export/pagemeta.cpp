/*
 * Writes the extra head elements of a page and names the pictures they need. pageSocialCard merges
 * the page's values with the site's defaults; additionalPageMeta turns the result into markup, and
 * socialCardImages lists its pictures under the same conditions. Those two must stay in step, or a
 * head would name a picture that the export does not carry. Nothing is kept between calls.
 */
#include "export/pagemeta.h"

#include "export/exportsnapshot.h"
#include "model/html/storagetidy.h"

#include <QFileInfo>
#include <QUrl>

namespace zunds {

namespace {

QString pageMetaAttribute(const QString &text)
{
    return text.toHtmlEscaped();
}

// The content is escaped here, so callers pass plain text; the attribute and name go in as they
// are. All three values are filled in by one arg call, so a "%1" within the content stays as text.
QString pageMetaElement(const char *attribute, const char *name, const QString &content)
{
    return QStringLiteral("\n\t<meta %1=\"%2\" content=\"%3\">")
        .arg(QLatin1String(attribute), QLatin1String(name), pageMetaAttribute(content));
}

// A title or description, from the page or the site, is needed for a card. A picture alone does
// not bring one.
bool pageCardsWanted(const ExportPage &page, const SiteMetaValues &site)
{
    if (site.baseAddress.isEmpty())
        return false;
    return !page.socialCardTitle.isEmpty() || !page.socialCardDesc.isEmpty() || !site.global.title.isEmpty()
           || !site.global.description.isEmpty();
}

// Decoding comes first: "img/my%20cat.png" gives "my cat.png". The result is empty for an empty
// path or one ending in "/", which callers take as no picture.
QString cardImageFileName(const QString &path)
{
    return QFileInfo(QUrl::fromPercentEncoding(path.toUtf8())).fileName();
}

} // namespace

// Each value falls back by itself, so a page with its own title can still show the site's
// description and picture.
PageSocialCard pageSocialCard(const ExportPage &page, const PageSocialCard &global)
{
    PageSocialCard card;
    card.title = removeLineBreaks(page.socialCardTitle.isEmpty() ? global.title : page.socialCardTitle);
    card.description =
        removeLineBreaks(page.socialCardDesc.isEmpty() ? global.description : page.socialCardDesc);
    card.twitterImage = page.socialCardImgPath.isEmpty() ? global.twitterImage : page.socialCardImgPath;
    card.openGraphImage = page.facebookCardImgPath.isEmpty() ? global.openGraphImage : page.facebookCardImgPath;
    return card;
}

QString socialImageAddress(const QString &path, const QString &baseAddress)
{
    if (path.startsWith(QLatin1String("http")))
        return path;
    // The name is decoded and then encoded once, so "my cat.png" and "my%20cat.png" both end as
    // "my%20cat.png". The base address must already end in "/".
    return baseAddress + QStringLiteral("img/") + QString::fromUtf8(QUrl::toPercentEncoding(cardImageFileName(path)));
}

QString additionalPageMeta(const ExportPage &page, const SiteMetaValues &site, const QString &pageAddress)
{
    QString meta;
    if (page.canonicalLink && !site.baseAddress.isEmpty())
        meta += QStringLiteral("\n\t<link rel=\"canonical\" href=\"%1\">").arg(pageMetaAttribute(pageAddress));
    // The robots element does not depend on the base address, so it comes before the test that may
    // return early.
    if (page.robotMeta)
        meta += pageMetaElement("name", "robots",
                            QStringLiteral("%1, %2").arg(page.robotIndex ? QStringLiteral("index") : QStringLiteral("noindex"),
                                                         page.robotFollow ? QStringLiteral("follow")
                                                                          : QStringLiteral("nofollow")));
    if (!pageCardsWanted(page, site))
        return meta;
    const PageSocialCard card = pageSocialCard(page, site.global);
    if (page.twitterCard) {
        meta += pageMetaElement("name", "twitter:card", page.twitterCardType);
        if (!site.twitterUserName.isEmpty())
            meta += pageMetaElement("name", "twitter:site", site.twitterUserName);
        meta += pageMetaElement("name", "twitter:title", card.title);
        meta += pageMetaElement("name", "twitter:description", card.description);
        // Without a file name the address would point at the img folder itself, so the element is
        // left out.
        if (!cardImageFileName(card.twitterImage).isEmpty())
            meta += pageMetaElement("name", "twitter:image", socialImageAddress(card.twitterImage, site.baseAddress));
    }
    if (page.openGraphCard) {
        meta += pageMetaElement("property", "og:type", page.openGraphCardType);
        meta += pageMetaElement("property", "og:site_name", site.siteName);
        meta += pageMetaElement("property", "og:title", card.title);
        meta += pageMetaElement("property", "og:description", card.description);
        meta += pageMetaElement("property", "og:url", pageAddress);
        if (!site.facebookAdminUserName.isEmpty())
            meta += pageMetaElement("property", "fb:admins", site.facebookAdminUserName);
        if (!site.facebookAppID.isEmpty())
            meta += pageMetaElement("property", "fb:app_id", site.facebookAppID);
        if (!cardImageFileName(card.openGraphImage).isEmpty())
            meta += pageMetaElement("property", "og:image", socialImageAddress(card.openGraphImage, site.baseAddress));
    }
    return meta;
}

QStringList socialCardImages(const ExportPage &page, const SiteMetaValues &site)
{
    QStringList out;
    if (!pageCardsWanted(page, site))
        return out;
    const PageSocialCard card = pageSocialCard(page, site.global);
    if (page.twitterCard && !cardImageFileName(card.twitterImage).isEmpty())
        out << card.twitterImage;
    // Both cards may use one picture, which is listed once. Hosted addresses are listed too;
    // writeAssets passes over them.
    if (page.openGraphCard && !cardImageFileName(card.openGraphImage).isEmpty() && !out.contains(card.openGraphImage))
        out << card.openGraphImage;
    return out;
}

} // namespace zunds
