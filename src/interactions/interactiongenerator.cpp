/*
 * Writes the JavaScript for a site's custom interactions, one function for each exported record.
 * generateCustomInteractions() builds a Generator, whose constructor first collects the exported
 * names; run() then has function() walk each record's rules and statement() turn each rule into
 * script text. While doing so, the rules ask for helper functions through need() and list the
 * downloads and sounds they use. The finished script holds the functions first and the helpers
 * after them, each helper once.
 */
#include "interactions/interactiongenerator.h"

#include "interactions/interactionhelpers.h"
#include "interactions/interactionrecords.h"
#include "interactions/interactiontimezones.h"
#include "model/text/jsliteral.h"
#include "pages/pagefilename.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QUrl>
#include <QVariantMap>

namespace zunds {

Q_LOGGING_CATEGORY(lcInteractionScript, "zunds.interactions")

namespace {

// The opening of an element-data reference. Texts holding it get their value in the browser, so
// the selector code must not judge or prefix them here.
const QString kElementData = QStringLiteral("data(");

// One function's building state.
struct FunctionState
{
    // A flag and not a depth count: it steers the indentation of the written lines and nothing
    // else.
    bool insideCondition = false;
    bool elementDataUsed = false;
};

// Holds what one run gathers across all its functions: helpers, downloads and sounds. Use a new
// object for each run, as nothing here is ever cleared.
class Generator
{
public:
    // The names are collected before any function is written, so a rule may call an interaction
    // that stands later in the list.
    explicit Generator(const InteractionScriptRun &run) : m_run(run)
    {
        for (const QVariant &item : run.interactions) {
            const QVariantMap record = item.toMap();
            if (variantFlag(record, QStringLiteral("export"), true))
                m_exportedNames.insert(variantText(record, QStringLiteral("name")));
        }
    }

    InteractionScript run()
    {
        QStringList functions;
        for (const QVariant &item : m_run.interactions) {
            const QVariantMap record = item.toMap();
            if (!variantFlag(record, QStringLiteral("export"), true))
                continue;
            functions << function(record);
        }
        InteractionScript out;
        // Without a function there is nothing that could call a helper or need a file, so the
        // result stays wholly empty.
        if (functions.isEmpty())
            return out;
        out.script = functions.join(QLatin1Char('\n'));
        if (!m_helpers.isEmpty())
            out.script += QStringLiteral("\n\n") + m_helpers.join(QLatin1Char('\n'));
        out.downloads = m_downloads;
        out.sounds = m_sounds;
        return out;
    }

private:
    // Works in two passes: the first unpacks the rules and looks for a pause, the second writes
    // the statements. The pause must be known by the time the header is written, since "await" is
    // only allowed inside an async function.
    QString function(const QVariantMap &record)
    {
        const QVariantList items = record.value(QStringLiteral("rules")).toList();
        QList<QVariantMap> rules;
        rules.reserve(items.size());
        bool pauses = false;
        for (const QVariant &item : items) {
            rules << item.toMap();
            if (variantText(rules.last(), QStringLiteral("type")) == QLatin1String("pause-interaction"))
                pauses = true;
        }
        // The name goes through getInteractionName() here and again where a rule calls the
        // interaction, so that definition and call agree. Change both together.
        QString text = QStringLiteral("function %1(){").arg(getInteractionName(variantText(record, QStringLiteral("name"))));
        if (pauses)
            text = QStringLiteral("async ") + text;
        FunctionState state;
        for (const QVariantMap &rule : std::as_const(rules)) {
            const QString type = variantText(rule, QStringLiteral("type"));
            // The flag is cleared before the statement is written, so that the closing brace lines
            // up with its "if" and not with the lines inside it.
            if (type == QLatin1String("endif"))
                state.insideCondition = false;
            // Taken before statement() runs, because an "if" rule sets the flag there. For the
            // rules if, alert, endif the lines get one, two and one tabs.
            const bool wasInside = state.insideCondition;
            const QString statement = this->statement(rule, type, state);
            // An empty statement means the rule was left out, so no blank line is written for it.
            if (statement.isEmpty())
                continue;
            text += QStringLiteral("\n\t");
            if (wasInside && type != QLatin1String("if"))
                text += QLatin1Char('\t');
            text += statement;
        }
        // expression() only sets the flag; the helper is asked for here, after those the rules
        // themselves needed.
        if (state.elementDataUsed)
            need(InteractionHelper::ElementData);
        text += QStringLiteral("\n}");
        return text;
    }

    void need(InteractionHelper helper)
    {
        // The set answers whether a helper is already there, while the list keeps the order of
        // first use, which is the order in the script.
        if (m_helperSet.contains(int(helper)))
            return;
        m_helperSet.insert(int(helper));
        // The second argument is true only when the run is neither an in-app nor a browser
        // preview.
        m_helpers << interactionHelperText(helper, !(m_run.inAppPreview || m_run.browserPreview));
    }

    // A text as a script expression: its element-data references read the
    // trigger element's attribute, everything else a string literal.
    QString expression(const QString &text, FunctionState &state)
    {
        static const QRegularExpression reference(QStringLiteral("data\\(([^\\)]+)\\)"));
        if (!text.contains(kElementData))
            return jsLiteral(text);
        // Cuts the text at its references and joins the pieces with "+". "Hi data(name)!" becomes
        // the literal "Hi ", a getZundsElemData() call for "name" and the literal "!". An opening
        // without a closing bracket, or with nothing between the brackets, does not match and
        // stays literal text.
        QStringList parts;
        qsizetype at = 0;
        auto it = reference.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch match = it.next();
            if (match.capturedStart() > at)
                parts << jsLiteral(text.mid(at, match.capturedStart() - at));
            parts << QStringLiteral("getZundsElemData(%1)").arg(jsLiteral(match.captured(1)));
            state.elementDataUsed = true;
            at = match.capturedEnd();
        }
        // What follows the last reference. When nothing matched, "at" is still 0 and this is the
        // whole text.
        if (at < text.size())
            parts << jsLiteral(text.mid(at));
        if (parts.isEmpty())
            return jsLiteral(QString());
        return parts.join(QStringLiteral(" + "));
    }

    // The first element a selector finds: "#" put in front of a bare id.
    static QString withHash(const QString &value)
    {
        // A value with an element-data reference is left as it is, because whether it needs a "#"
        // shows only in the browser. A plain "menu" becomes "#menu".
        if (value.startsWith(QLatin1Char('#')) || value.startsWith(QLatin1Char('.')) || value.contains(kElementData))
            return value;
        return QLatin1Char('#') + value;
    }

    // The file a menu's (percent-escaped) path names, as the site holds it.
    static QString plainFileName(const QString &path)
    {
        // The last path part is taken before the escapes are decoded, so an escaped slash in a
        // name does not split it. "files/My%20Doc.pdf" gives "My Doc.pdf".
        return QUrl::fromPercentEncoding(QFileInfo(path).fileName().toUtf8());
    }

    static qint64 wholeNumber(const QString &text)
    {
        // The leading digits (with a sign), as a stored decimal text reads.
        static const QRegularExpression leading(QStringLiteral("^\\s*([-+]?[0-9]+)"));
        // "12.5" reads as 12 and "abc" as 0. Digits too many for 64 bits also give 0, which is
        // what toLongLong() returns on failure.
        const QRegularExpressionMatch match = leading.match(text);
        return match.hasMatch() ? match.captured(1).toLongLong() : 0;
    }

    static QString digitsOnly(const QString &text)
    {
        QString out;
        for (const QChar c : text)
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                out.append(c);
        // Fifteen digits fit in 64 bits, so the conversion cannot overflow. Going through a number
        // also drops leading zeros, which script could read as octal: "0050px" gives "50". A minus
        // sign is lost, so "-20" gives "20".
        return out.isEmpty() ? QStringLiteral("0") : QString::number(out.left(15).toLongLong());
    }

    // Writes the script for one rule, or returns an empty string to leave the rule out. User text
    // goes through expression() or jsLiteral() to become a script string; the "js" kind is the
    // exception and is copied as typed.
    QString statement(const QVariantMap &rule, const QString &type, FunctionState &state)
    {
        const QString value = variantText(rule, QStringLiteral("value"));
        auto key = [&rule](const char *name) { return variantText(rule, QString::fromLatin1(name)); };
        if (type == QLatin1String("if")) {
            const QString condition = this->condition(rule, value);
            // Set only here and cleared by function() when it meets the "endif" rule.
            state.insideCondition = true;
            return QStringLiteral("if (%1) {").arg(condition);
        }
        if (type == QLatin1String("endif"))
            return QStringLiteral("}");
        if (type == QLatin1String("page") || type == QLatin1String("url")) {
            // A page is stored by its identifier and has to be resolved to an address, while a url
            // is already the text to open.
            const QString address = type == QLatin1String("page") ? pageAddress(value, state) : expression(value, state);
            if (!variantFlag(rule, QStringLiteral("new-tab"), true))
                return QStringLiteral("window.location.href = %1;").arg(address);
            // In preview mode the address is posted to the surrounding WebKit view's message
            // handler instead of opening a browser window.
            if (m_run.previewMode)
                return QStringLiteral("window.webkit.messageHandlers.zundsOpenNewTab.postMessage(%1);").arg(address);
            return QStringLiteral("window.open(%1, \"_blank\");").arg(address);
        }
        if (type == QLatin1String("scroll"))
            return QStringLiteral("scrollToTarget(%1,'');").arg(expression(value, state));
        if (type == QLatin1String("reload"))
            return QStringLiteral("location.reload();");
        if (type == QLatin1String("class") || type == QLatin1String("class-add") || type == QLatin1String("class-remove")) {
            QString target = checkTargetItemArrayValue(value);
            target.replace(QStringLiteral("#body"), QStringLiteral("body"));
            const QString classes = expression(key("classes"), state);
            if (type == QLatin1String("class")) {
                need(InteractionHelper::ToggleClass);
                return QStringLiteral("toggleElementClasses(%1, %2);").arg(expression(target, state), classes);
            }
            const bool add = type == QLatin1String("class-add");
            need(add ? InteractionHelper::AddClass : InteractionHelper::RemoveClass);
            return QStringLiteral("%1(%2, %3);")
                .arg(add ? QStringLiteral("addElementClasses") : QStringLiteral("removeElementClasses"),
                     expression(target, state), classes);
        }
        if (type == QLatin1String("visibility")) {
            QString id = value;
            // The call is given a bare id, not a selector, so "#" and blanks are taken out. "#
            // menu" becomes "menu".
            id.remove(QLatin1Char('#')).remove(QLatin1Char(' '));
            return QStringLiteral("toggleElementVisibility(%1);").arg(expression(id, state));
        }
        if (type == QLatin1String("modal")) {
            const QString selector = expression(value.startsWith(QLatin1Char('#')) ? value : QLatin1Char('#') + value, state);
            // Bootstrap 4 has no script classes of its own: its modals are jQuery's.
            if (m_run.frameworkVersion == QLatin1String("bootstrap4"))
                return QStringLiteral("$(%1).modal('toggle');").arg(selector);
            return QStringLiteral("var modal = new bootstrap.Modal(%1);modal.toggle();").arg(selector);
        }
        if (type == QLatin1String("telephone"))
            return QStringLiteral("window.location.href = %1;").arg(expression(QStringLiteral("tel:") + value, state));
        if (type == QLatin1String("email"))
            return QStringLiteral("window.location.href = %1;").arg(expression(QStringLiteral("mailto:") + value, state));
        if (type == QLatin1String("download")) {
            // Two forms of the name are in play: the list of downloads keeps the value as stored,
            // while the script uses the decoded file name, encoded again, under "downloads/". The
            // contains() test keeps a file used by several rules in the list once.
            const QString name = plainFileName(value);
            if (name.isEmpty() || value == QLatin1String("No Download"))
                return QString();
            if (!m_downloads.contains(value))
                m_downloads << value;
            need(InteractionHelper::SitePath);
            return QStringLiteral("window.open(zundsSitePath(%1), \"_blank\");")
                .arg(jsLiteral(QStringLiteral("downloads/") + percentEncodePageName(name)));
        }
        if (type == QLatin1String("remove")) {
            need(InteractionHelper::Remove);
            return QStringLiteral("removeElements(%1);").arg(expression(checkTargetItemArrayValue(value), state));
        }
        if (type == QLatin1String("attribute")) {
            need(InteractionHelper::Attribute);
            return QStringLiteral("setObjCustomAttribute(%1, %2, %3);")
                .arg(expression(checkTargetItemArrayValue(key("id")), state), expression(key("key"), state),
                     expression(value, state));
        }
        if (type == QLatin1String("text") || type == QLatin1String("value") || type == QLatin1String("html")) {
            // The helper and the name of the function called are chosen by the same three-way
            // test, so a new kind has to be added to both.
            const InteractionHelper helper = type == QLatin1String("text")    ? InteractionHelper::SetText
                                             : type == QLatin1String("value") ? InteractionHelper::SetValue
                                                                              : InteractionHelper::SetHTML;
            need(helper);
            const char *name = type == QLatin1String("text")    ? "setElementText"
                               : type == QLatin1String("value") ? "setElementValue"
                                                                : "setElementHTML";
            return QStringLiteral("%1(%2, %3);")
                .arg(QString::fromLatin1(name), expression(checkTargetItemArrayValue(key("id")), state),
                     expression(value, state));
        }
        if (type == QLatin1String("player"))
            return player(rule, value, state);
        if (type == QLatin1String("carousel")) {
            // Only these four actions may reach the script; another one is logged and its rule
            // left out.
            static const QStringList actions = {QStringLiteral("cycle"), QStringLiteral("pause"), QStringLiteral("next"),
                                                QStringLiteral("prev")};
            const QString action = key("action");
            if (!actions.contains(action)) {
                qCWarning(lcInteractionScript) << "carousel rule with an unknown action left out:" << action;
                return QString();
            }
            // The helper depends on the Bootstrap version, but the call written below is the same
            // for both.
            need(m_run.frameworkVersion == QLatin1String("bootstrap4") ? InteractionHelper::CarouselBootstrap4
                                                                        : InteractionHelper::Carousel);
            return QStringLiteral("zundsCarouselAction(%1, %2);").arg(expression(withHash(value), state), jsLiteral(action));
        }
        if (type == QLatin1String("playsound")) {
            QString listed = value;
            QString name = plainFileName(value);
            // The built-in sample is swapped for the run's own sample file, both in the list of
            // sounds and in the name played. That name is taken as it stands, without decoding
            // percent escapes. With no sample file set, the stored value is used like any other
            // sound.
            if (name == QLatin1String("audio-sample.mp3") && !m_run.sampleSound.isEmpty()) {
                listed = m_run.sampleSound;
                name = QFileInfo(m_run.sampleSound).fileName();
            }
            if (name.isEmpty())
                return QString();
            if (!m_sounds.contains(listed))
                m_sounds << listed;
            need(InteractionHelper::Sound);
            return QStringLiteral("playSoundFX(%1);").arg(jsLiteral(QStringLiteral("/audio/") + percentEncodePageName(name)));
        }
        // The rule type doubles as the name of the DOM method, which works because the test admits
        // only these four words. The "?." makes the statement do nothing when no element matches.
        if (type == QLatin1String("click") || type == QLatin1String("focus") || type == QLatin1String("reset") ||
            type == QLatin1String("submit"))
            return QStringLiteral("document.querySelector(%1)?.%2();").arg(expression(withHash(value), state), type);
        if (type == QLatin1String("check") || type == QLatin1String("disable")) {
            const bool on = variantFlag(rule, QStringLiteral("selected"), true);
            // The written variable is declared with "var" because two such rules can stand in one
            // function, and a repeated "let" of the same name would be a syntax error.
            const QString var = type == QLatin1String("check") ? QStringLiteral("checkEl") : QStringLiteral("disableEl");
            const QString property = type == QLatin1String("check") ? QStringLiteral("checked") : QStringLiteral("disabled");
            // All four parts go into one arg() call, which fills them in a single pass. A "%3"
            // inside the user's selector is therefore not taken for a placeholder, as it could be
            // with chained calls.
            return QStringLiteral("var %1 = document.querySelector(%2); if (%1) {%1.%3 = %4;}")
                .arg(var, expression(withHash(value), state), property,
                     on ? QStringLiteral("true") : QStringLiteral("false"));
        }
        if (type == QLatin1String("js")) {
            // The user's own script, run as typed.
            const QString code = value.trimmed();
            if (code.isEmpty())
                return QString();
            // The semicolon keeps the script apart from the statement on the next line: "run()"
            // becomes "run();".
            return code.endsWith(QLatin1Char(';')) ? code : code + QLatin1Char(';');
        }
        if (type == QLatin1String("tab")) {
            QString id = value;
            // The id is stripped bare first because the two versions want different forms: jQuery
            // a selector with "#", getElementById() the id alone.
            id.remove(QLatin1Char('#'));
            if (m_run.frameworkVersion == QLatin1String("bootstrap4"))
                return QStringLiteral("$(%1).tab('show');").arg(expression(QLatin1Char('#') + id, state));
            return QStringLiteral("new bootstrap.Tab(document.getElementById(%1)).show();").arg(expression(id, state));
        }
        if (type == QLatin1String("copy")) {
            // With the action "element" the value is a selector and the text of that element is
            // copied; otherwise the value itself is the text.
            const QString copied = key("action") == QLatin1String("element")
                                       ? QStringLiteral("document.querySelector(%1).textContent").arg(expression(withHash(value), state))
                                       : expression(value, state);
            return QStringLiteral("var textToCopy = %1;navigator.clipboard.writeText(textToCopy).then(function(){}).catch(function(err){});")
                .arg(copied);
        }
        if (type == QLatin1String("custom-interaction")) {
            // A call is written only to an exported interaction, as no function exists for the
            // others and calling one would stop the script with an error.
            if (value == QLatin1String("none") || !m_exportedNames.contains(value))
                return QString();
            const QString call = getInteractionName(value) + QStringLiteral("();");
            // A delay of "500" wraps the call in setTimeout(); an empty, zero or negative one
            // gives a direct call.
            const qint64 delay = wholeNumber(key("delay"));
            if (delay > 0)
                return QStringLiteral("setTimeout(function(){%1}, %2);").arg(call).arg(delay);
            return call;
        }
        if (type == QLatin1String("pause-interaction")) {
            need(InteractionHelper::Pause);
            // The "await" relies on function() having found this same rule type and made the
            // function async. A negative duration is raised to 0.
            return QStringLiteral("await pauseInteraction(%1);").arg(std::max<qint64>(0, wholeNumber(value)));
        }
        // Ends the written function early; inside a condition it does so only when that condition
        // holds.
        if (type == QLatin1String("stop-interaction"))
            return QStringLiteral("return;");
        if (type == QLatin1String("cookie")) {
            need(InteractionHelper::SetCookie);
            return QStringLiteral("setWebsiteCookie(%1, %2, %3);")
                .arg(expression(key("cookie-id"), state), expression(value, state))
                .arg(wholeNumber(key("days")));
        }
        // A cookie is deleted by setting it again with an expiry date in the past. The path is
        // part of its identity, so only a cookie set for "/" is removed.
        if (type == QLatin1String("destroy-cookie"))
            return QStringLiteral("document.cookie = %1 + \"=; expires=Thu, 01 Jan 1970 00:00:00 UTC; path=/;\";")
                .arg(expression(value, state));
        if (type == QLatin1String("notification")) {
            // Preview and site use different helpers behind the same sendNotification() call.
            need(m_run.inAppPreview ? InteractionHelper::PreviewNotification : InteractionHelper::SiteNotification);
            return QStringLiteral("sendNotification(%1);").arg(expression(value, state));
        }
        if (type == QLatin1String("alert"))
            return QStringLiteral("alert(%1);").arg(expression(value, state));
        if (type == QLatin1String("log"))
            return QStringLiteral("console.log(%1);").arg(expression(value, state));
        if (type == QLatin1String("print"))
            return QStringLiteral("window.print();");
        if (type == QLatin1String("stop"))
            return QStringLiteral("window.stop();");
        if (type == QLatin1String("set-local-storage"))
            return QStringLiteral("localStorage.setItem(%1, %2);").arg(expression(key("key"), state), expression(value, state));
        if (type == QLatin1String("remove-local-storage"))
            return QStringLiteral("localStorage.removeItem(%1);").arg(expression(value, state));
        if (type == QLatin1String("clear-local-storage"))
            return QStringLiteral("localStorage.clear();");
        // The type comes from stored data, so only its first 40 characters go to the log.
        qCWarning(lcInteractionScript) << "rule of an unknown kind left out:" << type.left(40);
        return QString();
    }

    QString pageAddress(const QString &pageID, FunctionState &state)
    {
        // pagePath is a callback that may be unset. When it is unset or does not know the page,
        // the identifier itself is written as the address.
        const std::optional<QString> path = m_run.pagePath ? m_run.pagePath(pageID) : std::nullopt;
        if (!path)
            return expression(pageID, state);
        const bool outside = m_run.browserPreview || m_run.previewMode;
        // The full web address is used only outside both previews and when one is set. Otherwise
        // the path is resolved in the browser by the SitePath helper.
        if (!outside && !m_run.siteWebAddress.isEmpty()) {
            QString address = m_run.siteWebAddress;
            // Adds the slash between site and path when the stored address lacks it. It also means
            // there is a final slash to chop off in the home page case below.
            if (!address.endsWith(QLatin1Char('/')))
                address += QLatin1Char('/');
            address += *path;
            // The home page with clean addresses is the site address itself.
            if (path->isEmpty() && m_run.cleanURL)
                address.chop(1);
            return jsLiteral(address);
        }
        // No address of its own: from the site's root wherever the page lies.
        need(InteractionHelper::SitePath);
        return QStringLiteral("zundsSitePath(%1)").arg(jsLiteral(*path));
    }

    QString player(const QVariantMap &rule, const QString &value, FunctionState &state)
    {
        QString target = value;
        if (!target.startsWith(QLatin1Char('#')) && !target.startsWith(QLatin1Char('.')) && !target.contains(kElementData))
            target.prepend(QLatin1Char('#'));
        const QString action = variantText(rule, QStringLiteral("action"));
        const bool audio = variantText(rule, QStringLiteral("player-type")) == QLatin1String("audio");
        const QString var = audio ? QStringLiteral("audio") : QStringLiteral("video");
        // For audio the target is the player element itself; for video it is a container, and the
        // video inside it is selected. "#clip" becomes "#clip video".
        const QString selector = expression(audio ? target : target + QStringLiteral(" video"), state);
        const QString element = QStringLiteral("var %1 = document.querySelector(%2);").arg(var, selector);
        // arg() is applied only to the text added here. The element part is already filled in and
        // may hold percent signs from the user's selector.
        if (action == QLatin1String("stop"))
            return element + QStringLiteral("%1.pause();%1.currentTime = 0;").arg(var);
        if (action == QLatin1String("mute") || action == QLatin1String("unmute"))
            return QStringLiteral("document.querySelector(%1).muted = %2;")
                .arg(selector, action == QLatin1String("mute") ? QStringLiteral("true") : QStringLiteral("false"));
        // The spelling "volumn" is what the stored action is compared with, so it must stay. Each
        // step is 0.2 and the result is held between 0 and 1, since browsers raise an error for a
        // volume outside that range: 0.9 plus a step gives 1.
        if (action == QLatin1String("volumn+") || action == QLatin1String("volumn-"))
            return element + QStringLiteral(" %1.volume = Math.min(1, Math.max(0, %1.volume %2 0.2));")
                                 .arg(var, action == QLatin1String("volumn+") ? QStringLiteral("+") : QStringLiteral("-"));
        if (action == QLatin1String("toggle"))
            return element + QStringLiteral("if (%1.paused){%1.play();} else {%1.pause();}").arg(var);
        if (action == QLatin1String("play") || action == QLatin1String("pause"))
            return QStringLiteral("document.querySelector(%1).%2();").arg(selector, action);
        qCWarning(lcInteractionScript) << "player rule with an unknown action left out:" << action.left(40);
        return QString();
    }

    // Builds the test between the brackets of an "if". The subject picks the expression to the
    // left; option and variable usually give the operator and the value to the right, but some
    // subjects read them differently.
    QString condition(const QVariantMap &rule, const QString &subject)
    {
        const QString option = variantText(rule, QStringLiteral("option"));
        const QString variable = variantText(rule, QStringLiteral("variable"));
        QString expr;
        // False for subjects whose expression is already a yes or no, which then gets no operator
        // and no value.
        bool compared = true;
        // False for numeric subjects, whose value is written as bare digits instead of a string.
        bool quoted = true;
        auto target = [&variable] { return jsLiteral(withHash(variable)); };
        if (subject == QLatin1String("url")) {
            expr = QStringLiteral("window.location.href");
        } else if (subject == QLatin1String("visible") || subject == QLatin1String("onscreen")) {
            const bool visible = subject == QLatin1String("visible");
            need(visible ? InteractionHelper::Visible : InteractionHelper::OnScreen);
            expr = QStringLiteral("%1(%2)").arg(visible ? QStringLiteral("isElementVisible") : QStringLiteral("isElementOnScreen"),
                                                target());
            if (option == QLatin1String("isnot"))
                expr.prepend(QLatin1Char('!'));
            compared = false;
        } else if (subject == QLatin1String("scrollY") || subject == QLatin1String("scrollX")) {
            // "greater" with "200px" gives "window.scrollY > 200".
            expr = subject == QLatin1String("scrollY") ? QStringLiteral("window.scrollY") : QStringLiteral("window.scrollX");
            quoted = false;
        } else if (subject == QLatin1String("cookie")) {
            need(InteractionHelper::GetCookie);
            expr = QStringLiteral("getWebsiteCookie(%1)").arg(jsLiteral(variable));
            if (option == QLatin1String("notexists"))
                expr.prepend(QLatin1Char('!'));
            compared = false;
        } else if (subject == QLatin1String("os")) {
            need(InteractionHelper::OS);
            expr = QStringLiteral("detectOS()");
        } else if (subject == QLatin1String("date")) {
            need(InteractionHelper::Date);
            expr = QStringLiteral("getDate()");
        } else if (subject == QLatin1String("day") || subject == QLatin1String("month")) {
            need(InteractionHelper::DayName);
            // One helper serves both subjects: 1 asks for the day, 0 for the month.
            expr = QStringLiteral("getCurrentDayName(%1)").arg(subject == QLatin1String("day") ? 1 : 0);
        } else if (subject == QLatin1String("daytime") || subject == QLatin1String("nighttime")) {
            need(InteractionHelper::TimeOfDay);
            const int flag = subject == QLatin1String("daytime") ? 1 : 0;
            // For day and night the variable holds the time zone. The in-app preview leaves the
            // zone out, as does an empty variable, and the call then has one argument.
            const QString zone = m_run.inAppPreview || variable.isEmpty() ? QString() : interactionTimeZoneName(variable);
            expr = zone.isEmpty() ? QStringLiteral("isDesiredTimeType(%1)").arg(flag)
                                  : QStringLiteral("isDesiredTimeType(%1, %2)").arg(flag).arg(jsLiteral(zone));
            compared = false;
        } else if (subject == QLatin1String("timerange")) {
            need(InteractionHelper::TimeRange);
            // The variable holds both times, so "09:00,17:00" gives start "09:00" and end "17:00".
            // Without a comma the end is empty. The option names the time zone here, not an
            // operator.
            const QString start = variable.section(QLatin1Char(','), 0, 0);
            const QString end = variable.section(QLatin1Char(','), 1, 1);
            const QString zone = m_run.inAppPreview ? QString() : interactionTimeZoneName(option);
            expr = zone.isEmpty() ? QStringLiteral("isWithinTimeRange(%1, %2)").arg(jsLiteral(start), jsLiteral(end))
                                  : QStringLiteral("isWithinTimeRange(%1, %2, %3)")
                                        .arg(jsLiteral(start), jsLiteral(end), jsLiteral(zone));
            compared = false;
        } else if (subject == QLatin1String("weekday") || subject == QLatin1String("weekend")) {
            need(InteractionHelper::DayType);
            expr = QStringLiteral("isDesiredDayType(%1)").arg(subject == QLatin1String("weekday") ? 1 : 0);
            compared = false;
        } else {
            // A subject the program does not offer tests nothing.
            qCWarning(lcInteractionScript) << "condition on an unknown subject left false:" << subject.left(40);
            // The "if" is still written, with a test that never holds, so that the closing brace
            // of the "endif" rule has its partner and the lines between do not run.
            return QStringLiteral("false");
        }
        if (option == QLatin1String("contains"))
            return QStringLiteral("(%1).includes(%2)").arg(expr, jsLiteral(variable));
        // Looks at the address's hash and ignores the expression built above. The browser reports
        // the hash with its "#", so "top" is compared as "#top".
        if (option == QLatin1String("hash"))
            return QStringLiteral("window.location.hash == %1")
                .arg(jsLiteral(variable.startsWith(QLatin1Char('#')) ? variable : QLatin1Char('#') + variable));
        if (!compared)
            return expr;
        // Any other option, an empty one included, compares for equality.
        const QString op = option == QLatin1String("isnot")     ? QStringLiteral("!=")
                           : option == QLatin1String("greater") ? QStringLiteral(">")
                           : option == QLatin1String("less")    ? QStringLiteral("<")
                                                                : QStringLiteral("==");
        return QStringLiteral("%1 %2 %3").arg(expr, op, quoted ? jsLiteral(variable) : digitsOnly(variable));
    }

    // Held by reference, so the run must outlive the generator; generateCustomInteractions()
    // ensures this by using both within one call.
    const InteractionScriptRun &m_run;
    QSet<QString> m_exportedNames;
    QStringList m_helpers, m_downloads, m_sounds;
    QSet<int> m_helperSet;
};

} // namespace

// Makes a selector from a list of targets: commas count as blanks, bare words get a "#" and a lone
// "#" or "." is dropped. "menu, .item  footer" becomes "#menu .item #footer". Empty input gives an
// empty string.
QString checkTargetItemArrayValue(const QString &target)
{
    QString text = target;
    text.replace(QLatin1Char(','), QLatin1Char(' '));
    text = text.trimmed();
    // Such a text is returned before it is split, since its value is known only in the browser.
    // Its commas have already become blanks and its ends are trimmed.
    if (text.contains(kElementData) || text.contains(QLatin1String("getZundsElemData(")))
        return text;
    QStringList parts;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (const QString &part : text.split(blanks, Qt::SkipEmptyParts)) {
        if (part == QLatin1String("#") || part == QLatin1String("."))
            continue;
        parts << (part.startsWith(QLatin1Char('#')) || part.startsWith(QLatin1Char('.')) ? part : QLatin1Char('#') + part);
    }
    return parts.join(QLatin1Char(' '));
}

InteractionScript generateCustomInteractions(const InteractionScriptRun &run)
{
    Generator generator(run);
    return generator.run();
}

} // namespace zunds
