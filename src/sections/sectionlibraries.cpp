// The user's own section libraries and the section search.
#include "sections/sectionfile.h"
#include "sections/sectionlibrary.h"

#include <QFileInfo>

namespace zunds {

namespace {

// Writes a section's library list into its data file; false when that failed.
bool writeLibraryList(const zundObjectPtr &object)
{
    // A section without a file counts as written, so the change then lives in memory only.
    if (!QFileInfo::exists(object->path))
        return true;
    return rewriteSectionKey(object->path, QStringLiteral("library"), stringList(object->library));
}

} // namespace

void SectionLibrary::loadCoreZundLibrary()
{
    // The flag is cleared before counting and filtering, because both steps choose their source by
    // it.
    customZundLibraryActive = false;
    activeZundLibraryName.clear();
    setZundSectionCountArray();
    applyShownList();
}

void SectionLibrary::loadCustomZundLibrary(const QString &name)
{
    // An empty name means no custom library, so All is shown.
    if (name.isEmpty()) {
        loadCoreZundLibrary();
        return;
    }
    customZundLibraryActive = true;
    activeZundLibraryName = name;
    populateZundCustomLibraryArray();
}

void SectionLibrary::populateZundCustomLibraryArray()
{
    // Filtering the full list in order keeps the category order, and a favourite filed twice stays
    // in twice.
    activeZundLibraryArray.clear();
    for (const zundObjectPtr &object : std::as_const(zundObjectsOriginal))
        if (object->library.contains(activeZundLibraryName))
            activeZundLibraryArray.append(object);
    setZundSectionCountArray();
    applyShownList();
}

void SectionLibrary::setZundSectionCountArray()
{
    zundSectionCount.clear();
    // Counts come from the category lists rather than the active library's list, since that flat
    // list no longer shows where a category ends. With the library active, a category of 5
    // sections with 2 members counts 2.
    for (const zundObjectList &list : std::as_const(zundCategoryArrays)) {
        if (!customZundLibraryActive) {
            zundSectionCount.append(int(list.size()));
            continue;
        }
        zundSectionCount.append(countLibraryMembers(list, activeZundLibraryName));
    }
}

int SectionLibrary::countLibraryMembers(const zundObjectList &objects, const QString &library)
{
    int n = 0;
    for (const zundObjectPtr &object : objects)
        if (object->library.contains(library))
            ++n;
    return n;
}

QStringList SectionLibrary::toggleAddSelectedZundsToLibrary(bool add, const QString &library,
                                                           const QStringList &paths)
{
    // Collects only failed writes. A path that matches no section is skipped without being
    // reported.
    QStringList failed;
    for (const QString &path : paths) {
        const zundObjectPtr object = objectWithPath(path);
        if (!object)
            continue;
        // The name is appended once at most, while removal clears repeated entries; the file is
        // written in both cases.
        if (add && !object->library.contains(library))
            object->library.append(library);
        else if (!add)
            object->library.removeAll(library);
        if (!writeLibraryList(object))
            failed << path;
    }
    // Membership may have changed for the library on show, so its list is rebuilt once after the
    // loop.
    if (customZundLibraryActive)
        populateZundCustomLibraryArray();
    return failed;
}

SectionLibrary::RenameResult SectionLibrary::editZundLibraryName(const QString &newName, QStringList *failedWrites)
{
    if (newName.isEmpty())
        return RenameResult::Empty;
    // Giving the library its current name also ends here, as that name is already listed.
    if (zundLibraryNames.contains(newName))
        return RenameResult::Exists;
    const QString oldName = activeZundLibraryName;
    for (const zundObjectPtr &object : std::as_const(activeZundLibraryArray)) {
        object->library.removeAll(oldName);
        // A favourite can be visited twice as the same shared object; this test keeps the second
        // visit from adding the new name again.
        if (!object->library.contains(newName))
            object->library.append(newName);
        if (!writeLibraryList(object) && failedWrites)
            *failedWrites << object->path;
    }
    // The renamed library moves to the end of the name list.
    zundLibraryNames.append(newName);
    zundLibraryNames.removeAll(oldName);
    // Must change before the rebuild, which selects members by this name; with the old name the
    // list would come out empty.
    activeZundLibraryName = newName;
    if (customZundLibraryActive)
        populateZundCustomLibraryArray();
    return RenameResult::Renamed;
}

bool SectionLibrary::deleteZundLibrary(QStringList *failedWrites)
{
    const QString name = activeZundLibraryName;
    // While All is shown the active name is empty, so nothing is deleted.
    if (!zundLibraryNames.contains(name))
        return false;
    for (const zundObjectPtr &object : std::as_const(activeZundLibraryArray)) {
        object->library.removeAll(name);
        // A failed write is reported but doesn't stop the removal of the others or of the name.
        if (!writeLibraryList(object) && failedWrites)
            *failedWrites << object->path;
    }
    zundLibraryNames.removeAll(name);
    // The library on show no longer exists, so the view returns to All.
    loadCoreZundLibrary();
    return true;
}

bool SectionLibrary::addLibraryName(const QString &name)
{
    if (name.isEmpty() || zundLibraryNames.contains(name))
        return false;
    zundLibraryNames.append(name);
    return true;
}

// --- search ---

void SectionLibrary::processZundSearch(const QString &text)
{
    // The text is kept so that later refreshes can repeat the search; searching() is true as long
    // as it isn't empty.
    m_searchText = text;
    if (text.isEmpty()) {
        // Collapsed categories are left out only here; a search looks through them as well.
        zundObjects = filterCollapsedObjects(sourceList(), zundSectionCount, collapsedZundSections);
        return;
    }
    const QSet<QString> favourites(zundFavArray.begin(), zundFavArray.end());
    zundObjectList front;
    zundObjectList rest;
    for (const zundObjectPtr &object : sourceList()) {
        if (!object->keyword.contains(text, Qt::CaseInsensitive))
            continue;
        // Prepending reverses the favourites: matches A then B come out as B, A, ahead of the
        // other matches in source order. A favourite that stands twice in the source also matches
        // twice.
        if (favourites.contains(object->path))
            front.prepend(object);
        else
            rest.append(object);
    }
    zundObjects = front + rest;
}

QString SectionLibrary::searchPlaceholder() const
{
    // The number is the size of the shown list, so it falls when categories are collapsed or a
    // search narrows it.
    if (customZundLibraryActive)
        return QStringLiteral("Search %1 - %2").arg(activeZundLibraryName).arg(zundObjects.size());
    return QStringLiteral("Search All Zunds - %1").arg(zundObjects.size());
}

} // namespace zunds
