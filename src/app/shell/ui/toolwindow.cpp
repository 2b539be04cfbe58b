/*
 * Runs the floating tool windows that belong to a document window. When the pointer leaves one, a
 * timer may start that fades it, and the pointer's return or bringing the window to the front
 * undoes that. Moves and resizes restart a second timer that saves the frame, which is restored on
 * the first show. The windows also sit in a shared registry of guarded pointers, through which
 * they are hidden and shown again as the application loses and regains focus.
 */
#include "app/shell/ui/toolwindow.h"

#include "app/delegate/appdelegate.h"
#include "app/shell/framememory.h"
#include "app/shell/shellflags.h"
#include "app/shell/windowcontrols.h"
#include "controls/ui/appstyle.h"
#include "platform/preferences.h"

#include <algorithm>

#include <QAbstractButton>
#include <QGuiApplication>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QGraphicsBlurEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineView>
#include <QWindow>

namespace zunds {

namespace {
// The pointers turn null when a window is destroyed, and stale entries stay until the next window
// is constructed. Readers must therefore skip nulls, as toolWindowList() does.
QList<QPointer<appPanelWindow>> &registry()
{
    static QList<QPointer<appPanelWindow>> windows;
    return windows;
}

// Reads the preference and the full-screen flag at each call, so a change counts the next time a
// timer starts or fires.
bool dimmingOnNow()
{
    return dimmingEnabled(Preferences().integerValue(QStringLiteral("windowDimming")),
                          shellFlags().fullScreenActive);
}

} // namespace

QString screenIdentifier(QScreen *screen)
{
    if (!screen)
        return {};
    // Virtual screens may have no name: their place in the list stands in.
    return screen->name().isEmpty()
               ? QStringLiteral("screen-%1").arg(QGuiApplication::screens().indexOf(screen))
               : screen->name();
}

QList<ScreenInfo> connectedScreens()
{
    QList<ScreenInfo> screens;
    // Uses the same identifiers that saveWindowFrame() stores, so a saved frame can be matched to
    // its screen.
    for (QScreen *screen : QGuiApplication::screens())
        screens.append({screenIdentifier(screen), screen->availableGeometry()});
    return screens;
}

QList<appPanelWindow *> toolWindowList()
{
    QList<appPanelWindow *> list;
    for (const QPointer<appPanelWindow> &window : registry())
        if (window)
            list << window.data();
    return list;
}

appPanelWindow::appPanelWindow(QWidget *documentWindow, ToolWindowKind kind)
    : QWidget(documentWindow, Qt::Tool), m_kind(kind), m_documentWindow(documentWindow)
{
    registry().removeAll(nullptr);
    registry().append(this);
    if (AppDelegate *delegate = AppDelegate::instance())
        if (!delegate->toolWindowList().contains(this))
            delegate->toolWindowList().append(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_exitTimer.setSingleShot(true);
    // The timing is in seconds and the timer takes whole milliseconds: 1.5 would become 1500.
    m_exitTimer.setInterval(int(dimTimings(kind).timerSeconds * 1000));
    connect(&m_exitTimer, &QTimer::timeout, this, &appPanelWindow::dimWindow);
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(300); // the end of a move or live resize
    connect(&m_saveTimer, &QTimer::timeout, this, &appPanelWindow::saveWindowFrame);
    installToolWindowInputMonitor();
}

// The delegate's list is cleaned by hand, while the registry's guarded pointer clears itself.
appPanelWindow::~appPanelWindow()
{
    if (AppDelegate *delegate = AppDelegate::instance())
        delegate->toolWindowList().removeAll(this);
}

void appPanelWindow::setContentWidget(QWidget *content)
{
    delete m_content;
    m_content = content;
    // The layout makes the new content a child of this window. Passing null just leaves the window
    // empty.
    if (content)
        layout()->addWidget(content);
}

void appPanelWindow::setInfoURL(const QString &url)
{
    m_infoURL = url;
    // Sub-windows and the assistant's window carry no documentation button.
    if (url.isEmpty() || m_kind == ToolWindowKind::SubWindow) {
        delete m_infoButton;
        return;
    }
    if (!m_infoButton) {
        auto *button = new QToolButton(this);
        button->setObjectName(QStringLiteral("infoButton"));
        setAppIcon(button, QStringLiteral("question-circle"), tr("View Documentation"));
        button->setAutoRaise(true);
        button->setFixedSize(18, 18);
        button->setToolTip(tr("View Documentation"));
        connect(button, &QToolButton::clicked, this, [this] {
            // Reads the member at click time, so a later setInfoURL() needs no new connection. An
            // address without a scheme is not opened.
            const QUrl address(m_infoURL);
            if (address.isValid() && !address.scheme().isEmpty())
                QDesktopServices::openUrl(address);
        });
        m_infoButton = button;
    }
    // The button lies outside the layout, 4 pixels from the top right corner: in a window 300
    // wide, the 18 pixel button goes to x = 278. resizeEvent() repeats this sum, so change both
    // together.
    m_infoButton->move(width() - m_infoButton->width() - 4, 4);
    m_infoButton->raise();
    m_infoButton->show();
}

void appPanelWindow::setLaunchBtn(QAbstractButton *button)
{
    m_launchBtn = button;
    // The show, hide and close handlers mirror the window's state with setChecked(), which has no
    // effect on a button that is not checkable.
    if (button)
        button->setCheckable(true);
}

void appPanelWindow::makeKeyAndOrderFront()
{
    // Stays true until closeEvent(); merely hiding the window does not clear it.
    m_windowInUse = true;
    if (m_launchBtn)
        m_launchBtn->setChecked(true);
    // Done before show(), so the window comes up at full opacity and no pending timer fades it.
    removeDimming();
    show();
    raise();
    activateWindow();
}

bool appPanelWindow::windowOverlapsMain() const
{
    const QRect document = m_documentWindow ? m_documentWindow->frameGeometry() : QRect();
    // The qualification is needed because the member of the same name hides the free function.
    // Without a document window an empty rectangle is passed.
    return zunds::windowOverlapsMain(frameGeometry(), document);
}

void appPanelWindow::startWindowExitTimer()
{
    // Any running countdown is dropped first, so if the new inputs refuse the timer, the old one
    // does not fire either.
    clearWindowExitTimer();
    DimTimerInputs inputs;
    inputs.dimmingOn = m_kind != ToolWindowKind::Assistant && dimmingOnNow();
    inputs.fontMenuOpen = shellFlags().fontMenuOpen;
    inputs.preventDimming = preventDimming;
    inputs.toolWindow = frameGeometry();
    inputs.documentWindow = m_documentWindow ? m_documentWindow->frameGeometry() : QRect();
    if (startsDimTimer(inputs))
        m_exitTimer.start();
}

void appPanelWindow::dimWindow()
{
    // Checked again when the timer fires, since dimming may have been switched off or full screen
    // changed after it started.
    if (m_kind == ToolWindowKind::Assistant || !dimmingOnNow())
        return;
    setDimmedLook(true);
}

void appPanelWindow::removeDimming()
{
    // The timer stops even if the window is not dimmed yet; otherwise it would still fade later.
    clearWindowExitTimer();
    if (m_dimmed)
        setDimmedLook(false);
}

void appPanelWindow::setDimmedLook(bool dimmed)
{
    m_dimmed = dimmed;
    // A blur cannot be drawn over a web view's own surface: windows showing
    // one only fade.
    const bool showsWebView = m_content && !m_content->findChildren<QWebEngineView *>().isEmpty();
    if (m_content && !showsWebView) {
        if (dimmed) {
            auto *blur = new QGraphicsBlurEffect(m_content);
            blur->setBlurRadius(dimmedBlurRadius);
            // The widget takes ownership of the effect, so setting null in the other branch both
            // removes the blur and deletes it.
            m_content->setGraphicsEffect(blur);
        } else {
            m_content->setGraphicsEffect(nullptr);
        }
    }
    setWindowOpacity(dimmed ? dimmedOpacity : 1.0);
}

void appPanelWindow::saveWindowFrame()
{
    QScreen *where = screen();
    if (!where || m_autosaveName.isEmpty())
        return;
    Preferences prefs;
    // Qualified because this method hides the free function that does the storing.
    zunds::saveWindowFrame(prefs, m_autosaveName, frameGeometry(), screenIdentifier(where));
}

void appPanelWindow::restoreWindowFrame()
{
    const Preferences prefs;
    if (const auto frame = restoredWindowFrame(prefs, m_autosaveName, connectedScreens())) {
        // The resize comes first because a minimum size may enlarge the window; size() below then
        // gives the real extent to place.
        resize(frame->size());
        // A least size above the saved one grows the frame to the right and
        // down: keep it on the screen it was saved on, its top left first.
        QRect placed(frame->topLeft(), frame->size().expandedTo(size()));
        if (const QScreen *on = QGuiApplication::screenAt(frame->center())) {
            const QRect free = on->availableGeometry();
            if (placed.right() > free.right())
                placed.moveRight(free.right());
            if (placed.bottom() > free.bottom())
                placed.moveBottom(free.bottom());
            // This comes last, so the top left corner wins when the window is larger than the
            // screen. On a free area 1000 wide starting at 0, a window 1200 wide is first moved to
            // x = -200 and then brought back to 0.
            placed.moveTopLeft(QPoint(std::max(placed.left(), free.left()), std::max(placed.top(), free.top())));
        }
        move(placed.topLeft());
    }
}

void appPanelWindow::showEvent(QShowEvent *event)
{
    // Only the first show restores the frame, so hiding and showing the window again does not undo
    // a move.
    if (!m_frameRestored) {
        m_frameRestored = true;
        restoreWindowFrame();
    }
    if (m_launchBtn)
        m_launchBtn->setChecked(true);
    QWidget::showEvent(event);
}

void appPanelWindow::hideEvent(QHideEvent *event)
{
    // Hidden for a sheet or while the program is inactive, the window comes
    // back by itself: its button stays on.
    if (m_launchBtn && !hiddenForSheet && QGuiApplication::applicationState() == Qt::ApplicationActive)
        m_launchBtn->setChecked(false);
    QWidget::hideEvent(event);
}

void appPanelWindow::closeEvent(QCloseEvent *event)
{
    m_windowInUse = false;
    if (m_launchBtn)
        m_launchBtn->setChecked(false);
    // Saved at once rather than through the timer, so a move made just before closing is kept.
    saveWindowFrame();
    QWidget::closeEvent(event);
}

void appPanelWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        // Goes through closeEvent(), so Escape also saves the frame and switches the launch button
        // off.
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void appPanelWindow::enterEvent(QEnterEvent *event)
{
    // Only a dimmed window is raised and activated by the pointer; one at full strength just has
    // its countdown stopped.
    if (m_dimmed) {
        removeDimming();
        makeKeyAndOrderFront();
    }
    clearWindowExitTimer();
    QWidget::enterEvent(event);
}

void appPanelWindow::leaveEvent(QEvent *event)
{
    startWindowExitTimer();
    // Once the pointer has been and gone, the window hides with the program
    // again (a file drag had kept it up for the drop).
    hidesWhileInactive = true;
    QWidget::leaveEvent(event);
}

void appPanelWindow::mousePressEvent(QMouseEvent *event)
{
    // Clicks are seen (wherever in the window they land) by the input
    // monitor; the click itself is delivered once. A press that no control
    // took landed on the background: a panel moves with it.
    if (m_kind == ToolWindowKind::Panel && event->button() == Qt::LeftButton && windowHandle() &&
        windowHandle()->startSystemMove()) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void appPanelWindow::changeEvent(QEvent *event)
{
    // The event comes both when activation is gained and when it is lost; the second test lets
    // only the loss through.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        const ToolWindowInputActions actions =
            toolWindowInputActions(m_kind, ToolWindowInput::Deactivated, false);
        if (actions.endDictation && endDictation)
            endDictation();
    }
    QWidget::changeEvent(event);
}

void appPanelWindow::beginSheet(QDialog *sheet, std::function<void(int result)> handler)
{
    if (!sheet)
        return;
    // Blocks new countdowns while the sheet is open, and the call below stops one already running.
    preventDimming = true;
    clearWindowExitTimer();
    QPointer<appPanelWindow> self(this);
    // The flag is cleared after the handler, which may destroy this window, hence the check on
    // self. The connection fires once, so a sheet opened again does not run old handlers.
    connect(
        sheet, &QDialog::finished, this,
        [self, handler](int result) {
            if (handler)
                handler(result);
            if (self)
                self->preventDimming = false;
        },
        Qt::SingleShotConnection);
    // The flags are passed along because setParent() without them would turn the dialog into an
    // embedded child widget.
    if (sheet->parentWidget() != this)
        sheet->setParent(this, sheet->windowFlags() | Qt::Sheet);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->open();
}

void appPanelWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Each event restarts the timer, so a long drag is saved once, after it stops. Moves made
    // while the window is hidden are not saved this way.
    if (isVisible())
        m_saveTimer.start();
}

void appPanelWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_infoButton) {
        m_infoButton->move(width() - m_infoButton->width() - 4, 4);
        m_infoButton->raise();
    }
    if (isVisible())
        m_saveTimer.start();
}

void applyApplicationStateToToolWindows(Qt::ApplicationState state)
{
    // Remembers just the windows hidden here, so that one the user had closed stays closed when
    // the application becomes active again. Those already hidden fail the visibility test, so a
    // second inactive state does not list them twice.
    static QList<QPointer<appPanelWindow>> hiddenByDeactivation;
    if (state == Qt::ApplicationActive) {
        for (const QPointer<appPanelWindow> &window : std::as_const(hiddenByDeactivation))
            if (window)
                window->show();
        hiddenByDeactivation.clear();
        return;
    }
    if (!hidesOnDeactivate(Preferences().boolValue(QStringLiteral("subWindowsVisibleWhenZundsNotActive"))))
        return;
    for (appPanelWindow *window : toolWindowList())
        if (window->isVisible() && window->hidesWhileInactive) {
            hiddenByDeactivation.append(window);
            window->hide();
        }
}

void installToolWindowDeactivationHiding()
{
    static bool installed = false;
    // Without an application object the flag stays false, so a later call can still install the
    // connection.
    if (installed || !qApp)
        return;
    installed = true;
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp,
                     &applyApplicationStateToToolWindows);
}

void keepToolWindowUsableOverSheet(QWidget *toolWindow, QDialog *sheet)
{
    if (!toolWindow || !sheet || !sheet->isVisible())
        return;
    QWindow *tool = toolWindow->windowHandle();
    QWindow *over = sheet->windowHandle();
    // Both windows need native handles, so the sheet must be on screen already. If the tool window
    // already belongs to this sheet, no second connection is made.
    if (!tool || !over || tool->transientParent() == over)
        return;
    // A window-modal sheet blocks the other windows of its parent but not its own transient
    // children, so the tool window is lent to the sheet until it finishes.
    tool->setTransientParent(over);
    QPointer<QWidget> lent(toolWindow);
    QObject::connect(
        sheet, &QDialog::finished, toolWindow,
        [lent] {
            // The tool window goes back to the window of its parent widget. If it was destroyed or
            // has no parent by then, nothing is done.
            QWidget *home = lent && lent->parentWidget() ? lent->parentWidget()->window() : nullptr;
            if (lent && lent->windowHandle() && home)
                lent->windowHandle()->setTransientParent(home->windowHandle());
        },
        Qt::SingleShotConnection);
}

} // namespace zunds
