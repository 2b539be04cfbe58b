// The program's rule for the mouse wheel: pop-ups, number fields, sliders,
// segmented controls and drag fields take it only while they have keyboard
// focus; otherwise it scrolls their pane, and it never focuses them.
#include "controls/ui/appsegmentedcontrol.h"
#include "controls/ui/valuefields.h"
#include "controls/ui/wheelfocusguard.h"
#include "support/wheelnotch.h"

#include <QComboBox>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include <functional>

namespace zunds {
namespace {

struct WheelCase
{
    const char *kind;
    std::function<QWidget *(QWidget *parent)> make;
    std::function<QString(QWidget *)> value;
};

const WheelCase kWheelCases[] = {
    {"pop-up",
     [](QWidget *parent) {
         auto *box = new QComboBox(parent);
         box->addItems({QStringLiteral("H1"), QStringLiteral("H2"), QStringLiteral("H3")});
         box->setCurrentIndex(1);
         return box;
     },
     [](QWidget *w) { return static_cast<QComboBox *>(w)->currentText(); }},
    {"number field",
     [](QWidget *parent) {
         auto *box = new QSpinBox(parent);
         box->setValue(5);
         return box;
     },
     [](QWidget *w) { return QString::number(static_cast<QSpinBox *>(w)->value()); }},
    {"slider",
     [](QWidget *parent) {
         auto *slider = new QSlider(Qt::Horizontal, parent);
         slider->setRange(0, 100);
         slider->setValue(50);
         return slider;
     },
     [](QWidget *w) { return QString::number(static_cast<QSlider *>(w)->value()); }},
    {"segmented control",
     [](QWidget *parent) {
         auto *segments = new appSegmentedControl(parent);
         segments->setSegmentCount(3);
         segments->setSelectedSegment(1);
         return segments;
     },
     [](QWidget *w) { return QString::number(static_cast<appSegmentedControl *>(w)->selectedSegment()); }},
};

void PrintTo(const WheelCase &c, std::ostream *out)
{
    *out << c.kind;
}

class WheelFocusGuardUi : public ::testing::TestWithParam<WheelCase>
{
};

TEST_P(WheelFocusGuardUi, TheWheelScrollsThePaneUnlessTheControlHasFocus)
{
    const WheelCase &c = GetParam();
    QScrollArea pane;
    pane.resize(300, 200);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *before = new QWidget(content);
    before->setFixedHeight(150);
    layout->addWidget(before);
    QWidget *control = c.make(content);
    layout->addWidget(control);
    auto *after = new QWidget(content);
    after->setFixedHeight(600);
    layout->addWidget(after);
    pane.setWidget(content);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    pane.setFocus();
    const QString start = c.value(control);
    const int top = pane.verticalScrollBar()->value();

    // Over the control without focus: the pane scrolls down a notch, the
    // control neither changes nor takes the focus.
    test::wheelNotches(control, -1);
    EXPECT_EQ(c.value(control), start);
    EXPECT_GT(pane.verticalScrollBar()->value(), top);
    EXPECT_FALSE(control->hasFocus());
    EXPECT_NE(control->focusPolicy(), Qt::WheelFocus);
    test::wheelNotches(control, -1, QPoint(-1, -1), Qt::Horizontal);
    EXPECT_EQ(c.value(control), start);

    // Focus the program hands it is not the user's.
    control->setFocus();
    test::wheelNotches(control, -1);
    EXPECT_EQ(c.value(control), start);

    // Focused by the user (Tab), it takes the wheel as before.
    pane.setFocus();
    control->setFocus(Qt::TabFocusReason);
    const int scrolled = pane.verticalScrollBar()->value();
    test::wheelNotches(control, c.kind == std::string("segmented control") ? 1 : -1, QPoint(-1, -1),
                       c.kind == std::string("segmented control") ? Qt::Horizontal : Qt::Vertical);
    EXPECT_NE(c.value(control), start);
    EXPECT_EQ(pane.verticalScrollBar()->value(), scrolled);
}

INSTANTIATE_TEST_SUITE_P(Controls, WheelFocusGuardUi, ::testing::ValuesIn(kWheelCases), [](const auto &info) {
    std::string name = info.param.kind;
    for (char &ch : name)
        if (ch == ' ' || ch == '-')
            ch = '_';
    return name;
});

// An up-and-down wheel over a focused drag field is the pane's: only a
// sideways one steps its columns.
TEST(WheelFocusGuardFields, AVerticalWheelNeverStepsADragField)
{
    QScrollArea pane;
    pane.resize(200, 100);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *field = new dragTextField(content);
    QStringList scripts;
    dragTextField::setScriptRunner([&](const QString &script) { scripts << script; });
    struct RunnerBack
    {
        ~RunnerBack() { dragTextField::setScriptRunner({}); }
    } runnerBack;
    field->notificationName = QStringLiteral("setColumns");
    layout->addWidget(field);
    auto *after = new QWidget(content);
    after->setFixedHeight(600);
    layout->addWidget(after);
    pane.setWidget(content);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    pane.setFocus();
    EXPECT_TRUE(takesWheelOnlyWithFocus(field));
    test::wheelNotches(field, -1, QPoint(-1, -1), Qt::Horizontal);
    EXPECT_TRUE(scripts.isEmpty()) << "not focused";
    field->setFocus(Qt::MouseFocusReason);
    test::wheelNotches(field, -1);
    EXPECT_TRUE(scripts.isEmpty()) << "vertical";
    EXPECT_GT(pane.verticalScrollBar()->value(), 0);
    test::wheelNotches(field, -1, QPoint(-1, -1), Qt::Horizontal);
    EXPECT_EQ(scripts.size(), 1);
    EXPECT_FALSE(takesWheelOnlyWithFocus(pane.verticalScrollBar()));
}

} // namespace
} // namespace zunds
