/*
 * Turns the project's custom interactions and shop buttons into script text and page edits.
 * siteInteractions() runs once over the snapshot and returns the functions, the binding code and a
 * map from interaction id to function name. The page functions then take that map: one swaps ids
 * for names in attributes, the other adds the load and scroll hooks. At run time the binding code
 * looks those names up on window, so map and generated script have to agree. The shop functions
 * work apart from this, searching a page's content for a service's type attribute and adding what
 * that service needs.
 */
#include "export/siteinteractions.h"

#include "interactions/interactiongenerator.h"
#include "interactions/interactionrecords.h"
#include "interactions/panels/interactiontables.h"
#include "model/text/jsliteral.h"

#include <QRegularExpression>
#include <QUrl>

namespace zunds {

namespace {

// Binds every element the selector finds to the functions its trigger
// attributes name, once per element and event; also the framework
// functions the interactions call and the site's root folder.
const char kInteractionInit[] = R"js(var zundsSiteScriptAddress = (document.currentScript && document.currentScript.src) || '';
    function zundsSiteRoot() {
        var src = zundsSiteScriptAddress;
        if (!src) {
            var script = document.querySelector('script[src*="/js/zunds"], script[src*="/js/all.js"]');
            src = script ? script.src : '';
        }
        return src ? src.replace(/\/js\/[^\/]*$/, '') : '.';
    }
    window.toggleElementVisibility = function (ids) {
        String(ids).split(',').forEach(function (id) {
            var el = id ? document.getElementById(id) : null;
            if (!el)
                return;
            if (window.getComputedStyle(el).display === 'none') {
                el.style.display = el.getAttribute('data-zunds-shown-display') || '';
                if (window.getComputedStyle(el).display === 'none')
                    el.style.display = 'block';
            } else {
                el.setAttribute('data-zunds-shown-display', el.style.display || '');
                el.style.display = 'none';
            }
        });
    };
    window.scrollToTarget = function (target) {
        // "#id", ".class" or a bare id; a target no selector can name finds nothing.
        var name = target ? String(target).split(' ')[0] : '';
        var el = null;
        if (name.charAt(0) !== '.')
            el = document.getElementById(name.charAt(0) === '#' ? name.slice(1) : name);
        else
            try { el = document.querySelector(name); } catch (e) { el = null; }
        if (el)
            el.scrollIntoView({behavior: 'smooth', block: 'start'});
    };
    var zundsBoundTriggers = typeof WeakMap === 'function' ? new WeakMap() : null;
    function initZundsInteractions(target) {
        window.zundsResourcePath = window.zundsResourcePath || zundsSiteRoot();
        document.querySelectorAll(target).forEach(function (element) {
            var bound = zundsBoundTriggers ? (zundsBoundTriggers.get(element) || {}) : {};
            Array.prototype.slice.call(element.attributes).forEach(function (attribute) {
                if (attribute.name.indexOf('data-custom-interaction-') !== 0)
                    return;
                var event = attribute.name.slice(24);
                var name = attribute.value;
                if (bound[event])
                    return;
                bound[event] = true;
                element.addEventListener(event, function (e) {
                    window.zundsIntercationTrigger = element;
                    if (typeof window[name] === 'function')
                        window[name]();
                    if (!(e.target && e.target.closest && e.target.closest('input, textarea, select')))
                        e.preventDefault();
                });
            });
            if (zundsBoundTriggers)
                zundsBoundTriggers.set(element, bound);
        });
    })js";

// Writes text as a JavaScript literal for an inline script. JavaScript reads the escape back as
// "<" within the string, so the value itself does not change.
QString inlineLiteral(const QString &text)
{
    // Inside a page's script element "<" must not start "</script>".
    return jsLiteral(text).replace(QLatin1Char('<'), QStringLiteral("\\u003c"));
}

// Reduces an account number to its digits so that it can stand unquoted in a script or an address:
// "12-34a" becomes "1234", and text without digits becomes an empty string.
QString digits(const QString &text)
{
    QString out;
    // isDigit() also accepts the digits of other scripts, so the second test limits the result to
    // 0 to 9.
    for (const QChar c : text)
        if (c.isDigit() && c.unicode() < 128)
            out.append(c);
    return out;
}

// Gives a service's base address, ready for an HTML attribute. Trailing slashes are dropped
// because callers append paths that begin with one; otherwise "%1/v3" would come out with two
// slashes.
QString host(const ExportSnapshot &s, const char *service)
{
    QString address = s.shopServices.value(QString::fromLatin1(service));
    while (address.endsWith(QLatin1Char('/')))
        address.chop(1);
    return address.toHtmlEscaped();
}

// Looks for the exact text of the type attribute with its value in double quotes, so markup that
// writes it with single quotes or spaces around "=" does not count as holding the button.
bool holds(const QString &content, const QString &type)
{
    return content.contains(QStringLiteral("%1=\"%2\"").arg(shopAttribute(QString(), QStringLiteral("type")), type));
}

// Selects in the browser the same attribute that holds() searches for in the text. The result
// contains double quotes, so the scripts below place it between single quotes.
QString attributeSelector(const QString &type)
{
    return QStringLiteral("[%1=\"%2\"]").arg(shopAttribute(QString(), QStringLiteral("type")), type);
}

} // namespace

SiteInteractions siteInteractions(const ExportSnapshot &s, const SiteLinks &links, bool cleanURL)
{
    // Without interactions every field stays empty. The empty functionNames map then makes the
    // page functions below return their HTML unchanged.
    SiteInteractions out;
    if (s.customInteractions.isEmpty())
        return out;
    InteractionScriptRun run;
    run.interactions = s.customInteractions;
    const QString home = s.homePageID;
    // Tells the generator where a page is. nullopt means there is no such page, while an empty
    // string is a valid answer: the home page under clean URLs. links is captured by reference, so
    // the callback must not be used after this function returns.
    run.pagePath = [&links, home, cleanURL](const QString &id) -> std::optional<QString> {
        if (links.filePath(id).isEmpty())
            return std::nullopt;
        // The home page's URL path is empty, so without clean URLs its file path is given instead,
        // for example "index.html".
        if (id == home)
            return cleanURL ? QString() : links.filePath(id);
        return links.urlPath(id);
    };
    run.frameworkVersion = s.frameworkVersion;
    run.siteWebAddress = s.siteWebAddress;
    run.cleanURL = cleanURL;
    run.inAppPreview = s.inAppPreview;
    run.browserPreview = s.browserPreview;
    run.previewMode = s.previewMode;
    run.sampleSound = s.sampleSound;
    const InteractionScript script = generateCustomInteractions(run);
    out.functions = script.script;
    out.downloads = script.downloads;
    out.sounds = script.sounds;
    out.init = QString::fromUtf8(kInteractionInit);
    // The binding script tests for "data-custom-interaction-" literally and cuts 24 characters to
    // get the event name, so the prefix in the table has to stay the same as that text.
    const QString prefix = interactionTables().value(QLatin1String("triggerAttributePrefix")).toString();
    QStringList all, menu;
    // These three triggers decide which elements are found. Once an element is found, the script
    // binds every attribute on it that has the prefix, whatever event it names.
    for (const QString &trigger : {QStringLiteral("click"), QStringLiteral("mouseover"), QStringLiteral("mouseleave")}) {
        all << QStringLiteral("[%1%2]").arg(prefix, trigger);
        menu << QStringLiteral(".zundsapp-special-menu [%1%2]").arg(prefix, trigger);
    }
    // The selector goes into a single-quoted JavaScript string, which works because the bracketed
    // attribute names contain no quotes.
    out.pageLoad = QStringLiteral("initZundsInteractions('%1');").arg(all.join(QLatin1Char(',')));
    // Covers only triggers inside the special menu. An element reached by both calls is still
    // bound once per event where WeakMap exists, since the script remembers bound elements there.
    out.menu = QStringLiteral("initZundsInteractions('%1');").arg(menu.join(QStringLiteral(", ")));
    for (const QVariant &item : s.customInteractions) {
        const QVariantMap record = item.toMap();
        // One left out of the script has no function for a page or element to call.
        if (!variantFlag(record, QStringLiteral("export"), true))
            continue;
        const QString id = variantText(record, QStringLiteral("interaction-id"));
        // Records with a malformed id are passed over, and for a repeated id the first exported
        // record keeps its name.
        if (isInteractionID(id) && !out.functionNames.contains(id))
            out.functionNames.insert(id, getInteractionName(variantText(record, QStringLiteral("name"))));
    }
    return out;
}

// Replaces interaction ids in attribute values by function names, copying the text between matches
// unchanged. An id becomes a bare name without parentheses, because the binding script uses the
// value as a key on window.
QString applyCustomInteractionFunctions(const QString &html, const QHash<QString, QString> &functionNames)
{
    // A page that names an interaction anywhere (a trigger, a form's success)
    // has every attribute whose whole value is an interaction id renamed.
    const QString prefix = interactionTables().value(QLatin1String("triggerAttributePrefix")).toString();
    // A cheap text search first, so pages without triggers or a form success interaction skip the
    // regular expression.
    if (functionNames.isEmpty() || (!html.contains(prefix) && !html.contains(QLatin1String("data-success-interaction="))))
        return html;
    // Both quotes belong to the pattern, so an id that is only part of a longer value does not
    // match. The capture leaves the quotes out, and they are copied along with the surrounding
    // text.
    static const QRegularExpression quoted(QStringLiteral("=\"(zunds-interaction-id-[0-9]{1,4})\""));
    QString out;
    out.reserve(html.size());
    qsizetype at = 0;
    auto it = quoted.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const auto found = functionNames.constFind(m.captured(1));
        // Leaving at where it is keeps an unknown id: the next copied stretch begins before it and
        // carries it over.
        if (found == functionNames.cend())
            continue;
        out += QStringView(html).mid(at, m.capturedStart(1) - at);
        out += *found;
        at = m.capturedEnd(1);
    }
    out += QStringView(html).mid(at);
    return out;
}

// Returns the page with its load hook and appends the scroll hook to scripts. Both hooks name the
// function only inside code that runs on the event, so the site script may define it later in the
// page.
QString applyPageInteractionHooks(const QString &html, const ExportPage &page,
                                  const QHash<QString, QString> &functionNames, QString *scripts)
{
    QString out = html;
    // A page without a load interaction, or with one that was not exported, gets an empty name
    // from the map and so no hook.
    const QString load = functionNames.value(page.loadInteractionID);
    if (!load.isEmpty()) {
        const qsizetype body = out.indexOf(QStringLiteral("<body"));
        // Five is the length of "<body", so the new attribute goes ahead of the existing ones:
        // <body class="a"> becomes <body onload="f()" class="a">.
        if (body >= 0)
            out.insert(body + 5, QStringLiteral(" onload=\"%1()\"").arg(load));
    }
    const QString scroll = functionNames.value(page.scrollInteractionID);
    // scripts may be null, in which case the scroll interaction is left out.
    if (!scroll.isEmpty() && scripts)
        *scripts += QStringLiteral("\n<script>window.addEventListener('scroll', function() {%1();});</script>").arg(scroll);
    return out;
}

QString shopHeadLinks(const QString &content, const ExportSnapshot &s)
{
    if (!holds(content, QStringLiteral("snipcart")))
        return QString();
    // The version in this path also stands in the script address in shopFooterScripts(); change
    // both together so that style and script match.
    return QStringLiteral("\n<link rel=\"stylesheet\" href=\"%1/themes/v3.0.27/default/snipcart.css\">\n")
        .arg(host(s, "snipcart"));
}

// Each service is tested separately, so a page with buttons of two services gets both sets of
// scripts. A service without a button adds nothing.
QString shopFooterScripts(const QString &content, const ExportSnapshot &s)
{
    QString out;
    // The library's tag has no async, so it has loaded or failed before the inline script tests
    // window.Stripe. On click, a missing, unreadable or zero quantity counts as 1 and a missing
    // mode as "payment". All values go into one arg() call, so a percent sign in one of them is
    // not taken for a placeholder.
    if (holds(content, QStringLiteral("stripe"))) {
        out += QStringLiteral("\n<script src=\"%1/v3\"></script>\n<script>(function(){if(!window.Stripe){return;}"
                              "var stripe=Stripe(%2);document.querySelectorAll('%3').forEach(function(b){"
                              "b.addEventListener('click',function(e){e.preventDefault();stripe.redirectToCheckout({"
                              "lineItems:[{price:b.getAttribute('%4'),quantity:parseInt(b.getAttribute('%5'),10)||1}],"
                              "mode:b.getAttribute('%6')||'payment',successUrl:b.getAttribute('%7'),"
                              "cancelUrl:b.getAttribute('%8')}).then(function(r){if(r&&r.error){alert(r.error.message);}});"
                              "});});})();</script>\n")
                   .arg(host(s, "stripe"), inlineLiteral(s.stripeUserID), attributeSelector(QStringLiteral("stripe")),
                        shopAttribute(QStringLiteral("stripe"), QStringLiteral("priceID")),
                        shopAttribute(QStringLiteral("stripe"), QStringLiteral("quantity")),
                        shopAttribute(QStringLiteral("stripe"), QStringLiteral("paymentType")),
                        shopAttribute(QStringLiteral("stripe"), QStringLiteral("successURL")),
                        shopAttribute(QStringLiteral("stripe"), QStringLiteral("cancelURL")));
    }
    if (holds(content, QStringLiteral("paddle"))) {
        // The vendor is a number, written as one.
        const QString vendor = digits(s.paddleUserID);
        // An id without digits is written as 0, since an empty value after "vendor:" would be a
        // syntax error and stop the whole inline script.
        out += QStringLiteral("\n<script src=\"%1/paddle/paddle.js\"></script>\n<script>if(window.Paddle){Paddle.Setup({vendor: %2});}</script>\n")
                   .arg(host(s, "paddle"), vendor.isEmpty() ? QStringLiteral("0") : vendor);
    }
    // Only the library is added here; unlike the Stripe and Ecwid parts, no click listeners are
    // written.
    if (holds(content, QStringLiteral("gumroad")))
        out += QStringLiteral("\n<script src=\"%1/js/gumroad.js\"></script>\n").arg(host(s, "gumroad"));
    if (holds(content, QStringLiteral("ecwid"))) {
        // The store number is the query of the script address, reduced to digits. Each button's
        // click opens its product through Ecwid.openPage() in place of the default action, and
        // xProduct() is called only where the page has defined it.
        out += QStringLiteral("\n<script data-cfasync=\"false\" type=\"text/javascript\" src=\"%1/script.js?%2\" charset=\"utf-8\"></script>\n"
                              "<script data-cfasync=\"false\" type=\"text/javascript\">(function(){if(!window.Ecwid){return;}"
                              "Ecwid.OnAPILoaded.add(function(){Ecwid.OnPageLoaded.add(function(){});});"
                              "document.querySelectorAll('%3').forEach(function(b){b.addEventListener('click',function(e){"
                              "e.preventDefault();Ecwid.openPage('product',{id:b.getAttribute('%4')});});});"
                              "if(typeof xProduct==='function'){xProduct();}})();</script>\n")
                   .arg(host(s, "ecwid"), digits(s.ecwidStoreID), attributeSelector(QStringLiteral("ecwid")),
                        shopAttribute(QStringLiteral("ecwid"), QStringLiteral("productID")));
    }
    if (holds(content, QStringLiteral("snipcart"))) {
        // %1 is used in both addresses. The key sits in an HTML attribute and not in script code,
        // so it is HTML-escaped and does not go through inlineLiteral().
        out += QStringLiteral("\n<script async src=\"%1/themes/v3.0.27/default/snipcart.js\"></script>\n"
                              "<script id=\"snipcart\" data-api-key=\"%2\" src=\"%1/scripts/snipcart.js\"></script>\n")
                   .arg(host(s, "snipcart"), s.snipcartApiKey.toHtmlEscaped());
    }
    return out;
}

// Replaces page ids in the buy buttons' address attributes. It covers the success and cancel
// addresses that the Stripe click code reads from the button, so that code receives a finished
// address and never a page id.
QString shopPageAddresses(const QString &html, const ExportSnapshot &s, const SiteLinks &links,
                          const QString &levelPrefix)
{
    const QStringList names = {shopAttribute(QStringLiteral("stripe"), QStringLiteral("successURL")),
                               shopAttribute(QStringLiteral("stripe"), QStringLiteral("cancelURL")),
                               shopAttribute(QStringLiteral("paddle"), QStringLiteral("success")),
                               shopAttribute(QStringLiteral("snipcart"), QStringLiteral("productURL"))};
    // Returns early when none of the attribute names occurs. The pattern below spells the same
    // four names out, so a renamed attribute has to change in both places.
    if (std::none_of(names.cbegin(), names.cend(), [&html](const QString &n) { return html.contains(n); }))
        return html;
    // Only a value made up entirely of one to nine digits is taken as a page id; full addresses do
    // not match and stay as written.
    static const QRegularExpression attribute(
        QStringLiteral("((?:data-stripe-success-url|data-stripe-cancel-url|data-success|data-item-url)=\")([0-9]{1,9})\""));
    QString base = s.siteWebAddress;
    // Page paths have no leading slash, so the base gets a trailing one before the two are joined.
    if (!base.isEmpty() && !base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    QString out;
    qsizetype at = 0;
    auto it = attribute.globalMatch(html);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const QString id = m.captured(2);
        // A number that belongs to no page is kept, as at does not move past it.
        if (links.filePath(id).isEmpty())
            continue;
        const QString path = links.urlPath(id);
        // Without a web address the result is relative: with levelPrefix "../", a page at "shop/"
        // gives "../shop/". The home page has an empty path and gives ".././", so the value is not
        // empty even at the root, where it is "./".
        const QString address = base.isEmpty() ? (path.isEmpty() ? levelPrefix + QStringLiteral("./") : levelPrefix + path)
                                               : base + path;
        out += QStringView(html).mid(at, m.capturedStart(2) - at);
        out += address.toHtmlEscaped();
        at = m.capturedEnd(2);
    }
    out += QStringView(html).mid(at);
    return out;
}

} // namespace zunds
