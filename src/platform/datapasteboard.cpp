/*
 * Reads and writes the system clipboard through Qt, and keeps the one replaceable clipboard object
 * that callers reach through instance(). An installed replacement wins over the Qt-backed object
 * for as long as it is set. The Qt-backed operations first check for a running GUI application, so
 * without one a write reports false, a read comes back empty and a clear does nothing.
 */
#include "platform/datapasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace zunds {

namespace {

std::shared_ptr<DataPasteboard> &installed()
{
    static std::shared_ptr<DataPasteboard> pasteboard;
    return pasteboard;
}

// The picture types read as bytes, most common first.
const char *const kPictureTypes[] = {"image/png", "image/jpeg", "image/gif", "image/webp", "image/bmp", "image/tiff"};

} // namespace

DataPasteboard &DataPasteboard::instance()
{
    static ClipboardDataPasteboard system;
    // The reference carries no ownership: a replacement lives only as long as someone holds a
    // share of it, and install() drops the one held here.
    return installed() ? *installed() : system;
}

void DataPasteboard::install(std::shared_ptr<DataPasteboard> pasteboard)
{
    installed() = std::move(pasteboard);
}

bool ClipboardDataPasteboard::writeData(const QString &type, const QByteArray &bytes)
{
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return false;
    auto *data = new QMimeData;
    data->setData(type, bytes);
    // The clipboard takes ownership of the data object, so it must not be deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    return true;
}

void ClipboardDataPasteboard::clear()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::clipboard()->clear();
}

DataPasteboard::Contents ClipboardDataPasteboard::read(const QStringList &ownTypes)
{
    Contents contents;
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return contents;
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return contents;
    contents.types = mime->formats();
    // A type that is not on the clipboard gets no key, which keeps it apart from one present with
    // empty bytes.
    for (const QString &type : ownTypes)
        if (mime->hasFormat(type))
            contents.data.insert(type, mime->data(type));
    if (mime->hasUrls())
        contents.urls = mime->urls();
    if (mime->hasText())
        contents.text = mime->text();
    if (mime->hasHtml())
        contents.html = mime->html();
    for (const char *type : kPictureTypes)
        if (mime->hasFormat(QLatin1String(type))) {
            contents.imageBytes = mime->data(QLatin1String(type));
            // The first match wins: with both image/jpeg and image/png on offer, only the PNG
            // bytes are fetched.
            break;
        }
    // A picture this program put there itself is already decoded.
    if (contents.imageBytes.isEmpty() && mime->hasFormat(QStringLiteral("application/x-qt-image")))
        contents.image = qvariant_cast<QImage>(mime->imageData());
    return contents;
}

} // namespace zunds
