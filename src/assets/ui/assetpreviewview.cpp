#include "assets/ui/assetpreviewview.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>

namespace zunds {

assetManagerPreviewView::assetManagerPreviewView(QWidget *parent) : QLabel(parent), m_warning(new QLabel(this))
{
    setAcceptDrops(true);
    setAlignment(Qt::AlignCenter);
    setMinimumHeight(140);
    m_warning->setStyleSheet(QStringLiteral("background: rgb(190,33,47); color: white; border-radius: 6px; padding: 2px 6px;"));
    m_warning->hide();
}

void assetManagerPreviewView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!allowDrop) {
        event->ignore();
        return;
    }
    for (const QUrl &url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        if (QFileInfo(url.toLocalFile()).suffix().toLower() == supportedFileExt.toLower()) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
            return;
        }
        m_warning->show();
    }
    event->ignore();
}

void assetManagerPreviewView::dragLeaveEvent(QDragLeaveEvent *event)
{
    m_warning->hide();
    QLabel::dragLeaveEvent(event);
}

void assetManagerPreviewView::dropEvent(QDropEvent *event)
{
    m_warning->hide();
    for (const QUrl &url : event->mimeData()->urls()) {
        const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
        if (!path.isEmpty() && QFileInfo(path).suffix().toLower() == supportedFileExt.toLower()) {
            dropFileURL = path;
            event->acceptProposedAction();
            Q_EMIT fileDropped(path);
            return;
        }
        qInfo().noquote() << QStringLiteral("Error resolving URL: %1").arg(url.toString());
    }
    event->ignore();
}

void assetManagerPreviewView::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    m_warning->adjustSize();
    m_warning->move((width() - m_warning->width()) / 2, height() - m_warning->height() - 6);
}

} // namespace zunds
