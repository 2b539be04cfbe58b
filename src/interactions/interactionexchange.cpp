/*
 * Turns interaction records into drag text, exchange file bytes and pasteboard payloads, and reads
 * each of them back. Outgoing records pass through withCatalogueCode() before they are encoded. On
 * the way in, readInteractionFile() and readInteractionPasteboardData() cap the size first, a
 * decoder with depth and value limits runs next, and checkedOutsideInteraction() then judges each
 * record. Failure comes back as an empty string or an empty optional, and no state is kept between
 * calls.
 */
#include "interactions/interactionexchange.h"

#include "interactions/interactionrecords.h"
#include "model/archive/keyedarchive.h"
#include "model/archive/plainplist.h"

#include <QCoreApplication>
#include <QFile>
#include <QMimeData>

namespace zunds {

namespace {

// A real interaction file is a few kilobytes; this leaves room for thousands of rules.
constexpr qint64 kMaxFileBytes = 4 * 1024 * 1024;
const QString kDragStart = QStringLiteral("<zundsapp-custom-interaction zunds-interaction-id=\"");
const QString kDragEnd = QStringLiteral("\"></zundsapp-custom-interaction>");

QString exchangeTr(const char *text)
{
    return QCoreApplication::translate("InteractionExchange", text);
}

archive::ClassPolicy interactionPolicy()
{
    archive::ClassPolicy policy;
    policy.strings = true;
    policy.numbers = true;
    policy.data = true;
    policy.dictionaries = true;
    policy.arrays = true;
    policy.attributedStrings = true;
    return policy;
}

archive::DecodeLimits interactionLimits()
{
    archive::DecodeLimits limits;
    // A record, its rule list, a rule and its values.
    limits.maxDepth = 8;
    limits.maxInlineValues = 400000;
    limits.maxExpandedValues = 400000;
    return limits;
}

} // namespace

QString interactionDragText(const QString &interactionID)
{
    if (!isInteractionID(interactionID))
        return QString();
    return kDragStart + interactionID + kDragEnd;
}

QString interactionIDFromDragText(const QString &text)
{
    // The markers may stand anywhere in the text, so whatever surrounds them is ignored. The end
    // marker is looked for only after the start marker.
    const qsizetype start = text.indexOf(kDragStart);
    if (start < 0)
        return QString();
    const qsizetype from = start + kDragStart.size();
    const qsizetype end = text.indexOf(kDragEnd, from);
    if (end < 0)
        return QString();
    const QString id = text.mid(from, end - from);
    return isInteractionID(id) ? id : QString();
}

QByteArray interactionFileData(const archive::Value &record)
{
    return archive::encodeKeyedArchive(withCatalogueCode(record));
}

std::optional<archive::Value> readInteractionFileData(const QByteArray &bytes, QString *error)
{
    // The decoder's own reason lands here and goes no further; the user gets one general message
    // for every decoding failure.
    QString why;
    const std::optional<archive::Value> root =
        archive::decodeKeyedArchive(bytes, interactionPolicy(), &why, interactionLimits());
    if (!root) {
        if (error)
            *error = exchangeTr("The file is not a Zunds custom interaction, or it is damaged.");
        return std::nullopt;
    }
    return checkedOutsideInteraction(*root, error);
}

std::optional<archive::Value> readInteractionFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = exchangeTr("The file could not be read.");
        return std::nullopt;
    }
    if (file.size() > kMaxFileBytes) {
        if (error)
            *error = exchangeTr("The file is too large to be a Zunds custom interaction.");
        return std::nullopt;
    }
    // The read has its own bound, so a file that grows after the size check still brings in at
    // most one byte more than the limit.
    return readInteractionFileData(file.read(kMaxFileBytes + 1), error);
}

QList<archive::Value> interactionsToCopy(const archive::Value &interactions, int row)
{
    QList<archive::Value> out;
    const archive::Value &list = interactions.deref();
    if (!list.isArray() || row < 0 || row >= list.size())
        return out;
    const archive::Value copied = list.at(row).deref();
    out.append(copied);
    // The row itself counts as taken from the start, so an interaction that calls itself is not
    // added twice.
    QList<int> taken{row};
    const archive::Value *rules = copied.isDictionary() ? copied.find(QStringLiteral("rules")) : nullptr;
    if (!rules || !rules->deref().isArray())
        return out;
    for (const archive::Value &rule : rules->deref().items()) {
        if (recordText(rule, QStringLiteral("type")) != QLatin1String("custom-interaction"))
            continue;
        const QString called = recordText(rule, QStringLiteral("value"));
        if (called.isEmpty())
            continue;
        // The first record with the called name wins. The break sits outside the taken check, so a
        // second call to the same name stops at the same record instead of moving on to a later
        // namesake. With row 2 calling the record at 0 twice, the result is rows 2 and 0.
        for (int i = 0; i < list.size(); ++i)
            if (recordText(list.at(i), QStringLiteral("name")) == called) {
                if (!taken.contains(i)) {
                    taken.append(i);
                    out.append(list.at(i).deref());
                }
                break;
            }
    }
    return out;
}

QByteArray interactionPasteboardData(const QString &projectID, const QList<archive::Value> &items)
{
    QVariantList records;
    for (const archive::Value &item : items)
        records.append(withCatalogueCode(item).toVariant());
    return archive::writePlainPlist(QVariantMap{{QStringLiteral("project_ID"), projectID},
                                                {QStringLiteral("paste_interaction"), 1},
                                                {QStringLiteral("items"), records}});
}

std::optional<QList<archive::Value>> readInteractionPasteboardData(const QByteArray &bytes, QStringList *refused)
{
    // No more than an exchange file may hold.
    if (bytes.size() > kMaxFileBytes)
        return std::nullopt;
    archive::PlainPlistLimits limits;
    limits.maxDepth = 6;
    limits.maxValues = 400000;
    const std::optional<QVariant> root = archive::readPlainPlist(bytes, limits);
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap payload = root->toMap();
    // The first two keys need only be present; their values are not looked at. A missing "items"
    // gives an invalid variant, which fails the list test as well.
    if (!payload.contains(QStringLiteral("project_ID")) || !payload.contains(QStringLiteral("paste_interaction")) ||
        payload.value(QStringLiteral("items")).typeId() != QMetaType::QVariantList)
        return std::nullopt;
    // One refused record does not stop the others, so the result can be an empty list. That
    // differs from nullopt, which means the bytes were no payload at all.
    QList<archive::Value> out;
    for (const QVariant &item : payload.value(QStringLiteral("items")).toList()) {
        QString error;
        if (const std::optional<archive::Value> record = checkedOutsideInteraction(archive::Value::fromVariant(item), &error))
            out.append(*record);
        else if (refused)
            refused->append(error);
    }
    return out;
}

void writeInteractionMimeData(QMimeData &mime, const QByteArray &payload)
{
    mime.setData(QString::fromLatin1(kInteractionPasteboardType), payload);
}

} // namespace zunds
