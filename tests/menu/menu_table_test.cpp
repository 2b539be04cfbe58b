// The main menu as data: every tag and outlet the localisation reaches
// exists, key equivalents are unique, and localising runs in table order.
#include "app/menu/menutable.h"
#include "app/menu/shortcutsrows.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>

namespace zunds {
namespace {

// Records the four kinds of retitling as text in call order. Tagged items read "fileMenu[9] =
// Publish" and items reached by outlet "zoomInMenuItem = ...", so the two ways of addressing an
// item cannot be confused in a comparison.
class RecordingLocalizeTarget : public MenuLocalizeTarget
{
public:
    QStringList calls;
    void setMenuTitle(const QString &menu, const QString &title) override
    {
        calls << QStringLiteral("menu %1 = %2").arg(menu, title);
    }
    void setItemTitleByTag(const QString &menu, int tag, const QString &title) override
    {
        // The calls are chained because the tag is an int. Each arg() fills the lowest marker
        // still present, so this relies on menu names that contain no marker themselves.
        calls << QStringLiteral("%1[%2] = %3").arg(menu).arg(tag).arg(title);
    }
    void setItemTitleByOutlet(const QString &outlet, const QString &title) override
    {
        calls << QStringLiteral("%1 = %2").arg(outlet, title);
    }
    void setItemKeyEquivalent(const QString &outlet, const QKeySequence &key) override
    {
        // Portable text spells the modifiers the same way on every platform, so expectations such
        // as "Ctrl++" hold everywhere.
        calls << QStringLiteral("%1 key %2").arg(outlet, key.toString(QKeySequence::PortableText));
    }
};

// Stands in for a translator that has no entry and hands the key back.
QString identity(const QString &key)
{
    return key;
}

TEST(MenuTable, LocalisedTagsExistOncePerMenu)
{
    // The tags each menu is retitled by, from the localisation table.
    const QMap<QString, QList<int>> tags = {
        {"zundsMainMenu", {0, 1, 2, 3, 4, 5, 6, 7}},
        {"fileMenu", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"exportMenu", {0, 1, 2, 3}},
        {"editMenu", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"pageMenu", {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"zundMenu", {0, 1, 2, 3, 4}},
        {"feskMenu", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"selectFeskMenu", {0, 1, 2, 3}},
        {"interfaceMenu", {0, 1, 2, 3, 4}},
        {"windowMenu",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 24}},
        {"purgeMenu", {0, 1, 2, 3, 4, 5}},
        {"helpMenu", {0, 1, 2, 3, 4, 6, 7}},
    };
    for (auto it = tags.begin(); it != tags.end(); ++it) {
        const MenuSpec *menu = findMenuSpec(it.key());
        // Stops the whole test and not just this menu, because the loop below reads through the
        // pointer.
        ASSERT_NE(menu, nullptr) << it.key().toStdString();
        QList<int> found;
        // A negative tag marks an item that is not addressed by tag, so it is passed over.
        for (const MenuItemSpec &item : menu->items)
            if (item.tag >= 0)
                found << item.tag;
        // Comparing lists and not sets makes this strict: a repeated tag, a missing one or a
        // changed order all fail. Gaps are part of the expectation, such as 23 in windowMenu and 5
        // in helpMenu.
        EXPECT_EQ(found, it.value()) << it.key().toStdString();
    }
}

TEST(MenuTable, SubmenusOutletsAndShortcutsAreConsistent)
{
    QSet<QString> outlets, menus;
    // Maps the key text to the item's key, so that a clash can name both holders.
    QMap<QString, QString> shortcuts;
    // Collected over the whole table and checked only afterwards, since a submenu may be listed
    // before the item that opens it.
    QSet<QString> reached;
    for (const MenuSpec &menu : mainMenuTable()) {
        EXPECT_FALSE(menus.contains(menu.outlet)) << menu.outlet.toStdString();
        menus.insert(menu.outlet);
        for (const MenuItemSpec &item : menu.items) {
            // An item either opens a submenu or runs a command, and a submenu hangs under no more
            // than one item.
            if (!item.submenu.isEmpty()) {
                EXPECT_NE(findMenuSpec(item.submenu), nullptr) << item.submenu.toStdString();
                EXPECT_FALSE(reached.contains(item.submenu)) << "submenu used twice";
                reached.insert(item.submenu);
                EXPECT_TRUE(item.command.isEmpty());
            }
            // Outlets must be unique across all the menus, not merely within one, because the
            // localisation addresses an item by its outlet alone.
            if (!item.outlet.isEmpty()) {
                EXPECT_FALSE(outlets.contains(item.outlet)) << item.outlet.toStdString();
                outlets.insert(item.outlet);
            }
            // Items without a shortcut must be skipped, or they would all clash on the same empty
            // text.
            if (!item.shortcut.isEmpty()) {
                const QString keys = item.shortcut.toString(QKeySequence::PortableText);
                EXPECT_FALSE(shortcuts.contains(keys))
                    << keys.toStdString() << " on " << item.key.toStdString() << " and "
                    << shortcuts.value(keys).toStdString();
                shortcuts.insert(keys, item.key);
            }
        }
    }
    // Every submenu hangs somewhere.
    for (const MenuSpec &menu : mainMenuTable())
        if (!menu.topLevel) {
            EXPECT_TRUE(reached.contains(menu.outlet)) << menu.outlet.toStdString();
        }
    // The view items, the Mac-only items and the standard key equivalents.
    for (const char *outlet :
         {"previewModeMenuItem", "zoomInMenuItem", "zoomOutMenuItem", "zoom100MenuItem", "zoom50MenuItem",
          "outlineModeMenuItem", "wireframeModeMenuItem", "darkSiteMenuItem", "layerTreeMenuItem",
          "pageNavigatorMenuItem", "interfaceMenuItem", "breapointLGMenuItem", "breapointMDMenuItem",
          "breapointSMMenuItem", "breapointXSMenuItem", "previewInBrowserMenuItem"})
        EXPECT_TRUE(outlets.contains(outlet)) << outlet;
    // value() gives an empty text for an absent key, so a missing shortcut fails the comparison
    // like a wrong one.
    EXPECT_EQ(shortcuts.value("Ctrl+N"), "New");
    EXPECT_EQ(shortcuts.value("Ctrl+Q"), "Quit Zunds");
    EXPECT_EQ(shortcuts.value("Ctrl+Shift+Z"), "Redo");
    EXPECT_EQ(shortcuts.value("Ctrl++"), "Zoom In");
    // Gathers the flagged items in table order, so moving one within the menu fails as much as
    // losing its flag.
    QStringList macOnly;
    for (const MenuItemSpec &item : findMenuSpec("zundsMainMenu")->items)
        if (item.macOnly())
            macOnly << item.key;
    EXPECT_EQ(macOnly,
              QStringList({"Check for Updates...", "Services", "Hide Zunds", "Hide Others", "Show All"}));
}

TEST(MenuLocalize, RetitlesInTableOrderWithTheFrenchPageItem)
{
    // French is the special case and German stands for the ordinary path, so both branches at the
    // page item are run.
    for (const char *language : {"fr", "de"}) {
        RecordingLocalizeTarget target;
        // The angle brackets prove that a title passed through the translator; a key written
        // straight to the menu would show without them.
        mainMenuLocalizeSetUp(target, language, [](const QString &key) { return "<" + key + ">"; });
        const QStringList &calls = target.calls;
        // Guards first() and last(), which may not be called on an empty list.
        ASSERT_FALSE(calls.isEmpty());
        EXPECT_EQ(calls.first(), "zundsMainMenu[0] = <About Zunds>");
        EXPECT_EQ(calls.last(), "helpMenu[7] = <Generate App Status Report>");
        // indexOf gives -1 when the entry is absent, and page + 1 would then point at the first
        // call, so the position is asserted before it is used.
        const int page = calls.indexOf("pageMenu[8] = <Add To Template Library>");
        ASSERT_GE(page, 0);
        // In French one extra step retitles tag 0 of the page menu after tag 8. Other languages go
        // straight on to selectPageMenu, so German must show that entry in the same place.
        if (QString(language) == "fr")
            EXPECT_EQ(calls.value(page + 1), "pageMenu[0] = <Nouvelle>");
        else
            EXPECT_EQ(calls.value(page + 1), "selectPageMenu[0] = <Next>");
        // Needs no guard of its own: if the entry were missing, the next line would compare the
        // first call, which is a title and not a key, and fail. The key must follow its title
        // directly.
        const int zoomIn = calls.indexOf("zoomInMenuItem = <Zoom In>");
        EXPECT_EQ(calls.value(zoomIn + 1), "zoomInMenuItem key Ctrl++");
        // Menus without a title of their own keep the interface title.
        EXPECT_FALSE(calls.contains("menu zundMenu = <Zund>"));
        EXPECT_TRUE(calls.contains("menu fileMenu = <File>"));
        EXPECT_LT(calls.indexOf("menu viewMenu = <View>"), calls.indexOf("menu assetsMenu = <Assets>"));
    }
}

TEST(MenuLocalize, AMissingTranslationShowsTheKey)
{
    RecordingLocalizeTarget target;
    // With keys handed back unchanged, the recorded titles are the table's own keys, dots
    // included, so nothing is added or stripped on the way.
    mainMenuLocalizeSetUp(target, "en", identity);
    EXPECT_TRUE(target.calls.contains("fileMenu[9] = Publish"));
    EXPECT_TRUE(target.calls.contains("fileMenu[1] = Open..."));
}

TEST(ShortcutsRows, ThirtyTwoLinesAndWidthByLanguage)
{
    const auto &rows = shortcutsWindowRows();
    // Counts the title rows too: 4 titles leave 28 rows that each carry a command. As an assertion
    // it also protects front() and back() below.
    ASSERT_EQ(rows.size(), 32u);
    int titles = 0;
    for (const ShortcutRow &row : rows) {
        titles += row.isTitle();
        if (!row.isTitle()) {
            // Each listed command must exist in the main menu table, so renaming or removing a
            // menu command without updating this window fails here.
            EXPECT_NE(findMenuItemSpec(row.command), nullptr) << row.outlet.toStdString();
        }
    }
    EXPECT_EQ(titles, 4);
    EXPECT_EQ(rows.front().text, "General");
    EXPECT_EQ(rows.back().text, "Save As");
    // French has a width of its own, five languages share 740, and the remaining ones, such as en
    // and ja, fall back to 603.
    const QList<QPair<QString, int>> widths = {{"fr", 800}, {"es", 740}, {"de", 740},
                                               {"nl", 740}, {"pt", 740}, {"it", 740},
                                               {"en", 603}, {"ja", 603}, {"", 603}};
    for (const auto &[language, width] : widths)
        EXPECT_EQ(shortcutsWindowWidth(language), width) << language.toStdString();
}

} // namespace
} // namespace zunds
