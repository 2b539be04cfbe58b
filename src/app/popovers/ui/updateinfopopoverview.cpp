/*
 * Shows update notes in a small web view inside a painted popover. The first show event starts the
 * load, pageLoaded then sets the theme class and puts the notes in, and populated is emitted when
 * that script has ended. The notes are read at that late point, so they have to be set before the
 * page finishes loading. The page comes from the app's resources with its script put inline, which
 * lets it load as a single text without fetching another file.
 */
#include "app/popovers/ui/updateinfopopoverview.h"

#include "model/html/notessanitizer.h"
#include "model/text/jsliteral.h"
#include "platform/supportpaths.h"

#include <QFile>
#include <QGuiApplication>
#include <QUuid>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace zunds {

Q_LOGGING_CATEGORY(lcUpdateInfo, "zunds.updateinfo")

namespace {

constexpr int kPopoverWidth = 340;
constexpr int kPopoverHeight = 260;

// Loads the notes page once; every other navigation is cancelled.
class UpdateInfoPage : public QWebEnginePage
{
public:
    UpdateInfoPage(QWebEngineProfile *profile, QObject *parent) : QWebEnginePage(profile, parent) {}

protected:
    // setHtml arrives here as a main frame load with a data address. The flag lets that through
    // once, so a second data load, a clicked link or a subframe is refused. The log gets the
    // scheme, not the whole address.
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override
    {
        Q_UNUSED(type);
        // The one load is the page handed over as text.
        if (isMainFrame && !m_loadedOnce && (url.scheme() == QLatin1String("data") || url.isEmpty() ||
                                             url == QUrl(QStringLiteral("about:blank")))) {
            m_loadedOnce = true;
            return true;
        }
        qCInfo(lcUpdateInfo).noquote() << "Navigation from the update notes cancelled:" << url.scheme();
        return false;
    }
    // Returning null refuses a new window, for example from a link with a blank target.
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }

private:
    bool m_loadedOnce = false;
};

} // namespace

updateInfoPopoverView::updateInfoPopoverView(bool darkInterface, QWidget *parent)
    : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint), m_dark(darkInterface)
{
    setObjectName(QStringLiteral("updateInfoPopoverView"));
    setAttribute(Qt::WA_TranslucentBackground);
    resize(kPopoverWidth, kPopoverHeight);
    auto *layout = new QVBoxLayout(this);
    // Leaves a rim of 6 pixels around the web view, where the panel and its outline show.
    layout->setContentsMargins(6, 6, 6, 6);
    // A profile of its own that keeps nothing on disk.
    auto *profile = new QWebEngineProfile(this);
    m_webView = new QWebEngineView(this);
    // The page belongs to the view, so it goes before the profile.
    auto *page = new UpdateInfoPage(profile, m_webView);
    QWebEngineSettings *settings = page->settings();
    // JavaScript itself stays on, because the theme class and the notes are put in by scripts run
    // in the page.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::LocalStorageEnabled, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // Without this the page would cover the panel drawn in paintEvent with its own background.
    page->setBackgroundColor(Qt::transparent);
    m_webView->setPage(page);
    m_webView->setContextMenuPolicy(Qt::NoContextMenu);
    layout->addWidget(m_webView);
    connect(page, &QWebEnginePage::loadFinished, this, &updateInfoPopoverView::pageLoaded);
}

// QObject deletes children in the order they were added, which would take the profile before the
// view. Deleting the view by hand, and with it the page, turns that around.
updateInfoPopoverView::~updateInfoPopoverView()
{
    // The page goes before the profile it uses.
    delete m_webView;
}

std::optional<QString> updateInfoPopoverView::pageHTML()
{
    QFile page(resourceRootPath() + QStringLiteral("/updateInfo.html"));
    QFile script(resourceRootPath() + QStringLiteral("/vendor/jquery.min.js"));
    if (!page.open(QIODevice::ReadOnly) || !script.open(QIODevice::ReadOnly))
        return std::nullopt;
    QString html = QString::fromUtf8(page.readAll());
    QString code = QString::fromUtf8(script.readAll());
    // Inside a script element only "</script" could end it early.
    code.replace(QStringLiteral("</script"), QStringLiteral("<\\/script"), Qt::CaseInsensitive);
    // Has to match the tag in the page character for character. If its attributes are written
    // differently there, the result is nothing, as with a missing file.
    const QString tag = QStringLiteral("<script nonce=\"ZUNDS_NONCE\" src=\"vendor/jquery.min.js\"></script>");
    if (!html.contains(tag))
        return std::nullopt;
    html.replace(tag, QStringLiteral("<script nonce=\"ZUNDS_NONCE\">") + code + QStringLiteral("</script>"));
    // The 16 bytes of a UUID give 22 base64 characters without padding. The replacement runs after
    // the script is put in, so the new tag and other places in the page that hold the placeholder
    // get the same value, fresh for each call.
    const QString nonce = QString::fromLatin1(QUuid::createUuid().toRfc4122().toBase64(QByteArray::OmitTrailingEquals));
    html.replace(QStringLiteral("ZUNDS_NONCE"), nonce);
    return html;
}

void updateInfoPopoverView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The flag is not reset, so showing the popover again keeps the loaded page.
    if (!m_loading)
        setupWebView();
}

void updateInfoPopoverView::setupWebView()
{
    if (m_loading)
        return;
    // Set before the files are read, so a missing page is reported once and not tried again at the
    // next show.
    m_loading = true;
    const auto html = pageHTML();
    if (!html) {
        qCWarning(lcUpdateInfo) << "The update notes page is missing from the resources";
        return;
    }
    m_webView->setHtml(*html);
}

void updateInfoPopoverView::pageLoaded(bool ok)
{
    if (!ok) {
        qCWarning(lcUpdateInfo) << "The update notes page did not load";
        return;
    }
    // Both classes are removed first, so the body ends up with just one of them. This runs after
    // the load because it needs the page's jQuery.
    executeJS(QStringLiteral("$('body').removeClass('zundsapp-light-theme zundsapp-dark-theme')"
                             ".addClass('zundsapp-%1-theme');")
                  .arg(m_dark ? QStringLiteral("dark") : QStringLiteral("light")));
    populateUpdateInfo();
}

void updateInfoPopoverView::populateUpdateInfo()
{
    // The order matters: jQuery's html() runs script elements found in markup, so the notes are
    // reduced first and then turned into a literal. The placeholder has no quotes around it, so
    // jsLiteral has to supply them. A "%1" within the notes stays as it is, since arg() fills in
    // the template alone.
    const QString script = QStringLiteral("$(\"#info\").html(%1);").arg(jsLiteral(html::sanitizeUpdateNotes(m_updateInfo)));
    // The answer comes later, when the popover may already be closed and deleted; the QPointer is
    // null then. The script's result is not looked at.
    m_webView->page()->runJavaScript(script, [self = QPointer<updateInfoPopoverView>(this)](const QVariant &) {
        if (self)
            Q_EMIT self->populated();
    });
}

void updateInfoPopoverView::executeJS(const QString &script)
{
    m_webView->page()->runJavaScript(script);
}

void updateInfoPopoverView::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    // The panel behind the transparent page.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(panel, m_dark ? QColor(30, 28, 40, 245) : QColor(250, 250, 252, 245));
    painter.setPen(m_dark ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 40));
    painter.drawPath(panel);
}

// The popover deletes itself on closing, so a caller that keeps the pointer should hold it in a
// QPointer. With an anchor, the anchor's window is the parent; without one, the popover has no
// parent and opens at 0, 0.
updateInfoPopoverView *showUpdateInfoPopover(QWidget *anchor, const QString &notes, bool darkInterface)
{
    auto *popover = new updateInfoPopoverView(darkInterface, anchor ? anchor->window() : nullptr);
    popover->setAttribute(Qt::WA_DeleteOnClose);
    popover->setUpdateInfo(notes);
    QPoint position(0, 0);
    if (anchor) {
        // Centred under the anchor: for one 24 wide, 12 - 170 puts the left edge 158 pixels left
        // of the anchor's.
        const QPoint below = anchor->mapToGlobal(QPoint(anchor->width() / 2 - popover->width() / 2, anchor->height()));
        position = below;
        const QScreen *screen = anchor->screen();
        // With the screen's bottom at 1079 and the anchor's lower edge at 900, 900 + 260 = 1160
        // does not fit, so the popover goes above, its lower edge on the anchor's top.
        if (screen && below.y() + popover->height() > screen->availableGeometry().bottom())
            position = anchor->mapToGlobal(QPoint(anchor->width() / 2 - popover->width() / 2, -popover->height()));
    }
    popover->move(position);
    // Comes after setUpdateInfo, because showing starts the load that ends with the notes being
    // put in.
    popover->show();
    return popover;
}

} // namespace zunds
