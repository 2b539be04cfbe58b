/*
 * Holds the tabs in order, the selected index and the state of a tab drag, and reports changes
 * through m_delegate and onLayout. Adding, removing and reordering tabs all adjust m_selectedIndex
 * so that it keeps pointing at the same tab, unless that tab itself goes. Closing takes two steps:
 * a request goes to the delegate, and removeTabAtIndex does the removal later. A drag runs from
 * mouseDown through mouseDragged to mouseUp, swapping tabs on the way and reporting the whole move
 * once at the end.
 */
#include "app/tabs/tabbarmodel.h"

#include <QtMath>
#include <algorithm>

namespace zunds {

QString TabBarModel::selectedTabID() const
{
    // An index outside the list gives an empty identifier.
    return m_selectedIndex >= 0 && m_selectedIndex < count() ? m_tabs[m_selectedIndex].tabID : QString();
}

int TabBarModel::indexOfTabID(const QString &tabID) const
{
    for (int i = 0; i < count(); ++i) {
        if (m_tabs[i].tabID == tabID)
            return i;
    }
    return NotFound;
}

QStringList TabBarModel::tabIDs() const
{
    QStringList ids;
    for (const Tab &tab : m_tabs)
        ids.append(tab.tabID);
    return ids;
}

void TabBarModel::layout(bool animated)
{
    if (onLayout)
        onLayout(animated);
}

void TabBarModel::addTabWithTitle(const QString &title, const QString &tabID, bool select)
{
    // Read before the list changes, to tell the first tab of an empty bar from later ones.
    const bool hadSelection = m_selectedIndex != NotFound;
    // Zero means no insert position was asked for, so a tab can't be inserted before the first one
    // this way; out-of-range values append.
    if (newTabInsertIndex > 0 && newTabInsertIndex < count()) {
        m_tabs.insert(newTabInsertIndex, Tab{title, tabID});
        // With tab 2 selected and an insert at 1, the selected tab now sits at 3.
        if (hadSelection && m_selectedIndex >= newTabInsertIndex)
            ++m_selectedIndex;
        if (m_delegate.moveTabWebviewToNewIndex)
            m_delegate.moveTabWebviewToNewIndex(newTabInsertIndex);
    } else {
        m_tabs.append(Tab{title, tabID});
    }
    const int added = indexOfTabID(tabID);
    // The insert position serves one add only; the next tab is appended again unless it is set
    // anew.
    newTabInsertIndex = 0;
    layout(true);
    if (!hadSelection) {
        // A first tab is selected whatever `select` says, and this path ends without
        // didAddTabWithID.
        selectTabAtIndex(0);
        return;
    }
    if (select)
        selectTabAtIndex(added);
    if (m_delegate.didAddTabWithID)
        m_delegate.didAddTabWithID(tabID);
}

void TabBarModel::selectTabAtIndex(int index)
{
    if (index < 0 || index >= count())
        return;
    // Set before the callbacks, so they already see the new selection. The delegate is told even
    // if the index is unchanged.
    m_selectedIndex = index;
    layout(false);
    if (m_delegate.didSelectTabAtIndex)
        m_delegate.didSelectTabAtIndex(index);
}

void TabBarModel::selectNextTab()
{
    if (count() < 2 || (m_delegate.newPageSheetOpen && m_delegate.newPageSheetOpen()))
        return;
    selectTabAtIndex((m_selectedIndex + 1) % count());
}

void TabBarModel::selectPrevTab()
{
    if (count() < 2 || (m_delegate.newPageSheetOpen && m_delegate.newPageSheetOpen()))
        return;
    // Adding count() keeps the left side of % from going negative: with three tabs, index 0 gives
    // (0 + 3 - 1) % 3 = 2.
    selectTabAtIndex((m_selectedIndex + count() - 1) % count());
}

void TabBarModel::setTitleForTabAtIndex(const QString &title, int index)
{
    if (index < 0 || index >= count())
        return;
    m_tabs[index].title = title;
    layout(false);
}

void TabBarModel::updateTabTitle(const QString &title, const QString &projectID)
{
    // An unknown project reaches the range check as NotFound.
    setTitleForTabAtIndex(title, indexOfTabID(projectID));
}

void TabBarModel::tabBarItemDidRequestClose(int index)
{
    if (index < 0 || index >= count())
        return;
    isClosingTab = true;
    if (m_delegate.didRequestCloseTabAtIndex)
        m_delegate.didRequestCloseTabAtIndex(index, m_tabs[index].tabID);
}

void TabBarModel::removeTabAtIndex(int index)
{
    isClosingTab = false;
    if (index < 0 || index >= count())
        return;
    const QString removedID = m_tabs[index].tabID;
    const int oldSelected = m_selectedIndex;
    m_tabs.removeAt(index);
    if (m_tabs.isEmpty()) {
        m_selectedIndex = NotFound;
    } else if (index == oldSelected) {
        m_selectedIndex = NotFound;
        // The tab that moved into the gap is selected, or the new last one: removing 1 of three
        // selects 1, removing 2 selects min(2, 1) = 1.
        selectTabAtIndex(std::min(index, count() - 1));
    } else if (index < oldSelected) {
        --m_selectedIndex;
    }
    layout(true);
    // Called after the neighbour was selected, so the delegate has already switched projects when
    // it lets this one go.
    if (m_delegate.didCloseTabAtIndex)
        m_delegate.didCloseTabAtIndex(index, removedID);
}

// Takes the tab out without calling the delegate, because the project stays open. The caller has
// to switch projects itself.
void TabBarModel::moveTabToWindow(const QString &tabID)
{
    isClosingTab = false;
    const int index = indexOfTabID(tabID);
    if (index == NotFound)
        return;
    const int oldSelected = m_selectedIndex;
    m_tabs.removeAt(index);
    if (m_tabs.isEmpty())
        m_selectedIndex = NotFound;
    else if (index == oldSelected)
        m_selectedIndex = std::min(index, count() - 1);
    else if (index < oldSelected)
        --m_selectedIndex;
    layout(true);
}

QRectF TabBarModel::frameForTabAtIndex(int index) const
{
    const int n = count();
    if (n == 0)
        return {};
    // Equal whole-number widths. If inset and spacing were 0, a bar 1000 wide with three tabs
    // would give 333 each.
    const double w = std::floor((m_width - 2 * tabInset - (n - 1) * tabSpacing) / n);
    const double h = m_height - 8;
    // Below 100 the tabs stop shrinking and may run past the bar's right edge.
    const double usedW = std::max(w, 100.0);
    const double usedH = std::max(h, 24.0);
    const double x = tabInset + index * (tabSpacing + usedW);
    double width = usedW;
    // The last tab takes what rounding down left over, 334 in that example, so the row ends at the
    // inset.
    if (index == n - 1 && w >= 100)
        width = m_width - tabInset - x;
    return QRectF(x, 4, width, usedH);
}

void TabBarModel::mouseDown(int index, double x, const QRectF &frame)
{
    if (index < 0 || index >= count())
        return;
    m_draggedIndex = index;
    m_dragStartX = x;
    m_draggedItemStartFrame = frame;
    m_draggedFrame = frame;
    m_dragOriginalIndex = index;
    m_dragDidStart = false;
}

void TabBarModel::mouseDragged(double x)
{
    if (m_draggedIndex == NotFound)
        return;
    const double dx = x - m_dragStartX;
    if (!m_dragDidStart) {
        // Moves under 4 units still count as a click, so nothing is reordered.
        if (std::abs(dx) < 4)
            return;
        m_dragDidStart = true;
    }
    const QRectF last = frameForTabAtIndex(count() - 1);
    const double maxX = last.right() - m_draggedFrame.width();
    // Measured from the start frame and the total distance, so limiting the position does not
    // build up an error.
    double newX = m_draggedItemStartFrame.x() + dx;
    // The inner max keeps the upper limit from falling below tabInset.
    newX = std::min(std::max(newX, tabInset), std::max(maxX, tabInset));
    m_draggedFrame.moveLeft(newX);
    updateDragReordering();
}

void TabBarModel::updateDragReordering()
{
    if (!m_dragDidStart || m_draggedIndex == NotFound)
        return;
    const double c = m_draggedFrame.center().x();
    const double m = double(float(c / 100.0 * 20.0));
    const int current = m_draggedIndex;
    for (int j = 0; j < count(); ++j) {
        if (j == current)
            continue;
        const double cj = frameForTabAtIndex(j).center().x();
        if (!((j < current && cj > c - m) || (j > current && c > cj - m)))
            continue;
        m_tabs.move(current, j);
        if (m_delegate.moveTabWebviewToNewIndex)
            m_delegate.moveTabWebviewToNewIndex(j);
        // The selection follows its tab. Moving 0 to 2 with 1 selected makes it 0; moving 2 to 0
        // with 1 selected makes it 2.
        if (m_selectedIndex == current)
            m_selectedIndex = j;
        else if (m_selectedIndex > current && m_selectedIndex <= j)
            --m_selectedIndex;
        else if (m_selectedIndex >= j && m_selectedIndex < current)
            ++m_selectedIndex;
        // The drag continues from the new place. One call makes at most one move, and the next
        // mouse event goes on from there.
        m_draggedIndex = j;
        if (m_delegate.triggerHapticFeedback)
            m_delegate.triggerHapticFeedback();
        layout(true);
        return;
    }
}

void TabBarModel::mouseUp()
{
    if (m_draggedIndex == NotFound)
        return;
    // Copied before the drag state is cleared, so that the callbacks below run with no drag in
    // progress.
    const bool dragged = m_dragDidStart;
    const int finalIndex = m_draggedIndex;
    m_draggedIndex = NotFound;
    m_dragDidStart = false;
    layout(true);
    // Reports the start and end places once, however many swaps lay between; a tab dropped back
    // where it began is not reported.
    if (dragged && finalIndex != m_dragOriginalIndex && m_delegate.didMoveTabFromIndex)
        m_delegate.didMoveTabFromIndex(m_dragOriginalIndex, finalIndex);
}

} // namespace zunds
