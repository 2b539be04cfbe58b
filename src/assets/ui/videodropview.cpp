// The inspector's video drop view.
#include "assets/ui/videodropview.h"

#include <QChildEvent>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QTimer>

namespace zunds {

videoPlayerWebView::videoPlayerWebView(QWidget *parent) : QWebEngineView(parent), m_host(ImageWellHost::standard())
{
    setAcceptDrops(true);
    connect(this, &QWebEngineView::loadFinished, this, &videoPlayerWebView::watchFocusProxy);
}

void videoPlayerWebView::executeJS(const QString &script)
{
    page()->runJavaScript(script);
}

void videoPlayerWebView::watchFocusProxy()
{
    QWidget *proxy = focusProxy();
    if (!proxy || proxy == m_watched)
        return;
    proxy->installEventFilter(this);
    proxy->setAcceptDrops(true);
    m_watched = proxy;
}

bool videoPlayerWebView::event(QEvent *event)
{
    // The engine makes its render widget after construction.
    if (event->type() == QEvent::ChildAdded || event->type() == QEvent::ChildPolished)
        QTimer::singleShot(0, this, &videoPlayerWebView::watchFocusProxy);
    if (handleDragEvent(event))
        return true;
    return QWebEngineView::event(event);
}

bool videoPlayerWebView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && handleDragEvent(event))
        return true;
    return QWebEngineView::eventFilter(watched, event);
}

bool videoPlayerWebView::handleDragEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDragMoveEvent *>(event);
        if (videoDragAccepted(drag->mimeData()->urls()))
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // Only drags from outside the program; the page itself never
        // receives the file (it would open it in place of the player).
        if (drop->source() || !videoDragAccepted(drop->mimeData()->urls())) {
            drop->ignore();
            return true;
        }
        const QStringList added = dropVideos(m_host, drop->mimeData()->urls(), vidType);
        drop->acceptProposedAction();
        Q_EMIT videosDropped(added);
        return true;
    }
    default:
        return false;
    }
}

} // namespace zunds
