/*
 * Keeps the layer tree in step with the page on the canvas, in both directions. Messages from the
 * page arrive as JSON text; handlers find the row, edit the tree and, where a signature comes with
 * the edit, compare the result with the page and ask for a new fill if they differ. Clicks and row
 * edits go the other way as scripts through the host's hooks. The selection is held as paths,
 * which shift when rows move, so inserting, deleting and page-driven moves first take the selected
 * rows as pointers and look up their paths afterwards.
 */
#include "canvas/layertree/layertreecontroller.h"

#include "canvas/layertree/layerbuilder.h"
#include "canvas/layertree/layerdragrules.h"
#include "canvas/layertree/layernudge.h"
#include "canvas/layertree/layertext.h"
#include "canvas/bridge/canvasviewstate.h"
#include "model/text/canvasstate.h"
#include "model/text/jsliteral.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>

Q_LOGGING_CATEGORY(lcLayerTree, "zunds.layertree")

namespace zunds {

namespace {

// The canvas's scroll container as a script literal (the page itself while
// the scroll bars are always shown).
QString layerScrollContainer()
{
    return jsLiteral(getDesignCanvasContainerClass(QStringLiteral(".app-canvas"), canvasViewState().scrollBarsForced));
}

// Matches any element with the identifier, where zundSelectorExpression accepts sections only. The
// identifier is escaped for the CSS string first, and the finished selector is then quoted for the
// script.
QString elementExpression(const QString &elementID)
{
    const QString selector = QStringLiteral("[data-zundsapp-layer-id=\"%1\"]").arg(cssStringContent(elementID));
    return QStringLiteral("$(%1)").arg(jsLiteral(selector));
}

std::optional<QJsonObject> jsonObject(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument json = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !json.isObject())
        return std::nullopt;
    return json.object();
}

// The first element of "treeIndex": the locator of the layer meant.
QJsonObject treeIndexLocator(const QJsonObject &body)
{
    return body.value(QLatin1String("treeIndex")).toArray().at(0).toObject();
}

// Reads an array of positions, outermost first. One entry that is not a number empties the whole
// path, and a fraction such as 1.5 becomes -1; either way checkIndexPathIsValid turns the path
// down.
LayerPath jsonLayerPath(const QJsonValue &value)
{
    LayerPath path;
    for (const QJsonValue &position : value.toArray()) {
        if (!position.isDouble())
            return {};
        path.append(position.toInt(-1));
    }
    return path;
}

// Records name the same row when they agree below the top level: the top
// row is found again by its section, wherever the section moved.
bool sameRow(const LayerExpansionRecord &a, const LayerExpansionRecord &b)
{
    // The lengths are compared first because std::equal below reads b for as long as a lasts.
    // Paths 2, 0, 1 and 5, 0, 1 under one section identifier count as the same row.
    if (a.index.size() != b.index.size() || a.zundID != b.zundID)
        return false;
    return a.index.isEmpty() || std::equal(a.index.cbegin() + 1, a.index.cend(), b.index.cbegin() + 1);
}

bool jsonFlag(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() != 0;
    return layerFlag(value.toString());
}

} // namespace

// The model asks through these two functions whether a drop is allowed and has it carried out.
// They hold a bare this, so they must not be called after the controller is gone.
LayerTreeController::LayerTreeController(Host host, QObject *parent)
    : QObject(parent), m_host(std::move(host)), m_model(this)
{
    m_model.canDrop = [this](const LayerPath &target, int index) { return validateDrop(target, index); };
    m_model.drop = [this](const LayerPath &target, int index) { return acceptDrop(target, index); };
}

// Host hooks may be unset and are tested before use; with no executeJS the script is dropped and
// the tree edit around it still stands.
void LayerTreeController::run(const QString &script) const
{
    if (m_host.executeJS)
        m_host.executeJS(script);
}

// Drops repeats and paths that name no row, keeping the order given: selectLayer clicks the first
// path and validateDrop judges by the last. The signal is sent only on a change, so callers that
// need it regardless clear m_selection beforehand.
void LayerTreeController::setSelection(const QList<LayerPath> &paths)
{
    QList<LayerPath> valid;
    for (const LayerPath &path : paths)
        if (checkIndexPathIsValid(layers(), path) && !valid.contains(path))
            valid.append(path);
    if (valid == m_selection)
        return;
    m_selection = valid;
    Q_EMIT selectionChanged();
}

// Paths held from the old tree are void once the rows are replaced, so the hover mark and the
// selection go too, and callers that want a selection set it after this call. Expansion records
// stay, since autoExpandPaths finds their rows again by section. treeFilled comes last, when model
// and selection already agree.
void LayerTreeController::setLayers(const layerTreeLayerList &top)
{
    m_model.setLayers(top);
    m_lastHovered.reset();
    m_selection.clear();
    Q_EMIT selectionChanged();
    Q_EMIT treeFilled();
}

QString LayerTreeController::computedTitle(const layerTreeLayerPtr &layer) const
{
    const QString kind = QCoreApplication::translate("LayerTypes", layer->name().toUtf8().constData());
    return getLayerTreeTitle(kind, layer->feskID(), layer->customClasses());
}

std::function<QString(const QString &, const QString &, const QString &)> LayerTreeController::titleFunction() const
{
    // The title options are read once per fill, not once per row.
    const bool withID = m_host.option && m_host.option(QStringLiteral("layerTreeTitleIncludeID"));
    const bool withClasses = m_host.option && m_host.option(QStringLiteral("layerTreeTitleIncludeClass"));
    return [withID, withClasses](const QString &type, const QString &id, const QString &classes) {
        return getLayerTreeTitle(type, id, classes, withID, withClasses);
    };
}

// --- fills ---

void LayerTreeController::populateLayerTree(const QString &body)
{
    const bool refreshing = m_host.windowRefreshing && m_host.windowRefreshing();
    const bool codePage = m_host.isActivePageCodePage && m_host.isActivePageCodePage();
    if (codePage)
        return; // code pages fill their tree from their own view
    // While the window refreshes the present tree is kept, but the select-after-pop step below
    // still runs.
    if (!refreshing)
        setLayers(LayerTreeBuilder::fill(body, titleFunction()));
    if (m_host.takeSelectAfterPop && m_host.takeSelectAfterPop())
        run(QStringLiteral("selectActiveLayerElement();"));
}

void LayerTreeController::populateLayerTreeForCodePage(const layerTreeLayerList &layers, const QStringList &selectedIDs)
{
    setLayers(layers);
    selectCodePageLayers(selectedIDs);
}

namespace {

// The rows of a code page's elements by node id, in tree order.
void pathsOfNodeIDs(const layerTreeLayerList &layers, const QStringList &ids, LayerPath &at, QList<LayerPath> &found)
{
    // One path is shared through the recursion: each level appends its position before going down
    // and removes it after, so it names the row under test whenever it is copied into found.
    for (int i = 0; i < layers.size(); ++i) {
        at.append(i);
        if (!layers.at(i)->zundID().isEmpty() && ids.contains(layers.at(i)->zundID()))
            found.append(at);
        pathsOfNodeIDs(layers.at(i)->children(), ids, at, found);
        at.removeLast();
    }
}

} // namespace

void LayerTreeController::selectCodePageLayers(const QStringList &nodeIDs)
{
    QList<LayerPath> paths;
    LayerPath at;
    pathsOfNodeIDs(layers(), nodeIDs, at, paths);
    setSelection(paths);
}

void LayerTreeController::populateLayerTreeOnUndo(const layerTreeLayerList &top)
{
    setLayers(top);
}

// Rebuilds the children of one row from the page's description and leaves the rest of the tree
// alone. The row is replaced by a copy at the same path, so that path can be selected again
// afterwards.
void LayerTreeController::refreshLayerChildrenData(const QString &body)
{
    const auto object = jsonObject(body);
    if (!object) {
        qCWarning(lcLayerTree).noquote() << "Error: Layer Tree Mutation";
        qCWarning(lcLayerTree).noquote() << QStringLiteral("Data %1").arg(body);
        return;
    }
    const QJsonObject locator = treeIndexLocator(*object);
    const auto path = getIndexPathForLayer(layers(), locator);
    if (path && checkIndexPathIsValid(layers(), *path)) {
        const layerTreeLayerPtr old = layerAtPath(layers(), *path);
        const layerTreeLayerPtr copy = old->copy();
        copy->setChildren(layerTreeLayerList());
        LayerFillState state;
        state.layerContainerArray.append(copy);
        state.currentParent = copy;
        LayerTreeBuilder(state).enumerateZundLayers(object->value(QLatin1String("children")));
        // Put the rebuilt layer in the old one's place.
        layerTreeLayerList top = layers();
        // A top-level row is replaced in the local list; deeper down the list belongs to the
        // parent row, so the changed siblings are written back to it.
        if (path->size() == 1) {
            top[path->first()] = copy;
        } else {
            const layerTreeLayerPtr parent = layerAtPath(top, path->first(path->size() - 1));
            layerTreeLayerList siblings = parent->children();
            siblings[path->last()] = copy;
            parent->setChildren(siblings);
        }
        const QList<LayerPath> selection{*path};
        setLayers(top);
        setSelection(selection);
    }
    if (jsonFlag(object->value(QLatin1String("reselectLayer"))))
        run(QStringLiteral("selectActiveLayerElement();"));
}

// --- canvas to tree ---

void LayerTreeController::selectLayerViaCanvas(const QString &locator)
{
    // Only the tree's selection changes here. Going through selectLayer instead would send a click
    // back to the canvas that reported the choice.
    const auto path = getIndexPathForLayer(layers(), locator);
    if (!path || !checkIndexPathIsValid(layers(), *path))
        return;
    setSelection({*path});
    if (m_host.option && m_host.option(QStringLiteral("layerTreeSoloModeLayer")))
        Q_EMIT soloModeRequested();
}

void LayerTreeController::adaptLayerSelectionViaCanvas(const QString &body)
{
    const auto object = jsonObject(body);
    if (!object)
        return;
    const auto path = getIndexPathForLayer(layers(), treeIndexLocator(*object));
    if (!path || !checkIndexPathIsValid(layers(), *path))
        return;
    QList<LayerPath> selection = m_selection;
    if (jsonFlag(object->value(QLatin1String("addSelection"))))
        selection.append(*path);
    else
        selection.removeAll(*path);
    setSelection(selection);
}

// A custom title hides the computed one, so the title is worked out again only while there is
// none. Callers report the change to the model afterwards with layerChanged.
void LayerTreeController::applyAttribute(const layerTreeLayerPtr &layer, const QString &type, const QString &value)
{
    if (type == u"id")
        layer->setFeskID(value);
    else if (type == u"class")
        layer->setCustomClasses(value);
    if (layer->customLayerTitle().isEmpty())
        layer->setLayerTitle(computedTitle(layer));
}

// The body names no row, so the change goes to the first selected one; with nothing selected it is
// ignored.
void LayerTreeController::updateLayerAttribute(const QString &body)
{
    const auto object = jsonObject(body);
    if (!object || m_selection.isEmpty())
        return;
    const LayerPath path = m_selection.first();
    const layerTreeLayerPtr layer = layerAtPath(layers(), path);
    if (!layer)
        return;
    applyAttribute(layer, object->value(QLatin1String("type")).toString(),
                   object->value(QLatin1String("value")).toString());
    m_model.layerChanged(path);
}

void LayerTreeController::updateLayerAttributeWithoutSelection(const QString &body)
{
    const auto object = jsonObject(body);
    if (!object)
        return;
    const auto path = getIndexPathForLayer(layers(), treeIndexLocator(*object));
    const layerTreeLayerPtr layer = path ? layerAtPath(layers(), *path) : nullptr;
    // A row the tree does not have, or a class change that made the element
    // another kind (its title and icon change): the page describes it all.
    const QString kind = object->value(QLatin1String("name")).toString();
    // Without a name in the body the kind is empty and cannot differ, so just an unknown row ends
    // here and is passed over. With a name, an unknown row or a changed kind asks for a fill, and
    // the attribute is not applied.
    if (!layer || (!kind.isEmpty() && kind != layer->name())) {
        if (object->contains(QLatin1String("name")))
            requestFill();
        return;
    }
    applyAttribute(layer, object->value(QLatin1String("type")).toString(),
                   object->value(QLatin1String("value")).toString());
    m_model.layerChanged(*path);
    checkSignature(*object);
}

void LayerTreeController::deleteLayer(const QString &body)
{
    // The page's own delete names the row by its tree path (with the page's
    // shape after it); the plain form is a locator, and the canvas then
    // follows the row that takes the deleted one's place.
    const auto object = jsonObject(body);
    const bool byPath = object && object->contains(QLatin1String("path"));
    const auto path = byPath ? std::optional<LayerPath>(jsonLayerPath(object->value(QLatin1String("path"))))
                             : getIndexPathForLayer(layers(), body);
    if (!path || path->isEmpty() || !checkIndexPathIsValid(layers(), *path)) {
        if (byPath && object->contains(QLatin1String("signature")))
            requestFill();
        return;
    }
    // Taken before the removal: the selected rows and the parent are found by path, and paths
    // after the deleted place shift with it.
    const layerTreeLayerList selected = selectedLayers();
    const layerTreeLayerPtr parent = parentOf(*path);
    m_model.removeLayer(*path);
    refreshChildFields(parent);
    Q_EMIT rowsEdited();
    if (byPath) {
        reselect(selected);
        checkSignature(*object);
        return;
    }
    // After the removal the same path names the following sibling. If the deleted row was last, as
    // 2, 3 among four children, the path steps back to 2, 2; if it was an only child, nothing is
    // selected.
    LayerPath next = *path;
    if (!checkIndexPathIsValid(layers(), next) && next.last() > 0)
        --next.last();
    // Cleared so that setSelection sees a change and sends its signal even when the new path
    // equals the old one.
    m_selection.clear();
    if (checkIndexPathIsValid(layers(), next)) {
        setSelection({next});
        selectLayer();
    } else {
        Q_EMIT selectionChanged();
    }
}

// Moves each selected row by one step and collects where it ended up. Rows that cannot move keep
// their old path in the new selection.
void LayerTreeController::nudgeLayer(const QString &direction)
{
    QList<LayerPath> selection;
    bool edited = false;
    for (const LayerPath &path : layerNudgeOrder(m_selection, direction)) {
        const layerTreeLayerPtr layer = layerAtPath(layers(), path);
        if (!layer)
            continue;
        const LayerPath target = layerNudgeTarget(layers(), path, direction);
        const bool section = layer->tagName() == u"Zund" || layer->tagName() == u"group";
        bool moves = target != path && (!section || layerNudgeKeepsArea(layers(), path, direction));
        if (moves) {
            // The target counts the row's own place for "down"; the row's
            // place after the move does not.
            LayerPath now = target;
            // A row at 2, 1 moved down has the target 2, 3 and ends at 2, 2, because its old place
            // closes up.
            if (direction == u"down")
                --now.last();
            // Resolved before the move, while path still leads to the old parent; both parents are
            // then renumbered.
            const layerTreeLayerPtr oldParent = parentOf(path);
            moves = m_model.moveLayer(path, now);
            if (moves) {
                refreshChildFields(oldParent);
                refreshChildFields(parentOf(now));
                selection.append(now);
                edited = true;
            }
        }
        if (!moves)
            selection.append(path);
        run(QStringLiteral("isZundGlobal();"));
    }
    if (edited)
        Q_EMIT rowsEdited();
    if (!selection.isEmpty()) {
        // setSelection would stay silent if the collected paths matched the old list, although
        // other rows may sit there now.
        m_selection.clear();
        setSelection(selection);
    }
}

// Rows that are not sections or groups, and rows that already have the wanted value, are passed
// over. A group hands its flag on to its children and has their icons chosen again.
void LayerTreeController::setLayerGlobalValue(bool global)
{
    const QString flag = global ? QStringLiteral("1") : QStringLiteral("0");
    for (const LayerPath &path : std::as_const(m_selection)) {
        const layerTreeLayerPtr layer = layerAtPath(layers(), path);
        if (!layer || (layer->tagName() != u"Zund" && layer->tagName() != u"group")
            || layerFlag(layer->isGlobal()) == global)
            continue;
        layer->setIsGlobal(flag);
        layer->setIcon(getLayerTreeIconName(layer->tagName(), layer->tagName(), global));
        if (layer->tagName() == u"group") {
            for (const layerTreeLayerPtr &child : layer->children()) {
                child->setIsGlobal(flag);
                child->setIcon(getLayerTreeIconName(child->tagName(), child->tagName(), global));
            }
        }
        m_model.layerChanged(path);
    }
}

// --- single-row edits ---

namespace {

// An element that changed sections takes its new section's id and area.
void setSubtreeSection(const layerTreeLayerPtr &root, const QString &zundID, const QString &global)
{
    layerTreeLayerList pending{root};
    while (!pending.isEmpty()) {
        const layerTreeLayerPtr layer = pending.takeLast();
        layer->setZundID(zundID);
        layer->setIsGlobal(global);
        pending.append(layer->children());
    }
}

} // namespace

// For a top-level row the result is null, which refreshChildFields takes as a request to renumber
// the sections.
layerTreeLayerPtr LayerTreeController::parentOf(const LayerPath &path) const
{
    return path.size() > 1 ? layerAtPath(layers(), path.first(path.size() - 1)) : nullptr;
}

// Finds a row by pointer identity, so two rows with equal contents are not confused, and gives
// none once the row has left the tree.
std::optional<LayerPath> LayerTreeController::pathOfLayer(const layerTreeLayerPtr &layer) const
{
    QList<std::pair<LayerPath, layerTreeLayerList>> pending{{{}, layers()}};
    while (!pending.isEmpty()) {
        auto [prefix, list] = pending.takeLast();
        for (int i = 0; i < list.size(); ++i) {
            LayerPath path = prefix;
            path.append(i);
            if (list.at(i) == layer)
                return path;
            const layerTreeLayerList kids = list.at(i)->children();
            if (!kids.isEmpty())
                pending.append({path, kids});
        }
    }
    return std::nullopt;
}

// Pairs with reselect: taken before an edit, the pointers still name the same rows when insertions
// and removals have shifted their paths.
layerTreeLayerList LayerTreeController::selectedLayers() const
{
    layerTreeLayerList selected;
    for (const LayerPath &path : m_selection)
        if (const layerTreeLayerPtr layer = layerAtPath(layers(), path))
            selected.append(layer);
    return selected;
}

// With a section inserted at place 0, a selected row at 2, 1 is found again at 3, 1. Rows no
// longer in the tree drop out, and the signal is sent only if the list of paths changed.
void LayerTreeController::reselect(const layerTreeLayerList &selected)
{
    QList<LayerPath> paths;
    for (const layerTreeLayerPtr &layer : selected)
        if (const auto path = pathOfLayer(layer))
            paths.append(*path);
    if (paths == m_selection)
        return;
    m_selection = paths;
    Q_EMIT selectionChanged();
}

// Brings the stored child index and last-child mark back in line with the rows' places. Call it
// after an insert, removal or move with the parent concerned, or with null for the top level.
void LayerTreeController::refreshChildFields(const layerTreeLayerPtr &parent)
{
    auto number = [](const layerTreeLayerList &kids) {
        for (int i = 0; i < kids.size(); ++i) {
            kids.at(i)->setChildIndex(QString::number(i));
            kids.at(i)->setLastChild(i == kids.size() - 1 ? QStringLiteral("1") : QStringLiteral("0"));
        }
    };
    if (parent && parent->tagName() != u"group") {
        number(parent->children());
        return;
    }
    // The top level and groups: a section counts its place among all
    // sections shown before it; the sections of a group count within their
    // group (so a change in a group renumbers the sections after it).
    int sections = 0;
    // For section A, a group of B and C, then section D, the indexes are 0 for A, 0 and 1 inside
    // the group, and 3 for D.
    for (const layerTreeLayerPtr &row : layers()) {
        if (row->tagName() == u"group") {
            const layerTreeLayerList members = row->children();
            number(members);
            // A group row stands for its first section.
            if (!members.isEmpty())
                row->setZundID(members.first()->zundID());
            sections += int(members.size());
            continue;
        }
        row->setChildIndex(QString::number(sections++));
        row->setLastChild(QStringLiteral("0"));
    }
}

// Compares the page's signature with that of the tree, so it must run after the edit the body
// describes. A body without a numeric signature counts as in step; a mismatch asks for a new fill
// and returns false.
bool LayerTreeController::checkSignature(const QJsonObject &body)
{
    const QJsonValue signature = body.value(QLatin1String("signature"));
    if (!signature.isDouble())
        return true;
    if (quint32(signature.toDouble()) == layerTreeSignature(layers()))
        return true;
    qCInfo(lcLayerTree).noquote() << "Layer tree out of step with the page: filling it again";
    requestFill();
    return false;
}

void LayerTreeController::addZundLayer(const QString &body)
{
    const auto object = jsonObject(body);
    if (!object)
        return;
    // Going through QVariant accepts the index as a number or as numeric text; a missing index
    // reads as 0.
    const int index = object->value(QLatin1String("index")).toVariant().toInt();
    const layerTreeLayerPtr section = buildDetachedLayer(*object, titleFunction());
    // The selected rows, taken while their paths still name them.
    const layerTreeLayerList selected = selectedLayers();
    // The index may equal the number of rows, which appends. The bounds are tested before
    // insertLayer is called.
    const bool added = section && section->name() == u"Zund" && index >= 0 && index <= layers().size()
                       && m_model.insertLayer({index}, section);
    if (added) {
        refreshChildFields(nullptr);
        reselect(selected);
        Q_EMIT rowsEdited();
    }
    if (!added && object->contains(QLatin1String("signature")))
        requestFill();
    else
        checkSignature(*object);
}

void LayerTreeController::duplicateLayer(const QString &body)
{
    const auto object = jsonObject(body);
    if (!object)
        return;
    const layerTreeLayerList selected = selectedLayers();
    bool fits = true;
    const QJsonValue copies = object->value(QLatin1String("copies"));
    if (copies.isArray()) {
        // The page describes each copy at its place, in page order: the rows
        // carry the copies' own identifiers and titles.
        const auto title = titleFunction();
        // Each path already counts the copies placed before it, so the order must be kept, and the
        // loop stops at the first copy that does not fit: the paths after it would point at wrong
        // places.
        for (const QJsonValue &entry : copies.toArray()) {
            const LayerPath path = jsonLayerPath(entry[QLatin1String("path")]);
            const layerTreeLayerPtr copy = buildDetachedLayer(entry[QLatin1String("layer")].toObject(), title);
            if (!copy || path.isEmpty() || !m_model.insertLayer(path, copy)) {
                fits = false;
                break;
            }
            refreshChildFields(parentOf(path));
        }
    } else {
        // Copies of the selected rows, each right after its original.
        const bool section = object->value(QLatin1String("type")).toString() == u"zund";
        const QString zundID = object->value(QLatin1String("zundID")).toString();
        // The originals are held as pointers because each inserted copy shifts the paths after it;
        // the path is looked up anew for each one.
        for (const layerTreeLayerPtr &original : selected) {
            const layerTreeLayerPtr copy = original->copy();
            if (layerFlag(copy->isLocked()))
                continue;
            // Done before the insertion, so the model receives the copy with its titles already
            // set.
            cleanDuplicatedLayerTitles(copy);
            if (section)
                copy->setZundID(zundID);
            const auto path = pathOfLayer(original);
            if (!path)
                continue;
            LayerPath after = *path;
            ++after.last();
            m_model.insertLayer(after, copy);
            refreshChildFields(parentOf(after));
        }
    }
    // The originals stay selected, at their shifted paths; the copies do not join the selection.
    reselect(selected);
    Q_EMIT rowsEdited();
    if (!fits && object->contains(QLatin1String("signature")))
        requestFill();
    else if (fits)
        checkSignature(*object);
    if (!copies.isArray())
        selectLayer();
}

// Handles two forms of message. One gives a row's exact paths before and after the move, and the
// model is edited in place. The other gives a section locator as the destination of the selected
// rows, and a moved tree is built and set whole.
void LayerTreeController::moveLayer(const QString &body)
{
    const auto object = jsonObject(body);
    if (!object)
        return;
    const layerTreeLayerList selected = selectedLayers();
    if (object->contains(QLatin1String("from"))) {
        // The page names the row before and after the move.
        const LayerPath from = jsonLayerPath(object->value(QLatin1String("from")));
        const LayerPath to = jsonLayerPath(object->value(QLatin1String("to")));
        // Both are looked up before the move, after which from may name another row or none.
        const layerTreeLayerPtr moving = layerAtPath(layers(), from);
        const layerTreeLayerPtr oldParent = parentOf(from);
        if (!moving || to.isEmpty() || !m_model.moveLayer(from, to)) {
            if (object->contains(QLatin1String("signature")))
                requestFill();
            return;
        }
        refreshChildFields(oldParent);
        refreshChildFields(parentOf(to));
        // An element that changed sections belongs to its new one.
        if (moving->tagName() != u"Zund" && moving->tagName() != u"group") {
            // In a group the section is the second position: with a group at 1, the destination 1,
            // 2, 0 belongs to the section at 1, 2. Otherwise the first position is the section.
            LayerPath sectionPath{to.first()};
            if (const layerTreeLayerPtr top = layerAtPath(layers(), sectionPath); top && top->tagName() == u"group")
                sectionPath.append(to.value(1));
            if (const layerTreeLayerPtr section = layerAtPath(layers(), sectionPath);
                section && section != moving && section->zundID() != moving->zundID())
                setSubtreeSection(moving, section->zundID(), section->isGlobal());
        }
        reselect(selected);
        Q_EMIT rowsEdited();
        checkSignature(*object);
        return;
    }
    // The destination as a locator; the selected rows go there (positions
    // counted before the move).
    const QString zundID = object->value(QLatin1String("zundID")).toString();
    int position = -1;
    for (int i = 0; i < layers().size(); ++i)
        if (layers().at(i)->zundID() == zundID) {
            position = i;
            break;
        }
    // The text is innermost first, like a locator's index. Index "2,0" in the section at 3 gives
    // "2,0,3", and the prepending loop below turns it into the path 3, 0, 2.
    QString text = QStringLiteral("%1,%2").arg(object->value(QLatin1String("index")).toVariant().toString()).arg(position);
    if (jsonFlag(object->value(QLatin1String("inGroup")))) {
        const int group = getGroupIndex(layers(), zundID);
        int inGroup = -1;
        const layerTreeLayerPtr groupRow = layers().value(group);
        const layerTreeLayerList members = groupRow ? groupRow->children() : layerTreeLayerList();
        for (int i = 0; i < members.size(); ++i)
            if (members.at(i)->zundID() == zundID) {
                inGroup = i;
                break;
            }
        // With the section at 1 in the group at 4, the same index gives "2,0,1,4" and so the path
        // 4, 1, 0, 2.
        text = QStringLiteral("%1,%2,%3").arg(object->value(QLatin1String("index")).toVariant().toString()).arg(inGroup).arg(group);
    }
    LayerPath destination;
    for (const QString &part : text.split(u',', Qt::SkipEmptyParts))
        destination.prepend(part.toInt());
    QList<LayerPath> nodes = m_selection;
    std::sort(nodes.begin(), nodes.end());
    // Only the parent has to exist: the last position is a place to insert at and need not hold a
    // row yet.
    if (!checkIndexPathIsValid(layers(), destination.first(destination.size() - 1)) && destination.size() > 1)
        return; // not in the tree
    const auto moved = position < 0 ? std::nullopt : moveLayerNodes(layers(), nodes, destination);
    if (!moved)
        return;
    setLayers(*moved);
    reselect(selected);
}

// Titles are worked out with an empty ID, so a copy does not show the original's. A custom title
// is kept as it is.
void LayerTreeController::cleanDuplicatedLayerTitles(const layerTreeLayerPtr &layer) const
{
    if (!layer)
        return;
    layerTreeLayerList rows{layer};
    rows.append(layer->children());
    for (const layerTreeLayerPtr &row : std::as_const(rows)) {
        const QString kind = QCoreApplication::translate("LayerTypes", row->name().toUtf8().constData());
        row->setLayerTitle(row->customLayerTitle().isEmpty()
                               ? getLayerTreeTitle(kind, QString(), row->customClasses())
                               : row->customLayerTitle());
    }
}

// --- tree to canvas ---

QString LayerTreeController::selectorFor(const LayerPath &path, bool hiddenLevel) const
{
    return getCanvasTargetSelector(layers(), path, hiddenLevel);
}

// The hidden-level step is asked for, so for a row whose wrapper the tree leaves out the click
// lands inside that wrapper. An empty selector means the path names no row.
void LayerTreeController::sendClick(const LayerPath &path)
{
    const QString selector = selectorFor(path, true);
    if (selector.isEmpty())
        return;
    run(QStringLiteral("%1.click();").arg(selector));
    if (m_host.option && m_host.option(QStringLiteral("layerTreeScrollToLayer")))
        run(QStringLiteral("layerSelectScrollTo(%1,%2);").arg(layerScrollContainer(), selector));
}

void LayerTreeController::selectLayer()
{
    if (m_selection.isEmpty())
        return;
    sendClick(m_selection.first());
    if (m_host.option && m_host.option(QStringLiteral("layerTreeSoloModeLayer")))
        Q_EMIT soloModeRequested();
}

void LayerTreeController::selectLayerMouseDown(const LayerPath &pressed)
{
    if (m_selection.isEmpty())
        return;
    // On a code page nothing is clicked; its view gets the node identifiers of the selected rows
    // instead, and rows without one are left out.
    if (m_host.isActivePageCodePage && m_host.isActivePageCodePage()) {
        // The code-page view selects the rows' elements.
        QStringList ids;
        for (const LayerPath &path : m_selection)
            if (const layerTreeLayerPtr layer = layerAtPath(layers(), path); layer && !layer->zundID().isEmpty())
                ids << layer->zundID();
        if (m_host.selectCodePageElements)
            m_host.selectCodePageElements(ids);
        return;
    }
    // The pending mark and the focus come before the click, so both are in place when the page
    // reacts to it.
    if (m_host.raiseClickSelectionPending)
        m_host.raiseClickSelectionPending();
    if (m_host.focusCanvas)
        m_host.focusCanvas();
    // In a multiple selection the pressed row gets the click; the first row stands in when the
    // pressed one is not selected.
    sendClick(m_selection.contains(pressed) ? pressed : m_selection.first());
}

void LayerTreeController::deselectLayer(const LayerPath &path)
{
    const layerTreeLayerPtr layer = layerAtPath(layers(), path);
    if (!layer)
        return;
    if (m_host.isActivePageCodePage && m_host.isActivePageCodePage()) {
        selectLayerMouseDown(path);
        return;
    }
    run(QStringLiteral("setObjSelection(%1);").arg(elementExpression(layer->elementID())));
}

void LayerTreeController::mouseOverLayerTree(const std::optional<LayerPath> &path)
{
    if (!path || !checkIndexPathIsValid(layers(), *path)) {
        run(QStringLiteral("$('#hover-object').remove();"));
        return;
    }
    if (m_lastHovered == path)
        return; // sent once per row
    m_lastHovered = path;
    // Unlike a click, the hover leaves out the hidden-level step and so marks the outer element.
    run(QStringLiteral("HTO = %1;AOHM();").arg(selectorFor(*path, false)));
}

// --- drag and drop ---

bool LayerTreeController::layerDragIsValid() const
{
    const bool codePage = m_host.isActivePageCodePage && m_host.isActivePageCodePage();
    // The qualified name calls the free function; the bare name would find this method first.
    return !m_selection.isEmpty() && zunds::layerDragIsValid(layers(), m_selection, codePage);
}

// An empty target is the top level. A parent and each dragged row need a node identifier, as
// acceptCodePageDrop addresses them by it. One unfit row refuses the drop, since the rows move as
// one batch.
bool LayerTreeController::validateCodePageDrop(const LayerPath &target) const
{
    const layerTreeLayerPtr parent = target.isEmpty() ? nullptr : layerAtPath(layers(), target);
    if (!target.isEmpty() && (!parent || parent->zundID().isEmpty()))
        return false;
    for (const LayerPath &path : m_selection) {
        // Dragging row 1 onto 1, 0 is refused because the target starts with the dragged path.
        const layerTreeLayerPtr dragged = layerAtPath(layers(), path);
        // Not into itself, and only where its tag may stand.
        if (!dragged || dragged->zundID().isEmpty() || (target.size() >= path.size() && target.first(path.size()) == path))
            return false;
        if (!canDropCodeLayerTag(dragged->tagName(), parent ? parent->tagName() : QString()))
            return false;
    }
    return true;
}

// Sends the move to the host as one edit and returns its answer; the tree itself is not changed
// here.
bool LayerTreeController::acceptCodePageDrop(const LayerPath &target, int childIndex)
{
    if (!validateCodePageDrop(target) || !m_host.applyCodePageEdit)
        return false;
    const layerTreeLayerPtr parent = target.isEmpty() ? nullptr : layerAtPath(layers(), target);
    QList<LayerPath> dragged = m_selection;
    std::sort(dragged.begin(), dragged.end());
    // A drop onto a row (-1) puts the rows first inside it; a drop between
    // rows counts the dragged rows still above that place in the parent.
    int index = std::max(childIndex, 0);
    // Dropping rows 0 and 2 at place 4 of their own parent lowers the index from 4 to 2. The rows
    // are then sent with 2 and 3, their places once both have been taken out.
    for (const LayerPath &path : dragged)
        if (path.first(path.size() - 1) == target && path.last() < childIndex)
            --index;
    QVariantList items;
    for (const LayerPath &path : dragged)
        items.append(QVariantMap{{QStringLiteral("id"), layerAtPath(layers(), path)->zundID()},
                                 {QStringLiteral("parentId"), parent ? parent->zundID() : QString()},
                                 {QStringLiteral("index"), index++}});
    return m_host.applyCodePageEdit({{QStringLiteral("type"), QStringLiteral("moveBatch")},
                                     {QStringLiteral("items"), items}});
}

bool LayerTreeController::validateDrop(const LayerPath &target, int childIndex) const
{
    if (m_selection.isEmpty())
        return false;
    if (m_host.isActivePageCodePage && m_host.isActivePageCodePage())
        return validateCodePageDrop(target);
    LayerDropProposal proposal;
    // The last selected row stands for the selection in this check; planLayerDrop is given the
    // full list when the drop is made.
    proposal.selectedPath = m_selection.last();
    proposal.dragged = layerAtPath(layers(), proposal.selectedPath);
    proposal.targetPath = target;
    proposal.target = target.isEmpty() ? nullptr : layerAtPath(layers(), target);
    if (!target.isEmpty() && !proposal.target)
        return false;
    proposal.childIndex = childIndex;
    if (proposal.selectedPath.size() > 1)
        if (const auto parent = layerAtPath(layers(), proposal.selectedPath.first(proposal.selectedPath.size() - 1)))
            proposal.selectedParentKind = parent->name();
    return validateLayerDrop(proposal);
}

// On a design page, true means that the script was sent, not that the rows moved. The tree follows
// once the page has answered, in the callback below.
bool LayerTreeController::acceptDrop(const LayerPath &target, int childIndex)
{
    if (m_host.isActivePageCodePage && m_host.isActivePageCodePage())
        return acceptCodePageDrop(target, childIndex);
    if (!validateDrop(target, childIndex) || !m_host.evaluateJS)
        return false;
    QList<LayerPath> dragged = m_selection;
    std::sort(dragged.begin(), dragged.end());
    const LayerDropPlan plan = planLayerDrop(layers(), dragged, target, childIndex);
    if (plan.refused || plan.empty)
        return false;
    // The answer can come after the controller is gone; the guarded pointer is then null and the
    // callback stops.
    QPointer<LayerTreeController> self(this);
    const layerTreeLayerList before = layers();
    m_host.evaluateJS(plan.script, [self, plan, before](const QVariant &answer) {
        if (!self)
            return;
        // Only a real true moves the tree: the page keeps the structure.
        if (!answer.isValid() || answer.isNull()) {
            qCWarning(lcLayerTree).noquote() << "JS returned nil";
            return;
        }
        // The type is tested as well because toBool would also turn a nonzero number or text such
        // as "yes" into true.
        if (answer.typeId() != QMetaType::Bool || !answer.toBool()) {
            qCWarning(lcLayerTree).noquote() << "Failed to Move Layers";
            return;
        }
        if (self->m_host.option && self->m_host.option(QStringLiteral("layerTreeScrollToLayer")))
            self->run(QStringLiteral("layerSelectScrollTo(%1,GTO());").arg(layerScrollContainer()));
        self->run(QStringLiteral("checkForParentLayersPendingRefresh();"));
        // The planned paths fit only the tree they were made for. If a fill has replaced the rows
        // in the meantime the move is left out, as it would hit other rows.
        if (self->layers() == before) {
            if (const auto moved = moveLayerNodes(before, plan.moved, plan.destination))
                self->setLayers(*moved);
        }
        if (plan.carousel)
            self->run(QStringLiteral("resetCarouselAfterOrdering(%1)").arg(plan.destination.last()));
    });
    return true;
}

// --- row edits ---

void LayerTreeController::renameLayer(const LayerPath &path, const QString &title)
{
    const layerTreeLayerPtr layer = layerAtPath(layers(), path);
    if (!layer)
        return;
    // Surrounding white space does not count, and a name equal to the stored one sends nothing to
    // the page. An empty name removes the custom title and brings back the computed one.
    const QString name = title.trimmed();
    if (name == layer->customLayerTitle() || (name.isEmpty() && layer->customLayerTitle().isEmpty()))
        return;
    layer->setCustomLayerTitle(name);
    layer->setLayerTitle(name.isEmpty() ? computedTitle(layer) : name);
    m_model.layerChanged(path);
    run(QStringLiteral("setLayerCustomName(%1,%2);").arg(elementExpression(layer->elementID()), jsLiteral(name)));
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
}

void LayerTreeController::resetCustomLayerTitle()
{
    if (!m_selection.isEmpty())
        renameLayer(m_selection.first(), QString());
}

void LayerTreeController::toggleLayerVisible(const LayerPath &row)
{
    // A click on a selected row acts on the selection, a click on another row on that row alone.
    // Each row flips its own flag, so one hidden and one visible row swap states.
    const QList<LayerPath> rows = m_selection.contains(row) ? m_selection : QList<LayerPath>{row};
    bool any = false;
    for (const LayerPath &path : rows) {
        const layerTreeLayerPtr layer = layerAtPath(layers(), path);
        if (!layer)
            continue;
        layer->setIsHidden(layerFlag(layer->isHidden()) ? QStringLiteral("0") : QStringLiteral("1"));
        m_model.layerChanged(path);
        run(QStringLiteral("hideLayerOnDesignCanvas(%1);").arg(elementExpression(layer->elementID())));
        any = true;
    }
    if (any && m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
}

void LayerTreeController::setSelectedLayersExcluded(const QString &flag)
{
    for (const LayerPath &path : std::as_const(m_selection)) {
        const layerTreeLayerPtr layer = layerAtPath(layers(), path);
        if (!layer)
            continue;
        layer->setIsExcluded(flag);
        m_model.layerChanged(path);
    }
}

void LayerTreeController::assignLayerColor(const QString &colour)
{
    if (m_selection.isEmpty())
        return;
    // The rows are updated one by one, but the script is sent once and carries the colour alone.
    for (const LayerPath &path : std::as_const(m_selection)) {
        if (const layerTreeLayerPtr layer = layerAtPath(layers(), path)) {
            layer->setLayerColor(colour);
            m_model.layerChanged(path);
        }
    }
    run(QStringLiteral("assignLayerColor(%1);").arg(jsLiteral(colour)));
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
}

// --- expansion ---

void LayerTreeController::layerExpanded(const LayerPath &path)
{
    // Rows opened while this flag is up leave the records as they are.
    if (m_autoExpanding)
        return;
    const layerTreeLayerPtr layer = layerAtPath(layers(), path);
    if (!layer)
        return;
    const LayerExpansionRecord record{layer->zundID(), path};
    // sameRow ignores the top position, so a section that has moved is not recorded a second time;
    // the older record is kept.
    if (std::none_of(m_expanded.cbegin(), m_expanded.cend(), [&](const auto &r) { return sameRow(r, record); }))
        m_expanded.append(record);
}

void LayerTreeController::layerCollapsed(const LayerPath &path)
{
    if (m_autoExpanding)
        return;
    const layerTreeLayerPtr layer = layerAtPath(layers(), path);
    if (!layer)
        return;
    const LayerExpansionRecord record{layer->zundID(), path};
    m_expanded.removeIf([&](const LayerExpansionRecord &r) { return sameRow(r, record); });
    // An existing selection is left alone; only with nothing selected may the collapsed row become
    // the selection, and it is then clicked on the canvas.
    if (!m_selection.isEmpty())
        return;
    const bool parentOpen = path.size() > 1; // a collapsing row below the top is visible, so its parent is open
    const bool ungroupedSection = layer->name() == u"Zund" && !layerFlag(layer->inZundGroup());
    if (parentOpen || ungroupedSection || layer->name() == u"zund-group") {
        setSelection({path});
        selectLayer();
    }
}

// Turns the records into paths of the present tree, without repeats and with a row's parents ahead
// of it, so the rows can be opened in the order given.
QList<LayerPath> LayerTreeController::autoExpandPaths() const
{
    QList<LayerPath> paths;
    const layerTreeLayerList &top = layers();
    for (const LayerExpansionRecord &record : m_expanded) {
        int row = -1;
        for (int i = 0; i < top.size(); ++i) {
            if (top.at(i)->zundID() == record.zundID) {
                row = i;
                break;
            }
        }
        if (row < 0)
            continue;
        LayerPath path{row};
        if (!paths.contains(path))
            paths.append(path);
        layerTreeLayerPtr node = top.at(row);
        // The recorded top position is replaced by the row found above, so the loop starts at 1. A
        // record of 2, 0, 1 whose section now stands at 4 gives 4, then 4, 0, then 4, 0, 1.
        for (qsizetype k = 1; k < record.index.size(); ++k) {
            const int position = record.index.at(k);
            const layerTreeLayerList children = node->children();
            if (position < 0 || position >= children.size())
                continue;
            node = children.at(position);
            path.append(position);
            if (!paths.contains(path))
                paths.append(path);
        }
    }
    return paths;
}

QList<LayerPath> LayerTreeController::soloModeCollapsePaths() const
{
    QList<LayerPath> paths;
    const layerTreeLayerPtr first = m_selection.isEmpty() ? nullptr : layerAtPath(layers(), m_selection.first());
    if (!first)
        return paths;
    const QString solo = first->zundID();
    const layerTreeLayerList &top = layers();
    for (int i = int(top.size()) - 1; i >= 0; --i) {
        const layerTreeLayerPtr row = top.at(i);
        if (row->zundID() == solo)
            continue;
        // A group is compared by its members too, since it carries one section's identifier and
        // the wanted section may be another.
        if (row->tagName() == u"group") {
            const layerTreeLayerList kids = row->children();
            if (std::any_of(kids.cbegin(), kids.cend(), [&](const auto &k) { return k->zundID() == solo; }))
                continue;
        }
        paths.append(LayerPath{i});
    }
    return paths;
}

// Records are kept per page. The page being left stores its list, and a page without a stored one
// starts with no records. An empty identifier stores nothing.
void LayerTreeController::switchPageRecords(const QString &fromPageID, const QString &toPageID)
{
    if (fromPageID == toPageID)
        return;
    if (!fromPageID.isEmpty())
        m_pageRecords.insert(fromPageID, m_expanded);
    m_expanded = m_pageRecords.value(toPageID);
}

void LayerTreeController::switchProject(const QString &fromProjectID, const QString &toProjectID)
{
    if (fromProjectID == toProjectID)
        return;
    if (!fromProjectID.isEmpty())
        m_projects.insert(fromProjectID, {layers(), m_selection, m_expanded, m_pageRecords});
    // Asked before take, which removes the entry.
    const bool known = m_projects.contains(toProjectID);
    const ProjectTree next = m_projects.take(toProjectID);
    // The records are put in place before setLayers, whose treeFilled signal may lead a listener
    // to ask for them. The selection comes after it, because setLayers clears it.
    m_expanded = next.expanded;
    m_pageRecords = next.pages;
    setLayers(next.layers);
    setSelection(next.selection);
    // A project first shown in the window: its canvas describes its page.
    if (!known && !toProjectID.isEmpty())
        requestFill();
}

} // namespace zunds
