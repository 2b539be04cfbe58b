/*
 * Turns requests from the page into alerts, notifications, hook calls and scripts run back in the
 * page. registerOperations ties the handlers to the dispatcher, which passes each one a message
 * body, as text or raw. Alert texts are first classified, then answered by kind; confirmations
 * send the user's choice back as a script call. Store and help links all go through
 * openSecureAddress before a browser opens. The host callbacks are checked before use, so an unset
 * one skips its step or counts as a "no".
 */
#include "canvas/bridge/canvasmessagehandlers.h"

#include "assets/assethooks.h"
#include "canvas/bridge/canvasviewstate.h"
#include "canvas/scriptmessagedispatcher.h"
#include "canvas/scriptmessagerowhelpers.h"
#include "colours/colourhooks.h"
#include "fonts/fonthooks.h"
#include "inspector/inspectorhooks.h"
#include "model/text/jsliteral.h"
#include "pages/pagehooks.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QUrl>

Q_LOGGING_CATEGORY(lcCanvasHandlers, "zunds.canvas.handlers", QtInfoMsg)

namespace zunds {

namespace {

const QString kTitle = QStringLiteral("Zunds");

QString bodyAsText(const QVariant &body)
{
    // Text as the row helpers define it comes first; the fallbacks below are for bodies they give
    // no text for.
    if (const auto text = rows::bodyText(body))
        return *text;
    // QVariant's own toString gives an empty string for maps and lists, so these are written as
    // compact JSON to keep their content.
    if (body.metaType().id() == QMetaType::QVariantMap || body.metaType().id() == QMetaType::QVariantList)
        return QString::fromUtf8(QJsonDocument::fromVariant(body).toJson(QJsonDocument::Compact));
    return body.toString();
}

} // namespace

CanvasAlertKind classifyCanvasAlert(const QString &t)
{
    struct Test
    {
        const char *text;
        bool exact;
        CanvasAlertKind kind;
    };
    // The order decides when several keywords occur. "delete this page" holds both "page" and
    // "delete" and becomes DeletePage, because that row comes earlier. The two padding rows need
    // the whole text: "padding-top" matches neither and is shown as plain text. A new keyword
    // placed high in the list can take over texts that now reach a later row.
    static const Test tests[] = {
        {"name", false, CanvasAlertKind::IDInUse},
        {"nError", false, CanvasAlertKind::StartsWithNumber},
        {"page", false, CanvasAlertKind::DeletePage},
        {"email", false, CanvasAlertKind::InvalidEmail},
        {"submit", false, CanvasAlertKind::FormSubmission},
        {"offline", false, CanvasAlertKind::Offline},
        {"blockCustomAttribute", false, CanvasAlertKind::CustomAttribute},
        {"delete", false, CanvasAlertKind::RequiredItem},
        {"padding", true, CanvasAlertKind::PaddingChange},
        {"fill-screen-padding", true, CanvasAlertKind::FillScreenPadding},
        {"BS5MigrateComplete", false, CanvasAlertKind::BS5Migrated},
    };
    for (const Test &test : tests) {
        const QString keyword = QString::fromLatin1(test.text);
        if (test.exact ? t == keyword : t.contains(keyword, Qt::CaseSensitive))
            return test.kind;
    }
    return CanvasAlertKind::PlainText;
}

bool isDottedScriptIdentifier(const QString &name)
{
    // Each part starts with a letter, underscore or dollar sign, and each dot needs another part
    // after it. So "api.", "a..b", "alert(1)" and an empty name are refused.
    static const QRegularExpression pattern(
        QStringLiteral("^[A-Za-z_$][A-Za-z0-9_$]*(\\.[A-Za-z_$][A-Za-z0-9_$]*)*$"));
    return pattern.match(name).hasMatch();
}

CanvasMessageHandlers::CanvasMessageHandlers(Host host, QObject *parent)
    : QObject(parent), m_host(std::move(host))
{
}

void CanvasMessageHandlers::registerOperations(ScriptMessageDispatcher &dispatcher)
{
    // Adapts a handler that takes text to the dispatcher's signature. The returned function holds
    // a bare pointer to this object, which must therefore outlive every call the dispatcher can
    // make.
    auto text = [this](void (CanvasMessageHandlers::*handler)(const QString &)) {
        return [this, handler](const QVariant &body, const MessageTarget &) {
            (this->*handler)(bodyAsText(body));
        };
    };
    dispatcher.setOperation(QStringLiteral("alertHandler"), text(&CanvasMessageHandlers::alertHandler));
    // Gets the raw body, since the handler reads a JSON object from it and needs more than its
    // text.
    dispatcher.setOperation(
        QStringLiteral("callBackAlertHandler"),
        [this](const QVariant &body, const MessageTarget &) { callBackAlertHandler(body); });
    dispatcher.setOperation(QStringLiteral("simDownloadHandler"),
                            text(&CanvasMessageHandlers::simDownloadHandler));
    dispatcher.setOperation(QStringLiteral("urlHandler"), text(&CanvasMessageHandlers::urlHandler));
    dispatcher.setOperation(QStringLiteral("activeColourHandler"),
                            text(&CanvasMessageHandlers::activeColourHandler));
    dispatcher.setOperation(QStringLiteral("setImageAsLogo"), text(&CanvasMessageHandlers::setImageAsLogo));
    dispatcher.setOperation(QStringLiteral("icons"), text(&CanvasMessageHandlers::icons));
    dispatcher.setOperation(QStringLiteral("debugHandler"),
                            [this](const QVariant &body, const MessageTarget &) { debugHandler(body); });
    dispatcher.setOperation(QStringLiteral("feskDebugHandler"),
                            text(&CanvasMessageHandlers::feskDebugHandler));
}

void CanvasMessageHandlers::alertHandler(const QString &t)
{
    auto error = [this](const QString &message) {
        if (m_host.errorAlert)
            m_host.errorAlert(message);
    };
    switch (classifyCanvasAlert(t)) {
    case CanvasAlertKind::IDInUse:
        error(tr("This ID is already in use with another item on this page, please use another."));
        // Sent after the alert, with the name of the field to clear as its object.
        if (m_host.notify)
            m_host.notify(QStringLiteral("clearSidebarField"), QStringLiteral("id"));
        return;
    case CanvasAlertKind::StartsWithNumber:
        error(tr("ID's and Classes cannot start with a number, they must start with a letter."));
        return;
    case CanvasAlertKind::DeletePage:
        // Goes to the page hooks instead of the host's alerts, so no answer comes back here.
        pageRemoveAlert(tr("Are you sure you want to delete this page and its contents?"));
        return;
    case CanvasAlertKind::InvalidEmail:
        error(tr("Please enter a valid email address."));
        return;
    case CanvasAlertKind::FormSubmission:
        error(tr("Form submission cannot be simulated from the desktop."));
        return;
    case CanvasAlertKind::Offline:
        error(tr(
            "Because you don't currently have an internet connection you wont be able to access Google fonts "
            "in your design."));
        return;
    case CanvasAlertKind::CustomAttribute:
        error(tr("This object already contains a custom attribute with this name."));
        return;
    case CanvasAlertKind::RequiredItem:
        error(tr("This item is required and can not be deleted."));
        return;
    case CanvasAlertKind::PaddingChange: {
        // Without a callBackAlert the answer counts as "no", so processSettingZundPadding runs
        // only after an explicit yes. Either answer runs a script; the refusal clicks an element
        // in the page.
        const bool remove =
            m_host.callBackAlert &&
            m_host.callBackAlert(
                tr("Changing this Zunds padding from Fill Screen will cause the data in the "
                   "additional top and bottom content areas to be removed. Do you wish to continue?"),
                kTitle, tr("Yes, remove areas"), tr("Cancel"));
        if (m_host.executeJS)
            m_host.executeJS(remove ? QStringLiteral("processSettingZundPadding();")
                                    : QStringLiteral("$('#zund-'+CB+' div.zund').click()"));
        return;
    }
    case CanvasAlertKind::FillScreenPadding:
        error(
            tr("The fill screen padding option is now set across all breakpoints, it cannot be combined with "
               "alternative padding settings."));
        return;
    case CanvasAlertKind::BS5Migrated:
        // The framework's name is filled in after translation, so it stays the same in every
        // language. Without helpAddress the alert still appears, with an empty address.
        if (m_host.alertWithHelpLink)
            m_host.alertWithHelpLink(
                kTitle,
                tr("This project has been successfully migrated to the %1 framework. After a change of this "
                   "scale, "
                   "we recommend testing all aspects of the site before it is moved into production.")
                    .arg(QStringLiteral("Bootstrap 5")),
                m_host.helpAddress ? m_host.helpAddress(QStringLiteral(
                                         "/knowledge-base/migrate-from-bootstrap-4-to-bootstrap-5/"))
                                   : QString());
        return;
    case CanvasAlertKind::PlainText:
        error(t);
        return;
    }
}

void CanvasMessageHandlers::callBackAlertHandler(const QVariant &body)
{
    // A body that does not yield a map, or yields an empty one, is dropped without an alert or a
    // reply.
    const QVariantMap request = rows::readJsonData(body).toMap();
    if (request.isEmpty())
        return;
    const QString function = request.value(QStringLiteral("function")).toString();
    // The name comes from a component's own page: only a plain (dotted)
    // function name is called back, never a script; without one the
    // question would go nowhere, so it is not asked.
    if (!isDottedScriptIdentifier(function)) {
        qCInfo(lcCanvasHandlers).noquote()
            << "Confirmation callback is not a function name; not asked:" << function;
        return;
    }
    // If the host has no alert, the answer is "no", and the page still gets its reply.
    const bool yes =
        m_host.callBackAlert && m_host.callBackAlert(request.value(QStringLiteral("message")).toString(),
                                                     kTitle, tr("Yes"), tr("Cancel"));
    // With "api.answer" as the function, yes sends api.answer(1); and cancel sends api.answer(0);.
    // The name check above lets no percent sign through, so the second arg can only fill %2.
    if (m_host.executeAPIJS)
        m_host.executeAPIJS(QStringLiteral("%1(%2);").arg(function).arg(yes ? 1 : 0));
}

void CanvasMessageHandlers::simDownloadHandler(const QString &path)
{
    QString name = path;
    const QUrl url(path);
    // A one-letter scheme is a Windows drive: "C:/work/a.zip" parses as a URL with scheme "c" and
    // must be kept as a path. For a real URL only the path part is used, which drops a query, so
    // "files/a.zip?x=1" after the host is shown as "a.zip".
    if (url.isValid() && !url.scheme().isEmpty() && url.scheme().size() > 1)
        name = url.path();
    name = QFileInfo(name).fileName();
    if (m_host.errorAlert)
        m_host.errorAlert(tr("This interaction will cause the file (%1) to download.").arg(name));
}

void CanvasMessageHandlers::urlHandler(const QString &address)
{
    if (m_host.openURLAlert)
        m_host.openURLAlert(address);
}

void CanvasMessageHandlers::activeColourHandler(const QString &swatch)
{
    // Stored before the hooks are called, so code they run already reads the new swatch from the
    // view state.
    canvasViewState().activeSwatch = swatch;
    colourHooks().setActiveSwatch(swatch);
    inspectorHooks().updateGlobalColour(swatch);
}

void CanvasMessageHandlers::setImageAsLogo(const QString &action)
{
    // Other actions end here, before the logo path is looked up.
    if (action != QLatin1String("change") && action != QLatin1String("generate"))
        return;
    // Without a projectLogoPath callback an empty path goes through the same check.
    const QString logo =
        assetHooks().checkIfPathHasATempPath(m_host.projectLogoPath ? m_host.projectLogoPath() : QString());
    if (!m_host.executeJS)
        return;
    // jsLiteral turns the path into a quoted script text, so quotes or backslashes in it cannot
    // break the statement. "change" sets the source on the page's TIO, while "generate" finds the
    // image by selector and calls AEOM afterwards.
    if (action == QLatin1String("change"))
        m_host.executeJS(QStringLiteral("TIO.attr('src',%1);").arg(jsLiteral(logo)));
    else
        m_host.executeJS(QStringLiteral("$(\"#zund-\"+CB+\" .navbar-brand img\").attr('src',%1);AEOM();")
                             .arg(jsLiteral(logo)));
}

void CanvasMessageHandlers::icons(const QString &text)
{
    // A substring test, so the word may stand anywhere in the text, but its case must match.
    if (!text.contains(QLatin1String("initiate")))
        return;
    // Called before the notification, which tells its listeners that the icon fonts are loaded.
    fontHooks().generateIconSets();
    if (m_host.notify)
        m_host.notify(QStringLiteral("iconWebfontsLoaded"), QVariant());
}

void CanvasMessageHandlers::debugHandler(const QVariant &body)
{
    // noquote keeps JSON bodies readable; otherwise the log would escape their quotation marks.
    qCInfo(lcCanvasHandlers).noquote() << "Debug JS =" << bodyAsText(body);
}

void CanvasMessageHandlers::feskDebugHandler(const QString &text)
{
    // The notification carries the component's id, so while no component has been loaded the text
    // is dropped.
    if (m_componentTargetID.isEmpty() || !m_host.notify)
        return;
    m_host.notify(QStringLiteral("customFeskDebug"), QVariantMap{{QStringLiteral("id"), m_componentTargetID},
                                                                 {QStringLiteral("message"), text}});
}

void CanvasMessageHandlers::pageRemoveAlert(const QString &message)
{
    // The pages own the question and the deletion.
    pageHooks().pageRemoveAlert(message);
}

void CanvasMessageHandlers::openSecureAddress(const QString &address)
{
    // Strict parsing makes a malformed address invalid, where the default mode would try to repair
    // it. QUrl lower-cases the scheme, so "HTTPS" passes the test below as well.
    const QUrl url(address, QUrl::StrictMode);
    // Store and help pages are the maker's web pages: nothing but https opens.
    if (!url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty()) {
        qCInfo(lcCanvasHandlers).noquote() << "Not an https address; not opened:" << address;
        return;
    }
    // Hands on the parsed address, not the text that came in, so what opens is what was tested.
    if (m_host.openURLlinkBrowser)
        m_host.openURLlinkBrowser(url.toString());
}

void CanvasMessageHandlers::openZundsStore(const QString &urlLinkData)
{
    const QString base = m_host.storeBaseAddress ? m_host.storeBaseAddress() : QString();
    // Without a base address nothing opens, even when link data was given.
    if (base.isEmpty())
        return;
    // The two are joined as they stand, with no slash added: the base has to end in one and the
    // data should not begin with one. The joined address still has to pass the https test.
    openSecureAddress(urlLinkData.isEmpty() ? base : base + urlLinkData);
}

void CanvasMessageHandlers::openHelpURL(const QString &address)
{
    openSecureAddress(address);
}

void CanvasMessageHandlers::openHelpPath(const QString &path)
{
    // An empty address from the host has no scheme or host, so openSecureAddress logs it and opens
    // nothing.
    if (m_host.helpAddress)
        openSecureAddress(m_host.helpAddress(path));
}

} // namespace zunds
