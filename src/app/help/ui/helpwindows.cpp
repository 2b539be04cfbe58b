/*
 * Keeps at most one window of each kind and hands it to the caller already shown and in front.
 * Each lives behind a static QPointer, which turns null when its window is deleted, so the next
 * request builds a new one instead of using a dead pointer.
 */
#include "app/help/ui/helpwindows.h"

#include "app/delegate/appdelegate.h"
#include "app/help/ui/aboutwindow.h"
#include "app/help/ui/academywindow.h"
#include "app/help/ui/userdocswindow.h"

#include <QPointer>

namespace zunds {

namespace {

template <typename Window> Window *bringForward(Window *window)
{
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

} // namespace

aboutWindow *showAboutWindow()
{
    static QPointer<aboutWindow> window;
    AppDelegate *delegate = AppDelegate::instance();
    // The delegate matters only for creation; an existing window is brought forward even without
    // one.
    if (!window && delegate)
        window = new aboutWindow(*delegate);
    return window ? bringForward(window.data()) : nullptr;
}

userDocs *showUserDocumentation()
{
    static QPointer<userDocs> window;
    AppDelegate *delegate = AppDelegate::instance();
    if (!window && delegate)
        window = new userDocs(delegate->prefs());
    return window ? bringForward(window.data()) : nullptr;
}

namespace {

// Show and toggle share this slot, so both act on the same window.
QPointer<academyWindow> &academySlot()
{
    static QPointer<academyWindow> window;
    return window;
}

} // namespace

academyWindow *showAcademyWindow()
{
    QPointer<academyWindow> &window = academySlot();
    AppDelegate *delegate = AppDelegate::instance();
    if (!window && delegate)
        window = new academyWindow(*delegate);
    return window ? bringForward(window.data()) : nullptr;
}

academyWindow *toggleAcademyWindow()
{
    QPointer<academyWindow> &window = academySlot();
    // Closing hides the window, so the next toggle finds it here and shows it again.
    if (window && window->isVisible()) {
        window->close();
        return nullptr;
    }
    return showAcademyWindow();
}

} // namespace zunds
