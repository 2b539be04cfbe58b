// The inspector's video drop view.
#include "assets/ui/videodropview.h"

#include <QDragEnterEvent>
#include <QMimeData>

namespace zunds {

videoPlayerWebView::videoPlayerWebView(const QString &page, const QStringList &messageNames, const QString &vidType,
                                       QWidget *parent)
    : SidebarPreviewView(page, messageNames, vidType, parent), m_host(ImageWellHost::standard())
{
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
        const QStringList added = dropVideos(m_host, drop->mimeData()->urls(), vidType());
        drop->acceptProposedAction();
        Q_EMIT videosDropped(added);
        return true;
    }
    default:
        return false;
    }
}

} // namespace zunds
