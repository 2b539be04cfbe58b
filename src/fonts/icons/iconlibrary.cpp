/*
 * Keeps the SVG icon library: icon records and set records in two archive files, and the pictures
 * as files in a user folder and a core folder. reload fills the two lists, lookups go through
 * indexOfIcon and indexOfSet, and each edit changes the list in memory, stores it and then signals
 * the change. Inside a Batch, storing and signalling wait for the outermost batch to end. An icon
 * names its sets in one space-separated text, while a set keeps just the order of its icons. The
 * set "All" stays at position 0 in memory.
 */
#include "fonts/icons/iconlibrary.h"

#include "controls/managerrules.h"
#include "fonts/fontfiles.h"
#include "fonts/icons/svgsanitiser.h"
#include "model/archive/keyedarchive.h"
#include "model/freenames.h"
#include "model/identifiers.h"
#include "model/text/jsliteral.h"
#include "platform/supportpaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <memory>

namespace zunds::icons {

Q_LOGGING_CATEGORY(lcIconLibrary, "zunds.icons")

namespace {

// A missing key reads as "", so callers treat absent and empty values alike.
QString iconText(const QVariantMap &record, const char *key)
{
    return record.value(QLatin1String(key)).toString();
}

// Flags come as numbers or as text. Text counts as set only for "1" or "true", because QVariant's
// own conversion would also take a word such as "no" as true.
bool iconFlag(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QString)
        return value.toString() == QLatin1String("1") || value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return value.toBool();
}

std::optional<QVariantList> readIconArchive(const QString &path)
{
    // The policy turns on just the value classes that icon and set records are made of.
    archive::ClassPolicy policy;
    policy.strings = true;
    policy.numbers = true;
    policy.arrays = true;
    policy.dictionaries = true;
    return readArchivedList(path, policy);
}

// Holding the pointer in a function lets shared() and resetShared() reach the same one, and it is
// created at first use instead of at program start.
std::unique_ptr<IconLibrary> &sharedIconLibrary()
{
    static std::unique_ptr<IconLibrary> library;
    return library;
}

} // namespace

// --- membership ---

QStringList membershipIDs(const QVariantMap &icon)
{
    // Empty parts are skipped because membershipWithSet can leave a leading blank: " icon-set-7"
    // still gives the one id "icon-set-7".
    return iconText(icon, "set-id").split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

// "All" is not written in any membership text, so it is answered before the text is read. An empty
// set id matches no icon.
bool iconBelongsToSet(const QVariantMap &icon, const QString &setID)
{
    if (setID == kIconSetAll)
        return true;
    return !setID.isEmpty() && membershipIDs(icon).contains(setID);
}

// Adding a set twice changes nothing. Joining is done with a blank in all cases, so an empty
// membership plus "icon-set-7" becomes " icon-set-7".
QString membershipWithSet(const QString &setIDs, const QString &setID)
{
    if (setIDs.split(QLatin1Char(' ')).contains(setID))
        return setIDs;
    return setIDs + QLatin1Char(' ') + setID;
}

// Removes each occurrence: "a b c" without "b" is "a c". `removed` may be null, and it lets a
// caller skip the save when nothing was found.
QString membershipWithoutSet(const QString &setIDs, const QString &setID, bool *removed)
{
    QStringList parts = setIDs.split(QLatin1Char(' '));
    const qsizetype dropped = parts.removeAll(setID);
    if (removed)
        *removed = dropped > 0;
    return parts.join(QLatin1Char(' '));
}

// Works in two steps: the positions of the members are collected in library order, then arranged
// by the set's stored order. `members` and `ids` run in parallel, and orderByIDArray answers
// positions within them. With members at 2, 5 and 9 and the order 2, 0, 1, the result is 9, 2, 5.
QList<int> setMemberPositions(const QVariantList &library, const QVariantMap &set)
{
    const QString setID = iconText(set, "id");
    QList<int> members;
    QStringList ids;
    for (int i = 0; i < library.size(); ++i) {
        const QVariantMap icon = library.at(i).toMap();
        if (iconBelongsToSet(icon, setID)) {
            members << i;
            ids << iconText(icon, "id");
        }
    }
    // "All" has no stored order of its own; its order is that of the library list, which
    // reorderSet changes directly.
    if (setID == kIconSetAll)
        return members;
    const QStringList idArray = set.value(QStringLiteral("id-array")).toStringList();
    QList<int> ordered;
    for (int position : orderByIDArray(ids, idArray))
        ordered << members.at(position);
    return ordered;
}

// Four lists run in parallel, one place per record, so a position found in one is valid in the
// others and in `records`. The lower-case copies are made once and serve each later search. The
// index does not follow later edits of the records.
IconSearchIndex::IconSearchIndex(const QVariantList &records)
{
    names.reserve(records.size());
    keywords.reserve(records.size());
    lowerNames.reserve(records.size());
    lowerKeywords.reserve(records.size());
    for (const QVariant &record : records) {
        const QVariantMap map = record.toMap();
        names << iconText(map, "name");
        keywords << iconText(map, "keywords");
        lowerNames << names.last().toLower();
        lowerKeywords << keywords.last().toLower();
    }
}

// Keyword matches are collected first, then names that were not matched yet. They are sorted by
// keywords, and placeSearchMatches settles the final order from the names. The answer holds
// positions in the indexed records. An empty text is contained in everything, so it matches each
// record.
QList<int> iconSearchOrder(const IconSearchIndex &index, const QString &text)
{
    const QString lower = text.toLower();
    QList<int> matches;
    // Marks what the keywords already found, so an icon that matches by both keyword and name is
    // listed once.
    QList<bool> matched(index.names.size(), false);
    for (int i = 0; i < index.lowerKeywords.size(); ++i) {
        if (index.lowerKeywords.at(i).contains(lower)) {
            matches << i;
            matched[i] = true;
        }
    }
    for (int i = 0; i < index.lowerNames.size(); ++i)
        if (!matched.at(i) && index.lowerNames.at(i).contains(lower))
            matches << i;
    // Sorting is stable, so among equal keywords the keyword matches stay in front of those found
    // by name.
    std::stable_sort(matches.begin(), matches.end(),
                     [&index](int a, int b) { return index.keywords.at(a) < index.keywords.at(b); });
    return placeSearchMatches(matches, index.names, text);
}

QList<int> iconSearchOrder(const QVariantList &records, const QString &text)
{
    // Builds a new index for each call; for repeated searches over the same records, keep an index
    // and use the other overload.
    return iconSearchOrder(IconSearchIndex(records), text);
}

QString normalisedKeywords(const QString &text)
{
    // Each replacement passes over the text once, taking one blank on either side of a comma: "a,
    // b ,c" becomes "a,b,c", while "a,  b" keeps one of its two blanks.
    QString keywords = text;
    keywords.replace(QStringLiteral(", "), QStringLiteral(","));
    keywords.replace(QStringLiteral(" ,"), QStringLiteral(","));
    return keywords;
}

bool isPlainIconFileName(const QString &name)
{
    // The name is going to be appended to a folder path, so it has to be a single path part: no
    // separators of either kind, no step to the same or the parent folder, and no null character.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString iconDragText(const QString &iconID, const QString &svg)
{
    // The id sits in an attribute and is escaped; the SVG goes in as markup, because it is meant
    // to be drawn.
    return QStringLiteral("<zundsapp-icon data-icon-id=\"%1\">%2</zundsapp-icon>").arg(iconID.toHtmlEscaped(), svg);
}

QString setIconDataScript(const QString &svg, const QString &iconID)
{
    return QStringLiteral("setIconData(%1,%2);").arg(jsLiteral(svg), jsLiteral(iconID));
}

QString zundsappSetIconScript(const QString &svg, const QString &iconID)
{
    return QStringLiteral("zundsappSetIcon(%1,%2);").arg(jsLiteral(svg), jsLiteral(iconID));
}

// --- the library ---

IconLibrary::IconLibrary(const QString &supportFolder, QObject *parent) : QObject(parent), m_support(supportFolder)
{
    reload();
}

// The library is created on the first call, which reads both archives. The reference stays valid
// until resetShared is called.
IconLibrary &IconLibrary::shared()
{
    auto &library = sharedIconLibrary();
    if (!library)
        library = std::make_unique<IconLibrary>(supportFolderPath());
    return *library;
}

void IconLibrary::resetShared()
{
    // Destroys the library, so references taken from shared() earlier must not be used again. The
    // next shared() reads everything from disk.
    sharedIconLibrary().reset();
}

QString IconLibrary::userIconFolder() const
{
    return m_support + QStringLiteral("/icon-library");
}

QString IconLibrary::coreIconFolder() const
{
    return m_support + QStringLiteral("/icon-library-core");
}

// Replaces both lists with what is on disk and emits no signal, so whoever calls it must refresh
// what depends on them.
void IconLibrary::reload()
{
    m_icons.clear();
    // A file that is absent or cannot be read gives an empty list instead of an error. Records
    // without an id are dropped, since each lookup and edit goes by id.
    for (const QVariant &entry : readIconArchive(m_support + QStringLiteral("/data/icon-library.dat")).value_or(QVariantList()))
        if (entry.metaType().id() == QMetaType::QVariantMap && !iconText(entry.toMap(), "id").isEmpty())
            m_icons << entry;
    // "All" must come first: storeSets cuts off position 0, and the editing methods take an index
    // of 0 or less to mean that the set cannot be edited.
    m_sets = {QVariantMap{{QStringLiteral("id"), kIconSetAll}, {QStringLiteral("name"), QStringLiteral("All")}}};
    for (const QVariant &entry : readIconArchive(m_support + QStringLiteral("/data/icon-sets.dat")).value_or(QVariantList())) {
        const QVariantMap set = entry.toMap();
        // A stored set that carries the id of "All" is ignored, so there is just one such set.
        if (!iconText(set, "id").isEmpty() && iconText(set, "id") != kIconSetAll)
            m_sets << set;
    }
    // The set that was active may be missing from the new list; falling back keeps activeSetID
    // pointing to one that exists.
    if (indexOfSet(activeSetID) < 0)
        activeSetID = kIconSetAll;
}

// Returns the first match, or -1. The position holds only until the list is next changed.
int IconLibrary::indexOfIcon(const QString &id) const
{
    for (int i = 0; i < m_icons.size(); ++i)
        if (iconText(m_icons.at(i).toMap(), "id") == id)
            return i;
    return -1;
}

// Returns 0 for "All" and -1 for an unknown id, so the test "<= 0" in the editing methods rejects
// both.
int IconLibrary::indexOfSet(const QString &id) const
{
    for (int i = 0; i < m_sets.size(); ++i)
        if (iconText(m_sets.at(i).toMap(), "id") == id)
            return i;
    return -1;
}

std::optional<QVariantMap> IconLibrary::iconWithID(const QString &id) const
{
    const int index = indexOfIcon(id);
    if (index < 0)
        return std::nullopt;
    return m_icons.at(index).toMap();
}

// The "core-icon" flag picks the folder and "icon-name" the file in it. A name that is not a
// single path part gives "", which callers must check before they use the path.
QString IconLibrary::iconFilePath(const QVariantMap &icon) const
{
    const QString name = iconText(icon, "icon-name");
    if (!isPlainIconFileName(name))
        return {};
    return (iconFlag(icon.value(QStringLiteral("core-icon"))) ? coreIconFolder() : userIconFolder()) +
           QLatin1Char('/') + name;
}

std::optional<QString> IconLibrary::readIconSVG(const QVariantMap &icon) const
{
    const QString path = iconFilePath(icon);
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile() || info.size() > kMaxIconFileSize)
        return std::nullopt;
    // A link must not lead out of the icon folder.
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    // Both sides are canonical, so the file that a link finally reaches has to lie directly in the
    // icon folder. A link to a neighbour in the same folder passes, one that leads elsewhere does
    // not.
    if (QFileInfo(info.canonicalFilePath()).absolutePath() != folder)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // The read is capped too, so the limit holds even if the file grew after its size was checked.
    return QString::fromUtf8(file.read(kMaxIconFileSize));
}

QVariantList IconLibrary::membersOf(const QString &setID) const
{
    const int setIndex = indexOfSet(setID);
    const QVariantMap set = setIndex >= 0 ? m_sets.at(setIndex).toMap() : QVariantMap{{QStringLiteral("id"), setID}};
    QVariantList members;
    for (int position : setMemberPositions(m_icons, set))
        members << m_icons.at(position);
    return members;
}

QStringList IconLibrary::allIconIDs() const
{
    QStringList ids;
    for (const QVariant &icon : m_icons)
        ids << iconText(icon.toMap(), "id");
    return ids;
}

QString IconLibrary::newSetID() const
{
    QStringList used;
    for (const QVariant &set : m_sets) {
        const QString id = iconText(set.toMap(), "id");
        // Only the part after "icon-set-", nine characters, is compared: "icon-set-482" counts as
        // "482". Sets with ids of another form cannot clash with the new one and are left out.
        if (id.startsWith(QLatin1String("icon-set-")))
            used << id.mid(9);
    }
    const QString number = generateUniqueID(used);
    // An empty number means that no free id was found, and it is passed on as an empty text for
    // the callers to test.
    return number.isEmpty() ? QString() : QStringLiteral("icon-set-") + number;
}

// Turns raw bytes into a stored file and returns the name it was given, or "" with the reason in
// `error`, which must not be null. The caller has to put the returned name in the record, since it
// can differ from `fileName`.
QString IconLibrary::storeSVGText(const QByteArray &bytes, const QString &fileName, QString *error)
{
    // The SVG is sanitised before it is written, so what lies in the user folder is the cleaned
    // text and not the bytes that came in.
    const QString svg = cleanSVGText(sanitiseSVG(QString::fromUtf8(bytes.left(kMaxIconFileSize))));
    if (svg.isEmpty()) {
        *error = tr("This file holds no SVG picture.");
        return {};
    }
    if (!isPlainIconFileName(fileName)) {
        *error = tr("This file name cannot be used.");
        return {};
    }
    if (!QDir().mkpath(userIconFolder())) {
        *error = tr("The icon folder could not be made.");
        return {};
    }
    const QString target = getNextAvailableFileName(userIconFolder() + QLatin1Char('/') + fileName);
    // If the suggested name is taken after all, storing stops here; QSaveFile would otherwise
    // replace the other icon's file.
    if (QFileInfo::exists(target)) {
        *error = tr("There is no free file name for this icon.");
        return {};
    }
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves no half-written icon.
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(svg.toUtf8()) < 0 || !out.commit()) {
        *error = tr("The icon could not be stored: %1").arg(out.errorString());
        return {};
    }
    return QFileInfo(target).fileName();
}

namespace {

// Display texts from outside files: one line, no control characters, of a sensible length.
QString cleanIconLibraryText(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    // Line breaks and tabs become blanks as well, which is what makes the text one line. Trimming
    // comes before the cut, so outer blanks do not use up the 500 characters.
    for (const QChar c : text)
        clean += (c.unicode() < 0x20 || c.unicode() == 0x7f) ? QLatin1Char(' ') : c;
    return clean.trimmed().left(500);
}

// The SVG bytes of a file the user chose, or an error.
std::optional<QByteArray> readChosenSVGFile(const QString &path, QString *error)
{
    const QFileInfo source(path);
    // The ending is compared without case, so "ARROW.SVG" is accepted. The content is not looked
    // at here; storeSVGText does that later.
    if (!source.isFile() || source.suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) != 0) {
        *error = IconLibrary::tr("Only SVG files can be added to the icon library.");
        return std::nullopt;
    }
    if (source.size() > kMaxIconFileSize) {
        *error = IconLibrary::tr("This SVG file is too large for the icon library.");
        return std::nullopt;
    }
    QFile in(source.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly)) {
        *error = IconLibrary::tr("The SVG file could not be read: %1").arg(in.errorString());
        return std::nullopt;
    }
    return in.read(kMaxIconFileSize);
}

} // namespace

IconLibrary::ImportResult IconLibrary::importSVGFile(const QString &path, const QString &setID, const QString &name,
                                                     const QString &keywords)
{
    ImportResult result;
    const auto bytes = readChosenSVGFile(path, &result.error);
    if (!bytes)
        return result;
    const QFileInfo source(path);
    // A null `name` means that none was given and the file name serves, so "arrow.left.svg"
    // becomes "arrow.left". An empty but non-null name is kept as empty.
    return addIconFromSVGData(*bytes, source.fileName(),
                              {{QStringLiteral("name"), name.isNull() ? source.completeBaseName() : name},
                               {QStringLiteral("keywords"), keywords}},
                              setID);
}

IconLibrary::ImportResult IconLibrary::addIconFromSVGData(const QByteArray &svg, const QString &fileName,
                                                          const QVariantMap &fields, const QString &setID)
{
    ImportResult result;
    // A package's own id stays when it is free and plain; otherwise a new one.
    static const QRegularExpression plainID(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    const QString wanted = fields.value(QStringLiteral("id")).toString();
    // indexOfIcon below 0 means that the id is free. Keeping two icons with one id would hide the
    // second from each lookup.
    const QString id = plainID.match(wanted).hasMatch() && indexOfIcon(wanted) < 0 ? wanted : generateUniqueID(allIconIDs());
    if (id.isEmpty()) {
        result.error = tr("The icon library is full.");
        return result;
    }
    // The file is written before the record is added, so a failure leaves the library as it was.
    const QString stored = storeSVGText(svg, fileName, &result.error);
    if (stored.isEmpty())
        return result;
    // An unknown set is no error: the icon is added without a membership and can still be found
    // under "All".
    const bool inSet = !setID.isEmpty() && setID != kIconSetAll && indexOfSet(setID) > 0;
    // Whatever form the flag had in `fields`, it is stored as the text "1" or "0".
    const QString multiColour = iconFlag(fields.value(QStringLiteral("multi-color"))) ? QStringLiteral("1") : QStringLiteral("0");
    m_icons << QVariantMap{{QStringLiteral("id"), id},
                           {QStringLiteral("name"), cleanIconLibraryText(fields.value(QStringLiteral("name")).toString())},
                           {QStringLiteral("keywords"), cleanIconLibraryText(fields.value(QStringLiteral("keywords")).toString())},
                           {QStringLiteral("icon-name"), stored},
                           {QStringLiteral("set-id"), inSet ? membershipWithSet(QString(), setID) : QString()},
                           {QStringLiteral("core-icon"), 0},
                           {QStringLiteral("multi-color"), multiColour}};
    // Stored before the signal, so outside a batch the write has already been attempted when
    // listeners react.
    storeIcons();
    iconsEdited();
    result.iconID = id;
    return result;
}

// Swaps the picture behind an icon and keeps its id, name, keywords and sets. Core icons are
// refused before any file is read.
IconLibrary::ImportResult IconLibrary::replaceIconFile(const QString &iconID, const QString &path)
{
    ImportResult result;
    const int index = indexOfIcon(iconID);
    if (index < 0) {
        result.error = tr("This icon is no longer in the library.");
        return result;
    }
    QVariantMap icon = m_icons.at(index).toMap();
    if (iconFlag(icon.value(QStringLiteral("core-icon")))) {
        result.error = tr("Built-in icons cannot be changed or deleted.");
        return result;
    }
    const auto bytes = readChosenSVGFile(path, &result.error);
    if (!bytes)
        return result;
    // The new file is stored first, so a failure leaves the icon as it was.
    const QString oldPath = iconFilePath(icon);
    const QString stored = storeSVGText(*bytes, QFileInfo(path).fileName(), &result.error);
    if (stored.isEmpty())
        return result;
    // The old file goes only once the new one is in place. Should both have the same name,
    // removing it would delete the picture just stored.
    if (!oldPath.isEmpty() && QFileInfo(oldPath).fileName() != stored)
        QFile::remove(oldPath);
    icon.insert(QStringLiteral("icon-name"), stored);
    m_icons[index] = icon;
    storeIcons();
    iconsEdited();
    result.iconID = iconID;
    return result;
}

// `to` is the gap to drop into, counted before the set is taken out. With All, A, B, C, moving
// from 1 to 3 takes A out, lowers the target to 2 and gives All, B, A, C. A `to` equal to the
// number of sets means the end, and position 0 is refused on both sides.
bool IconLibrary::moveSet(int from, int to)
{
    if (from <= 0 || from >= m_sets.size() || to <= 0 || to > m_sets.size())
        return false;
    const QVariant set = m_sets.takeAt(from);
    const int at = std::clamp(to > from ? to - 1 : to, 1, int(m_sets.size()));
    m_sets.insert(at, set);
    storeSets();
    setsEdited();
    return true;
}

// Looks for a core icon by id without regard to case and returns the id as the library spells it,
// or "" when the set or the icon is not there.
QString IconLibrary::addCoreIconToSet(const QString &iconID, const QString &setID)
{
    if (indexOfSet(setID) <= 0)
        return {};
    for (int i = 0; i < m_icons.size(); ++i) {
        QVariantMap icon = m_icons.at(i).toMap();
        if (!iconFlag(icon.value(QStringLiteral("core-icon"))) ||
            iconText(icon, "id").compare(iconID, Qt::CaseInsensitive) != 0)
            continue;
        // An icon that is in the set already is still a success, but it costs no write and no
        // signal.
        if (!iconBelongsToSet(icon, setID)) {
            icon.insert(QStringLiteral("set-id"), membershipWithSet(iconText(icon, "set-id"), setID));
            m_icons[i] = icon;
            storeIcons();
            iconsEdited();
        }
        return iconText(icon, "id");
    }
    return {};
}

QString IconLibrary::addNewSet(const QString &name, int position)
{
    const QString id = newSetID();
    if (id.isEmpty())
        return {};
    // "All" is there, so the size is at least 1 and the bounds of the clamp are in order. Position
    // 0 becomes 1, and a position past the end becomes the end.
    const int at = std::clamp(position, 1, int(m_sets.size()));
    m_sets.insert(at, QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("id"), id}, {QStringLiteral("core-set"), 0}});
    storeSets();
    setsEdited();
    return id;
}

bool IconLibrary::renameSet(const QString &setID, const QString &name)
{
    const int index = indexOfSet(setID);
    // Covers an unknown set and "All", whose name is not stored.
    if (index <= 0)
        return false;
    QVariantMap set = m_sets.at(index).toMap();
    set.insert(QStringLiteral("name"), name);
    m_sets[index] = set;
    storeSets();
    setsEdited();
    return true;
}

// Takes the set out and then goes through the icons that belonged to it. Some are deleted with
// their files, others just lose the membership. Sets flagged as core and "All" are refused.
bool IconLibrary::removeSet(const QString &setID)
{
    const int index = indexOfSet(setID);
    if (index <= 0 || iconFlag(m_sets.at(index).toMap().value(QStringLiteral("core-set"))))
        return false;
    m_sets.removeAt(index);
    // Reset before any signal goes out, so listeners do not find a removed set as the active one.
    if (activeSetID == setID)
        activeSetID = kIconSetAll;
    storeSets();
    bool iconsTouched = false;
    // Goes backwards, because removing an icon shifts the ones behind it, and those have been
    // visited already.
    for (int i = int(m_icons.size()) - 1; i >= 0; --i) {
        QVariantMap icon = m_icons.at(i).toMap();
        if (!iconBelongsToSet(icon, setID))
            continue;
        // An icon whose membership names this set alone goes with it.
        const bool sole = iconText(icon, "set-id").split(QLatin1Char(' ')).size() == 1;
        // A core icon stays in the library even when this was its last set; only its membership
        // changes.
        if (sole && !iconFlag(icon.value(QStringLiteral("core-icon")))) {
            QFile::remove(iconFilePath(icon));
            m_icons.removeAt(i);
        } else {
            icon.insert(QStringLiteral("set-id"), membershipWithoutSet(iconText(icon, "set-id"), setID));
            m_icons[i] = icon;
        }
        iconsTouched = true;
    }
    if (iconsTouched) {
        storeIcons();
        iconsEdited();
    }
    setsEdited();
    return true;
}

// The copy shares its icons with the source: no file or icon record is duplicated, each member
// just gets the new id added to its membership. The copy is marked as not core, so it can be
// removed even when the source cannot.
QString IconLibrary::duplicateSet(const QString &setID)
{
    const int index = indexOfSet(setID);
    if (index <= 0)
        return {};
    const QVariantMap source = m_sets.at(index).toMap();
    const QString id = newSetID();
    if (id.isEmpty())
        return {};
    QVariantMap copy{{QStringLiteral("name"), iconText(source, "name")}, {QStringLiteral("id"), id},
                     {QStringLiteral("core-set"), 0}};
    // The stored order holds icon ids, and the icons are the same, so it fits the copy as it is.
    if (source.contains(QStringLiteral("id-array")))
        copy.insert(QStringLiteral("id-array"), source.value(QStringLiteral("id-array")));
    m_sets.insert(index + 1, copy);
    for (int i = 0; i < m_icons.size(); ++i) {
        QVariantMap icon = m_icons.at(i).toMap();
        if (iconBelongsToSet(icon, setID)) {
            icon.insert(QStringLiteral("set-id"), membershipWithSet(iconText(icon, "set-id"), id));
            m_icons[i] = icon;
        }
    }
    // Both lists are stored before either signal, so listeners see the new set together with its
    // members.
    storeSets();
    storeIcons();
    setsEdited();
    iconsEdited();
    return id;
}

// Deletes the picture file and the record. Ids left in the stored order of a set are not cleaned
// up here.
bool IconLibrary::deleteIcon(const QString &iconID)
{
    const int index = indexOfIcon(iconID);
    if (index < 0)
        return false;
    const QVariantMap icon = m_icons.at(index).toMap();
    if (iconFlag(icon.value(QStringLiteral("core-icon"))))
        return false;
    const QString path = iconFilePath(icon);
    if (!path.isEmpty())
        QFile::remove(path);
    m_icons.removeAt(index);
    storeIcons();
    iconsEdited();
    return true;
}

bool IconLibrary::setIconValue(const QString &iconID, const QString &key, const QString &value)
{
    const int index = indexOfIcon(iconID);
    // These keys are closed to editing: "id" is how the icon is found, "icon-name" ties it to its
    // file, and "core-icon" chooses the folder and protects against deletion.
    if (index < 0 || key == QLatin1String("id") || key == QLatin1String("icon-name") || key == QLatin1String("core-icon"))
        return false;
    QVariantMap icon = m_icons.at(index).toMap();
    // Keywords are brought to one comma form, so that searching and sorting by them do not depend
    // on how they were typed.
    icon.insert(key, key == QLatin1String("keywords") ? normalisedKeywords(value) : value);
    m_icons[index] = icon;
    storeIcons();
    iconsEdited();
    return true;
}

bool IconLibrary::addIconToSet(const QString &iconID, const QString &setID)
{
    const int index = indexOfIcon(iconID);
    if (index < 0 || indexOfSet(setID) <= 0)
        return false;
    QVariantMap icon = m_icons.at(index).toMap();
    // Changes only the icon's membership; the stored order of the set is left alone.
    icon.insert(QStringLiteral("set-id"), membershipWithSet(iconText(icon, "set-id"), setID));
    m_icons[index] = icon;
    storeIcons();
    iconsEdited();
    return true;
}

bool IconLibrary::removeIconFromSet(const QString &iconID, const QString &setID)
{
    const int index = indexOfIcon(iconID);
    if (index < 0 || setID == kIconSetAll)
        return false;
    QVariantMap icon = m_icons.at(index).toMap();
    bool removed = false;
    icon.insert(QStringLiteral("set-id"), membershipWithoutSet(iconText(icon, "set-id"), setID, &removed));
    // Nothing was removed, so the write and the signal are saved and the caller learns that the
    // icon was not in the set.
    if (!removed)
        return false;
    m_icons[index] = icon;
    storeIcons();
    iconsEdited();
    return true;
}

// "All" is reordered by moving the icon records themselves; any other set only stores the list of
// ids, and setMemberPositions applies it when the members are read.
bool IconLibrary::reorderSet(const QString &setID, const QStringList &iconIDs)
{
    if (setID == kIconSetAll) {
        QVariantList ordered;
        // Keeps an id that is named twice from copying its icon. With icons A, B, C and the wish
        // C, A, C, X, the result is C, A, B: the repeat and the unknown X are ignored.
        QSet<int> used;
        for (const QString &id : iconIDs) {
            const int index = indexOfIcon(id);
            if (index >= 0 && !used.contains(index)) {
                ordered << m_icons.at(index);
                used.insert(index);
            }
        }
        // Icons that the caller did not name follow in their old order. Without this step they
        // would be lost from the library at the next write.
        for (int i = 0; i < m_icons.size(); ++i)
            if (!used.contains(i))
                ordered << m_icons.at(i);
        m_icons = ordered;
        storeIcons();
        iconsEdited();
        return true;
    }
    const int index = indexOfSet(setID);
    if (index <= 0)
        return false;
    QVariantMap set = m_sets.at(index).toMap();
    set.insert(QStringLiteral("id-array"), iconIDs);
    m_sets[index] = set;
    storeSets();
    setsEdited();
    return true;
}

IconLibrary::Batch::Batch(IconLibrary &library) : m_library(library)
{
    // A depth and not a flag, so batches may be nested. The batch holds a reference to the library
    // and must end before it.
    ++m_library.m_batchDepth;
}

IconLibrary::Batch::~Batch()
{
    // Only the outermost batch writes. Ten edits within it lead to at most one write and one
    // signal for the icons, and the same for the sets.
    if (--m_library.m_batchDepth > 0)
        return;
    if (m_library.m_setsDirty) {
        // The depth is back to 0 here, so this call really writes and clears the flag.
        m_library.storeSets();
        m_library.setsEdited();
    }
    if (m_library.m_iconsDirty) {
        m_library.storeIcons();
        m_library.iconsEdited();
    }
}

void IconLibrary::iconsEdited()
{
    // Silent within a batch. The edits call storeIcons first, which leaves the dirty flag for the
    // batch to act on at its end.
    if (m_batchDepth == 0)
        emit iconsChanged();
}

void IconLibrary::setsEdited()
{
    if (m_batchDepth == 0)
        emit setsChanged();
}

bool IconLibrary::storeIcons()
{
    if (m_batchDepth > 0) {
        m_iconsDirty = true;
        // Within a batch, true means that the write was noted, not that it succeeded.
        return true;
    }
    m_iconsDirty = false;
    // Creates the data folder if it is missing, as it may be on the first write.
    QDir().mkpath(m_support + QStringLiteral("/data"));
    const bool ok = writeArchivedList(m_support + QStringLiteral("/data/icon-library.dat"), m_icons);
    qCInfo(lcIconLibrary) << "Update Icons";
    return ok;
}

bool IconLibrary::storeSets()
{
    if (m_batchDepth > 0) {
        m_setsDirty = true;
        return true;
    }
    m_setsDirty = false;
    QDir().mkpath(m_support + QStringLiteral("/data"));
    // Leaves out position 0 without looking at it, so nothing may be placed in front of "All".
    // reload adds that set again.
    const QVariantList stored = m_sets.mid(1); // "All" lives only in memory
    const bool ok = writeArchivedList(m_support + QStringLiteral("/data/icon-sets.dat"), stored);
    qCInfo(lcIconLibrary) << "Update Icon Set";
    return ok;
}

} // namespace zunds::icons
