/*
 * Adds the Dev Tools menu commands and registers the sandbox with the tool window openers. The
 * sandbox panel is a named child of its document window and is found again by that name, while the
 * console is a single parentless window. Callbacks hold the document window through a QPointer and
 * look up the views and the code session on each call, so they do nothing once these are gone.
 */
#include "app/ui/wiredevtools.h"

#include "app/document/zundsdocument.h"
#include "app/menu/ui/mainmenu.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecanvasviews.h"
#include "app/ui/wirecodeeditor.h"
#include "canvas/bridge/ui/apiworkview.h"
#include "code/editor/ui/devtoolwindows.h"
#include "code/zones/codezonesession.h"

#include <QPointer>

namespace zunds {

namespace {

const char kSandboxName[] = "developerSandboxWindow";

// The console collects from its first opening to the end of the run, above
// the document windows.
consoleWindow *openDevConsole()
{
    // Static, so every document window shares one console. The QPointer turns null if the console
    // is deleted, and the next opening then builds a new one.
    static QPointer<consoleWindow> console;
    if (!console) {
        console = new consoleWindow();
        console->setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
        console->setWindowTitle(QObject::tr("Console"));
        console->resize(560, 320);
    }
    console->show();
    console->raise();
    return console;
}

appPanelWindow *sandboxWindow(mainAppWindow &window)
{
    return window.findChild<appPanelWindow *>(QLatin1String(kSandboxName), Qt::FindDirectChildrenOnly);
}

// Made once per document window; it takes the API web view when it first shows.
void openDeveloperSandbox(mainAppWindow &window)
{
    // An existing panel skips the whole setup and is only brought forward again, with its content
    // as it was left.
    appPanelWindow *panel = sandboxWindow(window);
    if (!panel) {
        panel = new appPanelWindow(&window, ToolWindowKind::Panel);
        panel->setObjectName(QLatin1String(kSandboxName));
        panel->setWindowTitle(QObject::tr("Developer Sandbox"));
        panel->setFrameAutosaveName(QStringLiteral("developerSandbox"));
        QPointer<mainAppWindow> win(&window);
        // Looked up on each use, not stored: the result is null when the window is gone, its
        // canvas widgets are not made or they hold no API view.
        auto api = [win]() -> APIWorkWebView * {
            CanvasViewWidgets *widgets = win ? canvasViewWidgets(*win) : nullptr;
            return widgets ? widgets->apiWorkWV : nullptr;
        };
        developerSandbox::Host host;
        host.moveAPIWebView = [api](QWidget *container) {
            if (APIWorkWebView *view = api())
                view->moveAPIWebViewToSandboxWindow(container);
        };
        host.openInspector = [api] {
            if (APIWorkWebView *view = api())
                view->opneSandboxInspector();
        };
        host.executeAPIJS = [win](const QString &script) {
            if (win)
                win->document().executeAPIJS(script);
        };
        panel->setContentWidget(new developerSandbox(std::move(host)));
        panel->resize(720, 560);
    }
    panel->makeKeyAndOrderFront();
}

} // namespace

void addDevToolMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers)
{
    QPointer<mainAppWindow> win(&window);
    handlers.set("openDevConsole", [] { openDevConsole(); });
    handlers.set("openDeveloperSandbox", [win] {
        if (win)
            openDeveloperSandbox(*win);
    });
    ToolWindowOpeners::Hooks sandbox;
    sandbox.open = [win] {
        if (win)
            openDeveloperSandbox(*win);
    };
    // Closing only hides the panel, so the next opening finds it by name and does not build
    // another.
    sandbox.close = [win] {
        if (appPanelWindow *panel = win ? sandboxWindow(*win) : nullptr)
            panel->hide();
    };
    // A panel that was never made reports as not visible, and asking does not create it.
    sandbox.isVisible = [win] {
        appPanelWindow *panel = win ? sandboxWindow(*win) : nullptr;
        return panel && panel->isVisible();
    };
    ToolWindowOpeners::instance().registerOpener(QStringLiteral("developerSandbox"), sandbox);

    // The code editor on what the canvas holds itself.
    auto session = [win]() -> CodeZoneSession * { return win ? codeZoneSession(*win) : nullptr; };
    // The editor commands need all three: a living window, a canvas in it and a code session.
    auto canvasReady = [win, session] { return win && win->WKwebCanvas() && session(); };
    handlers.set(
        "editZundHTML",
        [session] {
            if (CodeZoneSession *s = session())
                s->editZundHTML();
        },
        canvasReady);
    // Makes seven handlers, editProjectCSS1 to editProjectCSS7. The tag is captured by value, so
    // each keeps its own number after the loop has moved on.
    for (int tag = 1; tag <= 7; ++tag)
        handlers.set(
            QStringLiteral("editProjectCSS%1").arg(tag),
            [session, tag] {
                // The session is looked up again here because it may have gone since the condition
                // was last asked.
                if (CodeZoneSession *s = session())
                    s->editProjectCSS(tag);
            },
            canvasReady);
}

} // namespace zunds
