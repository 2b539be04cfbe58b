/*
 * Reads the section folders into shared objects and derives from them the lists the section bar
 * shows. Objects are filed into category lists, which are joined into one flat list with a count
 * per category and then narrowed by the active library, the search or the collapsed categories.
 * Changes to favourites edit the category lists and run the same refresh. The roots and the
 * favourites must be set before the library is generated, because generating reads both.
 */
#include "sections/sectionlibrary.h"

#include "model/freenames.h"
#include "sections/sectionfile.h"
#include "sections/librarysections.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace zunds {

namespace {

// The leading comma sets the marker off as one more entry of the comma-separated keyword text.
const QString kFavouriteMarker = QStringLiteral(",favourites");

QStringList folderEntries(const QString &root, bool numeric)
{
    // An empty path would make QDir list the current directory.
    if (root.isEmpty())
        return {};
    // Left unsorted because the next call puts the entries in order.
    QStringList entries = QDir(root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Unsorted);
    sortLibraryEntries(entries, numeric);
    return entries;
}

} // namespace

void SectionLibrary::setRoots(const QString &coreRoot, const QString &userRoot)
{
    m_coreRoot = coreRoot;
    m_userRoot = userRoot;
}

void SectionLibrary::setUpFavourites(const QStringList &stored)
{
    QStringList kept = stored;
    // Walking backwards means a removal doesn't shift the entries still to be checked.
    for (qsizetype i = kept.size() - 1; i >= 0; --i)
        if (!QFileInfo::exists(kept.at(i)))
            kept.removeAt(i);
    zundFavArray = kept;
}

// Answers null only for a section disabled on code pages. An unreadable file still gives an object
// with its path and type set and its other fields drawn from an empty dictionary.
zundObjectPtr SectionLibrary::readSection(const QString &folder, const QString &type, bool codePage) const
{
    auto object = std::make_shared<zundObject>();
    object->path = folder + QStringLiteral("/data.znd");
    object->type = type;
    // Static so that the reference below can bind to it without a copy and stay valid.
    static const archive::Value none = archive::Value::dictionary();
    const std::optional<archive::Value> stored = readSectionFile(object->path);
    const archive::Value &data = stored ? *stored : none;
    if (codePage && storedFlag(data, QStringLiteral("codePageDisable")))
        return nullptr;
    const QString name = storedText(data, QStringLiteral("name"));
    object->name = capitalizedString(name);
    // The name is joined to the keywords so the search finds it too: hero,top and Big give
    // hero,top,Big.
    object->keyword = storedText(data, QStringLiteral("keywords")) + QLatin1Char(',') + name;
    // A marker stored in the file is dropped; the favourites list alone decides later whether it
    // is added.
    object->keyword.remove(kFavouriteMarker);
    object->category = storedText(data, QStringLiteral("categorie")).toLower();
    object->description = storedText(data, QStringLiteral("description"));
    object->thumbImgData = storedImageData(data, QStringLiteral("thumb"));
    object->previewImgData = storedImageData(data, QStringLiteral("previewImg"));
    if (type == QLatin1String("core"))
        object->library << coreLibraryName;
    object->library << storedTextList(data, QStringLiteral("library"));
    return object;
}

void SectionLibrary::generateZundLibary(bool codePage)
{
    m_codePage = codePage;
    QList<std::pair<QString, QString>> folders = {{m_coreRoot, QStringLiteral("core")}};
    if (!codePage)
        folders.append({m_userRoot, QStringLiteral("custom")});

    zundCategoryArrays = QList<zundObjectList>(kZundCategoryCount);
    QSet<QString> favourites(zundFavArray.begin(), zundFavArray.end());
    QHash<QString, zundObjectPtr> favouritesFound;
    for (const auto &[root, type] : folders) {
        const QStringList entries = folderEntries(root, type == QLatin1String("custom"));
        for (const QString &entry : entries) {
            // Without this skip the Finder's file, if listed, would become an empty section, since
            // a failed read still answers an object.
            if (entry == QLatin1String(".DS_Store"))
                continue;
            const zundObjectPtr object = readSection(root + QLatin1Char('/') + entry, type, codePage);
            if (!object)
                continue;
            // List 0 holds the favourites. The same pointer goes into both lists, so a later
            // change to the object shows in both places.
            if (favourites.contains(object->path)) {
                object->keyword += kFavouriteMarker;
                zundCategoryArrays[0].append(object);
                favouritesFound.insert(object->path, object);
            }
            const int category = zundCategoryIndex(object->category);
            // A section whose category isn't known is left out here, though as a favourite it
            // still stands in list 0.
            if (category >= 0)
                zundCategoryArrays[category].append(object);
        }
    }
    // Favourites were found in folder order; they are put back into the user's order. Found a, b
    // with the stored order b, a gives b, a. Paths that weren't found, such as user sections on a
    // code page, are passed over.
    if (zundFavArray.size() > 1 && zundCategoryArrays[0].size() > 1) {
        zundObjectList ordered;
        for (const QString &path : std::as_const(zundFavArray))
            if (const zundObjectPtr object = favouritesFound.value(path))
                ordered.append(object);
        zundCategoryArrays[0] = ordered;
    }
    refreshZundBarDataSource();
}

void SectionLibrary::refreshZundBarDataSource()
{
    // Lets the refresh run before the library was generated, with empty categories.
    if (zundCategoryArrays.size() != kZundCategoryCount)
        zundCategoryArrays = QList<zundObjectList>(kZundCategoryCount);
    zundSectionCount.clear();
    zundObjectList all;
    // Lists of 2, 0 and 3 sections give the counts 2, 0, 3 and a flat list of 5 in which the third
    // category starts at index 2.
    for (const zundObjectList &list : std::as_const(zundCategoryArrays)) {
        all.append(list);
        zundSectionCount.append(int(list.size()));
    }
    zundObjectsOriginal = all;
    if (customZundLibraryActive) {
        // Counts again for the active library and applies the shown list itself, hence the return.
        populateZundCustomLibraryArray();
        return;
    }
    applyShownList();
}

zundObjectList SectionLibrary::sourceList() const
{
    return customZundLibraryActive ? activeZundLibraryArray : zundObjectsOriginal;
}

void SectionLibrary::applyShownList()
{
    // A refresh during a search repeats it, so the matches stay on show instead of the whole
    // source.
    if (searching()) {
        processZundSearch(m_searchText);
        return;
    }
    zundObjects = filterCollapsedObjects(sourceList(), zundSectionCount, collapsedZundSections);
}

zundObjectPtr SectionLibrary::objectWithPath(const QString &path) const
{
    // The first match is enough: a favourite's two entries are the same object.
    for (const zundObjectPtr &object : zundObjectsOriginal)
        if (object->path == path)
            return object;
    return nullptr;
}

// --- favourites ---

bool SectionLibrary::likeZund(const QString &path)
{
    const bool wasFavourite = zundFavArray.contains(path);
    if (wasFavourite)
        zundFavArray.removeAll(path);
    else
        zundFavArray.append(path);
    // sourceList answers by value, so this reference keeps its own copy alive while the refresh
    // below replaces the member lists.
    const zundObjectList &source = sourceList();
    for (const zundObjectPtr &object : source) {
        if (object->path != path)
            continue;
        if (!object->keyword.contains(kFavouriteMarker)) {
            object->keyword += kFavouriteMarker;
            addZundToFavCategory(object);
        } else {
            object->keyword.remove(kFavouriteMarker);
            removeZundFromFavCategory(object);
        }
        // Must stop at the first match: the favourite's second entry is the same object and would
        // flip the marker back.
        break;
    }
    return !wasFavourite;
}

void SectionLibrary::addZundToFavCategory(const zundObjectPtr &object)
{
    if (zundCategoryArrays.size() != kZundCategoryCount)
        zundCategoryArrays = QList<zundObjectList>(kZundCategoryCount);
    // Appended at the end, matching the place likeZund gave the path in zundFavArray.
    zundCategoryArrays[0].append(object);
    refreshZundBarDataSource();
}

void SectionLibrary::removeZundFromFavCategory(const zundObjectPtr &object)
{
    if (zundCategoryArrays.isEmpty())
        return;
    // Compares pointers, so only this object leaves Favourites; its entry under its own category
    // stays.
    zundCategoryArrays[0].removeAll(object);
    refreshZundBarDataSource();
}

bool SectionLibrary::moveZundToNewIndex(int fromItem, int toItem)
{
    // A drop beyond the number of favourites is refused, because favourites lead the list.
    if (fromItem == toItem || toItem < 0 || fromItem < 0 || toItem >= zundObjects.size()
        || fromItem >= zundObjects.size() || toItem >= zundFavArray.size())
        return false;
    const zundObjectPtr moved = zundObjects.at(fromItem);
    const zundObjectPtr target = zundObjects.at(toItem);
    if (!zundFavArray.contains(moved->path) || zundCategoryArrays.isEmpty())
        return false;
    zundObjectList &favourites = zundCategoryArrays[0];
    favourites.removeOne(moved);
    // Favourites can hold fewer sections than zundFavArray has paths, so the index is limited to
    // its end.
    favourites.insert(qMin<qsizetype>(toItem, favourites.size()), moved);
    const qsizetype g = zundFavArray.indexOf(moved->path);
    // Both positions are taken before the removal. Dragging a to c in a, b, c gives 0 and 2;
    // taking a out and inserting it at 2 yields b, c, a, the same order as in the category list.
    const qsizetype t = zundFavArray.indexOf(target->path);
    if (g >= 0 && t >= 0) {
        zundFavArray.removeAt(g);
        zundFavArray.insert(t, moved->path);
    }
    refreshZundBarDataSource();
    return true;
}

// --- the grid ---

void SectionLibrary::toggleCollapseSection(int section)
{
    if (collapsedZundSections.contains(section))
        collapsedZundSections.remove(section);
    else
        collapsedZundSections.insert(section);
    // The counts stay full when a category collapses; only the shown list is filtered again.
    applyShownList();
}

ShownSections SectionLibrary::shownSections() const
{
    // A snapshot of the current state, so it must be fetched anew after a change.
    return {zundSectionCount, collapsedZundSections, searching(), zundObjects.size()};
}

} // namespace zunds
