/*
 * Turns what the user types into a list of AssistantStep values, which are only listed here, not
 * run. sentenceCommandRecognition() passes a known short command straight on; any other text is
 * rewritten, split into clauses and mapped word by word through vocabulary(). The mapped words are
 * glued into a compact command that processQuickCommand() hands to applyRules(), so a new
 * vocabulary word has an effect only if the glued command matches a rule. The ordered lists and
 * the rules are tried from the top and the first match wins, so their order is part of their
 * meaning.
 */
#include "ai/assistant/interpreter.h"

#include "colours/colourtext.h"
#include "canvas/bridge/canvasviewstate.h"
#include "model/text/canvasstate.h"
#include "model/text/jsliteral.h"

#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

Q_LOGGING_CATEGORY(lcAssistantInterpreter, "zunds.ai.assistant.interpreter")

namespace zunds {

namespace {

using Kind = AssistantStep::Kind;

// A text is a quick command when the whole of it equals one of these after lower-casing and
// dropping spaces: "Add H1" becomes "addh1". It then skips sentence parsing, so a word added here
// needs a rule in applyRules(). The rules also know forms that are not in this set, such as
// "moveup", which the sentence path builds.
const QSet<QString> &quickCommandWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        for (const char *word :
             {"generate", "edit", "duplicate", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "x9", "x10", "delete",
              "show", "hide", "exclude", "undo", "redo", "up", "down", "left", "right", "next", "previous", "prev",
              "bottom", "top", "zund", "selectzund", "row", "selectrow", "column", "selectcolumn", "col", "fesk",
              "parent", "child", "first", "last", "+zund", "addzund", "+zund2col", "+code", "addcode", "+image",
              "addimage", "+h", "addheading", "+h1", "addh1", "+h2", "addh2", "+h3", "addh3", "+h4", "addh4",
              "+h5", "addh5", "+h6", "addh6", "+p", "addparagraph", "+button", "addbutton", "+link", "addlink",
              "+video", "addvideo", "newpage", "+page", "duplicatepage", "nextpage", "previouspage", "prevpage",
              "col1", "col2", "col3", "col4", "col5", "col6", "col7", "col8", "col9", "col10", "col11", "col12"})
            set.insert(QString::fromLatin1(word));
        return set;
    }();
    return words;
}

// Removes plain spaces only. isQuickCommand() normalises in the same way, and the two must stay
// alike, or a text accepted there would reach the rules in another form.
QString compactCommand(const QString &text)
{
    QString compact = text.toLower();
    compact.remove(QLatin1Char(' '));
    return compact;
}

const QHash<QString, QString> &namedColours()
{
    // The keys must be spelt as the vocabulary spells its colours, "sky-blue" with the hyphen,
    // because colourCommand() looks up the exact word. The primary and secondary words are not
    // here: they are resolved from the swatches.
    static const QHash<QString, QString> colours = {
        {"black", "#000000"},  {"white", "#FFFFFF"},     {"red", "#DC143C"},     {"green", "#006400"},
        {"sky-blue", "#00BFFF"}, {"blue", "#1E90FF"},    {"purple", "#8A2BE2"},  {"brown", "#8B4513"},
        {"pink", "#FFB6C1"},   {"cyan", "#00FFFF"},      {"gray", "#808080"},    {"indigo", "#4B0082"},
        {"magenta", "#FF00FF"}, {"orange", "#FFA500"},   {"silver", "#C0C0C0"},  {"teal", "#008080"},
        {"turquoise", "#40E0D0"}, {"violet", "#EE82EE"}, {"yellow", "#FFFF00"},  {"beige", "#F5F5DC"},
        {"maroon", "#800000"}};
    return colours;
}

// The core component codes, in the order they are looked for.
const QList<std::pair<QString, QString>> &insertCodes()
{
    // insertCommand() looks for these words anywhere in the command and takes the first hit, so a
    // command holding both "image" and "button" inserts the image.
    static const QList<std::pair<QString, QString>> codes = {
        {"heading", "1,3"}, {"h1", "1,1"},       {"h2", "1,2"},      {"h3", "1,3"},   {"h4", "1,4"},
        {"h5", "1,5"},      {"h6", "1,6"},       {"+p", "1,7"},      {"paragraph", "1,7"}, {"image", "6,1"},
        {"gallery", "6,8"}, {"carousel", "6,6"}, {"button", "7,1"},  {"dropdown", "7,2"}, {"icon", "6,4"},
        {"link", "7,4"},    {"video", "6,3"},    {"code", "9,4"},    {"form", "8,0"},  {"list", "9,10"},
        {"accordian", "10,8"}, {"grid", "10,11"}};
    return codes;
}

// The window each panel word opens, in the order the words are looked for.
const QList<std::pair<QString, QString>> &panelCommands()
{
    namespace ac = assistantcommand;
    // These are the hyphenated forms sentenceReplacements() produces. "find and replace" must be
    // "find-replace" before the sentence is split, or it would be cut at "and".
    static const QList<std::pair<QString, QString>> panels = {
        {"asset-manager", ac::assetManager},       {"class-manager", ac::classManager},
        {"swatch-manager", ac::colourManager},     {"code-editor", ac::codeEditor},
        {"project-overview", ac::projectOverview}, {"extractor", ac::extractor},
        {"find-replace", ac::findAndReplace},      {"font-manager", ac::fontManager},
        {"project-settings", ac::projectSettings}, {"page-settings", ac::pageSettings}};
    return panels;
}

AssistantStep script(const QString &text)
{
    return {Kind::Script, text};
}

QString quickStyle(const QString &property, const QString &value)
{
    // The value is cut from what the user typed, so it goes into the script through jsLiteral. One
    // arg() call fills both places, so a percent sign in a value such as "10%" is not read as a
    // placeholder.
    return QStringLiteral("applyQuickStyle(%1,%2);").arg(jsLiteral(property), jsLiteral(value));
}

// The spacing rule: "margin10px" sets all four margins, "padding-top2em" one.
bool spacingCommand(QString rest, QList<AssistantStep> &steps)
{
    rest.remove(QLatin1String("set"));
    // The longer names come before "margin" and "padding", which they contain. With "margin"
    // first, "margin-top2em" would be taken as all four sides with the value "-top2em".
    static const QStringList properties = {"margin-top",  "margin-bottom",  "margin-left",  "margin-right",
                                           "margin",      "padding-top",    "padding-bottom", "padding-left",
                                           "padding-right", "padding"};
    for (const QString &property : properties) {
        if (!rest.contains(property))
            continue;
        QString value = rest;
        value.remove(property);
        // A property without a size adds no step and counts as not handled.
        if (value.isEmpty())
            return false;
        if (property == QLatin1String("margin") || property == QLatin1String("padding")) {
            for (const char *side : {"top", "bottom", "left", "right"})
                steps << script(quickStyle(property + QLatin1Char('-') + QLatin1String(side), value));
        } else {
            steps << script(quickStyle(property, value));
        }
        return true;
    }
    return false;
}

bool insertCommand(const QString &c, QList<AssistantStep> &steps)
{
    for (const auto &[word, code] : insertCodes()) {
        // "+p" must be the whole command. Searched for inside the text, it would also hit
        // "+previousimage" and insert a paragraph, as it stands before "image" in the list.
        const bool found = word == QLatin1String("+p") ? c == word : c.contains(word);
        if (!found)
            continue;
        // "add an image above" arrives as "addimageprevious" and gives code "6,1" with position 0;
        // without "previous" the position is 1.
        const int position = c.contains(QLatin1String("previous")) ? 0 : 1;
        steps << script(QStringLiteral("quickInsertFesk(%1,%2,%3,%4,0);")
                            .arg(jsLiteral(QStringLiteral("core")), jsLiteral(code), jsLiteral(QString()))
                            .arg(position));
        return true;
    }
    return false;
}

bool colourCommand(const QString &c, const InterpreterContext &context, QList<AssistantStep> &steps)
{
    // The colour is whatever follows "-color", six characters long: "setbackground-colorred"
    // leaves "red", which becomes #DC143C. applyRules() calls this only for commands that contain
    // "-color", so indexOf() finds it.
    QString value = c.mid(c.indexOf(QLatin1String("-color")) + 6);
    const QString property = c.contains(QLatin1String("settext-color")) ? QStringLiteral("color")
                                                                         : QStringLiteral("background-color");
    static const QStringList swatchWords = {"primary", "secondary", "primary-variant", "secondary-variant"};
    if (namedColours().contains(value)) {
        value = namedColours().value(value);
    } else if (swatchWords.contains(value)) {
        // Swatch names are lowered and compared whole, so a name must carry the hyphen to match
        // "primary-variant". The first match wins, and the style then refers to the swatch's
        // variable instead of a fixed colour.
        for (const auto &[name, id] : context.swatches)
            if (name.toLower() == value) {
                value = QStringLiteral("var(--swatch-var-%1)").arg(id);
                break;
            }
    } else if (!value.contains(QLatin1Char('#'))) {
        // A word that is neither a known colour nor contains "#" is sent as an empty value, and
        // the command is reported as not handled.
        value.clear();
    }
    steps << script(quickStyle(property, value));
    return !value.isEmpty();
}

// What applyRules() found out. `handled` chooses between the success reply and notHandledReply();
// a rule may recognise a word and still leave it false. `scroll` is true unless a rule turns it
// off.
struct Rule
{
    bool matched = false;
    bool handled = false;
    bool scroll = true;
};

// Appends the steps of the first rule that fits the compact command `c`. Rules using is() compare
// the whole command, those using has() look for a part anywhere in it. The wide has() rules would
// swallow narrower ones, so a new rule has to go above any has() rule whose text it contains.
Rule applyRules(const QString &c, const InterpreterContext &context, QList<AssistantStep> &steps)
{
    auto is = [&c](const QStringList &words) { return words.contains(c); };
    auto has = [&c](const char *part) { return c.contains(QLatin1String(part)); };
    // "x3" to "x10", "col1" to "col12".
    auto numbered = [&c](const char *prefix, int low, int high) {
        const QLatin1String p(prefix);
        if (!c.startsWith(p) || c.size() > p.size() + 2)
            return 0;
        bool ok = false;
        const int n = c.mid(p.size()).toInt(&ok);
        // `ok` is tested first, so at() is not reached when nothing follows the prefix. isDigit()
        // rejects a sign, which toInt() would accept: "x+5" gives 0. "x10" gives 10, and "col13"
        // is out of range and gives 0.
        return ok && n >= low && n <= high && c.at(p.size()).isDigit() ? n : 0;
    };
    // Two selectors are needed because the column class may stand first in the class attribute or
    // after another class.
    static const QString columns =
        QStringLiteral("$(GTO()).closest('.zund').find('.row > [class^=\"col\"], .row > [class*=\" col\"]')");

    if (is({"generate"})) {
        steps << AssistantStep{Kind::SetAction, QString(), 0};
        return {true, true, false};
    }
    if (is({"edit"})) {
        steps << AssistantStep{Kind::SetAction, QString(), 1};
        return {true, true, false};
    }
    if (is({"undo", "redo"})) {
        steps << AssistantStep{c == QLatin1String("undo") ? Kind::Undo : Kind::Redo, QString()};
        return {true, true};
    }
    if (is({"duplicate", "x2"})) {
        steps << script(QStringLiteral("TDUPO();"));
        return {true, true};
    }
    if (const int copies = numbered("x", 3, 10)) {
        // One call fewer than the number: "x3" adds two TDUPO calls, in line with "x2", which adds
        // one.
        for (int i = 1; i < copies; ++i)
            steps << script(QStringLiteral("TDUPO();"));
        return {true, true};
    }
    if (is({"delete"})) {
        steps << script(QStringLiteral("DTO();"));
        return {true, true};
    }
    if (is({"show", "hide"}))
        return {true, false};
    if (is({"exclude"})) {
        steps << script(QStringLiteral("exludeItemFromExport();"));
        return {true, true};
    }
    // The "move" forms come from sentences: "move it up" is glued to "moveup", and "move it below"
    // to "movenext", since the vocabulary maps "below" to "next".
    static const QList<std::pair<QStringList, QString>> moves = {
        {{"moveup", "moveprevious", "up"}, "nudgeElementUp();"},
        {{"movedown", "movenext", "down"}, "nudgeElementDown();"},
        {{"moveleft", "left"}, "MOTL();"},
        {{"moveright", "right"}, "MOTR();"}};
    for (const auto &[words, call] : moves)
        if (is(words)) {
            steps << script(call);
            return {true, true};
        }
    if (is({"top", "bottom"}))
        return {true, false};
    static const QList<std::pair<QStringList, QString>> selections = {
        {{"selectnext", "next"}, QStringLiteral("ABB();")},
        {{"selectprevious", "previous", "prev"}, QStringLiteral("ABA();")},
        {{"zund", "selectzund"}, QStringLiteral("$(GTO()).closest('.zund').click();")},
        {{"row", "selectrow"}, QStringLiteral("$(GTO()).closest('.zund').find('.row').click();")},
        {{"column", "col", "selectcolumn"}, columns + QStringLiteral(".click();")},
        {{"fesk"}, columns + QStringLiteral(".children(':first-child').click();")},
        {{"parent"}, QStringLiteral("$(GTO()).parent().click();")},
        {{"child"}, QStringLiteral("$(GTO()).children(':first-child').click();")},
        {{"first", "selectfirst"}, QStringLiteral("$(GTO()).parent().children(':first-child').click();")},
        {{"last", "selectlast"}, QStringLiteral("$(GTO()).parent().children(':last-child').click();")}};
    for (const auto &[words, call] : selections)
        if (is(words)) {
            steps << script(call);
            return {true, true};
        }
    namespace ac = assistantcommand;
    static const QList<std::pair<QStringList, QString>> pages = {
        {{"newpage", "+page"}, ac::newPage},
        {{"duplicatepage"}, ac::duplicatePage},
        {{"nextpage"}, ac::nextPage},
        {{"previouspage", "prevpage"}, ac::previousPage}};
    for (const auto &[words, id] : pages)
        if (is(words)) {
            steps << AssistantStep{Kind::Command, id};
            return {true, true};
        }
    // The vocabulary turns "open" and "launch" into "open-", so "launch the font manager" arrives
    // as "open-font-manager".
    if (has("open-")) {
        for (const auto &[word, id] : panelCommands())
            if (c.contains(word)) {
                steps << AssistantStep{Kind::Command, id};
                break;
            }
        return {true, true};
    }
    if (c == QLatin1String("+zund") || has("addzund")) {
        // The column word selects the layout number, 0 when there is none: "addzundcol3" gives 5.
        // "previous" in the command clears the last value of the step.
        const int layout = has("col2") ? 2 : has("col3") ? 5 : has("col4") ? 6 : has("col6") ? 7 : 0;
        steps << AssistantStep{Kind::AddEmptyZund, QString(), layout, !has("previous")};
        return {true, true};
    }
    // Must stay above the "+" rule, which would otherwise take this command and search it for a
    // component.
    if (is({"+zund2col"})) {
        steps << AssistantStep{Kind::AddEmptyZund, QString(), 2, true};
        return {true, true};
    }
    // Must stay above the "add" rule, because "padding" contains "add": "setpadding10px" would
    // otherwise be treated as an insert.
    if (has("setmargin") || has("setpadding"))
        return {true, spacingCommand(c, steps)};
    if (has("+") || has("add"))
        return {true, insertCommand(c, steps)};
    if (has("setbackground-color") || has("settext-color"))
        return {true, colourCommand(c, context, steps)};
    if (const int width = numbered("col", 1, 12)) {
        steps << script(QStringLiteral("jumpToColumnValue(%1,%2);").arg(jsLiteral(QStringLiteral("col"))).arg(width));
        return {true, true};
    }
    // An unknown command returns the defaults: not handled, but `scroll` still true.
    return {};
}

// The sentence vocabulary: each word (compared whole) and what it stands for.
struct Vocabulary
{
    QHash<QString, QString> elements, commands, directions, locations, styles, colours, columns;
    QHash<QString, int> numbers;
    QSet<QString> gratitude;
};

// Built once, on first use. Several everyday words share one value, as "block" and "section" both
// stand for "zund", and the values have to be the spellings applyRules() looks for.
const Vocabulary &vocabulary()
{
    static const Vocabulary v = [] {
        Vocabulary t;
        t.elements = {{"zund", "zund"},   {"block", "zund"},    {"section", "zund"},  {"fesk", "fesk"},
                      {"brick", "fesk"},  {"element", "element"}, {"item", "item"},   {"object", "object"},
                      {"parent", "parent"}, {"child", "child"},  {"row", "row"},      {"column", "column"},
                      {"page", "page"},   {"header", "heading"}, {"heading", "heading"}, {"h1", "h1"},
                      {"h2", "h2"},       {"h3", "h3"},         {"h4", "h4"},        {"h5", "h5"},
                      {"h6", "h6"},       {"title", "heading"}, {"paragraph", "paragraph"}, {"text", "paragraph"},
                      {"image", "image"}, {"gallery", "gallery"}, {"carousel", "carousel"}, {"picture", "image"},
                      {"button", "button"}, {"dropdown", "dropdown"}, {"link", "link"}, {"video", "video"},
                      {"code-widget", "code"}, {"form", "form"}, {"list", "list"}, {"grid", "grid"},
                      {"icon", "icon"}};
        for (const char *panel : {"asset-manager", "swatch-manager", "font-manager", "class-manager", "code-editor",
                                  "project-overview", "extractor", "find-replace", "project-settings",
                                  "page-settings"})
            t.elements.insert(QString::fromLatin1(panel), QString::fromLatin1(panel));
        // "make" can stand for "set" here because rewriteSentence() has already turned "make a"
        // into "add": "make a button" inserts, "make" in other places styles.
        t.commands = {{"add", "add"},       {"insert", "add"},  {"create", "add"},     {"generate", "add"},
                      {"open", "open-"},    {"launch", "open-"}, {"remove", "delete"}, {"delete", "delete"},
                      {"select", "select"}, {"activate", "select"}, {"set", "set"},    {"make", "set"},
                      {"apply", "apply"},   {"move", "move"},   {"duplicate", "duplicate"}};
        for (int n = 1; n <= 10; ++n)
            t.numbers.insert(QString::number(n), n);
        t.numbers.insert({{"a", 1}, {"an", 1}, {"once", 1}, {"twice", 2}, {"afew", 2}});
        for (const char *d : {"up", "down", "left", "right"})
            t.directions.insert(QString::fromLatin1(d), QString::fromLatin1(d));
        t.locations = {{"previous", "previous"}, {"next", "next"}, {"above", "previous"},
                       {"below", "next"},        {"first", "first"}, {"last", "last"}};
        t.styles = {{"color", "color"}, {"colour", "color"}};
        for (const char *s : {"background-color", "text-color", "padding", "padding-top", "padding-bottom",
                              "padding-left", "padding-right", "margin", "margin-top", "margin-bottom",
                              "margin-left", "margin-right"})
            t.styles.insert(QString::fromLatin1(s), QString::fromLatin1(s));
        for (const char *c : {"black", "white", "red", "green", "sky-blue", "blue", "purple", "cyan", "indigo",
                              "magenta", "orange", "silver", "teal", "turquoise", "violet", "gray", "yellow",
                              "maroon", "beige", "pink", "brown", "primary", "primary-variant", "secondary",
                              "secondary-variant"})
            t.colours.insert(QString::fromLatin1(c), QString::fromLatin1(c));
        // The same five column counts that sentenceReplacements() can produce; a new one has to be
        // added in both places and in the layout choice of applyRules().
        for (const char *c : {"col1", "col2", "col3", "col4", "col6"})
            t.columns.insert(QString::fromLatin1(c), QString::fromLatin1(c));
        for (const char *g : {"wow", "awesome", "great", "perfect", "thank-you", "thanks", "gracias", "merci",
                              "bedankt"})
            t.gratitude.insert(QString::fromLatin1(g));
        return t;
    }();
    return v;
}

bool hasDigits(const QString &word)
{
    for (const QChar c : word)
        if (c.isDigit())
            return true;
    return false;
}

} // namespace

bool isQuickCommand(const QString &text)
{
    QString compact = text.toLower();
    compact.remove(QLatin1Char(' '));
    return quickCommandWords().contains(compact);
}

// Runs one compact command through the rules and arranges the outcome: first the rule's steps,
// then the scroll step, last the reply. With `partOfMultiCommand` set the reply is left out, so a
// caller that runs several commands can give its own at the end.
InterpreterResult processQuickCommand(const QString &text, bool partOfMultiCommand, const InterpreterContext &context)
{
    InterpreterResult result;
    const QString c = compactCommand(text);
    const Rule rule = applyRules(c, context, result.steps);
    result.handled = rule.handled;
    // "generate" and "edit" only set the action and switch this off. In other cases the step is
    // added even when no rule matched.
    if (rule.scroll) {
        // Only brings the selection into view: flagged as such.
        AssistantStep scroll =
            script(QStringLiteral("layerSelectScrollTo(%1,GTO());")
                       .arg(jsLiteral(getDesignCanvasContainerClass(QStringLiteral(".app-canvas"),
                                                                    canvasViewState().scrollBarsForced))));
        scroll.flag = true;
        result.steps << scroll;
    }
    if (!partOfMultiCommand) {
        const QString reply = rule.handled ? getLocalAIResponse(true, false, context.hasAPIKey, context.random)
                                           : notHandledReply();
        result.steps << AssistantStep{Kind::Reply, reply, 1, true};
    }
    return result;
}

const QList<std::pair<QString, QString>> &sentenceReplacements()
{
    // rewriteSentence() applies these pairs from top to bottom, each to the result of those before
    // it, so a pair may rely on an earlier one but must not destroy the text a later one needs.
    // All keys are lower case, as the text is lowered first.
    static const QList<std::pair<QString, QString>> list = [] {
        QList<std::pair<QString, QString>> r = {
            {"code widget", "code-widget"},         {"together with", "with"},
            {"as well as", "with"},                 {"primary variant", "primary-variant"},
            {"secondary variant", "secondary-variant"}, {"background color", "background-color"},
            {"background colour", "background-color"}, {"text color", "text-color"},
            {"text colour", "text-color"},          {"a few", "afew"},
            {"thank you", "thank-you"},             {"sky blue", "sky-blue"},
            {"make a", "add"},                      {"contains", "with"},
            {"asset manager", "asset-manager"},     {"swatch manager", "swatch-manager"},
            {"colour manager", "swatch-manager"},   {"class manager", "class-manager"},
            {"code editor", "code-editor"},         {"project overview", "project-overview"},
            {"font manager", "font-manager"},       {"project settings", "project-settings"},
            {"page settings", "page-settings"},     {"find and replace", "find-replace"}};
        // Brings three spellings to the form the vocabulary knows: "margin top", "top margin" and
        // "top-margin" all become "margin-top".
        auto sides = [&r](const char *property) {
            for (const char *side : {"top", "bottom", "left", "right"}) {
                const QString p = QString::fromLatin1(property), s = QString::fromLatin1(side);
                const QString to = p + QLatin1Char('-') + s;
                r.append({p + QLatin1Char(' ') + s, to});
                r.append({s + QLatin1Char(' ') + p, to});
                r.append({s + QLatin1Char('-') + p, to});
            }
        };
        sides("margin");
        const char *numbers[] = {"zero", "one", "two", "three", "four", "five",
                                 "six",  "seven", "eight", "nine", "ten"};
        // Number words must become digits before the heading and column pairs below: "heading two"
        // turns into "heading 2" here and into "h2" further down.
        for (int n = 0; n <= 10; ++n)
            r.append({QString::fromLatin1(numbers[n]), QString::number(n)});
        sides("padding");
        for (const char *word : {"header", "heading"})
            for (int n = 1; n <= 6; ++n)
                r.append({QStringLiteral("%1 %2").arg(QLatin1String(word)).arg(n), QStringLiteral("h%1").arg(n)});
        // Joins a number and its unit into one word, as the sentence parser reads a size from a
        // single word. "ten pixels" has become "10 pixels" by now, then "10 px" and finally
        // "10px".
        r.append({{"pixels", "px"}, {" px", "px"}, {" rem", "rem"}, {" em", "em"}});
        // The long form goes before the short one below. In the other order "with 3 columns" would
        // become "with col3s", which would then be split at "with" and hold no known column word.
        for (int n : {1, 2, 3, 4, 6})
            r.append({QStringLiteral("with %1 column%2").arg(n).arg(n == 1 ? "" : "s"), QStringLiteral("col%1").arg(n)});
        for (int n : {1, 2, 3, 4, 6})
            r.append({QStringLiteral("%1 column").arg(n), QStringLiteral("col%1").arg(n)});
        r.append({{"!", ""}, {"?", ""}});
        return r;
    }();
    return list;
}

QString rewriteSentence(const QString &text)
{
    QString s = text.toLower();
    for (const auto &[from, to] : sentenceReplacements())
        s.replace(from, to);
    return s;
}

// Parses a free sentence. "add a section with 3 columns" is rewritten to "add a section col3"; the
// words map to "add", "zund" and "col3", and the glued "addzundcol3" yields an AddEmptyZund step
// with layout 5.
InterpreterResult sentenceCommandRecognition(const QString &text, const InterpreterContext &context)
{
    InterpreterResult out;
    // Only action 0 with a target other than 1 is interpreted. Otherwise the result is empty and
    // not handled, and nothing is logged or drawn at random.
    if (context.action != 0 || context.target == 1)
        return out;
    // This path adds no reply and reports the text as handled whatever the rule answered.
    if (isQuickCommand(text)) {
        out = processQuickCommand(text, true, context);
        out.handled = true;
        return out;
    }

    // Each separator splits the pieces left by the one before. Rewriting comes first because it
    // uses up some separators, such as the "with" in "with 2 columns". Empty pieces are kept and
    // count as clauses.
    QStringList clauses{rewriteSentence(text)};
    for (const char *separator : {",", "and", "&", "also", "including", "plus", "with"}) {
        QStringList pieces;
        for (const QString &clause : std::as_const(clauses))
            pieces += clause.split(QLatin1String(separator));
        clauses = pieces;
    }

    const Vocabulary &v = vocabulary();
    static const QRegularExpression blanks(QStringLiteral("[\\s]+"));
    const bool multi = clauses.size() >= 2;
    // Verb, column and count live outside the loop and carry over to later clauses: in "add a
    // heading and a paragraph" the second clause has no verb of its own and still becomes
    // "addparagraph". The other parts start empty in each clause.
    QString verb, column;
    int count = 1;
    bool result = false;
    bool lastThanksOnly = false;
    for (const QString &clause : std::as_const(clauses)) {
        QString element, direction, location, style, colour, value, thanks;
        for (const QString &word : clause.split(blanks, Qt::SkipEmptyParts)) {
            // Dropping the last letter catches plurals and a trailing full stop: "buttons" and
            // "button." both give "button". The whole word is tried when the shortened one is
            // unknown.
            const QString trial = word.size() >= 2 ? word.chopped(1) : word;
            if (v.elements.contains(trial))
                element = v.elements.value(trial);
            else if (v.elements.contains(word))
                element = v.elements.value(word);
            if (v.commands.contains(word))
                verb = v.commands.value(word);
            if (v.numbers.contains(word))
                count = v.numbers.value(word);
            if (v.directions.contains(word))
                direction = v.directions.value(word);
            if (v.locations.contains(word))
                location = v.locations.value(word);
            if (v.styles.contains(word))
                style = v.styles.value(word);
            if (v.colours.contains(word))
                colour = v.colours.value(word);
            if (v.columns.contains(word))
                column = v.columns.value(word);
            if (v.gratitude.contains(word))
                thanks = QStringLiteral("thanks");
            // `style` holds what was read so far, so a size counts only after its margin or
            // padding in the same clause. The digit test below keeps out words such as "element",
            // which contains "em".
            const bool spacing = style.contains(QLatin1String("margin")) || style.contains(QLatin1String("padding"));
            const bool unit = word.contains(QLatin1String("px")) || word.contains(QLatin1String("rem")) ||
                              word.contains(QLatin1String("em")) || word.contains(QLatin1Char('%'));
            if (spacing && unit && hasDigits(word)) {
                value = word;
            } else if (verb.contains(QLatin1String("set")) && style.contains(QLatin1String("-color")) &&
                       colour.isEmpty() && word.contains(QLatin1Char('#')) && word.size() > 5) {
                // Reached only by longer codes: "#ff0000" has seven characters and passes, "#fff"
                // has four and does not. A colour name read earlier in the clause keeps its place.
                colour = convertNSColorToCSSValue(allToNSColor(word, {}));
            }
        }
        // The count repeats the whole command: "add 3 buttons" runs "addbutton" three times. The
        // number table starts at 1, so the body runs at least once.
        for (int i = 0; i < count; ++i) {
            const QString command0 = verb;
            // The rules know these verbs alone or with a direction or location, not with an
            // element: "delete this image" has to become "delete", since "deleteimage" matches
            // nothing.
            if (verb == QLatin1String("move") || verb == QLatin1String("select") ||
                verb == QLatin1String("duplicate") || verb == QLatin1String("delete"))
                element.clear();
            // A known verb is enough for success here, even if no rule handles the command built
            // from it.
            if (!verb.isEmpty())
                result = true;
            // The parts must be glued in this order, because the rules read them by position:
            // colourCommand() takes all that follows "-color" as the colour, and the size ends up
            // after its property, as in "setmargin-top10px".
            QString command = command0;
            for (const QString *part : {&element, &direction, &location, &style, &colour, &column, &value})
                command += *part;
            if (!command.isEmpty()) {
                InterpreterResult step = processQuickCommand(command, multi, context);
                out.steps += step.steps;
                qCInfo(lcAssistantInterpreter).noquote() << QStringLiteral("Process Command %1").arg(command);
            }
        }
        qCInfo(lcAssistantInterpreter).noquote() << QStringLiteral("Action %1").arg(verb);
        qCInfo(lcAssistantInterpreter).noquote() << QStringLiteral("Element %1").arg(element);
        // Overwritten by each clause, so the last one decides. The verb carries over, so thanks
        // that follow a command do not count as thanks only.
        lastThanksOnly = !thanks.isEmpty() && verb.isEmpty() && element.isEmpty() && direction.isEmpty() &&
                         location.isEmpty() && colour.isEmpty() && style.isEmpty();
    }
    // With several clauses the commands above ran without replies, so this one answers for them
    // all. Thanks alone built no command and gets its reply here: a text of just "thanks" draws
    // from the thanks phrases.
    if (multi || lastThanksOnly) {
        const QString reply = getLocalAIResponse(lastThanksOnly ? true : result, lastThanksOnly, context.hasAPIKey,
                                                 context.random);
        out.steps << AssistantStep{Kind::Reply, reply, 1, true};
    }
    // Says whether a verb was recognised, not whether a step was added; plain thanks therefore
    // leave it false although a reply is in the list.
    out.handled = result;
    return out;
}

} // namespace zunds
