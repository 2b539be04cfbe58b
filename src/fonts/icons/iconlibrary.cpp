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
#include <QSaveFile>
#include <QSet>

#include <algorithm>
#include <memory>

namespace zunds::icons {

Q_LOGGING_CATEGORY(lcIconLibrary, "zunds.icons")

namespace {

QString iconText(const QVariantMap &record, const char *key)
{
    return record.value(QLatin1String(key)).toString();
}

bool iconFlag(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QString)
        return value.toString() == QLatin1String("1") || value.toString().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return value.toBool();
}

std::optional<QVariantList> readIconArchive(const QString &path)
{
    archive::ClassPolicy policy;
    policy.strings = true;
    policy.numbers = true;
    policy.arrays = true;
    policy.dictionaries = true;
    return readArchivedList(path, policy);
}

std::unique_ptr<IconLibrary> &sharedIconLibrary()
{
    static std::unique_ptr<IconLibrary> library;
    return library;
}

} // namespace

// --- membership ---

QStringList membershipIDs(const QVariantMap &icon)
{
    return iconText(icon, "set-id").split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool iconBelongsToSet(const QVariantMap &icon, const QString &setID)
{
    if (setID == kIconSetAll)
        return true;
    return !setID.isEmpty() && membershipIDs(icon).contains(setID);
}

QString membershipWithSet(const QString &setIDs, const QString &setID)
{
    if (setIDs.split(QLatin1Char(' ')).contains(setID))
        return setIDs;
    return setIDs + QLatin1Char(' ') + setID;
}

QString membershipWithoutSet(const QString &setIDs, const QString &setID, bool *removed)
{
    QStringList parts = setIDs.split(QLatin1Char(' '));
    const qsizetype dropped = parts.removeAll(setID);
    if (removed)
        *removed = dropped > 0;
    return parts.join(QLatin1Char(' '));
}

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
    if (setID == kIconSetAll)
        return members;
    const QStringList idArray = set.value(QStringLiteral("id-array")).toStringList();
    QList<int> ordered;
    for (int position : orderByIDArray(ids, idArray))
        ordered << members.at(position);
    return ordered;
}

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

QList<int> iconSearchOrder(const IconSearchIndex &index, const QString &text)
{
    const QString lower = text.toLower();
    QList<int> matches;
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
    std::stable_sort(matches.begin(), matches.end(),
                     [&index](int a, int b) { return index.keywords.at(a) < index.keywords.at(b); });
    return placeSearchMatches(matches, index.names, text);
}

QList<int> iconSearchOrder(const QVariantList &records, const QString &text)
{
    return iconSearchOrder(IconSearchIndex(records), text);
}

QString normalisedKeywords(const QString &text)
{
    QString keywords = text;
    keywords.replace(QStringLiteral(", "), QStringLiteral(","));
    keywords.replace(QStringLiteral(" ,"), QStringLiteral(","));
    return keywords;
}

bool isPlainIconFileName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

QString iconDragText(const QString &iconID, const QString &svg)
{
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

IconLibrary &IconLibrary::shared()
{
    auto &library = sharedIconLibrary();
    if (!library)
        library = std::make_unique<IconLibrary>(supportFolderPath());
    return *library;
}

void IconLibrary::resetShared()
{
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

void IconLibrary::reload()
{
    m_icons.clear();
    for (const QVariant &entry : readIconArchive(m_support + QStringLiteral("/data/icon-library.dat")).value_or(QVariantList()))
        if (entry.metaType().id() == QMetaType::QVariantMap && !iconText(entry.toMap(), "id").isEmpty())
            m_icons << entry;
    m_sets = {QVariantMap{{QStringLiteral("id"), kIconSetAll}, {QStringLiteral("name"), QStringLiteral("All")}}};
    for (const QVariant &entry : readIconArchive(m_support + QStringLiteral("/data/icon-sets.dat")).value_or(QVariantList())) {
        const QVariantMap set = entry.toMap();
        if (!iconText(set, "id").isEmpty() && iconText(set, "id") != kIconSetAll)
            m_sets << set;
    }
    if (indexOfSet(activeSetID) < 0)
        activeSetID = kIconSetAll;
}

int IconLibrary::indexOfIcon(const QString &id) const
{
    for (int i = 0; i < m_icons.size(); ++i)
        if (iconText(m_icons.at(i).toMap(), "id") == id)
            return i;
    return -1;
}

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
    if (QFileInfo(info.canonicalFilePath()).absolutePath() != folder)
        return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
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
        if (id.startsWith(QLatin1String("icon-set-")))
            used << id.mid(9);
    }
    const QString number = generateUniqueID(used);
    return number.isEmpty() ? QString() : QStringLiteral("icon-set-") + number;
}

IconLibrary::ImportResult IconLibrary::importSVGFile(const QString &path, const QString &setID)
{
    ImportResult result;
    const QFileInfo source(path);
    if (!source.isFile() || source.suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) != 0) {
        result.error = tr("Only SVG files can be added to the icon library.");
        return result;
    }
    if (source.size() > kMaxIconFileSize) {
        result.error = tr("This SVG file is too large for the icon library.");
        return result;
    }
    QFile in(source.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly)) {
        result.error = tr("The SVG file could not be read: %1").arg(in.errorString());
        return result;
    }
    const QString svg = cleanSVGText(sanitiseSVG(QString::fromUtf8(in.read(kMaxIconFileSize))));
    if (svg.isEmpty()) {
        result.error = tr("This file holds no SVG picture.");
        return result;
    }
    if (!QDir().mkpath(userIconFolder())) {
        result.error = tr("The icon folder could not be made.");
        return result;
    }
    QString name = source.fileName();
    if (!isPlainIconFileName(name)) {
        result.error = tr("This file name cannot be used.");
        return result;
    }
    const QString target = getNextAvailableFileName(userIconFolder() + QLatin1Char('/') + name);
    name = QFileInfo(target).fileName();
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly) || out.write(svg.toUtf8()) < 0 || !out.commit()) {
        result.error = tr("The icon could not be stored: %1").arg(out.errorString());
        return result;
    }
    const QString id = generateUniqueID(allIconIDs());
    if (id.isEmpty()) {
        QFile::remove(target);
        result.error = tr("The icon library is full.");
        return result;
    }
    const bool inSet = !setID.isEmpty() && setID != kIconSetAll && indexOfSet(setID) > 0;
    m_icons << QVariantMap{{QStringLiteral("id"), id},
                           {QStringLiteral("name"), source.completeBaseName()},
                           {QStringLiteral("keywords"), QString()},
                           {QStringLiteral("icon-name"), name},
                           {QStringLiteral("set-id"), inSet ? membershipWithSet(QString(), setID) : QString()},
                           {QStringLiteral("core-icon"), 0},
                           {QStringLiteral("multi-color"), QStringLiteral("0")}};
    storeIcons();
    emit iconsChanged();
    result.iconID = id;
    return result;
}

QString IconLibrary::addNewSet(const QString &name, int position)
{
    const QString id = newSetID();
    if (id.isEmpty())
        return {};
    const int at = std::clamp(position, 1, int(m_sets.size()));
    m_sets.insert(at, QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("id"), id}, {QStringLiteral("core-set"), 0}});
    storeSets();
    emit setsChanged();
    return id;
}

bool IconLibrary::renameSet(const QString &setID, const QString &name)
{
    const int index = indexOfSet(setID);
    if (index <= 0)
        return false;
    QVariantMap set = m_sets.at(index).toMap();
    set.insert(QStringLiteral("name"), name);
    m_sets[index] = set;
    storeSets();
    emit setsChanged();
    return true;
}

bool IconLibrary::removeSet(const QString &setID)
{
    const int index = indexOfSet(setID);
    if (index <= 0 || iconFlag(m_sets.at(index).toMap().value(QStringLiteral("core-set"))))
        return false;
    m_sets.removeAt(index);
    if (activeSetID == setID)
        activeSetID = kIconSetAll;
    storeSets();
    bool iconsTouched = false;
    for (int i = int(m_icons.size()) - 1; i >= 0; --i) {
        QVariantMap icon = m_icons.at(i).toMap();
        if (!iconBelongsToSet(icon, setID))
            continue;
        // An icon whose membership names this set alone goes with it.
        const bool sole = iconText(icon, "set-id").split(QLatin1Char(' ')).size() == 1;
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
        emit iconsChanged();
    }
    emit setsChanged();
    return true;
}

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
    storeSets();
    storeIcons();
    emit setsChanged();
    emit iconsChanged();
    return id;
}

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
    emit iconsChanged();
    return true;
}

bool IconLibrary::setIconValue(const QString &iconID, const QString &key, const QString &value)
{
    const int index = indexOfIcon(iconID);
    if (index < 0 || key == QLatin1String("id") || key == QLatin1String("icon-name") || key == QLatin1String("core-icon"))
        return false;
    QVariantMap icon = m_icons.at(index).toMap();
    icon.insert(key, key == QLatin1String("keywords") ? normalisedKeywords(value) : value);
    m_icons[index] = icon;
    storeIcons();
    emit iconsChanged();
    return true;
}

bool IconLibrary::addIconToSet(const QString &iconID, const QString &setID)
{
    const int index = indexOfIcon(iconID);
    if (index < 0 || indexOfSet(setID) <= 0)
        return false;
    QVariantMap icon = m_icons.at(index).toMap();
    icon.insert(QStringLiteral("set-id"), membershipWithSet(iconText(icon, "set-id"), setID));
    m_icons[index] = icon;
    storeIcons();
    emit iconsChanged();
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
    if (!removed)
        return false;
    m_icons[index] = icon;
    storeIcons();
    emit iconsChanged();
    return true;
}

bool IconLibrary::reorderSet(const QString &setID, const QStringList &iconIDs)
{
    if (setID == kIconSetAll) {
        QVariantList ordered;
        QSet<int> used;
        for (const QString &id : iconIDs) {
            const int index = indexOfIcon(id);
            if (index >= 0 && !used.contains(index)) {
                ordered << m_icons.at(index);
                used.insert(index);
            }
        }
        for (int i = 0; i < m_icons.size(); ++i)
            if (!used.contains(i))
                ordered << m_icons.at(i);
        m_icons = ordered;
        storeIcons();
        emit iconsChanged();
        return true;
    }
    const int index = indexOfSet(setID);
    if (index <= 0)
        return false;
    QVariantMap set = m_sets.at(index).toMap();
    set.insert(QStringLiteral("id-array"), iconIDs);
    m_sets[index] = set;
    storeSets();
    emit setsChanged();
    return true;
}

bool IconLibrary::storeIcons()
{
    QDir().mkpath(m_support + QStringLiteral("/data"));
    const bool ok = writeArchivedList(m_support + QStringLiteral("/data/icon-library.dat"), m_icons);
    qCInfo(lcIconLibrary) << "Update Icons";
    return ok;
}

bool IconLibrary::storeSets()
{
    QDir().mkpath(m_support + QStringLiteral("/data"));
    const QVariantList stored = m_sets.mid(1); // "All" lives only in memory
    const bool ok = writeArchivedList(m_support + QStringLiteral("/data/icon-sets.dat"), stored);
    qCInfo(lcIconLibrary) << "Update Icon Set";
    return ok;
}

} // namespace zunds::icons
