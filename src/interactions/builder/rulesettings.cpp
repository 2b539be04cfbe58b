/*
 * Holds the fixed tables and layout decisions behind the rule rows of the interaction builder. A
 * rule's type picks a view through ruleSettingsView, and the menu name in that view's drop-downs
 * is either a key of ruleMenu or stands for a list that pageMenu, downloadMenu, soundMenu or
 * interactionMenu builds from the project. For an if rule, conditionRow then narrows the view to
 * what its subject needs. Views and fixed menus are built once on first use and shared, while the
 * other functions work from their arguments alone. ruleDropAllowed judges a drop and moveRules
 * carries it out without asking again.
 */
#include "interactions/builder/rulesettings.h"

#include "interactions/interactiontimezones.h"

#include <QCollator>
#include <QFileInfo>
#include <QUrl>

#include <algorithm>

namespace zunds {

namespace {

using CK = RuleControl::Kind;

// The key is the field of the rule record that the control edits, and the outlet is the name by
// which conditionRow picks a control. The menu stays empty because a text control has no list. The
// literals go through fromLatin1, so they must stay within Latin-1 or they come out garbled.
RuleControl text(const char *outlet, const char *key, const char *label, const char *placeholder = "")
{
    return {CK::Text, QString::fromLatin1(outlet), QString::fromLatin1(key), QString(), QString::fromLatin1(label),
            QString::fromLatin1(placeholder)};
}

// The menu argument must be a key of ruleMenu or one of the project lists (page, download, sound,
// interaction); ruleMenu answers an empty list for a name it does not hold.
RuleControl drop(const char *outlet, const char *key, const char *menu, const char *label)
{
    return {CK::Dropdown, QString::fromLatin1(outlet), QString::fromLatin1(key), QString::fromLatin1(menu),
            QString::fromLatin1(label), QString()};
}

RuleControl check(const char *outlet, const char *key, const char *label)
{
    return {CK::Check, QString::fromLatin1(outlet), QString::fromLatin1(key), QString(), QString::fromLatin1(label),
            QString()};
}

// Takes its lists by value so that the temporaries built in makeViews are moved into the record
// instead of copied.
RuleSettingsView view(const char *name, QStringList kinds, QList<RuleControl> controls)
{
    return {QString::fromLatin1(name), std::move(kinds), std::move(controls)};
}

const char kTarget[] = "Element #ID or .class";

// Each entry ties rule types to the controls that edit them. Types must not repeat across views,
// since the lookup stops at the first view that contains the type. In the if view five controls
// share the key "variable", and conditionRow names the one to use for a subject, so renaming one
// of those outlets means changing it there too.
QList<RuleSettingsView> makeViews()
{
    // Most views serve a single rule type, so this wraps one name into the list a view expects;
    // the class view passes three types itself.
    auto k = [](const char *kind) { return QStringList{QString::fromLatin1(kind)}; };
    return {
        view("pageSettingsView", k("page"),
             {drop("pageDropdown", "value", "page", "Page"), check("pageCheckbox", "new-tab", "New Window")}),
        view("urlSettingsView", k("url"),
             {text("urlField", "value", "URL", "https://www.example.com"), check("urlCheckbox", "new-tab", "New Window")}),
        view("scrollSettingsView", k("scroll"), {text("scrollIDField", "value", "Target", kTarget)}),
        view("visibilitySettingsView", k("visibility"), {text("visibilityIDField", "value", "Target", "Element #ID")}),
        view("modalSettingsView", k("modal"), {text("modalIDField", "value", "Modal", "Modal #ID")}),
        view("classSettingsView", {QStringLiteral("class"), QStringLiteral("class-add"), QStringLiteral("class-remove")},
             {text("classTargetIDField", "value", "Target", kTarget), text("classValueField", "classes", "Classes", "class-name")}),
        view("telephoneSettingsView", k("telephone"), {text("telephoneField", "value", "Number", "+44 123 4567")}),
        view("emailSettingsView", k("email"), {text("emailField", "value", "Email", "name@example.com")}),
        view("downloadSettingsView", k("download"), {drop("downloadDropdown", "value", "download", "File")}),
        view("cookieSettingsView", k("cookie"),
             {text("cookieField", "cookie-id", "Cookie", "cookieID"), text("cookieValueField", "value", "Value", "Value"),
              text("cookieDaysField", "days", "Days", "365")}),
        view("destroyCookieSettingsView", k("destroy-cookie"), {text("destroyCookieField", "value", "Cookie", "cookieID")}),
        view("localStorageSettingsView", k("set-local-storage"),
             {text("setLocalStorageKeyField", "key", "Key", "key"), text("setLocalStorageValueField", "value", "Value", "value")}),
        view("removeLocalStorageSettingsView", k("remove-local-storage"), {text("removeLocalStorageField", "value", "Key", "key")}),
        view("removeSettingsView", k("remove"), {text("removeField", "value", "Target", kTarget)}),
        view("textSettingsView", k("text"),
             {text("setTextIDField", "id", "Target", kTarget), text("setTextField", "value", "Text", "Text")}),
        view("valueSettingsView", k("value"),
             {text("valueIDField", "id", "Target", kTarget), text("valueField", "value", "Value", "Value")}),
        view("htmlSettingsView", k("html"),
             {text("htmlIDField", "id", "Target", kTarget), text("htmlField", "value", "HTML", "<b>HTML</b>")}),
        view("customJSSettingsView", k("js"), {text("customJSField", "value", "Script", "myfunction(value)")}),
        view("customInteractionSettingsView", k("custom-interaction"),
             {drop("customInteractionDropdown", "value", "interaction", "Interaction"),
              text("customInteractionDelayField", "delay", "Delay", "0")}),
        view("pauseInteractionSettingsView", k("pause-interaction"), {text("pauseInteractionTimeField", "value", "Milliseconds", "1000")}),
        view("alertSettingsView", k("alert"), {text("alertField", "value", "Message", "Hello World")}),
        view("notificationSettingsView", k("notification"), {text("notificationField", "value", "Message", "Hello World")}),
        view("playerSettingsView", k("player"),
             {text("playerIDField", "value", "Target", kTarget), drop("playerActionDropdown", "action", "playerAction", "Action")}),
        view("carouselSettingsView", k("carousel"),
             {text("carouselIDField", "value", "Target", kTarget), drop("carouselActionDropdown", "action", "carouselAction", "Action")}),
        view("playsoundSettingsView", k("playsound"), {drop("soundSelectDropdown", "value", "sound", "Sound")}),
        view("logSettingsView", k("log"), {text("logField", "value", "Message", "Message")}),
        view("ifSettingsView", k("if"),
             {drop("ifTargetDropdown", "value", "ifTarget", "If"), drop("ifOptionDropdown", "option", "comparison", "Is"),
              text("ifVariableField", "variable", "Value", ""), drop("dayDropdown", "variable", "weekday", "Day"),
              drop("monthDropdown", "variable", "month", "Month"), drop("osDropdown", "variable", "os", "OS"),
              drop("timezoneDropdown", "variable", "timezone", "Time Zone")}),
        view("clickSettingsView", k("click"), {text("clickIDField", "value", "Target", kTarget)}),
        view("tabSettingsView", k("tab"), {text("tabIDField", "value", "Tab", "Tab #ID")}),
        view("focusSettingsView", k("focus"), {text("focusIDField", "value", "Target", kTarget)}),
        view("checkSettingsView", k("check"),
             {text("checkIDField", "value", "Target", kTarget), check("checkStateCheckbox", "selected", "Checked")}),
        view("disableSettingsView", k("disable"),
             {text("disableIDField", "value", "Target", kTarget), check("disableStateCheckbox", "selected", "Disabled")}),
        view("submitFormSettingsView", k("submit"), {text("submitFormIDField", "value", "Form", "Form #ID")}),
        view("resetFormSettingsView", k("reset"), {text("resetFormIDField", "value", "Form", "Form #ID")}),
        view("textCopySettingsView", k("copy"),
             {drop("textCopyDropdown", "action", "copySource", "Copy"), text("textCopyField", "value", "Text", "")}),
        view("attrSettingsView", k("attribute"),
             {text("attrIDField", "id", "Target", kTarget), text("attrKeyField", "key", "Attribute", "data-name"),
              text("attrValueField", "value", "Value", "Value")}),
    };
}

// Entries written in the code carry true as their third field, while those taken from project data
// (pages, files, interactions) carry false. The order given here is the order of the menu, and for
// the comparison menu conditionRow relies on it.
QList<RuleMenuItem> items(std::initializer_list<std::pair<const char *, const char *>> rows)
{
    QList<RuleMenuItem> out;
    for (const auto &[title, value] : rows)
        out.append({QString::fromLatin1(title), QString::fromLatin1(value), true});
    return out;
}

// For menus whose stored value is simply the title in lower case: "MacOS" is stored as "macos" and
// "GMT/BST" as "gmt/bst". Changing a title here therefore also changes the value that saved rules
// are matched against.
QList<RuleMenuItem> lowerCaseItems(std::initializer_list<const char *> titles)
{
    QList<RuleMenuItem> out;
    for (const char *title : titles)
        out.append({QString::fromLatin1(title), QString::fromLatin1(title).toLower(), true});
    return out;
}

// Raises the first letter of each word and leaves the other letters as they are, so "on screen"
// becomes "On Screen" but "macos" becomes "Macos", not "MacOS". ruleMenuIndex makes a second,
// lower-case comparison for titles of that sort.
QString capitalised(const QString &text)
{
    QString out = text;
    bool start = true;
    for (QChar &c : out) {
        // The flag starts true and is set again after a space, so the character that follows is
        // the one raised.
        c = start ? c.toUpper() : c;
        start = c.isSpace();
    }
    return out;
}

// The fixed entry comes first, then the matching assets in the order of the source, unsorted.
QList<RuleMenuItem> fileMenu(const RuleMenuSource &source, const RuleMenuItem &first, const QStringList &suffixes)
{
    QList<RuleMenuItem> out{first};
    for (const QString &path : source.assetPaths) {
        // endsWith compares case-sensitively by default, so with the suffix ".pdf" a path ending
        // in ".PDF" is left out.
        if (!std::any_of(suffixes.cbegin(), suffixes.cend(), [&path](const QString &s) { return path.endsWith(s); }))
            continue;
        // The path lookup is optional; without one the asset path itself is used.
        const QString real = source.realPath ? source.realPath(path) : path;
        // The title is the decoded file name for reading, while the value is the percent-encoded
        // real path with its slashes kept: a real path "assets/My File.pdf" is stored as
        // "assets/My%20File.pdf".
        out.append({QUrl::fromPercentEncoding(QFileInfo(path).fileName().toUtf8()),
                    QString::fromLatin1(QUrl::toPercentEncoding(real, "/")), false});
    }
    return out;
}

// What the walk over the rules remembers from one rule to the next. It is a plain value, so
// ruleRowLayouts can copy it to try a step without disturbing the walk.
struct LayoutState
{
    // Changes in steps of 40 together with depth, so it equals 40 times depth.
    int indent = 0;
    int depth = 0;
    // True while an earlier rule has already taken the browser away, which makes the rows that
    // follow carry the warning.
    bool redirect = false;
    // The nesting depth of the latest leaving rule; it matters only while redirect is true.
    int redirectDepth = 0;
};

// One step of the walk over the rules before and at a row: `last` is the
// row's own rule, whose condition does not indent it; `leaves` says the
// rule takes the browser away.
bool layoutStep(LayoutState &s, const QString &type, bool leaves, bool last)
{
    // An endif, unlike an if, takes effect on its own row too, which puts it at the same indent as
    // the if it closes.
    if (type == QLatin1String("if") && !last) {
        s.indent += 40;
        s.depth += 1;
    } else if (type == QLatin1String("endif") && s.indent >= 40) {
        // The check for at least 40 makes an endif without an open if a no-op, so neither indent
        // nor depth drops below zero.
        s.indent -= 40;
        s.depth -= 1;
    }
    bool warning = false;
    // A smaller depth means the block holding the leaving rule has been closed, and what follows
    // may still run when its condition was false. A leaving rule at depth 0 cannot be cleared this
    // way, as depth does not go below zero.
    if (s.depth < s.redirectDepth)
        s.redirect = false;
    else
        warning = s.redirect;
    // Recorded after the warning is worked out, so a leaving rule is not flagged on account of
    // itself, only of an earlier one.
    if (leaves) {
        s.redirect = true;
        s.redirectDepth = s.depth;
    }
    return warning;
}

} // namespace

const QList<RuleSettingsView> &ruleSettingsViews()
{
    // A function-local static is built on the first call and lives until the program ends, which
    // keeps the pointers handed out by ruleSettingsView valid.
    static const QList<RuleSettingsView> views = makeViews();
    return views;
}

// Answers null for a type without settings, such as "reload" or "endif", so the result must be
// checked. The pointer belongs to the shared list and must not be deleted.
const RuleSettingsView *ruleSettingsView(const QString &type)
{
    for (const RuleSettingsView &v : ruleSettingsViews())
        if (v.kinds.contains(type))
            return &v;
    return nullptr;
}

const QList<RuleMenuItem> &ruleMenu(const QString &name)
{
    // Built once by the lambda and not changed afterwards, so the returned references stay valid
    // for the life of the program.
    static const QHash<QString, QList<RuleMenuItem>> menus = [] {
        QHash<QString, QList<RuleMenuItem>> m;
        m.insert(QStringLiteral("ifTarget"),
                 items({{"URL", "url"}, {"Visible", "visible"}, {"On Screen", "onscreen"}, {"Scroll Y", "scrollY"},
                        {"Cookie", "cookie"}, {"OS", "os"}, {"Time Range", "timerange"}, {"Daytime", "daytime"},
                        {"Nighttime", "nighttime"}, {"Date", "date"}, {"Day", "day"}, {"Month", "month"},
                        {"Weekday", "weekday"}, {"Weekend", "weekend"}}));
        // conditionRow names these entries by position: 0 is, 1 isnot, 2 contains, 3 hash, 4
        // exists, 5 notexists, 6 greater, 7 less. Inserting or reordering an entry means
        // renumbering its comparisonItems.
        m.insert(QStringLiteral("comparison"),
                 items({{"Is", "is"}, {"Is Not", "isnot"}, {"Contains", "contains"}, {"Hash", "hash"},
                        {"Exists", "exists"}, {"Doesn't Exist", "notexists"}, {"Is Greater", "greater"},
                        {"Is Less", "less"}}));
        m.insert(QStringLiteral("playerAction"),
                 items({{"Play", "play"}, {"Pause", "pause"}, {"Stop", "stop"}, {"Play | Pause", "toggle"},
                        {"Mute", "mute"}, {"Unmute", "unmute"}, {"Volumn Up", "volumn+"}, {"Volumn Down", "volumn-"}}));
        m.insert(QStringLiteral("carouselAction"),
                 items({{"Play", "cycle"}, {"Pause", "pause"}, {"Next", "next"}, {"Previous", "prev"}}));
        m.insert(QStringLiteral("copySource"), items({{"String", "string"}, {"Element Text", "element"}}));
        m.insert(QStringLiteral("weekday"),
                 lowerCaseItems({"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}));
        m.insert(QStringLiteral("month"),
                 lowerCaseItems({"January", "February", "March", "April", "May", "June", "July", "August",
                                 "September", "October", "November", "December"}));
        m.insert(QStringLiteral("os"), lowerCaseItems({"MacOS", "Windows", "Linux", "iOS", "Android", "Other"}));
        m.insert(QStringLiteral("timezone"),
                 lowerCaseItems({"Vistor Time Zone", "GMT/BST", "CET", "ET", "PT", "CT", "MT", "AEST", "NZST", "SAST",
                                 "JST", "IST", "HKT", "SGT", "GMT/UTC", "CET", "MSK", "TRT", "EAT", "ART", "WAT",
                                 "GST", "KST", "UYT", "FJT"}));
        return m;
    }();
    // One shared empty list gives an unknown name something lasting to refer to; a temporary would
    // leave the returned reference dangling.
    static const QList<RuleMenuItem> none;
    const auto it = menus.constFind(name);
    return it == menus.cend() ? none : *it;
}

// The rule stores the page's id and shows its name, so pages with the same name remain distinct
// choices.
QList<RuleMenuItem> pageMenu(const RuleMenuSource &source)
{
    QList<RuleMenuItem> out;
    for (const QVariant &page : source.pages) {
        const QVariantMap record = page.toMap();
        out.append({record.value(QStringLiteral("name")).toString(), record.value(QStringLiteral("pageId")).toString(),
                    false});
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The collator orders by the locale's rules without regard to case, and the stable sort keeps
    // pages with equal titles in the order of the source.
    std::stable_sort(out.begin(), out.end(),
                     [&collator](const RuleMenuItem &a, const RuleMenuItem &b) { return collator.compare(a.title, b.title) < 0; });
    return out;
}

QList<RuleMenuItem> downloadMenu(const RuleMenuSource &source)
{
    return fileMenu(source, {QStringLiteral("No Download"), QStringLiteral("No Download"), true},
                    {QStringLiteral(".pdf"), QStringLiteral(".zip")});
}

QList<RuleMenuItem> soundMenu(const RuleMenuSource &source)
{
    return fileMenu(source, {QStringLiteral("Sample.mp3"), QStringLiteral("audio-sample.mp3"), true},
                    {QStringLiteral(".mp3"), QStringLiteral(".wav")});
}

// The interaction's name serves as both title and value, so a rule refers to an interaction by
// name, with "none" for no choice.
QList<RuleMenuItem> interactionMenu(const RuleMenuSource &source)
{
    QList<RuleMenuItem> out{{QStringLiteral("No Interaction"), QStringLiteral("none"), true}};
    for (const QString &name : source.interactions)
        out.append({name, name, false});
    return out;
}

// Finds the entry for a stored value, or -1 when nothing fits. With byName a title is accepted as
// well: "on screen" finds "On Screen" through capitalised, and "myflow" finds "myFlow" through the
// lower-case comparison. The lower-case test needs a value that is itself wholly lower case.
int ruleMenuIndex(const QList<RuleMenuItem> &items, const QString &value, bool byName)
{
    for (int i = 0; i < items.size(); ++i) {
        const RuleMenuItem &item = items.at(i);
        // Value and title are tested row by row, so an earlier row that fits by title wins over a
        // later one that fits by value.
        if (item.value == value)
            return i;
        if (byName && (item.title == capitalised(value) || item.title.toLower() == value))
            return i;
    }
    return -1;
}

// Decides which parts of the if view a subject uses. The variableControl must be an outlet name
// from that view, and the comparisonItems are positions in the comparison menu. Fields not set
// here keep the defaults of ConditionRow, so weekday and weekend merely hide the comparison. The
// option matters for url alone, where it picks the placeholder.
ConditionRow conditionRow(const QString &subject, const QString &option)
{
    ConditionRow row;
    if (subject == QLatin1String("daytime") || subject == QLatin1String("nighttime")) {
        row.comparisonShown = false;
        row.variableControl = QStringLiteral("timezoneDropdown");
    } else if (subject == QLatin1String("weekday") || subject == QLatin1String("weekend")) {
        row.comparisonShown = false;
    } else if (subject == QLatin1String("timerange")) {
        row.comparisonShown = false;
        row.variableControl = QStringLiteral("timezoneDropdown");
        // The start and end of the range occupy "variable", as in the "09:00,17:00" that
        // conditionReset gives, so the time zone drop-down has to write to another key.
        row.variableKey = QStringLiteral("option");
        row.timeRange = true;
    } else if (subject == QLatin1String("day") || subject == QLatin1String("month") || subject == QLatin1String("os")) {
        row.variableControl = subject == QLatin1String("day")     ? QStringLiteral("dayDropdown")
                              : subject == QLatin1String("month") ? QStringLiteral("monthDropdown")
                                                                  : QStringLiteral("osDropdown");
        // A choice from a fixed list can be compared for equality only, hence just "is" and
        // "isnot".
        row.comparisonItems = {0, 1};
    } else {
        row.variableControl = QStringLiteral("ifVariableField");
        if (subject == QLatin1String("url")) {
            row.comparisonItems = {0, 1, 2, 3};
            row.placeholder = option == QLatin1String("hash") ? QStringLiteral("#custom-hash")
                                                              : QStringLiteral("https://www.example.com");
        } else if (subject == QLatin1String("visible") || subject == QLatin1String("onscreen")) {
            row.comparisonItems = {0, 1};
            row.placeholder = QStringLiteral("Element #ID or .class");
        } else if (subject == QLatin1String("scrollY") || subject == QLatin1String("scrollX")) {
            // Handles scrollX like scrollY although the ifTarget menu offers only scrollY;
            // conditionReset pairs the two in the same way.
            row.comparisonItems = {6, 7};
            row.placeholder = QStringLiteral("100px");
        } else if (subject == QLatin1String("cookie")) {
            row.comparisonItems = {4, 5};
            row.placeholder = QStringLiteral("cookieID");
        } else if (subject == QLatin1String("date")) {
            row.comparisonItems = {0, 1, 2};
            row.placeholder = QStringLiteral("DD/MM/YYYY");
        } else {
            // A subject not named above still gets the free text field, with "is", "isnot" and
            // "contains" but no placeholder of its own.
            row.comparisonItems = {0, 1, 2};
        }
    }
    return row;
}

// Gives the variable and option a condition starts with once its subject changes, so that a value
// of the old subject does not linger. Where conditionRow shows the comparison, the option must be
// among the entries it lists: scrollY starts with "greater", position 6, and cookie with "exists",
// position 4. Day, month and os start with values in the lower-case form their menus store.
ConditionReset conditionReset(const QString &subject)
{
    if (subject == QLatin1String("day"))
        return {QStringLiteral("monday"), QStringLiteral("is")};
    if (subject == QLatin1String("month"))
        return {QStringLiteral("january"), QStringLiteral("is")};
    if (subject == QLatin1String("os"))
        return {QStringLiteral("macos"), QStringLiteral("is")};
    if (subject == QLatin1String("timerange"))
        return {QStringLiteral("09:00,17:00"), QStringLiteral("is")};
    if (subject == QLatin1String("scrollY") || subject == QLatin1String("scrollX"))
        return {QString(), QStringLiteral("greater")};
    if (subject == QLatin1String("cookie"))
        return {QString(), QStringLiteral("exists")};
    return {QString(), QStringLiteral("is")};
}

// Walks the rules once and answers one layout per rule, in the same order. For if, page, log,
// endif, log with the page opening in the same window, the indents are 0, 40, 40, 0, 0 and only
// the first log is flagged, since the endif clears the warning.
QList<RuleRowLayout> ruleRowLayouts(const RuleList &rules)
{
    QList<RuleRowLayout> out;
    out.reserve(rules.size());
    LayoutState before; // the walk's state after every earlier rule
    for (const RulePtr &rule : rules) {
        const QString type = ruleType(rule);
        // A reload, or a navigation in the same window, leaves the page.
        const bool leaves = type == QLatin1String("reload") ||
                            ((type == QLatin1String("page") || type == QLatin1String("url")) &&
                             !recordFlag(*rule, QStringLiteral("new-tab"), true));
        // The row's own look is worked out on a copy, and the same rule is then applied to the
        // running state. An if thus stays at the outer indent while the rows after it move in by
        // 40.
        LayoutState own = before;
        RuleRowLayout row;
        row.warning = layoutStep(own, type, leaves, true);
        row.indent = own.indent;
        out.append(row);
        layoutStep(before, type, leaves, false);
    }
    return out;
}

// The drop row is the slot before that row, so it may equal the size of the list, meaning the end.
// An if may not land beyond its endif, nor an endif at or before its if.
bool ruleDropAllowed(const RuleList &rules, const QList<int> &dragged, int dropRow)
{
    if (dragged.isEmpty() || dropRow < 0 || dropRow > rules.size())
        return false;
    // For several rows the test is only that the slot does not lie directly before one of the
    // dragged rows; the pair checks below apply to a single row.
    if (dragged.size() > 1)
        return !dragged.contains(dropRow);
    const int row = dragged.first();
    if (row < 0 || row >= rules.size())
        return false;
    const RulePtr &rule = rules.at(row);
    const int partner = getRulePairIndex(rules, *rule);
    // A rule without a partner has no order to keep and may go anywhere in the list.
    if (partner < 0)
        return true;
    // With the endif at row 4 the if may go to slots 0 to 4, slot 4 being directly before the
    // endif, while slot 5 is refused.
    if (ruleType(rule) == QLatin1String("if"))
        return !(partner < dropRow);
    // With the if at row 1 the endif may go to slot 2 or later, because slot 1 would put it in
    // front of the if.
    if (ruleType(rule) == QLatin1String("endif"))
        return !(partner >= dropRow);
    return true;
}

// Works on a copy and answers it with the rows to select afterwards. An empty drag or a row
// outside the list gives the rules back as they were, without setting changed. Call
// ruleDropAllowed first, as the order of if and endif is not looked at here.
RuleListEdit moveRules(const RuleList &rules, const QList<int> &draggedRows, int dropRow)
{
    RuleListEdit edit;
    edit.rules = rules;
    QList<int> dragged = draggedRows;
    std::sort(dragged.begin(), dragged.end());
    if (dragged.isEmpty() || dragged.first() < 0 || dragged.last() >= rules.size())
        return edit;
    auto moveOne = [&edit](int from, int to) {
        // Taking a row out from above the slot shifts the slot up by one, and QList::move wants
        // the final position: row 1 dropped at slot 4 ends at index 3.
        const int destination = from < to ? to - 1 : to;
        edit.rules.move(from, std::clamp(destination, 0, int(edit.rules.size()) - 1));
        return destination;
    };
    int destination = dropRow;
    if (dragged.first() < dropRow) {
        // Rows that move down go last one first, so the rows still waiting keep their indices.
        // Dragging rows 1 and 2 of A B C D E to slot 4 moves C to index 3, then B to index 2,
        // giving A D B C E with rows 2 and 3 selected.
        for (auto it = dragged.crbegin(); it != dragged.crend(); ++it) {
            moveOne(*it, destination);
            destination -= 1;
            edit.selection.append(destination);
        }
    } else {
        // Rows that move up go first one first, since taking out an upper row and putting it
        // higher leaves the later indices unchanged. Dragging rows 3 and 4 of A B C D E to slot 1
        // gives A D E B C with rows 1 and 2 selected.
        for (int row : dragged) {
            moveOne(row, destination);
            edit.selection.append(destination);
            destination += 1;
        }
    }
    // The downward branch collects its rows from the bottom up, so sorting gives both branches the
    // same ascending order.
    std::sort(edit.selection.begin(), edit.selection.end());
    edit.changed = true;
    return edit;
}

// Counts the rules without their endif markers, so if, page, endif counts as 2. An interaction
// that is not a dictionary, or has no rules array, counts as 0.
int visibleRuleCount(const archive::Value &interaction)
{
    const archive::Value &record = interaction.deref();
    const archive::Value *rules = record.isDictionary() ? record.find(QStringLiteral("rules")) : nullptr;
    int count = 0;
    if (rules && rules->deref().isArray())
        for (const archive::Value &rule : rules->deref().items())
            if (recordText(rule, QStringLiteral("type")) != QLatin1String("endif"))
                ++count;
    return count;
}

} // namespace zunds
