#pragma once

#include "canvas/scriptview.h"
#include "model/webinspector.h"

#include <QColor>
#include <QMimeData>
#include <QPointer>
#include <QWebEngineView>

namespace zunds {

class CanvasCompanion;
class CanvasFrame;
class CanvasPage;
class ScriptMessageBridge;
class WebCanvasView;

// What the canvas does with copy and paste and with drags over it; set once
// by the document window. Without one the web engine's own behaviour stays.
class WebCanvasClipboardDelegate
{
public:
    virtual ~WebCanvasClipboardDelegate() = default;
    // "copy", "cut", "paste", "pasteReplaceContents", "copyClasses",
    // "pasteClasses", "selectNextKeyView", "selectPreviousKeyView"; false
    // leaves the command to the web engine (or Qt's focus chain).
    virtual bool canvasCommand(WebCanvasView &view, const QString &command) = 0;
    // A drag entered: true accepts it (a copy), false refuses it.
    virtual bool canvasDragEntered(WebCanvasView &view, const QMimeData *data, bool fromInside) = 0;
    // Whether the drag may still be dropped (the copy cursor).
    virtual bool canvasDragUpdated(WebCanvasView &view) = 0;
    virtual void canvasDragExited(WebCanvasView &view) = 0;
    // The drop; true lets the web view drop too (the page's own drop handler).
    virtual bool canvasDropped(WebCanvasView &view, const QMimeData *data, bool fromInside) = 0;
    // The drag is over, dropped here or not.
    virtual void canvasDragEnded(WebCanvasView &view, const QMimeData *data) = 0;
};

// A web view that runs one of the program's own pages and talks to it through
// scripts (in) and script messages (out). One per open project for the canvas;
// also usable for the other editor pages.
class WebCanvasView : public QWebEngineView, public ScriptView, public WebInspectorControl
{
    Q_OBJECT
public:
    explicit WebCanvasView(QWidget *parent = nullptr);
    ~WebCanvasView() override;
    // A view on a page of its own (taken over), which decides what it may reach.
    WebCanvasView(CanvasPage *page, QWidget *parent);

    QString projectID() const override { return m_projectID; }
    void setProjectID(const QString &projectID) { m_projectID = projectID; }

    void executeJS(const QString &script) override;
    void executeJS(const QString &script, const QVariantMap &values) override;
    void evaluate(const QString &script, std::function<void(const QVariant &)> callback) override;

    // The editor page of the canvas: index.html of the resource folder's
    // editor, under the program's own scheme.
    static QUrl editorPageUrl();
    void loadEditorPage();
    // Script messages count only while the view shows a page of the
    // program's scheme.
    static bool hearsMessagesFrom(const QUrl &page);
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

    // The companion code-page view, made once from the code-page hooks (none
    // while they make none): hidden, right below this canvas in its parent
    // with the same frame, and deleted with the canvas.
    void createCodePageWebView();
    QWidget *codePageWebView() const;

    // The design canvas's thin frame along its edges (other editor pages
    // show none); it follows the program's appearance.
    void showCanvasFrame();
    // The frame's colour now; invalid while no frame shows.
    QColor canvasFrameColour() const;

    static void setClipboardDelegate(WebCanvasClipboardDelegate *delegate);
    static WebCanvasClipboardDelegate *clipboardDelegate();

public Q_SLOTS:
    // Edit menu commands while the canvas has the focus.
    void copy();
    void cut();
    void paste();

protected:
    // Tab and Shift+Tab out of the canvas switch between the open projects.
    bool focusNextPrevChild(bool next) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

Q_SIGNALS:
    void scriptMessageReceived(const QString &name, const QVariant &body);

private:
    CanvasPage *m_page = nullptr;
    ScriptMessageBridge *m_bridge = nullptr;
    QPointer<QWebEngineView> m_inspector;
    CanvasCompanion *m_codePage = nullptr;
    CanvasFrame *m_frame = nullptr;
    QString m_projectID;
    bool m_loading = false;
    bool m_dragAccepted = false;
    QMimeData *m_dragData = nullptr; // while a drag is over the view
};

} // namespace zunds
