/*
 * Draws a border over a widget with four child strips, since other children would cover anything
 * the widget painted itself. The constructor creates, colours and places them; afterwards an event
 * filter refits them on resize and raises them when another child widget appears, and the theme's
 * signal recolours them. The strips belong to the canvas through Qt parenting, so the list holds
 * plain pointers.
 */
#include "platform/ui/canvasframe.h"

#include "controls/controltheme.h"

#include <QChildEvent>
#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

namespace zunds {

namespace {

class CanvasFrameEdge : public QWidget
{
public:
    explicit CanvasFrameEdge(QWidget *canvas) : QWidget(canvas)
    {
        setObjectName(QStringLiteral("canvasFrameEdge"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
    }

    QColor colour;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), colour);
    }
};

} // namespace

CanvasFrame::CanvasFrame(QWidget *canvas) : QObject(canvas), m_canvas(canvas)
{
    setObjectName(QStringLiteral("canvasFrame"));
    // place() addresses the strips by index: 0 top, 1 bottom, 2 left, 3 right.
    for (int i = 0; i < 4; ++i) {
        auto *edge = new CanvasFrameEdge(canvas);
        m_edges.append(edge);
        edge->show();
    }
    recolour();
    place();
    // Comes after the strips are made, so their own arrival does not reach the filter and place()
    // has all four to work with.
    canvas->installEventFilter(this);
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, &CanvasFrame::recolour);
}

QColor CanvasFrame::colourFor(bool darkAppearance)
{
    return darkAppearance ? QColor::fromRgbF(1, 1, 1, 0.1f) : QColor::fromRgbF(0, 0, 0, 0.1f);
}

void CanvasFrame::recolour()
{
    m_colour = colourFor(appDarkMode());
    for (QWidget *edge : std::as_const(m_edges)) {
        // The cast holds because the constructor puts nothing but CanvasFrameEdge objects in the
        // list.
        static_cast<CanvasFrameEdge *>(edge)->colour = m_colour;
        edge->update();
    }
}

// The side strips leave out the corners, which would otherwise be painted twice and look darker or
// brighter with a translucent colour. For a canvas of 100 by 50 the bottom strip lies at y 49 and
// the sides run from y 1 with height 48. qMax keeps positions and heights from going negative on a
// tiny canvas.
void CanvasFrame::place()
{
    const int w = m_canvas->width();
    const int h = m_canvas->height();
    m_edges.at(0)->setGeometry(0, 0, w, 1);
    m_edges.at(1)->setGeometry(0, qMax(0, h - 1), w, 1);
    m_edges.at(2)->setGeometry(0, 1, 1, qMax(0, h - 2));
    m_edges.at(3)->setGeometry(qMax(0, w - 1), 1, 1, qMax(0, h - 2));
    raiseEdges();
}

void CanvasFrame::raiseEdges()
{
    for (QWidget *edge : std::as_const(m_edges))
        edge->raise();
}

bool CanvasFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_canvas) {
        if (event->type() == QEvent::Resize) {
            place();
        } else if (event->type() == QEvent::ChildAdded && !m_raisePending) {
            // The web engine adds its drawing surface when it first renders;
            // the frame stays above it once the new child has settled in.
            QObject *child = static_cast<QChildEvent *>(event)->child();
            // The child may still be under construction here, so nothing beyond its widget flag
            // and its address is used.
            if (child && child->isWidgetType() && !m_edges.contains(static_cast<QWidget *>(child))) {
                m_raisePending = true;
                QTimer::singleShot(0, this, [this] {
                    m_raisePending = false;
                    raiseEdges();
                });
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace zunds
