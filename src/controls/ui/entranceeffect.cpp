/*
 * Paints the source at a given opacity and vertical shift; setState stores both and requests a
 * repaint, boundingRectFor widens the area to cover the shift, and draw composes the result.
 */
#include "controls/ui/entranceeffect.h"

#include <QPainter>

namespace zunds {

void EntranceEffect::setState(qreal opacity, qreal offsetY)
{
    // Adding 1 keeps the fuzzy test usable near zero: 0 against 1e-15 counts as equal.
    if (qFuzzyCompare(opacity, m_opacity) && qFuzzyCompare(offsetY + 1.0, m_offsetY + 1.0))
        return;
    m_opacity = opacity;
    m_offsetY = offsetY;
    updateBoundingRect();
    update();
}

QRectF EntranceEffect::boundingRectFor(const QRectF &rect) const
{
    return rect.united(rect.translated(0, m_offsetY));
}

void EntranceEffect::draw(QPainter *painter)
{
    if (m_opacity <= 0.0)
        return;
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset, QGraphicsEffect::PadToEffectiveBoundingRect);
    painter->save();
    painter->setOpacity(painter->opacity() * m_opacity);
    painter->drawPixmap(QPointF(offset) + QPointF(0, m_offsetY), pixmap);
    painter->restore();
}

} // namespace zunds
