/*
 * Holds the table of rule templates and turns its entries into the archive records that new rules
 * start from. The table is built once, and an entry's position in it is the index that the lookup
 * by type and the menu search return and that the record builder takes. End If and the
 * local-storage kinds have no entry, so separate branches supply their record or their code. The
 * menu key ties a template to its group, and the search walks the groups, so a template whose key
 * matches no group would not be found.
 */
#include "interactions/interactioncatalogue.h"

#include <functional>

namespace zunds {

namespace {

using K = RuleTemplateKey::Kind;

// The trailing false fills the flag member, which ruleTemplateRecord ignores for a text key.
// Leaving out the value gives an empty default, yet the key is still written to the record.
RuleTemplateKey text(const char *key, const char *value = "")
{
    return {QString::fromLatin1(key), K::Text, QString::fromLatin1(value), false};
}

// The text member stays empty here because ruleTemplateRecord reads only the flag of a Boolean
// key.
RuleTemplateKey flag(const char *key, bool value)
{
    return {QString::fromLatin1(key), K::Boolean, QString(), value};
}

// The extra keys are passed before the code so that the script, often the longest argument, ends a
// table row.
RuleTemplate row(const char *type, const char *name, const char *menu, const char *icon, const char *value,
                 QList<RuleTemplateKey> more, const char *code)
{
    // The braces fill RuleTemplate by position, in the order its members are declared: type, name,
    // menu, icon, value, code, more. That differs from the parameter order above, where code comes
    // last, and as six members are strings a swapped pair would still compile.
    return {QString::fromLatin1(type), QString::fromLatin1(name), QString::fromLatin1(menu),
            QString::fromLatin1(icon), QString::fromLatin1(value), QString::fromUtf8(code), std::move(more)};
}

// Called once, by ruleCatalogue. The placeholders in the code strings, such as %@ and %1$@, are
// kept as plain text here and nothing in these functions fills them in.
QList<RuleTemplate> makeCatalogue()
{
    // Order matters twice. The position is the template's index, so a row put in the middle shifts
    // the index of those after it, and within one menu group the search lists templates in this
    // order. The type "player" occurs twice, video first, which makes the video entry the fallback
    // when no player type matches.
    return {
        row("if", "If Statement", "conditional", "flowchart.fill", "url",
            {text("option", "is"), text("pair", "endif"), text("variable")}, "if (%@) {"),
        row("page", "Navigate to Page", "navigate", "doc.text.image.fill", "1", {flag("new-tab", true)},
            "window.open(\"%@\", \"_blank\");"),
        row("url", "Navigate to URL", "navigate", "globe", "", {flag("new-tab", true)},
            "window.open(\"%@\", \"_blank\");"),
        row("scroll", "Scroll to Target", "navigate", "arrow.up.and.down", "", {}, "scrollToTarget('%@','')"),
        row("reload", "Reload Page", "navigate", "arrow.clockwise", "", {}, "location.reload();"),
        row("class", "Toggle Class", "classes", "curlybraces", "", {text("classes")},
            "toggleElementClasses('%1$@','%2$@');"),
        row("class-add", "Add Class", "classes", "plus.square.fill", "", {text("classes")},
            "addElementClasses('%1$@','%2$@');"),
        row("class-remove", "Remove Class", "classes", "minus.square.fill", "", {text("classes")},
            "removeElementClasses('%1$@','%2$@');"),
        row("attribute", "Set Attribute", "action", "tag.fill", "", {text("id"), text("key")},
            "setObjCustomAttribute('%1$@','%2$@','%3$@');"),
        row("visibility", "Toggle Visibility", "action", "eye.fill", "", {}, "toggleElementVisibility('%@');"),
        row("modal", "Toggle Modal", "action", "macwindow", "", {},
            "var modal = new bootstrap.Modal('%@');modal.toggle();"),
        row("telephone", "Telephone Link", "action", "phone.fill", "", {}, "window.location.href = \"tel:%@\";"),
        row("email", "Email Link", "action", "envelope.fill", "", {}, "window.location.href = \"mailto:%@\";"),
        row("download", "Download File", "action", "icloud.and.arrow.down.fill", "", {},
            "window.open(\"%@\", \"_blank\");"),
        row("submit", "Submit Form", "action", "paperplane.fill", "", {},
            "document.querySelector(\"%@\")?.submit();"),
        row("reset", "Reset Form", "action", "arrow.counterclockwise", "", {},
            "document.querySelector(\"%@\")?.reset();"),
        row("remove", "Remove Element", "action", "minus.square.fill", "", {}, "removeElements('%@');"),
        row("disable", "Disable Element", "action", "bolt.slash.fill", "", {flag("selected", true)},
            "var disableEl = document.querySelector(\"%@\"); if (disableEl) {disableEl.disabled = %2$@;}"),
        row("js", "Call JavaScript", "action", "applescript.fill", "myfunction(value)", {}, "%@"),
        row("tab", "Select Tab", "selection", "button.horizontal.top.press.fill", "", {},
            "new bootstrap.Tab(document.getElementById(\"%@\")).show();"),
        row("click", "Click Item", "selection", "cursorarrow.rays", "", {},
            "document.querySelector(\"%@\")?.click();"),
        row("focus", "Focus Item", "selection", "rays", "", {}, "document.querySelector(\"%@\")?.focus();"),
        row("check", "Check Item", "selection", "checkmark.square.fill", "", {flag("selected", true)},
            "var checkEl = document.querySelector(\"%@\"); if (checkEl) {checkEl.checked = %2$@;}"),
        row("text", "Set Text", "text", "textformat.alt", "", {text("id")}, "setElementText('%1$@','%2$@');"),
        row("copy", "Copy Text", "text", "doc.on.clipboard.fill", "Hello World", {text("action", "string")},
            "var textToCopy = '%@';navigator.clipboard.writeText(textToCopy).then(function(){}).catch(function(err){});"),
        row("value", "Set Value", "text", "ellipsis.rectangle", "", {text("id")}, "setElementValue('%1$@','%2$@');"),
        row("player", "Video Player", "video", "film.fill", "", {text("action", "play"), text("player-type", "video")},
            "document.querySelector('%1$@ video').%2$@();"),
        row("player", "Audio Player", "audio", "music.note", "", {text("action", "play"), text("player-type", "audio")},
            "document.querySelector('%1$@').%2$@();"),
        row("playsound", "Play Sound", "audio", "speaker.wave.3.fill", "audio-sample.mp3", {}, "playSoundFX(\"%@\");"),
        row("carousel", "Carousel", "bootstrap", "photo.stack", "",
            {text("action", "cycle"), text("player-type", "video")}, "zundsCarouselAction('%@', '%@');"),
        row("custom-interaction", "Call Custom Interaction", "interactions", "bolt.fill", "none", {text("delay")},
            "%@();"),
        row("pause-interaction", "Pause Interaction", "interactions", "pause.fill", "1000", {},
            "await pauseInteraction(%@);"),
        row("stop-interaction", "Stop Interaction", "interactions", "exclamationmark.octagon.fill", "", {}, "return;"),
        row("cookie", "Set Cookie", "cookie", "checkmark.circle.fill", "", {text("cookie-id"), text("days", "365")},
            "setWebsiteCookie(\"%1$@\",\"%2$@\""),
        row("destroy-cookie", "Destroy Cookie", "cookie", "xmark.circle.fill", "", {},
            "document.cookie = \"%@=; expires=Thu, 01 Jan 1970 00:00:00 UTC; path=/;\";"),
        row("notification", "Notification", "feedback", "text.bubble.fill", "Hello World", {},
            "sendNotification('%@');"),
        row("alert", "Alert", "feedback", "exclamationmark.bubble.fill", "Hello World", {}, "alert('%@');"),
        row("log", "Console Log", "feedback", "list.bullet.rectangle.fill", "", {}, "console.log('%@');"),
        row("html", "Set HTML", "misc", "chevron.left.forwardslash.chevron.right", "", {text("id")},
            "setElementHTML('%1$@','%2$@');"),
        row("print", "Print Page", "misc", "printer.fill", "", {}, "window.print();"),
        row("stop", "Stop Loading", "misc", "stop.fill", "", {}, "window.stop();"),
    };
}

} // namespace

const QList<RuleTemplate> &ruleCatalogue()
{
    // Built on the first call and kept for the rest of the run, so the reference handed out stays
    // valid and the indexes don't change between calls.
    static const QList<RuleTemplate> catalogue = makeCatalogue();
    return catalogue;
}

// Scans the catalogue from the start and stops at the first entry of the type, except for
// "player", where the scan goes on until the player-type key matches as well. With ("player",
// "audio") the video entry at 26 is remembered, fails the match, and 27 is returned; with
// ("player", "") neither matches and the result is 26.
int ruleTemplateIndex(const QString &type, const QString &playerType)
{
    const QList<RuleTemplate> &catalogue = ruleCatalogue();
    int first = -1;
    for (int i = 0; i < catalogue.size(); ++i) {
        if (catalogue.at(i).type != type)
            continue;
        // Remembers the first entry of the type, to be returned if no player entry matches.
        if (first < 0)
            first = i;
        // Other types are settled by their name alone. The carousel template also carries a
        // player-type key, but it returns here, so that key plays no part in finding it.
        if (type != QLatin1String("player"))
            return i;
        for (const RuleTemplateKey &key : catalogue.at(i).more)
            if (key.key == QLatin1String("player-type") && key.text == playerType)
                return i;
    }
    return first;
}

// Builds a fresh record on each call, so changing one doesn't touch the catalogue. The rule-id is
// left for the caller to add.
archive::Value ruleTemplateRecord(int index)
{
    const QList<RuleTemplate> &catalogue = ruleCatalogue();
    // An index outside the table gives a default value instead of a dictionary. This covers the -1
    // that ruleTemplateIndex returns for an unknown type, so its result can be passed straight in.
    if (index < 0 || index >= catalogue.size())
        return {};
    const RuleTemplate &t = catalogue.at(index);
    archive::Value record = archive::Value::dictionary(QStringLiteral("NSMutableDictionary"));
    record.insert(QStringLiteral("type"), archive::Value::string(t.type));
    record.insert(QStringLiteral("name"), archive::Value::string(t.name));
    record.insert(QStringLiteral("icon"), archive::Value::string(t.icon));
    record.insert(QStringLiteral("menu"), archive::Value::string(t.menu));
    record.insert(QStringLiteral("value"), archive::Value::string(t.value));
    // The extra keys go between value and code, stored with their own archive type. The page
    // template, for example, gets new-tab as the boolean true and not as the text "true".
    for (const RuleTemplateKey &key : t.more)
        record.insert(key.key, key.kind == K::Boolean ? archive::Value::boolean(key.flag)
                                                      : archive::Value::string(key.text));
    record.insert(QStringLiteral("code"), archive::Value::string(t.code));
    return record;
}

// The counterpart of the "if" template: that one has pair "endif" and code that opens a brace,
// this one has pair "if" and the code that closes it. Unlike a template record it holds no icon or
// menu key, and it does carry the rule-id it is given.
archive::Value endIfRecord(const QString &ruleID)
{
    archive::Value record = archive::Value::dictionary(QStringLiteral("NSMutableDictionary"));
    record.insert(QStringLiteral("type"), archive::Value::string(QStringLiteral("endif")));
    record.insert(QStringLiteral("name"), archive::Value::string(QStringLiteral("End If")));
    record.insert(QStringLiteral("pair"), archive::Value::string(QStringLiteral("if")));
    record.insert(QStringLiteral("value"), archive::Value::string(QString()));
    record.insert(QStringLiteral("code"), archive::Value::string(QStringLiteral("}")));
    record.insert(QStringLiteral("rule-id"), archive::Value::string(ruleID));
    return record;
}

// The rules key starts as an empty array instead of being absent, so code that reads or appends
// rules finds a list there from the start.
archive::Value newInteractionTemplate()
{
    archive::Value record = archive::Value::dictionary(QStringLiteral("NSMutableDictionary"));
    record.insert(QStringLiteral("name"), archive::Value::string(QStringLiteral("New Interaction")));
    record.insert(QStringLiteral("export"), archive::Value::boolean(true));
    record.insert(QStringLiteral("rules"), archive::Value::array(QStringLiteral("NSMutableArray")));
    return record;
}

// Keep this list in step with catalogueCode. A kind named here but given no branch there would
// count as known and still get an empty script.
bool isLocalStorageKind(const QString &type)
{
    return type == QLatin1String("set-local-storage") || type == QLatin1String("remove-local-storage") ||
           type == QLatin1String("clear-local-storage");
}

bool isKnownRuleKind(const QString &type)
{
    // The lookup runs without a player type, which is enough here: "player" then falls back to its
    // first entry, and any index from 0 up means the kind exists.
    return type == QLatin1String("endif") || isLocalStorageKind(type) || ruleTemplateIndex(type) >= 0;
}

QString catalogueCode(const QString &type, const QString &playerType)
{
    // End If has no catalogue entry, so without this branch the lookup below would give an empty
    // string. The brace must stay the same as the one endIfRecord writes.
    if (type == QLatin1String("endif"))
        return QStringLiteral("}");
    // Our own statements for the kinds no template makes.
    if (type == QLatin1String("set-local-storage"))
        return QStringLiteral("localStorage.setItem('%1$@','%2$@');");
    if (type == QLatin1String("remove-local-storage"))
        return QStringLiteral("localStorage.removeItem('%@');");
    if (type == QLatin1String("clear-local-storage"))
        return QStringLiteral("localStorage.clear();");
    // The player type changes the result for "player" only: video gives a selector that looks for
    // a video element inside the target, audio one that uses the target itself.
    const int index = ruleTemplateIndex(type, playerType);
    return index < 0 ? QString() : ruleCatalogue().at(index).code;
}

// The first column must equal the menu string of the templates that belong to the group, since
// searchRuleTemplates compares the two exactly. The order of the rows is the order of the groups
// in search results.
const QList<RuleGroup> &ruleGroups()
{
    static const QList<RuleGroup> groups = [] {
        const char *rows[][4] = {
            {"conditional", "Conditional Options", "Conditional", "flowchart.fill"},
            {"navigate", "Navigation Options", "Navigation", "signpost.right.fill"},
            {"classes", "Classes Options", "Classes", "curlybraces"},
            {"action", "Action Options", "Action", "bolt.horizontal.fill"},
            {"selection", "Selection Options", "Selection", "cursorarrow.rays"},
            {"text", "Text Options", "Text", "textformat.alt"},
            {"video", "Video Options", "Video", "film.fill"},
            {"audio", "Audio Options", "Audio", "music.note"},
            {"bootstrap", "Bootstrap Components", "Bootstrap", "b.square.fill"},
            {"interactions", "Interactions Options", "Interactions", "bolt.fill"},
            {"feedback", "Feedback Options", "Feedback", "exclamationmark.bubble.fill"},
            {"cookie", "Cookie Options", "Cookie", "applescript.fill"},
            {"misc", "Misc Options", "Misc", "ellipsis"},
        };
        QList<RuleGroup> out;
        // The four columns are copied by position into menu, menuTitle, title and symbol.
        for (const auto &r : rows)
            out.append({QString::fromLatin1(r[0]), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]),
                        QString::fromLatin1(r[3])});
        return out;
    }();
    return groups;
}

// Matches the title the user sees: with a translate function the translated name is searched and
// the English one is not. Searching "stop" without one gives 32 and 40, for Stop Interaction and
// Stop Loading.
QList<int> searchRuleTemplates(const QString &search, const std::function<QString(const QString &)> &translate)
{
    const QString needle = search.toLower();
    const QList<RuleTemplate> &catalogue = ruleCatalogue();
    QList<int> found;
    // Groups form the outer loop because the catalogue's own order differs: its cookie rows come
    // before the feedback rows, while the feedback group comes before the cookie group. An empty
    // search therefore lists 35 to 37 ahead of 33 and 34.
    for (const RuleGroup &group : ruleGroups())
        for (int i = 0; i < catalogue.size(); ++i) {
            if (catalogue.at(i).menu != group.menu)
                continue;
            // An empty std::function must not be called, so the plain name is used when no
            // translation is given.
            const QString title = translate ? translate(catalogue.at(i).name) : catalogue.at(i).name;
            if (title.toLower().contains(needle))
                found.append(i);
        }
    return found;
}

} // namespace zunds
