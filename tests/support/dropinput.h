#pragma once

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace zunds::test {

// Drags `data` into `target` at `at` (moving over it first when `move`)
// and drops it there: false when the widget refuses the drag as it enters
// or moves, else whether it took the drop.
inline bool dropData(QWidget *target, QMimeData &data, QPoint at, Qt::DropAction action = Qt::CopyAction,
                     bool move = false)
{
    QDragEnterEvent enter(at, action, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    if (move) {
        QDragMoveEvent over(at, action, &data, Qt::LeftButton, {});
        QCoreApplication::sendEvent(target, &over);
        if (!over.isAccepted())
            return false;
    }
    QDropEvent drop(QPointF(at), action, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

// Drags `urls` into `target` at `at` and drops them there, as a file manager
// does: false when the widget refuses the drag as it enters, else whether it
// took the drop.
inline bool dropUrls(QWidget *target, const QList<QUrl> &urls, QPoint at = QPoint(5, 5))
{
    QMimeData data;
    data.setUrls(urls);
    return dropData(target, data, at);
}

} // namespace zunds::test
