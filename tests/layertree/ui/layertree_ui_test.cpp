// The layer tree on the real window, engine and editor page.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/document/wirelayers.h"
#include "canvas/find/findandreplace.h"
#include "canvas/layertree/layertreecontroller.h"
#include "canvas/layertree/layertext.h"
#include "canvas/layertree/ui/layertreepane.h"
#include "canvas/layertree/ui/layertreeview.h"
#include "support/scriptedprompter.h"

#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// "type(child child)" of the tree, the same form the page walk below gives.
QString treeShape(const layerTreeLayerList &list)
{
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
        QFile::copy(canvasFixture("layers.html"), path);
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        opened = openAndWait(*window, path) && waitUntil([this] { return tree().hasLayers(); }, 20000);
    }
    ~LayersWindow() { window.reset(); }
    LayerTreeController &tree() { return documentLayerTree(window->document()); }
    layerTreePane *pane() { return window->findChild<layerTreePane *>(); }
    layerTreeOutlineView *view() { return pane()->layerTree(); }
    ScriptView &canvas() { return *window->WKwebCanvas(); }
    QString eval(const QString &script) { return evaluateNow(canvas(), script).toString(); }
    LayerPath pathOf(const QString &elementID)
    {
        QList<std::pair<LayerPath, layerTreeLayerList>> pending{{{}, tree().layers()}};
        while (!pending.isEmpty()) {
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
        return eval(QStringLiteral("$(%1).attr('data-zundsapp-layer-id')").arg(QString::fromLatin1(selector)));
    }
};

} // namespace

TEST(LayerTreeUI, TreeEqualsTheDomAndFollowsEdits)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    ASSERT_NE(w.pane(), nullptr);
    EXPECT_FALSE(w.pane()->noLayerView()->isVisible());
    EXPECT_EQ(treeShape(w.tree().layers()), w.eval(QString::fromLatin1(domShapeScript)));
    // Nav, the group, three sections, the footer.
    ASSERT_EQ(w.tree().layers().size(), 6);
    EXPECT_EQ(w.tree().layers()[1]->tagName(), QStringLiteral("group"));
    EXPECT_EQ(w.tree().layers()[1]->children().size(), 2);
    EXPECT_TRUE(layerFlag(w.tree().layers()[0]->isGlobal()));

    // An edit on the page posts a new description.
    int fills = 0;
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
    ASSERT_TRUE(waitUntil([&] { return w.tree().selection() == QList<LayerPath>{w.pathOf(h3)}; }));
    EXPECT_TRUE(w.view()->selectionModel()->isSelected(w.tree().model().indexForPath(w.pathOf(h3))));

    // A row click makes the page select and report that element.
    const QString para = w.layerIDOf("'#zund-cards .card-text'");
    QString reported;
    QObject::connect(&w.window->document(), &ZundsDocument::selectionChanged,
                     [&](const QString &, const QVariantMap &data) {
                         reported = data.value(QStringLiteral("elementID")).toString();
                     });
    const QModelIndex index = w.tree().model().indexForPath(w.pathOf(para));
    w.view()->scrollTo(index);
    QTest::mouseClick(w.view()->viewport(), Qt::LeftButton, {}, w.view()->visualRect(index).center());
    ASSERT_TRUE(waitUntil([&] { return reported == para; })) << qPrintable(reported);
    EXPECT_FALSE(w.window->document().dispatcher().state().layerClickSelectionPending);
    EXPECT_EQ(w.tree().selection(), QList<LayerPath>{w.pathOf(para)});
    EXPECT_FALSE(w.view()->hasFocus());
}

TEST(LayerTreeUI, RenameHideAndTagReachThePage)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    const QString list = w.layerIDOf("'#zund-cards ul'");
    w.eval(QStringLiteral("$('#zund-cards ul').click(); 'ok'"));
    ASSERT_TRUE(waitUntil([&] { return w.tree().selection() == QList<LayerPath>{w.pathOf(list)}; }));

    w.tree().renameLayer(w.pathOf(list), QStringLiteral("Opening \"hours\""));
    ASSERT_TRUE(waitUntil([&] { return w.eval("$('#zund-cards ul').attr('data-layer-name')") == "Opening \"hours\""; }));
    // The next fill keeps the name: it comes from the page.
    ASSERT_TRUE(waitUntil([&] {
        const auto layer = layerAtPath(w.tree().layers(), w.pathOf(list));
        return layer && layer->layerTitle() == QStringLiteral("Opening \"hours\"");
    }));

    w.eval(QStringLiteral("$('#zund-cards ul').click(); 'ok'"));
    ASSERT_TRUE(waitUntil([&] { return w.tree().selection() == QList<LayerPath>{w.pathOf(list)}; }));
    w.tree().assignLayerColor(QStringLiteral("Green"));
    ASSERT_TRUE(waitUntil([&] { return w.eval("$('#zund-cards ul').attr('data-layer-color')") == "Green"; }));

    w.tree().toggleLayerVisible(w.pathOf(list));
    ASSERT_TRUE(waitUntil([&] { return w.eval("$('#zund-cards ul').css('display')") == "none"; }));
    ASSERT_TRUE(waitUntil([&] {
        const auto layer = layerAtPath(w.tree().layers(), w.pathOf(list));
        return layer && layerFlag(layer->isHidden());
    }));
}

TEST(LayerTreeUI, HoverButtonSitsAtTheSidebarEdge)
{
    // A 300-wide sidebar, no sideways scroll, a cell indented by 20.
    EXPECT_EQ(layerTreeCellDelegate::hideButtonX(300, 0, 20), 242);
    EXPECT_EQ(layerTreeCellDelegate::hideButtonX(300, 30, 20), 272);
    // Every icon the rules name has a picture.
    for (const char *name : {"zund-layer", "zund-layer-global", "group-layer", "row-layer", "column-layer",
                             "text-layer", "image-layer", "carousel-layer", "card-body", "list-layer", "eye"}) {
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
    w.eval(QStringLiteral("$('#zund-rows .col-md-6:last').click(); 'ok'"));
    ASSERT_TRUE(waitUntil([&] { return w.tree().selection() == QList<LayerPath>{w.pathOf(right)}; }));
    ASSERT_TRUE(w.tree().validateDrop(w.pathOf(row), 0));
    ASSERT_TRUE(w.tree().acceptDrop(w.pathOf(row), 0));
    ASSERT_TRUE(waitUntil([&] { return w.layerIDOf("'#zund-rows .col-md-6:first'") == right; }));
    ASSERT_TRUE(waitUntil([&] {
        const LayerPath path = w.pathOf(right);
        return !path.isEmpty() && path.last() == 0;
    }));
    EXPECT_EQ(treeShape(w.tree().layers()), w.eval(QString::fromLatin1(domShapeScript)));

    // A refused drop changes neither side: a column cannot go into a list.
    const QString list = w.layerIDOf("'#zund-cards ul'");
    const QString before = w.eval(QString::fromLatin1(domShapeScript));
    EXPECT_FALSE(w.tree().validateDrop(w.pathOf(list), 0));
    EXPECT_FALSE(w.tree().acceptDrop(w.pathOf(list), 0));
    EXPECT_EQ(w.eval(QString::fromLatin1(domShapeScript)), before);
    EXPECT_EQ(treeShape(w.tree().layers()), before);
}

TEST(LayerTreeUI, FindCountsAndReplacesAllOnThePage)
{
    LayersWindow w;
    ASSERT_TRUE(w.opened);
    FindAndReplace &find = documentFindAndReplace(w.window->document());
    find.setFindText(QStringLiteral("text"));
    ASSERT_TRUE(waitUntil([&] { return find.resultsVisible(); }));
    // "Left text", "Right text", "Card text", "Footer text"
    EXPECT_EQ(find.matchCount(), 4);
    EXPECT_GT(w.eval("String($('#zunds-find-layer .zunds-find-hit').length)").toInt(), 3);
    find.replaceTextChanged(QStringLiteral("words"));
    find.replace();
    ASSERT_TRUE(waitUntil([&] { return find.matchCount() == 0; }));
    EXPECT_EQ(w.eval("$('#zund-cards .card-text').text()"), QStringLiteral("Card words"));
    // The highlights never reach the stored markup.
    EXPECT_FALSE(w.eval("getStoredDocHTML()").contains(QStringLiteral("zunds-find")));
    find.windowDeactivated();
    EXPECT_EQ(w.eval("String($('#zunds-find-layer').length)"), QStringLiteral("0"));
}
