// The object clipboard's dictionary: built from the page's copy payload and
// the source project, written and read as a binary property list.
#include "canvas/clipboard/objectclipboard.h"

#include "assets/clipboard/assetpayload.h"
#include "classes/classcsstext.h"
#include "classes/classnames.h"
#include "classes/cssvalueops.h"
#include "model/archive/plainplist.h"
#include "model/text/escaping.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QHash>
#include <QSet>

// Builds, writes, reads and checks the dictionary that carries copied canvas objects between
// projects. createZundsObjPasteBoardData starts from the page's payload and adds the source
// project's records that the copied classes depend on, such as background images and colours.
// encodeObjectClipboard turns the result into bytes. On the way back decodeObjectClipboard limits
// size and depth, then hands the map to checkObjectClipboard, which tests every expected key.
// Builder, key list and check must agree on the keys, or a copy could not be pasted.
Q_LOGGING_CATEGORY(lcObjectClipboard, "zunds.canvas.clipboard")

namespace zunds {

namespace {

// This is 268,435,456 bytes. decodeObjectClipboard compares against it before parsing, so
// oversized data is turned away without being read.
constexpr qsizetype kObjClipMaxBytes = 256 * 1024 * 1024;
// Shared by the payload check and the property list reader.
constexpr int kObjClipMaxDepth = 24;
constexpr quint64 kObjClipMaxValues = 2'000'000;

// The empty suffix comes first, so a class's base records precede its states in the copied data.
// For ".btn" the names tried are ".btn", ".btn:hover", ".btn:active" and so on.
const QStringList &objClipStateSuffixes()
{
    static const QStringList suffixes = {QString(),
                                         QStringLiteral(":hover"),
                                         QStringLiteral(":active"),
                                         QStringLiteral(":focus"),
                                         QStringLiteral(":visited"),
                                         QStringLiteral(":checked"),
                                         QStringLiteral(":disabled"),
                                         QStringLiteral("::placeholder"),
                                         QStringLiteral(":focus-within"),
                                         QStringLiteral(":focus-visible")};
    return suffixes;
}

// Whether a value can be stored in a property list: no nulls anywhere.
bool objClipIsPlistValue(const QVariant &v, int depth = 0)
{
    // The outermost value has depth 0, so values at depth 24 still pass and depth 25 fails. This
    // also bounds the recursion.
    if (depth > kObjClipMaxDepth)
        return false;
    switch (v.typeId()) {
    case QMetaType::QVariantMap: {
        const QVariantMap map = v.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (!objClipIsPlistValue(it.value(), depth + 1))
                return false;
        return true;
    }
    case QMetaType::QVariantList:
        for (const QVariant &item : v.toList())
            if (!objClipIsPlistValue(item, depth + 1))
                return false;
        return true;
    // A string list needs no descent, as it can hold nothing but strings.
    case QMetaType::QStringList:
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::QByteArray:
    case QMetaType::QDateTime:
        return true;
    // Invalid variants and JSON nulls end here, as does any type not named above. One such value
    // deep inside makes the whole payload fail.
    default:
        return false;
    }
}

// Tests the stored type, not whether it could be converted: the number 5 is no string here. A
// missing key gives an invalid variant and fails too.
bool objClipIsString(const QVariant &v)
{
    return v.typeId() == QMetaType::QString;
}

// A list of dictionaries whose named fields, where given, are texts.
bool objClipDictList(const QVariant &v, const QStringList &required, const QStringList &optional = {})
{
    // An empty list passes, since no entry breaks the rule. A QStringList does not, even when
    // empty, because its type differs.
    if (v.typeId() != QMetaType::QVariantList)
        return false;
    for (const QVariant &item : v.toList()) {
        if (item.typeId() != QMetaType::QVariantMap)
            return false;
        const QVariantMap map = item.toMap();
        for (const QString &key : required)
            if (!objClipIsString(map.value(key)))
                return false;
        // An optional field may be absent, but if present it must be text, so readers need not
        // expect another type.
        for (const QString &key : optional)
            if (map.contains(key) && !objClipIsString(map.value(key)))
                return false;
    }
    return true;
}

// The outer test runs first and proves that each entry is a dictionary with a name. The second
// looks inside "data", and an entry without that key fails because a missing value is not a list.
bool objClipClassEntries(const QVariant &v)
{
    if (!objClipDictList(v, {QStringLiteral("name")}))
        return false;
    for (const QVariant &entry : v.toList())
        if (!objClipDictList(entry.toMap().value(QStringLiteral("data")),
                             {QStringLiteral("name"), QStringLiteral("rules"), QStringLiteral("breakpoint")}))
            return false;
    return true;
}

// Adds one path per record, an empty one where the record has none. Callers rely on this: an index
// found in the result is used directly on the original list.
QStringList objClipPaths(const QVariantList &list)
{
    QStringList paths;
    for (const QVariant &entry : list)
        paths << entry.toMap().value(QStringLiteral("path")).toString();
    return paths;
}

QString objClipTempOriginal(const QString &path, const ObjectClipboardSource &source)
{
    // The callback, when set, decides alone. Otherwise two parallel lists are used: the position
    // of the escaped path among the storage paths gives the original's position in
    // externalDrivePaths.
    if (source.tempAssetOriginalPath)
        return source.tempAssetOriginalPath(path);
    const int index = source.tempAssetStoragePaths.indexOf(safeEscapeString(path));
    // The two lists may differ in length, so the index is checked against the second as well.
    // Without a match the path comes back unchanged, which callers take to mean that it is no
    // temporary copy.
    if (index >= 0 && index < source.externalDrivePaths.size())
        return source.externalDrivePaths.at(index);
    return path;
}

// Compares whole values, so two records count as the same when their contents are equal, not just
// their IDs.
void objClipAppendUnique(QVariantList &list, const QVariant &value)
{
    if (!list.contains(value))
        list.append(value);
}

QVariantList objClipInteractions(const QStringList &ids, const ObjectClipboardSource &source)
{
    QVariantList added;
    if (ids.isEmpty())
        return added;
    // Both tables map to positions in source.interactions. If an ID or name occurs twice, the
    // later record replaces the earlier one.
    QHash<QString, int> byID, byName;
    for (int i = 0; i < source.interactions.size(); ++i) {
        const QVariantMap record = source.interactions.at(i).toMap();
        byID.insert(record.value(QStringLiteral("interaction-id")).toString(), i);
        byName.insert(record.value(QStringLiteral("name")).toString(), i);
    }
    QSet<QString> addedIDs;
    auto add = [&](int index) {
        if (index < 0 || index >= source.interactions.size())
            return;
        const QVariantMap record = source.interactions.at(index).toMap();
        const QString id = record.value(QStringLiteral("interaction-id")).toString();
        // A record without an ID is left out, and one already added is not repeated when several
        // interactions call it.
        if (id.isEmpty() || addedIDs.contains(id))
            return;
        addedIDs.insert(id);
        added.append(record);
    };
    // Suppose A calls B and B calls C. Asking for A gives A and B. Asking for A and B gives C as
    // well, since B's rules are scanned in its own turn even though B was already added.
    for (const QString &id : ids) {
        const int index = byID.value(id, -1);
        if (index < 0)
            continue;
        add(index);
        // Interactions this one calls by name come along; theirs do not.
        for (const QVariant &rule : source.interactions.at(index).toMap().value(QStringLiteral("rules")).toList()) {
            const QVariantMap r = rule.toMap();
            const QString value = r.value(QStringLiteral("value")).toString();
            if (r.value(QStringLiteral("type")).toString() == QLatin1String("custom-interaction") && !value.isEmpty())
                add(byName.value(value, -1));
        }
    }
    return added;
}

} // namespace

// checkObjectClipboard requires each of these and reports the first one missing in this order. A
// key added here must also be filled in createZundsObjPasteBoardData.
const QStringList &objectClipboardKeys()
{
    static const QStringList keys = {QStringLiteral("project_ID"), QStringLiteral("framework"),
                                     QStringLiteral("classes"),    QStringLiteral("asset_classes"),
                                     QStringLiteral("color_classes"), QStringLiteral("assets"),
                                     QStringLiteral("temp_assets"), QStringLiteral("colours"),
                                     QStringLiteral("interactions"), QStringLiteral("widgets"),
                                     QStringLiteral("items")};
    return keys;
}

QVariantMap gatherClipboardAssets(const QStringList &paths, const ObjectClipboardSource &source)
{
    QVariantList used, temp;
    if (!paths.isEmpty()) {
        // embedAssets chooses which list is searched first. The hosted lookup further down uses
        // assetRecords in either case.
        const QVariantList &list = source.embedAssets ? source.embeddedAssets : source.assetRecords;
        const QStringList listPaths = objClipPaths(list);
        QStringList hosted;
        for (const QString &p : paths) {
            QString original = objClipTempOriginal(p, source);
            // The path is tried as it stands first and unescaped only if that fails, so a record
            // whose path really contains escape characters is still found.
            if (!listPaths.contains(original))
                original = safeUnEscapeString(original);
            const int index = listPaths.indexOf(original);
            if (index >= 0) {
                // Two temporary copies of one original give a single record in "used" but two
                // pairs in "temp", one for each path the page may mention.
                objClipAppendUnique(used, list.at(index));
                if (p != original)
                    objClipAppendUnique(temp, QVariantMap{{QStringLiteral("temp"), p}, {QStringLiteral("original"), original}});
            } else if (p.startsWith(QLatin1String("http"))) {
                // Kept for a second lookup, because a web address may be missing from the embedded
                // list yet have a project record. Other paths without a record are dropped.
                hosted << p;
            }
        }
        const QStringList recordPaths = objClipPaths(source.assetRecords);
        for (const QString &p : std::as_const(hosted)) {
            const int index = recordPaths.indexOf(p);
            if (index >= 0)
                objClipAppendUnique(used, source.assetRecords.at(index));
        }
    }
    return {{QStringLiteral("used"), used}, {QStringLiteral("temp"), temp}};
}

std::optional<QVariantMap> createZundsObjPasteBoardData(const QVariantMap &payload, const ObjectClipboardSource &source)
{
    // Checks the payload as a whole before anything is built. The project's own records are not
    // covered by this test.
    if (!objClipIsPlistValue(payload)) {
        qCWarning(lcObjectClipboard) << "Invalid property list contents.";
        return std::nullopt;
    }
    // Without a project ID the result would fail checkObjectClipboard on reading, so none is
    // produced.
    if (source.projectID.isEmpty())
        return std::nullopt;
    // Both lists begin with what the page named and grow in the class loop below. The asset and
    // colour lookups must therefore come after that loop.
    QStringList assets = payload.value(QStringLiteral("assets")).toStringList();
    QStringList colourIDs = payload.value(QStringLiteral("colours")).toStringList();

    // The project's records by name, in project order.
    QHash<QString, QList<QVariantMap>> recordsByName;
    // One name can have several records, for example one per breakpoint, so each name holds a
    // list.
    for (const QVariant &item : source.classRecords) {
        const QVariantMap record = item.toMap();
        recordsByName[record.value(QStringLiteral("name")).toString()].append(record);
    }
    QVariantList classes, assetClasses, colorClasses;
    for (const QString &name : payload.value(QStringLiteral("classes")).toStringList()) {
        const QString dotted = checkIfClassNeedsDot(name);
        QVariantList data;
        for (const QString &suffix : objClipStateSuffixes()) {
            const QString recordName = dotted + suffix;
            for (const QVariantMap &record : recordsByName.value(recordName)) {
                // An identical record is copied once, and its images and colours are not collected
                // again.
                if (data.contains(record))
                    continue;
                data.append(record);
                const QString rules = record.value(QStringLiteral("rules")).toString();
                if (rules.contains(QLatin1String("background-image:"))) {
                    QString value =
                        cleanCSSBackgroundValue(getClassRuleValueFromClass(rules, QStringLiteral("background-image:")).trimmed())
                            .trimmed();
                    // Removes one pair of matching quotes: 'img/a.png' has 11 characters, and
                    // mid(1, 9) leaves img/a.png. The size test keeps a lone quote from counting
                    // as both ends.
                    if (value.size() >= 2 && (value.front() == QLatin1Char('\'') || value.front() == QLatin1Char('"')) &&
                        value.back() == value.front())
                        value = value.mid(1, value.size() - 2);
                    const QString path = safeUnEscapeString(value);
                    if (!path.isEmpty() && !assets.contains(path)) {
                        assets.append(path);
                        QVariantMap entry{{QStringLiteral("class"), recordName}, {QStringLiteral("path"), path}};
                        const QString escaped = safeEscapeString(path);
                        // pathEsc is stored only when escaping changes the path, which is why the
                        // check on reading treats it as optional.
                        if (escaped != path)
                            entry.insert(QStringLiteral("pathEsc"), escaped);
                        assetClasses.append(entry);
                    }
                }
                // Limits a colour to one pair per record. If .btn uses colour 3 twice and
                // .btn:hover uses it once, color_classes gets two pairs while colourIDs gets the
                // ID once.
                QSet<QString> inRecord;
                for (const QString &id : getAllColourVarNumberOnly(rules, true)) {
                    if (inRecord.contains(id))
                        continue;
                    inRecord.insert(id);
                    if (!colourIDs.contains(id))
                        colourIDs.append(id);
                    colorClasses.append(QVariantMap{{QStringLiteral("class"), recordName}, {QStringLiteral("id"), id}});
                }
            }
        }
        // A class without any record in the project leaves no entry. A name listed twice in the
        // payload builds an equal entry the second time, and that one is not added.
        const QVariantMap entry{{QStringLiteral("name"), dotted}, {QStringLiteral("data"), data}};
        if (!data.isEmpty())
            objClipAppendUnique(classes, entry);
    }

    const QVariantMap gathered = gatherClipboardAssets(assets, source);

    // Swatches follow the order of colourIDs: those the page named, then those found in class
    // rules. The first swatch with a matching ID is taken, and an ID without one is skipped.
    QVariantList colours;
    for (const QString &id : std::as_const(colourIDs))
        for (const QVariant &swatch : source.swatches)
            if (swatch.toMap().value(QStringLiteral("swatchID")).toString() == id) {
                objClipAppendUnique(colours, swatch);
                break;
            }

    // Works like the colours, but the IDs come from the payload alone, as the class loop collects
    // no widgets.
    QVariantList widgets;
    for (const QString &id : payload.value(QStringLiteral("widgets")).toStringList())
        for (const QVariant &widget : source.widgets)
            if (widget.toMap().value(QStringLiteral("id")).toString() == id) {
                objClipAppendUnique(widgets, widget);
                break;
            }

    // Each item arrives as JSON text. Malformed text gives a null document and an array is no
    // object, so both are skipped and the other items are still copied.
    QVariantList items;
    for (const QString &text : payload.value(QStringLiteral("items")).toStringList()) {
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        if (doc.isObject())
            items.append(doc.object().toVariantMap());
    }

    // Each key is written even when its list is empty, because a missing key makes the whole
    // dictionary fail on reading. A payload without a framework yields an empty text, which
    // passes.
    return QVariantMap{
        {QStringLiteral("project_ID"), source.projectID},
        {QStringLiteral("framework"), payload.value(QStringLiteral("framework")).toString()},
        {QStringLiteral("classes"), classes},
        {QStringLiteral("asset_classes"), assetClasses},
        {QStringLiteral("color_classes"), colorClasses},
        {QStringLiteral("assets"), gathered.value(QStringLiteral("used"))},
        {QStringLiteral("temp_assets"), gathered.value(QStringLiteral("temp"))},
        {QStringLiteral("colours"), colours},
        {QStringLiteral("interactions"),
         objClipInteractions(payload.value(QStringLiteral("interactions")).toStringList(), source)},
        {QStringLiteral("widgets"), widgets},
        {QStringLiteral("items"), items},
    };
}

// Nulls can still occur at this point, since createZundsObjPasteBoardData tested the payload but
// not the records it copied from the project.
QByteArray encodeObjectClipboard(const QVariantMap &dictionary)
{
    // Values a property list cannot hold (nulls from a project record) are written as empty text.
    return archive::writePlainPlist(dictionary);
}

// The reason pointer may be null. It is written only on failure, so callers should look at the
// returned optional and not at the text to learn whether reading worked.
std::optional<QVariantMap> decodeObjectClipboard(const QByteArray &bytes, QString *reason)
{
    auto fail = [reason](const QString &why) -> std::optional<QVariantMap> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    // Exactly the maximum size is still accepted.
    if (bytes.isEmpty() || bytes.size() > kObjClipMaxBytes)
        return fail(QStringLiteral("empty or too large"));
    QString error;
    const std::optional<QVariant> root =
        archive::readPlainPlist(bytes, {kObjClipMaxDepth, kObjClipMaxValues, true}, &error);
    // The reader's own message is preferred when it gives one. The next test covers a failure
    // without a message and a root that is not a dictionary.
    if (!root && !error.isEmpty())
        return fail(error);
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return fail(QStringLiteral("not a dictionary of plain values"));
    return checkObjectClipboard(root->toMap(), reason);
}

std::optional<QVariantMap> checkObjectClipboard(const QVariantMap &d, QString *reason)
{
    auto fail = [reason](const QString &why) -> std::optional<QVariantMap> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    // Presence is tested for the whole key list first, so a missing key is reported by name rather
    // than as a wrong kind of value.
    for (const QString &key : objectClipboardKeys())
        if (!d.contains(key))
            return fail(QStringLiteral("%1 is missing").arg(key));
    const QVariant id = d.value(QStringLiteral("project_ID"));
    // The type is tested before the text, so a number that could be converted to a string is
    // refused.
    if (!objClipIsString(id) || !isProjectIdentifier(id.toString()))
        return fail(QStringLiteral("project_ID is not a project identifier"));
    if (!objClipIsString(d.value(QStringLiteral("framework"))))
        return fail(QStringLiteral("framework is not text"));
    const QString c = QStringLiteral("class"), p = QStringLiteral("path");
    // The chain stops at the first list that fails, and they all share one reason. Interactions
    // and widgets have no required fields, so there it is enough that each entry is a dictionary.
    const bool ok =
        objClipClassEntries(d.value(QStringLiteral("classes"))) &&
        objClipDictList(d.value(QStringLiteral("asset_classes")), {c, p}, {QStringLiteral("pathEsc")}) &&
        objClipDictList(d.value(QStringLiteral("color_classes")), {c, QStringLiteral("id")}) &&
        objClipDictList(d.value(QStringLiteral("assets")), {p}, {QStringLiteral("name"), QStringLiteral("id")}) &&
        objClipDictList(d.value(QStringLiteral("temp_assets")), {QStringLiteral("temp"), QStringLiteral("original")}) &&
        objClipDictList(d.value(QStringLiteral("colours")), {QStringLiteral("swatchID")}) &&
        objClipDictList(d.value(QStringLiteral("interactions")), {}) &&
        objClipDictList(d.value(QStringLiteral("widgets")), {}) &&
        objClipDictList(d.value(QStringLiteral("items")), {QStringLiteral("html")});
    if (!ok)
        return fail(QStringLiteral("a key holds the wrong kind of value"));
    // The map is returned unchanged, including any keys beyond the expected ones.
    return d;
}

// None or one item gives the single name, two or more the multi name. A dictionary without "items"
// counts as having none.
QString objectClipboardKind(const QVariantMap &dictionary)
{
    return dictionary.value(QStringLiteral("items")).toList().size() < 2 ? QStringLiteral("Zunds Element")
                                                                         : QStringLiteral("Zunds Multi Element");
}

} // namespace zunds
