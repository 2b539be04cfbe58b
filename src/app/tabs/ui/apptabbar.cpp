/*
 * Keeps a row of item widgets in step with the tab model. Item signals become calls on the model
 * or on the project tabs, and the model's layout callback runs layoutTabs, which syncs the items,
 * passes on the bar's size and places each item at the frame the model gives. Items are matched to
 * tabs by ID, and an index is looked up only when a signal arrives, so reordering does not upset
 * the wiring.
 */
#include "app/tabs/ui/apptabbar.h"

#include "app/tabs/projecttabs.h"
#include "app/tabs/ui/apptabbaritem.h"

#include <QLoggingCategory>
#include <QResizeEvent>

namespace zunds {

Q_LOGGING_CATEGORY(lcTabBar, "zunds.tabs.bar")

appTabBar::appTabBar(ProjectTabs &tabs, QWidget *parent) : QWidget(parent), m_tabs(tabs)
{
    setMinimumHeight(38);
    setAutoFillBackground(true);
    // This replaces any callback set before, so the model reports to one bar at a time. The
    // animated flag is ignored: items jump to their places.
    m_tabs.tabBar().onLayout = [this](bool) { layoutTabs(); };
    layoutTabs();
}

appTabBarItem *appTabBar::itemForTabID(const QString &tabID) const
{
    for (appTabBarItem *item : m_items) {
        if (item->tabID == tabID)
            return item;
    }
    return nullptr;
}

int appTabBar::indexOf(appTabBarItem *item) const
{
    return m_tabs.tabBar().indexOfTabID(item->tabID);
}

appTabBarItem *appTabBar::makeItem(const QString &title, const QString &tabID)
{
    auto *item = new appTabBarItem(title, this);
    item->tabID = tabID;
    // The item's callbacks go through the bar and read its members at call time, so those may be
    // set or changed after the item is made.
    item->projectViewCount = [this] { return m_tabs.tabBar().count(); };
    item->multiViewMode = [this] { return multiViewMode && multiViewMode(); };
    item->recentProjects = [this] {
        return recentProjects ? recentProjects() : QList<QPair<QString, QString>>{};
    };
    TabBarModel &model = m_tabs.tabBar();
    connect(item, &appTabBarItem::selectRequested, this,
            [this](appTabBarItem *it) { m_tabs.tabBar().selectTabAtIndex(indexOf(it)); });
    connect(item, &appTabBarItem::closeRequested, this,
            [this](appTabBarItem *it) { m_tabs.tabBar().tabBarItemDidRequestClose(indexOf(it)); });
    // The item emits this before its new, duplicate or recent request. For the tab at index 2 the
    // insert index is thus already 3 when the project is asked for.
    connect(item, &appTabBarItem::insertPositionRequested, this,
            [this](appTabBarItem *it) { m_tabs.tabBar().tabBarItemSetInsertPosition(indexOf(it)); });
    connect(item, &appTabBarItem::newProjectRequested, this, [this] {
        if (newProject)
            newProject();
        else
            m_tabs.createNewZundsProject();
    });
    connect(item, &appTabBarItem::duplicateRequested, this, [this](appTabBarItem *it) {
        m_tabs.processDuplicateProject(it->tabID, [](QJsonObject result) {
            qCInfo(lcTabBar).noquote() << "success:" << (result.value("success").toBool() ? "YES" : "NO");
            qCInfo(lcTabBar).noquote()
                << "originalProjectID:" << result.value("originalProjectID").toString();
            qCInfo(lcTabBar).noquote() << "newProjectID:" << result.value("newProjectID").toString();
        });
    });
    connect(item, &appTabBarItem::openRecentRequested, this, [this](appTabBarItem *, const QString &path) {
        if (openRecentProject)
            openRecentProject(path);
    });
    // While the mode is on, a tab that is not the active project is selected first, and only then
    // is the toggle called with its ID.
    connect(item, &appTabBarItem::multiViewToggleRequested, this, [this](appTabBarItem *it) {
        if (multiViewMode && multiViewMode() && it->tabID != m_tabs.activeOpenProjectID())
            m_tabs.tabBar().selectTabAtIndex(indexOf(it));
        if (toggleMultiView)
            toggleMultiView(it->tabID);
    });
    connect(item, &appTabBarItem::closeAllOtherTabsRequested, this,
            [this](appTabBarItem *it) { m_tabs.closeChain().closeAllOtherTabs(it->tabID); });
    // Raised so that the dragged item is drawn over its neighbours. Positions travel as global
    // points and are mapped to the bar, since the item's own coordinates shift as it moves.
    connect(item, &appTabBarItem::mousePressed, this, [this](appTabBarItem *it, QPoint global) {
        it->raise();
        m_tabs.tabBar().mouseDown(indexOf(it), mapFromGlobal(global).x(), QRectF(it->geometry()));
    });
    // Laid out on every move, so the item follows the pointer even while the order stays the same.
    connect(item, &appTabBarItem::mouseDragged, this, [this](appTabBarItem *, QPoint global) {
        m_tabs.tabBar().mouseDragged(mapFromGlobal(global).x());
        layoutTabs();
    });
    connect(item, &appTabBarItem::mouseReleased, this,
            [this](appTabBarItem *) { m_tabs.tabBar().mouseUp(); });
    Q_UNUSED(model);
    // A child added to a parent that is already visible stays hidden until it is shown.
    item->show();
    return item;
}

void appTabBar::syncItems()
{
    // Builds the new list in model order, reusing items by ID. With items A, B, C and tabs C, A,
    // D, the first two are reused, D is made and B is dropped.
    const auto &tabs = m_tabs.tabBar().tabItems();
    QList<appTabBarItem *> ordered;
    for (const TabBarModel::Tab &tab : tabs) {
        appTabBarItem *item = itemForTabID(tab.tabID);
        if (!item)
            item = makeItem(tab.title, tab.tabID);
        else if (item->title() != tab.title)
            item->setTitle(tab.title);
        ordered.append(item);
    }
    for (appTabBarItem *item : std::as_const(m_items)) {
        if (!ordered.contains(item)) {
            // Hidden at once: a close chain's next question may show before
            // the deferred delete runs, and the closed tab must not stay
            // drawn over its neighbour meanwhile.
            item->hide();
            // Deferred because this can run inside a signal from the very item being removed, such
            // as a click on its close button.
            item->deleteLater();
        }
    }
    m_items = ordered;
}

void appTabBar::layoutTabs()
{
    // Must come first: the loop below relies on item i standing for tab i.
    syncItems();
    TabBarModel &model = m_tabs.tabBar();
    // The right margin leaves room for the toolbar group over the bar's end.
    model.setBarSize(width() - contentsMargins().right(), height());
    for (int i = 0; i < m_items.size(); ++i) {
        appTabBarItem *item = m_items[i];
        item->tabIndex = i;
        item->setSelected(i == model.selectedIndex());
        // The dragged item takes the model's drag frame as it stands, without the vertical flip
        // used for the others.
        if (model.dragDidStart() && i == model.draggedIndex()) {
            item->setGeometry(model.draggedFrame().toRect());
            continue;
        }
        // The model measures y from the bottom edge; the tab is centred, so
        // the top offset is the same.
        const QRectF frame = model.frameForTabAtIndex(i);
        // In a bar 38 high, a frame with y 4 and height 30 gets the top 38 - 4 - 30 = 4.
        item->setGeometry(QRect(qRound(frame.x()), qRound(height() - frame.y() - frame.height()),
                                qRound(frame.width()), qRound(frame.height())));
    }
}

void appTabBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutTabs();
}

} // namespace zunds
