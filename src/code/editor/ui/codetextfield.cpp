/*
 * Runs an editor page in a web view and keeps a native string in step with it. Orders go out as
 * JavaScript calls on zundsCodeEditor; news comes back over the script bridge into handleMessage,
 * which updates the copy, selection and completion state and emits signals. Until the page posts
 * "ready", scripts and typed keys collect in one queue, with a mark for where the latest text
 * belongs, and the ready branch replays them in order. After that calls go straight to the page,
 * and a count of unfinished loads decides whether posted changes still apply.
 */
#include "code/editor/ui/codetextfield.h"

#include "model/text/jsliteral.h"
#include "platform/localfileroots.h"
#include "platform/preferences.h"
#include "platform/ui/heldtyping.h"
#include "platform/ui/localschemehandler.h"
#include "platform/ui/scriptmessagebridge.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QPointer>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <utility>

Q_LOGGING_CATEGORY(lcCodeField, "zunds.code.field", QtInfoMsg)

namespace zunds {

namespace {

// The field's page stays on its own document and shows no dialogs.
class CodeFieldPage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;

protected:
    // Refuses by returning false: subframes are turned down whatever their address, and the main
    // frame may only go to the local scheme and host that loadPage uses.
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool isMainFrame) override
    {
        return isMainFrame && url.scheme() == LocalFileRoots::kScheme && url.host() == LocalFileRoots::kHost;
    }
    void javaScriptAlert(const QUrl &, const QString &) override {}
    // False answers as if the user had cancelled, so a script asking a question goes on at once
    // instead of waiting for a dialog.
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override { return false; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &) override
    {
        if (level == ErrorMessageLevel)
            qCWarning(lcCodeField).noquote() << "Code field page:" << line << message;
    }
};

// JSON text is also a valid JavaScript object expression, so the result can be pasted straight
// into a call as its argument.
QString codeFieldJson(const QVariantMap &map)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

} // namespace

// Members are initialised in the order the class declares them, and m_view comes before m_heldKeys
// there, so the view exists when HeldTyping receives it.
CodeTextField::CodeTextField(QWidget *parent)
    : QWidget(parent), m_view(new QWebEngineView(this)), m_heldKeys(new HeldTyping(m_view))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    auto *page = new CodeFieldPage(m_view);
    // No profile is passed to the page, so this is the default profile, shared with other pages
    // made that way. The handler has to be there before loadPage asks for an address of the local
    // scheme.
    LocalSchemeHandler::installOn(page->profile());
    QWebEngineSettings *settings = page->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    m_bridge = new ScriptMessageBridge(this);
    ScriptMessageBridge::install(page, m_bridge);
    m_view->setPage(page);
    m_view->setContextMenuPolicy(Qt::NoContextMenu);
    setFocusProxy(m_view);
    // Until the page is ready, keys typed into the field would reach no
    // editor: they wait, in order with the rest, as text put in.
    m_heldKeys->setHolding(true);
    connect(m_bridge, &ScriptMessageBridge::messagePosted, this, &CodeTextField::handleMessage);
    m_dark = darkPalette();
    // Needs m_heldKeys to be set, because before the page is ready configure ends in runScript,
    // which collects held keys first. The font options therefore wait in the queue.
    setEditorFont();
}

void CodeTextField::loadPage()
{
    // The flag is set by the first call and not reset here, so showing the field again or calling
    // this directly does not reload the page and lose its state.
    if (std::exchange(m_pageLoading, true))
        return;
    m_view->load(LocalFileRoots::fileURL(schemeroot::resources, QStringLiteral("code-editor/index.html")));
}

void CodeTextField::showEvent(QShowEvent *event)
{
    // The page is loaded the first time the field shows: a window holds
    // fields (the inspector's, the class editor's code mode) that may never
    // show in a run, and every page loaded at start competes with the
    // canvas's. Whatever is asked of the field meanwhile waits for it.
    loadPage();
    QWidget::showEvent(event);
}

CodeTextField::~CodeTextField() = default;

bool CodeTextField::darkPalette() const
{
    // Lightness runs from 0 to 255, so a window colour in the lower half counts as dark.
    return palette().color(QPalette::Window).lightness() < 128;
}

void CodeTextField::runScript(const QString &script)
{
    if (!m_ready) {
        // Keys typed before this call must stand ahead of its script. Typing "ab", then selecting
        // a range, then typing "c" queues insert "ab", the selection, insert "c".
        queueHeldKeys();
        m_waiting << script;
        return;
    }
    m_view->page()->runJavaScript(script);
}

void CodeTextField::setText(const QString &text)
{
    // The copy changes at once, so text() returns the new text even while the page has still to
    // load it.
    m_text = text;
    m_anchor = m_head = 0;
    if (!m_ready) {
        // What is asked after this text acts on it: it goes in after the text.
        m_textPending = true;
        queueHeldKeys();
        // Marks the present end of the queue as the place of the text. A second call before the
        // page is ready moves the mark to the new end, so only the latest text is loaded and edits
        // queued before it are overwritten by it.
        m_textAt = m_waiting.size();
        return;
    }
    // Counted up before the script runs and down by the page's "loaded" message; while it is above
    // 0, posted changes leave m_text alone.
    ++m_loadsPending;
    m_view->page()->runJavaScript(QStringLiteral("zundsCodeEditor.setText(%1)").arg(jsLiteral(text)));
}

// Sends only the keys given. The setters below also store their value in a member, so getters
// answer at once and the ready branch can send most of the current values together.
void CodeTextField::configure(const QVariantMap &options)
{
    runScript(QStringLiteral("zundsCodeEditor.configure(%1)").arg(codeFieldJson(options)));
}

void CodeTextField::setSyntaxType(int type)
{
    m_syntaxType = type;
    configure({{QStringLiteral("syntaxType"), type}});
}

void CodeTextField::setEnableAutoComplete(bool on)
{
    m_autoComplete = on;
    configure({{QStringLiteral("autoComplete"), on}});
}

void CodeTextField::setCssMode(bool on)
{
    m_cssMode = on;
    configure({{QStringLiteral("cssMode"), on}});
}

void CodeTextField::setNoWrap(bool on)
{
    m_noWrap = on;
    // The page's option is the opposite of the member: noWrap true is sent as wrap false.
    configure({{QStringLiteral("wrap"), !on}});
}

void CodeTextField::setWrapWidth(int width)
{
    m_wrapWidth = width;
    configure({{QStringLiteral("wrapWidth"), width}});
}

void CodeTextField::setOwnHistory(bool on)
{
    m_ownHistory = on;
    configure({{QStringLiteral("ownHistory"), on}});
}

void CodeTextField::setReadOnly(bool on)
{
    m_readOnly = on;
    // Holding makes sense only while the page is not ready and the field can be edited; keys typed
    // into a read-only field must not turn up later as inserted text.
    m_heldKeys->setHolding(!m_ready && !on);
    configure({{QStringLiteral("readOnly"), on}});
}

void CodeTextField::setAssetPaths(const QStringList &paths)
{
    m_assets = paths;
    configure({{QStringLiteral("assets"), paths}});
}

void CodeTextField::setEditorFont()
{
    Preferences prefs;
    QString face = prefs.stringValue(QStringLiteral("codeTextTypeFace"));
    if (face.isEmpty())
        face = QStringLiteral("FiraMono-Regular");
    // A fractional size is cut to a whole number, so "13.5" gives 13. An empty or unreadable value
    // converts to 0 and falls to the default of 14.
    int size = int(prefs.stringValue(QStringLiteral("codeTextSize")).toFloat());
    if (size <= 0)
        size = 14;
    const bool wrap = prefs.contains(QStringLiteral("wrapLines")) ? prefs.boolValue(QStringLiteral("wrapLines")) : true;
    // Reading the preferences again replaces whatever setNoWrap chose before.
    m_noWrap = !wrap;
    configure({{QStringLiteral("fontFamily"), face}, {QStringLiteral("fontSize"), size}, {QStringLiteral("wrap"), wrap}});
}

void CodeTextField::setSelectionRanges(const QList<QPair<int, int>> &ranges)
{
    // Built as an array of pairs: (0, 4) and (10, 12) become [[0,4],[10,12]]. Range checking is
    // left to the page.
    QJsonArray list;
    for (const auto &[start, end] : ranges)
        list.append(QJsonArray{start, end});
    runScript(QStringLiteral("zundsCodeEditor.setSelectionRanges(%1)")
                  .arg(QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact))));
}

void CodeTextField::replaceContent(const QString &text)
{
    // m_text is not touched here; it follows when the page posts the resulting change, so text()
    // still gives the old text right after this call.
    runScript(QStringLiteral("zundsCodeEditor.replaceAll(%1)").arg(jsLiteral(text)));
}

void CodeTextField::appendContent(const QString &text)
{
    runScript(QStringLiteral("zundsCodeEditor.insert(%1)").arg(jsLiteral(text)));
}

void CodeTextField::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A palette change that stays on the same side of the dark limit sends nothing to the page.
    if (event->type() == QEvent::PaletteChange && darkPalette() != m_dark) {
        m_dark = darkPalette();
        configure({{QStringLiteral("dark"), m_dark}});
    }
}

bool CodeTextField::eventFilter(QObject *watched, QEvent *event)
{
    // The web view got the keyboard: so does the text in it.
    if (watched == m_watchedProxy && event->type() == QEvent::FocusIn && m_ready)
        m_view->page()->runJavaScript(QStringLiteral("zundsCodeEditor.focus()"));
    return QWidget::eventFilter(watched, event);
}

void CodeTextField::queueHeldKeys()
{
    for (const QString &typed : m_heldKeys->take())
        m_waiting << QStringLiteral("zundsCodeEditor.insert(%1)").arg(jsLiteral(typed));
}

void CodeTextField::handleMessage(const QString &name, const QVariant &body)
{
    if (name != QLatin1String("codeEditor"))
        return;
    const QVariantMap message = body.toMap();
    const QString type = message.value(QStringLiteral("type")).toString();
    // Anchor and head are stored before the copy is changed, so a listener to textEdited already
    // reads the caret that belongs to the new text.
    if (type == QLatin1String("change")) {
        // A change carries the selection after it.
        m_anchor = message.value(QStringLiteral("anchor")).toInt();
        m_head = message.value(QStringLiteral("head")).toInt();
        // Changes made to the text the page held before a load on its way
        // are replaced by that load.
        if (m_loadsPending == 0)
            applyChanges(message.value(QStringLiteral("changes")).toList(),
                         message.value(QStringLiteral("length")).toInt());
        Q_EMIT selectionMoved(m_anchor, m_head);
    } else if (type == QLatin1String("selection")) {
        m_anchor = message.value(QStringLiteral("anchor")).toInt();
        m_head = message.value(QStringLiteral("head")).toInt();
        Q_EMIT selectionMoved(m_anchor, m_head);
    } else if (type == QLatin1String("completion")) {
        m_completionOpen = message.value(QStringLiteral("open")).toBool();
        m_completionItems = message.value(QStringLiteral("items")).toStringList();
        Q_EMIT completionChanged(m_completionOpen, m_completionItems);
    } else if (type == QLatin1String("undo")) {
        Q_EMIT undoKey(message.value(QStringLiteral("redo")).toBool());
    } else if (type == QLatin1String("accepted")) {
        Q_EMIT completionAccepted();
    } else if (type == QLatin1String("loaded")) {
        // Two quick calls of setText leave the count at 2: the first "loaded" brings it to 1 and
        // changes are still ignored, the second to 0 and they count again. The lower bound keeps
        // an unmatched message from making it negative.
        m_loadsPending = qMax(0, m_loadsPending - 1);
        Q_EMIT textLoaded();
    } else if (type == QLatin1String("focus")) {
        m_textFocused = message.value(QStringLiteral("on")).toBool();
    } else if (type == QLatin1String("ready")) {
        // Must come before the replay below, or setText would see an unready page and put the text
        // back in waiting.
        m_ready = true;
        m_heldKeys->setHolding(false);
        queueHeldKeys();
        // The view hands its keyboard focus to an inner widget, which is the one that receives
        // FocusIn, so the filter goes there. The comparison avoids installing it again on the same
        // widget.
        if (QWidget *proxy = m_view->focusProxy(); proxy && proxy != m_watchedProxy) {
            m_watchedProxy = proxy;
            proxy->installEventFilter(this);
        }
        // Wrapping, wrap width and font are not in this map; they reach the page through the
        // configure calls replayed from the queue.
        QVariantMap options{{QStringLiteral("syntaxType"), m_syntaxType},
                            {QStringLiteral("autoComplete"), m_autoComplete},
                            {QStringLiteral("cssMode"), m_cssMode},
                            {QStringLiteral("dark"), m_dark},
                            {QStringLiteral("readOnly"), m_readOnly},
                            {QStringLiteral("ownHistory"), m_ownHistory},
                            {QStringLiteral("assets"), m_assets}};
        m_view->page()->runJavaScript(QStringLiteral("zundsCodeEditor.configure(%1)").arg(codeFieldJson(options)));
        // In the order asked: what came before the last text given, the
        // text, then what came after it (edits, selections, typed keys).
        const QStringList waiting = std::exchange(m_waiting, {});
        // With two waiting scripts A and B and a mark of 1, the page gets A, the text, then B.
        const qsizetype textAt = qBound(qsizetype(0), std::exchange(m_textAt, 0), waiting.size());
        for (qsizetype i = 0; i < textAt; ++i)
            m_view->page()->runJavaScript(waiting.at(i));
        // The pending flag matters for an empty text: one that was explicitly set is still loaded,
        // while a field that was never given a text skips the load.
        if (std::exchange(m_textPending, false) || !m_text.isEmpty())
            setText(m_text);
        for (qsizetype i = textAt; i < waiting.size(); ++i)
            m_view->page()->runJavaScript(waiting.at(i));
        Q_EMIT ready();
    }
}

void CodeTextField::applyChanges(const QVariantList &changes, int length)
{
    // The offsets are those of the text before the change, in order: applied
    // from the last, the earlier ones still hold.
    for (auto it = changes.crbegin(); it != changes.crend(); ++it) {
        // An entry is [from, to, new text]. For "abcdef" with [1,2,"X"] and [4,5,""], the last
        // goes first and gives "abcdf", then the first gives "aXcdf". The posted length would be
        // 5.
        const QVariantList change = it->toList();
        if (change.size() != 3)
            continue;
        const int from = change.at(0).toInt();
        const int to = change.at(1).toInt();
        if (from < 0 || to < from || to > m_text.size())
            continue;
        m_text.replace(from, to - from, change.at(2).toString());
    }
    if (m_text.size() != length) {
        // Never expected; the page's text is the truth.
        qCWarning(lcCodeField) << "Code field copy drifted:" << m_text.size() << "vs" << length;
        // The answer arrives later, when the field may already be destroyed; the guarded pointer
        // turns null in that case.
        QPointer<CodeTextField> self(this);
        m_view->page()->runJavaScript(QStringLiteral("zundsCodeEditor.text()"), [self](const QVariant &text) {
            if (!self)
                return;
            self->m_text = text.toString();
            Q_EMIT self->textEdited();
        });
        // Listeners are told from the callback instead, once the copy has been replaced, so they
        // do not read the drifted text.
        return;
    }
    Q_EMIT textEdited();
}

} // namespace zunds
