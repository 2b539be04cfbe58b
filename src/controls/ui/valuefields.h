#pragma once

#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <functional>

namespace zunds {

// A small up/down stepper with a value range; a click moves the value by the
// increment, clamped, and emits `stepped`.
class appStepper : public QWidget
{
    Q_OBJECT
public:
    explicit appStepper(QWidget *parent = nullptr);
    double value() const { return m_value; }
    void setValue(double value) { m_value = value; }
    double minimum() const { return m_min; }
    double maximum() const { return m_max; }
    void setRange(double minimum, double maximum);
    void setIncrement(double increment) { m_increment = increment; }
    // One click up (true) or down.
    void step(bool up);
    QSize sizeHint() const override { return QSize(13, 22); }

Q_SIGNALS:
    void stepped();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    double m_value = 0, m_min = 0, m_max = 100, m_increment = 1;
};

// A number field kept in step with its stepper: typing keeps digits (and
// with allowFloat the decimal point, so "2.5" stays 2.5) and caps at the
// stepper's maximum; a stepper click writes the clamped value. Each change
// emits textDidChange once, the echo of its own write is ignored.
class appStepperField : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool allowFloat MEMBER m_allowFloat)
    Q_PROPERTY(bool hasSuffixLabel MEMBER m_hasSuffixLabel)
    Q_PROPERTY(QString suffixText MEMBER m_suffixText)
public:
    explicit appStepperField(QWidget *parent = nullptr);

    void setStepper(appStepper *stepper);
    appStepper *stepper() const { return m_stepper; }
    void setAllowFloat(bool allow) { m_allowFloat = allow; }
    void setSuffixText(const QString &text) { m_suffixText = text; }
    void setHasSuffixLabel(bool has);
    QLabel *suffixLabel() const { return m_suffixLabel; }

    void setStringValue(const QString &text);
    void setEnabled(bool enabled);
    void stepperChanged();
    void addSuffixLabel();
    void updateSuffixLabelFrame();

Q_SIGNALS:
    // The value changed by typing or by the stepper (the owner applies it).
    void textDidChange();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fieldEdited();
    QPointer<appStepper> m_stepper;
    QPointer<QLabel> m_suffixLabel;
    QString m_suffixText;
    bool m_allowFloat = false;
    bool m_hasSuffixLabel = false;
};

// A grid-column field: dragging or scrolling across it steps the value on
// the canvas ("+" sends 2, "-" sends 1), a click without motion edits the
// number, the arrow keys add or take one, and a typed value is committed
// clamped to 0…12 (11 for "offset" and "order").
class dragTextField : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString notificationName MEMBER notificationName)
    Q_PROPERTY(QString fieldFunctionName MEMBER fieldFunctionName)
    Q_PROPERTY(QString type MEMBER type)
public:
    explicit dragTextField(QWidget *parent = nullptr);

    QString notificationName, fieldFunctionName, type;

    // Where the scripts go: the active canvas (set by the document window).
    static void setScriptRunner(std::function<void(const QString &script)> runner);

    void setColumnValueViaDrag(const QString &functionName, QChar value);
    void adjustValueBy(long delta);
    void commit();
    void cancelOperation();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
};

// An image-filter slider with its own bar and a percentage read-out.
class appSliders : public QSlider
{
    Q_OBJECT
    Q_PROPERTY(QString filterType MEMBER filterType)
    Q_PROPERTY(QString filterProperty MEMBER filterProperty)
public:
    explicit appSliders(QWidget *parent = nullptr);
    QString filterType, filterProperty;
    QPointer<QLabel> outputLabel;

    void setDoubleRange(double minimum, double maximum);
    void setDoubleValue(double value);
    double doubleValue() const;
    double doubleMinimum() const { return m_min; }
    double doubleMaximum() const { return m_max; }
    void setSliderLabelValue();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_min = 0, m_max = 1;
};

// Carriers: sliders and fields that hold references for their owners.
class customFeskSlider : public QSlider
{
    Q_OBJECT
    Q_PROPERTY(QString feskAttr MEMBER feskAttr)
    Q_PROPERTY(QString feskFunction MEMBER feskFunction)
    Q_PROPERTY(bool showDecimalPlace MEMBER showDecimalPlace)
public:
    using QSlider::QSlider;
    QString feskAttr, feskFunction;
    bool showDecimalPlace = false;
};

class fieldValueSlider : public QSlider
{
    Q_OBJECT
public:
    using QSlider::QSlider;
    QPointer<QLineEdit> targetField;
};

class appTextFieldSlider : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(QString fieldClassRuleData MEMBER fieldClassRuleData)
public:
    using QLineEdit::QLineEdit;
    QString fieldClassRuleData;
    QPointer<QSlider> targetSlider;
};

class interactionDatePicker : public QDateTimeEdit
{
    Q_OBJECT
public:
    using QDateTimeEdit::QDateTimeEdit;
    QPointer<interactionDatePicker> linkedPicker;
};

// Opens the value slider for its target field (the owner does the opening).
class fieldSliderBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit fieldSliderBtn(QWidget *parent = nullptr);
    QPointer<QLineEdit> targetField;
    QString dotsImageName() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Flips the linked state ("fieldIsLinked") of every field it links.
class fieldLinkBtn : public QPushButton
{
    Q_OBJECT
public:
    explicit fieldLinkBtn(QWidget *parent = nullptr);
    QList<QPointer<QObject>> linkedFields;
    void toggleFieldLocking();
};

} // namespace zunds
