#pragma once

#include "export/exportprotocol.h"
#include "export/exportsettings.h"
#include "model/pageobj.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>

namespace zunds {

struct ProjectState;

// One page as the export writes it (a plain copy, safe on another thread).
struct ExportPage
{
    QString id, name, type, title, keywords, description, customURL, suffix, lang, bodyClasses;
    QString headerCode, footerCode, docStartCode, docEndCode, pageCode;
    bool showNav = true, showFooter = true, excluded = false, creditBadge = false;
    bool robotMeta = true, robotIndex = true;
    int viewPortFixed = 1, allowZoom = 1;
    QStringList attachmentNames; // page attachments, for the link lists
};

// What an export run reads of the project, copied on the main thread so the
// worker never touches live project state.
struct ExportSnapshot
{
    ExportSettings settings;
    QString exportType = QStringLiteral("static");
    QList<ExportPage> pages; // page order
    QList<pageObjPtr> pageRecords; // copies, for the one page → file mapping
    QString homePageID, frameworkVersion, siteWebAddress, favicon, projectLang;
    QString docAdditionalCSSCode, docAdditionalJSCode, htaccessCode;
    bool htaccessUseProductionName = false, useSiteMap = true;
    QString googleTrackingCode, headerCodeGlobal, footerCodeGlobal, docStartCodeGlobal, docEndCodeGlobal;
    QString bodyTagClasses, projectThemeID;
    qint64 webpExportQuality = 90;
    // Assets marked always-export, already turned into their working copies.
    QStringList alwaysExportAssets;
    // Working-copy lookup for embedded assets (source path → working copy).
    QHash<QString, QString> workingCopies;
    QString resourceRoot; // the program's resource folder
    QDate today;          // the sitemap's date (a clock the caller chose)
    bool previewExport = false;

    bool bootstrap5() const { return !frameworkVersion.contains(QLatin1Char('4')); }
};

ExportSnapshot makeExportSnapshot(const ProjectState &project);

} // namespace zunds
