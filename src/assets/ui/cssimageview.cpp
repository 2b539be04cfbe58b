// The class editor's background image well.
#include "assets/ui/cssimageview.h"

#include "assets/assetdownload.h"
#include "assets/assetnames.h"
#include "assets/codecs/imagedecoder.h"
#include "controls/controltheme.h"
#include "controls/ui/appstyle.h"
#include "model/text/escaping.h"
#include "platform/supportpaths.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QLoggingCategory>
#include <QMimeData>
#include <QPainter>
#include <QPropertyAnimation>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

Q_DECLARE_LOGGING_CATEGORY(lcAssets)

namespace zunds {

namespace {

// Previews are drawn at most this large; the bounded decoder reads them.
constexpr int kPreviewSide = 512;

// A video is shown as the style's play symbol, with no frame decoded.
QImage filmImage(QWidget *widget)
{
    return widget->style()->standardIcon(QStyle::SP_MediaPlay).pixmap(30, 30).toImage();
}

} // namespace

// The clear button, plus sign and alert are children outside any layout, so resizeEvent places
// them. They start hidden; setImage and showWarning bring them up.
cssImageView::cssImageView(QWidget *parent) : QLabel(parent), m_host(CssWellHost::standard())
{
    setAlignment(Qt::AlignCenter);
    setAcceptDrops(true);
    m_clear = new QToolButton(this);
    m_clear->setAutoRaise(true);
    m_clear->setToolTip(tr("Clear"));
    m_clear->setAccessibleDescription(tr("Clear"));
    setAppIcon(m_clear, QStringLiteral("times-circle"), tr("Clear"));
    m_clear->hide();
    connect(m_clear, &QToolButton::clicked, this, &cssImageView::clearImageValue);
    m_plus = new QLabel(QStringLiteral("+"), this);
    m_plus->setAlignment(Qt::AlignCenter);
    // Lets a click on the plus sign reach the well's mousePressEvent.
    m_plus->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_plus->hide();
    m_alert = new QLabel(this);
    m_alert->setAlignment(Qt::AlignCenter);
    m_alert->setAutoFillBackground(true);
    m_alert->hide();
    // paintEvent reads the theme as it draws, so a repaint is enough; qOverload picks the update
    // that takes no arguments.
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
}

void cssImageView::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    m_clear->setGeometry(4, 4, 20, 20);
    m_plus->setGeometry(width() / 2 - 8, height() / 2 - 8, 16, 16);
    m_alert->setGeometry(0, height() / 2 - 12, width(), 24);
}

// The painter sits in its own block so that it ends before QLabel::paintEvent starts one on the
// same widget, which allows one active painter at a time. The well is drawn first to lie behind
// the picture.
void cssImageView::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const bool dark = appDarkMode();
        QColor fill = dark ? Qt::white : Qt::black, border = fill;
        fill.setAlphaF(dark ? 0.05 : 0.09);
        border.setAlphaF(dark ? 0.08 : 0.15);
        painter.setPen(QPen(border, dark ? 1.0 : 0.5));
        painter.setBrush(fill);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
    QLabel::paintEvent(event);
}

// A set preventDrop swallows one call and resets itself. The size is noted before scaling because
// setDetails reports it, so a caller that wants the new size shown calls setDetails afterwards.
void cssImageView::setImage(const QImage &image)
{
    if (preventDrop) {
        preventDrop = false;
        return;
    }
    m_shownSize = image.size();
    if (image.isNull())
        clear();
    else
        setPixmap(QPixmap::fromImage(image.scaled(size() - QSize(8, 8), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    m_clear->setVisible(!image.isNull());
    m_plus->setVisible(image.isNull());
}

void cssImageView::setEnabled(bool enabled)
{
    QLabel::setEnabled(enabled);
    m_clear->setEnabled(enabled);
}

// A file ending in .mp4 gives the play symbol without being read; another file that can not be
// decoded gives a null image.
QImage cssImageView::imageForPath(const QString &file) const
{
    if (file.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive))
        return filmImage(const_cast<cssImageView *>(this));
    const auto image = decodeImageThumbnail(file, kPreviewSide);
    return image ? *image : QImage();
}

// A web address that does not end in .mp4 is downloaded, and the well stands empty until the
// picture arrives. A web mp4 needs no download for its symbol, so it takes the other branch.
void cssImageView::setImagePath(const QString &path)
{
    const QString plain = removeTimeStampFromAssetPath(safeUnEscapeString(path));
    if (plain.startsWith(QLatin1String("http")) && !plain.endsWith(QLatin1String(".mp4"))) {
        // The picture arrives from the network; the labels show the value meanwhile.
        QPointer<cssImageView> self(this);
        downloadAssetData(QUrl(plain), DownloadLimits{10ll * 1024 * 1024, 15000, false, {}}, this,
                          [self](DownloadResult r) {
                              if (!self || !r.data)
                                  return;
                              const auto decoded = decodeImageData(*r.data, QStringLiteral("web image"));
                              if (decoded)
                                  self->setImage(decoded->image);
                          });
        setImage(QImage());
    } else {
        const QString file = m_host.workingCopy ? m_host.workingCopy(checkForCoreAsset(plain, resourceRootPath()).value_or(plain))
                                                : plain;
        setImage(imageForPath(file));
    }
    setDetails(path);
}

// Each label may be null and is then skipped. A video reports no size, as its picture is just the
// play symbol.
void cssImageView::setDetails(const QString &path)
{
    auto set = [](QLabel *label, const QString &text) {
        if (label)
            label->setText(text);
    };
    if (path.isEmpty()) {
        set(nameLabel, tr("No Asset"));
        set(sizeLabel, tr("Drop an image onto the image well."));
        set(pathLabel, QString());
        return;
    }
    set(nameLabel, safeUnEscapeString(path.section(QLatin1Char('/'), -1)));
    set(sizeLabel, path.endsWith(QLatin1String(".mp4"))
                       ? tr("Size: unknown")
                       : tr("Size: %1 x %2").arg(m_shownSize.width()).arg(m_shownSize.height()));
    set(pathLabel, tr("Path: %1").arg(path));
}

// The empty string tells the delegate that the value is gone; clearing the picture and labels
// alone would change nothing outside the well.
void cssImageView::clearImageValue()
{
    setImage(QImage());
    if (delegate)
        delegate->imageViewControlDidChange(this, QString());
    setDetails(QString());
}

void cssImageView::mousePressEvent(QMouseEvent *event)
{
    // The image can not be dragged out of the well.
    event->accept();
    if (isEnabled() && delegate)
        delegate->requestAssetManager(this);
}

// Only the first URL counts. A local file, http or https is returned; another scheme, such as ftp,
// or no URL at all gives nothing.
std::optional<QUrl> cssImageView::draggedURL(const QMimeData *data) const
{
    if (!data || data->urls().isEmpty())
        return std::nullopt;
    const QUrl url = data->urls().first();
    const QString scheme = url.scheme().toLower();
    if (url.isLocalFile() || scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return url;
    return std::nullopt;
}

void cssImageView::dragEnterEvent(QDragEnterEvent *event)
{
    const auto url = draggedURL(event->mimeData());
    if (isEnabled() && url && cssWellSupports(*url, supportVideo))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Enter, move and drop make the same test, so the answer shown during the drag agrees with whether
// the drop is taken up.
void cssImageView::dragMoveEvent(QDragMoveEvent *event)
{
    const auto url = draggedURL(event->mimeData());
    if (isEnabled() && url && cssWellSupports(*url, supportVideo))
        event->acceptProposedAction();
    else
        event->ignore();
}

void cssImageView::dropEvent(QDropEvent *event)
{
    const auto url = draggedURL(event->mimeData());
    if (!isEnabled() || !url || !cssWellSupports(*url, supportVideo)) {
        event->ignore();
        return;
    }
    replaceImageWithURL(*url);
    event->acceptProposedAction();
}

// A local file is read and taken in at once, a web picture when its download ends. webImageLoaded
// follows a download whether or not it gave a picture, so it marks the end of the attempt and not
// success; local files do not emit it.
void cssImageView::replaceImageWithURL(const QUrl &url)
{
    if (url.isLocalFile()) {
        const QString file = url.toLocalFile();
        const QImage image = imageForPath(file);
        if (image.isNull()) {
            // Not readable, or a picture too large to decode: refused, nothing changes.
            showWarning(tr("⚠️ Not a readable image."));
            return;
        }
        processReplaceImageWithDroppedAsset(image, file);
        return;
    }
    QPointer<cssImageView> self(this);
    const QString address = url.toString();
    downloadAssetData(url, DownloadLimits{10ll * 1024 * 1024, 15000, false, {}}, this, [self, address](DownloadResult r) {
        if (!self)
            return;
        if (!r.data || r.data->isEmpty()) {
            qCWarning(lcAssets) << "Failed to load image:" << r.error;
        } else if (const auto decoded = decodeImageData(*r.data, address)) {
            self->processReplaceImageWithDroppedAsset(decoded->image, address);
        } else {
            qCWarning(lcAssets) << "Downloaded data is not a valid image.";
        }
        Q_EMIT self->webImageLoaded();
    });
}

// The drop is taken in before anything is shown, so a refusal leaves the picture, value and labels
// untouched. After that setImage has to precede setDetails, which reads the size it notes.
void cssImageView::processReplaceImageWithDroppedAsset(const QImage &image, const QString &path)
{
    const CssWellTakeIn taken = takeInCssWellDrop(m_host, path);
    if (!taken.value) {
        // The well keeps its value and the owner hears nothing.
        showWarning(tr("⚠️ File size too big."));
        return;
    }
    setImage(image);
    if (delegate)
        delegate->imageViewControlDidChange(this, *taken.value);
    setDetails(*taken.value);
}

// Shows the text over the well for 3000 ms, then fades it out in 300 ms. The timer has the alert
// as its context, so it does not fire once the alert is destroyed.
void cssImageView::showWarning(const QString &text)
{
    m_alert->setText(text);
    m_alert->show();
    m_alert->raise();
    QPointer<QLabel> alert(m_alert);
    QTimer::singleShot(3000, m_alert, [alert] {
        auto *effect = new QGraphicsOpacityEffect(alert);
        alert->setGraphicsEffect(effect);
        auto *fade = new QPropertyAnimation(effect, "opacity", alert);
        fade->setDuration(300);
        fade->setStartValue(1.0);
        fade->setEndValue(0.0);
        // Taking the effect off also deletes it; left in place at opacity 0, it would keep the
        // next warning invisible.
        QObject::connect(fade, &QPropertyAnimation::finished, alert, [alert] {
            alert->hide();
            alert->setGraphicsEffect(nullptr);
        });
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    });
}

} // namespace zunds
