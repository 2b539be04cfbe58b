// The component builder's control editor without widgets: the add menu's
// templates, edits that keep only their type's keys, typed-value checks,
// list operations, the selection marker and the function skeleton.
#include "components/builder/feskcontrols.h"
#include "inspector/fesk/feskbuilder.h"

#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::feskbuilder;

namespace {

// Key names in ascending order, so a whole key set can be compared with one literal list: a
// surplus key fails the test just as a missing one does.
QStringList sortedKeys(const QVariantMap &m)
{
    QStringList keys = m.keys();
    keys.sort();
    return keys;
}

// Each row as "type:title", for example "checkbox:Checkbox", so one comparison covers both what
// the rows are and the order they stand in.
QStringList types(const QVariantList &list)
{
    QStringList out;
    for (const QVariant &v : list)
        out << v.toMap().value("type").toString() + ":" + v.toMap().value("title").toString();
    return out;
}

} // namespace

TEST(FeskControls, TemplatesCoverTheTwentyTwoTagsAndNothingElse)
{
    EXPECT_EQ(controlKinds().size(), 22);
    for (const ControlKind &kind : controlKinds())
        EXPECT_EQ(controlTemplate(kind.tag).value("type").toString(), kind.type) << kind.tag;
    // A tag without a template gives an empty map, not some default control. Tag 99 in the list
    // test further down meets the same case through addControl.
    EXPECT_TRUE(controlTemplate(0).isEmpty());
    EXPECT_TRUE(controlTemplate(23).isEmpty());
    // Empty keys are present, others absent.
    EXPECT_EQ(sortedKeys(controlTemplate(1)), (QStringList{"attr", "title", "type"}));
    EXPECT_EQ(sortedKeys(controlTemplate(16)),
              (QStringList{"attr", "function", "includeTitle", "title", "tooltip", "type", "value"}));
    EXPECT_EQ(controlTemplate(11).value("value").toString(), QStringLiteral("0.0,50.0,25.0"));
    EXPECT_EQ(controlTemplate(14).value("title").toString(), QStringLiteral("Alignment"));
    EXPECT_EQ(controlTemplate(20).value("title").toString(), QStringLiteral("Edge"));
    // The items are one comma-joined string, not a list, so the marker *seperator* is compared
    // literally, spelling included.
    EXPECT_EQ(controlTemplate(6).value("items").toString(), QStringLiteral("Item one,Item two,*seperator*,Item three"));
}

TEST(FeskControls, AnEditKeepsItsTypeTheKeysOfTheTypeAndEscapesTheValue)
{
    // All six fields are filled, so any field that a type has no key for would show up as a
    // surplus key after the edit.
    ControlFields f;
    f.title = "T";
    f.function = "go";
    f.attr = "data-x";
    f.value = "say \"hi\" <b>";
    f.tooltip = "tip";
    f.includeTitle = true;

    const QVariantMap title = editedControl(controlTemplate(1), f);
    // Function, value, tooltip and includeTitle are dropped here, because the template of tag 1
    // has keys for title and attr only.
    EXPECT_EQ(sortedKeys(title), (QStringList{"attr", "title", "type"}));

    const QVariantMap field = editedControl(controlTemplate(3), f);
    EXPECT_EQ(field.value("type").toString(), QStringLiteral("textfield"));
    // Quotes and angle brackets become tokens while letters and spaces stay. controlFieldsOf has
    // to turn the tokens back, or the next edit would start from them instead of the typed text.
    EXPECT_EQ(field.value("value").toString(),
              QStringLiteral("say !---*attr-quote*---!hi!---*attr-quote*---! !---*attr-chev-left*---!b"
                             "!---*attr-chev-right*---!"));
    EXPECT_EQ(controlFieldsOf(field).value, f.value) << "the field shows the quotes again";
    EXPECT_EQ(field.value("width").toString(), QStringLiteral("1"));
    // Nothing in f sets a width, so it must come from the record being edited: 1 from the plain
    // template, 0 once the record says so. Rebuilding from the template would reset it.
    QVariantMap narrow = controlTemplate(3);
    narrow.insert("width", "0");
    EXPECT_EQ(editedControl(narrow, f).value("width").toString(), QStringLiteral("0")) << "width carried over";

    const QVariantMap dropdown = editedControl(controlTemplate(6), f);
    // For a dropdown the typed text is kept as its items, and controlFieldsOf maps it back to the
    // same value field, so a value key must not appear beside it.
    EXPECT_FALSE(dropdown.contains("value"));
    EXPECT_EQ(controlFieldsOf(dropdown).value, f.value) << "items shown in the value field";
    EXPECT_TRUE(editedControl(controlTemplate(11), f).contains("showDecimalPlace"));
    EXPECT_TRUE(editedControl(controlTemplate(12), f).contains("useGlobalSwatches"));
    EXPECT_EQ(sortedKeys(editedControl(controlTemplate(5), f)),
              (QStringList{"attr", "function", "includeTitle", "multiRes", "title", "tooltip", "type", "value"}));
}

TEST(FeskControls, TypedValuesOutsideTheTypesRangeBecomeZero)
{
    // The upper limit depends on the type: "3" is kept for alignmentText but becomes "0" for
    // alignmentVert. Empty text stays empty, a textfield takes anything, and "01" is refused
    // although it reads as the number 1.
    const struct
    {
        const char *type, *typed, *kept;
    } cases[] = {
        {"checkbox", "1", "1"},      {"checkbox", "2", "0"},        {"checkbox", "", ""},
        {"alignment", "2", "2"},     {"alignmentVert", "3", "0"},   {"alignmentText", "3", "3"},
        {"deviceSeg", "4", "0"},     {"directionSeg", "x", "0"},    {"alignmentEdge", "01", "0"},
        {"textfield", "anything", "anything"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(checkedControlValue(c.type, c.typed), QString::fromLatin1(c.kept)) << c.type << " " << c.typed;
}

TEST(FeskControls, AddRemoveDuplicateAndMoveKeepTheListInOrder)
{
    QVariantList list;
    // The result is the row where the new control landed. Adding at 0, at 0 again and then after
    // row 0 gives textfield, checkbox, textfield; the unknown tag 99 adds nothing.
    EXPECT_EQ(addControl(list, 3, -1), 0);
    EXPECT_EQ(addControl(list, 3, -1), 0) << "no selection: at the top";
    EXPECT_EQ(addControl(list, 10, 0), 1) << "after the selected row";
    EXPECT_EQ(addControl(list, 99, 0), 0);
    EXPECT_EQ(list.size(), 3);
    EXPECT_EQ(types(list), (QStringList{"textfield:Field", "checkbox:Checkbox", "textfield:Field"}));

    EXPECT_EQ(duplicateControls(list, {1}), 2);
    EXPECT_EQ(types(list).mid(1, 2), (QStringList{"checkbox:Checkbox", "checkbox:Checkbox"}));
    // The target is a position counted before the row is taken out. With four rows, 4 means the
    // end, and the moved row finally stands at index 3.
    EXPECT_EQ(moveControls(list, {0}, 4), 3);
    EXPECT_EQ(list.last().toMap().value("type").toString(), QStringLiteral("textfield"));
    // Row 7 does not exist and is skipped, so four rows become two. The result is a row that still
    // exists, or -1 once the list is empty.
    EXPECT_EQ(removeControls(list, {0, 1, 7}), 0);
    EXPECT_EQ(list.size(), 2);
    EXPECT_EQ(removeControls(list, {0, 1}), -1);
    EXPECT_TRUE(list.isEmpty());
    EXPECT_EQ(duplicateControls(list, {0}), -1);
}

TEST(FeskControls, TheMarkerEnclosesItsRecordsPiecesAndTheResolutionSwitch)
{
    QVariantList list{controlTemplate(1), controlTemplate(5), controlTemplate(42)};
    QStringList attrs;
    const FeskPanelPlan plan = planFeskPanel(list, feskPreviewValues(list, "/r", &attrs), attrs, 260);
    const QRect title = controlMarkerFrame(plan, 0);
    const QRect image = controlMarkerFrame(plan, 1);
    ASSERT_FALSE(title.isNull());
    ASSERT_FALSE(image.isNull());
    // In a panel 260 wide the marker runs from 12 to 250, which leaves 10 free on the right.
    EXPECT_EQ(title.x(), 12);
    EXPECT_EQ(title.width(), 238);
    EXPECT_GT(image.top(), title.bottom() - 10);
    // united() on a null rectangle returns the other one, so the loop needs no special first step.
    // The marker starts 5 above the topmost of these pieces.
    QRect pieces;
    for (const FeskPieceSpec &p : plan.pieces)
        if (p.entry == 1)
            pieces = pieces.united(p.frame);
    EXPECT_EQ(image.top(), pieces.top() - 5) << "the resolution switch is inside";
    EXPECT_TRUE(controlMarkerFrame(plan, 2).isNull()) << "an unknown type draws nothing";
    EXPECT_TRUE(controlMarkerFrame(plan, 9).isNull());
}

TEST(FeskControls, FunctionSkeletonHasTheTypesArguments)
{
    EXPECT_EQ(functionSkeleton("slider", "move"),
              QStringLiteral("function move(sliderValue,attrName){\n\n\t// Add your function logic here \n\n"
                             "\twindow.webkit.messageHandlers.sync.postMessage(\"changes\"); // Sync Changes\n}"));
    // The argument list follows the type: a dropdown passes index and title, and an unknown type
    // falls back to stringValue. An empty function name gives no skeleton at all.
    EXPECT_TRUE(functionSkeleton("dropdown", "f").startsWith("function f(selectedIdx,itemTitle,attrName){"));
    EXPECT_TRUE(functionSkeleton("unknown", "f").startsWith("function f(stringValue,attrName){"));
    EXPECT_TRUE(functionSkeleton("slider", "").isEmpty());
    EXPECT_FALSE(fieldHelp(117).isEmpty());
    EXPECT_TRUE(fieldHelp(100).isEmpty());
}
