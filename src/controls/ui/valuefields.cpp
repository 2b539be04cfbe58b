/*
 * Implements numeric inputs: a stepper paired with a text field, a field that is dragged, scrolled
 * or typed into, a slider over a double range, and small buttons beside fields. Stepper and field
 * write to each other under one shared guard that stops echoes. The drag field turns gestures and
 * committed text into scripts and hands them to a runner shared by all such fields, with one
 * shared drag state. The slider maps its range onto integer positions and paints itself from the
 * converted value.
 */
#include "controls/ui/valuefields.h"

#include "controls/controlcolours.h"
#include "controls/controlgeometry.h"
#include "controls/controlimages.h"
#include "controls/controltheme.h"
#include "controls/valuecontrols.h"

#include <QApplication>
#include <QDoubleValidator>
#include <QIntValidator>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionSlider>

namespace zunds {

namespace {

// One guard for all stepper fields: set while one writes its own value or
// its stepper's, so the echo of that write is ignored.
bool g_stepperGuard = false;

// Leaving the scope clears the flag rather than restoring it, so scopes must not nest. The slots
// that open one return early while the flag is set, and they close it before emitting
// textDidChange, so listeners run unguarded.
struct GuardScope
{
    GuardScope() { g_stepperGuard = true; }
    ~GuardScope() { g_stepperGuard = false; }
};

// The drag state of the one field being dragged.
DragColumnState g_dragState;

// Returns a reference to one static function object, so the setter can assign through it; it is
// empty until then.
std::function<void(const QString &)> &scriptRunner()
{
    static std::function<void(const QString &)> runner;
    return runner;
}

// An empty script or an unset runner means nothing happens.
void runScript(const QString &script)
{
    if (!script.isEmpty() && scriptRunner())
        scriptRunner()(script);
}

} // namespace

// --- appStepper -----------------------------------------------------------

appStepper::appStepper(QWidget *parent) : QWidget(parent)
{
}

void appStepper::setRange(double minimum, double maximum)
{
    m_min = minimum;
    // A reversed range collapses onto its minimum: 5 to 3 becomes 5 to 5, and the value moves to
    // 5. No signal is sent for that.
    m_max = std::max(minimum, maximum);
    m_value = std::clamp(m_value, m_min, m_max);
}

void appStepper::step(bool up)
{
    // A step past the end stops at the limit: with a maximum of 10 and an increment of 4, going up
    // from 8 gives 10. The signal is sent even if the value did not move.
    m_value = std::clamp(m_value + (up ? m_increment : -m_increment), m_min, m_max);
    Q_EMIT stepped();
}

void appStepper::mousePressEvent(QMouseEvent *event)
{
    // y grows downwards, so the upper half steps up: at height 20 that is any y below 10.
    if (isEnabled())
        step(event->position().y() < height() / 2.0);
}

void appStepper::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText);
    p.setPen(QPen(ink, 1.2));
    // The arrows scale with the height but keep a width of 6: at height 20 the upper one spans y 4
    // to 7 and the lower one 13 to 16.
    const double cx = width() / 2.0, h = height();
    p.drawLine(QPointF(cx - 3, h * 0.35), QPointF(cx, h * 0.2));
    p.drawLine(QPointF(cx, h * 0.2), QPointF(cx + 3, h * 0.35));
    p.drawLine(QPointF(cx - 3, h * 0.65), QPointF(cx, h * 0.8));
    p.drawLine(QPointF(cx, h * 0.8), QPointF(cx + 3, h * 0.65));
}

// --- appStepperField ----------------------------------------------------------

appStepperField::appStepperField(QWidget *parent) : QLineEdit(parent)
{
    // textEdited reports only the user's edits, so setText calls from this class do not come back
    // through this slot.
    connect(this, &QLineEdit::textEdited, this, &appStepperField::fieldEdited);
}

// The validator is read only at this moment, so it has to be set before the stepper. Passing
// nullptr detaches the current stepper.
void appStepperField::setStepper(appStepper *stepper)
{
    if (m_stepper)
        disconnect(m_stepper, nullptr, this, nullptr);
    m_stepper = stepper;
    if (!stepper)
        return;
    connect(stepper, &appStepper::stepped, this, &appStepperField::stepperChanged);
    // A validator's range becomes the stepper's range.
    if (const auto *ints = qobject_cast<const QIntValidator *>(validator()))
        stepper->setRange(ints->bottom(), ints->top());
    else if (const auto *reals = qobject_cast<const QDoubleValidator *>(validator()))
        stepper->setRange(reals->bottom(), reals->top());
    // Text that is not a number reads as 0. The value comes after the range because setRange
    // clamps the value the stepper held before.
    stepper->setValue(text().toDouble());
}

void appStepperField::setHasSuffixLabel(bool has)
{
    m_hasSuffixLabel = has;
    if (has)
        addSuffixLabel();
}

void appStepperField::stepperChanged()
{
    if (g_stepperGuard || !m_stepper)
        return;
    {
        GuardScope guard;
        setText(stepperValueText(m_stepper->value(), m_stepper->minimum(), m_stepper->maximum()));
    }
    Q_EMIT textDidChange();
}

void appStepperField::fieldEdited()
{
    if (g_stepperGuard)
        return;
    {
        GuardScope guard;
        // Without a stepper the largest double stands in as the limit, so in practice there is
        // none.
        const double maximum = m_stepper ? m_stepper->maximum() : std::numeric_limits<double>::max();
        const StepperFieldEdit edit = stepperFieldEdited(text(), m_allowFloat, maximum);
        if (edit.text != text()) {
            // setText moves the caret to the end, so its place is saved first and cut to the new
            // length: caret 4 in a text shortened to 3 characters becomes 3.
            const int caret = std::min(cursorPosition(), int(edit.text.size()));
            setText(edit.text);
            setCursorPosition(caret);
        }
        if (m_stepper)
            m_stepper->setValue(edit.value);
    }
    Q_EMIT textDidChange();
}

// Unlike typing, this does not emit textDidChange. The text is shown as given, without the checks
// of fieldEdited.
void appStepperField::setStringValue(const QString &text)
{
    if (!g_stepperGuard && m_stepper)
        m_stepper->setValue(text.toDouble());
    setText(text);
}

// This hides the QWidget function, which is not virtual, so the stepper follows only when the call
// goes through this type.
void appStepperField::setEnabled(bool enabled)
{
    QLineEdit::setEnabled(enabled);
    if (m_stepper)
        m_stepper->setEnabled(enabled);
}

void appStepperField::addSuffixLabel()
{
    if (m_suffixLabel)
        return;
    auto *label = new QLabel(m_suffixText.isEmpty() ? QStringLiteral("MB") : m_suffixText, this);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setFont(font());
    // Clicks on the label pass through to the field beneath it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, systemSecondaryLabelColour(appDarkMode()));
    label->setPalette(palette);
    m_suffixLabel = label;
    updateSuffixLabelFrame();
    label->show();
}

void appStepperField::updateSuffixLabelFrame()
{
    if (!m_suffixLabel)
        return;
    const QRectF frame = suffixLabelRect(QRectF(rect()), m_suffixLabel->sizeHint());
    m_suffixLabel->setGeometry(frame.toRect());
}

void appStepperField::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    updateSuffixLabelFrame();
}

// --- dragTextField ----------------------------------------------------------

dragTextField::dragTextField(QWidget *parent) : QLineEdit(parent)
{
    setReadOnly(true);
    setMouseTracking(true);
    setCursor(Qt::SizeHorCursor);
    // Losing focus can emit editingFinished as well; the read-only test keeps a field that is not
    // being edited from committing.
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (!isReadOnly())
            commit();
    });
}

void dragTextField::setScriptRunner(std::function<void(const QString &script)> runner)
{
    // Replaces the runner for all drag fields at once.
    scriptRunner() = std::move(runner);
}

// Only sends the step script; the field's own text is left as it is.
void dragTextField::setColumnValueViaDrag(const QString &functionName, QChar value)
{
    runScript(columnStepScript(functionName, value));
}

// Text that cannot be adjusted leaves both the field and the script side alone. The new text has
// to be set before commit, which reads it back.
void dragTextField::adjustValueBy(long delta)
{
    const auto adjusted = adjustedDragValue(text(), delta);
    if (!adjusted)
        return;
    setText(*adjusted);
    setCursorPosition(int(adjusted->size()));
    commit();
}

void dragTextField::commit()
{
    const long value = dragFieldCommitValue(text(), type);
    // Writing the converted number back makes the field show exactly the value that the script
    // receives.
    setText(QString::number(value));
    runScript(columnCommitScript(fieldFunctionName, type, value));
}

void dragTextField::cancelOperation()
{
    // Read-only has to come before the focus change: otherwise the editingFinished sent on losing
    // focus would commit the edit being cancelled.
    setReadOnly(true);
    clearFocus();
}

void dragTextField::mousePressEvent(QMouseEvent *event)
{
    // The base handler is not called, so a press neither moves the caret nor starts a text
    // selection. Press and move both use scene positions, so their x values are comparable.
    g_dragState.press(event->scenePosition().x());
    setCursor(Qt::SizeHorCursor);
}

void dragTextField::mouseMoveEvent(QMouseEvent *event)
{
    setCursor(Qt::SizeHorCursor);
    // Mouse tracking also delivers moves with no button held; those only refresh the cursor.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    cancelOperation();
    // A move may yield no step, and then no script runs.
    if (const auto step = g_dragState.drag(event->scenePosition().x()))
        setColumnValueViaDrag(notificationName, *step);
}

void dragTextField::mouseReleaseEvent(QMouseEvent *event)
{
    g_dragState.release();
    setCursor(Qt::ArrowCursor);
    // The place of the release decides: inside, the field opens for typing with its text selected;
    // outside, it returns to read-only.
    if (rect().contains(event->position().toPoint())) {
        // A click without a drag edits the number.
        setReadOnly(false);
        setFocus(Qt::MouseFocusReason);
        selectAll();
    } else {
        cancelOperation();
    }
}

void dragTextField::wheelEvent(QWheelEvent *event)
{
    // Pixel deltas are preferred when the device sends them. Angle deltas come in eighths of a
    // degree, so 120 becomes 15.
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 8 : event->pixelDelta();
    // Only a sideways scroll steps the value; an up-and-down one is the pane's.
    if (delta.x() == 0) {
        // An ignored event travels on to the parent, which can then scroll.
        event->ignore();
        return;
    }
    // Only the sign matters, so each event makes one step whatever its size: a delta of -15 gives
    // -3.75 and thus a minus.
    const float d = float(delta.x() * 0.25);
    setColumnValueViaDrag(notificationName, d < 0 ? QLatin1Char('-') : QLatin1Char('+'));
    event->accept();
}

void dragTextField::keyPressEvent(QKeyEvent *event)
{
    // The arrow keys change the number by one and commit at once, but only while the field is open
    // for typing.
    if (!isReadOnly() && (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)) {
        adjustValueBy(event->key() == Qt::Key_Up ? 1 : -1);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        cancelOperation();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void dragTextField::enterEvent(QEnterEvent *event)
{
    setCursor(Qt::SizeHorCursor);
    QLineEdit::enterEvent(event);
}

void dragTextField::leaveEvent(QEvent *event)
{
    setCursor(Qt::ArrowCursor);
    QLineEdit::leaveEvent(event);
}

// --- appSliders --------------------------------------------------------------

static constexpr int kSliderSteps = 10000;

appSliders::appSliders(QWidget *parent) : QSlider(Qt::Horizontal, parent)
{
    setRange(0, kSliderSteps);
    setFixedHeight(18);
}

// Only stores the ends; the knob keeps its position and so stands for another value. Set the range
// before the value.
void appSliders::setDoubleRange(double minimum, double maximum)
{
    m_min = minimum;
    m_max = maximum;
}

void appSliders::setDoubleValue(double value)
{
    const double span = m_max - m_min;
    // In a range of 0 to 2 the value 0.5 lands on position 2500. An empty or reversed range gives
    // 0, and QSlider holds positions beyond its ends at the limit.
    setValue(span > 0 ? int(std::lround((value - m_min) / span * kSliderSteps)) : 0);
}

// The inverse mapping: position 2500 in 0 to 2 gives 0.5. Results move in steps of one
// ten-thousandth of the range, so a value set earlier may come back slightly rounded.
double appSliders::doubleValue() const
{
    return m_min + (m_max - m_min) * value() / double(kSliderSteps);
}

void appSliders::setSliderLabelValue()
{
    if (outputLabel)
        outputLabel->setText(sliderReadout(float(doubleValue()), m_min, m_max, filterType, filterProperty));
}

void appSliders::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The bar keeps 4 pixels free at each side: at width 100 it runs from 4 to 96.
    const QRectF bar(4, (height() - 5) / 2.0, width() - 8, 5);
    p.setPen(Qt::NoPen);
    p.setBrush(appDarkMode() ? rgbColour(0.235, 0.235, 0.235) : greyColour(0, 0.3));
    p.drawRoundedRect(bar, 2.5, 2.5);
    QRectF filled = bar;
    filled.setWidth(sliderValueBarWidth(doubleValue(), m_min, m_max, width()));
    p.setBrush(rgbColour(0.038, 0.239, 0.775));
    p.drawRoundedRect(filled, 2.5, 2.5);
    // The knob.
    p.setBrush(Qt::white);
    p.setPen(QPen(greyColour(0, 0.25), 0.5));
    // The knob is centred on the end of the filled part, so both follow the same computed width.
    p.drawEllipse(QPointF(bar.left() + filled.width(), height() / 2.0), 6, 6);
}

// --- fieldSliderBtn, fieldLinkBtn ---------------------------------------------

fieldSliderBtn::fieldSliderBtn(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
    setToolTip(localizedText(QStringLiteral("Edit value with slider.")));
    setCursor(Qt::ArrowCursor);
    // update has several overloads; qOverload picks the one without arguments.
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
}

QString fieldSliderBtn::dotsImageName() const
{
    return appDarkMode() ? QStringLiteral("slider-dots") : QStringLiteral("slider-dots-dark");
}

void fieldSliderBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QImage dots = controlImage(dotsImageName());
    if (!dots.isNull()) {
        // The picture is fitted with its proportions kept, then centred: 20 by 10 in a 16 by 16
        // button becomes 16 by 8.
        QRect target(QPoint(0, 0), dots.size().scaled(size(), Qt::KeepAspectRatio));
        target.moveCenter(rect().center());
        p.drawImage(target, dots);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(appDarkMode() ? QColor(Qt::white) : QColor(Qt::black));
    // Without a picture three dots are drawn 4 apart around the centre: at width 20 they sit at x
    // 6, 10 and 14.
    for (int i = -1; i <= 1; ++i)
        p.drawEllipse(QPointF(width() / 2.0 + i * 4, height() / 2.0), 1.2, 1.2);
}

fieldLinkBtn::fieldLinkBtn(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
    connect(this, &QPushButton::clicked, this, &fieldLinkBtn::toggleFieldLocking);
}

// Each field flips its own state, so fields that differed before still differ afterwards. An unset
// property reads as false and becomes true, and fields already destroyed are skipped.
void fieldLinkBtn::toggleFieldLocking()
{
    for (const QPointer<QObject> &field : linkedFields) {
        if (field)
            field->setProperty("fieldIsLinked", !field->property("fieldIsLinked").toBool());
    }
}

} // namespace zunds
