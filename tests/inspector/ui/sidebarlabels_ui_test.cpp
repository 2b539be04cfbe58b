// The sidebar's fixed texts and the per-language label changes, on a real
// sidebar with every panel built.
#include "inspector/ui/sidebar.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLocale>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

struct LocaleScope
{
    QLocale before;
    explicit LocaleScope(const char *name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~LocaleScope() { QLocale::setDefault(before); }
};

template <typename T> T *control(QWidget &bar, const char *name)
{
    return bar.findChild<T *>(QString::fromLatin1(name));
}

} // namespace

TEST(SidebarLabels, ControlsTakeTheirTextsAndTheLanguagesSizes)
{
    double englishSize = 0;
    {
        const LocaleScope english("en_GB");
        sidebar bar;
        auto *gutters = control<QAbstractButton>(bar, "columnGutterCheck");
        ASSERT_NE(gutters, nullptr);
        EXPECT_EQ(gutters->text(), QStringLiteral("Include Gutters"));
        auto *selected = control<QAbstractButton>(bar, "checkBoxActiveCheck");
        ASSERT_NE(selected, nullptr);
        EXPECT_EQ(selected->text(), QStringLiteral("Selected"));
        englishSize = selected->font().pointSizeF();
    }
    {
        // German, any region: the shorter gutter title and a 10-point check box.
        const LocaleScope german("de_AT");
        sidebar bar;
        EXPECT_EQ(control<QAbstractButton>(bar, "columnGutterCheck")->text(), QStringLiteral("Gutters"));
        EXPECT_DOUBLE_EQ(control<QAbstractButton>(bar, "checkBoxActiveCheck")->font().pointSizeF(), 10.0);
        auto *notice = control<QLabel>(bar, "disqusNotice");
        ASSERT_NE(notice, nullptr);
        EXPECT_DOUBLE_EQ(notice->font().pointSizeF(), 11.0);
        // A form panel's label, found by its text: the button panel's Label.
        QWidget *buttons = bar.findChild<QWidget *>(QStringLiteral("btnObjView"));
        ASSERT_NE(buttons, nullptr);
        QLabel *label = nullptr;
        for (QLabel *l : buttons->findChildren<QLabel *>())
            if (l->text() == QLatin1String("Label"))
                label = l;
        ASSERT_NE(label, nullptr);
        EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 10.0);
    }
    {
        // Spanish: the no-follow check box takes the target check box's family at 9 points.
        const LocaleScope spanish("es_MX");
        sidebar bar;
        auto *target = control<QAbstractButton>(bar, "interactionTargetCheck");
        auto *noFollow = control<QAbstractButton>(bar, "interactionNoFollowCheck");
        ASSERT_TRUE(target && noFollow);
        EXPECT_DOUBLE_EQ(target->font().pointSizeF(), 9.0);
        EXPECT_DOUBLE_EQ(noFollow->font().pointSizeF(), 9.0);
        EXPECT_EQ(noFollow->font().families(), target->font().families());
        EXPECT_EQ(control<QAbstractButton>(bar, "columnGutterCheck")->text(), QStringLiteral("Include Gutters"));
    }
    {
        // A language outside the six keeps the panels' sizes.
        const LocaleScope japanese("ja_JP");
        sidebar bar;
        EXPECT_DOUBLE_EQ(control<QAbstractButton>(bar, "checkBoxActiveCheck")->font().pointSizeF(), englishSize);
    }
}
