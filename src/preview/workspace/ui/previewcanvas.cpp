/*
 * Shows one page on several simulated devices side by side and keeps them in step. Each device
 * holds its place and size in page pixels; layoutDevices turns these into widget geometry with the
 * common zoom, and updateWorkspace turns dragged geometry back. A new address loads in the first
 * device and then in the others, while messages from one page are checked and replayed in the
 * other visible ones. Focus mode narrows the layout to one breakpoint, with m_focused at 0 meaning
 * all devices. In edit mode an overlay follows the pointer from device to device.
 */
#include "preview/workspace/ui/previewcanvas.h"

#include "canvas/bridge/breakpoints.h"
#include "canvas/preview-overlays/ui/editoverlayview.h"
#include "canvas/preview-overlays/ui/focusmoderesizehandle.h"
#include "controls/ui/appstyle.h"
#include "platform/ui/scriptmessagebridge.h"

#include <algorithm>

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>
#include <QWebEngineSettings>

namespace zunds {

namespace {

constexpr int kDeviceLabelRoom = 26;

// The room above a device for its label: it shrinks with the zoom, the
// label's text does not, so a device zoomed out still leaves its label a line.
int deviceLabelRoom(const previewCanvasWV &view, double zoom)
{
    // At zoom 0.5 the scaled room is 13 pixels; a label 16 pixels high needs 20, so 20 is used.
    return std::max(qRound(kDeviceLabelRoom * zoom), view.label()->height() + 4);
}

bool sameOrigin(const QUrl &a, const QUrl &b)
{
    // The path plays no part. An address without a port reports -1, so one that spells out the
    // default port counts as another origin.
    return a.scheme() == b.scheme() && a.host() == b.host() && a.port() == b.port();
}

} // namespace

PreviewPage::PreviewPage(QWebEngineProfile *profile, QObject *parent)
    : QWebEnginePage(profile, parent)
{
    // No window is created for the request; its address goes to openOutside, when that is set.
    connect(this, &QWebEnginePage::newWindowRequested, this, [this](QWebEngineNewWindowRequest &request) {
        if (openOutside)
            openOutside(request.requestedUrl());
    });
}

// Returning true loads the address in the device, false keeps the page as it is. Until an origin
// is set, the main frame accepts only about and data addresses.
bool PreviewPage::acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame)
{
    Q_UNUSED(type);
    if (url.scheme() == QLatin1String("about") || url.scheme() == QLatin1String("data")
        || (origin.isValid() && sameOrigin(url, origin)))
        return true;
    // Anything else leaves the preview for the browser (main frame only;
    // a frame of another site, such as a map, loads in place).
    if (!isMainFrame)
        return url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    // The navigation is refused either way; without openOutside a link to another site simply
    // leads nowhere.
    if (openOutside && (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http")
                        || url.scheme() == QLatin1String("mailto") || url.scheme() == QLatin1String("tel")))
        openOutside(url);
    return false;
}

// The label is a child of the view's parent, not of the view, so it can stand above the view's
// frame. Deleting the view therefore doesn't delete it, and whoever removes a device must delete
// the label too.
previewCanvasWV::previewCanvasWV(const PreviewDevice &d, QWebEngineProfile *profile, QWidget *parent)
    : QWebEngineView(parent)
    , device(d)
    , pageSize(d.width, d.height)
    , m_page(new PreviewPage(profile, this))
    , m_bridge(new ScriptMessageBridge(this))
    , m_label(new QLabel(parent))
{
    setObjectName(QStringLiteral("previewDevice%1").arg(d.label));
    ScriptMessageBridge::install(m_page, m_bridge);
    QWebEngineScript sync;
    sync.setName(QStringLiteral("zunds-preview-sync"));
    sync.setSourceCode(previewSyncScript());
    sync.setInjectionPoint(QWebEngineScript::DocumentReady);
    // runJavaScript works in the main world by default, so the script must live there for the
    // replayed calls to find window.__zundsPreviewSync.
    sync.setWorldId(QWebEngineScript::MainWorld);
    // Paths and scroll ratios refer to the main document; reports from an embedded frame would be
    // applied to the wrong elements.
    sync.setRunsOnSubFrames(false);
    m_page->scripts().insert(sync);
    setPage(m_page);
    m_label->setObjectName(objectName() + QStringLiteral("Label"));
    m_label->setText(QStringLiteral("%1  %2 × %3").arg(d.label).arg(d.width).arg(d.height));
    setProperty("label", QVariant::fromValue<QObject *>(m_label));
    // overlayOver reads this property to decide whether the device gets its resize handles.
    setProperty("locked", false);
}

previewCanvas::previewCanvas(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("previewCanvas"));
    // Its own profile: nothing of the canvas's, nothing kept on disk.
    m_profile = new QWebEngineProfile(this);
    QWebEngineSettings *s = m_profile->settings();
    // These are set on the profile, so the device pages created with it take them over.
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("previewAddressBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 4, 8, 4);
    m_pageMenu = new QMenu(this);
    m_pageBtn = new QPushButton(tr("Pages"), bar);
    m_pageBtn->setObjectName(QStringLiteral("previewPageMenuButton"));
    m_pageBtn->setMenu(m_pageMenu);
    m_address = new QLineEdit(bar);
    m_address->setObjectName(QStringLiteral("webAddressField"));
    m_address->setReadOnly(true);
    m_allBtn = new QPushButton(tr("All Devices"), bar);
    m_allBtn->setObjectName(QStringLiteral("previewAllDevicesButton"));
    m_editBtn = new QPushButton(tr("Edit"), bar);
    m_editBtn->setObjectName(QStringLiteral("previewEditButton"));
    m_editBtn->setCheckable(true);
    auto *zoomOut = new QPushButton(bar);
    zoomOut->setObjectName(QStringLiteral("previewZoomOut"));
    setAppIcon(zoomOut, QStringLiteral("search-minus"), tr("Zoom Out"));
    auto *zoomIn = new QPushButton(bar);
    zoomIn->setObjectName(QStringLiteral("previewZoomIn"));
    setAppIcon(zoomIn, QStringLiteral("search-plus"), tr("Zoom In"));
    m_zoomLabel = new QLabel(bar);
    m_breakpointLabel = new QLabel(bar);
    m_breakpointLabel->setObjectName(QStringLiteral("previewBreakpointLabel"));
    m_breakpointDown = new QPushButton(bar);
    m_breakpointDown->setObjectName(QStringLiteral("previewBreakpointDown"));
    setAppIcon(m_breakpointDown, QStringLiteral("chevron-down"), tr("Next Smaller Device"));
    m_breakpointDown->hide();
    m_breakpointUp = new QPushButton(bar);
    m_breakpointUp->setObjectName(QStringLiteral("previewBreakpointUp"));
    setAppIcon(m_breakpointUp, QStringLiteral("chevron-up"), tr("Next Larger Device"));
    m_breakpointUp->hide();
    m_settingsBtn = new QPushButton(tr("Options"), bar);
    m_settingsBtn->setObjectName(QStringLiteral("previewSettingsButton"));
    row->addWidget(m_pageBtn);
    row->addWidget(m_address, 1);
    row->addWidget(m_breakpointDown);
    row->addWidget(m_breakpointLabel);
    row->addWidget(m_breakpointUp);
    row->addWidget(m_allBtn);
    row->addWidget(m_editBtn);
    row->addWidget(zoomOut);
    row->addWidget(m_zoomLabel);
    row->addWidget(zoomIn);
    row->addWidget(m_settingsBtn);
    outer->addWidget(bar);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("previewWorkspace"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_canvas = new QWidget;
    m_canvas->setObjectName(QStringLiteral("previewWorkspaceCanvas"));
    // Without tracking, the canvas would get mouse moves only while a button is held, and
    // eventFilter could not hide the overlay when the pointer leaves a device.
    m_canvas->setMouseTracking(true);
    m_canvas->installEventFilter(this);
    m_scroll->setWidget(m_canvas);
    // layoutDevices sets the canvas size itself, from the devices and the zoom.
    m_scroll->setWidgetResizable(false);
    outer->addWidget(m_scroll, 1);

    // The size tip lies on the canvas and scrolls with the devices; the notice below belongs to
    // the outer widget and stays put.
    m_toolTip = new QLabel(m_canvas);
    m_toolTip->setObjectName(QStringLiteral("previewSizeToolTip"));
    m_toolTip->setStyleSheet(QStringLiteral("background: rgba(0,0,0,0.75); color: white; padding: 2px 6px; border-radius: 4px;"));
    m_toolTip->hide();
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("previewNotification"));
    m_notice->setWordWrap(true);
    m_notice->setStyleSheet(QStringLiteral("background: rgba(20,20,20,0.85); color: white; padding: 10px; border-radius: 6px;"));
    m_notice->hide();

    connect(zoomIn, &QPushButton::clicked, this, [this] { setCanvasZoom(true); });
    connect(zoomOut, &QPushButton::clicked, this, [this] { setCanvasZoom(false); });
    connect(m_editBtn, &QPushButton::toggled, this, &previewCanvas::setEditMode);
    connect(m_allBtn, &QPushButton::clicked, this, &previewCanvas::resetDevices);
    // Breakpoint numbers grow as devices get narrower, so +1 leads to the next smaller one.
    connect(m_breakpointDown, &QPushButton::clicked, this, [this] { stepFocusModeBreakpoint(1); });
    connect(m_breakpointUp, &QPushButton::clicked, this, [this] { stepFocusModeBreakpoint(-1); });
    connect(m_settingsBtn, &QPushButton::clicked, this, [this] {
        if (openSettings)
            openSettings(m_settingsBtn);
    });
    // This comes last because placing the devices already uses the scroll area, the zoom label and
    // the breakpoint controls made above.
    makeDevices();
}

previewCanvas::~previewCanvas()
{
    // The pages go before their profile.
    for (const QPointer<previewCanvasWV> &view : m_views)
        delete view.data();
}

// Returns a fresh list without the views that have been destroyed, in the order of m_views.
// Callers test for an empty list or take value(0), which is null when no view is left.
QList<previewCanvasWV *> previewCanvas::webViewArray() const
{
    QList<previewCanvasWV *> out;
    for (const QPointer<previewCanvasWV> &view : m_views)
        if (view)
            out << view.data();
    return out;
}

// Replaces all devices with new ones and places them, but loads nothing; updatePreviewURL does
// that.
void previewCanvas::makeDevices()
{
    for (const QPointer<previewCanvasWV> &view : m_views)
        if (view) {
            // The label has to go first, as it is reached through the view and is not the view's
            // child.
            delete view->label();
            delete view.data();
        }
    m_views.clear();
    for (const PreviewDevice &device : previewDevices()) {
        auto *view = new previewCanvasWV(device, m_profile, m_canvas);
        view->previewPage()->openOutside = [this](const QUrl &url) {
            if (openInBrowser)
                openInBrowser(url);
        };
        // Devices made while a page is already set need its origin at once, or their first load
        // would be refused.
        view->previewPage()->origin = m_current.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
        connect(view->bridge(), &ScriptMessageBridge::messagePosted, this,
                [this, view](const QString &name, const QVariant &body) { handleMessage(view, name, body); });
        connect(view, &QWebEngineView::loadFinished, this, [this, view](bool ok) {
            view->loadedOK = ok;
            // A newly loaded document has lost the class that setPreviewColourTheme added, so it
            // is added again after each load.
            if (m_dark)
                view->page()->runJavaScript(QStringLiteral("document.body && document.body.classList.add('dark-theme');"));
            emit deviceLoaded(view, ok);
        });
        connect(view, &QWebEngineView::urlChanged, this, [this, view](const QUrl &url) {
            // The address field follows the first device alone, while followLink hears of address
            // changes on each of them.
            if (view == webViewArray().value(0))
                m_address->setText(url.toString());
            followLink(view, url);
        });
        // The pointer over a device shows the edit overlay: the events go to
        // the view's focus proxy, made now or later as the page's widget.
        view->installEventFilter(this);
        if (view->focusProxy())
            view->focusProxy()->installEventFilter(this);
        m_views << view;
    }
    resetDevices();
}

// Brings back the standard sizes and positions of the devices that are left and ends focus mode.
// m_focused must be 0 before zoomToFitWorkspace runs, since the fit would otherwise count one
// device only.
void previewCanvas::resetDevices()
{
    stopFocusReset();
    m_focused = 0;
    // With all four devices the left edges come to 60, 1320, 2148 and 2784 page pixels.
    double x = kPreviewDeviceGap;
    for (previewCanvasWV *view : webViewArray()) {
        view->pageSize = QSizeF(view->device.width, view->device.height);
        view->pagePos = QPointF(x, kPreviewDeviceGap);
        x += view->device.width + kPreviewDeviceGap;
        view->show();
        view->label()->show();
    }
    if (m_focusHandle)
        m_focusHandle->hide();
    setBreakpointLabel();
    zoomToFitWorkspace(false);
}

// Turns page positions and sizes into widget geometry at the current zoom. Changes to zoom,
// pagePos or pageSize show only after this has run.
void previewCanvas::layoutDevices()
{
    double right = 0, bottom = 0;
    for (previewCanvasWV *view : webViewArray()) {
        if (m_focused && view->device.breakpoint != m_focused) {
            view->hide();
            view->label()->hide();
            continue;
        }
        view->show();
        view->label()->show();
        view->label()->setText(QStringLiteral("%1  %2 × %3")
                                   .arg(view->device.label)
                                   .arg(qRound(view->pageSize.width()))
                                   .arg(qRound(view->pageSize.height())));
        // The label must have its final height before deviceLabelRoom reads it.
        view->label()->adjustSize();
        const int labelRoom = deviceLabelRoom(*view, m_zoom);
        // At zoom 0.5 with a label room of 20, a 768 by 1024 device at (1320, 60) gets the frame
        // (660, 50) with 384 by 512 pixels.
        const QRect frame(qRound(view->pagePos.x() * m_zoom), qRound(view->pagePos.y() * m_zoom) + labelRoom,
                          qRound(view->pageSize.width() * m_zoom), qRound(view->pageSize.height() * m_zoom));
        view->setGeometry(frame);
        // The page is scaled along with its frame, so it still lays itself out for the device
        // width: 384 pixels at 0.5 are 768 page pixels.
        if (!qFuzzyCompare(view->zoomFactor(), m_zoom))
            view->setZoomFactor(m_zoom);
        view->label()->move(frame.x(), frame.y() - view->label()->height() - 4);
        // On a narrow device zoomed far out the label can reach further right than the frame, and
        // the canvas has to hold both.
        right = qMax(right, double(std::max(frame.right(), view->label()->geometry().right())));
        bottom = qMax(bottom, double(frame.bottom()));
    }
    const QSize viewport = m_scroll->viewport()->size();
    // The canvas fills at least the viewport, so the free area around the devices also reports
    // mouse moves.
    m_canvas->resize(qMax(int(right + kPreviewDeviceGap * m_zoom), viewport.width()),
                     qMax(int(bottom + kPreviewDeviceGap * m_zoom), viewport.height()));
    m_zoomLabel->setText(QStringLiteral("%1 %").arg(qRound(m_zoom * 100)));
    if (m_focusHandle && m_focused)
        m_focusHandle->positionHandle();
}

void previewCanvas::updatePreviewURL(const QUrl &url)
{
    m_current = url;
    m_address->setText(url.toString());
    const QUrl origin = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
    const QList<previewCanvasWV *> views = webViewArray();
    for (previewCanvasWV *view : views) {
        // The origin must be in place before load, because acceptNavigationRequest compares the
        // address with it.
        view->previewPage()->origin = origin;
        view->loadedOK = false;
    }
    if (views.isEmpty())
        return;
    // The first device loads alone, the others once it shows: the page the
    // user looks at first does not wait for three others.
    previewCanvasWV *first = views.first();
    // The handler needs its own connection in order to run just once, but connect returns it only
    // after the lambda is made; the shared pointer bridges that.
    auto rest = std::make_shared<QMetaObject::Connection>();
    *rest = connect(first, &QWebEngineView::loadFinished, this, [this, rest, url, first] {
        disconnect(*rest);
        // Another address was set while this one was loading, and the handler of that later call
        // takes care of the other devices. The load's result is not looked at, so they load even
        // when the first device failed.
        if (m_current != url)
            return;
        for (previewCanvasWV *view : webViewArray())
            if (view != first)
                view->load(url);
    });
    first->load(url);
}

void previewCanvas::followLink(previewCanvasWV *from, const QUrl &url)
{
    // "Link Preview": a page followed on one device opens on the others.
    if (!settingOn || !settingOn("link_preview") || !url.isValid() || !sameOrigin(url, m_current))
        return;
    // A jump to an anchor within the same page changes only the fragment and is not carried over.
    const QUrl plain = url.adjusted(QUrl::RemoveFragment);
    if (plain == m_current.adjusted(QUrl::RemoveFragment))
        return;
    // Setting this before the loads stops the echo: when the other devices report the new address,
    // it equals m_current and the method returns above.
    m_current = url;
    for (previewCanvasWV *view : webViewArray())
        if (view != from && view->url().adjusted(QUrl::RemoveFragment) != plain)
            view->load(url);
}

void previewCanvas::handleMessage(previewCanvasWV *from, const QString &name, const QVariant &body)
{
    if (name == QLatin1String("zundsOpenNewTab")) {
        // Relative targets are resolved against the sending device's page: "b.html" posted from
        // /a/index.html becomes /a/b.html.
        const QUrl target = from->url().resolved(QUrl(body.toString()));
        if (openInBrowser && target.isValid())
            openInBrowser(target);
    } else if (name == QLatin1String("previewNotification")) {
        showNotification(body.toString());
    } else if (name == QLatin1String("zundsPreviewSync")) {
        // Without a settingOn callback all three kinds of synchronisation count as off.
        const auto on = [this](const char *key) { return settingOn && settingOn(key); };
        const std::optional<QString> call = previewSyncCall(body.toMap(), on("preview_sync_scroll"),
                                                            on("preview_sync_clicks"), on("preview_sync_input"));
        if (!call)
            return;
        // The sender has already done the action itself, and devices hidden by focus mode are left
        // out.
        for (previewCanvasWV *view : webViewArray())
            if (view != from && view->isVisible())
                view->page()->runJavaScript(*call);
    }
}

void previewCanvas::showNotification(const QString &text)
{
    m_notice->setText(text.left(500));
    // The width limit must be set before adjustSize, so that long text wraps and the height grows.
    // In a widget 1000 wide, a notice 360 wide then starts at 1000 - 360 - 16 = 624.
    m_notice->setMaximumWidth(360);
    m_notice->adjustSize();
    m_notice->move(width() - m_notice->width() - 16, 48);
    m_notice->raise();
    m_notice->show();
    // Listeners get the whole text; only the display is cut to 500 characters.
    emit notificationShown(text);
    QTimer::singleShot(4000, m_notice, &QWidget::hide);
}

void previewCanvas::setPreviewColourTheme(bool dark)
{
    // The choice is kept for pages that finish loading later; the script reaches only the
    // documents present now, and does nothing where there is no body yet.
    m_dark = dark;
    const QString script = dark ? QStringLiteral("document.body && document.body.classList.add('dark-theme');")
                                : QStringLiteral("document.body && document.body.classList.remove('dark-theme');");
    for (previewCanvasWV *view : webViewArray())
        view->page()->runJavaScript(script);
}

void previewCanvas::setCanvasZoom(bool zoomIn)
{
    // One step changes the zoom by 0.1 within 0.1 to 1.0. The page positions stay, so the gaps
    // shrink and grow with the devices.
    m_zoom = qBound(kPreviewZoomMin, m_zoom + (zoomIn ? kPreviewZoomStep : -kPreviewZoomStep), kPreviewZoomMax);
    layoutDevices();
}

void previewCanvas::zoomToFitWorkspace(bool)
{
    QList<QSizeF> sizes;
    // In focus mode only the focused device is counted. The label's room is added to the height,
    // so that the label fits as well.
    for (previewCanvasWV *view : webViewArray())
        if (!m_focused || view->device.breakpoint == m_focused)
            sizes << view->pageSize + QSizeF(0, kDeviceLabelRoom);
    const QSize viewport = m_scroll->viewport()->size();
    m_zoom = previewFitZoom(sizes, viewport.width(), viewport.height());
    // Centring needs the new zoom, as the viewport is measured in page pixels here. In a viewport
    // of 1600 by 1100 the 576 wide device fits at zoom 1 and starts at (1600 - 576) / 2 = 512; the
    // gap is the least distance from the left edge.
    if (m_focused)
        for (previewCanvasWV *view : webViewArray())
            if (view->device.breakpoint == m_focused)
                view->pagePos = QPointF(qMax<double>(kPreviewDeviceGap, (viewport.width() / m_zoom - view->pageSize.width()) / 2),
                                        kPreviewDeviceGap);
    layoutDevices();
}

void previewCanvas::windowResize()
{
    // Each resize fits the devices anew, which replaces a zoom chosen with the buttons.
    zoomToFitWorkspace(false);
}

void previewCanvas::updateWorkspace()
{
    // The overlay moved or resized a device in widget pixels.
    for (previewCanvasWV *view : webViewArray()) {
        // Hidden devices are skipped: their geometry may stem from an earlier zoom and would give
        // wrong page values.
        if (!view->isVisible())
            continue;
        const QRect g = view->geometry();
        // The inverse of the layout below, label room included: a device
        // moved sideways keeps its height.
        view->pagePos = QPointF(g.x() / m_zoom, (g.y() - deviceLabelRoom(*view, m_zoom)) / m_zoom);
        view->pageSize = QSizeF(g.width() / m_zoom, g.height() / m_zoom);
    }
    layoutDevices();
}

void previewCanvas::refreshWorkspaceMenu()
{
    // The button is on when there is something to bring back: a single device in focus, or a
    // device missing from the full set.
    m_allBtn->setEnabled(m_focused != 0 || webViewArray().size() < previewDevices().size());
}

// Finds the device by its object name, such as "previewDeviceMD". Its label is deleted here, while
// the view just leaves the list and remains a child of the canvas. The loop ends after the removal
// because the indexes behind it have shifted.
void previewCanvas::removeWorkspaceWebView(const QString &name)
{
    for (qsizetype i = 0; i < m_views.size(); ++i)
        if (m_views.at(i) && m_views.at(i)->objectName() == name) {
            delete m_views.at(i)->label();
            m_views.removeAt(i);
            break;
        }
}

void previewCanvas::setEditMode(bool on)
{
    m_editMode = on;
    // setChecked emits toggled, which calls this method again; the comparison ends that round
    // trip. It also lets code switch the mode with the button following.
    if (m_editBtn->isChecked() != on)
        m_editBtn->setChecked(on);
    if (!on && m_overlay)
        m_overlay->hide();
}

void previewCanvas::setEditToolTipDetails(const QVariantMap &details)
{
    if (details.value(QStringLiteral("hidden")).toInt() == 1) {
        m_toolTip->hide();
        return;
    }
    m_toolTip->setText(details.value(QStringLiteral("value")).toString());
    m_toolTip->adjustSize();
    const QPoint inWindow(details.value(QStringLiteral("x")).toInt(), details.value(QStringLiteral("y")).toInt());
    // The details give x and y relative to the window, whereas the tip is placed on the canvas. A
    // tip 20 high for the canvas point (100, 80) goes to (105, 55).
    const QPoint at = m_canvas->mapFrom(window(), inWindow);
    m_toolTip->move(at.x() + 5, at.y() - m_toolTip->height() - 5);
    m_toolTip->raise();
    m_toolTip->show();
}

void previewCanvas::setPreviewModeBreakpoint(int breakpoint)
{
    setFocusModeBreakpoint(breakpoint);
}

// Gives null when the device was removed, which callers have to check.
previewCanvasWV *previewCanvas::deviceForBreakpoint(int breakpoint) const
{
    previewCanvasWV *found = nullptr;
    for (previewCanvasWV *view : webViewArray())
        if (view->device.breakpoint == breakpoint)
            found = view;
    return found;
}

void previewCanvas::setFocusModeBreakpoint(int breakpoint)
{
    breakpoint = normalizedBreakpoint(breakpoint);
    previewCanvasWV *target = deviceForBreakpoint(breakpoint);
    if (!target)
        return;
    stopFocusReset();
    // The focus must be set before the fit, which then measures and centres this device alone;
    // layoutDevices hides the others.
    m_focused = breakpoint;
    target->pageSize = QSizeF(target->device.width, target->device.height);
    // Kept for resetFocusViewWidth, which takes the size from it after the handle has changed the
    // width.
    m_focusStartFrame = QRectF(target->pagePos, target->pageSize);
    zoomToFitWorkspace(false);
    // The handle is placed beside the device, so it comes after the layout has given the device
    // its final frame.
    toggleFocusResizeHandle();
    setBreakpointLabel();
    refreshWorkspaceMenu();
}

void previewCanvas::resetFocusViewWidth()
{
    previewCanvasWV *target = m_focused ? deviceForBreakpoint(m_focused) : nullptr;
    if (!target)
        return;
    stopFocusReset();
    // The handle stays away until the user focuses a device again.
    if (m_focusHandle)
        m_focusHandle->hide();
    // The frame focus mode began with, centred; the device glides there
    // from the width the handle left it at.
    const QRect from = target->geometry();
    target->pageSize = m_focusStartFrame.size();
    // The layout is run first to learn the target frame; the view is then put back to its old
    // frame and glides from there.
    zoomToFitWorkspace(false);
    const QRect to = target->geometry();
    if (from == to) {
        setBreakpointLabel();
        return;
    }
    target->setGeometry(from);
    auto *glide = new QPropertyAnimation(target, "geometry", this);
    glide->setDuration(250);
    glide->setEasingCurve(QEasingCurve::OutCubic);
    glide->setStartValue(from);
    glide->setEndValue(to);
    connect(glide, &QPropertyAnimation::finished, this, [this] {
        // The final layout brings the label and the canvas size in line with the frame the device
        // has reached.
        layoutDevices();
        setBreakpointLabel();
    });
    m_focusReset = glide;
    glide->start(QAbstractAnimation::DeleteWhenStopped);
}

void previewCanvas::stopFocusReset()
{
    // Stopping a glide halfway doesn't emit finished, so its closing layout is skipped. The
    // methods here that call this lay the devices out themselves afterwards.
    if (m_focusReset)
        m_focusReset->stop();
}

void previewCanvas::setBreakpointLabel()
{
    m_breakpointDown->setVisible(m_focused != 0);
    m_breakpointUp->setVisible(m_focused != 0);
    if (!m_focused) {
        m_breakpointLabel->clear();
        return;
    }
    for (previewCanvasWV *view : webViewArray())
        if (view->device.breakpoint == m_focused && view->isVisible()) {
            // The page's own width while the view shows it (the zoomed pixels
            // round it off, so 768 could read as 767); the drawn width while
            // the width handle drags the view.
            const double drawn = view->geometry().width();
            // At zoom 0.3 a width of 768 is drawn as 230 pixels, which would read back as 767; the
            // difference of 0.4 stays within the limit, so 768 is used. Dragged to 180 pixels, the
            // view reads as 600.
            const double width = qAbs(view->pageSize.width() * m_zoom - drawn) <= 1.0 ? view->pageSize.width()
                                                                                      : qRound(drawn / m_zoom);
            m_breakpointLabel->setText(breakpointLabelForWidth(width));
        }
    // The buttons follow the label shown, not m_focused, because dragging can take a device into
    // another breakpoint's width.
    const QString shown = m_breakpointLabel->text();
    m_breakpointDown->setEnabled(shown != QLatin1String("XS"));
    m_breakpointUp->setEnabled(shown != QLatin1String("LG"));
}

void previewCanvas::stepFocusModeBreakpoint(int step)
{
    if (!m_focused)
        return;
    static const QStringList labels{QStringLiteral("LG"), QStringLiteral("MD"), QStringLiteral("SM"),
                                    QStringLiteral("XS")};
    const qsizetype shown = labels.indexOf(m_breakpointLabel->text());
    // Stepping starts from the breakpoint shown: a focused MD dragged until it reads SM counts as
    // 3, so a step down leads to 4, XS. A label outside the list falls back to m_focused.
    const int from = shown >= 0 ? int(shown) + 1 : m_focused;
    const int to = qBound(1, from + step, 4);
    // The second test matters at the ends: an MD widened until it reads LG has from and to both at
    // 1, yet stepping up still moves the focus to the LG device.
    if (to != from || to != m_focused)
        setFocusModeBreakpoint(to);
}

void previewCanvas::toggleFocusResizeHandle()
{
    if (!m_focused) {
        if (m_focusHandle)
            m_focusHandle->hide();
        return;
    }
    // The handle is made on first use and then kept; later calls only give it another target. The
    // target must be set before positionHandle.
    if (!m_focusHandle)
        m_focusHandle = new focusModeResizeHandle(m_canvas);
    for (previewCanvasWV *view : webViewArray())
        if (view->device.breakpoint == m_focused)
            m_focusHandle->setTargetWebview(view);
    m_focusHandle->raise();
    m_focusHandle->show();
    m_focusHandle->positionHandle();
    m_focusHandle->highlightHandle();
}

void previewCanvas::fixFocusModeInteraction()
{
    // Hiding the parent sends hide and show events to the visible children without changing which
    // of them are meant to be visible.
    m_canvas->hide();
    m_canvas->show();
}

void previewCanvas::overlayOver(previewCanvasWV *view)
{
    if (!m_editMode)
        return;
    if (!m_overlay) {
        m_overlay = new editOverlayView(view->geometry(), m_canvas);
        m_overlay->hide();
    }
    // Read before the overlay is shown again: it fades in when it appears, but not when it moves
    // straight from one device to the next.
    const bool appearing = m_overlay->isHidden();
    m_overlay->setTargetWebView(view);
    m_overlay->setFrame(view->geometry());
    // The device comes up just below the overlay (over devices it was
    // dragged onto); a locked one shows no handles.
    view->raise();
    // The order of the two raise calls decides the stacking; the other way round the device would
    // cover the overlay.
    m_overlay->raise();
    m_overlay->setLockBtnState();
    const bool locked = view->property("locked").toBool();
    for (OverlayEdge edge : {OverlayEdge::Top, OverlayEdge::Bottom, OverlayEdge::Left, OverlayEdge::Right})
        if (QWidget *handle = m_overlay->handle(edge))
            handle->setVisible(!locked);
    m_overlay->show();
    if (appearing) {
        // The opacity effect stays on the overlay and is used again, so only the short animation
        // is new each time.
        auto *effect = qobject_cast<QGraphicsOpacityEffect *>(m_overlay->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(m_overlay);
            m_overlay->setGraphicsEffect(effect);
        }
        auto *fade = new QPropertyAnimation(effect, "opacity", m_overlay);
        fade->setDuration(200);
        fade->setStartValue(0.0);
        fade->setEndValue(1.0);
        fade->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

bool previewCanvas::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove || event->type() == QEvent::HoverMove) {
        // Moves over the free canvas hide the overlay once the pointer is outside it. Moves over a
        // page arrive at the view's focus proxy instead and bring the overlay there.
        if (watched == m_canvas && m_overlay && m_overlay->isVisible()) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            if (!m_overlay->geometry().contains(at))
                m_overlay->hide();
        } else {
            for (previewCanvasWV *view : webViewArray())
                if (watched == view->focusProxy())
                    overlayOver(view);
        }
    }
    // The page's widget can be added after the view was made. A child is not ready while
    // ChildAdded is being delivered, so the filter is installed on the next turn of the event
    // loop; by then the view may be gone, hence the QPointer. Installing the same filter again
    // doesn't make events arrive twice.
    if (event->type() == QEvent::ChildAdded && watched != m_canvas)
        for (previewCanvasWV *view : webViewArray())
            if (watched == view)
                QTimer::singleShot(0, this, [this, view = QPointer<previewCanvasWV>(view)] {
                    if (view && view->focusProxy())
                        view->focusProxy()->installEventFilter(this);
                });
    // Nothing is consumed here, so the pages keep getting their mouse events.
    return QWidget::eventFilter(watched, event);
}

void previewCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The fit waits for the next turn of the event loop, when the layout has given the scroll area
    // its new viewport size.
    QTimer::singleShot(0, this, [this] { windowResize(); });
}

} // namespace zunds
