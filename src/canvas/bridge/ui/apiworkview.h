#pragma once

#include "canvas/scriptview.h"

#include <QPointer>
#include <QWebEngineView>

namespace zunds {

class ScriptMessageBridge;

// The hidden web view that runs a custom component's own editing page (a
// third-party page from the component's folder, under the program's scheme).
// Its messages go through the canvas dispatcher like the canvas's own. It has
// a profile of its own whose scheme serves only the loaded component's folder
// and the program's page resources (no file: access, no web, no frames), and
// its main frame only ever shows that component's page, so no web page gets
// the message handlers.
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

    // Main-frame navigation: the loaded component's page (and the empty
    // page) only; embedded frames never load.
    static bool allowsNavigation(const QUrl &url, bool isMainFrame, const QString &componentFolderName);
    // The address of an installed component's editing page.
    static QUrl componentPageUrl(const QString &componentFolderName);
    // The file a request of the component view gets, or "" when it may not
    // have it.
    static QString servedPath(const QUrl &url, const QString &componentFolderName);
    // Loads the page of the component in that folder of the component root.
    void loadComponentPage(const QString &componentFolderName);
    // Empties the view: no component's page, and no folder it may read.
    void unloadComponentPage();
    QString componentFolderName() const;

    class ComponentFiles;

    // Moves the view into the developer sandbox's container, filling it.
    void moveAPIWebViewToSandboxWindow(QWidget *container);
    // The web inspector of the component page, in a window of its own.
    void opneSandboxInspector();
    QWebEngineView *inspector() const { return m_inspector; }

Q_SIGNALS:
    void scriptMessageReceived(const QString &name, const QVariant &body);

private:
    class QWebEngineProfile *m_profile = nullptr;
    ComponentFiles *m_files = nullptr;
    ScriptMessageBridge *m_bridge = nullptr;
    QPointer<QWebEngineView> m_inspector;
};

} // namespace zunds
