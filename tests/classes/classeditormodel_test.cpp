/*
 * A ClassEditorModel is driven over a ClassStore whose host is a fake kept in memory. Each editor
 * test loads CSS text into the store, picks a class, edits it through rows, sides or code text,
 * and then checks the rules the host holds and the text published to its zones. Edits go to the
 * record for the active state at the breakpoint the host has set, so both must be set before an
 * edit. The property catalogue that the rows are built from is checked on its own.
 */
#include "fakeclasshost.h"
#include "support/qtprinters.h"

#include "classes/classeditormodel.h"
#include "classes/csscatalogue.h"

#include <gtest/gtest.h>

namespace zunds {
namespace {

using test::FakeClassHost;

QString rulesOf(const FakeClassHost &host, const QString &name, const QString &bp = QStringLiteral("1"))
{
    return host.rulesOf(name, bp);
}

TEST(ClassEditorModel, CatalogueTables)
{
    // The exact counts make an entry that is added or lost by accident show up, so a deliberate
    // change to the catalogue has to change them here as well.
    EXPECT_EQ(cssSectionCatalogue().size(), 19);
    EXPECT_EQ(cssPropertyCatalogue().size(), 147);
    EXPECT_EQ(cssPropertyTitle(QStringLiteral("min-width")), QStringLiteral("Min Width"));
    EXPECT_EQ(cssPropertyTitle(QStringLiteral("color")), QStringLiteral("Text Colour"));
    EXPECT_EQ(cssItemKind(QStringLiteral("border-radius")), CSSItemKind::Corner);
    EXPECT_EQ(cssItemKind(QStringLiteral("cursor")), CSSItemKind::Dropdown);
    EXPECT_EQ(cssItemKind(QStringLiteral("fill-rule")), CSSItemKind::Segmented);
    // QList::value gives a default entry when the index is out of range, so a list that is too
    // short fails the comparison instead of stopping the run. The position itself is part of what
    // is checked.
    EXPECT_EQ(cssDropdownOptions(QStringLiteral("font-weight")).value(7).title, QStringLiteral("Bold"));
    EXPECT_EQ(cssDropdownOptions(QStringLiteral("resize")).last().value, QStringLiteral("revert"));
    EXPECT_EQ(cssFieldUnits(QStringLiteral("width")), QStringLiteral("px % vw vh dvw dvh svw svh lvw lvh em rem"));
    // A property with no section of its own still needs a place in the editor and falls back to
    // "misc".
    EXPECT_EQ(cssFallbackSection(QStringLiteral("zoom")), QStringLiteral("misc"));
}

TEST(ClassEditorModel, RowsFromRecordEdgesBackgroundAndExtras)
{
    FakeClassHost host;
    ClassStore store(host);
    // The four entries are the texts of breakpoints 1 to 4 in order.
    store.generateClassDataArray(
        {QStringLiteral(".x{margin-top:10px;margin-left:5px;background:linear-gradient(red, blue), url(a.png);"
                        "background-repeat:repeat;zoom:2;fill-type:evenodd;}"),
         {}, {}, {}});
    ClassEditorModel editor(store);
    editor.populateClassData(QStringLiteral("x"));
    // The single sides are gathered into one row in the order top, right, bottom, left. Just top
    // and left are set, so the two in the middle hold the "no_value" mark.
    EXPECT_EQ(editor.row(QStringLiteral("margin"))->value, QStringLiteral("10px no_value no_value 5px"));
    EXPECT_EQ(editor.row(QStringLiteral("margin"))->order, 0);
    // The sides have no rows of their own, so one value can't be edited in two places.
    EXPECT_EQ(editor.row(QStringLiteral("margin-top")), nullptr);
    EXPECT_EQ(editor.row(QStringLiteral("background-repeat"))->value, QStringLiteral("repeat"));
    EXPECT_EQ(editor.row(QStringLiteral("background"))->value, QStringLiteral("linear-gradient(red, blue), url(a.png)"));
    EXPECT_EQ(editor.row(QStringLiteral("zoom"))->section, QStringLiteral("misc"));
    // The record says "fill-type", but its row is found under "fill-rule", and the next write uses
    // that name too.
    EXPECT_EQ(editor.row(QStringLiteral("fill-rule"))->value, QStringLiteral("evenodd"));

    // Editing a background part keeps the shorthand and its layers.
    editor.editValue(QStringLiteral("background-size"), QStringLiteral("cover"));
    // Although margin is one row, it is written as the two sides that have values, so no
    // "no_value" reaches the CSS. The new property goes to the end and the others keep their
    // order.
    EXPECT_EQ(rulesOf(host, QStringLiteral(".x")),
              QStringLiteral("margin-top:10px;margin-left:5px;background:linear-gradient(red, blue), url(a.png);"
                             "background-repeat:repeat;zoom:2;fill-rule:evenodd;background-size:cover;"));
}

TEST(ClassEditorModel, EditUndoRedoRevertAndStates)
{
    FakeClassHost host;
    ClassStore store(host);
    store.generateClassDataArray({QStringLiteral(".x{color:red;}"), {}, {}, {}});
    ClassEditorModel editor(store);
    editor.populateClassData(QStringLiteral("x"));

    editor.editValue(QStringLiteral("width"), QStringLiteral("200px"));
    EXPECT_EQ(rulesOf(host, QStringLiteral(".x")), QStringLiteral("color:red;width:200px;"));
    // Order counts from 0 and "color" holds the first place, so a property that is added next gets
    // 1.
    EXPECT_EQ(editor.row(QStringLiteral("width"))->order, 1);
    EXPECT_TRUE(host.zone(QStringLiteral("#custom-classes")).contains(QStringLiteral(".x{color:red;width:200px;}")));
    // Sides are given as top, right, bottom, left. An empty one writes no declaration, so this
    // yields padding-top alone.
    editor.editSides(QStringLiteral("padding"), {QStringLiteral("4px"), QString(), QString(), QString()});
    EXPECT_EQ(rulesOf(host, QStringLiteral(".x")), QStringLiteral("color:red;width:200px;padding-top:4px;"));
    ASSERT_TRUE(editor.undo());
    ASSERT_TRUE(editor.undo());
    EXPECT_EQ(rulesOf(host, QStringLiteral(".x")), QStringLiteral("color:red;"));
    ASSERT_TRUE(editor.redo());
    EXPECT_EQ(rulesOf(host, QStringLiteral(".x")), QStringLiteral("color:red;width:200px;"));
    // One edit, the padding, is still waiting to be redone. The first call takes it and the second
    // finds nothing, which makes the whole expression false.
    EXPECT_FALSE(editor.redo() && editor.redo());

    // Reverting goes back to the rules from when the class was opened and empties the history, so
    // the steps before it can't be undone afterwards.
    editor.revertChanges();
    EXPECT_EQ(rulesOf(host, QStringLiteral(".x")), QStringLiteral("color:red;"));
    EXPECT_FALSE(editor.canUndo());

    // Hover edits at the tablet breakpoint land in their own record and preview.
    host.breakpoint = 2;
    editor.processSetActiveState(QStringLiteral("hover"));
    editor.editValue(QStringLiteral("color"), QStringLiteral("blue"));
    EXPECT_EQ(rulesOf(host, QStringLiteral(".x:hover"), QStringLiteral("2")), QStringLiteral("color:blue;"));
    EXPECT_EQ(host.zone(QStringLiteral("#custom-classes-tablet")),
              QStringLiteral("@media (max-width: 991px){.x:hover{color:blue;}}"));
    // The preview puts the hover rules under the plain ".x" selector, so they show on the page
    // without the pointer being over the element.
    EXPECT_EQ(host.zone(QStringLiteral("#zundsapp-state-preview-class")), QStringLiteral(".x{color:blue;}"));
    editor.processSetActiveState(QStringLiteral("placeholder"));
    editor.editValue(QStringLiteral("color"), QStringLiteral("gray"));
    EXPECT_EQ(rulesOf(host, QStringLiteral(".x::placeholder"), QStringLiteral("2")), QStringLiteral("color:gray;"));
    // The placeholder has no such preview, and the hover rules left from the state before must be
    // cleared, or they would go on showing.
    EXPECT_EQ(host.zone(QStringLiteral("#zundsapp-state-preview-class")), QString());
}

TEST(ClassEditorModel, CodeModeParsesIntoRowsAndKeepsRowsOnUnreadableText)
{
    FakeClassHost host;
    ClassStore store(host);
    store.generateClassDataArray({QStringLiteral(".x{color:red;width:2px;}"), {}, {}, {}});
    ClassEditorModel editor(store);
    editor.populateClassData(QStringLiteral("x"));
    EXPECT_EQ(editor.codeText(), QStringLiteral("color:red;\nwidth:2px;"));
    // The text replaces the whole rule set rather than adding to it, so "color" goes. With all
    // four sides given, they are joined into the margin shorthand, unlike a partly filled set.
    ASSERT_TRUE(editor.applyCodeText(
        QStringLiteral("width:3px;\nmargin-top:1px;margin-right:2px;margin-bottom:3px;margin-left:4px;")));
    // The row itself is still there with an empty value; reading through the pointer relies on
    // that.
    EXPECT_EQ(editor.row(QStringLiteral("color"))->value, QString());
    EXPECT_EQ(editor.row(QStringLiteral("margin"))->value, QStringLiteral("1px 2px 3px 4px"));
    EXPECT_EQ(rulesOf(host, QStringLiteral(".x")), QStringLiteral("width:3px;margin:1px 2px 3px 4px;"));
    // Text that can't be read is refused as a whole, and the rules from the last good text stay in
    // place.
    EXPECT_FALSE(editor.applyCodeText(QStringLiteral("this is not css")));
    EXPECT_EQ(rulesOf(host, QStringLiteral(".x")), QStringLiteral("width:3px;margin:1px 2px 3px 4px;"));
    ASSERT_TRUE(editor.applyCodeText(QString()));
    EXPECT_EQ(rulesOf(host, QStringLiteral(".x")), QString());

    // The lock is set by the bare class name, without the dot, and makes the editor refuse the
    // change.
    store.setLocked(QStringLiteral("x"), true);
    EXPECT_FALSE(editor.applyCodeText(QStringLiteral("color:red;")));
}

TEST(ClassEditorModel, ElementClassChoiceRenameAndDelete)
{
    FakeClassHost host;
    ClassStore store(host);
    store.generateClassDataArray({QStringLiteral(".a{x:y;}.b{x:z;}.b:hover{q:r;}"), {}, {}, {}});
    ClassEditorModel editor(store);
    // The second argument names the class to prefer, and it wins if the element has it. Here "b"
    // is chosen although "a" comes first.
    editor.populateWithElementsFirstClass({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("b"));
    EXPECT_EQ(editor.activeClassName(), QStringLiteral("b"));
    // The element has no "zz", so the choice falls to the third argument. With neither given, as
    // in the next call, the first class is used.
    editor.populateWithElementsFirstClass({QStringLiteral("a"), QStringLiteral("b")}, QStringLiteral("zz"),
                                          QStringLiteral("b"));
    EXPECT_EQ(editor.activeClassName(), QStringLiteral("b"));
    editor.populateWithElementsFirstClass({QStringLiteral("a"), QStringLiteral("b")});
    EXPECT_EQ(editor.activeClassName(), QStringLiteral("a"));

    // The name is cleaned before use: "Main!" loses its mark and its capital and becomes "main",
    // which is then the active class.
    const ClassRenameReply reply = editor.processRenameClass(QStringLiteral("Main!"));
    EXPECT_TRUE(reply.success);
    EXPECT_EQ(editor.activeClassName(), QStringLiteral("main"));
    EXPECT_EQ(editor.processRenameClass(QStringLiteral("b")).message,
              QStringLiteral("A class with this name is already being used in this project."));
    // Deleting asks for confirmation, and this is the reply the fake host gives.
    host.answer = true;
    EXPECT_TRUE(editor.deleteClass());
    EXPECT_FALSE(editor.hasClass());
    EXPECT_EQ(rulesOf(host, QStringLiteral(".main")), QStringLiteral("<none>"));
}

} // namespace
} // namespace zunds
