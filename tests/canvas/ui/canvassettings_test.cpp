// The canvas settings sheet on the real window and page: each option is a
// class on the page's root, recorded on the document (and for two options
// in the user defaults), and the impairment filter.
#include "canvastestsupport.h"

#include "app/menu/ui/mainmenu.h"
#include "app/shell/ui/documentshell.h"
#include "app/ui/wirecanvasviews.h"
#include "canvas/bridge/ui/canvassettingssheet.h"
#include "controls/ui/checkboxes.h"
#include "platform/preferences.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

// Drives the settings sheet of a live window and follows each choice to where it must land: the
// document's field, the stored preference or the class list of the page's root element. One window
// and one document serve the whole run, so later parts start from the state that earlier parts
// left. Fields and preferences are compared straight after a click, while page classes are polled
// with waitUntil, because the page answers scripts asynchronously.
TEST(CanvasSettingsSheet, OptionsAreClassesOnThePageAndStayRecorded)
{
    mainAppWindow window;
    window.show();
    ASSERT_TRUE(openAndWait(window, canvasFixture("sections.html")));
    ZundsDocument &document = window.document();
    WebCanvasView &page = *window.WKwebCanvas();
    auto rootHas = [&](const char *name) {
        return evaluateNow(page, QStringLiteral("$('#doc-root').hasClass('%1')").arg(QLatin1String(name)))
            .toBool();
    };

    CanvasViewWidgets *widgets = canvasViewWidgets(window);
    widgets->canvasSettingsBtn->click();
    canvasSettings *sheet = widgets->canvasSettingsController;
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(window.shell()->canvasSettingsVisible());
    EXPECT_DOUBLE_EQ(window.shell()->mainAppUIAlpha(), 0.4);
    EXPECT_TRUE(sheet->checkBox("addZundBtnCheck")->isChecked());

    // The start value is read, not assumed, and the expectations are its opposite: starting from
    // false, the click must store 1 and add the class; from true, store 0 and remove it.
    const bool wireframe = document.canvasWireframeMode;
    sheet->checkBox("wireframeModeCheck")->click();
    EXPECT_EQ(document.canvasWireframeMode, !wireframe);
    EXPECT_EQ(Preferences().kind("canvasWireframeMode"), PrefKind::Number);
    EXPECT_EQ(Preferences().integerValue("canvasWireframeMode"), wireframe ? 0 : 1);
    EXPECT_TRUE(waitUntil([&] { return rootHas("wireframe-mode") != wireframe; }));

    // The wireframe click must have left the project unchanged, or the unsaved state below would
    // prove nothing about the dark option.
    ASSERT_TRUE(document.changesSaved());
    sheet->checkBox("darkSiteModeCheck")->click();
    EXPECT_TRUE(document.canvasDarkSiteMode);
    EXPECT_FALSE(document.changesSaved());
    EXPECT_TRUE(waitUntil([&] { return rootHas("site-dark-mode") && rootHas("dark-theme"); }));

    QComboBox *filters = sheet->impairmentFilterDropdown();
    const int achromatopsia = filters->findData(QStringLiteral("filter-achromatopsia"));
    // findData returns -1 for a missing entry, and row 0 is what clears the filter below, so a
    // usable row lies above 0.
    ASSERT_GT(achromatopsia, 0);
    filters->setCurrentIndex(achromatopsia);
    sheet->setVisualImpairmentFilter(achromatopsia);
    EXPECT_TRUE(waitUntil([&] { return rootHas("filter-achromatopsia"); }));
    sheet->setVisualImpairmentFilter(0);
    EXPECT_TRUE(waitUntil([&] { return !rootHas("filter-achromatopsia"); }));

    window.shell()->endCanvasSettingsSheet();
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_DOUBLE_EQ(window.shell()->mainAppUIAlpha(), 1.0);

    // The Mode menu shows and flips the same options; the sheet follows.
    MainMenu *menu = MainMenu::current();
    // Check marks are refreshed by this call, so it comes before each reading of isChecked.
    menu->validateMenuItems();
    QAction *outline = menu->actionForCommand(QStringLiteral("toggleOutlineMode"));
    const bool outlined = document.canvasOutlineMode;
    EXPECT_EQ(outline->isChecked(), outlined);
    outline->trigger();
    menu->validateMenuItems();
    EXPECT_EQ(outline->isChecked(), !outlined);
    widgets->canvasSettingsBtn->click();
    EXPECT_EQ(sheet->checkBox("outlineModeCheck")->isChecked(), !outlined);
    sheet->closeWindow();
}
