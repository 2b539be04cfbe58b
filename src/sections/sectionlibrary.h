#pragma once

#include "sections/librarysections.h"
#include "sections/zundobject.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace zunds {

// The section library: the core and user section folders read into
// zundObjects, filed under the 28 categories (favourites first), and the flat
// lists the section bar, the search, the custom libraries and the bridge read.
//
// Invariants: every flat list is the concatenation of per-category lists in
// category order; zundSectionCount has one full count per category; a
// favourite stands twice (under Favourites and its own category); the shown
// list zundObjects is its source (the active library's list, else all) with
// the collapsed categories left out, or the search's matches while searching.
class SectionLibrary
{
public:
    static inline const QString coreLibraryName = QStringLiteral("Core Zunds");

    void setRoots(const QString &coreRoot, const QString &userRoot);
    QString coreRoot() const { return m_coreRoot; }
    QString userRoot() const { return m_userRoot; }

    // --- building (Part of set-up and every refresh) ---
    // The stored favourites with the paths whose file is gone dropped.
    void setUpFavourites(const QStringList &stored);
    // Reads both folders (only the core one on a code page) and rebuilds the
    // category lists, then the flat lists.
    void generateZundLibary(bool codePage);
    // Flat lists and counts from the category lists; narrows to the active
    // library and applies the collapse filter (or the running search).
    void refreshZundBarDataSource();
    bool favouritesHidden() const { return zundCategoryArrays.value(0).isEmpty(); }
    bool builtForCodePage() const { return m_codePage; }

    // --- favourites ---
    // Flips a section's favourite state by path: the favourites list, the
    // object's ",favourites" keyword marker and the Favourites category.
    // Answers the new state.
    bool likeZund(const QString &path);
    void addZundToFavCategory(const zundObjectPtr &object);
    void removeZundFromFavCategory(const zundObjectPtr &object);
    // Organiser drag of a favourite (indexes into the shown list); false when
    // nothing moved.
    bool moveZundToNewIndex(int fromItem, int toItem);

    // --- the grid's sections (the collapse filter is filterCollapsedObjects) ---
    void toggleCollapseSection(int section);
    bool searching() const { return !m_searchText.isEmpty(); }
    ShownSections shownSections() const;
    int numberOfSections() const { return shownSections().numberOfSections(); }
    int numberOfItemsInSection(int section) const { return shownSections().numberOfItemsInSection(section); }
    // Item plus the shown items of all earlier sections: an index into zundObjects.
    int flatIndex(int section, int item) const { return shownSections().flatIndex(section, item); }
    // Section and item of a flat index (the inverse of flatIndex); false outside.
    bool indexPath(int flat, int *section, int *item) const { return shownSections().indexPath(flat, section, item); }

    // --- custom libraries ---
    void loadCoreZundLibrary();                         // shows All
    void loadCustomZundLibrary(const QString &name);    // shows one library
    void populateZundCustomLibraryArray();
    void setZundSectionCountArray();
    // Adds the library to (or removes it from) each listed section, in memory
    // and in its data file. Answers the paths whose file could not be written.
    QStringList toggleAddSelectedZundsToLibrary(bool add, const QString &library, const QStringList &paths);
    enum class RenameResult
    {
        Renamed,
        Empty,
        Exists,
    };
    RenameResult editZundLibraryName(const QString &newName, QStringList *failedWrites = nullptr);
    // Removes the shown user library from its sections (they stay); false for
    // All or the core library.
    bool deleteZundLibrary(QStringList *failedWrites = nullptr);
    // How many sections of `objects` belong to the library.
    static int countLibraryMembers(const zundObjectList &objects, const QString &library);
    // Appends a new user library name; false when empty or taken.
    bool addLibraryName(const QString &name);

    // --- search ---
    // Filters the shown list by keyword (case-insensitive), favourites first.
    // Empty text restores the whole source.
    void processZundSearch(const QString &text);
    QString searchText() const { return m_searchText; }
    QString searchPlaceholder() const;

    zundObjectPtr objectWithPath(const QString &path) const;

    // The state the bars read (public as the Parts name it).
    QStringList zundFavArray;
    QList<zundObjectList> zundCategoryArrays;
    zundObjectList zundObjects;
    QList<int> zundSectionCount;
    zundObjectList zundObjectsOriginal;
    zundObjectList activeZundLibraryArray;
    QString activeZundLibraryName;
    bool customZundLibraryActive = false;
    QSet<int> collapsedZundSections;
    QStringList zundLibraryNames;

private:
    void applyShownList();
    zundObjectList sourceList() const;
    zundObjectPtr readSection(const QString &folder, const QString &type, bool codePage) const;

    QString m_coreRoot;
    QString m_userRoot;
    QString m_searchText;
    bool m_codePage = false;
};

} // namespace zunds
