/*
 * Primes a component's editing page in the API web view: setPending stores the markup and version,
 * and didFinishNavigation uses them when a load ends. The globals go in first, then the
 * environment script, then the edit area and init, so each step can rely on the ones before it.
 * The last two steps go through whenParsed and may run in the page after the C++ call has
 * returned. Host callbacks may be unset: a default value or a skipped step takes their place.
 */
#include "canvas/bridge/apiwebview.h"

#include "model/text/jsliteral.h"

#include <QLoggingCategory>
#include <QStringList>

Q_LOGGING_CATEGORY(lcAPIWebView, "zunds.canvas.api", QtInfoMsg)

namespace zunds {

namespace {

// A real boolean is taken as it is; other values are compared as trimmed lower-case text. So " Yes
// " and the number 1 are true, while 2, "on" and an invalid value are false.
bool flagValue(const QVariant &value)
{
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    const QString text = value.toString().trimmed().toLower();
    return text == QLatin1String("1") || text == QLatin1String("true") || text == QLatin1String("yes");
}

// The view can report a finished load while the new page is still being
// parsed (no head yet, the page's own scripts not run, `init` undefined):
// a step that needs the page's markup and functions waits for the parser.
QString whenParsed(const QString &body)
{
    // The body becomes a function of its own, so a return inside it ends only that step, and
    // values bound around the script stay reachable when it runs later.
    return QStringLiteral("var run = function () {%1};"
                          "if (document.readyState === 'loading')"
                          "  document.addEventListener('DOMContentLoaded', run, {once: true});"
                          "else run();")
        .arg(body);
}

} // namespace

QString apiGlobalsScript(const APIPrimingValues &v)
{
    // One arg call fills all nine places in a single pass, so a setting that itself contains "%3"
    // is not mistaken for a placeholder.
    return QStringLiteral("var zundsAppVersion = %1;var activeBreakpoint = %2;var activeFramework = %3;"
                          "var twitterUsername = %4;var facebookUsername = %5;var stripeUserID = %6;"
                          "var paddleUserID = %7;var ecwidStoreID = %8;var inGlobalArea = %9;")
        .arg(jsLiteral(v.appVersion), QString::number(v.activeBreakpoint), jsLiteral(v.frameworkVersion),
             jsLiteral(v.twitterUserName), jsLiteral(v.facebookUserName), jsLiteral(v.stripeUserID),
             jsLiteral(v.paddleUserID), jsLiteral(v.ecwidStoreID),
             v.inGlobalArea ? QStringLiteral("true") : QStringLiteral("false"));
}

APIWebViewPriming::APIWebViewPriming(Host host, QObject *parent) : QObject(parent), m_host(std::move(host))
{
}

void APIWebViewPriming::setPending(const QString &editAreaHTML, const QString &componentVersion)
{
    // A second call before the load finishes replaces the first, so only the latest markup and
    // version reach the page.
    m_pending = true;
    m_editAreaHTML = editAreaHTML;
    m_componentVersion = componentVersion;
}

APIPrimingValues APIWebViewPriming::currentValues() const
{
    APIPrimingValues values;
    values.appVersion = m_host.appVersion ? m_host.appVersion() : QString();
    // Without a host callback the breakpoint is 1, the desktop one; settings that are absent give
    // empty strings.
    values.activeBreakpoint = m_host.activeBreakpoint ? m_host.activeBreakpoint() : 1;
    const QVariantMap settings = m_host.projectSettings ? m_host.projectSettings() : QVariantMap{};
    values.frameworkVersion = settings.value(QStringLiteral("frameworkVersion")).toString();
    values.twitterUserName = settings.value(QStringLiteral("twitterUserName")).toString();
    values.facebookUserName = settings.value(QStringLiteral("facebookUserName")).toString();
    values.stripeUserID = settings.value(QStringLiteral("stripeUserID")).toString();
    values.paddleUserID = settings.value(QStringLiteral("paddleUserID")).toString();
    values.ecwidStoreID = settings.value(QStringLiteral("ecwidStoreID")).toString();
    const QVariantMap selection = m_host.selection ? m_host.selection() : QVariantMap{};
    values.inGlobalArea = flagValue(selection.value(QStringLiteral("global")));
    return values;
}

void APIWebViewPriming::didFinishNavigation()
{
    // Loads that setPending did not announce pass through here untouched.
    if (!m_pending)
        return;
    // Read once, so the framework global and the framework argument of init below cannot differ.
    const APIPrimingValues values = currentValues();
    if (m_host.executeAPIJS)
        m_host.executeAPIJS(apiGlobalsScript(values));

    const std::optional<QString> environment =
        m_host.readResource ? m_host.readResource(QStringLiteral("js/core/fesk-environment-utilities.js"))
                            : std::nullopt;
    // A missing environment script is only logged; the steps below still run and init is still
    // called.
    if (!environment)
        qCWarning(lcAPIWebView) << "The component environment script is missing";
    else if (m_host.executeAPIJSWithValues)
        // The script's text goes in as a value, never pasted into the page's script.
        m_host.executeAPIJSWithValues(
            whenParsed(QStringLiteral("var script = document.createElement('script');"
                                      "script.textContent = code;document.head.appendChild(script);")),
            QVariantMap{{QStringLiteral("code"), *environment}});

    // The instance's markup comes from the project: it goes into the edit
    // area through the sanitiser the canvas uses, so nothing in it runs here.
    const std::optional<QString> inert =
        m_host.readResource ? m_host.readResource(QStringLiteral("editor/inertmarkup.js")) : std::nullopt;
    // An empty text stands in for the missing sanitiser, which the script tests as false. The edit
    // areas are still emptied, and unless the page already has ZundsInert the markup is left out.
    if (!inert)
        qCWarning(lcAPIWebView) << "The markup sanitiser is missing; the edit area stays empty";
    // The markup is parsed in a separate document, where its scripts do not run, and neutralised
    // before its nodes are adopted into the page. childNodes is live, so slice copies it first;
    // moving nodes while walking the live list would skip some. The parsing is repeated for each
    // edit area because appending moves the nodes out of the holder. init comes last, so it finds
    // the areas already filled.
    if (m_host.executeAPIJSWithValues)
        m_host.executeAPIJSWithValues(
            whenParsed(QStringLiteral(
                "if (sanitiser) {"
                "  var script = document.createElement('script');"
                "  script.textContent = sanitiser; document.head.appendChild(script);"
                "}"
                "Array.prototype.forEach.call(document.querySelectorAll('editarea'), function (area) {"
                "  while (area.firstChild) area.removeChild(area.firstChild);"
                "  if (!window.ZundsInert) return;"
                "  var holder = document.implementation.createHTMLDocument('').createElement('div');"
                "  holder.innerHTML = markup;"
                "  ZundsInert.neutralise(holder);"
                "  Array.prototype.slice.call(holder.childNodes).forEach(function (node) {"
                "    area.appendChild(document.adoptNode(node)); });"
                "});"
                "init(version, framework);")),
            QVariantMap{{QStringLiteral("sanitiser"), inert.value_or(QString())},
                        {QStringLiteral("markup"), m_editAreaHTML},
                        {QStringLiteral("version"), m_componentVersion},
                        {QStringLiteral("framework"), values.frameworkVersion}});

    // Used for the debug line alone; a selection without these keys gives an empty name.
    const QVariantMap selection = m_host.selection ? m_host.selection() : QVariantMap{};
    const QString name = selection.value(QStringLiteral("additional"))
                             .toMap()
                             .value(QStringLiteral("custom-fesk-name"))
                             .toString();
    if (m_host.feskDebug)
        m_host.feskDebug(
            QStringLiteral("[FESK SELECTED] name : %1 - version : %2").arg(name, m_componentVersion));

    // A newer load of the page is under way: its page replaces this one and
    // needs the same start.
    if (m_host.stillLoading && m_host.stillLoading())
        return;
    // Cleared only now because the script values above read both members. From here on a further
    // finished load does nothing until setPending is called again.
    m_pending = false;
    m_editAreaHTML.clear();
    m_componentVersion.clear();
}

} // namespace zunds
