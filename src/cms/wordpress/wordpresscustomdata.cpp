/*
 * Edits the lists of custom post types, custom fields and customizer items, and carries records
 * between projects as a clipboard payload. The editing functions follow one path: they take the
 * list from Host, check and change their own copy, hand the whole list back through setList and
 * then call markUnsaved; a refused edit returns before either call. The list, setList and
 * markUnsaved members must be filled in, as calling an empty std::function throws, while
 * sendScript may stay empty. Copying goes through copyPayload, pasting through readPayload and
 * then pasteRecords.
 */
#include "cms/wordpress/wordpresscustomdata.h"

#include "cms/wordpress/wordpresstransforms.h"
#include "model/archive/plainplist.h"
#include "model/text/jsliteral.h"

#include <QHash>

namespace zunds::wordpressdata {

namespace {

const QStringList &postSwitches()
{
    static const QStringList keys = {QStringLiteral("public"),       QStringLiteral("exclude_from_search"),
                                     QStringLiteral("guttenburg_editor"), QStringLiteral("show_in_menu"),
                                     QStringLiteral("has_archive"),  QStringLiteral("hierarchical")};
    return keys;
}

// Builds the canvas call that follows a rename. Post type names are lowercased on both sides, as
// removeRecord does too, while the other kinds keep their case. The two-argument arg() fills both
// places in one pass, so a percent sequence in the old name is not taken for a marker.
QString renameScript(int mode, const QString &oldName, const QString &newName)
{
    switch (mode) {
    case CustomPosts:
        return QStringLiteral("updateWordpressCustomPostDataFeed(%1,%2)")
            .arg(jsLiteral(oldName.toLower()), jsLiteral(newName.toLower()));
    case CustomFields:
        return QStringLiteral("updateWordpressCustomFieldDataFeed(%1,%2)").arg(jsLiteral(oldName), jsLiteral(newName));
    default:
        return QStringLiteral("updateWordpressCustomizerDataFeed(%1,%2)").arg(jsLiteral(oldName), jsLiteral(newName));
    }
}

} // namespace

QVariantMap newRecord(int mode)
{
    switch (mode) {
    case CustomPosts:
        return {{"name", "Apple"},
                {"name-multi", "Apples"},
                {"desc", "My apple custom post type."},
                {"icon", "dashicons-heart"},
                {"position", "2"},
                {"public", "true"},
                {"exclude_from_search", "false"},
                {"guttenburg_editor", "true"},
                {"show_in_menu", "true"},
                {"has_archive", "true"},
                {"hierarchical", "false"}};
    case CustomFields:
        return {{"name", "Custom Field Item"}};
    default:
        return {{"name", "Customizer Item"}, {"type", "input"}, {"default-value", "Hello World"}};
    }
}

QString cleanValue(const QString &text)
{
    return checkWordpressCustomField(text);
}

QVariantMap cleanRecord(int mode, const QVariantMap &record)
{
    QVariantMap out;
    const QVariantMap base = newRecord(mode);
    // Walking the default record instead of the given one fixes the set of keys: unknown keys are
    // dropped and missing ones get the default value.
    for (auto it = base.cbegin(); it != base.cend(); ++it) {
        const QVariant v = record.value(it.key(), it.value());
        QString value = cleanValue(v.metaType().id() == QMetaType::Bool ? (v.toBool() ? QStringLiteral("true")
                                                                                     : QStringLiteral("false"))
                                                                       : v.toString());
        // Only the exact texts "true" and "1" switch on; "yes" or "TRUE" becomes "false".
        if (mode == CustomPosts && postSwitches().contains(it.key()))
            value = value == QLatin1String("true") || value == QLatin1String("1") ? QStringLiteral("true")
                                                                                   : QStringLiteral("false");
        // The position is held to 0 to 1000: "5000" becomes "1000", "-3" becomes "0", and text
        // that is no whole number falls back to the default "2".
        if (mode == CustomPosts && it.key() == QLatin1String("position")) {
            bool ok = false;
            const int n = value.toInt(&ok);
            value = ok ? QString::number(qBound(0, n, 1000)) : it.value().toString();
        }
        out.insert(it.key(), value);
    }
    return out;
}

bool nameTaken(const QVariantList &records, const QString &name)
{
    const QString wanted = name.toLower();
    for (const QVariant &r : records)
        if (r.toMap().value(QStringLiteral("name")).toString().toLower() == wanted)
            return true;
    return false;
}

bool addRecord(Host &host, int mode)
{
    QVariantList list = host.list(mode);
    const QVariantMap record = newRecord(mode);
    // Whole records are compared, so an untouched new record blocks a second one; once one of its
    // values has changed, another can be added.
    if (list.contains(record))
        return false;
    list.prepend(record);
    host.setList(mode, list);
    host.markUnsaved();
    return true;
}

bool setValue(Host &host, int mode, int row, const QString &key, const QString &value)
{
    QVariantList list = host.list(mode);
    if (row < 0 || row >= list.size() || key.isEmpty())
        return false;
    const QString clean = cleanValue(value);
    if (clean.isEmpty())
        return false;
    QVariantMap record = list.at(row).toMap();
    // Read before the insert below overwrites it, since the rename script needs the former name
    // too.
    const QString old = record.value(key).toString();
    // The search covers the edited row as well, so a rename that changes only the letter case
    // writes nothing.
    if (key == QLatin1String("name") && nameTaken(list, clean))
        return false;
    record.insert(key, clean);
    list[row] = record;
    host.setList(mode, list);
    if (key == QLatin1String("name") && host.sendScript)
        host.sendScript(renameScript(mode, old, clean));
    host.markUnsaved();
    return true;
}

bool removeRecord(Host &host, int mode, int row)
{
    QVariantList list = host.list(mode);
    if (row < 0 || row >= list.size())
        return false;
    // Taken before removeAt, after which this row holds another record or none.
    const QString name = list.at(row).toMap().value(QStringLiteral("name")).toString();
    if (mode == CustomPosts && host.sendScript)
        host.sendScript(QStringLiteral("removeWordpressCustomPostLoops(%1)").arg(jsLiteral(name.toLower())));
    list.removeAt(row);
    host.setList(mode, list);
    host.markUnsaved();
    return true;
}

int moveRecord(Host &host, int mode, int from, int to)
{
    QVariantList list = host.list(mode);
    if (from < 0 || from >= list.size() || to < 0 || to > list.size())
        return -1;
    // Taking the record out shifts the later rows up by one, so a downward move ends one row
    // earlier: from 0 to 3 ends at 2. A `to` equal to the list's size drops after the last row,
    // and a `to` of from or from + 1 changes nothing.
    const int target = from < to ? to - 1 : to;
    if (target == from)
        return from;
    list.move(from, target);
    host.setList(mode, list);
    host.markUnsaved();
    return target;
}

QSize editFormSize(const QString &language, int mode)
{
    static const QHash<QString, int> widths = {{QStringLiteral("es"), 365}, {QStringLiteral("fr"), 365},
                                               {QStringLiteral("nl"), 340}, {QStringLiteral("pt"), 350},
                                               {QStringLiteral("it"), 385}, {QStringLiteral("ja"), 340}};
    const int height = mode == CustomPosts ? 430 : mode == CustomFields ? 54 : 128;
    return QSize(widths.value(language, 321), height);
}

QByteArray copyPayload(const QString &projectID, int mode, const QVariantList &records, const QList<int> &rows)
{
    QVariantList items;
    // Rows outside the list are skipped and the others keep the order of `rows`; if none is left,
    // the result is empty bytes.
    for (int row : rows)
        if (row >= 0 && row < records.size())
            items << records.at(row);
    if (items.isEmpty())
        return {};
    QVariantMap payload;
    payload.insert(QStringLiteral("project_ID"), projectID);
    payload.insert(QStringLiteral("paste_wp_data"), 1);
    payload.insert(QStringLiteral("dataMode"), mode);
    payload.insert(QStringLiteral("items"), items);
    return archive::writePlainPlist(payload);
}

std::optional<Pasted> readPayload(const QByteArray &bytes, const QString &projectID, bool *sameProject)
{
    if (sameProject)
        *sameProject = false;
    archive::PlainPlistLimits limits;
    limits.maxDepth = 4;
    limits.maxValues = 20000;
    const std::optional<QVariant> root = archive::readPlainPlist(bytes, limits);
    if (!root || root->metaType().id() != QMetaType::QVariantMap)
        return std::nullopt;
    const QVariantMap payload = root->toMap();
    if (!payload.contains(QStringLiteral("project_ID")) || !payload.contains(QStringLiteral("paste_wp_data")))
        return std::nullopt;
    // A payload from this project and an unusable one both give nullopt; only sameProject tells
    // the caller which it was.
    if (payload.value(QStringLiteral("project_ID")).toString() == projectID) {
        if (sameProject)
            *sameProject = true;
        return std::nullopt;
    }
    Pasted pasted;
    pasted.mode = payload.value(QStringLiteral("dataMode")).toInt();
    if (pasted.mode < CustomPosts || pasted.mode > CustomizerItems)
        return std::nullopt;
    // Records from outside are cleaned as typed ones are.
    for (const QVariant &item : payload.value(QStringLiteral("items")).toList()) {
        if (item.metaType().id() != QMetaType::QVariantMap)
            continue;
        // A missing name takes the default, so the name is empty here only when the given one
        // cleans to nothing; such a record is left out.
        const QVariantMap record = cleanRecord(pasted.mode, item.toMap());
        if (!record.value(QStringLiteral("name")).toString().isEmpty())
            pasted.records << record;
    }
    return pasted;
}

int pasteRecords(Host &host, const Pasted &pasted)
{
    QVariantList list = host.list(pasted.mode);
    int added = 0;
    for (const QVariant &record : pasted.records) {
        // The list grows during the loop, so a repeat within the pasted records is skipped too.
        if (list.contains(record))
            continue;
        list.prepend(record);
        ++added;
    }
    if (added) {
        host.setList(pasted.mode, list);
        host.markUnsaved();
    }
    return added;
}

} // namespace zunds::wordpressdata
