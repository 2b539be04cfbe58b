// The sidebar's fixed control titles and placeholders, before the language
// adjustments, on a real sidebar with every panel built.
#include "inspector/ui/sidebar.h"

#include <QAbstractButton>
#include <QLineEdit>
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

QString title(sidebar &bar, const char *name)
{
    auto *button = bar.findChild<QAbstractButton *>(QString::fromLatin1(name));
    return button ? button->text() : QStringLiteral("(missing)");
}

} // namespace

TEST(SidebarLabels, ControlsTakeTheirFixedTitlesBeforeTheLanguagesWording)
{
    {
        const LocaleScope english("en_GB");
        sidebar bar;
        EXPECT_EQ(title(bar, "columnGutterCheck"), QStringLiteral("Include Gutters"));
        EXPECT_EQ(title(bar, "checkBoxActiveCheck"), QStringLiteral("Selected"));
        EXPECT_EQ(title(bar, "interactionTargetCheck"), QStringLiteral("New tab"));
        auto *visibility = bar.findChild<QLineEdit *>(QStringLiteral("interactionVisibilityField"));
        if (visibility)
            EXPECT_EQ(visibility->placeholderText(), QStringLiteral("Separate with comma"));
    }
    {
        // German words the gutter box shorter: the fixed title must not undo it.
        const LocaleScope german("de_AT");
        sidebar bar;
        EXPECT_EQ(title(bar, "columnGutterCheck"), QStringLiteral("Gutters"));
    }
}
