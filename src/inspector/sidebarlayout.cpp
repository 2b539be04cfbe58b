/*
 * Holds the fixed table of sidebar sections and the arithmetic that stacks them below the panel
 * tab. A stored flag says whether a section is expanded, that state picks its height, and the
 * heights, passed in as boxes, become top positions and a total content height in layOutSidebar.
 * The section table and the list of collapse keys are built on first use and do not change
 * afterwards; the other results depend only on the arguments and the table.
 */
#include "inspector/sidebarlayout.h"

namespace zunds {

namespace {

using S = SidebarSection;

// The rows must stay in the order of the SidebarSection enum, because sectionRow uses the enum
// value as the index. A row added or moved here without the same change in the enum would hand out
// the data of a neighbouring section. Alignment and Colour have no collapse key and so are always
// expanded; their 62 points are the 38-point title bar plus 24 points of controls.
QList<SectionRow> makeSections()
{
    // Expanded heights include the 38-point title bar.
    return {
        {S::Alignment, QStringLiteral("alignmentOptView"), QString(), QStringLiteral("Alignment"), 62},
        {S::Colour, QStringLiteral("colorOptView"), QString(), QStringLiteral("Colour"), 62},
        {S::SpanText, QStringLiteral("spanTextControlsView"), QStringLiteral("sidebarSpanTextControlsHide"),
         QStringLiteral("Styled Text"), 96},
        {S::Embellish, QStringLiteral("embellishTextControlsView"), QStringLiteral("embellishHide"),
         QStringLiteral("Embellishment"), 96},
        {S::ImageMask, QStringLiteral("imageMaskControlsView"), QStringLiteral("imageMaskControlsHide"),
         QStringLiteral("Image Mask"), 96},
        {S::HorizontalScroll, QStringLiteral("horizontalScrollControlsView"),
         QStringLiteral("horizontalScrollContainerHide"), QStringLiteral("Horizontal Scroll"), 96},
        {S::StackedArea, QStringLiteral("stackedAreaControlsView"), QStringLiteral("stackedContainerHide"),
         QStringLiteral("Stacked Items"), 96},
        {S::ElementHTML, QStringLiteral("elementHTMLControlsView"), QStringLiteral("elementHTMLHide"),
         QStringLiteral("Element HTML"), 96},
        {S::CodeLink, QStringLiteral("codeLinkControlsView"), QStringLiteral("codeLinkHide"),
         QStringLiteral("Link"), 96},
        {S::FormSpam, QStringLiteral("formSpamControlsView"), QStringLiteral("formSpamHide"),
         QStringLiteral("Spam Protection"), 96},
        {S::Margin, QStringLiteral("marginControlsView"), QStringLiteral("spacingControlsHide"),
         QStringLiteral("Spacing"), 96},
        {S::Size, QStringLiteral("sizeControlsView"), QStringLiteral("sizeControlsHide"), QStringLiteral("Size"), 96},
        {S::Theme, QStringLiteral("themeControlsView"), QStringLiteral("zundsThemeControlsHide"),
         QStringLiteral("Theme"), 96},
        {S::ZundEdge, QStringLiteral("zundEdgeControlsView"), QStringLiteral("zundEdgeControlsHide"),
         QStringLiteral("Edge Dividers"), 96},
        {S::ZundMask, QStringLiteral("zundMaskControlsView"), QStringLiteral("zundMaskControlsHide"),
         QStringLiteral("Mask"), 96},
        {S::Globals, QStringLiteral("globalsControlsView"), QStringLiteral("globalControlsHide"),
         QStringLiteral("Global ID"), 96},
        {S::ZundWrapper, QStringLiteral("zundWrapperControlsView"), QStringLiteral("wrapperControlsHide"),
         QStringLiteral("Container Tag"), 96},
        {S::TextDataSource, QStringLiteral("textDataSourceOptView"), QStringLiteral("SidebarTextDataLoopHide"),
         QStringLiteral("Data Source"), 96},
        {S::WordpressLoop, QStringLiteral("wordpressLoopControlView"), QStringLiteral("SidebarWordpressLoopHide"),
         QStringLiteral("Wordpress Loop"), 96},
        {S::WordpressZund, QStringLiteral("wordpressZundControlView"), QStringLiteral("SidebarWordpressZundHide"),
         QStringLiteral("Wordpress"), 96},
        {S::BootstrapTheme, QStringLiteral("bootstrapThemeControlsView"), QStringLiteral("bsThemeControlsHide"),
         QStringLiteral("Framework Theme"), 96},
        {S::Interactions, QStringLiteral("interactionsOptView"), QStringLiteral("SidebarInteractionHide"),
         QStringLiteral("Interactions"), 132},
        {S::RandomArea, QStringLiteral("randomAreaControlsView"), QStringLiteral("randomContainerHide"),
         QStringLiteral("Randomise"), 96},
        {S::CustomInteraction, QStringLiteral("customInteractionControlsView"),
         QStringLiteral("customInteractionsHide"), QStringLiteral("Custom Interactions"), 96},
        {S::ScrollFX, QStringLiteral("scrollFXOptView"), QStringLiteral("SidebarScrollFXHide"),
         QStringLiteral("Scroll Effects"), 96},
        {S::Animation, QStringLiteral("animationOptView"), QStringLiteral("SidebarAnimationHide"),
         QStringLiteral("Animation"), 205},
        {S::CustomAttr, QStringLiteral("customAttrOptView"), QStringLiteral("SidebarCustomAttrHide"),
         QStringLiteral("Custom Attributes"), 96},
        {S::Tooltip, QStringLiteral("tooltipOptView"), QStringLiteral("SidebarTooltipHide"),
         QStringLiteral("Tooltip"), 96},
        {S::ElementNote, QStringLiteral("elementNoteControlsView"), QStringLiteral("noteControlsHide"),
         QStringLiteral("Note"), 96},
    };
}

} // namespace

const QList<SectionRow> &sidebarSections()
{
    // A function-local static is built once, on the first call, and lives until the program ends,
    // so references into the table stay valid for callers that keep them.
    static const QList<SectionRow> rows = makeSections();
    return rows;
}

const SectionRow &sectionRow(SidebarSection section)
{
    // Direct indexing instead of a search: SpanText has the enum value 2 and its row is the third
    // in the table. It relies on the enum having no explicit values or gaps.
    return sidebarSections().at(int(section));
}

const QStringList &sectionCollapseKeys()
{
    // Not in stacking order, so an index into this list must not be used as a section number;
    // sectionForCollapseKey does that mapping. A new collapsible section needs its key both here
    // and in its table row.
    static const QStringList keys = {
        QStringLiteral("SidebarInteractionHide"),   QStringLiteral("SidebarAnimationHide"),
        QStringLiteral("SidebarTooltipHide"),       QStringLiteral("SidebarScrollFXHide"),
        QStringLiteral("SidebarCustomAttrHide"),    QStringLiteral("SidebarWordpressLoopHide"),
        QStringLiteral("SidebarWordpressZundHide"), QStringLiteral("zundEdgeControlsHide"),
        QStringLiteral("zundMaskControlsHide"),     QStringLiteral("wrapperControlsHide"),
        QStringLiteral("imageMaskControlsHide"),    QStringLiteral("bsThemeControlsHide"),
        QStringLiteral("zundsThemeControlsHide"),   QStringLiteral("horizontalScrollContainerHide"),
        QStringLiteral("stackedContainerHide"),     QStringLiteral("randomContainerHide"),
        QStringLiteral("elementHTMLHide"),          QStringLiteral("codeLinkHide"),
        QStringLiteral("noteControlsHide"),         QStringLiteral("globalControlsHide"),
        QStringLiteral("spacingControlsHide"),      QStringLiteral("sizeControlsHide"),
        QStringLiteral("SidebarTextDataLoopHide"),  QStringLiteral("customInteractionsHide"),
        QStringLiteral("sidebarSpanTextControlsHide"), QStringLiteral("embellishHide"),
        QStringLiteral("formSpamHide"),
    };
    return keys;
}

// Searches the table from the top and returns the first row with this key. When nothing matches it
// still has to return some section and gives Alignment, so the caller tells a miss by `found`.
// Since Alignment has no key of its own, it is never the result of a real match.
SidebarSection sectionForCollapseKey(const QString &key, bool *found)
{
    for (const SectionRow &row : sidebarSections()) {
        // Alignment and Colour store an empty key, so without the emptiness test an empty argument
        // would count as a match for Alignment.
        if (!key.isEmpty() && row.collapseKey == key) {
            if (found)
                *found = true;
            return row.section;
        }
    }
    if (found)
        *found = false;
    return SidebarSection::Alignment;
}

// A custom height above 0 overrides the variant altogether; 0 or less means there is none. With
// custom 0, variant 2 gives `b`, while variant 0 and any number outside 1 to 4 fall back to
// `tabHeight`.
int upperOptionHeight(const TabHeights &heights, int variant)
{
    if (heights.custom > 0)
        return heights.custom;
    switch (variant) {
    case 1:
        return heights.full;
    case 2:
        return heights.b;
    case 3:
        return heights.fullB;
    case 4:
        return heights.fullC;
    default:
        return heights.tabHeight;
    }
}

// Example: a visible 200-point tab starts at 10, so sections of 62 and 96 points get the tops 210
// and 272, and the content height is 40 + 200 + 62 + 96 = 398. The boxes are stacked in the order
// given; they are not sorted by the enum.
SidebarLayout layOutSidebar(int tabHeight, bool tabVisible, const QList<SectionBox> &sections)
{
    SidebarLayout layout;
    // A hidden tab counts as one without height, so both cases place the first section at the same
    // spot.
    const int height = tabVisible ? tabHeight : 0;
    layout.tabHeight = height;
    // The first section starts right below the tab, or 10 points higher when
    // the tab has no height; the tab starts 10 points down so that never
    // reaches above the content.
    layout.tabTop = -kEmptyTabOffset;
    // With no tab height this is 10 + 0 - 10 = 0, the very top of the content.
    int y = layout.tabTop + height + (height == 0 ? kEmptyTabOffset : 0);
    int sum = height;
    for (const SectionBox &box : sections) {
        if (!box.visible)
            continue;
        // Hidden sections get no entry at all, so a reader must test for the key: a plain lookup
        // in the hash would give 0, which is also a valid top.
        layout.sectionTop.insert(box.section, y);
        y += box.height;
        sum += box.height;
    }
    // Built from the sum of heights rather than from `y`, so the 10 points above the tab are not
    // added to it.
    layout.contentHeight = kScrollHeightPadding + sum;
    return layout;
}

int sectionHeight(SidebarSection section, bool expanded, int expandedOverride)
{
    if (!expanded)
        return kCollapsedSectionHeight;
    // The override only matters for an expanded section; a collapsed one has returned its title
    // bar height already. An override of 0 or below selects the height from the table.
    return expandedOverride > 0 ? expandedOverride : sectionRow(section).expandedHeight;
}

bool sectionExpanded(SidebarSection section, const std::function<bool(const QString &)> &storedFlag)
{
    const QString &key = sectionRow(section).collapseKey;
    // The key is tested first, so sections without one never reach the stored flags. An empty
    // `storedFlag` function is allowed and makes every section that has a key collapsed.
    return key.isEmpty() || (storedFlag && storedFlag(key));
}

} // namespace zunds
