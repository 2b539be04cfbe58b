/*
 * Hosts one project's views in a top-level window that does not own them. The views are reparented
 * in, stretched over the window on every resize and detached again before an accepted close
 * deletes the window. Opening wires the callbacks before the window is shown, so the first
 * activation already reaches the tabs.
 */
#include "app/tabs/ui/appprojectwindow.h"

#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "platform/ui/qtprompter.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>

namespace zunds {

namespace {

// Any kind of web view (canvas, code page, other pages), or a widget inside
// one (the engine delivers input to a child of the view).
bool insideWebView(const QWidget *widget)
{
    // The web view test comes before the window test, so a web view that is itself a window still
    // counts. The walk ends at the window, so a web view that merely parents a separate dialog
    // does not.
    for (const QObject *o = widget; o; o = o->parent()) {
        if (o->inherits("QWebEngineView"))
            return true;
        if (o->isWidgetType() && static_cast<const QWidget *>(o)->isWindow())
            break;
    }
    return false;
}

} // namespace

appProjectWindow::appProjectWindow(bool darkTheme, QWidget *parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Zunds Project"));
    setMinimumSize(minimumContentSize());
    resize(minimumContentSize());
    if (darkTheme)
        QtPrompter::applyDarkAppearance(this);
    // A click on a web view of an inactive project window should make the
    // window active first; the click itself is delivered once, as usual.
    qApp->installEventFilter(this);
}

void appProjectWindow::showCanvas(QWidget *canvas, QWidget *codePageView)
{
    // Read first, because reparenting and fitting change the canvas's geometry. A canvas of 800 by
    // 900 opens the window at 990 by 900; a null canvas leaves the size invalid and the window as
    // it is.
    const QSize size = canvas ? canvas->size() : QSize();
    m_canvas = canvas;
    m_codePage = codePageView;
    if (codePageView) {
        codePageView->setParent(this);
        codePageView->show();
    }
    // Reparenting hides a widget, so it has to be shown again.
    if (canvas) {
        canvas->setParent(this);
        canvas->show();
        canvas->raise();
    }
    if (size.isValid())
        resize(size.expandedTo(minimumContentSize()));
    // A resize to the same size sends no event, so the views are fitted here as well.
    fitViews();
}

void appProjectWindow::releaseViews()
{
    // The guarded pointers turn null if an owner has deleted a view already.
    for (QWidget *view : {m_canvas.data(), m_codePage.data()}) {
        if (view) {
            view->hide();
            view->setParent(nullptr);
        }
    }
    m_canvas.clear();
    m_codePage.clear();
}

void appProjectWindow::fitViews()
{
    for (QWidget *view : {m_codePage.data(), m_canvas.data()}) {
        if (view)
            view->setGeometry(rect());
    }
}

void appProjectWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    fitViews();
}

bool appProjectWindow::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate && becameKey)
        becameKey(m_projectID);
    return handled;
}

void appProjectWindow::closeEvent(QCloseEvent *event)
{
    // A yes is remembered, so later closes are not asked about. With no callback set, only
    // setAllowClose lets the window go.
    if (!m_allowClose && requestCloseProjectInWindow && requestCloseProjectInWindow(m_projectID))
        m_allowClose = true;
    if (!m_allowClose) {
        event->ignore();
        return;
    }
    // The canvas belongs to its project, not to this window: closing must
    // never destroy it with the window (its owner drops it with the project).
    releaseViews();
    event->accept();
}

bool appProjectWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The filter sits on the application and sees every widget's events, hence the check that the
    // widget belongs to this window.
    if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType()) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const auto *widget = static_cast<QWidget *>(watched);
        if (mouse->button() == Qt::LeftButton && widget->window() == this && !isActiveWindow() &&
            insideWebView(widget))
            activateWindow();
    }
    return false;
}

appProjectWindow *openProjectWindow(ProjectTabs &tabs, const QString &projectID, const QString &name,
                                    QWidget *canvas, QWidget *codePageView, QWidget *documentWindow,
                                    bool darkTheme)
{
    auto *window = new appProjectWindow(darkTheme);
    window->setProjectID(projectID);
    window->setWindowTitle(name);
    // Both callbacks hold the tabs by reference, so the tabs must outlive the window.
    window->becameKey = [&tabs](const QString &id) { tabs.selectProjectInWindow(id); };
    window->requestCloseProjectInWindow = [&tabs](const QString &id) {
        return tabs.requestCloseProjectInWindow(id);
    };
    window->showCanvas(canvas, codePageView);
    window->show();
    window->raise();
    window->activateWindow();
    centerWindowOverWindow(documentWindow, window);
    return window;
}

appProjectWindow *findProjectWindow(const QString &projectID)
{
    // A closed window can stay listed until its deferred delete runs; the visibility test skips
    // it.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<appProjectWindow *>(widget);
        if (window && window->projectID() == projectID && window->isVisible())
            return window;
    }
    return nullptr;
}

bool shownInProjectWindow(const QWidget *canvas)
{
    return canvas && qobject_cast<const appProjectWindow *>(canvas->window());
}

} // namespace zunds
