#pragma once

#include <QRectF>
#include <QString>
#include <QStringList>
#include <functional>

namespace zunds {

// The order, selection, geometry and drag reordering of the project tabs of a
// document window. The tab bar widget draws what this holds; the document
// (its delegate) hears about selections, close requests, closes and moves.
class TabBarModel
{
public:
    static constexpr int NotFound = -1;

    struct Tab
    {
        QString title;
        QString tabID;
    };

    struct Delegate
    {
        std::function<void(int index)> didSelectTabAtIndex;
        std::function<void(const QString &tabID)> didAddTabWithID;
        std::function<void(int index, const QString &tabID)> didRequestCloseTabAtIndex;
        std::function<void(int index, const QString &tabID)> didCloseTabAtIndex;
        std::function<void(int from, int to)> didMoveTabFromIndex;
        // Keeps the document's canvas list in tab order: the active canvas moves to `index`.
        std::function<void(int index)> moveTabWebviewToNewIndex;
        // Whether the new-page sheet is open (cycling is off meanwhile).
        std::function<bool()> newPageSheetOpen;
        std::function<void()> triggerHapticFeedback;
    };

    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }
    // The widget that shows the tabs lays them out again (and syncs its items).
    std::function<void(bool animated)> onLayout;

    const QList<Tab> &tabItems() const { return m_tabs; }
    int count() const { return int(m_tabs.size()); }
    int selectedIndex() const { return m_selectedIndex; }
    QString selectedTabID() const;
    int indexOfTabID(const QString &tabID) const;
    QStringList tabIDs() const;

    double tabSpacing = 8;
    double tabInset = 8;
    int newTabInsertIndex = 0;
    bool isClosingTab = false;
    bool closeAllTabs = false;
    QStringList tabsToClose;

    void addTabWithTitle(const QString &title, const QString &tabID, bool select);
    void removeTabAtIndex(int index);
    void moveTabToWindow(const QString &tabID);
    void selectTabAtIndex(int index);
    void selectNextTab();
    void selectPrevTab();
    void setTitleForTabAtIndex(const QString &title, int index);
    void updateTabTitle(const QString &title, const QString &projectID);
    // A tab's close button.
    void tabBarItemDidRequestClose(int index);
    // A tab's "+" menu: the next new tab goes right after it.
    void tabBarItemSetInsertPosition(int index) { newTabInsertIndex = index + 1; }

    // Geometry in a bar of `size`; y is measured from the bottom edge.
    void setBarSize(double width, double height)
    {
        m_width = width;
        m_height = height;
    }
    QRectF frameForTabAtIndex(int index) const;

    // Dragging: x positions in bar coordinates.
    void mouseDown(int index, double x, const QRectF &frame);
    void mouseDragged(double x);
    void mouseUp();
    bool dragDidStart() const { return m_dragDidStart; }
    int draggedIndex() const { return m_draggedIndex; }
    // The dragged tab's frame while a drag is under way.
    QRectF draggedFrame() const { return m_draggedFrame; }

private:
    void updateDragReordering();
    void layout(bool animated);

    QList<Tab> m_tabs;
    int m_selectedIndex = NotFound;
    double m_width = 0;
    double m_height = 0;
    Delegate m_delegate;

    int m_draggedIndex = NotFound;
    double m_dragStartX = 0;
    QRectF m_draggedItemStartFrame;
    QRectF m_draggedFrame;
    int m_dragOriginalIndex = NotFound;
    bool m_dragDidStart = false;
};

} // namespace zunds
