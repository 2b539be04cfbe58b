/*
 * Builds the lists the extension manager shows from the support folder, gives the texts, icon and
 * path of an entry, and uninstalls entries. readAll collects the kinds into a Lists value,
 * shownList picks and sorts one kind, and filtered narrows that result by title. An entry's `type`
 * steers the rest: kindRoot maps it to a folder, entryPath adds the entry's name, and
 * uninstallEntry hands that path to removeItem, which checks it against the root again. The lists
 * aren't kept here, so a caller has to call readAll again after an uninstall.
 */
#include "components/manager/extensionlists.h"

#include "components/feskindexstore.h"
#include "components/feskpaths.h"
#include "components/feskrecord.h"
#include "components/packages/extensionfiles.h"
#include "components/packages/extensioninstaller.h"
#include "components/packages/pacrecord.h"
#include "model/archive/keyedarchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <algorithm>

namespace zunds::extensionlists {

Q_LOGGING_CATEGORY(lcExtensionLists, "zunds.components.manager")

namespace {

QString title(const QVariant &entry)
{
    return entry.toMap().value(QStringLiteral("title")).toString();
}

// Sorted by title; each title is read once, not at every comparison.
QVariantList sortedByTitle(const QVariantList &list, Qt::CaseSensitivity sensitivity = Qt::CaseInsensitive)
{
    // Indexes travel with the titles so that the entries themselves are copied once, after
    // sorting. The sort is stable: entries with equal titles keep their incoming order, which for
    // All is the order in which shownList joins the kinds.
    QList<std::pair<QString, qsizetype>> keys;
    keys.reserve(list.size());
    for (qsizetype i = 0; i < list.size(); ++i)
        keys.append({title(list.at(i)), i});
    std::stable_sort(keys.begin(), keys.end(), [sensitivity](const auto &a, const auto &b) {
        return a.first.compare(b.first, sensitivity) < 0;
    });
    QVariantList sorted;
    sorted.reserve(list.size());
    for (const auto &key : std::as_const(keys))
        sorted.append(list.at(key.second));
    return sorted;
}

QString pageTemplateName(const QString &dataFile)
{
    QFile file(dataFile);
    // A file over 64 MB, one that can't be opened or one that can't be decoded gives an empty
    // name, and listFolderKind then falls back to the folder name.
    if (file.size() > 64 * 1024 * 1024 || !file.open(QIODevice::ReadOnly))
        return {};
    archive::ClassPolicy policy = archive::ClassPolicy::customSection();
    policy.images = true;
    const std::optional<archive::Value> value = archive::decodeKeyedArchive(file.readAll(), policy, nullptr);
    return value ? value->toVariant().toMap().value(QStringLiteral("name")).toString() : QString();
}

// An empty type, "fesk" and unknown types all end in the fesks folder. "pac" has no branch here;
// uninstallEntry and entryPath handle pack entries before they ask for a root.
QString kindRoot(const QString &support, const QString &type)
{
    if (type == QLatin1String("site"))
        return support + QStringLiteral("/site-templates");
    if (type == QLatin1String("page"))
        return support + QStringLiteral("/templates");
    if (type == QLatin1String("zund"))
        return support + QStringLiteral("/zunds");
    if (type == QLatin1String("icons"))
        return support + QStringLiteral("/icons");
    if (type == QLatin1String("theme"))
        return support + QStringLiteral("/themes");
    return support + QStringLiteral("/fesks");
}

// Removes one installed path of a kind: strictly inside its root only.
bool removeItem(const QString &support, const QString &type, const QString &path, QString *error)
{
    const QString root = kindRoot(support, type);
    const QString name = QFileInfo(path).fileName();
    // The parent folder must be the root itself: with the root /s/zunds, /s/zunds/hero passes
    // while /s/zunds/hero/img and /s/icons/hero are refused. Both sides are made absolute and
    // cleaned first, so a different spelling of the same folder still matches.
    if (QDir::cleanPath(QFileInfo(path).absolutePath()) != QDir::cleanPath(QFileInfo(root).absoluteFilePath())) {
        if (error)
            *error = QStringLiteral("%1 is not inside %2").arg(path, root);
        qCWarning(lcExtensionLists).noquote() << "Not removed, outside its folder:" << path;
        return false;
    }
    if (type.isEmpty() || type == QLatin1String("fesk")) {
        // The id is read before the folder goes, since data.fesk lies inside it.
        const std::optional<QVariantMap> data = readFeskDataFile(path + QStringLiteral("/data.fesk"));
        const QString feskID = data ? data->value(QStringLiteral("feskID")).toString() : QString();
        const FeskIndexStore index(root);
        // The record goes by id, or by its folder when the data can't be read.
        QString id = feskID;
        if (id.isEmpty())
            for (const QVariant &v : index.entries())
                if (v.toMap().value(QStringLiteral("feskRootDirName")).toString() == name)
                    id = v.toMap().value(QStringLiteral("feskID")).toString();
        if (!id.isEmpty()) {
            qCInfo(lcExtensionLists).noquote() << "Remove Fesk Item" << id;
            index.removeEntry(id);
        }
    } else if (type != QLatin1String("theme") && type != QLatin1String("icons")) {
        installedproducts::remove(path);
    }
    const bool removed = removeInsideRoot(root, name);
    // Runs whether or not the removal succeeded, so the pack records are brought up to date even
    // when the folder could not be removed.
    checkForPacItemUninstall(support + QStringLiteral("/pacs"), path);
    if (!removed && error)
        *error = QStringLiteral("%1 can't be removed").arg(path);
    return removed;
}

} // namespace

const QVariantList &Lists::of(Kind kind) const
{
    // Casting const away is sound here because the other overload just selects a member and
    // changes nothing; this keeps the switch in one place.
    return const_cast<Lists *>(this)->of(kind);
}

QVariantList &Lists::of(Kind kind)
{
    switch (kind) {
    case Sites:
        return sites;
    case Pages:
        return pages;
    case Zunds:
        return zunds;
    case Themes:
        return themes;
    case Pacs:
        return pacs;
    case Updates:
        return updates;
    // All has no list of its own and lands on fesks like Fesks itself, so count() and shownList()
    // must treat All before they call of().
    case All:
    case Fesks:
        break;
    }
    return fesks;
}

qsizetype Lists::count(Kind kind) const
{
    // Updates are left out of the sum because their records stand for components already counted
    // in fesks.
    if (kind == All)
        return sites.size() + pages.size() + zunds.size() + fesks.size() + themes.size() + pacs.size();
    return of(kind).size();
}

QVariantList listFolderKind(const QString &root, const QString &dataFile, const QString &type)
{
    QVariantList list;
    const QStringList names = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name);
    for (const QString &name : names) {
        QString shown = name;
        // Just pages look at dataFile; for sites and zunds the folder's presence is enough and its
        // name is the title.
        if (type == QLatin1String("page")) {
            const QString data = root + QLatin1Char('/') + name + QLatin1Char('/') + dataFile;
            if (!QFileInfo(data).isFile())
                continue;
            const QString templateName = pageTemplateName(data);
            if (!templateName.isEmpty())
                shown = templateName;
        }
        list << QVariantMap{{QStringLiteral("title"), shown},
                            {QStringLiteral("templateRootDirName"), name},
                            {QStringLiteral("type"), type}};
    }
    return list;
}

QVariantList listThemes(const QVariantList &siteThemes)
{
    QVariantList list;
    for (const QVariant &v : siteThemes) {
        const QVariantMap theme = v.toMap();
        if (theme.contains(QStringLiteral("action")) || theme.value(QStringLiteral("core")).toBool())
            continue;
        list << QVariantMap{{QStringLiteral("type"), QStringLiteral("theme")},
                            {QStringLiteral("title"), theme.value(QStringLiteral("name"))},
                            {QStringLiteral("id"), theme.value(QStringLiteral("id"))}};
    }
    return list;
}

QVariantList listPacs(const QString &pacRoot)
{
    QVariantList list;
    const QDir dir(pacRoot);
    if (const QFileInfo root(pacRoot); !root.isDir() || !root.isReadable()) {
        qCWarning(lcExtensionLists).noquote() << "Failed to read Pacs Folder:" << pacRoot;
        return list;
    }
    for (const QString &name : dir.entryList({QStringLiteral("*.data")}, QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        const QString path = dir.filePath(name);
        QString error;
        const std::optional<QVariantMap> record = readPacRecord(path, &error);
        if (!record) {
            qCWarning(lcExtensionLists).noquote() << "Read Error" << error;
            continue;
        }
        const QVariantList items = record->value(QStringLiteral("items")).toList();
        const QString author = record->value(QStringLiteral("author")).toString();
        const QString version = record->value(QStringLiteral("version")).toString();
        // Starter.data with one item gets the title "Starter: x1 Extension", with none or three
        // "Starter: x0 Extensions" or "Starter: x3 Extensions". An empty author becomes "unknown"
        // and an empty version "1.0".
        const QVariantMap entry{
            {QStringLiteral("title"),
             QStringLiteral("%1: x%2 %3")
                 .arg(QFileInfo(name).completeBaseName())
                 .arg(items.size())
                 .arg(items.size() == 1 ? QStringLiteral("Extension") : QStringLiteral("Extensions"))},
            {QStringLiteral("type"), QStringLiteral("pac")},
            {QStringLiteral("path"), path},
            {QStringLiteral("items"), items},
            {QStringLiteral("author"), author.isEmpty() ? QStringLiteral("unknown") : author},
            {QStringLiteral("version"), version.isEmpty() ? QStringLiteral("1.0") : version}};
        if (!list.contains(entry))
            list << entry;
    }
    return list;
}

Lists readAll(const QString &supportFolder, const QVariantList &siteThemes)
{
    // `updates` stays empty, since updates come from a check and not from the folder; a caller
    // that wants to keep found ones has to carry them over into the new value.
    Lists lists;
    lists.sites = listFolderKind(supportFolder + QStringLiteral("/site-templates"), QStringLiteral("template.zund"),
                                 QStringLiteral("site"));
    lists.pages = listFolderKind(supportFolder + QStringLiteral("/templates"), QStringLiteral("data.zundpt"),
                                 QStringLiteral("page"));
    lists.zunds = listFolderKind(supportFolder + QStringLiteral("/zunds"), QStringLiteral("data.znd"), QStringLiteral("zund"));
    // Components come from the index and not from a scan of folders as the three kinds above do.
    lists.fesks = FeskIndexStore(supportFolder + QStringLiteral("/fesks")).entries();
    lists.themes = listThemes(siteThemes);
    lists.pacs = listPacs(supportFolder + QStringLiteral("/pacs"));
    return lists;
}

QVariantList shownList(const Lists &lists, Kind kind)
{
    if (kind == All)
        return sortedByTitle(lists.sites + lists.pages + lists.fesks + lists.zunds + lists.themes + lists.pacs);
    return sortedByTitle(lists.of(kind));
}

QVariantList filtered(const QVariantList &shown, const QString &text)
{
    if (text.isEmpty())
        return shown;
    QVariantList out;
    for (const QVariant &entry : shown)
        if (title(entry).contains(text, Qt::CaseInsensitive))
            out << entry;
    // Upper case sorts before lower case here: for the titles "beta" and "Zed", shownList gives
    // beta, Zed, while filtering by "e" gives Zed, beta.
    return sortedByTitle(out, Qt::CaseSensitive);
}

QString countTitle(Kind kind, qsizetype count)
{
    // The texts must stand in the order of Kind, since the enum value is the index: Pages is 2 and
    // picks "Pages (%1)", so 4 pages read "Pages (4)". A value outside the enum falls back to
    // Fesks, like Lists::of.
    static const char *const titles[] = {"All (%1)",    "Sites (%1)",  "Pages (%1)", "Zunds (%1)",
                                         "Fesks (%1)", "Themes (%1)", "Pacs (%1)",  "Updates (%1)"};
    const int index = kind >= All && kind <= Updates ? int(kind) : int(Fesks);
    return QCoreApplication::translate("ExtensionManager", titles[index]).arg(count);
}

QString searchPlaceholder(Kind kind, qsizetype count)
{
    // Same order and same fallback as in countTitle; a new Kind needs an entry in both tables and
    // a new upper bound in both range checks.
    static const char *const names[] = {"All Extensions", "Site Templates", "Page Templates", "Zunds",
                                        "Fesks",          "Themes",         "Pacs",           "Updates"};
    const int index = kind >= All && kind <= Updates ? int(kind) : int(Fesks);
    return QCoreApplication::translate("ExtensionManager", "Search %1 - %2")
        .arg(QCoreApplication::translate("ExtensionManager", names[index]))
        .arg(count);
}

QString rowText(const QVariantMap &entry)
{
    const QString entryTitle = entry.value(QStringLiteral("title")).toString();
    // The presence of the `author` key decides the form, not its content. Title Slider, version
    // 1.2 and author Studio read "Slider (1.2) : Studio", and without a version "Slider : Studio".
    if (!entry.contains(QStringLiteral("author")))
        return entryTitle;
    const QString version = entry.value(QStringLiteral("version")).toString();
    const QString first = version.isEmpty() ? entryTitle : QStringLiteral("%1 (%2)").arg(entryTitle, version);
    return QStringLiteral("%1 : %2").arg(first, entry.value(QStringLiteral("author")).toString());
}

QString extensionRowIcon(const QVariantMap &entry)
{
    // Component records have no type, so they look up the empty key; a type not in the table, such
    // as "icons", gets the same puzzle piece by default.
    static const QHash<QString, QString> icons = {
        {QString(), QStringLiteral("puzzle-piece")},      {QStringLiteral("pac"), QStringLiteral("th-large")},
        {QStringLiteral("zund"), QStringLiteral("cube")}, {QStringLiteral("site"), QStringLiteral("th")},
        {QStringLiteral("theme"), QStringLiteral("paint-brush")}, {QStringLiteral("page"), QStringLiteral("file")}};
    return icons.value(entry.value(QStringLiteral("type")).toString(), QStringLiteral("puzzle-piece"));
}

QString entryPath(const QVariantMap &entry, const QString &supportFolder)
{
    const QString type = entry.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("pac"))
        return entry.value(QStringLiteral("path")).toString();
    if (type == QLatin1String("theme")) {
        // A theme's id names its file: only a plain id does.
        static const QRegularExpression plainID(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._-]*$"));
        const QString id = entry.value(QStringLiteral("id")).toString();
        // The pattern already refuses slashes and a leading dot, so "../x" fails it; the second
        // test is for ids like "a..b", which the pattern would let through. An id "dark-2" gives
        // themes/dark-2.zundstheme under the support folder.
        return plainID.match(id).hasMatch() && !id.contains(QStringLiteral(".."))
                   ? kindRoot(supportFolder, type) + QLatin1Char('/') + id + QStringLiteral(".zundstheme")
                   : QString();
    }
    const QString name = entry.value(type.isEmpty() ? QStringLiteral("feskRootDirName") : QStringLiteral("templateRootDirName"))
                             .toString();
    return isFeskDirName(name) ? kindRoot(supportFolder, type) + QLatin1Char('/') + name : QString();
}

bool uninstallEntry(const QVariantMap &entry, const QString &supportFolder, QString *error)
{
    const QString type = entry.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("pac")) {
        const QString record = entry.value(QStringLiteral("path")).toString();
        const QString pacRoot = supportFolder + QStringLiteral("/pacs");
        // The record's path comes from the entry, so it has to lie directly in the pacs folder
        // before the items are touched; otherwise the pack is left as it is.
        if (QDir::cleanPath(QFileInfo(record).absolutePath()) != QDir::cleanPath(QFileInfo(pacRoot).absoluteFilePath())) {
            if (error)
                *error = QStringLiteral("%1 is not a pack record").arg(record);
            return false;
        }
        for (const QVariant &v : entry.value(QStringLiteral("items")).toList()) {
            const QVariantMap item = v.toMap();
            const QString itemType = item.value(QStringLiteral("type")).toString();
            qCInfo(lcExtensionLists).noquote() << "Uninstall Type:" << itemType << "Uninstall Path:"
                                               << item.value(QStringLiteral("path")).toString();
            // A failing item neither stops the loop nor reaches the caller: the answer for a pack
            // depends on removing its record alone. The items are a copy held by the entry, so
            // changes to the pack records made during removeItem don't disturb the loop.
            removeItem(supportFolder, itemType,
                       item.value(QStringLiteral("path")).toString(), nullptr);
        }
        return removeInsideRoot(pacRoot, QFileInfo(record).fileName());
    }
    const QString path = entryPath(entry, supportFolder);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("the entry names no folder");
        return false;
    }
    if (type.isEmpty()) {
        // A component's record goes even when its folder is gone.
        const QString id = entry.value(QStringLiteral("feskID")).toString();
        if (!id.isEmpty())
            FeskIndexStore(kindRoot(supportFolder, QString())).removeEntry(id);
    }
    return removeItem(supportFolder, type, path, error);
}

} // namespace zunds::extensionlists
