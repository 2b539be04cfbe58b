// The asset pasteboard payload as a binary property list.
#include "assets/clipboard/assetpayload.h"

#include "model/archive/bplistreader.h"
#include "model/archive/bplistwriter.h"

#include <QRegularExpression>

namespace zunds {

using archive::BinaryPlist;
using archive::BinaryPlistWriter;
using archive::Value;

namespace {

// Writes the plain values an embedded-asset record holds (strings, data,
// numbers, dates and the modDate dictionary); nesting stops at `depth`.
quint32 writeValue(BinaryPlistWriter &w, const Value &value, int depth)
{
    // The kind and the contents are both read from the dereferenced value, never from the argument
    // itself.
    const Value &v = value.deref();
    switch (v.kind()) {
    case archive::Kind::String:
        return w.addString(v.toString());
    case archive::Kind::Data:
        return w.addData(v.toData());
    case archive::Kind::Integer:
        return w.addInteger(v.toInteger());
    case archive::Kind::Real:
        return w.addReal(v.toReal());
    case archive::Kind::Bool:
        return w.addBool(v.toBool());
    case archive::Kind::Date:
        return w.addDate(v.toDate());
    // Keys and values are parallel lists, matched by position. With depth 0 the dictionary is
    // still written, but empty, which ends the recursion.
    case archive::Kind::Dictionary: {
        std::vector<quint32> keys, values;
        if (depth > 0)
            for (const auto &[key, item] : v.entries()) {
                keys.push_back(w.addString(key));
                values.push_back(writeValue(w, item, depth - 1));
            }
        return w.addDictionary(std::move(keys), std::move(values));
    }
    // A kind not handled above becomes an empty string, so its key still has a value and the two
    // lists keep the same length.
    default:
        return w.addString(QString());
    }
}

// Stores the reason if the caller gave a place for it. The callers here ignore the result and
// return their own empty optional.
bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

// An embedded-asset record: data, name, path as given; modDate kept when it
// is a dictionary of one date.
std::optional<Value> readEmbed(const BinaryPlist &p, quint64 obj, QString *error)
{
    if (p.type(obj) != BinaryPlist::Type::Dictionary) {
        fail(error, QStringLiteral("embed is not a dictionary"));
        return std::nullopt;
    }
    Value record = Value::dictionary(QStringLiteral("NSMutableDictionary"));
    // dictFind reports a missing key as an index that is not below objectCount, so each lookup is
    // compared with the count before the index is used.
    const quint64 data = p.dictFind(obj, "data");
    if (data < p.objectCount()) {
        // Type and length are checked before dataValue fetches the bytes. Exactly
        // kMaxPastedAssetBytes is still accepted.
        if (p.type(data) != BinaryPlist::Type::Data || p.count(data) > quint64(kMaxPastedAssetBytes)) {
            fail(error, QStringLiteral("embedded data is not data or too large"));
            return std::nullopt;
        }
        record.appendEntry(QStringLiteral("data"), Value::data(p.dataValue(data)));
    }
    // Both fields are optional: a missing one is left out of the record, while one that is not
    // text refuses the record.
    for (const char *key : {"name", "path"}) {
        const quint64 field = p.dictFind(obj, key);
        if (field >= p.objectCount())
            continue;
        if (!p.isString(field)) {
            fail(error, QStringLiteral("embedded %1 is not text").arg(QLatin1String(key)));
            return std::nullopt;
        }
        record.appendEntry(QLatin1String(key), Value::string(p.stringValue(field)));
    }
    // The date is treated more leniently than the fields above. A modDate that is not a dictionary
    // is left out, and one without a proper date inside is kept as an empty dictionary; neither
    // refuses the record.
    const quint64 modDate = p.dictFind(obj, "modDate");
    if (modDate < p.objectCount() && p.type(modDate) == BinaryPlist::Type::Dictionary) {
        Value date = Value::dictionary();
        const quint64 when = p.dictFind(modDate, "NSFileModificationDate");
        // A binary property list stores a date as a floating-point number of seconds, hence
        // realValue.
        if (when < p.objectCount() && p.type(when) == BinaryPlist::Type::Date)
            date.appendEntry(QStringLiteral("NSFileModificationDate"), Value::date(p.realValue(when)));
        record.appendEntry(QStringLiteral("modDate"), date);
    }
    return record;
}

} // namespace

bool isProjectIdentifier(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9]{8}$"));
    return pattern.match(text).hasMatch();
}

// Each add call returns the number by which a container refers to that object, so the parts are
// added before the dictionary or array that holds them, and the top dictionary comes last.
QByteArray encodeAssetPayload(const AssetPayload &payload)
{
    BinaryPlistWriter w;
    std::vector<quint32> items;
    for (const AssetPayloadItem &item : payload.items) {
        std::vector<quint32> keys{w.addString(QStringLiteral("path"))}, values{w.addString(item.path)};
        if (item.embed) {
            keys.push_back(w.addString(QStringLiteral("embed")));
            // Depth 2 covers the record and one dictionary inside it: the record is written at 2,
            // its modDate at 1, and a dictionary within modDate at 0, which comes out empty.
            values.push_back(writeValue(w, *item.embed, 2));
        }
        items.push_back(w.addDictionary(std::move(keys), std::move(values)));
    }
    const quint32 top = w.addDictionary(
        {w.addString(QStringLiteral("project_ID")), w.addString(QStringLiteral("paste_assets")),
         w.addString(QStringLiteral("items"))},
        {w.addString(payload.projectID), w.addInteger(1), w.addArray(std::move(items))});
    return w.finish(top);
}

// Checks from the outside in: the list parses, the top is a dictionary, the identifier passes,
// then each item. The payload is local until the end, so a failure at any item discards the items
// already read.
std::optional<AssetPayload> decodeAssetPayload(const QByteArray &bytes, QString *error)
{
    BinaryPlist p;
    QString why;
    if (!p.parse(bytes, &why)) {
        fail(error, why);
        return std::nullopt;
    }
    const quint64 top = p.topObject();
    if (p.type(top) != BinaryPlist::Type::Dictionary) {
        fail(error, QStringLiteral("not a dictionary"));
        return std::nullopt;
    }
    const quint64 id = p.dictFind(top, "project_ID");
    const quint64 marker = p.dictFind(top, "paste_assets");
    const quint64 items = p.dictFind(top, "items");
    // The paste_assets entry need only be present; its value is not read. The index tests come
    // first so that isString and stringValue get an index that exists.
    if (id >= p.objectCount() || marker >= p.objectCount() || !p.isString(id) ||
        !isProjectIdentifier(p.stringValue(id))) {
        fail(error, QStringLiteral("no valid project_ID"));
        return std::nullopt;
    }
    AssetPayload payload;
    payload.projectID = p.stringValue(id);
    // A payload without items is valid and yields the project identifier with an empty list.
    if (items >= p.objectCount())
        return payload;
    // The count is tested before the loop, so an oversized list costs no work: 10000 items pass,
    // 10001 are refused.
    if (p.type(items) != BinaryPlist::Type::Array || p.count(items) > quint64(kMaxPastedAssetItems)) {
        fail(error, QStringLiteral("items is not a list"));
        return std::nullopt;
    }
    for (quint64 i = 0; i < p.count(items); ++i) {
        const quint64 entry = p.arrayItem(items, i);
        if (p.type(entry) != BinaryPlist::Type::Dictionary) {
            fail(error, QStringLiteral("an item is not a dictionary"));
            return std::nullopt;
        }
        const quint64 path = p.dictFind(entry, "path");
        if (path >= p.objectCount() || !p.isString(path) || p.stringValue(path).isEmpty()) {
            fail(error, QStringLiteral("an item has no path"));
            return std::nullopt;
        }
        AssetPayloadItem item;
        item.path = p.stringValue(path);
        const quint64 embed = p.dictFind(entry, "embed");
        if (embed < p.objectCount()) {
            // readEmbed has already stored the reason when it returns nothing, so the error is
            // left as it is.
            item.embed = readEmbed(p, embed, error);
            if (!item.embed)
                return std::nullopt;
        }
        payload.items << item;
    }
    return payload;
}

QString cleanPastedFileName(const QString &name)
{
    // Both separators are cut whatever the platform, since the name may come from another system:
    // "a/b\c.png" gives "c.png". A name that ends in a separator gives an empty result.
    const QString last = name.section(QLatin1Char('/'), -1).section(QLatin1Char('\\'), -1);
    QString kept;
    for (const QChar c : last)
        if (c.category() != QChar::Other_Control && c != QChar(0))
            kept.append(c);
    // Spaces go before dots, so that " .x.png" becomes ".x.png" and then "x.png". A name made of
    // dots alone, such as "..", ends up empty, and callers must handle that.
    kept = kept.trimmed();
    while (kept.startsWith(QLatin1Char('.')))
        kept.remove(0, 1);
    return kept.left(120);
}

} // namespace zunds
