/*
 * Flattens a live ProjectState into the plain ExportSnapshot that an export reads.
 * makeExportSnapshot() makes one pass over the project: site-wide fields first, then pages,
 * assets, attachments, code snippets and the WordPress settings. The small helpers above it turn
 * loosely stored texts and archive records into typed values, each with a set result for empty or
 * unsuitable input. Fields it does not assign, such as workingCopies, resourceRoot, mailServers
 * and usedThemeIDs, keep their initial values, so they have to be filled separately before
 * anything relies on them.
 */
#include "export/exportsnapshot.h"

#include "components/componenthooks.h"
#include "components/feskpaths.h"

#include "classes/cssvalueops.h"
#include "cms/cmshooks.h"
#include "model/project/projectstate.h"
#include "model/text/resourcenames.h"
#include "pages/pagefilename.h"
#include "platform/preferences.h"

namespace zunds {

namespace {

// The whole text must be a number once trimmed: " 0 " gives 0, while "", "2px" or a number too
// large for an int gives the fallback.
int intField(const QString &t, int fallback)
{
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

// Only an empty text takes the fallback; any other text is decided by readBooleanText(). With a
// fallback of true, "" gives true and "0" gives false.
bool flagField(const QString &t, bool fallback)
{
    return t.isEmpty() ? fallback : readBooleanText(t);
}

// Anything stored under the key that is not a string gives an empty text, so a number there is
// dropped rather than converted.
QString snapshotText(const archive::Value &record, const QString &key)
{
    // value() hands back a temporary: keep the dereferenced value itself.
    const archive::Value v = record.deref().value(key).deref();
    return v.isString() ? v.toString() : QString();
}

ExportAttachment snapshotAttachment(const QString &path, const QString &name, const QByteArray &data)
{
    ExportAttachment a;
    a.path = path;
    // Without a name the last path segment serves: "/a/b/logo.png" gives "logo.png". A path
    // without a slash is taken whole, because lastIndexOf gives -1 and mid then starts at 0.
    a.name = name.isEmpty() ? path.mid(path.lastIndexOf(QLatin1Char('/')) + 1) : name;
    a.data = data;
    return a;
}

QList<ExportAttachment> snapshotAttachments(const archive::Value &array)
{
    QList<ExportAttachment> out;
    for (const archive::Value &item : array.deref().items()) {
        const archive::Value &record = item.deref();
        const archive::Value data = record.value(QStringLiteral("Data")).deref();
        // Binary data is taken byte for byte; data held as text becomes its UTF-8 bytes, so both
        // kinds end up in the same field.
        const QByteArray bytes = data.isData() ? data.toData() : data.toString().toUtf8();
        const QString path = snapshotText(record, QStringLiteral("Path"));
        // An entry needs a path to copy from or bytes to write. One that has neither is dropped,
        // even when it carries a name.
        if (!path.isEmpty() || !bytes.isEmpty())
            out << snapshotAttachment(path, snapshotText(record, QStringLiteral("Name")), bytes);
    }
    return out;
}

} // namespace

QHash<QString, QString> shopServiceAddresses()
{
    // Each row holds the service id used as the key of the result, the preference that may
    // override the address, and the address used otherwise.
    static const char *const services[][3] = {
        {"stripe", "shopServiceStripe", "https://js.stripe.com"},
        {"paddle", "shopServicePaddle", "https://cdn.paddle.com"},
        {"gumroad", "shopServiceGumroad", "https://gumroad.com"},
        {"ecwid", "shopServiceEcwid", "https://app.ecwid.com"},
        {"snipcart", "shopServiceSnipcart", "https://cdn.snipcart.com"},
    };
    const Preferences prefs;
    QHash<QString, QString> out;
    for (const auto &row : services) {
        const QString set = prefs.stringValue(QString::fromLatin1(row[1])).trimmed();
        out.insert(QString::fromLatin1(row[0]), set.isEmpty() ? QString::fromLatin1(row[2]) : set);
    }
    return out;
}

ExportSnapshot makeExportSnapshot(const ProjectState &p)
{
    ExportSnapshot s;
    s.settings = ExportSettings::fromArchive(p.exportSettings);
    const QString cms = p.projectCMS.trimmed();
    // The two fields differ only for a project without a CMS: exportType becomes "static" while
    // projectCMS stays empty. With "wordpress " stored, both hold "wordpress".
    s.exportType = cms.isEmpty() ? QStringLiteral("static") : cms;
    s.projectCMS = cms;
    s.homePageID = p.homePageID;
    s.currentActivePage = p.currentActivePage;
    // The default has to be a text without a "4", since ExportSnapshot::bootstrap5() decides by
    // looking for that digit.
    s.frameworkVersion = p.frameworkVersion.isEmpty() ? QStringLiteral("bootstrap5") : p.frameworkVersion;
    s.siteWebAddress = p.siteWebAddress.trimmed();
    s.favicon = p.favicon;
    s.projectLang = p.projectLang;
    s.docAdditionalCSSCode = p.docAdditionalCSSCode;
    s.docAdditionalJSCode = p.docAdditionalJSCode;
    s.typekitKitID = p.typeKitProjectID.trimmed();
    s.htaccessCode = p.htaccessCode;
    s.htaccessUseProductionName = p.htaccessUseProductionName;
    s.useSiteMap = p.useSiteMap;
    s.googleTrackingCode = p.googleTrackingCode;
    // The code fields' editor indentation (three no-break spaces and a
    // space) stays out of the written pages and themes.
    s.headerCodeGlobal = cleanHeadTailString(p.headerExtraCodeGlobal);
    s.footerCodeGlobal = cleanHeadTailString(p.footerExtraCodeGlobal);
    s.docStartCodeGlobal = cleanHeadTailString(p.docStartExtraCodeGlobal);
    s.docEndCodeGlobal = cleanHeadTailString(p.docEndExtraCodeGlobal);
    // Animations switched off on phones travel as a body class.
    s.bodyTagClasses = getBodyTagClasses(p.bodyTagClasses, p.disableAnimOnMobile);
    // A project without a theme carries the id "none", so later code sees a fixed word instead of
    // an empty text.
    s.projectThemeID = p.projectThemeID.isEmpty() ? QStringLiteral("none") : p.projectThemeID;
    s.webpExportQuality = p.webpExportQuality;
    s.automateImgDimensions = p.automateImgDimensions;
    for (const pageObjPtr &record : p.pageData) {
        if (!record)
            continue;
        // pageRecords and pages each gain one entry per non-null record in this pass, so the same
        // index means the same page in both. The record is copied because the original belongs to
        // the live project and may be edited while the export runs.
        s.pageRecords << record->copy();
        const pageObj &r = *record;
        ExportPage e;
        e.id = r.pageId();
        e.name = r.name();
        e.type = r.type();
        e.title = r.title();
        e.keywords = r.keywords();
        e.description = r.pageDescription();
        e.customURL = r.customURL();
        e.suffix = pageFileSuffix(r.pageSuffix());
        e.lang = r.pageLang();
        e.bodyClasses = r.bodyClasses();
        e.headerCode = cleanHeadTailString(r.headerExtraCode());
        e.footerCode = cleanHeadTailString(r.footerExtraCode());
        e.docStartCode = cleanHeadTailString(r.docStartExtraCode());
        e.docEndCode = cleanHeadTailString(r.docEndExtraCode());
        e.pageCode = r.pageCode();
        // The fallbacks here decide what a page with empty fields does. Most switches are on;
        // excluded and creditBadge alone default to off, so such a page is exported and gets no
        // badge.
        e.showNav = flagField(r.showNav(), true);
        e.showFooter = flagField(r.showFooter(), true);
        e.excluded = flagField(r.excludePage(), false);
        e.creditBadge = flagField(r.creditZunds(), false);
        e.robotMeta = flagField(r.enableRobotMeta(), true);
        e.robotIndex = flagField(r.robotIndexPage(), true);
        e.robotFollow = flagField(r.robotFollowLinks(), true);
        e.canonicalLink = flagField(r.conicalTag(), true);
        e.twitterCard = flagField(r.twitterCard(), true);
        e.openGraphCard = flagField(r.openGraphCard(), true);
        e.twitterCardType = r.socialCardTypeTwitter();
        e.openGraphCardType = r.socialCardTypeFacebook();
        e.socialCardTitle = r.socialCardTitle();
        e.socialCardDesc = r.socialCardDesc();
        e.socialCardImgPath = r.socialCardImgPath();
        e.facebookCardImgPath = r.facebookCardImgPath();
        e.viewPortFixed = intField(r.viewPortFixed(), 1);
        e.allowZoom = intField(r.allowZoom(), 1);
        e.loadInteractionID = r.loadInteractionID();
        e.scrollInteractionID = r.scrollInteractionID();
        for (const QVariant &item : r.pageAttachments()) {
            const QVariantMap a = item.toMap();
            const QVariant data = a.value(QStringLiteral("Data"));
            // Page attachments come as variant maps rather than archive values, so
            // snapshotAttachments() cannot read them. The rule for the data is the same: a byte
            // array is kept as it is, other values become UTF-8 text.
            e.attachments << snapshotAttachment(a.value(QStringLiteral("Path")).toString(),
                                                a.value(QStringLiteral("Name")).toString(),
                                                data.typeId() == QMetaType::QByteArray ? data.toByteArray()
                                                                                       : data.toString().toUtf8());
        }
        s.pages << e;
    }
    for (const archive::Value &item : p.projectAssetArray.deref().items()) {
        const archive::Value &a = item.deref();
        const QString path = a.value(QStringLiteral("path")).deref().toString();
        // The mark has to read exactly "1"; this does not go through readBooleanText(), so "YES"
        // would not count. The path is added as the project stores it, not yet exchanged for a
        // working copy.
        if (a.value(QStringLiteral("always-export")).deref().toString() == QLatin1String("1"))
            s.alwaysExportAssets << path;
        // Only absolute paths count as files on disk, which keeps hosted addresses out. The two
        // tests are independent: an asset can land in both lists, in one or in neither.
        if (path.startsWith(QLatin1Char('/')))
            s.projectAssetPaths << path;
    }
    s.recaptchaSiteKey = p.googleRecaptureSiteKey;
    s.recaptchaSecretKey = p.googleRecaptureSecretKey;
    s.activeLinkClass = p.activeLinkClass.trimmed();
    s.siteName = p.siteName;
    s.socialCardTitle = snapshotText(p.globalSocialCardData, QStringLiteral("socialCardTitle"));
    s.socialCardDesc = snapshotText(p.globalSocialCardData, QStringLiteral("socialCardDesc"));
    s.socialCardImgPath = snapshotText(p.globalSocialCardData, QStringLiteral("socialCardImgPath"));
    s.facebookCardImgPath = snapshotText(p.globalSocialCardData, QStringLiteral("facebookCardImgPath"));
    s.twitterUserName = p.twitterUserName;
    s.facebookAdminUserName = p.facebookAdminUserName;
    s.facebookAppID = p.facebookAppID;
    s.siteDesc = p.siteDesc;
    s.backgroundColour = p.bgColor.trimmed();
    s.siteAuthor = p.siteAuthor;
    s.siteVersion = p.siteVersion;
    s.accessibilityEnhancements = p.accessibilityEnhancements;
    s.protectAllImages = p.protectAllImages;
    s.usePreLoader = p.usePreLoader;
    s.preloader = p.preloader;
    s.attachments = snapshotAttachments(p.projectAttachmentArray);
    s.mediaAttachments = snapshotAttachments(p.projectMediaAttachmentArray);
    for (const archive::Value &item : p.codeSnippetData.deref().items()) {
        const QString id = snapshotText(item, QStringLiteral("id"));
        // A snippet without an id is skipped, since nothing could refer to it; one with an id but
        // no markup is kept with an empty text.
        if (!id.isEmpty())
            s.codeWidgets << qMakePair(id, snapshotText(item, QStringLiteral("data")));
    }
    // A value that is not an array leaves the list empty.
    if (p.customInteractionArray.isArray())
        s.customInteractions = p.customInteractionArray.toVariant().toList();
    s.stripeUserID = p.stripeUserID.trimmed();
    s.paddleUserID = p.paddleUserID.trimmed();
    s.ecwidStoreID = p.ecwidStoreID.trimmed();
    s.snipcartApiKey = p.snipcartApiKey.trimmed();
    s.shopServices = shopServiceAddresses();
    // The short codes take the account ids exactly as stored, whereas the fields above hold them
    // trimmed: " 123 " is "123" there and " 123 " here.
    s.shortCodes.ecwidStoreID = p.ecwidStoreID;
    s.shortCodes.paddleUserID = p.paddleUserID;
    s.shortCodes.snipcartApiKey = p.snipcartApiKey;
    s.shortCodes.stripeUserID = p.stripeUserID;
    s.shortCodes.xUserName = p.twitterUserName;
    // This is a different project field from facebookAdminUserName, which is copied further up for
    // the social cards.
    s.shortCodes.facebookUserName = p.facebookUserName;
    s.componentTemplates = snapshotComponentTemplates(p.customFeskTemplateDataArray,
                                                      componentHooks().installedFeskRecords(), getFeskRootPath());
    s.wordpress.customPosts = p.wpCustomPostDataArray.toVariant().toList();
    s.wordpress.customFields = p.wpCustomFieldDataArray.toVariant().toList();
    s.wordpress.customizerItems = p.wpCustomizerDataArray.toVariant().toList();
    s.wordpress.functionsExtraCode = p.wpFunctionsExtraCode;
    s.wordpress.bgColor = p.bgColor;
    s.wordpress.siteTags = p.siteTags;
    s.wordpress.themeThumbImage = p.themeThumbImage;
    s.wordpress.includeAdminBar = p.wpIncludeAdminBar;
    s.wordpress.pageGenerator = p.wpPageGenerator;
    s.wordpress.logoCustomizer = p.wpLogoCustomizer;
    s.wordpress.colorCustomizer = p.wpColorCustomizer;
    // Compared with the trimmed CMS name, case included. For any other project the simulation
    // stays default-constructed and the loader's data is not asked for.
    s.wordpress.simulate = cms == QLatin1String("wordpress");
    // The live site's data as the loader holds it now (none until loaded).
    if (s.wordpress.simulate)
        s.wordpress.simulation = wordpressSimulationData(p, cmsHooks());
    // Null swatches are skipped; the others are copied by value, so the snapshot keeps no pointer
    // to a live swatch.
    for (const swatchObjectPtr &swatch : p.swatchThumb)
        if (swatch)
            s.wordpress.swatches << WordpressSwatch{swatch->swatchID(), swatch->swatchName(), swatch->hexValue()};
    // The date is read once, so a run that passes midnight still writes a single date. A caller
    // that needs another one can overwrite the field afterwards.
    s.today = QDate::currentDate();
    return s;
}

} // namespace zunds
