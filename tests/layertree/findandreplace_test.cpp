// Find and replace: the debounce, the scripts and what the window shows.
#include "canvas/find/findandreplace.h"
#include "support/uitesthelpers.h"

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Records what the finder sends out: each script in order, and the latest active state. The
// callbacks capture `this`, so a fixture must stay where it was built. `find` is declared last, so
// the members it writes to exist before it and outlive it.
struct FindFixture
{
    QStringList scripts;
    bool active = false;
    FindAndReplace find{{[this](const QString &s) { scripts << s; }, [this](bool on) { active = on; }}};
};

} // namespace

TEST(FindAndReplace, QuickTypingSearchesOnceAfterTheLastKey)
{
    FindFixture f;
    f.find.searchTextChanged(QStringLiteral("a"));
    f.find.searchTextChanged(QStringLiteral("ab"));
    f.find.searchTextChanged(QStringLiteral("abc"));
    // Typing by itself runs nothing; the search comes later, which is why the next line has to
    // wait.
    EXPECT_TRUE(f.scripts.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !f.scripts.isEmpty(); }));
    // Comparing the whole list, not just its last entry, proves that "a" and "ab" were never
    // searched.
    EXPECT_EQ(f.scripts, QStringList{QStringLiteral("findMatches(\"abc\",0,1)")});
    EXPECT_TRUE(f.active);
    EXPECT_FALSE(f.find.searchPending());
}

TEST(FindAndReplace, ClearingTheFieldResetsAtOnce)
{
    FindFixture f;
    // Text, matches and a replacement are set first so that the replace button is really on;
    // otherwise its being off after the clearing would prove nothing.
    f.find.setFindText(QStringLiteral("abc"));
    f.find.processResults(2);
    f.find.replaceTextChanged(QStringLiteral("x"));
    EXPECT_TRUE(f.find.replaceEnabled());
    f.find.searchTextChanged(QString());
    EXPECT_EQ(f.scripts.last(), QStringLiteral("resetMatches();"));
    EXPECT_FALSE(f.find.replaceEnabled());
    EXPECT_FALSE(f.find.resultsVisible());
    EXPECT_FALSE(f.active);
    EXPECT_FALSE(f.find.searchPending());
}

TEST(FindAndReplace, ResultsAndReplaceButton)
{
    FindFixture f;
    f.find.setFindText(QStringLiteral("abc"));
    f.find.processResults(0);
    EXPECT_EQ(f.find.resultsText(), QStringLiteral("Not Found"));
    EXPECT_FALSE(f.find.navigationEnabled());
    EXPECT_FALSE(f.find.replaceEnabled());
    EXPECT_EQ(f.find.replaceButtonTitle(), QStringLiteral("Replace"));
    f.find.processResults(3);
    EXPECT_EQ(f.find.resultsText(), QStringLiteral("3 Found"));
    EXPECT_EQ(f.find.replaceButtonTitle(), QStringLiteral("Replace 3 Matches"));
    f.find.setReplaceAll(false);
    // The count is still 3, but with replace-all off the title speaks of one match.
    f.find.processResults(3);
    EXPECT_EQ(f.find.replaceButtonTitle(), QStringLiteral("Replace 1 Match"));
    EXPECT_TRUE(f.find.navigationEnabled());
    f.find.replaceTextChanged(QStringLiteral("new"));
    f.find.replace();
    EXPECT_EQ(f.scripts.last(), QStringLiteral("replaceMatches(\"new\",0)"));
    f.find.windowDeactivated();
    EXPECT_EQ(f.scripts.last(), QStringLiteral("resetMatches();"));
    // Leaving the window also drops the count, which was 3 until here.
    EXPECT_EQ(f.find.matchCount(), 0);
}

TEST(FindAndReplace, QueriesAreLiteralsWithLineBreaksAsBr)
{
    // The expected strings include the surrounding double quotes, as findQuery returns a complete
    // literal. Double quotes and backslashes gain a backslash, a single quote stays as it is, and
    // a line break turns into <br>.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("it's"), QStringLiteral("\"it's\"")},
        {QStringLiteral("say \"hi\""), QStringLiteral("\"say \\\"hi\\\"\"")},
        {QStringLiteral("a\\b"), QStringLiteral("\"a\\\\b\"")},
        {QStringLiteral("one\ntwo"), QStringLiteral("\"one<br>two\"")},
        {QStringLiteral("x');alert(1);//"), QStringLiteral("\"x');alert(1);//\"")},
    };
    for (const auto &[text, literal] : cases)
        EXPECT_EQ(FindAndReplace::findQuery(text), literal) << qPrintable(text);
}
