// The manager frame's rules: search order, a set's own order, tile sizes,
// where new and moved sets go, and the timed reorder of a held tile.
#include "controls/dragreordertimer.h"
#include "controls/managerrules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

QStringList ordered(const QStringList &names, const QList<int> &order)
{
    QStringList result;
    for (int index : order)
        result << names.at(index);
    return result;
}

} // namespace

TEST(ManagerRules, SearchPutsExactThenContainingNamesFirst)
{
    struct Case
    {
        QStringList names;
        QString text;
        QStringList expected;
    };
    const QList<Case> cases = {
        // Sorted by plain character order first: Blue, Blue Light, Dark Blue, Light blue.
        {{"Dark Blue", "Light blue", "Blue", "Blue Light"},
         "Blue",
         {"Blue", "Light blue", "Dark Blue", "Blue Light"}},
        // The "All" entry is found like any set, exact matches on top.
        {{"All", "Brand", "Small Set"}, "all", {"All", "Small Set"}},
        {{"Red", "Green"}, "blue", {}},
        // Two exact names (case apart) both go on top, in reverse sort order.
        {{"red", "Red", "Reddish"}, "RED", {"red", "Red", "Reddish"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ordered(c.names, managerSearchOrder(c.names, c.text)), c.expected) << c.text.toStdString();
    // An index that matched twice (keywords and name) is placed once.
    EXPECT_EQ(placeSearchMatches({0, 1, 0}, {"Star", "Starlight"}, "star"), (QList<int>{0, 1}));
}

TEST(ManagerRules, IdArrayOrderTileSizeAndSetPositions)
{
    const QStringList ids = {"12", "30", "7", "8"};
    EXPECT_EQ(orderByIDArray(ids, {"30", "99", "12"}), (QList<int>{1, 0, 2, 3}));
    EXPECT_EQ(orderByIDArray(ids, {"99"}), (QList<int>{0, 1, 2, 3}));
    EXPECT_EQ(orderByIDArray(ids, {"8", "8"}), (QList<int>{3, 0, 1, 2}));

    EXPECT_EQ(nudgedTileSize(80, 0, 40, 200), 70);
    EXPECT_EQ(nudgedTileSize(45, 0, 40, 200), 40);
    EXPECT_EQ(nudgedTileSize(200, 1, 40, 200), 200);
    EXPECT_EQ(nudgedTileSize(80, 7, 40, 200), 80);
    EXPECT_EQ(tileSizeFromSlider(80.5), 81);
    EXPECT_EQ(tileSizeFromSlider(80.49), 80);

    // A new set goes after the selected row, never above "All".
    EXPECT_EQ(newSetInsertIndex(-1, 3), 1);
    EXPECT_EQ(newSetInsertIndex(0, 3), 1);
    EXPECT_EQ(newSetInsertIndex(2, 3), 3);
    EXPECT_EQ(clampedSetInsertIndex(0, 3), 1);
    EXPECT_EQ(clampedSetInsertIndex(9, 3), 3);
    EXPECT_EQ(clampedSetInsertIndex(0, 0), 0);
    // A row dragged down lands one above the edge it was dropped on.
    EXPECT_EQ(movedSetRowIndex(1, 3), 2);
    EXPECT_EQ(movedSetRowIndex(3, 1), 1);
}

TEST(DragReorderTimer, EachJudgementRestartsTheHoldAndTheHintComesOnce)
{
    DragReorderTimer timer;
    timer.hintDelayMs = 5;
    timer.reorderDelayMs = 60;
    int hints = 0;
    QList<int> due;
    QObject::connect(&timer, &DragReorderTimer::hintDue, [&] { ++hints; });
    QObject::connect(&timer, &DragReorderTimer::reorderDue, [&](int target) { due << target; });
    timer.setDragStartTimer(3);
    EXPECT_TRUE(timer.armed());
    // Judgements keep coming while the tile moves: the countdown starts over.
    for (int target : {4, 5, 6}) {
        QCoreApplication::processEvents();
        timer.setDragStartTimer(target);
    }
    QElapsedTimer clock;
    clock.start();
    while (due.isEmpty() && clock.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(due, QList<int>{6});
    EXPECT_EQ(hints, 1);
    EXPECT_FALSE(timer.armed());

    // Leaving the grid or ending the drag disarms: nothing fires.
    timer.setDragStartTimer(2);
    timer.dragTimerExit();
    QElapsedTimer wait;
    wait.start();
    while (wait.elapsed() < 150)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
    EXPECT_EQ(due, QList<int>{6});
    EXPECT_EQ(hints, 1);
}
