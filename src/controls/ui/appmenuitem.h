#pragma once

#include <QAction>
#include <QVariantMap>
#include <memory>

class QDataStream;

namespace zunds {

// A menu item that carries what it stands for: whoever fills a menu stores
// the data here and the action handler reads it back from the chosen item,
// by property or by name (e.g. property("itemClassName")).
class appMenuItem : public QAction
{
    Q_OBJECT
    Q_PROPERTY(QString itemClassName MEMBER itemClassName)
    Q_PROPERTY(QString textColor MEMBER textColor)
    Q_PROPERTY(QString globalSwatchID MEMBER globalSwatchID)
    Q_PROPERTY(QString htmlString MEMBER htmlString)
    Q_PROPERTY(QString groupName MEMBER groupName)
    Q_PROPERTY(QString urlLinkData MEMBER urlLinkData)
    Q_PROPERTY(QString cmsVersion MEMBER cmsVersion)
    Q_PROPERTY(QString pageStringName MEMBER pageStringName)
    Q_PROPERTY(QString loopType MEMBER loopType)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QString filePath MEMBER filePath)
    Q_PROPERTY(QString width MEMBER width)
    Q_PROPERTY(QString height MEMBER height)
    Q_PROPERTY(QString ratio MEMBER ratio)
    Q_PROPERTY(QString filterName MEMBER filterName)
    Q_PROPERTY(QString filterProperty MEMBER filterProperty)
    Q_PROPERTY(QString filterPropMin MEMBER filterPropMin)
    Q_PROPERTY(QString filterPropMax MEMBER filterPropMax)
    Q_PROPERTY(QString filterPropInitVal MEMBER filterPropInitVal)
    Q_PROPERTY(QString function MEMBER function)
    Q_PROPERTY(QString dimensions MEMBER dimensions)
    Q_PROPERTY(QString interactionID MEMBER interactionID)
    Q_PROPERTY(QString elementID MEMBER elementID)
    Q_PROPERTY(QVariantList colorList MEMBER colorList)
    Q_PROPERTY(QVariantMap dataObj MEMBER dataObj)
    Q_PROPERTY(bool templateMode MEMBER templateMode)
    Q_PROPERTY(bool localize MEMBER localize)
    Q_PROPERTY(int tag MEMBER tag)
public:
    explicit appMenuItem(QObject *parent = nullptr);
    explicit appMenuItem(const QString &title, QObject *parent = nullptr);

    QString itemClassName, textColor, globalSwatchID, htmlString, groupName, urlLinkData, cmsVersion,
        pageStringName, loopType, type, filePath, width, height, ratio, filterName, filterProperty,
        filterPropMin, filterPropMax, filterPropInitVal, function, dimensions, interactionID, elementID;
    QVariantList colorList;
    QVariantMap dataObj;
    bool templateMode = false;
    bool localize = false;
    int tag = 0;

    void setDataObj(const QVariantMap &data) { dataObj = data; }

    // Applies the load-time settings: a template image follows the text
    // colour; `localize` localises the title (and the menu's title).
    void awakeFromNib();

    // A copy that carries dataObj, elementID, type and tag (and the title).
    std::unique_ptr<appMenuItem> copy(QObject *parent = nullptr) const;

    // Archives the item's own state (title, tool tip, enabled and checked
    // state, tag) and dataObj; nothing else.
    void encode(QDataStream &out) const;
    // Null when the archive is damaged or its dataObj is not a dictionary.
    static std::unique_ptr<appMenuItem> decode(QDataStream &in, QObject *parent = nullptr);
};

} // namespace zunds
