// The layer tree on the real window, engine and editor page.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/document/wirelayers.h"
#include "app/document/wirepages.h"
#include "app/document/bridgehost.h"
#include "pages/pageoperations.h"
#include "canvas/find/findandreplace.h"
#include "canvas/layertree/layertreecontroller.h"
#include "canvas/layertree/layertext.h"
#include "canvas/layertree/ui/layertreepane.h"
#include "canvas/layertree/ui/layertreeview.h"
#include "support/scriptedprompter.h"
#include "app/document/canvasactions.h"
#include "app/shell/toolwindowopeners.h"
#include "app/ui/wirecanvasactions.h"
#include "canvas/find/ui/findandreplacewindow.h"
#include "canvas/undo/canvasundo.h"
#include "canvas/undo/undohistory.h"

#include "app/menu/ui/mainmenu.h"
#include "app/ui/wiresections.h"
#include "inspector/ui/sidebar.h"
#include "model/pageobj.h"
#include "model/project/projectload.h"
#include "model/project/projectwriter.h"
#include "model/text/scriptliteral.h"
#include "sections/sectioninsert.h"
#include "sections/ui/duplicatewindow.h"
#include "sections/ui/sectionwindows.h"
#include "platform/preferences.h"
#include "preview/previewhooks.h"
#include "support/testprojects.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>

#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// "type(child child)" of the tree, the same form the page walk below gives.
QString treeShape(const layerTreeLayerList &list)
{
    // Uses identifiers alone, so two equal texts mean the same elements in the same order and
    // nesting. A section c holding the paragraphs p1 and p2 reads "c(p1 p2)".
    QStringList parts;
    for (const auto &layer : list) {
        const auto kids = layer->children();
        parts << layer->elementID() + (kids.isEmpty() ? QString() : QStringLiteral("(") + treeShape(kids) + u')');
    }
    return parts.join(u' ');
}

// The same walk over the page's DOM: global areas, then the active page;
// a section group is one row holding its sections.
const char *domShapeScript = R"JS(
(function () {
  function walk(el) {
    var kids = $(el).children().toArray().map(walk);
    return el.getAttribute('data-zundsapp-layer-id') + (kids.length ? '(' + kids.join(' ') + ')' : '');
  }
  var rows = [];
  [$('#pc-nav'), $('#doc-root .page.active-page'), $('#pc-footer')].forEach(function (area) {
    area.children('.zund, .zund-group').each(function () {
      if ($(this).hasClass('zund-group'))
        rows.push(this.getAttribute('data-zundsapp-layer-id') + '(' + $(this).children('.zund').toArray().map(walk).join(' ') + ')');
      else
        rows.push(walk(this));
    });
  });
  return rows.join(' ');
})()
)JS";

// Opens a private copy of the fixture page in a real window and offers short ways to the tree, its
// view and the canvas. A test has to check opened first, as the constructor cannot report a
// failure in any other way.
struct LayersWindow
{
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    std::unique_ptr<mainAppWindow> window = std::make_unique<mainAppWindow>();
    bool opened = false;

    LayersWindow()
    {
        window->document().setPrompter(&prompter);
        window->resize(1300, 800);
        window->show();
        const QString path = dir.filePath(QStringLiteral("layers.html"));
        // The tests edit the page, so they work on a copy. The copy takes over the permissions of
        // its source, which may be read-only, and is therefore made writable.
        QFile::copy(canvasFixture("layers.html"), path);
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        // True once the document is open and the first fill has put rows into the tree. Without
        // the second wait a test could start on an empty tree.
        opened = openAndWait(*window, path) && waitUntil([this] { return tree().hasLayers(); }, 20000);
    }
    // The window goes first, while the prompter it points to and the folder with its open file
    // still exist.
    ~LayersWindow() { window.reset(); }
    LayerTreeController &tree() { return documentLayerTree(window->document()); }
    layerTreePane *pane() { return window->findChild<layerTreePane *>(); }
    layerTreeOutlineView *view() { return pane()->layerTree(); }
    ScriptView &canvas() { return *window->WKwebCanvas(); }
    QString eval(const QString &script) { return evaluateNow(canvas(), script).toString(); }
    // Searches the tree with a list of branches still to visit, each kept with the path that leads
    // to it. The empty path means that the element has no row, and several tests wait for exactly
    // that after a delete.
    LayerPath pathOf(const QString &elementID)
    {
        QList<std::pair<LayerPath, layerTreeLayerList>> pending{{{}, tree().layers()}};
        while (!pending.isEmpty()) {
            // Takes a copy of the entry, so appending to the list in the loop below cannot disturb
            // the prefix in use.
            auto [prefix, list] = pending.takeLast();
            for (int i = 0; i < list.size(); ++i) {
                LayerPath path = prefix;
                path.append(i);
                if (list[i]->elementID() == elementID)
                    return path;
                pending.append({path, list[i]->children()});
            }
        }
        return {};
    }
    QString layerIDOf(const char *selector)
    {
        // The selector goes into the script as it is, so callers pass it with its own JavaScript
        // quotes, as in "'#zund-rows h3'".
        return eval(QStringLiteral("$(%1).attr('data-zundsapp-layer-id')").arg(QString::fromLatin1(selector)));
    }
    // Clicks the element's row and says whether the page then reported that
    // element as the selection.
    bool clickRowAndAwaitSelection(const QString &elementID)
    {
        QString reported;
        // Connected before the click, so that a quick answer from the page is not missed.
        const QMetaObject::Connection c = QObject::connect(
            &window->document(), &ZundsDocument::selectionChanged, [&](const QString &, const QVariantMap &data) {
                reported = data.value(QStringLiteral("elementID")).toString();
            });
        const QModelIndex index = tree().model().indexForPath(pathOf(elementID));
        // A row outside the visible part has its rectangle outside the viewport too, and a click
        // there would miss it. The rectangle is read after scrolling for that reason.
        view()->scrollTo(index);
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, view()->visualRect(index).center());
        const bool ok = waitUntil([&] { return reported == elementID; });
        // The handler writes to a local variable, so it must be gone before the method returns,
        // also when the wait ran out.
        QObject::disconnect(c);
        return ok;
    }
};

} // namespace

// A page with nothing on it says so in place of the tree.
TEST(LayerTreeUI, AnEmptyPageShowsNoContentInPlaceOfTheTree)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    // All three areas that the tree lists are emptied, since one remaining global section would
    // still be a row. The closing '' keeps the script's result a plain string.
    w.eval(QStringLiteral("$('#pc-nav, #doc-root .page.active-page, #pc-footer').children().remove(); ''"));
    w.tree().requestFill();
    ASSERT_TRUE(waitUntil([&] { return !w.tree().hasLayers(); }));
    QWidget *empty = w.pane()->noLayerView();
    // The fill and the switch to the message can come one after the other, so the message gets a
    // wait of its own.
    ASSERT_TRUE(waitUntil([&] { return empty->isVisible(); }));
    EXPECT_FALSE(w.view()->isVisible());
    EXPECT_EQ(empty->findChild<QLabel *>(QStringLiteral("noLayerTitle"))->text(), QStringLiteral("No Content"));
    EXPECT_EQ(empty->findChild<QLabel *>(QStringLiteral("noLayerSubtitle"))->text(),
              QStringLiteral("This page contains no content"));
}

TEST(LayerTreeUI, TreeEqualsTheDomAndFollowsEdits)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    ASSERT_NE(w.pane(), nullptr);
    // The counterpart of an empty page: with rows in the tree the message is not shown.
    EXPECT_FALSE(w.pane()->noLayerView()->isVisible());
    EXPECT_EQ(treeShape(w.tree().layers()), w.eval(QString::fromLatin1(domShapeScript)));
    // Nav, the group, three sections, the footer.
    ASSERT_EQ(w.tree().layers().size(), 6);
    EXPECT_EQ(w.tree().layers()[1]->tagName(), QStringLiteral("group"));
    EXPECT_EQ(w.tree().layers()[1]->children().size(), 2);
    EXPECT_TRUE(layerFlag(w.tree().layers()[0]->isGlobal()));

    // An edit on the page posts a new description.
    int fills = 0;
    // Connected after the first fill has arrived, so the count starts with the fill that the edit
    // causes.
    QObject::connect(&w.tree(), &LayerTreeController::treeFilled, [&fills] { ++fills; });
    w.eval(QStringLiteral("$('#zund-rows .col-md-6').first().append('<p>Added</p>'); AEOM(); 'ok'"));
    ASSERT_TRUE(waitUntil([&] { return fills > 0; }));
    EXPECT_EQ(treeShape(w.tree().layers()), w.eval(QString::fromLatin1(domShapeScript)));
}

TEST(LayerTreeUI, SelectionFollowsOnBothSides)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    // A canvas click selects the row.
    const QString h3 = w.layerIDOf("'#zund-rows h3'");
    w.eval(QStringLiteral("$('#zund-rows h3').click(); 'ok'"));
    // The path is looked up again on each try, because a fill in between could move the row.
    ASSERT_TRUE(waitUntil([&] { return w.tree().selection() == QList<LayerPath>{w.pathOf(h3)}; }));
    EXPECT_TRUE(w.view()->selectionModel()->isSelected(w.tree().model().indexForPath(w.pathOf(h3))));

    // A row click makes the page select and report that element.
    const QString para = w.layerIDOf("'#zund-cards .card-text'");
    ASSERT_TRUE(w.clickRowAndAwaitSelection(para));
    // The page's answer to the row click has arrived, so the dispatcher must no longer be waiting
    // for one. A flag left standing would affect how a later selection is taken.
    EXPECT_FALSE(w.window->document().dispatcher().state().layerClickSelectionPending);
    EXPECT_EQ(w.tree().selection(), QList<LayerPath>{w.pathOf(para)});
    // The click must not move the keyboard focus to the tree.
    EXPECT_FALSE(w.view()->hasFocus());
}

TEST(LayerTreeUI, ShiftClickAddsARowAndTakesASelectedOneOut)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    const QString h3 = w.layerIDOf("'#zund-rows h3'");
    const QString para = w.layerIDOf("'#zund-cards .card-text'");
    auto click = [&](const QString &layerID, Qt::KeyboardModifiers modifiers) {
        const QModelIndex index = w.tree().model().indexForPath(w.pathOf(layerID));
        w.view()->scrollTo(index);
        QTest::mouseClick(w.view()->viewport(), Qt::LeftButton, modifiers,
                          w.view()->visualRect(index).center());
    };
    // Reads the multiple selection if it holds anything and the single selected element otherwise.
    // The ids are sorted, so the order of the clicks does not matter, and no selection gives an
    // empty string.
    auto canvasSelection = [&] {
        return w.eval(
            QStringLiteral("(Zunds.multiSelection.elements().length ? Zunds.multiSelection.elements()"
                           " : [Zunds.selection.element()]).map(function (e) {"
                           " return e ? e.getAttribute('data-zundsapp-layer-id') : ''; }).sort().join(' ')"));
    };
    const QList<LayerPath> both{w.pathOf(h3), w.pathOf(para)};
    // The tree's selection may list its rows in either order, so both sides are sorted before they
    // are compared.
    auto sorted = [](QList<LayerPath> paths) {
        std::sort(paths.begin(), paths.end());
        return paths;
    };
    QStringList bothIDs{h3, para};
    // Sorted here as the script sorts its ids, so that the joined texts can be compared directly.
    bothIDs.sort();

    click(h3, Qt::NoModifier);
    ASSERT_TRUE(waitUntil([&] { return w.tree().selection() == QList<LayerPath>{w.pathOf(h3)}; }));
    // Both sides must have settled on the first row before the Shift click, which adds to whatever
    // is selected at that time.
    ASSERT_TRUE(waitUntil([&] { return canvasSelection() == h3; }));

    // Shift adds the row on both sides, and the canvas's answer keeps both.
    click(para, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return canvasSelection() == bothIDs.join(u' '); }))
        << canvasSelection().toStdString();
    ASSERT_TRUE(waitUntil([&] { return sorted(w.tree().selection()) == sorted(both); }));
    // The condition cannot become true, so this just lets events run for a while. A late answer
    // from the canvas that dropped one of the two rows would show up in the checks that follow.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(sorted(w.tree().selection()), sorted(both));
    // The view keeps a selection of its own, so it is checked apart from the controller's.
    EXPECT_EQ(w.view()->selectionModel()->selectedRows().size(), 2);

    // Shift on a selected row takes it out again.
    click(para, Qt::ShiftModifier);
    ASSERT_TRUE(waitUntil([&] { return canvasSelection() == h3; })) << canvasSelection().toStdString();
    ASSERT_TRUE(waitUntil([&] { return w.tree().selection() == QList<LayerPath>{w.pathOf(h3)}; }));
    EXPECT_EQ(w.view()->selectionModel()->selectedRows().size(), 1);
}

TEST(LayerTreeUI, RenameHideAndTagReachThePage)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    const QString list = w.layerIDOf("'#zund-cards ul'");
    w.eval(QStringLiteral("$('#zund-cards ul').click(); 'ok'"));
    ASSERT_TRUE(waitUntil([&] { return w.tree().selection() == QList<LayerPath>{w.pathOf(list)}; }));

    // The quotes in the name show that the text is escaped on its way into a script: the attribute
    // on the page must hold them unchanged.
    w.tree().renameLayer(w.pathOf(list), QStringLiteral("Opening \"hours\""));
    ASSERT_TRUE(waitUntil([&] { return w.eval("$('#zund-cards ul').attr('data-layer-name')") == "Opening \"hours\""; }));
    // The next fill keeps the name: it comes from the page.
    ASSERT_TRUE(waitUntil([&] {
        // A fill may be under way, in which case the row can be missing for a moment. The layer is
        // therefore tested for null before its title is read.
        const auto layer = layerAtPath(w.tree().layers(), w.pathOf(list));
        return layer && layer->layerTitle() == QStringLiteral("Opening \"hours\"");
    }));

    w.eval(QStringLiteral("$('#zund-cards ul').click(); 'ok'"));
    // assignLayerColor takes no path and works on the selection, so the row has to be selected
    // again before the call.
    ASSERT_TRUE(waitUntil([&] { return w.tree().selection() == QList<LayerPath>{w.pathOf(list)}; }));
    w.tree().assignLayerColor(QStringLiteral("Green"));
    ASSERT_TRUE(waitUntil([&] { return w.eval("$('#zund-cards ul').attr('data-layer-color')") == "Green"; }));

    // Takes a path, unlike the colour call. The page must hide the element, and the flag must then
    // show in the tree as well.
    w.tree().toggleLayerVisible(w.pathOf(list));
    ASSERT_TRUE(waitUntil([&] { return w.eval("$('#zund-cards ul').css('display')") == "none"; }));
    ASSERT_TRUE(waitUntil([&] {
        const auto layer = layerAtPath(w.tree().layers(), w.pathOf(list));
        return layer && layerFlag(layer->isHidden());
    }));
}

// A click selects a row; a further click on it opens its title for renaming.
// A row the canvas selected is not renamed by one click.
TEST(LayerTreeUI, ASecondClickOnTheRowItsFirstClickSelectedRenamesIt)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    const QString h3 = w.layerIDOf("'#zund-rows h3'");
    const QString para = w.layerIDOf("'#zund-cards .card-text'");
    auto click = [&](const QString &layerID) {
        const QModelIndex index = w.tree().model().indexForPath(w.pathOf(layerID));
        w.view()->scrollTo(index);
        QTest::mouseClick(w.view()->viewport(), Qt::LeftButton, {}, w.view()->visualRect(index).center());
    };
    // Looked up anew on each call, because the view has a line edit only once a title has been
    // opened for editing.
    auto editor = [&] { return w.view()->findChild<QLineEdit *>(); };
    auto editing = [&] { return editor() && editor()->isVisible(); };

    // Selected from the canvas: one click on the row only selects it.
    w.eval(QStringLiteral("$('#zund-cards .card-text').click(); 'ok'"));
    ASSERT_TRUE(waitUntil([&] { return w.tree().selection() == QList<LayerPath>{w.pathOf(para)}; }));
    // The row is already selected here, though not by a click. This click must count as the first
    // one.
    click(para);
    // That nothing opens can only be seen after giving it time to open.
    settle(300);
    EXPECT_FALSE(editing());

    click(h3);
    // This click selects the row, which is what allows the next one to open the title.
    ASSERT_TRUE(waitUntil([&] { return w.tree().selection() == QList<LayerPath>{w.pathOf(h3)}; }));
    settle(300);
    EXPECT_FALSE(editing());
    click(h3);
    ASSERT_TRUE(waitUntil(editing));
    // Return commits the text, and the name must then be found on the page itself, not just in the
    // row.
    editor()->setText(QStringLiteral("Intro"));
    QTest::keyClick(editor(), Qt::Key_Return);
    ASSERT_TRUE(waitUntil([&] { return w.eval("$('#zund-rows h3').attr('data-layer-name')") == "Intro"; }));
}

TEST(LayerTreeUI, HoverButtonSitsAtTheSidebarEdge)
{
    // A 300-wide sidebar, no sideways scroll, a cell indented by 20.
    EXPECT_EQ(layerTreeCellDelegate::hideButtonX(300, 0, 20), 242);
    // The indent is taken off and the scroll is added: 300 + 0 - 20 is 280 and gives 242, so 38
    // more are kept free at the right. A scroll of 30 moves the result by the same 30 to 272,
    // which holds the button at the visible edge.
    EXPECT_EQ(layerTreeCellDelegate::hideButtonX(300, 30, 20), 272);
    // Every icon the rules name has a picture.
    for (const char *name : {"zund-layer", "zund-layer-global", "group-layer", "row-layer", "column-layer",
                             "text-layer", "image-layer", "carousel-layer", "card-body", "list-layer", "eye"}) {
        // A blank image has a single colour, so more than one shows that something was drawn for
        // the name.
        const QImage image = layerTreeCellDelegate::icon(QString::fromLatin1(name), Qt::black, 16).toImage();
        EXPECT_GT(distinctColours(image), 1) << name;
    }
}

TEST(LayerTreeUI, DropsMoveThePageFirstAndTheTreeOnlyOnTrue)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    // The right column of the rows section goes before the left one.
    const QString right = w.layerIDOf("'#zund-rows .col-md-6:last'");
    const QString row = w.layerIDOf("'#zund-rows .row'");
    // A drop is given only its target, the parent and the place in it. What moves is the
    // selection, so the column has to be selected first.
    w.eval(QStringLiteral("$('#zund-rows .col-md-6:last').click(); 'ok'"));
    ASSERT_TRUE(waitUntil([&] { return w.tree().selection() == QList<LayerPath>{w.pathOf(right)}; }));
    ASSERT_TRUE(w.tree().validateDrop(w.pathOf(row), 0));
    ASSERT_TRUE(w.tree().acceptDrop(w.pathOf(row), 0));
    // The page is looked at first and the tree after it, in the order in which the move reaches
    // them.
    ASSERT_TRUE(waitUntil([&] { return w.layerIDOf("'#zund-rows .col-md-6:first'") == right; }));
    ASSERT_TRUE(waitUntil([&] {
        // The row may be missing while the tree is brought up to date, so an empty path means
        // trying again.
        const LayerPath path = w.pathOf(right);
        return !path.isEmpty() && path.last() == 0;
    }));
    EXPECT_EQ(treeShape(w.tree().layers()), w.eval(QString::fromLatin1(domShapeScript)));

    // A refused drop changes neither side: a column cannot go into a list.
    const QString list = w.layerIDOf("'#zund-cards ul'");
    // Taken after the accepted move, so it is the state that the refused drop has to leave alone.
    const QString before = w.eval(QString::fromLatin1(domShapeScript));
    EXPECT_FALSE(w.tree().validateDrop(w.pathOf(list), 0));
    // acceptDrop must refuse by itself, and not count on the caller having asked validateDrop.
    EXPECT_FALSE(w.tree().acceptDrop(w.pathOf(list), 0));
    EXPECT_EQ(w.eval(QString::fromLatin1(domShapeScript)), before);
    EXPECT_EQ(treeShape(w.tree().layers()), before);
}

// Sections dragged in the tree: one moves before a later section, a drop
// where it already stands changes nothing, and a section group keeps at
// least two sections.
TEST(LayerTreeUI, SectionDropsMoveThePageAndAGroupKeepsTwoSections)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    LayerTreeModel &model = w.tree().model();
    const QString dom = QString::fromLatin1(domShapeScript);
    // Goes the way a real drag goes: select the section, let the model pack its row as drag data,
    // and drop that data into a gap between the top-level rows, which is what the invalid parent
    // index stands for.
    auto dragSection = [&](const char *selector, int row) {
        const QString id = w.layerIDOf(selector);
        w.eval(QStringLiteral("$(%1).click(); 'ok'").arg(QString::fromLatin1(selector)));
        if (!waitUntil([&] { return w.tree().selection() == QList<LayerPath>{w.pathOf(id)}; }))
            return false;
        // mimeData hands over a new object, which the pointer releases after the drop.
        std::unique_ptr<QMimeData> rows(model.mimeData({model.indexForPath(w.pathOf(id))}));
        return model.dropMimeData(rows.get(), Qt::MoveAction, row, 0, QModelIndex());
    };
    const QString rows = w.layerIDOf("'#zund-rows'");
    // An empty path would give 0 here, and 0 would also be the first row. The check for more than
    // 0 rules out both.
    const int at = w.pathOf(rows).value(0);
    ASSERT_GT(at, 0);
    // Both refused drops below are compared with this one state.
    const QString before = w.eval(dom);

    // Where it already stands (just below itself): nothing moves.
    EXPECT_FALSE(dragSection("'#zund-rows'", at + 1));
    EXPECT_EQ(w.eval(dom), before);
    // A group of two keeps both: its first section cannot leave.
    EXPECT_FALSE(dragSection("'#zund-g1'", at + 2));
    EXPECT_EQ(w.eval(dom), before);
    // The tree has to be unchanged too: a row moved ahead of the refusal would show here.
    EXPECT_EQ(treeShape(w.tree().layers()), before);

    // Before the carousel section, two rows down: the cards come first now.
    ASSERT_TRUE(dragSection("'#zund-rows'", at + 2));
    // Gap at + 2 is counted with the dragged row still in place. Once the row is out, the cards
    // move up to at and the row lands at at + 1, which is what the last check expects.
    ASSERT_TRUE(waitUntil([&] { return w.eval(QStringLiteral("$('#zund-cards').next().attr('id')")) == u"zund-rows"; }));
    EXPECT_EQ(w.eval(QStringLiteral("$('#zund-rows').next().attr('id')")), QStringLiteral("zund-carousel"));
    EXPECT_TRUE(waitUntil([&] { return treeShape(w.tree().layers()) == w.eval(dom); }));
    EXPECT_EQ(w.pathOf(rows), LayerPath{at + 1});
}

TEST(LayerTreeUI, FindCountsAndReplacesAllOnThePage)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    // The find object belongs to the document, so it can be used here without opening the find
    // window.
    FindAndReplace &find = documentFindAndReplace(w.window->document());
    find.setFindText(QStringLiteral("text"));
    ASSERT_TRUE(waitUntil([&] { return find.resultsVisible(); }));
    // "Left text", "Right text", "Card text", "Footer text"
    EXPECT_EQ(find.matchCount(), 4);
    // There are four matches, so at least four highlights must have been drawn.
    EXPECT_GT(w.eval("String($('#zunds-find-layer .zunds-find-hit').length)").toInt(), 3);
    // The replacement text is handed over before replace runs, as replace takes no text itself.
    find.replaceTextChanged(QStringLiteral("words"));
    find.replace();
    // "words" does not contain "text", so the search done after the replacement comes to zero.
    ASSERT_TRUE(waitUntil([&] { return find.matchCount() == 0; }));
    EXPECT_EQ(w.eval("$('#zund-cards .card-text').text()"), QStringLiteral("Card words"));
    // The highlights never reach the stored markup.
    EXPECT_FALSE(w.eval("getStoredDocHTML()").contains(QStringLiteral("zunds-find")));
    // Leaving the find window takes away the whole highlight layer, not just the marks in it.
    find.windowDeactivated();
    EXPECT_EQ(w.eval("String($('#zunds-find-layer').length)"), QStringLiteral("0"));
}

TEST(LayerTreeUI, CanvasDuplicatesAndMovesEditRowsInPlace)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    int fills = 0;
    QObject::connect(&w.tree(), &LayerTreeController::treeFilled, [&fills] { ++fills; });
    // Compared at the end together with the fill count. Both unchanged means that each step was
    // done by editing rows, which keeps the rest of the tree as it was.
    const int resets = w.tree().model().resetCount();
    const QString dom = QString::fromLatin1(domShapeScript);
    auto inStep = [&] { return treeShape(w.tree().layers()) == w.eval(dom); };

    struct Step
    {
        const char *name;
        const char *script; // selects on the canvas, then edits
    };
    // The steps run one after another on the same page, and each starts from what the one before
    // it left. A step put in between changes what the later selectors find.
    const Step steps[] = {
        {"duplicate a paragraph", "Zunds.selection.select($('#zund-rows .col-md-6:first p')[0]); duplicateAction();"},
        {"duplicate a section", "Zunds.selection.select($('#zund-cards')[0]); duplicateAction();"},
        {"duplicate a grouped section", "Zunds.selection.select($('#zund-g2')[0]); duplicateAction();"},
        {"nudge an element up", "Zunds.selection.select($('#zund-rows .col-md-6:first p:last')[0]); nudgeElementUp();"},
        {"nudge a section down", "Zunds.selection.select($('#zund-rows')[0]); nudgeElementDown();"},
        {"move into the next column", "Zunds.selection.select($('#zund-rows .col-md-6:first h3')[0]); MOTR();"},
        {"swap columns", "Zunds.selection.select($('#zund-rows .col-md-6:last')[0]); MOTL();"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        const QString before = w.eval(dom);
        w.eval(QString::fromLatin1(step.script) + QStringLiteral(" 'ok'"));
        // Shows that the script did change the page. Otherwise the tree would already be in step
        // and the wait below would prove nothing.
        ASSERT_NE(w.eval(dom), before);
        ASSERT_TRUE(waitUntil(inStep));
        // The canvas's selection reached its row of the edited tree.
        const QString selected = w.eval("$(TIO).attr('data-zundsapp-layer-id')");
        // value(0) gives an empty path when nothing is selected, so the wait goes on instead of
        // failing on an empty list.
        ASSERT_TRUE(waitUntil([&] { return w.tree().selection().value(0) == w.pathOf(selected); }));
    }
    EXPECT_EQ(fills, 0);
    EXPECT_EQ(w.tree().model().resetCount(), resets);

    // When the page and the tree disagree, the page's full description wins.
    const auto stray = layerTreeLayer::create();
    stray->setElementID(QStringLiteral("stray"));
    // The row is put into the tree alone, so from here on the tree has one row more than the page.
    ASSERT_TRUE(w.tree().model().insertLayer({0}, stray));
    w.eval(QStringLiteral("Zunds.selection.select($('#zund-cards .card')[0]); duplicateAction(); 'ok'"));
    // The edit cannot leave both sides equal while the stray row stands, so a fill must come and
    // take it out.
    ASSERT_TRUE(waitUntil([&] { return fills > 0; }));
    ASSERT_TRUE(waitUntil(inStep));
}

TEST(LayerTreeUI, RightClickSelectsTheRowThenOpensTheMenu)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    // A menu that pops up is a window of its own, so it is looked for among the application's
    // top-level widgets and recognised by its object name.
    auto visibleMenu = [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == QLatin1String("layerRowMenu") && top->isVisible())
                return qobject_cast<QMenu *>(top);
        // The cast gives both return statements the same type, which a lambda without a stated
        // return type needs.
        return static_cast<QMenu *>(nullptr);
    };
    // Below the last row: no menu, the selection stays.
    w.view()->collapseAll();
    const QList<LayerPath> before = w.tree().selection();
    // Collapsing the rows above frees space at the bottom of the view. The point is near the lower
    // edge, and the check after it makes sure that no row is there.
    const QPoint below(20, w.view()->viewport()->height() - 4);
    ASSERT_FALSE(w.view()->indexAt(below).isValid());
    QContextMenuEvent outside(QContextMenuEvent::Mouse, below, w.view()->viewport()->mapToGlobal(below));
    QApplication::sendEvent(w.view()->viewport(), &outside);
    EXPECT_EQ(w.tree().selection(), before);
    EXPECT_EQ(visibleMenu(), nullptr);

    // An unselected row: selected at once, its menu a moment later.
    const QModelIndex row = w.tree().model().indexForPath({2});
    // Without this the selection check below would hold even if the right click selected nothing.
    ASSERT_FALSE(w.view()->selectionModel()->isSelected(row));
    const QPoint at = w.view()->visualRect(row).center();
    QContextMenuEvent press(QContextMenuEvent::Mouse, at, w.view()->viewport()->mapToGlobal(at));
    // Delivered at once, so the two checks that follow see the state before the event loop has
    // run: the row selected and no menu yet.
    QApplication::sendEvent(w.view()->viewport(), &press);
    EXPECT_EQ(w.tree().selection(), QList<LayerPath>{{2}});
    EXPECT_EQ(visibleMenu(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return visibleMenu() != nullptr; }));
    QMenu *menu = visibleMenu();
    QStringList titles;
    for (QAction *action : menu->actions())
        titles << action->text();
    EXPECT_TRUE(titles.contains(QStringLiteral("Copy")));
    EXPECT_TRUE(titles.contains(QStringLiteral("Paste")));
    // Closes the popup before the window it belongs to goes away.
    menu->close();
}

TEST(LayerTreeUI, RowCopyAndPasteGoThroughTheCanvasClipboard)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    const QString list = w.layerIDOf("'#zund-cards ul'");
    w.eval(QStringLiteral("$('#zund-cards ul').click(); 'ok'"));
    ASSERT_TRUE(waitUntil([&] { return w.tree().selection() == QList<LayerPath>{w.pathOf(list)}; }));
    // The real window has to have set this handler; calling an empty function object would throw.
    ASSERT_TRUE(w.view()->clipboardCommand);
    w.view()->clipboardCommand(QStringLiteral("copy"));
    // The copy is done on the page and takes a moment. Pasting before it has finished would find
    // nothing to paste.
    ASSERT_TRUE(waitUntil([&] { return w.eval("String(Zunds.clipboard.items.length)") == QStringLiteral("1"); }));
    // Paste onto the row: a second list right after it, on both sides.
    w.view()->clipboardCommand(QStringLiteral("paste"));
    // Counts direct children of the section, so the copy must be next to the original and not
    // inside it.
    ASSERT_TRUE(waitUntil([&] { return w.eval("String($('#zund-cards > ul').length)") == QStringLiteral("2"); }));
    ASSERT_TRUE(waitUntil([&] { return treeShape(w.tree().layers()) == w.eval(QString::fromLatin1(domShapeScript)); }));
}

TEST(LayerTreeUI, UndoInTheFindWindowUndoesAReplacement)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    ASSERT_TRUE(ToolWindowOpeners::instance().openToolWindow(QStringLiteral("findAndReplace")));
    // The window opened by name is a child of the main window, which is how it is found here.
    auto *content = w.window->findChild<findAndReplaceWindow *>();
    ASSERT_NE(content, nullptr);
    FindAndReplace &find = documentFindAndReplace(w.window->document());
    find.setFindText(QStringLiteral("Card text"));
    ASSERT_TRUE(waitUntil([&] { return find.matchCount() == 1; }));
    find.replaceTextChanged(QStringLiteral("Card words"));
    // This is the history of the canvas, the one that the key press in the find window has to
    // reach.
    const UndoHistory *history = canvasActions(w.window->document()).undo->windowWillReturnUndoManager();
    ASSERT_NE(history, nullptr);
    find.replace();
    // The step is recorded some time after the replacement. Pressing the keys sooner would find
    // nothing to undo, and the name shows that the step is the replacement.
    ASSERT_TRUE(waitUntil([&] { return history->canUndo() && history->undoActionName().startsWith(u"Replace"); }))
        << qPrintable(history->undoActionName());
    ASSERT_EQ(w.eval("$('#zund-cards .card-text').text()"), QStringLiteral("Card words"));
    // Ctrl+Z in the find window's field undoes the page's step, not the field.
    content->searchField()->setFocus();
    // Kept for the last check: if the field had taken the key press as its own undo, its text
    // would have changed.
    const QString typed = content->searchField()->text();
    QTest::keyClick(content->searchField(), Qt::Key_Z, Qt::ControlModifier);
    ASSERT_TRUE(waitUntil([&] { return w.eval("$('#zund-cards .card-text').text()") == QStringLiteral("Card text"); }));
    EXPECT_EQ(content->searchField()->text(), typed);
}

TEST(LayerTreeUI, InsertsOnThePageAddRowsWithoutARefill)
{
    // Titles with the element's id ("Include ID in Layer Title").
    const bool withID = Preferences().boolValue(QStringLiteral("layerTreeTitleIncludeID"));
    // Set before the window opens, so the titles of the first fill already have the id.
    Preferences().setNumber(QStringLiteral("layerTreeTitleIncludeID"), 1);
    // The preference outlives this test, so the old value is put back on every way out, a failed
    // assertion included. The guard is declared before the window and so runs after the window has
    // closed.
    const auto restore = qScopeGuard(
        [withID] { Preferences().setNumber(QStringLiteral("layerTreeTitleIncludeID"), withID ? 1 : 0); });
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    const QString dom = QString::fromLatin1(domShapeScript);
    auto inStep = [&] { return treeShape(w.tree().layers()) == w.eval(dom); };
    // A select to add options to, in the tree before counting.
    w.eval(QStringLiteral(
        "$('#zund-cards').append('<select id=\"sel\"><option>A</option><option>B</option></select>');"
        " AEOM(); 'ok'"));
    // Waits for the new option to have an identifier and a row. The fill caused by this
    // preparation is then over and is not counted below.
    ASSERT_TRUE(
        waitUntil([&] { return w.eval(dom).contains(w.layerIDOf("'#sel option:last'")) && inStep(); }));
    int fills = 0;
    QObject::connect(&w.tree(), &LayerTreeController::treeFilled, [&fills] { ++fills; });
    const int resets = w.tree().model().resetCount();

    struct Step
    {
        const char *name;
        QString script;
    };
    // The number in the section scripts is the place to insert at. 0 is in front of the first
    // loose section, 1 is between sections, and 99 is past the last one and means the end.
    const Step steps[] = {
        {"library section between sections",
         addZundToPageScript(
             QStringLiteral("<div class=\"zund\"><div class=\"container\"><p>Library</p></div></div>"), {},
             {}, 1, QStringLiteral("bs5"))},
        {"two library sections at the end",
         addZundToPageScript(
             QStringLiteral("<div class=\"zund\"><p>One</p></div><div class=\"zund\"><p>Two</p></div>"), {},
             {}, 99, QStringLiteral("bs5"))},
        {"new empty section before the first loose one",
         addEmptyZundScript(QStringLiteral("<div class=\"zund\"></div>"), QStringLiteral("bs5"), 0)},
        {"option in the middle of a select",
         QStringLiteral("Zunds.selection.select($('#sel')[0]); addSelectOptionItem('1');")},
        {"text item after a heading",
         QStringLiteral("Zunds.selection.select($('#zund-rows h3')[0]); insertTextItem(0);")},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.name);
        const QString before = w.eval(dom);
        w.eval(step.script + QStringLiteral(" 'ok'"));
        // A script that inserted nothing would leave both sides equal, so the change is checked
        // before the wait.
        ASSERT_NE(w.eval(dom), before);
        ASSERT_TRUE(waitUntil(inStep));
        // The page's selection reached its row in the edited tree.
        const QString selected = w.eval("$(TIO).attr('data-zundsapp-layer-id')");
        ASSERT_TRUE(waitUntil([&] { return w.tree().selection().value(0) == w.pathOf(selected); }));
        // Each section's row names the id the page gave it, as the row is added.
        const QStringList sections = w.eval("$('#doc-root .page.active-page > .zund').toArray().map(function (z) {"
                                            " return z.getAttribute('data-zundsapp-layer-id') + '=' + z.id; }).join(' ')")
                                         .split(u' ', Qt::SkipEmptyParts);
        for (const QString &entry : sections) {
            // The part after "=" is the element id and the part before it finds the row: from
            // "l12=intro" the row of l12 must have " #intro" in its title.
            const QString id = entry.section(u'=', 1);
            EXPECT_FALSE(id.isEmpty()) << entry.toStdString();
            const LayerPath path = w.pathOf(entry.section(u'=', 0, 0));
            const QModelIndex row = w.tree().model().indexForPath(path);
            EXPECT_TRUE(row.data(Qt::DisplayRole).toString().contains(QStringLiteral(" #") + id))
                << entry.toStdString() << " " << row.data(Qt::DisplayRole).toString().toStdString();
        }
    }
    // No step may have needed a full fill, and the count of resets shows that the model was not
    // replaced in any other way.
    EXPECT_EQ(fills, 0);
    EXPECT_EQ(w.tree().model().resetCount(), resets);
}

namespace {

// Two design pages: the first holds the section to send.
QString writeLayerMoveProject(const QTemporaryDir &dir)
{
    ProjectState state;
    state.projectID = QStringLiteral("LAYERMOVE1");
    // The first section is 2000 pixels high so that the page can be scrolled; the move and its
    // undo are checked against the scroll position later. The data-page-id of each page matches a
    // page object made below.
    state.zundData = QStringLiteral(
        "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\">"
        "<div class=\"zund\" style=\"height:2000px\"><p>Stays</p></div>"
        "<div class=\"zund sent\"><p>Send me</p></div></div>"
        "<div class=\"page\" id=\"pc-2\" data-page-id=\"2\"><div class=\"zund\"><p>Two</p></div></div>");
    const QList<std::pair<const char *, const char *>> pages = {{"1", "home"}, {"2", "About"}};
    for (const auto &[id, name] : pages) {
        pageObjPtr page = pageObj::create();
        page->setPageId(QLatin1String(id));
        page->setName(QLatin1String(name));
        state.pageData.append(page);
    }
    return writeTestProject(dir.filePath(QStringLiteral("Move.zund")), state);
}

} // namespace

TEST(LayerTreeUI, RowMenuMovesASectionToAnotherPageInOneStep)
{
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    const QString path = writeLayerMoveProject(dir);
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.resize(1300, 800);
    window.show();
    ASSERT_TRUE(openAndWait(window, path));
    LayerTreeController &tree = documentLayerTree(window.document());
    // The first page is shown and has two sections. Waiting for both means that the row indexes
    // below can be used.
    ASSERT_TRUE(waitUntil([&] { return tree.layers().size() == 2; }));
    auto *view = window.findChild<layerTreePane *>()->layerTree();
    ScriptView &canvas = *window.WKwebCanvas();
    // The selector is put between single quotes in the script, so it must not have any itself.
    auto count = [&](const char *selector) {
        return evaluateNow(
                   canvas,
                   QStringLiteral("document.querySelectorAll('%1').length").arg(QLatin1String(selector)))
            .toInt();
    };
    const QString sentID =
        evaluateNow(canvas, QStringLiteral("$('.sent').attr('data-zundsapp-layer-id')")).toString();
    // Makes sure that row 1 is the section to send before its menu is opened.
    ASSERT_EQ(tree.layers()[1]->elementID(), sentID);

    // The row's menu selects the section on the canvas first.
    std::unique_ptr<QMenu> menu(view->rowMenu(view->visualRect(tree.model().indexForPath({1})).center()));
    ASSERT_TRUE(menu);
    // The command works on the canvas's selection, so it must not be triggered before that
    // selection has arrived.
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvas, QStringLiteral("$(TIO).attr('data-zundsapp-layer-id')")).toString() ==
               sentID;
    }));
    // The action's object name is the name of its command, which makes the lookup independent of
    // the visible title.
    QAction *move = menu->findChild<QAction *>(QStringLiteral("moveZundToAnotherPage"));
    ASSERT_NE(move, nullptr);
    const UndoHistory *history = canvasActions(window.document()).undo->windowWillReturnUndoManager();
    ASSERT_NE(history, nullptr);
    const int steps = history->undoCount();
    auto scrolled = [&] { return evaluateNow(canvas, QStringLiteral("Math.round(document.scrollingElement.scrollTop)")).toInt(); };
    // Scrolls away from the top so that the undo has a position to bring back. What the page
    // really reached is read again, because it limits the value to what its height allows.
    evaluateNow(canvas, QStringLiteral("document.scrollingElement.scrollTop = 400; ''"));
    const int scrolledTo = scrolled();
    ASSERT_GT(scrolledTo, 300);
    move->trigger();

    // Moving and duplicating share this window; the mode check below shows that it was opened for
    // a move.
    duplicateObjectWindow *chooser = sectionWindows(window)->duplicateWindow();
    ASSERT_NE(chooser, nullptr);
    ASSERT_TRUE(chooser->isVisible());
    EXPECT_FALSE(chooser->duplicateMode());
    // The page is found by the id stored with the entry, not by its title or its place in the
    // list.
    chooser->targetPagePop()->setCurrentIndex(chooser->targetPagePop()->findData(QStringLiteral("2")));
    QTest::mouseClick(chooser->actionBtn(), Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return count("#pc-2 > .sent") == 1; }));
    EXPECT_EQ(count("#pc-1 > .sent"), 0);
    // The row left the tree of the shown page.
    ASSERT_TRUE(waitUntil([&] { return tree.layers().size() == 1; }));
    // The section leaves one page and enters another, but that must be a single step, so that one
    // undo takes back both.
    ASSERT_TRUE(waitUntil([&] { return history->undoCount() == steps + 1; }));

    // Saved: the section is on the second page only.
    ASSERT_TRUE(saveAndWait(ProjectFiles::of(window.document())));
    ProjectState saved;
    ASSERT_TRUE(readTestProject(path, saved));
    const QString markup = unescapeScriptLiteral(saved.zundData);
    // Exactly one copy may be in the saved file: two would mean that the section was also left
    // behind, none that it was lost.
    ASSERT_EQ(markup.count(QStringLiteral("Send me")), 1);
    EXPECT_GT(markup.indexOf(QStringLiteral("Send me")), markup.indexOf(QStringLiteral("id=\"pc-2\"")));
    // indexOf gives -1 for a missing text, which would satisfy the comparison above. This check
    // closes that gap.
    EXPECT_GE(markup.indexOf(QStringLiteral("id=\"pc-2\"")), 0);

    // One undo puts it back on its page, and the canvas where it was scrolled.
    evaluateNow(canvas, QStringLiteral("document.scrollingElement.scrollTop = 0; ''"));
    CanvasActionWidgets *actions = CanvasActionWidgets::of(window);
    // Undo is shared with text fields, and the keyboard focus decides who gets it. The window is
    // made active, the canvas takes the focus, and the wait makes sure that the commands go to the
    // history.
    QApplication::setActiveWindow(&window);
    window.WKwebCanvas()->setFocus();
    ASSERT_TRUE(waitUntil([&] { return actions->editCommandsUseHistory(); }, 5000));
    actions->undo();
    ASSERT_TRUE(waitUntil([&] { return count("#pc-1 > .sent") == 1; }));
    EXPECT_EQ(count("#pc-2 > .sent"), 0);
    // The count is back at its starting value, so the move was the step undone and no other was
    // added.
    EXPECT_EQ(history->undoCount(), steps);
    // The position is rounded in the script and may differ by one pixel after it has been
    // restored.
    EXPECT_TRUE(waitUntil([&] { return std::abs(scrolled() - scrolledTo) <= 1; })) << scrolled();
    ASSERT_TRUE(waitUntil([&] { return tree.layers().size() == 2; }));
}

// Identifiers go to elements put into a page or a global area since the last
// pass, after any number a changed identifier took; elsewhere nothing; a
// page that becomes one later, or an element that lost its identifier, gets
// them on the next pass.
TEST(LayerTreeUI, NewElementsGetIdentifiersWhereTheyBelong)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    // Raising the section to l900 makes the new paragraph l901, and the span outside any page gets
    // nothing. Then the outer div becomes a page and the paragraph loses its identifier. The next
    // pass goes through the page in order: the paragraph takes l902 and the span l903, so l901 is
    // not given out a second time.
    const QString result = w.eval(QStringLiteral(R"JS((function () {
        var out = [];
        var root = document.getElementById('doc-root');
        var zund = root.querySelector('.page.active-page .zund');
        zund.setAttribute('data-zundsapp-layer-id', 'l900');
        var p = document.createElement('p');
        zund.appendChild(p);
        var outside = document.createElement('div');
        outside.appendChild(document.createElement('span'));
        root.appendChild(outside);
        Zunds.layers.assignLayerIDs();
        out.push(p.getAttribute('data-zundsapp-layer-id'), outside.firstChild.hasAttribute('data-zundsapp-layer-id'));
        outside.className = 'page';
        p.removeAttribute('data-zundsapp-layer-id');
        Zunds.layers.assignLayerIDs();
        out.push(outside.firstChild.getAttribute('data-zundsapp-layer-id'), p.getAttribute('data-zundsapp-layer-id'));
        outside.remove();
        return out.join(' ');
    })())JS"));
    EXPECT_EQ(result, QStringLiteral("l901 false l903 l902"));
}

namespace {

// A project file with two pages whose second page was shown when it was saved.
QString writeTwoPageLayerProject(const QString &path)
{
    // The page objects and the page markup are tied together by the ids 1 and 2, so both have to
    // name the same pages.
    ProjectState state;
    for (const char *id : {"1", "2"}) {
        pageObjPtr page = pageObj::create();
        page->setPageId(QString::fromLatin1(id));
        page->setName(QStringLiteral("Page") + QString::fromLatin1(id));
        state.pageData.append(page);
    }
    // The second page is the active one, so a tree that lists the first page by default would be
    // noticed.
    state.currentActivePage = QStringLiteral("2");
    state.zundData = QStringLiteral(
        "<div class=\"page\" id=\"pc-1\" data-page-id=\"1\"><div class=\"zund\" id=\"zund-home\"><h1>Home</h1></div></div>"
        "<div class=\"page\" id=\"pc-2\" data-page-id=\"2\"><div class=\"zund\" id=\"zund-about\"><h2>About</h2></div>"
        "<div class=\"zund\" id=\"zund-more\"><p>More</p></div></div>");
    return writeTestProject(path, state);
}

} // namespace

TEST(LayerTreeUI, AnOpenedOrDuplicatedProjectListsTheShownPagesSections)
{
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.resize(1300, 800);
    // Opened as the program opens files it is handed: before the window shows.
    int fills = 0;
    // Connected before the file is opened, so even a fill that comes before the window shows is
    // counted.
    QObject::connect(&window.document(), &ZundsDocument::layerTreeReceived,
                     [&](const QString &, const QString &) { ++fills; });
    ProjectFiles::of(window.document()).openFiles({writeTwoPageLayerProject(dir.filePath(QStringLiteral("Two.zund")))});
    window.show();
    ASSERT_TRUE(waitUntil([&] { return fills > 0; }));
    LayerTreeController &tree = documentLayerTree(window.document());
    layerTreePane *pane = window.findChild<layerTreePane *>();
    ASSERT_NE(pane, nullptr);
    // The ids of the sections the tree lists, asked of the page that shows.
    auto sectionsShown = [&] {
        // The tree knows its rows by layer identifiers, which are given out on the page. They are
        // turned into the element ids written in the project, so that the result can be compared
        // with fixed names. A row without an element on the page gives an empty entry.
        QStringList ids;
        // A copy: the page may refill the tree while it is asked.
        const layerTreeLayerList layers = tree.layers();
        for (const auto &layer : layers)
            ids << evaluateNow(*window.WKwebCanvas(),
                               QStringLiteral("$('[data-zundsapp-layer-id=\"%1\"]').attr('id') || ''")
                                   .arg(layer->elementID()))
                       .toString();
        return ids;
    };
    const QStringList page1{QStringLiteral("zund-home")};
    const QStringList page2{QStringLiteral("zund-about"), QStringLiteral("zund-more")};
    // Waits for the list itself and not just for a fill, since the first fill may describe another
    // state of the page.
    ASSERT_TRUE(waitUntil([&] { return sectionsShown() == page2; })) << sectionsShown().join(',').toStdString();
    EXPECT_FALSE(pane->noLayerView()->isVisible());

    // Another page shown: its sections.
    documentPageOperations(window.document()).setActiveProjPage(QStringLiteral("1"));
    ASSERT_TRUE(waitUntil([&] { return sectionsShown() == page1; })) << sectionsShown().join(',').toStdString();

    // The duplicate shows the page the source showed, and its tree lists it.
    std::optional<QJsonObject> reply;
    // The reply comes through a callback, possibly later, so it is kept in an optional whose
    // filling can be waited for.
    window.bridgeHost().processDuplicateProject(window.document().activeOpenProjectID(),
                                                [&](const QJsonObject &r) { reply = r; });
    ASSERT_TRUE(waitUntil([&] { return reply.has_value(); }));
    ASSERT_TRUE(reply->value(QStringLiteral("success")).toBool());
    // After duplicating, the window works on the new project and no longer on its source.
    EXPECT_EQ(window.document().activeOpenProjectID(), reply->value(QStringLiteral("newProjectID")).toString());
    // Page 1 was chosen just before duplicating, while the file was written with page 2. The
    // duplicate therefore has to follow what was shown and not what the file said.
    EXPECT_EQ(evaluateNow(*window.WKwebCanvas(), QStringLiteral("$('#doc-root .page.active-page').attr('id')")),
              QStringLiteral("pc-1"));
    ASSERT_TRUE(waitUntil([&] { return sectionsShown() == page1; })) << sectionsShown().join(',').toStdString();
    EXPECT_FALSE(pane->noLayerView()->isVisible());
}

// An id typed into the inspector, classes added and removed, and Delete from
// the Edit menu change only the rows they touch; a class that makes the
// element another kind (a new title and icon) fills the tree again.
TEST(LayerTreeUI, IdClassAndDeleteEditsChangeOnlyTheirRows)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    // Looked up by object name within the window, because the id field is reached through it.
    auto *bar = w.window->findChild<sidebar *>(QStringLiteral("sidebar"));
    ASSERT_NE(bar, nullptr);
    int fills = 0;
    QObject::connect(&w.tree(), &LayerTreeController::treeFilled, [&fills] { ++fills; });
    const int resets = w.tree().model().resetCount();
    const QString dom = QString::fromLatin1(domShapeScript);
    const QString paragraph = w.layerIDOf("'#zund-rows .col-md-6:first p'");
    // Finds the layer anew on each call, so it stays right after a fill has replaced the layers.
    // It can be null while the row is missing.
    auto row = [&](const QString &id) { return layerAtPath(w.tree().layers(), w.pathOf(id)); };

    w.eval(QStringLiteral("Zunds.selection.select($('#zund-rows .col-md-6:first p')[0]); 'ok'"));
    ASSERT_TRUE(waitUntil([&] { return w.tree().selection().value(0) == w.pathOf(paragraph); }));
    // The field gets its key presses like a user's typing, so the window is made active and the
    // field focused first.
    QApplication::setActiveWindow(w.window.get());
    bar->idField()->setFocus();
    // The id is typed as "Intro" but arrives in the row as "intro", so it is turned to lower case
    // on the way.
    QTest::keyClicks(bar->idField(), QStringLiteral("Intro"));
    QTest::keyClick(bar->idField(), Qt::Key_Return);
    ASSERT_TRUE(
        waitUntil([&] { return row(paragraph) && row(paragraph)->feskID() == QLatin1String("intro"); }));

    w.eval(QStringLiteral("addClassToObjectViaTokenField('lead'); 'ok'"));
    // Each class edit is waited for before the next one is sent, so each one is seen to reach the
    // row by itself.
    ASSERT_TRUE(waitUntil([&] { return row(paragraph)->customClasses() == QLatin1String("lead"); }));
    w.eval(QStringLiteral("TCTB('lead', 1); 'ok'"));
    ASSERT_TRUE(waitUntil([&] { return row(paragraph)->customClasses().isEmpty(); }));

    // Delete from the Edit menu: the row goes, the others stay.
    const QString card = w.layerIDOf("'#zund-cards .card'");
    // Deleting works on the selection, so the card is selected and the tree is given time to
    // follow.
    w.eval(QStringLiteral("Zunds.selection.select($('#zund-cards .card')[0]); 'ok'"));
    ASSERT_TRUE(waitUntil([&] { return w.tree().selection().value(0) == w.pathOf(card); }));
    // Delete acts on what has the keyboard: the canvas.
    w.window->WKwebCanvas()->setFocus();
    // Brings the enabled state of the menu items up to date with the new focus and selection; the
    // check on the action below depends on it.
    MainMenu::current()->validateMenuItems();
    QAction *remove = MainMenu::current()->actionForCommand(QStringLiteral("deleteFesk"));
    ASSERT_TRUE(remove && remove->isEnabled());
    remove->trigger();
    // An empty path means that the card has no row any more.
    ASSERT_TRUE(waitUntil([&] { return w.pathOf(card).isEmpty(); }));
    EXPECT_EQ(treeShape(w.tree().layers()), w.eval(dom));
    // Covers all the edits so far: the id, the class added and removed, and the delete. It has to
    // stand before the next edit, which is meant to cause a fill.
    EXPECT_EQ(fills, 0);
    EXPECT_EQ(w.tree().model().resetCount(), resets);

    // A link that becomes a button is another kind of row.
    const QString brand = w.layerIDOf("'#nav-zund .navbar-brand'");
    w.eval(QStringLiteral("Zunds.selection.select($('#nav-zund .navbar-brand')[0]); 'ok'"));
    ASSERT_TRUE(waitUntil([&] { return w.tree().selection().value(0) == w.pathOf(brand); }));
    w.eval(QStringLiteral("addClassToObjectViaTokenField('btn'); 'ok'"));
    // The row's kind, title and icon all depend on the class here, so a change to the class text
    // alone is not enough and a full fill is expected.
    ASSERT_TRUE(waitUntil([&] { return fills > 0; }));
    // The element keeps its identifier through the fill, which is how its new row is found.
    EXPECT_EQ(row(brand)->name(), QStringLiteral("Button"));
}

// On a busy page the next edit can come before the timers of the change just
// told to the tree have run: that edit's row is still told. The page here
// runs the timers set while a row is told only once the test lets it.
TEST(LayerTreeUI, AnEditBeforeTheLastChangesTimersRanStillReachesItsRow)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    const QString paragraph = w.layerIDOf("'#zund-rows .col-md-6:first p'");
    auto row = [&](const QString &id) { return layerAtPath(w.tree().layers(), w.pathOf(id)); };
    w.eval(QStringLiteral("Zunds.selection.select($('#zund-rows .col-md-6:first p')[0]); 'ok'"));
    // The class edits below work on the selected element, so the selection must have settled
    // before the timers are held back.
    ASSERT_TRUE(waitUntil([&] { return w.tree().selection().value(0) == w.pathOf(paragraph); }));
    // Posting the row's attributes starts the holding, and a resolved promise ends it once the
    // running script has finished. Timers set in between are kept in a list instead of being
    // started, and 0 is returned as their id; all other timers run as usual. releaseHeldTimers
    // puts both functions back before it runs the kept ones, so that they see the ordinary page.
    w.eval(QStringLiteral(R"JS(
(function () {
  var realTimeout = window.setTimeout, realPost = Zunds.post, holding = false, held = [];
  Zunds.post = function (name) {
    if (name === 'updateLayerAttrBlind') {
      holding = true;
      Promise.resolve().then(function () { holding = false; });
    }
    return realPost.apply(this, arguments);
  };
  window.setTimeout = function (fn) {
    if (!holding)
      return realTimeout.apply(window, arguments);
    held.push(fn);
    return 0;
  };
  window.releaseHeldTimers = function () {
    Zunds.post = realPost;
    window.setTimeout = realTimeout;
    held.splice(0).forEach(function (fn) { fn(); });
  };
})();
'ok')JS"));
    // Declared after the window, so it runs before the window closes, also when an assertion ends
    // the test early.
    auto release = qScopeGuard([&] { w.eval(QStringLiteral("releaseHeldTimers(); 'ok'")); });
    w.eval(QStringLiteral("addClassToObjectViaTokenField('first'); 'ok'"));
    // The first class has reached the row, and whatever timers were set while it was told are now
    // being held.
    ASSERT_TRUE(waitUntil([&] { return row(paragraph)->customClasses() == QLatin1String("first"); }));
    w.eval(QStringLiteral("addClassToObjectViaTokenField('second'); 'ok'"));
    // The held timers have still not run at this point. The second class must reach the row
    // without them.
    EXPECT_TRUE(waitUntil([&] { return row(paragraph)->customClasses() == QLatin1String("first second"); }, 10000))
        << row(paragraph)->customClasses().toStdString();
}

// The page menu above the tree lists the pages with the shown one checked;
// its search narrows the list, and choosing a page shows it on the canvas
// and in the tree.
TEST(LayerTreeUI, ThePageMenuSearchesAndShowsTheChosenPage)
{
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    const QString path = writeLayerMoveProject(dir);
    mainAppWindow window;
    window.document().setPrompter(&prompter);
    window.resize(1300, 800);
    window.show();
    ASSERT_TRUE(openAndWait(window, path));
    LayerTreeController &tree = documentLayerTree(window.document());
    ASSERT_TRUE(waitUntil([&] { return tree.layers().size() == 2; }));
    layerTreePane *pane = window.findChild<layerTreePane *>();
    QMenu *menu = pane->pageDropDownMenu();
    // The menu also has entries that are not pages; the checkable ones are the pages. A star after
    // the title marks the shown page, so that the list and the mark can be compared in one go.
    auto pages = [&] {
        QStringList out;
        for (QAction *action : menu->actions())
            if (action->isCheckable())
                out << action->text() + (action->isChecked() ? QStringLiteral("*") : QString());
        return out;
    };
    EXPECT_EQ(pages(), (QStringList{QStringLiteral("home (Home Page)*"), QStringLiteral("About")}));
    // Sent by hand in place of opening the menu, so the menu gets ready as it would for a user
    // without a popup on the screen.
    Q_EMIT menu->aboutToShow();
    // "ab" is in "About" but not in "home", and the difference in letter case does not matter.
    QTest::keyClicks(pane->pageSearchField(), QStringLiteral("ab"));
    ASSERT_TRUE(waitUntil([&] { return pages() == QStringList{QStringLiteral("About")}; }));
    // Installed after the window's own; the page left gets a new thumbnail
    // before the switch and the preview reloads after it.
    struct RecordingPreview : PreviewHooks
    {
        // One list for both calls, so that their order is kept and can be checked.
        QStringList calls;
        QString activeAtReload;
        // Set by the test, because this local struct cannot use the test's window directly.
        std::function<QString()> active;
        void refreshThumbJS(const QString &pageID) override { calls << QStringLiteral("thumb ") + pageID; }
        void loadCurrentPreviewPage() override
        {
            calls << QStringLiteral("reload");
            // The shown page is noted at the moment of the reload, which tells whether the switch
            // had been made by then.
            activeAtReload = active();
        }
    };
    auto preview = std::make_shared<RecordingPreview>();
    preview->active = [&] { return documentPageOperations(window.document()).currentActivePage(); };
    NeighbourHook<PreviewHooks>::install(preview);
    // Used as a guard: a shared_ptr calls its deleter even for a null pointer, so the hook is
    // taken out at the end of the test on every path. The recorder looks at the local window and
    // must not stay installed after it.
    const std::shared_ptr<void> uninstall(nullptr, [](void *) { NeighbourHook<PreviewHooks>::install(nullptr); });
    // The search has left one page in the list, and the pages stand at the end, so the last action
    // is About.
    menu->actions().last()->trigger();
    // Checked without a wait: both calls have to be made while the action is being triggered, the
    // thumbnail of page 1 first.
    EXPECT_EQ(preview->calls, (QStringList{QStringLiteral("thumb 1"), QStringLiteral("reload")}));
    EXPECT_EQ(preview->activeAtReload, QStringLiteral("2"));
    ScriptView &canvas = *window.WKwebCanvas();
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(canvas, QStringLiteral("String($('#doc-root .page.active-page').attr('data-page-id'))"))
                   .toString() == QLatin1String("2");
    }));
    ASSERT_TRUE(waitUntil([&] { return tree.layers().size() == 1; }));
    // The button above the tree has to show the title of the new page too.
    EXPECT_TRUE(waitUntil([&] { return pane->pageDropDown()->text() == QLatin1String("About"); }));
    // Two key presses take out the two letters "ab". With an empty search every page is listed
    // again, and the star has moved to About.
    QTest::keyClick(pane->pageSearchField(), Qt::Key_Backspace);
    QTest::keyClick(pane->pageSearchField(), Qt::Key_Backspace);
    EXPECT_TRUE(waitUntil(
        [&] { return pages() == QStringList{QStringLiteral("home (Home Page)"), QStringLiteral("About*")}; }));
}

// The options menu holds the four options, each kept as a preference. With
// Solo Mode on, a canvas selection leaves only its own section open; the
// pane's Expand All Layers and Collapse All Layers buttons open and close
// every row, and the opened rows stay open through a fill.
TEST(LayerTreeUI, SoloModeFromTheOptionsAndExpandCollapseAllFromThePaneButtons)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    QMenu *options = w.pane()->optionsMenu();
    QStringList titles;
    for (QAction *action : options->actions())
        titles << action->text();
    // The order is checked as well as the titles, since the next line takes Solo Mode by its
    // place.
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Scroll to Selected"), QStringLiteral("Include ID in Layer Title"),
                                   QStringLiteral("Include Classes in Layer Title"), QStringLiteral("Solo Mode")}));
    QAction *solo = options->actions().at(3);
    const bool wasOn = solo->isChecked();
    // The option is kept as a preference and would otherwise carry over into later tests.
    auto restore = qScopeGuard([&] { solo->setChecked(wasOn); });
    // Switched off first if it was on, so the trigger after it turns the mode on and does so by a
    // real change.
    if (solo->isChecked())
        solo->trigger();
    solo->trigger();
    EXPECT_TRUE(Preferences().boolValue(QStringLiteral("layerTreeSoloModeLayer")));

    const QString rowsID = w.layerIDOf("'#zund-rows'");
    const QString cardsID = w.layerIDOf("'#zund-cards'");
    // These indexes are good until the next fill replaces the rows. The checks after the fill look
    // the paths up again for that reason.
    const QModelIndex rows = w.tree().model().indexForPath(w.pathOf(rowsID));
    const QModelIndex cards = w.tree().model().indexForPath(w.pathOf(cardsID));
    ASSERT_TRUE(rows.isValid() && cards.isValid());
    // Starts from the opposite of what solo mode should give: the section to be left is open and
    // the one to be entered is closed. Both must therefore change.
    w.view()->expand(rows);
    w.view()->collapse(cards);
    w.eval(QStringLiteral("$('#zund-cards .card-text').click(); 'ok'"));
    ASSERT_TRUE(waitUntil([&] { return w.view()->isExpanded(cards) && !w.view()->isExpanded(rows); }));

    // Finds the pane's buttons by object name. The result is null when there is none, which is
    // checked before the first use.
    auto button = [&](const char *name) { return w.pane()->findChild<QToolButton *>(QLatin1String(name)); };
    ASSERT_NE(button("expandAllLayersButton"), nullptr);
    EXPECT_EQ(button("expandAllLayersButton")->toolTip(), QStringLiteral("Expand All Layers"));
    EXPECT_EQ(button("collapseAllLayersButton")->toolTip(), QStringLiteral("Collapse All Layers"));
    // Expanding and collapsing everything belongs to the pane's buttons, so the row menu must not
    // offer either.
    std::unique_ptr<QMenu> menu(w.view()->rowMenu(w.view()->visualRect(cards).center()));
    ASSERT_TRUE(menu);
    for (QAction *action : menu->actions())
        EXPECT_FALSE(action->text() == QLatin1String("Expand All") || action->text() == QLatin1String("Collapse All"));
    QTest::mouseClick(button("expandAllLayersButton"), Qt::LeftButton);
    // The click is handled at once, so no wait is needed before the rows are looked at.
    EXPECT_TRUE(w.view()->isExpanded(rows));
    EXPECT_TRUE(w.view()->isExpanded(cards));
    // The opened rows are remembered: a fill of the tree (solo mode off)
    // opens them again.
    solo->trigger();
    ASSERT_FALSE(Preferences().boolValue(QStringLiteral("layerTreeSoloModeLayer")));
    // Created just before the request, so the first signal counted belongs to a fill that came
    // after it.
    QSignalSpy filled(&w.tree(), &LayerTreeController::treeFilled);
    w.tree().requestFill();
    ASSERT_TRUE(waitUntil([&] { return filled.count() > 0; }));
    // With solo mode off the selection no longer closes other sections, so both sections must be
    // open because they were remembered.
    EXPECT_TRUE(w.view()->isExpanded(w.tree().model().indexForPath(w.pathOf(rowsID))));
    EXPECT_TRUE(w.view()->isExpanded(w.tree().model().indexForPath(w.pathOf(cardsID))));
    QTest::mouseClick(button("collapseAllLayersButton"), Qt::LeftButton);
    EXPECT_FALSE(w.view()->isExpanded(w.tree().model().indexForPath(w.pathOf(rowsID))));
    EXPECT_FALSE(w.view()->isExpanded(w.tree().model().indexForPath(w.pathOf(cardsID))));
}


// The pane's Delete Layer button deletes the row selected with a click, on
// the page and in the tree; with nothing selected it does nothing.
TEST(LayerTreeUI, TheDeleteLayerButtonDeletesTheSelectedRow)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    auto *remove = w.pane()->findChild<QToolButton *>(QStringLiteral("deleteLayerButton"));
    ASSERT_NE(remove, nullptr);
    // The shortcut is written out by the same Qt call that gives the platform's own key names, so
    // the expected text fits each system.
    EXPECT_EQ(remove->toolTip(), QStringLiteral("Delete Layer (%1)")
                                     .arg(QKeySequence(Qt::CTRL | Qt::Key_Backspace).toString(QKeySequence::NativeText)));
    const QString para = w.layerIDOf("'#zund-cards .card-text'");
    const QString shapeBefore = treeShape(w.tree().layers());
    // The view's selection is cleared, so the button has no row to work on and the element has to
    // remain on the page.
    w.view()->clearSelection();
    QTest::mouseClick(remove, Qt::LeftButton);
    EXPECT_EQ(w.eval(QStringLiteral("String($('#zund-cards .card-text').length)")), QStringLiteral("1"));

    // Waits until the page has reported the element as selected. The delete is carried out on the
    // page, so it has to know the selection first.
    ASSERT_TRUE(w.clickRowAndAwaitSelection(para));
    QTest::mouseClick(remove, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return w.pathOf(para).isEmpty(); }));
    // The row is gone from the tree, and the element must be gone from the page as well.
    EXPECT_EQ(w.eval(QStringLiteral("String($('#zund-cards .card-text').length)")), QStringLiteral("0"));
    EXPECT_NE(treeShape(w.tree().layers()), shapeBefore);
    // The tree has changed, and it still matches the page: the delete took out what it should on
    // both sides and nothing more.
    EXPECT_EQ(treeShape(w.tree().layers()), w.eval(QString::fromLatin1(domShapeScript)));
}
