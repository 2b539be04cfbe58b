// The class field's suggestions: filter, plain sort, what is never offered,
// list height, arrow keys, choosing (ACAC), token removal and token info.
#include "fakeclasshost.h"
#include "support/qtprinters.h"

#include "canvas/notificationbus.h"
#include "classes/classautocomplete.h"

#include <gtest/gtest.h>

namespace zunds {
namespace {

using test::FakeClassHost;

TEST(ClassAutoComplete, FilterSortAndExclusions)
{
    // Entries with a space, comma or colon, as well as "h1" and "container", are there to be left
    // out: none of them shows up even for an empty text.
    const QStringList project = {"card", "Catalog", "my-cart", "container", "two words", "card:before",
                                 "h1", "hero", "a,b", "x::placeholder"};
    // Matching ignores case and looks anywhere in the name, so "my-cart" counts. The sort does not
    // ignore case: "Catalog" comes before "card" because capitals sort first.
    EXPECT_EQ(classAutoCompleteSuggestions("CA", project, {}), (QStringList{"Catalog", "card", "my-cart"}));
    EXPECT_EQ(classAutoCompleteSuggestions("", project, {"hero"}), (QStringList{"card", "Catalog", "my-cart"}))
        << "list order for an empty text; the element's own class left out";
    EXPECT_TRUE(classAutoCompleteSuggestions("zzz", project, {}).isEmpty());
    // Three rows take 78, or 26 each; eleven at that rate would need 286, so 250 acts as the upper
    // limit.
    EXPECT_EQ(classAutoCompleteHeight(11), 250);
    EXPECT_EQ(classAutoCompleteHeight(3), 78);
    EXPECT_EQ(removedClassTokens({"card", "hero"}, {"hero"}), QStringList{"card"});
    EXPECT_TRUE(removedClassTokens({"card"}, {"card"}).isEmpty());
}

TEST(ClassAutoComplete, ArrowsChoiceAndTokenInfo)
{
    FakeClassHost host;
    ClassStore store(host);
    // One CSS text per breakpoint, numbered from 1.
    store.generateClassDataArray(
        {".alpha{color:red;}.alpha:hover{color:blue;}.beta{}.gamma{}", "", "", "@media (max-width: 575px){.beta{}}"});
    ClassAutoComplete list(store);
    list.navigate("down");
    EXPECT_EQ(list.index(), -1) << "nothing to move through";
    list.refresh("", {});
    ASSERT_EQ(list.suggestions(), (QStringList{"alpha", "beta", "gamma"}));
    list.navigate("up");
    EXPECT_EQ(list.index(), -1);
    list.navigate("down");
    EXPECT_EQ(list.choice(), "alpha");
    list.navigate("down");
    list.navigate("down");
    list.navigate("down");
    // Four steps down from -1 pass 0, 1 and 2 and then stop, as there is no wrap to the top.
    EXPECT_EQ(list.choice(), "gamma") << "stays on the last";
    list.refresh("a", {});
    // All three names contain "a", so index 2 is still valid; "alp" leaves one name and resets the
    // highlight to -1.
    EXPECT_EQ(list.index(), 2) << "the highlight keeps its place while the list is long enough";
    list.refresh("alp", {});
    EXPECT_EQ(list.index(), -1);
    EXPECT_FALSE(list.chooseHighlighted());
    list.navigate("down");
    host.scripts.clear();
    EXPECT_TRUE(list.chooseHighlighted());
    EXPECT_EQ(host.scripts, QStringList{"ACAC(\"alpha\");"});
    EXPECT_FALSE(list.visible()) << "choosing the last suggestion hides the list";

    // Token info: rules per state at the breakpoint; hasRules from elsewhere.
    const QVariantMap info = classTokenInfo(store, "alpha", 1);
    EXPECT_EQ(info.value("name").toString(), ".alpha");
    EXPECT_EQ(info.value("normal").toString(), "color:red;");
    EXPECT_EQ(info.value(":hover").toString(), "color:blue;");
    EXPECT_EQ(info.value(":focus").toString(), "none");
    const QVariantMap mobile = classTokenInfo(store, "alpha", 4);
    // alpha has no rules at breakpoint 4, yet hasRules stays true because of breakpoint 1. beta
    // has only empty rules, so it gets false.
    EXPECT_EQ(mobile.value("normal").toString(), "none");
    EXPECT_TRUE(mobile.value("hasRules").toBool());
    EXPECT_FALSE(classTokenInfo(store, "beta", 1).value("hasRules").toBool());
}

} // namespace
} // namespace zunds
