#pragma once

#include "model/modelrecord.h"

#include <functional>
#include <optional>

namespace zunds {

class layerTreeLayer;
using layerTreeLayerPtr = std::shared_ptr<layerTreeLayer>;
using layerTreeLayerList = QList<layerTreeLayerPtr>;

// One node of the layer outline that mirrors the element tree of the active
// page. Fields in declaration order (value set by create()):
//   name "layer" (element kind), tagName "tag", layerTitle "layer",
//   customLayerTitle "" (user title; replaces the computed one when set),
//   zundID "feskID" (section identifier), elementID "", groupID "",
//   isGlobal "0", lastChild "0", parentExist "true", childIndex "0",
//   feskID "", customClasses "", isLocked "false", isHidden "false",
//   isExcluded "false", inZundGroup "false", layerColor "None",
//   icon (the "toolbar-typography" image: QImage or an opaque archived image),
//   children (layerTreeLayerList, document order; may be nil).
// Text flags hold "true"/"false", except isGlobal and lastChild ("1"/"0").
// The keyed archive writes the fields in the order of keys().
class layerTreeLayer : public ModelRecord
{
public:
    enum Field
    {
        Name,
        TagName,
        LayerTitle,
        CustomLayerTitle,
        ZundID,
        ElementID,
        GroupID,
        IsGlobal,
        LastChild,
        ParentExist,
        ChildIndex,
        FeskID,
        CustomClasses,
        IsLocked,
        IsHidden,
        IsExcluded,
        InZundGroup,
        LayerColor,
        Icon,
        Children,
        FieldCount
    };

    // Arguments of the designated initialiser; the defaults are create()'s.
    struct Values
    {
        QString name = QStringLiteral("layer");
        QString tagName = QStringLiteral("tag");
        QString layerTitle = QStringLiteral("layer");
        QString customLayerTitle = QStringLiteral("");
        QString zundID = QStringLiteral("feskID");
        QString elementID = QStringLiteral("");
        QString isGlobal = QStringLiteral("0");
        QString parentExist = QStringLiteral("true");
        QString childIndex = QStringLiteral("0");
        QString isLastChild = QStringLiteral("0");
        QString feskID = QStringLiteral("");
        QString customClasses = QStringLiteral("");
        QString isLocked = QStringLiteral("false");
        QString isHidden = QStringLiteral("false");
        QString isExcluded = QStringLiteral("false");
        QString inZundGroup = QStringLiteral("false");
        QString layerColor = QStringLiteral("None");
        QVariant icon = defaultIcon();
    };

    // The designated initialiser: every value into its field (isLastChild
    // into lastChild), groupID "", children an empty list.
    static layerTreeLayerPtr initWithName(const Values &values);
    static layerTreeLayerPtr create() { return initWithName(Values()); }
    static layerTreeLayerPtr createEmpty();
    static const RecordSchema &recordSchema();
    static const QStringList &keys() { return recordSchema().codingKeys; }
    static QVariant defaultIcon();

    // Computes a node's outline title from its translated kind name and its
    // class list.
    using TitleFunction = std::function<QString(const QString &kindName, const QString &classList)>;

    // A deep copy: a new node through create() taking over every field but
    // layerTitle, childIndex (stays "0") and children; the title is computed
    // again (customLayerTitle when set); every child is copied the same way.
    // Without a title function, getLayerTreeTitle with the user's settings.
    layerTreeLayerPtr copy(const TitleFunction &titleFunction = {}) const;

    // Appends a node, creating the list first when it is nil.
    void addChild(const layerTreeLayerPtr &child);

    // "children" accepts a layerTreeLayerList, or a QVariantList of
    // layerTreeLayerPtr / ModelRecordPtr values (other items are dropped); any
    // other value makes it nil. value("children") holds a layerTreeLayerList.
    bool setValue(const QString &key, const QVariant &value) override;

    ZUNDS_RECORD_TEXT(name, setName, Name)
    ZUNDS_RECORD_TEXT(tagName, setTagName, TagName)
    ZUNDS_RECORD_TEXT(layerTitle, setLayerTitle, LayerTitle)
    ZUNDS_RECORD_TEXT(customLayerTitle, setCustomLayerTitle, CustomLayerTitle)
    ZUNDS_RECORD_TEXT(zundID, setZundID, ZundID)
    ZUNDS_RECORD_TEXT(elementID, setElementID, ElementID)
    ZUNDS_RECORD_TEXT(groupID, setGroupID, GroupID)
    ZUNDS_RECORD_TEXT(isGlobal, setIsGlobal, IsGlobal)
    ZUNDS_RECORD_TEXT(lastChild, setLastChild, LastChild)
    ZUNDS_RECORD_TEXT(parentExist, setParentExist, ParentExist)
    ZUNDS_RECORD_TEXT(childIndex, setChildIndex, ChildIndex)
    ZUNDS_RECORD_TEXT(feskID, setFeskID, FeskID)
    ZUNDS_RECORD_TEXT(customClasses, setCustomClasses, CustomClasses)
    ZUNDS_RECORD_TEXT(isLocked, setIsLocked, IsLocked)
    ZUNDS_RECORD_TEXT(isHidden, setIsHidden, IsHidden)
    ZUNDS_RECORD_TEXT(isExcluded, setIsExcluded, IsExcluded)
    ZUNDS_RECORD_TEXT(inZundGroup, setInZundGroup, InZundGroup)
    ZUNDS_RECORD_TEXT(layerColor, setLayerColor, LayerColor)
    ZUNDS_RECORD_VALUE(icon, setIcon, Icon)
    // Empty for a nil list; hasChildrenList() tells the two apart.
    layerTreeLayerList children() const;
    bool hasChildrenList() const { return slot(Children).isValid(); }
    // An empty optional sets the list to nil.
    void setChildren(const std::optional<layerTreeLayerList> &children);

private:
    layerTreeLayer();
    layerTreeLayerPtr copyGuarded(const TitleFunction &titleFunction,
                                  QList<const layerTreeLayer *> &path) const;
};

// The outline title of an element: the kind name capitalised word by word with
// the fixed abbreviations ("Wp " -> "WP ", "Svg " -> "SVG "); with includeID
// and a non-empty identifier " #id" is appended; a non-empty class list loses
// one leading space and, with includeClasses, is appended as " .a .b".
QString getLayerTreeTitle(const QString &kindName, const QString &elementID, const QString &classData,
                          bool includeID, bool includeClasses);
// The same with the user's settings "layerTreeTitleIncludeID" and
// "layerTreeTitleIncludeClass" (a missing setting reads as off).
QString getLayerTreeTitle(const QString &kindName, const QString &elementID, const QString &classData);

} // namespace zunds

Q_DECLARE_METATYPE(zunds::layerTreeLayerPtr)
Q_DECLARE_METATYPE(zunds::layerTreeLayerList)
