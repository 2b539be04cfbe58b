// The class editor's item heights: fixed per kind, lists by their layers, a
// segmented full-width row taller in a narrow grid.
#include "classes/csscatalogue.h"

#include <gtest/gtest.h>

using namespace zunds;

TEST(CSSItemHeights, FollowTheKindTheLayersAndTheGridWidth)
{
    const struct
    {
        // For the list properties the value sets the height. The base height covers an empty list
        // and the first layer, and each further layer adds its own step: three shadows give 105 +
        // 2 * 46 = 197.
        const char *property, *value;
        // The limit is exact: text-align is 74 high at 339 and 52 from 340 on, while font-style
        // stays at 52 even at 200.
        double gridWidth;
        int height;
    } cases[] = {
        {"background-image", "", 500, 235},
        {"margin", "1px 2px 3px 4px", 500, 138},
        {"border-radius", "", 500, 132},
        {"clip-path", "", 500, 120},
        {"box-shadow", "", 500, 105},
        {"box-shadow", "1px 1px red", 500, 105},
        {"box-shadow", "1px 1px red, 2px 2px blue, 0 0 4px black", 500, 105 + 2 * 46},
        {"filter", "blur(2px) grayscale(1)", 500, 105 + 46},
        {"transition", "", 500, 142},
        {"transition", "opacity 1s, color 2s", 500, 142 + 82},
        {"text-align", "left", 339, 74},
        {"text-align", "left", 340, 52},
        {"font-style", "italic", 200, 52},
        {"width", "10px", 200, 52},
        {"color", "red", 600, 52},
    };
    for (const auto &c : cases)
        EXPECT_EQ(cssItemHeight(QString::fromLatin1(c.property), QString::fromLatin1(c.value), c.gridWidth), c.height)
            << c.property << " = " << c.value << " at " << c.gridWidth;
}
