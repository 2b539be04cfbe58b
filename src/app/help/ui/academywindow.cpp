/*
 * Runs a small browser window around one web view that is confined to the site's host and the
 * video hosts, both read from the preferences at construction. Searches, the Home button and links
 * inside the page all come down to allowsNavigation: loadSiteURL asks it before loading, and the
 * page's navigation policy asks it again. An accepted main-frame move on the site's own host
 * raises the cover through startedLoading. A successful loadFinished lowers it again in
 * didFinishNavigation, which also refreshes the back and forward buttons.
 */
#include "app/help/ui/academywindow.h"

#include "app/delegate/appdelegate.h"
#include "app/help/helpsites.h"
#include "app/help/ui/helpwebpage.h"
#include "app/shell/ui/windowrestorable.h"
#include "controls/ui/appstyle.h"
#include "platform/ui/qtprompter.h"
#include "platform/ui/scriptmessagebridge.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcAcademy, "zunds.help.academy", QtInfoMsg)

namespace zunds {

academyWindow::academyWindow(AppDelegate &delegate, QWidget *parent)
    : QWidget(parent, Qt::Window), m_delegate(delegate), m_site(academyHomeURL(delegate.prefs())),
      m_videoHosts(academyVideoHosts(delegate.prefs()))
{
    setObjectName(QStringLiteral("academyWindow"));
    setWindowTitle(tr("Academy"));
    // It comes back where it was left on its screen.
    new appWindowRestorable(this, QStringLiteral("academyWindow"));
    setMouseTracking(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 6, 8, 6);
    m_back = new QPushButton(this);
    setAppIcon(m_back, QStringLiteral("chevron-left"), tr("Back"));
    m_forward = new QPushButton(this);
    setAppIcon(m_forward, QStringLiteral("chevron-right"), tr("Forward"));
    m_home = new QPushButton(tr("Home"), this);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setClearButtonEnabled(true);
    m_openInBrowser = new QPushButton(tr("Open In Browser"), this);
    // Both start off because the history is still empty; didFinishNavigation sets them from the
    // history after a good load.
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addWidget(m_home);
    bar->addWidget(m_search, 1);
    bar->addWidget(m_openInBrowser);
    layout->addLayout(bar);

    // The page stays hidden under a cover with the spinner until it has loaded.
    auto *stack = new QWidget(this);
    auto *stackLayout = new QStackedLayout(stack);
    // StackAll keeps the page visible beneath the cover, so the page shows through while the cover
    // fades. With one widget shown at a time there would be nothing behind the fade.
    stackLayout->setStackingMode(QStackedLayout::StackAll);
    m_cover = new QWidget(stack);
    m_cover->setAutoFillBackground(true);
    auto *coverLayout = new QVBoxLayout(m_cover);
    m_spinner = new QProgressBar(m_cover);
    m_spinner->setObjectName(QStringLiteral("progressSpinner"));
    m_spinner->setRange(0, 0); // turning, no amount
    m_spinner->setTextVisible(false);
    m_spinner->setFixedWidth(160);
    coverLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    // setCoverVisible casts the cover's effect to this type and its parent's layout to
    // QStackedLayout without a check, so a change to either must be made there too.
    m_cover->setGraphicsEffect(new QGraphicsOpacityEffect(m_cover));
    // This starts the first load, whose navigation check can lead to startedLoading, so the cover,
    // its effect and the spinner must exist by now. It also creates m_view, which the stack takes
    // two lines further down.
    setUpWKWebView();
    stackLayout->addWidget(m_cover);
    stackLayout->addWidget(m_view);
    stackLayout->setCurrentWidget(m_cover);
    layout->addWidget(stack, 1);

    // redirectAction reads this property back as a string, so the address is stored as text and
    // not as a QUrl.
    m_home->setProperty("url", m_site.toString());
    connect(m_home, &QPushButton::clicked, this, [this] { redirectAction(m_home); });
    connect(m_back, &QPushButton::clicked, this, [this] { webViewNavigationAction(0); });
    connect(m_forward, &QPushButton::clicked, this, [this] { webViewNavigationAction(1); });
    connect(m_search, &QLineEdit::returnPressed, this, &academyWindow::searchAcademy);
    connect(m_openInBrowser, &QPushButton::clicked, this, &academyWindow::openInBrowser);

    // Called once by hand, because the connection below reacts only to later theme changes.
    setWindowThemeColor();
    setUpLocalization();
    connect(&delegate, &AppDelegate::changeAppColour, this, &academyWindow::setWindowThemeColor);
    resize(1000, 700);
}

void academyWindow::setUpLocalization()
{
    m_home->setToolTip(tr("Academy Home"));
    m_openInBrowser->setToolTip(tr("Open In Browser"));
    m_forward->setToolTip(tr("Forward"));
    m_back->setToolTip(tr("Back"));
    m_search->setPlaceholderText(tr("Search Lessons"));
}

void academyWindow::setUpWKWebView()
{
    m_view = new QWebEngineView(this);
    m_page = new HelpWebPage(m_view);
    m_page->setBackgroundColor(Qt::transparent);
    m_page->setNavigationPolicy([this](const QUrl &url, bool isMainFrame) {
        if (!allowsNavigation(url))
            return false;
        // Embedded frames, such as a video player inside a lesson, load without bringing the cover
        // back over a page already being read. A main-frame move to a video host is accepted
        // without the cover too.
        if (isMainFrame && url.host().compare(m_site.host(), Qt::CaseInsensitive) == 0)
            startedLoading(url);
        return true;
    });
    m_messages = new ScriptMessageBridge(this);
    ScriptMessageBridge::install(m_page, m_messages);
    connect(m_messages, &ScriptMessageBridge::messagePosted, this,
            [this](const QString &name, const QVariant &body) {
                if (name == QLatin1String("zundsEvent"))
                    processTutorialAction(body);
            });
    m_view->setPage(m_page);
    connect(m_page, &QWebEnginePage::loadFinished, this, &academyWindow::didFinishNavigation);
    // The load comes last, when the policy, the message bridge and the loadFinished connection are
    // all in place for the first page.
    m_view->load(m_site);
}

bool academyWindow::allowsNavigation(const QUrl &url) const
{
    return academyNavigationAllowed(url, m_site.host(), m_videoHosts);
}

void academyWindow::startedLoading(const QUrl &)
{
    // The spinner was hidden when the previous page was revealed, so it has to be shown again
    // along with the cover.
    m_spinner->show();
    setCoverVisible(true, false);
}

void academyWindow::didFinishNavigation(bool ok)
{
    if (!ok) {
        // The spinner keeps turning: the page did not come.
        qCInfo(lcAcademy) << "Failed To Load";
        return;
    }
    executeJS(academyInAppModeScript());
    // Scripts run asynchronously, so the wait gives the in-app script time to act before the page
    // is revealed. With the fade the page is clear after about 650 ms (400 waiting, 250 fading);
    // with reduced motion it appears at 400 ms. Passing `this` as context drops the call if the
    // window is destroyed first.
    QTimer::singleShot(400, this, [this] {
        m_spinner->hide();
        setCoverVisible(false, !m_delegate.reduceMotion());
    });
    m_back->setEnabled(m_view->history()->canGoBack());
    m_forward->setEnabled(m_view->history()->canGoForward());
}

void academyWindow::setCoverVisible(bool covered, bool animated)
{
    auto *effect = static_cast<QGraphicsOpacityEffect *>(m_cover->graphicsEffect());
    auto *stack = static_cast<QStackedLayout *>(m_cover->parentWidget()->layout());
    if (covered) {
        // An earlier fade leaves the opacity at 0, so without this reset the cover would come back
        // invisible. Covering is immediate whatever `animated` says.
        effect->setOpacity(1.0);
        m_cover->show();
        stack->setCurrentWidget(m_cover);
        return;
    }
    if (!animated) {
        m_cover->hide();
        return;
    }
    auto *fade = new QPropertyAnimation(effect, "opacity", m_cover);
    fade->setDuration(250);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    // Hiding at the end matters even though the cover is fully transparent by then: a visible
    // widget on top would still take the mouse clicks meant for the page.
    connect(fade, &QPropertyAnimation::finished, m_cover, &QWidget::hide);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void academyWindow::setWindowThemeColor()
{
    if (m_delegate.darkInterface())
        QtPrompter::applyDarkAppearance(this);
    else
        setPalette(QApplication::palette());
}

void academyWindow::searchAcademy()
{
    // Surrounding blanks are dropped, so "  layers " searches for "layers" and a field of blanks
    // does nothing.
    const QString text = m_search->text().trimmed();
    if (!text.isEmpty())
        loadSiteURL(academySearchURL(m_site, text));
}

void academyWindow::redirectAction(QObject *sender)
{
    m_search->clear();
    if (sender)
        loadSiteURL(QUrl(sender->property("url").toString()));
}

void academyWindow::webViewNavigationAction(int tag)
{
    if (tag == 0)
        m_view->back();
    else
        m_view->forward();
    m_search->clear();
}

void academyWindow::loadSiteURL(const QUrl &url)
{
    // A refused address leaves the current page in place.
    if (allowsNavigation(url))
        m_view->load(url);
}

void academyWindow::openInBrowser()
{
    m_page->openExternally(m_view->url());
}

void academyWindow::executeJS(const QString &script)
{
    m_page->runJavaScript(script);
}

void academyWindow::processTutorialAction(const QVariant &body)
{
    qCInfo(lcAcademy) << "Action Type" << body.toString();
}

void academyWindow::closeEvent(QCloseEvent *event)
{
    // The script goes out first, while the page is still showing. The signal is emitted before the
    // window is hidden, so a listener that asks isVisible() at that point still gets true.
    executeJS(academyPauseVideoScript());
    Q_EMIT academyWindowClosed();
    QWidget::closeEvent(event);
}

} // namespace zunds
