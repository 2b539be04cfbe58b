/*
 * Keeps a JSON description of the code-page selection in a hidden folder inside the code folder.
 * One entry point only fills in a missing file, the other replaces the whole content on every
 * call. Both make the folder first and write through the same atomic helper, so a tool reading at
 * that moment finds either the old text or the complete new one. The writer joins two lists by
 * node id: the ranges are indexed first, then the records are walked in their own order and each
 * looks up its range.
 */
#include "code/codepages/selectionfile.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QSaveFile>

Q_LOGGING_CATEGORY(lcSelectionFile, "zunds.code.selectionfile", QtInfoMsg)

namespace zunds {

namespace {

// Any key other than the two known ones, an empty one included, gives "unknown" with version 1, so
// readers find both members in every case.
QJsonObject framework(const QString &key)
{
    if (key == u"bootstrap4")
        return {{QStringLiteral("name"), QStringLiteral("bootstrap")}, {QStringLiteral("version"), 4}};
    if (key == u"bootstrap5")
        return {{QStringLiteral("name"), QStringLiteral("bootstrap")}, {QStringLiteral("version"), 5}};
    return {{QStringLiteral("name"), QStringLiteral("unknown")}, {QStringLiteral("version"), 1}};
}

// mkpath also succeeds when the folder is already there, which lets both entry points call this
// before each write.
bool makeFolder(const QString &codeFolder)
{
    const QString folder = QDir(codeFolder).filePath(QStringLiteral(".zunds"));
    if (QDir().mkpath(folder))
        return true;
    qCWarning(lcSelectionFile).noquote() << "Failed to create .zunds folder:" << folder;
    return false;
}

bool writeAtomically(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    // The data goes to a temporary file that commit moves over the target. After a short write
    // commit is not reached, the temporary file is dropped with `file`, and the earlier content
    // stays.
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

// Takes nothing but real strings: a number 5 gives an empty text, not "5", just as a missing key
// does.
QString selectionTextOf(const QVariantMap &map, const char *key)
{
    const QVariant v = map.value(QString::fromLatin1(key));
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

// Anything that is not a map, a missing key included, becomes an empty object, so the member keeps
// its type in the JSON.
QJsonObject objectOf(const QVariantMap &map, const char *key)
{
    const QVariant v = map.value(QString::fromLatin1(key));
    return v.typeId() == QMetaType::QVariantMap ? QJsonObject::fromVariantMap(v.toMap()) : QJsonObject();
}

// -1 stands for a missing value or one that cannot be read as a number; the text "12" still gives
// 12.
qint64 numberOf(const QVariantMap &map, const char *key)
{
    bool ok = false;
    const qint64 n = map.value(QString::fromLatin1(key)).toLongLong(&ok);
    return ok ? n : -1;
}

} // namespace

QString currentSelectionFilePath(const QString &codeFolder)
{
    return QDir(codeFolder).filePath(QStringLiteral(".zunds/current-selection.json"));
}

bool ensureCurrentSelectionFile(const QString &codeFolder, const QString &frameworkKey)
{
    // The empty path is turned away first because QDir reads it as the current directory, where
    // the folder would then be created.
    if (codeFolder.isEmpty() || !makeFolder(codeFolder))
        return false;
    const QString path = currentSelectionFilePath(codeFolder);
    // An existing file is left alone whatever it holds, so loading a page does not wipe the
    // selection written earlier.
    if (QFileInfo::exists(path))
        return true;
    const QJsonObject empty{{QStringLiteral("source"), QStringLiteral("Zunds")},
                            {QStringLiteral("version"), 1},
                            {QStringLiteral("framework"), framework(frameworkKey)},
                            {QStringLiteral("selectionType"), QStringLiteral("none")},
                            {QStringLiteral("selectionCount"), 0},
                            {QStringLiteral("selections"), QJsonArray()}};
    if (!writeAtomically(path, QJsonDocument(empty).toJson(QJsonDocument::Indented))) {
        qCWarning(lcSelectionFile) << "Failed to create current-selection.json";
        return false;
    }
    return true;
}

void writeCurrentSelectionFile(const QString &codeFolder, const QVariantList &records, const QVariantList &ranges,
                               const QString &frameworkKey)
{
    if (codeFolder.isEmpty() || !makeFolder(codeFolder))
        return;
    // When two ranges carry the same id, the later one replaces the earlier.
    QHash<QString, QVariantMap> rangeByID;
    for (const QVariant &r : ranges) {
        const QVariantMap range = r.toMap();
        // Presence of the key decides, not its value: a range whose "zundID" is there but empty is
        // skipped even if "zundsId" is filled. The records below try the two names in the opposite
        // order.
        QString id = selectionTextOf(range, "zundID");
        if (!range.contains(QStringLiteral("zundID")))
            id = selectionTextOf(range, "zundsId");
        if (!id.isEmpty())
            rangeByID.insert(id, range);
    }
    QJsonArray selections;
    for (const QVariant &r : records) {
        const QVariantMap record = r.toMap();
        QString id = selectionTextOf(record, "zundsId");
        if (!record.contains(QStringLiteral("zundsId")))
            id = selectionTextOf(record, "zundID");
        // A record without an id gets no entry, so the count written below can be lower than the
        // number of records passed in.
        if (id.isEmpty())
            continue;
        const QVariantMap range = rangeByID.value(id);
        // An id with no range gives -1 for both ends, and then -1 for the length as well. With
        // start 120 and end 155 the length is 35; an empty range, 120 to 120, also gets -1 rather
        // than 0.
        const qint64 start = range.isEmpty() ? -1 : numberOf(range, "start");
        const qint64 end = range.isEmpty() ? -1 : numberOf(range, "end");
        selections.append(QJsonObject{{QStringLiteral("zundsId"), id},
                                      {QStringLiteral("id"), selectionTextOf(record, "id")},
                                      {QStringLiteral("tag"), selectionTextOf(record, "tag")},
                                      {QStringLiteral("classes"), selectionTextOf(record, "classes")},
                                      {QStringLiteral("text"), selectionTextOf(record, "text")},
                                      {QStringLiteral("start"), start},
                                      {QStringLiteral("end"), end},
                                      {QStringLiteral("length"), end > start ? end - start : -1},
                                      {QStringLiteral("attributes"), objectOf(record, "attributes")},
                                      {QStringLiteral("path"), selectionTextOf(record, "path")},
                                      {QStringLiteral("margin"), objectOf(record, "margin")},
                                      {QStringLiteral("padding"), objectOf(record, "padding")},
                                      {QStringLiteral("size"), objectOf(record, "size")},
                                      {QStringLiteral("visibility"), objectOf(record, "visibility")}});
    }
    // Counted from the entries actually written, so that the count, the selection type and the
    // list agree with each other.
    const qsizetype count = selections.size();
    const QJsonObject file{{QStringLiteral("source"), QStringLiteral("Zunds")},
                           {QStringLiteral("version"), 7},
                           {QStringLiteral("framework"), framework(frameworkKey)},
                           {QStringLiteral("selectionType"),
                            count == 0 ? QStringLiteral("none")
                                       : count == 1 ? QStringLiteral("single") : QStringLiteral("multiple")},
                           {QStringLiteral("selectionCount"), count},
                           {QStringLiteral("selections"), selections}};
    if (!writeAtomically(currentSelectionFilePath(codeFolder), QJsonDocument(file).toJson(QJsonDocument::Indented)))
        qCWarning(lcSelectionFile) << "Failed to write current-selection.json";
}

} // namespace zunds
