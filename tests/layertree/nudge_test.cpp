// Nudged rows follow the canvas in the tree.
#include "layertreetestsupport.h"

#include "canvas/layertree/layertreecontroller.h"
#include "canvas/layertree/layernudge.h"

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

struct NudgeFixture
{
    // Declared before the controller, whose host appends to it, so the list exists for as long as
    // the controller does.
    QStringList scripts;
    LayerTreeController controller{makeHost()};
    LayerTreeController::Host makeHost()
    {
        LayerTreeController::Host host;
        // The callback holds a pointer to this fixture, so a fixture must stay where it was built
        // and not be copied.
        host.executeJS = [this](const QString &s) { scripts << s; };
        return host;
    }
    NudgeFixture() { controller.populateLayerTree(sampleFill()); }
    // The result of the lookup is used unchecked, so the path has to name an existing row.
    QString idAt(const LayerPath &path) { return layerAtPath(controller.layers(), path)->elementID(); }
};

} // namespace

TEST(LayerNudge, TargetsByDirection)
{
    NudgeFixture f;
    struct Case
    {
        LayerPath path;
        const char *direction;
        LayerPath target;
    };
    // A path reads section, row, column, child. The target is a gap counted before the row is
    // taken out: the column at 1 goes down past the one at 2, so its target is gap 3, and it ends
    // up at place 2. A row that cannot move gets its own path back.
    const Case cases[] = {
        {{1, 0, 1, 0}, "up", {1, 0, 1, 0}},     // first child: stays
        {{1, 0, 1}, "down", {1, 0, 3}},         // second of three: one place down
        {{1, 0, 2}, "down", {1, 0, 2}},         // last: stays
        {{1, 0, 0, 0}, "right", {1, 0, 1, 0}},  // first column to the second's first place
        {{1, 0, 2, 0}, "right", {1, 0, 2, 0}},  // last column: stays
        {{1, 0, 1, 0}, "left", {1, 0, 0, 0}},
        {{1}, "left", {1}},                     // top level: only up and down
    };
    for (const Case &c : cases)
        EXPECT_EQ(layerNudgeTarget(f.controller.layers(), c.path, QString::fromLatin1(c.direction)), c.target)
            << c.direction;
    // Down takes the last path first and up takes the first path first. Rows that share a parent
    // then move without shifting the places of those still waiting.
    EXPECT_EQ(layerNudgeOrder({{2}, {1, 0, 1}, {1, 0, 0}}, QStringLiteral("down")),
              (QList<LayerPath>{{2}, {1, 0, 1}, {1, 0, 0}}));
    EXPECT_EQ(layerNudgeOrder({{2}, {1, 0, 1}}, QStringLiteral("up")), (QList<LayerPath>{{1, 0, 1}, {2}}));
}

TEST(LayerNudge, TheTreeFollowsAndAlwaysAsksForTheGlobalFlag)
{
    NudgeFixture f;
    // Taken after the first fill, so that the comparison at the end sees a replacement caused by
    // the nudges alone.
    const int resets = f.controller.model().resetCount();
    f.controller.setSelection({{1, 0, 1, 0}});
    f.controller.nudgeLayer(QStringLiteral("up"));
    // The row is a first child and stays where it is, yet the question is still sent. The whole
    // list is compared, so selecting a row must not have sent a script either.
    EXPECT_EQ(f.scripts, QStringList{QStringLiteral("isZundGlobal();")});
    EXPECT_EQ(f.idAt({1, 0, 1, 0}), QStringLiteral("h1"));

    f.controller.setSelection({{1, 0, 1}});
    // The column leaves place 1 for gap 3, which is place 2 once it has been taken out. The
    // selection has to move along to the new path.
    f.controller.nudgeLayer(QStringLiteral("down"));
    EXPECT_EQ(f.idAt({1, 0, 2}), QStringLiteral("col1"));
    EXPECT_EQ(f.controller.selection(), QList<LayerPath>{LayerPath({1, 0, 2})});

    // The columns now stand as col0, col2, col1. The column to the right of col0 is therefore
    // col2, and p0 becomes its first child at {1, 0, 1, 0}.
    f.controller.setSelection({{1, 0, 0, 0}});
    f.controller.nudgeLayer(QStringLiteral("right"));
    EXPECT_EQ(f.idAt({1, 0, 1, 0}), QStringLiteral("p0"));
    EXPECT_TRUE(layerAtPath(f.controller.layers(), {1, 0, 0})->children().isEmpty());
    // The rows moved in place: the tree was never replaced.
    EXPECT_EQ(f.controller.model().resetCount(), resets);
}

TEST(LayerNudge, SectionsDoNotCrossIntoAGlobalArea)
{
    NudgeFixture f;
    // The flag is set on the layer itself, without a new fill, so the rows keep their places and
    // the paths below stay valid.
    layerAtPath(f.controller.layers(), {1})->setIsGlobal(QStringLiteral("1")); // c is a global section
    // The section d stands just below the global c. Moving up would bring it into the global area,
    // so it stays at 2.
    f.controller.setSelection({{2}});
    f.controller.nudgeLayer(QStringLiteral("up"));
    EXPECT_EQ(f.idAt({2}), QStringLiteral("d"));
    // The group meets the same border from above. Its row carries the group id g1 as its element
    // id, which is what is found at 0 afterwards.
    f.controller.setSelection({{0}});
    f.controller.nudgeLayer(QStringLiteral("down"));
    EXPECT_EQ(f.idAt({0}), QStringLiteral("g1"));
}
