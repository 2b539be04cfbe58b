// The navigator's tree: building it from the project containers, writing it
// back, selection, folders and the placement of new pages.
#include "pages/pagenavigatormodel.h"

#include "code/codepagehooks.h"
#include "model/identifiers.h"
#include "pages/newpagerequest.h"
#include "pages/pagegroups.h"
#include "pages/pagenames.h"
#include "pages/pageoperations.h"

#include <QHash>
#include <functional>

namespace zunds {

namespace {

// Places the members named by a list of ids, depth first, taking each page
// and folder record at most once (so a folder listed inside itself cannot
// recurse).
struct TreeBuilder
{
    // These three are references, so the lists and the index must outlive the builder, as they do
    // in buildSiteStructure. makePage has to be set before place is called.
    const QList<pageObjPtr> &pages;
    const QList<PageGroup> &groups;
    const QHash<QString, int> &pageAt;
    std::function<fileTreeObjPtr(int)> makePage;
    QHash<QString, int> groupAt;
    std::vector<char> pageUsed, groupUsed;

    TreeBuilder(const QList<pageObjPtr> &p, const QList<PageGroup> &g, const QHash<QString, int> &ids)
        : pages(p), groups(g), pageAt(ids)
    {
        pageUsed.assign(size_t(pages.size()), 0);
        groupUsed.assign(size_t(groups.size()), 0);
        // If two groups share an id, the first one answers to it; the other stays unmarked and is
        // added after the lists.
        for (int i = 0; i < groups.size(); ++i)
            if (!groupAt.contains(groups.at(i).id))
                groupAt.insert(groups.at(i).id, i);
    }

    // An id is looked up among the pages first, then among the folders. An unknown or already used
    // one is passed over, so an outdated list just yields fewer rows.
    void place(QList<fileTreeObjPtr> &into, const QStringList &ids)
    {
        for (const QString &id : ids) {
            const auto page = pageAt.constFind(id);
            if (page != pageAt.constEnd()) {
                if (!pageUsed[size_t(*page)]) {
                    pageUsed[size_t(*page)] = 1;
                    into.append(makePage(*page));
                }
                continue;
            }
            const auto group = groupAt.constFind(id);
            if (group == groupAt.constEnd() || groupUsed[size_t(*group)])
                continue;
            // Marked before going into the children: with F listed inside F, the inner call finds
            // the mark and skips it.
            groupUsed[size_t(*group)] = 1;
            fileTreeObjPtr folder = makeFolderNode(groups.at(*group).name, groups.at(*group).id);
            folder->children.reserve(groups.at(*group).children.size());
            place(folder->children, groups.at(*group).children);
            into.append(folder);
        }
    }
};

} // namespace

// What the last build read, so the next one reads again only what changed:
// the containers' archive values (held, so any change to them makes a new
// value), the page records with their ids, and the page nodes.
struct SiteStructureCache
{
    archive::Value groupsValue, orderValue;
    QList<PageGroup> groups;
    QStringList order;
    // pages, ids and nodes run side by side: entry i of each belongs to the same record, and
    // pageAt gives that i for an id.
    QList<pageObjPtr> pages;
    QStringList ids;
    QHash<QString, int> pageAt;
    std::vector<fileTreeObjPtr> nodes;
};

bool fileTreeObj::excluded() const
{
    return page && requestFlag(page->excludePage());
}

// The name is copied into the node, so a rename has to be carried over, as updatePageData does;
// the record itself is shared.
fileTreeObjPtr makePageNode(const pageObjPtr &page, const QString &pageID)
{
    auto node = std::make_shared<fileTreeObj>();
    node->name = page->name();
    node->type = QStringLiteral("page");
    node->layerID = pageID;
    node->childPopulate = true;
    node->page = page;
    return node;
}

fileTreeObjPtr makeFolderNode(const QString &name, const QString &id)
{
    auto node = std::make_shared<fileTreeObj>();
    node->name = name;
    node->type = QStringLiteral("folder");
    node->layerID = id;
    node->childPopulate = true;
    return node;
}

// Refreshes the cache where its source changed, places what the page order and the folders list,
// then appends the rest, so a page record that is not null has its row even when no list names it.
// pagePlaced runs for reused nodes too. Without a cache everything is read anew.
QList<fileTreeObjPtr> buildSiteStructure(const ProjectState &state,
                                         const std::function<void(const pageObj &)> &pagePlaced,
                                         SiteStructureCache *cache)
{
    SiteStructureCache local;
    SiteStructureCache &c = cache ? *cache : local;
    // A new cache holds null values, which a null in the project could match before anything was
    // read, so a null is read each time.
    if (!c.groupsValue.sameNode(state.pageGroups) || c.groupsValue.isNull()) {
        c.groupsValue = state.pageGroups;
        c.groups = readPageGroups(state);
    }
    if (!c.orderValue.sameNode(state.pageOrder) || c.orderValue.isNull()) {
        c.orderValue = state.pageOrder;
        c.order = readPageOrder(state);
    }
    // The ids are read every time (a record may have been given another id);
    // the id index is made again only when they changed.
    const QList<pageObjPtr> &pages = state.pageData;
    // Compares the record pointers in order, so two pages that changed places already count as a
    // change.
    const bool samePages =
        c.pages.size() == pages.size() && std::equal(pages.cbegin(), pages.cend(), c.pages.cbegin());
    bool sameIDs = samePages;
    QStringList ids;
    ids.reserve(pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        ids.append(pages.at(i) ? pages.at(i)->pageId() : QString());
        if (sameIDs && ids.last() != c.ids.at(i))
            sameIDs = false;
    }
    if (!sameIDs) {
        c.pageAt.clear();
        c.pageAt.reserve(pages.size());
        for (int i = 0; i < pages.size(); ++i)
            if (pages.at(i) && !c.pageAt.contains(ids.at(i)))
                c.pageAt.insert(ids.at(i), i);
        // Nodes are kept by position, and a position may belong to another page now; the resize
        // below fills the list with null again.
        c.nodes.clear();
    }
    c.nodes.resize(size_t(pages.size()));
    c.pages = pages;
    c.ids = ids;

    QList<fileTreeObjPtr> roots;
    roots.reserve(pages.size() + c.groups.size());
    TreeBuilder builder(pages, c.groups, c.pageAt);
    // c.nodes already has its full size here, so the reference into it holds. Reuse keeps a page's
    // node pointer the same between builds, while its name is read again.
    builder.makePage = [&](int index) {
        const pageObjPtr &page = pages.at(index);
        if (pagePlaced)
            pagePlaced(*page);
        // A page's node of the last build is used again, refreshed.
        fileTreeObjPtr &node = c.nodes[size_t(index)];
        if (node && node->page == page && node->layerID == ids.at(index))
            node->name = page->name();
        else
            node = makePageNode(page, ids.at(index));
        return node;
    };
    builder.place(roots, c.order);
    // What no list places goes to the end of the root level: pages first.
    for (int i = 0; i < pages.size(); ++i)
        if (!builder.pageUsed[size_t(i)] && pages.at(i))
            roots.append(builder.makePage(i));
    for (int i = 0; i < c.groups.size(); ++i)
        if (!builder.groupUsed[size_t(i)])
            roots.append(makeFolderNode(c.groups.at(i).name, c.groups.at(i).id));
    return roots;
}

PageNavigatorModel::PageNavigatorModel(PageOperations &pages)
    : m_pages(pages), m_cache(std::make_unique<SiteStructureCache>())
{
}

PageNavigatorModel::~PageNavigatorModel() = default;

ProjectState *PageNavigatorModel::state() const
{
    return m_pages.state();
}

// The record is matched by address, not by id. A page that is not one of the project's own gets a
// copy, so the node does not depend on the caller's object.
fileTreeObjPtr PageNavigatorModel::pageNode(const pageObj &page) const
{
    // The record itself, shared, when it is one of the project's pages.
    for (const pageObjPtr &record : m_pages.pages())
        if (record.get() == &page)
            return makePageNode(record, page.pageId());
    return makePageNode(page.copy(), page.pageId());
}

fileTreeObjPtr PageNavigatorModel::folderNode(const QString &name, const QString &id) const
{
    return makeFolderNode(name, id);
}

// Clears first, so without a project the tree is empty. The callback hands the code pages to
// createCodePageFile on every call, a change of the search text included.
void PageNavigatorModel::populateSiteStructureArray()
{
    m_roots.clear();
    if (ProjectState *s = state())
        m_roots = buildSiteStructure(
            *s,
            [](const pageObj &page) {
                if (page.type() == QLatin1String("code"))
                    codePageHooks().createCodePageFile(page.pageId(), page.name(), page.pageSuffix(),
                                                       page.pageCode());
            },
            m_cache.get());
}

// With rebuild false the caller's own changes to m_roots are kept and written as the new root
// order. With rebuild true the tree is first read back from the project, which loses root moves
// not yet written. The tree signal comes last.
void PageNavigatorModel::reloadContent(bool rebuild, bool reselect)
{
    if (rebuild)
        populateSiteStructureArray();
    if (reselect)
        setActivePage();
    // While a search is on, m_roots may hold the matches alone, and writing them would store that
    // list as the page order.
    if (m_search.isEmpty())
        writeRootOrder();
    if (rebuild && !m_search.isEmpty())
        filterPages(m_search);
    else
        changed(rebuild);
}

void PageNavigatorModel::writeRootOrder()
{
    ProjectState *s = state();
    if (!s)
        return;
    QStringList ids;
    ids.reserve(m_roots.size());
    for (const fileTreeObjPtr &node : std::as_const(m_roots))
        ids.append(node->layerID);
    writePageOrder(*s, ids);
}

QString PageNavigatorModel::searchPlaceholder() const
{
    return tr("Search Pages - %1").arg(pageCount());
}

int PageNavigatorModel::pageCount() const
{
    ProjectState *s = state();
    return s ? int(s->pageData.size()) : 0;
}

void PageNavigatorModel::updateGroupChildren(const fileTreeObj &folder)
{
    ProjectState *s = state();
    if (!s)
        return;
    QStringList ids;
    for (const fileTreeObjPtr &child : folder.children)
        ids.append(child->layerID);
    setPageGroupChildren(*s, folder.layerID, ids);
}

void PageNavigatorModel::updatePageData(const pageObj &page, bool reloadTree)
{
    if (fileTreeObjPtr node = findItemWithID(page.pageId()))
        node->name = page.name();
    if (reloadTree)
        reloadContent(false, false);
    else
        changed(false);
}

// Takes the place of a new page from the pending index, else from the selected row: behind a row
// that is inside a folder, as first child of a selected root folder, or behind a selected root
// page. At root level only the stored order changes; the row itself comes with the next build.
void PageNavigatorModel::newPageAdded(const pageObj &page)
{
    ProjectState *s = state();
    if (!s)
        return;
    const QString id = page.pageId();
    const fileTreeObjPtr selected = getSelectedItem();
    const fileTreeObjPtr parent = selected ? parentNodeForItem(selected->layerID) : nullptr;
    QStringList order = readPageOrder(*s);
    if (pendingPageInsertIndex && !pendingInsertIntoFolder) {
        if (!order.contains(id) && *pendingPageInsertIndex >= 0 && *pendingPageInsertIndex < order.size()) {
            order.insert(*pendingPageInsertIndex, id);
            writePageOrder(*s, order);
        }
    } else {
        fileTreeObjPtr folder;
        int position = 0;
        if (parent && parent->isFolder()) {
            folder = parent;
            position = int(parent->children.indexOf(selected)) + 1;
        } else if (selected && selected->isFolder()) {
            folder = selected;
        }
        if (folder) {
            // A pending index counts among the folder's children here and is held within them: 5
            // in a folder of three becomes 3.
            int at = pendingPageInsertIndex ? *pendingPageInsertIndex : position;
            at = std::clamp(at, 0, int(folder->children.size()));
            folder->children.insert(at, pageNode(page));
            updateGroupChildren(*folder);
        } else if (selected && !parent && !order.contains(id)) {
            const int at = int(m_roots.indexOf(selected)) + 1;
            // With A, B, C in the order and B selected, at is 2 and the order becomes A, B, new,
            // C. Behind the last row nothing is written, as the build appends unlisted pages
            // itself.
            if (at > 0 && at < order.size()) {
                order.insert(at, id);
                writePageOrder(*s, order);
            }
        }
    }
    // Cleared on the way out, so they place one page and the next goes by the selection again.
    pendingPageInsertIndex.reset();
    pendingInsertIntoFolder = false;
}

void PageNavigatorModel::setSelectedIDs(const QStringList &ids)
{
    m_selected = ids;
}

fileTreeObjPtr PageNavigatorModel::getSelectedItem() const
{
    return m_selected.isEmpty() ? nullptr : findItemWithID(m_selected.first());
}

// Choosing a folder, or extending the selection, leaves the active page as it is.
void PageNavigatorModel::rowSelected(const QString &id, bool extendingSelection)
{
    const fileTreeObjPtr node = findItemWithID(id);
    if (node && node->isPage() && !extendingSelection)
        m_pages.setActiveProjPage(id);
}

// The row may be missing although the page exists, as when a search hides it; the selection then
// stays as it was.
void PageNavigatorModel::setActivePage()
{
    const QString active = m_pages.currentActivePage();
    if (!getPageObjWithID(active, m_pages.pages()) || !findItemWithID(active))
        return;
    if (m_selected != QStringList{active})
        m_selected = {active};
    Q_EMIT selectRequested(active, false);
}

void PageNavigatorModel::selectActiveLayer(const QString &id)
{
    if (!findItemWithID(id))
        return;
    m_selected = {id};
    Q_EMIT selectRequested(id, false);
}

// Ids are kept and not nodes, because a build makes new folder nodes. No signal is sent from here.
void PageNavigatorModel::setExpanded(const QString &id, bool expanded)
{
    if (expanded)
        m_expanded.insert(id);
    else
        m_expanded.remove(id);
}

void PageNavigatorModel::addNewItem(int tag)
{
    if (tag == 0) {
        if (m_pages.host().openNewPageSheet)
            m_pages.host().openNewPageSheet();
        return;
    }
    addNewGroup(tr("New Group"));
}

// The new folder goes behind the first selected row in the same list, or to the top of the root
// level when nothing is selected.
void PageNavigatorModel::addNewGroup(const QString &name)
{
    ProjectState *s = state();
    if (!s)
        return;
    fileTreeObjPtr folder = folderNode(name, generateUUIDString());
    folder->childPopulate = false;
    const fileTreeObjPtr selected = getSelectedItem();
    const fileTreeObjPtr parent = selected ? parentNodeForItem(selected->layerID) : nullptr;
    if (parent && parent->isFolder()) {
        parent->children.insert(parent->children.indexOf(selected) + 1, folder);
        updateGroupChildren(*parent);
    } else {
        m_roots.insert(selected ? m_roots.indexOf(selected) + 1 : 0, folder);
    }
    // No rebuild: the folder's record is appended only after this, so a tree read from the project
    // now would lack it.
    reloadContent(false, false);
    appendPageGroup(*s, {name, folder->layerID, {}});
    m_selected = {folder->layerID};
    Q_EMIT selectRequested(folder->layerID, true);
    unsaved();
}

void PageNavigatorModel::updateItemKeyValue(const QString &key, const QString &value)
{
    const fileTreeObjPtr node = getSelectedItem();
    ProjectState *s = state();
    if (!node || !s)
        return;
    if (node->isPage() && key == QLatin1String("name")) {
        m_pages.updatePageName(checkPageName(value));
        // A refused rename leaves the record as it was; the row follows it.
        if (const pageObjPtr page = getPageObjWithID(node->layerID, m_pages.pages()))
            node->name = page->name();
    } else {
        if (node->isFolder())
            setPageGroupValue(*s, node->layerID, key, value);
        if (key == QLatin1String("name"))
            node->name = value;
    }
    unsaved();
    changed(false);
}

void PageNavigatorModel::setPageSuffix(const QString &pageID, const QString &suffix)
{
    const pageObjPtr page = getPageObjWithID(pageID, m_pages.pages());
    const QString allowed = allowedPageSuffix(suffix);
    if (page && !allowed.isEmpty()) {
        page->setPageSuffix(allowed);
        updatePageData(*page, true);
        m_pages.sendPageFileNames();
    }
    unsaved();
}

void PageNavigatorModel::setPageCustomInteraction(const QString &pageID, const QString &interactionID)
{
    const pageObjPtr page = getPageObjWithID(pageID, m_pages.pages());
    if (!page)
        return;
    page->setLoadInteractionID(interactionID);
    updatePageData(*page, true);
    if (m_pages.host().hapticFeedback)
        m_pages.host().hapticFeedback();
    unsaved();
}

void PageNavigatorModel::unsaved()
{
    m_pages.setUnsaved();
}

// A reset follows a newly built or filtered tree; treeChanged tells of changes within the present
// one.
void PageNavigatorModel::changed(bool reset)
{
    if (reset)
        Q_EMIT treeReset();
    else
        Q_EMIT treeChanged();
}

// --- lookups ---

static fileTreeObjPtr findIn(const QList<fileTreeObjPtr> &nodes, const QString &id, QList<int> *path,
                             fileTreeObjPtr *parent, const fileTreeObjPtr &holder)
{
    // Depth first, and the first match wins. path collects one row number per level, so the second
    // child of the third root gives [2, 1]; parent receives the holder, which is null at root
    // level.
    for (int i = 0; i < nodes.size(); ++i) {
        const fileTreeObjPtr &node = nodes.at(i);
        if (node->layerID == id) {
            if (path)
                path->append(i);
            if (parent)
                *parent = holder;
            return node;
        }
        if (!node->children.isEmpty()) {
            if (path)
                path->append(i);
            if (fileTreeObjPtr found = findIn(node->children, id, path, parent, node))
                return found;
            if (path)
                path->removeLast();
        }
    }
    return nullptr;
}

fileTreeObjPtr PageNavigatorModel::findItemWithID(const QString &id) const
{
    return findIn(m_roots, id, nullptr, nullptr, nullptr);
}

// Null both for a row at root level and for an unknown id; findItemWithID tells the two apart.
fileTreeObjPtr PageNavigatorModel::parentNodeForItem(const QString &id) const
{
    fileTreeObjPtr parent;
    findIn(m_roots, id, nullptr, &parent, nullptr);
    return parent;
}

QList<int> PageNavigatorModel::indexPathForItemWithID(const QString &id) const
{
    QList<int> path;
    if (!findIn(m_roots, id, &path, nullptr, nullptr))
        return {};
    return path;
}

// Walks up from the target, which is compared too: for page P in folder G in folder F, dragging F
// compares P, G, then F and gives true. It ends at the root level or after 51 comparisons.
bool PageNavigatorModel::layerIsChildOfDragLayer(const QString &dragID, const QString &targetID) const
{
    QString current = targetID;
    for (int steps = 0; steps <= 50 && !current.isEmpty(); ++steps) {
        if (current == dragID)
            return true;
        const fileTreeObjPtr parent = parentNodeForItem(current);
        if (!parent)
            return false;
        current = parent->layerID;
    }
    return false;
}

// The pointer leads into the live tree, so it must not be kept across a build, which makes new
// folder nodes. An unknown id gives the root list with position -1.
QList<fileTreeObjPtr> *PageNavigatorModel::listHolding(const QString &id, int *position,
                                                       fileTreeObjPtr *folder)
{
    const fileTreeObjPtr parent = parentNodeForItem(id);
    QList<fileTreeObjPtr> *list = parent ? &parent->children : &m_roots;
    if (folder)
        *folder = parent;
    if (position) {
        *position = -1;
        for (int i = 0; i < list->size(); ++i)
            if (list->at(i)->layerID == id && *position < 0)
                *position = i;
    }
    return list;
}

// Matches by pointer and at root level only, so a row inside a folder stays where it is.
void PageNavigatorModel::removeFromRoots(const fileTreeObjPtr &node)
{
    m_roots.removeAll(node);
}

} // namespace zunds
