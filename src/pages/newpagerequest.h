#pragma once

#include "model/pageobj.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace zunds {

// A new-page request: the 37 keys that describe one page to create. Every
// road to a new page (the new-page sheet, duplication, the programmatic add,
// the automation bridge, a dropped code file) builds one and hands it to
// page creation.
using NewPageRequest = QVariantMap;

// The 37 keys, in table order.
const QStringList &newPageRequestKeys();
// The 11 page settings a copy-kind request carries over (pageAttachments,
// the twelfth pending setting, comes from `attachments`).
const QStringList &pendingPageSettingKeys();

// A value read as a flag: a number 1/0, a boolean, or the texts "1"/"0".
bool requestFlag(const QVariant &value);
// A request with every key at its empty value: texts "", lists empty, flags
// false, navData/footerData "none", Data "empty", Type "0".
NewPageRequest emptyPageRequest();

// An empty page (the CMS theme set-up adds its pages this way).
NewPageRequest programmaticPageRequest(const QString &name, const QString &pageID,
                                       const QString &frameworkVersion, const QString &defaultPageExt);
// A copy of an existing page under `newName`: the canvas copies the source's
// content, the request carries its settings, code and attachments.
NewPageRequest duplicatePageRequest(const pageObj &source, const QString &newName, const QString &pageID,
                                    const QString &frameworkVersion);

// A built-in entry of the new-page sheet: the empty page or the code page.
struct SheetOptions
{
    bool includeNavArea = true;
    bool includeFooterArea = true;
    bool includeNavLink = true;
    bool includeScrollToTop = true;
    bool fixedViewPort = true;
    bool allowZoom = true;
};
NewPageRequest builtInPageRequest(const QString &name, bool codePage, const QString &pageSuffix,
                                  const QString &pageID, const SheetOptions &options,
                                  const QString &path = QStringLiteral("No Path"));
// The sheet's duplicate view: a copy of `source` named by the user.
NewPageRequest sheetDuplicateRequest(const pageObj &source, const QString &name, const QString &pageID,
                                     const SheetOptions &options);

// A create request of the automation bridge, checked: a string `name`,
// flags that are 0/1 or booleans, a suffix of html/htm/php, texts as texts.
// The cleaners of the settings sheet run on every text. `codeAsIs` keeps a
// code page's `pageCode` exactly as given (a dropped file); otherwise the
// given markup's body goes into the code-page starter text.
struct BridgePageInput
{
    QString name; // checkPageName of the body's name
    NewPageRequest request;
};
std::optional<BridgePageInput> bridgePageRequest(const QJsonObject &body, const QString &pageID,
                                                 const QString &frameworkVersion,
                                                 const QString &codePageStarter, bool codeAsIs,
                                                 QString *error);

// "<templateAssetPath>" in `text` becomes the template's asset folder.
QString activateTemplateAssetPath(const QString &text, const QString &templateFolder);
// The code-page starter text with a document's body markup placed before
// its base-script placeholder.
QString codePageFromMarkup(const QString &starter, const QString &markup);

} // namespace zunds
