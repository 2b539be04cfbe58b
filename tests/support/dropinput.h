#pragma once

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>
#include <QWidget>

namespace zunds::test {

// Drags `urls` into `target` at `at` and drops them there, as a file manager
// does: false when the widget refuses the drag as it enters, else whether it
// took the drop.
inline bool dropUrls(QWidget *target, const QList<QUrl> &urls, QPoint at = QPoint(5, 5))
{
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
    return drop.isAccepted();
}

} // namespace zunds::test
