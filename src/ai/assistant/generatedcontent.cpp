/*
 * Decides what happens to a generated answer without doing it: the result names the kind of action
 * and carries the text for it. The target chooses the branch; the selection's type matters only
 * for target 0, the action and the open editor only for target 1.
 */
#include "ai/assistant/generatedcontent.h"

#include "model/text/jsliteral.h"

#include <QRegularExpression>

namespace zunds {

QString extractCodeFences(const QString &text)
{
    if (!text.contains(QLatin1String("```")))
        return text;
    // The lazy +? stops at the next fence, so two blocks stay separate, and the dot option lets a
    // block span lines. Blocks holding x and y give both, each after a line break; an opening
    // fence that is not closed leaves the text whole.
    static const QRegularExpression fence(QStringLiteral("```(.+?)```"),
                                          QRegularExpression::DotMatchesEverythingOption);
    QString parts;
    bool found = false;
    for (auto it = fence.globalMatch(text); it.hasNext();) {
        parts += QLatin1Char('\n') + it.next().captured(1);
        found = true;
    }
    return found ? parts : text;
}

GeneratedContentPlan planGeneratedContent(const QString &text, int target, int action, const QString &selectionType,
                                          bool codeEditorOpen)
{
    using K = GeneratedContentPlan::Kind;
    switch (target) {
    case 0: {
        const QString &type = selectionType;
        int kind = -1;
        if (type.contains(QLatin1String("Header ")) || type == QLatin1String("Paragraph") ||
            type == QLatin1String("Label") || type == QLatin1String("Button") || type == QLatin1String("Link"))
            kind = 0;
        else if (type == QLatin1String("Code Widget"))
            kind = 1;
        // A selection of another type gives Kind::Nothing, so no script is produced.
        if (kind < 0)
            return {};
        // The answer is the service's text: it goes in as a value, and the
        // page writes it as text (or, for a code widget, as inert markup).
        return {K::CanvasScript, QStringLiteral("setContentWithAI(%1,%2);").arg(kind).arg(jsLiteral(text))};
    }
    case 1: {
        // Tested before the action, so a closed editor gives NeedCodeEditor even for an action
        // that would write nothing.
        if (!codeEditorOpen)
            return {K::NeedCodeEditor, QString()};
        const QString code = extractCodeFences(text);
        if (action == 1)
            return {K::CodeEditorReplace, code};
        if (action == 0)
            return {K::CodeEditorAppend, code};
        return {};
    }
    case 2:
        return {K::Log, QStringLiteral("Generate Assets")};
    case 3:
        return {K::Log, QStringLiteral("Generate Colours")};
    default:
        return {};
    }
}

QString needCodeEditorReply()
{
    return QStringLiteral("You need to open the Code Editor.");
}

} // namespace zunds
