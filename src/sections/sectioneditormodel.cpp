/*
 * Edits sections kept as one data.znd per folder under the user root, with no widgets involved. A
 * load copies the file's values into a stored baseline and into the public fields. Controls change
 * those fields, the change test compares the two copies, and a save merges the fields into a
 * freshly read file before moving the baseline. Rows are positions in the list built by the last
 * scan, so a scan has to come before loading, uninstalling or packing several rows. The last
 * method works on the core root instead and shares no loaded state with the rest.
 */
#include "sections/sectioneditormodel.h"

#include "components/componenthooks.h"
#include "model/html/storagetidy.h"
#include "model/text/scriptliteral.h"
#include "sections/sectionfile.h"
#include "components/packages/packagewriter.h"
#include "sections/sectionpaths.h"
#include "sections/zundobject.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QFileInfo>

namespace zunds {

namespace {

// The order matches Fields::classes: load and save both use index i for key i, so reordering one
// side would swap the classes between screen sizes.
const char *kClassKeys[] = {"classes", "classesTablet", "classesMobile", "classesMobileSmall"};

// JPEG has no alpha channel, so the image is first brought to an opaque 32-bit format. A null
// image gives empty bytes.
QByteArray jpegData(const QImage &image, int quality)
{
    if (image.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.convertToFormat(QImage::Format_RGB32).save(&buffer, "JPEG", quality);
    return bytes;
}

// The category id a stored value names: an id, or an older file's title.
QString categoryIDFor(const QString &stored)
{
    // The id is compared with the lower-cased text and the title without regard to case. Text that
    // matches neither is kept in lower case, so an unlisted "Foo" loads as "foo".
    for (const ZundCategory &category : zundCategoryList())
        if (category.id == stored.toLower() || category.title.compare(stored, Qt::CaseInsensitive) == 0)
            return category.id;
    return stored.toLower();
}

QStringList splitLibrary(const QString &text)
{
    // This undoes the join in processLoadZundData: "A,B" becomes two names. Names are not trimmed,
    // and empty parts are kept.
    return text.split(QLatin1Char(','));
}

} // namespace

void SectionEditorModel::setRoots(const QString &coreRoot, const QString &userRoot)
{
    m_coreRoot = coreRoot;
    m_userRoot = userRoot;
}

// Builds the row list anew from the folders on disk, so row numbers taken before the call may mean
// other sections afterwards. The loaded section is left as it is.
void SectionEditorModel::populateInstalledZundArray()
{
    QStringList entries = QDir(m_userRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    sortLibraryEntries(entries, true);
    m_rows.clear();
    for (const QString &entry : std::as_const(entries)) {
        const std::optional<archive::Value> data = readSectionFile(m_userRoot + QLatin1Char('/') + entry + QStringLiteral("/data.znd"));
        // The title also ends up empty when the file is readable but has no name, and the folder
        // name stands in then too.
        QString title = data ? storedText(*data, QStringLiteral("name")) : QString();
        if (title.isEmpty())
            title = entry; // an unreadable section is listed under its folder's name
        m_rows.append({title, entry});
    }
}

// An out-of-range row or a refused folder name gives an empty string. Callers treat that as "no
// such section" and must not build a path from it.
QString SectionEditorModel::folderOfRow(int row) const
{
    if (row < 0 || row >= m_rows.size() || !isSingleComponentName(m_rows.at(row).customZundDirName))
        return {};
    return m_userRoot + QLatin1Char('/') + m_rows.at(row).customZundDirName;
}

bool SectionEditorModel::processLoadZundData(int row)
{
    m_folder = folderOfRow(row);
    m_selectedRow = row;
    m_stored = Fields();
    m_storedLibrary.clear();
    m_thumb = QImage();
    m_preview = QImage();
    m_thumbReplaced = m_previewReplaced = false;
    const std::optional<archive::Value> data =
        m_folder.isEmpty() ? std::nullopt : readSectionFile(m_folder + QStringLiteral("/data.znd"));
    if (data) {
        m_stored.title = storedText(*data, QStringLiteral("name"));
        m_stored.author = storedText(*data, QStringLiteral("author"));
        m_stored.keywords = storedText(*data, QStringLiteral("keywords"));
        m_stored.description = storedText(*data, QStringLiteral("description"));
        m_storedLibrary = storedTextList(*data, QStringLiteral("library"));
        m_stored.library = m_storedLibrary.join(QLatin1Char(','));
        m_stored.categoryID = categoryIDFor(storedText(*data, QStringLiteral("categorie")));
        m_stored.framework = storedText(*data, QStringLiteral("framework"));
        // The id may be stored as a number or as text. storedText gives an empty string for
        // numbers, so a number is turned into text here: 42 becomes "42".
        m_stored.id = data->value(QStringLiteral("id")).deref().isNumber()
                          ? QString::number(data->value(QStringLiteral("id")).deref().toInteger())
                          : storedText(*data, QStringLiteral("id"));
        m_stored.codePageDisable = storedFlag(*data, QStringLiteral("codePageDisable"));
        // The file holds the markup as a script-literal body, so it is unescaped for editing. The
        // save turns it back into its stored form.
        m_stored.html = unescapeScriptLiteral(storedText(*data, QStringLiteral("zundHTML")));
        for (int i = 0; i < 4; ++i)
            m_stored.classes[i] = storedText(*data, QLatin1String(kClassKeys[i]));
        // Missing or undecodable picture data leaves a null image, which the save and the export
        // both test for.
        m_thumb = QImage::fromData(storedImageData(*data, QStringLiteral("thumb")));
        m_preview = QImage::fromData(storedImageData(*data, QStringLiteral("previewImg")));
    }
    // Both copies start out equal, so hasChanges() is false right after a load.
    fields = m_stored;
    return data.has_value();
}

void SectionEditorModel::replaceThumb(const QImage &image)
{
    // Pixels are not compared later. The flag alone marks the change, so setting the same picture
    // again still counts as one.
    m_thumb = image;
    m_thumbReplaced = true;
}

void SectionEditorModel::replacePreview(const QImage &image)
{
    m_preview = image;
    m_previewReplaced = true;
}

// The framework and id are left out because the save doesn't write them from the fields. An edit
// to either would not count as a change.
bool SectionEditorModel::hasChanges() const
{
    if (!loaded())
        return false;
    return fields.title != m_stored.title || fields.author != m_stored.author || fields.keywords != m_stored.keywords
           || fields.description != m_stored.description || fields.library != m_stored.library
           || fields.categoryID != m_stored.categoryID || fields.html != m_stored.html
           || fields.classes != m_stored.classes || fields.codePageDisable != m_stored.codePageDisable
           || imagesReplaced();
}

// Success and writing are reported apart: with nothing changed it returns true and leaves *written
// false.
bool SectionEditorModel::saveZundChanges(bool *written, QString *error)
{
    if (written)
        *written = false;
    if (!loaded()) {
        if (error)
            *error = QStringLiteral("No Zund is loaded.");
        return false;
    }
    if (!hasChanges())
        return true;
    const QString path = m_folder + QStringLiteral("/data.znd");
    // The file is read again so that keys the editor doesn't handle, such as swatchData or
    // googleFonts, survive the save. If it can't be read, the save starts from an empty
    // dictionary.
    std::optional<archive::Value> data = readSectionFile(path);
    archive::Value out = data ? *data : archive::Value::dictionary();
    out.insert(QStringLiteral("name"), archive::Value::string(fields.title));
    out.insert(QStringLiteral("keywords"), archive::Value::string(fields.keywords));
    out.insert(QStringLiteral("description"), archive::Value::string(fields.description));
    out.insert(QStringLiteral("author"), archive::Value::string(fields.author));
    // The category's id, never its (translated) title: the library files a
    // section by id.
    out.insert(QStringLiteral("categorie"), archive::Value::string(fields.categoryID));
    out.insert(QStringLiteral("library"), stringList(splitLibrary(fields.library)));
    // With no picture in memory the key stays as it was read, rather than being overwritten with
    // empty data.
    if (!m_thumb.isNull())
        out.insert(QStringLiteral("thumb"), archive::Value::data(jpegData(m_thumb, 60)));
    out.insert(QStringLiteral("zundHTML"), archive::Value::string(tidyHTMLForStorage(fields.html)));
    // value(i) gives an empty string past the end, so a list with fewer than four entries still
    // writes the four keys.
    for (int i = 0; i < 4; ++i)
        out.insert(QLatin1String(kClassKeys[i]), archive::Value::string(fields.classes.value(i)));
    out.insert(QStringLiteral("codePageDisable"), archive::Value::integer(fields.codePageDisable ? 1 : 0));
    // The stored flag is kept but brought to an integer: an older "yes" becomes 1, and a missing
    // key becomes 0.
    out.insert(QStringLiteral("useTemplateColors"),
               archive::Value::integer(data && storedFlag(*data, QStringLiteral("useTemplateColors")) ? 1 : 0));
    // An existing id is left untouched, including its kind, so a numeric id stays a number.
    if (!data || !data->contains(QStringLiteral("id")))
        out.insert(QStringLiteral("id"), archive::Value::string(QString()));
    if (!m_preview.isNull())
        out.insert(QStringLiteral("previewImg"), archive::Value::data(jpegData(m_preview, 60)));
    QString why;
    // A failed write returns before the baseline moves, so hasChanges() stays true and the save
    // can be tried again.
    if (!writeSectionFile(path, out, &why)) {
        if (error)
            *error = QStringLiteral("The Zund can't be saved: %1").arg(why);
        return false;
    }
    // What was just written becomes the new baseline, and the picture flags are cleared with it.
    m_stored = fields;
    m_storedLibrary = splitLibrary(fields.library);
    m_thumbReplaced = m_previewReplaced = false;
    if (written)
        *written = true;
    return true;
}

bool SectionEditorModel::uninstall(int row, QString *error)
{
    const QString folder = folderOfRow(row);
    // The deletion is recursive, so the folder has to pass further tests first. A symbolic link is
    // refused because what it points to can lie outside the library.
    if (folder.isEmpty() || !pathIsInside(folder, m_userRoot) || QFileInfo(folder).isSymLink()) {
        if (error)
            *error = QStringLiteral("That Zund is not inside your Zund library.");
        return false;
    }
    // On failure the row and the log entry stay, although some of the folder's files may already
    // be gone.
    if (!QDir(folder).removeRecursively()) {
        if (error)
            *error = QStringLiteral("%1 could not be removed completely.").arg(folder);
        return false;
    }
    // An installed section leaves the installed-products log with its folder.
    componentHooks().removeInstalledProductLog(folder);
    // Later rows move up by one: after removing row 2, the former row 3 is row 2. A caller
    // removing several should go from the highest down.
    m_rows.removeAt(row);
    // Removing the loaded section unloads it, so a later save is refused instead of writing into a
    // deleted folder.
    if (m_folder == folder) {
        m_folder.clear();
        m_selectedRow = -1;
    }
    return true;
}

bool SectionEditorModel::exportThumbnail(bool preview, const QString &path, QString *error) const
{
    QImage image = preview ? m_preview : m_thumb;
    if (image.isNull() || path.isEmpty() || !loaded()) {
        if (error)
            *error = QStringLiteral("There is no picture to export.");
        return false;
    }
    // A picture without a colour space has nothing to convert from and is written as it is.
    if (image.colorSpace().isValid() && image.colorSpace() != QColorSpace::SRgb)
        image.convertToColorSpace(QColorSpace::SRgb);
    // The extension is added to whatever path is given, so "a" becomes "a.png". PNG is lossless,
    // and quality 0 asks for the smallest file.
    if (!image.save(path + QStringLiteral(".png"), "PNG", 0)) {
        if (error)
            *error = QStringLiteral("%1.png can't be written.").arg(path);
        return false;
    }
    return true;
}

QStringList SectionEditorModel::compileRows(const QList<int> &rows, const QString &chosenPath, QStringList *errors)
{
    QStringList made;
    // A failed package adds its reason to the errors, and the remaining rows are still packed.
    auto compile = [&](const QString &folder, const QString &target) {
        QString why;
        const QString package = compileExtension(QStringLiteral("zex"), folder, target, &why);
        if (package.isEmpty()) {
            if (errors)
                *errors << why;
        } else {
            made << package;
        }
    };
    // With no row chosen nothing is packed, even while a section is loaded.
    if (rows.isEmpty())
        return made;
    // A single row packs the loaded section and doesn't look the row up, so that row must be
    // loaded first. Here chosenPath names the package itself, while for several rows it is a
    // folder.
    if (rows.size() == 1) {
        if (loaded())
            compile(m_folder, chosenPath);
        return made;
    }
    QDir().mkpath(chosenPath);
    QList<int> sorted = rows;
    // Packages are made from the highest row down, so rows 1, 4, 2 are handled as 4, 2, 1, and the
    // result list has that order.
    std::sort(sorted.begin(), sorted.end(), std::greater<int>());
    for (const int row : std::as_const(sorted)) {
        const QString folder = folderOfRow(row);
        const std::optional<archive::Value> data =
            folder.isEmpty() ? std::nullopt : readSectionFile(folder + QStringLiteral("/data.znd"));
        const QString name = data ? storedText(*data, QStringLiteral("name")) : QString();
        // The stored name becomes the last part of the package's path, so it has to be a single
        // path component. A refused row is reported and skipped.
        if (!isSingleComponentName(name)) {
            if (errors)
                *errors << nameRefusalMessage(name);
            continue;
        }
        compile(folder, chosenPath + QLatin1Char('/') + name);
    }
    return made;
}

int SectionEditorModel::updateZundLibrary(QStringList *log) const
{
    int converted = 0;
    const QStringList entries = QDir(m_coreRoot).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        const QString path = m_coreRoot + QLatin1Char('/') + entry + QStringLiteral("/data.znd");
        std::optional<archive::Value> data = readSectionFile(path);
        if (!data)
            continue;
        const archive::Value thumb = data->value(QStringLiteral("thumb"));
        // Only an archived image object needs converting. After conversion the thumbnail is plain
        // data, so a second run skips the file.
        if (!thumb.deref().isObject()) {
            if (log)
                *log << QStringLiteral("Already Data");
            continue;
        }
        const QImage image = QImage::fromData(imageDataFromArchivedImage(thumb));
        data->insert(QStringLiteral("thumb"), archive::Value::data(jpegData(image, 70)));
        // Missing description and id keys are added empty, while existing values are kept.
        if (!data->contains(QStringLiteral("description")))
            data->insert(QStringLiteral("description"), archive::Value::string(QString()));
        if (!data->contains(QStringLiteral("id")))
            data->insert(QStringLiteral("id"), archive::Value::string(QString()));
        // Only files written back successfully are counted.
        if (writeSectionFile(path, *data))
            ++converted;
    }
    return converted;
}

} // namespace zunds
