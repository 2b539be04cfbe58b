#pragma once

#include "canvas/scriptview.h"

#include <QPointer>
#include <QWebEngineView>

namespace zunds {

class ScriptMessageBridge;

// The hidden web view that runs a custom component's own editing page (a
// third-party page from the component's folder). Its messages go through
// the canvas dispatcher like the canvas's own; its main frame only ever
// shows local files, so no web page gets the message handlers.
class APIWorkWebView : public QWebEngineView, public ScriptView
{
    Q_OBJECT
public:
    explicit APIWorkWebView(QWidget *parent = nullptr);
    ~APIWorkWebView() override;

    QString projectID() const override { return QString(); }
    void executeJS(const QString &script) override;
    void executeJS(const QString &script, const QVariantMap &values) override;
    void evaluate(const QString &script, std::function<void(const QVariant &)> callback) override;

    // Main-frame navigation: local files (and the empty page) only; embedded
    // frames are the component's business.
    static bool allowsNavigation(const QUrl &url, bool isMainFrame);

    // Moves the view into the developer sandbox's container, filling it.
    void moveAPIWebViewToSandboxWindow(QWidget *container);
    // The web inspector of the component page, in a window of its own.
    void opneSandboxInspector();
    QWebEngineView *inspector() const { return m_inspector; }

Q_SIGNALS:
    void scriptMessageReceived(const QString &name, const QVariant &body);

private:
    ScriptMessageBridge *m_bridge = nullptr;
    QPointer<QWebEngineView> m_inspector;
};

} // namespace zunds
