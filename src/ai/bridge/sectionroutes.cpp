/*
 * Serves the section and component libraries to bridge clients and inserts their entries into the
 * page on the canvas. Listing sections takes only the raw list from the main thread; a search
 * index is then built or reused, filtered and paged on the calling thread. The insert routes check
 * the request body first, then move to the main thread, match each requested entry against the
 * library and drive the canvas through scripts. The latest section index is shared between
 * requests under a mutex, and is rebuilt when the library's list differs.
 */
#include "ai/bridge/sectionroutes.h"

#include "ai/bridge/bridgedocumenthost.h"
#include "ai/bridge/bridgehelpers.h"
#include "ai/bridge/bridgemainthread.h"
#include "ai/bridge/bridgereply.h"
#include "ai/bridge/elementroutes.h"
#include "model/text/jsliteral.h"

#include <QCollator>
#include <QJsonArray>
#include <QMutex>
#include <QRegularExpression>
#include <algorithm>

namespace zunds {

namespace {

const QString kSecOk = QStringLiteral("ok");
const QString kSecError = QStringLiteral("error");
const QString kSecCategory = QStringLiteral("category");
// Applies only when the query has no "limit" at all. A limit that is present but unreadable reads
// as 0 and is then raised to 1.
const int kSecDefaultLimit = 50;

// Copies the named keys only, so other library fields do not reach the client. Absent, null and
// empty-text values are left out, while 0 and false are kept: a name "Hero" with an empty keyword
// gives an entry with just the name.
QJsonObject entryOf(const QVariantMap &source, const QStringList &keys)
{
    QJsonObject entry;
    for (const QString &key : keys) {
        const QVariant value = source.value(key);
        if (value.isValid() && !value.isNull() && !(value.typeId() == QMetaType::QString && value.toString().isEmpty()))
            entry.insert(key, QJsonValue::fromVariant(value));
    }
    return entry;
}

// Sorts by the collator's rules without regard to case, so "blog" comes before "Contact", which a
// plain comparison of character codes would reverse.
QStringList sortedCategories(QStringList names)
{
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(names.begin(), names.end(), [&](const QString &a, const QString &b) { return collator.compare(a, b) < 0; });
    return names;
}

// The query's integer reading: a text that is no number reads as 0.
qlonglong queryInteger(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (ok)
        return value;
    // Reached for fractions, exponents and integers too large for the first attempt: "12.7" gives
    // 12 and "1e2" gives 100. The bounds lie just inside the 64-bit range, because converting a
    // larger real is undefined; such values, and NaN, read as 0.
    const double real = text.trimmed().toDouble(&ok);
    return ok && real > -9.0e18 && real < 9.0e18 ? static_cast<qlonglong>(real) : 0;
}

qlonglong numberOr(const QJsonValue &value, qlonglong fallback)
{
    return value.isDouble() ? static_cast<qlonglong>(value.toDouble()) : fallback;
}

QJsonObject noOpenProjectSec()
{
    return bridgeErrorReply(QStringLiteral("No project open"));
}

// The common gate for work on the library. The window is checked on the main thread when the work
// runs, since it may have closed after the route's first check. A null host, a closed window and a
// missing library all give the same reply.
QJsonObject onLibrary(BridgeDocumentHost *host, const BridgeRequest &request,
                      const std::function<QJsonObject(BridgeLibraryHost &)> &work)
{
    return runBridgeWorkOnMainThread(
        [host, &work] {
            BridgeLibraryHost *library = host && host->projectWindowOpen() ? host->library() : nullptr;
            return library ? work(*library) : noOpenProjectSec();
        },
        request.stopping);
}

} // namespace

QJsonArray sectionLibraryEntries(const QList<QVariantMap> &sections)
{
    static const QStringList keys = {QStringLiteral("name"), QStringLiteral("keyword"), QStringLiteral("description"),
                                     QStringLiteral("path"), QStringLiteral("type"),    kSecCategory,
                                     QStringLiteral("library")};
    QJsonArray entries;
    for (const QVariantMap &section : sections) {
        QJsonObject entry = entryOf(section, keys);
        // The added text becomes part of the description that sectionListingIndex searches, so a
        // search for "columns" matches each structure section.
        if (entry.value(kSecCategory).toString() == QLatin1String("structure"))
            entry.insert(QStringLiteral("description"),
                         entry.value(QStringLiteral("description")).toString() +
                             QStringLiteral(" - Structure Zunds contain layout structure only and no visual "
                                            "content. Their empty columns are intended for inserting Fesks using "
                                            "manage_fesk_elements with action insert. Prefer suitable pre-made "
                                            "Zunds when available; use Structure Zunds when building a custom "
                                            "layout."));
        entries.append(entry);
    }
    return entries;
}

namespace {

// Empty text counts as ASCII.
bool sectionTextIsAscii(const QString &text)
{
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
}

// Whether `word` occurs in entry `i`'s search text, ignoring case. Plain
// ASCII on both sides compares lower-cased copies, which is what the
// case-insensitive search does for them, without folding every character.
bool sectionEntryHasWord(const SectionListingIndex &index, qsizetype i, const QString &word,
                         const QString &lowerWord)
{
    // A null lowerWord marks a word that is not ASCII. Both sides must be ASCII for the short cut,
    // because some other characters fold to ASCII letters, such as the Kelvin sign to "k", and a
    // lower-cased ASCII comparison would miss them.
    if (!lowerWord.isNull() && index.asciiHaystacks.at(i))
        return index.lowerHaystacks.at(i).contains(lowerWord);
    return index.haystacks.at(i).contains(word, Qt::CaseInsensitive);
}

} // namespace

// Builds parallel lists in which position i stands for the same entry throughout. Each list must
// get exactly one append per entry, so these appends have to stay ahead of the `continue` for
// entries without a category.
SectionListingIndex sectionListingIndex(const QJsonArray &entries)
{
    SectionListingIndex index;
    index.entries.reserve(entries.size());
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        const QString category = entry.value(kSecCategory).toString();
        // The three-argument arg() fills all places in one pass, so a "%2" inside a name is left
        // alone. The spaces keep a search word, which contains no blanks, from matching across two
        // fields.
        const QString haystack = QStringLiteral("%1 %2 %3")
                                     .arg(entry.value(QStringLiteral("name")).toString(),
                                          entry.value(QStringLiteral("keyword")).toString(),
                                          entry.value(QStringLiteral("description")).toString());
        const bool ascii = sectionTextIsAscii(haystack);
        index.entries.append(entry);
        index.haystacks.append(haystack);
        index.asciiHaystacks.append(ascii);
        // Left null for text that is not ASCII; asciiHaystacks must be checked before this copy is
        // used.
        index.lowerHaystacks.append(ascii ? haystack.toLower() : QString());
        index.entryCategories.append(category);
        // Entries without a category can still be listed and searched, but belong to no category
        // count. The counts may therefore add up to less than the total.
        if (category.isEmpty())
            continue;
        // Must come before the count is raised, since raising it creates the key. Categories are
        // told apart by exact text here, so "Blog" and "blog" would be listed separately.
        if (!index.counts.contains(category))
            index.categories.append(category);
        ++index.counts[category];
    }
    index.categories = sortedCategories(index.categories);
    return index;
}

// For callers that hold plain entries. It builds a new index on each call and does not touch the
// cache.
QJsonObject sectionLibraryListing(const QJsonArray &entries, const QMap<QString, QString> &query)
{
    return sectionLibraryListing(sectionListingIndex(entries), query);
}

// Answers from the index alone, without the library or the main thread. It first narrows to
// matching positions, then works out the page and copies just those entries.
QJsonObject sectionLibraryListing(const SectionListingIndex &index, const QMap<QString, QString> &query)
{
    const QStringList &categories = index.categories;
    // This form ignores search, category and paging. Its total counts all entries, including those
    // without a category.
    if (query.value(QStringLiteral("action")) == QLatin1String("categories")) {
        QJsonArray list;
        for (const QString &category : categories)
            list.append(QJsonObject{{QStringLiteral("name"), category},
                                    {QStringLiteral("count"), index.counts.value(category)}});
        return QJsonObject{{kSecOk, true},
                           {QStringLiteral("openProject"), true},
                           {QStringLiteral("total"), index.entries.size()},
                           {QStringLiteral("categories"), list}};
    }

    const QString category = query.value(kSecCategory).trimmed();
    // An unknown category is an error that carries the valid names, rather than an empty result. A
    // blank category means no filter, and case is ignored here as in the filter below.
    if (!category.isEmpty() && std::none_of(categories.cbegin(), categories.cend(), [&](const QString &c) {
            return c.compare(category, Qt::CaseInsensitive) == 0;
        }))
        return QJsonObject{{kSecOk, false},
                           {kSecError, QStringLiteral("Invalid Zund category: %1").arg(category)},
                           {QStringLiteral("validCategories"), QJsonArray::fromStringList(categories)}};

    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    // Each word must occur somewhere in the name, keyword or description, in any order and also
    // inside longer words. An empty search gives no words, and then each entry passes.
    const QStringList words = query.value(QStringLiteral("search")).trimmed().split(blanks, Qt::SkipEmptyParts);
    QStringList lowerWords; // null where a word is not plain ASCII
    for (const QString &word : words)
        lowerWords.append(sectionTextIsAscii(word) ? word.toLower() : QString());
    // Only the positions of the matches are kept; the reply copies just its page.
    QList<qsizetype> kept;
    for (qsizetype i = 0; i < index.entries.size(); ++i) {
        if (!category.isEmpty() && index.entryCategories.at(i).compare(category, Qt::CaseInsensitive) != 0)
            continue;
        bool all = true;
        for (qsizetype w = 0; all && w < words.size(); ++w)
            all = sectionEntryHasWord(index, i, words.at(w), lowerWords.at(w));
        if (all)
            kept.append(i);
    }

    const qlonglong total = kept.size();
    // The unclamped number is kept for the reply and the note. With 230 matches, limit=500 and
    // offset=0, the limit becomes 100, 100 entries are returned, hasMore is true and nextOffset is
    // 100.
    const qlonglong requested =
        query.contains(QStringLiteral("limit")) ? queryInteger(query.value(QStringLiteral("limit"))) : kSecDefaultLimit;
    const qlonglong limit = std::clamp<qlonglong>(requested, 1, 100);
    const qlonglong offset = std::max<qlonglong>(0, queryInteger(query.value(QStringLiteral("offset"))));
    // Capping the start at the total keeps `total - start` from going negative. Offset 500 with
    // 230 matches starts at 230 and returns nothing, while the reply still shows offset 500.
    const qlonglong start = std::min(offset, total);
    const qlonglong count = std::min(limit, total - start);
    QJsonArray page;
    for (qlonglong i = start; i < start + count; ++i)
        page.append(index.entries.at(kept.at(i)));
    const bool hasMore = start + count < total;

    QJsonObject reply{{kSecOk, true},
                      {QStringLiteral("openProject"), true},
                      {QStringLiteral("total"), total},
                      {QStringLiteral("returned"), count},
                      {QStringLiteral("limit"), limit},
                      {QStringLiteral("offset"), offset},
                      {QStringLiteral("hasMore"), hasMore},
                      {QStringLiteral("requestedLimit"), requested},
                      {QStringLiteral("nextOffset"), hasMore ? QJsonValue(start + count) : QJsonValue(QJsonValue::Null)},
                      {QStringLiteral("zunds"), page}};
    QJsonArray notes;
    // An excessive limit is mentioned only if it cost the client results. Asking for 500 when 40
    // match returns all 40 and no note.
    if (requested > 100 && hasMore)
        notes.append(QStringLiteral("The requested limit exceeds the maximum of 100 Zunds per request. Use offset to "
                                    "retrieve additional results."));
    // Tests the number of matches, not the page, so an offset past the end does not claim that
    // nothing matched.
    if (total == 0)
        notes.append(QStringLiteral("No Zunds matched the supplied filters. Try another category or search term."));
    if (!notes.isEmpty())
        reply.insert(QStringLiteral("notes"), notes);
    return reply;
}

// Returns a shared pointer so that a request can go on reading its index after another request has
// replaced the cached one.
std::shared_ptr<const SectionListingIndex> cachedSectionListingIndex(const QList<QVariantMap> &sections)
{
    // The library's list is compared as a whole: any change to any section
    // (added, removed, renamed, recategorised) builds a new index. A list
    // handed over unchanged shares its data and compares at once.
    static QMutex mutex;
    static QList<QVariantMap> source;
    static std::shared_ptr<const SectionListingIndex> index;
    // Held over both the comparison and the build. Requests arriving together with a new list
    // build it once, and the later ones wait and reuse it.
    QMutexLocker lock(&mutex);
    if (!index || source != sections) {
        index =
            std::make_shared<const SectionListingIndex>(sectionListingIndex(sectionLibraryEntries(sections)));
        source = sections;
    }
    return index;
}

QJsonArray componentLibraryEntries(const QList<QVariantMap> &components)
{
    static const QStringList keys = {QStringLiteral("title"),  QStringLiteral("keyword"), QStringLiteral("description"),
                                     QStringLiteral("feskID"), QStringLiteral("type"),    QStringLiteral("catergory")};
    QJsonArray entries;
    for (const QVariantMap &component : components) {
        QJsonObject entry = entryOf(component, keys);
        // Core components are known to clients by their action, which replaces any feskID copied
        // before. handleComponentInsertRoute matches the requested ID against that same action, so
        // the two must stay in step.
        if (component.value(QStringLiteral("type")).toString() == QLatin1String("core"))
            entry.insert(QStringLiteral("feskID"), component.value(QStringLiteral("action")).toString());
        entries.append(entry);
    }
    return entries;
}

// Turns an entry's requested place into a zone, a position and, where needed, a script that
// selects a neighbour first. A page without a nav or footer has its entry redirected into the page
// area.
SectionInsertStep sectionInsertStep(const QJsonObject &entry, bool showsNav, bool showsFooter)
{
    // The zone text only ever comes from this table; a location outside it
    // counts as the page area.
    static const QString zones[] = {QStringLiteral("'nav'"), QStringLiteral("AP"), QStringLiteral("'footer'")};
    const qlonglong location = numberOr(entry.value(QStringLiteral("insertLocation")), 1);
    SectionInsertStep step;
    // Missing, non-numeric and out-of-range locations all end up at index 1. The nav and footer
    // texts carry their own quotes while AP is a bare script name, so the zone goes into the
    // script as it stands, without jsLiteral.
    step.zone = zones[location >= 0 && location <= 2 ? location : 1];
    // Only 0 stays 0; a missing value or any other number, such as 5, becomes 1.
    step.position = numberOr(entry.value(QStringLiteral("insertPosition")), 1) == 0 ? 0 : 1;
    // The redirect overrides the requested position. Location 0 with position 1 on a page without
    // a nav becomes zone AP, position 0, with the first page edge selected.
    if (!showsNav && step.zone == zones[0]) {
        step.position = 0;
        step.zone = zones[1];
        step.selectScript = QStringLiteral("Zunds.sections.selectPageEdge('first');");
    } else if (!showsFooter && step.zone == zones[2]) {
        // The counterpart for a missing footer: position 1 in the page area, with the last page
        // edge selected.
        step.position = 1;
        step.zone = zones[1];
        step.selectScript = QStringLiteral("Zunds.sections.selectPageEdge('last');");
    }
    return step;
}

// Each text goes through jsLiteral, so quotes and line breaks in the HTML stay inside a script
// string. arg() fills all places in one pass, so a "%3" within the HTML is not taken for a
// placeholder.
QString componentInsertScript(const QString &kind, const QString &html, const QString &feskID, int position,
                              const QString &targetID)
{
    return QStringLiteral("addFeskToPage(%1, %2, %3, %4, false, Zunds.sections.byLayerID(%5), false);")
        .arg(jsLiteral(kind), jsLiteral(html), jsLiteral(feskID), QString::number(position), jsLiteral(targetID));
}

QJsonObject handleSectionListRoute(BridgeDocumentHost *host, const BridgeRequest &request)
{
    if (auto closed = noOpenProjectReply(host, request.stopping))
        return *closed;
    // Only the library's list is read on the main thread; the entries, the
    // search and the paging are worked out here, on the bridge's thread.
    const std::optional<QVariant> sections = callOnMainThread(
        [host]() -> QVariant {
            BridgeLibraryHost *library = host && host->projectWindowOpen() ? host->library() : nullptr;
            return library ? QVariant::fromValue(library->sections()) : QVariant();
        },
        request.stopping);
    // Two failures are kept apart: an empty optional means that the main-thread call gave no
    // result, while an invalid variant means that it ran but found no open window or library.
    if (!sections)
        return bridgeErrorReply(QStringLiteral("Project action failed"));
    if (!sections->isValid())
        return noOpenProjectSec();
    // The temporary shared pointer lives until the listing has been built, so the index stays
    // valid even if another request replaces the cached one meanwhile.
    return sectionLibraryListing(*cachedSectionListingIndex(sections->value<QList<QVariantMap>>()),
                                 request.query);
}

QJsonObject handleSectionInsertRoute(BridgeDocumentHost *host, const BridgeRequest &request)
{
    if (auto closed = noOpenProjectReply(host, request.stopping))
        return *closed;
    QJsonObject body;
    if (auto refused = readBridgeJsonBody(request, false, body))
        return *refused;
    // The request's own insertPosition, insertLocation and targetID stand for
    // entries that have none.
    QJsonArray entries;
    // If the body has insertLocation 2 and one of two entries has its own 0, the entries end up
    // with 0 and 2.
    for (const QJsonValue &value : body.value(QStringLiteral("zunds")).toArray()) {
        QJsonObject entry = value.toObject();
        // Presence of the key decides, not its value: an entry with an explicit null keeps it and
        // does not take the request's value.
        for (const char *key : {"insertPosition", "insertLocation", "targetID"})
            if (!entry.contains(QLatin1String(key)) && body.contains(QLatin1String(key)))
                entry.insert(QLatin1String(key), body.value(QLatin1String(key)));
        entries.append(entry);
    }
    // All targets are checked before the first insertion, so one bad ID refuses the whole request
    // and leaves the page unchanged.
    for (const QJsonValue &value : std::as_const(entries)) {
        const QJsonValue target = value.toObject().value(QStringLiteral("targetID"));
        if (target.isString() && !target.toString().isEmpty() && !isCanvasElementID(target.toString()))
            return QJsonObject{{kSecOk, 0}, {QStringLiteral("insertedZunds"), 0},
                               {kSecError, QStringLiteral("Invalid targetID")}, {QStringLiteral("targetID"), target}};
    }
    return onLibrary(host, request, [&entries](BridgeLibraryHost &library) {
        QStringList paths;
        for (const QVariantMap &section : library.sections())
            paths.append(section.value(QStringLiteral("path")).toString());
        // Read once for the whole request, so each entry is placed by the state of the page before
        // the first insertion.
        const bool showsNav = library.activePageShowsNav();
        const bool showsFooter = library.activePageShowsFooter();
        int inserted = 0;
        for (const QJsonValue &value : entries) {
            const QJsonObject entry = value.toObject();
            const QJsonValue pathValue = entry.value(QStringLiteral("zundPath"));
            const QString path = pathValue.isString() ? pathValue.toString() : QString();
            // Only the library's own section files are read.
            if (path.isEmpty() || !paths.contains(path))
                continue;
            const SectionInsertStep step = sectionInsertStep(entry, showsNav, showsFooter);
            const QJsonValue target = entry.value(QStringLiteral("targetID"));
            // A target named by the client wins over the edge selection from the step, but the
            // step's zone and position still apply.
            if (target.isString() && !target.toString().isEmpty())
                library.runCanvasScript(
                    QStringLiteral("Zunds.sections.selectByLayerID(%1);").arg(jsLiteral(target.toString())));
            else if (!step.selectScript.isEmpty())
                library.runCanvasScript(step.selectScript);
            // insertSection receives just a path and a position, so the selection and the zone
            // must already be set on the canvas when it runs.
            library.runCanvasScript(QStringLiteral("targetZundZone = %1;").arg(step.zone));
            library.insertSection(path, step.position);
            // Runs after each section rather than once at the end, which closes one insertion
            // before the next entry changes the selection and zone.
            library.runCanvasScript(QStringLiteral("zundAddComplete();"));
            ++inserted;
        }
        // One inserted section is enough for ok 1. Three entries of which one has an unknown path
        // give ok 1 and insertedZunds 2, so clients must compare the count to notice skipped
        // entries.
        return QJsonObject{{kSecOk, inserted > 0 ? 1 : 0}, {QStringLiteral("insertedZunds"), inserted}};
    });
}

// Returns the whole component list in one reply, with neither search nor paging.
QJsonObject handleComponentListRoute(BridgeDocumentHost *host, const BridgeRequest &request)
{
    if (auto closed = noOpenProjectReply(host, request.stopping))
        return *closed;
    return onLibrary(host, request, [](BridgeLibraryHost &library) {
        return QJsonObject{{kSecOk, true},
                           {QStringLiteral("openProject"), true},
                           {QStringLiteral("fesks"), componentLibraryEntries(library.components())}};
    });
}

QJsonObject handleComponentInsertRoute(BridgeDocumentHost *host, const BridgeRequest &request)
{
    if (auto closed = noOpenProjectReply(host, request.stopping))
        return *closed;
    QJsonObject body;
    if (auto refused = readBridgeJsonBody(request, false, body))
        return *refused;
    const QJsonValue targetValue = body.value(QStringLiteral("targetID"));
    const QString targetID = targetValue.isString() ? targetValue.toString() : QString();
    // The base for both early refusals. Without a usable targetID it is returned as it is, with no
    // error text; a malformed ID adds the error and the ID.
    const QJsonObject none{{kSecOk, 0}, {QStringLiteral("insertedFesks"), 0}};
    if (targetID.isEmpty())
        return none;
    if (!isCanvasElementID(targetID)) {
        QJsonObject reply = none;
        reply.insert(kSecError, QStringLiteral("Invalid targetID"));
        reply.insert(QStringLiteral("targetID"), targetID);
        return reply;
    }
    // Unlike the section route, this does not reduce the number to 0 or 1; it goes into the script
    // with any fraction cut off. Missing or non-numeric values become 1.
    const int position = static_cast<int>(numberOr(body.value(QStringLiteral("insertPosition")), 1));
    const QJsonArray fesks = body.value(QStringLiteral("fesks")).toArray();
    return onLibrary(host, request, [&](BridgeLibraryHost &library) {
        QStringList customIDs, coreActions;
        // Sorted into the two kinds once, before the loop, by the same "core" test that
        // componentLibraryEntries uses when it hands out the IDs.
        for (const QVariantMap &component : library.components()) {
            if (component.value(QStringLiteral("type")).toString() == QLatin1String("core"))
                coreActions.append(component.value(QStringLiteral("action")).toString());
            else
                customIDs.append(component.value(QStringLiteral("feskID")).toString());
        }
        int inserted = 0;
        for (const QJsonValue &value : fesks) {
            // An ID that is not text reads as empty, and its entry is skipped without ending the
            // request.
            const QJsonValue idValue = value.toObject().value(QStringLiteral("feskID"));
            const QString id = idValue.isString() ? idValue.toString() : QString();
            if (id.isEmpty())
                continue;
            QString kind, html;
            // Custom components are tried first, so an ID that is also a core action is inserted
            // as custom.
            if (customIDs.contains(id)) {
                kind = QStringLiteral("custom");
                html = library.customComponentHTML(id);
            } else if (coreActions.contains(id)) {
                // A core component has no markup to fetch; its action is passed in the place of
                // the HTML, which also lets it through the empty check below.
                kind = QStringLiteral("core");
                html = id;
            }
            // Neither a library component nor a core action: nothing to place.
            if (html.isEmpty())
                continue;
            library.runCanvasScript(componentInsertScript(kind, html, id, position, targetID));
            ++inserted;
        }
        // As with sections, one inserted component makes the reply ok, and skipped ones show only
        // as a lower count.
        return QJsonObject{{kSecOk, inserted > 0 ? 1 : 0}, {QStringLiteral("insertedFesks"), inserted}};
    });
}

} // namespace zunds
