/*
 * Brings icons into the program-wide library from loose SVG files, folders and two kinds of icon
 * package, and writes a set out as a package again. addNewIcons sends each path down one route;
 * the folder and package routes first make a set with makeSet, then add icons to it one by one.
 * They share a progress count and a stop flag, both kept by step, and gather results and error
 * texts in one report. Export takes two calls: iconSetForExport collects records and file paths,
 * and writeIconSetPackage stores them under the same keys that importZundsIconSet reads.
 */
#include "fonts/icons/iconpackages.h"

#include "fonts/fontfiles.h"
#include "fonts/icons/iconlibrary.h"
#include "model/archive/keyedarchive.h"
#include "model/freenames.h"
#include "components/packages/packagewriter.h"
#include "sections/sectionpackage.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QTemporaryDir>

#include <memory>

#include <zlib.h>

namespace zunds::icons {

Q_LOGGING_CATEGORY(lcIconPackages, "zunds.icons.packages")

namespace {

// Shared by export and import so that both agree on the name; import also refuses it as the file
// name of an icon.
const QString kIconSetDataEntry = QStringLiteral("icon-set.data");

// Reads a yes/no value that may have been stored as a bool, a number or text.
bool iconPackageFlag(const QVariant &value)
{
    // Text is judged here because QVariant's own toBool takes nearly any text for true: "no" would
    // count as set, while here only "1" and "true" in any case do.
    if (value.metaType().id() == QMetaType::QString)
        return value.toString() == QLatin1String("1") || value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return value.toBool();
}

QString iconPackageText(const QVariantMap &record, const char *key)
{
    return record.value(QLatin1String(key)).toString();
}

} // namespace

// Inflates a whole gzip or zlib stream in memory. Gives nothing unless the stream reaches its
// proper end within maxOutput bytes; empty input comes back as it is and is no error.
std::optional<QByteArray> decompressedDataUsingGzip(const QByteArray &data, qint64 maxOutput)
{
    if (data.isEmpty())
        return data;
    z_stream stream{};
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    // 15 window bits plus 32: a gzip or a zlib header is recognised by itself.
    if (inflateInit2(&stream, 47) != Z_OK)
        return std::nullopt;
    QByteArray output;
    // The buffer starts at about one and a half times the input and grows by about half the input,
    // never past the cap: 1000 bytes in give 1501, then 2002, then 2503. The added 1 keeps it
    // growing even for a single byte of input.
    output.resize(qsizetype(std::min<qint64>(maxOutput, data.size() + data.size() / 2 + 1)));
    int status = Z_OK;
    while (status == Z_OK) {
        if (qint64(stream.total_out) >= output.size()) {
            if (output.size() >= maxOutput)
                break; // more than the cap: a bomb or just too much
            output.resize(qsizetype(std::min<qint64>(maxOutput, output.size() + data.size() / 2 + 1)));
        }
        // Resizing may move the buffer, so the write position is worked out afresh from total_out
        // in each round instead of being kept across rounds.
        stream.next_out = reinterpret_cast<Bytef *>(output.data()) + stream.total_out;
        stream.avail_out = uInt(output.size() - qsizetype(stream.total_out));
        status = inflate(&stream, Z_SYNC_FLUSH);
    }
    // Only Z_STREAM_END means complete data. Input that is cut short or damaged leaves the loop
    // with an error status, and output that hits the cap leaves it with Z_OK; all of these are
    // refused below.
    const bool ended = status == Z_STREAM_END;
    const qsizetype produced = qsizetype(stream.total_out);
    if (inflateEnd(&stream) != Z_OK || !ended)
        return std::nullopt;
    // Drops the unused tail of the buffer, which would otherwise follow the data as stray bytes.
    output.truncate(produced);
    return output;
}

// --- import ---

IconImporter::IconImporter(IconLibrary &library, IconPackageLimits limits) : m_library(library), m_limits(limits)
{
}

// Counts one finished item and reports it; false means the caller should end its loop. Once the
// progress callback has returned false the stop holds until the next addNewIcons. The total grows
// as folders and packages are opened, so it is never reported below the done count.
bool IconImporter::step()
{
    ++m_done;
    if (progress && !progress(m_done, std::max(m_done, m_total)))
        m_stopped = true;
    return !m_stopped;
}

// Makes a set at the wanted position, or at the end of the list when none above 0 is given, and
// makes it the active one. An empty id means failure and leaves the active set as it was.
QString IconImporter::makeSet(const QString &name)
{
    const int position = newSetPosition > 0 ? newSetPosition : int(m_library.sets().size());
    const QString id = m_library.addNewSet(name, position);
    if (!id.isEmpty())
        m_library.activeSetID = id;
    return id;
}

// Runs one import over a mixed list of paths. Counters and the stop flag start afresh, so a
// cancelled run does not affect the next. What was imported before a stop stays in the library and
// in the report.
IconImportReport IconImporter::addNewIcons(const QStringList &paths)
{
    IconImportReport report;
    // Holds back storing and change signals until this function ends, so an import of many icons
    // writes the data files once and not per icon.
    IconLibrary::Batch batch(m_library);
    m_done = 0;
    m_total = int(paths.size());
    m_stopped = false;
    for (const QString &path : paths) {
        if (m_stopped)
            break;
        const QFileInfo info(path);
        if (info.isDir()) {
            // With one folder of three SVG files and one loose file the total starts at 2, drops
            // to 1 here and rises to 4 once the folder has been listed.
            --m_total; // the folder counts by its files
            if (info.suffix() == QLatin1String("iconjar"))
                importIconJarSet(path, report);
            else
                processAddingIconDir(path, report);
            continue;
        }
        if (info.suffix() == QLatin1String("zunds-icons")) {
            --m_total;
            importZundsIconSet(path, report);
            continue;
        }
        // The active set is read anew for each file: after a folder or package in the same list, a
        // loose file joins the set made for it, because makeSet changed the active one.
        const auto result = m_library.importSVGFile(path, m_library.activeSetID);
        if (result.iconID.isEmpty())
            report.errors << QStringLiteral("%1: %2").arg(info.fileName(), result.error);
        else
            report.iconIDs << result.iconID;
        // The result can be ignored here, since the stop flag is looked at before the next path.
        step();
    }
    report.cancelled = m_stopped;
    return report;
}

// Lists the SVG files at any depth below the folder. Links are left out, so the walk stays within
// the real folder tree.
QStringList IconImporter::svgFilesBelow(const QString &folder, IconImportReport &report) const
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isDir() || info.suffix().toLower() != QLatin1String("svg"))
            continue;
        // Checked before adding, so the message appears only when there really is one SVG file too
        // many: a limit of 2 is silent for two files and speaks up at the third.
        if (files.size() >= m_limits.maxIcons) {
            report.errors << tr("%1: only the first %2 SVG files were imported.")
                                 .arg(QFileInfo(folder).fileName())
                                 .arg(m_limits.maxIcons);
            break;
        }
        files << info.filePath();
    }
    // The iterator promises no order, so sorting by path makes the icons arrive in a predictable
    // one.
    files.sort();
    return files;
}

// Turns a folder into a set of the same name. The set is made before the files are listed, so a
// folder without SVG files still gives a set, an empty one.
void IconImporter::processAddingIconDir(const QString &folder, IconImportReport &report)
{
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isReadable()) {
        report.errors << tr("%1: the folder cannot be read.").arg(info.fileName());
        return;
    }
    const QString setID = makeSet(info.fileName());
    if (setID.isEmpty()) {
        report.errors << tr("%1: no new icon set could be made.").arg(info.fileName());
        return;
    }
    report.setIDs << setID;
    const QStringList files = svgFilesBelow(folder, report);
    m_total += int(files.size());
    for (const QString &file : files) {
        const auto result = m_library.importSVGFile(file, setID);
        if (result.iconID.isEmpty())
            report.errors << QStringLiteral("%1: %2").arg(QFileInfo(file).fileName(), result.error);
        else
            report.iconIDs << result.iconID;
        if (!step())
            return;
    }
}

void IconImporter::importIconJarSet(const QString &package, IconImportReport &report)
{
    qCInfo(lcIconPackages) << "Read Icon Jar File" << package;
    const QFileInfo meta(package + QStringLiteral("/META"));
    // A link whose target is gone does not count as existing. Asking for the link as well sends
    // such a package to readIconJarMeta, which refuses it, instead of importing it as an ordinary
    // folder.
    if (meta.exists() || meta.isSymLink())
        readIconJarMeta(package, report);
    else
        processAddingIconDir(package, report);
}

// Imports a package by its META catalogue, compressed JSON whose "items" name files in the "icons"
// folder. The checks down to the JSON object come before makeSet, so a package refused by them
// leaves the library untouched.
bool IconImporter::readIconJarMeta(const QString &package, IconImportReport &report)
{
    const QString packageName = QFileInfo(package).fileName();
    auto refuse = [&](const QString &why) {
        report.errors << QStringLiteral("%1: %2").arg(packageName, why);
        return false;
    };
    const QFileInfo metaInfo(package + QStringLiteral("/META"));
    if (metaInfo.isSymLink() || !metaInfo.isFile())
        return refuse(tr("its catalogue is not a plain file."));
    if (metaInfo.size() > m_limits.maxCatalogueSize)
        return refuse(tr("its catalogue is too large."));
    QFile file(metaInfo.filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcIconPackages).noquote() << "Error reading file:" << file.errorString();
        return refuse(tr("its catalogue cannot be read."));
    }
    // The same limit holds for the bytes read and for the inflated result, so a small file that
    // expands enormously is refused too.
    const auto inflated = decompressedDataUsingGzip(file.read(m_limits.maxCatalogueSize), m_limits.maxCatalogueSize);
    if (!inflated)
        return refuse(tr("its catalogue is damaged or too large."));
    QJsonParseError parseError;
    const QJsonDocument json = QJsonDocument::fromJson(*inflated, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCWarning(lcIconPackages).noquote() << "Error parsing JSON data:" << parseError.errorString();
        return refuse(tr("its catalogue is not readable."));
    }
    if (!json.isObject())
        return refuse(tr("its catalogue is not readable."));
    const QJsonObject root = json.object();
    // The last named set or group names the new set.
    QString name = packageName;
    // Groups are read after sets, so a named group wins over a named set: a set "Arrows" and a
    // group "Web" give "Web". Without any name the package's file name stays.
    for (const char *key : {"sets", "groups"}) {
        const QJsonObject members = root.value(QLatin1String(key)).toObject();
        for (auto it = members.begin(); it != members.end(); ++it) {
            const QString candidate = it.value().toObject().value(QStringLiteral("name")).toString();
            if (!candidate.isEmpty())
                name = candidate;
        }
    }
    const QString setID = makeSet(capitalizedString(name));
    if (setID.isEmpty())
        return refuse(tr("no new icon set could be made."));
    report.setIDs << setID;
    const QString iconFolder = package + QStringLiteral("/icons");
    // Empty when the folder does not exist; then no item passes the check below. Both sides of
    // that comparison are resolved paths, so a link higher up in the package's own path does no
    // harm.
    const QString canonicalIcons = QFileInfo(iconFolder).canonicalFilePath();
    const QJsonObject items = root.value(QStringLiteral("items")).toObject();
    int refusedNames = 0;
    int count = 0;
    m_total += int(std::min<qsizetype>(items.size(), m_limits.maxIcons));
    for (auto it = items.begin(); it != items.end(); ++it) {
        if (++count > m_limits.maxIcons) {
            report.errors << tr("%1: only the first %2 icons were imported.").arg(packageName).arg(m_limits.maxIcons);
            break;
        }
        const QJsonObject item = it.value().toObject();
        const QString fileName = item.value(QStringLiteral("file")).toString();
        // One plain name inside the package's own "icons" folder, no link.
        const QFileInfo source(iconFolder + QLatin1Char('/') + fileName);
        const bool inside = isPlainIconFileName(fileName) && !source.isSymLink() && source.isFile() &&
                            !canonicalIcons.isEmpty() && source.canonicalPath() == canonicalIcons;
        // Names that are not plain and links are counted for one summary message; a plain name
        // whose file is simply missing is passed over silently. Either way the item counts as a
        // step, so progress still reaches the total.
        if (!inside) {
            if (!isPlainIconFileName(fileName) || source.isSymLink())
                ++refusedNames;
            if (!step())
                break;
            continue;
        }
        const auto result = m_library.importSVGFile(source.filePath(), setID, item.value(QStringLiteral("name")).toString(),
                                                    item.value(QStringLiteral("tags")).toString());
        if (result.iconID.isEmpty())
            report.errors << QStringLiteral("%1: %2").arg(fileName, result.error);
        else
            report.iconIDs << result.iconID;
        if (!step())
            break;
    }
    if (refusedNames > 0)
        report.errors << tr("%1: %n entries named files outside its icons folder and were left out.", nullptr, refusedNames)
                             .arg(packageName);
    return true;
}

// Imports a packed set. The archive's listing, the catalogue and the set must all be in order
// before any icon is added, and each call raises either packagesFailed or packagesInstalled by
// one.
void IconImporter::importZundsIconSet(const QString &packageFile, IconImportReport &report)
{
    const QFileInfo info(packageFile);
    const QString packageName = info.fileName();
    auto refuse = [&](const QString &why) {
        report.errors << QStringLiteral("%1: %2").arg(packageName, why);
        ++report.packagesFailed;
    };
    // The whole listing is checked before anything is read.
    PackageLimits limits;
    // One entry more than the icons, for the catalogue. The limit per entry is loose here; the
    // tighter ones for the catalogue and for single icons are applied when each entry is read.
    limits.maxEntries = m_limits.maxIcons + 1;
    limits.maxEntrySize = m_limits.maxTotalSize;
    limits.maxTotalSize = m_limits.maxTotalSize;
    limits.maxArchiveSize = m_limits.maxArchiveSize;
    QString refusal;
    const std::unique_ptr<CheckedPackage> package = CheckedPackage::open(info.absoluteFilePath(), limits, &refusal);
    if (!package) {
        // What stopped the reading follows the install alert's own words.
        refuse(tr("Sorry, this icon set was not installed correctly. Zunds encountered an error with its data.") +
               QLatin1Char(' ') + refusal);
        return;
    }
    // Only files at the top are read; folders (and what is in them) are passed over.
    QHash<QString, PackageEntryInfo> entries;
    for (const PackageEntryInfo &entry : package->entries())
        if (!entry.name.contains(QLatin1Char('/')))
            entries.insert(entry.name, entry);

    const auto dataEntry = entries.constFind(kIconSetDataEntry);
    std::optional<archive::Value> root;
    if (dataEntry != entries.cend()) {
        if (const auto bytes = package->read(*dataEntry, m_limits.maxCatalogueSize)) {
            archive::ClassPolicy policy;
            policy.strings = true;
            policy.numbers = true;
            policy.arrays = true;
            policy.dictionaries = true;
            QString why;
            root = archive::decodeKeyedArchive(*bytes, policy, &why);
        }
    }
    // A missing catalogue, one that is too large or cannot be decoded, and one that is not a
    // dictionary all end here with the same message.
    if (!root || !root->isDictionary()) {
        refuse(tr("Sorry, this icon set was not installed correctly. Zunds encountered an error with its data."));
        return;
    }
    const QVariantMap data = root->toVariant().toMap();
    QString setName = data.value(QStringLiteral("name")).toString().trimmed();
    // The fallback drops only the last extension: "my.set.zunds-icons" becomes "my.set".
    if (setName.isEmpty())
        setName = info.completeBaseName();
    const QString setID = makeSet(setName.left(500));
    if (setID.isEmpty()) {
        refuse(tr("no new icon set could be made."));
        return;
    }
    report.setIDs << setID;
    const QVariantList records = data.value(QStringLiteral("icons")).toList();
    m_total += int(std::min<qsizetype>(records.size(), m_limits.maxIcons));
    int installed = 0;
    int count = 0;
    for (const QVariant &entry : records) {
        if (++count > m_limits.maxIcons)
            break;
        const QVariantMap record = entry.toMap();
        // Built-in icons travel as an id without a file, so they are looked up in the library and
        // joined to the set; an id the library does not know is skipped without a message.
        if (iconPackageFlag(record.value(QStringLiteral("core-icon")))) {
            const QString coreID = m_library.addCoreIconToSet(iconPackageText(record, "id"), setID);
            if (!coreID.isEmpty()) {
                report.iconIDs << coreID;
                ++installed;
            }
        } else {
            const QString fileName = iconPackageText(record, "icon-name");
            const auto file = entries.constFind(fileName);
            // A record names its file by one plain name; anything else, or a missing file, is skipped.
            if (isPlainIconFileName(fileName) && fileName != kIconSetDataEntry && file != entries.cend()) {
                const auto bytes = package->read(*file, kMaxIconFileSize);
                // A failed read is turned into an ordinary import error, so the code below handles
                // both kinds of failure alike.
                const auto result = bytes ? m_library.addIconFromSVGData(*bytes, fileName, record, setID)
                                          : IconLibrary::ImportResult{QString(), tr("the file is damaged or too large.")};
                if (result.iconID.isEmpty()) {
                    report.errors << QStringLiteral("%1: %2").arg(fileName, result.error);
                } else {
                    report.iconIDs << result.iconID;
                    ++installed;
                }
            }
        }
        if (!step())
            break;
    }
    // One icon that got in is enough for the package to count as installed; errors for the others
    // are still in the report.
    if (installed == 0)
        refuse(tr("Sorry, this icon set was not installed correctly. Zunds encountered an error with its data."));
    else
        ++report.packagesInstalled;
}

// --- export ---

std::optional<IconSetExport> iconSetForExport(const IconLibrary &library, const QString &setID)
{
    // The "All" entry sits at index 0 and is not exported as a set, so only positions above it go
    // on.
    const int index = library.indexOfSet(setID);
    if (index <= 0)
        return std::nullopt;
    IconSetExport set;
    set.name = library.sets().at(index).toMap().value(QStringLiteral("name")).toString();
    // Library order, as the membership rule gives them.
    for (const QVariant &entry : library.icons()) {
        const QVariantMap icon = entry.toMap();
        if (!iconBelongsToSet(icon, setID))
            continue;
        set.icons << icon;
        // Every member's record is exported, but only user icons bring a file, matching the
        // import, which finds built-in icons by id.
        if (!iconPackageFlag(icon.value(QStringLiteral("core-icon")))) {
            const QString path = library.iconFilePath(icon);
            if (!path.isEmpty())
                set.files << path;
        }
    }
    return set;
}

// Gathers the set's files and catalogue in a temporary folder and has that packed. Returns the
// package's path; an empty string means failure, with the reason in `error` when one was passed.
QString writeIconSetPackage(const IconSetExport &set, const QString &target, QString *error)
{
    auto failExport = [error](const QString &why) {
        if (error)
            *error = why;
        return QString();
    };
    // The name is accepted with or without its extension. The empty-name check comes after the
    // cut, so "/tmp/.zunds-icons", which leaves only "/tmp/", is refused.
    QString base = target;
    if (base.endsWith(QLatin1String(".zunds-icons")))
        base.chop(int(qstrlen(".zunds-icons")));
    if (QFileInfo(base).fileName().isEmpty())
        return failExport(IconImporter::tr("The package needs a name."));
    // Missing parent folders of the chosen place are made, as a save panel's new folder would be.
    if (!QDir().mkpath(QFileInfo(base).absolutePath()))
        return failExport(IconImporter::tr("The folder %1 could not be made.").arg(QFileInfo(base).absolutePath()));
    // The folder is deleted when this object goes out of scope, on every return path, so packing
    // has to be finished before the function returns.
    QTemporaryDir work;
    if (!work.isValid())
        return failExport(IconImporter::tr("No temporary folder could be made: %1").arg(work.errorString()));
    const QString folder = work.filePath(QStringLiteral("icon-set"));
    if (!QDir().mkpath(folder))
        return failExport(IconImporter::tr("The icon set's folder could not be made."));
    for (const QString &path : set.files) {
        const QFileInfo source(path);
        // A file of the library that went missing leaves its record without a file.
        if (source.isFile() && !source.isSymLink())
            QFile::copy(path, folder + QLatin1Char('/') + source.fileName());
    }
    const QVariantMap data{{QStringLiteral("name"), set.name}, {QStringLiteral("icons"), set.icons}};
    if (!writeFileAtomically(folder + QLatin1Char('/') + kIconSetDataEntry,
                             archive::encodeKeyedArchive(archive::Value::fromVariant(data))))
        return failExport(IconImporter::tr("The icon set's data could not be written."));
    QString why;
    const QString package = compileExtension(QStringLiteral("zunds-icons"), folder, base, &why);
    if (package.isEmpty())
        return failExport(why);
    return package;
}

} // namespace zunds::icons
