// Pasting objects copied in another project: swatches, assets, classes,
// interactions and code widgets go to their owners first, then the page
// gets the markup with the names and paths that changed on the way.
#include "canvas/clipboard/objectpastemerge.h"

#include "canvas/clipboard/objectclipboard.h"
#include "classes/classnames.h"
#include "model/jsonlinks.h"
#include "model/text/escaping.h"
#include "model/text/jsliteral.h"

#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>

Q_DECLARE_LOGGING_CATEGORY(lcObjectClipboard)

namespace zunds {

namespace {

// The page call takes each list as one text argument, with this marker between the pieces. The
// pieces are joined as they are, so none of them may contain the marker themselves.
const QString kPasteJoin = QStringLiteral("-|***,***|-");

// Copies the text between matches and writes each mapped id into a new string. Text already
// written is not searched again, so the result does not depend on the order of the map. Ids
// without an entry are copied as found, spacing included.
QString mergeSwatchRemap(const QString &rules, const QHash<QString, QString> &map)
{
    if (map.isEmpty())
        return rules;
    // The lookahead demands a space, comma or closing bracket after the digits but does not
    // consume it, so a fallback value survives: with 12 -> 40, `var( --swatch-var-12, red)`
    // becomes `var(--swatch-var-40, red)`. It also stops id 1 from matching inside 12.
    static const QRegularExpression token(QStringLiteral("var\\(\\s*--swatch-var-(-?\\d+)(?=[\\s,)])"));
    QString out;
    qsizetype last = 0;
    for (auto it = token.globalMatch(rules); it.hasNext();) {
        const auto m = it.next();
        out += rules.mid(last, m.capturedStart() - last);
        const QString id = m.captured(1);
        out += map.contains(id) ? QStringLiteral("var(--swatch-var-%1").arg(map.value(id)) : m.captured();
        last = m.capturedEnd();
    }
    // Without a match `last` is still 0, so this returns the whole text.
    return out + rules.mid(last);
}

} // namespace

// Keeps the order of the entries it lets through. An unset path list and an empty one both refuse
// plain file paths. Paths are compared as exact text, so another spelling of the same file does
// not count as listed.
QVariantList assetsAllowedForPaste(const QVariantList &assets, const std::optional<QStringList> &sourceAssetPaths)
{
    QVariantList allowed;
    for (const QVariant &item : assets) {
        const QVariantMap entry = item.toMap();
        const QString path = entry.value(QStringLiteral("path")).toString();
        if (path.isEmpty())
            continue;
        // Only a real byte array counts as embedded; text stored under `data` does not let a file
        // path through.
        const bool inlineData = entry.value(QStringLiteral("data")).typeId() == QMetaType::QByteArray;
        const bool hosted = path.startsWith(QLatin1String("http://")) || path.startsWith(QLatin1String("https://"));
        if (inlineData || hosted || (sourceAssetPaths && sourceAssetPaths->contains(path)))
            allowed.append(entry);
        else
            qCInfo(lcObjectClipboard) << "Pasted asset kept as a link:" << path;
    }
    return allowed;
}

// Works on a copy and returns it. A change finds its class by name with the state part removed, so
// a change noted for a state of a class reaches the entry of the class itself, and then all
// records in its `data`. Entries without a change are passed on as they came.
QVariantList applyClassValueChanges(const QVariantList &classes, const QVariantList &changes)
{
    QVariantList out = classes;
    for (int i = 0; i < out.size(); ++i) {
        QVariantMap entry = out.at(i).toMap();
        const QString name = entry.value(QStringLiteral("name")).toString();
        QHash<QString, QString> colourMap;
        QVariantList assetChanges;
        for (const QVariant &c : changes) {
            const QVariantMap change = c.toMap();
            if (removeStateFromClassName(change.value(QStringLiteral("class")).toString()) != name)
                continue;
            const QString type = change.value(QStringLiteral("type")).toString();
            if (type == QLatin1String("color"))
                colourMap.insert(change.value(QStringLiteral("id")).toString(), change.value(QStringLiteral("new")).toString());
            else if (type == QLatin1String("asset"))
                assetChanges.append(change);
        }
        if (colourMap.isEmpty() && assetChanges.isEmpty())
            continue;
        QVariantList data;
        for (const QVariant &r : entry.value(QStringLiteral("data")).toList()) {
            QVariantMap record = r.toMap();
            // Every swatch is renumbered in one pass, so 1 -> 2 and 2 -> 3 never chain.
            QString rules = mergeSwatchRemap(record.value(QStringLiteral("rules")).toString(), colourMap);
            for (const QVariant &a : std::as_const(assetChanges)) {
                const QVariantMap change = a.toMap();
                const QString replacement = safeEscapeString(change.value(QStringLiteral("new")).toString());
                const QString path = change.value(QStringLiteral("path")).toString();
                // Replacing an empty text would insert the replacement between all characters of
                // the rules, so empty paths must be skipped. The plain and the escaped spelling
                // are both looked for, since rules may hold either.
                if (!path.isEmpty())
                    rules.replace(path, replacement);
                const QString escaped = change.value(QStringLiteral("pathEsc")).toString();
                if (!escaped.isEmpty())
                    rules.replace(escaped, replacement);
            }
            record.insert(QStringLiteral("rules"), rules);
            data.append(record);
        }
        entry.insert(QStringLiteral("data"), data);
        out[i] = entry;
    }
    return out;
}

// Swatches and assets go in first because their answers supply the new ids and paths that the
// class rules need. An unset callback skips its part, and the matching list in the page call stays
// empty. The script is only returned here, not run.
QString mergePastedObjects(const QVariantMap &dictionary, const ObjectPasteMergeHost &host,
                           const PastedMarkupOptions &options)
{
    qCInfo(lcObjectClipboard) << "pasteData" << dictionary.value(QStringLiteral("project_ID")).toString();
    const QString sourceID = dictionary.value(QStringLiteral("project_ID")).toString();
    QVariantList changes;
    QStringList colourChanges, assetChanges, classChanges;

    const QVariantList colorClasses = dictionary.value(QStringLiteral("color_classes")).toList();
    const QVariantList pairs = host.insertPastedGlobalColours
                                   ? host.insertPastedGlobalColours(dictionary.value(QStringLiteral("colours")).toList())
                                   : QVariantList{};
    for (const QVariant &p : pairs) {
        const QVariantMap pair = p.toMap();
        colourChanges << dictionaryToJson(pair);
        // One swatch may be used by several classes, so each matching entry becomes its own
        // change: a pair 3 -> 8 and two entries with id 3 give two changes. Ids are compared as
        // text, so a number and its text form match.
        for (const QVariant &e : colorClasses) {
            QVariantMap entry = e.toMap();
            if (entry.value(QStringLiteral("id")).toString() != pair.value(QStringLiteral("old")).toString())
                continue;
            entry.insert(QStringLiteral("type"), QStringLiteral("color"));
            entry.insert(QStringLiteral("new"), pair.value(QStringLiteral("new")));
            changes.append(entry);
        }
    }

    // An unset callback is treated like a source project that is not open: only embedded and
    // hosted assets pass.
    const std::optional<QStringList> sourcePaths =
        host.openProjectAssetPaths ? host.openProjectAssetPaths(sourceID) : std::nullopt;
    const QVariantList allowed = assetsAllowedForPaste(dictionary.value(QStringLiteral("assets")).toList(), sourcePaths);
    QStringList allowedPaths;
    for (const QVariant &a : allowed)
        allowedPaths << a.toMap().value(QStringLiteral("path")).toString();
    // A working copy is handed on only when its original was allowed, otherwise the pair would
    // bring in a path refused above.
    QVariantList temps;
    for (const QVariant &t : dictionary.value(QStringLiteral("temp_assets")).toList())
        if (allowedPaths.contains(t.toMap().value(QStringLiteral("original")).toString()))
            temps.append(t);
    const QVariantList records =
        host.insertPastedAssets && !allowed.isEmpty() ? host.insertPastedAssets(allowed, temps, sourceID) : QVariantList{};
    const QVariantList assetClasses = dictionary.value(QStringLiteral("asset_classes")).toList();
    for (const QVariant &r : records) {
        const QVariantMap record = r.toMap();
        assetChanges << dictionaryToJson(record);
        for (const QVariant &e : assetClasses) {
            QVariantMap entry = e.toMap();
            // Class entries are matched by the `oldCSS` form of the path, while the page gets the
            // whole record as JSON.
            if (entry.value(QStringLiteral("path")).toString() != record.value(QStringLiteral("oldCSS")).toString())
                continue;
            entry.insert(QStringLiteral("type"), QStringLiteral("asset"));
            entry.insert(QStringLiteral("new"), record.value(QStringLiteral("new")));
            changes.append(entry);
        }
    }
    qCInfo(lcObjectClipboard) << "classes With Value Change Array" << changes.size();

    // The rules must be rewritten before the classes are inserted, or they would arrive with the
    // source project's swatch ids and asset paths.
    const QVariantList classes = applyClassValueChanges(dictionary.value(QStringLiteral("classes")).toList(), changes);
    if (host.insertPastedClasses)
        for (const QVariant &rename : host.insertPastedClasses(classes))
            classChanges << dictionaryToJson(rename.toMap());
    if (host.insertPastedCustomInteractions)
        host.insertPastedCustomInteractions(dictionary.value(QStringLiteral("interactions")).toList());
    if (host.insertPastedCodeWidget)
        host.insertPastedCodeWidget(dictionary.value(QStringLiteral("widgets")).toList());

    QStringList markup;
    for (const QVariant &item : dictionary.value(QStringLiteral("items")).toList()) {
        const QString html = item.toMap().value(QStringLiteral("html")).toString();
        markup << (options.rewriteMarkup ? options.rewriteMarkup(html) : html);
    }

    // All six values are filled in by a single `arg` call. With chained calls, a `%2` inside
    // pasted markup would be taken for a placeholder and replaced.
    return QStringLiteral("addZundsObjsToLocalCopyArray(%1,%2,%3,%4,%5,%6);")
        .arg(jsLiteral(options.label.isEmpty() ? QLatin1Char('[') + objectClipboardKind(dictionary) + QLatin1Char(']')
                                               : options.label),
             jsLiteral(dictionary.value(QStringLiteral("framework")).toString()), jsLiteral(markup.join(kPasteJoin)),
             jsLiteral(classChanges.join(kPasteJoin)), jsLiteral(colourChanges.join(kPasteJoin)),
             jsLiteral(assetChanges.join(kPasteJoin)));
}

} // namespace zunds
