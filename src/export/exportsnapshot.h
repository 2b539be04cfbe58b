#pragma once

#include "export/componenttemplates.h"
#include "export/exportprotocol.h"
#include "cms/wordpress/wordpressfunctions.h"
#include "cms/wordpress/wordpresssimulation.h"
#include "export/exportsettings.h"
#include "classes/classrecord.h"
#include "model/pageobj.h"
#include "site/themes/sitetheme.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>

namespace zunds {

struct ProjectState;

// A file the site carries beside its pages: copied from `path`, or written
// from `data` when the project holds the file's text itself.
struct ExportAttachment
{
    QString path, name;
    QByteArray data;
};

// A mail server a form may send through. The password is read on the main
// thread from the keychain and only ever written into the site's private
// mail configuration.
struct ExportMailServer
{
    QString id, host, username, port, protocol, password;
};

// One page as the export writes it (a plain copy, safe on another thread).
struct ExportPage
{
    QString id, name, type, title, keywords, description, customURL, suffix, lang, bodyClasses;
    QString headerCode, footerCode, docStartCode, docEndCode, pageCode;
    bool showNav = true, showFooter = true, excluded = false, creditBadge = false;
    bool robotMeta = true, robotIndex = true, robotFollow = true, canonicalLink = true;
    // The page's social cards; empty texts and images fall back to the site's.
    bool twitterCard = true, openGraphCard = true;
    QString twitterCardType, openGraphCardType;
    QString socialCardTitle, socialCardDesc, socialCardImgPath, facebookCardImgPath;
    int viewPortFixed = 1, allowZoom = 1;
    QString loadInteractionID, scrollInteractionID; // the interactions the page runs
    QList<ExportAttachment> attachments; // the page's own attachments
};

// What an export run reads of the project, copied on the main thread so the
// worker never touches live project state.
struct ExportSnapshot
{
    ExportSettings settings;
    QString exportType = QStringLiteral("static");
    QString projectCMS; // the project's own CMS ("" for none), also in its previews
    QList<ExportPage> pages; // page order
    QList<pageObjPtr> pageRecords; // copies, for the one page → file mapping
    QString homePageID, frameworkVersion, siteWebAddress, favicon, projectLang;
    QString currentActivePage; // the page the window shows: a preview's preloader is its alone
    QString docAdditionalCSSCode, docAdditionalJSCode, htaccessCode;
    bool htaccessUseProductionName = false, useSiteMap = true;
    QString googleTrackingCode, headerCodeGlobal, footerCodeGlobal, docStartCodeGlobal, docEndCodeGlobal;
    QString bodyTagClasses, projectThemeID;
    qint64 webpExportQuality = 90;
    // Assets marked always-export, already turned into their working copies.
    QStringList alwaysExportAssets;
    // Every asset of the project on disk (not hosted): the ones the pages'
    // code names are carried too.
    QStringList projectAssetPaths;
    // Working-copy lookup for embedded assets (source path → working copy).
    QHash<QString, QString> workingCopies;
    QString resourceRoot; // the program's resource folder
    QDate today;          // the sitemap's date (a clock the caller chose)
    bool previewExport = false;

    // Finishing touches.
    QString recaptchaSiteKey, recaptchaSecretKey, activeLinkClass, siteName;
    // The social cards' defaults and the accounts they name.
    QString socialCardTitle, socialCardDesc, socialCardImgPath, facebookCardImgPath;
    QString twitterUserName, facebookAdminUserName, facebookAppID;
    // The style sheet's header: the project file's name ("" when unsaved)
    // and what the site settings say about the site.
    QString projectFileName, siteDesc, siteAuthor, siteVersion;
    // The page background the canvas shows (a CSS colour; empty for none).
    QString backgroundColour;
    // The folder the site goes to (its name titles an unsaved project's
    // style sheet; assets kept inside it go with the site).
    QString exportFolder;
    bool accessibilityEnhancements = false;
    // The folder of the project file ("" when unsaved): with the support
    // folder's asset places, where the files a site may carry come from.
    QString projectFolder;
    bool protectAllImages = false, usePreLoader = false;
    // Images get their width and height where that keeps their look (the
    // canvas decides, image by image).
    bool automateImgDimensions = false;
    QString preloader; // the preloader image ("" for the program's own)
    QList<QPair<QString, QString>> codeWidgets; // snippet id, markup
    QString supportFolder;
    // Site-wide attachments (projectAttachmentArray) and media attachments.
    QList<ExportAttachment> attachments, mediaAttachments;
    // The files the user chose in the program as attachments (canonical):
    // an attachment outside the project's places goes only when it is one.
    QStringList chosenAttachments;
    // Fonts the pages use: the Google Fonts link elements (already joined,
    // each after "\n\t"), the local families with their @font-face rules and
    // the folders their files are copied from.
    QString googleFontLinks, localFontCSS;
    QStringList localFontFamilies;
    // The project's Adobe Fonts (Typekit) kit and the address of its style
    // sheet ("" without a kit, or for an id that is not a kit id).
    QString typekitKitID, typekitStylesheet;
    // The selectors of the project's class rules: their empty rules are left
    // out of the site CSS.
    QStringList classNames;
    QHash<QString, QString> localFontFolders; // family -> folder
    // The icon-font sets of the program: their folders, style sheet names and
    // the classes each of their icons carries (a page uses a set when an
    // element carries every class of one of its icons).
    struct IconFontSet
    {
        QString folder, stylesheet;
        QStringList iconClasses;
    };
    QList<IconFontSet> iconFontSets;
    // The mail servers forms may use.
    QList<ExportMailServer> mailServers;
    // The installed site themes, and the ids the site uses (the project's
    // theme first), known once the canvas has sent the export data.
    QList<SiteTheme> siteThemes;
    QStringList usedThemeIDs;
    // Custom interactions: the records as plain maps, what the run makes
    // (the in-app preview, the outside browser's preview, while the design
    // window previews) and the program's sample sound.
    QVariantList customInteractions;
    bool inAppPreview = false, browserPreview = false, previewMode = false;
    // The window's preview on a system that always shows scroll bars: the
    // preview's pages hide theirs, so a device shows its full width.
    bool hideScrollBars = false;
    QString sampleSound;
    // Buy buttons: the shop accounts, and the shop services' addresses by
    // service ("stripe" -> "https://js.stripe.com").
    QString stripeUserID, paddleUserID, ecwidStoreID, snipcartApiKey;
    QHash<QString, QString> shopServices;
    // The components' template files with the instances' values, and what
    // their short codes are filled with.
    ComponentTemplateSnapshot componentTemplates;
    FeskShortCodeValues shortCodes;
    // A WordPress theme's own settings and data (the export type
    // "wordpress"): post types, fields and customizer items, the function
    // files' switches, the theme's tags and screenshot.
    struct Wordpress
    {
        QVariantList customPosts, customFields, customizerItems;
        QString functionsExtraCode, bgColor, siteTags, themeThumbImage;
        bool includeAdminBar = false, pageGenerator = false, logoCustomizer = false, colorCustomizer = false;
        QList<WordpressSwatch> swatches;
        // A WordPress project's previews show its placeholders filled.
        bool simulate = false;
        WordpressSimulationData simulation;
    } wordpress;

    bool bootstrap5() const { return !frameworkVersion.contains(QLatin1Char('4')); }
};

ExportSnapshot makeExportSnapshot(const ProjectState &project);

// Adds what the export reads of the program beside the project: the fonts
// the class rules use (through the font and class hooks, and the local font
// folders), the mail servers and their keychain passwords (`password` is
// asked per server; it may be empty), and the files the user chose as
// attachments. Main thread.
void addProgramValuesToSnapshot(ExportSnapshot &snapshot, const QVariantList &mailServers,
                                const std::function<QString(const QString &host, const QString &user)> &password);

// The shop services' addresses: the user's settings ("shopService" and the
// service, e.g. "shopServiceStripe"), else the services' published hosts.
QHash<QString, QString> shopServiceAddresses();

// The fonts the site uses: those of the class rules and of `extraRecords`
// (the used themes' font rules), through the font hooks. Main thread.
void addSnapshotFonts(ExportSnapshot &snapshot, const ClassRecordList &extraRecords);

} // namespace zunds
