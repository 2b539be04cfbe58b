#pragma once

#include "canvas/scriptview.h"

#include <QPointer>
#include <QWebEngineView>

namespace zunds {

class ScriptMessageBridge;

// The hidden web view that runs a custom component's own editing page (a
// third-party page from the component's folder, under the program's scheme).
// Its messages go through the canvas dispatcher like the canvas's own; it
// reaches what the canvas reaches (no file: access, no web, no frames), and
// its main frame only ever shows installed components' pages, so no web page
// gets the message handlers.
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

    // Main-frame navigation: installed components' pages (and the empty
    // page) only; embedded frames never load.
    static bool allowsNavigation(const QUrl &url, bool isMainFrame);
    // The address of an installed component's editing page.
    static QUrl componentPageUrl(const QString &componentFolderName);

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
