#pragma once

#include "canvas/preview-overlays/previewoverlayrules.h"

#include <QPointer>
#include <QWidget>
#include <functional>

class QGraphicsOpacityEffect;
class QMenu;
class QPropertyAnimation;

namespace zunds {

// The small vertical grip at the right of the focused preview in focus mode:
// dragging it widens or narrows the preview symmetrically about its centre,
// snapping to the breakpoint widths with a short sound and a pulse, while the
// workspace's size tooltip shows the width. Its menu resets the width or
// jumps to a breakpoint.
class focusModeResizeHandle : public QWidget
{
    Q_OBJECT
public:
    explicit focusModeResizeHandle(QWidget *parent = nullptr);

    // Feedback the handle gives on a snap; the program sets them once.
    static void setDefaultFeedback(std::function<void(const QString &sound, double volume)> playSoundFile,
                                   std::function<void()> hapticFeedback);

    void setTargetWebview(QWidget *target) { m_target = target; }
    QWidget *targetWebview() const { return m_target; }
    QWidget *handle() const { return m_handle; }
    QWidget *hoverView() const { return m_hoverView; }
    double hoverOpacity() const;
    const BreakpointSnapper &snapper() const { return m_snapper; }

    void setThemeColour();
    void positionHandle();
    void highlightHandle();
    void hoverHighlightHandle(bool on);
    QMenu *menuForEvent();

    void resetWidth();
    void setBreakpoint(int tag);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void animateHover(double from, double to, int ms, bool reverse);
    QPointF windowPoint(const QPoint &global) const;

    QPointer<QWidget> m_target;
    QWidget *m_handle = nullptr;
    QWidget *m_hoverView = nullptr;
    QGraphicsOpacityEffect *m_hoverEffect = nullptr;
    QPointer<QPropertyAnimation> m_hoverAnimation;
    BreakpointSnapper m_snapper;
    QRectF m_startFrame;
    double m_startX = 0;
};

} // namespace zunds
