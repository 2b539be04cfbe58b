#pragma once

#include <QLabel>
#include <QUrl>

#include <optional>

namespace zunds {

class appDropImageView;

// Told about each image an appDropImageView takes.
class appDropImageViewDelegate
{
public:
    virtual ~appDropImageViewDelegate() = default;
    // `fileURL` is nothing for picture data dropped without a file.
    virtual void didSelectImage(appDropImageView *view, const QImage &image, const std::optional<QUrl> &fileURL) = 0;
};

// A small view that takes a PNG or JPEG image by drop or by a click that opens
// the file chooser, shows it and tells its delegate (the theme editor's thumbnail).
class appDropImageView : public QLabel
{
    Q_OBJECT
public:
    explicit appDropImageView(QWidget *parent = nullptr);

    appDropImageViewDelegate *delegate = nullptr;
    bool allowsFileBrowsing = true;
    bool updatesImageAutomatically = true;
    // Set when an image was handed to the delegate; the owner reads it.
    bool updated = false;

    static bool isImageFileURL(const QUrl &url);
    void browseForImageFile();
    bool useImageAtFileURL(const QUrl &url);
    void useImage(const QImage &image, const std::optional<QUrl> &fileURL);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool canRead(const QMimeData *data) const;
    std::optional<QImage> imageFromData(const QMimeData *data) const;
};

} // namespace zunds
