/*
 * Decides which rows may be dragged together, where they may land and what an accepted drop does
 * to the page and the tree. layerDragIsValid judges the selection, validateLayerDrop one proposal
 * on a design page and canDropCodeLayerTag a pair of HTML tags. planLayerDrop then produces the
 * canvas script and a destination path, and moveLayerNodes applies such a destination to the tree.
 * Only moveLayerNodes changes layers. Destinations count positions as they were before the move.
 */
#include "canvas/layertree/layerdragrules.h"

#include "canvas/layertree/layertext.h"
#include "model/text/jsliteral.h"

#include <QSet>

#include <algorithm>

namespace zunds {

namespace {

using Names = QSet<QString>;

const Names &contentParents()
{
    static const Names n = {"Column",      "Form",   "Card",         "Card Header",  "Card Footer", "Card Body",
                            "List Item",   "Modal",  "Modal Header", "Modal Footer", "Modal Body",  "Div Container"};
    return n;
}
const Names cardParts = {"Card Header", "Card Body", "Card Footer"};
const Names modalParts = {"Modal Header", "Modal Body", "Modal Footer"};
const Names textHosts = {"p", "h1", "h2", "h3", "h4", "h5", "h6", "label", "Device"};
const Names fixedCarouselParts = {"Carousel Indicators", "Caption Area", "Previous Button", "Next Button",
                                  "Inner Container"};
const Names divContainers = {"Div Container", "Div Container : Form Group", "Div Container : Blockquote",
                             "Div Container : Accordion"};
const Names simpleHosts = {"Alert", "List Item", "October CMS Container", "Pulse CMS Container"};
// Kept in lower case, as layerDragIsValid lowers the row names before looking them up here.
const Names groupedDragKinds = {"zund", "zund-group", "row", "column", "carousel item", "list item"};

const Names voidTags = {"img", "br", "hr", "input", "meta", "link", "source", "track", "area", "base", "col", "embed",
                        "param", "wbr"};
const Names inlineTags = {"span", "strong", "em", "b", "i", "small", "img", "svg", "br", "a"};
const Names textTagHosts = {"p", "button", "label", "h1", "h2", "h3", "h4", "h5", "h6"};

// Strict: {0, 2} is an ancestor of {0, 2, 1} but not of itself, and the empty path is an ancestor
// of every other path.
bool isAncestor(const LayerPath &ancestor, const LayerPath &path)
{
    return ancestor.size() < path.size() && path.first(ancestor.size()) == ancestor;
}

// The nesting rule: the first row whose condition holds decides.
bool nestingAllows(const layerTreeLayer &d, const layerTreeLayer *p, const QString &selectedParentKind)
{
    const QString dk = d.name();
    const QString pk = p ? p->name() : QString();
    const bool hasP = p != nullptr;
    // A section belongs at the top level or in a group, and a group takes one only while it holds
    // fewer than 4.
    if (dk == u"Zund")
        return !hasP || (pk == u"zund-group" && p->children().size() < 4);
    if (dk == u"zund-group")
        return !hasP;
    // Comes before the lock and kind rules, so such a parent takes an element of any kind, except
    // itself.
    if (hasP && p->tagName() == u"zundscontainer" && p != &d)
        return true;
    // This also stops a Div Container in a Div Container, although contentParents lists that kind.
    if (hasP && pk == dk)
        return false;
    if (layerFlag(d.isLocked()))
        return false;
    // These four kinds go on to the rules below even when locked, so a locked Container can still
    // take a Row.
    if (hasP && layerFlag(p->isLocked())
        && !Names{"Caption Area", "Inner Container", "List", "Container"}.contains(pk))
        return false;
    if (pk == u"Container")
        return dk == u"Row";
    if (dk == u"Row")
        return contentParents().contains(pk);
    if (dk == u"Column")
        return pk == u"Row";
    if (dk == u"Carousel Item")
        return pk == u"Inner Container";
    if (pk == u"Carousel Item")
        return false;
    if (dk == u"List")
        return contentParents().contains(pk) && selectedParentKind != u"Nav Container";
    // With the check after it, this ties the two kinds together: a List takes only a List Item,
    // and a List Item fits no other parent from here on.
    if (pk == u"List")
        return dk == u"List Item";
    if (dk == u"List Item")
        return false;
    if (pk == u"List Item")
        return true;
    // Rows, columns, carousel items, lists and list items were settled above, so this lets in only
    // the remaining kinds.
    if (pk == u"Form" || pk == u"Alert")
        return true;
    // A card part takes other elements but no further card part, and itself fits only into a Card.
    // The modal parts below follow the same pair of rules.
    if (cardParts.contains(pk))
        return !cardParts.contains(dk);
    if (cardParts.contains(dk))
        return pk == u"Card";
    if (modalParts.contains(pk))
        return !modalParts.contains(dk);
    if (modalParts.contains(dk))
        return pk == u"Modal";
    if (dk == u"icon")
        return selectedParentKind != u"Button" && pk == u"Column";
    if (pk == u"Device")
        return false;
    if (hasP && (p->tagName() == u"cmsblock" || p->tagName() == u"pulsecms"))
        return true;
    if (dk == u"Link" || dk == u"Span" || dk == u"img")
        return pk == u"Column" && !textHosts.contains(selectedParentKind);
    if (dk == u"Div Container")
        return contentParents().contains(pk);
    // Other kinds need a Column. At the top level pk is empty, so an element that gets this far is
    // refused there.
    return pk == u"Column";
}

// A drop onto a row replaces the nesting verdict.
bool ontoRowAllows(const layerTreeLayer &d, const layerTreeLayer *p)
{
    // Only a childless row takes a drop onto itself, which is why planLayerDrop can use position 0
    // for such a drop.
    if (!p || !p->children().isEmpty())
        return false;
    const QString dk = d.name(), pk = p->name();
    // Each branch below refuses these two kinds, so columns and sections can only be dropped
    // between rows.
    const bool columnOrZund = dk == u"Column" || dk == u"Zund";
    if (pk == u"Column")
        return !columnOrZund && dk != u"Carousel Item";
    if (cardParts.contains(pk))
        return !columnOrZund && !cardParts.contains(dk);
    if (modalParts.contains(pk))
        return !columnOrZund && !modalParts.contains(dk);
    // Unlike between rows, a Div Container may go onto another empty one here; the pointer check
    // keeps it from landing on itself.
    if (divContainers.contains(pk))
        return !columnOrZund && p != &d;
    if (simpleHosts.contains(pk))
        return !columnOrZund && dk != pk;
    return false;
}

} // namespace

bool layerDragIsValid(const layerTreeLayerList &top, const QList<LayerPath> &selected, bool codePage)
{
    QList<layerTreeLayerPtr> layers;
    for (const LayerPath &path : selected) {
        // A path that names no row is passed over and does not spoil the drag.
        const layerTreeLayerPtr layer = layerAtPath(top, path);
        if (!layer)
            continue;
        if (layerFlag(layer->isLocked()))
            return false;
        for (const LayerPath &other : selected)
            if (isAncestor(other, path))
                return false;
        layers.append(layer);
    }
    if (codePage)
        return true;
    // The first row of a grouped kind sets the kind for all. Two Rows pass and a Row with an Image
    // fails, while two Images pass because their kind is not in the set.
    const auto grouped = std::find_if(layers.cbegin(), layers.cend(), [](const layerTreeLayerPtr &l) {
        return groupedDragKinds.contains(l->name().toLower());
    });
    if (grouped == layers.cend())
        return true;
    const QString kind = (*grouped)->name().toLower();
    return std::all_of(layers.cbegin(), layers.cend(),
                       [&kind](const layerTreeLayerPtr &l) { return l->name().toLower() == kind; });
}

bool validateLayerDrop(const LayerDropProposal &proposal)
{
    if (!proposal.dragged)
        return false;
    const layerTreeLayer &d = *proposal.dragged;
    const layerTreeLayer *p = proposal.target.get();
    if (d.name() == u"Container")
        return false;
    // The checks after this can only withdraw the verdict, not grant it.
    bool allowed = proposal.childIndex == -1 ? ontoRowAllows(d, p)
                                             : nestingAllows(d, p, proposal.selectedParentKind);
    if (d.name() == u"Image" && proposal.selectedParentKind == u"Carousel Item")
        allowed = false;
    if (d.tagName() == u"zundscontainer" && layerFlag(d.isLocked()))
        allowed = false;
    // Keeps a row with children out of itself and its own subtree. The selected path serves as the
    // dragged row's position, so when it is empty only the top level is accepted.
    if (!d.children().isEmpty()) {
        if (proposal.selectedPath.isEmpty() ? !proposal.targetPath.isEmpty()
                                            : isAncestor(proposal.selectedPath, proposal.targetPath)
                                                  || proposal.selectedPath == proposal.targetPath)
            allowed = false;
    }
    if (fixedCarouselParts.contains(d.name()))
        return false;
    return allowed;
}

bool canDropCodeLayerTag(const QString &draggedTag, const QString &targetTag)
{
    // Case does not matter, and an empty target counts as the body. A span may go into a p but a
    // div may not, and a ul takes only li.
    const QString dragged = draggedTag.toLower(), target = targetTag.toLower();
    if (target.isEmpty() || target == u"body")
        return true;
    if (voidTags.contains(target))
        return false;
    if (textTagHosts.contains(target))
        return inlineTags.contains(dragged);
    if (target == u"ul" || target == u"ol")
        return dragged == u"li";
    return true;
}

LayerDropPlan planLayerDrop(const layerTreeLayerList &top, const QList<LayerPath> &dragged,
                            const LayerPath &targetPath, int childIndex)
{
    LayerDropPlan plan;
    const layerTreeLayerPtr target = targetPath.isEmpty() ? nullptr : layerAtPath(top, targetPath);
    const layerTreeLayerList targetChildren = target ? target->children() : top;
    QStringList ids;
    bool moved = false;
    std::optional<bool> groupCheck;
    for (const LayerPath &path : dragged) {
        // Every dragged path must be non-empty, since its last step is split off here.
        const LayerPath parentPath = path.first(path.size() - 1);
        if (parentPath != targetPath)
            moved = true;
        // With childIndex 3, row 2 of the same parent already sits right before the gap and is
        // left out. With -1 the comparison is against -2 and matches no row. Once a row has come
        // from another parent, later rows are no longer skipped.
        if (!moved && path.last() == childIndex - 1)
            continue; // already where it is dropped
        const layerTreeLayerPtr layer = layerAtPath(top, path);
        if (!layer)
            continue;
        plan.moved.append(path);
        // A row without an identifier still moves in the tree, but the script cannot name it.
        if (!layer->elementID().isEmpty())
            ids.append(layer->elementID());
        if (!parentPath.isEmpty()) {
            const layerTreeLayerPtr parent = layerAtPath(top, parentPath);
            // A group of 2 sections would keep only 1, so taking one out is refused; reordering
            // inside the same group passes.
            if (parent && parent->name() == u"zund-group")
                groupCheck = parent->children().size() < 3 && parentPath != targetPath;
        }
    }
    if (groupCheck.value_or(false)) {
        plan.refused = true;
        return plan;
    }
    if (plan.moved.isEmpty()) {
        plan.empty = true;
        return plan;
    }
    // The first dragged row chooses the script for the whole set. It must exist in the tree,
    // because it is dereferenced without a check.
    const layerTreeLayerPtr first = layerAtPath(top, dragged.first());
    const bool sections = first->name() == u"Zund" || first->name() == u"zund-group";
    plan.carousel = first->name() == u"Carousel Item";
    const QString idList = ids.join(u',');
    const bool intoGroup = target && target->name() == u"zund-group";
    if (sections) {
        // -1 (a drop onto a row) reads as past the end.
        const qsizetype n = intoGroup ? targetChildren.size() : top.size();
        // The script wants a reference section and a flag for behind it. With 3 sections,
        // childIndex 1 gives section 1 and flag 0, while 3 or -1 gives section 2 and flag 1.
        qsizetype e = childIndex < 0 ? n : childIndex;
        const bool after = e > n - 1;
        if (after)
            e = n - 1;
        LayerPath reference = intoGroup ? targetPath : LayerPath();
        reference.append(int(e));
        const layerTreeLayerPtr ref = layerAtPath(top, reference);
        plan.script = QStringLiteral("moveZundsToNewPosition(%1,%2,%3);")
                          .arg(jsLiteral(idList), jsLiteral(ref ? ref->elementID() : QString()))
                          .arg(after ? 1 : 0);
    } else {
        // Elements are addressed by parent identifier and position, and a childIndex of -1 is
        // passed on unchanged.
        plan.script = QStringLiteral("moveElementsToNewPosition(%1,%2,%3);")
                          .arg(jsLiteral(idList), jsLiteral(target ? target->elementID() : QString()))
                          .arg(childIndex);
    }
    // Where the rows go in the tree, in positions before the move.
    const int count = int(targetChildren.size());
    if (childIndex == -1)
        plan.destination = targetPath + LayerPath{0};
    else
        plan.destination = targetPath + LayerPath{std::clamp(childIndex, 0, count)};
    return plan;
}

std::optional<layerTreeLayerList> moveLayerNodes(const layerTreeLayerList &top, const QList<LayerPath> &nodes,
                                                 const LayerPath &destination)
{
    if (destination.isEmpty() || nodes.isEmpty())
        return std::nullopt;
    // The destination may equal a node's own path but must not lie below it, or the row would end
    // up inside itself.
    for (const LayerPath &node : nodes)
        if (!checkIndexPathIsValid(top, node) || isAncestor(node, destination))
            return std::nullopt;
    // Every refusal comes before the first change.
    const layerTreeLayerPtr targetParent =
        destination.size() == 1 ? nullptr : layerAtPath(top, destination.first(destination.size() - 1));
    if (destination.size() > 1 && !targetParent)
        return std::nullopt;
    // The layers are fetched before anything is removed, because the paths go stale during the
    // removal.
    QList<layerTreeLayerPtr> moving;
    for (const LayerPath &node : nodes)
        moving.append(layerAtPath(top, node));
    // The destination still counts the rows about to leave. Moving row 1 to position 4 under the
    // same parent gives 4 - 1 = 3 once row 1 is out.
    int insertAt = destination.last();
    const LayerPath targetParentPath = destination.first(destination.size() - 1);
    for (const LayerPath &node : nodes)
        if (node.first(node.size() - 1) == targetParentPath && node.last() < destination.last())
            --insertAt;

    // Only the outer list is a copy. The layers are shared, so new child lists set below also show
    // through top.
    layerTreeLayerList result = top;
    // Remove from the deepest, last rows first, so earlier paths stay right.
    QList<LayerPath> order = nodes;
    // {0, 2} goes before {0, 1}, which then still names the same row. The nodes must be distinct:
    // a repeated path would also remove the row that moved up into the gap.
    std::sort(order.begin(), order.end(), std::greater<>());
    for (const LayerPath &node : order) {
        if (node.size() == 1) {
            result.removeAt(node.last());
            continue;
        }
        const layerTreeLayerPtr parent = layerAtPath(result, node.first(node.size() - 1));
        layerTreeLayerList kids = parent->children();
        kids.removeAt(node.last());
        parent->setChildren(kids);
    }
    if (!targetParent) {
        insertAt = std::clamp(insertAt, 0, int(result.size()));
        for (qsizetype k = 0; k < moving.size(); ++k)
            result.insert(insertAt + k, moving.at(k));
        return result;
    }
    // Read again after the removal, since some moved rows may have been children of this parent.
    // They go in in the order of nodes, not in tree order.
    layerTreeLayerList kids = targetParent->children();
    insertAt = std::clamp(insertAt, 0, int(kids.size()));
    for (qsizetype k = 0; k < moving.size(); ++k)
        kids.insert(insertAt + k, moving.at(k));
    targetParent->setChildren(kids);
    return result;
}

} // namespace zunds
