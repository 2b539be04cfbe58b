#pragma once

#include "canvas/preview-overlays/previewoverlayrules.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QPushButton;

namespace zunds {

class editOverlayView;

// One edge handle of the edit overlay: dragging it moves that edge of the
// overlay and of the preview under it.
class editOverlayResizehandle : public QWidget
{
    Q_OBJECT
public:
    editOverlayResizehandle(const QRectF &frame, editOverlayView *mainView, OverlayEdge edge);
    editOverlayView *mainView() const { return m_mainView; }
    OverlayEdge edge() const { return m_edge; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<editOverlayView> m_mainView;
    OverlayEdge m_edge;
    QRectF m_initialFrame;
};

// The frame the preview workspace lays over the preview under the pointer in
// edit mode: a rounded accent border with four edge handles that resize the
// preview, a body that drags it, a trash button that removes it and a lock
// button that hides the handles. A preview's lock is its "locked" property;
// the views beside it are its "label" and "optionsBtn" properties.
class editOverlayView : public QWidget
{
    Q_OBJECT
public:
    // `frame` is the target's frame in the workspace's coordinates.
    explicit editOverlayView(const QRectF &frame, QWidget *parent = nullptr);

    // The system sound "Frog" when a view is locked; the program sets it once.
    static void setDefaultSoundPlayer(std::function<void(const QString &name)> playSound);

    // Room around the frame for the handles, which reach past its edges.
    static constexpr int kMargin = 8;

    void setTargetWebView(QWidget *target) { m_target = target; }
    QWidget *targetWebView() const { return m_target; }
    // The overlay's frame (without the handles' room); while the overlay
    // shows, setting it also sets the target's.
    QRectF frame() const;
    void setFrame(const QRectF &frame);

    editOverlayResizehandle *handle(OverlayEdge edge) const;
    QPushButton *lockButton() const { return m_lockButton; }
    QPushButton *trashButton() const { return m_trashButton; }
    bool targetLocked() const;

    void deleteView();
    void toggleViewLock();
    void setLockBtnState();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layoutControls();

    QPointer<QWidget> m_target;
    QList<editOverlayResizehandle *> m_handles;
    QPushButton *m_trashButton = nullptr;
    QPushButton *m_lockButton = nullptr;
    QPoint m_initialLocation;
};

} // namespace zunds
