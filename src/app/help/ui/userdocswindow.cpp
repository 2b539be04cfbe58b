/*
 * Shows the documentation site in a web view with back, forward and open-in-browser buttons. No
 * navigation policy is set here, so HelpWebPage's own check for web addresses decides what may
 * load. The buttons follow the view's history, refreshed after each finished load and each change
 * of address, and the click handlers ask the history again before moving.
 */
#include "app/help/ui/userdocswindow.h"

#include "app/help/helpsites.h"
#include "app/help/ui/helpwebpage.h"
#include "app/shell/ui/windowrestorable.h"
#include "controls/ui/appstyle.h"
#include "platform/ui/qtprompter.h"
#include "platform/ui/scriptmessagebridge.h"

#include <QHBoxLayout>
#include <QLoggingCategory>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineView>

Q_LOGGING_CATEGORY(lcUserDocs, "zunds.help.docs", QtInfoMsg)

namespace zunds {

userDocs::userDocs(const Preferences &prefs, QWidget *parent)
    : QWidget(parent, Qt::Window), m_home(userDocsHomeURL(prefs))
{
    setObjectName(QStringLiteral("userDocs"));
    setWindowTitle(tr("Documentation"));
    // It comes back where it was left on its screen.
    new appWindowRestorable(this, QStringLiteral("userDocs"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 6, 8, 6);
    m_back = new QPushButton(this);
    setAppIcon(m_back, QStringLiteral("chevron-left"), tr("Back"));
    m_back->setObjectName(QStringLiteral("backButton"));
    m_back->setToolTip(tr("Back"));
    m_forward = new QPushButton(this);
    setAppIcon(m_forward, QStringLiteral("chevron-right"), tr("Forward"));
    m_forward->setObjectName(QStringLiteral("forwardButton"));
    m_forward->setToolTip(tr("Forward"));
    m_openInBrowser = new QPushButton(tr("Open In Browser"), this);
    // Nothing has been visited yet; updateNavigationButtons turns them on once the history allows
    // it.
    for (QPushButton *button : {m_back, m_forward})
        button->setEnabled(false);
    bar->addWidget(m_back);
    bar->addWidget(m_forward);
    bar->addStretch();
    bar->addWidget(m_openInBrowser);
    layout->addLayout(bar);
    connect(m_back, &QPushButton::clicked, this, &userDocs::goBack);
    connect(m_forward, &QPushButton::clicked, this, &userDocs::goForward);
    connect(m_openInBrowser, &QPushButton::clicked, this, &userDocs::openPageInBrowser);

    // Placed after the buttons, because the signals it connects lead to code that uses m_back and
    // m_forward, and before addWidget, because it creates m_view.
    setupWebView();
    layout->addWidget(m_view, 1);
    // Escape closes the window wherever the focus is, the page included.
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Applied whatever the interface theme is; this window does not follow theme changes.
    QtPrompter::applyDarkAppearance(this);
    resize(658, 444);
}

void userDocs::setupWebView()
{
    m_view = new QWebEngineView(this);
    m_page = new HelpWebPage(m_view);
    m_messages = new ScriptMessageBridge(this);
    ScriptMessageBridge::install(m_page, m_messages);
    connect(m_messages, &ScriptMessageBridge::messagePosted, this,
            [](const QString &name, const QVariant &body) {
                // Only messages named "debug" are logged; others are dropped.
                if (name == QLatin1String("debug"))
                    qCInfo(lcUserDocs) << "DEBUG:" << body;
            });
    m_view->setPage(m_page);
    m_view->setMinimumSize(320, 200);
    connect(m_page, &QWebEnginePage::loadFinished, this, &userDocs::didFinishNavigation);
    // Pages taken from the history cache may not report a finished load.
    connect(m_page, &QWebEnginePage::urlChanged, this, &userDocs::updateNavigationButtons);
    // Loading starts last, so the first page's signals already have their receivers.
    m_view->load(m_home);
}

void userDocs::didFinishNavigation(bool ok)
{
    m_back->setEnabled(false);
    m_forward->setEnabled(false);
    // A script acts only on the document it runs in, so the header has to be hidden again after
    // each load. A failed load has no such page to change.
    if (ok)
        executeJS(userDocsHideHeaderScript());
    updateNavigationButtons();
}

void userDocs::updateNavigationButtons()
{
    // After going from the home page to a second page and back, Back is off and Forward is on.
    m_back->setEnabled(m_view->history()->canGoBack());
    m_forward->setEnabled(m_view->history()->canGoForward());
}

void userDocs::goBack()
{
    if (m_view->history()->canGoBack())
        m_view->back();
}

void userDocs::goForward()
{
    if (m_view->history()->canGoForward())
        m_view->forward();
}

void userDocs::openPageInBrowser()
{
    // Opens the page now shown, not the home page. openExternally ignores anything that is not a
    // web address, so the click then does nothing.
    m_page->openExternally(m_view->url());
}

void userDocs::executeJS(const QString &script)
{
    // Returns at once and the script's result is not collected, so callers cannot rely on its
    // effect being there on the next line.
    m_page->runJavaScript(script);
}

} // namespace zunds
