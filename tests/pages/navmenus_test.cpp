/*
 * Checks the path from stored menu records to list markup, the updates menus receive when pages
 * come and go, and the editing of a single item. Menus travel as a list of maps, each holding its
 * items as a nested list under "Data", and the small helpers build and read that shape. The
 * document tests drive NavigationMenus through host callbacks that record every script. They then
 * replay those scripts in a script engine, so the arguments are judged as a page function would
 * receive them.
 */
#include "model/project/projectstate.h"
#include "pages/navmenus.h"
#include "support/recordingscriptview.h"

#include <gtest/gtest.h>

#include <QJSEngine>
#include <QJsonArray>
#include <QJsonDocument>

using namespace zunds;

namespace {

// Leaving classes out gives an invalid QVariant and an item without the "classes" key. Passing an
// empty string is valid and stores the key, so tests can tell a missing key from an empty one.
QVariantMap menuItem(const QString &title, const QString &type, const QString &data, const QString &target = "0",
                     const QVariant &classes = {})
{
    QVariantMap item{{"Title", title}, {"Type", type}, {"Data", data}, {"openTarget", target}};
    if (classes.isValid())
        item.insert("classes", classes);
    return item;
}

QVariantMap menuRecord(const QString &name, const QString &id, const QVariantList &items)
{
    return {{"Name", name}, {"ID", id}, {"Data", items}};
}

// Picks the menu by its position in the list, not by its "ID". The result is a copy, so a test
// that changes it has to put it back into the menu map and that map back into the list.
QVariantList menuItems(const QVariantList &menus, int menu)
{
    return menus.at(menu).toMap().value("Data").toList();
}

} // namespace

// The rows compare whole strings, so spacing counts: the double space in "nav-link  big" and the
// missing space before role="menu" are part of the expected output.
TEST(NavMenuMarkup, ItemTypesInBothForms)
{
    // Menu "7" is what the type "2" rows open. Its one item appears inside the dropdown in the
    // same form as the outer item, plain or nav. No menu has the ID "99", so that row expects a
    // dropdown with an empty list.
    const QVariantList menus{menuRecord("Primary Menu", "0", {}),
                             menuRecord("More", "7", {menuItem("Team", "0", "4")})};
    struct Case
    {
        QVariantMap item;
        bool nav;
        // Decides the toggle attribute of a dropdown: data-bs-toggle for "bootstrap5", data-toggle
        // for "bootstrap4".
        QString framework;
        QString expected;
    } cases[] = {
        {menuItem("About", "0", "3"), false, "bootstrap5",
         R"(<li><a href="#" class="zund-link a-btn" data-page="3">About</a></li>)"},
        {menuItem("About", "0", "3"), true, "bootstrap5",
         R"(<li class="nav-item"><a href="#" class="zund-link nav-link " data-page="3">About</a></li>)"},
        {menuItem("Docs", "1", "https://example.test/a?b=1&c=2", "1", "big red"), false, "bootstrap5",
         R"(<li><a href="#" class="zund-link a-btn big red" data-target="_blank" data-url="https://example.test/a?b=1&amp;c=2">Docs</a></li>)"},
        {menuItem("Docs", "1", "/x", "0", "big"), true, "bootstrap5",
         R"(<li class="nav-item"><a href="#" class="zund-link nav-link  big" data-url="/x">Docs</a></li>)"},
        {menuItem("", "3", "", "1"), true, "bootstrap5",
         R"(<li class="nav-item"><zundscontainer class="dropdown-divider "></zundscontainer></li>)"},
        {menuItem("", "3", "", "0", "thin"), false, "bootstrap5",
         R"(<li><zundscontainer class="dropdown-divider thin"></zundscontainer></li>)"},
        {menuItem("Buy", "4", "int-9", "1"), false, "bootstrap5",
         R"(<li><a href="#" class="zund-link a-btn" data-target="_blank" data-custom-interaction-click="int-9">Buy</a></li>)"},
        {menuItem("More", "2", "7", "1"), false, "bootstrap5",
         R"(<li><div class="dropdown btn-dropdown"><a tabindex="0" href="#" class="zund-link dropdown-toggle a-btn"  data-bs-toggle="dropdown" aria-expanded="false">More</a><ul data-custom-zunds-menu-id="7" class="dropdown-menu"role="menu"><li><a href="#" class="zund-link a-btn" data-page="4">Team</a></li></ul></div>)"},
        {menuItem("More", "2", "7"), true, "bootstrap4",
         R"(<li class="nav-item"><div class="dropdown btn-dropdown"><a tabindex="0" href="#" class="zund-link dropdown-toggle nav-link "  data-toggle="dropdown" aria-expanded="false">More</a><ul data-custom-zunds-menu-id="7" class="dropdown-menu"role="menu"><li class="nav-item"><a href="#" class="zund-link nav-link " data-page="4">Team</a></li></ul></div>)"},
        {menuItem("Gone", "2", "99"), false, "bootstrap4",
         R"(<li><div class="dropdown btn-dropdown"><a tabindex="0" href="#" class="zund-link dropdown-toggle a-btn"  data-toggle="dropdown" aria-expanded="false">Gone</a><ul data-custom-zunds-menu-id="99" class="dropdown-menu"role="menu"></ul></div>)"},
        // Titles are text, never markup; attribute values cannot end their quotes.
        {menuItem("<b>R&D</b> \"x\" it's", "1", "\"><script>x</script>"), false, "bootstrap5",
         R"(<li><a href="#" class="zund-link a-btn" data-url="&quot;&gt;&lt;script&gt;x&lt;/script&gt;">&lt;b&gt;R&amp;D&lt;/b&gt; &quot;x&quot; it's</a></li>)"},
    };
    // All rows fail at the same source line, so the message adds the title and the form to tell
    // them apart.
    for (const Case &c : cases)
        EXPECT_EQ(generateDataItemLink(c.item, c.nav, menus, c.framework), c.expected)
            << c.item.value("Title").toString().toStdString() << (c.nav ? " nav" : " list");
}

TEST(NavMenuMarkup, SubMenuCyclesEnd)
{
    // Menu 1 opens menu 2, which opens menu 1 again and also itself. Rendering that followed each
    // reference blindly would recurse without end.
    const QVariantList menus{menuRecord("Primary Menu", "0", {menuItem("A", "2", "1")}),
                             menuRecord("One", "1", {menuItem("B", "2", "2")}),
                             menuRecord("Two", "2", {menuItem("Back", "2", "1"), menuItem("Self", "2", "2")})};
    // Rendering starts at item A, so the nesting runs A, menu 1, B, menu 2, and only there meets
    // the two references to menus that are already open.
    const QString markup = generateListDataHTML(menuItems(menus, 0), false, menus, "bootstrap5");
    EXPECT_EQ(markup.count("data-custom-zunds-menu-id=\"1\""), 2); // One, then Back with an empty list
    EXPECT_EQ(markup.count("data-custom-zunds-menu-id=\"2\""), 2); // Two, then Self with an empty list
    EXPECT_TRUE(generateListDataHTML({}, true, menus, "bootstrap5").isEmpty());
}

// Walks one menu list through adding, removing and renaming. Each step builds on the state the
// previous one left, so the expected sizes and positions depend on the order of the blocks.
TEST(NavMenuPages, PrimaryMenuFollowsPageEvents)
{
    QVariantList menus = defaultMenuData();
    menus << menuRecord("Footer", "5", {menuItem("About", "0", "3")});
    ASSERT_EQ(menuItems(menus, 0).size(), 1);
    EXPECT_EQ(menuItems(menus, 0).at(0).toMap(), menuItem("Home", "0", "1"));

    EXPECT_TRUE(applyPageMenuEvent(menus, "About/**,**/3"));
    EXPECT_TRUE(applyPageMenuEvent(menus, "Contact/**,**/4"));
    EXPECT_EQ(menuItems(menus, 0).size(), 3);
    // Text without the separator carries no page ID, so it is turned down with false.
    EXPECT_FALSE(applyPageMenuEvent(menus, "no second part"));

    // A user-styled link to the page stays on removeZundPage, goes on deletePage.
    QVariantList items = menuItems(menus, 0);
    // The primary menu now has four items: Home, About, Contact and the styled About.
    // removeZundPage takes only the plain About and leaves three; deletePage then takes the styled
    // one and leaves two.
    items << menuItem("About", "0", "3", "0", "fancy");
    // The nested values are copies, so the changed list only counts once it is inserted into the
    // map and the map is stored at its index again.
    QVariantMap primary = menus.at(0).toMap();
    primary.insert("Data", items);
    menus[0] = primary;
    EXPECT_TRUE(applyPageMenuEvent(menus, "About/**,**/3/**,**/removeZundPage"));
    EXPECT_EQ(menuItems(menus, 0).size(), 3);
    // The title here matches no item, which shows that deletePage goes by the page ID alone.
    EXPECT_TRUE(applyPageMenuEvent(menus, "whatever/**,**/3/**,**/deletePage"));
    ASSERT_EQ(menuItems(menus, 0).size(), 2);
    EXPECT_EQ(menuItems(menus, 0).at(1).toMap().value("Title"), "Contact");
    EXPECT_EQ(menuItems(menus, 1).size(), 1); // other menus keep their links

    // Title renames: only links to the page under the old title, in every menu.
    items = menuItems(menus, 0);
    items << menuItem("Contact us", "0", "4");
    primary = menus.at(0).toMap();
    primary.insert("Data", items);
    menus[0] = primary;
    QVariantMap footer = menus.at(1).toMap();
    // This item has type "1", yet it is renamed as well because its "Data" and title match. Its
    // classes have to survive the rename.
    footer.insert("Data", QVariantList{menuItem("Contact", "1", "4", "0", "kept")});
    menus[1] = footer;
    // The new title comes before the old one. The result counts the changed items: Contact in the
    // primary menu and Contact in the footer. "Contact us" also points to page 4 but stays, since
    // the whole title has to match.
    EXPECT_EQ(renamePageItems(menus, "4", "Reach Us", "Contact"), 2);
    EXPECT_EQ(menuItems(menus, 0).at(1).toMap().value("Title"), "Reach Us");
    EXPECT_EQ(menuItems(menus, 0).at(2).toMap().value("Title"), "Contact us");
    EXPECT_EQ(menuItems(menus, 1).at(0).toMap().value("Title"), "Reach Us");
    EXPECT_EQ(menuItems(menus, 1).at(0).toMap().value("classes"), "kept");
}

namespace {

// Stands in for the application around NavigationMenus. The callbacks capture this, so the fixture
// must stay in place while menus is in use.
struct MenusFixture
{
    ProjectState state;
    test::RecordingScriptView canvas;
    int unsaved = 0, outdated = 0;
    // Declared last so that the state, canvas and counters its callbacks reach are built before it
    // and destroyed after it.
    NavigationMenus menus{NavigationMenus::Host{
        [this] { return &state; }, [this](const QString &s) { canvas.executeJS(s); }, [this] { ++unsaved; },
        [this] { ++outdated; }, [] { return QStringLiteral("3"); }}};

    // What a page function received, evaluated by a script engine.
    QVariantList received(const QString &function)
    {
        // The function under test is replaced by one that stores its arguments, and $ by a stub
        // returning its selector in a plain object, so a jQuery argument survives the trip through
        // JSON.
        QJSEngine engine;
        engine.evaluate("var got = null; var $ = function (s) { return {selector: s}; };"
                        "function " + function + "(){ got = Array.prototype.slice.call(arguments); }");
        // Only scripts that begin with the call itself are run. Each match overwrites got, so the
        // last recorded call wins.
        for (const QString &line : canvas.scripts)
            if (line.startsWith(function + "("))
                engine.evaluate(line);
        // If the function was never called, got is still null and the empty text parses to an
        // empty list. Tests therefore check the size before using at().
        const QJSValue got = engine.evaluate("got ? JSON.stringify(got) : ''");
        return QJsonDocument::fromJson(got.toString().toUtf8()).array().toVariantList();
    }
};

} // namespace

TEST(NavMenuDocument, CanvasRequestsAndEvents)
{
    // The reset on an empty project fills in the default menus, which the second reset then has to
    // leave alone.
    MenusFixture f;
    f.state.frameworkVersion = "bootstrap5";
    f.menus.resetMenuManagerData();
    ASSERT_EQ(f.menus.menus().size(), 1);
    f.menus.resetMenuManagerData(); // a project with menus keeps them
    EXPECT_EQ(f.menus.menus(), defaultMenuData());

    QVariantList all = f.menus.menus();
    all << menuRecord("Side", "2", {menuItem("It's \"ours\"", "0", "3")});
    f.menus.setMenus(all);
    // Numbers from a script arrive as doubles, so 2.0 has to match the menu ID "2" and be sent on
    // as the text "2".
    f.menus.customMenuPopulate(QVariantMap{{"menuID", 2.0}, {"isNav", false}, {"menuElementID", "zm-1"}});
    const QVariantList args = f.received("populateTargetDataObj");
    ASSERT_EQ(args.size(), 3);
    EXPECT_EQ(args.at(0).toMap().value("selector"), "[data-populate-menu-id=\"zm-1\"]");
    EXPECT_EQ(args.at(1), "2");
    // The title passes two layers of quoting: HTML escaping turns the double quotes into &quot;,
    // and the script literal must bring the apostrophe through unharmed.
    EXPECT_EQ(args.at(2), R"(<li><a href="#" class="zund-link a-btn" data-page="3">It's &quot;ours&quot;</a></li>)");

    // Unknown menus and element ids that are no plain token send nothing.
    const int before = f.canvas.scripts.size();
    // The first call has a good element ID but no menu "9"; the second has a real menu but an
    // element ID that would break out of the attribute selector. The script count shows that
    // neither got through.
    f.menus.customMenuPopulate(QVariantMap{{"menuID", 9.0}, {"isNav", false}, {"menuElementID", "zm-1"}});
    f.menus.customMenuPopulate(QVariantMap{{"menuID", 2.0}, {"isNav", false}, {"menuElementID", "a\"],x"}});
    EXPECT_EQ(f.canvas.scripts.size(), before);

    f.menus.addNewPageMenuItem("O'Neil/**,**/8");
    EXPECT_EQ(menuItems(f.menus.menus(), 0).last().toMap().value("Title"), "O'Neil");
    EXPECT_EQ(f.canvas.scripts.last(), "populateLayerTree();");

    f.menus.customMenuOrderChanged("2", 0, 1);
    EXPECT_EQ(f.received("moveDataFedListItem"), (QVariantList{"2", "0", "1"}));
    f.menus.customMenuItemEdited(QVariantMap{{"Title", "X"}, {"Type", "1"}, {"Data", "/y"}, {"openTarget", "0"},
                                             {"ID", "2"}, {"Index", "0"}});
    // The third argument is the new markup of the edited item; value(2) yields an invalid QVariant
    // instead of asserting when the call is missing.
    EXPECT_EQ(f.received("editTargateDataListItem").value(2),
              R"(<li><a href="#" class="zund-link a-btn" data-url="/y">X</a></li>)");
    // Both counters run from the start of the test, so they cover the resets, setMenus, the added
    // page item, the move and the edit together. Inserting another call above may change them.
    EXPECT_EQ(f.unsaved, 1);
    EXPECT_EQ(f.outdated, 2);

    f.menus.addCustomMenuDataToSidebarDropdown();
    EXPECT_TRUE(f.canvas.scripts.last().startsWith("$('#zundsapp-custom-menu-data-source').append("));
    EXPECT_TRUE(f.canvas.scripts.last().contains("\"Side\""));
}

#include "pages/menuitemeditor.h"

TEST(MenuItemSheet, TypesTargetsAndSaving)
{
    // Menu 0 opens 5, 5 opens 6, and 8 stands apart, so editing an item of menu 5 meets a parent,
    // a child and an unrelated menu.
    const QVariantList menus{menuRecord("Primary Menu", "0", {menuItem("Sub", "2", "5")}),
                             menuRecord("Five", "5", {menuItem("Six", "2", "6")}), menuRecord("Six", "6", {}),
                             menuRecord("Other", "8", {})};
    const QVariantList pages{QVariantMap{{"name", "Home"}, {"pageId", "1"}},
                             QVariantMap{{"name", "About"}, {"pageId", "3"}}};

    // An empty page target selects the home page and saves it.
    MenuItemEditor editor;
    editor.load(menuItem("Link", "0", ""), "5", menus, pages, {}, "1");
    EXPECT_EQ(editor.data(), "1");
    // The menu pop-up leaves out the menu itself and its direct parent.
    QStringList offered;
    for (const MenuItemEditor::Choice &choice : editor.menuChoices())
        offered << choice.value;
    // Of 0, 5, 6 and 8, menu 5 is the one being edited and 0 opens it directly, which leaves 6 and
    // 8. Menu 6 stays on offer although menu 5 already opens it.
    EXPECT_EQ(offered, (QStringList{"6", "8"}));
    EXPECT_TRUE(editor.save());
    EXPECT_EQ(editor.item().value("Data"), "1");
    EXPECT_EQ(editor.item().value("classes"), ""); // an item without classes gains them once

    // Switching to "Open Menu" saves the menu the pop-up shows.
    MenuItemEditor toMenu;
    toMenu.load(menuItem("Link", "0", "3"), "5", menus, pages, {}, "1");
    toMenu.setItemType("2");
    // The old data "3" is a page ID and names no menu, so the first choice left, "6", takes its
    // place at once, before saving.
    EXPECT_EQ(toMenu.data(), "6");
    EXPECT_TRUE(toMenu.save());
    EXPECT_EQ(toMenu.item().value("Data"), "6");

    // Page -> divider -> page brings the original title back.
    MenuItemEditor divider;
    divider.load(menuItem("About", "0", "3"), "0", menus, pages, {}, "1");
    divider.setItemType("3");
    // A divider has a fixed title and locks the field. The typed title is kept aside, so changing
    // the type back can restore it.
    EXPECT_EQ(divider.title(), "Dropdown Divider");
    EXPECT_FALSE(divider.titleEnabled());
    divider.setItemType("0");
    EXPECT_EQ(divider.title(), "About");

    // An unchanged item with all five keys is not marked changed.
    MenuItemEditor same;
    same.load(menuItem("About", "0", "3", "1", "big"), "0", menus, pages, {}, "1");
    // save() returns whether the item differs from what was loaded. An item lacking "classes"
    // would count as changed, because saving adds that key.
    EXPECT_FALSE(same.save());

    // Class marks go; a sub-menu never opens in a new tab.
    MenuItemEditor sub;
    sub.load(menuItem("Sub", "2", "6", "1", ""), "0", menus, pages, {}, "1");
    // The dot, comma and semicolon are dropped and the names joined by one space, as a class
    // attribute needs them.
    sub.setClasses(".nav-a, nav-b;");
    // The item was loaded with target "1" and new tab is requested again, yet type "2" forces "0"
    // on saving.
    sub.setNewTab(true);
    EXPECT_TRUE(sub.save());
    EXPECT_EQ(sub.item().value("classes"), "nav-a nav-b");
    EXPECT_EQ(sub.item().value("openTarget"), "0");
}
