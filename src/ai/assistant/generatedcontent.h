#pragma once

#include <QString>

namespace zunds {

// Where a generated answer goes and how.
struct GeneratedContentPlan
{
    enum class Kind
    {
        Nothing,
        CanvasScript,      // text: the page script that writes the selected element
        CodeEditorAppend,  // text: appended to the code editor's code
        CodeEditorReplace, // text: replaces it
        NeedCodeEditor,    // the code editor is not open: the window says so
        Log,               // text: only written to the log
    };
    Kind kind = Kind::Nothing;
    QString text;
};

// The parts of an answer between fences of three backquotes, each after a
// line break; the answer whole when it has no such part.
QString extractCodeFences(const QString &text);

// Target 0 the canvas selection (by its `type`), 1 the code editor, 2 and
// 3 targets that only log; action 0 Generate, 1 Edit, 2 Chat.
GeneratedContentPlan planGeneratedContent(const QString &text, int target, int action, const QString &selectionType,
                                          bool codeEditorOpen);

// The reply when the code editor is the target but not open.
QString needCodeEditorReply();

} // namespace zunds
