#pragma once

#include "colours/colour.h"

#include <QPointer>
#include <QWidget>

class QLineEdit;

namespace zunds {

// A slider whose track is a gradient from colourA to colourB (over a
// checkerboard for alpha), or the unrolled hue circle; values are doubles.
// The output label shows the value ("%d", or "%.2f" for alpha); editing the
// label drives the slider.
class colorSlider : public QWidget
{
    Q_OBJECT
public:
    enum class Track
    {
        Gradient,
        Hue,
    };

    explicit colorSlider(Track track = Track::Gradient, QWidget *parent = nullptr);

    void setRange(double minimum, double maximum);
    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    // Sets the value (kept in range) and writes the label; no signal.
    void setFloatValue(double value);
    double floatValue() const { return m_value; }
    void setOutputLabelValue();

    Colour colorA, colorB;
    bool isAlpha = false;
    void setOutputLabel(QLineEdit *label);
    QLineEdit *outputLabel() const { return m_label; }

    QSize sizeHint() const override { return {160, 22}; }

Q_SIGNALS:
    // The user moved the knob (`released` on the mouse-up that ends a drag).
    void sliderMoved(double value, bool released);
    // A value typed into the output label.
    void labelEdited(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QRectF trackRect() const;
    double valueAt(double x) const;
    void moveTo(double x, bool released);

    Track m_track;
    double m_min = 0, m_max = 255, m_value = 0;
    QPointer<QLineEdit> m_label;
};

// The saturation and brightness field of the HSB panel, painted for one hue,
// with a draggable handle. Reports per-cent values (y up) to `report`.
class hueHandle;
class hueView : public QWidget
{
    Q_OBJECT
public:
    explicit hueView(QWidget *parent = nullptr);
    float hueValue = 0;
    hueHandle *handle() const { return m_handle; }
    // Places the handle's centre at (saturation, brightness) per cent.
    void posHandle(double saturation, double brightness);
    QSize sizeHint() const override { return {160, 110}; }

Q_SIGNALS:
    void updateColourFromHueView(double saturation, double brightness);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void updateHUEWithMouse(QPointF position);
    hueHandle *m_handle = nullptr;
};

class hueHandle : public QWidget
{
    Q_OBJECT
public:
    explicit hueHandle(hueView *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    hueView *m_view;
};

} // namespace zunds
