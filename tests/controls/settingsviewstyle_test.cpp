// Segment widths, segment lookup and the card and modal colours.
#include "controls/settingsviewstyle.h"

#include <gtest/gtest.h>

namespace zunds {
namespace {

// The width is rounded to a whole number first, then divided with the fraction dropped, and 1 is
// taken off: 299.4 becomes 299, 299 / 3 gives 99, the result is 98. Rounding the share itself
// would give 99. A count of 0 has no width.
TEST(SettingsViewStyle, SegmentWidthIsTheRoundedShareLessOne)
{
    struct Case
    {
        double width;
        int count;
        std::optional<int> expected;
    } cases[] = {{301, 3, 99},   {300, 3, 99}, {302.5, 3, 100},
                 {299.4, 3, 98}, {10, 1, 9},   {100, 0, std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(settingsSegmentWidth(c.width, c.count), c.expected) << c.width << "/" << c.count;
}

TEST(SettingsViewStyle, SegmentForValue)
{
    const QList<SettingsSegment> segments = {
        {"a", false, "left"}, {"b", false, "center"}, {"c", true, "right"}};
    // The value is matched against the last member of a segment, and the count limits the search:
    // "right" sits at index 2, so a count of 2 does not reach it.
    EXPECT_EQ(settingsSegmentIndexForValue(segments, "center", 3), 1);
    EXPECT_EQ(settingsSegmentIndexForValue(segments, "none", 3), std::nullopt);
    EXPECT_EQ(settingsSegmentIndexForValue(segments, "right", 2), std::nullopt) << "beyond the segment count";
    EXPECT_EQ(settingsSegmentIndexForValue({}, "left", 0), std::nullopt);
}

TEST(SettingsViewStyle, CardAndModalColours)
{
    struct Case
    {
        bool dark, highlight;
        QColor background, border;
        double width;
    } cases[] = {
        {false, false, Qt::white, QColor::fromRgbF(0, 0, 0, 0.15f), 0.5},
        {false, true, Qt::white, QColor::fromRgbF(0, 0, 0, 0.2f), 1.0},
        {true, false, QColor::fromRgbF(1, 1, 1, 0.05f), QColor::fromRgbF(1, 1, 1, 0.08f), 1.0},
        {true, true, QColor::fromRgbF(1, 1, 1, 0.05f), QColor::fromRgbF(1, 1, 1, 0.18f), 1.0},
    };
    // Highlighting leaves the background alone. In light mode it strengthens and widens the
    // border, in dark mode it only raises the alpha.
    for (const Case &c : cases) {
        const SettingsCardStyle style = settingsCardTheme(c.dark, c.highlight);
        EXPECT_EQ(style.background, c.background) << c.dark << c.highlight;
        // QColor compares 16-bit channels, so the expected values are built from fractions; an
        // 8-bit alpha of 38 would not equal 0.15.
        EXPECT_EQ(style.border, c.border) << c.dark << c.highlight;
        EXPECT_EQ(style.borderWidth, c.width) << c.dark << c.highlight;
    }
    const QColor accent(10, 120, 240);
    // The first flag brings in the accent border; without it, the second flag clears the border.
    EXPECT_EQ(settingsCardSelection(true, false, accent).border, accent);
    EXPECT_EQ(settingsCardSelection(true, true, accent).borderWidth, 2.0);
    EXPECT_EQ(settingsCardSelection(false, true, accent).border.alpha(), 0);
    EXPECT_EQ(settingsCardSelection(false, false, accent).borderWidth, 0.5);
    EXPECT_EQ(settingsModalBackground(false), QColor::fromRgbF(0.985f, 0.98f, 0.976f, 1.0f));
    EXPECT_EQ(settingsModalBackground(true), QColor::fromRgbF(0.118f, 0.126f, 0.13f, 1.0f));
}

} // namespace
} // namespace zunds
