/*
 * Draws a rounded, clickable tile with an icon and a caption, and handles its colours, hover look,
 * link and optional moving sheen. Pointer events change the hover state and call setTheme again,
 * which recolours the children and asks for a repaint; paintEvent then picks the fill and draws
 * the sheen over it. The sheen keeps no drawing state of its own: a looping animation supplies the
 * seconds, and sheenFrameAt turns them into positions and opacities. The function that opens web
 * links is shared by the whole process, so replacing it affects every tile.
 */
#include "app/delegate/ui/bentotile.h"

#include "app/delegate/tilesheen.h"
#include "controls/appicons.h"
#include "platform/supportpaths.h"

#include <QDesktopServices>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QVariantAnimation>

#include <QVBoxLayout>
#include <algorithm>

namespace zunds {

namespace {
// A function-local static, built on first use and returned by reference so that setUrlOpener can
// replace it. followLink calls it without a check, so it must always hold a callable function.
std::function<void(const QUrl &)> &urlOpener()
{
    static std::function<void(const QUrl &)> opener = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    return opener;
}
} // namespace

// The logo is scaled to device pixels and then marked with the ratio, so it stays sharp at its
// size in points: 64 points at a ratio of 2 gives a 128 pixel image shown 64 points wide. Without
// a logo file the label is hidden.
void showProgramIcon(QLabel *label, int points)
{
    const QPixmap logo(resourceRootPath() + QStringLiteral("/img/logo.png"));
    if (!logo.isNull()) {
        const qreal ratio = label->devicePixelRatioF();
        QPixmap scaled =
            logo.scaled(QSize(points, points) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        label->setPixmap(scaled);
    }
    label->setVisible(!logo.isNull());
}

BentoTile::BentoTile(QWidget *parent) : QFrame(parent)
{
    setAttribute(Qt::WA_Hover);
    // Gives the tile a background before its first paint; the labels do not exist until
    // setContent, which is why setTheme checks for them.
    setTheme(true);
}

void BentoTile::setUrlOpener(std::function<void(const QUrl &)> opener)
{
    urlOpener() = std::move(opener);
}

QColor BentoTile::brandColour()
{
    return QColor::fromRgbF(0.446f, 0.107f, 1.0f, 1.0f);
}

// Later tests override earlier ones: the brand tone beats the alternative tone, which beats the
// plain background. The brand colour is the same in dark and light.
QColor BentoTile::backgroundFor(bool dark, bool altTone, bool brandTone)
{
    QColor colour = dark ? QColor::fromRgbF(0.108f, 0.069f, 0.121f, 0.8f) : QColor::fromRgbF(1, 1, 1, 0.7f);
    if (altTone)
        colour = dark ? QColor::fromRgbF(1, 1, 1, 0.1f) : QColor::fromRgbF(0, 0, 0, 0.1f);
    if (brandTone)
        colour = brandColour();
    return colour;
}

// Also serves as the general refresh: it reads the tone and hover members afresh, so a change to
// one of them shows in the text, glyph and background only after this runs again.
void BentoTile::setTheme(bool dark)
{
    m_dark = dark;
    m_background = backgroundFor(dark, m_altTone, m_brandTone);
    const QColor ink = m_hovered && m_hoverMode ? QColor(Qt::white)
                       : dark                   ? QColor(0xC8, 0xC8, 0xC8)
                                                : QColor(0x50, 0x50, 0x50);
    if (m_caption)
        m_caption->setStyleSheet(QStringLiteral("color: %1;").arg(ink.name()));
    // A glyph icon takes the caption's colour, white under the pointer.
    if (m_icon && !m_iconGlyph.isEmpty()) {
        const qreal ratio = devicePixelRatioF();
        QImage image = appIconImage(m_iconGlyph, int(30 * ratio), ink);
        image.setDevicePixelRatio(ratio);
        m_icon->setPixmap(QPixmap::fromImage(image));
    }
    update();
}

QColor BentoTile::paintedColour() const
{
    return m_hovered && m_hoverMode ? brandColour() : m_background;
}

// May be called repeatedly: the labels and layout are built once and then reused. A path that
// loads as a picture is preferred over a glyph name, and when neither fits the icon is hidden.
void BentoTile::setContent(const QString &iconPath, const QString &caption)
{
    if (!m_caption) {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        m_icon = new QLabel(this);
        m_icon->setAlignment(Qt::AlignCenter);
        // Lets the pointer pass through the label, so a click on the icon or caption reaches the
        // tile.
        m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_caption = new QLabel(this);
        m_caption->setAlignment(Qt::AlignCenter);
        m_caption->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addStretch();
        layout->addWidget(m_icon);
        layout->addWidget(m_caption);
        layout->addStretch();
    }
    // A picture file, or the name of an icon-font glyph.
    m_iconGlyph.clear();
    QPixmap pixmap(iconPath);
    if (!pixmap.isNull())
        m_icon->setPixmap(pixmap.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else if (hasAppIcon(iconPath))
        m_iconGlyph = iconPath;
    m_icon->setVisible(!pixmap.isNull() || !m_iconGlyph.isEmpty());
    m_caption->setText(caption);
    setTheme(m_dark);
}

void BentoTile::followLink()
{
    if (m_url.isEmpty())
        return;
    // Text containing "window" names an action inside the program and is not opened as an address;
    // of these, only one that also contains "academy" emits a signal.
    if (m_url.contains(QLatin1String("window"))) {
        if (m_url.contains(QLatin1String("academy")))
            Q_EMIT academyRequested();
        return;
    }
    const QUrl url(m_url);
    // Only web addresses reach the opener; a file path or another scheme does nothing.
    const QString scheme = url.scheme().toLower();
    if (url.isValid() && (scheme == QLatin1String("https") || scheme == QLatin1String("http")))
        urlOpener()(url);
}

void BentoTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The hover zoom: the tile is drawn inset at rest and full size under the
    // pointer, so its children never move.
    const double inset = m_hovered && m_hoverMode ? 0.0 : 2.0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    // The same outline serves as fill, brand border, clip for the sheen bar and track for the
    // lights, so they all follow the hover inset together.
    QPainterPath path;
    path.addRoundedRect(box, radius(), radius());
    painter.fillPath(path, paintedColour());
    if (m_brandTone) {
        painter.setPen(QPen(QColor::fromRgbF(0, 0, 0, 0.3f), 0.5));
        painter.drawPath(path);
    }
    if (m_sheen)
        paintSheen(painter, path);
}

// Only the first call counts; a later one returns early and keeps the first pause.
void BentoTile::addAnimatedHighlight(double pause)
{
    if (m_sheen)
        return;
    m_sheenPause = std::max(0.0, pause);
    m_sheen = new QVariantAnimation(this);
    m_sheen->setStartValue(0.0);
    // The value runs linearly from 0 to the cycle length in seconds over that same time in
    // milliseconds, so it reads directly as elapsed seconds. A pause of 2 gives 6.0 over 6000 ms,
    // repeated without end.
    m_sheen->setEndValue(sheenCycleSeconds(m_sheenPause));
    m_sheen->setDuration(int(sheenCycleSeconds(m_sheenPause) * 1000));
    m_sheen->setLoopCount(-1);
    connect(m_sheen, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_sheen->start();
}

double BentoTile::sheenSeconds() const
{
    return m_sheen ? m_sheen->currentValue().toDouble() : -1.0;
}

void BentoTile::paintSheen(QPainter &painter, const QPainterPath &border)
{
    const SheenFrame frame = sheenFrameAt(sheenSeconds(), m_sheenPause, width());
    painter.save();
    painter.setClipPath(border);
    if (frame.barOpacity > 0) {
        // A 10 point bar, 20 points taller than the tile, tilted by 45 degrees
        // and softened at its sides.
        painter.save();
        // Moving the origin to the bar's centre before rotating makes the bar tilt about its own
        // middle instead of the tile's corner.
        painter.translate(frame.barCentreX, height() / 2.0);
        painter.rotate(-45);
        const double half = 5 + 12; // the bar and its blur
        QLinearGradient soft(-half, 0, half, 0);
        soft.setColorAt(0, QColor(255, 255, 255, 0));
        soft.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, frame.barOpacity));
        soft.setColorAt(1, QColor(255, 255, 255, 0));
        const double length = height() + 20;
        painter.fillRect(QRectF(-half, -length / 2, 2 * half, length), soft);
        painter.restore();
    }
    // Ends the clip before the lights are drawn: they are centred on the outline, so clipping
    // would cut off their outer halves.
    painter.restore();
    if (frame.lightOpacity > 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(1, 1, 1, frame.lightOpacity));
        for (double at : {frame.firstLight, frame.secondLight}) {
            // A light is negative outside its own round, even while the shared opacity is above 0.
            // At 3.7 seconds into the cycle the second light has ended at 3.6 and is skipped,
            // while the first, running until 3.8, is still drawn.
            if (at >= 0)
                painter.drawEllipse(border.pointAtPercent(std::clamp(at, 0.0, 1.0)), 2.5, 2.5);
        }
    }
}

void BentoTile::enterEvent(QEnterEvent *event)
{
    QFrame::enterEvent(event);
    // Set before setTheme, which picks the ink colour from it.
    m_hovered = true;
    if (m_hoverMode)
        setCursor(Qt::PointingHandCursor);
    setTheme(m_dark);
}

void BentoTile::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    m_hovered = false;
    unsetCursor();
    setTheme(m_dark);
}

void BentoTile::mouseReleaseEvent(QMouseEvent *event)
{
    QFrame::mouseReleaseEvent(event);
    // Qt sends the release to the widget that was pressed, even when the pointer has left it, so
    // the position test lets the user cancel a click by dragging off the tile.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        followLink();
}

} // namespace zunds
