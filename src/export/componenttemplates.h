#pragma once

#include "model/archive/archivevalue.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace zunds {

// The files custom components write into an exported site: each instance's
// template files (a component's templates/ folder) with the instance's
// values in their placeholders and the short codes of its page filled.

struct ComponentTemplateItem
{
    QString templateName, feskID, attr, value, pageID;
    bool forceNewFile = false;
};
struct ComponentTemplateInstance
{
    QString uniqueID;
    QList<ComponentTemplateItem> items;
};
// What the worker needs, copied on the main thread: the instances' items
// and the text of every template file they name (by feskID and name) of an
// installed component.
struct ComponentTemplateSnapshot
{
    QList<ComponentTemplateInstance> instances;
    QHash<QString, QString> texts;
    static QString textKey(const QString &feskID, const QString &templateName);
};
// `installed` are the index entries, `feskRoot` their folder. Template names
// that are not one plain file name are left out.
ComponentTemplateSnapshot snapshotComponentTemplates(const archive::Value &customFeskTemplateDataArray,
                                                     const QVariantList &installed, const QString &feskRoot);

// The values short codes are filled with.
struct FeskShortCodeValues
{
    QString ecwidStoreID, paddleUserID, snipcartApiKey, stripeUserID, xUserName, facebookUserName;
    bool isPreview = false;
};
// One page's short-code record (missing values empty).
struct FeskShortCodePage
{
    QString pageNameProj, name, title, keywords, description, lang, suffix, customURL, baseURL;
};
QString applyFeskShortCodes(const QString &text, const FeskShortCodePage &page, const FeskShortCodeValues &values);
// For markup many pages share: the page codes emptied.
QString applyFeskShortCodesGlobal(const QString &text, const FeskShortCodeValues &values);

struct ComponentTemplateFile
{
    QString name, pageID, text;
    bool forceNewFile = false;
};
struct ComponentTemplateOutput
{
    QList<ComponentTemplateFile> files;
    QStringList assets; // images the templates name
};
// The files of the instances on the exported pages (`uniqueIDs`), in stored
// order; `page` answers a page id's short-code record (nothing for an id no
// page has). A pure function: the export's worker calls it.
ComponentTemplateOutput createCustomFeskExportTemplateFiles(
    const ComponentTemplateSnapshot &snapshot, const QStringList &uniqueIDs,
    const std::function<std::optional<FeskShortCodePage>(const QString &pageID)> &page,
    const FeskShortCodeValues &values, const QString &siteWebAddress);

// Where a component file goes in the site: js/ for ".js" and ".json",
// includes/ for ".php", css/ for anything else.
QString componentTemplateFolder(const QString &fileName);

} // namespace zunds
