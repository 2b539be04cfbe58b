/*
 * Turns classes into a clipboard payload and brings pasted ones back into a project. Copying
 * gathers each class's records with the swatches they use; decoding checks only size and outer
 * shape, so cleanPastedClasses has to run before insertPastedClasses, which takes names and rules
 * as they come. Between the two, asset paths and swatch numbers can be rewritten on the same entry
 * lists. An entry is a map of a dotted class name and its records, and that shape is shared by all
 * the steps. Only the insertion changes the project's records.
 */
#include "classes/classclipboard.h"

#include "classes/classcsstext.h"
#include "classes/classnames.h"
#include "classes/classstore.h"
#include "classes/cssdeclarations.h"
#include "model/archive/plainplist.h"

#include <QRegularExpression>
#include <QSet>

#include <functional>

namespace zunds {

namespace {

// The byte limit is checked before any parsing; depth and value count are passed to the plist
// reader, which works within them.
constexpr qsizetype kMaxClipboardBytes = 8 * 1024 * 1024;
constexpr int kMaxDepth = 8;
constexpr quint64 kMaxValues = 200000;

const QStringList &copiedStates()
{
    // The empty suffix stands for the class's own rules and comes first, so those records precede
    // the states in the copied data.
    static const QStringList states = {QString(),
                                       QStringLiteral(":hover"),
                                       QStringLiteral(":active"),
                                       QStringLiteral(":focus"),
                                       QStringLiteral(":visited"),
                                       QStringLiteral(":checked"),
                                       QStringLiteral(":disabled"),
                                       QStringLiteral("::placeholder"),
                                       QStringLiteral(":focus-within"),
                                       QStringLiteral(":focus-visible")};
    return states;
}

QVariantMap recordMap(const ClassRecord &r)
{
    return {{QStringLiteral("name"), r.name}, {QStringLiteral("rules"), r.rules}, {QStringLiteral("breakpoint"), r.breakpoint}};
}

ClassRecord recordFrom(const QVariant &v)
{
    const QVariantMap m = v.toMap();
    // The braces fill the record by position, so name, rules and breakpoint must stay in this
    // order. A missing key becomes an empty string.
    return {m.value(QStringLiteral("name")).toString(), m.value(QStringLiteral("rules")).toString(),
            m.value(QStringLiteral("breakpoint")).toString()};
}

} // namespace

QVariantMap classClipboardPayload(ClassStore &store, const QStringList &bareNames)
{
    const ClassRecordList all = store.records();
    QVariantList classes, assetClasses, colorClasses, colours;
    QStringList swatchIDs;
    for (const QString &bare : bareNames) {
        const QString dotted = checkIfClassNeedsDot(removeDotFromStartOfClassName(bare));
        QVariantList data;
        // The states form the outer loop, so records are grouped by state and keep the store's
        // order within each. A record repeated with the same name, rules and breakpoint is copied
        // once.
        for (const QString &suffix : copiedStates())
            for (const ClassRecord &r : all)
                if (!r.opaque && r.name == dotted + suffix && !data.contains(recordMap(r)))
                    data.append(recordMap(r));
        for (const QVariant &item : std::as_const(data)) {
            const ClassRecord r = recordFrom(item);
            // Two levels of duplicates are handled: an id counts once per record here, while
            // swatchIDs holds it once for the whole copy. If .a uses swatch 3 twice and .a:hover
            // uses it once, that makes two class and id pairs but one colour.
            QSet<QString> inRecord;
            // Accepts an optional minus and one to four digits: -12 and 1234 pass, 12345 does not.
            static const QRegularExpression swatchID(QStringLiteral("^-?\\d{1,4}$"));
            for (const QString &id : getAllColourVarNumberOnly(r.rules, true)) {
                if (inRecord.contains(id) || !swatchID.match(id).hasMatch())
                    continue;
                inRecord.insert(id);
                if (!swatchIDs.contains(id))
                    swatchIDs.append(id);
                colorClasses.append(QVariantMap{{QStringLiteral("class"), r.name}, {QStringLiteral("id"), id}});
            }
        }
        const QVariantMap entry{{QStringLiteral("name"), dotted}, {QStringLiteral("data"), data}};
        // A class without records makes no entry, and a name asked for twice makes one.
        if (!data.isEmpty() && !classes.contains(entry))
            classes.append(entry);
    }
    // Without a project state the colours stay empty. Otherwise the first swatch with a matching
    // id is taken, and an id without a swatch adds no colour.
    if (const ProjectState *state = store.host().projectState())
        for (const QString &id : std::as_const(swatchIDs))
            for (const swatchObjectPtr &s : state->swatchThumb)
                if (s && s->swatchID() == id) {
                    colours.append(s->dictionaryRepresentation());
                    break;
                }
    // decodeClassClipboard recognises copied classes by the project_ID and paste_classes keys, so
    // both must be written even when nothing else was gathered.
    return {{QStringLiteral("project_ID"), store.host().activeProjectID()},
            {QStringLiteral("paste_classes"), 1},
            {QStringLiteral("classes"), classes},
            {QStringLiteral("asset_classes"), assetClasses},
            {QStringLiteral("color_classes"), colorClasses},
            {QStringLiteral("assets"), QVariantList{}},
            {QStringLiteral("colours"), colours},
            {QStringLiteral("temp_assets"), QVariantList{}}};
}

QVariantList classClipboardAssetClasses(const QVariantMap &payload)
{
    // Group 1 is the optional opening quote, which the closing one must repeat; group 2 is the
    // path. Group 2 also takes blanks before the bracket, as in url(img/a.png ), hence the
    // trimming below.
    static const QRegularExpression url(QStringLiteral("url\\(\\s*(['\"]?)([^'\")]+)\\1\\s*\\)"));
    QVariantList out;
    for (const QVariant &e : payload.value(QStringLiteral("classes")).toList())
        for (const QVariant &item : e.toMap().value(QStringLiteral("data")).toList()) {
            const ClassRecord r = recordFrom(item);
            for (auto it = url.globalMatch(r.rules); it.hasNext();) {
                const QString path = it.next().captured(2).trimmed();
                // Data URLs carry their content in the rules themselves, so there is no file path
                // to report.
                if (path.isEmpty() || path.startsWith(QLatin1String("data:")))
                    continue;
                const QVariantMap entry{{QStringLiteral("class"), r.name}, {QStringLiteral("path"), path}};
                if (!out.contains(entry))
                    out.append(entry);
            }
        }
    return out;
}

namespace {

// Every record's rules of the pasted entries with each match of the pattern
// replaced by what `replace` makes of it (the match itself to keep it).
QVariantList rewritePastedRules(const QVariantList &entries, const QRegularExpression &pattern,
                                const std::function<QString(const QRegularExpressionMatch &)> &replace)
{
    QVariantList out;
    for (const QVariant &e : entries) {
        QVariantMap entry = e.toMap();
        QVariantList data;
        for (const QVariant &item : entry.value(QStringLiteral("data")).toList()) {
            QVariantMap record = item.toMap();
            const QString rules = record.value(QStringLiteral("rules")).toString();
            QString rewritten;
            // Marks the end of the last match in the untouched source text. Building a separate
            // string keeps the match positions valid even when a replacement is longer or shorter
            // than what it replaces.
            qsizetype last = 0;
            for (auto it = pattern.globalMatch(rules); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                rewritten += rules.mid(last, m.capturedStart() - last);
                rewritten += replace(m);
                last = m.capturedEnd();
            }
            // Copies the text after the last match, or the whole rules when nothing matched.
            rewritten += rules.mid(last);
            record.insert(QStringLiteral("rules"), rewritten);
            data.append(record);
        }
        entry.insert(QStringLiteral("data"), data);
        out.append(entry);
    }
    return out;
}

} // namespace

QVariantList replacePastedAssetPaths(const QVariantList &entries, const QHash<QString, QString> &newPaths)
{
    if (newPaths.isEmpty())
        return entries;
    // Must match the same text as the pattern in classClipboardAssetClasses and be trimmed alike,
    // or paths reported there would not be found as keys here.
    static const QRegularExpression url(QStringLiteral("url\\(\\s*(['\"]?)([^'\")]+)\\1\\s*\\)"));
    return rewritePastedRules(entries, url, [&](const QRegularExpressionMatch &m) {
        const auto found = newPaths.constFind(m.captured(2).trimmed());
        // A replaced path is written in double quotes whatever it had before; a path without a new
        // value keeps its original text, quotes included.
        return found == newPaths.cend() ? m.captured() : QStringLiteral("url(\"%1\")").arg(found.value());
    });
}

QByteArray encodeClassClipboard(const QVariantMap &payload)
{
    return archive::writePlainPlist(payload);
}

std::optional<QVariantMap> decodeClassClipboard(const QByteArray &bytes, QString *reason)
{
    auto fail = [reason](const QString &why) -> std::optional<QVariantMap> {
        if (reason)
            *reason = why;
        return std::nullopt;
    };
    if (bytes.size() > kMaxClipboardBytes)
        return fail(QStringLiteral("The copied classes are too large."));
    QString error;
    const std::optional<QVariant> root = archive::readPlainPlist(bytes, {kMaxDepth, kMaxValues, false}, &error);
    // A reader error means damaged data. No value and no error text falls through to the next
    // check, which reports that the clipboard holds something else.
    if (!root && !error.isEmpty())
        return fail(QStringLiteral("The copied classes are damaged: %1").arg(error));
    if (!root || root->typeId() != QMetaType::QVariantMap)
        return fail(QStringLiteral("The clipboard does not hold copied classes."));
    const QVariantMap payload = root->toMap();
    // Only the presence of the two keys is tested, not their values or the entries.
    if (!payload.contains(QStringLiteral("project_ID")) || !payload.contains(QStringLiteral("paste_classes")))
        return fail(QStringLiteral("The clipboard does not hold copied classes."));
    return payload;
}

QVariantList cleanPastedClasses(const QVariantList &entries)
{
    QVariantList clean;
    for (const QVariant &e : entries) {
        const QVariantMap entry = e.toMap();
        const QString bare = checkClassNameForDots(checkClassName(entry.value(QStringLiteral("name")).toString()));
        // A colon is refused because the entry names the class itself; states belong in the names
        // of its records.
        if (bare.isEmpty() || bare.size() > 200 || reservedClassNames().contains(bare) ||
            bare.contains(QLatin1Char(',')) || bare.contains(QLatin1Char(':')))
            continue;
        const QString dotted = checkIfClassNeedsDot(bare);
        QVariantList data;
        // One bad record discards the whole class, so a class is not pasted with some of its
        // states or breakpoints missing.
        bool ok = true;
        for (const QVariant &item : entry.value(QStringLiteral("data")).toList()) {
            ClassRecord r = recordFrom(item);
            const QString state = getClassState(r.name);
            // The record's name is compared as it came, so it must already carry the cleaned class
            // name plus at most a state. Braces are refused because they would end or open a block
            // in the style sheet.
            if (removeStateFromClassName(r.name) != dotted || r.rules.size() > kMaxForeignRulesLength ||
                r.rules.contains(QLatin1Char('{')) || r.rules.contains(QLatin1Char('}')) ||
                !QStringList{"1", "2", "3", "4"}.contains(r.breakpoint)) {
                ok = false;
                break;
            }
            r.name = dotted + state;
            // Parsing and writing back gives the pasted rules the form that writeCSSDeclarations
            // produces, which the text comparisons during insertion then work on.
            r.rules = writeCSSDeclarations(parseCSSDeclarations(r.rules), true);
            data.append(recordMap(r));
        }
        if (ok && !data.isEmpty())
            clean.append(QVariantMap{{QStringLiteral("name"), dotted}, {QStringLiteral("data"), data}});
    }
    return clean;
}

QVariantList renumberPastedSwatches(const QVariantList &entries, const QVariantList &mapping)
{
    QHash<QString, QString> map;
    // If an old number occurs twice in the mapping, the later pair wins.
    for (const QVariant &m : mapping)
        map.insert(m.toMap().value(QStringLiteral("old")).toString(), m.toMap().value(QStringLiteral("new")).toString());
    if (map.isEmpty())
        return entries;
    // All numbers are replaced in one pass over the original text, so swaps work: with 3 to 5 and
    // 5 to 3, each token changes once. Replacing one number after the other would turn both into
    // the same swatch.
    static const QRegularExpression token(QStringLiteral("var\\(--swatch-var-(-?\\d+)\\)"));
    return rewritePastedRules(entries, token, [&](const QRegularExpressionMatch &m) {
        const QString id = m.captured(1);
        return map.contains(id) ? QStringLiteral("var(--swatch-var-%1)").arg(map.value(id)) : m.captured();
    });
}

QVariantList insertPastedClasses(ClassStore &store, const QVariantList &entries)
{
    // This is the project's live list, and additions go straight into it. Without one there is
    // nothing to insert into.
    ClassRecordList *all = store.host().classRecords();
    QVariantList renames;
    if (!all)
        return renames;
    bool appended = false;
    QSet<QString> seen;
    // The class names taken, kept up to date as records are added. The finer
    // lookups (whole records, rule texts, a class's own rules) matter only
    // when a pasted name is taken, so they are built on the first such class.
    auto key = [](const ClassRecord &r) { return r.name + QChar(0) + r.breakpoint + QChar(0) + r.rules; };
    QSet<QString> taken;
    taken.reserve(all->size());
    // Names are stored without their state, so a project that has only .btn:hover already counts
    // .btn as taken.
    for (const ClassRecord &r : std::as_const(*all))
        if (!r.opaque)
            taken.insert(removeStateFromClassName(r.name));
    bool indexed = false;
    // The record key joins name, breakpoint and rules with a null character, so the end of one
    // field cannot be mistaken for the start of the next.
    QSet<QString> recordKeys, ruleTexts;
    QHash<QString, QString> ownRulesClass; // breakpoint + rules of a class's own record -> its name
    auto index = [&](const ClassRecord &r) {
        recordKeys.insert(key(r));
        ruleTexts.insert(r.rules);
        // When several classes have the same own rules at a breakpoint, the last one indexed is
        // the one found later.
        if (getClassState(r.name).isEmpty())
            ownRulesClass.insert(r.breakpoint + QChar(0) + r.rules, r.name);
    };
    auto ensureIndex = [&] {
        if (indexed)
            return;
        indexed = true;
        // The live list already includes classes added earlier in this paste, so they are indexed
        // as well; from then on add keeps the index current.
        for (const ClassRecord &r : std::as_const(*all))
            if (!r.opaque)
                index(r);
    };
    auto add = [&](const ClassRecord &r) {
        all->append(r);
        if (!r.opaque) {
            taken.insert(removeStateFromClassName(r.name));
            if (indexed)
                index(r);
        }
        appended = true;
    };
    for (const QVariant &e : entries) {
        const QVariantMap entry = e.toMap();
        const QString dotted = entry.value(QStringLiteral("name")).toString();
        // A second entry with the same name is ignored. Otherwise it would meet the class just
        // added and could end up as a copy of it.
        if (seen.contains(dotted))
            continue;
        seen.insert(dotted);
        ClassRecordList records;
        for (const QVariant &item : entry.value(QStringLiteral("data")).toList())
            records.append(recordFrom(item));
        if (!taken.contains(dotted)) {
            // No record of the project has this class's name: only repeats
            // within the pasted records are left out.
            QSet<QString> added;
            for (const ClassRecord &r : std::as_const(records))
                if (!added.contains(key(r))) {
                    added.insert(key(r));
                    add(r);
                }
            continue;
        }
        ensureIndex();
        // An entry without records also counts as all there and is skipped.
        const bool allThere =
            std::all_of(records.begin(), records.end(), [&](const ClassRecord &r) { return recordKeys.contains(key(r)); });
        if (allThere)
            continue; // the same class, nothing to add
        // The same rules under another class: every record's rules occur in
        // the project and the class's own non-empty rules are another class's
        // own rules at that breakpoint. Empty rules never mean the same class.
        const ClassRecord *own = nullptr;
        // Only the first own record with rules is used for the comparison. The pointer goes into
        // the local records list, which add does not change.
        for (const ClassRecord &r : records)
            if (getClassState(r.name).isEmpty() && !r.rules.isEmpty()) {
                own = &r;
                break;
            }
        if (own) {
            const QString match = ownRulesClass.value(own->breakpoint + QChar(0) + own->rules);
            const bool everyRule = std::all_of(records.begin(), records.end(),
                                               [&](const ClassRecord &r) { return ruleTexts.contains(r.rules); });
            // Nothing is added in this case; the rename points the pasted name to the class that
            // already has these rules.
            if (!match.isEmpty() && match != dotted && everyRule) {
                renames.append(QVariantMap{{QStringLiteral("old"), removeDotFromStartOfClassName(dotted)},
                                           {QStringLiteral("new"), removeDotFromStartOfClassName(match)}});
                continue;
            }
        }
        QString base = dotted;
        // With .btn and .btn-copy-1 taken, the loop stops at .btn-copy-2. The last name tried is
        // .btn-copy-998.
        for (int n = 1; n <= 998 && taken.contains(base); ++n)
            base = QStringLiteral("%1-copy-%2").arg(dotted).arg(n);
        // Every candidate is taken, so the class is left out and no rename is reported for it.
        if (taken.contains(base))
            continue;
        // The state is put back after the new name: .btn:hover becomes .btn-copy-1:hover, so all
        // records of the class move together.
        for (const ClassRecord &r : std::as_const(records))
            add(ClassRecord{base + getClassState(r.name), r.rules, r.breakpoint});
        renames.append(QVariantMap{{QStringLiteral("old"), removeDotFromStartOfClassName(dotted)},
                                   {QStringLiteral("new"), removeDotFromStartOfClassName(base)}});
    }
    // The refresh and the signal come once, after the last entry, and only if records were added.
    // Renames to existing classes are still returned without them.
    if (appended) {
        store.refreshClassNameArray();
        store.refreshClassDataInDoc(true);
        Q_EMIT store.classNamesChanged();
    }
    return renames;
}

} // namespace zunds
