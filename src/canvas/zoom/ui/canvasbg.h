#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

namespace zunds {

// Where a container of canvases puts one of its children: a rectangle for a
// canvas the workspace places (at its breakpoint width and zoom), nothing
// for any other child, which fills the container.
using CanvasPlacement = std::function<std::optional<QRect>(QWidget *child, QWidget *container)>;

// The workspace behind the canvas: a stack of pages of which one shows (the
// empty-project label, a canvas, or the split view of multi-view mode).
// Canvases sit where `placement` says, so the tinted background shows around
// a narrow breakpoint; the scroll wheel pans the canvas sideways, and a
// right click offers centring, fitting and the sidebars.
class canvasBG : public QWidget
{
    Q_OBJECT
public:
    explicit canvasBG(QWidget *parent = nullptr);

    // The stacked-widget part: pages in insertion order, one current.
    int addWidget(QWidget *widget);
    void removeWidget(QWidget *widget);
    void setCurrentWidget(QWidget *widget);
    QWidget *currentWidget() const { return m_current; }
    int indexOf(QWidget *widget) const;
    int count() const { return int(m_pages.size()); }
    QWidget *widget(int index) const { return m_pages.value(index); }

    void setPlacement(CanvasPlacement placement);
    // Places every page again (after the workspace's frames changed).
    void placePages();
    void setDarkAppearance(bool dark);

    // What the workspace asks of the window.
    std::function<void(double deltaX)> panCanvas; // horizontal wheel delta
    std::function<bool()> splitViewMode;
    std::function<void(double magnification)> magnify;
    std::function<void()> centerCanvas;
    std::function<void()> fitWorkspace;
    std::function<void(int tag)> hideSideBar;
    std::function<bool()> leftPaneHidden;
    std::function<bool()> rightPaneHidden;

    // The workspace menu as it would show now (built anew each time).
    QMenu *workspaceMenu();

Q_SIGNALS:
    void resized(const QSize &size);
    void widgetAdded(QWidget *widget);
    void currentWidgetChanged(QWidget *widget);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;

private:
    void place(QWidget *page);
    bool overShownChild(const QPoint &position) const;

    QList<QPointer<QWidget>> m_pages;
    QPointer<QWidget> m_current;
    CanvasPlacement m_placement;
    bool m_dark = false;
};

// The horizontal part of a wheel event in points: the pixel delta where the
// device gives one, else the angle delta scaled; a vertical-only turn with
// Shift held counts as horizontal.
QPointF wheelScrollDelta(const QWheelEvent &event);

} // namespace zunds
