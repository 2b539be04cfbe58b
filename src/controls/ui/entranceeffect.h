#pragma once

#include <QGraphicsEffect>

namespace zunds {

// Draws a widget faded and shifted down by an offset without moving it, so
// an entrance never disturbs the layout: the widget keeps its place while it
// is drawn coming in.
class EntranceEffect : public QGraphicsEffect
{
    Q_OBJECT
public:
    using QGraphicsEffect::QGraphicsEffect;

    qreal opacity() const { return m_opacity; }
    // The opacity (0 to 1) and the vertical offset it is drawn with.
    void setState(qreal opacity, qreal offsetY);

protected:
    QRectF boundingRectFor(const QRectF &rect) const override;
    void draw(QPainter *painter) override;

private:
    qreal m_opacity = 1.0;
    qreal m_offsetY = 0.0;
};

} // namespace zunds
