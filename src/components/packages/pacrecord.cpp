/*
 * Keeps one keyed archive file per bundle, holding the bundle's metadata and an "items" list of
 * what it installed. The list changes by reading the record, editing it and writing it back, and
 * logPacAddon and checkForPacItemUninstall hold the path's mutex across those steps. readPacRecord
 * and writePacRecord take no lock themselves, so code that combines them must arrange its own. The
 * mutexes work between threads of this process, not between processes.
 */
#include "components/packages/pacrecord.h"

#include "components/packages/extensioninstaller.h"
#include "model/archive/keyedarchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QMutex>
#include <QSaveFile>

#include <memory>

namespace zunds {

Q_LOGGING_CATEGORY(lcPacRecords, "zunds.components.pacs")

namespace {

// Guards the table below, not the records, and is held just for the lookup. Entries are never
// removed, so a path keeps the same mutex for the life of the program.
QMutex g_locksGuard;
QHash<QString, std::shared_ptr<QMutex>> g_recordLocks;

std::shared_ptr<QMutex> pacRecordLock(const QString &path)
{
    QMutexLocker guard(&g_locksGuard);
    // The cleaned path is the key, so "pacs//a.data" and "pacs/a.data" share one lock.
    std::shared_ptr<QMutex> &lock = g_recordLocks[QDir::cleanPath(path)];
    if (!lock)
        lock = std::make_shared<QMutex>();
    return lock;
}

QString pacTrimmedBlanks(const QString &text)
{
    qsizetype start = 0, end = text.size();
    // The carriage return is included so that files with Windows line endings, split at the
    // newline, leave no stray character in a value.
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r'); };
    while (start < end && blank(text.at(start)))
        ++start;
    while (end > start && blank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

QVariantMap parsePacInfo(const QString &text)
{
    QVariantMap info;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Only the first colon divides a line: "Name: My: Pack" gives the key "name" and the value
        // "My: Pack". Lines without one are skipped, and a repeated key keeps its last value.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString key = pacTrimmedBlanks(line.left(colon)).toLower();
        // "items" is reserved for the list of installed things, so a bundle's text can't supply
        // it.
        if (!key.isEmpty() && key != QLatin1String("items"))
            info.insert(key, pacTrimmedBlanks(line.mid(colon + 1)));
    }
    return info;
}

QVariantMap getPacInfoMeta(const QString &path)
{
    QFile file(path);
    // An oversized or unreadable file gives the same empty map as a missing one, so a bundle
    // without metadata can still be installed.
    if (file.size() > 1024 * 1024 || !file.open(QIODevice::ReadOnly))
        return {};
    return parsePacInfo(QString::fromUtf8(file.readAll()));
}

std::optional<QVariantMap> readPacRecord(const QString &path, QString *error)
{
    QFile file(path);
    if (file.size() > 16 * 1024 * 1024 || !file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    archive::ClassPolicy policy;
    // Enables the kinds a record is built from: text values, the dictionary itself and its list.
    policy.strings = policy.dictionaries = policy.arrays = true;
    QString why;
    const std::optional<archive::Value> value = archive::decodeKeyedArchive(file.readAll(), policy, &why);
    const QVariant root = value ? value->toVariant() : QVariant();
    // An archive may decode well and still be refused here, for instance when its root is an
    // array.
    if (!value || root.typeId() != QMetaType::QVariantMap) {
        if (error)
            *error = why.isEmpty() ? QStringLiteral("not a dictionary") : why;
        return std::nullopt;
    }
    return root.toMap();
}

bool writePacRecord(const QString &path, const QVariantMap &record, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile replaces the old record only at commit(), so a failed write leaves the earlier one
    // intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(archive::encodeKeyedArchive(archive::Value::fromVariant(record))) < 0
        || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// A missing record is started with the item alone, but an unreadable one is left as it is, because
// writing would lose its contents.
bool logPacAddon(const QString &recordPath, const QString &itemPath, const QString &type)
{
    const std::shared_ptr<QMutex> lock = pacRecordLock(recordPath);
    QMutexLocker locked(lock.get());
    QVariantMap record;
    if (QFileInfo::exists(recordPath)) {
        QString error;
        const std::optional<QVariantMap> read = readPacRecord(recordPath, &error);
        if (!read) {
            qCWarning(lcPacRecords).noquote() << "Read Error" << error;
            return false;
        }
        record = *read;
    }
    QVariantList items = record.value(QStringLiteral("items")).toList();
    const QVariantMap item{{QStringLiteral("path"), itemPath}, {QStringLiteral("type"), type}};
    // Path and type are compared together, so logging the same pair twice still counts as success
    // without a second entry.
    if (items.contains(item))
        return true;
    items << item;
    record.insert(QStringLiteral("items"), items);
    return writePacRecord(recordPath, record);
}

// Goes through all records in the folder, since several bundles may list the same item. A record
// that loses its last item stays, with its metadata and an empty list. The answer is true when at
// least one record was rewritten.
bool checkForPacItemUninstall(const QString &pacRoot, const QString &itemPath)
{
    bool written = false;
    const QStringList records = QDir(pacRoot).entryList({QStringLiteral("*.data")}, QDir::Files | QDir::NoSymLinks);
    for (const QString &name : records) {
        const QString path = pacRoot + QLatin1Char('/') + name;
        const std::shared_ptr<QMutex> lock = pacRecordLock(path);
        QMutexLocker locked(lock.get());
        QString error;
        std::optional<QVariantMap> record = readPacRecord(path, &error);
        if (!record) {
            qCWarning(lcPacRecords).noquote() << "Read Error" << error;
            continue;
        }
        QVariantList items = record->value(QStringLiteral("items")).toList();
        const qsizetype before = items.size();
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [&itemPath](const QVariant &item) {
                                       return QDir::cleanPath(item.toMap().value(QStringLiteral("path")).toString())
                                              == QDir::cleanPath(itemPath);
                                   }),
                    items.end());
        // Nothing matched, so the file is not rewritten.
        if (items.size() == before)
            continue;
        record->insert(QStringLiteral("items"), items);
        // The |= operator does not short-circuit, so later records are written even after one has
        // succeeded.
        written |= writePacRecord(path, *record);
    }
    return written;
}

// The result names the record file, so two bundles with the same base name share one record, and
// installing the second resets it. The installer treats an empty result as a refusal.
QString pacRecordName(const QString &bundleFileName)
{
    return extensionBaseName(bundleFileName);
}

} // namespace zunds
