// Which rows may be dragged, where they may go, and the plan of a drop.
#include "layertreetestsupport.h"

#include "canvas/layertree/layerbuilder.h"
#include "canvas/layertree/layerdragrules.h"

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Builds a detached row with `children` plain "p" rows below it. The tag falls back to the name,
// so "h2" also gets the tag "h2", while the component area case passes "zundscontainer" as a tag
// of its own. The recursive call leaves `children` at 0 and so ends after one level.
layerTreeLayerPtr kind(const QString &name, int children = 0, const QString &tag = {}, bool locked = false)
{
    layerTreeLayer::Values v;
    v.name = name;
    v.tagName = tag.isEmpty() ? name : tag;
    v.isLocked = locked ? QStringLiteral("1") : QStringLiteral("0");
    auto layer = layerTreeLayer::initWithName(v);
    for (int i = 0; i < children; ++i)
        layer->addChild(kind(QStringLiteral("p")));
    return layer;
}

} // namespace

TEST(LayerDragRules, DropsFollowTheNestingTable)
{
    struct Case
    {
        const char *name;
        layerTreeLayerPtr dragged, target;
        // The place among the target's children, or -1 for a drop onto the target row itself. The
        // difference matters: a column with one child takes a heading at 0 but refuses it at -1.
        int index;
        bool allowed;
        // Decides the link cases: the same link over the same target is refused with "p" here and
        // allowed with "Column".
        QString selectedParent = {};
    };
    const layerTreeLayerPtr column = kind("Column");
    // Several cases come in pairs that differ in one thing, so a failure points at one rule. A
    // group of three sections takes a fourth, for example, while a group of four refuses a fifth.
    const Case cases[] = {
        {"section at the top level", kind("Zund", 1), nullptr, 2, true},
        {"section into a group of three", kind("Zund", 1), kind("zund-group", 3), 1, true},
        {"section into a full group", kind("Zund", 1), kind("zund-group", 4), 1, false},
        {"section onto a row", kind("Zund", 1), kind("Column"), -1, false},
        {"group only at the top level", kind("zund-group", 2), kind("zund-group", 1), 0, false},
        {"row into a card body", kind("Row", 1), kind("Card Body", 1), 0, true},
        {"container takes rows only", kind("p"), kind("Container", 1), 0, false},
        {"row into a container", kind("Row", 1), kind("Container", 1), 0, true},
        {"column into a row", kind("Column", 1), kind("Row", 1), 0, true},
        {"column into a component area", kind("Column", 1), kind("Area", 1, "zundscontainer"), 0, true},
        {"column into a column", kind("Column", 1), kind("Column", 1), 0, false},
        {"heading into a column", kind("h2"), kind("Column", 1), 0, true},
        {"heading into a row", kind("h2"), kind("Row", 1), 0, false},
        {"onto an empty column", kind("h2"), kind("Column"), -1, true},
        {"onto a column with children", kind("h2"), kind("Column", 1), -1, false},
        {"column onto an empty column", kind("Column"), kind("Column"), -1, false},
        {"link inside a paragraph", kind("Link"), kind("Column", 1), 0, false, "p"},
        {"link directly in a column", kind("Link"), kind("Column", 1), 0, true, "Column"},
        {"list item into a list", kind("List Item"), kind("List", 1), 0, true},
        {"list item into a column", kind("List Item"), kind("Column", 1), 0, false},
        {"card part into a card", kind("Card Body", 1), kind("Card", 1), 0, true},
        {"card part into a column", kind("Card Body", 1), kind("Column", 1), 0, false},
        {"locked row", kind("Row", 1, {}, true), kind("Column", 1), 0, false},
        {"a container never moves", kind("Container", 1), kind("Column", 1), 0, false},
        {"carousel parts never move", kind("Inner Container", 1), kind("Column", 1), 0, false},
        {"an image in a carousel item", kind("Image"), kind("Column", 1), 0, false, "Carousel Item"},
        {"anything at the top level but sections", kind("h2"), nullptr, 0, false},
    };
    for (const Case &c : cases) {
        LayerDropProposal proposal;
        proposal.dragged = c.dragged;
        proposal.target = c.target;
        // Path {5} lies outside {1, 0}, the dragged row's path set below, so a refusal in this
        // loop cannot come from the own-subtree rule checked after it. A null target stands for
        // the top level and gets the empty path.
        proposal.targetPath = c.target ? LayerPath{5} : LayerPath();
        proposal.childIndex = c.index;
        proposal.selectedPath = {1, 0};
        proposal.selectedParentKind = c.selectedParent;
        EXPECT_EQ(validateLayerDrop(proposal), c.allowed) << c.name;
    }
    // Into its own subtree.
    LayerDropProposal inside{kind("Row", 1), kind("Column", 1), {1, 0, 0}, 0, {1, 0}, {}};
    // The target path {1, 0, 0} begins with the dragged row's path {1, 0}. The two rows are
    // separate objects here, so the overlap shows in the paths alone.
    EXPECT_FALSE(validateLayerDrop(inside));
}

TEST(LayerDragRules, DragStartAndCodePageTags)
{
    const auto top = LayerTreeBuilder::fill(sampleFill());
    EXPECT_TRUE(layerDragIsValid(top, {{1, 0, 0}, {1, 0, 1}}, false));   // two columns
    EXPECT_FALSE(layerDragIsValid(top, {{1, 0, 0}, {1, 0, 1, 0}}, false)); // a column with a heading
    EXPECT_FALSE(layerDragIsValid(top, {{1, 0}, {1, 0, 1}}, false));     // a row with its own column
    // Changes the row inside `top` itself, so the check that follows meets a locked row at {2, 0}.
    layerAtPath(top, {2, 0})->setIsLocked(QStringLiteral("1"));
    EXPECT_FALSE(layerDragIsValid(top, {{2, 0}}, true));

    // An empty target tag and an uppercase "BODY" both have to accept a div.
    const std::tuple<const char *, const char *, bool> tags[] = {
        {"li", "ul", true}, {"div", "ul", false}, {"p", "img", false}, {"span", "p", true},
        {"div", "p", false}, {"div", "", true}, {"div", "BODY", true}, {"div", "section", true},
    };
    for (const auto &[dragged, target, allowed] : tags)
        EXPECT_EQ(canDropCodeLayerTag(QString::fromLatin1(dragged), QString::fromLatin1(target)), allowed)
            << dragged << " into " << target;
}

TEST(LayerDragRules, DropPlans)
{
    // The plans below share this one tree. Planning leaves the rows where they are, so "d" is
    // still found at {2} after an earlier plan has sent "c" past it.
    const auto top = LayerTreeBuilder::fill(sampleFill());
    // A column one place down in its row: dropped at p + 2.
    LayerDropPlan plan = planLayerDrop(top, {{1, 0, 0}}, {1, 0}, 2);
    // Gap 2 lies between col1 and col2, counted while col0 still stands at 0. Gap 1 borders col0
    // itself, which is why the next drop comes back empty.
    EXPECT_EQ(plan.script, QStringLiteral("moveElementsToNewPosition(\"col0\",\"row\",2);"));
    EXPECT_EQ(plan.destination, (LayerPath{1, 0, 2}));
    // At p + 1 it is already in place.
    EXPECT_TRUE(planLayerDrop(top, {{1, 0, 0}}, {1, 0}, 1).empty);
    // Sections: after the last, before the first.
    plan = planLayerDrop(top, {{1}}, {}, 3);
    // The top level has three rows, so no row follows index 3 to serve as the reference. The last
    // row "d" is named instead, with 1 for after it; the drop at 0 below uses 0 for before.
    EXPECT_EQ(plan.script, QStringLiteral("moveZundsToNewPosition(\"c\",\"d\",1);"));
    plan = planLayerDrop(top, {{2}}, {}, 0);
    // Before the group row: the group element itself is the reference.
    EXPECT_EQ(plan.script, QStringLiteral("moveZundsToNewPosition(\"d\",\"g1\",0);"));
    // Into the group at its end: the group's last section, after it.
    plan = planLayerDrop(top, {{2}}, {0}, 2);
    EXPECT_EQ(plan.script, QStringLiteral("moveZundsToNewPosition(\"d\",\"b\",1);"));
    // The group holds two sections, at 0 and 1, so the new last place is 2.
    EXPECT_EQ(plan.destination, (LayerPath{0, 2}));
    // Out of a group of two: refused.
    EXPECT_TRUE(planLayerDrop(top, {{0, 0}}, {}, 3).refused);
    // Identifiers reach the script as literals.
    layerAtPath(top, {2, 0})->setElementID(QStringLiteral("x');alert(1);//"));
    plan = planLayerDrop(top, {{2, 0}}, {1, 0, 0}, 0);
    // Inside a double-quoted literal the single quote and the bracket are plain characters and do
    // not end the argument. Only the start is compared, as the identifier is what matters here.
    EXPECT_TRUE(plan.script.startsWith(QStringLiteral("moveElementsToNewPosition(\"x');alert(1);//\",")));
}

TEST(LayerDragRules, MovingNodesShiftsForTheSameParent)
{
    // Joins the element ids with spaces, so one string comparison checks both the members and
    // their order.
    auto ids = [](const layerTreeLayerList &list) {
        QStringList out;
        for (const auto &l : list)
            out << l->elementID();
        return out.join(u' ');
    };
    {
        const auto top = LayerTreeBuilder::fill(sampleFill());
        const auto moved = moveLayerNodes(top, {{1, 0, 0}}, {1, 0, 2});
        ASSERT_TRUE(moved);
        // The destination index counts the row at its old place. Taking col0 out of 0 moves the
        // later siblings up by one, so place 2 becomes 1, between col1 and col2.
        EXPECT_EQ(ids(layerAtPath(*moved, {1, 0})->children()), QStringLiteral("col1 col0 col2"));
    }
    {
        // A column into another column's first place is refused by the rules,
        // but the tree move itself follows any destination that exists.
        const auto top = LayerTreeBuilder::fill(sampleFill());
        const auto moved = moveLayerNodes(top, {{2, 0}}, {1, 0, 1, 0});
        ASSERT_TRUE(moved);
        // The row comes from another parent, so index 0 needs no shift and "pd" lands before h1.
        EXPECT_EQ(ids(layerAtPath(*moved, {1, 0, 1})->children()), QStringLiteral("pd h1 p1"));
        EXPECT_TRUE(layerAtPath(*moved, {2})->children().isEmpty());
    }
    const auto top = LayerTreeBuilder::fill(sampleFill());
    // The destination starts with the moved row's own path {1, 0}, so that place would vanish with
    // the row.
    EXPECT_FALSE(moveLayerNodes(top, {{1, 0}}, {1, 0, 1, 0})); // into itself
    EXPECT_FALSE(moveLayerNodes(top, {{9}}, {0}));
}
