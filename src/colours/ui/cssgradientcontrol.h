#pragma once

#include "colours/gradienttext.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QDial;
class QLabel;
class QPushButton;
class QSpinBox;

namespace zunds {

class colorPickerWell;
class cssGradientControl;

// One draggable stop over the gradient bar. A click selects it (a click on
// the selected one opens its colour); a drag moves it along the bar.
class cssGradientPointHandle : public QWidget
{
    Q_OBJECT
public:
    explicit cssGradientPointHandle(cssGradientControl *control);
    bool active = false;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    cssGradientControl *m_control;
    bool m_showColourPopover = false;
    bool m_dragged = false;
};

// Edits one CSS gradient: type, angle, and stops of colours or swatches.
// Every edit is reported as complete CSS text.
class cssGradientControl : public QWidget
{
    Q_OBJECT
public:
    explicit cssGradientControl(QWidget *parent = nullptr);

    // Loads a value; reports nothing.
    void populateGradient(const QString &css);
    const GradientModel &model() const { return m_model; }
    int activeIndex() const { return m_active; }
    void setActiveHandle(int index);
    void addPoint();
    void removePoint();
    void resetGradient();
    void setGradientEnabled(bool enabled);
    colorPickerWell *colorWell() const { return m_well; }
    QPushButton *removeBtn() const { return m_remove; }
    QPushButton *resetBtn() const { return m_reset; }
    QList<cssGradientPointHandle *> handles() const { return m_handles; }
    QRect barRect() const;

    // Used by the handles.
    int indexOf(const cssGradientPointHandle *handle) const { return int(m_handles.indexOf(const_cast<cssGradientPointHandle *>(handle))); }
    void dragHandle(cssGradientPointHandle *handle, int x);
    void applyDropColour(cssGradientPointHandle *handle, const Colour &colour, const QString &swatchID);
    Colour stopColour(int index) const;

Q_SIGNALS:
    void gradientControlDidChange(const QString &css);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void createPointHandles();
    void positionHandles();
    void gradientUpdated();
    void colourPickerValueChanged();

    GradientModel m_model;
    QList<cssGradientPointHandle *> m_handles;
    int m_active = -1;
    QComboBox *m_type = nullptr;
    QDial *m_dial = nullptr;
    QSpinBox *m_angle = nullptr;
    QPushButton *m_add = nullptr, *m_remove = nullptr, *m_reset = nullptr;
    QLabel *m_bubble = nullptr;
    colorPickerWell *m_well = nullptr;
    bool m_loading = false;
};

} // namespace zunds
