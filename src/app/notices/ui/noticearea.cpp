/*
 * Turns the notice stack's state into card widgets at the right edge of the host. The stack
 * decides which cards exist and calls the hooks set in the constructor: a new card gets a view in
 * showCard, a dismissed one is animated away by removeCard. Clicks on a card go back to the stack,
 * which then calls the hook, so a view does not remove itself. The views are kept in m_cards by
 * serial, and a view leaves that map as soon as its card is dismissed, while it is still sliding
 * out.
 */
#include "app/notices/ui/noticearea.h"

#include "app/delegate/appdelegate.h"
#include "app/notices/noticecatalogue.h"
#include "app/notices/ui/noticecardview.h"
#include "canvas/scriptmessagedispatcher.h"
#include "platform/preferences.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

namespace zunds {

namespace {
// Free space to the right of the cards: the area is 300 + 20 = 320 wide and the cards sit at x 0.
constexpr int kAreaMargin = 20;

QString bodyText(const QVariant &body)
{
    return body.toString();
}
} // namespace

// The stack keeps references to the preferences and the clock, so both are built before it and, by
// member order, destroyed after it. A null clock is replaced by the QTimer one. The host must not
// be null, since the event filter is installed on it.
NoticeArea::NoticeArea(QWidget *host, std::unique_ptr<NoticeClock> clock)
    : QWidget(host), m_prefs(std::make_unique<Preferences>()),
      m_clock(clock ? std::move(clock) : std::make_unique<QtNoticeClock>()),
      m_stack(std::make_unique<InAppNoticeStack>(*m_prefs, *m_clock))
{
    setObjectName(QStringLiteral("notificationView"));
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
    // The hooks may capture a bare `this` because the area owns the stack. The font is read at
    // each call, so a later font change counts for new cards.
    m_stack->textHeight = [this](const QString &message) {
        return inAppNotification::getTextAreaHeight(message, font());
    };
    m_stack->cardShown = [this](const NoticeCard &card) { showCard(card); };
    m_stack->cardDismissed = [this](const NoticeCard &card) { removeCard(card); };
    m_stack->playSound = [] {
        if (AppDelegate *delegate = AppDelegate::instance())
            delegate->playSoundFile(QStringLiteral("Pop"), 1.0);
    };
    host->installEventFilter(this);
}

NoticeArea::~NoticeArea() = default;

// The dispatcher keeps these functions, so they hold a QPointer: once the area is deleted, a
// canvas message does nothing.
void NoticeArea::registerCanvasOperations(ScriptMessageDispatcher &dispatcher)
{
    QPointer<NoticeArea> self(this);
    dispatcher.setOperation(QStringLiteral("addNotificationHandler"),
                            [self](const QVariant &body, const MessageTarget &) {
                                if (self)
                                    self->m_stack->addNotificationHandler(bodyText(body));
                            });
    dispatcher.setOperation(QStringLiteral("notificationAPIHandler"),
                            [self](const QVariant &body, const MessageTarget &) {
                                if (self)
                                    self->m_stack->notificationAPIHandler(bodyText(body));
                            });
}

// Finds the view through the stack, so a card that is sliding out is no longer returned although
// it is still drawn.
inAppNotification *NoticeArea::cardView(const QString &type) const
{
    for (const NoticeCard &card : m_stack->notificationStack())
        if (card.id == type)
            return m_cards.value(card.serial);
    return nullptr;
}

void NoticeArea::showCard(const NoticeCard &card)
{
    auto *view = new inAppNotification(card.message, card.id, card.readMore, this);
    view->setSerial(card.serial);
    view->resize(notices::cardWidth, card.height);
    // Must come before the refresh below, which looks views up by serial and skips a card without
    // one.
    m_cards.insert(card.serial, view);
    // Copied because the click comes later, when the card reference may be gone. Type and serial
    // together keep a late click from dismissing a newer card of the same type.
    const QString type = card.id;
    const quint64 serial = card.serial;
    connect(view, &inAppNotification::dismissRequested, this,
            [this, type, serial] { m_stack->dismissInAppNotification(type, serial); });
    connect(view, &inAppNotification::readMoreRequested, this, [this, type] {
        if (m_openURL)
            m_openURL(noticeHelpAddress(*m_prefs, type));
    });

    placeArea();
    show();
    raise();
    refreshNotificationStack(false);
    // The newest card starts where it will stay; the older ones move up.
    auto *effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(0.0);
    view->setGraphicsEffect(effect);
    view->show();
    auto *fade = new QPropertyAnimation(effect, "opacity", view);
    fade->setDuration(250);
    fade->setEndValue(1.0);
    // Setting no effect deletes the opacity effect, so a settled card is painted directly again.
    connect(fade, &QAbstractAnimation::finished, view, [view] { view->setGraphicsEffect(nullptr); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void NoticeArea::removeCard(const NoticeCard &card)
{
    // Taken out of the map first, so the refreshes below leave this view alone and do not pull it
    // back while it slides.
    QPointer<inAppNotification> view = m_cards.take(card.serial);
    if (view) {
        auto *effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
        auto *group = new QParallelAnimationGroup(view);
        auto *fade = new QPropertyAnimation(effect, "opacity", group);
        fade->setDuration(600);
        fade->setEndValue(0.0);
        auto *slide = new QPropertyAnimation(view, "pos", group);
        // The fade ends after 600 ms but the group runs for the full 2000, and the view counts as
        // visible until then.
        slide->setDuration(2000);
        slide->setEndValue(view->pos() + QPoint(view->width(), 0));
        group->addAnimation(fade);
        group->addAnimation(slide);
        // The view is hidden before the refresh because deleteLater acts later, and a view still
        // visible would keep an empty area on screen. Deleting at once would also destroy the
        // group, a child of the view, while it is emitting.
        connect(group, &QAbstractAnimation::finished, this, [this, view] {
            if (view) {
                view->hide();
                view->deleteLater();
            }
            refreshNotificationStack();
        });
        group->start(QAbstractAnimation::DeleteWhenStopped);
    }
    refreshNotificationStack();
}

// Pins the area to the host's top right corner: in a host 1000 wide it starts at x 680. The height
// follows the stack, up to the host's height.
void NoticeArea::placeArea()
{
    QWidget *host = parentWidget();
    if (!host)
        return;
    const int height = m_stack->stackHeight();
    const int width = notices::cardWidth + kAreaMargin;
    setGeometry(host->width() - width, 0, width, std::min(height, host->height()));
}

void NoticeArea::refreshNotificationStack(bool animated)
{
    const QList<NoticeCard> &cards = m_stack->notificationStack();
    if (cards.isEmpty()) {
        // Cards sliding out stay drawn until their animation ends.
        bool sliding = false;
        // Searches the child widgets instead of m_cards, which no longer holds the views that are
        // sliding out.
        for (const inAppNotification *view : findChildren<inAppNotification *>())
            sliding = sliding || view->isVisible();
        if (!sliding)
            hide();
        return;
    }
    // Bottom-up offsets turned into top-down positions within the area.
    placeArea();
    const QList<int> offsets = m_stack->cardOffsets();
    const int areaHeight = m_stack->stackHeight();
    for (qsizetype i = 0; i < cards.size(); ++i) {
        inAppNotification *view = m_cards.value(cards[i].serial);
        if (!view)
            continue;
        // For heights 60 and 80, oldest first, the area is 200 high and the offsets are 120 and
        // 20. The older card lands at 200 - 120 - 60 = 20, the newer at 200 - 20 - 80 = 100, which
        // leaves 20 below it.
        const QPoint target(0, areaHeight - offsets[i] - cards[i].height);
        if (!animated || !view->isVisible()) {
            view->move(target);
            continue;
        }
        // With no start value the move begins where the card is now, so a refresh during an
        // earlier move carries on from there.
        auto *move = new QPropertyAnimation(view, "pos", view);
        move->setDuration(250);
        move->setEndValue(target);
        move->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

bool NoticeArea::eventFilter(QObject *watched, QEvent *event)
{
    // Card positions do not depend on the host's size, so moving the area is enough. A hidden area
    // can be skipped because showCard places it before showing it.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        placeArea();
    return QWidget::eventFilter(watched, event);
}

} // namespace zunds
