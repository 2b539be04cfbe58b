// The reading rules of the project file: how each key of a decoded project
// dictionary reaches its container.
#include "assets/assetnames.h"
#include "model/archive/recordcoding.h"
#include "model/migration/recordmigration.h"
#include "model/project/projectreader.h"

#include <QDir>
#include <QFileInfo>

namespace zunds {

using archive::Value;

namespace {

// Copies a decoded project dictionary key by key into the ProjectState, noting in the report what
// the caller acts on later. It holds references only, so root, state, options and report must
// outlive it. The typed readers leave their target alone when a key is missing, so whatever the
// container held before serves as the default. The first error is kept in m_error while later
// steps carry on, so a failed run leaves the state partly changed.
class Applier
{
public:
    Applier(const Value &root, ProjectState &state, const ProjectReadOptions &options,
            ProjectReadReport &report)
        : m_root(root), m_s(state), m_o(options), m_r(report)
    {
    }

    bool run(QString *error);

private:
    // Treats a stored null like a missing key. The pointer leads into m_root, so it is valid only
    // as long as the root value is.
    const Value *present(const char *key)
    {
        const Value *v = m_root.find(QLatin1String(key));
        return v && !v->isNull() ? v : nullptr;
    }
    // Keeps the first error and ignores later ones. It returns false so that a reader can record
    // the error and report failure in one statement.
    bool wrongKind(const char *key)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("The project file's %1 holds the wrong kind of value.")
                          .arg(QLatin1String(key));
        return false;
    }
    // False means either missing or of the wrong kind; only the second sets m_error. An empty
    // string is a value and gives true. The target is written only on success, which lets callers
    // put a default there beforehand.
    bool text(const char *key, QString *out)
    {
        const Value *v = present(key);
        if (!v)
            return false;
        if (!v->isString())
            return wrongKind(key);
        *out = v->toString();
        return true;
    }
    bool flag(const char *key, bool *out)
    {
        const Value *v = present(key);
        if (!v)
            return false;
        if (!v->isNumber())
            return wrongKind(key);
        *out = v->toBool();
        return true;
    }
    // An empty array counts as present and gives true, so a caller can tell "stored but empty"
    // from "not stored".
    bool list(const char *key, Value *out)
    {
        const Value *v = present(key);
        if (!v)
            return false;
        if (!v->isArray())
            return wrongKind(key);
        *out = *v;
        return true;
    }
    bool dictionary(const char *key, Value *out)
    {
        const Value *v = present(key);
        if (!v)
            return false;
        if (!v->isDictionary())
            return wrongKind(key);
        *out = *v;
        return true;
    }
    // "present: becomes the container" for a run of text keys.
    void texts(std::initializer_list<std::pair<const char *, QString *>> keys)
    {
        // The results can be dropped here: a missing key leaves its target as it was, and a wrong
        // kind is already in m_error, which run() checks at the end.
        for (const auto &[key, target] : keys)
            text(key, target);
    }
    void flags(std::initializer_list<std::pair<const char *, bool *>> keys)
    {
        for (const auto &[key, target] : keys)
            flag(key, target);
    }
    void lists(std::initializer_list<std::pair<const char *, Value *>> keys)
    {
        for (const auto &[key, target] : keys)
            list(key, target);
    }

    void versions();
    void exportSettings();
    void canvasTexts();
    void classes();
    void swatchesAndAssets();
    void siteAndAssets();
    void remaining();
    void pages();
    QString bundledPreloader(const QString &path) const;

    const Value &m_root;
    ProjectState &m_s;
    const ProjectReadOptions &m_o;
    ProjectReadReport &m_r;
    QString m_error;
};

// The order matters. versions() comes first because the swatch, site and page steps use the
// version it decides. siteAndAssets() must precede remaining(), since its reset clears
// bodyTagClasses and the two googleRecapture keys that remaining() then reads. It must also
// precede pages(), which falls back on the homePageID it loads.
bool Applier::run(QString *error)
{
    // Records each key of the root, including those whose value is null, so this set can hold keys
    // that present() treats as missing.
    for (const auto &e : m_root.entries())
        m_r.presentKeys.insert(e.first);
    versions();
    exportSettings();
    canvasTexts();
    classes();
    swatchesAndAssets();
    siteAndAssets();
    remaining();
    pages();
    if (!m_error.isEmpty()) {
        if (error)
            *error = m_error;
        return false;
    }
    return true;
}

void Applier::versions()
{
    QString fileVersion;
    // The report's version is optional and stays unset when the file has none; siteAndAssets()
    // then falls back on the running version.
    if (text("fileVersion", &fileVersion)) {
        m_r.fileVersion = fileVersion;
        m_s.fileVersion = fileVersion;
    }
    text("lastOSSave", &m_r.lastOSSave);
    if (present("lastOSSave"))
        m_s.lastOSSave = m_r.lastOSSave;
    QString framework;
    const bool hasFramework = text("frameworkVersion", &framework);
    // A missing framework version is passed as nullopt, which keeps it distinct from one stored as
    // an empty string.
    m_r.version = migration::decideVersion(m_r.fileVersion, m_r.lastOSSave,
                                           hasFramework ? std::optional<QString>(framework) : std::nullopt,
                                           m_o.runningVersion);
    if (m_r.fileVersion) {
        m_r.log << QStringLiteral("File created with %1").arg(*m_r.fileVersion)
                << QStringLiteral("File last saved on %1").arg(m_r.lastOSSave);
        if (!m_r.version.savedOnTablet && m_r.version.backwardsCompatAlert.isEmpty())
            m_r.log << QStringLiteral("Zunds 3 project");
    }
    // When the decision says bootstrap3, the stored framework text is not copied and the container
    // keeps the value it had.
    if (hasFramework && !m_r.version.bootstrap3)
        m_s.frameworkVersion = framework;

    // The stored identifier wins when it is a proper one no open tab carries.
    QString storedID;
    // The fresh identifier goes in first and is replaced only if both tests pass. A stored ID of 8
    // characters that no open tab carries is kept; one of 7 characters, or one already open in a
    // tab, leaves the fresh ID in place.
    m_s.projectID = m_o.freshProjectID;
    if (text("projectID", &storedID) && storedID.size() == 8 && !m_o.openTabIDs.contains(storedID))
        m_s.projectID = storedID;

    if (text("fileStructureType", &m_s.fileStructureType))
        m_r.log << QStringLiteral("File Type is %1").arg(m_s.fileStructureType);
    if (text("layoutType", &m_s.layoutType))
        m_r.log << QStringLiteral("Layout Type %1").arg(m_s.layoutType);
}

// Starts from the stored dictionary, or from an empty one, and fills in only the missing keys. A
// project without exportSettings therefore ends up with cacheBust and generateWebP on, and
// combineJS, combineCSS and includeJquery off.
void Applier::exportSettings()
{
    Value settings = Value::dictionary(QStringLiteral("NSMutableDictionary"));
    Value stored;
    if (dictionary("exportSettings", &stored)) {
        settings = stored;
        settings.setClassName(QStringLiteral("NSMutableDictionary"));
    }
    if (!settings.contains(QStringLiteral("cacheBust")))
        settings.insert(QStringLiteral("cacheBust"), Value::boolean(true));
    // combineJS decides for the pair: when it is missing both keys are written, and combineCSS is
    // not looked up on its own.
    if (!settings.contains(QStringLiteral("combineJS"))) {
        settings.insert(QStringLiteral("combineJS"), Value::boolean(false));
        settings.insert(QStringLiteral("combineCSS"), Value::boolean(false));
    }
    if (!settings.contains(QStringLiteral("includeJquery")))
        settings.insert(QStringLiteral("includeJquery"), Value::boolean(false));
    if (!settings.contains(QStringLiteral("generateWebP")))
        settings.insert(QStringLiteral("generateWebP"), Value::boolean(true));
    settings.setClassName(QString()); // kept as an immutable copy
    m_s.exportSettings = settings;
}

void Applier::canvasTexts()
{
    QString markup;
    // The hook sees the markup as stored; the root path is restored afterwards, on the hook's
    // result.
    if (text("zundData", &markup))
        m_s.zundData = restoreFeskRootPath(m_o.hooks.checkProjHTMLBeforeStart(markup), m_o.feskRootPath);

    QString css;
    // Turns single quotes into double ones, so url('a.png') becomes url("a.png"). The replacement
    // works on the local copy, which the next successful text() call overwrites.
    if (text("customBackgroundStylesLive", &css))
        m_s.customBackgroundStylesLive = css.replace(QLatin1Char('\''), QLatin1Char('"'));
    if (text("customBackgroundStyles", &css))
        m_s.customBackgroundStyles = css.replace(QLatin1Char('\''), QLatin1Char('"'));
    text("globalButtonStyle", &m_s.globalButtonStyle);
    // The swatch CSS is made again from the swatches once the colour system
    // does so; until then the stored text is what the canvas shows and the
    // save returns.
    text("swatchClassData", &m_s.swatchClassData);
}

void Applier::classes()
{
    QString css;
    // The hook runs before the removal, so the font rule is looked for in the corrected CSS. Only
    // this exact spelling is taken out; the same rule with an extra space would stay.
    if (text("customClassData", &css)) {
        css = m_o.hooks.fixCustomClassErrors(css);
        m_s.customClassData =
            css.remove(QStringLiteral("h1,h2,h3,h4,h5,h6,p,label,.btn,a{font-family:\"Helvetica\";}"));
    }
    if (text("customClassDataTablet", &css))
        m_s.customClassDataTablet = m_o.hooks.fixCustomClassErrors(css);
    if (text("customClassDataMobile", &css))
        m_s.customClassDataMobile = m_o.hooks.fixCustomClassErrors(css);
    // There are three outcomes. Stored text, even empty, goes through the hook; a missing or null
    // key gets the empty media query; a value of the wrong kind does neither, because present()
    // still finds it and text() has recorded the error.
    if (text("customClassDataMobileSmall", &css))
        m_s.customClassDataMobileSmall = m_o.hooks.addClassMediaQuery(css, 4);
    else if (!present("customClassDataMobileSmall"))
        m_s.customClassDataMobileSmall = QStringLiteral("@media (max-width: 575px){}");
    lists(
        {{"classDescriptionArray", &m_s.classDescriptionArray}, {"lockedClassArray", &m_s.lockedClassArray}});
    // The stored list is the user's classes in their order, those without
    // rules included; the class system adds what only the CSS names.
    list("customClassNameArray", &m_s.customClassNameArray);
}

void Applier::swatchesAndAssets()
{
    Value swatches;
    // Cleared first, so that a file without swatches, or one whose migration fails, ends with an
    // empty list instead of the container's earlier swatches.
    m_s.swatchThumb.clear();
    if (list("swatchThumb", &swatches)) {
        QString why;
        const QList<Value> items(swatches.items().begin(), swatches.items().end());
        // The migration gives either a whole new list or nothing plus a reason. The reason becomes
        // the read's error only if no earlier one is held.
        const auto migrated = migration::checkSwatchArrayForUpdate(items, m_r.version.versionUsed, &why);
        if (!migrated && m_error.isEmpty())
            m_error = why;
        else if (migrated)
            m_s.swatchThumb = *migrated;
    }
    // Asks for a reset when the list is missing or of the wrong kind. A stored empty array is
    // accepted as it is and does not set resetColourSets.
    if (!list("swatchColorSetArray", &m_s.swatchColorSetArray)) {
        m_s.swatchColorSetArray = Value::array(QStringLiteral("NSMutableArray"));
        m_r.resetColourSets = true;
    }
    // list() does not touch its target when the key is missing, so the empty array has to be set
    // first. The same pattern serves googleTrackingCode below and the page lists in pages().
    m_s.menuData = Value::array(QStringLiteral("NSMutableArray"));
    list("menuData", &m_s.menuData);
    m_s.googleTrackingCode = QLatin1String("");
    text("googleTrackingCode", &m_s.googleTrackingCode);
    QString favicon;
    text("favicon", &favicon);
    // The hook is called even when no favicon is stored, and then gets an empty path. The logo and
    // theme image in remaining() reach it only when their key is present.
    m_s.favicon = m_o.hooks.connectMissingProjAsset(favicon, m_o.projectFilePath);
    QString assets;
    text("projectAssets", &assets);
    // The form with the comma must go first. "a.png,(null),b.png" becomes "a.png,b.png"; removing
    // the bare "(null)" first would leave "a.png,,b.png". The second removal catches an entry with
    // no comma before it, such as a text that is just "(null)".
    m_s.projectAssets = assets.remove(QStringLiteral(",(null)")).remove(QStringLiteral("(null)"));
    m_r.legacyAssetText = m_s.projectAssets;
}

void Applier::siteAndAssets()
{
    // The site reset: every file whose major version is not 0,
    // and every file without a version.
    const QString version = m_r.fileVersion.value_or(m_o.runningVersion);
    // These are defaults for the reads that follow, so they must be set before them. With the
    // reset, a file storing siteVersion "2.3" keeps it, while one without the key ends at "1.0".
    // Without the reset, missing keys keep the container's values.
    if (migration::majorVersion(version) != 0) {
        for (QString *key : {&m_s.siteName, &m_s.siteTags, &m_s.twitterUserName, &m_s.facebookUserName,
                             &m_s.facebookAdminUserName, &m_s.facebookAppID, &m_s.stripeUserID,
                             &m_s.paddleUserID, &m_s.ecwidStoreID, &m_s.snipcartApiKey, &m_s.typeKitProjectID,
                             &m_s.bodyTagClasses, &m_s.googleRecaptureSiteKey, &m_s.googleRecaptureSecretKey})
            *key = QLatin1String("");
        m_s.siteVersion = QStringLiteral("1.0");
        m_s.siteDesc = QStringLiteral("A shiny new Zunds website.");
        m_s.webpExportQuality = 70;
    }
    text("homePageID", &m_s.homePageID);
    lists({{"projectAssetArray", &m_s.projectAssetArray},
           {"projectEmbeddedAssetArray", &m_s.projectEmbeddedAssetArray},
           {"projectAttachmentArray", &m_s.projectAttachmentArray},
           {"projectMediaAttachmentArray", &m_s.projectMediaAttachmentArray},
           {"assetGroupArray", &m_s.assetGroupArray}});
    // Only this flag is forced off before reading; orderAlphabetcially keeps the container's value
    // when the file lacks it.
    m_s.embedAssetsByDefault = false;
    flags({{"embedAssetsByDefault", &m_s.embedAssetsByDefault},
           {"orderAlphabetcially", &m_s.orderAlphabetcially}});
    QString group;
    // Needs assetGroupArray, loaded above. The name passes through getGroupName() and is accepted
    // only if some group's "attr" equals the result; otherwise the active group stays unchanged.
    if (text("activeAssetGroup", &group)) {
        group = getGroupName(group);
        for (const Value &g : m_s.assetGroupArray.items()) {
            if (g.deref().value(QStringLiteral("attr")).deref().toString() == group) {
                m_s.activeAssetGroup = group;
                break;
            }
        }
    }
    // siteWebAddress, siteAuthor and disqusShortname are not part of the reset above, so when
    // missing they keep what the container held.
    texts({{"siteWebAddress", &m_s.siteWebAddress},
           {"siteName", &m_s.siteName},
           {"siteAuthor", &m_s.siteAuthor},
           {"siteVersion", &m_s.siteVersion},
           {"siteDesc", &m_s.siteDesc},
           {"siteTags", &m_s.siteTags},
           {"disqusShortname", &m_s.disqusShortname},
           {"twitterUserName", &m_s.twitterUserName},
           {"facebookUserName", &m_s.facebookUserName},
           {"facebookAdminUserName", &m_s.facebookAdminUserName},
           {"facebookAppID", &m_s.facebookAppID},
           {"stripeUserID", &m_s.stripeUserID},
           {"paddleUserID", &m_s.paddleUserID},
           {"ecwidStoreID", &m_s.ecwidStoreID},
           {"snipcartApiKey", &m_s.snipcartApiKey},
           {"typeKitProjectID", &m_s.typeKitProjectID}});
    // Repeats the pattern of the typed readers by hand because none of them reads an integer:
    // missing keeps the value set so far, and a wrong kind is recorded as an error.
    if (const Value *quality = present("webpExportQuality")) {
        if (quality->isNumber())
            m_s.webpExportQuality = quality->toInteger();
        else
            wrongKind("webpExportQuality");
    }
    list("projectProgressData", &m_s.projectProgressData);
    if (flag("canvasDarkSiteMode", &m_s.canvasDarkSiteMode))
        m_r.canvasDarkSiteModeOn = m_s.canvasDarkSiteMode;
    text("projectCMS", &m_s.projectCMS);
}

QString Applier::bundledPreloader(const QString &path) const
{
    // A preloader inside another copy of the program's bundle: the image of
    // the same name shipped with this one.
    if (!path.contains(QLatin1String(".app/Contents/Resources/img/")))
        return path;
    // Only the last suffix is dropped and ".gif" is added whatever the old one was:
    // ".../Resources/img/spin.gif" gives "img/spin.gif" under resourceRoot, and "a.b.png" gives
    // "a.b.gif". The new path is not checked for existence.
    const QString base = QFileInfo(path).completeBaseName();
    return QDir(m_o.resourceRoot).filePath(QStringLiteral("img/%1.gif").arg(base));
}

void Applier::remaining()
{
    QString preloader;
    if (text("preloader", &preloader))
        m_s.preloader = bundledPreloader(preloader);
    flags({{"usePreLoader", &m_s.usePreLoader}, {"useSiteMap", &m_s.useSiteMap}});
    texts({{"activeLinkClass", &m_s.activeLinkClass},
           {"bodyTagClasses", &m_s.bodyTagClasses},
           {"googleRecaptureSiteKey", &m_s.googleRecaptureSiteKey},
           {"googleRecaptureSecretKey", &m_s.googleRecaptureSecretKey}});
    flags({{"protectAllImages", &m_s.protectAllImages},
           {"automateImgDimensions", &m_s.automateImgDimensions},
           {"disableAnimOnMobile", &m_s.disableAnimOnMobile}});
    texts({{"defaultExportPath", &m_s.defaultExportPath}, {"publishFavourite", &m_s.publishFavourite}});
    flags({{"wpIncludeAdminBar", &m_s.wpIncludeAdminBar},
           {"wpPostFeatImg", &m_s.wpPostFeatImg},
           {"wpLogoCustomizer", &m_s.wpLogoCustomizer},
           {"wpColorCustomizer", &m_s.wpColorCustomizer},
           {"wpPageGenerator", &m_s.wpPageGenerator}});
    lists({{"wpCustomPostDataArray", &m_s.wpCustomPostDataArray},
           {"wpCustomFieldDataArray", &m_s.wpCustomFieldDataArray},
           {"wpCustomizerDataArray", &m_s.wpCustomizerDataArray}});

    QString path;
    if (text("projectLogo", &path))
        m_s.projectLogo = m_o.hooks.connectMissingProjAsset(path, m_o.projectFilePath);
    if (text("themeThumbImage", &path))
        m_s.themeThumbImage = m_o.hooks.connectMissingProjAsset(path, m_o.projectFilePath);
    texts({{"projectLang", &m_s.projectLang},
           {"defaultPageExt", &m_s.defaultPageExt},
           {"bgColor", &m_s.bgColor},
           {"projectThemeID", &m_s.projectThemeID}});
    // This setting is text, not a number, and only the exact word "true" switches the report's
    // flag on. The container keeps the text as stored.
    if (text("mobAutoLayout", &m_s.mobAutoLayout))
        m_r.mobAutoLayoutOn = m_s.mobAutoLayout == QLatin1String("true");
    lists({{"usedCustomFeskIDs", &m_s.usedCustomFeskIDs},
           {"customFeskTemplateDataArray", &m_s.customFeskTemplateDataArray},
           {"customInteractionArray", &m_s.customInteractionArray}});
    texts({{"docStartExtraCodeGlobal", &m_s.docStartExtraCodeGlobal},
           {"headerExtraCodeGlobal", &m_s.headerExtraCodeGlobal},
           {"footerExtraCodeGlobal", &m_s.footerExtraCodeGlobal},
           {"docEndExtraCodeGlobal", &m_s.docEndExtraCodeGlobal},
           {"docAdditionalCSSCode", &m_s.docAdditionalCSSCode},
           {"docAdditionalJSCode", &m_s.docAdditionalJSCode},
           {"htaccessCode", &m_s.htaccessCode}});
    flags({{"htaccessUseProductionName", &m_s.htaccessUseProductionName},
           {"accessibilityEnhancements", &m_s.accessibilityEnhancements}});
    text("wpFunctionsExtraCode", &m_s.wpFunctionsExtraCode);

    text("noteData", &m_s.noteData);
    // The note is kept as the archived object itself, without decoding. Any class whose name
    // contains "AttributedString" is accepted, so both NSAttributedString and
    // NSMutableAttributedString pass, while a plain string is an error.
    if (const Value *note = present("noteDataNew")) {
        if (note->isObject() && note->className().contains(QLatin1String("AttributedString")))
            m_s.noteDataNew = *note;
        else
            wrongKind("noteDataNew");
    }
    list("codeSnippetData", &m_s.codeSnippetData);
    flag("useGoogleFonts", &m_s.useGoogleFonts);
    // The stored zoom is not applied to the canvas; the container keeps it
    // for the save until the user zooms.
    text("zoomLevel", &m_s.zoomLevel);
}

void Applier::pages()
{
    Value stored;
    if (list("pageData", &stored)) {
        QList<ModelRecordPtr> records;
        // Both the current and the legacy page class may occur in one list. Records are gathered
        // locally first, so a single bad page leaves m_s.pageData untouched. The early return also
        // skips the rest of this step, which is acceptable because m_error is set and run() will
        // fail.
        for (const Value &item : stored.items()) {
            const Value &v = item.deref();
            if (v.className() != QLatin1String("pageObj") && v.className() != QLatin1String("pageObject")) {
                wrongKind("pageData");
                return;
            }
            QString why;
            ModelRecordPtr record = archive::decodeRecord(v, &why);
            if (!record) {
                if (m_error.isEmpty())
                    m_error = why;
                return;
            }
            records.append(record);
        }
        // The update check gets the decoded records first, and the missing-key check then works on
        // its result, using the version decided in versions().
        m_s.pageData = migration::checkPageObjArrayForMissingKeys(
            migration::checkPageObjArrayForUpdate(records), m_r.version.versionUsed, &m_r.log);
    }
    m_s.pageGroups = Value::array(QStringLiteral("NSMutableArray"));
    list("pageGroups", &m_s.pageGroups);
    m_s.pageOrder = Value::array(QStringLiteral("NSMutableArray"));
    list("pageOrder", &m_s.pageOrder);
    Value card;
    // Without this key the container's card data stays. A stored dictionary is relabelled as
    // mutable whatever class it was archived under.
    if (dictionary("globalSocialCardData", &card)) {
        card.setClassName(QStringLiteral("NSMutableDictionary"));
        m_s.globalSocialCardData = card;
    }
    m_s.likedFonts = Value::array(QStringLiteral("NSMutableArray"));
    list("likedFonts", &m_s.likedFonts);

    QString active;
    // Chooses the page to open: the stored active page if there is one, else the home page, else
    // "1", the pageId that pageObj::create() gives a new page. In the fallback cases
    // m_s.currentActivePage is not changed.
    if (text("currentActivePage", &active)) {
        m_s.currentActivePage = active;
        m_r.pageToOpen = active;
    } else {
        m_r.pageToOpen = present("homePageID") ? m_s.homePageID : QStringLiteral("1");
    }
}

} // namespace

// Both report and error may be null; a local report stands in because Applier needs one to write
// to. A root that is not a dictionary is refused before anything changes, but after a later
// failure the state may be partly filled, so callers should not use it when this returns false.
bool applyProjectArchive(const Value &root, ProjectState &state, const ProjectReadOptions &options,
                         ProjectReadReport *report, QString *error)
{
    ProjectReadReport local;
    ProjectReadReport &r = report ? *report : local;
    if (!root.isDictionary()) {
        if (error)
            *error = QStringLiteral("The project file's root object is not a dictionary.");
        return false;
    }
    Applier applier(root, state, options, r);
    return applier.run(error);
}

} // namespace zunds
