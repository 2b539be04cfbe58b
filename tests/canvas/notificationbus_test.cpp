/*
 * Checks that values posted under a name reach that name's observers, and when observers stop
 * receiving. One test removes observers from a bus of its own; the other sends a message through
 * the dispatcher and reads it from the shared instance.
 */
#include "canvas/notificationbus.h"
#include "canvas/scriptmessagedispatcher.h"

#include <gtest/gtest.h>

#include <QObject>

namespace zunds {
namespace {

TEST(NotificationBus, DeliversByNameInOrderAndDropsObserversWithTheirContext)
{
    NotificationBus bus;
    QStringList seen;
    auto context = std::make_unique<QObject>();
    bus.addObserver(QStringLiteral("a"), context.get(), [&](const QVariant &v) { seen << "1:" + v.toString(); });
    const int second = bus.addObserver(QStringLiteral("a"), nullptr, [&](const QVariant &v) { seen << "2:" + v.toString(); });
    bus.addObserver(QStringLiteral("b"), nullptr, [&](const QVariant &) { seen << QStringLiteral("b"); });

    bus.post(QStringLiteral("a"), QStringLiteral("x"));
    EXPECT_EQ(seen, (QStringList{"1:x", "2:x"}));

    // The first observer leaves with its context object; the second has no context and needs the
    // id addObserver returned.
    context.reset();
    bus.removeObserver(second);
    seen.clear();
    bus.post(QStringLiteral("a"), QStringLiteral("y"));
    bus.post(QStringLiteral("nobody"));
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_EQ(bus.observerCount(QStringLiteral("a")), 0);
    EXPECT_EQ(bus.observerCount(QStringLiteral("b")), 1);
}

TEST(NotificationBus, DispatcherRowsPostIntoTheSharedBus)
{
    // Ends the registration with the test, so the shared bus keeps no lambda that refers to these
    // locals.
    QObject context;
    QVariant received;
    NotificationBus::instance().addObserver(QStringLiteral("selectSideBarField"), &context,
                                            [&](const QVariant &v) { received = v; });
    ScriptMessageDispatcher dispatcher;
    dispatcher.notify(QStringLiteral("selectSideBarField"), QStringLiteral("font-size"));
    EXPECT_EQ(received.toString(), QStringLiteral("font-size"));
}

} // namespace
} // namespace zunds
