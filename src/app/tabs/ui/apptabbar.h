#pragma once

#include <QList>
#include <QWidget>
#include <functional>

namespace zunds {

class ProjectTabs;
class appTabBarItem;

// The strip of project tabs at the top of the document window. The order,
// selection and drag logic live in the tab model of `ProjectTabs`; this widget
// keeps one item per tab, places it and turns clicks and drags into model calls.
class appTabBar : public QWidget
{
    Q_OBJECT
public:
    explicit appTabBar(ProjectTabs &tabs, QWidget *parent = nullptr);

    QList<appTabBarItem *> tabItems() const { return m_items; }
    appTabBarItem *itemForTabID(const QString &tabID) const;

    // What the items' insert menus do; the defaults open an empty project and duplicate.
    std::function<void()> newProject;
    std::function<void(const QString &path)> openRecentProject;
    std::function<QList<QPair<QString, QString>>()> recentProjects;
    std::function<void(const QString &tabID)> toggleMultiView;
    std::function<bool()> multiViewMode;

    void layoutTabs();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void syncItems();
    appTabBarItem *makeItem(const QString &title, const QString &tabID);
    int indexOf(appTabBarItem *item) const;

    ProjectTabs &m_tabs;
    QList<appTabBarItem *> m_items;
};

} // namespace zunds
