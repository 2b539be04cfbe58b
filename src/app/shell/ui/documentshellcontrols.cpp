// The document window's keys, overlay, window buttons and popover focus.
#include "app/document/zundsdocument.h"
#include "app/menu/ui/mainmenu.h"
#include "app/menu/ui/shortcutswindow.h"
#include "app/shell/shellflags.h"
#include "controls/ui/appsplitview.h"
#include "app/shell/ui/documentshell.h"
#include "app/shell/ui/windowframecontrolview.h"
#include "app/shell/ui/windowtogglebuttons.h"
#include "canvas/scriptmessagedispatcher.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <algorithm>

namespace zunds {

namespace {

// Fades what lies below it towards the window background, which looks like
// lowering that area's opacity and, unlike an opacity effect, also works
// over the canvas's web views. Clicks go through, as they do through a
// faded view.
class UIScrim : public QWidget
{
public:
    explicit UIScrim(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("mainAppUIScrim"));
        // Set on the scrim itself, so a fade changes only how the area looks and the controls
        // beneath keep getting clicks.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }
    // The opacity the covered area should seem to have, with 1.0 meaning no fade. It is a plain
    // field, so whoever changes it must also call update().
    double alpha = 1.0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QColor cover = palette().color(QPalette::Window);
        // The cover is as opaque as the area is faded: an alpha of 0.3 paints the window colour at
        // 0.7. The clamp keeps the value within what setAlphaF() accepts.
        cover.setAlphaF(float(std::clamp(1.0 - alpha, 0.0, 1.0)));
        QPainter(this).fillRect(rect(), cover);
    }
};

} // namespace

// The sidebars must exist before this runs, as they become the parents of their scrims. The scrims
// are made before the document check because the alpha setters use them without a null check, even
// in a shell that has no document.
void DocumentShell::setUpControls()
{
    m_uiScrim = new UIScrim(this);
    m_leftScrim = new UIScrim(m_leftSidebar);
    m_rightScrim = new UIScrim(m_rightSidebar);
    m_leftScrim->setObjectName(QStringLiteral("sidebarUIScrim"));
    m_rightScrim->setObjectName(QStringLiteral("sidebarUIScrim"));
    connect(&ShellNotifications::instance(), &ShellNotifications::makeAppMainWindowKey, this,
            &DocumentShell::makeAppsMainWindowKey);
    if (!m_document)
        return;
    // The dispatcher is handed plain lambdas that no receiver's lifetime ends, so the guarded
    // pointer is what stops a late message from reaching a destroyed shell.
    QPointer<DocumentShell> self(this);
    m_document->dispatcher().setOperation(QStringLiteral("showKeyboardShortcutsWindow"),
                                          [self](const QVariant &, const MessageTarget &) {
                                              if (self)
                                                  self->showKeyboardShortcutsWindow();
                                          });
    m_document->dispatcher().setOperation(QStringLiteral("hideKeyboardShortcutsView"),
                                          [self](const QVariant &, const MessageTarget &) {
                                              if (self)
                                                  self->hideKeyboardShortcutsView();
                                          });
}

bool DocumentShell::handleWindowKey(QEvent *event)
{
    // The window sees a key only when no control inside it used it.
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // The keypad flag is masked out, so it does not matter which key block sent Escape. With
    // Shift, Ctrl or another modifier the key is left alone.
    if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    // The key counts as used even when cancelOperation() finds nothing to close.
    cancelOperation();
    return true;
}

// The filter sits on the application and so sees events for every object. The widget test has to
// come before the cast, and the window test keeps Escape in tool windows and dialogs out of this
// path.
bool DocumentShell::handleOverlayKey(QObject *watched, QEvent *event)
{
    // While the shortcuts overlay shows, Escape anywhere in the window is the
    // window's Escape, before the focused control sees it.
    if (event->type() != QEvent::KeyPress || !shortcutsOverlayVisible() || !watched->isWidgetType() ||
        !m_window || static_cast<QWidget *>(watched)->window() != m_window)
        return false;
    return handleWindowKey(event);
}

void DocumentShell::cancelOperation()
{
    // The facts are all gathered before anything closes, so closing one item cannot change what is
    // decided for the next.
    EscapeFacts facts;
    facts.newPageSheetOpen = shellFlags().newPageSheetOpen;
    facts.newProjectInProgress = shellFlags().newProjectInProgress;
    facts.shortcutsOverlayVisible = shortcutsOverlayVisible();
    // An unset callback counts as "not visible".
    facts.canvasSettingsVisible = canvasSettingsVisible && canvasSettingsVisible();
    const EscapeActions actions = documentEscapeActions(facts);
    if (actions.closeNewPageSheet && closeNewPageSheet)
        closeNewPageSheet();
    if (actions.hideShortcutsOverlay)
        hideKeyboardShortcutsView();
    if (actions.endCanvasSettingsSheet && endCanvasSettingsSheet)
        endCanvasSettingsSheet();
}

bool DocumentShell::shortcutsOverlayVisible() const
{
    return m_shortcutsOverlay && m_shortcutsOverlay->isVisible();
}

// Works as a toggle: a call while the overlay shows hides it instead. The overlay is kept between
// uses and made again only when the current menu has changed.
void DocumentShell::showKeyboardShortcutsWindow()
{
    MainMenu *menu = MainMenu::current();
    // The overlay reads the key combinations from the menu it was made with.
    if (m_shortcutsOverlay && m_overlayMenu != menu)
        delete m_shortcutsOverlay;
    // Also reached after the delete above, which relies on the guarded pointer turning null by
    // itself.
    if (!m_shortcutsOverlay) {
        if (!menu)
            return;
        QWidget *host = m_window ? m_window.data() : this;
        auto *overlay = new shortcutsWindow(*menu, host);
        connect(overlay, &shortcutsWindow::closeRequested, this, &DocumentShell::hideKeyboardShortcutsView);
        overlay->hide();
        m_shortcutsOverlay = overlay;
        m_overlayMenu = menu;
    }
    if (m_shortcutsOverlay->isVisible()) {
        hideKeyboardShortcutsView();
        return;
    }
    auto *overlay = static_cast<shortcutsWindow *>(m_shortcutsOverlay.data());
    // Reloading and sizing come before the move, since the centring is worked out from the
    // overlay's final size within its parent.
    overlay->reloadShortcuts();
    overlay->adjustSize();
    overlay->move(centredOverlayOrigin(overlay->parentWidget()->size(), overlay->size()));
    overlay->show();
    overlay->raise();
    setMainAppUIAlpha(shortcutsOverlayUIAlpha);
    // Escape must reach the overlay wherever the keyboard is, the canvas
    // (which keeps every key it is given) included.
    qApp->installEventFilter(this);
}

void DocumentShell::hideKeyboardShortcutsView()
{
    // Removed before the early return, so the application-wide filter goes even if the overlay was
    // already hidden or destroyed.
    qApp->removeEventFilter(this);
    if (!shortcutsOverlayVisible())
        return;
    m_shortcutsOverlay->hide();
    setMainAppUIAlpha(1.0);
}

// Fades the split view by way of the scrim over it. setUpControls() must have run, and the cast
// holds because it makes only UIScrim objects for these members.
void DocumentShell::setMainAppUIAlpha(double alpha)
{
    m_mainUIAlpha = std::clamp(alpha, 0.0, 1.0);
    auto *scrim = static_cast<UIScrim *>(m_uiScrim);
    scrim->alpha = m_mainUIAlpha;
    if (m_mainUIAlpha >= 1.0) {
        scrim->hide();
        return;
    }
    // Placed afresh on each fade, because resizeEvent() does not move a hidden scrim.
    scrim->setGeometry(m_split->geometry());
    scrim->raise();
    scrim->show();
    scrim->update();
}

void DocumentShell::setSidebarUIAlpha(double alpha)
{
    m_sidebarUIAlpha = std::clamp(alpha, 0.0, 1.0);
    for (QWidget *cover : {m_leftScrim, m_rightScrim}) {
        auto *scrim = static_cast<UIScrim *>(cover);
        scrim->alpha = m_sidebarUIAlpha;
        if (m_sidebarUIAlpha >= 1.0) {
            scrim->hide();
            // Goes on to the next scrim rather than returning, so that both sidebars are
            // uncovered.
            continue;
        }
        // Each scrim is a child of the sidebar it covers, so it takes that sidebar's local
        // rectangle.
        scrim->setGeometry(scrim->parentWidget()->rect());
        scrim->raise();
        scrim->show();
        scrim->update();
    }
}

void DocumentShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the scrims, so visible ones are fitted by hand. The null checks cover a
    // resize that comes before setUpControls().
    if (m_uiScrim && m_uiScrim->isVisible())
        m_uiScrim->setGeometry(m_split->geometry());
    for (QWidget *scrim : {m_leftScrim, m_rightScrim})
        if (scrim && scrim->isVisible())
            scrim->setGeometry(scrim->parentWidget()->rect());
}

void DocumentShell::setPopoverFocusTarget(PopoverFocusTarget target, QWidget *control)
{
    // One control is kept per target, and a later call for the same target replaces the earlier
    // one.
    m_popoverFocusTargets.insert(int(target), control);
}

// Turns the message's object into a target and focuses the control registered for it. A message
// without a known target, or a target with no control, changes nothing.
void DocumentShell::activatePopoverUI(const QVariant &object)
{
    const PopoverFocusTarget target = popoverFocusTarget(object);
    if (target == PopoverFocusTarget::None)
        return;
    QWidget *control = m_popoverFocusTargets.value(int(target));
    if (!control)
        return;
    control->setFocus(Qt::OtherFocusReason);
    if (target != PopoverFocusTarget::SectionBarGrid)
        return;
    // The section bar grid also selects its first item.
    if (auto *grid = qobject_cast<QAbstractItemView *>(control))
        if (grid->model() && grid->model()->rowCount() > 0)
            grid->setCurrentIndex(grid->model()->index(0, 0));
}

void DocumentShell::makeAppsMainWindowKey()
{
    if (m_window)
        m_window->activateWindow();
}

windowFrameControlView *DocumentShell::windowFrameControls()
{
    // Made on the first call, without a parent, and handed out again on later calls.
    if (!m_frameControls) {
        auto *controls = new windowFrameControlView;
        connect(controls, &windowFrameControlView::closeClicked, this, &DocumentShell::closeButton);
        connect(controls, &windowFrameControlView::minimizeClicked, this, &DocumentShell::minimizeButton);
        connect(controls, &windowFrameControlView::fullScreenClicked, this, &DocumentShell::fullScreenButton);
        // Placed by the window in its top bar; in full screen it stays hidden.
        if (shellFlags().fullScreenActive)
            controls->hide();
        m_frameControls = controls;
    }
    return m_frameControls;
}

void DocumentShell::closeButton()
{
    // The callback, when set, replaces the plain close, so it alone decides whether the window
    // goes.
    if (closeMainWindow)
        closeMainWindow();
    else if (m_window)
        m_window->close();
}

void DocumentShell::minimizeButton()
{
    if (m_window)
        m_window->showMinimized();
}

void DocumentShell::fullScreenButton(bool optionHeld)
{
    if (!m_window)
        return;
    if (fullScreenButtonAction(optionHeld) == FullScreenButtonAction::ToggleFullScreen) {
        toggleFullScreen();
        return;
    }
    // The button's other action switches between the maximized and the normal size, without
    // entering full screen.
    if (m_window->isMaximized())
        m_window->showNormal();
    else
        m_window->showMaximized();
}

} // namespace zunds
