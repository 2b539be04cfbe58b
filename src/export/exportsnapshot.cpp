#include "export/exportsnapshot.h"

#include "model/project/projectstate.h"
#include "pages/pagefilename.h"

namespace zunds {

namespace {

int intField(const QString &t, int fallback)
{
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    return ok ? v : fallback;
}

bool flagField(const QString &t, bool fallback)
{
    return t.isEmpty() ? fallback : readBooleanText(t);
}

} // namespace

ExportSnapshot makeExportSnapshot(const ProjectState &p)
{
    ExportSnapshot s;
    s.settings = ExportSettings::fromArchive(p.exportSettings);
    const QString cms = p.projectCMS.trimmed();
    s.exportType = cms.isEmpty() ? QStringLiteral("static") : cms;
    s.homePageID = p.homePageID;
    s.frameworkVersion = p.frameworkVersion.isEmpty() ? QStringLiteral("bootstrap5") : p.frameworkVersion;
    s.siteWebAddress = p.siteWebAddress.trimmed();
    s.favicon = p.favicon;
    s.projectLang = p.projectLang;
    s.docAdditionalCSSCode = p.docAdditionalCSSCode;
    s.docAdditionalJSCode = p.docAdditionalJSCode;
    s.htaccessCode = p.htaccessCode;
    s.htaccessUseProductionName = p.htaccessUseProductionName;
    s.useSiteMap = p.useSiteMap;
    s.googleTrackingCode = p.googleTrackingCode;
    s.headerCodeGlobal = p.headerExtraCodeGlobal;
    s.footerCodeGlobal = p.footerExtraCodeGlobal;
    s.docStartCodeGlobal = p.docStartExtraCodeGlobal;
    s.docEndCodeGlobal = p.docEndExtraCodeGlobal;
    s.bodyTagClasses = p.bodyTagClasses;
    s.projectThemeID = p.projectThemeID.isEmpty() ? QStringLiteral("none") : p.projectThemeID;
    s.webpExportQuality = p.webpExportQuality;
    for (const pageObjPtr &record : p.pageData) {
        if (!record)
            continue;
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
        e.headerCode = r.headerExtraCode();
        e.footerCode = r.footerExtraCode();
        e.docStartCode = r.docStartExtraCode();
        e.docEndCode = r.docEndExtraCode();
        e.pageCode = r.pageCode();
        e.showNav = flagField(r.showNav(), true);
        e.showFooter = flagField(r.showFooter(), true);
        e.excluded = flagField(r.excludePage(), false);
        e.creditBadge = flagField(r.creditZunds(), false);
        e.robotMeta = flagField(r.enableRobotMeta(), true);
        e.robotIndex = flagField(r.robotIndexPage(), true);
        e.viewPortFixed = intField(r.viewPortFixed(), 1);
        e.allowZoom = intField(r.allowZoom(), 1);
        s.pages << e;
    }
    for (const archive::Value &item : p.projectAssetArray.deref().items()) {
        const archive::Value &a = item.deref();
        if (a.value(QStringLiteral("always-export")).deref().toString() == QLatin1String("1"))
            s.alwaysExportAssets << a.value(QStringLiteral("path")).deref().toString();
    }
    s.today = QDate::currentDate();
    return s;
}

} // namespace zunds
