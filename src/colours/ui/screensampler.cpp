/*
 * Lets the user pick one colour from the screen, in one of two ways chosen by display platform. On
 * X11 the sampler filters the grabbing widget's events, redraws a loupe cursor as the pointer
 * moves and reads the pixel under a click. On Wayland it asks the desktop portal over D-Bus and
 * waits for a Response signal. Both ways begin in start() and finish through exit(), which clears
 * the shared state and emits ended(); a successful pick is then reported by picked(), so listeners
 * see ended() first.
 */
#include "colours/ui/screensampler.h"

#include "colours/colourtext.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusArgument>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QUuid>
#include <QWidget>

namespace zunds {

namespace {

bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// A prefix test, because Qt has more than one Wayland platform plugin name, such as "wayland" and
// "wayland-egl".
bool onWayland()
{
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

// Asks the session bus who is registered at this moment, so the answer can change while the
// program runs and is not cached.
bool portalAvailable()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() &&
           bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop"));
}

// Reads a single pixel by grabbing a 1 × 1 area. A point on no display, or a grab that yields no
// image, gives the clear colour instead of an error.
Colour pixelAt(const QPoint &global)
{
    QScreen *screen = QGuiApplication::screenAt(global);
    if (!screen)
        return Colour::clear();
    // grabWindow() with window 0 counts from the screen's own corner. With a second screen
    // starting at (1920, 0), the global point (2000, 100) becomes (80, 100).
    const QPoint local = global - screen->geometry().topLeft();
    const QImage pixel = screen->grabWindow(0, local.x(), local.y(), 1, 1).toImage();
    if (pixel.isNull())
        return Colour::clear();
    const QColor c = pixel.pixelColor(0, 0);
    return checkColourProfile(Colour::rgb(c.redF(), c.greenF(), c.blueF(), 1.0, Colour::Space::DeviceRGB));
}

} // namespace

ScreenSampler::ScreenSampler(QWidget *grabber) : QObject(grabber), m_grabber(grabber)
{
    m_follow = new QTimer(this);
    m_follow->setInterval(30);
    // Pointer moves outside the program are not all reported; the loupe
    // follows the pointer's position instead.
    connect(m_follow, &QTimer::timeout, this, [this] {
        // Moves that did arrive as events have already set m_lastPointer, so a resting or already
        // handled pointer costs no new screen grab here.
        const QPoint now = QCursor::pos();
        if (now != m_lastPointer)
            pointerMoved(now);
    });
}

ScreenSampler::~ScreenSampler()
{
    // Gives the mouse and keyboard back if sampling is still under way; otherwise exit() returns
    // at once.
    exit();
}

QString ScreenSampler::unavailableReason()
{
    if (onX11())
        return QString();
    if (onWayland() && portalAvailable())
        return QString();
    if (onWayland())
        return QObject::tr("Picking a colour from the screen needs the desktop's colour picker portal, which is "
                           "not running.");
    return QObject::tr("Picking a colour from the screen is not available on this display.");
}

void ScreenSampler::start()
{
    if (m_sampling || !unavailableReason().isEmpty())
        return;
    // Set before started() goes out, so a listener that asks sampling() gets true and a nested
    // start() does nothing.
    m_sampling = true;
    Q_EMIT started();
    if (onX11())
        startGrab();
    else
        startPortal();
}

void ScreenSampler::startGrab()
{
    // A hidden widget can't hold a mouse grab. started() has already been emitted, so exit() is
    // needed here to send the matching ended().
    if (!m_grabber || !m_grabber->isVisible()) {
        exit();
        return;
    }
    // Must come before pointerMoved() below, which sets the loupe cursor only while this flag is
    // true.
    m_grabbing = true;
    m_grabber->installEventFilter(this);
    // Without tracking, a widget gets move events only while a button is held down.
    m_grabber->setMouseTracking(true);
    m_grabber->grabMouse(Qt::CrossCursor);
    m_grabber->grabKeyboard();
    // Shows the loupe straight away instead of waiting for the first move.
    pointerMoved(QCursor::pos());
    m_follow->start();
}

bool ScreenSampler::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_grabber || !m_grabbing)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        // The click picks and goes no further, also inside the program.
        clicked(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    // Swallowed while the grab lasts, so that the widget doesn't act on half of a click.
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    case QEvent::MouseMove:
        pointerMoved(static_cast<QMouseEvent *>(event)->globalPosition().toPoint());
        return true;
    // All keys are kept from the widget during sampling; Escape is the one that has an effect.
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape)
            exit();
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

// Grabs the surroundings of the pointer and turns them into the cursor. Both the event filter and
// the follow timer end up here.
void ScreenSampler::pointerMoved(const QPoint &global)
{
    m_lastPointer = global;
    QScreen *screen = QGuiApplication::screenAt(global);
    if (!screen)
        return; // a pointer on no display: the loupe stays as it was
    const QPoint local = global - screen->geometry().topLeft();
    // The area starts 50 to the left of and above the pointer, which puts the pointer in the
    // middle of the capture.
    const QImage capture = screen->grabWindow(0, local.x() - 50, local.y() - 50, 100, 100).toImage();
    const QImage loupe = loupeImage(capture, pixelAt(global));
    // Calling grabMouse() again while holding the grab swaps the cursor. The hot spot (50, 50) is
    // the loupe's centre, so the marked pixel is the one a click picks.
    if (m_grabber && m_grabbing)
        m_grabber->grabMouse(QCursor(QPixmap::fromImage(loupe), 50, 50));
}

void ScreenSampler::clicked(const QPoint &global)
{
    // Read while the grab still stands, before listeners of ended() can change what is on the
    // screen.
    const Colour colour = pixelAt(global);
    exit();
    Q_EMIT picked(colour);
}

void ScreenSampler::startPortal()
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"),
        QStringLiteral("org.freedesktop.portal.Screenshot"), QStringLiteral("PickColor"));
    // The token becomes part of a D-Bus object path, which allows letters, digits and underscores.
    // The Id128 form has neither braces nor dashes, so twelve hex digits of it fit.
    const QString token = QStringLiteral("zunds%1").arg(QUuid::createUuid().toString(QUuid::Id128).left(12));
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Blocks the calling thread for up to five seconds. This reply carries just the request's
    // object path; the colour follows later.
    const QDBusMessage reply = bus.call(call, QDBus::Block, 5000);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
        exit();
        return;
    }
    const QString request = qvariant_cast<QDBusObjectPath>(reply.arguments().first()).path();
    // The answer comes as the request object's Response signal.
    if (!bus.connect(QStringLiteral("org.freedesktop.portal.Desktop"), request,
                     QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"), this,
                     SLOT(portalResponse(uint, QVariantMap))))
        exit();
}

// Connected by its signature text in startPortal(), so its name and parameter types must change in
// both places together.
void ScreenSampler::portalResponse(uint response, const QVariantMap &results)
{
    // Sampling may have been ended while the portal's picker was open; a late answer is then
    // dropped.
    if (!m_sampling)
        return;
    // The portal answers 0 for success and other numbers when the user cancelled or the request
    // ended otherwise.
    if (response != 0 || !results.contains(QStringLiteral("color"))) {
        exit();
        return;
    }
    double r = 0, g = 0, b = 0;
    // The colour arrives as a structure of three doubles, which has to be opened before its
    // members can be read in order.
    const QDBusArgument colour = results.value(QStringLiteral("color")).value<QDBusArgument>();
    colour.beginStructure();
    colour >> r >> g >> b;
    colour.endStructure();
    exit();
    Q_EMIT picked(Colour::rgb(r, g, b, 1.0, Colour::Space::DeviceRGB));
}

// Can be called at any time and more than once. The flag is cleared first, so a listener of
// ended() that calls exit() again finds nothing to do.
void ScreenSampler::exit()
{
    if (!m_sampling)
        return;
    m_sampling = false;
    m_follow->stop();
    // The portal way never sets m_grabbing, so no grab is released there. The pointer is also
    // checked because it turns null once the widget is gone.
    if (m_grabbing && m_grabber) {
        m_grabber->removeEventFilter(this);
        m_grabber->releaseMouse();
        m_grabber->releaseKeyboard();
    }
    m_grabbing = false;
    Q_EMIT ended();
}

QImage ScreenSampler::loupeImage(const QImage &capture, const Colour &sample)
{
    QImage loupe(100, 100, QImage::Format_ARGB32_Premultiplied);
    loupe.fill(Qt::transparent);
    QPainter p(&loupe);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    QPainterPath circle;
    circle.addEllipse(QRectF(2, 2, 96, 96));
    p.save();
    p.setClipPath(circle);
    if (!capture.isNull()) {
        // The middle third of the capture, three times enlarged.
        const QImage zoomed = capture.scaled(300, 300, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        p.drawImage(QPointF(0, 0), zoomed, QRectF(100, 100, 100, 100));
    }
    // Drops the clip, which would otherwise cut off the outer half of the ring's strokes.
    p.restore();
    p.setPen(QPen(QColor(255, 255, 255, 77), 4));
    p.drawPath(circle);
    p.setPen(QPen(QColor(0, 0, 0, 128), 2));
    p.drawPath(circle);
    // The marker and the text use a colour derived from the sample, so they stand out against it.
    const Colour inverse = invertNSColor(Colour::rgb(0, 0, 0, 1), &sample);
    p.setPen(QPen(inverse.toQColor(), 1));
    p.drawRect(QRectF(47, 47, 6, 6));
    p.setPen(QPen(QColor(255, 255, 255, 77), 1));
    p.drawEllipse(QRectF(2.5, 2.5, 95, 95));
    QPainterPath label;
    label.addRoundedRect(QRectF(20, 58, 60, 22), 3, 3);
    p.fillPath(label, sample.toQColor());
    QFont font = QApplication::font();
    font.setPointSizeF(8);
    p.setFont(font);
    p.setPen(inverse.toQColor());
    p.drawText(QRectF(0, 58, 100, 22), Qt::AlignCenter, convertNSColorToCSSValue(sample));
    return loupe;
}

} // namespace zunds
