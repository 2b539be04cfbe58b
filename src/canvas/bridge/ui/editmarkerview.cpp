/*
 * Shows a text label near a point at full opacity, then fades it out through an opacity effect.
 * The fade only makes the label transparent; a separate timer of the same 300 ms hides the widget.
 */
#include "canvas/bridge/ui/editmarkerview.h"

#include "canvas/bridge/viewmodes.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>

namespace zunds {

EditMarkerView::EditMarkerView(QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("cursorEditDisplayView"));
    setAlignment(Qt::AlignCenter);
    // Mouse events pass through to what lies beneath, so the label does not interrupt a drag.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setStyleSheet(QStringLiteral("QLabel{background:rgba(20,20,20,210);color:white;border-radius:6px;"
                                 "padding:0 4px;font-size:11px;}"));
    setFixedHeight(22);
    m_effect = new QGraphicsOpacityEffect(this);
    m_effect->setOpacity(0);
    setGraphicsEffect(m_effect);
    hide();
    m_hideTimer.setSingleShot(true);
    m_hideTimer.setInterval(300);
    connect(&m_hideTimer, &QTimer::timeout, this, &QWidget::hide);
}

double EditMarkerView::opacity() const
{
    return m_effect->opacity();
}

void EditMarkerView::showEditMarker(const QString &text, const QPointF &point)
{
    // A pending timer would hide the new label, and a running fade would overwrite its opacity.
    m_hideTimer.stop();
    if (m_fade)
        m_fade->stop();
    setText(text);
    // The 8 covers the style sheet's 4px padding on both sides.
    const double labelWidth = fontMetrics().horizontalAdvance(text) + 8;
    setGeometry(editMarkerFrame(labelWidth, height(), point).toRect());
    m_effect->setOpacity(1.0);
    show();
    raise();
}

void EditMarkerView::hideEditDisplayMarker()
{
    if (m_fade)
        m_fade->stop();
    auto *fade = new QPropertyAnimation(m_effect, "opacity", this);
    fade->setDuration(300);
    // With no start value, the fade begins at the current opacity.
    fade->setEndValue(0.0);
    m_fade = fade;
    fade->start(QAbstractAnimation::DeleteWhenStopped);
    m_hideTimer.start();
}

} // namespace zunds
