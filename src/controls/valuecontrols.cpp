/*
 * Turns what the user types, drags or slides in value controls into numbers, display texts and
 * short scripts, without touching a widget. Most of it is free functions that depend on their
 * arguments alone. DragColumnState is the exception: it carries state from one pointer event to
 * the next and expects press, then drags, then release. The steps it reports can be turned into
 * script calls, which are built after the function name has passed a pattern check.
 */
#include "controls/valuecontrols.h"

#include "model/fieldvalues.h"
#include "model/text/jsliteral.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace zunds {

QString numberText(double value)
{
    // Fifteen significant digits hide binary rounding, so 0.1 + 0.2 reads "0.3"; from 1e15 up the
    // text takes exponent form.
    return QString::number(value, 'g', 15);
}

StepperFieldEdit stepperFieldEdited(const QString &typed, bool allowFloat, double maximum)
{
    StepperFieldEdit edit;
    edit.text = allowFloat ? getFloatValues(typed) : getNumbericalValues(typed);
    // Text that is no number, such as an empty field, gives 0. With a maximum of 100, "250" then
    // becomes "100" in both text and value.
    edit.value = edit.text.toDouble();
    if (edit.value > maximum) {
        edit.text = numberText(maximum);
        edit.value = maximum;
    }
    return edit;
}

QString stepperValueText(double value, double minimum, double maximum)
{
    // std::clamp needs ordered bounds, so a maximum below the minimum is raised to it: the range 5
    // to 0 shows "5".
    return numberText(std::clamp(value, minimum, std::max(minimum, maximum)));
}

// --- drag state ------------------------------------------------------------

void DragColumnState::press(double x)
{
    // The accumulator and threshold are not reset here; release() has to have cleared them.
    m_ended = false;
    m_lastX = x;
    m_anchor = long(x);
}

std::optional<QChar> DragColumnState::drag(double x)
{
    // Drags after a release are ignored until the next press.
    if (m_ended)
        return std::nullopt;
    const long xi = long(x);
    if (double(xi) > m_lastX) {
        // Right of the reference but left of the last step's anchor, or with a full accumulator,
        // the event gives back half a unit and moves the reference here without a step.
        if (m_anchor > xi || m_accumulator == 100.0f) {
            m_accumulator -= 0.5f;
            m_threshold -= 10;
            m_lastX = x;
            return std::nullopt;
        }
        if (m_accumulator >= 100.0f)
            return std::nullopt;
        // Steps follow the number of events, not the distance. After a press at 100, a drag to 101
        // makes 0.5 > 0 and sends '+' at once, raising the threshold to 10; if the drag goes on
        // rightwards, the next '+' comes 21 events later or so, at 10.5.
        m_accumulator += 0.5f;
        if (m_accumulator > float(m_threshold)) {
            m_threshold += 10;
            m_anchor = xi;
            return QLatin1Char('+');
        }
        return std::nullopt;
    }
    // The mirror image for leftward drags: thresholds run 0, -10, -20, and a step is due when the
    // accumulator falls below them.
    if (m_anchor < xi || m_accumulator == -100.0f) {
        m_accumulator += 0.5f;
        m_threshold += 10;
        m_lastX = x;
        return std::nullopt;
    }
    if (m_accumulator <= -100.0f)
        return std::nullopt;
    m_accumulator -= 0.5f;
    if (m_accumulator < float(m_threshold)) {
        m_threshold -= 10;
        m_anchor = xi;
        return QLatin1Char('-');
    }
    return std::nullopt;
}

void DragColumnState::release()
{
    m_ended = true;
    m_accumulator = 0;
    m_threshold = 0;
}

long dragFieldCommitValue(const QString &text, const QString &type)
{
    long v = long(leadingIntegerValue(getNumbericalValues(text)));
    if (v < 1)
        v = 0;
    if (v > 12)
        v = 12;
    // "15" commits 12 in general but 11 for these two types.
    if ((type == QLatin1String("offset") || type == QLatin1String("order")) && v > 11)
        v = 11;
    return v;
}

bool isScriptFunctionName(const QString &name)
{
    // The name goes into the script unquoted, so it must look like "a.b"; "a b" and "f()" are
    // refused.
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_$][\\w$]*(\\.[A-Za-z_$][\\w$]*)*$"));
    return re.match(name).hasMatch();
}

QString columnStepScript(const QString &functionName, QChar step)
{
    if (!isScriptFunctionName(functionName))
        return {};
    return QStringLiteral("%1('%2');")
        .arg(functionName, step == QLatin1Char('+') ? QStringLiteral("2") : QStringLiteral("1"));
}

QString columnCommitScript(const QString &functionName, const QString &type, long value)
{
    if (!isScriptFunctionName(functionName))
        return {};
    // The type is text and needs quoting as a script literal; the number goes in as it is.
    return QStringLiteral("%1(%2,%3);").arg(functionName, jsLiteral(type), QString::number(value));
}

std::optional<QString> adjustedDragValue(const QString &text, long delta)
{
    bool ok = false;
    const double value = QLocale::c().toDouble(text.trimmed(), &ok);
    // "inf" and "nan" parse as numbers but cannot be cast to long. The cast below drops the
    // fraction, so "2.7" plus 1 gives "3".
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return QString::number(long(value) + delta);
}

// --- slider ----------------------------------------------------------------

QString sliderReadout(float v, double minimum, double maximum, const QString &filterType,
                      const QString &filterProperty)
{
    // Takes the distance below the middle as a positive number and adds the minus sign: 25 gives
    // "-25", 0 stays "0".
    auto signedText = [](long n) { return n >= 1 ? QStringLiteral("-%1").arg(n) : QString::number(n); };
    if (filterProperty == QLatin1String("inputContrast") ||
        filterProperty == QLatin1String("inputSaturation") ||
        filterProperty == QLatin1String("inputBrightness")) {
        const float m = float((minimum + maximum) * 0.5);
        // The fraction of the maximum is the half range around a whole middle. For 0.75 to 1.25 it
        // is 0.25, so 1.125 reads "50" and 0.875 reads "-50". A whole maximum would divide by
        // zero, hence the early "0".
        const float f = float(maximum - std::floor(maximum));
        if (f == 0.0f)
            return QStringLiteral("0");
        if (v < m) {
            const float u = float(double(v) - minimum);
            return signedText(long(100.0f - (u - std::floor(u)) / f * 100.0f));
        }
        return QString::number(long((v - std::floor(v)) / f * 100.0f));
    }
    if (maximum == 0.0)
        return QStringLiteral("0");
    if (filterType == QLatin1String("CIVibrance")) {
        const float m = float((minimum + maximum) * 0.5);
        if (v < m)
            return signedText(long(100.0 - (double(v) - minimum) / maximum * 100.0));
        return QString::number(long(double(v) / maximum * 100.0));
    }
    if (filterType == QLatin1String("CIColorPosterize"))
        return QString::number(long(v));
    return QString::number(long(double(v) / maximum * 100.0));
}

double sliderValueBarWidth(double value, double minimum, double maximum, double controlWidth)
{
    if (maximum <= minimum)
        return 0;
    // In a control 108 wide, 5 in the range 0 to 10 gives 0.5 * 100 = 50; values outside the range
    // stop at an empty or full bar.
    return std::clamp((value - minimum) / (maximum - minimum), 0.0, 1.0) * (controlWidth - 8);
}

// --- formatter and limited fields -----------------------------------------

bool fieldFormatterAccepts(const QString &partial)
{
    for (const QChar c : partial) {
        // Decimal digits of other scripts pass too; signs, points and spaces do not.
        if (c.category() != QChar::Number_DecimalDigit)
            return false;
    }
    return true;
}

LimitedText enforceCharacterLimit(const QString &text, qsizetype limit, qsizetype selectionStart)
{
    LimitedText result{text, std::min(selectionStart, text.size()), false};
    if (limit >= 1 && text.size() > limit) {
        result.text = text.left(limit);
        // "abcdef" with limit 4 and the selection at 5 becomes "abcd" with the caret at its end,
        // 4.
        result.caret = std::min(selectionStart, limit);
        result.cut = true;
    }
    return result;
}

QString characterCountText(qsizetype length, qsizetype limit)
{
    if (limit < 1)
        return QString::number(length);
    return QStringLiteral("%1 / %2").arg(length).arg(limit);
}

bool characterCountAtLimit(qsizetype length, qsizetype limit)
{
    // True already at exactly the limit, where enforceCharacterLimit still cuts nothing.
    return limit >= 1 && length >= limit;
}

} // namespace zunds
