#pragma once

#include "assets/wells/imagewellrules.h"

#include <QLabel>
#include <QPointer>

class QToolButton;

namespace zunds {

class cssImageView;

// What the CSS image well tells its owner (the class editor).
class cssImageViewControlDelegate
{
public:
    virtual ~cssImageViewControlDelegate() = default;
    // The user clicked the well: the owner opens the asset manager.
    virtual void requestAssetManager(cssImageView *well) { Q_UNUSED(well) }
    // The well's value changed; "" when it was cleared.
    virtual void imageViewControlDidChange(cssImageView *well, const QString &path) { Q_UNUSED(well) Q_UNUSED(path) }
};

// The class editor's background image (and video) well: shows the current
// value with its name, size and path, takes drops of image files, web images
// and (when allowed) MP4 videos, adds dropped files to the project's assets,
// and refuses files over the size limit with a short warning in the well.
class cssImageView : public QLabel
{
    Q_OBJECT
public:
    explicit cssImageView(QWidget *parent = nullptr);

    cssImageViewControlDelegate *delegate = nullptr;
    QPointer<QLabel> nameLabel, sizeLabel, pathLabel;
    bool preventDrop = false;
    bool supportVideo = false;
    CssWellHost &host() { return m_host; }

    // The owner shows a stored value (escaped, maybe with "?timestamp=").
    void setImagePath(const QString &path);
    void setImage(const QImage &image);
    void setEnabled(bool enabled);
    void clearImageValue();
    void setDetails(const QString &path);
    // Loads a dropped file or web image and takes it in.
    void replaceImageWithURL(const QUrl &url);
    void showWarning(const QString &text);

    QToolButton *clearBtn() const { return m_clear; }
    QLabel *plusIcon() const { return m_plus; }
    QLabel *alertView() const { return m_alert; }

Q_SIGNALS:
    // A web image finished loading (taken in or not).
    void webImageLoaded();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    std::optional<QUrl> draggedURL(const QMimeData *data) const;
    void processReplaceImageWithDroppedAsset(const QImage &image, const QString &path);
    QImage imageForPath(const QString &file) const;
    CssWellHost m_host;
    QToolButton *m_clear = nullptr;
    QLabel *m_plus = nullptr;
    QLabel *m_alert = nullptr;
    QSize m_shownSize;
};

} // namespace zunds
