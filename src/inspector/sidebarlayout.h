#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace zunds {

// The sections stacked below the element's panel tab, in stacking order.
enum class SidebarSection
{
    Alignment,
    Colour,
    SpanText,
    Embellish,
    ImageMask,
    HorizontalScroll,
    StackedArea,
    ElementHTML,
    CodeLink,
    FormSpam,
    Margin,
    Size,
    Theme,
    ZundEdge,
    ZundMask,
    Globals,
    ZundWrapper,
    TextDataSource,
    WordpressLoop,
    WordpressZund,
    BootstrapTheme,
    Interactions,
    RandomArea,
    CustomInteraction,
    ScrollFX,
    Animation,
    CustomAttr,
    Tooltip,
    ElementNote,
};

struct SectionRow
{
    SidebarSection section;
    QString outlet;      // the view's name ("marginControlsView")
    QString collapseKey; // its user-defaults key; "" for sections that never collapse
    QString title;       // the section title (a translation key)
    int expandedHeight;  // with its title bar
};
// The 29 sections in stacking order, top to bottom.
const QList<SectionRow> &sidebarSections();
const SectionRow &sectionRow(SidebarSection section);
// The 27 collapse keys in the order they are applied at load.
const QStringList &sectionCollapseKeys();
// The section a collapse key belongs to.
SidebarSection sectionForCollapseKey(const QString &key, bool *found = nullptr);

// Every section's title bar alone.
constexpr int kCollapsedSectionHeight = 38;
// The scroll content's padding below the last section.
constexpr int kScrollHeightPadding = 40;
// How far the first section moves up when the panel tab has no height.
constexpr int kEmptyTabOffset = -10;

// The heights a panel tab keeps, chosen by the tab height variant.
struct TabHeights
{
    int tabHeight = 0; // variant 0
    int full = 0;      // variant 1
    int b = 0;         // variant 2
    int fullB = 0;     // variant 3
    int fullC = 0;     // variant 4
    int custom = 0;    // above 0 it wins
};
int upperOptionHeight(const TabHeights &heights, int variant);

// One section as the layout sees it.
struct SectionBox
{
    SidebarSection section;
    bool visible = true;
    int height = kCollapsedSectionHeight;
};

// Where everything goes, top-down: y grows downwards from the top of the
// scroll content; the panel tab starts at `tabTop`.
struct SidebarLayout
{
    int tabTop = 0;
    int tabHeight = 0;
    int contentHeight = 0; // the scroll content's height
    QHash<SidebarSection, int> sectionTop; // visible sections only
};
// Lays the tab and the visible sections out one below the other without gaps;
// the content is 40 plus the heights of the tab and every visible section.
SidebarLayout layOutSidebar(int tabHeight, bool tabVisible, const QList<SectionBox> &sections);

// A section's height from its collapse state: collapsed 38, expanded its
// table height unless `expandedOverride` is above 0 (the animation and the
// interaction sections compute theirs).
int sectionHeight(SidebarSection section, bool expanded, int expandedOverride = 0);

// Whether a section is expanded: the stored flag of its key (true =
// expanded; missing = collapsed); sections without a key always are.
bool sectionExpanded(SidebarSection section, const std::function<bool(const QString &)> &storedFlag);

} // namespace zunds
