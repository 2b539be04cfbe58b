// The canvas's widgets around the workspace: the toolbar group with the zoom
// button and the canvas settings button, the canvas settings sheet, the edit
// marker and the hidden component API web view.
#include "app/ui/wirecanvasviews.h"

#include "app/delegate/appdelegate.h"
#include "app/document/canvasviews.h"
#include "app/menu/ui/mainmenu.h"
#include "app/notices/ui/noticearea.h"
#include "app/shell/shellflags.h"
#include "app/shell/ui/documentshell.h"
#include "app/tabs/ui/apptabbar.h"
#include "app/ui/mainappwindow.h"
#include "canvas/bridge/apiwebview.h"
#include "canvas/bridge/canvasmessagehandlers.h"
#include "canvas/bridge/canvassettings.h"
#include "canvas/bridge/ui/apiworkview.h"
#include "canvas/bridge/ui/canvassettingssheet.h"
#include "canvas/bridge/ui/editmarkerview.h"
#include "canvas/bridge/viewmodes.h"
#include "canvas/notificationbus.h"
#include "canvas/preview-overlays/ui/editoverlayview.h"
#include "canvas/preview-overlays/ui/focusmoderesizehandle.h"
#include "canvas/zoom/canvasframes.h"
#include "canvas/zoom/ui/canvasbg.h"
#include "canvas/zoom/ui/zoomcontrolsvc.h"
#include "controls/ui/popoverbuttons.h"
#include "platform/preferences.h"
#include "platform/ui/webcanvasview.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEnginePage>

namespace zunds {

// Builds the controls that float over the tab row and the workspace and links them to the
// document, shell and zoom logic. setUpToolbar creates the button group and then calls the
// positioning, scroll control and screen-fit methods. After that, the event filter repeats the
// positioning whenever a watched widget moves, resizes or shows. The rest answers requests: the
// settings button opens a sheet that is made once and reused, page messages drive the edit marker,
// and setUpAPIWebView ties a hidden web view to the document's message path.
void CanvasViewWidgets::setUpToolbar()
{
    ZundsDocument *doc = &m_window.document();
    CanvasViews &views = canvasViews(*doc);
    CanvasFrames *frames = views.frames;
    DocumentShell *shell = m_window.shell();
    // The group becomes a sibling of the tab bar. It is not added to a layout here, so
    // setZoomControlPosition has to place it by hand.
    QWidget *row = m_window.tabBar()->parentWidget();

    rightToolbarControlContainer = new QWidget(row);
    rightToolbarControlContainer->setObjectName(QStringLiteral("rightToolbarControlContainer"));
    auto *layout = new QHBoxLayout(rightToolbarControlContainer);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(6);
    // The leading stretch takes up the spare width and pushes the buttons to the right edge.
    layout->addStretch(1);
    canvasSettingsBtn = new QPushButton(tr("Canvas"), rightToolbarControlContainer);
    canvasSettingsBtn->setObjectName(QStringLiteral("canvasSettingsBtn"));
    canvasSettingsBtn->setToolTip(tr("Canvas Settings"));
    canvasSettingsBtn->setFlat(true);
    connect(canvasSettingsBtn, &QPushButton::clicked, this, &CanvasViewWidgets::openCanvasSettings);
    zoomControlBtn = new zoomBtn(rightToolbarControlContainer);
    zoomControlBtn->setObjectName(QStringLiteral("zoomControlBtn"));
    zoomControlBtn->setMinimumWidth(64);
    // The signal connected below reports later changes, so the current label has to be set once by
    // hand.
    zoomControlBtn->setText(frames->zoomLabel());
    connect(frames, &CanvasFrames::zoomLabelChanged, zoomControlBtn, &QPushButton::setText);
    layout->addWidget(canvasSettingsBtn);
    layout->addWidget(zoomControlBtn);

    // The callbacks below can be called after this object is gone. The QPointer then reads null
    // and they do nothing or answer false.
    QPointer<CanvasViewWidgets> self(this);
    // The factory is set on the zoomBtn class, not on this one button. It makes a new list for the
    // popover it is given, and the popover owns that list.
    zoomBtn::setContentFactory([self, frames](QWidget *popover) -> QWidget * {
        auto *list = new zoomControlsVC(popover);
        list->popover = popover;
        list->shortcutText = [](const QString &command) {
            // The menu is looked up when a shortcut text is wanted. Without a current menu or a
            // matching action the text is empty.
            MainMenu *menu = MainMenu::current();
            QAction *action = menu ? menu->actionForCommand(command) : nullptr;
            return action ? action->shortcut().toString(QKeySequence::NativeText) : QString();
        };
        list->runCommand = [frames](ZoomCommand command) {
            switch (command) {
            case ZoomCommand::ZoomIn:
                frames->zoomInCanvas();
                break;
            case ZoomCommand::ZoomOut:
                frames->zoomOutCanvas();
                break;
            case ZoomCommand::ZoomToFit:
                frames->zoomInFit();
                break;
            case ZoomCommand::Zoom100:
                frames->zoomTo100();
                break;
            case ZoomCommand::ZoomOutMax:
                frames->zoomOutCanvasMax();
                break;
            }
        };
        // Called last, once the popover and both callbacks are set, so that filling the list can
        // already use them.
        list->reloadData();
        if (self)
            self->zoomControls = list;
        return list;
    });

    // Both widgets are watched because the group takes its vertical place and height from the bar
    // but its horizontal place from the row's width.
    m_window.tabBar()->installEventFilter(this);
    row->installEventFilter(this);
    setZoomControlPosition();
    setUpScrollControls();
    checkWindowFitsCurrentScreen();

    // The breakpoint's window-side steps.
    CanvasViewModes::Host &modes = views.modes->host();
    // The host is held by reference, so these assignments fill in the view modes' own callbacks
    // rather than a copy.
    modes.previewMode = [] { return shellFlags().previewModeActive; };
    modes.executeCodePageJS = [shell](const QString &script) {
        if (shell->executeCodePageJS)
            shell->executeCodePageJS(script);
    };
    modes.addNewNotification = [shell](const QString &message, const QString &type, bool readMore) {
        if (shell->notices())
            shell->notices()->stack().addNewNotification(message, type, readMore);
    };
    mainAppWindow *window = &m_window;
    modes.focusActiveCanvas = [window] {
        if (WebCanvasView *canvas = window->WKwebCanvas())
            canvas->setFocus();
    };

    // The edit marker over the window's body.
    cursorEditDisplayView = new EditMarkerView(m_window.centralWidget());
    doc->dispatcher().setOperation(QStringLiteral("refreshEditMarker"),
                                   [self](const QVariant &body, const MessageTarget &) {
                                       if (self)
                                           self->refreshEditMarker(body);
                                   });

    // Escape and the window buttons ask the shell about the canvas settings sheet.
    shell->canvasSettingsVisible = [self] {
        return self && self->canvasSettingsController && self->canvasSettingsController->isVisible();
    };
    shell->endCanvasSettingsSheet = [self] {
        if (self && self->canvasSettingsController)
            self->canvasSettingsController->closeWindow();
    };
    // Closes the settings sheet along with the document's other option sheets. With this object as
    // the context, the connection ends when it is destroyed.
    connect(doc, &ZundsDocument::optionSheetsClosing, this, [self] {
        if (self && self->canvasSettingsController && self->canvasSettingsController->isVisible())
            self->canvasSettingsController->closeWindow();
    });

    // The preview tools' feedback, for whoever makes them.
    focusModeResizeHandle::setDefaultFeedback(
        [](const QString &sound, double volume) {
            // These are class-wide defaults, not settings of one handle. The delegate is fetched
            // at each call, and the sound is skipped when there is none.
            if (AppDelegate *delegate = AppDelegate::instance())
                delegate->playSoundFile(sound, volume);
        },
        [doc] { doc->triggerHapticFeedback(); });
    editOverlayView::setDefaultSoundPlayer([doc](const QString &name) { doc->playSound(name); });
}

// Places the group over the right end of the tab row and reserves that room in the tab bar, so
// that tabs do not run beneath it. It may be called before the group exists and then does nothing.
void CanvasViewWidgets::setZoomControlPosition()
{
    appTabBar *bar = m_window.tabBar();
    QWidget *row = bar ? bar->parentWidget() : nullptr;
    if (!row || !rightToolbarControlContainer)
        return;
    // The WordPress data button widens the group while it shows.
    const bool wordpressShown = wordpressDataBtn && !wordpressDataBtn->isHidden();
    // isHidden() above is true only for an explicit hide, so the button's width counts even while
    // the window itself is not on screen yet.
    const ToolbarGroupPosition position =
        zoomControlPosition(row->width(), wordpressShown, wordpressShown ? wordpressDataBtn->width() : 0);
    rightToolbarControlContainer->setGeometry(int(position.x), bar->y(), int(position.width), bar->height());
    rightToolbarControlContainer->raise();
    // The new-page sheet keeps the group hidden while it is up.
    const QWidget *sheet = m_window.findChild<QWidget *>(QStringLiteral("newPageSheet"));
    rightToolbarControlContainer->setVisible(!sheet || !sheet->isVisible());
    // Leaves a gap of 8 pixels between tabs and group: a group 160 wide gives a margin of 168.
    const int margin = int(position.width) + 8;
    // This method runs on many move and resize events; comparing first avoids laying out the tabs
    // again when the margin has not changed.
    if (bar->contentsMargins().right() != margin) {
        bar->setContentsMargins(0, 0, margin, 0);
        bar->layoutTabs();
    }
}

// Serves three watched widgets. Events of the workspace move the scroll buttons; those of the tab
// bar or its row move the toolbar group. Events are passed on, not consumed, so the widgets still
// handle them.
bool CanvasViewWidgets::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Move || event->type() == QEvent::Show) {
        if (watched == m_window.canvasContainer())
            placeScrollControls();
        else
            setZoomControlPosition();
    }
    return QObject::eventFilter(watched, event);
}

void CanvasViewWidgets::setUpScrollControls()
{
    canvasBG *workspace = m_window.canvasContainer();
    scrollControlContainer = new QWidget(workspace);
    scrollControlContainer->setObjectName(QStringLiteral("scrollControlContainer"));
    auto *layout = new QVBoxLayout(scrollControlContainer);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // false comes first, so the up button ends up above the down button. Each click handler keeps
    // its own copy of the direction.
    for (bool down : {false, true}) {
        auto *button =
            new QPushButton(down ? QStringLiteral("▼") : QStringLiteral("▲"), scrollControlContainer);
        button->setObjectName(down ? QStringLiteral("scrollDownBtn") : QStringLiteral("scrollUpBtn"));
        button->setFixedSize(32, 32);
        button->setToolTip(down ? tr("Scroll Down") : tr("Scroll Up"));
        connect(button, &QPushButton::clicked, this, [this, down] { scollCanvas(down); });
        layout->addWidget(button);
    }
    // The container needs its final size before it is placed, because placeScrollControls
    // subtracts its width and height.
    scrollControlContainer->adjustSize();
    scrollControlContainer->hide();
    workspace->installEventFilter(this);
    // A newly shown page could cover the buttons, so they are placed and raised again on each
    // change.
    connect(workspace, &canvasBG::currentWidgetChanged, this, &CanvasViewWidgets::placeScrollControls);
    NotificationBus::instance().addObserver(QStringLiteral("enableStylusFeatures"), this,
                                            [this](const QVariant &) { toggleScrollControlsOnOff(); });
    // Shows the buttons at start, but only if the stylus preference is on.
    toggleScrollControlsHidden(false);
}

void CanvasViewWidgets::placeScrollControls()
{
    QWidget *workspace = m_window.canvasContainer();
    if (!scrollControlContainer || !workspace)
        return;
    // Keeps 12 pixels from the bottom right corner. Two 32-pixel buttons with a gap of 4 make the
    // container 32 by 68, so in a workspace of 1000 by 700 it goes to x 956 and y 620.
    scrollControlContainer->move(workspace->width() - scrollControlContainer->width() - 12,
                                 workspace->height() - scrollControlContainer->height() - 12);
    scrollControlContainer->raise();
}

// Passing false shows the buttons. With the stylus preference off the call changes nothing, not
// even for true, so it cannot be used to hide them after the preference was switched off.
void CanvasViewWidgets::toggleScrollControlsHidden(bool hide)
{
    if (!Preferences().boolValue(QStringLiteral("stylusControls")))
        return;
    scrollControlContainer->setHidden(hide);
    placeScrollControls();
}

void CanvasViewWidgets::toggleScrollControlsOnOff()
{
    // Hides unconditionally first, since the next call returns early when the preference is off.
    // With it on, the buttons come straight back.
    scrollControlContainer->hide();
    toggleScrollControlsHidden(false);
}

void CanvasViewWidgets::scollCanvas(bool down)
{
    m_window.document().executeJS(scrollCanvasScript(down));
}

// Shrinks and centres a window that is too large for its screen; a window that fits keeps its size
// and place.
void CanvasViewWidgets::checkWindowFitsCurrentScreen()
{
    QScreen *screen = m_window.screen();
    if (!screen || !windowExceedsScreen(m_window.size(), screen->availableGeometry().size()))
        return;
    // An unset minimum size is empty, and resizing to it would be useless, so the size hint stands
    // in for it.
    const QSize smallest =
        m_window.minimumSize().isEmpty() ? m_window.minimumSizeHint() : m_window.minimumSize();
    m_window.resize(smallest);
    const QRect available = screen->availableGeometry();
    // Uses the size after the resize. With 1280 by 720 available from the origin, the centre is
    // (639, 359), and a window of 800 by 600 moves to (239, 59).
    m_window.move(available.center() - QPoint(m_window.width() / 2, m_window.height() / 2));
}

void CanvasViewWidgets::openCanvasSettings()
{
    ZundsDocument *doc = &m_window.document();
    DocumentShell *shell = m_window.shell();
    // The sheet and its hooks are made on the first opening and kept, so the finished signal is
    // connected once.
    if (!canvasSettingsController) {
        canvasSettings::Hooks hooks;
        hooks.optionState = [doc](const QString &className) {
            if (className == QLatin1String("wireframe-mode"))
                return doc->canvasWireframeMode;
            if (className == QLatin1String("outline-mode"))
                return doc->canvasOutlineMode;
            if (className == QLatin1String("hideAddZundControls"))
                return doc->displayAddZundButtons;
            if (className == QLatin1String("hideAddFeskControls"))
                return doc->displayAddFeskButtons;
            if (className == QLatin1String("site-dark-mode dark-theme"))
                return doc->canvasDarkSiteMode;
            // A class name not listed above reads as switched off.
            return false;
        };
        // The sheet shows the recorded state, so a click always flips it.
        hooks.toggleOption = [shell](const QString &className, bool) {
            // The prefix picks the shell method: "hideAddZundControls" goes to the first,
            // "outline-mode" to the second.
            if (className.startsWith(QLatin1String("hideAdd")))
                shell->toggleDesignCanvasControls(className);
            else
                shell->toggleDesignCanvasControlsMenuItem(className);
        };
        hooks.executeJS = [doc](const QString &script) { doc->executeJS(script); };
        CanvasMessageHandlers *handlers = canvasViews(*doc).handlers;
        hooks.openHelpURL = [handlers] {
            handlers->openHelpPath(QString::fromLatin1(kCanvasSettingsHelpPath));
        };
        canvasSettingsController = new canvasSettings(std::move(hooks), &m_window);
        connect(canvasSettingsController, &QDialog::finished, this, [shell] { shell->sheetShown(false); });
    }
    // Runs on every opening, not just the first, because the reused sheet may hold the state of an
    // earlier visit.
    canvasSettingsController->windowDidLoad();
    // Pairs with the sheetShown(false) sent when the dialog finishes, so the shell's idea of an
    // open sheet stays in step.
    shell->sheetShown(true);
    canvasSettingsController->show();
    centerWindowOverWindow(&m_window, canvasSettingsController);
}

void CanvasViewWidgets::refreshEditMarker(const QVariant &body)
{
    const std::optional<EditMarkerRequest> request = parseEditMarker(body);
    // A body that cannot be parsed leaves the marker as it is; a valid request without show hides
    // it.
    if (!request)
        return;
    if (!request->show) {
        cursorEditDisplayView->hideEditDisplayMarker();
        return;
    }
    QWidget *host = cursorEditDisplayView->parentWidget();
    // The mouse pointer is the default position. It also remains the position when a page point is
    // given but the canvas or its container is missing.
    QPointF point = host->mapFromGlobal(QCursor::pos());
    if (request->fromPagePoint) {
        WebCanvasView *canvas = m_window.WKwebCanvas();
        QWidget *container = m_window.canvasContainer();
        if (canvas && container) {
            // Page points are CSS pixels: scaled by the page's zoom.
            const double zoom = canvas->zoomFactor();
            // The horizontal origin is the canvas and the vertical one its container. With zoom
            // 1.5, canvas left at 200 and container top at 50, page point (100, 40) becomes (350,
            // 110).
            point = QPointF(canvas->mapTo(host, QPoint(0, 0)).x() + request->x * zoom,
                            container->mapTo(host, QPoint(0, 0)).y() + request->y * zoom);
        }
    }
    cursorEditDisplayView->showEditMarker(request->value, point);
}

void CanvasViewWidgets::setUpAPIWebView()
{
    ZundsDocument *doc = &m_window.document();
    CanvasViews &views = canvasViews(*doc);
    apiWorkWV = new APIWorkWebView(m_window.centralWidget());
    // With no size and hidden, the view takes no room in the window while its page can still
    // exchange messages with the document.
    apiWorkWV->setGeometry(0, 0, 0, 0);
    apiWorkWV->hide();
    doc->setAPIView(apiWorkWV);
    APIWorkWebView *view = apiWorkWV;
    connect(view, &APIWorkWebView::scriptMessageReceived, doc,
            [doc, view](const QString &name, const QVariant &body) {
                // The view is passed along as the sender, so the document can tell these messages
                // from those of a canvas.
                doc->receiveScriptMessage(view, name, body);
            });
    APIWebViewPriming *priming = views.api;
    connect(view, &QWebEngineView::loadFinished, priming, [priming](bool ok) {
        // A failed load does not count as navigation finished, so priming goes on only after a
        // successful one.
        if (ok)
            priming->didFinishNavigation();
    });
    views.api->host().executeAPIJSWithValues = [view](const QString &script, const QVariantMap &values) {
        view->executeJS(script, values);
    };
    // Asks the page at the moment of the call, so the answer is current rather than a remembered
    // flag.
    views.api->host().stillLoading = [view] { return view->page()->isLoading(); };
}

} // namespace zunds
