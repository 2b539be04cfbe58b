#pragma once

#include "model/pageobj.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace zunds {

class PageOperations;
struct ProjectState;

struct fileTreeObj;
using fileTreeObjPtr = std::shared_ptr<fileTreeObj>;

// One node of the page navigator's tree: a page or a folder. Folders exist
// only in the navigator: they group pages for the user and change nothing in
// the export or in page addresses.
struct fileTreeObj
{
    QString name = QStringLiteral("Name");
    QString type = QStringLiteral("dir"); // "page" or "folder" in the navigator
    QString layerID;                      // the page id or the folder id
    QList<fileTreeObjPtr> children;       // a folder's members in order
    bool childPopulate = false;           // built from project data
    // A page node's record: its thumbnail, suffix, custom URL and export
    // exclusion are read from it, so the row always shows the record as it is.
    pageObjPtr page;

    bool isPage() const { return type == QLatin1String("page"); }
    bool isFolder() const { return type == QLatin1String("folder"); }
    QByteArray thumbData() const { return page ? page->thumbData() : QByteArray(); }
    QString extension() const { return page ? page->pageSuffix() : QString(); }
    QString url() const { return page ? page->customURL() : QString(); }
    bool excluded() const;
};

fileTreeObjPtr makePageNode(const pageObjPtr &page, const QString &pageID);
fileTreeObjPtr makeFolderNode(const QString &name, const QString &id);
// The site structure of a project: the members `pageOrder` lists (folders
// with their members, to any depth), then the pages no list places, then
// the folders no list places (empty). Ids of pages or folders that no longer
// exist are skipped; each page and folder is placed once. `pagePlaced` is
// called for every page node made.
struct SiteStructureCache;
// `cache` keeps what the last build read, so a rebuild reads again only what
// changed and refreshes the page nodes instead of making them again.
QList<fileTreeObjPtr> buildSiteStructure(const ProjectState &state,
                                         const std::function<void(const pageObj &)> &pagePlaced = {},
                                         SiteStructureCache *cache = nullptr);

// The navigator's answer to a proposed drop.
enum class DropOperation
{
    None,
    Copy,
    Move,
};

// A drop as the tree reports it: the target node (empty: the root level) and
// a child index (-1: onto the target row itself; otherwise before that child
// among the target's children), with what the drag carries.
struct PageDrop
{
    QString targetID;
    int childIndex = -1;
    QStringList texts;     // plain texts: row drag texts or an interaction
    QStringList filePaths; // dropped files
    bool homePageMarker = false;
};

// The page navigator's site structure, headless: the tree built from the
// project's `pageData`, `pageOrder` and `pageGroups`, every change written
// back into them, folders, the placement of new pages, drops, keyboard moves,
// search and the context actions. The tree view shows `roots()` and keeps the
// selection and expansion here, so every rule runs without a screen.
class PageNavigatorModel : public QObject
{
    Q_OBJECT
public:
    explicit PageNavigatorModel(PageOperations &pages);
    ~PageNavigatorModel() override;

    const QList<fileTreeObjPtr> &roots() const { return m_roots; }
    // Depth-first lookups.
    fileTreeObjPtr findItemWithID(const QString &id) const;
    // The folder node that holds the node with that id; null at the root level.
    fileTreeObjPtr parentNodeForItem(const QString &id) const;
    // Child indexes from the root down to the node; empty when absent.
    QList<int> indexPathForItemWithID(const QString &id) const;
    // Whether `targetID` lies inside the node `dragID` (or is it), within 50 levels.
    bool layerIsChildOfDragLayer(const QString &dragID, const QString &targetID) const;
    int pageCount() const;

    // --- building and reloading ---
    void populateSiteStructureArray();
    void reloadContent(bool rebuild, bool reselect);
    void updateGroupChildren(const fileTreeObj &folder);
    void updatePageData(const pageObj &page, bool reloadTree);
    void newPageAdded(const pageObj &page);
    QString searchPlaceholder() const;

    // --- selection and expansion (the view keeps them in step) ---
    QStringList selectedIDs() const { return m_selected; }
    void setSelectedIDs(const QStringList &ids);
    fileTreeObjPtr getSelectedItem() const;
    // A row chosen by the user: a page becomes the active page unless a
    // multiple selection is in progress.
    void rowSelected(const QString &id, bool extendingSelection);
    void setActivePage();
    void selectActiveLayer(const QString &id);
    bool isExpanded(const QString &id) const { return m_expanded.contains(id); }
    void setExpanded(const QString &id, bool expanded);

    // --- editing ---
    void addNewItem(int tag);
    void addNewGroup(const QString &name);
    void updateItemKeyValue(const QString &key, const QString &value);
    void setPageSuffix(const QString &pageID, const QString &suffix);
    void setPageCustomInteraction(const QString &pageID, const QString &interactionID);

    // --- drag and drop, keyboard moves ---
    static QString dragText(const fileTreeObj &node);
    static QString idFromDragText(const QString &text);
    bool canDrag() const { return m_search.isEmpty(); }
    DropOperation validateDrop(const PageDrop &drop) const;
    bool acceptDrop(const PageDrop &drop);
    void movePage(int direction);
    std::optional<int> pendingPageInsertIndex;
    bool pendingInsertIntoFolder = false;

    // --- search ---
    QString searchText() const { return m_search; }
    void filterPages(const QString &text);
    void resetSearch();

    // --- context actions ---
    void deleteLayer(const QString &id);
    void deleteSubLayers(const QList<fileTreeObjPtr> &nodes);
    void deleteMultipleLayers(const QStringList &ids);
    void duplicateLayer(const QString &id);
    void duplicateMultipleLayers(const QStringList &ids);
    void deletePageNavigatorSelection();

Q_SIGNALS:
    // The nodes were replaced (rebuild, search): the view resets.
    void treeReset();
    // Nodes changed in place or moved: the view re-reads the tree.
    void treeChanged();
    // A row should become the selection; with `editName` its name field opens.
    void selectRequested(const QString &id, bool editName);
    void searchTextChanged(const QString &text);

private:
    ProjectState *state() const;
    fileTreeObjPtr pageNode(const pageObj &page) const;
    fileTreeObjPtr folderNode(const QString &name, const QString &id) const;
    QList<fileTreeObjPtr> *listHolding(const QString &id, int *position, fileTreeObjPtr *folder);
    void writeRootOrder();
    void removeFromRoots(const fileTreeObjPtr &node);
    void unsaved();
    void changed(bool reset);

    PageOperations &m_pages;
    QList<fileTreeObjPtr> m_roots;
    QString m_search;
    QStringList m_selected;
    QSet<QString> m_expanded;
    std::unique_ptr<SiteStructureCache> m_cache;
};

} // namespace zunds
