#pragma once

#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcNotices)

namespace zunds {

class Preferences;

// Runs a function after a delay on the main thread. Notices take it from
// outside so tests can drive their timers with a fake clock.
class NoticeClock
{
public:
    virtual ~NoticeClock() = default;
    virtual void schedule(int milliseconds, std::function<void()> function) = 0;
};

// QTimer on the main thread; pending calls are dropped with the clock.
class QtNoticeClock : public NoticeClock
{
public:
    void schedule(int milliseconds, std::function<void()> function) override;

private:
    QObject m_context;
};

// Sizes and timings of the notice cards.
namespace notices {
inline constexpr int cardWidth = 300;
inline constexpr int cardMinHeight = 60;
inline constexpr int cardGap = 20;
inline constexpr int maxCards = 8;
inline constexpr int intakeLockMs = 10'000;
inline constexpr int plainCardLifeMs = 20'000;
inline constexpr int readMoreCardLifeMs = 40'000;
} // namespace notices

// A card's height for a message of the given text height.
int noticeCardHeight(int textHeight, bool readMore);
// Bottom-up y of each card (oldest first in, oldest first out): the newest
// card lies 20 above the area's bottom, 20 between cards.
QList<int> noticeCardOffsets(const QList<int> &heightsOldestFirst);
// 20 plus each card's height plus 20.
int noticeStackHeight(const QList<int> &heightsOldestFirst);

// One card on screen.
struct NoticeCard
{
    quint64 serial = 0; // tells a card from a later card of the same type
    QString id;         // the notice type
    QString message;
    bool readMore = false;
    int height = notices::cardMinHeight;
};

// The in-app notices of the document window: intake, stacking, timers and
// the memory of dismissed types. The view (cards over the canvas) follows
// the hooks.
class InAppNoticeStack
{
public:
    InAppNoticeStack(Preferences &prefs, NoticeClock &clock);

    // Height of a message's text in a card (0 when unset).
    std::function<int(const QString &message)> textHeight;
    std::function<void(const NoticeCard &card)> cardShown;
    // The card left the stack; the view slides it out.
    std::function<void(const NoticeCard &card)> cardDismissed;
    std::function<void()> playSound;

    // Shows a card unless notices are off or the type was dismissed before.
    bool addNewNotification(const QString &message, const QString &type, bool readMore);
    // Shows a card, without asking the memory; false when it is dropped
    // (type on screen, intake locked, stack full, invalid type).
    bool addInAppNotification(const QString &message, const QString &type, bool readMore);
    // Dismisses the card of that type and serial; false when it is gone.
    bool dismissInAppNotification(const QString &type, quint64 serial);

    // Canvas messages "addNotification" (a type) and "notification" (JSON).
    void addNotificationHandler(const QString &type);
    void notificationAPIHandler(const QString &json);

    const QList<NoticeCard> &notificationStack() const { return m_stack; }
    bool notificationIntakeLocked() const { return m_intakeLocked; }
    QList<int> cardOffsets() const;
    int stackHeight() const;

private:
    bool notificationsOn() const;

    Preferences &m_prefs;
    NoticeClock &m_clock;
    QList<NoticeCard> m_stack;
    bool m_intakeLocked = false;
    quint64 m_nextSerial = 1;
    std::shared_ptr<char> m_alive = std::make_shared<char>(0);
};

} // namespace zunds
