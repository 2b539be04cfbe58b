#include "app/tabs/ui/canvassplitview.h"

#include <QEvent>

namespace zunds {

namespace {

// A plain pane whose children always fill it.
class CanvasPane : public QWidget
{
public:
    explicit CanvasPane(QWidget *parent = nullptr) : QWidget(parent)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

protected:
    bool event(QEvent *event) override
    {
        const bool handled = QWidget::event(event);
        if (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded ||
            event->type() == QEvent::LayoutRequest)
            fill();
        return handled;
    }

private:
    void fill()
    {
        for (QObject *child : children()) {
            if (child->isWidgetType())
                static_cast<QWidget *>(child)->setGeometry(rect());
        }
    }
};

} // namespace

appCanvasSplitView::appCanvasSplitView(QWidget *parent) : QSplitter(Qt::Horizontal, parent)
{
    setChildrenCollapsible(false);
}

void appCanvasSplitView::setPaneCount(int wanted)
{
    wanted = qMax(0, wanted);
    while (count() < wanted)
        addWidget(new CanvasPane);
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

void appCanvasSplitView::equalizePanes()
{
    const int n = count();
    if (n == 0)
        return;
    const int total = (orientation() == Qt::Horizontal ? width() : height()) - handleWidth() * (n - 1);
    setSizes(QList<int>(n, qMax(1, total / n)));
}

void applyMultiViewPlacements(
    const QList<MultiViewPlacement> &placements, const QList<QWidget *> &canvases,
    const QList<QWidget *> &codePages, appCanvasSplitView *splitView,
    const std::function<void(QWidget *canvas, QWidget *codePage)> &putInSingleContainer)
{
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
        canvas->setVisible(p.canvasVisible);
        if (codePage)
            codePage->setVisible(p.codePageVisible);
    }
}

} // namespace zunds
