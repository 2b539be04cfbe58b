// The colour widgets driven as a user would: a well's picker, its undo, a
// linked swatch, drops, the element colour box and the gradient editor.
#include "colours/colourdocument.h"
#include "colours/colourtext.h"
#include "colours/shippedpalettes.h"
#include "colours/ui/colorpicker.h"
#include "colours/ui/colorpickerwell.h"
#include "colours/ui/colorslider.h"
#include "colours/ui/colourpanels.h"
#include "colours/ui/cssgradientcontrol.h"
#include "controls/ui/appassetcollectionview.h"
#include "controls/ui/viewanimations.h"
#include "model/project/projectstate.h"
#include "platform/supportpaths.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QDeadlineTimer>
#include <QDragEnterEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QUndoStack>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Gives each test a project held in memory, with the default swatch and swatch 12 "Brand", behind
// a real ColourDocument. The host's callbacks hand back that state and record scripts, sounds and
// unsaved marks for the tests to read. The picker is one shared object that outlives a test, so a
// test that changes its palette filter or its theme must not count on the next one starting fresh.
class ColourWidgets : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Positions matter: the default swatch is at index 0 and swatch 12 at index 1, and many
        // tests reach swatch 12 through swatchThumb.at(1).
        state.swatchThumb = {makeDefaultSwatch()};
        swatchObjectPtr twelve = swatchObject::create();
        twelve->setSwatchID(QStringLiteral("12"));
        twelve->setSwatchName(QStringLiteral("Brand"));
        twelve->setHexValue(QStringLiteral("#0070E3"));
        twelve->setRgbaValue(QStringLiteral("rgba(0,112,227,1.00)"));
        state.swatchThumb << twelve;
        ColourDocument::Host host;
        host.activeProjectID = [] { return QStringLiteral("P1"); };
        // The project id is ignored and the fixture's own state is returned by address, so a test
        // can change state directly and the document sees the change.
        host.projectState = [this](const QString &) { return &state; };
        host.executeJS = [this](const QString &script) { scripts << script; };
        host.setProjectStateUnsaved = [this](const QString &) { ++unsaved; };
        // Answers yes to any question the document asks, so deletions go ahead without a dialog.
        host.callBackAlert = [](const QString &, const QString &, const QString &, const QString &) { return true; };
        host.playSound = [this](const QString &name) { sounds << name; };
        colours = std::make_unique<ColourDocument>(std::move(host));
        colours->projectShown(QStringLiteral("P1"), false);
        // The CSS list is made on a worker; wait for it.
        QDeadlineTimer deadline(10000);
        // Running the event loop lets the worker's result be delivered to this thread. The
        // deadline ends the wait after ten seconds, so a list that never arrives fails a later
        // check instead of hanging the run.
        while (colours->activeSwatchCSSList().isEmpty() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        colorPicker::setColourDocument(colours.get());
    }
    // The document is destroyed with the fixture but the shared picker is not, so the picker has
    // to let go of the pointer here.
    void TearDown() override { colorPicker::setColourDocument(nullptr); }

    // Delivers a drag the way Qt does: the enter event first, and the drop only if the target
    // accepted the enter. The outcome of the enter is kept in accepted, so a refused drag can be
    // told from one that was taken but changed nothing. The events only borrow the MIME data,
    // which the caller still has to delete.
    void drop(QWidget *target, QMimeData *mime, Qt::DropActions actions = Qt::CopyAction)
    {
        QDragEnterEvent enter(QPoint(5, 5), actions, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        accepted = enter.isAccepted();
        if (!accepted)
            return;
        QDropEvent dropEvent(QPointF(5, 5), actions, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &dropEvent);
    }

    // Declared before colours, and so destroyed after it: the document's callbacks refer to this
    // state and to the lists below until the document itself is gone.
    ProjectState state;
    QStringList scripts, sounds;
    std::unique_ptr<ColourDocument> colours;
    bool accepted = false;
    int unsaved = 0;
};

TEST_F(ColourWidgets, PickerEditsTheWellAndUndoRestoresIt)
{
    QWidget window;
    // A child of the window, which deletes it at the end of the test.
    auto *well = new colorPickerWell(&window);
    well->undoActionTitle = QStringLiteral("Change Colour");
    well->awakeFromNib();
    well->setColor(Colour::rgb(0, 0, 0));
    window.show();
    int actions = 0;
    QObject::connect(well, &colorPickerWell::action, [&] { ++actions; });
    // Opening attaches the one shared picker to this well, and from then on edits made in the
    // picker land here.
    well->openPopover();
    colorPicker &picker = colorPicker::shared();
    ASSERT_EQ(picker.colorWell(), well);
    ASSERT_TRUE(well->popover());

    // A hex entry in the RGBA panel is committed only for wells that push
    // field changes; a pick from the palette tab always is.
    well->pushFieldChanges = true;
    // Calls the panel's hexEdited directly instead of typing into its field, so what is tested is
    // the way from the panel through the picker to the well.
    picker.rgbaControls()->hexEdited(QStringLiteral("ff0000"));
    EXPECT_EQ(convertNSColorToHexString(well->color()), QStringLiteral("#FF0000"));
    EXPECT_GE(actions, 1);
    QUndoStack *stack = colorPicker::undoStackFor(well);
    ASSERT_NE(stack, nullptr);
    // One edit must give exactly one undo step. With two, the single undo below would not get back
    // to black.
    ASSERT_EQ(stack->count(), 1);
    stack->undo();
    EXPECT_EQ(convertNSColorToHexString(well->color()), QStringLiteral("#000000"));
    stack->redo();
    EXPECT_EQ(convertNSColorToHexString(well->color()), QStringLiteral("#FF0000"));
    well->closePopover();
}

// A well by the screen's bottom right corner opens its picker on the screen,
// and a colour chosen for an unset well is that colour, not see-through.
TEST_F(ColourWidgets, ThePopoverStaysOnScreenAndAChosenColourIsOpaque)
{
    // The available geometry leaves out areas such as a task bar or a dock, so the pop-over is
    // held to the part of the screen it may really use.
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QWidget window(nullptr, Qt::FramelessWindowHint);
    // The window fills only the last 60 by 40 pixels of the corner, so a pop-over placed simply
    // below or to the right of the well would leave the screen.
    window.setGeometry(screen.right() - 60, screen.bottom() - 40, 60, 40);
    auto *well = new colorPickerWell(&window);
    well->setGeometry(20, 10, 36, 20);
    well->awakeFromNib();
    well->setColor(Colour::clear());
    window.show();
    QTest::mouseClick(well, Qt::LeftButton);
    ASSERT_TRUE(well->popover());
    const QRect placed = well->popover()->frameGeometry();
    EXPECT_TRUE(screen.contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                         << placed.height() << " on " << screen.width() << "x"
                                         << screen.height();

    colorPicker &picker = colorPicker::shared();
    picker.setTab(PickerTab::RGBA);
    colorSlider *red = picker.rgbaControls()->slider(0);
    // A click on the last pixel of the track takes red to its maximum while green and blue stay at
    // 0, giving #FF0000. The well began with the clear colour, so the alpha check below shows that
    // its transparency was not carried over into the chosen colour.
    QTest::mouseClick(red, Qt::LeftButton, {}, QPoint(red->width() - 1, red->height() / 2));
    EXPECT_EQ(convertNSColorToHexString(well->color()), QStringLiteral("#FF0000"));
    EXPECT_EQ(well->color().alpha(), 1.0);
    well->closePopover();
}

// Once a well is linked to a swatch, a colour picked for it goes to the swatch. The test follows
// that edit through the project's state, the CSS list and the script sent to the page.
TEST_F(ColourWidgets, LinkedWellEditsItsSwatch)
{
    QWidget window;
    auto *well = new colorPickerWell(&window);
    well->awakeFromNib();
    window.show();
    well->openPopover();
    colorPicker &picker = colorPicker::shared();
    // A linked well opens on the Global Swatches tab the first time.
    picker.selectGlobalSwatch(state.swatchThumb.at(1), false);
    EXPECT_EQ(well->globalSwatchID, QStringLiteral("12"));
    EXPECT_EQ(well->cssValue(), QStringLiteral("var(--swatch-var-12)"));
    // The link decides where this goes: the same call on an unlinked well would have no swatch to
    // change. Here swatch 12 turns from #0070E3 to #FF0000.
    picker.selectHSBColor(Colour::rgb(1, 0, 0));
    EXPECT_EQ(state.swatchThumb.at(1)->hexValue(), QStringLiteral("#FF0000"));
    ASSERT_FALSE(colours->activeSwatchCSSList().isEmpty());
    // The first CSS entry belongs to swatch 12 although the default swatch comes first in the
    // project, so the default swatch puts no variable ahead of it.
    EXPECT_EQ(colours->activeSwatchCSSList().first().var, QStringLiteral("--swatch-var-12:rgba(255,0,0,1.00);"));
    // Only the end of the script is compared, which leaves open what is sent ahead of the refresh
    // call.
    EXPECT_TRUE(scripts.last().endsWith(QStringLiteral("refreshZundAutoTextForSwatch(\"12\");")));
    well->closePopover();
}

// The action count is followed through five drops: 1 after the swatch, 2 after the plain colour,
// and still 2 after the two refused drags and the unknown swatch.
TEST_F(ColourWidgets, WellDrops)
{
    colorPickerWell well;
    well.awakeFromNib();
    int actions = 0;
    QObject::connect(&well, &colorPickerWell::action, [&] { ++actions; });
    auto *swatchText = new QMimeData;
    swatchText->setText(swatchDragText(QStringLiteral("12")));
    drop(&well, swatchText);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(well.globalSwatchID, QStringLiteral("12"));
    // The well takes over the swatch's colour as well as its id, with no picker open.
    EXPECT_EQ(convertNSColorToHexString(well.color()), QStringLiteral("#0070E3"));
    EXPECT_EQ(actions, 1);
    // A plain colour unlinks.
    auto *colour = new QMimeData;
    colour->setColorData(QColor(10, 20, 30));
    drop(&well, colour);
    // "notGlobalSwatch" is the id a well carries when it is linked to nothing. An empty id is not
    // the test for that.
    EXPECT_EQ(well.globalSwatchID, QStringLiteral("notGlobalSwatch"));
    EXPECT_EQ(actions, 2);
    // Text that is no swatch is refused, even beside a colour; a move-only swatch drag too.
    auto *other = new QMimeData;
    other->setText(QStringLiteral("hello"));
    other->setColorData(QColor(1, 2, 3));
    // The same kind of colour data was accepted a moment ago on its own. Beside text, the text
    // decides, and text that names no swatch gets the whole drag refused.
    drop(&well, other);
    EXPECT_FALSE(accepted);
    auto *moveOnly = new QMimeData;
    moveOnly->setText(swatchDragText(QStringLiteral("12")));
    // The same text was accepted as a copy at the start, so the offered action alone makes the
    // difference here.
    drop(&well, moveOnly, Qt::MoveAction);
    EXPECT_FALSE(accepted);
    // An unknown swatch is taken but changes nothing.
    auto *unknown = new QMimeData;
    unknown->setText(swatchDragText(QStringLiteral("99")));
    drop(&well, unknown);
    EXPECT_EQ(actions, 2);
    // The drops never took ownership of the MIME data, so the test frees it.
    delete swatchText;
    delete colour;
    delete other;
    delete moveOnly;
    delete unknown;
}

TEST_F(ColourWidgets, ElementColourBox)
{
    globalColorWellView box(colours.get());
    box.resize(180, 24);
    box.setWellColour(Colour::clear(), QString());
    EXPECT_EQ(box.labelText(), QStringLiteral("No Colour Set"));
    EXPECT_TRUE(box.clearBtn()->isHidden());
    // An unset box reports white as its active colour, not the clear colour it was given.
    EXPECT_EQ(convertNSColorToHexString(box.activeColour()), QStringLiteral("#FFFFFF"));
    box.setWellColour(hexToNSColor(QStringLiteral("#0070E3")), QStringLiteral("12"));
    // The label joins the decimal channels, the alpha to one decimal and the swatch's name:
    // #0070E3 is 0, 112 and 227.
    EXPECT_EQ(box.labelText(), QStringLiteral("0,112,227, 1.0 - Brand"));
    EXPECT_EQ(box.toolTip(), QStringLiteral("Brand"));
    // An alpha of 153 out of 255 is 60 %, so the label is drawn in white at 60 % on this blue.
    EXPECT_EQ(box.labelColour(), QColor(255, 255, 255, 153));
    box.clearBtn()->click();
    // Clearing goes out as a script through the host's executeJS, as does the swatch drop below,
    // which passes the swatch's id in a list.
    EXPECT_EQ(scripts.last(), QStringLiteral("CCS();"));
    auto *swatchText = new QMimeData;
    swatchText->setText(swatchDragText(QStringLiteral("12")));
    drop(&box, swatchText);
    EXPECT_EQ(scripts.last(), QStringLiteral("applyObjColor([12],GTO());"));
    // A colour from a move-only source is still taken; its hex makes a new swatch.
    auto *colour = new QMimeData;
    colour->setColorData(QColor(0x10, 0x20, 0x30));
    // Unlike the well, which refuses a swatch offered only for moving, the box accepts this
    // colour. The project then holds three swatches: the default one, swatch 12 and the new one
    // made from the colour.
    drop(&box, colour, Qt::MoveAction);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(state.swatchThumb.size(), 3);
    EXPECT_EQ(state.swatchThumb.last()->hexValue(), QStringLiteral("#102030"));
    delete swatchText;
    delete colour;
}

TEST_F(ColourWidgets, GradientEditorReportsEveryEdit)
{
    QWidget host;
    auto *control = new cssGradientControl(&host);
    control->resize(320, 120);
    QStringList css;
    QObject::connect(control, &cssGradientControl::gradientControlDidChange, [&](const QString &t) { css << t; });
    // The signal is connected before this load on purpose, so that a report sent while loading
    // would be caught.
    control->populateGradient(QStringLiteral("linear-gradient(45deg, #FF0000 0%, #0000FF 100%)"));
    EXPECT_TRUE(css.isEmpty()); // a load reports nothing
    EXPECT_FALSE(control->resetBtn()->isHidden());
    // A gradient needs at least two stops, so with two left the remove button is disabled, and it
    // comes back once a third has been added.
    EXPECT_FALSE(control->removeBtn()->isEnabled());
    control->addPoint();
    ASSERT_EQ(css.size(), 1);
    // The new stop is black and sits midway between its neighbours: between 0 % and 100 % that is
    // 50 %. It is written in its place by position, not at the end.
    EXPECT_EQ(css.last(), QStringLiteral("linear-gradient(45deg, #FF0000 0%, #000000 50%, #0000FF 100%)"));
    EXPECT_TRUE(control->removeBtn()->isEnabled());
    // Takes out the active stop, which is the one just added, so the text returns to what was
    // loaded and the first stop becomes active.
    control->removePoint();
    EXPECT_EQ(css.last(), QStringLiteral("linear-gradient(45deg, #FF0000 0%, #0000FF 100%)"));
    EXPECT_EQ(control->activeIndex(), 0);
    control->resetGradient();
    EXPECT_TRUE(control->resetBtn()->isHidden());
}

// The stop handles under the mouse: pressing makes a stop active, dragging it
// past another reorders the stops, a click on the active one opens the colour
// pop-over, and a swatch dropped on a handle colours that stop.
TEST_F(ColourWidgets, GradientHandlesAreDraggedClickedAndTakeDroppedSwatches)
{
    QWidget host;
    auto *control = new cssGradientControl(&host);
    control->resize(320, 120);
    host.resize(340, 140);
    host.show();
    QStringList css;
    QObject::connect(control, &cssGradientControl::gradientControlDidChange, [&](const QString &t) { css << t; });
    // The blue stop is at 50 %, not at the end, which leaves room on its right for the red handle
    // to be dragged past it.
    control->populateGradient(QStringLiteral("linear-gradient(90deg, #FF0000 0%, #0000FF 50%)"));
    ASSERT_EQ(control->handles().size(), 2);
    // These pointers stay good after the stops change places: a handle moves to another index in
    // handles() but remains the same object, which the indexOf check further down relies on.
    cssGradientPointHandle *red = control->handles().at(0);
    cssGradientPointHandle *blue = control->handles().at(1);
    QTest::mouseClick(blue, Qt::LeftButton, {}, blue->rect().center());
    EXPECT_EQ(control->activeIndex(), 1);
    // Choosing a stop is not an edit, so nothing may have been reported yet. This also means that
    // any text found after the drag came from the drag.
    ASSERT_TRUE(css.isEmpty());

    const QPoint start = red->rect().center();
    QTest::mousePress(red, Qt::LeftButton, {}, start);
    // The target is 20 pixels to the right of the blue handle's centre. That centre is in the
    // parent's coordinates, while mouse events for the red handle need its own, hence the mapping.
    const QPoint past = red->mapFromParent(blue->geometry().center() + QPoint(20, 0));
    // Built by hand so that the move carries the held left button, as a real drag does, along with
    // a matching global position.
    QMouseEvent move(QEvent::MouseMove, QPointF(past), red->mapToGlobal(QPointF(past)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(red, &move);
    QTest::mouseRelease(red, Qt::LeftButton, {}, past);
    ASSERT_FALSE(css.isEmpty());
    // 20 pixels are a little over 6 % of a control 320 pixels wide, which puts red somewhere in
    // the fifties. Only the first digit is compared, so the exact margins of the track do not
    // matter.
    EXPECT_TRUE(css.last().startsWith(QLatin1String("linear-gradient(90deg, #0000FF 50%, #FF0000 5")))
        << qPrintable(css.last());
    EXPECT_EQ(control->handles().indexOf(red), 1);
    EXPECT_EQ(control->activeIndex(), 1);
    EXPECT_FALSE(control->colorWell()->popover() && control->colorWell()->popover()->isVisible())
        << "a dragged handle opens nothing";

    // Red is still the active stop after the drag, so this press and release without movement is a
    // click on the active handle, the case that opens the pop-over.
    QTest::mouseClick(red, Qt::LeftButton, {}, red->rect().center());
    ASSERT_TRUE(control->colorWell()->popover());
    EXPECT_TRUE(control->colorWell()->popover()->isVisible());
    control->colorWell()->closePopover();

    auto *swatch = new QMimeData;
    swatch->setText(swatchDragText(QStringLiteral("12")));
    // Blue became the first stop when red passed it, so the drop has to make index 0 active again
    // as well as colour it.
    drop(blue, swatch);
    delete swatch;
    EXPECT_TRUE(accepted);
    EXPECT_EQ(control->activeIndex(), 0);
    // Either form of the result will do: the swatch's plain hex value or a reference to its
    // variable.
    EXPECT_TRUE(css.last().contains(QLatin1String("#0070E3 ")) || css.last().contains(QLatin1String("var(")))
        << qPrintable(css.last());
}

// The handler refreshes the panel with another colour while the panel is still reporting, as the
// picker would. The refresh must neither set off a second report nor move the sliders the user has
// just set.
TEST_F(ColourWidgets, HSBPanelReportsOnceAndKeepsItsSliders)
{
    HSBColorControls panel;
    int reports = 0;
    QObject::connect(&panel, &HSBColorControls::selectHSBColor, [&](const Colour &colour) {
        ++reports;
        panel.populateControls(Colour::rgb(0, 1, 0)); // the picker's refresh is skipped meanwhile
        EXPECT_NEAR(colour.hue(), 0.5, 1e-9);
    });
    // The sliders are hue, saturation, brightness and alpha, in that order. Hue runs in degrees,
    // so 180 of 360 is the 0.5 checked in the handler. Setting the values reports nothing by
    // itself; the one report comes from updateColorSlider().
    panel.slider(0)->setFloatValue(180);
    panel.slider(1)->setFloatValue(100);
    panel.slider(2)->setFloatValue(100);
    panel.slider(3)->setFloatValue(1);
    panel.updateColorSlider();
    EXPECT_EQ(reports, 1);
    // Pure green has a hue of 120, so a refresh that was let through would show here as 120
    // instead of 180.
    EXPECT_EQ(panel.slider(0)->floatValue(), 180);
    // Outside a report the refresh does take effect. The clear colour sets hue to 0 but leaves the
    // alpha slider at 1, so a colour chosen next starts out opaque.
    panel.populateControls(Colour::clear());
    EXPECT_EQ(panel.slider(0)->floatValue(), 0);
    EXPECT_EQ(panel.slider(3)->floatValue(), 1);
}

TEST_F(ColourWidgets, TheClearButtonStaysAtTheWellsRightEnd)
{
    // A well made before its layout gives it a width, as panels make them.
    QWidget pane;
    auto *layout = new QHBoxLayout(&pane);
    auto *well = new colorPickerWell;
    well->clearAction = QStringLiteral("clearColor");
    well->clearID = QStringLiteral("color");
    well->awakeFromNib();
    well->setColor(Colour::rgb(1, 0, 0));
    // The well was made without a parent; adding it to the layout gives it to the pane, which then
    // owns it.
    layout->addWidget(well);
    pane.resize(260, 40);
    pane.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&pane));
    // Shown directly, so the test does not depend on whatever normally brings the button up.
    well->clearBtn()->show();
    QString cleared;
    QObject::connect(well, &colorPickerWell::clearActionTriggered,
                     [&](colorPickerWell *, const QString &, const QString &id) { cleared = id; });
    // The narrower width comes second, so a button that kept its first position would end up
    // outside the well.
    for (int width : {260, 140}) {
        pane.resize(width, 40);
        QApplication::processEvents();
        const QRect button = well->clearBtn()->geometry();
        // QRect::right() is the left edge plus the width minus 1. A button 15 pixels wide that
        // starts 20 pixels before the well's end therefore has its right edge at width - 20 + 14;
        // in a well 100 pixels wide it covers 80 to 94.
        EXPECT_EQ(button.right(), well->width() - 20 + 14) << width;
        // Centres the 15 pixel high button: in a well 24 pixels high it starts at (24 - 15) / 2 =
        // 4.
        EXPECT_EQ(button.top(), (well->height() - 15) / 2) << width;
        // What lies under the pointer at the well's right end is the button.
        QWidget *hit = well->childAt(QPoint(well->width() - 13, well->height() / 2));
        // The point tested, 13 pixels before the right end, lies within the button's span from
        // width - 20 to width - 6. Asking the well which child is there also shows that nothing
        // covers the button.
        ASSERT_EQ(hit, well->clearBtn()) << width;
        // Emptied in each round, so the click at the second width cannot pass on the id left by
        // the first.
        cleared.clear();
        QTest::mouseClick(hit, Qt::LeftButton);
        EXPECT_EQ(cleared, QStringLiteral("color")) << width;
    }
}

TEST_F(ColourWidgets, TheClearButtonShowsOnDarkAndLightColours)
{
    colorPickerWell well;
    well.clearAction = QStringLiteral("clearColor");
    well.clearID = QStringLiteral("color");
    well.awakeFromNib();
    well.resize(120, 24);
    well.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&well));
    well.clearBtn()->show();
    // The lightest and darkest pixels of the button's glyph as drawn on the well.
    auto extremes = [&](const Colour &colour) {
        well.setColor(colour);
        // Grabbing the well, not the button, includes the colour behind the glyph, so the picture
        // shows the contrast a user would see.
        const QImage shot = well.grab(well.clearBtn()->geometry()).toImage();
        // Each extreme starts at the opposite end of the range, so the first pixel replaces both.
        int lightest = 0, darkest = 255;
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const int grey = qGray(shot.pixel(x, y));
                lightest = std::max(lightest, grey);
                darkest = std::min(darkest, grey);
            }
        return std::pair{lightest, darkest};
    };
    // White at 60 % on black, black at 50 % on white.
    const auto [onBlackLightest, onBlackDarkest] = extremes(Colour::rgb(0.05, 0.05, 0.05));
    // The background is 0.05 of 255, about 13, hence the limit of 20. White at 60 % over it gives
    // about 153 + 5 = 158, and 140 leaves room for the softened edges of a thin glyph.
    EXPECT_LE(onBlackDarkest, 20);
    EXPECT_GE(onBlackLightest, 140);
    const auto [onWhiteLightest, onWhiteDarkest] = extremes(Colour::rgb(1, 1, 1));
    EXPECT_EQ(onWhiteLightest, 255);
    // Black at 50 % over white gives about 128. The two limits, 115 and 135, allow for rounding
    // and smoothing but would catch a glyph that is nearly invisible or fully black.
    EXPECT_LE(onWhiteDarkest, 135);
    EXPECT_GE(onWhiteDarkest, 115);
}

TEST_F(ColourWidgets, HSBSlidersShowTheirValues)
{
    HSBColorControls panel;
    panel.resize(240, 280);
    panel.show();
    // Finds a field by its object name. A missing field gives "(none)", so the comparison fails
    // with readable text instead of a null pointer being followed.
    auto label = [&](const char *name) {
        QLineEdit *field = panel.findChild<QLineEdit *>(QLatin1String(name));
        return field ? field->text() : QStringLiteral("(none)");
    };
    // Blue is the largest channel and red the smallest, so the hue is 60 * (4 + (0 - 0.5) / 1) =
    // 210. Saturation and brightness are both full, and the alpha is shown with two decimals.
    panel.populateControls(Colour::rgb(0, 0.5, 1, 0.5));
    EXPECT_EQ(label("hueOutputLabel"), QStringLiteral("210"));
    EXPECT_EQ(label("saturationOutputLabel"), QStringLiteral("100"));
    EXPECT_EQ(label("brightnessOutputLabel"), QStringLiteral("100"));
    EXPECT_EQ(label("alphaOutputLabel"), QStringLiteral("0.50"));
    // A click halfway along the brightness track: the label follows the knob.
    colorSlider *brightness = panel.slider(2);
    QTest::mouseClick(brightness, Qt::LeftButton, {}, QPoint(brightness->width() / 2, brightness->height() / 2));
    EXPECT_EQ(label("brightnessOutputLabel"), QStringLiteral("50"));
}

} // namespace

namespace {

TEST_F(ColourWidgets, SwatchTilesDragTheirSwatchText)
{
    colorPicker &picker = colorPicker::shared();
    globalSwatchPicker *grid = picker.globalSwatchPickerVC();
    // The shared picker may still be filtered to a set chosen by an earlier test, so the full list
    // is asked for first. It then has two tiles: the default swatch and swatch 12.
    grid->filterColourPalette(QStringLiteral("color-set-all"));
    ASSERT_EQ(grid->swatchGrid()->model()->rowCount(), 2);
    appAssetCollectionView *tiles = grid->swatchGrid();
    // mimeData() returns a new object that belongs to the caller, hence the unique_ptr.
    std::unique_ptr<QMimeData> mime(tiles->model()->mimeData({tiles->model()->index(1, 0)}));
    ASSERT_TRUE(mime);
    EXPECT_EQ(mime->text(), swatchDragText(QStringLiteral("12")));
    // The no-colour tile does not drag.
    EXPECT_FALSE(tiles->model()->mimeData({tiles->model()->index(0, 0)}));
    // Dropped on a well, the tile links it.
    colorPickerWell well;
    well.awakeFromNib();
    // Uses the very data the tile produced, not text written for the test, so the grid's drag
    // format and what the well accepts are checked against each other.
    drop(&well, mime.get());
    EXPECT_EQ(well.globalSwatchID, QStringLiteral("12"));
}

} // namespace

#include "site/sitesettingshooks.h"

namespace {

// Keeps a theme's palette in memory as a list of swatch dictionaries. A write replaces the whole
// list, so after an edit in the picker the tests read the outcome straight from palette.
class FakeTheme : public SiteSettingsHooks
{
public:
    QVariantList palette;
    QVariantList themeColourPalette() const override { return palette; }
    void setThemeColourPalette(const QVariantList &p) override { palette = p; }
};

TEST_F(ColourWidgets, ThemePaletteWellsEditTheThemeNotTheProject)
{
    auto theme = std::make_shared<FakeTheme>();
    swatchObjectPtr accent = swatchObject::create();
    accent->setSwatchID(QStringLiteral("3"));
    accent->setRgbaValue(QStringLiteral("rgba(1,1,1,1.00)"));
    swatchObjectPtr second = swatchObject::create();
    second->setSwatchID(QStringLiteral("4"));
    second->setRgbaValue(QStringLiteral("rgba(2,2,2,1.00)"));
    // The picker gets dictionaries here, not swatch objects, in the order default, 3, 4. The index
    // checks below count from this order.
    theme->palette = {makeDefaultSwatch()->dictionaryRepresentation(), accent->dictionaryRepresentation(),
                      second->dictionaryRepresentation()};
    // The hook is installed globally, not for this test alone, so it has to be taken out again at
    // the end or later tests would see this theme.
    NeighbourHook<SiteSettingsHooks>::install(theme);
    QWidget window;
    colorPicker &picker = colorPicker::shared();
    globalSwatchPicker *tab = picker.globalSwatchPickerVC();
    // A project palette chosen in a project well's tab...
    auto *projectWell = new colorPickerWell(&window);
    projectWell->awakeFromNib();
    window.show();
    projectWell->openPopover();
    tab->filterColourPalette(QStringLiteral("color-set-4"));
    EXPECT_FALSE(tab->paletteSelectBtn()->isHidden());
    EXPECT_TRUE(tab->infoAlert()->isHidden());
    projectWell->closePopover();
    // ...does not filter a theme well's palette: it shows whole, without the
    // project's palettes, under a notice; a reordered tile stays in the theme.
    auto *well = new colorPickerWell(&window);
    well->themePaletteMode = true;
    well->awakeFromNib();
    well->openPopover();
    EXPECT_EQ(tab->shownSwatches().size(), 3);
    EXPECT_TRUE(tab->paletteSelectBtn()->isHidden());
    EXPECT_FALSE(tab->infoAlert()->isHidden());
    // Moves the last tile, swatch 4, ahead of swatch 3, turning the order -1, 3, 4 into -1, 4, 3.
    tab->moveSwatchToNewIndex(2, 1);
    QStringList order;
    for (const QVariant &entry : std::as_const(theme->palette))
        order << entry.toMap().value(QStringLiteral("swatchID")).toString();
    EXPECT_EQ(order, QStringList({QStringLiteral("-1"), QStringLiteral("4"), QStringLiteral("3")}));
    // Puts the order back, so that index 1 is swatch 3 again for the colour edit below.
    tab->moveSwatchToNewIndex(1, 2);
    // The theme stores plain dictionaries, so a swatch object is rebuilt from the entry. The edit
    // that follows must find its way back to the theme by the swatch's id and not through this
    // object.
    picker.selectGlobalSwatch(swatchObject::initWithDictionary(theme->palette.at(1).toMap()), false);
    picker.selectHSBColor(Colour::rgb(0, 1, 0));
    EXPECT_EQ(theme->palette.at(1).toMap().value(QStringLiteral("hexValue")).toString(), QStringLiteral("#00FF00"));
    EXPECT_EQ(state.swatchThumb.at(1)->hexValue(), QStringLiteral("#0070E3")); // the project is untouched
    well->closePopover();
    // A project well again: its palettes come back.
    projectWell->openPopover();
    EXPECT_FALSE(tab->paletteSelectBtn()->isHidden());
    EXPECT_TRUE(tab->infoAlert()->isHidden());
    projectWell->closePopover();
    // Resets the filter of the shared tab, which would otherwise still be on "color-set-4" for
    // whichever test runs next.
    tab->filterColourPalette(QStringLiteral("color-set-all"));
    NeighbourHook<SiteSettingsHooks>::install(nullptr);
}

// Drives the name field and the lock button with real clicks and keys while a theme well owns the
// picker, and checks that the edits reach the theme's palette and leave the project alone.
TEST_F(ColourWidgets, ThemeWellRenameAndLockReachTheTheme)
{
    auto theme = std::make_shared<FakeTheme>();
    swatchObjectPtr accent = swatchObject::create();
    accent->setSwatchID(QStringLiteral("3"));
    accent->setRgbaValue(QStringLiteral("rgba(1,1,1,1.00)"));
    theme->palette = {makeDefaultSwatch()->dictionaryRepresentation(), accent->dictionaryRepresentation()};
    NeighbourHook<SiteSettingsHooks>::install(theme);
    QWidget window;
    colorPicker &picker = colorPicker::shared();
    globalSwatchPicker *tab = picker.globalSwatchPickerVC();
    auto *well = new colorPickerWell(&window);
    well->themePaletteMode = true;
    well->awakeFromNib();
    window.show();
    well->openPopover();
    appAssetCollectionView *tiles = tab->swatchGrid();
    ASSERT_EQ(tiles->model()->rowCount(), 2);
    // Tile 1 is swatch 3; tile 0 is the default swatch. The name field can be used only once a
    // swatch has been chosen, as the next check confirms.
    QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->visualRect(tiles->model()->index(1, 0)).center());
    ASSERT_TRUE(tab->colorNameLabel()->isEnabled());
    tab->colorNameLabel()->setFocus();
    // With the whole text selected, typing replaces the old name instead of adding to it.
    tab->colorNameLabel()->selectAll();
    QTest::keyClicks(tab->colorNameLabel(), QStringLiteral("Accent"));
    // No Return is pressed and the focus stays in the field, so the name must be stored while it
    // is being typed.
    EXPECT_EQ(theme->palette.at(1).toMap().value(QStringLiteral("swatchName")).toString(), QStringLiteral("Accent"));
    QTest::mouseClick(tab->lockNameBtn(), Qt::LeftButton);
    EXPECT_EQ(theme->palette.at(1).toMap().value(QStringLiteral("nameLocked")).toInt(), 1);
    // The lock writes the swatch again, and the name typed just before must survive that second
    // write.
    EXPECT_EQ(theme->palette.at(1).toMap().value(QStringLiteral("swatchName")).toString(), QStringLiteral("Accent"));
    EXPECT_EQ(unsaved, 0); // the project is not marked
    EXPECT_EQ(state.swatchThumb.at(1)->swatchName(), QStringLiteral("Brand"));
    well->closePopover();
    NeighbourHook<SiteSettingsHooks>::install(nullptr);
}

} // namespace

#include "colours/coloursets.h"
#include "support/comboinput.h"

namespace {

// The base colour overlay fades out; true once it is hidden again.
bool overlayCloses(globalSwatchPicker *tab)
{
    QDeadlineTimer deadline(5000);
    // The fade advances only while the event loop runs, so the wait has to process events. After
    // five seconds it gives up and the caller's check fails.
    while (!tab->addColorOverlayView()->isHidden() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return tab->addColorOverlayView()->isHidden();
}

TEST_F(ColourWidgets, GlobalSwatchTab)
{
    swatchObjectPtr thirty = swatchObject::create();
    thirty->setSwatchID(QStringLiteral("30"));
    thirty->setRgbaValue(QStringLiteral("rgba(30,30,30,1.00)"));
    thirty->setColorSetID(QStringLiteral(" color-set-4"));
    // Set membership is a list of ids separated by spaces. "color-set-4" is also the beginning of
    // "color-set-41", so a plain search for the text would mix the two sets up.
    state.swatchThumb.at(1)->setColorSetID(QStringLiteral(" color-set-4 color-set-41"));
    state.swatchThumb << thirty;
    archive::Value four = colourSetEntry(QStringLiteral("color-set-4"), QStringLiteral("Brand"));
    archive::Value order = archive::Value::array();
    // The set's own order is 30, 12, the reverse of the order in the project, so the check further
    // down can tell which of the two is used.
    order.append(archive::Value::string(QStringLiteral("30")));
    order.append(archive::Value::string(QStringLiteral("12")));
    four.insert(QStringLiteral("id-array"), order);
    // The default array holds one entry, which puts the set added next at index 1, where the
    // checks below look for it.
    state.swatchColorSetArray = defaultColourSetArray();
    state.swatchColorSetArray.append(four);

    QWidget window;
    auto *well = new colorPickerWell(&window);
    well->awakeFromNib();
    window.show();
    int actions = 0;
    QObject::connect(well, &colorPickerWell::action, [&] { ++actions; });
    well->openPopover();
    globalSwatchPicker *tab = colorPicker::shared().globalSwatchPickerVC();

    // "All" with an unlinked well: the no-colour tile, "No Selection", no delete.
    tab->filterColourPalette(QStringLiteral("color-set-all"));
    tab->setSelectedItem(QStringLiteral("notGlobalSwatch"));
    EXPECT_EQ(tab->colorNameLabel()->text(), QStringLiteral("No Selection"));
    EXPECT_FALSE(tab->removeBtn()->isEnabled());
    EXPECT_TRUE(tab->lockNameBtn()->isHidden());

    // A set shows its members (whole ids) in its own order.
    tab->filterColourPalette(QStringLiteral("color-set-4"));
    ASSERT_EQ(tab->shownSwatches().size(), 2);
    EXPECT_EQ(tab->shownSwatches().at(0)->swatchID(), QStringLiteral("30"));
    EXPECT_EQ(tab->shownSwatches().at(1)->swatchID(), QStringLiteral("12"));
    tab->filterColourPalette(QStringLiteral("color-set-41"));
    EXPECT_EQ(tab->shownSwatches().size(), 1);

    // A base colour joins the active set and links the well.
    tab->filterColourPalette(QStringLiteral("color-set-4"));
    // Put up by hand, because adding a base colour is expected to close the overlay and that can
    // only be seen if it was open.
    tab->addColorOverlayView()->show();
    tab->processAddingNewGlobalSwatch(hexToNSColor(QStringLiteral("#6a3ed9")), QStringLiteral("Purple"));
    const swatchObjectPtr purple = state.swatchThumb.last();
    EXPECT_EQ(purple->swatchName(), QStringLiteral("Purple"));
    EXPECT_EQ(purple->colorSetID(), QStringLiteral("color-set-4"));
    EXPECT_EQ(well->globalSwatchID, purple->swatchID());
    EXPECT_TRUE(overlayCloses(tab));

    // Locking plays its sound only when locking.
    tab->setSelectedItem(purple->swatchID());
    tab->toggleLockSwatchName();
    // Two calls lock the name and unlock it again, so a single entry in sounds shows that the
    // second call was silent.
    tab->toggleLockSwatchName();
    EXPECT_EQ(sounds, QStringList{QStringLiteral("Frog")});

    // A tile dragged over another moves there at once; the drop stores the
    // set's own order, and leaving the grid would have put it back.
    tab->filterColourPalette(QStringLiteral("color-set-4"));
    tab->swatchGrid()->selectRows({2});
    // No real drag takes place, so the signal that starts one is sent by hand. It tells the tab
    // that row 2, the new purple swatch, is the one being moved.
    Q_EMIT tab->swatchGrid()->dragStarted({2});
    QMimeData tileDrag;
    tileDrag.setText(swatchDragText(purple->swatchID()));
    EXPECT_EQ(tab->validateDrop(&tileDrag, 0), Qt::MoveAction);
    EXPECT_EQ(tab->shownSwatches().first(), purple);
    // Hovering rearranges only the tiles. The stored order is still 30, 12, without purple, until
    // the drop is accepted.
    EXPECT_EQ(colourSetIDArray(state.swatchColorSetArray.at(1)), (QStringList{"30", "12"}));
    // Writes the order shown at this moment as the set's own, which is also when purple enters
    // that list: purple, 30, 12.
    EXPECT_TRUE(tab->acceptDrop(&tileDrag));
    QStringList stored;
    for (const archive::Value &id : state.swatchColorSetArray.at(1).value(QStringLiteral("id-array")).items())
        stored << id.toString();
    EXPECT_EQ(stored, (QStringList{purple->swatchID(), QStringLiteral("30"), QStringLiteral("12")}));

    // Deleting the linked swatch clears and unlinks the well, one action.
    tab->setSelectedItem(purple->swatchID());
    // The well already sent actions when it was linked, so the count starts again here to single
    // out the deletion.
    actions = 0;
    tab->removeGlobalSwatch();
    EXPECT_EQ(well->globalSwatchID, QStringLiteral("notGlobalSwatch"));
    EXPECT_TRUE(well->color().isClearColour());
    EXPECT_EQ(actions, 1);
    // The default swatch, swatch 12 and swatch 30 remain.
    EXPECT_EQ(state.swatchThumb.size(), 3);
    well->closePopover();
}

} // namespace

// The palettes tab's "Import as Global Swatches" adds the shown list at the
// end of the project's swatches, named after its colours, each with an id of
// its own; importing again adds them again.
TEST_F(ColourWidgets, PaletteTabImportsTheShownListAsGlobalSwatches)
{
    // Puts the shipped lists into the support folder before the picker opens, so that the tab has
    // a list to show.
    installShippedColourLists(supportFolderPath() + QStringLiteral("/Colors"));
    QWidget window;
    auto *well = new colorPickerWell(&window);
    well->awakeFromNib();
    window.show();
    well->openPopover();
    colorPicker &picker = colorPicker::shared();
    picker.setTab(PickerTab::SystemPalettes);
    systemColorPalettes *palettes = picker.systemColorPalettesVC();
    const ColourPalette list = palettes->shownList();
    ASSERT_FALSE(list.entries.isEmpty());
    QPushButton *import = nullptr;
    // The button is looked up by its visible text, so a change to that wording must be made here
    // too.
    for (QPushButton *button : palettes->findChildren<QPushButton *>())
        if (button->text() == QLatin1String("Import as Global Swatches"))
            import = button;
    ASSERT_TRUE(import && import->isVisibleTo(&picker));
    const qsizetype before = state.swatchThumb.size();
    QTest::mouseClick(import, Qt::LeftButton);
    ASSERT_EQ(state.swatchThumb.size(), before + list.entries.size());
    // Checks the names in order as well as in number: entry i of the list must be at before + i,
    // after the swatches that were already there.
    for (qsizetype i = 0; i < list.entries.size(); ++i)
        EXPECT_EQ(state.swatchThumb.at(before + i)->swatchName(), list.entries.at(i).name);
    QTest::mouseClick(import, Qt::LeftButton);
    // Nothing is merged the second time. With 2 swatches at first and a list of 10, the count goes
    // to 12 and then to 22.
    ASSERT_EQ(state.swatchThumb.size(), before + 2 * list.entries.size());
    QSet<QString> ids;
    for (const swatchObjectPtr &swatch : std::as_const(state.swatchThumb))
        ids.insert(swatch->swatchID());
    // A set keeps a repeated id only once, so equal sizes mean that no two swatches share an id,
    // including the two copies of the same colour.
    EXPECT_EQ(ids.size(), state.swatchThumb.size()) << "every imported swatch has an id of its own";
    well->closePopover();
}

#include "colours/colourmanagermodel.h"
#include "colours/ui/colormanager.h"

namespace {

// The stored order of the set at the given row. Row 0 is the entry that defaultColourSetArray()
// supplies, so sets added by a test start at row 1.
QStringList setOrder(const ProjectState &state, int row)
{
    return colourSetIDArray(state.swatchColorSetArray.at(row));
}

// A project well in `window` with its picker open on the Global Swatches
// tab, showing `setID`.
globalSwatchPicker *openSwatchTab(QWidget &window, const QString &setID)
{
    // The window owns the well, while the tab returned belongs to the shared picker. Callers reach
    // the well again through the picker's colorWell().
    auto *well = new colorPickerWell(&window);
    well->awakeFromNib();
    window.show();
    well->openPopover();
    globalSwatchPicker *tab = colorPicker::shared().globalSwatchPickerVC();
    tab->filterColourPalette(setID);
    return tab;
}

// Item views receive the mouse on their viewport, and visualRect() is given in the viewport's
// coordinates, so the click has to be sent there and not to the view itself.
void clickSwatchTile(globalSwatchPicker *tab, int row)
{
    appAssetCollectionView *tiles = tab->swatchGrid();
    QTest::mouseClick(tiles->viewport(), Qt::LeftButton, {}, tiles->visualRect(tiles->model()->index(row, 0)).center());
}

// A swatch deleted with the tab's Delete button leaves the own order of every
// set that listed it, so a later swatch that draws the freed id does not
// take its place; the colour manager's delete does the same.
TEST_F(ColourWidgets, ADeletedSwatchLeavesEverySetsOrder)
{
    for (const char *id : {"30", "31"}) {
        swatchObjectPtr swatch = swatchObject::create();
        swatch->setSwatchID(QLatin1String(id));
        swatch->setRgbaValue(QStringLiteral("rgba(30,30,30,1.00)"));
        swatch->setColorSetID(QStringLiteral(" color-set-4 color-set-5"));
        state.swatchThumb << swatch;
    }
    state.swatchThumb.at(1)->setColorSetID(QStringLiteral(" color-set-4"));
    state.swatchColorSetArray = defaultColourSetArray();
    for (const char *set : {"color-set-4", "color-set-5"}) {
        archive::Value entry = colourSetEntry(QLatin1String(set), QStringLiteral("Brand"));
        // Both sets list 31, 30, 12, although swatch 12 is a member of the first only. Its id must
        // stay in the second set's order, which shows that a deletion removes the deleted id and
        // nothing else.
        entry = withColourSetIDArray(entry, {QStringLiteral("31"), QStringLiteral("30"), QStringLiteral("12")});
        state.swatchColorSetArray.append(entry);
    }
    QWidget window;
    globalSwatchPicker *tab = openSwatchTab(window, QStringLiteral("color-set-4"));
    ASSERT_EQ(tab->shownSwatches().at(1)->swatchID(), QStringLiteral("30"));
    // In the order 31, 30, 12 tile 1 is swatch 30. Taking the middle one also shows that the rest
    // keep their sequence.
    clickSwatchTile(tab, 1);
    ASSERT_TRUE(tab->removeBtn()->isEnabled());
    QTest::mouseClick(tab->removeBtn(), Qt::LeftButton);
    EXPECT_EQ(setOrder(state, 1), (QStringList{"31", "12"}));
    EXPECT_EQ(setOrder(state, 2), (QStringList{"31", "12"})) << "a set that was not shown is tidied too";
    colorPicker::shared().colorWell()->closePopover();
    tab->filterColourPalette(QStringLiteral("color-set-all"));

    ColourManagerModel model(*colours);
    // Removes the delay before a selection takes effect, so the test need not wait for a timer.
    model.selectionDelayMs = 0;
    colorManager manager(model);
    model.reloadActiveColourSet();
    // The grid position is looked up by id, because the manager's grid need not follow the order
    // the sets store.
    model.deleteColourAtIndex(model.gridIndexOf(QStringLiteral("31")));
    EXPECT_EQ(setOrder(state, 1), QStringList{"12"});
    EXPECT_EQ(setOrder(state, 2), QStringList{"12"});
}

// A lock or a new name given in the picker shows at once in the colour
// manager's edit pane for that swatch.
TEST_F(ColourWidgets, ALockOrNameFromThePickerShowsInTheColourManager)
{
    ColourManagerModel model(*colours);
    model.selectionDelayMs = 0;
    colorManager manager(model);
    manager.resize(900, 600);
    manager.show();
    model.reloadActiveColourSet();
    // The manager shows swatch 12 before the picker opens, so its edit pane has to be updated
    // while open and cannot simply load the new values later.
    model.setSelectedGridItem(model.gridIndexOf(QStringLiteral("12")));
    ASSERT_FALSE(manager.lockNameBtn()->isChecked());
    ASSERT_TRUE(manager.nameField()->isEnabled());

    QWidget window;
    globalSwatchPicker *tab = openSwatchTab(window, QStringLiteral("color-set-all"));
    clickSwatchTile(tab, 1);
    ASSERT_TRUE(tab->colorNameLabel()->isEnabled());
    tab->colorNameLabel()->setFocus();
    tab->colorNameLabel()->selectAll();
    QTest::keyClicks(tab->colorNameLabel(), QStringLiteral("Ocean"));
    EXPECT_EQ(manager.nameField()->text(), QStringLiteral("Ocean"));
    QTest::mouseClick(tab->lockNameBtn(), Qt::LeftButton);
    EXPECT_TRUE(manager.lockNameBtn()->isChecked());
    EXPECT_FALSE(manager.nameField()->isEnabled());
    // The refresh must leave the same swatch selected, or the pane would now be showing another
    // one.
    EXPECT_EQ(model.selection(), QList<int>{model.gridIndexOf(QStringLiteral("12"))});
    colorPicker::shared().colorWell()->closePopover();
}

// The tab used with the mouse and keys only: the set drop-down filters the
// tiles, Add shows the base colours, the overlay's close button puts them
// away with nothing added, and a base colour tile adds a swatch to the set
// shown, links the well and closes the overlay.
TEST_F(ColourWidgets, TheSwatchTabsAddOverlayCloseAndSetMenuAnswerClicks)
{
    state.swatchThumb.at(1)->setColorSetID(QStringLiteral(" color-set-4"));
    state.swatchColorSetArray = defaultColourSetArray();
    state.swatchColorSetArray.append(colourSetEntry(QStringLiteral("color-set-4"), QStringLiteral("Brand")));
    QWidget window;
    auto *well = new colorPickerWell(&window);
    well->awakeFromNib();
    window.show();
    well->openPopover();
    QToolButton *swatchesTab = nullptr;
    for (QToolButton *button : colorPicker::shared().findChildren<QToolButton *>())
        if (button->text() == QStringLiteral("Global Swatches"))
            swatchesTab = button;
    ASSERT_NE(swatchesTab, nullptr);
    QTest::mouseClick(swatchesTab, Qt::LeftButton);
    globalSwatchPicker *tab = colorPicker::shared().globalSwatchPickerVC();
    ASSERT_TRUE(tab->isVisible());
    QComboBox *sets = tab->paletteSelectBtn();
    // findData() gives -1 when the set is not offered, so the check below stops the test before
    // the keys are sent to a row that does not exist.
    const int brand = sets->findData(QStringLiteral("color-set-4"));
    ASSERT_GE(brand, 0);
    ASSERT_TRUE(test::keyComboTo(sets, brand));
    EXPECT_EQ(tab->activeSetID(), QStringLiteral("color-set-4"));
    // Only swatch 12 is tagged with this set, so the default swatch's tile is gone as well.
    ASSERT_EQ(tab->shownSwatches().size(), 1);
    EXPECT_EQ(tab->shownSwatches().first()->swatchID(), QStringLiteral("12"));

    const qsizetype before = state.swatchThumb.size();
    QTest::mouseClick(tab->addBtn(), Qt::LeftButton);
    ASSERT_TRUE(tab->addColorOverlayView()->isVisible());
    ASSERT_TRUE(tab->closeAddColourBtn()->isVisible());
    QTest::mouseClick(tab->closeAddColourBtn(), Qt::LeftButton);
    EXPECT_TRUE(overlayCloses(tab));
    EXPECT_EQ(state.swatchThumb.size(), before) << "closing adds nothing";
    EXPECT_EQ(well->globalSwatchID, QStringLiteral("notGlobalSwatch"));

    // Add again while the close still fades: the overlay stays up.
    QTest::mouseClick(tab->addBtn(), Qt::LeftButton);
    QTest::mouseClick(tab->closeAddColourBtn(), Qt::LeftButton);
    // Follows the close with no events processed in between, so the fade started by the close
    // button has not had time to finish. Opening again has to cancel it and not just show the
    // view.
    QTest::mouseClick(tab->addBtn(), Qt::LeftButton);
    auto *green = tab->addColorOverlayView()->findChild<QToolButton *>(QStringLiteral("green"));
    ASSERT_NE(green, nullptr);
    // Gives a fade that was not cancelled the chance to act before the checks, which would
    // otherwise pass too early.
    QCoreApplication::processEvents();
    EXPECT_TRUE(tab->addColorOverlayView()->isVisible());
    // Visible is not enough: a cancelled fade could leave the overlay up but half transparent, so
    // the full opacity is checked too.
    EXPECT_DOUBLE_EQ(ViewAnimations::viewOpacity(tab->addColorOverlayView()), 1.0);
    for (const QAbstractAnimation *fade : tab->addColorOverlayView()->findChildren<QAbstractAnimation *>())
        EXPECT_NE(fade->state(), QAbstractAnimation::Running) << "a fade left running would hide the overlay";

    // One click has to do four things: add the swatch, put it in the set shown, link the well to
    // it and close the overlay. The checks below take these in turn.
    QTest::mouseClick(green, Qt::LeftButton);
    ASSERT_EQ(state.swatchThumb.size(), before + 1);
    const swatchObjectPtr added = state.swatchThumb.last();
    EXPECT_EQ(added->swatchName(), QStringLiteral("Green"));
    EXPECT_EQ(added->hexValue().toLower(), QStringLiteral("#66b73f"));
    EXPECT_EQ(added->colorSetID(), QStringLiteral("color-set-4"));
    EXPECT_EQ(well->globalSwatchID, added->swatchID());
    // Swatch 12 and the new one, which comes last because it was added last and the set has no
    // order of its own stored.
    ASSERT_EQ(tab->shownSwatches().size(), 2);
    EXPECT_EQ(tab->shownSwatches().last(), added);
    EXPECT_EQ(tab->colorNameLabel()->text(), QStringLiteral("Green"));
    EXPECT_TRUE(overlayCloses(tab));
    well->closePopover();
}

} // namespace
