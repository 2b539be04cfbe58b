// The program's look in the document window: what follows a switch between
// the light and the dark theme.
#include "../../inspector/ui/inspectorsite.h"

#include "colours/ui/colorpickerwell.h"
#include "controls/controltheme.h"
#include "controls/ui/appstyle.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace zunds {
namespace {

using namespace zunds::test;

// The colour a user sees at `at` in `widget`, drawn over its window.
QColor seenAt(QWidget &window, const QWidget &widget, const QPoint &at)
{
    const QPoint inWindow = widget.mapTo(&window, at);
    return window.grab(QRect(inWindow, QSize(1, 1))).toImage().pixelColor(0, 0);
}

TEST(LookTheme, AnEmptyColourWellTakesTheThemeItShowsIn)
{
    ControlTheme::instance().setAppDarkMode(false);
    installAppStyle(*qApp);
    const std::unique_ptr<void, void (*)(void *)> lightAgain(
        qApp, [](void *) { ControlTheme::instance().setAppDarkMode(false); });
    QTemporaryDir dir;
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar =
        openInspectorWindow(window, prompter,
                            writeInspectorSite(dir, QStringLiteral("well.zund"), QStringLiteral("WELLFIX1"),
                                               QStringLiteral("<h2 id=\"hero\">Hello</h2>")));
    ASSERT_NE(bar, nullptr);
    evaluateNow(*window.WKwebCanvas(),
                QStringLiteral("Zunds.selection.select(document.getElementById('hero')); 1"));
    ASSERT_TRUE(waitUntil([&] { return bar->titleLabel()->text() == QLatin1String("Header 2"); }));
    auto *well = bar->findChild<globalColorWellView *>(QStringLiteral("globalColorWell"));
    ASSERT_TRUE(well && well->isVisible());
    ASSERT_EQ(well->labelText(), QStringLiteral("No Colour Set"));
    // Beside the label, inside the rounded face.
    const QPoint face(3, well->height() / 2);
    EXPECT_GT(seenAt(window, *well, face).lightness(), 200);

    // The same element, nothing new from the page: the well turns dark with
    // the window around it, and its name still reads on it.
    ControlTheme::instance().setAppDarkMode(true);
    QApplication::processEvents();
    const QColor dark = seenAt(window, *well, face);
    EXPECT_LT(dark.lightness(), 100) << dark.name().toStdString();
    EXPECT_GT(well->labelColour().lightness(), 200);

    ControlTheme::instance().setAppDarkMode(false);
    QApplication::processEvents();
    EXPECT_GT(seenAt(window, *well, face).lightness(), 200);
}

} // namespace
} // namespace zunds
