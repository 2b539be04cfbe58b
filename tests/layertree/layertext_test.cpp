// Flag texts, icon names, colour labels and CSS string escaping.
#include "canvas/layertree/layertext.h"

#include <gtest/gtest.h>

using namespace zunds;

TEST(LayerText, FlagTextsReadLikeTheStoredFlags)
{
    // Leading blanks, a sign and leading zeros are passed over, and the next character decides. "
    // +007" comes to 7 and is true, while "000" and "-" run out of characters and are false. "x1"
    // is false because the x is met before the digit.
    const std::pair<const char *, bool> cases[] = {
        {"true", true}, {"1", true},     {"YES", true},  {"  +007", true}, {"t", true},   {"-0009", true},
        {"false", false}, {"0", false},  {"", false},    {"  ", false},    {"000", false}, {"no", false},
        {"-", false},     {"x1", false},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(layerFlag(QString::fromLatin1(text)), expected) << text;
}

TEST(LayerText, IconNamesFollowTheRuleOrder)
{
    // One row of the table: the layer's type, its tag, whether it is global, and the icon name
    // expected for them.
    struct Case
    {
        const char *type, *tag;
        bool global;
        const char *icon;
    };
    // Several inputs could suit more than one rule, so the order of the rules shows here. "Card
    // Footer" on a div gives card-footer and not container-layer, and "Button" wins over its tag
    // a. The global flag changes the icon of the section and group rows, but h3 stays text-layer
    // with it set.
    const Case cases[] = {
        {"Zund", "Zund", false, "zund-layer"},
        {"Zund", "Zund", true, "zund-layer-global"},
        {"group", "group", true, "zund-layer-global"},
        {"Div Container : Grid", "div", false, "group-layer"},
        {"h3", "h3", true, "text-layer"},
        {"Button", "a", false, "btn-layer"},
        {"Card Footer", "div", false, "card-footer"},
        {"form", "div", false, "container-layer"}, // the form rule looks at the tag
        {"Container", "form", false, "form-layer"},
        {"Line Break", "br", false, "line-break-layer"},
        {"Embellishment", "div", false, "embellish-icon"},
        {"Map", "customfesk", false, "custom-fesk-layer"},
        {"WP Menu", "customfesk", false, "wp-menu-item"},
        {"WP ", "customfesk", false, "custom-fesk-layer"},
        {"row", "div", false, "container-layer"}, // case-sensitive
    };
    for (const Case &c : cases)
        EXPECT_EQ(getLayerTreeIconName(QString::fromLatin1(c.type), QString::fromLatin1(c.tag), c.global),
                  QString::fromLatin1(c.icon))
            << c.type << " / " << c.tag;
}

TEST(LayerText, ColourLabelsAndAttachmentTitles)
{
    // A null label reads as "None", and a label that is set comes back unchanged.
    EXPECT_EQ(checkLayerColor(QString()), QStringLiteral("None"));
    EXPECT_EQ(checkLayerColor(QStringLiteral("Red")), QStringLiteral("Red"));
    // The second argument is the kind of file and picks the suffix. The two attachment kinds add
    // one, and an image keeps its bare name.
    EXPECT_EQ(getMissingFileTitle(QStringLiteral("a.pdf"), QStringLiteral("attachment")),
              QStringLiteral("a.pdf - [Page Attachment]"));
    EXPECT_EQ(getMissingFileTitle(QStringLiteral("a.pdf"), QStringLiteral("project-attachment")),
              QStringLiteral("a.pdf - [Project Attachment]"));
    EXPECT_EQ(getMissingFileTitle(QStringLiteral("a.pdf"), QStringLiteral("image")), QStringLiteral("a.pdf"));
}

TEST(LayerText, CssStringContentCannotCloseItsString)
{
    // The quote and the backslash each get a backslash in front. The bracket stays as it is,
    // because inside a quoted CSS string it has no meaning of its own.
    EXPECT_EQ(cssStringContent(QStringLiteral("a\"]b\\c")), QStringLiteral("a\\\"]b\\\\c"));
    // A raw line break would end a CSS string, so it is written as the hex escape \a. The blank
    // after it closes the escape; without it a following letter such as b would be read as one
    // more hex digit.
    EXPECT_EQ(cssStringContent(QStringLiteral("x\ny")), QStringLiteral("x\\a y"));
}
