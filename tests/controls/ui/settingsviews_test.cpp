// The settings segmented control, card and modal background as widgets.
#include "controls/ui/settingsviews.h"
#include "controls/controltheme.h"

#include <gtest/gtest.h>

#include <QToolButton>

namespace zunds {
namespace {

// Checks the segment list, selection by value and the layout, ending with the empty list.
TEST(SettingsSegControl, BuildsOnceSelectsByValueAndSplitsTheWidth)
{
    settingsSegControl control;
    const QList<SettingsSegment> segments = {
        {"no-such-image", false, "left"}, {"no.such.symbol", true, "center"}, {"x", false, ""}};
    control.setSegmentData(segments);
    ASSERT_EQ(control.segmentCount(), 3);
    EXPECT_EQ(control.rebuildCount(), 1);
    // The rebuild count tells an update from a skipped one. It must stay at 1, since the content
    // is equal to what is already shown.
    control.setSegmentData(segments);
    EXPECT_EQ(control.rebuildCount(), 1) << "the same list again rebuilds nothing";
    EXPECT_EQ(control.segment(0)->toolTip(), "left");
    EXPECT_EQ(control.segment(2)->toolTip(), "");
    EXPECT_TRUE(control.segment(1)->icon().isNull()) << "an unknown symbol gives no image";
    EXPECT_EQ(control.segment(1)->accessibleDescription(), "no.such.symbol");

    control.setSelectItem("center");
    EXPECT_EQ(control.selectedSegment(), 1);
    // A value that no segment has leaves the earlier selection in place; it does not clear it.
    control.setSelectItem("nothing");
    EXPECT_EQ(control.selectedSegment(), 1);

    control.show();
    // Both widths must give 99 for each segment. That is 297 in all, so the odd pixel of 301 is
    // left over and no segment becomes wider than its neighbours.
    for (int width : {301, 300}) {
        control.resize(width, 24);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(control.segment(i)->width(), 99) << width;
    }
    // An empty list removes the segments. The select and resize calls that follow have to cope
    // with a count of zero.
    control.setSegmentData({});
    EXPECT_EQ(control.segmentCount(), 0);
    control.setSelectItem("left"); // nothing to select, nothing happens
    control.resize(200, 24);
}

// The border depends on the last change as well as on the flags, so the order of the calls in this
// test matters.
TEST(SettingsCollectionViewCard, ThemeHighlightAndSelection)
{
    ControlTheme::instance().setAppDarkMode(false);
    settingsCollectionViewCard card;
    EXPECT_EQ(card.currentStyle().borderWidth, 0.5);
    card.setSelected(true);
    EXPECT_EQ(card.currentStyle().border, card.palette().color(QPalette::Highlight));
    EXPECT_EQ(card.currentStyle().borderWidth, 2.0);
    // A highlight change puts the theme border back over the selection.
    card.setHighlight(true);
    // The card still counts as selected although its border no longer shows it, so currentStyle
    // can't be used to tell the selection.
    EXPECT_TRUE(card.selected());
    EXPECT_EQ(card.currentStyle().border, QColor::fromRgbF(0, 0, 0, 0.2f));
    EXPECT_EQ(card.currentStyle().borderWidth, 1.0);
    // Only the shared theme changes here. The card's style must follow without a call on the card
    // itself.
    ControlTheme::instance().setAppDarkMode(true);
    EXPECT_EQ(card.currentStyle().background, QColor::fromRgbF(1, 1, 1, 0.05f));
    EXPECT_EQ(card.currentStyle().border, QColor::fromRgbF(1, 1, 1, 0.18f));
    // Deselecting leaves a fully transparent border, even with the highlight still on.
    card.setSelected(false);
    EXPECT_EQ(card.currentStyle().border.alpha(), 0);
    ControlTheme::instance().setAppDarkMode(false);
}

TEST(SettingsModalBG, FillsWithTheThemeColour)
{
    for (bool dark : {false, true}) {
        ControlTheme::instance().setAppDarkMode(dark);
        settingsModalBG view;
        view.resize(20, 20);
        const QImage image = view.grab().toImage();
        // The centre pixel keeps clear of the edges, and rgb() leaves alpha out of the comparison.
        EXPECT_EQ(image.pixelColor(10, 10).rgb(), settingsModalBackground(dark).rgb()) << dark;
    }
    ControlTheme::instance().setAppDarkMode(false);
}

} // namespace
} // namespace zunds
