#pragma once

#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

namespace zunds {

// What typing in an inspector text field does. Every field has a role; the
// roles' rules are tried in table order and the first that fits the field
// decides. The widgets carry the results out (write the text back, post the
// notification, show a button); nothing here touches a widget.
enum class FieldRole
{
    ClassToken,       // the class token field: the token field decides
    Measure,          // a font measure field with its unit pop-up
    ID,               // the element ID: lower case, sent when editing ends
    VideoSnippet,     // the embed code view: sent when editing ends
    Component,        // a custom component field, clamped to its stepper
    AccordionCount,   // shows its "set" button while it holds text
    ColumnInput,      // applied by its own action
    ListCount,        // applied when editing ends
    CarouselDuration, // digits and "." only
    AltText,          // quotes and line breaks cleaned for the attribute
    Plain,            // posted as typed
};

struct FieldRule
{
    int number; // the rule's place in the order
    FieldRole role;
    const char *what;
};
// Rules 1 to 11 in the order they are tried (rule 12, the image address
// preview, follows rules 9 to 11).
const QList<FieldRule> &fieldRules();

// One field's text as it changed.
struct FieldInput
{
    FieldRole role = FieldRole::Plain;
    QString attribute; // the field's HTML attribute
    QString text;
    QString unit = QStringLiteral("px"); // measure fields: the unit pop-up's title
    bool logoMeasure = false;            // logoTextSize or logoTextHeight
    bool imageAddress = false;           // the image URL field
    // Component fields with a stepper.
    bool hasStepper = false;
    double stepperMin = 0;
    double stepperMax = 0;
};

struct FieldPost
{
    QString attribute;
    QString value;
    bool operator==(const FieldPost &) const = default;
};

// What a text change asks for.
struct FieldChange
{
    std::optional<QString> writeBack;         // the field shows this text
    std::optional<FieldPost> post;            // "sidebarFieldDataChange"
    bool postComponentField = false;          // "sidebarCustomFeskFieldDataChange"
    bool postImageThumb = false;              // "updateImageThumb" with the text
    std::optional<bool> companionButtonShown; // clear-ID, set-count, logo-clear, return symbol
    std::optional<int> stepperValue;          // a component field's stepper follows
    bool idEdited = false;                    // the ID field holds typed text to send later
};
FieldChange fieldTextChanged(const FieldInput &input);

// Editing ended: the ID field (only when it was edited) and the video snippet
// post their text; everything else posts nothing here.
std::optional<FieldPost> fieldEditingEnded(FieldRole role, const QString &attribute, const QString &text,
                                           bool idEdited);

// A measure field's text for its unit: the text the field shows and the value
// posted ("1.5" and "1.5px"; the unit "×" posts the bare number). "em" and
// "rem" fields keep what was typed.
struct MeasureValue
{
    std::optional<QString> shown;
    QString posted;
};
MeasureValue measureValue(const QString &text, const QString &unit);

// Units whose values keep a decimal point in the original rule set; every unit
// keeps it here, these only decide the "0" padding.
bool isDecimalUnit(const QString &unit);

// Arrow-key stepping: +1/-1, ten times with Shift. The integer part of the
// number plus the step, or nothing when the text is not a number.
int arrowStep(bool up, bool shift);
std::optional<QString> steppedFieldText(const QString &text, int step, const QLocale &locale = QLocale());
// The fields stepping works in.
bool isSteppingField(const QString &objectName);

// A component field against its stepper: the text and value it takes.
struct ClampedField
{
    QString text;
    int value = 0;
    bool clamped = false;
};
ClampedField clampComponentField(const QString &text, double minimum, double maximum);

// An image address whose extension names a picture the thumbnail can show.
bool isPreviewableImageAddress(const QString &text);

// The canvas reports an image's size ("updateFieldValue"): the JSON text of
// {"type":"image","width","height"}. Nothing for text that is not such an
// object or of another type.
struct ImageSizeUpdate
{
    QString width;
    QString height;
    bool operator==(const ImageSizeUpdate &) const = default;
};
std::optional<ImageSizeUpdate> imageSizeFromFieldValue(const QString &json);

// The value of a field change as the page gets it: tabs and line feeds become
// spaces, and the two form messages are entity-escaped for their attribute.
QString cleanFieldValueForPage(const QString &attribute, const QString &value);

} // namespace zunds
