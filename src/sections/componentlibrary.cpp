/*
 * Builds the component popover's contents from the built-in table and the component folders on
 * disk, and keeps them in step with favourites, collapsed sections and the search text. A rebuild
 * fills one list per category; a refresh joins these into feskObjectsOriginal with a count per
 * section, and feskObjects is derived from that as the shown list. Whatever changes a category
 * list or a collapsed section must refresh afterwards, or counts and shown tiles no longer agree.
 * Root, resolution and favourites have to be set before a rebuild, because it reads them.
 */
#include "sections/componentlibrary.h"

#include "components/feskindexstore.h"
#include "components/feskpaths.h"
#include "components/feskrecord.h"
#include "model/text/jsliteral.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace zunds {

namespace {

// Appended to a favourite's keyword so that a search for "favourites" finds it. likeFesk removes
// exactly this text, so adding and removing must share the one constant.
const QString kFavouriteMarker = QStringLiteral(",favourites");

QString text(const QVariantMap &map, const char *key)
{
    return map.value(QLatin1String(key)).toString();
}

} // namespace

// The position of an id is its section number and its index in feskCategoryArrays. Favourites must
// stay first, since likeFesk edits list 0 directly, and the titles below must keep the same order.
const QStringList &ComponentLibrary::feskCategoryIds()
{
    static const QStringList ids = {QStringLiteral("favourites"), QStringLiteral("text"),
                                    QStringLiteral("media"),      QStringLiteral("call to"),
                                    QStringLiteral("forms"),      QStringLiteral("devices"),
                                    QStringLiteral("structure"),  QStringLiteral("misc")};
    return ids;
}

const QStringList &ComponentLibrary::feskSectionTitles()
{
    static const QStringList titles = {QStringLiteral("Favourites"), QStringLiteral("Text"),
                                       QStringLiteral("Media"),      QStringLiteral("Call To"),
                                       QStringLiteral("Forms"),      QStringLiteral("Devices"),
                                       QStringLiteral("Structure"),  QStringLiteral("Misc")};
    return titles;
}

void ComponentLibrary::setUpFeskLibrary(const QStringList &storedFavourites)
{
    // Has to come before the rebuild, which looks up each component in this list to mark it as a
    // favourite.
    feskFavArray = storedFavourites;
    generateCoreFeskLibary(false);
}

QString ComponentLibrary::favouriteKey(const feskObjectPtr &fesk)
{
    return fesk->type() == QLatin1String("custom") ? fesk->feskID() : fesk->action();
}

// A category that matches no id exactly, including case, adds the component nowhere. On a code
// page a component without markup is left out, from the favourites list too.
void ComponentLibrary::addFeskToCategoryArray(const QString &category, const feskObjectPtr &fesk)
{
    if (m_codePage && fesk->html().isEmpty())
        return;
    const QStringList &ids = feskCategoryIds();
    for (int k = 0; k < ids.size(); ++k)
        if (ids.at(k) == category)
            feskCategoryArrays[k].append(fesk);
}

void ComponentLibrary::generateCoreFeskLibary(bool codePage)
{
    // Set before any component is added, because addFeskToCategoryArray filters by it.
    m_codePage = codePage;
    feskCategoryArrays = QList<QList<feskObjectPtr>>(feskCategoryIds().size());
    for (const CoreFesk &row : coreFeskTable()) {
        const feskObjectPtr fesk = feskObject::create();
        fesk->setTitle(row.title);
        fesk->setDescription(row.description);
        fesk->setThumbName(row.thumbnail);
        fesk->setAction(row.action);
        fesk->setCatergory(row.category);
        fesk->setType(QStringLiteral("core"));
        fesk->setHtml(row.html);
        fesk->setKeyword(row.title + QLatin1Char(',') + row.keywords);
        // For a core component the favourite key is its action. A favourite goes into two lists,
        // its own category and favourites, so the joined list holds it twice.
        if (feskFavArray.contains(row.action)) {
            fesk->setKeyword(fesk->keyword() + kFavouriteMarker);
            addFeskToCategoryArray(QStringLiteral("favourites"), fesk);
        }
        addFeskToCategoryArray(row.category, fesk);
    }
    generateCustomFesks(false);
    refreshFeskBarDataSource();
}

// Runs at most twice. If the index holds A while folders A and B exist, the first pass adds A and
// writes an entry for B; the repeat pass reloads the index, skips A as already added and adds B.
void ComponentLibrary::generateCustomFesks(bool repeat)
{
    if (m_root.isEmpty())
        return;
    const FeskIndexStore store(m_root);
    // Must be taken before the ids are cleared below: it tells the repeat pass which components
    // the first pass has already handled.
    const QStringList listedBefore = repeat ? installedFeskIDs : QStringList();
    installedFeskList = store.entries();
    installedFeskIDs.clear();
    for (const QVariant &entry : std::as_const(installedFeskList))
        installedFeskIDs << entry.toMap().value(QStringLiteral("feskID")).toString();
    QSet<QString> seen;
    bool repaired = false;
    const QStringList entries = QDir(m_root).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &name : entries) {
        const QString dir = m_root + QLatin1Char('/') + name;
        const QString dataPath = dir + QStringLiteral("/data.fesk");
        if (!QFileInfo(dir).isDir() || !QFileInfo::exists(dataPath))
            continue;
        const std::optional<QVariantMap> stored = readFeskDataFile(dataPath);
        if (!stored)
            continue;
        const QVariantMap &d = *stored;
        const QString id = text(d, "feskID");
        // Folders are read in name order, so when two carry the same id the first one wins.
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.insert(id);
        if (installedFeskIDs.contains(id)) {
            if (repeat && listedBefore.contains(id))
                continue;
            QString icon = dir + (m_highResolution ? QStringLiteral("/assets/icon@2x.png")
                                                   : QStringLiteral("/assets/icon.png"));
            const feskObjectPtr fesk = feskObject::create();
            fesk->setFeskID(id);
            fesk->setTitle(text(d, "title"));
            fesk->setDescription(text(d, "description"));
            fesk->setAction(text(d, "action"));
            // Without an icon file for the chosen resolution the tile falls back to a fixed
            // thumbnail name.
            fesk->setThumbName(QFileInfo::exists(icon) ? icon : QStringLiteral("custom-fesk-ob-mini"));
            fesk->setType(QStringLiteral("custom"));
            fesk->setTemplateValues(text(d, "templateValues"));
            fesk->setKeyword(text(d, "title") + QLatin1Char(',') + text(d, "keyword"));
            // Set only when the key is present, so a record without it leaves the object's own
            // default alone.
            if (d.contains(QStringLiteral("framework")))
                fesk->setFramework(text(d, "framework"));
            fesk->setCleanFeskID(feskIDFieldText(id, text(d, "feskRef")));
            if (d.contains(QStringLiteral("category")))
                fesk->setCatergory(text(d, "category"));
            if (feskFavArray.contains(id)) {
                fesk->setKeyword(fesk->keyword() + kFavouriteMarker);
                addFeskToCategoryArray(QStringLiteral("favourites"), fesk);
            }
            addFeskToCategoryArray(fesk->catergory(), fesk);
            if (id.contains(QLatin1String("zundsaddons-dulm-core-")))
                dulmCoreInstalled = true;
            continue;
        }
        // A component folder the index lacks: its entry is written, and the
        // repeat pass lists it.
        if (store.putEntry(id, feskIndexEntry(d, name, false), true) == FeskIndexStore::Result::Written)
            repaired = true;
    }
    // Only an entry that was really written triggers the second pass, and that pass cannot start a
    // third.
    if (!repeat && repaired)
        generateCustomFesks(true);
}

void ComponentLibrary::refreshFeskBarDataSource()
{
    feskSectionCount.clear();
    QList<feskObjectPtr> all;
    for (const QList<feskObjectPtr> &list : std::as_const(feskCategoryArrays)) {
        all.append(list);
        // Collapsed sections are counted in full as well; the collapsed set is passed on
        // separately.
        feskSectionCount.append(int(list.size()));
    }
    feskObjectsOriginal = all;
    // An active search is run again over the new list, so a changed favourite or section does not
    // throw the user out of the results.
    if (searching())
        processFeskSearch(m_searchText);
    else
        feskObjects = filterCollapsedObjects(all, feskSectionCount, collapsedFeskSections);
}

// Edits the favourites list in place instead of rebuilding the library. The key, the keyword
// marker and list 0 have to change together, otherwise search and the favourites section would
// disagree.
bool ComponentLibrary::likeFesk(const feskObjectPtr &fesk)
{
    const QString key = favouriteKey(fesk);
    const bool wasFavourite = feskFavArray.contains(key);
    if (wasFavourite) {
        feskFavArray.removeAll(key);
        QString keyword = fesk->keyword();
        fesk->setKeyword(keyword.remove(kFavouriteMarker));
        if (!feskCategoryArrays.isEmpty())
            feskCategoryArrays[0].removeAll(fesk);
    } else {
        feskFavArray.append(key);
        fesk->setKeyword(fesk->keyword() + kFavouriteMarker);
        if (!feskCategoryArrays.isEmpty())
            feskCategoryArrays[0].append(fesk);
    }
    refreshFeskBarDataSource();
    return !wasFavourite;
}

void ComponentLibrary::toggleCollapseSection(int section)
{
    if (collapsedFeskSections.contains(section))
        collapsedFeskSections.remove(section);
    else
        collapsedFeskSections.insert(section);
    refreshFeskBarDataSource();
}

ShownSections ComponentLibrary::shownSections() const
{
    return {feskSectionCount, collapsedFeskSections, searching(), feskObjects.size()};
}

void ComponentLibrary::processFeskSearch(const QString &searchText)
{
    m_searchText = searchText;
    if (searchText.isEmpty()) {
        feskObjects = filterCollapsedObjects(feskObjectsOriginal, feskSectionCount, collapsedFeskSections);
        return;
    }
    QList<feskObjectPtr> matches;
    // Searches the full list rather than the shown one, so components in collapsed sections are
    // found too.
    for (const feskObjectPtr &fesk : std::as_const(feskObjectsOriginal))
        if (fesk->keyword().contains(searchText, Qt::CaseInsensitive))
            matches << fesk;
    std::stable_sort(matches.begin(), matches.end(),
                     [](const feskObjectPtr &a, const feskObjectPtr &b) { return a->keyword() < b->keyword(); });
    const QString lower = searchText.toLower();
    QList<feskObjectPtr> shown;
    QList<feskObjectPtr> exact;
    // Prepending reverses the sorted order within the title matches: A then B ends up as B, A. The
    // contains checks drop the second copy of a favourite, and exact titles go in last so that
    // they end up in front.
    for (const feskObjectPtr &fesk : std::as_const(matches)) {
        if (shown.contains(fesk))
            continue;
        const QString title = fesk->title().toLower();
        if (title == lower)
            exact << fesk;
        else if (feskFavArray.contains(fesk->action()) || title.contains(lower))
            shown.prepend(fesk);
        else
            shown.append(fesk);
    }
    for (const feskObjectPtr &fesk : std::as_const(exact))
        if (!shown.contains(fesk))
            shown.prepend(fesk);
    feskObjects = shown;
}

QString ComponentLibrary::getCustomFeskDir(const QString &feskID) const
{
    // The zunds:: qualifier is needed: without it the name would resolve to this member and not to
    // the free function.
    return zunds::getCustomFeskDir(installedFeskList, feskID, m_root);
}

QString ComponentLibrary::getCustomFeskAttr(const QString &feskID, const QString &key) const
{
    // A missing attribute and an empty one both come back as an empty string.
    return zunds::getCustomFeskAttr(installedFeskList, feskID, key).value_or(QString());
}

QVariantMap ComponentLibrary::feskRecord(const feskObjectPtr &fesk)
{
    return {{QStringLiteral("type"), fesk->type()},         {QStringLiteral("title"), fesk->title()},
            {QStringLiteral("action"), fesk->action()},     {QStringLiteral("feskID"), fesk->feskID()},
            {QStringLiteral("html"), fesk->html()},         {QStringLiteral("templateValues"), fesk->templateValues()}};
}

QString getFeskStorageData(const FeskSelection &selection)
{
    if (!selection.customFeskSelected)
        return selection.coreFeskDragCode;
    return selection.html + QStringLiteral("//**CUSTOMFESK**//") + selection.cursor;
}

QString scbddScript(const QString &html, const QString &cursor, const QString &previewStyle)
{
    // The three-argument arg() fills all places in one pass, so a "%2" inside the component's own
    // markup is not taken for a placeholder.
    return QStringLiteral("SCBDD(%1,%2,0,%3);").arg(jsLiteral(html), jsLiteral(cursor), jsLiteral(previewStyle));
}

} // namespace zunds
