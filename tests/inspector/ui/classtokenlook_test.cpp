// How the class field draws its tokens: pill size from the title, the fill
// of the element's own class, locked and selected tokens, and selection
// shown only while the field's window is the active one.
#include "controls/controltheme.h"
#include "inspector/ui/classtokenfield.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

QLabel *chipOf(ClassTokenField &field, const QString &key)
{
    for (QLabel *label : field.findChildren<QLabel *>(QStringLiteral("classToken")))
        if (label->property("tokenKey").toString() == key)
            return label;
    return nullptr;
}

// The colour in the middle of the chip's pill, left of its title, as the
// field shows it.
QColor pillColour(QLabel *chip)
{
    QWidget *field = chip->parentWidget();
    const QImage image = field->grab().toImage();
    const qreal dpr = image.devicePixelRatio();
    const QPoint at = chip->geometry().topLeft() + QPoint(6, chip->height() / 2);
    return image.pixelColor(int(at.x() * dpr), int(at.y() * dpr));
}

bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3;
}

} // namespace

TEST(ClassTokenLook, TokensAreSizedByTheirTitleAndFilledByTheirState)
{
    ASSERT_FALSE(appDarkMode());
    ClassTokenField field;
    field.resize(400, 60);
    QPalette white = field.palette();
    white.setColor(QPalette::Window, Qt::white);
    field.setPalette(white);
    field.setAutoFillBackground(true);
    field.setTokens({{QStringLiteral("mine"), true, false},
                     {QStringLiteral("kept"), false, true},
                     {QStringLiteral("card"), false, false}});
    field.show();
    field.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));

    QLabel *mine = chipOf(field, QStringLiteral("mine"));
    QLabel *kept = chipOf(field, QStringLiteral("kept"));
    QLabel *card = chipOf(field, QStringLiteral("card"));
    ASSERT_TRUE(mine && kept && card);
    const QFontMetrics metrics(card->font());
    EXPECT_EQ(card->size(), QSize(metrics.horizontalAdvance("card") + metrics.height() + 14, metrics.height() + 6));
    EXPECT_EQ(kept->width(), metrics.horizontalAdvance("kept") + metrics.height() + 26) << "room for the lock mark";

    // The element's own class is opaque blue; locked and other classes are
    // black at 10 % and 20 % over the field's white.
    EXPECT_TRUE(near(pillColour(mine), QColor(10, 127, 254))) << pillColour(mine).name().toStdString();
    EXPECT_TRUE(near(pillColour(kept), QColor(230, 230, 230))) << pillColour(kept).name().toStdString();
    EXPECT_TRUE(near(pillColour(card), QColor(204, 204, 204))) << pillColour(card).name().toStdString();

    // Selected in the active window: black at 70 %.
    field.setSelectedKeys({QStringLiteral("card")});
    EXPECT_TRUE(near(pillColour(card), QColor(77, 77, 77))) << pillColour(card).name().toStdString();

    // Another window in front: the selection draws plain.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_TRUE(near(pillColour(card), QColor(204, 204, 204))) << pillColour(card).name().toStdString();
}

// A locked token held down under the pointer draws its marks in the pressed
// colours, and goes back to its plain look when the button is let go.
TEST(ClassTokenLook, ALockedTokenHeldDownDrawsHighlighted)
{
    ASSERT_FALSE(appDarkMode());
    ClassTokenField field;
    field.resize(400, 60);
    field.setTokens({{QStringLiteral("kept"), false, true}});
    field.show();
    field.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    QLabel *kept = chipOf(field, QStringLiteral("kept"));
    ASSERT_NE(kept, nullptr);
    const QImage plain = kept->grab().toImage();
    const QPoint onTitle(6, kept->height() / 2);
    QTest::mousePress(kept, Qt::LeftButton, {}, onTitle);
    const QImage held = kept->grab().toImage();
    QTest::mouseRelease(kept, Qt::LeftButton, {}, onTitle);
    const QImage released = kept->grab().toImage();
    EXPECT_NE(held, plain) << "the marks take the pressed colours while the button is down";
    EXPECT_EQ(released, plain);
}
