/*
 * Turns the name of a menu operation into a script call on the editor page. A fixed table holds
 * the scripts, and the runner looks up an operation, checks its window condition and picks the
 * canvas or the code page view. Opacity bypasses the table because its script is built from the
 * chosen title.
 */
#include "canvas/commands/selectioncommands.h"

#include "model/text/jsliteral.h"

namespace zunds {

const QList<SelectionCommand> &selectionCommands()
{
    static const QList<SelectionCommand> commands = {
        {QStringLiteral("selectAbove"), QStringLiteral("ABA();"), {}, false},
        {QStringLiteral("selectBelow"), QStringLiteral("ABB();"), {}, false},
        {QStringLiteral("selectLeft"), QStringLiteral("ABL();"), {}, false},
        {QStringLiteral("selectRight"), QStringLiteral("ABR();"), {}, false},
        {QStringLiteral("nudgeUp"), QStringLiteral("nudgeElementUp();"), QStringLiteral("nudgeSelectedElements('up');"),
         false},
        {QStringLiteral("nudgeDown"), QStringLiteral("nudgeElementDown();"),
         QStringLiteral("nudgeSelectedElements('down');"), false},
        {QStringLiteral("nudgeLeft"), QStringLiteral("MOTL();"), {}, false},
        {QStringLiteral("nudgeRight"), QStringLiteral("MOTR();"), {}, false},
        {QStringLiteral("alignNudgeLeft"), QStringLiteral("alignElementHorizontally(0);"), {}, false},
        {QStringLiteral("alignNudgeRight"), QStringLiteral("alignElementHorizontally(1);"), {}, false},
        {QStringLiteral("sizeNudgeUp"), QStringLiteral("SOU();"), {}, true},
        {QStringLiteral("sizeNudgeDown"), QStringLiteral("SOD();"), {}, true},
    };
    return commands;
}

// The match is exact and case-sensitive. The pointer leads into the static table, so it stays
// valid and must not be deleted.
const SelectionCommand *findSelectionCommand(const QString &operation)
{
    for (const SelectionCommand &command : selectionCommands())
        if (command.operation == operation)
            return &command;
    return nullptr;
}

const QStringList &opacityMenuTitles()
{
    static const QStringList titles = {QStringLiteral("100%"), QStringLiteral("90%"), QStringLiteral("80%"),
                                       QStringLiteral("70%"),  QStringLiteral("60%"), QStringLiteral("50%"),
                                       QStringLiteral("40%"),  QStringLiteral("30%"), QStringLiteral("20%"),
                                       QStringLiteral("10%"),  QStringLiteral("0%")};
    return titles;
}

// True means the command was accepted; it is also returned when the host has no callback to run
// the script.
bool SelectionCommands::run(const QString &operation) const
{
    const SelectionCommand *command = findSelectionCommand(operation);
    if (!command || (command->needsKeyWindow && !keyWindow()))
        return false;
    // Only commands with a second script are diverted: on a code page `nudgeUp` runs
    // `nudgeSelectedElements('up');` there and nothing in the canvas, while `selectAbove` still
    // goes to the canvas.
    if (!command->codePageScript.isEmpty() && m_host.activePageIsCodePage && m_host.activePageIsCodePage()) {
        if (m_host.executeCodePageJS)
            m_host.executeCodePageJS(command->codePageScript);
        return true;
    }
    if (m_host.executeJS)
        m_host.executeJS(command->script);
    return true;
}

// An unset window callback counts as not being the key window, so nothing is sent. The title is
// not checked against the menu's list.
bool SelectionCommands::setObjOpacity(const QString &title) const
{
    if (!keyWindow())
        return false;
    // The title is the value; it reaches the page as a literal.
    if (m_host.executeJS)
        m_host.executeJS(QStringLiteral("setObjOpacity(%1);").arg(jsLiteral(title)));
    return true;
}

} // namespace zunds
