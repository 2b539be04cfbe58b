/*
 * Draws a setup slide's glyph and animates the glow around it. The constructor builds the looping
 * blur animation once and leaves it stopped; the show event starts it and the hide event stops it,
 * so a hidden slide costs no animation. Both events put the blur back to its resting value, where
 * it also stays when motion is reduced.
 */
#include "app/delegate/ui/setupimageview.h"

#include "app/delegate/appdelegate.h"
#include "controls/appicons.h"

#include <QGraphicsDropShadowEffect>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace zunds {

namespace {
constexpr double kRestingGlow = 5.0;
constexpr double kFullGlow = 20.0;
// Length of one half of the breath, so the way out and back takes 4000 ms.
constexpr int kBreathMs = 2000;
} // namespace

setUpImageView::setUpImageView(AppDelegate &delegate, const QString &glyph, int size, QWidget *parent)
    : QLabel(parent), m_delegate(delegate), m_glyph(glyph), m_size(size)
{
    setObjectName(QStringLiteral("setUpImageView"));
    setAlignment(Qt::AlignCenter);
    // Room for the glow around the picture.
    setFixedSize(size + 2 * int(kFullGlow), size + 2 * int(kFullGlow));
    setTheme();
    m_glow = new QGraphicsDropShadowEffect(this);
    m_glow->setColor(glowColour());
    m_glow->setOffset(0, 0);
    m_glow->setBlurRadius(kRestingGlow);
    setGraphicsEffect(m_glow);
    m_breathing = new QSequentialAnimationGroup(this);
    // The second half ends at the value the first one starts from, so the endless loop shows no
    // jump.
    for (const auto &[from, to] : {std::pair{kRestingGlow, kFullGlow}, std::pair{kFullGlow, kRestingGlow}}) {
        auto *half = new QPropertyAnimation(m_glow, "blurRadius", m_breathing);
        half->setStartValue(from);
        half->setEndValue(to);
        half->setDuration(kBreathMs);
        half->setEasingCurve(QEasingCurve::InOutSine);
        m_breathing->addAnimation(half);
    }
    m_breathing->setLoopCount(-1);
    connect(&delegate, &AppDelegate::changeAppColour, this, &setUpImageView::setTheme);
}

QColor setUpImageView::glowColour()
{
    return QColor(175, 82, 222);
}

void setUpImageView::setTheme()
{
    // Drawn in device pixels and then tagged with the ratio: size 56 at ratio 2 gives a 112 pixel
    // image that still lays out as 56.
    const qreal ratio = devicePixelRatioF();
    QImage image = appIconImage(m_glyph, int(m_size * ratio), Qt::white);
    image.setDevicePixelRatio(ratio);
    setPixmap(QPixmap::fromImage(image));
}

bool setUpImageView::glowRunning() const
{
    return m_breathing->state() == QAbstractAnimation::Running;
}

void setUpImageView::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    m_breathing->stop();
    m_glow->setBlurRadius(kRestingGlow);
    if (!m_delegate.reduceMotion())
        m_breathing->start();
}

void setUpImageView::hideEvent(QHideEvent *event)
{
    m_breathing->stop();
    m_glow->setBlurRadius(kRestingGlow);
    QLabel::hideEvent(event);
}

} // namespace zunds
