#include "platform/ui/webcanvasview.h"

#include "model/text/jsliteral.h"
#include "platform/supportpaths.h"
#include "platform/ui/canvaspage.h"
#include "platform/ui/scriptmessagebridge.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QWebEngineScript>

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

WebCanvasView::WebCanvasView(QWidget *parent)
    : QWebEngineView(parent), m_page(new CanvasPage(this)), m_bridge(new ScriptMessageBridge(this))
{
    ScriptMessageBridge::install(m_page, m_bridge);
    setPage(m_page);
    setContextMenuPolicy(Qt::NoContextMenu);
    connect(m_bridge, &ScriptMessageBridge::messagePosted, this, &WebCanvasView::scriptMessageReceived);
    connect(this, &QWebEngineView::loadStarted, this, [this] {
        m_loading = true;
        qCDebug(lcWebCanvas) << "Start Loading";
    });
    connect(this, &QWebEngineView::loadFinished, this, [this] { m_loading = false; });
}

WebCanvasView::~WebCanvasView()
{
    if (m_inspector) {
        m_page->setDevToolsPage(nullptr);
        delete m_inspector;
    }
}

QUrl WebCanvasView::editorPageUrl()
{
    return QUrl::fromLocalFile(resourceRootPath() + QStringLiteral("/editor/index.html"));
}

void WebCanvasView::loadEditorPage()
{
    const QUrl url = editorPageUrl();
    if (!QFileInfo::exists(url.toLocalFile()))
        qCWarning(lcWebCanvas) << "The editor page is missing:" << url.toLocalFile();
    m_loading = true;
    load(url);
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

} // namespace zunds
