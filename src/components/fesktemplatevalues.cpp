#include "components/fesktemplatevalues.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zunds {

namespace {

const QString kUniqueID = QStringLiteral("uniqueID");
const QString kItemArray = QStringLiteral("itemArray");

QString jsonText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble())
        return QString::number(v.toDouble(), 'g', 15);
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return {};
}

QVariantMap entryOf(const QString &uniqueID, const QVariantList &items)
{
    return {{kUniqueID, uniqueID}, {kItemArray, items}};
}

} // namespace

QStringList splitFeskTemplateValues(const QString &text)
{
    QStringList pieces;
    int depth = 0;
    bool inString = false, escaped = false;
    qsizetype start = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == QLatin1Char('\\'))
                escaped = true;
            else if (c == QLatin1Char('"'))
                inString = false;
            continue;
        }
        if (c == QLatin1Char('"') && depth > 0) {
            inString = true;
        } else if (c == QLatin1Char('{')) {
            if (depth++ == 0)
                start = i;
        } else if (c == QLatin1Char('}') && depth > 0) {
            if (--depth == 0) {
                pieces << text.mid(start, i - start + 1);
                start = -1;
            }
        }
    }
    // An object left open at the end is still a piece (that does not read).
    if (depth > 0 && start >= 0)
        pieces << text.mid(start);
    return pieces;
}

bool readFeskTemplatePiece(const QString &piece, FeskTemplatePiece *out)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(piece.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    const QJsonObject o = doc.object();
    const QString attr = jsonText(o.value(QStringLiteral("attr")));
    if (attr.isEmpty())
        return false;
    out->attr = attr;
    out->value = jsonText(o.value(QStringLiteral("value")));
    out->templateName = jsonText(o.value(QStringLiteral("template")));
    const QJsonValue force = o.value(QStringLiteral("force-newfile"));
    out->forceNewFile = force.isUndefined() || force.isNull() ? QVariant(QString()) : force.toVariant();
    return true;
}

QVariantMap feskTemplateItem(const QString &feskID, const QString &uniqueID, const FeskTemplatePiece &piece,
                             const QString &pageID)
{
    return {{QStringLiteral("customFeskID"), feskID}, {kUniqueID, uniqueID},
            {QStringLiteral("value"), piece.value},   {QStringLiteral("attr"), piece.attr},
            {QStringLiteral("template"), piece.templateName}, {QStringLiteral("pageID"), pageID},
            {QStringLiteral("force-newfile"), piece.forceNewFile}};
}

QString feskTemplateFormatError()
{
    return QStringLiteral(
        "Error: Zunds is not able to read the custom Fesk template json, please check formatting.");
}

namespace fesktemplates {

qsizetype entryIndex(const QVariantList &entries, const QString &uniqueID)
{
    for (qsizetype i = 0; i < entries.size(); ++i)
        if (entries.at(i).toMap().value(kUniqueID).toString() == uniqueID)
            return i;
    return -1;
}

void storeItem(QVariantList &entries, const QVariantMap &item)
{
    const QString uniqueID = item.value(kUniqueID).toString();
    const qsizetype at = entryIndex(entries, uniqueID);
    if (at < 0) {
        entries << entryOf(uniqueID, {item});
        return;
    }
    QVariantList items = entries.at(at).toMap().value(kItemArray).toList();
    const QString attr = item.value(QStringLiteral("attr")).toString();
    const QString templateName = item.value(QStringLiteral("template")).toString();
    bool sameAttr = false, replaced = false;
    for (QVariant &v : items) {
        const QVariantMap old = v.toMap();
        if (old.value(QStringLiteral("attr")).toString() != attr)
            continue;
        sameAttr = true;
        if (old.value(QStringLiteral("template")).toString() == templateName) {
            v = item;
            replaced = true;
        }
    }
    if (!sameAttr || !replaced)
        items << item;
    entries[at] = entryOf(uniqueID, items);
}

int addInitial(QVariantList &entries, const QString &feskID, const QString &uniqueID, const QString &pageID,
               const QString &templateValues)
{
    int unreadable = 0;
    for (const QString &piece : splitFeskTemplateValues(templateValues)) {
        FeskTemplatePiece read;
        if (!readFeskTemplatePiece(piece, &read)) {
            ++unreadable;
            continue;
        }
        storeItem(entries, feskTemplateItem(feskID, uniqueID, read, pageID));
    }
    return unreadable;
}

bool removeEntry(QVariantList &entries, const QString &uniqueID)
{
    const qsizetype at = entryIndex(entries, uniqueID);
    if (at < 0)
        return false;
    entries.removeAt(at);
    return true;
}

int removeAllForFesk(QVariantList &entries, const QString &feskID)
{
    const QString prefix = feskID + QLatin1Char('-');
    int removed = 0;
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const QString id = entries.at(i).toMap().value(kUniqueID).toString();
        if (!feskID.isEmpty() && id.startsWith(prefix) && id.size() > prefix.size()) {
            entries.removeAt(i);
            ++removed;
        }
    }
    return removed;
}

bool duplicate(QVariantList &entries, const QString &oldID, const QString &newID)
{
    const qsizetype at = entryIndex(entries, oldID);
    if (at < 0)
        return false;
    QVariantList copies;
    for (const QVariant &v : entries.at(at).toMap().value(kItemArray).toList()) {
        QVariantMap item = v.toMap();
        item.insert(kUniqueID, newID);
        copies << item;
    }
    entries << entryOf(newID, copies);
    return true;
}

bool move(QVariantList &entries, const QString &uniqueID, const QString &pageID)
{
    const qsizetype at = entryIndex(entries, uniqueID);
    if (at < 0)
        return false;
    QVariantList items = entries.at(at).toMap().value(kItemArray).toList();
    for (QVariant &v : items) {
        QVariantMap item = v.toMap();
        item.insert(QStringLiteral("pageID"), pageID);
        v = item;
    }
    entries[at] = entryOf(uniqueID, items);
    return true;
}

bool addNewerItems(QVariantList &entries, const QVariantMap &updateRecord, const QString &templateValues)
{
    const QString uniqueID = updateRecord.value(QStringLiteral("feskUID")).toString();
    const qsizetype at = entryIndex(entries, uniqueID);
    if (at < 0)
        return false;
    QVariantList items = entries.at(at).toMap().value(kItemArray).toList();
    QStringList present;
    for (const QVariant &v : items)
        present << v.toMap().value(QStringLiteral("attr")).toString();
    bool added = false;
    for (const QString &piece : splitFeskTemplateValues(templateValues)) {
        FeskTemplatePiece read;
        if (!readFeskTemplatePiece(piece, &read) || present.contains(read.attr))
            continue;
        present << read.attr;
        items << feskTemplateItem(updateRecord.value(QStringLiteral("feskID")).toString(), uniqueID, read,
                                  updateRecord.value(QStringLiteral("pageID")).toString());
        added = true;
    }
    entries[at] = entryOf(uniqueID, items);
    return added;
}

} // namespace fesktemplates

} // namespace zunds
