/*
 * Tests the number fields, the stepper, the drag field and the slider with its link button through
 * simulated input. A stepper and its field are linked in both directions: typing cleans the text
 * and moves the stepper, and a step writes the clamped value back into the text, with one
 * textDidChange for each key or step. The drag field reports its edits and drags as script strings
 * to a static runner, which the test replaces with a recorder and clears at the end.
 */
#include "controls/ui/valuefields.h"

#include <QDoubleValidator>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

struct StepperPair
{
    // The field is declared second and so destroyed first, which means the stepper it is linked to
    // outlives it.
    appStepper stepper;
    appStepperField field;
    StepperPair(double min, double max, bool allowFloat)
    {
        // Range and number type are set before the two are linked, so the field meets a stepper
        // that is already configured.
        stepper.setRange(min, max);
        field.setAllowFloat(allowFloat);
        field.setStepper(&stepper);
    }
};

} // namespace

TEST(StepperFieldUi, TypingCleansCapsAndEmitsOnce)
{
    struct Case
    {
        const char *typed;
        bool allowFloat;
        const char *shown;
        // The range is 10 to 100. Typing 150 is capped to 100, but 5 stays 5, so the lower limit
        // isn't forced while typing. The minus sign and the unit letters are dropped, and the
        // decimal point stays only where floats are allowed.
        double stepperValue;
    } cases[] = {
        {"150", false, "100", 100}, {"5", false, "5", 5},        {"-5", false, "5", 5},
        {"12px", false, "12", 12},  {"1.5em", true, "1.5", 1.5}, {"2.5", true, "2.5", 2.5},
    };
    for (const Case &c : cases) {
        StepperPair pair(10, 100, c.allowFloat);
        QSignalSpy changed(&pair.field, &appStepperField::textDidChange);
        pair.field.setFocus();
        // The keys arrive one at a time, so the text is cleaned after each of them and not once at
        // the end.
        QTest::keyClicks(&pair.field, QString::fromUtf8(c.typed));
        EXPECT_EQ(pair.field.text(), QString::fromUtf8(c.shown)) << c.typed;
        EXPECT_EQ(pair.stepper.value(), c.stepperValue) << c.typed;
        // One report per key typed, none for the field's own corrections.
        EXPECT_EQ(changed.count(), int(qstrlen(c.typed))) << c.typed;
    }
}

TEST(StepperFieldUi, StepperClickWritesClampedValueOnce)
{
    StepperPair pair(0, 10, false);
    // From 8, a step up of 4 would give 12 and is held at 10. The step down then starts from the
    // held value, so it gives 6 and not 8.
    pair.stepper.setIncrement(4);
    pair.field.setStringValue(QStringLiteral("8"));
    EXPECT_EQ(pair.stepper.value(), 8);
    QSignalSpy changed(&pair.field, &appStepperField::textDidChange);
    pair.stepper.step(true);
    EXPECT_EQ(pair.field.text(), QStringLiteral("10"));
    EXPECT_EQ(changed.count(), 1);
    pair.stepper.step(false);
    EXPECT_EQ(pair.field.text(), QStringLiteral("6"));
    EXPECT_EQ(changed.count(), 2);

    // The field passes its enabled state on to the stepper.
    pair.field.setEnabled(false);
    EXPECT_FALSE(pair.stepper.isEnabled());
}

TEST(StepperFieldUi, ValidatorRangeAndSuffixLabel)
{
    appStepper stepper;
    appStepperField field;
    // The validator is set before the link, because the stepper is to take its range of 1 to 50
    // from it. The field is its parent and deletes it.
    field.setValidator(new QDoubleValidator(1, 50, 2, &field));
    field.setStepper(&stepper);
    EXPECT_EQ(stepper.minimum(), 1);
    EXPECT_EQ(stepper.maximum(), 50);

    field.resize(100, 22);
    field.setHasSuffixLabel(true);
    ASSERT_NE(field.suffixLabel(), nullptr);
    EXPECT_EQ(field.suffixLabel()->text(), QStringLiteral("MB"));
    const QRect frame = field.suffixLabel()->geometry();
    // QRect::right() is one less than the true edge, hence the + 1. The label has to end at 94,
    // six pixels inside the field's width of 100.
    EXPECT_EQ(frame.right() + 1, 100 - 6);
    EXPECT_LE(frame.width(), 24);
}

TEST(DragTextFieldUi, DragScrollArrowsAndCommit)
{
    QStringList scripts;
    // The runner is static and shared by all drag fields. It refers to the local scripts list, so
    // it must be cleared before the test returns.
    dragTextField::setScriptRunner([&scripts](const QString &script) { scripts << script; });
    dragTextField field;
    field.notificationName = QStringLiteral("stepColumn");
    field.fieldFunctionName = QStringLiteral("setColumn");
    field.type = QStringLiteral("order");
    field.resize(60, 22);
    field.show();

    // A press and release without motion starts editing.
    QTest::mousePress(&field, Qt::LeftButton, {}, QPoint(30, 10));
    QTest::mouseRelease(&field, Qt::LeftButton, {}, QPoint(30, 10));
    EXPECT_FALSE(field.isReadOnly());
    EXPECT_TRUE(scripts.isEmpty());

    // Typed 15 commits 11 for "order".
    field.setText(QStringLiteral("15"));
    // For the type order the value is capped, and the script has to carry the capped 11, not the
    // typed 15.
    field.commit();
    EXPECT_EQ(field.text(), QStringLiteral("11"));
    EXPECT_EQ(scripts.last(), QStringLiteral("setColumn(\"order\",11);"));

    // The arrow key adds one and commits.
    field.setText(QStringLiteral("4"));
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(field.text(), QStringLiteral("5"));
    EXPECT_EQ(scripts.last(), QStringLiteral("setColumn(\"order\",5);"));
    field.setText(QStringLiteral("four"));
    const qsizetype before = scripts.size();
    QTest::keyClick(&field, Qt::Key_Up);
    EXPECT_EQ(scripts.size(), before); // not a number: ignored

    // A drag to the right steps the canvas with '2' and never edits.
    scripts.clear();
    QTest::mousePress(&field, Qt::LeftButton, {}, QPoint(10, 10));
    // Built by hand because a move event names no changed button but must report the left one as
    // held. From x = 10 to 12, two pixels are enough for one step.
    QMouseEvent move(QEvent::MouseMove, QPointF(12, 10), field.mapToGlobal(QPointF(12, 10)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&field, &move);
    EXPECT_TRUE(field.isReadOnly());
    ASSERT_EQ(scripts.size(), 1);
    EXPECT_EQ(scripts.first(), QStringLiteral("stepColumn('2');"));
    // x = 200 is far beyond the field's width of 60.
    QTest::mouseRelease(&field, Qt::LeftButton, {}, QPoint(200, 10));
    EXPECT_TRUE(field.isReadOnly()); // released outside: no editing
    dragTextField::setScriptRunner({});
}

TEST(SlidersUi, ReadOutAndLinkButton)
{
    appSliders slider;
    QLabel out;
    slider.outputLabel = &out;
    slider.filterType = QStringLiteral("CIVibrance");
    slider.setDoubleRange(-1, 1);
    slider.setDoubleValue(-0.5);
    // The label is written by this call: -0.5 on the range of -1 to 1 reads as -50 for this filter
    // type.
    slider.setSliderLabelValue();
    EXPECT_EQ(out.text(), QStringLiteral("-50"));

    fieldLinkBtn link;
    QLineEdit a, b;
    b.setProperty("fieldIsLinked", true);
    link.linkedFields = {&a, &b};
    // Each field is flipped on its own: a has no property yet and becomes linked, while b was
    // linked and is released. They are not brought to one common state.
    link.click();
    EXPECT_TRUE(a.property("fieldIsLinked").toBool());
    EXPECT_FALSE(b.property("fieldIsLinked").toBool());
}
