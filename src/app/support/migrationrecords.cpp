/*
 * Edits archived records once the add-on files are in place, because the records are checked
 * against files in the current folder. Each routine decodes an archive, changes one list in it and
 * writes back only what passed its checks. Package records and icon lists are handled on the
 * worker after the merge is committed; section libraries follow later, on the main thread, once
 * the preferences are copied. A failed read or write of one record skips that record instead of
 * stopping the rest.
 */
#include "app/support/migrationrecords.h"

#include "app/delegate/archivedlists.h"
#include "app/support/previousversion.h"
#include "model/archive/keyedarchive.h"
#include "platform/preferences.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <algorithm>

namespace zunds {

Q_LOGGING_CATEGORY(lcMigrationRecords, "zunds.migration")

namespace {

// A file that cannot be opened gives nothing silently, while one that opens but does not decode is
// logged with the decoder's error.
std::optional<archive::Value> readArchive(const QString &path, const archive::ClassPolicy &policy)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString error;
    auto root = archive::decodeKeyedArchive(file.readAll(), policy, &error);
    if (!root)
        qCInfo(lcMigrationRecords).noquote() << "Unreadable archive" << path << error;
    return root;
}

// QSaveFile writes to a temporary file and renames it on commit, so a failure at any of the three
// steps leaves the old archive intact.
bool writeArchive(const QString &path, const archive::Value &root)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(archive::encodeKeyedArchive(root)) >= 0 && file.commit();
}

// An added folder covers everything below it: the entry `pacs` matches `pacs/a.data`. The appended
// slash keeps an entry `pacs/a` from matching `pacs/ab.data`.
bool addedThisRun(const QStringList &added, const QString &relative)
{
    for (const QString &entry : added) {
        if (relative == entry || relative.startsWith(entry + QLatin1Char('/')))
            return true;
    }
    return false;
}

// Keeps a name taken from a stored list to a single path component, so that joining it to the icon
// folder names a direct child of that folder.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String("..") &&
           name != QLatin1String(".");
}

} // namespace

std::optional<int> migratePacRecords(const QString &currentRoot, const QStringList &added, const QString &oldName,
                                     const QString &currentName)
{
    const QString folder = currentRoot + QStringLiteral("/pacs");
    const QFileInfo info(folder);
    // Listing an unreadable folder would just give no names, which would look like a folder
    // without records, so access is tested first.
    if (!info.isDir() || !info.isReadable() || !info.isExecutable()) {
        qCWarning(lcMigrationRecords).noquote() << "Failed to read Pacs Folder:" << folder;
        return std::nullopt;
    }
    archive::ClassPolicy policy;
    policy.dictionaries = policy.arrays = policy.strings = true;
    int rewritten = 0;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    for (const QString &name : names) {
        if (!name.endsWith(QLatin1String(".data")) || !addedThisRun(added, QStringLiteral("pacs/") + name))
            continue;
        const QString path = folder + QLatin1Char('/') + name;
        auto root = readArchive(path, policy);
        if (!root || !root->isDictionary())
            continue;
        archive::Value items = archive::Value::array();
        // The list is rebuilt from scratch: an item lacking a path or type, or whose moved path
        // does not exist, is dropped, and a kept item carries only those two keys.
        for (const archive::Value &item : root->value(QStringLiteral("items")).items()) {
            const QString itemPath = item.value(QStringLiteral("path")).toString();
            const QString type = item.value(QStringLiteral("type")).toString();
            if (itemPath.isEmpty() || type.isEmpty())
                continue;
            const QString moved = rewriteSupportPath(itemPath, oldName, currentName);
            if (!QFileInfo::exists(moved))
                continue;
            items.append(archive::Value::dictionary(
                {{QStringLiteral("path"), archive::Value::string(moved)}, {QStringLiteral("type"), archive::Value::string(type)}}));
        }
        root->insert(QStringLiteral("items"), items);
        if (writeArchive(path, *root))
            ++rewritten;
    }
    return rewritten;
}

int migrateCoreZundLibrary(const QString &oldRoot, const QString &currentRoot, const QString &resourceRoot,
                           const QString &oldName, const QString &currentName)
{
    QStringList names = QDir(oldRoot + QStringLiteral("/core-zunds"))
                            .entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), collator);
    int changed = 0;
    for (const QString &name : std::as_const(names)) {
        const QString oldFile = oldRoot + QStringLiteral("/core-zunds/") + name + QStringLiteral("/data.znd");
        const auto oldData = readCustomZundData(oldFile);
        const QVariantList library = oldData ? oldData->value(QStringLiteral("library")).toList() : QVariantList();
        if (library.size() <= 1)
            continue;
        // Old and current folders sit side by side, so the rewritten path is
        // the same section of the current install.
        const QString target = rewriteSupportPath(oldFile, oldName, currentName);
        // Guards against writing outside the current install: if the old name does not occur in
        // the path, rewriting leaves it in the old folder, and if a parent folder also bears that
        // name, it is changed too.
        if (!target.startsWith(currentRoot + QLatin1Char('/')) || !QFileInfo::exists(target))
            continue;
        QFile current(target), shipped(resourceRoot + QStringLiteral("/zunds/") + name + QStringLiteral("/data.znd"));
        if (!current.open(QIODevice::ReadOnly) || !shipped.open(QIODevice::ReadOnly) ||
            current.readAll() != shipped.readAll())
            continue; // changed since start-up installed it: the current one stays
        auto root = readArchive(target, archive::ClassPolicy::customSection());
        if (!root || !root->isDictionary())
            continue;
        root->insert(QStringLiteral("library"), archive::Value::fromVariant(library));
        if (writeArchive(target, *root))
            ++changed;
    }
    return changed;
}

bool migrateIconLibrary(const QString &oldRoot, const QString &currentRoot)
{
    // Shared by both lists: entries flagged as core, already present or refused by `keep` are
    // passed over. Because `list` grows during the loop, an entry repeated in the old file is
    // added once.
    auto merge = [&](const QString &file, const QString &flag, auto &&keep) {
        const QString currentFile = currentRoot + QStringLiteral("/data/") + file;
        auto current = readArchivedArray(currentFile);
        if (!current && QFileInfo::exists(currentFile))
            return false; // never replace a list that could not be read
        QVariantList list = current.value_or(QVariantList());
        bool changed = false;
        for (const QVariant &entry : readArchivedArray(oldRoot + QStringLiteral("/data/") + file).value_or(QVariantList())) {
            const QVariantMap map = entry.toMap();
            if (prefFlagValue(map.value(flag)) || list.contains(entry) || !keep(map))
                continue;
            list.append(entry);
            changed = true;
        }
        return changed && writeArchivedArray(currentFile, list);
    };
    const bool icons = merge(QStringLiteral("icon-library.dat"), QStringLiteral("core-icon"), [&](const QVariantMap &icon) {
        const QString name = icon.value(QStringLiteral("icon-name")).toString();
        return isPlainName(name) && QFileInfo::exists(currentRoot + QStringLiteral("/icon-library/") + name);
    });
    // Evaluated into its own variable so that a changed icon list does not short-circuit the merge
    // of the sets.
    const bool sets = merge(QStringLiteral("icon-sets.dat"), QStringLiteral("core-set"), [](const QVariantMap &) { return true; });
    return icons || sets;
}

} // namespace zunds
