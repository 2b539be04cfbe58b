#pragma once

#include "inspector/sidebarlayout.h"

#include <QList>
#include <QVariantMap>
#include <QWidget>

#include <functional>

namespace zunds {

class EditorCall;
class SidebarModel;

// One panel of the inspector: the settings of a panel tab ("1" for a section,
// "3" for text...) or the body of a collapsible section (interactions,
// attributes...). The sidebar hands it every selection and sends the scripts
// it asks for to the active canvas; the panel itself never reaches a view.
class InspectorPanel : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Shows the selection's values: the whole selection message
    // ({"objectData": ..., "additional": ...}). Called on every selection and
    // every refresh of its values, only while the panel's tab or section is
    // shown. Filling sends nothing.
    virtual void fill(const QVariantMap &selection) = 0;
    // A widget the sidebar made for this panel's tab (a preview web view, the
    // device menu's button); the panel shows it where it belongs.
    virtual void useSidebarWidget(QWidget *widget) { Q_UNUSED(widget); }

signals:
    // A script for the active canvas (always built by EditorCall).
    void sendScript(const QString &script);

protected:
    // Sends a valid call; an invalid one is logged and dropped.
    void send(const EditorCall &call);
};

// Where a panel goes: a panel tab by identifier (the selection's
// `additional.objMenu`), or a collapsible section.
struct PanelPlace
{
    QString tab;                 // "" for a section panel
    SidebarSection section = SidebarSection::Alignment;
    bool isSection() const { return tab.isEmpty(); }
};

struct PanelRegistration
{
    PanelPlace place;
    std::function<InspectorPanel *(QWidget *parent)> make;
};

// The panels the sidebar builds, in order. Each panel group adds its rows in
// its own register function, called from inspectorPanelRegistrations().
class PanelRegistry
{
public:
    void addTabPanel(const QString &tab, std::function<InspectorPanel *(QWidget *)> make);
    void addSectionPanel(SidebarSection section, std::function<InspectorPanel *(QWidget *)> make);
    // A group's kind branches and section fills, registered on the sidebar's model.
    void addModelFills(std::function<void(SidebarModel &)> registerFills);
    const QList<PanelRegistration> &registrations() const { return m_rows; }
    const QList<std::function<void(SidebarModel &)>> &modelFills() const { return m_modelFills; }

private:
    QList<PanelRegistration> m_rows;
    QList<std::function<void(SidebarModel &)>> m_modelFills;
};

// Every panel the inspector knows.
const PanelRegistry &inspectorPanelRegistrations();

} // namespace zunds
