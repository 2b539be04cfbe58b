// Commands on the canvas selection: Delete and Duplicate by focus, the
// scripts of select parent, export exclusion, and the selection moves.
#include "canvas/actions/objectactions.h"
#include "canvas/commands/selectioncommands.h"

#include <gtest/gtest.h>

using namespace zunds;
using O = FocusedCommandTargets::Owner;

namespace {

// Registers an owner whose focus the test sets, recording what it did.
struct Owners
{
    // The registered lambdas hold a pointer to this Owners object, so it must stay in place,
    // neither copied nor moved, while its targets are in use.
    FocusedCommandTargets targets;
    QHash<O, bool> focus;
    QStringList calls;

    void add(O owner, const char *name, bool canDelete, bool canDuplicate)
    {
        FocusedCommandTargets::Target t;
        // Reads the hash at the time of the call, so a test moves the focus by changing the hash
        // without registering again. An owner with no entry reads as false.
        t.hasFocus = [this, owner] { return focus.value(owner); };
        const QString n = QLatin1String(name);
        // An action the owner can't do is left unset. That is how the class manager takes Delete
        // but leaves Duplicate going nowhere.
        if (canDelete)
            t.deleteAction = [this, n] { calls << n + QStringLiteral(" delete"); };
        if (canDuplicate)
            t.duplicateAction = [this, n] { calls << n + QStringLiteral(" duplicate"); };
        targets.setTarget(owner, t);
    }
};

} // namespace

TEST(ObjectActions, DeleteAndDuplicateGoWhereTheFocusIs)
{
    Owners owners;
    owners.add(O::PublishSheet, "publish", true, true);
    owners.add(O::PageNavigator, "pages", true, true);
    owners.add(O::InteractionBuilder, "interactions", true, true);
    owners.add(O::ClassManager, "classes", true, false);
    owners.add(O::ExtensionManager, "extensions", true, false);

    struct Case
    {
        const char *name;
        O focused; // owner with the focus (PublishSheet..ExtensionManager), or DuplicateMoveWindow for none
        FocusFacts facts;
        CommandRoute deleteRoute;
        CommandRoute duplicateRoute;
    };
    // This owner is never registered in this test, so its value is free to mean that no owner has
    // the focus.
    const O none = O::DuplicateMoveWindow;
    // The rows fix the precedence. The publishing sheet wins even while a text field is focused,
    // and a focused text field takes Delete but not Duplicate, which goes on to the canvas in the
    // document window and nowhere in another window.
    const Case cases[] = {
        {"publishing sheet over everything", O::PublishSheet, {true, true, true, false}, CommandRoute::PublishSheet,
         CommandRoute::PublishSheet},
        {"page tree under the pointer", O::PageNavigator, {true, false, false, false}, CommandRoute::PageNavigator,
         CommandRoute::PageNavigator},
        // The tree has the focus but the pointer is elsewhere: its owner says no.
        {"canvas", none, {true, false, false, false}, CommandRoute::Canvas, CommandRoute::Canvas},
        {"text field of the window", none, {true, true, true, false}, CommandRoute::TextDeleteForward,
         CommandRoute::Canvas},
        {"code page", none, {true, false, false, true}, CommandRoute::CodePage, CommandRoute::CodePage},
        {"interaction builder", O::InteractionBuilder, {false, false, false, false}, CommandRoute::InteractionBuilder,
         CommandRoute::InteractionBuilder},
        {"class manager", O::ClassManager, {false, false, false, false}, CommandRoute::ClassManager,
         CommandRoute::Nothing},
        {"extension manager", O::ExtensionManager, {false, false, false, false}, CommandRoute::ExtensionManager,
         CommandRoute::Nothing},
        {"text in another window", none, {false, false, true, false}, CommandRoute::TextDeleteForward,
         CommandRoute::Nothing},
        {"nothing", none, {false, false, false, false}, CommandRoute::Nothing, CommandRoute::Nothing},
    };
    for (const Case &c : cases) {
        // Without this the owner of the previous row would still claim the focus.
        owners.focus.clear();
        if (c.focused != none)
            owners.focus.insert(c.focused, true);
        EXPECT_EQ(routeDelete(c.facts, owners.targets), c.deleteRoute) << c.name;
        EXPECT_EQ(routeDuplicate(c.facts, owners.targets), c.duplicateRoute) << c.name;
    }

    // What each route runs.
    QStringList scripts, codeScripts;
    int deletesForward = 0;
    // Captured by reference below, so changing a flag between two calls changes the route of the
    // next one.
    FocusFacts facts{true, false, false, false};
    ObjectActions::Host host;
    host.executeJS = [&](const QString &s) { scripts << s; };
    host.executeCodePageJS = [&](const QString &s) { codeScripts << s; };
    host.focus = [&] { return facts; };
    host.deleteForward = [&] { ++deletesForward; };
    ObjectActions actions(host, owners.targets);
    owners.focus.clear();
    actions.deleteObject();
    actions.duplicateObject();
    EXPECT_EQ(scripts, (QStringList{"DTO();", "duplicateAction();"}));
    // The same two commands now go to the code page's own script channel; the canvas list must
    // stay at its two entries.
    facts.activePageIsCodePage = true;
    actions.deleteObject();
    actions.duplicateObject();
    EXPECT_EQ(codeScripts, (QStringList{"deleteSelectedElements()", "duplicateSelectedElements();"}));
    // The code page flag is still set, so this also shows that a focused text field outranks the
    // code page for Delete.
    facts.textViewFocused = facts.textInputFocused = true;
    actions.deleteObject();
    EXPECT_EQ(deletesForward, 1);
    // Clears all the flags, so that only the class manager's focus can decide the route.
    facts = {};
    owners.focus.insert(O::ClassManager, true);
    actions.deleteObject();
    actions.duplicateObject();
    // Duplicate had nowhere to go: the owner recorded just the delete, and the script count below
    // shows that the command didn't fall back to the canvas.
    EXPECT_EQ(owners.calls, QStringList{"classes delete"});
    EXPECT_EQ(scripts.size(), 2);
}

// A window going away removes its own registration, never a newer window's.
TEST(ObjectActions, AnEarlierRegistrantLeavingKeepsTheNewerTarget)
{
    FocusedCommandTargets targets;
    using O = FocusedCommandTargets::Owner;
    int first = 0, second = 0;
    // The last member identifies the registrant. The counters' addresses serve here, being
    // distinct and alive for the whole test.
    targets.setTarget(O::PageNavigator, {[] { return true; }, [&] { ++first; }, {}, &first});
    targets.setTarget(O::PageNavigator, {[] { return true; }, [&] { ++second; }, {}, &second});
    // The second registration has already replaced the first, so this call with the old identity
    // must change nothing.
    targets.removeTarget(O::PageNavigator, &first);
    ASSERT_TRUE(targets.runDelete(O::PageNavigator));
    EXPECT_EQ(second, 1);
    targets.removeTarget(O::PageNavigator, &second);
    EXPECT_FALSE(targets.hasTarget(O::PageNavigator));
}

TEST(ObjectActions, SectionDuplicateWindowOpensOnce)
{
    FocusedCommandTargets targets;
    // The host has no callbacks at all, so this command must manage with the registered targets
    // alone.
    ObjectActions actions({}, targets);
    EXPECT_FALSE(actions.duplicateZundObject()); // nobody provides it yet
    bool open = false;
    int opened = 0;
    FocusedCommandTargets::Target window;
    // For this owner the focus question means whether the window is already open. A yes makes the
    // command return false instead of opening it again.
    window.hasFocus = [&] { return open; };
    window.duplicateAction = [&] {
        ++opened;
        open = true;
    };
    targets.setTarget(O::DuplicateMoveWindow, window);
    EXPECT_TRUE(actions.duplicateZundObject());
    EXPECT_FALSE(actions.duplicateZundObject()); // already up
    EXPECT_EQ(opened, 1);
}

TEST(ObjectActions, SelectParentScripts)
{
    struct Case
    {
        int tag;
        const char *script;
    };
    // Unknown tags such as 99 fall back to the section, like 0. Tag 2 needs two selectors, one for
    // a class attribute that starts with "col" and one for a later class that does. Tag 19 steps
    // to the parent first, because closest() can match the element it starts from.
    const Case cases[] = {
        {0, "TIO.closest('.zund').click();"},
        {99, "TIO.closest('.zund').click();"},
        {1, "TIO.closest('.row').click();"},
        {2, "TIO.closest('.row [class^=\"col\"], .row [class*=\" col\"]').click();"},
        {11, "TIO.closest('zundsalert').click();"},
        {12, "TIO.closest('h2').click();"},
        {17, "TIO.closest('h7').click();"}, // matches nothing on a page
        {19, "TIO.parent().closest('zundscontainer').click();"},
        {21, "TIO.closest('.card-body').click();"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ObjectActions::selectParentScript(c.tag), QLatin1String(c.script)) << c.tag;
}

TEST(ObjectActions, ExclusionFlagFollowsTheSenderState)
{
    QVariantMap selection{{QStringLiteral("excludeFromExport"), QStringLiteral("0")}};
    QStringList scripts;
    QStringList layers;
    ObjectActions::Host host;
    host.executeJS = [&](const QString &s) { scripts << s; };
    // Returns a pointer to the test's own map, so the command changes the selection in place and
    // the test reads the new flag there.
    host.selection = [&] { return &selection; };
    host.setSelectedLayersExcluded = [&](const QString &flag) { layers << flag; };
    ObjectActions actions(host);
    struct Case
    {
        int state;
        const char *flag;
    };
    // The state is the one the menu item had when clicked: 0 sets the flag to "1", and 1 or the
    // mixed state -1 sets it to "0". The last row finds the flag already at "0" and keeps it, so
    // the flag follows the sender and isn't simply inverted.
    for (const Case &c : {Case{0, "1"}, Case{1, "0"}, Case{-1, "0"}}) {
        EXPECT_EQ(actions.toggleExcludeFromExport(c.state), QLatin1String(c.flag)) << c.state;
        EXPECT_EQ(selection.value(QStringLiteral("excludeFromExport")).toString(), QLatin1String(c.flag));
    }
    EXPECT_EQ(layers, (QStringList{"1", "0", "0"}));
    // The page script runs for each call, even the one that left the flag as it was.
    EXPECT_EQ(scripts, QStringList(3, QStringLiteral("toggleExcludeFromExport();")));
}

TEST(SelectionCommands, ScriptsAndTheirConditions)
{
    QStringList canvas, code;
    bool codePage = false;
    bool key = true;
    // The callbacks go in by position: canvas script, code page script, whether a code page is
    // active, and whether the document window is key. The first two have the same type, so
    // swapping them would still compile.
    SelectionCommands commands({[&](const QString &s) { canvas << s; }, [&](const QString &s) { code << s; },
                                [&] { return codePage; }, [&] { return key; }});
    // The order here must match the expected list below, since the scripts are compared as one
    // sequence.
    for (const char *op : {"selectAbove", "selectBelow", "selectLeft", "selectRight", "nudgeUp", "nudgeDown",
                           "nudgeLeft", "nudgeRight", "alignNudgeLeft", "alignNudgeRight", "sizeNudgeUp",
                           "sizeNudgeDown"})
        EXPECT_TRUE(commands.run(QLatin1String(op))) << op;
    EXPECT_EQ(canvas, (QStringList{"ABA();", "ABB();", "ABL();", "ABR();", "nudgeElementUp();", "nudgeElementDown();",
                                   "MOTL();", "MOTR();", "alignElementHorizontally(0);",
                                   "alignElementHorizontally(1);", "SOU();", "SOD();"}));
    EXPECT_TRUE(commands.setObjOpacity(QStringLiteral("50%")));
    EXPECT_EQ(canvas.last(), QStringLiteral("setObjOpacity(\"50%\");"));
    // The value is sent as a double-quoted script string, so the single quote and bracket in it
    // stay part of the text.
    commands.setObjOpacity(QStringLiteral("1');alert('x"));
    EXPECT_EQ(canvas.last(), QStringLiteral("setObjOpacity(\"1');alert('x\");"));

    // A code page takes moving up and down; left and right still go to the canvas.
    canvas.clear();
    codePage = true;
    commands.run(QStringLiteral("nudgeUp"));
    commands.run(QStringLiteral("nudgeDown"));
    commands.run(QStringLiteral("nudgeLeft"));
    EXPECT_EQ(code, (QStringList{"nudgeSelectedElements('up');", "nudgeSelectedElements('down');"}));
    EXPECT_EQ(canvas, QStringList{"MOTL();"});

    // Size and opacity wait for the document window; the others do not.
    canvas.clear();
    key = false;
    // The result tells whether the command ran. False must also mean that no script was sent,
    // which the canvas list below confirms.
    EXPECT_FALSE(commands.run(QStringLiteral("sizeNudgeUp")));
    EXPECT_FALSE(commands.setObjOpacity(QStringLiteral("50%")));
    // The code page flag is still set from the block above, so this shows as well that selecting
    // upwards goes to the canvas on a code page.
    EXPECT_TRUE(commands.run(QStringLiteral("selectAbove")));
    EXPECT_EQ(canvas, QStringList{"ABA();"});
    EXPECT_FALSE(commands.run(QStringLiteral("unknown")));
}
