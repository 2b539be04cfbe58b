#pragma once

// Picking an item of a menu that a button drops down, with real clicks: the
// menu runs its own event loop, so the item is clicked from a timer that
// waits for the menu to show.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace zunds::test {

// Runs `open`, then clicks the item titled `text` in the menu it shows; true
// when the item was there and clicked.
inline bool pickFromMenuOpenedBy(const std::function<void()> &open, const QString &text)
{
    // Shared with the timer, which stops once this call has returned.
    auto picked = std::make_shared<bool>(false);
    auto pick = std::make_shared<std::function<void()>>();
    std::weak_ptr<std::function<void()>> again = pick;
    *pick = [picked, text, again] {
        auto next = again.lock();
        if (!next)
            return;
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu) {
            QTimer::singleShot(20, *next);
            return;
        }
        for (QAction *action : menu->actions())
            if (action->text() == text) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                *picked = true;
                return;
            }
        menu->close();
    };
    QTimer::singleShot(20, *pick);
    open();
    return *picked;
}

// Clicks `opener`, then the item titled `text` in the menu it shows.
inline bool clickMenuItemOf(QWidget *opener, const QString &text)
{
    return pickFromMenuOpenedBy([opener] { QTest::mouseClick(opener, Qt::LeftButton); }, text);
}

// Right-clicks `widget` at `at`, then the item titled `text` of its context menu.
inline bool pickFromContextMenu(QWidget *widget, const QPoint &at, const QString &text)
{
    return pickFromMenuOpenedBy(
        [widget, at] {
            QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
            QApplication::sendEvent(widget, &event);
        },
        text);
}

// Clicks the menu bar's menu titled `top`, then its item titled `item`; true
// when the menu opened and the item was there, enabled, and clicked.
inline bool clickMenuBarItem(QMenuBar *bar, const QString &top, const QString &item)
{
    const auto plain = [](QString text) { return text.remove(QLatin1Char('&')); };
    for (QAction *title : bar->actions()) {
        QMenu *menu = title->menu();
        if (!menu || plain(title->text()) != top)
            continue;
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(title).center());
        if (!QTest::qWaitFor([menu] { return menu->isVisible(); }))
            return false;
        for (QAction *action : menu->actions())
            if (plain(action->text()) == item && action->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return true;
            }
        menu->close();
        return false;
    }
    return false;
}

} // namespace zunds::test
