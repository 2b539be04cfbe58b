/*
 * Lets the user drag the width of the focused preview and keeps the grip beside it. A press
 * records the target's geometry and the pointer's x; each move passes both with the current x to
 * focusHandleDrag(), applies the resulting frame to the target and then places the grip anew. When
 * the snapper reports a snap, haptics, sound and a pulse follow. The pulse and the hover glow
 * share one white layer and one opacity effect, so only one animation may run at a time. Menu
 * choices, the breakpoint label and the size tooltip go through previewHooks().
 */
#include "canvas/preview-overlays/ui/focusmoderesizehandle.h"

#include "canvas/bridge/breakpoints.h"
#include "preview/previewhooks.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace zunds {

namespace {

// Shared by all handles; each may be empty and is tested before it is called.
std::function<void(const QString &, double)> g_playSoundFile;
std::function<void()> g_hapticFeedback;

bool darkAppearance(const QWidget *widget)
{
    // Lightness runs from 0 to 255, so the split is in the middle: 127 counts as dark, 128 as
    // light.
    return widget->palette().color(QPalette::Window).lightness() < 128;
}

// The visible grip: a rounded translucent bar with a thin border.
class HandleGrip : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = darkAppearance(this);
        painter.setPen(QPen(dark ? QColor(255, 255, 255, 102) : QColor(0, 0, 0, 77), 1));
        painter.setBrush(dark ? QColor(60, 60, 60, 230) : QColor(245, 245, 245, 230));
        // The half-pixel inset puts the 1-wide border on whole pixels: at a width of 15 the path
        // runs from 0.5 to 14.5 and the line stays within 0 to 15.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
};

} // namespace

void focusModeResizeHandle::setDefaultFeedback(std::function<void(const QString &, double)> playSoundFile,
                                               std::function<void()> hapticFeedback)
{
    g_playSoundFile = std::move(playSoundFile);
    g_hapticFeedback = std::move(hapticFeedback);
}

focusModeResizeHandle::focusModeResizeHandle(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("focusModeResizeHandle"));
    // A starting size only; positionHandle() replaces it once there is a target.
    setGeometry(0, 0, 15, 200);
    m_handle = new HandleGrip(this);
    m_handle->setGeometry(rect());
    m_hoverView = new QWidget(this);
    m_hoverView->setGeometry(rect());
    // The fill uses the palette's Window colour, which is why white is set under that role below.
    m_hoverView->setAutoFillBackground(true);
    QPalette white = m_hoverView->palette();
    white.setColor(QPalette::Window, Qt::white);
    m_hoverView->setPalette(white);
    m_hoverEffect = new QGraphicsOpacityEffect(m_hoverView);
    // The layer is clear at rest and becomes visible only through animateHover().
    m_hoverEffect->setOpacity(0);
    m_hoverView->setGraphicsEffect(m_hoverEffect);
    // The layer covers the grip, so it is left out of mouse delivery and events go to what lies
    // under it.
    m_hoverView->setAttribute(Qt::WA_TransparentForMouseEvents);
    setThemeColour();
    setToolTip(tr("Temporary Resize"));
}

double focusModeResizeHandle::hoverOpacity() const
{
    return m_hoverEffect->opacity();
}

// A repaint is enough, because the grip picks its colours from the palette each time it paints.
void focusModeResizeHandle::setThemeColour()
{
    m_handle->update();
}

void focusModeResizeHandle::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_handle->setGeometry(rect());
    m_hoverView->setGeometry(rect());
}

// Reads the target's current geometry, so it has to be called after each change to it. Without a
// target it leaves the handle where it is.
void focusModeResizeHandle::positionHandle()
{
    if (!m_target)
        return;
    setGeometry(focusHandleFrame(m_target->geometry()).toRect());
    previewHooks().setBreakpointLabel();
}

void focusModeResizeHandle::animateHover(double from, double to, int ms, bool reverse)
{
    // Two running animations would both write the same opacity. A finished one deletes itself, and
    // the guarded pointer is then null, so this test never meets a dead object.
    if (m_hoverAnimation)
        m_hoverAnimation->stop();
    auto *animation = new QPropertyAnimation(m_hoverEffect, "opacity", this);
    animation->setDuration(ms);
    // A reversing run peaks halfway and ends where it began: from 0 to 0.5 in 400 ms reaches 0.5
    // at 200 ms and is back at 0 at the end.
    if (reverse) {
        animation->setKeyValueAt(0, from);
        animation->setKeyValueAt(0.5, to);
        animation->setKeyValueAt(1, from);
    } else {
        animation->setStartValue(from);
        animation->setEndValue(to);
    }
    m_hoverAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void focusModeResizeHandle::highlightHandle()
{
    // Up to half white and back, then clear.
    animateHover(0, 0.5, 400, true);
}

void focusModeResizeHandle::hoverHighlightHandle(bool on)
{
    animateHover(on ? 0 : 0.2, on ? 0.2 : 0, 500, false);
}

void focusModeResizeHandle::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    hoverHighlightHandle(true);
}

void focusModeResizeHandle::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    hoverHighlightHandle(false);
}

QPointF focusModeResizeHandle::windowPoint(const QPoint &global) const
{
    const QWidget *top = window();
    return top ? QPointF(top->mapFromGlobal(global)) : QPointF(global);
}

void focusModeResizeHandle::mousePressEvent(QMouseEvent *event)
{
    // Other buttons and a missing target get the default treatment, and no drag state is recorded.
    if (event->button() != Qt::LeftButton || !m_target) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_startFrame = m_target->geometry();
    previewHooks().setEditToolTipDetails(
        sizeToolTipDetails(previewSizeLabel(m_startFrame.width(), m_startFrame.height()),
                           windowPoint(event->globalPosition().toPoint())));
    QWidget *parent = m_target->parentWidget();
    const QPoint global = event->globalPosition().toPoint();
    // Measured in the coordinates of the target's parent, like the start frame. The handle's own
    // coordinates would not do, since it moves along with the drag.
    m_startX = parent ? parent->mapFromGlobal(global).x() : global.x();
}

void focusModeResizeHandle::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_target)
        return;
    QWidget *parent = m_target->parentWidget();
    const QPoint global = event->globalPosition().toPoint();
    const double pointerX = parent ? parent->mapFromGlobal(global).x() : global.x();
    // Filled in by focusHandleDrag() for this move only, while m_snapper is a member and lives on
    // from one move to the next.
    BreakpointSnapper::Result snap;
    const FocusHandleDrag drag = focusHandleDrag(m_startFrame, m_startX, pointerX, m_snapper, &snap);
    // Handled before the check on drag.apply, so a snap is signalled even if this step leaves the
    // frame as it is.
    if (snap.feedback) {
        if (g_hapticFeedback)
            g_hapticFeedback();
        if (g_playSoundFile)
            g_playSoundFile(snap.sound, kSnapSoundVolume);
        highlightHandle();
    }
    setCursor(Qt::SizeHorCursor);
    if (!drag.apply)
        return;
    m_target->setGeometry(drag.frame.toRect());
    // Must follow setGeometry(), because the handle's place is derived from the target's new
    // frame.
    positionHandle();
    // The width is the new one, the height the one recorded at the press.
    previewHooks().setEditToolTipDetails(
        sizeToolTipDetails(previewSizeLabel(drag.frame.width(), m_startFrame.height()), windowPoint(global)));
}

void focusModeResizeHandle::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    previewHooks().setEditToolTipDetails(hiddenSizeToolTipDetails());
}

QMenu *focusModeResizeHandle::menuForEvent()
{
    auto *menu = new QMenu(this);
    // The menu deletes itself when it closes, so each request builds a new one and callers must
    // not keep the pointer.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction *reset = menu->addAction(tr("Reset Width"));
    reset->setToolTip(QStringLiteral("reset"));
    connect(reset, &QAction::triggered, this, &focusModeResizeHandle::resetWidth);
    static const char *const accessibility[] = {"LG Breakpoint", "MD Breakpoint", "SM Breakpoint",
                                                "XS Breakpoint"};
    // Tags count from 1 and the array from 0: tag 1 takes "LG Breakpoint", tag 4 "XS Breakpoint".
    // A further tag needs a further entry in the array.
    for (int tag = 1; tag <= 4; ++tag) {
        // The breakpoint titles are shown as they stand.
        QAction *item = menu->addAction(breakpointInfo(tag).label);
        item->setData(tag);
        item->setToolTip(QString::fromLatin1(accessibility[tag - 1]));
        connect(item, &QAction::triggered, this, [this, tag] { setBreakpoint(tag); });
    }
    // Sent when the menu is dismissed as well as when an item is chosen, so the hook runs either
    // way.
    connect(menu, &QMenu::aboutToHide, this, [] { previewHooks().fixFocusModeInteraction(); });
    return menu;
}

void focusModeResizeHandle::contextMenuEvent(QContextMenuEvent *event)
{
    // popup() returns at once while the menu is still open, so the menu cannot be deleted here.
    menuForEvent()->popup(event->globalPos());
    event->accept();
}

void focusModeResizeHandle::resetWidth()
{
    previewHooks().resetFocusViewWidth();
}

void focusModeResizeHandle::setBreakpoint(int tag)
{
    previewHooks().setFocusModeBreakpoint(tag);
}

} // namespace zunds
