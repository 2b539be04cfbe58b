#pragma once

#include <QLabel>

namespace zunds {

// The selected asset's preview in the manager's edit sidebar. While drops
// are allowed it takes one file whose extension (lower-cased) is the one
// set, and shows a warning for files of other kinds.
class assetManagerPreviewView : public QLabel
{
    Q_OBJECT
public:
    explicit assetManagerPreviewView(QWidget *parent = nullptr);

    bool allowDrop = false;
    QString supportedFileExt;
    QString dropFileURL; // the last accepted file
    QLabel *warningLabel() const { return m_warning; }
    // Shows the picture, made smaller to the view's width when it is wider;
    // the view takes its width from the sidebar, never from the picture.
    void setPicture(const QPixmap &picture);

Q_SIGNALS:
    void fileDropped(const QString &path);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showPicture();

    QLabel *m_warning;
    QPixmap m_picture;
};

} // namespace zunds
