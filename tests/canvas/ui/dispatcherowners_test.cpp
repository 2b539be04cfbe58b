// Every operation a script-message row calls has an owner in the running
// window, or is listed with the subsystem that will own it; an entry that is
// already owned must leave the list.
#include "canvastestsupport.h"

#include "app/ui/mainappwindow.h"
#include "canvas/awaitedowners.h"
#include "canvas/scriptmessagedispatcher.h"

#include <QApplication>
#include <QSet>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

TEST(DispatcherOwners, EveryRowOperationHasAnOwnerOrAwaitsAnOpenSubsystem)
{
    mainAppWindow window;
    window.show();
    ASSERT_TRUE(openAndWait(window, canvasFixture("sections.html")));
    const ScriptMessageDispatcher &d = window.document().dispatcher();

    // The subsystems still to be built; everything else is in the program.
    // Of 18 the bridge and the MCP set-up are built, its assistant window not.
    const QSet<int> open = {12, 13, 14, 15, 16, 17, 18};
    QSet<QString> called;
    for (const QString &row : d.rowNames())
        for (const QString &operation : d.rowOperations(row)) {
            called.insert(operation);
            const auto awaited = awaitedOperationOwners().constFind(operation);
            if (d.hasOperation(operation))
                EXPECT_EQ(awaited, awaitedOperationOwners().cend())
                    << operation.toStdString() << " (row " << row.toStdString()
                    << ") has an owner now; take it off the awaited list";
            else if (awaited == awaitedOperationOwners().cend())
                ADD_FAILURE() << operation.toStdString() << " (row " << row.toStdString()
                              << ") has no owner and no subsystem waits to own it";
            else
                EXPECT_TRUE(open.contains(awaited->number))
                    << operation.toStdString() << " waits for subsystem " << awaited->number
                    << ", which is built";
        }
    for (auto it = awaitedOperationOwners().cbegin(); it != awaitedOperationOwners().cend(); ++it)
        EXPECT_TRUE(called.contains(it.key())) << it.key().toStdString() << " is called by no row";
}
