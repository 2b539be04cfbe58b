#pragma once

#include <QImage>
#include <QPainterPath>
#include <QPointF>
#include <QWidget>

namespace zunds {

// The listening indicator: a softened hexagon with two coloured glows that
// circle it in opposite directions, one step every half second, 71 steps a
// turn, while `animate` is on. The shape is drawn at a fixed 100 by 100.
class animationAIView : public QWidget
{
    Q_OBJECT
public:
    explicit animationAIView(QWidget *parent = nullptr);

    bool animate() const { return m_animate; }
    // Off: the loop ends after the step under way.
    void setAnimate(bool animate) { m_animate = animate; }
    // One step, and the next one half a second later while `animate` is on.
    void animateElement();

    static QPainterPath shape();
    // The step counter and the glow's offset, shared by every indicator.
    static int stepCounter();
    static QPointF shadowOffset();
    static constexpr int kStepMs = 500;

    QSize sizeHint() const override { return {100, 100}; }

Q_SIGNALS:
    void stepped();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage glow(const QColor &colour, double blur) const;

    bool m_animate = false;
    bool m_stepQueued = false;
};

} // namespace zunds
