/*
 * Draws the listening indicator and moves its glows one step at a time. animateElement() works out
 * the next offset, asks for a repaint and queues the following step; paintEvent() reads that
 * offset and draws the glows, the rim and the filled shape in that order. The counter and offset
 * belong to the whole program rather than to one widget, while the flags that run the loop belong
 * to each instance. Blurred images are made on first use and reused for every later frame.
 */
#include "ai/assistant/ui/animationaiview.h"

#include "assets/editor/imageadjustments.h"
#include "controls/controltheme.h"
#include "controls/imageoperations.h"

#include <QHash>
#include <QPainter>
#include <QTimer>

#include <cmath>

namespace zunds {

namespace {

struct IndicatorStep
{
    int counter = 0;
    QPointF offset;
};

// There is a single step for all indicators, so a call of animateElement() on one of them also
// moves the offset the others use at their next repaint.
IndicatorStep &indicatorStep()
{
    static IndicatorStep step;
    return step;
}

// Room on each side for the blur to fade out, which makes the glow images 160 by 160.
constexpr int kGlowMargin = 30;

} // namespace

animationAIView::animationAIView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("animView"));
    setFixedSize(100, 100);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
}

QPainterPath animationAIView::shape()
{
    // Drawn in a 100 by 100 design whose y axis points up; turned for the
    // screen's top-down coordinates.
    auto p = [](double x, double y) { return QPointF(x, 100 - y); };
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.moveTo(p(50, 88.88));
    path.cubicTo(p(47.51, 88.88), p(45.07, 88.21), p(42.93, 86.94));
    path.lineTo(p(21.95, 74.5));
    path.cubicTo(p(17.63, 71.91), p(15, 67.25), p(15, 62.22));
    path.lineTo(p(15, 38.67));
    path.cubicTo(p(15, 33.64), p(17.63, 28.97), p(21.95, 26.39));
    path.lineTo(p(42.93, 13.94));
    path.cubicTo(p(47.29, 11.35), p(52.71, 11.35), p(57.07, 13.94));
    path.lineTo(p(78.06, 26.39));
    path.cubicTo(p(82.37, 28.98), p(85, 33.64), p(85, 38.67));
    path.lineTo(p(85, 62.22));
    path.cubicTo(p(85, 67.25), p(82.37, 71.91), p(78.06, 74.5));
    path.lineTo(p(57.07, 86.94));
    path.cubicTo(p(54.93, 88.21), p(52.49, 88.88), p(50, 88.88));
    path.closeSubpath();
    return path;
}

int animationAIView::stepCounter()
{
    return indicatorStep().counter;
}

QPointF animationAIView::shadowOffset()
{
    return indicatorStep().offset;
}

void animationAIView::animateElement()
{
    IndicatorStep &step = indicatorStep();
    // The counter runs from 0 to 70. At 35 the angle is pi and the offset (-3, 0); at 70 it is a
    // full turn, so the offset equals the one at 0.
    if (step.counter > 70)
        step.counter = 0;
    const double angle = step.counter * 2 * M_PI / 70;
    step.offset = QPointF(3 * std::cos(angle), 3 * std::sin(angle));
    ++step.counter;
    update();
    Q_EMIT stepped();
    // A direct call while a step is waiting still advances the glow, but must not start a second
    // timer chain, which would double the speed.
    if (m_stepQueued)
        return;
    m_stepQueued = true;
    // With this as the context object, a waiting step is dropped when the widget is destroyed. The
    // flag is cleared before the next call so that call can queue again.
    QTimer::singleShot(kStepMs, this, [this] {
        m_stepQueued = false;
        if (m_animate)
            animateElement();
    });
}

QImage animationAIView::glow(const QColor &colour, double blur) const
{
    // The shape's shadow in one colour, blurred once and kept.
    static QHash<QString, QImage> glows;
    // Alpha is part of the key, and so is the blur: white at 3 gives "#ffffffff/3".
    const QString key = colour.name(QColor::HexArgb) + QLatin1Char('/') + QString::number(blur);
    auto it = glows.constFind(key);
    if (it != glows.constEnd())
        return *it;
    QImage mask(100 + 2 * kGlowMargin, 100 + 2 * kGlowMargin, QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter p(&mask);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(kGlowMargin, kGlowMargin);
        p.fillPath(shape(), Qt::white);
    }
    QImage tinted = tintedImageFromImage(mask, colour).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    imagefilters::gaussianBlur(tinted, blur / 2);
    glows.insert(key, tinted);
    return tinted;
}

void animationAIView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF d = shadowOffset();
    // The glows move opposite ways; the rim is a soft white edge.
    const QImage one = glow(QColor::fromRgbF(0.625f, 0.161f, 0.928f), 12);
    const QImage two = glow(QColor::fromRgbF(0.155f, 0.748f, 0.974f, 0.7f), 12);
    const QImage rim = glow(Qt::white, 3);
    // Shifts the images back by their margin so the shape in them lines up with the one filled
    // below.
    const QPointF origin(-kGlowMargin, -kGlowMargin);
    // Repeated drawing thickens a translucent glow: a pixel of alpha 0.5 reaches 0.875 after three
    // passes and 0.75 after two. The offset's y points up, so (0, 3) puts this glow 3 pixels
    // higher and the other 3 lower.
    for (int i = 0; i < 3; ++i)
        p.drawImage(origin + QPointF(d.x(), -d.y()), one);
    for (int i = 0; i < 2; ++i)
        p.drawImage(origin + QPointF(-d.x(), d.y()), two);
    p.drawImage(origin, rim);
    const QColor fill = appDarkMode() ? QColor::fromRgbF(0.211f, 0.163f, 0.151f) : QColor::fromRgbF(0.944f, 0.925f, 0.917f);
    // Filled last, so the glows and the rim show only outside the shape's edge.
    p.fillPath(shape(), fill);
}

} // namespace zunds
