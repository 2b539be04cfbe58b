#pragma once

#include "app/notices/noticestack.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace zunds {

class Preferences;
class ScriptMessageDispatcher;
class inAppNotification;

// The area over the canvas where notice cards stack, newest lowest. It
// follows the notice stack: shows cards (fading in), slides dismissed ones
// out and re-lays the rest; it is hidden while no card is on screen.
class NoticeArea : public QWidget
{
    Q_OBJECT
public:
    // `host` is the canvas's container; the area floats over its top right.
    explicit NoticeArea(QWidget *host, std::unique_ptr<NoticeClock> clock = nullptr);
    ~NoticeArea() override;

    InAppNoticeStack &stack() { return *m_stack; }
    // Routes the canvas messages "addNotification" and "notification" here.
    void registerCanvasOperations(ScriptMessageDispatcher &dispatcher);
    // Opens read-more addresses (the document's browser opener).
    void setURLOpener(std::function<void(const QString &address)> opener) { m_openURL = std::move(opener); }

    inAppNotification *cardView(const QString &type) const;
    // Re-lays the cards (no animation when `animated` is false).
    void refreshNotificationStack(bool animated = true);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showCard(const NoticeCard &card);
    void removeCard(const NoticeCard &card);
    void placeArea();

    std::unique_ptr<Preferences> m_prefs;
    std::unique_ptr<NoticeClock> m_clock;
    std::unique_ptr<InAppNoticeStack> m_stack;
    QHash<quint64, QPointer<inAppNotification>> m_cards;
    std::function<void(const QString &)> m_openURL;
};

} // namespace zunds
