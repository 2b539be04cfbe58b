#pragma once

#include <QString>
#include <optional>

namespace zunds {

// --- stepper field -------------------------------------------------------

// What a stepper field shows after the user typed `typed`: digits (and with
// `allowFloat` the decimal point) only, capped at the stepper's maximum.
// Values below the minimum stay while typing.
struct StepperFieldEdit
{
    QString text;
    double value = 0; // the number the stepper takes
};
StepperFieldEdit stepperFieldEdited(const QString &typed, bool allowFloat, double maximum);
// The text a stepper writes into its field: its value clamped to the range,
// in the shortest form ("5", "2.5").
QString stepperValueText(double value, double minimum, double maximum);
// A number's shortest text form ("100", "2.5").
QString numberText(double value);

// --- grid-column drag field ----------------------------------------------

// The drag state shared by all drag fields (one is dragged at a time): a
// press sets the reference and the anchor, every drag event may send one
// "+" or "-" step, a release clears the accumulator and the threshold.
class DragColumnState
{
public:
    void press(double x);
    // One drag event at window x; '+' or '-' when a step is due.
    std::optional<QChar> drag(double x);
    void release();
    bool dragEnded() const { return m_ended; }
    double accumulator() const { return m_accumulator; }

private:
    bool m_ended = false;
    double m_lastX = 0;
    long m_anchor = 0;
    float m_accumulator = 0;
    long m_threshold = 0;
};

// The value a typed grid-column value commits: digits only, 0..12, and at
// most 11 for "offset" and "order".
long dragFieldCommitValue(const QString &text, const QString &type);
// The script of one drag or scroll step ("fn('2');" for "+", "fn('1');" for
// "-"); empty when the function name is not a plain script name.
QString columnStepScript(const QString &functionName, QChar step);
// The script that commits a typed value ("fn(\"order\",11);").
QString columnCommitScript(const QString &functionName, const QString &type, long value);
// A plain script function name: identifiers joined by dots.
bool isScriptFunctionName(const QString &name);
// The arrow keys of a drag field: the text's integer plus `delta`, or
// nothing when the text is not a number.
std::optional<QString> adjustedDragValue(const QString &text, long delta);

// --- image filter slider -------------------------------------------------

// The percentage read-out of an image-filter slider.
QString sliderReadout(float value, double minimum, double maximum, const QString &filterType,
                      const QString &filterProperty);
// Width of the slider's value bar inside a control `controlWidth` wide.
double sliderValueBarWidth(double value, double minimum, double maximum, double controlWidth);

// --- digits-only formatter, limited fields -------------------------------

// A partial text is valid when it holds decimal digits only (empty is valid).
bool fieldFormatterAccepts(const QString &partial);

// The result of enforcing a character limit (UTF-16 code units; a limit
// below 1 means none).
struct LimitedText
{
    QString text;
    qsizetype caret = 0;
    bool cut = false;
};
LimitedText enforceCharacterLimit(const QString &text, qsizetype limit, qsizetype selectionStart);
// "14" without a limit, "9 / 10" with one.
QString characterCountText(qsizetype length, qsizetype limit);
// The counter turns red once the length reaches the limit.
bool characterCountAtLimit(qsizetype length, qsizetype limit);

} // namespace zunds
