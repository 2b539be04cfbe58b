// The assistant's local interpreter: sentences and quick commands as the
// page scripts, document commands and replies they give, in order.
#include "ai/assistant/interpreter.h"
#include "ai/assistant/voicecommands.h"

#include <QSet>

#include <QStringList>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

using Kind = AssistantStep::Kind;

// Closes the command steps in the expected lists below; the quotes belong to the script.
const QString kScroll = QStringLiteral("js layerSelectScrollTo(\".app-canvas\",GTO());");
// The first phrase and the first ending of every list.
const QString kDone = QStringLiteral("All sorted.");

// Leaves action and target at their defaults, the combination in which sentences run. The gate
// test further down overrides them one at a time.
InterpreterContext generateOnCanvas()
{
    InterpreterContext context;
    // Picking index 0 each time fixes which phrase and ending a reply uses, so replies can be
    // compared as exact text.
    context.random = [](int) { return 0; };
    // Pairs of swatch name and id. A sentence naming "primary" is expected to give
    // var(--swatch-var-7), so the id reaches the style and the name's case does not matter.
    context.swatches = {{QStringLiteral("Primary"), QStringLiteral("7")}, {QStringLiteral("Accent"), QStringLiteral("9")}};
    return context;
}

// The steps as short lines: "js <script>", "cmd <id>", "undo", "zund <layout> <after>",
// "action <tag>", "reply <text>".
QStringList lines(const QList<AssistantStep> &steps)
{
    // One line per step in step order, so comparing two lists checks the order as well as the
    // content.
    QStringList out;
    for (const AssistantStep &s : steps) {
        switch (s.kind) {
        case Kind::Script:
            out << QStringLiteral("js ") + s.text;
            break;
        case Kind::Command:
            out << QStringLiteral("cmd ") + s.text;
            break;
        case Kind::Undo:
            out << QStringLiteral("undo");
            break;
        case Kind::Redo:
            out << QStringLiteral("redo");
            break;
        case Kind::AddEmptyZund:
            // The flag prints as 1 for after and 0 for before: "add a zund above" is expected as
            // "zund 0 0".
            out << QStringLiteral("zund %1 %2").arg(s.number).arg(s.flag);
            break;
        case Kind::SetAction:
            out << QStringLiteral("action %1").arg(s.number);
            break;
        case Kind::Reply:
            // Checked here so that each test turning steps into lines also checks its replies. The
            // checks are not fatal, and the reply's text is still added for the comparison.
            EXPECT_EQ(s.number, 1);
            EXPECT_TRUE(s.flag) << "the interpreter's replies are local";
            out << QStringLiteral("reply ") + s.text;
            break;
        }
    }
    return out;
}

// The value goes in unescaped, so the case with double quotes in its value writes its script out
// by hand. Both arguments go into one arg() call, which keeps a percent sign in the value from
// being read as a placeholder.
QString style(const char *property, const char *value)
{
    return QStringLiteral("js applyQuickStyle(\"%1\",\"%2\");").arg(QLatin1String(property), QLatin1String(value));
}

// The default position 1 is what all insert cases here expect, "insert an image below" included.
QString insert(const char *code, int position = 1)
{
    return QStringLiteral("js quickInsertFesk(\"core\",\"%1\",\"\",%2,0);").arg(QLatin1String(code)).arg(position);
}

// result is the expected handled flag and is independent of the reply: "set the background colour
// to mauve" gets the sorry reply yet counts as handled, while "thank you!" is answered and does
// not.
struct SentenceCase
{
    const char *input;
    QStringList expected;
    bool result;
};

} // namespace

// Runs whole sentences and compares the complete step list, so an extra, missing or reordered step
// fails. The count in "x5" includes the original element, which is why four duplicate scripts are
// expected and not five.
TEST(AssistantInterpreter, SentencesBecomeScriptsCommandsAndReplies)
{
    const QString dup = QStringLiteral("js TDUPO();");
    // The prefix "reply " is six characters long; the "thank you!" case takes it back with left(6)
    // to put another text behind it.
    const QString reply = QStringLiteral("reply ") + kDone;
    // Decoded as UTF-8 because the emoji lies outside Latin-1.
    const QString notHandled = QString::fromUtf8("reply Sorry I wasn't able to figure that out \U0001F605");
    const SentenceCase cases[] = {
        // A quick command typed as it is runs without a reply.
        {"x5", {dup, dup, dup, dup, kScroll}, true},
        {"Undo", {"undo", kScroll}, true},
        {"add button", {insert("7,1"), kScroll}, true},
        // Spacing on all four sides, in order, with one done reply.
        {"set padding 2em",
         {style("padding-top", "2em"), style("padding-bottom", "2em"), style("padding-left", "2em"),
          style("padding-right", "2em"), kScroll, reply},
         true},
        {"set the top margin to 10 pixels", {style("margin-top", "10px"), kScroll, reply}, true},
        {"set the background colour to sky blue", {style("background-color", "#00BFFF"), kScroll, reply}, true},
        // A hex colour reaches the canvas in lower case.
        {"set text colour to #FF0000", {style("color", "#ff0000"), kScroll, reply}, true},
        {"set the background colour to primary", {style("background-color", "var(--swatch-var-7)"), kScroll, reply},
         true},
        // Neither a named colour, a swatch nor a hex value: sent empty, not handled.
        {"set the background colour to mauve", {style("background-color", ""), kScroll, notHandled}, true},
        // A typed value stays a value of the script.
        {"set padding-top 2em');x('",
         {QStringLiteral("js applyQuickStyle(\"padding-top\",\"2em');x('\");"), kScroll, reply}, true},
        {"set padding-top 2em\");x(\"",
         {QStringLiteral("js applyQuickStyle(\"padding-top\",\"2em\\\");x(\\\"\");"), kScroll, reply}, true},
        // Plain "color" is no style the colour rule takes.
        {"set color red", {kScroll, notHandled}, true},
        {"open class manager", {"cmd openClassManager", kScroll, reply}, true},
        {"open page settings", {"cmd openPageSettings", kScroll, reply}, true},
        {"open colour manager", {"cmd openColourManager", kScroll, reply}, true},
        {"open the pod bay doors", {kScroll, reply}, true},
        // The verb carries into the next clause; one reply at the end.
        {"add a heading and a paragraph", {insert("1,3"), kScroll, insert("1,7"), kScroll, reply}, true},
        // Each of two from one clause has its own reply.
        {"add two buttons", {insert("7,1"), kScroll, reply, insert("7,1"), kScroll, reply}, true},
        {"add a section with 3 columns", {"zund 5 1", kScroll, reply}, true},
        {"add a zund above", {"zund 0 0", kScroll, reply}, true},
        {"insert an image below", {insert("6,1"), kScroll, reply}, true},
        {"select the next row", {"js ABB();", kScroll, reply}, true},
        {"move it up", {"js nudgeElementUp();", kScroll, reply}, true},
        // The element comes before the location: "pagenext" is no command,
        // and no insert code names a page.
        {"go to the next page", {kScroll, notHandled}, false},
        {"add a new page", {kScroll, notHandled}, true},
        {"thank you!", {reply.left(6) + QStringLiteral("My pleasure.")}, false},
        // Nothing recognised in one clause: no command and no reply.
        {"hello there", {}, false},
    };
    for (const SentenceCase &c : cases) {
        // Each sentence gets a fresh context, so no case depends on the one before it.
        const InterpreterResult result = sentenceCommandRecognition(QString::fromUtf8(c.input), generateOnCanvas());
        EXPECT_EQ(lines(result.steps), c.expected) << c.input;
        EXPECT_EQ(result.handled, c.result) << c.input;
    }
}

// Feeds single commands, already in lower case and without spaces, to the quick command rules. The
// rows include limits: "col12" jumps to a column while "col13" is not handled, and "x10" gives
// nine duplicates because the original is the tenth.
TEST(AssistantInterpreter, QuickCommandsFollowTheirRules)
{
    const struct
    {
        const char *command;
        QStringList expected; // with a trailing scroll unless empty
        bool handled;
    } cases[] = {
        {"generate", {"action 0"}, true},
        {"edit", {"action 1"}, true},
        {"x10", QStringList(9, QStringLiteral("js TDUPO();")), true},
        {"exclude", {"js exludeItemFromExport();"}, true},
        {"show", {}, false},
        {"top", {}, false},
        {"row", {"js $(GTO()).closest('.zund').find('.row').click();"}, true},
        {"parent", {"js $(GTO()).parent().click();"}, true},
        {"col", {"js $(GTO()).closest('.zund').find('.row > [class^=\"col\"], .row > [class*=\" col\"]').click();"},
         true},
        {"col12", {"js jumpToColumnValue(\"col\",12);"}, true},
        {"col13", {}, false},
        {"+p", {insert("1,7")}, true},
        {"+zund2col", {"zund 2 1"}, true},
        {"addzundcol6previous", {"zund 7 0"}, true},
        {"setmargin", {}, false},
        {"addnothing", {}, false},
        {"+page", {"cmd newPage"}, true},
        {"prevpage", {"cmd selectPreviousPage"}, true},
    };
    for (const auto &c : cases) {
        const InterpreterResult result = processQuickCommand(QString::fromLatin1(c.command), true, generateOnCanvas());
        // The table leaves the scroll out and it is added below. A row with an empty list, such as
        // "show", therefore still expects the scroll line even though it is not handled.
        QStringList expected = c.expected;
        // The action rules leave the layer tree alone.
        if (QByteArray(c.command) != "generate" && QByteArray(c.command) != "edit")
            expected << kScroll;
        EXPECT_EQ(lines(result.steps), expected) << c.command;
        EXPECT_EQ(result.handled, c.handled) << c.command;
    }
    // Capitals and spaces do not stop a command from being recognised, but the article in "add a
    // button" does.
    EXPECT_TRUE(isQuickCommand(QStringLiteral("Add Button")));
    EXPECT_TRUE(isQuickCommand(QStringLiteral("col 1 2")));
    EXPECT_FALSE(isQuickCommand(QStringLiteral("add a button")));
}

// Uses a sentence that would otherwise insert a button, and expects neither a step nor a reply
// once the context differs.
TEST(AssistantInterpreter, OnlyGenerateOnTheCanvasRunsSentences)
{
    // Pairs of action and target. Each differs from 0, 0 in one value only, so a gate that tested
    // just one of the two would fail here.
    for (const auto &[action, target] : {std::pair{1, 0}, std::pair{2, 0}, std::pair{0, 1}}) {
        InterpreterContext context = generateOnCanvas();
        context.action = action;
        context.target = target;
        const InterpreterResult result = sentenceCommandRecognition(QStringLiteral("add a button"), context);
        EXPECT_TRUE(result.steps.isEmpty()) << action << " " << target;
        EXPECT_FALSE(result.handled);
    }
}

// Looks at the rewritten text itself, which the sentence tests see only through the commands it
// leads to.
TEST(AssistantInterpreter, RewritesApplyInOrderAndSeparatorsCutInsideWords)
{
    // "Make a" becomes "add", "Heading One" becomes "h1", the capitals and the exclamation mark
    // go, and the comma stays.
    EXPECT_EQ(rewriteSentence(QStringLiteral("Make a Heading One, please!")), QStringLiteral("add h1, please"));
    // Side and property change places to form the CSS name, and the number is joined to its unit.
    EXPECT_EQ(rewriteSentence(QStringLiteral("left padding 2 em")), QStringLiteral("padding-left 2em"));
    // "with 2 columns" shrinks to "col2". The article before "row" stays, although the one after
    // "Make" above is dropped.
    EXPECT_EQ(rewriteSentence(QStringLiteral("a row with 2 columns")), QStringLiteral("a row col2"));
    // 'expand' is cut at 'and': the fragments make no command of their own.
    const InterpreterResult result = sentenceCommandRecognition(QStringLiteral("expand"), generateOnCanvas());
    // This reply has its own wording, unlike the sorry reply in the sentence table, and no scroll
    // comes before it.
    EXPECT_EQ(lines(result.steps), QStringList{QStringLiteral("reply Sorry I can't help with that.")});
}

// Ties the phrase list to the effects: a phrase added to the list without an effect fails in the
// loop, and a changed number of phrases fails the count.
TEST(AssistantInterpreter, EveryPhraseHasItsEffectAndOnlyExactPhrasesCount)
{
    using P = PhraseEffect::Kind;
    const QStringList &phrases = assistantCommandPhrases();
    EXPECT_EQ(phrases.size(), 37);
    // A set drops duplicates, so an equal size proves that the phrases are all different.
    EXPECT_EQ(QSet<QString>(phrases.begin(), phrases.end()).size(), 37);
    for (const QString &phrase : phrases)
        EXPECT_NE(phraseEffect(phrase).kind, P::None) << phrase.toStdString();
    // Only Script and Command rows carry a text. The last two rows show that matching is exact:
    // lower case or a trailing space gives no effect.
    const struct
    {
        const char *phrase;
        P kind;
        const char *text;
        // True only for the wake, "Do It" and stop listening rows.
        bool firstGroup;
    } cases[] = {
        {"Hey Zundsapp", P::Wake, "", true},
        {"Do It", P::DoIt, "", true},
        {"Zunds Stop Listening", P::StopListening, "", true},
        {"Zunds Duplicate", P::Script, "TDUPO();", false},
        {"Zunds Undo", P::Undo, "", false},
        {"Exit Preview Mode", P::PreviewOff, "", false},
        {"Open Swatch Manager", P::Command, "openColourManager", false},
        {"Open Page Settings", P::Command, "openPageSettings", false},
        {"Extra Small Breakpoint", P::Command, "breakpointXS", false},
        {"Zunds Go Fullscreen", P::FullScreenOn, "", false},
        {"zunds undo", P::None, "", false},
        {"Zunds Undo ", P::None, "", false},
    };
    for (const auto &c : cases) {
        const PhraseEffect effect = phraseEffect(QLatin1String(c.phrase));
        EXPECT_EQ(effect.kind, c.kind) << c.phrase;
        EXPECT_EQ(effect.text, QLatin1String(c.text)) << c.phrase;
        EXPECT_EQ(effect.firstGroup(), c.firstGroup) << c.phrase;
    }
}
