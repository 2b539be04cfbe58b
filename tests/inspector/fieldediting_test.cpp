// Typing in the inspector's fields: measure values with units, the ID field,
// stepping, component clamps and the other fields' rules.
#include "inspector/fieldediting.h"

#include <gtest/gtest.h>

using namespace zunds;

// A rule's number is its place in the list counted from 1, so inserting or moving one means
// renumbering those behind it and adjusting the count here. Plain has to stay last, as the rule
// for fields that nothing before it claims.
TEST(FieldEditing, RulesAreTriedInTheirOrder)
{
    const QList<FieldRule> &rules = fieldRules();
    ASSERT_EQ(rules.size(), 11);
    for (int i = 0; i < rules.size(); ++i)
        EXPECT_EQ(rules.at(i).number, i + 1);
    EXPECT_EQ(rules.first().role, FieldRole::ClassToken);
    EXPECT_EQ(rules.last().role, FieldRole::Plain);
}

// measureValue gives two results: the text to put back in the field, which may be absent, and the
// value for the page. The number in front is kept and the unit added, so "12abc" with rem posts
// "12rem" while the field is left alone. "auto" and empty text go out without a unit, and so does
// a number with the × unit.
TEST(FieldEditing, MeasureTextTimesUnitGivesShownAndPostedValues)
{
    struct Case
    {
        const char *text, *unit;
        const char *shown; // nullptr: the field keeps what was typed
        const char *posted;
    } cases[] = {
        // Decimals keep their point whatever the unit.
        {"1.5", "px", "1.5", "1.5px"},
        {"1.5", "em", nullptr, "1.5em"},
        {".5", "%", "0.5", "0.5%"},
        // A trailing point is still being typed: the field keeps it.
        {"5.", "%", "5.", "5.0%"},
        {"-3", "px", "-3", "-3px"},
        {"3-", "px", "3", "3px"},
        {"1.6", "\u00d7", "1.6", "1.6"},
        {"12abc", "rem", nullptr, "12rem"},
        {"Auto", "px", "auto", "auto"},
        {"", "px", "", ""},
    };
    for (const Case &c : cases) {
        const MeasureValue value = measureValue(QString::fromUtf8(c.text), QString::fromUtf8(c.unit));
        if (c.shown)
            EXPECT_EQ(value.shown.value_or(QStringLiteral("<none>")), QString::fromUtf8(c.shown)) << c.text << c.unit;
        else
            EXPECT_FALSE(value.shown.has_value()) << c.text << c.unit;
        EXPECT_EQ(value.posted, QString::fromUtf8(c.posted)) << c.text << c.unit;
    }
}

TEST(FieldEditing, MeasureFieldPostsWithItsAttributeAndShowsTheLogoClearButton)
{
    // No unit is set on the input, and the posted value still ends in px.
    FieldInput input;
    input.role = FieldRole::Measure;
    input.attribute = QStringLiteral("font-size");
    input.text = QStringLiteral("18");
    input.logoMeasure = true;
    const FieldChange change = fieldTextChanged(input);
    ASSERT_TRUE(change.post.has_value());
    EXPECT_EQ(*change.post, (FieldPost{QStringLiteral("font-size"), QStringLiteral("18px")}));
    EXPECT_EQ(change.companionButtonShown, std::optional<bool>(true));
}

TEST(FieldEditing, IDIsLowerCasedAndSentWhenEditingEndsOrAtOnceWhenEmptied)
{
    // While typing, the lower-case text is written back and the edit is noted, but nothing is
    // posted. The post follows from fieldEditingEnded, whose last argument tells whether the ID
    // was edited.
    FieldInput input{FieldRole::ID, QStringLiteral("id"), QStringLiteral("HeroTitle")};
    FieldChange change = fieldTextChanged(input);
    EXPECT_EQ(change.writeBack, std::optional<QString>(QStringLiteral("herotitle")));
    EXPECT_FALSE(change.post.has_value());
    EXPECT_TRUE(change.idEdited);
    EXPECT_EQ(change.companionButtonShown, std::optional<bool>(true));
    EXPECT_EQ(fieldEditingEnded(FieldRole::ID, QStringLiteral("id"), QStringLiteral("herotitle"), true),
              std::optional<FieldPost>(FieldPost{QStringLiteral("id"), QStringLiteral("herotitle")}));
    // Ending an edit without typing sends nothing.
    EXPECT_FALSE(fieldEditingEnded(FieldRole::ID, QStringLiteral("id"), QStringLiteral("x"), false).has_value());

    // Emptying the field posts the empty ID straight away. The edited flag stays false, so the end
    // of the edit has nothing left to send.
    input.text.clear();
    change = fieldTextChanged(input);
    EXPECT_EQ(change.post, std::optional<FieldPost>(FieldPost{QStringLiteral("id"), QString()}));
    EXPECT_EQ(change.companionButtonShown, std::optional<bool>(false));
    EXPECT_FALSE(change.idEdited);
}

// A step is 1, or 10 with shift: "14" down with shift gives 4. Results are whole numbers, so "1.7"
// up becomes 2 and not 2.7. Text that is not entirely a number, such as "14px", is refused, unlike
// in a measure field.
TEST(FieldEditing, ArrowStepping)
{
    struct Case
    {
        const char *text;
        bool up, shift;
        const char *result; // nullptr: not a number, nothing happens
    } cases[] = {
        {"14", true, false, "15"}, {"14", false, true, "4"}, {"1.7", true, false, "2"},
        {"-1", false, false, "-2"}, {"0", false, true, "-10"}, {"auto", true, false, nullptr},
        {"14px", true, false, nullptr}, {"", true, false, nullptr},
    };
    for (const Case &c : cases) {
        // The C locale is passed in so that the table does not depend on the machine's settings.
        const auto stepped = steppedFieldText(QString::fromUtf8(c.text), arrowStep(c.up, c.shift), QLocale::c());
        if (c.result)
            EXPECT_EQ(stepped.value_or(QStringLiteral("<none>")), QString::fromUtf8(c.result)) << c.text;
        else
            EXPECT_FALSE(stepped.has_value()) << c.text;
    }
    // A number in the user's own form counts too.
    EXPECT_EQ(steppedFieldText(QStringLiteral("1,7"), 1, QLocale(QLocale::German)), std::optional<QString>("2"));
    EXPECT_TRUE(isSteppingField(QStringLiteral("imageWidthField")));
    EXPECT_FALSE(isSteppingField(QStringLiteral("idField")));
}

// The minimum is enforced once the text has as many characters as the minimum itself. With 10 as
// the minimum, "1" may still become "12" and is left alone, while "05" already has two characters
// and becomes 10. The maximum applies at once.
TEST(FieldEditing, ComponentFieldClampsToItsStepper)
{
    struct Case
    {
        const char *text;
        double min, max;
        const char *result;
        int value;
        bool clamped;
    } cases[] = {
        {"1", 10, 100, "1", 1, false},      // still typing
        {"12", 10, 100, "12", 12, false},   // in range
        {"05", 10, 100, "10", 10, true},    // as long as the minimum
        {"150", 10, 100, "100", 100, true}, // above
        {"3", 5, 100, "5", 5, true},        // one digit minimum
    };
    for (const Case &c : cases) {
        const ClampedField f = clampComponentField(QString::fromUtf8(c.text), c.min, c.max);
        EXPECT_EQ(f.text, QString::fromUtf8(c.result)) << c.text;
        EXPECT_EQ(f.value, c.value) << c.text;
        EXPECT_EQ(f.clamped, c.clamped) << c.text;
    }
    FieldInput input{FieldRole::Component, QStringLiteral("count"), QStringLiteral("150")};
    input.hasStepper = true;
    input.stepperMin = 10;
    input.stepperMax = 100;
    const FieldChange change = fieldTextChanged(input);
    EXPECT_EQ(change.writeBack, std::optional<QString>(QStringLiteral("100")));
    EXPECT_EQ(change.stepperValue, std::optional<int>(100));
    // A component's field asks for its own kind of post through this flag, so the ordinary post
    // has to stay empty or the change would go out twice.
    EXPECT_TRUE(change.postComponentField);
    EXPECT_FALSE(change.post.has_value());
}

TEST(FieldEditing, OtherFields)
{
    // Double quotes turn into single ones, and the line break and tab vanish without leaving a
    // space, hence "'big'dog". The cleaned text is posted but not written back, so the field keeps
    // what was typed.
    FieldInput alt{FieldRole::AltText, QStringLiteral("alt"), QStringLiteral("a \"big\"\r\n\tdog")};
    EXPECT_EQ(fieldTextChanged(alt).post->value, QStringLiteral("a 'big'dog"));
    EXPECT_FALSE(fieldTextChanged(alt).writeBack.has_value());

    FieldInput duration{FieldRole::CarouselDuration, QStringLiteral("data-interval"), QStringLiteral("3s")};
    EXPECT_EQ(fieldTextChanged(duration).writeBack, std::optional<QString>(QStringLiteral("3")));
    EXPECT_EQ(fieldTextChanged(duration).post->value, QStringLiteral("3"));

    // The thumbnail is requested by the suffix of the address, in either case: ".JPG" counts,
    // ".webp" does not.
    FieldInput url{FieldRole::Plain, QStringLiteral("src"), QStringLiteral("https://x.test/a.JPG")};
    url.imageAddress = true;
    EXPECT_TRUE(fieldTextChanged(url).postImageThumb);
    url.text = QStringLiteral("https://x.test/a.webp");
    EXPECT_FALSE(fieldTextChanged(url).postImageThumb);

    EXPECT_FALSE(fieldTextChanged({FieldRole::ColumnInput, QStringLiteral("w"), QStringLiteral("3")}).post);
    EXPECT_EQ(fieldTextChanged({FieldRole::AccordionCount, {}, QString()}).companionButtonShown,
              std::optional<bool>(false));
}

TEST(FieldEditing, ValuesForThePageKeepTheirTextAndEscapeOnlyTheFormMessages)
{
    // The tab and the line feed each become one space under both names. For the form message <, >
    // and the double quote are also written as entities; the apostrophe and the backslash stay. An
    // ordinary attribute such as title keeps its markup as typed.
    const QString text = QStringLiteral("<b>\"Thanks\"</b>\tdone\nnow 'ok' \\");
    EXPECT_EQ(cleanFieldValueForPage(QStringLiteral("data-fail-msg"), text),
              QStringLiteral("&lt;b&gt;&quot;Thanks&quot;&lt;/b&gt; done now 'ok' \\"));
    EXPECT_EQ(cleanFieldValueForPage(QStringLiteral("title"), text),
              QStringLiteral("<b>\"Thanks\"</b> done now 'ok' \\"));
}
