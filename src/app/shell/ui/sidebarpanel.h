#pragma once

#include "controls/ui/backgrounds.h"

#include <QHash>
#include <QPointer>
#include <QStringList>

class QStackedWidget;

namespace zunds {

class sidebarTabBtn;

// One sidebar of the document window: a strip of tab buttons over the panes
// they show (pages and layers on the left, inspector and class editor on the
// right). Each pane is a container its subsystem fills; until then it shows
// a quiet caption.
class SidebarPanel : public sidebarBackgroundFill
{
    Q_OBJECT
public:
    explicit SidebarPanel(const QString &objectName, QWidget *parent = nullptr);

    // Adds a pane and its tab; the first pane added is selected.
    sidebarTabBtn *addPane(const QString &name, const QString &title);
    QWidget *pane(const QString &name) const;
    // Puts a subsystem's view into a pane in place of its caption; the view
    // takes the pane's whole height. False when there is no such pane.
    bool setPaneContent(const QString &name, QWidget *content);
    sidebarTabBtn *tabButton(const QString &name) const;
    QStringList paneNames() const { return m_order; }
    QString selectedPane() const { return m_selected; }
    QWidget *tabStrip() const { return m_strip; }

    // The sender's tab goes on and shows its pane; its siblings go off.
    void selectSidebarPane(sidebarTabBtn *sender);
    bool selectPaneNamed(const QString &name);
    // Without the strip, only the selected pane shows.
    void setSingleTabMode(bool single);
    bool singleTabMode() const { return m_singleTab; }

Q_SIGNALS:
    void paneSelected(const QString &name);
    // The strip's context menu: "Reset Width" and "Hide Sidebar".
    void resetWidthRequested();
    void hideRequested();

private:
    QWidget *m_strip = nullptr;
    QStackedWidget *m_stack = nullptr;
    QHash<QString, QPointer<sidebarTabBtn>> m_tabs;
    QHash<QString, QPointer<QWidget>> m_panes;
    QStringList m_order;
    QString m_selected;
    bool m_singleTab = false;
};

} // namespace zunds
