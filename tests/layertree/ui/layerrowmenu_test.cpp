// The row menu of the layer tree: which items a row offers and the canvas
// commands they send, without a canvas.
#include "../layertreetestsupport.h"

#include "canvas/layertree/layertext.h"
#include "canvas/layertree/layertreecontroller.h"
#include "canvas/layertree/ui/layertreeview.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <tuple>

using namespace zunds;
using namespace zunds::test;

namespace {

struct RowMenuFixture
{
    // This and the page count are read through callbacks when a menu is built, so a test may
    // change them after the fixture has been constructed.
    bool codePage = false;
    int pages = 2;
    // One entry for each command sent: its name, its value and the checked state.
    QList<std::tuple<QString, QVariant, bool>> commands;
    QStringList scripts;
    // The view below holds on to this controller, so the controller is declared first and
    // destroyed last. The script list stands above both for the same reason.
    LayerTreeController controller{makeHost()};
    layerTreeOutlineView view{controller};

    LayerTreeController::Host makeHost()
    {
        LayerTreeController::Host host;
        host.executeJS = [this](const QString &script) { scripts << script; };
        host.isActivePageCodePage = [this] { return codePage; };
        return host;
    }

    RowMenuFixture()
    {
        // nav (global), a locked section, a page section with a paragraph.
        QJsonObject nav = sectionJson("nav", {layerJson("p", "pn", "nav", true)});
        // The flags are inserted into the finished section object, since the helper that builds it
        // has no arguments for them.
        nav.insert("isGlobal", "1");
        QJsonObject locked = sectionJson("lk", {layerJson("p", "pl", "lk", true)});
        locked.insert("isLocked", "1");
        const QJsonObject page = sectionJson("pg", {layerJson("p", "pp", "pg", true)});
        controller.populateLayerTree(
            QStringList{jsonText(nav), jsonText(locked), jsonText(page)}.join("/**/"));
        // Stands in for the canvas: a command is written down instead of being carried out.
        view.canvasCommand = [this](const QString &action, const QVariant &value, bool checked) {
            commands.append({action, value, checked});
        };
        // Every command counts as available, so an item missing from a menu is missing because of
        // the row, the page kind or the number of pages.
        view.canvasCommandAvailable = [](const QString &) { return true; };
        view.pageCount = [this] { return pages; };
        // The view needs a size, and its rows must be open, before visualRect can give a place for
        // a nested row such as {2, 0}.
        view.resize(300, 400);
        view.show();
        view.expandAll();
    }

    // "Move/Global/Top" for every item of the menu opened on a row.
    QStringList items(const LayerPath &row)
    {
        // The menu is asked for by a point, as a right click would do it, so the path is first
        // turned into the middle of its row.
        const QModelIndex index = controller.model().indexForPath(row);
        // The caller owns the returned menu. It may be null, and then the list of items stays
        // empty.
        std::unique_ptr<QMenu> menu(view.rowMenu(view.visualRect(index).center()));
        QStringList out;
        if (menu)
            collect(menu.get(), {}, out);
        return out;
    }
    static void collect(QMenu *menu, const QString &prefix, QStringList &out)
    {
        // Walks the submenus and lists their items with the path in front. A submenu's own title
        // is not listed, so "Move" appears only as the start of entries such as "Move/Up".
        for (QAction *action : menu->actions()) {
            if (action->isSeparator())
                continue;
            const QString title = prefix + action->text();
            if (action->menu())
                collect(action->menu(), title + u'/', out);
            else
                out << title;
        }
    }
    QAction *find(QMenu *menu, const QString &path)
    {
        // Takes the part before the first slash, looks for it at this level and hands the rest to
        // the submenu: "Move/Global/Top" looks for "Move", then "Global", then "Top". A part that
        // is not found, or that has no submenu when more parts follow, gives null.
        const QString head = path.section(u'/', 0, 0);
        for (QAction *action : menu->actions())
            if (action->text() == head)
                return path.contains(u'/')
                           ? (action->menu() ? find(action->menu(), path.section(u'/', 1)) : nullptr)
                           : action;
        return nullptr;
    }
};

} // namespace

TEST(LayerRowMenu, OffersTheItemsTheRowAllows)
{
    struct Case
    {
        const char *name;
        LayerPath row;
        bool codePage;
        int pages;
        QStringList present;
        QStringList absent;
    };
    // The lists name the items that matter for a case, not the whole menu. Neighbouring cases
    // differ in one thing: the last two reopen the section from the first case with one page
    // instead of two, and then as a code page.
    const Case cases[] = {
        {"section of the page",
         {2},
         false,
         2,
         {"Move/Up", "Move/Down", "Move/Global/Top", "Move/Global/Bottom", "Duplicate", "Delete",
          "Exclude From Export", "Move To Another Page", "Add Zund To Library", "Copy", "Color/Blue"},
         {"Move/To Dynamic Area", "Reset Layer Title", "Rename Layer", "Hide on Design Canvas"}},
        {"section of a global area",
         {0},
         false,
         2,
         {"Move/Up", "Move/Down", "Move/To Dynamic Area"},
         {"Move/Global/Top"}},
        {"locked section",
         {1},
         false,
         2,
         {"Add Zund To Library", "Color/Red"},
         {"Move/Up", "Duplicate", "Delete", "Exclude From Export", "Copy", "Cut", "Paste"}},
        {"element",
         {2, 0},
         false,
         2,
         {"Move/Up", "Move/Down", "Duplicate", "Delete"},
         {"Move/Global/Top", "Move To Another Page", "Add Zund To Library", "Expand Contents"}},
        {"project of one page", {2}, false, 1, {"Add Zund To Library"}, {"Move To Another Page"}},
        {"code page", {2}, true, 2, {"Duplicate"}, {"Exclude From Export", "Color/None"}},
    };
    // Each case gets a fixture of its own, because building a menu also selects the row.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RowMenuFixture f;
        // A clipboard handler is in place for every case, so a locked section lacks Copy, Cut and
        // Paste because of its lock and not for want of a handler.
        f.view.clipboardCommand = [](const QString &) {};
        f.codePage = c.codePage;
        f.pages = c.pages;
        const QStringList items = f.items(c.row);
        for (const QString &item : c.present)
            EXPECT_TRUE(items.contains(item)) << qPrintable(item) << " in " << qPrintable(items.join(", "));
        for (const QString &item : c.absent)
            EXPECT_FALSE(items.contains(item)) << qPrintable(item);
    }
}

TEST(LayerRowMenu, ItemsSendTheCanvasCommandsWithTheirValues)
{
    RowMenuFixture f;
    // Both values are set before the menu is built, since the menu takes its items and marks from
    // the layer at that moment. The custom title is what brings in the Reset Layer Title item.
    f.controller.layers()[2]->setIsExcluded("1");
    f.controller.layers()[2]->setCustomLayerTitle("Mine");
    const QModelIndex row = f.controller.model().indexForPath({2});
    std::unique_ptr<QMenu> menu(f.view.rowMenu(f.view.visualRect(row).center()));
    ASSERT_TRUE(menu);
    EXPECT_EQ(f.controller.selection(), (QList<LayerPath>{{2}})); // the row was selected first
    struct Case
    {
        const char *item;
        QString action;
        QVariant value;
        bool checked;
    };
    // The global targets share one command and differ in its value: the bottom area is sent as
    // "footer". The excluded section sends true as its checked state, and the others send false.
    const Case cases[] = {
        {"Move/Global/Bottom", "moveZundToGlobalArea", QStringLiteral("footer"), false},
        {"Move/Down", "nudgeDown", {}, false},
        {"Exclude From Export", "toggleExcludeFromExport", {}, true},
        {"Move To Another Page", "moveZundToAnotherPage", {}, false},
        {"Add Zund To Library", "addZundToZundLibrary", {}, false},
        {"Delete", "deleteObject", {}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.item);
        QAction *action = f.find(menu.get(), QString::fromLatin1(c.item));
        ASSERT_NE(action, nullptr);
        // Cleared before each trigger, so the size check below shows that one click sends exactly
        // one command.
        f.commands.clear();
        action->trigger();
        ASSERT_EQ(f.commands.size(), 1);
        EXPECT_EQ(std::get<0>(f.commands[0]), c.action);
        EXPECT_EQ(std::get<1>(f.commands[0]), c.value);
        EXPECT_EQ(std::get<2>(f.commands[0]), c.checked);
    }
    // A custom title can be reset from the menu.
    QAction *reset = f.find(menu.get(), QStringLiteral("Reset Layer Title"));
    // The menu is still the one built at the start; the commands above were just recorded, so the
    // layer has kept its custom title until now.
    ASSERT_NE(reset, nullptr);
    reset->trigger();
    EXPECT_TRUE(f.controller.layers()[2]->customLayerTitle().isEmpty());
}

// The pointer over a row shows its eye button and a click there hides the
// element; a code page's rows have no eye button.
TEST(LayerRowMenu, TheEyeButtonHidesARowExceptOnACodePage)
{
    // The same steps run for both kinds of page, so the eye button's absence is the one thing that
    // can make the results differ.
    for (const bool codePage : {false, true}) {
        SCOPED_TRACE(codePage ? "code page" : "design page");
        RowMenuFixture f;
        f.codePage = codePage;
        const QModelIndex row = f.controller.model().indexForPath({2});
        const QRect rect = f.view.visualRect(row);
        auto *delegate = static_cast<layerTreeCellDelegate *>(f.view.itemDelegate());
        // The place of the button comes from the delegate's own calculation for this row, so the
        // test holds if the layout of the row changes.
        const QPoint eye = delegate->hideButtonRect(rect).center();
        QTest::mouseMove(f.view.viewport(), eye);
        QMouseEvent move(QEvent::MouseMove, eye, f.view.viewport()->mapToGlobal(eye), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        // Sent straight to the viewport, so the view has dealt with the pointer's arrival before
        // the click follows.
        QApplication::sendEvent(f.view.viewport(), &move);
        // Drops what was sent before the click, so that a hide script found below comes from the
        // click.
        f.scripts.clear();
        QTest::mouseClick(f.view.viewport(), Qt::LeftButton, Qt::NoModifier, eye);
        const bool hid = f.scripts.join(u' ').contains(QLatin1String("hideLayerOnDesignCanvas"));
        EXPECT_EQ(hid, !codePage);
        // The layer's own flag changes along with the script. No page answers here, so the tree
        // must have set it by itself.
        EXPECT_EQ(layerFlag(f.controller.layers()[2]->isHidden()), !codePage);
    }
}
