/*
 * Builds a set of controls for each theme, renders them off screen and checks that their painting
 * shows something. everyControl makes the widgets with sample text and state and hands them back
 * as owning pointers. The test switches the shared ControlTheme first, then builds the set, so
 * both themes are tried on new widgets. A dynamic property, flatFill, travels with a widget from
 * everyControl to the test and picks the check: a flagged widget only has to give an image, while
 * the others must pass drewSomething.
 */
#include "controls/controltheme.h"
#include "controls/ui/appsegmentedcontrol.h"
#include "controls/ui/backgrounds.h"
#include "controls/ui/checkboxes.h"
#include "controls/ui/collections.h"
#include "controls/ui/hoverbuttons.h"
#include "controls/ui/labels.h"
#include "controls/ui/linkbuttons.h"
#include "controls/ui/pilllabels.h"
#include "controls/ui/popoverbuttons.h"
#include "controls/ui/searchfields.h"
#include "controls/ui/textfields.h"
#include "controls/ui/valuefields.h"
#include "controls/ui/visualeffects.h"

#include <QTest>
#include <QVariantAnimation>
#include <gtest/gtest.h>
#include <memory>

using namespace zunds;

namespace {

// Whether a widget drew anything other than one flat colour.
bool drewSomething(QWidget *widget)
{
    // grab() renders the widget into a pixmap at its current size, even if it was never shown, so
    // no window has to be opened.
    const QImage image = widget->grab().toImage();
    // A widget with an empty size gives a null image, which has no pixel (0, 0) to read as the
    // reference colour.
    if (image.isNull())
        return false;
    // The top left pixel is the reference. The scan stops at the first pixel that differs from it,
    // so even a one pixel hairline counts as drawing.
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    // Reaching this point means that the whole image has one colour, which is also what a control
    // that paints nothing gives.
    return false;
}

// The order matters at one place: the hover button has to stay first, because the test takes
// controls.front() to find its animation. The dark flag must match the theme already set, since it
// decides how appTabMenuContainer is checked.
std::vector<std::unique_ptr<QWidget>> everyControl(bool dark)
{
    std::vector<std::unique_ptr<QWidget>> all;
    // Gives the widget its size and takes ownership of it. The widgets have no parent, so the
    // unique_ptr in the returned vector is what deletes them.
    auto add = [&all](QWidget *w, int width = 120, int height = 30) {
        w->resize(width, height);
        all.emplace_back(w);
    };
    auto *hover = new appHoverBtn(QStringLiteral("Hover"));
    hover->addAnimatedHighlight(0);
    add(hover);
    add(new circleBtn(QRect(0, 0, 30, 30), {{QStringLiteral("includeBorder"), true}}), 30, 30);
    add(new squareIconBtn, 30, 30);
    auto *tab = new appTabBtn;
    tab->setText(QStringLiteral("Tab"));
    tab->setActivateTab(true);
    add(tab);
    auto *sideTab = new sidebarTabBtn;
    sideTab->setText(QStringLiteral("Layers"));
    add(sideTab);
    auto *pillButton = new appPillBtn;
    pillButton->setText(QStringLiteral("Beta"));
    pillButton->setType(QStringLiteral("warning"));
    add(pillButton);
    auto *primary = new appMainActionButton(QStringLiteral("Save"));
    primary->setIsPrimary(true);
    add(primary);
    add(new appMainActionButton(QStringLiteral("Cancel")));
    add(new appOnOffBtn(QStringLiteral("On")));
    add(new appDeleteButton(QStringLiteral("Delete")));
    add(new appSwitch, 32, 18);
    add(new appBlueLink(QStringLiteral("Learn more")));
    add(new xButton, 16, 16);
    // Marks a widget whose correct result is one even colour, so that the test doesn't demand a
    // second colour from it.
    auto flat = [&add](QWidget *w, int width, int height) {
        w->setProperty("flatFill", true);
        add(w, width, height);
    };
    flat(new borderSelectControl, 30, 30);
    auto *segments = new appSegmentedControl;
    segments->setSegmentCount(3);
    segments->setLabel(0, QStringLiteral("A"));
    segments->setSelectedSegment(1);
    add(segments, 182, 24);
    auto *pill = new pillLabel(QStringLiteral("Published"));
    pill->successTheme = true;
    add(pill);
    add(new imageOverlayPillLabel(QStringLiteral("1200 × 800")));
    auto *field = new appTextField;
    field->setText(QStringLiteral("24px"));
    add(field);
    add(new appMiniSearchField);
    auto *banner = new alertView;
    banner->setType(QStringLiteral("warning"));
    banner->label()->setText(QStringLiteral("Careful"));
    add(banner, 200, 40);
    add(new appPlaceholderTextView, 300, 80);
    auto *slider = new appSliders;
    slider->setDoubleRange(0, 1);
    slider->setDoubleValue(0.5);
    add(slider, 120, 18);
    add(new fieldSliderBtn, 20, 20);
    add(new appWindowBackground, 200, 100);
    flat(new sidebarBackgroundFill, 100, 100);
    auto *tabMenu = new appTabMenuContainer;
    // With dark true this widget is held to the flat check, and with dark false it has to draw
    // more than one colour.
    tabMenu->setProperty("flatFill", dark); // hairlines in the light theme only
    add(tabMenu, 100, 30);
    add(new splitViewToolbar, 100, 30);
    add(new appRoundedVibrancyBackgroundToner, 100, 60);
    add(new splitViewDivider(true, true), 10, 60);
    add(new appSubWindowToolbarView, 200, 30);
    add(new bubbleView(true), 120, 50);
    add(new bubbleView(false), 120, 50);
    add(new roundedFloatView, 120, 80);
    auto *theme = new themeSelectorBtn;
    theme->setText(QStringLiteral("Default theme"));
    add(theme, 200, 26);
    add(new zoomBtn, 60, 24);
    add(new appHorizontalLine, 100, 9);
    add(new appBtnContainer, 100, 30);
    add(new checkBoxBlackCell(QStringLiteral("Bold")));
    add(new tableCheckCell(QStringLiteral("Visible")));
    auto *popUp = new appPopOverBtnCell;
    popUp->addItem(QStringLiteral("Home page"));
    add(popUp, 160, 26);
    auto *cellField = new tableField;
    cellField->setText(QStringLiteral("Title"));
    add(cellField);
    auto *container = new appTextFieldContainer;
    container->setText(QStringLiteral("Name"));
    add(container);
    auto *rounded = new roundedVisualEffect;
    // Sized before refreshMask, so that the call meets the final 200 by 100. The resize in add
    // repeats the same size and changes nothing.
    rounded->resize(200, 100);
    rounded->refreshMask();
    add(rounded, 200, 100);
    add(new roundedVisualEffectRight, 120, 60);
    add(new smallRoundedCornerVisualEffect, 80, 30);
    flat(new appVibrancyFill, 80, 30);
    auto *cell = new gridItemView;
    cell->selected = true;
    add(cell, 80, 100);
    add(new collectionViewHeader, 240, 32);
    return all;
}

} // namespace

TEST(ControlsPainting, EveryControlDrawsInBothThemes)
{
    for (bool dark : {false, true}) {
        ControlTheme::instance().setAppDarkMode(dark);
        // Built after the theme switch and destroyed at the end of each pass, so no widget carries
        // state from light to dark.
        auto controls = everyControl(dark);
        // The hover button is drawn with its sheen under way.
        auto *sheen = controls.front()->findChild<QVariantAnimation *>();
        // The animation is found as a QObject descendant of the hover button. Without it the wait
        // below would use a null pointer, hence ASSERT instead of EXPECT.
        ASSERT_NE(sheen, nullptr);
        // qWaitFor keeps the event loop running, which the animation needs in order to advance. A
        // plain sleep would leave currentTime at 0.
        ASSERT_TRUE(QTest::qWaitFor([sheen] { return sheen->currentTime() > 0; }));
        for (const auto &control : controls) {
            // Plain fills are one colour by design.
            if (control->property("flatFill").toBool())
                EXPECT_FALSE(control->grab().isNull());
            else
                EXPECT_TRUE(drewSomething(control.get()))
                    << control->metaObject()->className() << " dark " << dark;
        }
    }
    // The theme belongs to the whole process, so the light theme is put back for the tests that
    // run later.
    ControlTheme::instance().setAppDarkMode(false);
}
