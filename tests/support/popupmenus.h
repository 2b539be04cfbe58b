#pragma once

// Picking an item of a menu that a button drops down, with real clicks: the
// menu runs its own event loop, so the item is clicked from a timer that
// waits for the menu to show.
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontMetrics>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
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

// The darkest grey levels of a shown menu item's title: of its plain part
// `plain` and of the end of the small rest after it (255 where no ink). The
// right-most `skipRight` pixels (a submenu's arrow) are left out.
struct MenuTitleLevels
{
    int plain = 255;
    int rest = 255;
};
inline MenuTitleLevels menuTitleLevels(QMenu *menu, QAction *action, const QString &plain, int skipRight = 0)
{
    const QImage item = menu->grab(menu->actionGeometry(action)).toImage();
    auto darkest = [&item](int from, int to) {
        int level = 255;
        for (int x = std::max(0, from); x < std::min(to, item.width()); ++x)
            for (int y = 0; y < item.height(); ++y)
                level = std::min(level, qGray(item.pixel(x, y)));
        return level;
    };
    // The last column with ink, darker than the menu's face.
    const int face = qGray(item.pixel(item.width() - 2, 1));
    int last = -1;
    for (int x = 0; x < item.width() - skipRight; ++x)
        for (int y = 0; y < item.height(); ++y)
            if (qGray(item.pixel(x, y)) < face - 60) {
                last = x;
                break;
            }
    MenuTitleLevels levels;
    if (last < 0)
        return levels;
    // The plain part ends where the small rest begins, counted back from the
    // end of the ink; a check box or icon before it is left out.
    QFont small = menu->font();
    small.setPointSizeF(10);
    const int plainEnd = last - QFontMetrics(small).horizontalAdvance(action->text().mid(plain.size()));
    const int plainWidth = menu->fontMetrics().horizontalAdvance(plain);
    levels.plain = darkest(plainEnd - plainWidth / 2, plainEnd - 2);
    levels.rest = darkest(last - 12, last + 1);
    return levels;
}

} // namespace zunds::test
