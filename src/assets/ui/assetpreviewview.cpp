/*
 * Shows a picture in a label and takes a dropped file of one set extension, passing its path on
 * through a signal. The owner sets allowDrop and the extension, which decide whether a drag is
 * accepted; a local file of another kind brings up the warning until the drag leaves or drops. The
 * picture is kept at the size it was given, so a change of width scales it afresh and loses no
 * detail.
 */
#include "assets/ui/assetpreviewview.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QResizeEvent>

namespace zunds {

assetManagerPreviewView::assetManagerPreviewView(QWidget *parent) : QLabel(parent), m_warning(new QLabel(this))
{
    setAcceptDrops(true);
    setAlignment(Qt::AlignCenter);
    setMinimumHeight(140);
    // An Ignored width keeps the pixmap's size hint from holding the view wider than its layout
    // wants.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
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
        // canonicalFilePath resolves links and is empty for a file that does not exist, so the
        // extension tested is that of the real file.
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

void assetManagerPreviewView::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    showPicture();
}

void assetManagerPreviewView::showPicture()
{
    if (m_picture.isNull()) {
        clear();
        return;
    }
    // Only the width is fitted: the height follows it, so nothing loops.
    const int room = contentsRect().width();
    if (room > 0 && m_picture.width() > room)
        setPixmap(m_picture.scaledToWidth(room, Qt::SmoothTransformation));
    else
        setPixmap(m_picture);
}

void assetManagerPreviewView::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    // A height change alone is skipped, since a new pixmap can itself cause one.
    if (!m_picture.isNull() && event->size().width() != event->oldSize().width())
        showPicture();
    m_warning->adjustSize();
    m_warning->move((width() - m_warning->width()) / 2, height() - m_warning->height() - 6);
}

} // namespace zunds
