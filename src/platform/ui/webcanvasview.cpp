#include "platform/ui/webcanvasview.h"

#include "canvas/undo/undopayloads.h"
#include "code/ui/codepageviewhooks.h"
#include "model/text/jsliteral.h"
#include "platform/localfileroots.h"
#include "platform/supportpaths.h"
#include "platform/ui/canvascompanion.h"
#include "platform/ui/canvasframe.h"
#include "platform/ui/canvaspage.h"
#include "platform/ui/scriptmessagebridge.h"

#include <QDragEnterEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QWebEngineScript>
#include <memory>

Q_LOGGING_CATEGORY(lcWebCanvas, "zunds.canvas.view", QtInfoMsg)

namespace zunds {

namespace {

// A value as a script literal: texts through the one literal encoder, other
// values as JSON with the two line separators escaped as well.
QString valueLiteral(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::QString)
        return jsLiteral(value.toString());
    const QJsonValue json = QJsonValue::fromVariant(value);
    QString text = QString::fromUtf8(QJsonDocument(QJsonArray{json}).toJson(QJsonDocument::Compact));
    text = text.mid(1, text.size() - 2);
    text.replace(QChar(0x2028), QStringLiteral("\\u2028"));
    text.replace(QChar(0x2029), QStringLiteral("\\u2029"));
    return text;
}

} // namespace

WebCanvasView::WebCanvasView(QWidget *parent) : WebCanvasView(nullptr, parent) {}

WebCanvasView::WebCanvasView(CanvasPage *page, QWidget *parent)
    : QWebEngineView(parent), m_page(page ? page : new CanvasPage(this)), m_bridge(new ScriptMessageBridge(this))
{
    m_page->setParent(this);
    // The canvas hears console reports of every frame (its own page refuses
    // frame documents, so only a page that allows them has any).
    ScriptMessageBridge::install(m_page, m_bridge, true);
    setPage(m_page);
    setContextMenuPolicy(Qt::NoContextMenu);
    // Page-markup undo steps arrive as changes; the reader turns them back into whole steps.
    auto undoSteps = std::make_shared<UndoStateDeltaReader>();
    connect(
        m_bridge, &ScriptMessageBridge::messagePosted, this,
        [this, undoSteps](const QString &name, const QVariant &body) {
            // Only the program's own page is heard; its shim passes on only
            // what the main frame's own scripts post, never a frame's.
            if (!hearsMessagesFrom(url())) {
                qCInfo(lcWebCanvas).noquote() << "Message from a page not of the program ignored:" << name;
                return;
            }
            // The page sends "UndoState" as changes to what it sent before (a
            // dictionary); everything past the view gets the whole seven-part text.
            if (name == QLatin1String("UndoState") && body.metaType().id() == QMetaType::QVariantMap) {
                QString error;
                const std::optional<QString> step = undoSteps->expand(body.toMap(), &error);
                if (!step) {
                    qCWarning(lcWebCanvas) << "Undo step dropped:" << error;
                    // The page's next step then builds on nothing again.
                    executeJS(QStringLiteral(
                        "if (window.Zunds && Zunds.undo && Zunds.undo.forgetSent) Zunds.undo.forgetSent();"));
                    return;
                }
                Q_EMIT scriptMessageReceived(name, *step);
                return;
            }
            Q_EMIT scriptMessageReceived(name, body);
        });
    connect(this, &QWebEngineView::loadStarted, this, [this] {
        m_loading = true;
        qCDebug(lcWebCanvas) << "Start Loading";
    });
    connect(this, &QWebEngineView::loadFinished, this, [this] { m_loading = false; });
}

WebCanvasView::~WebCanvasView()
{
    // The companion lives in the parent: it goes before the canvas does.
    delete m_codePage;
    m_codePage = nullptr;
    delete m_dragData;
    if (m_inspector) {
        m_page->setDevToolsPage(nullptr);
        delete m_inspector;
    }
}

QUrl WebCanvasView::editorPageUrl()
{
    return LocalFileRoots::fileURL(schemeroot::resources, QStringLiteral("editor/index.html"));
}

void WebCanvasView::loadEditorPage()
{
    const QString file = resourceRootPath() + QStringLiteral("/editor/index.html");
    if (!QFileInfo::exists(file))
        qCWarning(lcWebCanvas) << "The editor page is missing:" << file;
    m_loading = true;
    load(editorPageUrl());
}

bool WebCanvasView::hearsMessagesFrom(const QUrl &page)
{
    return page.scheme() == LocalFileRoots::kScheme && page.host() == LocalFileRoots::kHost;
}

void WebCanvasView::executeJS(const QString &script)
{
    m_page->runJavaScript(script, QWebEngineScript::MainWorld);
}

QString WebCanvasView::scriptWithValues(const QString &script, const QVariantMap &values)
{
    static const QRegularExpression identifier(QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*$"));
    QStringList names;
    QStringList literals;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!identifier.match(it.key()).hasMatch()) {
            qCWarning(lcWebCanvas) << "Script argument name is not an identifier:" << it.key();
            return {};
        }
        names.append(it.key());
        literals.append(valueLiteral(it.value()));
    }
    return QStringLiteral("(async function(%1) {\n%2\n})(%3);")
        .arg(names.join(QLatin1Char(',')), script, literals.join(QLatin1Char(',')));
}

void WebCanvasView::executeJS(const QString &script, const QVariantMap &values)
{
    const QString wrapped = scriptWithValues(script, values);
    if (!wrapped.isEmpty())
        executeJS(wrapped);
}

void WebCanvasView::evaluate(const QString &script, std::function<void(const QVariant &)> callback)
{
    m_page->runJavaScript(script, QWebEngineScript::MainWorld,
                          [callback = std::move(callback)](const QVariant &v) {
                              if (callback)
                                  callback(v);
                          });
}

void WebCanvasView::showInspector()
{
    if (!m_inspector) {
        m_inspector = new QWebEngineView();
        m_inspector->setAttribute(Qt::WA_DeleteOnClose, false);
        m_inspector->setWindowTitle(tr("Web Inspector"));
        m_inspector->resize(900, 600);
        m_page->setDevToolsPage(m_inspector->page());
    }
    m_inspector->show();
    m_inspector->raise();
}

void WebCanvasView::closeInspector()
{
    if (m_inspector)
        m_inspector->hide();
}

void WebCanvasView::detachInspector()
{
    // The inspector only ever lives in a window of its own.
    showInspector();
}

bool WebCanvasView::inspectorIsVisible() const
{
    return m_inspector && m_inspector->isVisible();
}

void WebCanvasView::setScrollElasticity(bool enabled)
{
    // The engine has no elastic overscroll on this platform; nothing to switch.
    qCDebug(lcWebCanvas) << "Scroll elasticity" << enabled << "is not available here";
}

void WebCanvasView::createCodePageWebView()
{
    if (m_codePage)
        return;
    std::unique_ptr<QWidget> view = codePageViewHooks().createCodePageWebView(this);
    if (!view)
        return;
    m_codePage = new CanvasCompanion(this, std::move(view));
}

QWidget *WebCanvasView::codePageWebView() const
{
    return m_codePage ? m_codePage->companion() : nullptr;
}

void WebCanvasView::showCanvasFrame()
{
    if (!m_frame)
        m_frame = new CanvasFrame(this);
}

QColor WebCanvasView::canvasFrameColour() const
{
    return m_frame ? m_frame->colour() : QColor();
}

namespace {

WebCanvasClipboardDelegate *&canvasClipboardDelegateSlot()
{
    static WebCanvasClipboardDelegate *delegate = nullptr;
    return delegate;
}

// A copy of the drag's data for the end of the drag (the event's own data
// is gone by then).
QMimeData *canvasDragDataCopy(const QMimeData *from)
{
    auto *copy = new QMimeData;
    if (!from)
        return copy;
    for (const QString &format : from->formats())
        copy->setData(format, from->data(format));
    if (from->hasUrls())
        copy->setUrls(from->urls());
    if (from->hasColor())
        copy->setColorData(from->colorData());
    return copy;
}

} // namespace

void WebCanvasView::setClipboardDelegate(WebCanvasClipboardDelegate *delegate)
{
    canvasClipboardDelegateSlot() = delegate;
}

WebCanvasClipboardDelegate *WebCanvasView::clipboardDelegate()
{
    return canvasClipboardDelegateSlot();
}

// Text selected in the page (text being edited) is copied as text; anything
// else is the canvas's own copy of the selected elements.
void WebCanvasView::copy()
{
    if (page()->hasSelection() || !clipboardDelegate() || !clipboardDelegate()->canvasCommand(*this, QStringLiteral("copy")))
        triggerPageAction(QWebEnginePage::Copy);
}

void WebCanvasView::cut()
{
    if (page()->hasSelection() || !clipboardDelegate() || !clipboardDelegate()->canvasCommand(*this, QStringLiteral("cut")))
        triggerPageAction(QWebEnginePage::Cut);
}

void WebCanvasView::paste()
{
    if (!clipboardDelegate() || !clipboardDelegate()->canvasCommand(*this, QStringLiteral("paste")))
        triggerPageAction(QWebEnginePage::Paste);
}

bool WebCanvasView::focusNextPrevChild(bool next)
{
    const QString command = next ? QStringLiteral("selectNextKeyView") : QStringLiteral("selectPreviousKeyView");
    if (clipboardDelegate() && clipboardDelegate()->canvasCommand(*this, command))
        return true;
    return QWebEngineView::focusNextPrevChild(next);
}

void WebCanvasView::dragEnterEvent(QDragEnterEvent *event)
{
    WebCanvasClipboardDelegate *delegate = clipboardDelegate();
    if (!delegate) {
        QWebEngineView::dragEnterEvent(event);
        return;
    }
    delete m_dragData;
    m_dragData = canvasDragDataCopy(event->mimeData());
    m_dragAccepted = isVisible() && delegate->canvasDragEntered(*this, event->mimeData(), event->source() != nullptr);
    // Entered either way, so a refused drag still hears its end here.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    if (m_dragAccepted)
        QWebEngineView::dragEnterEvent(event);
}

void WebCanvasView::dragMoveEvent(QDragMoveEvent *event)
{
    WebCanvasClipboardDelegate *delegate = clipboardDelegate();
    if (!delegate) {
        QWebEngineView::dragMoveEvent(event);
        return;
    }
    if (!m_dragAccepted || !delegate->canvasDragUpdated(*this)) {
        event->ignore();
        return;
    }
    QWebEngineView::dragMoveEvent(event);
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void WebCanvasView::dragLeaveEvent(QDragLeaveEvent *event)
{
    WebCanvasClipboardDelegate *delegate = clipboardDelegate();
    if (!delegate) {
        QWebEngineView::dragLeaveEvent(event);
        return;
    }
    // Released over a refused canvas: the drag ends here (its alert or prompt).
    const bool released = !(QGuiApplication::mouseButtons() & Qt::LeftButton);
    if (released && isVisible())
        delegate->canvasDragEnded(*this, m_dragData);
    else if (isVisible())
        delegate->canvasDragExited(*this);
    if (m_dragAccepted)
        QWebEngineView::dragLeaveEvent(event);
    m_dragAccepted = false;
    delete m_dragData;
    m_dragData = nullptr;
}

void WebCanvasView::dropEvent(QDropEvent *event)
{
    WebCanvasClipboardDelegate *delegate = clipboardDelegate();
    if (!delegate) {
        QWebEngineView::dropEvent(event);
        return;
    }
    const bool webViewDrops = delegate->canvasDropped(*this, event->mimeData(), event->source() != nullptr);
    if (webViewDrops)
        QWebEngineView::dropEvent(event);
    event->setDropAction(Qt::CopyAction);
    event->accept();
    delegate->canvasDragEnded(*this, m_dragData);
    m_dragAccepted = false;
    delete m_dragData;
    m_dragData = nullptr;
}

} // namespace zunds
