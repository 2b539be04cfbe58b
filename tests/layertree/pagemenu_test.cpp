// The page menu above the layer tree.
#include "canvas/layertree/layerpagemenu.h"

#include <gtest/gtest.h>

using namespace zunds;

namespace {

fileTreeObjPtr page(const QString &id, const QString &name)
{
    // Only the fields the menu needs are set: the kind, the identifier and the title.
    auto node = std::make_shared<fileTreeObj>();
    node->type = QStringLiteral("page");
    node->layerID = id;
    node->name = name;
    return node;
}

QList<fileTreeObjPtr> site()
{
    // The site has a page, a folder of two pages and a page, so the folder has neighbours on both
    // sides and needs a separator on each.
    auto folder = std::make_shared<fileTreeObj>();
    folder->type = QStringLiteral("folder");
    folder->layerID = QStringLiteral("f");
    folder->name = QStringLiteral("Blog");
    folder->children = {page("2", "First Post"), page("3", "Second Post")};
    return {page("1", "Home"), folder, page("4", "Contact")};
}

using E = LayerPageMenuEntry;

} // namespace

TEST(LayerPageMenu, FoldersAreHeadingsBetweenSeparators)
{
    // The second argument is the id of the home page and the third that of the shown page. Page 1
    // therefore gets the " (Home Page)" suffix and page 3 the mark.
    const auto entries = layerTreePageMenuEntries(site(), QStringLiteral("1"), QStringLiteral("3"));
    // The last two fields are the depth and the mark of the shown page. Pages inside the folder
    // stand at depth 1, and the folder heading itself at 0.
    const QList<E> expected = {
        {E::Page, "1", "Home (Home Page)", 0, false},
        {E::Separator, {}, {}, 0, false},
        {E::Folder, "f", "Blog", 0, false},
        {E::Page, "2", "First Post", 1, false},
        {E::Page, "3", "Second Post", 1, true},
        {E::Separator, {}, {}, 0, false},
        {E::Page, "4", "Contact", 0, false},
    };
    EXPECT_EQ(entries, expected);
}

TEST(LayerPageMenu, SearchShowsMatchingPagesWithoutFolders)
{
    // Letter case is ignored, so "POST" finds both posts. The hits lose their indent and come
    // without headings or separators.
    const auto entries = layerTreePageMenuEntries(site(), QStringLiteral("1"), QString(), QStringLiteral("POST"));
    const QList<E> expected = {{E::Page, "2", "First Post", 0, false}, {E::Page, "3", "Second Post", 0, false}};
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(layerTreePageMenuEntries(site(), {}, {}, QStringLiteral("sec")).size(), 1);
    // The text is compared with page names alone. A folder's name neither lists the folder nor
    // brings out its pages.
    EXPECT_TRUE(layerTreePageMenuEntries(site(), {}, {}, QStringLiteral("Blog")).isEmpty());
    EXPECT_EQ(layerTreePageSearchPlaceholder(1), QStringLiteral("Search Pages - 1"));
}
