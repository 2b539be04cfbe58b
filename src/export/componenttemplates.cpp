/*
 * Produces the extra files that components export from their templates, in two stages. The first
 * copies the project's component items and the template texts they name into a snapshot, reading
 * each text from the installed component's folder. The second works from that snapshot without
 * reading template files: it groups items by template, puts their values into the text and then
 * fills the short codes for the item's page. Short codes can also be filled on their own, either
 * for a page or for text that belongs to no page. Replacement runs in a fixed order, and text put
 * in by one step is seen by the later ones.
 */
#include "export/componenttemplates.h"

#include "model/text/displaytexts.h"
#include "model/text/resourcenames.h"
#include "pages/pagenames.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace zunds {

namespace {

// A component's template file is a small text.
constexpr qint64 kMaxTemplateBytes = 8 * 1024 * 1024;

// The name is joined into a path as a single segment, so separators and the two dot names, which
// would lead to another folder, are refused along with empty names and embedded nulls.
bool plainFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

// Flags may be stored as text, number or boolean. Text counts as set for "1", "true" or "yes" in
// any case and with spaces around it, so " Yes " is true but "2" is false; as a number, 2 is left
// to toBool. Other kinds of value are false.
bool flagValue(const archive::Value &v)
{
    const archive::Value &d = v.deref();
    if (d.isString()) {
        const QString t = d.toString().trimmed().toLower();
        return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes");
    }
    return d.isNumber() || d.isBool() ? d.toBool() : false;
}

QString text(const archive::Value &record, const char *key)
{
    const archive::Value v = record.deref().value(QLatin1String(key)).deref();
    // Numbers are written with up to 15 significant digits, so a stored 3.0 becomes "3" and can be
    // compared with IDs kept as text.
    if (v.isNumber())
        return QString::number(v.toReal(), 'g', 15);
    return v.toString();
}

QString componentFolder(const QVariantList &installed, const QString &feskID, const QString &root)
{
    for (const QVariant &e : installed) {
        const QVariantMap entry = e.toMap();
        if (entry.value(QStringLiteral("feskID")).toString() == feskID) {
            const QString dir = entry.value(QStringLiteral("feskRootDirName")).toString();
            // The first entry with this ID decides. If its folder name is not plain, the result is
            // empty and later entries are not tried; callers take an empty result as no folder.
            return plainFileName(dir) ? root + QLatin1Char('/') + dir : QString();
        }
    }
    return {};
}

// A PHP page gets code that the server runs on each request; other pages get a script that
// replaces its own element with the text in the browser. In both cases the date is therefore that
// of the visit, not of the export. `global` changes only the script forms of the year and the
// date, and has no effect when `php` is set.
QString replaceDates(QString text, bool php, bool global)
{
    const QString year = global ? QStringLiteral("<script>document.currentScript.replaceWith(new Date().getFullYear())</script>")
                                : QStringLiteral("<script>document.currentScript.replaceWith(new Date().getFullYear());</script>");
    const QString date = global ? QStringLiteral("<script>document.currentScript.replaceWith(new Date().toLocaleDateString())</script>")
                                : QStringLiteral("<script>document.currentScript.replaceWith(new Date().toLocaleDateString());</script>");
    text.replace(QStringLiteral("%year%"), php ? QStringLiteral("<?php echo date(\"Y\"); ?>") : year);
    text.replace(QStringLiteral("%month%"),
                 php ? QStringLiteral("<?php echo date('F'); ?>")
                     : QStringLiteral("<script>document.currentScript.replaceWith(new Date().toLocaleString(undefined, { "
                                      "month: 'long' }));</script>"));
    // This is the weekday's name, not the day of the month.
    text.replace(QStringLiteral("%day%"),
                 php ? QStringLiteral("<?php echo date('l'); ?>")
                     : QStringLiteral("<script>document.currentScript.replaceWith(new Date().toLocaleString(undefined, { "
                                      "weekday: 'long' }));</script>"));
    // PHP writes a fixed day/month/year order, while the script form follows the visitor's locale.
    text.replace(QStringLiteral("%date%"), php ? QStringLiteral("<?php echo date(\"d/m/Y\"); ?>") : date);
    text.replace(QStringLiteral("%time%"),
                 php ? QStringLiteral("<?php echo date('g:i:s A'); ?>")
                     : QStringLiteral("<script>document.currentScript.replaceWith(new Date().toLocaleTimeString([], "
                                      "{hour: '2-digit',minute: '2-digit',second: '2-digit',hour12: true}));</script>"));
    return text;
}

QString replaceShopCodes(QString text, const FeskShortCodeValues &v)
{
    // An empty value simply removes its code from the text.
    text.replace(QStringLiteral("%ecwidStoreID%"), v.ecwidStoreID);
    text.replace(QStringLiteral("%paddleUserID%"), v.paddleUserID);
    text.replace(QStringLiteral("%snipcartApiKey%"), v.snipcartApiKey);
    text.replace(QStringLiteral("%stripeUserID%"), v.stripeUserID);
    text.replace(QStringLiteral("%xUserName%"), v.xUserName);
    text.replace(QStringLiteral("%facebookUserName%"), v.facebookUserName);
    return text;
}

// Every short code is a percent sign, a letter and more up to the next
// percent sign; a text with no percent sign before a letter (most pages: a
// "100%" or "%20" is none) has nothing to fill.
bool mayHoldShortCode(const QString &text)
{
    qsizetype at = text.indexOf(QLatin1Char('%'));
    while (at >= 0 && at + 1 < text.size()) {
        const char16_t next = text.at(at + 1).unicode();
        if ((next >= u'a' && next <= u'z') || (next >= u'A' && next <= u'Z'))
            return true;
        // Going on from the very next character keeps "%%year%" recognised: its first percent sign
        // is followed by another, the second by a letter.
        at = text.indexOf(QLatin1Char('%'), at + 1);
    }
    return false;
}

} // namespace

QString ComponentTemplateSnapshot::textKey(const QString &feskID, const QString &templateName)
{
    // The line break keeps the two parts apart; without it "ab" with "c" and "a" with "bc" would
    // share one key.
    return feskID + QLatin1Char('\n') + templateName;
}

ComponentTemplateSnapshot snapshotComponentTemplates(const archive::Value &data, const QVariantList &installed,
                                                     const QString &feskRoot)
{
    ComponentTemplateSnapshot s;
    for (const archive::Value &entry : data.deref().items()) {
        ComponentTemplateInstance instance;
        instance.uniqueID = text(entry, "uniqueID");
        for (const archive::Value &item : entry.deref().value(QStringLiteral("itemArray")).deref().items()) {
            ComponentTemplateItem i;
            i.templateName = text(item, "template");
            i.feskID = text(item, "customFeskID");
            i.attr = text(item, "attr");
            i.value = text(item, "value");
            i.pageID = text(item, "pageID");
            i.forceNewFile = flagValue(item.deref().value(QStringLiteral("force-newfile")));
            // The item is kept before its template is looked for. If no text can be read, it stays
            // in the instance but has no entry in `texts`, and the export passes over its values.
            instance.items << i;
            const QString key = ComponentTemplateSnapshot::textKey(i.feskID, i.templateName);
            // Items usually share a template, so a text already read is not read again. A failed
            // read leaves no entry and is tried again for the next item.
            if (!plainFileName(i.templateName) || s.texts.contains(key))
                continue;
            const QString folder = componentFolder(installed, i.feskID, feskRoot);
            if (folder.isEmpty())
                continue;
            const QFileInfo info(folder + QStringLiteral("/templates/") + i.templateName);
            QFile file(info.filePath());
            // The size is checked before opening, so a file over the limit is never loaded; a
            // folder of that name is refused by isFile().
            if (info.isFile() && info.size() <= kMaxTemplateBytes && file.open(QIODevice::ReadOnly))
                s.texts.insert(key, QString::fromUtf8(file.readAll()));
        }
        s.instances << instance;
    }
    return s;
}

QString applyFeskShortCodes(const QString &input, const FeskShortCodePage &page, const FeskShortCodeValues &values)
{
    // Returns early for text without short codes, which saves working out the page's address and
    // the replacement passes below.
    if (!mayHoldShortCode(input))
        return input;
    // With the suffix "html", a page named "Q&A" becomes "qanda.html".
    QString fileName = page.name.toLower();
    fileName.replace(QLatin1Char('&'), QStringLiteral("and"));
    fileName += QLatin1Char('.') + page.suffix;
    const QString base = checkBaseURL(page.baseURL);
    const QString address = getCurrentPageURL(base, page.name, page.suffix, page.customURL, false);
    QString text = input;
    // The order matters when a value holds a code itself: a title "Sale %year%" gets its year from
    // the later date step, but a %pageName% inside a title stays, as that pass is already over.
    text.replace(QStringLiteral("%pageName%"), page.pageNameProj);
    text.replace(QStringLiteral("%pageTitle%"), page.title);
    text.replace(QStringLiteral("%pageFileName%"), fileName);
    text.replace(QStringLiteral("%keywords%"), page.keywords);
    text.replace(QStringLiteral("%description%"), page.description);
    text.replace(QStringLiteral("%pageURL%"), address);
    text.replace(QStringLiteral("%baseURL%"), base);
    text = replaceShopCodes(text, values);
    text = replaceDates(text, page.suffix == QLatin1String("php"), false);
    text.replace(QStringLiteral("%isPreview%"), values.isPreview ? QStringLiteral("true") : QStringLiteral("false"));
    return text;
}

// For text that belongs to no page: page codes are removed rather than filled, and dates take the
// script form because no suffix says that PHP will run.
QString applyFeskShortCodesGlobal(const QString &input, const FeskShortCodeValues &values)
{
    if (!mayHoldShortCode(input))
        return input;
    QString text = input;
    for (const char *code : {"%pageName%", "%pageTitle%", "%pageFileName%", "%keywords%", "%description%",
                             "%pageURL%", "%baseURL%"})
        text.remove(QLatin1String(code));
    text = replaceShopCodes(text, values);
    text = replaceDates(text, false, true);
    text.replace(QStringLiteral("%isPreview%"), values.isPreview ? QStringLiteral("true") : QStringLiteral("false"));
    return text;
}

ComponentTemplateOutput createCustomFeskExportTemplateFiles(
    const ComponentTemplateSnapshot &snapshot, const QStringList &uniqueIDs,
    const std::function<std::optional<FeskShortCodePage>(const QString &pageID)> &page,
    const FeskShortCodeValues &values, const QString &siteWebAddress)
{
    ComponentTemplateOutput out;
    for (const ComponentTemplateInstance &instance : snapshot.instances) {
        if (!uniqueIDs.contains(instance.uniqueID))
            continue;
        QList<ComponentTemplateItem> items = instance.items;
        // Brings the items of one template next to each other, as the loop below closes a group
        // when the name changes. The sort has to be stable: items keep their stored order within a
        // group, which sets the order of replacements and which item comes last.
        std::stable_sort(items.begin(), items.end(), [](const ComponentTemplateItem &a, const ComponentTemplateItem &b) {
            return a.templateName < b.templateName;
        });
        QString current, text;
        bool loaded = false;
        for (qsizetype i = 0; i < items.size(); ++i) {
            const ComponentTemplateItem &item = items.at(i);
            // True on the last item of a group. Three items for "a.html" fill one text in turn,
            // and a single file comes out at the third.
            const bool closes = i + 1 == items.size() || items.at(i + 1).templateName != item.templateName;
            const auto found = snapshot.texts.constFind(ComponentTemplateSnapshot::textKey(item.feskID, item.templateName));
            if (found != snapshot.texts.cend()) {
                // The first item of the group with a text in the snapshot loads it. Later items go
                // on filling that same copy, so reloading here would lose the values already put
                // in.
                if (item.templateName != current || !loaded) {
                    current = item.templateName;
                    text = *found;
                    loaded = true;
                }
                text.replace(QLatin1Char('%') + item.attr + QLatin1Char('%'), item.value);
                static const QStringList images = {QStringLiteral(".jpg"), QStringLiteral(".png"), QStringLiteral(".gif"),
                                                   QStringLiteral(".svg"), QStringLiteral(".jpeg"), QStringLiteral(".webp")};
                const bool image = std::any_of(images.cbegin(), images.cend(),
                                               [&](const QString &e) { return item.value.endsWith(e); });
                // Image values are collected as local files to go with the export, each once. A
                // value starting with "http" is left out, and the endings are compared with case,
                // so "A.PNG" is not taken as an image.
                if (image && !item.value.startsWith(QLatin1String("http")) && !out.assets.contains(item.value))
                    out.assets << item.value;
            }
            if (!closes)
                continue;
            // A group for which no text was found produces no file.
            if (loaded && current == item.templateName) {
                QString filled = text;
                // An item for all pages is filled from a blank page that carries only the site's
                // address. Otherwise the page is looked up by its ID; when there is no lookup
                // function or it knows no such page, the file still goes out, with its short codes
                // left as they are.
                if (item.pageID == QLatin1String("all")) {
                    FeskShortCodePage none;
                    none.baseURL = siteWebAddress;
                    filled = applyFeskShortCodes(filled, none, values);
                } else if (const std::optional<FeskShortCodePage> p = page ? page(item.pageID) : std::nullopt) {
                    filled = applyFeskShortCodes(filled, *p, values);
                }
                // The page ID and the new-file flag come from the last item of the group; those of
                // the items before it are not used.
                out.files << ComponentTemplateFile{current, item.pageID, filled, item.forceNewFile};
            }
            // Clears the group's state so that the next template starts from its own text and not
            // from this filled one.
            loaded = false;
            current.clear();
        }
    }
    return out;
}

QString componentTemplateFolder(const QString &fileName)
{
    const QString stored = getStorageDirForFileType(fileName);
    // Keeps the first path segment: "a/b.txt" gives "a". Without a slash the index is -1, for
    // which left() returns the whole string.
    return stored.left(stored.indexOf(QLatin1Char('/')));
}

} // namespace zunds
