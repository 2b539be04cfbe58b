// Page templates (data.zundpt with its assets and attachments), the template
// library lists and the merge of a template's resources into the project.
#include "pages/pagetemplates.h"

#include "classes/classcsstext.h"
#include "classes/classsystemhooks.h"
#include "colours/colourhooks.h"
#include "components/componenthooks.h"
#include "colours/swatchcss.h"
#include "fonts/fonthooks.h"
#include "model/archive/keyedarchive.h"
#include "model/html/storagetidy.h"
#include "model/identifiers.h"
#include "model/project/projectstate.h"
#include "model/text/csstidy.h"
#include "model/text/jsliteral.h"
#include "model/text/scriptliteral.h"
#include "pages/pagehooks.h"
#include "pages/pagescripts.h"
#include "sections/sectionfile.h"
#include "sections/sectioninsert.h"
#include "sections/sectionpaths.h"
#include "sections/sectionstring.h"

#include <QBuffer>
#include <QCollator>
#include <QImage>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace zunds {

namespace {

// The separators and the file name are part of the stored format. Attachment names are joined with
// one when a template is written and split with the same one when it is read, so changing it would
// make the lists in existing templates unreadable.
const QString kTemplateSeparator = QStringLiteral("/**TEMPLATE**/");
const QString kAttachmentSeparator = QStringLiteral("/**ATTACHMENTS**/");
const QString kDataFileName = QStringLiteral("data.zundpt");

using archive::Value;

// A percent-escaped path as the canvas lists it, decoded.
QString decodedTemplatePath(const QString &entry)
{
    QString path = QUrl::fromPercentEncoding(entry.toUtf8());
    if (path.startsWith(QLatin1String("file://")))
        path = QUrl(path).toLocalFile();
    const qsizetype query = path.indexOf(QLatin1Char('?'));
    if (query >= 0)
        path.truncate(query);
    if (!path.startsWith(QLatin1Char('/')))
        path.prepend(QLatin1Char('/'));
    return path;
}

// Copies each listed file that `allowed` holds (compared as clean absolute
// paths) into `target` under its own name; an existing copy is kept.
void copyTemplateFiles(const QStringList &entries, const QStringList &allowed, const QString &target, bool decode)
{
    // Both sides of the comparison are cleaned the same way, so "/p/x/../a.png" and "/p/a.png"
    // count as one file.
    QStringList clean;
    for (const QString &path : allowed)
        clean << QDir::cleanPath(path);
    for (const QString &entry : entries) {
        if (entry.isEmpty())
            continue;
        const QString path = QDir::cleanPath(decode ? decodedTemplatePath(entry) : entry);
        const QString name = QFileInfo(path).fileName();
        if (!isSingleComponentName(name) || !clean.contains(path))
            continue;
        const QFileInfo source(path);
        // The target is flat: folders of the source path are not rebuilt. Of two sources with the
        // same file name the first one listed wins. A file that can't be copied is left out
        // without an error.
        const QString copy = target + QLatin1Char('/') + name;
        if (!source.isFile() || QFileInfo::exists(copy))
            continue;
        QFile::copy(path, copy);
    }
}

QString storedMarkup(const Value &file, const QString &key, const QString &missing)
{
    const QString text = unescapeScriptLiteral(storedText(file, key));
    return text.isEmpty() ? missing : text;
}

// A missing key or a value that is no array gives an empty list, and items that are not
// dictionaries are passed over, so callers can treat each record as a map.
QVariantList storedRecords(const Value &file, const QString &key)
{
    QVariantList list;
    const Value stored = file.value(key).deref();
    if (stored.isArray())
        for (const Value &item : stored.items())
            if (item.deref().isDictionary())
                list << item.deref().toVariant().toMap();
    return list;
}

// Every old id becomes a marker no id can equal first, then each marker its
// new id, so {1->2, 2->3} never turns 1 into 3.
QString applySwatchMapToMarkup(const QString &markup, const QVariantList &map)
{
    QString text = markup;
    for (int k = 0; k < map.size(); ++k) {
        const QString from = map.at(k).toMap().value(QStringLiteral("oldID")).toString();
        // The character after the number closes the marker, so marker 1 is never found inside
        // marker 12. Both loops must build it in the same way.
        const QString marker = QChar(1) + QString::number(k) + QChar(1);
        text = replaceSwatchIdInPageData(text, from, marker);
        // The closing bracket is part of the searched text, which keeps id 3 from matching inside
        // "var(--swatch-var-31)".
        text.replace(QStringLiteral("var(--swatch-var-%1)").arg(from), QStringLiteral("var(--swatch-var-%1)").arg(marker));
    }
    for (int k = 0; k < map.size(); ++k) {
        const QString to = map.at(k).toMap().value(QStringLiteral("newID")).toString();
        const QString marker = QChar(1) + QString::number(k) + QChar(1);
        text = replaceSwatchIdInPageData(text, marker, to);
        text.replace(QStringLiteral("var(--swatch-var-%1)").arg(marker), QStringLiteral("var(--swatch-var-%1)").arg(to));
    }
    return text;
}

// Reads a whole project archive just for the picture of its first page. A file that can't be
// opened, is larger than 256 MiB, does not decode or has no pages gives empty bytes, so the
// template is listed without a thumbnail and not dropped.
QByteArray firstPageThumb(const QString &projectPath)
{
    QFile file(projectPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > 256ll * 1024 * 1024)
        return {};
    QString error;
    const std::optional<Value> root =
        archive::decodeKeyedArchive(file.readAll(), archive::ClassPolicy::project(), &error);
    if (!root || !root->deref().isDictionary())
        return {};
    const Value pages = root->deref().value(QStringLiteral("pageData")).deref();
    if (!pages.isArray() || pages.size() == 0)
        return {};
    const Value first = pages.at(0).deref();
    for (const auto &field : first.entries())
        if (field.first == QLatin1String("thumbData")) {
            const Value thumb = field.second.deref();
            // The thumbnail may be stored as plain image bytes or as an archived image object;
            // both end up as image bytes.
            return thumb.isData() ? thumb.toData() : imageDataFromArchivedImage(thumb);
        }
    return {};
}

} // namespace

namespace {

// The parts of the canvas's answer: a list as the page hands it over (no text
// a part holds can move another), or an older page's joined text.
QStringList templateAnswerParts(const QVariant &answer)
{
    // A script message brings the list as a JSON array.
    if (answer.typeId() == QMetaType::QString || !answer.canConvert<QVariantList>())
        return answer.toString().split(kTemplateSeparator);
    QStringList parts;
    for (const QVariant &part : answer.toList())
        parts << part.toString();
    return parts;
}

} // namespace

// Turns the canvas's answer into named parts by position alone, so the order here must match what
// the canvas sends. Too few parts reject the whole answer; extra ones are ignored. Index 13 is the
// highest one read, so kTemplateStringParts must not fall below 14.
std::optional<TemplateStringParts> parseTemplateString(const QVariant &answer)
{
    const QStringList parts = templateAnswerParts(answer);
    if (parts.size() < kTemplateStringParts)
        return std::nullopt;
    TemplateStringParts p;
    p.navData = tidyHTMLForTemplateStorage(parts.at(0));
    p.bodyData = tidyHTMLForTemplateStorage(parts.at(1));
    p.footerData = tidyHTMLForTemplateStorage(parts.at(2));
    // These four texts are in the order base, tablet, mobile, small mobile.
    // pageTemplateDictionary() picks them out by index, so the order has to stay.
    for (int i = 3; i <= 6; ++i)
        p.classTexts << tidyCSSForStorage(parts.at(i));
    p.classesBG = checkForCSSErrors(tidyBgCSSForStorage(parts.at(7)));
    // Splitting an empty text gives a list with one empty string, not an empty list. That is why
    // the code that uses these lists skips empty entries.
    p.assetPaths = parts.at(8).split(QLatin1Char(','));
    p.swatchIDs = parts.at(9).split(QLatin1Char(','));
    p.swatchHexes = parts.at(10).split(QLatin1Char(','));
    // A colour such as "rgba(10,20,30,1.00)" has commas of its own, so this list needs a different
    // separator from the others.
    p.swatchRGBAs = parts.at(11).split(QStringLiteral("/*,*/"));
    p.fontFamilies = cleanPageTemplateFontData(parts.at(12)).split(QLatin1Char(','));
    p.codeWidgetIDs = parts.at(13).split(QLatin1Char(','));
    return p;
}

// The keys pageTemplateDictionary() writes, in the same order; a key added to one belongs in the
// other.
const QStringList &pageTemplateFileKeys()
{
    static const QStringList keys{
        QStringLiteral("name"),          QStringLiteral("keywords"),           QStringLiteral("thumb"),
        QStringLiteral("previewImage"),  QStringLiteral("navData"),            QStringLiteral("bodyData"),
        QStringLiteral("footerData"),    QStringLiteral("classes"),            QStringLiteral("classesTablet"),
        QStringLiteral("classesMobile"), QStringLiteral("classesMobileSmall"), QStringLiteral("classesBG"),
        QStringLiteral("swatchData"),    QStringLiteral("attachments"),        QStringLiteral("googleFonts"),
        QStringLiteral("framework"),     QStringLiteral("htmlWidgets")};
    return keys;
}

// Builds the content of the template file in memory and touches no disk. Swatches and widgets are
// reduced to those the canvas named, so the template carries what its page uses and not the whole
// project's stock.
Value pageTemplateDictionary(const TemplateStringParts &parts, const PageTemplateWriteInput &input)
{
    // Only file names are stored. The files themselves go into the template's own folder, and
    // createPageAttachmentArray() rebuilds the paths from wherever that folder is when the
    // template is read.
    QStringList attachmentNames;
    for (const QString &path : input.attachmentPaths)
        attachmentNames << QFileInfo(path).fileName();
    Value swatches = Value::array(QStringLiteral("NSMutableArray"));
    for (const QVariant &record :
         createPageTemplateSwatchArray(parts.swatchIDs, parts.swatchHexes, parts.swatchRGBAs, input.projectSwatches))
        swatches.append(Value::fromVariant(record));
    Value widgets = Value::array(QStringLiteral("NSMutableArray"));
    // Widgets come out in the order of the ids. The first stored widget with a matching id is
    // taken, and an id without a widget adds nothing.
    for (const QString &id : parts.codeWidgetIDs)
        for (const Value &widget : input.codeWidgets)
            if (!id.isEmpty() && storedText(widget.deref(), QStringLiteral("id")) == id) {
                widgets.append(widget);
                break;
            }

    Value d = Value::dictionary(QStringLiteral("NSMutableDictionary"));
    d.appendEntry(QStringLiteral("name"), Value::string(input.name));
    d.appendEntry(QStringLiteral("keywords"), Value::string(input.keywords));
    d.appendEntry(QStringLiteral("thumb"), Value::data(input.thumbTIFF));
    d.appendEntry(QStringLiteral("previewImage"), Value::data(input.thumbTIFF));
    d.appendEntry(QStringLiteral("navData"), Value::string(parts.navData));
    d.appendEntry(QStringLiteral("bodyData"), Value::string(parts.bodyData));
    d.appendEntry(QStringLiteral("footerData"), Value::string(parts.footerData));
    d.appendEntry(QStringLiteral("classes"), Value::string(parts.classTexts.value(0)));
    d.appendEntry(QStringLiteral("classesTablet"), Value::string(parts.classTexts.value(1)));
    d.appendEntry(QStringLiteral("classesMobile"), Value::string(parts.classTexts.value(2)));
    d.appendEntry(QStringLiteral("classesMobileSmall"), Value::string(parts.classTexts.value(3)));
    d.appendEntry(QStringLiteral("classesBG"), Value::string(parts.classesBG));
    d.appendEntry(QStringLiteral("swatchData"), swatches);
    d.appendEntry(QStringLiteral("attachments"), Value::string(attachmentNames.join(kAttachmentSeparator)));
    d.appendEntry(QStringLiteral("googleFonts"),
                  stringList(getUsedGoogleFontsOnly(parts.fontFamilies, input.installedGoogleFonts)));
    d.appendEntry(QStringLiteral("framework"), Value::string(input.framework));
    d.appendEntry(QStringLiteral("htmlWidgets"), widgets);
    return d;
}

// Parses the answer before anything is written, so an incomplete one leaves the folder untouched.
// The data file follows, and the copies come last: if the data file can't be written, no assets
// are copied. `error` may be null.
bool writePageTemplate(const QString &folder, const QVariant &templateAnswer, const PageTemplateWriteInput &input,
                       QString *error)
{
    const std::optional<TemplateStringParts> parts = parseTemplateString(templateAnswer);
    if (!parts) {
        if (error)
            *error = QObject::tr("The canvas handed over an incomplete page template (%1 of %2 parts), so nothing "
                                 "was saved.")
                         .arg(templateAnswerParts(templateAnswer).size())
                         .arg(kTemplateStringParts);
        return false;
    }
    QDir().mkpath(folder + QStringLiteral("/assets"));
    QDir().mkpath(folder + QStringLiteral("/attachments"));
    QString why;
    if (!writeSectionFile(folder + QLatin1Char('/') + kDataFileName, pageTemplateDictionary(*parts, input), &why)) {
        if (error)
            *error = QObject::tr("The page template's file can't be written: %1").arg(why);
        return false;
    }
    // The asset list comes from the canvas, so it is percent-escaped and held against the allowed
    // paths. The attachment list comes from the caller and serves as its own allowed list, which
    // leaves only the name and file checks to act on it.
    copyTemplateFiles(parts->assetPaths, input.allowedAssetPaths, folder + QStringLiteral("/assets"), true);
    copyTemplateFiles(input.attachmentPaths, input.attachmentPaths, folder + QStringLiteral("/attachments"), false);
    return true;
}

QString createPageTemplateFolder(const QString &root, const QString &name, QString *error)
{
    if (!isSingleComponentName(name)) {
        if (error)
            *error = nameRefusalMessage(name);
        return {};
    }
    // Tries the plain name, then "-1" up to "-998". With "Blog" and "Blog-1" present the result is
    // "Blog-2".
    QString target = root + QLatin1Char('/') + name;
    for (int n = 1; QFileInfo::exists(target) && n <= 998; ++n)
        target = root + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(n);
    // The loop can also end because the numbers ran out, with the last candidate still untested,
    // so the target is checked once more.
    if (QFileInfo::exists(target)) {
        if (error)
            *error = QObject::tr("There are already too many templates named \"%1\". Please choose another name.")
                         .arg(name);
        return {};
    }
    // Creating the two subfolders also creates the template folder above them, so no separate step
    // is needed for it.
    if (!QDir().mkpath(target + QStringLiteral("/assets")) || !QDir().mkpath(target + QStringLiteral("/attachments"))) {
        if (error)
            *error = QObject::tr("The folder %1 can't be created.").arg(target);
        return {};
    }
    return target;
}

std::optional<Value> readPageTemplateData(const QString &path, QString *error)
{
    // Page templates use the section file format: writePageTemplate() saves through
    // writeSectionFile(), and this is the matching way back.
    return readSectionFile(path, error);
}

// Makes one record for each usable name, with its path inside the template's "attachments" folder.
// Bytes and modification date are added only when `embed` is set and the file can be read. A
// missing file still gives a record with `Name` and `Path`.
QVariantList createPageAttachmentArray(const QStringList &names, const QString &folder, bool embed)
{
    QVariantList records;
    const QString root = QDir(folder).filePath(QStringLiteral("attachments"));
    for (const QString &name : names) {
        if (name.isEmpty())
            continue;
        const QString path = root + QLatin1Char('/') + name;
        // The names come from the template file, so they are checked before any file is opened: a
        // name must be a single component, and the path built from it must lie under the
        // attachments folder.
        if (!isSingleComponentName(name) || !pathIsInside(path, root))
            continue;
        QVariantMap record{{QStringLiteral("Name"), name}, {QStringLiteral("Path"), path}};
        const QFileInfo info(path);
        if (embed && info.isFile()) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly)) {
                record.insert(QStringLiteral("Data"), file.readAll());
                record.insert(QStringLiteral("modDate"),
                              QVariantMap{{QStringLiteral("NSFileModificationDate"), info.lastModified()}});
            }
        }
        records << record;
    }
    return records;
}

// Translates a template file into the request that creates a page. Only a file that can't be read
// fails; a missing field takes a default or stays empty. Nothing in the project changes here, as
// the resources are merged later by mergeTemplateResources().
std::optional<NewPageRequest> pageTemplateRequest(const QString &dataPath, bool embedAttachments, QString *error)
{
    const std::optional<Value> read = readPageTemplateData(dataPath, error);
    if (!read)
        return std::nullopt;
    const Value &file = *read;
    QString folder = QFileInfo(dataPath).absolutePath();
    // The trailing slash matters: mergeTemplateResources() looks for it before it appends "assets"
    // to this path.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');

    NewPageRequest request = emptyPageRequest();
    request.insert(QStringLiteral("Type"), QStringLiteral("1"));
    request.insert(QStringLiteral("Path"), folder);
    request.insert(QStringLiteral("navData"), storedMarkup(file, QStringLiteral("navData"), QStringLiteral("none")));
    request.insert(QStringLiteral("Data"), storedMarkup(file, QStringLiteral("bodyData"), QStringLiteral("empty")));
    request.insert(QStringLiteral("footerData"),
                   storedMarkup(file, QStringLiteral("footerData"), QStringLiteral("none")));
    QString tablet = storedText(file, QStringLiteral("classesTablet"));
    QString mobile = storedText(file, QStringLiteral("classesMobile"));
    // A template without a `framework` key counts as an old one. Its tablet and mobile styles are
    // migrated here, `migrateHTML` is set so that the markup is migrated later, and the framework
    // is given as "bootstrap3". The key's presence decides, not its value.
    const bool hasFramework = file.contains(QStringLiteral("framework"));
    if (!hasFramework) {
        tablet = migrateZunds2CSS(tablet, 1);
        mobile = migrateZunds2CSS(mobile, 2);
    }
    request.insert(QStringLiteral("classData"), storedText(file, QStringLiteral("classes")));
    request.insert(QStringLiteral("classDataTablet"), tablet);
    request.insert(QStringLiteral("classDataMobile"), mobile);
    request.insert(QStringLiteral("classDataMobileSmall"), storedText(file, QStringLiteral("classesMobileSmall")));
    // The background text is stored with its double quotes escaped.
    request.insert(QStringLiteral("classDataBG"),
                   storedText(file, QStringLiteral("classesBG")).replace(QStringLiteral("\\\""), QStringLiteral("\"")));
    request.insert(QStringLiteral("classDataSwatches"), storedRecords(file, QStringLiteral("swatchData")));
    request.insert(QStringLiteral("gFonts"), storedTextList(file, QStringLiteral("googleFonts")));
    request.insert(QStringLiteral("htmlWidgets"), storedRecords(file, QStringLiteral("htmlWidgets")));
    // A template without attachments stores an empty text, which splits into one empty name;
    // createPageAttachmentArray() skips it and the list stays empty.
    request.insert(QStringLiteral("attachments"),
                   createPageAttachmentArray(storedText(file, QStringLiteral("attachments")).split(kAttachmentSeparator),
                                             folder, embedAttachments));
    request.insert(QStringLiteral("migrateHTML"), !hasFramework);
    request.insert(QStringLiteral("framework"),
                   hasFramework ? storedText(file, QStringLiteral("framework")) : QStringLiteral("bootstrap3"));
    return request;
}

// Lists each folder under "templates" that has a data file, in the order the file system gives.
// The path of an item is that of the data file and not of the folder, which
// libraryTemplateFolder() and readPageTemplate() depend on.
QList<pageTemplate> listPageTemplates(const QString &supportFolder)
{
    QList<pageTemplate> list;
    const QDir root(supportFolder + QStringLiteral("/templates"));
    for (const QString &entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        if (entry == QLatin1String(".DS_Store"))
            continue;
        const QString dataPath = root.filePath(entry) + QLatin1Char('/') + kDataFileName;
        if (!QFileInfo(dataPath).isFile())
            continue;
        pageTemplate item;
        item.path = dataPath;
        item.type = QStringLiteral("template");
        const std::optional<Value> read = readPageTemplateData(dataPath);
        if (read) {
            item.name = storedText(*read, QStringLiteral("name"));
            item.thumb = storedImageData(*read, QStringLiteral("thumb"));
        } else {
            // A template whose file can't be read stays in the list with no name and no picture,
            // so it can still be picked and removed.
            item.name.clear();
        }
        list << item;
    }
    return list;
}

QList<pageTemplate> listSiteTemplates(const QString &supportFolder)
{
    QList<pageTemplate> list;
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Each folder is sorted by itself, so the entries of "site-templates" all come before those of
    // "site-templates-core".
    for (const char *folder : {"site-templates", "site-templates-core"}) {
        const QDir root(supportFolder + QLatin1Char('/') + QLatin1String(folder));
        QStringList entries = root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
        std::sort(entries.begin(), entries.end(),
                  [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
        for (const QString &entry : entries) {
            const QString projectPath = root.filePath(entry) + QStringLiteral("/template.zund");
            if (entry == QLatin1String(".DS_Store") || !QFileInfo(projectPath).isFile())
                continue;
            pageTemplate item;
            const qsizetype dot = entry.lastIndexOf(QLatin1Char('.'));
            // Cuts the folder's last suffix: "Portfolio.site" shows as "Portfolio". A dot in first
            // place is no suffix, and the name stays whole.
            item.name = dot > 0 ? entry.left(dot) : entry;
            item.path = projectPath;
            item.type = QStringLiteral("site");
            item.thumb = firstPageThumb(projectPath);
            list << item;
        }
    }
    return list;
}

// Finds the folder that may be deleted for a library entry, or an empty string. The entry must
// name the right file for its type, and its folder must be a real one directly below a library
// root. "templates/a/data.zundpt" gives the folder "a", while "templates/a/b/data.zundpt" is
// refused. removeLibraryTemplate() deletes recursively, so loosening a check here widens what it
// can delete.
QString libraryTemplateFolder(const QString &supportFolder, const pageTemplate &entry)
{
    if (entry.path == QLatin1String("No Path") || entry.path.isEmpty())
        return {};
    const QFileInfo file(entry.path);
    const bool site = entry.type == QLatin1String("site");
    if (file.fileName() != (site ? QStringLiteral("template.zund") : kDataFileName))
        return {};
    const QString folder = file.absolutePath();
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // An empty canonical path means the folder does not exist. A symbolic link is refused, because
    // its target could lie outside the library.
    if (canonical.isEmpty() || QFileInfo(folder).isSymLink())
        return {};
    const QString parent = QFileInfo(canonical).absolutePath();
    const QStringList roots = site ? QStringList{QStringLiteral("site-templates"), QStringLiteral("site-templates-core")}
                                   : QStringList{QStringLiteral("templates")};
    for (const QString &root : roots)
        if (parent == QFileInfo(supportFolder + QLatin1Char('/') + root).canonicalFilePath())
            return canonical;
    return {};
}

// Only picks a free path and creates nothing. That suits writeSiteTemplate(), which makes the
// folder itself and refuses one that already exists.
QString freeSiteTemplateFolder(const QString &supportFolder, const QString &name, QString *error)
{
    if (!isSingleComponentName(name)) {
        if (error)
            *error = nameRefusalMessage(name);
        return {};
    }
    const QString root = supportFolder + QStringLiteral("/site-templates");
    QString target = root + QLatin1Char('/') + name;
    for (int n = 1; QFileInfo::exists(target) && n <= 998; ++n)
        target = root + QLatin1Char('/') + name + QLatin1Char('-') + QString::number(n);
    if (QFileInfo::exists(target)) {
        if (error)
            *error = QObject::tr("There are already too many site templates named \"%1\".").arg(name);
        return {};
    }
    return target;
}

// Copies the saved project file and the finished preview into a new folder. All conditions are
// tested before the first write: a free folder, a project file on disk and an index.html in the
// preview. The project has to be saved and the preview built before this call.
bool writeSiteTemplate(const QString &folder, const QString &projectFile, const QString &previewFolder,
                       QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (QFileInfo::exists(folder))
        return fail(QObject::tr("%1 already exists.").arg(folder));
    if (!QFileInfo(projectFile).isFile())
        return fail(QObject::tr("The project has not been saved yet."));
    if (!QFileInfo(previewFolder + QStringLiteral("/index.html")).isFile())
        return fail(QObject::tr("The site's preview could not be made."));
    if (!QDir().mkpath(folder) || !QFile::copy(projectFile, folder + QStringLiteral("/template.zund")))
        return fail(QObject::tr("%1 can't be written.").arg(folder));
    const QDir source(previewFolder);
    // Hidden files are included. Symbolic links are skipped below, so the template holds only
    // files that really lie in the preview folder.
    QDirIterator it(previewFolder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        if (info.isSymLink())
            continue;
        // Keeps the layout below the preview folder: "css/site.css" there becomes
        // "preview/css/site.css" in the template.
        const QString target = folder + QStringLiteral("/preview/") + source.relativeFilePath(path);
        // A file's parent folder is made here as well, so the copy does not depend on the iterator
        // naming a folder before its contents.
        if (info.isDir() ? !QDir().mkpath(target)
                         : !(QDir().mkpath(QFileInfo(target).absolutePath()) && QFile::copy(path, target)))
            return fail(QObject::tr("%1 can't be written.").arg(target));
    }
    return true;
}

bool removeLibraryTemplate(const QString &supportFolder, const pageTemplate &entry)
{
    // The folder is worked out before the deletion, because its canonical path can only be found
    // while it exists.
    const QString folder = libraryTemplateFolder(supportFolder, entry);
    if (folder.isEmpty() || !QDir(folder).removeRecursively())
        return false;
    // An installed template leaves the installed-products log with its folder
    // (logged under the library path, which may differ from the canonical one).
    componentHooks().removeInstalledProductLog(QFileInfo(entry.path).absolutePath());
    if (QFileInfo(entry.path).absolutePath() != folder)
        componentHooks().removeInstalledProductLog(folder);
    return true;
}

// Replaces the pictures in the stored templates with a JPEG of quality 70 and returns how many
// files were written. A template that can't be read, or whose picture can't be decoded or encoded,
// is left as it is; a failed write is not counted.
int updatePageTemplateLibrary(const QString &supportFolder)
{
    int rewritten = 0;
    const QDir root(supportFolder + QStringLiteral("/templates"));
    for (const QString &entry : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        if (entry == QLatin1String(".DS_Store"))
            continue;
        const QString dataPath = root.filePath(entry) + QLatin1Char('/') + kDataFileName;
        std::optional<Value> read = readPageTemplateData(dataPath);
        if (!read || !read->deref().isDictionary())
            continue;
        const QImage thumb = QImage::fromData(storedImageData(*read, QStringLiteral("thumb")));
        if (thumb.isNull())
            continue;
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        if (!thumb.save(&buffer, "JPEG", 70))
            continue;
        Value dictionary = read->deref();
        // Both fields get the same bytes, as they do when a template is first written.
        dictionary.insert(QStringLiteral("thumb"), Value::data(jpeg));
        dictionary.insert(QStringLiteral("previewImage"), Value::data(jpeg));
        if (writeSectionFile(dataPath, dictionary))
            ++rewritten;
    }
    return rewritten;
}

// Brings a template's colours into the project's list and returns the id pairs that the caller
// applies to its other texts. Each swatch takes one of three ways: a named theme colour uses the
// project's swatch of that name, a colour the project already has uses that swatch, and anything
// else is appended. Swatches without an id or hex value are ignored. `markup` and `added` may be
// null.
QVariantList mergeTemplateSwatches(QList<swatchObjectPtr> &swatches, const QVariantList &templateSwatches,
                                   bool useTemplateColors, QString *markup, bool *added)
{
    QVariantList map;
    if (added)
        *added = false;
    if (templateSwatches.isEmpty())
        return map;
    // Three parallel lists: one index means the same swatch in each. The swatch at position 0 is
    // left out, so it is never a match.
    QStringList ids, rgbas, names;
    for (int i = 1; i < swatches.size(); ++i) {
        ids << swatches.at(i)->swatchID();
        rgbas << swatches.at(i)->rgbaValue();
        names << swatches.at(i)->swatchName();
    }
    static const QStringList named{QStringLiteral("primary"), QStringLiteral("secondary"),
                                   QStringLiteral("primary-variant"), QStringLiteral("secondary-variant")};
    QVariantList rewrites; // applied to the markup at the end, in one pass
    // `map` also holds pairs with equal ids, which tell the caller that the swatch was added.
    // `rewrites` holds only real changes, so the markup is not searched for nothing.
    auto remember = [&](const QString &from, const QString &to) {
        const QVariantMap pair{{QStringLiteral("oldID"), from}, {QStringLiteral("newID"), to}};
        map << pair;
        if (from != to)
            rewrites << pair;
    };
    for (const QVariant &entry : templateSwatches) {
        const QVariantMap swatch = entry.toMap();
        const QString id = swatch.value(QStringLiteral("swatchID")).toString();
        const QString hex = swatch.value(QStringLiteral("swatchHex")).toString();
        QString rgba = swatch.value(QStringLiteral("swatchRGBA")).toString();
        // "rgb(10,20,30)" is tried as "rgba(10,20,30,1.00)", the opaque form of the same colour.
        // The longer form is used only when the project has it; otherwise the text stays as the
        // template stored it.
        if (rgba.contains(QLatin1String("rgb("))) {
            QString candidate = rgba;
            candidate.replace(QStringLiteral("rgb("), QStringLiteral("rgba("));
            candidate.replace(QStringLiteral(")"), QStringLiteral(",1.00)"));
            if (rgbas.contains(candidate))
                rgba = candidate;
        }
        const QString name = swatch.value(QStringLiteral("swatchName")).toString();
        // "Primary Variant" becomes "primary-variant" for the test against the theme names. The
        // search in the project's own names below uses the name as written, so there the case must
        // agree.
        const QString key = name.toLower().replace(QLatin1Char(' '), QLatin1Char('-'));
        if (id.isEmpty() || hex.isEmpty())
            continue;
        if (useTemplateColors && named.contains(key) && names.contains(name)) {
            const QString projectID = ids.at(names.indexOf(name));
            if (projectID != id)
                remember(id, projectID);
            continue;
        }
        // The same colour is not added twice. If the project's swatch has the same id as well,
        // nothing is recorded, because no text has to change.
        if (rgbas.contains(rgba)) {
            const QString projectID = ids.at(rgbas.indexOf(rgba));
            if (projectID != id)
                remember(id, projectID);
            continue;
        }
        QString newID = id;
        // The id is in use for another colour here, so the template's swatch gets a new one. The
        // ids are gathered again inside the loop, which includes swatches appended for earlier
        // entries.
        if (ids.contains(id)) {
            QStringList used;
            for (const swatchObjectPtr &s : swatches)
                used << s->swatchID();
            newID = generateUniqueID(used);
        }
        swatchObjectPtr created = swatchObject::create();
        created->setSwatchID(newID);
        created->setHexValue(hex);
        created->setRgbaValue(rgba);
        swatches.append(created);
        remember(id, newID);
        if (added)
            *added = true;
    }
    // Done once after the loop. Rewriting pair by pair would let an id that was just written be
    // caught by a later pair.
    if (markup && !rewrites.isEmpty())
        *markup = applySwatchMapToMarkup(*markup, rewrites);
    return map;
}

QList<pageTemplate> PageTemplates::pageTemplates()
{
    return listPageTemplates(m_host.supportFolder ? m_host.supportFolder() : QString());
}

QList<pageTemplate> PageTemplates::siteTemplates()
{
    return listSiteTemplates(m_host.supportFolder ? m_host.supportFolder() : QString());
}

// Attachments are embedded only when a project is active and embeds its assets by default; without
// a project they stay as paths.
std::optional<NewPageRequest> PageTemplates::readPageTemplate(const pageTemplate &entry)
{
    const ProjectState *state = m_host.activeState ? m_host.activeState() : nullptr;
    return pageTemplateRequest(entry.path, state && state->embedAssetsByDefault);
}

// Offers the template's top and bottom areas to the user and adds them after a yes. A template
// with neither asks nothing, and without a question handler nothing is added, so the project's
// global areas never change unasked.
void PageTemplates::checkToAddGlobalAreaContent(const QString &top, const QString &bottom, bool migrate,
                                                const QString &framework)
{
    const bool noTop = top == QLatin1String("none") || top.isEmpty();
    const bool noBottom = bottom == QLatin1String("none") || bottom.isEmpty();
    if (noTop && noBottom)
        return;
    if (!m_host.question
        || !m_host.question(QObject::tr("The page template you have selected contains global area content, would "
                                        "you like to add this to your project global areas?"),
                            QStringLiteral("Zunds"), QObject::tr("Yes, add content"), QObject::tr("Cancel")))
        return;
    if (!m_host.executeJS)
        return;
    // The flag and the true or false before the markup are bare script tokens, while the markup
    // and framework are values and go through jsLiteral(). The first argument tells the top area
    // (true) from the bottom one (false).
    const QString flag = migrate ? QStringLiteral("1") : QStringLiteral("0");
    if (!noTop)
        m_host.executeJS(scriptCall(QStringLiteral("AGAC"), {QStringLiteral("true"), jsLiteral(top), flag,
                                                             jsLiteral(framework)}));
    if (!noBottom)
        m_host.executeJS(scriptCall(QStringLiteral("AGAC"), {QStringLiteral("false"), jsLiteral(bottom), flag,
                                                             jsLiteral(framework)}));
    m_host.executeJS(QStringLiteral("toggleGlobalAreas();"));
}

// Swatches come first because each later text needs their id map. The body is rewritten through
// its pointer by the hook, while the top, bottom and class texts get the same map here. The
// widgets follow, then the classes if wanted, and the template's asset files last.
void PageTemplates::mergeTemplateResources(const NewPageRequest &request, QString &pageBody, bool withClasses)
{
    const QString path = request.value(QStringLiteral("Path")).toString();
    const QVariantList map = pageHooks().addPageTemplateGlobalSwatches(
        request.value(QStringLiteral("classDataSwatches")).toList(), true, false, &pageBody);
    const QString top = applySwatchMapToMarkup(
        activateTemplateAssetPath(request.value(QStringLiteral("navData")).toString(), path), map);
    const QString bottom = applySwatchMapToMarkup(
        activateTemplateAssetPath(request.value(QStringLiteral("footerData")).toString(), path), map);
    checkToAddGlobalAreaContent(top, bottom, requestFlag(request.value(QStringLiteral("migrateHTML"))),
                                request.value(QStringLiteral("framework")).toString());
    pageHooks().addTemplateHTMLWidgets(request.value(QStringLiteral("htmlWidgets")).toList(), false, &pageBody);
    if (withClasses) {
        QStringList classTexts;
        // Keeps the order base, tablet, mobile, small mobile that a template's class texts have
        // elsewhere. Each text first gets its asset paths activated and then its swatch ids
        // remapped.
        for (const char *key : {"classData", "classDataTablet", "classDataMobile", "classDataMobileSmall"})
            classTexts << remapSwatchVariables(activateTemplateAssetPath(request.value(QLatin1String(key)).toString(),
                                                                         path),
                                               map);
        classSystemHooks().injectTemplateClasses(classTexts);
        fontHooks().checkForMissingFonts();
    }
    // Requests that don't come from a template folder, or whose folder has no "assets", have no
    // files to add and end here.
    if (path.endsWith(QLatin1Char('/')) && QFileInfo(path + QStringLiteral("assets")).isDir())
        addAllTemplateAssetsToProjectAssets(path, m_host.projectAssetPaths ? m_host.projectAssetPaths() : QStringList(),
                                            m_host.executeJS);
}

bool PageTemplates::openSiteTemplate(const pageTemplate &entry)
{
    // False covers an entry that is no site template, a project file that has gone since the list
    // was made, and a host that can't open templates; otherwise the host's own result is passed
    // on.
    if (entry.type != QLatin1String("site") || !QFileInfo(entry.path).isFile() || !m_host.openSiteTemplate)
        return false;
    return m_host.openSiteTemplate(entry.path);
}

} // namespace zunds
