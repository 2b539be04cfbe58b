// The navigator's site structure: building, writing back, folders, new
// pages, drops, keyboard moves, search and deletion.
#include "pagetestsupport.h"

#include "pages/pagegroups.h"
#include "pages/pagenames.h"
#include "pages/pagenavigatormodel.h"

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// The tree as text: "id" for pages, "[id: children]" for folders.
QString shape(const QList<fileTreeObjPtr> &nodes)
{
    QStringList parts;
    for (const fileTreeObjPtr &node : nodes)
        parts << (node->isFolder() ? QStringLiteral("[") + node->layerID + QStringLiteral(":") +
                                         shape(node->children) + QStringLiteral("]")
                                   : node->layerID);
    return parts.join(QLatin1Char(' '));
}

// A project with pages 1..n named p1..pn (page 1 is "Home").
struct Site : PagesFixture
{
    explicit Site(int pages)
    {
        for (int i = 2; i <= pages; ++i) {
            pageObjPtr page = pageObj::create();
            page->setPageId(QString::number(i));
            page->setName(QStringLiteral("p%1").arg(i));
            state.pageData.append(page);
        }
    }
    PageNavigatorModel &nav() { return ops().navigator(); }
    QString tree() { return shape(nav().roots()); }
    void folder(const QString &id, const QStringList &children, const QString &name = QStringLiteral("F"))
    {
        appendPageGroup(state, {name, id, children});
    }
    void rebuild() { nav().reloadContent(true, false); }
};

TEST(PageNavigator, buildingFromTheContainers)
{
    struct Row
    {
        QStringList order;
        QList<PageGroup> groups;
        QString tree;
        QStringList writtenOrder;
    };
    const QList<Row> rows = {
        // Nothing listed: every page at the root in page order.
        {{}, {}, "1 2 3 4", {"1", "2", "3", "4"}},
        // Listed root order first, unlisted pages after it.
        {{"3", "1"}, {}, "3 1 2 4", {"3", "1", "2", "4"}},
        // A folder holds its pages; stale ids are skipped and dropped.
        {{"F", "99", "1"}, {{"F", "F", {"2", "88", "3"}}}, "[F:2 3] 1 4", {"F", "1", "4"}},
        // An orphan folder goes last, empty; its pages show as unlisted.
        {{"1"}, {{"Orphan", "O", {"2"}}}, "1 2 3 4 [O:]", {"1", "2", "3", "4", "O"}},
        // An id that is a page and a folder is the page.
        {{"2"}, {{"Same", "2", {"3"}}}, "2 1 3 4 [2:]", {"2", "1", "3", "4", "2"}},
        // Folders in folders, and a folder listed inside itself does not loop.
        {{"A"}, {{"A", "A", {"B", "A"}}, {"B", "B", {"4", "A"}}}, "[A:[B:4]] 1 2 3", {"A", "1", "2", "3"}},
    };
    for (const Row &row : rows) {
        Site site(4);
        writePageOrder(site.state, row.order);
        for (const PageGroup &group : row.groups)
            appendPageGroup(site.state, group);
        site.rebuild();
        EXPECT_EQ(site.tree(), row.tree) << row.tree.toStdString();
        EXPECT_EQ(readPageOrder(site.state), row.writtenOrder) << row.tree.toStdString();
    }
}

TEST(PageNavigator, foldersAndNewPagesLandBesideTheSelection)
{
    Site site(4);
    site.folder(QStringLiteral("F"), {QStringLiteral("2"), QStringLiteral("3")});
    writePageOrder(site.state, {QStringLiteral("1"), QStringLiteral("F"), QStringLiteral("4")});
    site.rebuild();
    // Nothing selected: a new folder goes to the top.
    site.nav().addNewGroup(QStringLiteral("Top"));
    const QString top = readPageGroups(site.state).last().id;
    EXPECT_EQ(site.tree(), QStringLiteral("[%1:] 1 [F:2 3] 4").arg(top));
    // A page inside a folder selected: the new folder follows it there.
    site.nav().setSelectedIDs({QStringLiteral("2")});
    site.nav().addNewGroup(QStringLiteral("Inner"));
    const QString inner = readPageGroups(site.state).last().id;
    EXPECT_EQ(readPageGroups(site.state).at(0).children, (QStringList{"2", inner, "3"}));
    EXPECT_EQ(readPageGroups(site.state).last().name, QStringLiteral("Inner"));

    // New pages: after the selected page in its folder, at the top of a selected folder.
    pageObjPtr page = pageObj::create();
    page->setPageId(QStringLiteral("20"));
    site.nav().setSelectedIDs({QStringLiteral("3")});
    site.nav().newPageAdded(*page);
    EXPECT_EQ(readPageGroups(site.state).at(0).children, (QStringList{"2", inner, "3", "20"}));
    page->setPageId(QStringLiteral("21"));
    site.nav().setSelectedIDs({QStringLiteral("F")});
    site.nav().newPageAdded(*page);
    EXPECT_EQ(readPageGroups(site.state).at(0).children.first(), QStringLiteral("21"));
    // A root page selected: the id goes into the root order after it.
    site.rebuild();
    page->setPageId(QStringLiteral("22"));
    site.nav().setSelectedIDs({QStringLiteral("1")});
    site.nav().newPageAdded(*page);
    EXPECT_EQ(readPageOrder(site.state).mid(0, 3), (QStringList{top, "1", "22"}));
}

TEST(PageNavigator, foldersRenameAndDuplicateEmpty)
{
    Site site(3);
    site.folder(QStringLiteral("B"), {QStringLiteral("2")}, QStringLiteral("Blog"));
    site.rebuild();
    site.nav().setSelectedIDs({QStringLiteral("B")});
    site.nav().updateItemKeyValue(QStringLiteral("name"), QStringLiteral("Blog/Posts"));
    EXPECT_EQ(readPageGroups(site.state).first().name, QStringLiteral("Blog/Posts"));
    site.nav().duplicateLayer(QStringLiteral("B"));
    site.rebuild();
    EXPECT_EQ(readPageGroups(site.state).last().name, QStringLiteral("Blog/Posts Copy"));
    EXPECT_TRUE(readPageGroups(site.state).last().children.isEmpty());
    // A page renamed in the tree is made file-safe.
    site.nav().setSelectedIDs({QStringLiteral("3")});
    site.ops().setActiveProjPage(QStringLiteral("3"));
    site.nav().updateItemKeyValue(QStringLiteral("name"), QStringLiteral("News/Archive"));
    EXPECT_EQ(getPageObjWithID(QStringLiteral("3"), site.state.pageData)->name(),
              QStringLiteral("NewsArchive"));
}

PageDrop dropOf(const QString &target, int index, const QStringList &texts = {},
                const QStringList &files = {}, bool marker = false)
{
    PageDrop drop;
    drop.targetID = target;
    drop.childIndex = index;
    drop.texts = texts;
    drop.filePaths = files;
    drop.homePageMarker = marker;
    return drop;
}

QString drag(Site &site, const QString &id)
{
    return PageNavigatorModel::dragText(*site.nav().findItemWithID(id));
}

TEST(PageNavigator, rowDrops)
{
    Site site(5);
    site.folder(QStringLiteral("F"), {QStringLiteral("3"), QStringLiteral("4")});
    writePageOrder(site.state,
                   {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("F"), QStringLiteral("5")});
    site.rebuild();
    site.nav().setExpanded(QStringLiteral("F"), true);

    // Later in the same list: the index is corrected for the row's removal.
    EXPECT_TRUE(site.nav().acceptDrop(dropOf(QString(), 3, {drag(site, "1")})));
    EXPECT_EQ(site.tree(), QStringLiteral("2 [F:3 4] 1 5"));
    // Two adjacent rows to the end keep their order.
    EXPECT_TRUE(site.nav().acceptDrop(dropOf(QString(), 4, {drag(site, "2"), drag(site, "F")})));
    EXPECT_EQ(site.tree(), QStringLiteral("1 5 2 [F:3 4]"));
    // Onto a folder: its top; between its rows: that position.
    EXPECT_TRUE(site.nav().acceptDrop(dropOf(QStringLiteral("F"), -1, {drag(site, "5")})));
    EXPECT_EQ(site.tree(), QStringLiteral("1 2 [F:5 3 4]"));
    EXPECT_TRUE(site.nav().acceptDrop(dropOf(QStringLiteral("F"), 2, {drag(site, "1")})));
    EXPECT_EQ(site.tree(), QStringLiteral("2 [F:5 3 1 4]"));
    EXPECT_EQ(readPageGroups(site.state).first().children, (QStringList{"5", "3", "1", "4"}));
    EXPECT_EQ(readPageOrder(site.state), (QStringList{"2", "F"}));

    // Refused: onto a page row, a folder into itself or below itself, anything while searching.
    site.folder(QStringLiteral("G"), {});
    site.rebuild();
    EXPECT_TRUE(site.nav().acceptDrop(dropOf(QStringLiteral("F"), 0, {drag(site, "G")})));
    EXPECT_EQ(site.tree(), QStringLiteral("2 [F:[G:] 5 3 1 4]"));
    EXPECT_EQ(site.nav().validateDrop(dropOf(QStringLiteral("2"), -1, {drag(site, "1")})),
              DropOperation::None);
    EXPECT_EQ(site.nav().validateDrop(dropOf(QStringLiteral("G"), -1, {drag(site, "F")})),
              DropOperation::None);
    EXPECT_EQ(site.nav().validateDrop(dropOf(QStringLiteral("F"), 1, {drag(site, "F")})),
              DropOperation::None);
    EXPECT_FALSE(site.nav().acceptDrop(dropOf(QStringLiteral("G"), -1, {drag(site, "F")})));
    EXPECT_EQ(site.nav().validateDrop(dropOf(QString(), 0, {drag(site, "2")})), DropOperation::Move);
    site.nav().filterPages(QStringLiteral("p"));
    EXPECT_FALSE(site.nav().canDrag());
    EXPECT_EQ(site.nav().validateDrop(dropOf(QString(), 0, {drag(site, "2")})), DropOperation::None);
}

TEST(PageNavigator, homeMarkerInteractionsAndFiles)
{
    Site site(3);
    site.folder(QStringLiteral("F"), {});
    site.rebuild();
    const QString marker = drag(site, "1");
    EXPECT_EQ(site.nav().validateDrop(dropOf(QStringLiteral("1"), -1, {marker}, {}, true)),
              DropOperation::None);
    EXPECT_EQ(site.nav().validateDrop(dropOf(QStringLiteral("F"), -1, {marker}, {}, true)),
              DropOperation::None);
    EXPECT_EQ(site.nav().validateDrop(dropOf(QString(), 1, {marker}, {}, true)), DropOperation::None);
    EXPECT_TRUE(site.nav().acceptDrop(dropOf(QStringLiteral("3"), -1, {marker}, {}, true)));
    EXPECT_EQ(site.state.homePageID, QStringLiteral("3"));

    const QString interaction = QStringLiteral(
        "<zundsapp-custom-interaction zunds-interaction-id=\"zunds-interaction-id-7\"></zundsapp-custom-interaction>");
    EXPECT_EQ(site.nav().validateDrop(dropOf(QStringLiteral("F"), -1, {interaction})), DropOperation::None);
    EXPECT_TRUE(site.nav().acceptDrop(dropOf(QStringLiteral("2"), -1, {interaction})));
    EXPECT_EQ(getPageObjWithID(QStringLiteral("2"), site.state.pageData)->loadInteractionID(),
              QStringLiteral("zunds-interaction-id-7"));
    // A text that only looks like a row names no interaction: nothing is set.
    for (const char *hostile : {"<zundsapp-custom-interaction zunds-interaction-id=\"x');alert(1);//\"></zundsapp-custom-interaction>",
                                "<zundsapp-custom-interaction zunds-interaction-id=\"ia-7\"></zundsapp-custom-interaction>"}) {
        const QString text = QString::fromLatin1(hostile);
        EXPECT_EQ(site.nav().validateDrop(dropOf(QStringLiteral("3"), -1, {text})), DropOperation::None) << hostile;
        EXPECT_FALSE(site.nav().acceptDrop(dropOf(QStringLiteral("3"), -1, {text}))) << hostile;
        EXPECT_TRUE(getPageObjWithID(QStringLiteral("3"), site.state.pageData)->loadInteractionID().isEmpty()) << hostile;
    }

    EXPECT_EQ(site.nav().validateDrop(dropOf(QString(), 1, {}, {"/tmp/a.html", "/tmp/b.PHP"})),
              DropOperation::Copy);
    EXPECT_EQ(site.nav().validateDrop(dropOf(QString(), 1, {}, {"/tmp/a.html", "/tmp/notes.txt"})),
              DropOperation::None);
    EXPECT_EQ(site.nav().validateDrop(dropOf(QStringLiteral("2"), -1, {}, {"/tmp/a.html"})),
              DropOperation::None);
    EXPECT_EQ(site.nav().validateDrop(dropOf(QStringLiteral("F"), -1, {}, {"/tmp/a.htm"})),
              DropOperation::Copy);
}

TEST(PageNavigator, keyboardMovesCrossFolderEdges)
{
    Site site(5);
    site.folder(QStringLiteral("F"), {QStringLiteral("3"), QStringLiteral("4")});
    writePageOrder(site.state,
                   {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("F"), QStringLiteral("5")});
    site.rebuild();
    auto move = [&](const QString &id, int direction) {
        site.nav().setSelectedIDs({id});
        site.nav().movePage(direction);
        return site.tree();
    };
    EXPECT_EQ(move("1", 0), QStringLiteral("1 2 [F:3 4] 5"));  // top row up: nothing
    EXPECT_EQ(move("5", 1), QStringLiteral("1 2 [F:3 4] 5"));  // bottom row down: nothing
    EXPECT_EQ(move("3", 0), QStringLiteral("1 2 3 [F:4] 5"));  // first of a folder up: above it
    EXPECT_EQ(move("4", 1), QStringLiteral("1 2 3 [F:] 4 5")); // last of a folder down: below it
    site.nav().setExpanded(QStringLiteral("F"), true);
    EXPECT_EQ(move("3", 1), QStringLiteral("1 2 [F:3] 4 5")); // down into an expanded folder: its top
    EXPECT_EQ(move("4", 0), QStringLiteral("1 2 [F:3 4] 5")); // up into an expanded folder: its end
    EXPECT_EQ(readPageGroups(site.state).first().children, (QStringList{"3", "4"}));
    EXPECT_EQ(readPageOrder(site.state), (QStringList{"1", "2", "F", "5"}));
    EXPECT_EQ(site.nav().selectedIDs(), QStringList{QStringLiteral("4")});
    site.nav().filterPages(QStringLiteral("p"));
    site.nav().setSelectedIDs({QStringLiteral("2")});
    site.nav().movePage(0);
    EXPECT_EQ(site.sounds.last(), QStringLiteral("Funk"));
}

TEST(PageNavigator, searchOrder)
{
    PagesFixture f;
    for (const char *name : {"Blog Archive", "Old Blog Posts", "Blog", "Contact"}) {
        pageObjPtr page = pageObj::create();
        page->setPageId(QString::number(f.state.pageData.size() + 10));
        page->setName(QLatin1String(name));
        f.state.pageData.append(page);
    }
    appendPageGroup(f.state, {QStringLiteral("blogs"), QStringLiteral("G"), {QStringLiteral("12")}});
    PageNavigatorModel &nav = f.ops().navigator();
    nav.reloadContent(true, false);
    const QStringList orderBefore = readPageOrder(f.state);
    nav.filterPages(QStringLiteral("blog"));
    QStringList names;
    for (const fileTreeObjPtr &node : nav.roots())
        names << node->name;
    EXPECT_EQ(names, (QStringList{"Blog", "blogs", "Old Blog Posts", "Blog Archive"}));
    // The order is not written while a search shows; clearing it shows the structure again.
    nav.reloadContent(false, false);
    EXPECT_EQ(readPageOrder(f.state), orderBefore);
    nav.resetSearch();
    EXPECT_EQ(nav.roots().size(), 6);
    nav.filterPages(QStringLiteral("nothing"));
    EXPECT_TRUE(nav.roots().isEmpty());
    EXPECT_EQ(nav.searchPlaceholder(), QStringLiteral("Search Pages - 5"));
}

TEST(PageNavigator, deletingFoldersAndSeveralRows)
{
    Site site(4);
    site.folder(QStringLiteral("F"), {QStringLiteral("2"), QStringLiteral("3")});
    writePageOrder(site.state, {QStringLiteral("1"), QStringLiteral("F"), QStringLiteral("4")});
    site.rebuild();
    // Cancel keeps the pages; the folder goes either way, and the project is edited.
    site.answers = {false};
    site.unsaved = 0;
    site.nav().deleteLayer(QStringLiteral("F"));
    EXPECT_TRUE(readPageGroups(site.state).isEmpty());
    EXPECT_EQ(site.unsaved, 1);
    EXPECT_EQ(site.tree(), QStringLiteral("1 4 2 3"));
    // Several rows: the home page stays.
    site.folder(QStringLiteral("G"), {QStringLiteral("4")});
    writePageOrder(site.state,
                   {QStringLiteral("1"), QStringLiteral("G"), QStringLiteral("2"), QStringLiteral("3")});
    site.rebuild();
    site.answers = {true};
    site.nav().deleteMultipleLayers({QStringLiteral("1"), QStringLiteral("G"), QStringLiteral("2")});
    EXPECT_EQ(site.names(), (QStringList{"Home", "p3"}));
    EXPECT_EQ(site.tree(), QStringLiteral("1 3"));
}

} // namespace
