#pragma once

#include "canvas/scriptview.h"
#include "model/webinspector.h"

#include <QPointer>
#include <QWebEngineView>

namespace zunds {

class CanvasPage;
class ScriptMessageBridge;

// A web view that runs one of the program's own pages and talks to it through
// scripts (in) and script messages (out). One per open project for the canvas;
// also usable for the other editor pages.
class WebCanvasView : public QWebEngineView, public ScriptView, public WebInspectorControl
{
    Q_OBJECT
public:
    explicit WebCanvasView(QWidget *parent = nullptr);
    ~WebCanvasView() override;

    QString projectID() const override { return m_projectID; }
    void setProjectID(const QString &projectID) { m_projectID = projectID; }

    void executeJS(const QString &script) override;
    void executeJS(const QString &script, const QVariantMap &values) override;
    void evaluate(const QString &script, std::function<void(const QVariant &)> callback) override;

    // The editor page of the canvas: index.html of the resource folder's editor.
    static QUrl editorPageUrl();
    void loadEditorPage();
    bool isLoading() const { return m_loading; }

    // Builds the script that runs `script` as an async function body with the
    // values as named arguments; empty when a key is not a script identifier.
    static QString scriptWithValues(const QString &script, const QVariantMap &values);

    // Web inspector: always shown in a window of its own.
    void showInspector() override;
    void closeInspector() override;
    void detachInspector() override;
    bool inspectorIsVisible() const override;
    bool inspectorIsAttached() const override { return false; }
    void setScrollElasticity(bool enabled) override;

Q_SIGNALS:
    void scriptMessageReceived(const QString &name, const QVariant &body);

private:
    CanvasPage *m_page = nullptr;
    ScriptMessageBridge *m_bridge = nullptr;
    QPointer<QWebEngineView> m_inspector;
    QString m_projectID;
    bool m_loading = false;
};

} // namespace zunds
