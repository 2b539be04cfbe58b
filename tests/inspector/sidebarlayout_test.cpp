// The sidebar's layout as a top-down model: the tab, the sections stacked
// without gaps, the content height and the collapse keys.
#include "inspector/sidebarlayout.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Makes one box for each row of the section table, in table order, and gives the listed sections
// their height. The others stay in the list as hidden boxes with a collapsed height that is not
// zero, so a layout that counted them would give a wrong sum.
QList<SectionBox> boxes(const QList<std::pair<SidebarSection, int>> &visible)
{
    QList<SectionBox> out;
    for (const SectionRow &row : sidebarSections()) {
        SectionBox box{row.section, false, kCollapsedSectionHeight};
        for (const auto &[section, height] : visible)
            if (section == row.section)
                box = {section, true, height};
        out << box;
    }
    return out;
}

} // namespace

// The content is 40 + 120 + 62 + 96 + 38 = 356. Sections follow the order of the table, each
// starting where the one before it ends.
TEST(SidebarLayout, SectionsFollowTheTabWithoutGapsAndTheContentIs40PlusTheirSum)
{
    const QList<SectionBox> sections =
        boxes({{SidebarSection::Colour, 62}, {SidebarSection::Margin, 96}, {SidebarSection::ElementNote, 38}});
    const SidebarLayout layout = layOutSidebar(120, true, sections);
    // The tops are checked relative to the tab, so the test does not fix where the tab itself
    // starts.
    const int tabBottom = layout.tabTop + 120;
    EXPECT_EQ(layout.sectionTop.value(SidebarSection::Colour), tabBottom);
    EXPECT_EQ(layout.sectionTop.value(SidebarSection::Margin), tabBottom + 62);
    EXPECT_EQ(layout.sectionTop.value(SidebarSection::ElementNote), tabBottom + 62 + 96);
    // A hidden section has no entry at all. Reading its top with value() would give 0, which looks
    // like a real position.
    EXPECT_FALSE(layout.sectionTop.contains(SidebarSection::Size));
    EXPECT_EQ(layout.contentHeight, 40 + 120 + 62 + 96 + 38);

    // Hiding one closes its gap and shrinks the content by its height.
    QList<SectionBox> fewer = sections;
    // Indexing by the enum value works only while the section table has the same order as the
    // enum.
    fewer[int(SidebarSection::Margin)].visible = false;
    const SidebarLayout after = layOutSidebar(120, true, fewer);
    EXPECT_EQ(after.sectionTop.value(SidebarSection::ElementNote), tabBottom + 62);
    // 356 - 96 = 260: the height of the hidden section goes and no gap stays behind.
    EXPECT_EQ(after.contentHeight, layout.contentHeight - 96);
}

// A tab of height 1 serves as the comparison because it still counts as a tab. Going to 0 takes
// away that 1 and another 10 from the section tops.
TEST(SidebarLayout, ATabWithoutHeightMovesTheSectionsUpTenPoints)
{
    const QList<SectionBox> sections = boxes({{SidebarSection::Colour, 62}});
    const SidebarLayout tall = layOutSidebar(1, true, sections);
    const SidebarLayout empty = layOutSidebar(0, true, sections);
    EXPECT_EQ(empty.sectionTop.value(SidebarSection::Colour), tall.sectionTop.value(SidebarSection::Colour) - 1 - 10);
    EXPECT_GE(empty.sectionTop.value(SidebarSection::Colour), 0);
    // The ten points move the sections only; the content is still 40 + 62 = 102.
    EXPECT_EQ(empty.contentHeight, 40 + 62);
    // A hidden tab counts as no height.
    EXPECT_EQ(layOutSidebar(200, false, sections).contentHeight, 40 + 62);
}

// The variant picks one of the first five heights, and an unknown one such as 9 falls back to the
// first. The last field overrides them all when it is set, and 0 means it is not.
TEST(SidebarLayout, TabHeightByVariantAndCustomHeight)
{
    const TabHeights heights{100, 110, 120, 130, 140, 0};
    EXPECT_EQ(upperOptionHeight(heights, 0), 100);
    EXPECT_EQ(upperOptionHeight(heights, 1), 110);
    EXPECT_EQ(upperOptionHeight(heights, 2), 120);
    EXPECT_EQ(upperOptionHeight(heights, 3), 130);
    EXPECT_EQ(upperOptionHeight(heights, 4), 140);
    EXPECT_EQ(upperOptionHeight(heights, 9), 100);
    TabHeights custom = heights;
    custom.custom = 333;
    EXPECT_EQ(upperOptionHeight(custom, 3), 333);
}

// There are 29 sections and 27 distinct keys, so two sections cannot collapse. Each keyed row must
// be found again from its key, which makes keys and sections a one-to-one match.
TEST(SidebarLayout, TwentySevenKeysAndEveryKeyedSectionCollapsedAtFirstLaunch)
{
    const QStringList &keys = sectionCollapseKeys();
    EXPECT_EQ(keys.size(), 27);
    EXPECT_EQ(QSet<QString>(keys.begin(), keys.end()).size(), 27);
    EXPECT_EQ(sidebarSections().size(), 29);
    int keyed = 0;
    for (const SectionRow &row : sidebarSections()) {
        if (row.collapseKey.isEmpty())
            continue;
        ++keyed;
        EXPECT_TRUE(keys.contains(row.collapseKey)) << row.collapseKey.toStdString();
        // The lookup returns a section in any case, so this flag is what tells a match from a
        // miss.
        bool found = false;
        EXPECT_EQ(sectionForCollapseKey(row.collapseKey, &found), row.section);
        EXPECT_TRUE(found);
        // Nothing stored: collapsed to its title bar.
        const bool expanded = sectionExpanded(row.section, [](const QString &) { return false; });
        EXPECT_FALSE(expanded);
        EXPECT_EQ(sectionHeight(row.section, expanded), 38);
    }
    EXPECT_EQ(keyed, 27);
    // True means expanded; the animation and interaction sections take the
    // height their fill computed.
    EXPECT_EQ(sectionHeight(SidebarSection::Margin, true), sectionRow(SidebarSection::Margin).expandedHeight);
    // The third argument is the computed height, and it is used here because the section is
    // expanded.
    EXPECT_EQ(sectionHeight(SidebarSection::Animation, true, 240), 240);
    // With no function to read the stored state, the section counts as expanded, unlike a stored
    // false.
    EXPECT_TRUE(sectionExpanded(SidebarSection::Colour, {}));
}
