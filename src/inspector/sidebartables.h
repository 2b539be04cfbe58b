#pragma once

#include "inspector/sidebarlayout.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zunds {

// The fixed tables of the inspector sidebar.

// A row of the kind table: the kinds it serves and the tab it needs ("" for
// any). A kind branch runs when the kind used by the panels matches and the
// tab does. Rows are tested in order; at most one matches.
struct KindRow
{
    QString name;       // the row's own name (its first kind)
    QStringList kinds;  // exact kind names
    QStringList kindParts; // ...or a kind containing one of these
    QStringList tabs;   // the tabs it runs on; empty for any
    QString filledBy;   // which panels fill it
};
const QList<KindRow> &kindTable();
// The row of a kind on a tab, or -1.
int kindRowFor(const QString &kind, const QString &tab);

// The panel tabs by identifier (the selection's `additional.objMenu`).
struct PanelTab
{
    QString id;
    QString outlet; // the tab's view ("zundView")
    QString title;  // what its placeholder says until its panel lands
    TabHeights heights;
};
const QList<PanelTab> &panelTabs();
const PanelTab *panelTab(const QString &id);

// Kinds whose alignment segments show (the divider's tag is computed).
const QStringList &alignmentKinds();
// Structural containers: the generic tab's own kinds.
const QStringList &structuralKinds();
// Void elements: a code-page element of these tags has no HTML panel.
const QStringList &voidElementTags();

// The notifications the sidebar observes, with the operation each calls.
struct ObserverRow
{
    QString notification;
    QString action;
};
const QList<ObserverRow> &sidebarObservers();

// The child panels the sidebar creates, in creation order.
struct ChildPanelRow
{
    QString controllerClass;
    QString outlet;
    QString hostView;  // "" when the panel's own view is used
    QString insertedBelow; // "colorOptView", "animationOptView", "interactionMailToView" or a tab item
    bool collapses;
    QString specifiedBy;
};
const QList<ChildPanelRow> &childPanels();

// The device frames of the device panel's menu.
struct DeviceStyle
{
    QString title;
    QString cssClass;
    QString type; // the device group ("MacBook Pro" without the space)
};
struct DeviceGroup
{
    QString title;
    QString symbol;      // the picture
    QString description; // what the picture shows
    QList<DeviceStyle> styles;
};
const QList<DeviceGroup> &deviceMenu();

// The related elements of navigation parts: (title, fixed script name).
struct RelatedItem
{
    QString title;
    QString call; // an EditorCall function name
};
QList<RelatedItem> relatedItems(const QString &elementType);

} // namespace zunds
