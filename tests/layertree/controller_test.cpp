// The tree controller: fills, both selection directions, in-place edits,
// expansion records and project switches, seen through the scripts it sends.
#include "layertreetestsupport.h"

#include "canvas/bridge/canvasviewstate.h"
#include "canvas/layertree/layertreecontroller.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// The host hooks capture this, so a fixture must stay where it was built; hooks in a copy would
// still write to the original. The controller is declared last so that the fields its hooks use
// are initialised before it and destroyed after it.
struct Fixture
{
    QStringList scripts;
    bool refreshing = false;
    bool selectAfterPop = false;
    bool clickPending = false;
    int unsaved = 0;
    QSet<QString> options;
    LayerTreeController controller{makeHost()};

    LayerTreeController::Host makeHost()
    {
        LayerTreeController::Host host;
        host.executeJS = [this](const QString &s) { scripts << s; };
        host.windowRefreshing = [this] { return refreshing; };
        // Reads and clears the flag in one step, so one request is answered by one fill.
        host.takeSelectAfterPop = [this] { return std::exchange(selectAfterPop, false); };
        host.raiseClickSelectionPending = [this] { clickPending = true; };
        host.setProjectStateUnsaved = [this] { ++unsaved; };
        host.option = [this](const QString &key) { return options.contains(key); };
        return host;
    }
    // Each test starts from a filled tree. This fill runs with the flags at their defaults and
    // sends no script, which lets tests compare the whole script list afterwards.
    Fixture() { controller.populateLayerTree(sampleFill()); }
};

} // namespace

TEST(LayerTreeController, FillReplacesTheTreeUnlessTheWindowIsRefreshing)
{
    Fixture f;
    EXPECT_EQ(f.controller.model().rowCount(), 3);
    EXPECT_EQ(f.controller.model().rowCount(f.controller.model().indexForPath({1, 0})), 3);
    f.refreshing = true;
    // The same empty fill is sent twice. While the window refreshes it is ignored and the three
    // rows stay; afterwards it is carried out and clears the tree.
    f.controller.populateLayerTree(QString());
    EXPECT_EQ(f.controller.model().rowCount(), 3);
    f.refreshing = false;
    f.controller.populateLayerTree(QString());
    EXPECT_FALSE(f.controller.hasLayers());
}

TEST(LayerTreeController, SelectAfterPopAsksForTheSelectionOnce)
{
    Fixture f;
    f.selectAfterPop = true;
    f.controller.populateLayerTree(sampleFill());
    EXPECT_EQ(f.scripts, QStringList{QStringLiteral("selectActiveLayerElement();")});
    f.controller.populateLayerTree(sampleFill());
    EXPECT_EQ(f.scripts.size(), 1);
}

TEST(LayerTreeController, CanvasSelectsRowsAndBadLocatorsChangeNothing)
{
    Fixture f;
    // The index counts from the inside out: "1,0" under section c, which is row 1, means child 0
    // and then its child 1, giving the path {1, 0, 1}.
    f.controller.selectLayerViaCanvas(QStringLiteral(R"({"zundID":"c","index":"1,0"})"));
    EXPECT_EQ(f.controller.selection(), QList<LayerPath>{LayerPath({1, 0, 1})});
    // The three locators fail in different ways: an unknown section, an index beyond the section's
    // children, and text that is not JSON.
    for (const char *bad : {R"({"zundID":"zz"})", R"({"zundID":"c","index":"9"})", "not json"})
        f.controller.selectLayerViaCanvas(QString::fromLatin1(bad));
    EXPECT_EQ(f.controller.selection(), QList<LayerPath>{LayerPath({1, 0, 1})});

    // The locator is pasted in as raw JSON and addSelection becomes a real JSON boolean, unlike
    // the quoted flags inside locators.
    auto adapt = [&](const char *locator, bool add) {
        f.controller.adaptLayerSelectionViaCanvas(QStringLiteral(R"({"treeIndex":[%1],"addSelection":%2})")
                                                      .arg(QString::fromLatin1(locator), add ? "true" : "false"));
    };
    adapt(R"({"zundID":"d"})", true);
    EXPECT_EQ(f.controller.selection(), (QList<LayerPath>{{1, 0, 1}, {2}}));
    adapt(R"({"zundID":"b","inGroup":"1"})", false); // not selected: unchanged
    EXPECT_EQ(f.controller.selection().size(), 2);
    adapt(R"({"zundID":"c","index":"1,0"})", false);
    EXPECT_EQ(f.controller.selection(), QList<LayerPath>{LayerPath{2}});
}

TEST(LayerTreeController, PressingARowClicksItsElementOnTheCanvas)
{
    Fixture f;
    // Row 1 is section c, found on the page by its id; the remaining steps 0 and 2 become child
    // lookups from the outside in, the reverse of a locator's index.
    f.controller.setSelection({{1, 0, 2}});
    f.controller.selectLayerMouseDown();
    EXPECT_TRUE(f.clickPending);
    ASSERT_EQ(f.scripts.size(), 1);
    EXPECT_EQ(f.scripts[0], QStringLiteral(R"($(".zund[data-zundsapp-layer-id=\"c\"]").children().eq(0).children().eq(2).click();)"));
    // With this option set, selectLayer sends a second script that scrolls to the element.
    f.options.insert(QStringLiteral("layerTreeScrollToLayer"));
    f.scripts.clear();
    f.controller.selectLayer();
    ASSERT_EQ(f.scripts.size(), 2);
    EXPECT_TRUE(f.scripts[1].startsWith(QStringLiteral("layerSelectScrollTo(\".app-canvas\",$(")));
    // With the scroll bars always shown the page itself scrolls.
    canvasViewState().scrollBarsForced = true;
    f.scripts.clear();
    f.controller.selectLayer();
    // The view state is shared beyond this fixture, so it is put back before the ASSERT below,
    // which would leave the test early on failure.
    canvasViewState().scrollBarsForced = false;
    ASSERT_EQ(f.scripts.size(), 2);
    EXPECT_TRUE(f.scripts[1].startsWith(QStringLiteral("layerSelectScrollTo(\"#doc-root\",$(")));

    f.scripts.clear();
    f.controller.deselectLayer({2, 0});
    EXPECT_EQ(f.scripts, QStringList{QStringLiteral(R"(setObjSelection($("[data-zundsapp-layer-id=\"pd\"]"));)")});
}

TEST(LayerTreeController, HoverIsSentOncePerRow)
{
    Fixture f;
    f.controller.mouseOverLayerTree(LayerPath{2, 0});
    f.controller.mouseOverLayerTree(LayerPath{2, 0});
    f.controller.mouseOverLayerTree(std::nullopt);
    f.controller.mouseOverLayerTree(LayerPath{2, 0});
    // Four calls give two scripts, the first hover and the removal. Coming back to the same row
    // after leaving the tree sends nothing again.
    ASSERT_EQ(f.scripts.size(), 2);
    EXPECT_EQ(f.scripts[0], QStringLiteral(R"(HTO = $(".zund[data-zundsapp-layer-id=\"d\"]").children().eq(0);AOHM();)"));
    EXPECT_EQ(f.scripts[1], QStringLiteral("$('#hover-object').remove();"));
}

TEST(LayerTreeController, AttributeChangesRetitleUnlessRenamed)
{
    Fixture f;
    f.controller.setSelection({{2, 0}});
    // This call names no layer and works on the selection, so the row has to be selected first.
    f.controller.updateLayerAttribute(QStringLiteral(R"({"type":"id","value":"intro"})"));
    // The layer object is held across the later edits; the checks on it pass only if those edits
    // change it in place rather than replace it.
    auto layer = layerAtPath(f.controller.layers(), {2, 0});
    EXPECT_EQ(layer->feskID(), QStringLiteral("intro"));
    f.controller.renameLayer({2, 0}, QStringLiteral("Intro \"text\""));
    EXPECT_EQ(f.scripts.last(),
              QStringLiteral(R"(setLayerCustomName($("[data-zundsapp-layer-id=\"pd\"]"),"Intro \"text\"");)"));
    f.controller.updateLayerAttributeWithoutSelection(
        QStringLiteral(R"({"treeIndex":[{"zundID":"d","index":"0"}],"type":"class","value":"lead"})"));
    EXPECT_EQ(layer->customClasses(), QStringLiteral("lead"));
    // The class change does not retitle the row, since a custom title takes precedence.
    EXPECT_EQ(layer->layerTitle(), QStringLiteral("Intro \"text\""));
    f.controller.resetCustomLayerTitle();
    EXPECT_TRUE(layer->customLayerTitle().isEmpty());
    // Two attribute changes, a rename and a reset raise the unsaved hook twice in total.
    EXPECT_EQ(f.unsaved, 2);
}

TEST(LayerTreeController, EyeButtonTogglesTheSelectionOrItsOwnRow)
{
    Fixture f;
    f.controller.setSelection({{1}, {2}, {2, 0}});
    f.controller.toggleLayerVisible({1, 0}); // not selected: only that row
    ASSERT_EQ(f.scripts.size(), 1);
    EXPECT_EQ(f.scripts[0], QStringLiteral(R"(hideLayerOnDesignCanvas($("[data-zundsapp-layer-id=\"row\"]"));)"));
    EXPECT_EQ(layerAtPath(f.controller.layers(), {1, 0})->isHidden(), QStringLiteral("1"));
    // Row {2} belongs to the selection of three, so three scripts join the one already sent,
    // making four.
    f.controller.toggleLayerVisible({2});
    EXPECT_EQ(f.scripts.size(), 4);
    f.controller.assignLayerColor(QStringLiteral("Red"));
    EXPECT_EQ(f.scripts.last(), QStringLiteral("assignLayerColor(\"Red\");"));
    EXPECT_EQ(layerAtPath(f.controller.layers(), {2, 0})->layerColor(), QStringLiteral("Red"));
}

TEST(LayerTreeController, RefreshRebuildsOneLayerOrLogsAndKeepsTheTree)
{
    Fixture f;
    f.controller.refreshLayerChildrenData(QStringLiteral("{broken"));
    EXPECT_EQ(f.controller.model().rowCount(), 3);
    // Even when the section is unknown, the request to reselect is still honoured. The exact
    // comparison below also shows that the broken text before it sent nothing.
    f.controller.refreshLayerChildrenData(QStringLiteral(R"({"treeIndex":[{"zundID":"zz"}],"reselectLayer":"1","children":[]})"));
    EXPECT_EQ(f.scripts, QStringList{QStringLiteral("selectActiveLayerElement();")});
    const QString body = QStringLiteral(R"({"treeIndex":[{"zundID":"d"}],"children":[%1,%2]})")
                             .arg(jsonText(layerJson("h1", "n1", "d", false)), jsonText(layerJson("p", "n2", "d", true)));
    f.controller.refreshLayerChildrenData(body);
    const auto d = layerAtPath(f.controller.layers(), {2});
    ASSERT_EQ(d->children().size(), 2);
    EXPECT_EQ(d->children()[1]->elementID(), QStringLiteral("n2"));
    // Nothing was selected by the test itself; the refresh leaves the rebuilt row selected.
    EXPECT_EQ(f.controller.selection(), QList<LayerPath>{LayerPath{2}});
}

TEST(LayerTreeController, DeleteRemovesTheRowAndSelectsTheNext)
{
    Fixture f;
    // Taken before the deletions and compared at the end, to prove that rows are removed one by
    // one without resetting the model.
    const int resets = f.controller.model().resetCount();
    // Removes {1, 0, 1}. The sibling col2 moves up from position 2 to 1, and the selection goes to
    // that position.
    f.controller.deleteLayer(QStringLiteral(R"({"zundID":"c","index":"1,0"})"));
    EXPECT_EQ(layerAtPath(f.controller.layers(), {1, 0, 1})->elementID(), QStringLiteral("col2"));
    EXPECT_EQ(f.controller.selection(), QList<LayerPath>{LayerPath({1, 0, 1})});
    f.controller.deleteLayer(QStringLiteral(R"({"zundID":"nowhere"})"));
    EXPECT_EQ(f.controller.model().rowCount(), 3);
    // The page's own delete names the row's path; a path the tree lacks,
    // sent with the page's shape, asks for the page's description.
    f.scripts.clear();
    // Unlike a locator's index, this path runs from the top row inwards. Removing {1, 0, 0} moves
    // col2 up once more, from 1 to 0.
    f.controller.deleteLayer(QStringLiteral(R"({"path":[1,0,0]})"));
    EXPECT_EQ(layerAtPath(f.controller.layers(), {1, 0, 0})->elementID(), QStringLiteral("col2"));
    EXPECT_TRUE(f.scripts.isEmpty());
    f.controller.deleteLayer(QStringLiteral(R"({"path":[9,9],"signature":1})"));
    EXPECT_EQ(f.scripts, QStringList{QStringLiteral("populateLayerTree();")});
    EXPECT_EQ(f.controller.model().resetCount(), resets);
}

TEST(LayerTreeController, ExpansionRecordsFollowSectionsNotPositions)
{
    Fixture f;
    f.controller.layerExpanded({1});
    // Expanding the same row again adds no second record: four calls leave three.
    f.controller.layerExpanded({1});
    f.controller.layerExpanded({1, 0});
    f.controller.layerExpanded({1, 0, 1});
    EXPECT_EQ(f.controller.expandedItems().size(), 3);
    // Section c moves to the top: its rows open again where it now is.
    QStringList pieces = sampleFill().split("/**/");
    // Section c is piece 2 but row 1, because the two pieces before it share one group row. After
    // the move it is row 0, so the record made at {1, 0, 1} has to come back as {0, 0, 1}.
    pieces.move(2, 0);
    f.controller.populateLayerTree(pieces.join("/**/"));
    EXPECT_EQ(f.controller.autoExpandPaths(), (QList<LayerPath>{{0}, {0, 0}, {0, 0, 1}}));
    f.controller.setSelection({{0}});
    // The path is the current one, yet it removes the record made under the old position.
    f.controller.layerCollapsed({0, 0, 1});
    EXPECT_EQ(f.controller.expandedItems().size(), 2);
    // Records of another page are kept apart.
    f.controller.switchPageRecords(QStringLiteral("1"), QStringLiteral("2"));
    EXPECT_TRUE(f.controller.expandedItems().isEmpty());
    f.controller.switchPageRecords(QStringLiteral("2"), QStringLiteral("1"));
    EXPECT_EQ(f.controller.expandedItems().size(), 2);
}

TEST(LayerTreeController, SoloModeKeepsTheSelectedSectionAndItsGroup)
{
    Fixture f;
    f.controller.setSelection({{0, 1, 0}});
    // The path {0, 1, 0} runs through the group row, its second section and that section's child,
    // so top row 0 stays open. The paths to collapse are listed from the bottom up.
    EXPECT_EQ(f.controller.soloModeCollapsePaths(), (QList<LayerPath>{{2}, {1}}));
    // With a selection outside the group, the group row itself is collapsed.
    f.controller.setSelection({{1, 0}});
    EXPECT_EQ(f.controller.soloModeCollapsePaths(), (QList<LayerPath>{{2}, {0}}));
}

TEST(LayerTreeController, EachProjectKeepsItsTree)
{
    Fixture f;
    f.controller.setSelection({{2}});
    f.controller.layerExpanded({1});
    // B has no stored tree yet, so the controller ends up empty and asks the page for a
    // description.
    f.controller.switchProject(QStringLiteral("A"), QStringLiteral("B"));
    EXPECT_FALSE(f.controller.hasLayers());
    EXPECT_EQ(f.scripts.last(), QStringLiteral("populateLayerTree();")); // B's canvas describes its page
    // Gives B a tree of its own, so that the return to A shows A's three rows, selection and
    // expansion record were stored separately and not overwritten.
    f.controller.populateLayerTree(jsonText(sectionJson("x", {})));
    f.controller.switchProject(QStringLiteral("B"), QStringLiteral("A"));
    EXPECT_EQ(f.controller.model().rowCount(), 3);
    EXPECT_EQ(f.controller.selection(), QList<LayerPath>{LayerPath{2}});
    EXPECT_EQ(f.controller.expandedItems().size(), 1);
}
