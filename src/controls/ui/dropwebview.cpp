// Web views that take drops at their render widget.
#include "controls/ui/dropwebview.h"

#include <QTimer>

namespace zunds {

dropWebView::dropWebView(QWidget *parent) : QWebEngineView(parent)
{
    setAcceptDrops(true);
    connect(this, &QWebEngineView::loadFinished, this, &dropWebView::watchFocusProxy);
}

void dropWebView::executeJS(const QString &script)
{
    page()->runJavaScript(script);
}

// Runs after each load and each added child, so an unchanged proxy is skipped. A new one gets the
// filter and takes over as the watched widget.
void dropWebView::watchFocusProxy()
{
    QWidget *proxy = focusProxy();
    if (!proxy || proxy == m_watched)
        return;
    proxy->installEventFilter(this);
    proxy->setAcceptDrops(true);
    m_watched = proxy;
}

bool dropWebView::event(QEvent *event)
{
    // ChildAdded can arrive before the child is fully constructed, so the lookup waits for the
    // event loop.
    if (event->type() == QEvent::ChildAdded)
        QTimer::singleShot(0, this, &dropWebView::watchFocusProxy);
    if (handleDragEvent(event))
        return true;
    return QWebEngineView::event(event);
}

bool dropWebView::eventFilter(QObject *watched, QEvent *event)
{
    // Returning true keeps a handled drag from reaching the render widget.
    if (watched == m_watched && handleDragEvent(event))
        return true;
    return QWebEngineView::eventFilter(watched, event);
}

} // namespace zunds
