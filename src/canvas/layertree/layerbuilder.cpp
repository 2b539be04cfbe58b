/*
 * Turns the page's JSON descriptions into the layer tree, and sums up a finished tree as a short
 * text and a hash. fill parses the body piece by piece and hands each one to enumerateZundLayers,
 * which walks it depth-first, makes a layer per object and lets place hang it on the current
 * parent. The pieces share one LayerFillState, so a container left open by one piece still
 * receives rows from the next. Grouping runs last because it replaces the finished section list.
 */
#include "canvas/layertree/layerbuilder.h"

#include "canvas/layertree/layertext.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace zunds {

namespace {

// A value that is missing or not a JSON string reads as empty text, so a flag sent as a JSON
// boolean would be lost.
QString text(const QJsonObject &object, const char *key)
{
    return object.value(QLatin1String(key)).toString();
}

} // namespace

// Only a reference to the state is kept: it must outlive the builder, and the caller reads the
// results from it.
LayerTreeBuilder::LayerTreeBuilder(LayerFillState &state, TitleFunction title)
    : m_state(state), m_title(std::move(title))
{
}

layerTreeLayerPtr LayerTreeBuilder::makeLayer(const QJsonObject &object) const
{
    const QString type = text(object, "type");
    const QString tag = text(object, "tag");
    const QString custom = text(object, "customLayerName");
    // Only the title uses the translated kind. The layer's name stays the raw type, since place
    // and the drag rules compare it with fixed words.
    const QString kind = QCoreApplication::translate("LayerTypes", type.toUtf8().constData());
    QString title = custom;
    // A custom name wins; otherwise the caller's title function decides, or getLayerTreeTitle when
    // none was given.
    if (title.isEmpty())
        title = m_title ? m_title(kind, text(object, "feskID"), text(object, "customClasses"))
                        : getLayerTreeTitle(kind, text(object, "feskID"), text(object, "customClasses"));

    layerTreeLayer::Values v;
    v.name = type;
    v.tagName = tag;
    v.layerTitle = title;
    v.customLayerTitle = custom;
    v.zundID = text(object, "zundID");
    v.elementID = text(object, "elementID");
    v.isGlobal = text(object, "isGlobal");
    v.parentExist = text(object, "parentStored");
    v.childIndex = text(object, "childIndex");
    v.isLastChild = text(object, "isLastChild");
    v.feskID = text(object, "feskID");
    v.customClasses = text(object, "customClasses");
    v.isLocked = text(object, "isLocked");
    v.isHidden = text(object, "isHidden");
    v.isExcluded = text(object, "isExcluded");
    v.inZundGroup = text(object, "inZundGroup");
    v.layerColor = checkLayerColor(text(object, "layerColor"));
    v.icon = getLayerTreeIconName(type, tag, layerFlag(v.isGlobal));
    return layerTreeLayer::initWithName(v);
}

void LayerTreeBuilder::place(const layerTreeLayerPtr &layer, const QJsonObject &object)
{
    // Rows arrive parents first, and only their flags tell where a container ends, so this stack
    // is what links a later row to its parent.
    auto &stack = m_state.layerContainerArray;
    if (layer->name() == u"Zund") {
        layer->setGroupID(text(object, "groupID"));
        m_state.zundLayerArray.append(layer);
        stack.append(layer);
        m_state.currentParent = layer;
        return;
    }
    // Before any section of the fill there is no parent: such rows are not shown.
    if (layerFlag(text(object, "isContainer"))) {
        if (m_state.currentParent)
            m_state.currentParent->addChild(layer);
        stack.append(layer);
        m_state.currentParent = layer;
        return;
    }
    if (m_state.currentParent)
        m_state.currentParent->addChild(layer);
    if (!layerFlag(text(object, "isLastChild")) || stack.isEmpty())
        return;
    // The last child closes its container, and every enclosing container
    // that was itself a last child; then the one that held them.
    while (!stack.isEmpty() && layerFlag(stack.last()->lastChild()))
        stack.removeLast();
    if (!stack.isEmpty())
        stack.removeLast();
    m_state.currentParent = stack.isEmpty() ? layerTreeLayerPtr() : stack.last();
}

void LayerTreeBuilder::enumerateZundLayers(const QJsonValue &value)
{
    // Depth-first in page order with an explicit stack of sibling lists.
    struct Frame
    {
        QJsonArray items;
        qsizetype next = 0;
    };
    std::vector<Frame> frames;
    auto push = [&frames](const QJsonValue &v) {
        // At the limit the row itself has already been placed; only its children are dropped.
        if (frames.size() >= size_t(maxDepth))
            return;
        frames.push_back({v.isArray() ? v.toArray() : QJsonArray{v}, 0});
    };
    push(value);
    while (!frames.empty()) {
        Frame &top = frames.back();
        if (top.next >= top.items.size()) {
            frames.pop_back();
            continue;
        }
        // The item is copied out before any push, because push_back can reallocate the frames and
        // leave top dangling.
        const QJsonValue item = top.items.at(top.next++);
        if (item.isArray()) {
            push(item);
            continue;
        }
        if (!item.isObject())
            continue;
        const QJsonObject object = item.toObject();
        const auto children = object.constFind(QLatin1String("children"));
        // The presence of the key marks a layer: a leaf needs an empty list, and an object without
        // the key is skipped.
        if (children == object.constEnd())
            continue;
        // Placing comes before pushing the children, so that a container is already the current
        // parent when they are reached.
        place(makeLayer(object), object);
        push(*children);
    }
}

layerTreeLayerPtr makeZundGroupLayer(const layerTreeLayerPtr &section)
{
    layerTreeLayer::Values v;
    v.name = QStringLiteral("zund-group");
    v.tagName = QStringLiteral("group");
    v.layerTitle = QStringLiteral("Group");
    v.customLayerTitle = QString();
    v.zundID = section->zundID();
    // The group takes its identifier from the section's groupID, which place sets, so the section
    // has to be placed first.
    v.elementID = section->groupID();
    v.isGlobal = section->isGlobal();
    v.parentExist = QStringLiteral("true");
    v.childIndex = QStringLiteral("0");
    v.isLastChild = QString();
    v.feskID = QString();
    v.customClasses = QString();
    v.isLocked = v.isHidden = v.isExcluded = v.inZundGroup = QStringLiteral("false");
    v.layerColor = QStringLiteral("None");
    v.icon = getLayerTreeIconName(QStringLiteral("group"), QStringLiteral("group"), layerFlag(section->isGlobal()));
    return layerTreeLayer::initWithName(v);
}

void LayerTreeBuilder::checkForZundGroups()
{
    layerTreeLayerList result;
    // The first grouped section opens a group row at its own position, and one flagged as last
    // child closes it. Grouped A and B, B being last, then a plain C give [group(A, B), C].
    layerTreeLayerPtr open;
    for (const layerTreeLayerPtr &section : std::as_const(m_state.zundLayerArray)) {
        if (!layerFlag(section->inZundGroup())) {
            result.append(section);
            continue;
        }
        if (!open) {
            open = makeZundGroupLayer(section);
            result.append(open);
        }
        open->addChild(section);
        if (layerFlag(section->lastChild()))
            open.reset();
    }
    m_state.zundLayerArray = result;
}

layerTreeLayerPtr buildDetachedLayer(const QJsonObject &description, const LayerTreeBuilder::TitleFunction &title)
{
    if (!description.contains(QLatin1String("children")))
        return {};
    // A holder receives the element; a section lands in the section list.
    const layerTreeLayerPtr holder = layerTreeLayer::create();
    holder->setChildren(layerTreeLayerList());
    LayerFillState state;
    // The holder acts as an open container, because place does not show a row that has no current
    // parent.
    state.layerContainerArray.append(holder);
    state.currentParent = holder;
    LayerTreeBuilder(state, title).enumerateZundLayers(description);
    if (!state.zundLayerArray.isEmpty())
        return state.zundLayerArray.first();
    const layerTreeLayerList built = holder->children();
    return built.isEmpty() ? layerTreeLayerPtr() : built.first();
}

QString layerTreeShape(const layerTreeLayerList &top)
{
    // Iterative, children first, with the closing bracket as a pending mark.
    QString shape;
    struct Frame
    {
        layerTreeLayerList list;
        qsizetype next = 0;
    };
    // A row a with children b and c, where c holds d, followed by a row e, gives "a(b c(d)) e".
    std::vector<Frame> frames{{top, 0}};
    while (!frames.empty()) {
        Frame &frame = frames.back();
        if (frame.next >= frame.list.size()) {
            frames.pop_back();
            // The outermost list was not opened by a bracket, so it closes none.
            if (!frames.empty())
                shape += u')';
            continue;
        }
        if (frame.next > 0)
            shape += u' ';
        const layerTreeLayerPtr layer = frame.list.at(frame.next++);
        shape += layer->elementID();
        const layerTreeLayerList kids = layer->children();
        if (!kids.isEmpty()) {
            shape += u'(';
            // This can move the frames in memory, so the frame reference must not be used after
            // it.
            frames.push_back({kids, 0});
        }
    }
    return shape;
}

quint32 layerTreeSignature(const layerTreeLayerList &top)
{
    // Each UTF-16 unit is XORed in whole, before a multiplication that wraps at 32 bits; the page
    // must do the same to reach an equal value. An empty tree gives this start value.
    quint32 hash = 0x811c9dc5u;
    for (const QChar c : layerTreeShape(top)) {
        hash ^= c.unicode();
        hash *= 0x01000193u;
    }
    return hash;
}

layerTreeLayerList LayerTreeBuilder::fill(const QString &body, const TitleFunction &title)
{
    LayerFillState state;
    LayerTreeBuilder builder(state, title);
    for (const QString &piece : body.split(QStringLiteral("/**/"))) {
        QJsonParseError error{};
        const QJsonDocument json = QJsonDocument::fromJson(piece.toUtf8(), &error);
        // An empty piece, as after a trailing separator, fails to parse too and is passed over
        // here.
        if (error.error != QJsonParseError::NoError)
            continue;
        builder.enumerateZundLayers(json.isArray() ? QJsonValue(json.array()) : QJsonValue(json.object()));
    }
    builder.checkForZundGroups();
    return state.zundLayerArray;
}

} // namespace zunds
