/*
 * Holds the nodes of the layer outline as records whose fields live in numbered slots described by
 * one shared schema. New nodes get their values through initWithName; copies start from such a
 * node and then take over the source's slots. Titles are computed from the kind name, identifier
 * and classes, unless the user has given one. Children are shared pointers, so a node can be
 * reached by more than one way, and copying guards against loops.
 */
#include "model/layertreelayer.h"

#include "model/freenames.h"
#include "model/recordimages.h"

#include <QCoreApplication>
#include <QSettings>

namespace zunds {

const RecordSchema &layerTreeLayer::recordSchema()
{
    // The first list must follow the order of the Field enum, since slots are addressed by those
    // numbers. The second is the key order used for the archive and differs from it: "inZundGroup"
    // and "layerColor" come before "isLocked". A new field needs an entry in the enum and in both
    // lists.
    static const RecordSchema schema = [] {
        QList<RecordFieldKind> kinds(FieldCount, RecordFieldKind::Text);
        kinds[Icon] = RecordFieldKind::Image;
        kinds[Children] = RecordFieldKind::RecordList;
        return RecordSchema(
            QStringLiteral("layerTreeLayer"),
            {"name",          "tagName",  "layerTitle", "customLayerTitle", "zundID",      "elementID",
             "groupID",       "isGlobal", "lastChild",  "parentExist",      "childIndex",  "feskID",
             "customClasses", "isLocked", "isHidden",   "isExcluded",       "inZundGroup", "layerColor",
             "icon",          "children"},
            kinds,
            {"name",          "tagName",     "layerTitle", "customLayerTitle", "zundID",     "elementID",
             "groupID",       "isGlobal",    "lastChild",  "parentExist",      "childIndex", "feskID",
             "customClasses", "inZundGroup", "layerColor", "isLocked",         "isHidden",   "isExcluded",
             "icon",          "children"});
    }();
    return schema;
}

layerTreeLayer::layerTreeLayer() : ModelRecord(recordSchema())
{
}

QVariant layerTreeLayer::defaultIcon()
{
    return applicationImage(QStringLiteral("toolbar-typography"));
}

layerTreeLayerPtr layerTreeLayer::createEmpty()
{
    return layerTreeLayerPtr(new layerTreeLayer());
}

layerTreeLayerPtr layerTreeLayer::initWithName(const Values &v)
{
    layerTreeLayerPtr node = createEmpty();
    node->setName(v.name);
    node->setTagName(v.tagName);
    node->setLayerTitle(v.layerTitle);
    node->setCustomLayerTitle(v.customLayerTitle);
    node->setZundID(v.zundID);
    node->setElementID(v.elementID);
    node->setGroupID(QLatin1String(""));
    node->setIsGlobal(v.isGlobal);
    node->setLastChild(v.isLastChild);
    node->setParentExist(v.parentExist);
    node->setChildIndex(v.childIndex);
    node->setFeskID(v.feskID);
    node->setCustomClasses(v.customClasses);
    node->setIsLocked(v.isLocked);
    node->setIsHidden(v.isHidden);
    node->setIsExcluded(v.isExcluded);
    node->setInZundGroup(v.inZundGroup);
    node->setLayerColor(v.layerColor);
    node->setIcon(v.icon);
    // An empty list, not nil, so hasChildrenList() is true for a new node.
    node->setChildren(layerTreeLayerList());
    return node;
}

layerTreeLayerList layerTreeLayer::children() const
{
    return slot(Children).value<layerTreeLayerList>();
}

void layerTreeLayer::setChildren(const std::optional<layerTreeLayerList> &children)
{
    setSlot(Children, children ? QVariant::fromValue(*children) : QVariant());
}

void layerTreeLayer::addChild(const layerTreeLayerPtr &child)
{
    // children() returns a list by value, so the extended list has to be stored back.
    layerTreeLayerList list = children();
    list.append(child);
    setChildren(list);
}

bool layerTreeLayer::setValue(const QString &key, const QVariant &value)
{
    // Only "children" needs conversion here. Its branch returns true whatever the value was, even
    // when that value made the list nil.
    if (key != QLatin1String("children"))
        return ModelRecord::setValue(key, value);
    if (value.metaType() == QMetaType::fromType<layerTreeLayerList>()) {
        setSlot(Children, value);
    } else if (value.metaType() == QMetaType::fromType<QVariantList>()) {
        layerTreeLayerList list;
        for (const QVariant &item : value.toList()) {
            layerTreeLayerPtr node;
            // Both pointer types occur as items. The cast gives null for a record of another
            // class, and null nodes are not added.
            if (item.metaType() == QMetaType::fromType<layerTreeLayerPtr>())
                node = item.value<layerTreeLayerPtr>();
            else if (item.metaType() == QMetaType::fromType<ModelRecordPtr>())
                node = std::dynamic_pointer_cast<layerTreeLayer>(item.value<ModelRecordPtr>());
            if (node)
                list.append(node);
        }
        setChildren(list);
    } else {
        setChildren(std::nullopt);
    }
    return true;
}

layerTreeLayerPtr layerTreeLayer::copy(const TitleFunction &titleFunction) const
{
    QList<const layerTreeLayer *> path;
    return copyGuarded(titleFunction, path);
}

// `path` holds the nodes from the start of the copy down to the current parent. If A contains B,
// and B contains A and C, the copy is A with B with C: the inner A is found on the path and left
// out.
layerTreeLayerPtr layerTreeLayer::copyGuarded(const TitleFunction &titleFunction,
                                              QList<const layerTreeLayer *> &path) const
{
    // Starting from create() is what leaves childIndex at "0"; the loop below leaves that field
    // out on purpose, along with the title and children, which are set separately.
    layerTreeLayerPtr node = create();
    for (int field :
         {Name, CustomLayerTitle, TagName, ZundID, ElementID, GroupID, FeskID, CustomClasses, ParentExist,
          LastChild, InZundGroup, LayerColor, Icon, IsGlobal, IsLocked, IsHidden, IsExcluded})
        node->setSlot(field, slot(field));

    // The kind name doubles as the translation key; without a translation it comes back unchanged.
    const QString kind = QCoreApplication::translate("layerTreeLayer", name().toUtf8().constData());
    const QString computed = titleFunction ? titleFunction(kind, customClasses())
                                           : getLayerTreeTitle(kind, QString(), customClasses());
    node->setLayerTitle(customLayerTitle().isEmpty() ? computed : customLayerTitle());

    // An archive can make a node its own descendant; such a child is left out
    // rather than copied without end.
    path.append(this);
    layerTreeLayerList copies;
    for (const layerTreeLayerPtr &child : children()) {
        if (child && !path.contains(child.get()))
            copies.append(child->copyGuarded(titleFunction, path));
    }
    // Taken off again on the way out, so the path lists ancestors only. A node that appears in two
    // separate branches is therefore copied in both.
    path.removeLast();
    node->setChildren(copies);
    return node;
}

// For "wp image" with the identifier "hero", the classes " a b" and both flags on: "Wp Image", "WP
// Image", "WP Image #hero", then "WP Image #hero .a .b". The abbreviations are matched with their
// trailing space, so a kind name that is just "Svg" keeps its form.
QString getLayerTreeTitle(const QString &kindName, const QString &elementID, const QString &classData,
                          bool includeID, bool includeClasses)
{
    QString title = capitalizedString(kindName);
    title.replace(QLatin1String("Wp "), QLatin1String("WP "));
    title.replace(QLatin1String("Svg "), QLatin1String("SVG "));
    // The two-argument arg() fills both places in one pass, so a "%2" inside the title stays plain
    // text.
    if (!elementID.isEmpty() && includeID)
        title = QStringLiteral("%1 #%2").arg(title, elementID);
    if (!classData.isEmpty()) {
        QString classes = classData;
        if (classes.startsWith(QLatin1Char(' ')))
            classes.remove(0, 1);
        if (includeClasses)
            title =
                QStringLiteral("%1 .%2").arg(title, classes.replace(QLatin1String(" "), QLatin1String(" .")));
    }
    return title;
}

QString getLayerTreeTitle(const QString &kindName, const QString &elementID, const QString &classData)
{
    // The settings are looked up on each call, so a changed option applies to the next title
    // computed; titles already stored in nodes stay as they are.
    const QSettings settings(QStringLiteral("pelmora"), QStringLiteral("Zunds"));
    return getLayerTreeTitle(kindName, elementID, classData,
                             settings.value(QStringLiteral("layerTreeTitleIncludeID")).toBool(),
                             settings.value(QStringLiteral("layerTreeTitleIncludeClass")).toBool());
}

} // namespace zunds
