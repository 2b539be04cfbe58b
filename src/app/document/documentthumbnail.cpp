// The page picture of a saved project as its file's thumbnail: Linux file
// managers read thumbnails from the freedesktop cache, keyed by file URI.
#include "app/document/projectfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>

namespace zunds {

namespace {

// Cuts the largest square from the top of the picture, centred across its width, and rounds its
// corners: 1200x800 gives a side of 800 starting at x = 200, which then shrinks to 256x256.
QImage squaredRoundedThumbnail(const QImage &source)
{
    const int side = qMin(source.width(), source.height());
    QImage square = source.copy((source.width() - side) / 2, 0, side, side);
    if (side > 256)
        square = square.scaled(256, 256, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    QImage out(square.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and the corners outside the clip stay unpainted, so
    // they have to be cleared first.
    out.fill(Qt::transparent);
    QPainter painter(&out);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(out.rect()), 12, 12);
    painter.setClipPath(clip);
    painter.drawImage(0, 0, square);
    return out;
}

} // namespace

QString ProjectFiles::thumbnailPathFor(const QString &path)
{
    // Hashed from the same absolute, encoded URI that setFilePreviewImage stores as Thumb::URI;
    // the two must stay identical for file managers to match the picture to its file.
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
    const QString name = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex());
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return cache + QStringLiteral("/thumbnails/large/") + name + QStringLiteral(".png");
}

bool ProjectFiles::setFilePreviewImage(const QString &projectID, const QString &path)
{
    const ProjectState *state = projectState(projectID);
    if (!state)
        return false;
    QByteArray thumb;
    for (const pageObjPtr &page : state->pageData)
        if (page && page->pageId() == state->currentActivePage)
            thumb = page->thumbData();
    // With no matching page, or one without picture data, thumb stays empty and decodes to a null
    // image.
    const QImage image = QImage::fromData(thumb);
    if (image.isNull())
        return false;
    QImage thumbnail = squaredRoundedThumbnail(image);
    const QFileInfo info(path);
    thumbnail.setText(QStringLiteral("Thumb::URI"),
                      QString::fromLatin1(QUrl::fromLocalFile(info.absoluteFilePath()).toEncoded()));
    // File managers compare this with the project file's own time, so the project has to be
    // written before this runs.
    thumbnail.setText(QStringLiteral("Thumb::MTime"),
                      QString::number(info.lastModified().toSecsSinceEpoch()));
    const QString target = thumbnailPathFor(path);
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    QFile::setPermissions(QFileInfo(target).absolutePath(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // QSaveFile replaces the target only on commit(), which is skipped when encoding fails, so an
    // earlier thumbnail survives a failed write.
    QSaveFile file(target);
    return file.open(QIODevice::WriteOnly) && thumbnail.save(&file, "PNG") && file.commit();
}

} // namespace zunds
