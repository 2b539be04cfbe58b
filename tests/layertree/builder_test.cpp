// The fill: pieces, containers closed by last children, section groups.
#include "canvas/layertree/layerbuilder.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Flags are written as the strings "1" and "0", not as JSON booleans. The tag is the type in lower
// case, so "Row" gives "row", while "Zund" keeps its capital. The children key is written even for
// an empty array, because an object without it is not taken as a layer.
QJsonObject layer(const QString &type, const QString &id, bool container, bool last, QJsonArray children = {})
{
    return QJsonObject{{"type", type},
                       {"tag", type == u"Zund" ? QStringLiteral("Zund") : type.toLower()},
                       {"zundID", QStringLiteral("s")},
                       {"elementID", id},
                       {"isContainer", container ? "1" : "0"},
                       {"isLastChild", last ? "1" : "0"},
                       {"children", children}};
}

// A section is a container that carries its own id as zundID; insert replaces the "s" that layer()
// put there. Grouped sections share the one groupID "g", so where a group ends has to come from
// the last flag, not from a change of id.
QJsonObject section(const QString &id, QJsonArray children = {}, bool grouped = false, bool last = false)
{
    QJsonObject s = layer(QStringLiteral("Zund"), id, true, last, children);
    s.insert("zundID", id);
    s.insert("inZundGroup", grouped ? "1" : "0");
    s.insert("groupID", grouped ? "g" : "");
    return s;
}

QString text(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// "id(child child ...)" of a list of layers, for compact comparisons.
QString shape(const layerTreeLayerList &list)
{
    // Recurses depth first through the children. Brackets appear only around a non-empty list, so
    // a container that stayed empty reads the same as a leaf.
    QStringList parts;
    for (const auto &l : list) {
        const auto kids = l->children();
        parts << (l->name() == u"zund-group" ? QStringLiteral("G") : l->elementID())
                     + (kids.isEmpty() ? QString() : QStringLiteral("(") + shape(kids) + QStringLiteral(")"));
    }
    return parts.join(u' ');
}

} // namespace

TEST(LayerBuilder, PiecesAreSplitAndBadOnesSkipped)
{
    const QString a = text(section("a")), b = text(section("b"));
    EXPECT_EQ(shape(LayerTreeBuilder::fill(a)), QStringLiteral("a"));
    EXPECT_EQ(shape(LayerTreeBuilder::fill(a + "/**/")), QStringLiteral("a"));
    // The broken piece stands between two good ones, which shows that it is dropped alone and the
    // pieces after it are still read.
    EXPECT_EQ(shape(LayerTreeBuilder::fill(a + "/**/{not json/**/" + b)), QStringLiteral("a b"));
    EXPECT_TRUE(LayerTreeBuilder::fill(QString()).isEmpty());
    // An object without "children" is no layer.
    QJsonObject noKids = section("c");
    noKids.remove("children");
    EXPECT_EQ(shape(LayerTreeBuilder::fill(text(noKids) + "/**/" + a)), QStringLiteral("a"));
}

TEST(LayerBuilder, FieldsTitleAndIconComeFromTheDescription)
{
    QJsonObject s = section("a", {layer("Row", "r", false, true)});
    s.insert("isGlobal", "1");
    // An empty colour is not kept as it is but read back as "None".
    s.insert("layerColor", "");
    const auto top = LayerTreeBuilder::fill(text(s));
    // An ASSERT rather than an EXPECT, since the checks after it index top[0] and must not run on
    // an empty list.
    ASSERT_EQ(top.size(), 1);
    EXPECT_EQ(top[0]->icon().toString(), QStringLiteral("zund-layer-global"));
    EXPECT_EQ(top[0]->layerColor(), QStringLiteral("None"));
    EXPECT_EQ(top[0]->layerTitle(), QStringLiteral("Zund"));
    QJsonObject named = layer("Row", "r", false, true);
    named.insert("customLayerName", "Hero row");
    const auto renamed = LayerTreeBuilder::fill(text(section("a", {named})));
    EXPECT_EQ(renamed[0]->children()[0]->layerTitle(), QStringLiteral("Hero row"));
}

// Rows and columns closed by their last children.
TEST(LayerBuilder, LastChildrenCloseTheirContainers)
{
    struct Case
    {
        const char *name;
        QJsonObject body;
        const char *expected;
    };
    // In the first case p1 is last and closes c1, which is not last itself, so c2 still lands in
    // the row. Then p2 closes c2, and as c2 is last too, the row closes with it; "after" therefore
    // becomes a child of s. The second case stops after one step, because c1 is not last. In the
    // third the closing runs from p1 through the row up to the section.
    const Case cases[] = {
        {"leaf in a last column closes column and row",
         section("s", {layer("Row", "row", true, false,
                             {layer("Column", "c1", true, false, {layer("p", "p1", false, true)}),
                              layer("Column", "c2", true, true, {layer("p", "p2", false, true)})}),
                       layer("p", "after", false, true)}),
         "s(row(c1(p1) c2(p2)) after)"},
        {"leaf closes its column only",
         section("s", {layer("Column", "c1", true, false, {layer("p", "p1", false, true)}),
                       layer("p", "p2", false, false)}),
         "s(c1(p1) p2)"},
        {"everything last empties the stack",
         section("s", {layer("Row", "row", true, true, {layer("p", "p1", false, true)})}, false, true),
         "s(row(p1))"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(shape(LayerTreeBuilder::fill(text(c.body))), QString::fromLatin1(c.expected)) << c.name;

    // With every container closed there is no parent: a stray leaf is not shown.
    LayerFillState state;
    // Driving the builder directly, instead of through fill, keeps the state in the test's hands,
    // so the container stack and the current parent can be checked between two calls.
    LayerTreeBuilder builder(state);
    builder.enumerateZundLayers(section("s", {layer("Row", "row", true, true, {layer("p", "p1", false, true)})},
                                        false, true));
    EXPECT_TRUE(state.layerContainerArray.isEmpty());
    EXPECT_EQ(state.currentParent, nullptr);
    // The stray leaf does not become a top row either: the list still holds just the one section.
    builder.enumerateZundLayers(layer("p", "stray", false, false));
    EXPECT_EQ(shape(state.zundLayerArray), QStringLiteral("s(row(p1))"));
}

TEST(LayerBuilder, GroupedSectionsBecomeGroupRows)
{
    struct Case
    {
        const char *name;
        QList<QJsonObject> sections;
        const char *expected;
    };
    // The group row is placed when its first section arrives and stays open until a grouped
    // section marked last. That is why c, despite having the same groupID, gets a new group after
    // b, and why x follows the group although b, which comes later, still joins it.
    const Case cases[] = {
        {"two grouped, the second last", {section("a", {}, true), section("b", {}, true, true)}, "G(a b)"},
        {"a third grouped starts a new group",
         {section("a", {}, true), section("b", {}, true, true), section("c", {}, true, true)},
         "G(a b) G(c)"},
        {"an ungrouped one does not close a group",
         {section("a", {}, true), section("x"), section("b", {}, true, true)},
         "G(a b) x"},
        {"ungrouped only", {section("a"), section("b")}, "a b"},
    };
    for (const Case &c : cases) {
        QStringList pieces;
        for (const auto &s : c.sections)
            pieces << text(s);
        const auto top = LayerTreeBuilder::fill(pieces.join("/**/"));
        EXPECT_EQ(shape(top), QString::fromLatin1(c.expected)) << c.name;
    }
    const auto top = LayerTreeBuilder::fill(text(section("a", {}, true)) + "/**/" + text(section("b", {}, true, true)));
    EXPECT_EQ(top[0]->layerTitle(), QStringLiteral("Group"));
    EXPECT_EQ(top[0]->tagName(), QStringLiteral("group"));
    // The group row borrows its zundID from its first section, here "a", while its elementID is
    // the groupID "g".
    EXPECT_EQ(top[0]->zundID(), QStringLiteral("a"));
    EXPECT_EQ(top[0]->elementID(), QStringLiteral("g"));
}

TEST(LayerBuilder, DeepDescriptionsFailCleanly)
{
    // Nesting past the JSON reader's limit: the piece does not parse.
    QString deep = text(section("a"));
    QString nested = QStringLiteral("{\"type\":\"div\",\"children\":[");
    QString body = QStringLiteral("{\"type\":\"Zund\",\"tag\":\"Zund\",\"zundID\":\"z\",\"children\":[");
    // Each pass opens an object and an array, so 5000 passes nest 10000 levels. The closing loop
    // below must run equally often, or the text would fail for being unbalanced instead of for its
    // depth.
    for (int i = 0; i < 5000; ++i)
        body += nested;
    for (int i = 0; i < 5000; ++i)
        body += QStringLiteral("]}");
    body += QStringLiteral("]}");
    EXPECT_EQ(shape(LayerTreeBuilder::fill(body + "/**/" + deep)), QStringLiteral("a"));

    // A deep value that does parse is walked without recursion, to the limit.
    QJsonObject inner = layer("div", "leaf", false, true);
    // Built as a value, so the text reader and its limit play no part. Each wrapper is marked
    // last, so the innermost leaf sets off a closing chain through 900 containers.
    for (int i = 0; i < 900; ++i)
        inner = layer("div", QString::number(i), true, true, {inner});
    LayerFillState state;
    LayerTreeBuilder(state).enumerateZundLayers(section("z", {inner}));
    ASSERT_EQ(state.zundLayerArray.size(), 1);
}
