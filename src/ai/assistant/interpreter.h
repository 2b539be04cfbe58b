#pragma once

#include "ai/assistant/cannedreplies.h"

#include <QList>
#include <QString>

#include <utility>

namespace zunds {

// One thing the local interpreter asks for, in the order it asks.
struct AssistantStep
{
    enum class Kind
    {
        Script,       // a page script for the canvas (text); `flag`: it only scrolls the selection into view
        Command,      // a document command by its menu command id (text)
        Undo,         // the canvas history
        Redo,
        AddEmptyZund, // an empty section of layout `number`, after the selection when `flag`
        SetAction,    // the action menu shows action `number`
        Reply,        // a chat entry (text) after `number` seconds, local
    };
    Kind kind = Kind::Script;
    QString text;
    int number = 0;
    bool flag = false;

    bool operator==(const AssistantStep &other) const
    {
        return kind == other.kind && text == other.text && number == other.number && flag == other.flag;
    }
};

// What the interpreter reads of the window and the project.
struct InterpreterContext
{
    int action = 0; // 0 Generate, 1 Edit, 2 Chat
    int target = 0; // 0 the canvas selection, 1 the code editor
    // The project's global swatches: name and id.
    QList<std::pair<QString, QString>> swatches;
    bool hasAPIKey = false;
    AssistantRandom random;
};

struct InterpreterResult
{
    QList<AssistantStep> steps;
    // A quick command: whether a rule handled it. A sentence: whether some
    // clause made a command with a verb.
    bool handled = false;
};

// The document commands the interpreter and the spoken phrases name.
namespace assistantcommand {
inline constexpr char newPage[] = "newPage";
inline constexpr char duplicatePage[] = "duplicatePage";
inline constexpr char nextPage[] = "selectNextPage";
inline constexpr char previousPage[] = "selectPreviousPage";
inline constexpr char assetManager[] = "openAssetManager";
inline constexpr char classManager[] = "openClassManager";
inline constexpr char colourManager[] = "openColourManager";
inline constexpr char codeEditor[] = "openCodeEditor";
inline constexpr char projectOverview[] = "openProjectOverview";
inline constexpr char extractor[] = "openExtractor";
inline constexpr char findAndReplace[] = "findAndReplace";
inline constexpr char fontManager[] = "openFontManager";
inline constexpr char projectSettings[] = "openProjectSettings";
inline constexpr char pageSettings[] = "openPageSettings";
inline constexpr char publish[] = "publish";
inline constexpr char exportProject[] = "exportProject";
inline constexpr char togglePreviewMode[] = "togglePreviewMode";
inline constexpr char toggleFullScreen[] = "toggleFullScreen";
// The canvas breakpoints, desktop to small mobile.
inline constexpr char breakpointLarge[] = "breakpointLG";
inline constexpr char breakpointMedium[] = "breakpointMD";
inline constexpr char breakpointSmall[] = "breakpointSM";
inline constexpr char breakpointExtraSmall[] = "breakpointXS";
} // namespace assistantcommand

// The text without blanks and in lower case is one of the quick commands.
bool isQuickCommand(const QString &text);

// One quick command in its compact form ("addbutton", "setpadding2em",
// "open-class-manager"). Unless it is part of a longer request it ends
// with its own reply.
InterpreterResult processQuickCommand(const QString &text, bool partOfMultiCommand, const InterpreterContext &context);

// A sentence ('add two buttons and a heading'), only for Generate on a
// canvas target: rewritten into a standard form, cut into clauses, each
// made into a quick command.
InterpreterResult sentenceCommandRecognition(const QString &text, const InterpreterContext &context);

// The sentence rewrites, in the order they apply (each to every occurrence).
const QList<std::pair<QString, QString>> &sentenceReplacements();
// The sentence lower-cased and put through the rewrites.
QString rewriteSentence(const QString &text);

} // namespace zunds
