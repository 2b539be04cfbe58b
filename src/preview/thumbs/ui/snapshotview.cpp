/*
 * Makes pictures of page parts by having a hidden web view draw them and grabbing the result.
 * Requests wait in a queue and run one at a time: the page gets the parts with a token, answers
 * when it has drawn, and the view is then grabbed until the token's colour mark shows. The setters
 * keep the project's styles in members, so they can be called before the page exists and are sent
 * once it has loaded. Captures that time out or meet a failed load are answered with a null image.
 */
#include "preview/thumbs/ui/snapshotview.h"

#include "model/text/jsliteral.h"
#include "platform/ui/webcanvasview.h"

#include <QLoggingCategory>
#include <QtMath>

namespace zunds {

Q_LOGGING_CATEGORY(lcSnapshot, "zunds.preview.snapshot")

namespace {

// In breakpoint order: breakpoint 1 uses the entry at index 0.
const char *const kClassZones[4] = {"custom-classes", "custom-classes-tablet", "custom-classes-mob",
                                    "custom-classes-mob-small"};

// The zone name is put between the quotes as it is, so it must hold no quote or backslash; only
// the CSS goes through jsLiteral.
QString zoneScript(const char *zone, const QString &css)
{
    return QStringLiteral("setStyleZoneText('%1',%2);").arg(QLatin1String(zone), jsLiteral(css));
}

} // namespace

SnapshotView::SnapshotView(QWidget *host, QObject *parent) : QObject(parent), m_host(host)
{
    m_timeout.setSingleShot(true);
    // Without this limit, a page that never answers would hold up the queued captures behind it.
    m_timeout.setInterval(10000);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        qCWarning(lcSnapshot) << "The snapshot page did not draw in time";
        finish(QImage());
    });
}

SnapshotView::~SnapshotView()
{
    // The view's parent is the holder, and deleting that takes the view with it.
    if (m_view)
        delete m_view->parentWidget();
}

QWidget *SnapshotView::view() const
{
    return m_view;
}

// The view is made at the first capture, so a program that takes none doesn't load the page.
void SnapshotView::ensureView()
{
    if (m_view)
        return;
    // A shown child of the window inside a holder of no size that clips it:
    // the engine draws it as a shown view, so it can be grabbed, and no part
    // of it is on the screen. (A window of its own is mapped on some
    // desktops even when told not to show.)
    auto *holder = new QWidget(m_host);
    holder->setObjectName(QStringLiteral("snapshotViewHolder"));
    holder->setProperty("clipsChildren", true);
    holder->setAttribute(Qt::WA_TransparentForMouseEvents);
    holder->setGeometry(0, 0, 0, 0);
    holder->lower();
    m_view = new WebCanvasView(holder);
    m_view->setObjectName(QStringLiteral("snapshotView"));
    m_view->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setGeometry(QRect(QPoint(0, 0), kViewSize));
    holder->show();
    connect(m_view, &WebCanvasView::scriptMessageReceived, this, &SnapshotView::onMessage);
    connect(m_view, &QWebEngineView::loadFinished, this, [this](bool ok) {
        // Set before anything is finished: after a failed load the startNext inside finish must
        // not send a capture to the page.
        m_loaded = ok;
        if (!ok) {
            qCWarning(lcSnapshot) << "The snapshot page did not load";
            if (m_running)
                finish(QImage());
            while (!m_waiting.empty()) {
                // The callback is taken out and its entry removed before it runs, as it may add to
                // the queue itself.
                auto done = std::move(m_waiting.front().done);
                m_waiting.pop_front();
                if (done)
                    done(QImage());
            }
            return;
        }
        // The styles go in first, so the first picture is drawn with them.
        applyState();
        startNext();
    });
    m_view->show();
    // Loading starts last, when the signals are connected and the view is shown.
    m_view->loadEditorPage();
}

void SnapshotView::run(const QString &script)
{
    // A script that comes too early is dropped without loss for the setters, since applyState
    // sends their stored values after the load.
    if (m_view && m_loaded)
        m_view->executeJS(script);
}

void SnapshotView::applyState()
{
    // The setters are given their own stored values here, which they would skip as unchanged
    // without this flag.
    m_applying = true;
    setFramework(m_framework);
    setTheme(m_themeID, m_themeCSS);
    setClassCSS(m_classCSS);
    setGlobalButtonStyle(m_buttonStyle);
    loadWebFonts(m_fontScripts);
    m_applying = false;
}

void SnapshotView::setFramework(const QString &framework)
{
    const QString value = framework.isEmpty() ? QStringLiteral("bootstrap5") : framework;
    // What the page has already is not sent again (a style sheet set again
    // is parsed again, a font sheet loads again).
    if (value == m_framework && !m_applying)
        return;
    // The default is already filled in, so an empty name after "bootstrap5" counts as no change.
    m_framework = value;
    run(QStringLiteral("setProjectFrameWork(%1);").arg(jsLiteral(m_framework)));
}

void SnapshotView::setTheme(const QString &themeID, const QString &themeCSS)
{
    if (themeID == m_themeID && themeCSS == m_themeCSS && !m_applying)
        return;
    m_themeID = themeID;
    m_themeCSS = themeCSS;
    run(zoneScript("zunds-themes", m_themeCSS));
    run(QStringLiteral("setProjectTheme(%1);").arg(jsLiteral(m_themeID)));
}

void SnapshotView::setClassCSS(const QVariantMap &renderedCSS)
{
    if (renderedCSS == m_classCSS && !m_applying)
        return;
    m_classCSS = renderedCSS;
    // The map is keyed "1" to "4". A missing breakpoint sends empty text, so CSS from an earlier
    // call doesn't stay in its zone.
    for (int bp = 1; bp <= 4; ++bp)
        run(zoneScript(kClassZones[bp - 1], m_classCSS.value(QString::number(bp)).toString()));
}

void SnapshotView::setGlobalButtonStyle(const QString &css)
{
    if (css == m_buttonStyle && !m_applying)
        return;
    m_buttonStyle = css;
    run(zoneScript("global-btn-style", m_buttonStyle));
}

void SnapshotView::loadWebFonts(const QStringList &scripts)
{
    if (scripts == m_fontScripts && !m_applying)
        return;
    m_fontScripts = scripts;
    for (const QString &script : scripts)
        run(script);
}

// May be called at any time: while the page loads or another capture runs, the request just waits
// its turn.
void SnapshotView::setUpScreenShot(const QVariantMap &parts, std::function<void(const QImage &)> done)
{
    m_waiting.push_back({parts, std::move(done)});
    ensureView();
    startNext();
}

void SnapshotView::startNext()
{
    if (m_running || !m_loaded || m_waiting.empty())
        return;
    Capture next = std::move(m_waiting.front());
    m_waiting.pop_front();
    m_running = true;
    m_current = std::move(next.done);
    // A new number for each capture lets onMessage ignore the late answer of one that has timed
    // out.
    ++m_token;
    m_view->executeJS(QStringLiteral("setUpScreenShot(parts, token);"),
                      {{QStringLiteral("parts"), next.parts}, {QStringLiteral("token"), QString::number(m_token)}});
    m_timeout.start();
}

void SnapshotView::onMessage(const QString &name, const QVariant &body)
{
    if (name != QLatin1String("snapshotReady") || !m_running)
        return;
    const QVariantMap answer = body.toMap();
    if (answer.value(QStringLiteral("token")).toString() != QString::number(m_token))
        return;
    m_reportedHeight = answer.value(QStringLiteral("height")).toInt();
    grabWhenDrawn();
}

// Token 300 gives red 44, green 1 and blue 128. Neighbouring tokens differ in red, so the frame of
// the capture before is not mistaken for this one; the colours repeat after 2^23 tokens.
QColor SnapshotView::markColour(int token)
{
    return QColor(token & 255, (token >> 8) & 255, 128 | ((token >> 16) & 127));
}

void SnapshotView::grabWhenDrawn()
{
    if (!m_running || !m_view)
        return;
    // The page has drawn; the engine hands the frame to the view a little
    // later. A grab counts once it shows this capture's mark in the bottom
    // left corner.
    QImage image = m_view->grab().toImage();
    const QPoint corner(0, image.height() - 1);
    // Tried again every 20 ms; the timeout bounds this, since finish clears m_running.
    if (image.isNull() || image.pixelColor(corner).rgb() != markColour(m_token).rgb()) {
        QTimer::singleShot(20, this, &SnapshotView::grabWhenDrawn);
        return;
    }
    // The mark is not part of the picture.
    const qreal ratio = image.devicePixelRatio() > 0 ? image.devicePixelRatio() : 1.0;
    // At a ratio of 1.5 the mark is taken as 2 by 2 pixels, and each is painted over with the
    // pixel of column 2 in its row.
    const int markSize = qMax(1, qCeil(ratio));
    for (int y = qMax(0, corner.y() - markSize + 1); y <= corner.y(); ++y)
        for (int x = 0; x < markSize && markSize < image.width(); ++x)
            image.setPixelColor(x, y, image.pixelColor(markSize, y));
    // The page reports its height in logical pixels: 300 at a ratio of 1.5 keeps the top 450 rows
    // of the grab. A height of 0 or less leaves the picture whole.
    if (m_reportedHeight > 0 && m_reportedHeight * ratio < image.height())
        image = image.copy(0, 0, image.width(), qMax(1, int(m_reportedHeight * ratio)));
    finish(image);
}

// Ends the capture, drawn or not. The state is cleared before the callback runs, so the callback
// may ask for another picture; if that starts at once, the startNext below finds it running and
// does nothing.
void SnapshotView::finish(const QImage &image)
{
    m_timeout.stop();
    m_running = false;
    auto done = std::exchange(m_current, {});
    Q_EMIT captured(!image.isNull());
    if (done)
        done(image);
    startNext();
}

} // namespace zunds
