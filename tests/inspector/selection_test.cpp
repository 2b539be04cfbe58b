// The selection as the canvas reports it: parsing, the derived values and
// the title, kind and tab decision.
#include "inspector/selection.h"

#include <gtest/gtest.h>

using namespace zunds;

// JSON does not allow a raw tab inside a string, so the body has to be cleaned before it is
// parsed. Here the raw tab splits "Paragraph" and vanishes, while the line break between the
// members is plain white space to the parser.
TEST(Selection, ParsesTheBodyWithoutTabsAndCarriageReturns)
{
    const QVariantMap selection =
        parseSelectionBody(QStringLiteral("{\"type\":\"Para\tgraph\",\r\n\"id\":\"a\\tb\",\"selection-count\":2}"));
    EXPECT_EQ(selection.value(QStringLiteral("type")).toString(), QStringLiteral("Paragraph"));
    // An escaped tab is text, not a tab character: it stays.
    EXPECT_EQ(selection.value(QStringLiteral("id")).toString(), QStringLiteral("a\tb"));
    EXPECT_EQ(selectionInteger(selection.value(QStringLiteral("selection-count"))), 2);
}

// Broken text and valid JSON of another shape end alike, so callers need to check only for an
// empty map. It does not tell them which of the two occurred.
TEST(Selection, ABodyThatIsNotAnObjectGivesAnEmptyDictionary)
{
    for (const char *body : {"", "not json", "[1,2]", "\"text\"", "{\"type\":", "null"})
        EXPECT_TRUE(parseSelectionBody(QString::fromUtf8(body)).isEmpty()) << body;
}

// A value may come as a boolean, a number or text. Reading it directly as a boolean or integer
// elsewhere would bypass the rules checked here.
TEST(Selection, FlagsAndNumbersAcceptEveryFormTheCanvasUses)
{
    EXPECT_TRUE(selectionFlag(true));
    EXPECT_TRUE(selectionFlag(1.0));
    EXPECT_TRUE(selectionFlag(QStringLiteral("1")));
    EXPECT_TRUE(selectionFlag(QStringLiteral("true")));
    EXPECT_FALSE(selectionFlag(QStringLiteral("false")));
    EXPECT_FALSE(selectionFlag(QStringLiteral("0")));
    EXPECT_FALSE(selectionFlag(QVariant()));
    EXPECT_EQ(selectionInteger(QStringLiteral("3")), 3);
    // Text that is no number gives 0, the same as a real zero.
    EXPECT_EQ(selectionInteger(QStringLiteral("x")), 0);
    // A whole number loses its decimal part, so 2.0 compares equal to a tag or tab written as "2".
    EXPECT_EQ(selectionText(2.0), QStringLiteral("2"));
}

TEST(Selection, DerivedValues)
{
    // The count is sent as text and the interaction type is nested one level down, so both have to
    // be converted or looked up first.
    const DerivedSelection derived = deriveSelection(
        parseSelectionBody(QStringLiteral("{\"selection-count\":\"1\",\"classes\":\"a  b\",\"styleAutoClass\":"
                                          "\"undefined-x\",\"interaction\":{\"type\":\"2\"}}")));
    EXPECT_EQ(derived.itemCount, 1);
    // Split at every single space: the empty name stays for the readers to skip.
    EXPECT_EQ(derived.classArray, (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
    // A class that starts with "undefined" counts as none, even with more text after it.
    EXPECT_EQ(derived.autoClass, QString());
    EXPECT_EQ(derived.interactionType, QStringLiteral("2"));
}

// Below two items the title is the type. From two on it is "Multiple Items", and the kind and tab
// are decided separately.
TEST(Selection, TitleKindAndTab)
{
    // Several items that do not match, or several components, become "Mixed Types" on tab 0. Code
    // elements keep their kind even without a match. A menu item goes to tab 37 whatever its own
    // objMenu says, so "6" is replaced.
    struct Case
    {
        int count;
        bool match;
        const char *type;
        const char *objMenu;
        bool menuItem;
        const char *title, *kind, *tab;
    } cases[] = {
        {1, true, "Paragraph", "3", false, "Paragraph", "Paragraph", "3"},
        {0, false, "Header 2", "3", false, "Header 2", "Header 2", "3"},
        {2, true, "Paragraph", "3", false, "Multiple Items", "Paragraph", "3"},
        {2, true, "Custom Fesk", "36", false, "Multiple Items", "Mixed Types", "0"},
        {3, false, "codeElement", "0", false, "Multiple Items", "codeElement", "0"},
        {2, false, "Image", "8", false, "Multiple Items", "Mixed Types", "0"},
        {1, true, "List", "6", true, "List", "List", "37"},
        {2, true, "List", "6", true, "Multiple Items", "List", "37"},
    };
    for (const Case &c : cases) {
        const SelectionDecision d = decideSelection(c.count, c.match, QString::fromUtf8(c.type),
                                                    QString::fromUtf8(c.objMenu), c.menuItem);
        EXPECT_EQ(d.title, QString::fromUtf8(c.title)) << c.type << c.count;
        EXPECT_EQ(d.kind, QString::fromUtf8(c.kind)) << c.type << c.count;
        EXPECT_EQ(d.tab, QString::fromUtf8(c.tab)) << c.type << c.count;
        // The flag has to follow the count alone: with zero items and no match the title is still
        // the type.
        EXPECT_EQ(d.titleIsType, c.count < 2);
    }
}

// Known tags get a readable title and the rest come back as they are. HTML headings end at h6, so
// "h7" stays unchanged, as does "section".
TEST(Selection, CodeElementTitles)
{
    EXPECT_EQ(codeElementTitle(QStringLiteral("a")), QStringLiteral("Link"));
    EXPECT_EQ(codeElementTitle(QStringLiteral("p")), QStringLiteral("Paragraph"));
    EXPECT_EQ(codeElementTitle(QStringLiteral("h4")), QStringLiteral("Header 4"));
    EXPECT_EQ(codeElementTitle(QStringLiteral("h7")), QStringLiteral("h7"));
    EXPECT_EQ(codeElementTitle(QStringLiteral("div")), QStringLiteral("Div Container"));
    EXPECT_EQ(codeElementTitle(QStringLiteral("section")), QStringLiteral("section"));
}
