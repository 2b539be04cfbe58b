// The class token field without its widget: tokens and freehand menu from
// the class list, committing typed classes, Backspace and paste.
#include "inspector/classtokens.h"

#include "classes/classnames.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Builds a model in the order the tests rely on: reserved names, then the classes and the
// automatic one, then populate(), which makes the tokens. The context holds the number of selected
// elements, the type, whether it is a code page and the locked classes, so a class named "locked"
// gets a locked token.
ClassTokenModel model(const QStringList &classes, const QString &autoClass = QString())
{
    ClassTokenModel m;
    m.setReservedNames(reservedClassNames());
    m.setSelection(classes, autoClass);
    m.populate({1, QStringLiteral("Paragraph"), false, {QStringLiteral("locked")}});
    return m;
}

// One selected paragraph, not a code page and with no locked classes.
const ClassTokenModel::Context kOne{1, QStringLiteral("Paragraph"), false, {}};

} // namespace

TEST(ClassTokens, TokensAndFreehandMenuFromTheClassList)
{
    // Five entries become three tokens: the empty one and the second "a" are dropped, and the
    // others keep their order.
    ClassTokenModel m = model({QStringLiteral("a"), QString(), QStringLiteral("auto"), QStringLiteral("a"),
                               QStringLiteral("locked")},
                              QStringLiteral("auto"));
    ASSERT_EQ(m.tokens().size(), 3);
    EXPECT_EQ(m.tokens().at(1), (ClassToken{QStringLiteral("auto"), true, false}));
    EXPECT_TRUE(m.tokens().at(2).isLocked);
    EXPECT_EQ(m.lastKeys(), (QStringList{QStringLiteral("a"), QStringLiteral("auto"), QStringLiteral("locked")}));
    // "Freehand", the header, "None" (off: there is an automatic class), then one item per class.
    const QList<FreehandItem> &menu = m.freehandMenu();
    // Three fixed entries and three classes make six. The classes start at index 3, so index 4 is
    // "auto", the automatic class, and carries the check mark.
    ASSERT_EQ(menu.size(), 6);
    EXPECT_EQ(menu.at(2), (FreehandItem{QStringLiteral("None"), 99, false, false}));
    EXPECT_TRUE(menu.at(4).checked);
    EXPECT_TRUE(m.freehandButtonVisible());

    // Without an automatic class the check mark moves to "None".
    ClassTokenModel plain = model({QStringLiteral("x")});
    EXPECT_TRUE(plain.freehandMenu().at(2).checked);
}

TEST(ClassTokens, FreehandButtonAndCount)
{
    ClassTokenModel m;
    // The classes stay the same through the next three calls, so it is the context alone that
    // keeps the button hidden.
    m.setSelection({QStringLiteral("a"), QStringLiteral("b")}, QString());
    m.populate({1, QStringLiteral("Zund"), false, {}});
    EXPECT_FALSE(m.freehandButtonVisible()); // a section never shows it
    m.populate({1, QStringLiteral("Paragraph"), true, {}});
    EXPECT_FALSE(m.freehandButtonVisible()); // nor a code page
    m.populate({2, QStringLiteral("Multiple Items"), false, {}});
    EXPECT_FALSE(m.freehandButtonVisible());
    m.setSelection({}, QString());
    m.populate(kOne);
    EXPECT_FALSE(m.freehandButtonVisible()); // no token

    // The count follows setSelection() without a new populate(). Two classes keep it hidden and
    // three show it; the empty name in the second list is not counted.
    m.setSelection({QStringLiteral("a"), QStringLiteral("b")}, QString());
    EXPECT_EQ(m.classCount(), 2);
    EXPECT_TRUE(m.classCountHidden());
    m.setSelection({QStringLiteral("a"), QString(), QStringLiteral("b"), QStringLiteral("c")}, QString());
    EXPECT_EQ(m.classCount(), 3);
    EXPECT_FALSE(m.classCountHidden());
}

TEST(ClassTokens, CommittingATypedClass)
{
    ClassTokenModel m = model({QStringLiteral("one")});
    // A new class goes to the element once and joins the list at its end.
    ClassTokenModel::Commit commit = m.commitTypedToken(QStringLiteral("Big Title"), kOne);
    EXPECT_EQ(commit.name, QStringLiteral("big-title"));
    EXPECT_TRUE(commit.addToElement);
    EXPECT_EQ(m.classArray(), (QStringList{QStringLiteral("one"), QStringLiteral("big-title")}));
    EXPECT_EQ(m.tokenKeys(), m.classArray());
    EXPECT_EQ(m.freehandMenu().last().title, QStringLiteral("big-title"));

    // A class already on the element sends nothing and adds no token.
    commit = m.commitTypedToken(QStringLiteral("one"), kOne);
    EXPECT_TRUE(commit.duplicate);
    EXPECT_FALSE(commit.addToElement);
    EXPECT_EQ(m.tokens().size(), 2);

    // A reserved name is refused.
    commit = m.commitTypedToken(QStringLiteral("page"), kOne);
    EXPECT_TRUE(commit.rejected);
    EXPECT_FALSE(commit.addToElement);
    EXPECT_EQ(m.tokens().size(), 2);

    // A class picked in the autocomplete list wins over what was typed.
    m.setPendingAutoCompleteClass(QStringLiteral("chosen"));
    commit = m.commitTypedToken(QStringLiteral("ch"), kOne);
    EXPECT_EQ(commit.name, QStringLiteral("chosen"));
    EXPECT_TRUE(m.pendingAutoCompleteClass().isEmpty());
}

TEST(ClassTokens, BackspaceOverTwoTokensReportsBothInFieldOrder)
{
    ClassTokenModel m = model({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    // The argument is what is left in the field. The model compares it with the keys it saw last,
    // returns the missing ones and remembers the new state, so asking again with the same keys
    // returns nothing.
    EXPECT_EQ(m.removedByBackspace({QStringLiteral("b")}), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));
    EXPECT_EQ(m.lastKeys(), QStringList{QStringLiteral("b")});
    EXPECT_TRUE(m.removedByBackspace({QStringLiteral("b")}).isEmpty());
    // Reporting and removing are two steps: the tokens go only with this call.
    m.removeClassToken({QStringLiteral("a"), QStringLiteral("c")}, kOne);
    EXPECT_EQ(m.tokenKeys(), QStringList{QStringLiteral("b")});
}

TEST(ClassTokens, RenamesAndFreehandTokens)
{
    ClassTokenModel m = model({QStringLiteral("old"), QStringLiteral("x")}, QStringLiteral("old"));
    // The new name takes the old one's place in the order, and the automatic class follows the
    // rename, so the token keeps its mark.
    m.updateClassName(QStringLiteral("old"), QStringLiteral("new"), kOne);
    EXPECT_EQ(m.classArray(), (QStringList{QStringLiteral("new"), QStringLiteral("x")}));
    EXPECT_EQ(m.autoClass(), QStringLiteral("new"));
    EXPECT_TRUE(m.tokens().first().autoClass);

    EXPECT_FALSE(m.addFreehandClassToken(QStringLiteral("x"), kOne)); // already there: nothing changes
    EXPECT_EQ(m.autoClass(), QStringLiteral("new"));
    // A class that is new to the element is added at the end and becomes the automatic one, taking
    // over from "new".
    EXPECT_TRUE(m.addFreehandClassToken(QStringLiteral("fh"), kOne));
    EXPECT_EQ(m.autoClass(), QStringLiteral("fh"));
    EXPECT_TRUE(m.tokens().last().autoClass);
}

TEST(ClassTokens, HeightAndPaste)
{
    // With the flag off, the first argument raises the height, but not by a fixed surplus: 20
    // gives 66 and 60 gives 90. With the flag on, 20 gives 101.
    EXPECT_EQ(ClassTokenModel::fieldHeight(20, false, 114), 66);
    EXPECT_EQ(ClassTokenModel::fieldHeight(60, false, 114), 90);
    EXPECT_EQ(ClassTokenModel::fieldHeight(20, true, 114), 101);

    // A round trip keeps the names alone: the automatic mark is not returned, and "B b" comes back
    // as the class name "b-b".
    const QByteArray body = ClassTokenModel::encodeTokens(
        {{QStringLiteral("a"), false, false}, {QStringLiteral("B b"), true, false}});
    EXPECT_EQ(ClassTokenModel::decodeTokens(body), (QStringList{QStringLiteral("a"), QStringLiteral("b-b")}));
    EXPECT_TRUE(ClassTokenModel::decodeTokens("not json").isEmpty());
    // Valid JSON is not enough. An array of plain strings is not a token list and gives nothing,
    // like text that is no JSON at all.
    EXPECT_TRUE(ClassTokenModel::decodeTokens("[\"a\"]").isEmpty());
    EXPECT_EQ(ClassTokenModel::pasteText({QStringLiteral("a"), QStringLiteral("b")}), QStringLiteral("a/**,**/b"));
}

TEST(ClassTokens, PastedTextLinesBecomeKnownOrNewClasses)
{
    // The last field of an expected line tells whether the name is in this list. An unknown name
    // is still returned, marked false, so the caller can create it.
    const QStringList project{QStringLiteral("card"), QStringLiteral("my-cart")};
    // "element" holds the classes already on the element. They are left out of the result even
    // when the project knows them, as "card" is in the third case.
    const struct
    {
        const char *what;
        QString text;
        QStringList element;
        QList<PastedClassLine> lines;
    } cases[] = {
        {"two known, a blank line, one unknown",
         "card\nmy-cart\n\nfresh",
         {},
         {{"card", "card", true}, {"my-cart", "my-cart", true}, {"fresh", "fresh", false}}},
        {"Windows line ends and blanks around names", "  card \r\n\r\nnew-one\r", {}, {{"card", "card", true}, {"new-one", "new-one", false}}},
        {"classes the element has, and repeats, are left out", "card\nfresh\nfresh", {"card"}, {{"fresh", "fresh", false}}},
        {"only blank lines", "\n \n", {}, {}},
    };
    // Each case runs even if an earlier one fails, and its description is printed with the
    // failure.
    for (const auto &c : cases)
        EXPECT_EQ(pastedClassLines(c.text, project, c.element), c.lines) << c.what;
}
