/*
 * Draws and drives two controls: a slider along one axis and a field for saturation and brightness
 * with a child handle. User input turns a pointer position into values and reports them by signal,
 * while setFloatValue and posHandle emit nothing, so an owner can write values back without a
 * loop. A press in the field only reports; its handle moves when the owner answers with posHandle.
 * Widget y runs down and the field's values run up, so y is flipped on the way in and out.
 */
#include "colours/ui/colorslider.h"

#include "colours/colourcontrols.h"

#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace zunds {

colorSlider::colorSlider(Track track, QWidget *parent) : QWidget(parent), m_track(track)
{
    colorA = Colour::rgb(1, 1, 1);
    colorB = Colour::rgb(0, 0, 0);
    setMinimumHeight(20);
    setCursor(Qt::PointingHandCursor);
}

void colorSlider::setRange(double minimum, double maximum)
{
    m_min = minimum;
    m_max = maximum;
    // Fits the present value to the new limits: 200 becomes 100 when the range shrinks to 0 to
    // 100. The minimum must not exceed the maximum, as std::clamp requires.
    setFloatValue(m_value);
}

void colorSlider::setFloatValue(double value)
{
    m_value = std::clamp(value, m_min, m_max);
    setOutputLabelValue();
    update();
}

void colorSlider::setOutputLabelValue()
{
    // A label with the focus is left alone, so text being typed is not overwritten.
    if (m_label && !m_label->hasFocus())
        m_label->setText(sliderLabelText(m_value, isAlpha));
}

void colorSlider::setOutputLabel(QLineEdit *label)
{
    m_label = label;
    // The typed text is passed on unparsed; the slider's value changes only when the owner calls
    // setFloatValue.
    if (label)
        connect(label, &QLineEdit::editingFinished, this, [this] { Q_EMIT labelEdited(m_label->text()); });
    setOutputLabelValue();
}

QRectF colorSlider::trackRect() const
{
    // The 8 pixels at either side leave room for the knob's radius at both ends of the range.
    return QRectF(8, height() / 2.0 - 6.5, std::max(0, width() - 16), 13);
}

void colorSlider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = trackRect();
    QPainterPath path;
    path.addRoundedRect(track, 6, 6);
    if (m_track == Track::Hue) {
        QLinearGradient hue(track.topLeft(), track.topRight());
        // Many stops are needed because a gradient mixes colours in a straight line between stops
        // and would miss the hues between.
        for (int i = 0; i <= 100; ++i)
            hue.setColorAt(i / 100.0, Colour::fromHSB(i / 100.0, 1, 1).toQColor());
        p.fillPath(path, hue);
    } else {
        if (isAlpha) {
            p.save();
            p.setClipPath(path);
            const double side = 6.5;
            // Two rows of 6.5 fill the track's height of 13. They lie under the gradient, so its
            // transparent part shows them.
            for (int i = 0; i < checkerColumns(track.width()); ++i)
                for (int j = 0; j < 2; ++j)
                    p.fillRect(QRectF(track.left() + i * side, track.top() + j * side, side, side),
                               (i + j) % 2 ? QColor(255, 255, 255, 26) : QColor(0, 0, 0, 26));
            p.restore();
        }
        QLinearGradient fill(track.topLeft(), track.topRight());
        fill.setColorAt(0, colorA.toQColor());
        fill.setColorAt(1, colorB.toQColor());
        p.fillPath(path, fill);
        p.setPen(QPen(QColor(0, 0, 0, 51), 1));
        p.drawPath(path);
    }
    // The knob: a ring, unfilled, so the track shows through.
    const double span = m_max - m_min;
    // At a width of 160 the track is 144 wide from x 8, so 51 in 0 to 255 lands at 8 + 0.2 * 144 =
    // 36.8. An empty range puts the knob at the left instead of dividing by zero.
    const double x = track.left() + (span > 0 ? (m_value - m_min) / span : 0) * track.width();
    const QRectF knob(x - 8, height() / 2.0 - 8, 16, 16);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0, 0, 0, 77), 4));
    p.drawEllipse(knob);
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(knob);
}

// The inverse of the knob's placing in paintEvent. A pointer dragged past either end gives that
// end's value.
double colorSlider::valueAt(double x) const
{
    const QRectF track = trackRect();
    const double t = track.width() > 0 ? (x - track.left()) / track.width() : 0;
    return m_min + std::clamp(t, 0.0, 1.0) * (m_max - m_min);
}

void colorSlider::moveTo(double x, bool released)
{
    m_value = valueAt(x);
    setOutputLabelValue();
    update();
    // Sent last, so a listener that reads floatValue() or the label finds the new value.
    Q_EMIT sliderMoved(m_value, released);
}

void colorSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        moveTo(event->position().x(), false);
}

void colorSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        moveTo(event->position().x(), false);
}

void colorSlider::mouseReleaseEvent(QMouseEvent *event)
{
    // The release reports the position once more, so even a click without a drag ends with one
    // `released` signal.
    if (event->button() == Qt::LeftButton)
        moveTo(event->position().x(), true);
}

// --- hueView ---

hueView::hueView(QWidget *parent) : QWidget(parent)
{
    m_handle = new hueHandle(this);
    setMinimumSize(100, 80);
}

void hueView::posHandle(double saturation, double brightness)
{
    // The origin is the handle's lower left corner with y upwards. In a field 110 high, an origin
    // y of 20 and a handle of 12 give a widget y of 110 - 20 - 12 = 78.
    const QPointF origin = hueHandleOrigin(saturation, brightness, QSizeF(size()), m_handle->width());
    // The field's y runs upwards.
    m_handle->move(int(origin.x()), int(height() - origin.y() - m_handle->height()));
}

void hueView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 6, 6);
    // Two layers make the field: white to the full hue for saturation, then black fading out
    // towards the top for brightness.
    QLinearGradient across(0, 0, width(), 0);
    across.setColorAt(0, Colour::fromHSB(hueValue, 0, 1).toQColor());
    across.setColorAt(1, Colour::fromHSB(hueValue, 1, 1).toQColor());
    p.fillPath(path, across);
    QLinearGradient up(0, height(), 0, 0);
    up.setColorAt(0, Qt::black);
    up.setColorAt(1, Qt::transparent);
    p.fillPath(path, up);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.setPen(QPen(QColor(0, 0, 0, 51), 0.5));
    p.drawPath(outline);
}

void hueView::updateHUEWithMouse(QPointF position)
{
    const auto [saturation, brightness] = hueViewValuesAt(QPointF(position.x(), height() - position.y()), QSizeF(size()));
    Q_EMIT updateColourFromHueView(saturation, brightness);
}

void hueView::mousePressEvent(QMouseEvent *event)
{
    updateHUEWithMouse(event->position());
}

void hueView::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() & Qt::LeftButton)
        updateHUEWithMouse(event->position());
}

hueHandle::hueHandle(hueView *parent) : QWidget(parent), m_view(parent)
{
    // Fits the ring exactly: 8 across plus 2 at each side for half of the 4 pixel pen.
    resize(12, 12);
}

void hueHandle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0, 0, 0, 77), 4));
    p.drawEllipse(QRectF(2, 2, 8, 8));
    p.setPen(QPen(Qt::white, 2));
    p.drawEllipse(QRectF(2, 2, 8, 8));
}

// Taking the press keeps it from the field below, which would read new values from the pointer's
// position.
void hueHandle::mousePressEvent(QMouseEvent *event)
{
    event->accept(); // a press leads straight to dragging
}

void hueHandle::mouseMoveEvent(QMouseEvent *event)
{
    // Measured in the field and not in the handle, because the handle moves under the pointer
    // during the drag.
    const QPointF inView = m_view->mapFromGlobal(event->globalPosition());
    const QPointF up(inView.x(), m_view->height() - inView.y());
    const HandleDrag drag = dragHueHandle(up, QSizeF(m_view->size()), width());
    move(int(drag.origin.x()), int(m_view->height() - drag.origin.y() - height()));
    m_view->update();
    // Sent through the field's own signal, so owners handle clicks and handle drags alike.
    Q_EMIT m_view->updateColourFromHueView(drag.saturation, drag.brightness);
}

} // namespace zunds
