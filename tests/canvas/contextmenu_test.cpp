// The canvas context menu as data: which menu a context string gets, each
// kind's items in order, the submenus' conditions and check marks.
#include "canvas/contextmenu/contextmenu.h"
#include "contextmenutables.h"

#include <gtest/gtest.h>

using namespace zunds;
namespace menus = zunds::test::menus;

namespace {

// Separators come out as the dash S of the tables, so an entire menu, order and grouping included,
// compares as one list and a failure prints both lists in full.
QStringList titles(const ContextMenuItems &items)
{
    QStringList out;
    for (const ContextMenuItem &item : items)
        out << (item.separator ? menus::S : item.title);
    return out;
}

// A copy: callers often look into a menu built in the same expression.
ContextMenuItem named(const ContextMenuItems &items, const QString &title)
{
    // Separators are skipped and the first item with the title wins. Only the given level is
    // searched, so items of a submenu need a second call on that submenu.
    for (const ContextMenuItem &item : items)
        if (!item.separator && item.title == title)
            return item;
    // A title that isn't there gives a default item rather than a crash, so the caller's
    // expectation on a title, tag or action is what reports it.
    return {};
}

// Collects the checked titles among the direct children of one item. It returns a list rather than
// a single title so that a second check mark would show up as a failure too.
QStringList checked(const ContextMenuItem &menu)
{
    QStringList out;
    for (const ContextMenuItem &item : menu.submenu)
        if (item.state == ContextMenuItem::State::On)
            out << item.title;
    return out;
}

// The baseline for all the tests here: a static project with the given selection and the other
// facts at their defaults. Tests that need more, such as page counts or swatches, set those fields
// on the returned copy.
ContextMenuFacts facts(const QVariantMap &selection = {})
{
    ContextMenuFacts f;
    f.selection = selection;
    // The project type matters even where a test doesn't mention it: it decides what the CMS
    // submenu offers, and "wordpress" lengthens the Data Feed submenus.
    f.projectCMS = QStringLiteral("static");
    return f;
}

// Wraps values one level down: padding "3" becomes a selection whose "additional" entry is a map
// holding padding "3". Keys such as "classes", "parent", "global" and "excludeFromExport" are
// given directly in the selection instead, so they don't go through here.
QVariantMap additional(const QVariantMap &values)
{
    return {{QStringLiteral("additional"), values}};
}

} // namespace

// Compares entire top-level menus with an empty selection, so each menu has to cope with missing
// keys. With no image path, for example, "img-fesk" must give the long image menu.
TEST(ContextMenu, EachContextGetsItsMenu)
{
    struct Case
    {
        const char *context;
        QStringList expected;
    };
    // The rows also pin which rule wins when a string has several words: "multi-select p-fesk"
    // holds a text word but must get the multi-select menu.
    const Case cases[] = {
        {"zund", menus::section},
        {"zund p-fesk", menus::section}, // the section test comes first
        {"p-fesk", menus::textMenu(false)},
        {"label-fesk", menus::textMenu(false)},
        {"h-fesk", menus::textMenu(true)},
        {"multi-select p-fesk", menus::multiSelect},
        {"button-fesk", menus::button},
        {"link-fesk", menus::link},
        {"img-fesk", menus::image(false)},
        {"row-fesk", menus::row},
        {"column-fesk", menus::column},
        {"input-fesk", menus::formField(true)},
        {"textarea-fesk", menus::formField(false)},
        {"nav-menu-fesk", menus::navMenu},
        {"divider-fesk", menus::defaultMenu},
        {"div-fesk", menus::defaultMenu},
        // Both equality rules fail, and no later rule matches.
        {"svg-icon-fesk extra", menus::defaultMenu},
    };
    for (const Case &c : cases)
        EXPECT_EQ(titles(getMenuItemArray(QLatin1String(c.context), facts())), c.expected) << c.context;
    // The two counts guard the shared tables themselves. The default menu has 5 + 3 + 4 + 2 titles
    // and three separators, 17 in all; multi-select has 3 + 3 + 2 and two separators, 10 in all.
    EXPECT_EQ(menus::defaultMenu.size(), 17);
    EXPECT_EQ(menus::multiSelect.size(), 10);
    // The same word followed by " extra" got the default menu above, so this menu depends on the
    // string being exactly "svg-icon-fesk".
    EXPECT_EQ(titles(getMenuItemArray(QStringLiteral("svg-icon-fesk"), facts())).first(), QStringLiteral("Replace"));
    EXPECT_EQ(titles(getMenuItemArray(QStringLiteral("icon-fesk"), facts())).first(), QStringLiteral("Size"));
    // Only the head is compared: one item of its own, then a separator and the start of the class
    // items. Without its own rule the menu would begin with "Custom Classes".
    EXPECT_EQ(titles(getMenuItemArray(QStringLiteral("video-fesk"), facts())).mid(0, 3),
              (QStringList{"Change Video", menus::S, "Custom Classes"}));
    // The tables' tail ends in "Interface"; here the last item is "Breakpoint", so this menu can't
    // be described with that group.
    EXPECT_EQ(titles(getMenuItemArray(QStringLiteral("code-widget-fesk"), facts())).last(), QStringLiteral("Breakpoint"));
}

// An empty result is different from the default menu, which "div-fesk" gets. "hide" wins even when
// a section word follows it, and a bare "grid" gives nothing although the "grid-control-" strings
// have a menu.
TEST(ContextMenu, NoMenuForHideOrUnknownStrings)
{
    for (const char *context : {"hide zund", "hide", "", "section", "grid"})
        EXPECT_TRUE(getMenuItemArray(QLatin1String(context), facts()).isEmpty()) << context;
}

TEST(ContextMenu, SharedItemsCarryTheirKeysAndState)
{
    // Flags in the selection are strings, so export exclusion is "1" here and not a bool.
    const ContextMenuItems items = getMenuItemArray(
        QStringLiteral("div-fesk"), facts({{QStringLiteral("excludeFromExport"), QStringLiteral("1")}}));
    EXPECT_EQ(named(items, QStringLiteral("Delete")).keyEquivalent, Qt::CTRL | Qt::Key_Backspace);
    EXPECT_EQ(named(items, QStringLiteral("Delete")).action, QStringLiteral("deleteObject"));
    EXPECT_EQ(named(items, QStringLiteral("Duplicate")).keyEquivalent, Qt::CTRL | Qt::Key_D);
    EXPECT_EQ(named(items, QStringLiteral("Copy Classes")).keyEquivalent, Qt::CTRL | Qt::ALT | Qt::Key_C);
    EXPECT_EQ(named(items, QStringLiteral("Remove Classes")).keyEquivalent, Qt::CTRL | Qt::ALT | Qt::Key_Backspace);
    EXPECT_EQ(named(items, QStringLiteral("Exclude From Export")).state, ContextMenuItem::State::On);
    // named() returns by value; binding the result to a const reference keeps that copy alive to
    // the end of the test.
    const ContextMenuItem &breakpoint = named(items, QStringLiteral("Breakpoint"));
    // The ranges join without gap or overlap: LG stops at 992 and MD starts at 991, MD stops at
    // 768 and SM starts at 767.
    EXPECT_EQ(titles(breakpoint.submenu), (QStringList{"LG (1200px → 992px)", "MD (991px → 768px)",
                                                       "SM (767px → 576px)", "XS (575px → 0px)"}));
    EXPECT_TRUE(checked(breakpoint).isEmpty());
    EXPECT_EQ(titles(named(items, QStringLiteral("Move")).submenu), (QStringList{"Up", "Down"}));
}

TEST(ContextMenu, SelectParentListsOnlyTheAncestorsThere)
{
    // Joins title and tag as "Row:1", so that one comparison covers the order, the wording and the
    // number the command receives.
    auto selectParent = [](const QString &context, const QVariantMap &parent) {
        const ContextMenuItems items = getMenuItemArray(context, facts({{QStringLiteral("parent"), parent}}));
        QStringList out;
        for (const ContextMenuItem &item : named(items, QStringLiteral("Select Parent")).submenu)
            out << QStringLiteral("%1:%2").arg(item.title).arg(item.tag);
        return out;
    };
    // With an empty parent map Column, Row and Zund are still offered, so these three don't depend
    // on it. A row leaves out Row and a column leaves out Column, since each would only name its
    // own kind.
    EXPECT_EQ(selectParent(QStringLiteral("p-fesk"), {}), (QStringList{"Column:2", "Row:1", "Zund:0"}));
    EXPECT_EQ(selectParent(QStringLiteral("row-fesk"), {}), (QStringList{"Column:2", "Zund:0"}));
    EXPECT_EQ(selectParent(QStringLiteral("column-fesk"), {}), (QStringList{"Row:1", "Zund:0"}));
    // The values differ on purpose: "1", "true" and "yes" must each count as an ancestor being
    // there.
    const QVariantMap all = {{"container", "1"},  {"alert", "true"},   {"device", "1"}, {"pulseBlock", "1"},
                             {"octoberBlock", "1"}, {"form", "1"},     {"list", "1"},   {"cardHead", "1"},
                             {"cardBody", "1"},   {"cardFoot", "1"},   {"card", "yes"}};
    // The tags don't follow the menu order: Card Body is 21 between 5 and 6. They are the numbers
    // that ObjectActions::selectParentScript turns into a selector, so a new entry needs its
    // number in both places.
    EXPECT_EQ(selectParent(QStringLiteral("p-fesk"), all),
              (QStringList{"Div Container:19", "Alert:11", "Device:10", "Pulse Block:8",
                           "October CMS Content Block:9", "Form:3", "List:7", "Card Head:5", "Card Body:21",
                           "Card Footer:6", "Card:4", "Column:2", "Row:1", "Zund:0"}));
    // The parent map still reports an October block here; the context alone must take the entry
    // out.
    EXPECT_FALSE(selectParent(QStringLiteral("october-cms-fesk"), all).contains(QStringLiteral("October CMS Content Block:9")));
}

TEST(ContextMenu, CustomClassesCmsInterfaceAndSwatch)
{
    // One facts object is changed step by step through this test, so the order of the blocks
    // matters: the swatch checks need the entry inserted here, and the class placeholder needs the
    // selection cleared later.
    ContextMenuFacts f = facts({{QStringLiteral("classes"), QStringLiteral("box  wide")}});
    // The title names what a click will do, so a hidden layer tree reads "Show Layer Tree" while
    // the inspector, left at its default, reads "Hide Inspector".
    f.layerTreeHidden = true;
    f.activeSwatch = QStringLiteral("7");
    f.swatchHexes.insert(QStringLiteral("7"), QStringLiteral("#FF0000"));
    ContextMenuItems items = getMenuItemArray(QStringLiteral("div-fesk"), f);
    const ContextMenuItem &classes = named(items, QStringLiteral("Custom Classes"));
    EXPECT_EQ(titles(classes.submenu), (QStringList{"box", "wide"}));
    // The badge counts the empty part between the two spaces, "box", "" and "wide", while the
    // submenu leaves it out and lists two. The two numbers therefore needn't agree.
    EXPECT_EQ(classes.badge, 3); // two spaces make three parts
    EXPECT_EQ(classes.submenu.first().representedObject.toString(), QStringLiteral("box"));
    EXPECT_EQ(titles(named(items, QStringLiteral("Interface")).submenu),
              (QStringList{"Show Layer Tree", "Hide Inspector"}));

    items = getMenuItemArray(QStringLiteral("p-fesk"), f);
    EXPECT_EQ(named(items, QStringLiteral("Change Colour")).swatchColour, QColor(Qt::red));
    f.activeSwatch = QStringLiteral("99"); // deleted: white
    EXPECT_EQ(named(getMenuItemArray(QStringLiteral("p-fesk"), f), QStringLiteral("Change Colour")).swatchColour,
              QColor(Qt::white));
    f.activeSwatch.clear(); // none: no image
    EXPECT_FALSE(named(getMenuItemArray(QStringLiteral("p-fesk"), f), QStringLiteral("Change Colour")).swatchColour.isValid());

    // With no "classes" key the submenu isn't empty but holds one placeholder title.
    f.selection.clear();
    EXPECT_EQ(titles(named(getMenuItemArray(QStringLiteral("p-fesk"), f), QStringLiteral("Custom Classes")).submenu),
              QStringList{"No Classes Assigned"});

    struct Cms
    {
        const char *cms;
        QVariantMap parent;
        QStringList expected;
    };
    // In a static project a block already marked for one system hides the other's entries:
    // "cushyBlock" leaves one item and "surrealBlock" leaves two, while an unmarked block gets all
    // three. A project bound to one system sees only that system's items.
    const Cms cms[] = {
        {"static", {{"cushyBlock", "1"}}, {"Remove Cushy CMS Editable"}},
        {"static", {{"surrealBlock", "1"}}, {"Remove Surreal CMS Editable", "Make Surreal CMS Repeatable"}},
        {"static", {}, {"Make Cushy CMS Editable", "Make Surreal CMS Editable", "Make Surreal CMS Repeatable"}},
        {"cushy", {}, {"Make Cushy CMS Editable"}},
        {"surreal", {{"surrealRepeatBlock", "1"}}, {"Make Surreal CMS Editable", "Remove Surreal CMS Repeatable"}},
        {"wordpress", {}, {}},
    };
    for (const Cms &c : cms) {
        // Fresh facts for each row, so that the classes and swatches set above don't reach the CMS
        // cases.
        ContextMenuFacts cf = facts({{QStringLiteral("parent"), c.parent}});
        cf.projectCMS = QLatin1String(c.cms);
        const ContextMenuItem &menu = named(getMenuItemArray(QStringLiteral("p-fesk"), cf), QStringLiteral("CMS"));
        // The item keeps its submenu flag even when nothing is in the submenu, as in the
        // "wordpress" row, so it must not be derived from the list being non-empty.
        EXPECT_TRUE(menu.hasSubmenu) << c.cms;
        EXPECT_EQ(titles(menu.submenu), c.expected) << c.cms;
    }
}

TEST(ContextMenu, SectionDuplicateAndMoveFollowTheProject)
{
    struct Case
    {
        const char *global;
        int pages;
        const char *duplicateAction;
        QStringList move;
    };
    // The global flag outranks the page count. A global section on three pages keeps the plain
    // duplicate and offers "To Dynamic Area"; a section that isn't global gets "To Another Page"
    // and the other duplicate action only from two pages on.
    const Case cases[] = {
        {"1", 3, "duplicateObject", {"Up", "Down", "To Dynamic Area"}},
        {"0", 1, "duplicateObject", {"Up", "Down", "Global"}},
        {"0", 2, "duplicateZundObject", {"Up", "Down", "Global", "To Another Page"}},
    };
    for (const Case &c : cases) {
        ContextMenuFacts f = facts({{QStringLiteral("global"), QLatin1String(c.global)}});
        // Both counts get the same number, so each row stands for a project in which they agree.
        f.pageDataCount = f.pageObjectsCount = c.pages;
        const ContextMenuItems items = getMenuItemArray(QStringLiteral("zund"), f);
        const ContextMenuItem &duplicate = named(items, QStringLiteral("Duplicate"));
        EXPECT_EQ(duplicate.action, QLatin1String(c.duplicateAction)) << c.global << c.pages;
        // Both sides are bools: the shortcut must be missing exactly when the action is
        // "duplicateZundObject". Plain duplicates keep theirs.
        EXPECT_EQ(!duplicate.hasKey(), QLatin1String(c.duplicateAction) == QLatin1String("duplicateZundObject"));
        EXPECT_EQ(titles(named(items, QStringLiteral("Move")).submenu), c.move) << c.global << c.pages;
    }
}

TEST(ContextMenu, CheckMarksFollowTheSelection)
{
    struct Case
    {
        const char *context;
        // The whole selection rather than just the values, because the level differs by kind: text
        // alignment is read under "additional", while the button row gives its alignment at the
        // top level.
        QVariantMap selection;
        const char *submenu;
        QStringList checked;
    };
    // Most submenus compare the stored string with their items' values, so "9" as an alignment
    // matches nothing and leaves the submenu without a check mark. A missing value checks an item
    // only where 0 is one of the choices, as "None" is for Padding.
    const Case cases[] = {
        {"zund", additional({{"padding", "3"}, {"width", "full-width-zund"}}), "Padding", {"Large - 100px"}},
        {"zund", additional({}), "Padding", {"None"}},   // missing reads as 0
        {"zund", additional({}), "Divider", {}},         // divider tags start at 1
        {"zund", additional({{"dividers", "4"}}), "Divider", {"Center Dashed"}},
        {"zund", additional({{"width", "full-width-zund"}}), "Width", {"Edge to Edge"}},
        {"p-fesk", additional({{"alignment", "4"}}), "Alignment", {"Justify"}},
        {"p-fesk", additional({{"alignment", "9"}}), "Alignment", {}},
        {"p-fesk", additional({{"data", "-1"}}), "Data Feed", {"None"}},
        {"h-fesk", additional({{"type", "2"}}), "Header Level", {"Header 2"}},
        {"button-fesk", additional({{"style", "btn-wire"}}), "Style", {"Wire"}},
        {"button-fesk", additional({{"size", "btn-xl"}}), "Size", {"Extra Large"}},
        {"button-fesk", {{"alignment", "3"}}, "Alignment", {"Right"}},
        {"icon-fesk", {{"alignment", "3"}}, "Alignment", {}}, // the icon's alignment shows none
        {"icon-fesk", additional({{"frame", "5"}}), "Frame", {"Semi Rounded B"}},
        {"row-fesk", additional({{"columns", "6"}, {"gutters", "0"}}), "Columns", {"6"}},
        {"row-fesk", additional({{"gutters", "0"}}), "Gutter", {"0"}},
        {"alert-fesk", additional({{"type", "4"}}), "Style", {"Red"}},
        {"input-fesk", additional({{"type", "datetime-local"}}), "Type", {"Date & Time"}},
        {"img-fesk", additional({{"image", "img/a.png"}, {"style", "6"}}), "Style", {"Rounded - Large"}},
    };
    for (const Case &c : cases) {
        const ContextMenuItems items = getMenuItemArray(QLatin1String(c.context), facts(c.selection));
        EXPECT_EQ(checked(named(items, QLatin1String(c.submenu))), c.checked) << c.context << " " << c.submenu;
    }
}

TEST(ContextMenu, TogglesSendTheirValueAsTag)
{
    struct Case
    {
        const char *context;
        const char *key;
        const char *value;
        const char *item;
        // The tag is the value a click will set, not the current one: a toggle that is on carries
        // 0 and one that is off carries 1. An empty string counts as off.
        int tag;
        ContextMenuItem::State state;
    };
    const Case cases[] = {
        {"zund", "videoBG", "1", "Video Background", 0, ContextMenuItem::State::On},
        {"zund", "videoBG", "0", "Video Background", 1, ContextMenuItem::State::Off},
        {"button-fesk", "icon", "1", "Include Icon", 0, ContextMenuItem::State::On},
        {"link-fesk", "icon", "", "Include Icon", 1, ContextMenuItem::State::Off},
        {"input-fesk", "required", "1", "Required", 0, ContextMenuItem::State::On},
        {"textarea-fesk", "required", "0", "Required", 1, ContextMenuItem::State::Off},
    };
    for (const Case &c : cases) {
        const ContextMenuItems items =
            getMenuItemArray(QLatin1String(c.context), facts(additional({{QLatin1String(c.key), QLatin1String(c.value)}})));
        const ContextMenuItem &item = named(items, QLatin1String(c.item));
        EXPECT_EQ(item.tag, c.tag) << c.context;
        EXPECT_EQ(item.state, c.state) << c.context;
    }
}

TEST(ContextMenu, ImageMenusFollowThePath)
{
    ContextMenuFacts f = facts();
    // Two editors of different kinds, so that the rows can show which files each one is offered
    // for: the .svg file lists only Illustrator and the .jpg file only Photoshop.
    f.imageEditors = {{QStringLiteral("com.adobe.Illustrator"), QStringLiteral("Illustrator"), QStringLiteral("ai")},
                      {QStringLiteral("com.adobe.Photoshop"), QStringLiteral("Photoshop"), QStringLiteral("ps")}};
    struct Case
    {
        const char *path;
        bool shortMenu;
        QStringList editors;
    };
    // A relative path long enough to be tested gets the short menu. Web addresses never list the
    // installed editors: a .png there has just the built-in editor, and an .svg has nothing,
    // though its "Edit Original" item stays.
    const Case cases[] = {
        {"img/photo.png", true, {}},
        {"im", false, {"Zunds Image Editor", "Photoshop"}}, // shorter than three characters
        {"https://x.test/a.svg", false, {}},
        {"https://x.test/a.png", false, {"Zunds Image Editor"}},
        {"/home/u/logo.svg", false, {"Illustrator"}},
        {"/home/u/photo.jpg", false, {"Zunds Image Editor", "Photoshop"}},
    };
    for (const Case &c : cases) {
        f.selection = additional({{QStringLiteral("image"), QLatin1String(c.path)}});
        // Starts with a value that no row uses, so a call that forgets to write the path is
        // noticed.
        QString recorded = QStringLiteral("before");
        const ContextMenuItems items = getMenuItemArray(QStringLiteral("img-fesk"), f, &recorded);
        EXPECT_EQ(recorded, QLatin1String(c.path));
        EXPECT_EQ(titles(items), menus::image(c.shortMenu)) << c.path;
        // The short menu has no "Edit Original" item to look into.
        if (!c.shortMenu) {
            EXPECT_EQ(titles(named(items, QStringLiteral("Edit Original")).submenu), c.editors) << c.path;
        }
    }
    // The selection still holds the image path of the last row, so only the text context can be
    // the reason that nothing is written.
    QString untouched = QStringLiteral("kept");
    getMenuItemArray(QStringLiteral("p-fesk"), f, &untouched);
    EXPECT_EQ(untouched, QStringLiteral("kept"));
    // This also relies on the last row's .jpg path being left in the facts: with an .svg path
    // Photoshop wouldn't be listed. The output pointer is left out here, as it is optional.
    const ContextMenuItem &photoshop =
        named(named(getMenuItemArray(QStringLiteral("img-fesk"), f), QStringLiteral("Edit Original")).submenu,
              QStringLiteral("Photoshop"));
    EXPECT_EQ(photoshop.action, QStringLiteral("editImage"));
    // The editor's identifier travels with the item, while the title is only what the user reads.
    EXPECT_EQ(photoshop.representedObject.toString(), QStringLiteral("com.adobe.Photoshop"));
}

TEST(ContextMenu, WordpressAddsItsDataFeedItems)
{
    ContextMenuFacts f = facts(additional({{QStringLiteral("data"), QStringLiteral("23")}}));
    f.projectCMS = QStringLiteral("wordpress");
    const ContextMenuItem &text = named(getMenuItemArray(QStringLiteral("p-fesk"), f), QStringLiteral("Data Feed"));
    // Five ordinary entries, one separator and 26 added ones make 32. The assertion stops the test
    // before the fixed indexes below could run past the end of a shorter list.
    ASSERT_EQ(text.submenu.size(), 5 + 1 + 22 + 4);
    EXPECT_TRUE(text.submenu.at(5).separator);
    EXPECT_EQ(text.submenu.at(6).title, QStringLiteral("Title - Post | Page"));
    EXPECT_EQ(text.submenu.at(6).tag, 4);
    EXPECT_EQ(checked(text), QStringList{"Site Tagline"});
    // Replaces the selection entirely, so the feed value 23 is gone. The relative path gives the
    // short image menu, which has a Data Feed item as well.
    f.selection = additional({{QStringLiteral("image"), QStringLiteral("img/a.png")}});
    const ContextMenuItem &image = named(getMenuItemArray(QStringLiteral("img-fesk"), f), QStringLiteral("Data Feed"));
    // Images have three ordinary entries instead of five, so the separator moves to index 3 and
    // the total is 12.
    ASSERT_EQ(image.submenu.size(), 3 + 1 + 8);
    EXPECT_TRUE(image.submenu.at(3).separator);
    EXPECT_EQ(image.submenu.last().title, QStringLiteral("Author Avatar (LG)"));
}

TEST(ContextMenu, GridControlsResetTheirProperty)
{
    struct Case
    {
        const char *context;
        const char *title;
        const char *className;
    };
    // The last word of the context picks the title and size or gap picks the property. An unknown
    // ending still gives an item, with the width title and an empty property name.
    const Case cases[] = {
        {"grid-control-size-col", "Reset Width", "grid-template-columns"},
        {"grid-control-gap-col", "Reset Width", "column-gap"},
        {"grid-control-size-row", "Reset Height", "grid-template-rows"},
        {"grid-control-gap-row", "Reset Height", "row-gap"},
        {"grid-control-other", "Reset Width", ""},
    };
    for (const Case &c : cases) {
        const ContextMenuItems items = getMenuItemArray(QLatin1String(c.context), facts());
        // Guards the calls to first() below, which need a non-empty list. A failure here ends the
        // test, so later rows aren't run.
        ASSERT_EQ(items.size(), 1) << c.context;
        EXPECT_EQ(items.first().title, QLatin1String(c.title));
        EXPECT_EQ(items.first().itemClassName, QLatin1String(c.className));
        EXPECT_EQ(items.first().action, QStringLiteral("resetGridValue"));
    }
}
