/*
 * Turns text typed into inspector fields into plain results for the caller to apply: text to write
 * back, a value to post, a button to show. The functions touch no widget and remember nothing
 * between calls. While the user types, fieldTextChanged picks the treatment by role and hands
 * measures to measureValue and component numbers to clampComponentField. When editing ends,
 * fieldEditingEnded posts what was held back, and needs the idEdited flag that the earlier change
 * reported. Arrow keys use arrowStep for the distance and steppedFieldText for the new text.
 */
#include "inspector/fieldediting.h"

#include "model/fieldvalues.h"
#include "model/html/storagetidy.h"
#include "model/text/escaping.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace zunds {

namespace {

// Stands in the unit's place for a bare number; measureValue posts such a value without a suffix.
const QString kNoUnit = QStringLiteral("×");

QString lowerExtension(const QString &text)
{
    // The query goes first because it may hold a dot itself: "a/pic.PNG?v=2.1" gives "png", where
    // the uncut text would give "1".
    QString path = text;
    const qsizetype query = path.indexOf(QLatin1Char('?'));
    if (query >= 0)
        path.truncate(query);
    return QFileInfo(path).suffix().toLower();
}

} // namespace

const QList<FieldRule> &fieldRules()
{
    // These texts only describe the roles. The behaviour sits in the switch of fieldTextChanged,
    // so a changed role has to be updated in both places.
    static const QList<FieldRule> rules = {
        {1, FieldRole::ClassToken, "class token field: tokens and typed text"},
        {2, FieldRole::Measure, "measure field: cleaned for its unit, posted with it"},
        {3, FieldRole::ID, "ID field: lower case, posted when editing ends or at once when emptied"},
        {4, FieldRole::VideoSnippet, "embed code: return symbol only"},
        {5, FieldRole::Component, "component field: clamped to its stepper"},
        {6, FieldRole::AccordionCount, "accordion count: its set button"},
        {7, FieldRole::ColumnInput, "column inputs: nothing while typing"},
        {8, FieldRole::ListCount, "list count: its set button"},
        {9, FieldRole::CarouselDuration, "carousel duration: digits and \".\", posted"},
        {10, FieldRole::AltText, "alt texts: quotes and line breaks cleaned, posted"},
        {11, FieldRole::Plain, "any other field: posted as typed"},
    };
    return rules;
}

bool isDecimalUnit(const QString &unit)
{
    // The match is exact and case-sensitive; a unit outside this list, such as "px", gives false.
    static const QStringList units = {QStringLiteral("em"), QStringLiteral("rem"), QStringLiteral("%"),
                                      QStringLiteral("vw"), QStringLiteral("vh"),  QStringLiteral("dvh"),
                                      QStringLiteral("dvw"), kNoUnit};
    return units.contains(unit);
}

MeasureValue measureValue(const QString &text, const QString &unit)
{
    // What the field shows keeps a trailing point the user is still typing
    // ("5." stays "5.", or the next digit would land after a padded "0").
    QString cleaned = checkValueForDecimalPoint(text, unit, false);
    if (cleaned.startsWith(QLatin1Char('.')))
        cleaned.prepend(QLatin1Char('0'));
    MeasureValue value;
    // For em and rem the shown text stays unset, so the cleaned form is posted but not handed back
    // for the field.
    if (unit != QLatin1String("em") && unit != QLatin1String("rem"))
        value.shown = cleaned;
    // The second pass works on the cleaned text with the last argument true, for the value to
    // post. A number 12 with "px" posts "12px", while an empty number, "auto" and the "×" unit get
    // no suffix.
    const QString number = checkValueForDecimalPoint(cleaned, unit, true);
    value.posted = unit == kNoUnit || number.isEmpty() || number == QLatin1String("auto") ? number : number + unit;
    return value;
}

FieldChange fieldTextChanged(const FieldInput &input)
{
    FieldChange change;
    const QString &text = input.text;
    switch (input.role) {
    case FieldRole::ClassToken:
    case FieldRole::ColumnInput:
        return change;
    case FieldRole::Measure: {
        const MeasureValue value = measureValue(text, input.unit);
        change.writeBack = value.shown;
        change.post = FieldPost{input.attribute, value.posted};
        if (input.logoMeasure)
            change.companionButtonShown = true;
        return change;
    }
    // A typed ID is only lower-cased and marked as edited; fieldEditingEnded posts it later.
    // Emptying posts an empty value at once and leaves idEdited false, so the end of editing does
    // not post it again.
    case FieldRole::ID:
        change.writeBack = text.toLower();
        change.idEdited = !text.isEmpty();
        change.companionButtonShown = !text.isEmpty();
        if (text.isEmpty())
            change.post = FieldPost{input.attribute, QString()};
        return change;
    case FieldRole::VideoSnippet:
    case FieldRole::AccordionCount:
        change.companionButtonShown = !text.isEmpty();
        return change;
    // The text is written back only when clamping replaced it, which leaves a half-typed number
    // alone. The stepper value is set either way.
    case FieldRole::Component:
        if (input.hasStepper) {
            const ClampedField clamped = clampComponentField(text, input.stepperMin, input.stepperMax);
            if (clamped.clamped)
                change.writeBack = clamped.text;
            change.stepperValue = clamped.value;
        }
        change.postComponentField = true;
        return change;
    case FieldRole::ListCount:
        change.companionButtonShown = true;
        return change;
    case FieldRole::CarouselDuration: {
        const QString digits = carouselDurationInput(text);
        change.writeBack = digits;
        change.post = FieldPost{input.attribute, digits};
        break;
    }
    case FieldRole::AltText:
        change.post = FieldPost{input.attribute, cleanAltValue(text)};
        break;
    case FieldRole::Plain:
        change.post = FieldPost{input.attribute, text};
        break;
    }
    // Reached only by the roles that break out of the switch: carousel duration, alt text and
    // plain. The others have returned already.
    if (input.imageAddress && isPreviewableImageAddress(text))
        change.postImageThumb = true;
    return change;
}

std::optional<FieldPost> fieldEditingEnded(FieldRole role, const QString &attribute, const QString &text,
                                           bool idEdited)
{
    // An ID that was not edited falls through to no post, so merely leaving the field sends
    // nothing.
    if (role == FieldRole::ID && idEdited)
        return FieldPost{attribute, text.toLower()};
    if (role == FieldRole::VideoSnippet)
        return FieldPost{attribute, text};
    return std::nullopt;
}

int arrowStep(bool up, bool shift)
{
    return (up ? 1 : -1) * (shift ? 10 : 1);
}

std::optional<QString> steppedFieldText(const QString &text, int step, const QLocale &locale)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // The point form is tried first and wins for ambiguous text: "1.234" counts as just over one
    // even where the locale groups thousands with a point.
    bool ok = false;
    // The fields write numbers with a point; the user's own form counts too.
    double number = QLocale::c().toDouble(trimmed, &ok);
    if (!ok)
        number = locale.toDouble(trimmed, &ok);
    // Parsing can succeed with "inf" or "nan", which have no integer to step from.
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    // The fraction is dropped towards zero before the step is added: "12.7" with step 1 gives
    // "13", and "-1.5" gives "0".
    return QString::number(qint64(std::trunc(number)) + step);
}

bool isSteppingField(const QString &objectName)
{
    // Fields are recognised by exact object name, so renaming one of these widgets means changing
    // this list too.
    static const QStringList fields = {
        QStringLiteral("textSize"),         QStringLiteral("textHeight"),     QStringLiteral("textIndentField"),
        QStringLiteral("letterSpacingField"), QStringLiteral("logoTextSize"), QStringLiteral("logoTextHeight"),
        QStringLiteral("imageWidthField"),  QStringLiteral("imageHeightField")};
    return fields.contains(objectName);
}

ClampedField clampComponentField(const QString &text, double minimum, double maximum)
{
    // The starting result is the unclamped case: the text as typed, with its integer value. With a
    // minimum of 10, "5" is kept because it is one character short, while "05" becomes "10". Above
    // a maximum of 100, "250" becomes "100" whatever its length.
    ClampedField result{text, int(leadingIntegerValue(text)), false};
    const int low = int(minimum);
    const int high = int(maximum);
    // Fewer characters than the minimum has: the user is still typing.
    if (result.value < low && text.size() == QString::number(low).size()) {
        result = {QString::number(low), low, true};
    } else if (result.value > high) {
        result = {QString::number(high), high, true};
    }
    return result;
}

bool isPreviewableImageAddress(const QString &text)
{
    static const QStringList extensions = {QStringLiteral("png"), QStringLiteral("gif"), QStringLiteral("jpeg"),
                                           QStringLiteral("jpg"), QStringLiteral("svg")};
    return extensions.contains(lowerExtension(text));
}

QString cleanFieldValueForPage(const QString &attribute, const QString &value)
{
    QString cleaned = value;
    // Each tab or line feed becomes one space, so runs are not collapsed. The two message
    // attributes then get a further pass for use inside a data attribute.
    cleaned.replace(QLatin1Char('\t'), QLatin1Char(' '));
    cleaned.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (attribute == QLatin1String("data-success-msg") || attribute == QLatin1String("data-fail-msg"))
        cleaned = sanitizeHTMLforDataAttributes(cleaned, false);
    return cleaned;
}

std::optional<ImageSizeUpdate> imageSizeFromFieldValue(const QString &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    if (object.value(QStringLiteral("type")).toString() != QLatin1String("image"))
        return std::nullopt;
    // Sizes may come as JSON numbers or strings; toString alone would give an empty text for a
    // number. A missing key also yields an empty text rather than rejecting the whole update.
    auto text = [&](const char *key) {
        const QJsonValue value = object.value(QLatin1String(key));
        return value.isDouble() ? QString::number(value.toDouble()) : value.toString();
    };
    return ImageSizeUpdate{text("width"), text("height")};
}

} // namespace zunds
