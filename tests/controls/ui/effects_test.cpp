/*
 * Checks what effect views, scroll views, popovers and text fields really draw and do, by grabbing
 * widgets into images, reading mask pixels and sending wheel and enter events. Tests that depend
 * on the theme take a ThemeGuard with the wanted dark flag before they create the views, because
 * some views keep the colours they were made with. Pending events are processed after a resize or
 * a show, since layout, scroll ranges and masks are only settled then.
 */
#include "controls/controltheme.h"
#include "support/uitesthelpers.h"
#include "themeguard.h"
#include "controls/ui/backgrounds.h"
#include "controls/ui/checkboxes.h"
#include "controls/ui/textfields.h"
#include "controls/ui/viewanimations.h"
#include "controls/ui/visualeffects.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QScrollBar>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Alpha of one mask pixel: 0 is cut away, 255 is fully kept. The point has to lie inside the
// image.
int maskAlpha(const QImage &mask, int x, int y)
{
    return qAlpha(mask.pixel(x, y));
}

// Turns the wheel one notch down over a scroll area and returns after the event has been handled.
void wheelDown(QAbstractScrollArea *area)
{
    // A scroll area gets its wheel events through the viewport, not through its own frame.
    QWidget *target = area->viewport();
    const QPointF local(10, 10);
    // An angle of 120 is one notch of a common wheel; the minus sign scrolls towards the end of
    // the document.
    QWheelEvent event(local, target->mapToGlobal(local), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}

} // namespace

TEST(VisualEffectsUi, RoundedMaskIsMadeOnceAndRefreshedByItsOwner)
{
    roundedVisualEffect view;
    // Set before the first show, as the mask is made once and does not follow later changes by
    // itself.
    view.cornerRadius = 20.0;
    view.resize(200, 100);
    view.show();
    ASSERT_EQ(view.maskImage().size(), QSize(200, 100));
    // Half-way down the side there is no corner, so an empty pixel here shows that the mask starts
    // a little inside the view's edge.
    EXPECT_EQ(maskAlpha(view.maskImage(), 1, 50), 0);
    // This point lies in the corner: cut away at radius 20, but kept at the smaller radius used
    // further down.
    EXPECT_EQ(maskAlpha(view.maskImage(), 6, 6), 0);
    EXPECT_EQ(maskAlpha(view.maskImage(), 100, 50), 255);

    // Resizing keeps the old mask until the owner refreshes it.
    view.resize(300, 120);
    // Delivers the resize first; otherwise the unchanged mask would prove nothing.
    QCoreApplication::processEvents();
    EXPECT_EQ(view.maskImage().size(), QSize(200, 100));
    // An empty radius selects the default of 12. It takes effect only through the refreshMask()
    // call that follows.
    view.cornerRadius.reset();
    view.refreshMask();
    EXPECT_EQ(view.maskImage().size(), QSize(300, 120));
    EXPECT_EQ(maskAlpha(view.maskImage(), 6, 6), 255); // radius 12 now

    // Outside the mask nothing is drawn.
    const QImage picture = view.grab().toImage();
    EXPECT_NE(picture.pixel(0, 0), picture.pixel(150, 60));
}

TEST(VisualEffectsUi, AppearanceFollowsTheThemeOnlyWhereAsked)
{
    // The views below read the theme when they are made, so it has to be set before them.
    ThemeGuard guard(false);
    QWidget window; // outlives the views put into it
    appVibrancyFill fill;
    smallRoundedCornerVisualEffect small;
    roundedVisualEffectRight right;
    appVisualFXView floating;
    EXPECT_EQ(ownAppearance(&fill), ViewAppearance::Aqua);
    EXPECT_EQ(ownAppearance(&small), ViewAppearance::Aqua);
    EXPECT_EQ(small.material(), EffectMaterial::Popover);
    EXPECT_EQ(ownAppearance(&floating), ViewAppearance::Inherited); // not in a window yet
    const QColor lightFill = fill.fillColour();

    ControlTheme::instance().setAppDarkMode(true);
    // The fill and the floating view follow the theme, while the small and the right-hand view
    // stay Aqua.
    EXPECT_EQ(ownAppearance(&fill), ViewAppearance::VibrantDark);
    EXPECT_NE(fill.fillColour(), lightFill);
    EXPECT_EQ(ownAppearance(&small), ViewAppearance::Aqua);
    EXPECT_EQ(ownAppearance(&right), ViewAppearance::Aqua);
    EXPECT_EQ(ownAppearance(&floating), ViewAppearance::VibrantDark);

    // Put into a window: appearance and material again.
    ControlTheme::instance().setAppDarkMode(false);
    // Puts in a value that the light theme would not choose, so the Aqua found after setParent
    // must come from the move into the window.
    setAppearance(&floating, ViewAppearance::VibrantLight);
    floating.setParent(&window);
    EXPECT_EQ(ownAppearance(&floating), ViewAppearance::Aqua);
    EXPECT_EQ(floating.material(), EffectMaterial::Popover);

    // The right-hand panel's mask: square left corners, round right ones.
    right.resize(120, 60);
    right.show();
    EXPECT_EQ(maskAlpha(right.maskImage(), 0, 0), 255);
    // Column 119 is the last one of 120. Its corner is cut, but at half height the mask reaches
    // the edge.
    EXPECT_EQ(maskAlpha(right.maskImage(), 119, 0), 0);
    EXPECT_EQ(maskAlpha(right.maskImage(), 119, 30), 255);
}

TEST(VisualEffectsUi, InheritedAppearanceAndSheetBackground)
{
    {
        // The block ends the light guard, and destroys its sheet, before the dark half starts.
        ThemeGuard guard(false);
        QWidget sheet;
        auto *background = new appSheetBackground(&sheet);
        auto *panel = new visualEffectView(&sheet);
        sheet.resize(100, 60);
        background->resize(100, 60);
        // grab() paints the sheet without showing it. In the light theme the sheet's own
        // appearance stays unset, and the panel still resolves to Aqua.
        sheet.grab();
        EXPECT_EQ(ownAppearance(&sheet), ViewAppearance::Inherited);
        EXPECT_EQ(effectiveAppearance(panel), ViewAppearance::Aqua);
    }
    ThemeGuard guard(true);
    QWidget sheet;
    auto *background = new appSheetBackground(&sheet);
    auto *panel = new visualEffectView(&sheet);
    background->resize(100, 60);
    sheet.resize(100, 60);
    // The same rendering in the dark theme leaves VibrantDark set on the sheet itself, which the
    // panel then inherits.
    sheet.grab();
    EXPECT_EQ(ownAppearance(&sheet), ViewAppearance::VibrantDark);
    // A panel inside takes the window's appearance, whatever the theme.
    ControlTheme::instance().setAppDarkMode(false);
    // The theme is light again by now, so the dark result can only come from the sheet.
    EXPECT_EQ(effectiveAppearance(panel), ViewAppearance::VibrantDark);
    EXPECT_EQ(panel->fillColour(), visualEffectFill(EffectMaterial::AppearanceBased, true));
}

TEST(ScrollViewsUi, NestedScrollViewPassesWheelOnOnlyWhenItsDocumentFits)
{
    QScrollArea outer;
    auto *page = new QWidget;
    // Much taller than the outer view's 300 pixels, so the outer view has room to scroll.
    page->resize(300, 1000);
    auto *inner = new nestedScrollView(page);
    inner->setGeometry(0, 0, 200, 200);
    auto *document = new QWidget;
    // Shorter than the inner view's 200 pixels, so there is nothing to scroll inside.
    document->resize(180, 100);
    inner->setWidget(document);
    outer.setWidget(page);
    outer.resize(320, 300);
    outer.show();
    QCoreApplication::processEvents();

    // Fatal, because the scroll checks below mean nothing if this premise fails.
    ASSERT_TRUE(inner->documentFits());
    wheelDown(inner);
    EXPECT_GT(outer.verticalScrollBar()->value(), 0);
    EXPECT_EQ(inner->verticalScrollBar()->value(), 0);

    // Back to the top, so that the last check sees only the effect of the second wheel turn.
    outer.verticalScrollBar()->setValue(0);
    // Now three times the inner view's height. The events that follow let the inner scroll range
    // grow before the wheel turns.
    document->resize(180, 600);
    QCoreApplication::processEvents();
    ASSERT_FALSE(inner->documentFits());
    wheelDown(inner);
    EXPECT_GT(inner->verticalScrollBar()->value(), 0);
    EXPECT_EQ(outer.verticalScrollBar()->value(), 0);
}

TEST(ScrollViewsUi, LayerTreeHidesPanelsAndRoundedViewIsCut)
{
    layerTreeScrollView tree;
    // Effect views are hidden inside this scroll view, while an ordinary child stays.
    auto *panel = new appVibrancyFill(&tree);
    auto *other = new QWidget(&tree);
    tree.resize(200, 200);
    tree.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(other->isHidden());
    auto *late = new visualEffectView(&tree);
    // Shown explicitly after the tree is already on screen; the next repaint has to hide it all
    // the same.
    late->show();
    tree.repaint();
    QCoreApplication::processEvents();
    EXPECT_TRUE(late->isHidden());

    roundedScrollView rounded;
    rounded.resize(100, 80);
    rounded.show();
    QCoreApplication::processEvents();
    // The corner is outside the widget's mask and the middle inside, so the rounding really clips
    // and is not just painted.
    EXPECT_FALSE(rounded.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(rounded.mask().contains(QPoint(50, 40)));
    EXPECT_TRUE(sidebarClipView().isFlipped());
}

TEST(PopoverUi, ClosingAddContentRestoresBothSidebars)
{
    // Declared before the popover, which holds plain pointers to both, so they outlive it.
    QWidget left, right;
    for (QWidget *sidebar : {&left, &right}) {
        auto *effect = new QGraphicsOpacityEffect(sidebar);
        // Stands for the dimmed state; the test sets it itself, and opening the popover must leave
        // it alone.
        effect->setOpacity(0.4);
        sidebar->setGraphicsEffect(effect);
    }
    addContentPopover popover;
    popover.leftSidebar = &left;
    popover.rightSidebar = &right;
    popover.resize(100, 100);
    popover.show();
    EXPECT_EQ(ViewAnimations::viewOpacity(&left), 0.4);
    popover.close();
    // Closing only starts the way back to full opacity, so both sides are waited for, with a
    // generous limit for slow machines.
    EXPECT_TRUE(test::waitUntil(
        [&] { return ViewAnimations::viewOpacity(&left) == 1.0 && ViewAnimations::viewOpacity(&right) == 1.0; },
        10000));

    // A popover whose side bars are gone closes quietly.
    addContentPopover lonely;
    // Neither side bar is set here, so closing has to cope with empty pointers.
    lonely.show();
    lonely.close();
}

TEST(TextFieldsUi, TableFieldEndsEditingElsewhereButNotItsOwn)
{
    QWidget window;
    auto *row = new QWidget(&window);
    auto *field = new tableField(row);
    auto *other = new QLineEdit(&window);
    row->setGeometry(0, 0, 200, 30);
    other->setGeometry(0, 40, 200, 30);
    window.resize(200, 80);
    window.show();
    // Qt gives keyboard focus only inside an active window, and the whole test is about focus.
    QApplication::setActiveWindow(&window);
    if (!QTest::qWaitForWindowActive(&window))
        GTEST_SKIP() << "no window gets activated on this display (X server without a window manager)";

    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    // Entering the table field with the pointer ends editing elsewhere: the field's parent row
    // takes the focus, not the field itself.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), field->mapToGlobal(QPointF(5, 5)));
    QCoreApplication::sendEvent(field, &enter);
    EXPECT_TRUE(row->hasFocus());
    EXPECT_FALSE(other->hasFocus());

    field->setFocus();
    // When the field itself is being edited, the same step must not take its focus away.
    field->mouseEntered();
    EXPECT_TRUE(field->hasFocus());
}

TEST(TextFieldsUi, NamedBezeledFields)
{
    appSecureTextFieldCell secret;
    appTextFieldNormal plain;
    EXPECT_EQ(secret.echoMode(), QLineEdit::Password);
    EXPECT_EQ(plain.echoMode(), QLineEdit::Normal);
    ThemeGuard guard(true);
    // Made after the guard, so it picks up the border of the dark theme; the two fields above are
    // older than that.
    appTextFieldNormal darkPlain;
    EXPECT_EQ(darkPlain.borderColour(), fieldBorderColour(FieldCellKind::TextFieldNormal, true, false));
}

TEST(TextFieldsUi, ContainerDimsWhileDisabled)
{
    QWidget parent;
    auto *field = new appTextFieldContainer(&parent);
    EXPECT_EQ(field->alphaValue(), 1.0);
    // No completer and no predictive text, so the field offers no suggestions of its own or from
    // an input method.
    EXPECT_EQ(field->completer(), nullptr);
    EXPECT_TRUE(field->inputMethodHints() & Qt::ImhNoPredictiveText);
    field->setEnabled(false);
    EXPECT_DOUBLE_EQ(field->alphaValue(), 0.3);
    field->setEnabled(true);
    // The field's own flag is untouched here; its effective state changes through the parent, and
    // the dimming has to follow that too.
    parent.setEnabled(false); // disabled through its window
    EXPECT_DOUBLE_EQ(field->alphaValue(), 0.3);
    parent.setEnabled(true);
    EXPECT_EQ(field->alphaValue(), 1.0);
}

TEST(CellsUi, BlackCheckBoxFacePopOverTitleAndSetOnceColours)
{
    for (bool dark : {false, true}) {
        ThemeGuard guard(dark);
        checkBoxBlackCell box;
        box.resize(160, 20);
        EXPECT_EQ(box.font().family(), checkBoxBlackCell::faceName());
        QFont bigger = box.font();
        // Asks for another family and another size at once: the cell keeps its own face but takes
        // over the size.
        bigger.setFamily(QStringLiteral("Sans"));
        bigger.setPointSize(15);
        box.setFont(bigger);
        EXPECT_EQ(box.font().family(), checkBoxBlackCell::faceName());
        EXPECT_EQ(box.font().pointSize(), 15);
        // Off: the whole face takes the off colour; on: it does not.
        EXPECT_EQ(box.grab().toImage().pixel(150, 10), checkBoxBlackOffBackground(dark).rgba());
        box.setChecked(true);
        EXPECT_NE(box.grab().toImage().pixel(150, 10), checkBoxBlackOffBackground(dark).rgba());

        appHorizontalLine line;
        appBtnContainer container;
        EXPECT_EQ(line.lineColour(), horizontalLineColour(dark));
        EXPECT_EQ(container.colours().fill, btnContainerColours(dark).fill);
        // Set once: a later theme change leaves them as they were made.
        ControlTheme::instance().setAppDarkMode(!dark);
        EXPECT_EQ(line.lineColour(), horizontalLineColour(dark));
        // With a height of 9, row 4 is the middle one, where the line is drawn.
        line.resize(100, 9);
        if (!dark) { // opaque only in the light theme
            EXPECT_EQ(line.grab().toImage().pixel(50, 4), horizontalLineColour(dark).rgba());
        }
    }

    appPopOverBtnCell popUp;
    popUp.addItem(QStringLiteral("A rather long choice of page"));
    popUp.resize(160, 26);
    QStyleOptionComboBox option;
    option.initFrom(&popUp);
    // The style may place the text area differently for editable boxes, so the option has to match
    // the real one.
    option.editable = false;
    const QRect platform =
        popUp.style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, &popUp);
    // The title gets 20 pixels less than the style would give it.
    EXPECT_EQ(popUp.titleRect().width(), platform.width() - 20);
}
