// The program's style: one palette that follows the theme, icons drawn from
// the icon font, and named interface images that fall back to it.
#include "controls/appicons.h"
#include "controls/controlimages.h"
#include "controls/controltheme.h"
#include "controls/ui/appstyle.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Pixels of an image that are neither transparent nor the backdrop's colour.
int inkedPixels(const QImage &image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qAlpha(image.pixel(x, y)) > 40 ? 1 : 0;
    return inked;
}

} // namespace

// Puts back the style, palette and font a test found.
class AppStyleGuard
{
public:
    AppStyleGuard()
        : m_style(QApplication::style()->name()), m_palette(QApplication::palette()),
          m_font(QApplication::font())
    {
    }
    ~AppStyleGuard()
    {
        ControlTheme::instance().setAppDarkMode(false);
        QApplication::setStyle(m_style);
        QApplication::setPalette(m_palette);
        QApplication::setFont(m_font);
    }

private:
    QString m_style;
    QPalette m_palette;
    QFont m_font;
};

TEST(AppStyle, ThePaletteFollowsTheProgramTheme)
{
    AppStyleGuard guard;
    ControlTheme::instance().setAppDarkMode(false);
    installAppStyle(*qApp);
    const QColor lightWindow = QApplication::palette().color(QPalette::Window);
    EXPECT_GT(lightWindow.lightness(), 200);
    ControlTheme::instance().setAppDarkMode(true);
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 60);
    EXPECT_GT(QApplication::palette().color(QPalette::WindowText).lightness(), 200);
    ControlTheme::instance().setAppDarkMode(false);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), lightWindow);
    // A field's face is the field cells' one: a one-point outline in their
    // grey around a white fill.
    QLineEdit field;
    field.resize(120, 26);
    const QImage face = field.grab().toImage();
    const QColor edge = face.pixelColor(0, 13), inside = face.pixelColor(20, 13);
    const QColor outline = appColours(false).fieldBorder;
    EXPECT_LE(std::abs(edge.red() - outline.red()) + std::abs(edge.green() - outline.green()), 16)
        << edge.name().toStdString();
    EXPECT_EQ(inside, QColor(Qt::white));
}

// A pop-up at its size hint shows its longest choice whole: drawn the same
// as in a wider pop-up, not cut at its end.
TEST(AppStyle, APopUpAtItsSizeHintShowsItsLongestChoiceWhole)
{
    AppStyleGuard guard;
    installAppStyle(*qApp);
    for (const char *text : {"Match OS", "Light", "Portuguese"}) {
        SCOPED_TRACE(text);
        QComboBox narrow, wide;
        for (QComboBox *box : {&narrow, &wide})
            box->addItem(QString::fromLatin1(text));
        narrow.resize(narrow.sizeHint());
        wide.resize(narrow.sizeHint() + QSize(60, 0));
        const QImage a = narrow.grab().toImage(), b = wide.grab().toImage();
        const int textEnd = 9 + narrow.fontMetrics().horizontalAdvance(QString::fromLatin1(text));
        ASSERT_LT(textEnd, a.width());
        int differing = 0;
        // Inside the rounded corners, whose shading follows the width.
        for (int y = 3; y < a.height() - 3; ++y)
            for (int x = 6; x < textEnd; ++x)
                differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(differing, 0);
    }
}

TEST(AppIcons, GlyphsDrawAndNamedImagesFallBackToThem)
{
    ASSERT_FALSE(appIconFontFamily().isEmpty()) << "the icon font was not found under the resources";
    for (const char *name : {"lock", "unlock", "info-circle", "book", "pencil", "plus", "sort", "heart-o"}) {
        EXPECT_TRUE(hasAppIcon(QString::fromLatin1(name))) << name;
        EXPECT_GT(inkedPixels(appIconImage(QString::fromLatin1(name), 32, Qt::black)), 20) << name;
    }
    EXPECT_FALSE(hasAppIcon(QStringLiteral("no-such-glyph")));
    EXPECT_TRUE(appIcon(QStringLiteral("no-such-glyph")).isNull());
    // Images the controls name by their own names are drawn from the font;
    // the highlighted variant of one too.
    for (const char *name : {"panel-close-x", "panel-close-x-light-hvr", "slider-dots", "font-dropdown-icon"})
        EXPECT_GT(inkedPixels(controlImage(QString::fromLatin1(name))), 20) << name;
    EXPECT_TRUE(controlImage(QStringLiteral("nothing-of-that-name")).isNull());

    QPushButton button;
    setAppIcon(&button, QStringLiteral("cog"), QStringLiteral("Settings"));
    EXPECT_TRUE(button.text().isEmpty());
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Settings"));
}
