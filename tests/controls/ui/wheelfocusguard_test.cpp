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

// A pane that scrolls, with `control` below a strip and above a long tail.
struct WheelPane
{
    QScrollArea pane;
    QWidget *content = new QWidget;
    QVBoxLayout *layout = new QVBoxLayout(content);

    explicit WheelPane(int lead)
    {
        pane.resize(300, 200);
        auto *before = new QWidget(content);
        before->setFixedHeight(lead);
        layout->addWidget(before);
    }
    bool show(QWidget *control)
    {
        layout->addWidget(control);
        auto *after = new QWidget(content);
        after->setFixedHeight(600);
        layout->addWidget(after);
        pane.setWidget(content);
        pane.show();
        if (!QTest::qWaitForWindowExposed(&pane))
            return false;
        pane.setFocus();
        return true;
    }
    int scrolled() const { return pane.verticalScrollBar()->value(); }
};

class WheelFocusGuardUi : public ::testing::TestWithParam<WheelCase>
{
};

TEST_P(WheelFocusGuardUi, TheWheelScrollsThePaneUnlessTheControlHasFocus)
{
    const WheelCase &c = GetParam();
    WheelPane pane(150);
    QWidget *control = c.make(pane.content);
    ASSERT_TRUE(pane.show(control));
    const QString start = c.value(control);
    const int top = pane.scrolled();

    // Over the control without focus: the pane scrolls down a notch, the
    // control neither changes nor takes the focus.
    test::wheelNotches(control, -1);
    EXPECT_EQ(c.value(control), start);
    EXPECT_GT(pane.scrolled(), top);
    EXPECT_FALSE(control->hasFocus());
    EXPECT_NE(control->focusPolicy(), Qt::WheelFocus);
    test::wheelNotches(control, -1, QPoint(-1, -1), Qt::Horizontal);
    EXPECT_EQ(c.value(control), start);

    // Focus the program hands it is not the user's.
    control->setFocus();
    test::wheelNotches(control, -1);
    EXPECT_EQ(c.value(control), start);

    // Focused by the user (Tab), it takes the wheel as before.
    pane.pane.setFocus();
    control->setFocus(Qt::TabFocusReason);
    const int scrolled = pane.scrolled();
    test::wheelNotches(control, c.kind == std::string("segmented control") ? 1 : -1, QPoint(-1, -1),
                       c.kind == std::string("segmented control") ? Qt::Horizontal : Qt::Vertical);
    EXPECT_NE(c.value(control), start);
    EXPECT_EQ(pane.scrolled(), scrolled);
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
    WheelPane pane(0);
    auto *field = new dragTextField(pane.content);
    QStringList scripts;
    dragTextField::setScriptRunner([&](const QString &script) { scripts << script; });
    struct RunnerBack
    {
        ~RunnerBack() { dragTextField::setScriptRunner({}); }
    } runnerBack;
    field->notificationName = QStringLiteral("setColumns");
    ASSERT_TRUE(pane.show(field));
    EXPECT_TRUE(takesWheelOnlyWithFocus(field));
    test::wheelNotches(field, -1, QPoint(-1, -1), Qt::Horizontal);
    EXPECT_TRUE(scripts.isEmpty()) << "not focused";
    field->setFocus(Qt::MouseFocusReason);
    test::wheelNotches(field, -1);
    EXPECT_TRUE(scripts.isEmpty()) << "vertical";
    EXPECT_GT(pane.scrolled(), 0);
    test::wheelNotches(field, -1, QPoint(-1, -1), Qt::Horizontal);
    EXPECT_EQ(scripts.size(), 1);
    EXPECT_FALSE(takesWheelOnlyWithFocus(pane.pane.verticalScrollBar()));
}

} // namespace
} // namespace zunds
