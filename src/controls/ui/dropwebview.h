#pragma once

#include <QPointer>
#include <QWebEngineView>

namespace zunds {

// A web view that handles drags itself. Drops on a web view arrive at its
// render widget (the focus proxy, made by the engine after construction),
// which this view watches; the page itself never receives the files.
class dropWebView : public QWebEngineView
{
    Q_OBJECT
public:
    explicit dropWebView(QWidget *parent = nullptr);
    // Runs a script in this view without waiting for a result.
    void executeJS(const QString &script);

protected:
    // Drag enter, move, leave and drop events; true when handled. A view
    // that takes no drops of its own leaves them to the engine.
    virtual bool handleDragEvent(QEvent *event)
    {
        Q_UNUSED(event);
        return false;
    }
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void watchFocusProxy();
    QPointer<QWidget> m_watched;
};

} // namespace zunds
