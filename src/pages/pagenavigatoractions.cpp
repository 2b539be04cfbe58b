// The navigator's drops, keyboard moves, search and context actions.
#include "pages/pagenavigatormodel.h"

#include "interactions/interactionexchange.h"

#include "pages/pagegroups.h"
#include "pages/pagenames.h"
#include "pages/pageoperations.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace zunds {

namespace {

// Dragged rows travel as prefix, id, separator, name. The prefix tells a page from a folder, and
// the longer separator ends the id, since a name may hold "-" itself.
const QString kPagePrefix = QStringLiteral("zundsapp-page-");
const QString kFolderPrefix = QStringLiteral("zundsapp-folder-");
const QString kSeparator = QStringLiteral("-*&*-");
const QString kInteractionEnd = QStringLiteral("</zundsapp-custom-interaction>");

bool isCodeFile(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("html") || suffix == QLatin1String("htm") ||
           suffix == QLatin1String("php");
}

// Adds a node before its children and goes on into a folder whether or not its own name matched,
// so a matching folder and its matching pages become separate results.
void searchNode(const fileTreeObjPtr &node, const QString &text, QList<fileTreeObjPtr> &results)
{
    if (node->name.contains(text, Qt::CaseInsensitive))
        results.append(node);
    if (node->isFolder())
        for (const fileTreeObjPtr &child : std::as_const(node->children))
            searchNode(child, text, results);
}

} // namespace

QString PageNavigatorModel::dragText(const fileTreeObj &node)
{
    return (node.isFolder() ? kFolderPrefix : kPagePrefix) + node.layerID + kSeparator + node.name;
}

// The reverse of dragText: "zundsapp-page-12-*&*-About" loses its prefix and is cut at the first
// separator, which gives "12". A text without a separator comes back whole, so callers still have
// to look the id up.
QString PageNavigatorModel::idFromDragText(const QString &text)
{
    QString rest = text;
    rest.remove(kPagePrefix);
    rest.remove(kFolderPrefix);
    return rest.section(kSeparator, 0, 0);
}

// Decides by what was dropped, in this order: files, the home page marker, then texts. A
// childIndex of -1 is a drop onto the target row, other values a place among its children, or
// among the roots without a target. acceptDrop repeats this check and relies on it for a non-null
// page target.
DropOperation PageNavigatorModel::validateDrop(const PageDrop &drop) const
{
    // During a search m_roots is a flat list of results, so a position in it would say nothing
    // about the stored order.
    if (!m_search.isEmpty())
        return DropOperation::None;
    const fileTreeObjPtr target = drop.targetID.isEmpty() ? nullptr : findItemWithID(drop.targetID);
    const int index = drop.childIndex;
    const bool ontoFolder = target && target->isFolder();
    if (!drop.filePaths.isEmpty()) {
        if (!std::all_of(drop.filePaths.cbegin(), drop.filePaths.cend(), isCodeFile))
            return DropOperation::None;
        return index != -1 || ontoFolder ? DropOperation::Copy : DropOperation::None;
    }
    if (drop.homePageMarker) {
        const bool other = target && target->isPage() && target->layerID != m_pages.homePageID();
        return index == -1 && other ? DropOperation::Move : DropOperation::None;
    }
    if (drop.texts.isEmpty())
        return DropOperation::None;
    if (index == -1 && !ontoFolder) {
        // An interaction row, only with a sound identifier.
        const bool interaction = target && target->isPage() && !interactionIDFromDragText(drop.texts.first()).isEmpty();
        return interaction ? DropOperation::Move : DropOperation::None;
    }
    // A row must not go into itself or its own branch: with folder A holding folder B, A dropped
    // into B would leave its old place and hang under its own child, out of reach of lookups from
    // the roots.
    for (const QString &text : drop.texts) {
        const QString id = idFromDragText(text);
        if (target && findItemWithID(id) && layerIsChildOfDragLayer(id, target->layerID))
            return DropOperation::None;
    }
    const QString &first = drop.texts.first();
    if (first.contains(kPagePrefix) || first.contains(kFolderPrefix))
        return DropOperation::Move;
    return DropOperation::None;
}

bool PageNavigatorModel::acceptDrop(const PageDrop &drop)
{
    ProjectState *s = state();
    if (!s || validateDrop(drop) == DropOperation::None)
        return false;
    const fileTreeObjPtr target = drop.targetID.isEmpty() ? nullptr : findItemWithID(drop.targetID);
    int index = drop.childIndex;
    if (!drop.filePaths.isEmpty()) {
        QStringList files;
        for (const QString &path : drop.filePaths)
            if (isCodeFile(path))
                files << path;
        // newPageAdded places a page by the selection and the two pending values, so they have to
        // be set before the files are handed over.
        if (target && target->isFolder()) {
            m_selected = {target->layerID};
            Q_EMIT selectRequested(target->layerID, false);
            pendingInsertIntoFolder = true;
        }
        if (index != -1)
            pendingPageInsertIndex = index;
        m_pages.insertNewCodePagesFromFiles(files);
        return true;
    }
    if (drop.homePageMarker) {
        s->homePageID = target->layerID;
        m_pages.sendPageFileNames();
        if (m_pages.host().refreshPageSelectionMenu)
            m_pages.host().refreshPageSelectionMenu();
        if (m_pages.host().hapticFeedback)
            m_pages.host().hapticFeedback();
        unsaved();
        Q_EMIT m_pages.pagesChanged();
        changed(false);
        return true;
    }
    const QString &first = drop.texts.first();
    if (first.contains(kInteractionEnd)) {
        const QString interactionID = interactionIDFromDragText(first);
        if (interactionID.isEmpty())
            return false;
        setPageCustomInteraction(target->layerID, interactionID);
        return true;
    }
    // Last dragged row first, so rows dropped together keep their order.
    for (auto it = drop.texts.crbegin(); it != drop.texts.crend(); ++it) {
        // Rows A and B of [A,B,C,D] dropped at 4: B leaves 1, the index falls to 3 and the list is
        // [A,C,D,B]; A leaves 0, the index falls to 2 and the list is [C,D,A,B].
        const fileTreeObjPtr node = findItemWithID(idFromDragText(*it));
        if (!node || node == target)
            return false;
        fileTreeObjPtr from;
        int position = -1;
        listHolding(node->layerID, &position, &from);
        // The drop index was counted with the node still in place, so taking the node out from
        // before it in the same list shifts it by one. Two null folders compare equal, which is
        // the root level.
        if (index > position && from == target)
            --index;
        if (from && from->isFolder() && from->children.contains(node)) {
            from->children.removeAll(node);
            updateGroupChildren(*from);
        }
        removeFromRoots(node);
        if (index == -1 && target && target->isFolder()) {
            if (!target->children.contains(node)) {
                target->children.insert(0, node);
                updateGroupChildren(*target);
            }
        } else if (target && target->isFolder()) {
            target->children.insert(std::clamp(index, 0, int(target->children.size())), node);
            updateGroupChildren(*target);
        } else {
            m_roots.insert(std::clamp(index, 0, int(m_roots.size())), node);
        }
        unsaved();
    }
    // No rebuild here: moves at root level stand only in m_roots until reloadContent writes the
    // root order, and a rebuild would first read the old order back.
    reloadContent(false, true);
    return true;
}

// Direction 0 moves up, any other value down. The row changes places with its neighbour, enters an
// expanded folder in its way, or steps out beside its folder when it stands at that folder's edge.
void PageNavigatorModel::movePage(int direction)
{
    const fileTreeObjPtr node = getSelectedItem();
    if (!node)
        return;
    if (!m_search.isEmpty()) {
        if (m_pages.host().playSound)
            m_pages.host().playSound(QStringLiteral("Funk"));
        return;
    }
    const bool up = direction == 0;
    const bool reExpand = node->isFolder() && isExpanded(node->layerID);
    fileTreeObjPtr folder;
    int position = -1;
    QList<fileTreeObjPtr> *list = listHolding(node->layerID, &position, &folder);
    QList<fileTreeObjPtr> *destination = list;
    fileTreeObjPtr destinationFolder = folder;
    int index = 0;
    bool leavingUp = false;
    // At the root level the index is held within the list, so a row already at the end keeps its
    // position and the check below ends the call.
    if (!folder) {
        index = up ? std::max(position - 1, 0) : std::min(position + 1, int(list->size()) - 1);
    } else if (up ? position > 0 : position < list->size() - 1) {
        index = up ? position - 1 : position + 1;
    } else {
        // Past the folder's edge: with the folder at 3 in its own list, moving up puts the row at
        // 3, before the folder, and moving down at 4, after it.
        int folderPosition = -1;
        destination = listHolding(folder->layerID, &folderPosition, &destinationFolder);
        index = up ? folderPosition : folderPosition + 1;
        // On the way up the index is that of the folder just left; without this flag an expanded
        // one would take the row straight back in.
        leavingUp = up;
    }
    if (destination == list && index == position)
        return;
    if (reExpand)
        setExpanded(node->layerID, false);
    // An expanded folder in the way takes the row in.
    fileTreeObjPtr entered;
    if (!leavingUp && index >= 0 && index < destination->size()) {
        const fileTreeObjPtr &there = destination->at(index);
        if (there != node && there->isFolder() && isExpanded(there->layerID))
            entered = there;
    }
    // Taking the row out first makes the index right: B of [A,B,C] moved down has index 2, and
    // going into [A,C] at 2 gives [A,C,B].
    list->removeAt(position);
    if (entered) {
        entered->children.insert(up ? entered->children.size() : 0, node);
        updateGroupChildren(*entered);
    } else {
        destination->insert(std::clamp(index, 0, int(destination->size())), node);
        if (destinationFolder)
            updateGroupChildren(*destinationFolder);
    }
    if (folder)
        updateGroupChildren(*folder);
    reloadContent(false, false);
    selectActiveLayer(node->layerID);
    unsaved();
    if (reExpand)
        setExpanded(node->layerID, true);
    changed(false);
}

void PageNavigatorModel::filterPages(const QString &text)
{
    const bool textChanged = text != m_search;
    m_search = text;
    if (textChanged)
        Q_EMIT searchTextChanged(text);
    // The search has to start from the full tree, because after an earlier search m_roots holds
    // just the results of that one.
    populateSiteStructureArray();
    if (text.isEmpty()) {
        changed(true);
        return;
    }
    QList<fileTreeObjPtr> results;
    results.reserve(pageCount() + m_roots.size());
    for (const fileTreeObjPtr &node : std::as_const(m_roots))
        searchNode(node, text, results);
    // Sorted by name: the names sit beside their nodes so the sort stays in cache.
    std::vector<std::pair<QString, fileTreeObjPtr>> sorted;
    sorted.reserve(size_t(results.size()));
    for (const fileTreeObjPtr &node : std::as_const(results))
        sorted.emplace_back(node->name, node);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<fileTreeObjPtr> exact;
    // Kept by node and not by name, so two pages of the same name both stay in the results.
    QSet<const fileTreeObj *> placed;
    placed.reserve(qsizetype(sorted.size()));
    // Every result's name holds the text: an exact match goes first, the
    // others in front of the ones before them (so names come out descending).
    QList<fileTreeObjPtr> front;
    front.reserve(qsizetype(sorted.size()));
    m_roots.clear();
    for (const auto &[name, node] : sorted) {
        if (placed.contains(node.get()))
            continue;
        placed.insert(node.get());
        if (name.compare(text, Qt::CaseInsensitive) == 0)
            exact.append(node);
        else
            front.append(node);
    }
    m_roots.reserve(front.size() + exact.size());
    // Both lists are read backwards: a search for "a" among "ab", "a" and "ac" sorts to a, ab, ac
    // and shows a, ac, ab.
    for (auto it = exact.crbegin(); it != exact.crend(); ++it)
        m_roots.append(*it);
    for (auto it = front.crbegin(); it != front.crend(); ++it)
        m_roots.append(*it);
    changed(true);
}

void PageNavigatorModel::resetSearch()
{
    if (m_search.isEmpty())
        return;
    m_search.clear();
    Q_EMIT searchTextChanged(QString());
    populateSiteStructureArray();
    changed(true);
}

void PageNavigatorModel::deleteLayer(const QString &id)
{
    ProjectState *s = state();
    const fileTreeObjPtr node = findItemWithID(id);
    if (!node || !s)
        return;
    if (node->isPage()) {
        if (m_pages.currentActivePage() != id)
            m_pages.setActiveProjPage(id);
        m_pages.deletePage();
        return;
    }
    if (!removePageGroup(*s, id))
        return;
    // On cancel, or without a question function, the contents stay, and the rebuild puts pages
    // that no list names at the end of the root level. The node is held here, so its children
    // outlast changes to the tree.
    if (!node->children.isEmpty() && m_pages.host().question &&
        m_pages.host().question(tr("Would you like to delete this groups contents?"), tr("Zunds"),
                                tr("Delete"), tr("Cancel")))
        deleteSubLayers(node->children);
    unsaved();
    reloadContent(true, false);
}

// Asks nothing, as the callers have asked. The home page is passed over at any depth, and a folder
// whose record is not removed keeps its contents.
void PageNavigatorModel::deleteSubLayers(const QList<fileTreeObjPtr> &nodes)
{
    ProjectState *s = state();
    if (!s)
        return;
    for (const fileTreeObjPtr &node : nodes) {
        if (node->isPage()) {
            const pageObjPtr page = getPageObjWithID(node->layerID, m_pages.pages());
            if (page && page->pageId() != m_pages.homePageID())
                m_pages.programicallyDeletePage(page);
        } else if (node->isFolder() && removePageGroup(*s, node->layerID)) {
            deleteSubLayers(node->children);
        }
    }
}

void PageNavigatorModel::deleteMultipleLayers(const QStringList &ids)
{
    if (!m_pages.host().question ||
        !m_pages.host().question(tr("Are you sure you would like to delete all selected elements?"),
                                 tr("Zunds"), tr("Delete"), tr("Cancel")))
        return;
    // The nodes are looked up before the first delete, since deleting may change the tree that the
    // lookup walks.
    QList<fileTreeObjPtr> nodes;
    for (const QString &id : ids)
        if (const fileTreeObjPtr node = findItemWithID(id))
            nodes.append(node);
    deleteSubLayers(nodes);
    unsaved();
    reloadContent(true, false);
}

void PageNavigatorModel::duplicateLayer(const QString &id)
{
    const fileTreeObjPtr node = findItemWithID(id);
    if (!node)
        return;
    if (node->isPage()) {
        if (m_pages.currentActivePage() != id)
            m_pages.setActiveProjPage(id);
        m_pages.quickDuplicatePage();
    } else if (node->isFolder()) {
        // addNewGroup puts the new folder behind the first selected row, so the folder being
        // copied has to be selected first.
        m_selected = {id};
        addNewGroup(tr("%1 Copy").arg(node->name));
    }
}

void PageNavigatorModel::duplicateMultipleLayers(const QStringList &ids)
{
    QStringList batch;
    for (const QString &id : ids) {
        const fileTreeObjPtr node = findItemWithID(id);
        if (!node)
            continue;
        if (node->isFolder()) {
            m_selected = {id};
            addNewGroup(tr("%1 Copy").arg(node->name));
        } else if (node->isPage()) {
            batch.append(id);
        }
    }
    if (batch.isEmpty())
        return;
    m_pages.batchDuplicatePageArray = batch;
    m_pages.duplicateNextBatchPage();
}

void PageNavigatorModel::deletePageNavigatorSelection()
{
    // A copy, so the call goes by the rows selected at its start even if deleting changes
    // m_selected.
    const QStringList ids = m_selected;
    if (ids.size() > 1)
        deleteMultipleLayers(ids);
    else if (ids.size() == 1)
        deleteLayer(ids.first());
}

} // namespace zunds
