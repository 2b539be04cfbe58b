/*
 * Paints the round window buttons at run time and swaps their artwork as the pointer and the Alt
 * key change. Enter and leave events set a flag shared by the whole program and update the three
 * buttons together, while a filter on the application watches Alt and changes the zoom button
 * alone. The image names come from frameButtonImages and zoomImageForKeyEvent; each is stored on
 * its button, where it both answers what is shown and prevents needless repainting. Clicks leave
 * as signals, so nothing here closes or resizes a window.
 */
#include "app/shell/ui/windowframecontrolview.h"

#include "app/shell/windowcontrols.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

namespace zunds {

namespace {

bool g_pointerInside = false;

// Dynamic property that holds the name of a button's current image, because a QIcon cannot be
// asked which artwork it was made from.
const char *const imageProperty = "frameImage";

// The artwork: a filled circle in the button's colour; the active images add
// the glyph of what the button does.
QIcon frameButtonIcon(const QString &name)
{
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap is sized in device pixels and then told its ratio, so all painting below stays in
    // 12 by 12 logical units. At a ratio of 2 it holds 24 by 24 pixels.
    QPixmap pixmap(QSize(12, 12) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Green is the starting colour because two names use it, the zoom and the fillscreen images;
    // only the other two prefixes need a test.
    QColor fill(QStringLiteral("#28c840"));
    if (name.startsWith(QLatin1String("close")))
        fill = QColor(QStringLiteral("#ff5f57"));
    else if (name.startsWith(QLatin1String("minimize")))
        fill = QColor(QStringLiteral("#febc2e"));
    painter.setPen(QPen(fill.darker(115), 0.5));
    painter.setBrush(fill);
    // The circle is inset by half a unit so that its outline, which straddles the edge, is not cut
    // off at the pixmap's border.
    painter.drawEllipse(QRectF(0.5, 0.5, 11, 11));
    if (name.endsWith(QLatin1String("-active"))) {
        painter.setPen(QPen(QColor(0, 0, 0, 150), 1.2, Qt::SolidLine, Qt::RoundCap));
        if (name.startsWith(QLatin1String("close"))) {
            painter.drawLine(QPointF(3.8, 3.8), QPointF(8.2, 8.2));
            painter.drawLine(QPointF(8.2, 3.8), QPointF(3.8, 8.2));
        } else if (name.startsWith(QLatin1String("minimize"))) {
            painter.drawLine(QPointF(3.2, 6), QPointF(8.8, 6));
        } else if (name.startsWith(QLatin1String("fillscreen"))) {
            painter.drawLine(QPointF(6, 3.2), QPointF(6, 8.8));
            painter.drawLine(QPointF(3.2, 6), QPointF(8.8, 6));
        } else {
            // The plain zoom glyph is two filled triangles in opposite corners. The pen is
            // switched off so that a stroke does not thicken them and close the gap between them.
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 150));
            painter.drawPolygon(QPolygonF({QPointF(3.5, 3.5), QPointF(7, 3.5), QPointF(3.5, 7)}));
            painter.drawPolygon(QPolygonF({QPointF(8.5, 8.5), QPointF(5, 8.5), QPointF(8.5, 5)}));
        }
    }
    return QIcon(pixmap);
}

QToolButton *makeButton(QWidget *parent, const QString &objectName)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setAutoRaise(true);
    // Without this, a click or Tab could move the keyboard focus from the control in use to a
    // window button.
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(12, 12));
    button->setFixedSize(14, 14);
    button->setStyleSheet(
        QStringLiteral("QToolButton { border: none; padding: 0; background: transparent; }"));
    return button;
}

} // namespace

windowFrameControlView::windowFrameControlView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("windowFrameControlView"));
    setAttribute(Qt::WA_Hover);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_close = makeButton(this, QStringLiteral("closeButton"));
    m_minimize = makeButton(this, QStringLiteral("minimizeButton"));
    m_zoom = makeButton(this, QStringLiteral("zoomButton"));
    m_close->setToolTip(tr("Close"));
    m_minimize->setToolTip(tr("Minimize"));
    m_zoom->setToolTip(tr("Enter Full Screen"));
    for (QToolButton *button : {m_close, m_minimize, m_zoom})
        layout->addWidget(button);
    connect(m_close, &QToolButton::clicked, this, &windowFrameControlView::closeClicked);
    connect(m_minimize, &QToolButton::clicked, this, &windowFrameControlView::minimizeClicked);
    // The clicked signal carries no modifiers, so Alt is read from the keyboard at the moment of
    // the click.
    connect(m_zoom, &QToolButton::clicked, this, [this] {
        Q_EMIT fullScreenClicked(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier));
    });
    // Gives the buttons their first icons; otherwise they would stay blank until the pointer
    // entered the group.
    showImages(false, false);
    // Alt pressed or released while the pointer is over the group swaps the
    // zoom image, wherever the keyboard focus is.
    if (qApp)
        qApp->installEventFilter(this);
}

windowFrameControlView::~windowFrameControlView()
{
    // qApp is null once the application object is gone, so a view destroyed after it must skip the
    // call.
    if (qApp)
        qApp->removeEventFilter(this);
}

QString windowFrameControlView::imageName(const QToolButton *button)
{
    return button ? button->property(imageProperty).toString() : QString();
}

bool windowFrameControlView::pointerInsideGroup()
{
    return g_pointerInside;
}

void windowFrameControlView::setImage(QToolButton *button, const QString &name)
{
    // Repeated requests for the same name stop here, so a held Alt key that auto-repeats does not
    // paint the icon again.
    if (imageName(button) == name)
        return;
    button->setProperty(imageProperty, name);
    button->setIcon(frameButtonIcon(name));
}

void windowFrameControlView::showImages(bool pointerInside, bool optionHeld)
{
    const FrameButtonImages images = frameButtonImages(pointerInside, optionHeld);
    setImage(m_close, images.close);
    setImage(m_minimize, images.minimize);
    setImage(m_zoom, images.zoom);
}

void windowFrameControlView::enterEvent(QEnterEvent *event)
{
    g_pointerInside = true;
    // Either source is enough, so Alt pressed before the pointer arrived shows the fill-screen
    // image at once, without waiting for a key event.
    showImages(true, event->modifiers().testFlag(Qt::AltModifier) ||
                         QGuiApplication::queryKeyboardModifiers().testFlag(Qt::AltModifier));
    QWidget::enterEvent(event);
}

void windowFrameControlView::leaveEvent(QEvent *event)
{
    g_pointerInside = false;
    showImages(false, false);
    QWidget::leaveEvent(event);
}

bool windowFrameControlView::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease)
        return QWidget::eventFilter(watched, event);
    // One key event may travel through several receivers; only the first
    // delivery (to a window's focus object) counts, which the image check
    // below makes harmless anyway.
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool optionKey = key->key() == Qt::Key_Alt;
    // Alt going down is a modifier change with a modifier held; going up
    // leaves none held.
    const bool held = type == QEvent::KeyPress;
    // With the pointer inside, Alt down gives "fillscreen-active" and Alt up gives "zoom-active";
    // other keys give no value and leave the button alone.
    if (const auto image = zoomImageForKeyEvent(g_pointerInside, optionKey, true, held))
        setImage(m_zoom, *image);
    // The event is only observed, not consumed, so the key still reaches its receiver.
    return QWidget::eventFilter(watched, event);
}

} // namespace zunds
