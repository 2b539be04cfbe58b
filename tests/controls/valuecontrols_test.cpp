/*
 * Pins the text and number rules behind the value controls by calling plain functions and one
 * small drag object directly, without a widget or an event loop. Tables of inputs run through one
 * call each and print the input on failure. The tests share nothing. The drag object is the one
 * piece with memory between calls: a press arms it, moves feed it and a release clears it.
 */
#include "controls/valuecontrols.h"

#include <gtest/gtest.h>

using namespace zunds;

TEST(StepperField, TypedTextIsCleanedAndCappedAtMaximum)
{
    struct Case
    {
        const char *typed;
        bool allowFloat;
        const char *text;
        double value;
    } cases[] = {
        {"150", false, "100", 100}, // above the maximum
        {"5", false, "5", 5},       // below the minimum stays while typing
        {"-5", false, "5", 5},      // the sign is not a digit
        {"12px", false, "12", 12},  {"1.5em", true, "1.5", 1.5},
        {"2.5", true, "2.5", 2.5}, // the decimal point survives
        {"2.5", false, "25", 25},  // integer fields keep digits only
        {"", false, "", 0},
    };
    for (const Case &c : cases) {
        // The same 100 is the maximum for each row. "12px" loses its letters and gives 12, while
        // "150" passes the maximum, so both the text and the number become 100.
        const auto edit = stepperFieldEdited(QString::fromUtf8(c.typed), c.allowFloat, 100);
        EXPECT_EQ(edit.text, QString::fromUtf8(c.text)) << c.typed;
        EXPECT_EQ(edit.value, c.value) << c.typed;
    }
    // Unlike typed text, a value turned into text is held to its range: 120 in 10 to 100 shows as
    // 100.
    EXPECT_EQ(stepperValueText(120, 10, 100), QStringLiteral("100"));
    EXPECT_EQ(stepperValueText(2.5, 0, 10), QStringLiteral("2.5"));
}

TEST(DragField, FirstEventStepsThenEveryTwentieth)
{
    DragColumnState state;
    state.press(100);
    int plus = 0;
    // Each pass is one move event a single unit to the right. 41 is the smallest count that
    // reaches a third step, since steps fall on the first event and then 20 apart.
    for (int i = 1; i <= 41; ++i) {
        const auto step = state.drag(100 + i);
        if (step) {
            EXPECT_EQ(*step, QLatin1Char('+'));
            ++plus;
        }
    }
    EXPECT_EQ(plus, 3); // events 1, 21 and 41
    state.release();
    EXPECT_FALSE(state.drag(300)); // nothing after the release
    EXPECT_EQ(state.accumulator(), 0);

    // A new press starts the count again, so the very first move steps at once. 499 lies left of
    // 500, which gives the minus sign.
    state.press(500);
    const auto left = state.drag(499);
    ASSERT_TRUE(left);
    EXPECT_EQ(*left, QLatin1Char('-'));
}

TEST(DragField, CommitClampsByType)
{
    // The cap depends on the kind: 15 becomes 11 for order and offset but 12 for span. Text
    // without a leading number counts as 0, and "4px" keeps its 4.
    struct Case
    {
        const char *text, *type;
        long value;
    } cases[] = {
        {"15", "order", 11}, {"15", "offset", 11}, {"15", "span", 12}, {"abc", "span", 0},
        {"0", "span", 0},    {"7", "order", 7},    {"4px", "span", 4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(dragFieldCommitValue(QString::fromUtf8(c.text), QString::fromUtf8(c.type)), c.value)
            << c.text;

    // The quoted number is a direction code, 2 for plus and 1 for minus, not a column count.
    EXPECT_EQ(columnStepScript(QStringLiteral("setColSpan"), QLatin1Char('+')),
              QStringLiteral("setColSpan('2');"));
    EXPECT_EQ(columnStepScript(QStringLiteral("setColSpan"), QLatin1Char('-')),
              QStringLiteral("setColSpan('1');"));
    EXPECT_EQ(columnCommitScript(QStringLiteral("grid.setCol"), QStringLiteral("order"), 11),
              QStringLiteral("grid.setCol(\"order\",11);"));
    // The kind goes through the literal encoder, and odd names send nothing.
    EXPECT_EQ(columnCommitScript(QStringLiteral("f"), QStringLiteral("a\"b"), 1),
              QStringLiteral("f(\"a\\\"b\",1);"));
    // The function name goes into the script unquoted, so a name with brackets or a semicolon
    // gives an empty script.
    EXPECT_TRUE(columnStepScript(QStringLiteral("alert(1);x"), QLatin1Char('+')).isEmpty());

    EXPECT_EQ(adjustedDragValue(QStringLiteral("4"), 1), QStringLiteral("5"));
    EXPECT_EQ(adjustedDragValue(QStringLiteral("4"), -1), QStringLiteral("3"));
    EXPECT_FALSE(adjustedDragValue(QStringLiteral("four"), 1));
}

TEST(FilterSlider, PercentageReadOut)
{
    struct Case
    {
        // The value is a float while the limits are doubles, so 1.1f lies slightly above 1.1 and
        // must still read as 100.
        float value;
        double min, max;
        const char *type, *property, *text;
    } cases[] = {
        {0.5f, -1, 1, "CIVibrance", "inputAmount", "50"},
        {-0.5f, -1, 1, "CIVibrance", "inputAmount", "-50"},
        {6.7f, 2, 30, "CIColorPosterize", "inputLevels", "6"},
        {50, 0, 200, "CIGamma", "inputPower", "25"},
        // Contrast 0.9 … 1.1: the fractional part of the maximum is 0.1.
        {1.1f, 0.9, 1.1, "CIColorControls", "inputContrast", "100"},
        {0.95f, 0.9, 1.1, "CIColorControls", "inputContrast", "-50"},
        {1.0f, 0.9, 1.1, "CIColorControls", "inputContrast", "0"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(
            sliderReadout(c.value, c.min, c.max, QString::fromUtf8(c.type), QString::fromUtf8(c.property)),
            QString::fromUtf8(c.text))
            << c.type << " " << c.value;
    // A range without a fractional maximum cannot divide by zero.
    EXPECT_EQ(sliderReadout(1, 0, 2, QString(), QStringLiteral("inputBrightness")), QStringLiteral("0"));
    // Halfway through the range gives 50, not 54, so the width is not simply half of the 108
    // passed in.
    EXPECT_EQ(sliderValueBarWidth(50, 0, 100, 108), 50);
}

TEST(LimitedField, LimitCutsAndCounts)
{
    const QString pasted = QStringLiteral("abcdefghijklmn"); // 14
    // The last argument is the caret. It stood at 14, past the end of the shortened text, and is
    // pulled back to 10.
    const auto cut = enforceCharacterLimit(pasted, 10, 14);
    EXPECT_TRUE(cut.cut);
    EXPECT_EQ(cut.text, QStringLiteral("abcdefghij"));
    EXPECT_EQ(cut.caret, 10);
    EXPECT_EQ(characterCountText(10, 10), QStringLiteral("10 / 10"));
    EXPECT_TRUE(characterCountAtLimit(10, 10));
    EXPECT_FALSE(characterCountAtLimit(9, 10));
    // No limit: nothing is cut, the bare length shows.
    EXPECT_FALSE(enforceCharacterLimit(pasted, 0, 14).cut);
    EXPECT_EQ(characterCountText(14, 0), QStringLiteral("14"));
    // A surrogate pair counts as two.
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    EXPECT_EQ(enforceCharacterLimit(QStringLiteral("abcdefghi") + emoji, 10, 11).text.size(), 10);
}

TEST(FieldFormatter, DigitsOnly)
{
    EXPECT_TRUE(fieldFormatterAccepts(QStringLiteral("123")));
    // Empty text has to pass, or the user could not clear the field before typing a new number.
    EXPECT_TRUE(fieldFormatterAccepts(QString()));
    for (const char *bad : {"-1", "1.5", "1 000"})
        EXPECT_FALSE(fieldFormatterAccepts(QString::fromUtf8(bad))) << bad;
}
