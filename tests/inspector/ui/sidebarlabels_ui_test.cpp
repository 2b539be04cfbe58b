// The sidebar's fixed control titles and placeholders, before the language
// adjustments, on a real sidebar with every panel built.
#include "inspector/ui/sidebar.h"
#include "inspector/panels/ui/customdatafeedmenu.h"

#include "controls/controltheme.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSet>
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

// The mean grey of a picture's visible pixels (0 black .. 255 white); -1 when
// nothing shows.
int visibleGrey(const QIcon &icon)
{
    const QImage image = icon.pixmap(16, 16).toImage().convertToFormat(QImage::Format_ARGB32);
    qint64 sum = 0, count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb px = image.pixel(x, y);
            if (qAlpha(px) < 128)
                continue;
            sum += qGray(px);
            ++count;
        }
    return count ? int(sum / count) : -1;
}

} // namespace

// The navigation symbols and check-box styles show their pictures: dark on
// the light appearance, light on the dark one, however often it changes.
TEST(SidebarLabels, PresetPicturesShowAndFollowTheAppearance)
{
    const bool wasDark = appDarkMode();
    ControlTheme::instance().setAppDarkMode(false);
    sidebar bar;
    auto *symbols = bar.findChild<QComboBox *>(QStringLiteral("navIconStyleBtn"));
    auto *checks = bar.findChild<QComboBox *>(QStringLiteral("checkBoxStylePop"));
    ASSERT_TRUE(symbols && checks);
    ASSERT_EQ(symbols->count(), 20);
    ASSERT_EQ(checks->count(), 2);
    auto everyPicture = [&](auto &&test) {
        for (QComboBox *popup : {symbols, checks})
            for (int i = 0; i < popup->count(); ++i)
                if (!test(visibleGrey(popup->itemIcon(i)))) {
                    ADD_FAILURE() << popup->objectName().toStdString() << " item " << i;
                    return false;
                }
        return true;
    };
    // Twenty different symbols, none left blank.
    QSet<QByteArray> distinct;
    for (int i = 0; i < symbols->count(); ++i) {
        const QImage image = symbols->itemIcon(i).pixmap(16, 16).toImage();
        distinct.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()), image.sizeInBytes()));
    }
    EXPECT_EQ(distinct.size(), 20);
    EXPECT_TRUE(everyPicture([](int grey) { return grey >= 0 && grey < 80; }));
    for (bool dark : {true, false, true}) {
        ControlTheme::instance().setAppDarkMode(dark);
        EXPECT_TRUE(everyPicture([dark](int grey) { return dark ? grey > 175 : (grey >= 0 && grey < 80); })) << dark;
    }
    ControlTheme::instance().setAppDarkMode(wasDark);
}

// The WordPress custom data items of a source pop-up show their own picture
// after the preset items' pictures, and it follows the appearance too.
TEST(SidebarLabels, CustomDataItemsShowTheirPictureInEitherAppearance)
{
    const bool wasDark = appDarkMode();
    ControlTheme::instance().setAppDarkMode(false);
    sidebar bar;
    auto *source = bar.findChild<QComboBox *>(QStringLiteral("imageSourceBtn"));
    ASSERT_TRUE(source);
    const int presets = source->count();
    refreshWPCustomDataMenu(source, CustomFieldGroup::Image, {QStringLiteral("hero")}, {QStringLiteral("banner")});
    ASSERT_GT(source->count(), presets + 1);
    QList<int> custom;
    for (int i = 0; i < source->count(); ++i)
        if (isCustomDataFeedItem(source, i) && !source->itemText(i).isEmpty())
            custom << i;
    ASSERT_FALSE(custom.isEmpty());
    for (bool dark : {false, true, false}) {
        ControlTheme::instance().setAppDarkMode(dark);
        for (int i : custom) {
            const int grey = visibleGrey(source->itemIcon(i));
            EXPECT_TRUE(dark ? grey > 175 : (grey >= 0 && grey < 80)) << i << " dark " << dark << " grey " << grey;
        }
    }
    ControlTheme::instance().setAppDarkMode(wasDark);
}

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
