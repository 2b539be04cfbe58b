// The sidebar built under a locale of one of the six languages with their
// own label changes: smaller fonts on the panels' labels and controls, the
// same for every region of the language; any other language keeps the
// panels as they are.
#include "inspector/ui/sidebar.h"

#include <QLabel>
#include <QLocale>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// The label of a tab's panel that shows `text`.
QLabel *tabLabel(sidebar &bar, const char *tab, const char *text)
{
    QWidget *view = bar.findChild<QWidget *>(QStringLiteral("tab_") + QLatin1String(tab));
    if (!view)
        return nullptr;
    for (QLabel *label : view->findChildren<QLabel *>())
        if (label->text() == QLatin1String(text))
            return label;
    return nullptr;
}

struct LocaleGuard
{
    QLocale before;
    explicit LocaleGuard(const char *name) { QLocale::setDefault(QLocale(QString::fromLatin1(name))); }
    ~LocaleGuard() { QLocale::setDefault(before); }
};

} // namespace

TEST(SidebarLanguage, SixLanguagesTakeTheirLabelChangesAndOthersNone)
{
    const struct
    {
        const char *locale;
        double activeCheck;   // the check box panel's "Selected" box, in points (0: unchanged)
        double radioLayout;   // the radio panel's "Layout" label (0: unchanged)
        double noFollow;      // the interactions' "No follow" box (0: unchanged)
    } cases[] = {
        {"de_DE", 10, 0, 0},
        {"de_AT", 10, 0, 0},
        {"fr_FR", 9, 10, 10},
        {"pt_BR", 0, 0, 10},
        {"nl_NL", 8.5, 0, 0},
        {"en_GB", 0, 0, 0},
        {"ja_JP", 0, 0, 0},
    };
    double plainActive = 0, plainLayout = 0, plainNoFollow = 0;
    {
        LocaleGuard english("en_US");
        sidebar plain;
        plainActive = plain.findChild<QWidget *>(QStringLiteral("checkBoxActiveCheck"))->font().pointSizeF();
        QLabel *layout = tabLabel(plain, "18", "Layout");
        ASSERT_NE(layout, nullptr);
        plainLayout = layout->font().pointSizeF();
        plainNoFollow = plain.findChild<QWidget *>(QStringLiteral("interactionNoFollowCheck"))->font().pointSizeF();
    }
    for (const auto &c : cases) {
        SCOPED_TRACE(c.locale);
        LocaleGuard locale(c.locale);
        sidebar bar;
        EXPECT_EQ(bar.findChild<QWidget *>(QStringLiteral("checkBoxActiveCheck"))->font().pointSizeF(),
                  c.activeCheck ? c.activeCheck : plainActive);
        QLabel *layout = tabLabel(bar, "18", "Layout");
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(layout->font().pointSizeF(), c.radioLayout ? c.radioLayout : plainLayout);
        EXPECT_EQ(bar.findChild<QWidget *>(QStringLiteral("interactionNoFollowCheck"))->font().pointSizeF(),
                  c.noFollow ? c.noFollow : plainNoFollow);
    }
}

// The labels the language changes name by their English words: each panel
// shows those words, so the change finds its label.
TEST(SidebarLanguage, LabelChangesFindThePanelsLabelsByTheirWords)
{
    const struct
    {
        const char *locale, *tab, *english, *shown; // the label's words, and what it shows under the locale
        double size;                                // its size in points (0: unchanged)
    } cases[] = {
        {"es_ES", "1", "Extra Rows", "Rows", 0},
        {"fr_FR", "1", "Extra Rows", "Rows", 0},
        {"en_US", "1", "Extra Rows", "Extra Rows", 0},
        {"de_DE", "11", "Fail", "Error", 0},
        {"en_US", "11", "Fail", "Fail", 0},
        {"pt_BR", "2", "Alignment", "Alignment", 10.5},
        {"pt_BR", "3", "Alignment", "Alignment", 10.5},
        {"pt_BR", "30", "Alignment", "Alignment", 10.5},
        {"nl_NL", "16", "Max Char", "Max Char", 9.5},
        {"nl_NL", "17", "Max Char", "Max Char", 9.5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.locale) + " tab " + c.tab + " " + c.english);
        double plain = 0;
        {
            LocaleGuard english("en_US");
            sidebar bar;
            QLabel *label = tabLabel(bar, c.tab, c.english);
            ASSERT_NE(label, nullptr);
            plain = label->font().pointSizeF();
        }
        LocaleGuard locale(c.locale);
        sidebar bar;
        QLabel *label = tabLabel(bar, c.tab, c.shown);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->font().pointSizeF(), c.size ? c.size : plain);
    }
}
