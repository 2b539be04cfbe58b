// The image drop view.
#include "assets/ui/dropimageview.h"

#include "assets/codecs/imagedecoder.h"
#include "platform/workspace.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>

namespace zunds {

namespace {

// The picture data types a drag from another program may carry.
const char *const kPictureTypes[] = {"image/png", "image/tiff", "image/jpeg"};

} // namespace

appDropImageView::appDropImageView(QWidget *parent) : QLabel(parent)
{
    setAcceptDrops(true);
    setAlignment(Qt::AlignCenter);
}

// Only the last suffix counts and its case does not: "Photo.JPG" gives "jpg" and passes,
// "a.png.txt" gives "txt" and fails. The file's content is tested later, when useImageAtFileURL
// decodes it.
bool appDropImageView::isImageFileURL(const QUrl &url)
{
    const QString ext = QFileInfo(url.path()).suffix().toLower();
    return url.isLocalFile() && (ext == QLatin1String("png") || ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"));
}

std::optional<QImage> appDropImageView::imageFromData(const QMimeData *data) const
{
    // The first type in the table that the drag offers decides. If its bytes do not decode the
    // result is nothing, and the later types are not tried.
    for (const char *type : kPictureTypes)
        if (data->hasFormat(QLatin1String(type))) {
            // Outside data: decoded through the bounded decoder.
            if (const auto decoded = decodeImageData(data->data(QLatin1String(type)), tr("dropped image")))
                return decoded->image;
            return std::nullopt;
        }
    return std::nullopt;
}

bool appDropImageView::canRead(const QMimeData *data) const
{
    if (!data)
        return false;
    // URLs go before picture data: a drag that carries both is judged by its first URL alone.
    if (data->hasUrls())
        return !data->urls().isEmpty() && isImageFileURL(data->urls().first());
    // The picture is really decoded here, so the drag is welcomed only when there is an image to
    // take.
    return imageFromData(data).has_value();
}

void appDropImageView::dragEnterEvent(QDragEnterEvent *event)
{
    if (isEnabled() && canRead(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void appDropImageView::dragMoveEvent(QDragMoveEvent *event)
{
    // Checked again on each move, so a view disabled in mid-drag stops offering the drop.
    if (isEnabled() && canRead(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void appDropImageView::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    bool used = false;
    // Same order as in canRead, so the drop takes the source that the drag was accepted for.
    if (data->hasUrls() && !data->urls().isEmpty()) {
        used = useImageAtFileURL(data->urls().first());
    } else if (const auto image = imageFromData(data)) {
        useImage(*image, std::nullopt);
        used = true;
    }
    if (used)
        event->acceptProposedAction();
    else
        event->ignore();
}

void appDropImageView::mousePressEvent(QMouseEvent *event)
{
    if (!isEnabled())
        return;
    // A left click that opens the chooser ends here; other buttons, or a view without browsing,
    // get the label's normal handling.
    if (allowsFileBrowsing && event->button() == Qt::LeftButton) {
        browseForImageFile();
        return;
    }
    QLabel::mousePressEvent(event);
}

void appDropImageView::browseForImageFile()
{
    FilePanels *panels = FilePanels::instance();
    if (!panels)
        return;
    FilePanelRequest request;
    request.title = tr("Choose Image");
    request.fileTypes = {QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("gif"),
                         QStringLiteral("webp"), QStringLiteral("svg"), QStringLiteral("tiff"), QStringLiteral("bmp")};
    const QStringList chosen = panels->choose(request);
    // No file or several files chosen leave the view as it is.
    if (chosen.size() == 1)
        useImageAtFileURL(QUrl::fromLocalFile(chosen.first()));
}

// False means that neither the view nor the delegate was touched; dropEvent then refuses the drop.
bool appDropImageView::useImageAtFileURL(const QUrl &url)
{
    if (!isImageFileURL(url))
        return false;
    const auto decoded = decodeImageFile(url.toLocalFile());
    if (!decoded)
        return false;
    useImage(decoded->image, url);
    return true;
}

void appDropImageView::useImage(const QImage &image, const std::optional<QUrl> &fileURL)
{
    // Only the shown copy is scaled, e.g. 400x200 in a 100x100 view becomes 100x50. The delegate
    // gets the image in full size.
    if (updatesImageAutomatically)
        setPixmap(QPixmap::fromImage(image.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    if (delegate) {
        // Set before the call, so the delegate can already read it there. Nothing in this class
        // sets it back to false.
        updated = true;
        delegate->didSelectImage(this, image, fileURL);
    }
}

} // namespace zunds
