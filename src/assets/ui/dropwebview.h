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
    // Drag enter, move, leave and drop events; true when handled.
    virtual bool handleDragEvent(QEvent *event) = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void watchFocusProxy();
    QPointer<QWidget> m_watched;
};

} // namespace zunds
