#pragma once

#include <QImage>
#include <QWidget>

namespace zunds {

// An image view: the image scaled down proportionally (never up) and
// centred; with a tint, the image is drawn as a template (its shape filled
// with the tint).
class appImageView : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;
    QImage image() const { return m_image; }
    void setImage(const QImage &image);
    QColor tint() const { return m_tint; }
    void setTint(const QColor &tint);
    // Where the image is drawn inside the view.
    QRectF imageRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void paintImage(QPainter &painter);

private:
    QImage m_image;
    QColor m_tint;
};

// An image well that previews SVG files too: Qt's image readers draw SVG
// themselves, so it is a plain image view that remembers the file it shows.
class appSVGimageView : public appImageView
{
    Q_OBJECT
public:
    using appImageView::appImageView;
    QString currentImagePath;
};

// An image that grows to 1.2 while the pointer is over it and shrinks back
// over 0.25 s when it leaves.
class hoverImageView : public appImageView
{
    Q_OBJECT
public:
    using appImageView::appImageView;
    void resetScale();

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
};

// A corner ornament: the top-left graphic mirrored for `edge`, tinted for
// the theme it was made in.
class cornerImage : public appImageView
{
    Q_OBJECT
public:
    cornerImage(const QString &edge, const QImage &topLeftGraphic, QWidget *parent = nullptr);
    const QString edge;
};

// A symbol tinted for the theme, following it.
class appIconView : public appImageView
{
    Q_OBJECT
public:
    explicit appIconView(QWidget *parent = nullptr);
    void setTheme();
};

// A symbol over a text field: label-coloured on a rounded translucent
// backdrop (radius a quarter of its height); follows the theme.
class textFieldOverlaySymbol : public appImageView
{
    Q_OBJECT
public:
    explicit textFieldOverlaySymbol(QWidget *parent = nullptr);
    void setTheme();

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Thumbnails clipped to radius 8: a page thumbnail on white with a thin
// border (light theme), and a plain rounded image.
class pageThumbImage : public appImageView
{
    Q_OBJECT
public:
    using appImageView::appImageView;

protected:
    void paintEvent(QPaintEvent *event) override;
};

class roundedImage : public appImageView
{
    Q_OBJECT
public:
    using appImageView::appImageView;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A row of step dots, the first `fillCount` filled.
class progressMarkers : public QWidget
{
    Q_OBJECT
public:
    explicit progressMarkers(QWidget *parent = nullptr);
    double dotCount() const { return m_dotCount; }
    double fillCount() const { return m_fillCount; }
    void setDotCount(double count);
    void setFillCount(double count);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_dotCount = 0, m_fillCount = 0;
};

} // namespace zunds
