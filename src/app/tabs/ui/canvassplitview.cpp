/*
 * Shows several views side by side in equally wide panes and keeps them that way as the window
 * changes size. setPaneCount() makes the panes, applyMultiViewPlacements() moves the views into
 * them, and a pane sets the geometry of its child widgets whenever one is added or the pane is
 * resized. The split view and its panes hold copies of one placement callback, so setPlacement()
 * has to pass a new one on to the panes. Set the pane count before applying placements, because a
 * placement that names a pane not there yet goes to the single container instead.
 */
#include "app/tabs/ui/canvassplitview.h"

#include "canvas/bridge/splitviewrules.h"

#include <QEvent>
#include <QMouseEvent>
#include <QSplitterHandle>
#include <cmath>

namespace zunds {

namespace {

// A plain pane: canvases sit where the placement says, other views fill it.
class CanvasPane : public QWidget
{
public:
    explicit CanvasPane(QWidget *parent = nullptr) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        setMinimumWidth(1);
    }
    void setPlacement(CanvasPlacement placement)
    {
        m_placement = std::move(placement);
        fill();
    }

protected:
    // The base class handles the event first, so fill() works with the pane's new size. ChildAdded
    // matters because a view arrives through setParent(), with no other call to the pane.
    bool event(QEvent *event) override
    {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded ||
            event->type() == QEvent::LayoutRequest)
            fill();
        return handled;
    }

private:
    // A view the placement has no rectangle for, or any view while no placement is set, gets the
    // whole pane. Only geometry changes here; the stacking order stays as it was.
    void fill()
    {
        for (QObject *child : children()) {
            if (!child->isWidgetType())
                continue;
            auto *view = static_cast<QWidget *>(child);
            const std::optional<QRect> placed = m_placement ? m_placement(view, this) : std::nullopt;
            view->setGeometry(placed ? *placed : rect());
        }
    }

    CanvasPlacement m_placement;
};

// A divider that stays where it is: no drag moves it and it shows the
// ordinary arrow, not a resize cursor.
class PinnedSplitterHandle : public QSplitterHandle
{
public:
    using QSplitterHandle::QSplitterHandle;

protected:
    // The three mouse handlers leave out the base class, which would move the divider, and accept
    // the event so that it doesn't travel on to the splitter.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
};

} // namespace

appCanvasSplitView::appCanvasSplitView(QWidget *parent) : QSplitter(Qt::Horizontal, parent)
{
    setChildrenCollapsible(false);
}

// A negative count is taken as 0. Widths are not evened out here; equalizePanes() or the next
// resize does that.
void appCanvasSplitView::setPaneCount(int wanted)
{
    wanted = qMax(0, wanted);
    while (count() < wanted) {
        auto *pane = new CanvasPane;
        // The pane gets the current placement before any view can enter it.
        pane->setPlacement(m_placement);
        addWidget(pane);
    }
    while (count() > wanted) {
        QWidget *last = widget(count() - 1);
        // Views are owned by the window, not by the pane: hand them back.
        for (QObject *child : last->children()) {
            if (child->isWidgetType()) {
                auto *view = static_cast<QWidget *>(child);
                view->hide();
                view->setParent(nullptr);
            }
        }
        last->hide();
        last->setParent(nullptr);
        delete last;
    }
}

// Turns divider positions into pane sizes. With a width of 900, dividers at 300 and 600 and a
// handle width of 6, the sizes are 300, 294 and 294: a divider's thickness comes off the pane
// after it. Ends are rounded from absolute positions, so rounding errors don't add up.
void appCanvasSplitView::equalizePanes()
{
    const int n = count();
    if (n < 2) {
        if (n == 1)
            setSizes({orientation() == Qt::Horizontal ? width() : height()});
        return;
    }
    const double total = orientation() == Qt::Horizontal ? width() : height();
    const QList<double> dividers = equalDividerPositions(n, total);
    const int thickness = handleWidth();
    QList<int> sizes;
    int start = 0;
    for (int i = 0; i < n; ++i) {
        const int end = i < n - 1 ? int(std::lround(dividers.at(i))) : int(total);
        // In a splitter too narrow for its dividers the difference can be zero or negative.
        sizes.append(std::max(1, end - start));
        start = end + thickness;
    }
    setSizes(sizes);
}

void appCanvasSplitView::setPlacement(CanvasPlacement placement)
{
    m_placement = std::move(placement);
    // The cast relies on the splitter holding nothing but CanvasPane widgets, so panes must be
    // added through setPaneCount().
    for (int i = 0; i < count(); ++i)
        static_cast<CanvasPane *>(widget(i))->setPlacement(m_placement);
}

QRect appCanvasSplitView::dividerRectAtIndex(int index) const
{
    QList<QRectF> frames;
    for (int i = 0; i < count(); ++i)
        frames.append(widget(i)->geometry());
    return dividerRect(index, frames, handleWidth(), rect(), orientation() == Qt::Horizontal).toRect();
}

bool appCanvasSplitView::pointIsOnDivider(const QPoint &point) const
{
    QList<QRectF> frames;
    for (int i = 0; i < count(); ++i)
        frames.append(widget(i)->geometry());
    // The namespace is needed: the member function of the same name hides the free one.
    return zunds::pointIsOnDivider(point, frames, handleWidth(), rect(), orientation() == Qt::Horizontal);
}

// The whole order is checked before a pane moves. An equal count, no null pane and no repeat
// together make it a full permutation. For panes A, B, C the order {2, 0, 1} gives C, A, B.
// Widgets are collected first because indexes shift once panes start moving.
bool appCanvasSplitView::reorderSplitViewPanes(const QList<int> &order)
{
    if (order.size() != count())
        return false;
    QList<QWidget *> panes;
    for (int index : order) {
        QWidget *pane = widget(index);
        if (!pane || panes.contains(pane))
            return false;
        panes.append(pane);
    }
    for (int i = 0; i < panes.size(); ++i)
        insertWidget(i, panes.at(i));
    equalizePanes();
    return true;
}

QSplitterHandle *appCanvasSplitView::createHandle()
{
    auto *handle = new PinnedSplitterHandle(orientation(), this);
    // QSplitterHandle sets a resize cursor when constructed, so the arrow has to be set
    // afterwards.
    handle->setCursor(Qt::ArrowCursor);
    return handle;
}

void appCanvasSplitView::resizeEvent(QResizeEvent *event)
{
    QSplitter::resizeEvent(event);
    equalizePanes();
}

void applyMultiViewPlacements(
    const QList<MultiViewPlacement> &placements, const QList<QWidget *> &canvases,
    const QList<QWidget *> &codePages, appCanvasSplitView *splitView,
    const std::function<void(QWidget *canvas, QWidget *codePage)> &putInSingleContainer)
{
    // Lists of unequal length are cut to the shorter of placements and canvases; a code page
    // missing at the end reads as null.
    const qsizetype n = qMin(placements.size(), canvases.size());
    for (qsizetype i = 0; i < n; ++i) {
        const MultiViewPlacement &p = placements.at(i);
        QWidget *canvas = canvases.at(i);
        QWidget *codePage = codePages.value(i);
        if (!canvas)
            continue;
        if (p.pane >= 0 && splitView && p.pane < splitView->paneCount()) {
            QWidget *pane = splitView->pane(p.pane);
            // The code-page view first, so the canvas lies over it.
            if (codePage)
                codePage->setParent(pane);
            canvas->setParent(pane);
            canvas->setGeometry(pane->rect());
            if (codePage)
                codePage->setGeometry(pane->rect());
        } else if (putInSingleContainer) {
            putInSingleContainer(canvas, codePage);
        }
        // Visibility comes last because setParent() hides a widget that changes parent.
        canvas->setVisible(p.canvasVisible);
        if (codePage)
            codePage->setVisible(p.codePageVisible);
    }
}

} // namespace zunds
