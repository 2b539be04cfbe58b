#pragma once

// Picking an item of a menu that a button drops down, with real clicks: the
// menu runs its own event loop, so the item is clicked from a timer that
// waits for the menu to show.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace zunds::test {

// Clicks `opener`, then the item titled `text` in the menu it shows; true
// when the item was there and clicked.
inline bool clickMenuItemOf(QWidget *opener, const QString &text)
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
    QTest::mouseClick(opener, Qt::LeftButton);
    return *picked;
}

} // namespace zunds::test
