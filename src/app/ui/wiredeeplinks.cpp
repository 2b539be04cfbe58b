/*
 * Gives the deep link router its answers about the document window and hands links posted by a
 * canvas back to it. The router's callbacks look the window up on each call, so they follow
 * whichever one is current. The preview address travels both ways: the router pushes a new one
 * into the current window, and a new window fetches the last one.
 */
#include "app/ui/wiredeeplinks.h"

#include "app/delegate/appdelegate.h"
#include "app/delegate/deeplinkrouter.h"
#include "app/ui/mainappwindow.h"

#include <QUrl>

namespace zunds {

namespace {

// A current window that is hidden counts as not open.
mainAppWindow *openDocumentWindow()
{
    mainAppWindow *window = mainAppWindow::currentDocumentWindow();
    return window && window->isVisible() ? window : nullptr;
}

} // namespace

void wireDeepLinks(AppDelegate &delegate)
{
    AppDelegate *d = &delegate;
    DeepLinkRouter::Host &host = delegate.deepLinks().host;
    host.docWindowIsOpen = [] { return openDocumentWindow() != nullptr; };
    host.bringToFront = [d] {
        if (mainAppWindow *window = openDocumentWindow()) {
            window->raise();
            window->activateWindow();
        } else {
            d->activate();
        }
    };
    // Asks for the current window directly, so a hidden one receives the address too.
    host.setDocumentHypePreviewURL = [](const QUrl &url) {
        if (mainAppWindow *window = mainAppWindow::currentDocumentWindow())
            window->document().hypePreviewURL = url;
    };
}

void wireDeepLinksIntoDocumentWindow(mainAppWindow &window)
{
    // Magic links reach the canvas as text, already rewritten into action
    // links: they run at once, never parked.
    window.document().dispatcher().setOperation(
        QStringLiteral("handleZundsActionURL"), [](const QVariant &argument, const MessageTarget &) {
            if (AppDelegate *d = AppDelegate::instance())
                d->deepLinks().handleZundsActionURL(argument.toUrl());
        });
    if (AppDelegate *delegate = AppDelegate::instance())
        window.document().hypePreviewURL = delegate->deepLinks().hypePreviewURL();
}

} // namespace zunds
