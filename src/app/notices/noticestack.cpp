/*
 * Decides which notice cards appear, how long they stay and where they sit. A request from the
 * canvas passes the on/off setting and the dismissal memory, then the intake checks in
 * addInAppNotification, which appends the card and schedules two callbacks on the clock: one
 * reopens intake, the other dismisses the card. m_stack runs from oldest to newest, and the offset
 * calculation depends on that order.
 */
#include "app/notices/noticestack.h"

#include "app/notices/noticecatalogue.h"
#include "app/notices/noticememory.h"
#include "platform/preferences.h"

#include <QTimer>

Q_LOGGING_CATEGORY(lcNotices, "zunds.notices")

namespace zunds {

void QtNoticeClock::schedule(int milliseconds, std::function<void()> function)
{
    QTimer::singleShot(milliseconds, &m_context, std::move(function));
}

int noticeCardHeight(int textHeight, bool readMore)
{
    // The padding depends on the button: text 100 high gives 150 with read-more and 130 without,
    // unless cardMinHeight is larger.
    return std::max(notices::cardMinHeight, std::max(0, textHeight) + (readMore ? 50 : 30));
}

QList<int> noticeCardOffsets(const QList<int> &heightsOldestFirst)
{
    QList<int> offsets(heightsOldestFirst.size());
    int y = notices::cardGap;
    // Goes from newest to oldest, so the newest card gets the smallest offset. With heights 60 and
    // 80 and a gap g, the offsets are 2g + 80 and g.
    for (qsizetype i = heightsOldestFirst.size() - 1; i >= 0; --i) {
        offsets[i] = y;
        y += heightsOldestFirst[i] + notices::cardGap;
    }
    return offsets;
}

int noticeStackHeight(const QList<int> &heightsOldestFirst)
{
    int height = notices::cardGap;
    for (int h : heightsOldestFirst)
        height += h + notices::cardGap;
    return height;
}

InAppNoticeStack::InAppNoticeStack(Preferences &prefs, NoticeClock &clock) : m_prefs(prefs), m_clock(clock)
{
}

bool InAppNoticeStack::notificationsOn() const
{
    return m_prefs.boolValue(QStringLiteral("AppNotifications"));
}

bool InAppNoticeStack::addNewNotification(const QString &message, const QString &type, bool readMore)
{
    if (!notificationsOn() || noticeDismissed(m_prefs, type))
        return false;
    return addInAppNotification(message, type, readMore);
}

bool InAppNoticeStack::addInAppNotification(const QString &message, const QString &type, bool readMore)
{
    // A type that could not be remembered as dismissed would come back on
    // every request.
    if (!isValidNoticeId(type) || m_intakeLocked || m_stack.size() >= notices::maxCards)
        return false;
    for (const NoticeCard &card : std::as_const(m_stack))
        if (card.id == type)
            return false;

    NoticeCard card;
    card.serial = m_nextSerial++;
    card.id = type;
    card.message = message;
    card.readMore = readMore;
    card.height = noticeCardHeight(textHeight && !message.isEmpty() ? textHeight(message) : 0, readMore);
    m_stack.append(card);
    // Locked before the callbacks run, so a notice added from inside cardShown is refused.
    m_intakeLocked = true;
    if (cardShown)
        cardShown(card);
    if (playSound)
        playSound();

    // Both scheduled callbacks can fire after the stack is gone; the weak reference lets them
    // notice that before touching this.
    const std::weak_ptr<char> alive = m_alive;
    m_clock.schedule(notices::intakeLockMs, [this, alive] {
        if (!alive.expired())
            m_intakeLocked = false;
    });
    // After a reset the same type can be shown again while an earlier card's timer is still
    // pending. The serial makes that old timer miss the new card.
    const quint64 serial = card.serial;
    m_clock.schedule(readMore ? notices::readMoreCardLifeMs : notices::plainCardLifeMs,
                     [this, alive, type, serial] {
                         if (!alive.expired())
                             dismissInAppNotification(type, serial);
                     });
    return true;
}

bool InAppNoticeStack::dismissInAppNotification(const QString &type, quint64 serial)
{
    for (qsizetype i = 0; i < m_stack.size(); ++i) {
        if (m_stack[i].id != type || m_stack[i].serial != serial)
            continue;
        const NoticeCard card = m_stack.takeAt(i);
        // The life timer ends here too, so a card that simply times out is remembered as
        // dismissed, and addNewNotification refuses its type until a reset.
        setNoticeDismissed(m_prefs, type, true);
        qCInfo(lcNotices).noquote() << QStringLiteral("Dismiss Notification %1").arg(type);
        if (cardDismissed)
            cardDismissed(card);
        return true;
    }
    return false;
}

void InAppNoticeStack::addNotificationHandler(const QString &type)
{
    const NoticeHint hint = canvasNoticeHint(type);
    addNewNotification(hint.message, type, hint.readMore);
}

void InAppNoticeStack::notificationAPIHandler(const QString &json)
{
    // With notices off the whole request is dropped, resets included.
    if (!notificationsOn())
        return;
    const auto request = parseNoticeRequest(json);
    if (!request)
        return;
    if (request->reset) {
        for (const QString &id : request->resetIds)
            setNoticeDismissed(m_prefs, id, false);
        return;
    }
    addNewNotification(request->message, request->id, false);
}

QList<int> InAppNoticeStack::cardOffsets() const
{
    QList<int> heights;
    for (const NoticeCard &card : m_stack)
        heights << card.height;
    return noticeCardOffsets(heights);
}

int InAppNoticeStack::stackHeight() const
{
    QList<int> heights;
    for (const NoticeCard &card : m_stack)
        heights << card.height;
    return noticeStackHeight(heights);
}

} // namespace zunds
