/*
 * Decides, from plain values and without touching a window, what a mouse-down sets off and which
 * scripts report the modifier keys. The mouse rules are checked independently of each other, so
 * one click can ask for several actions at once. The caller carries out the result.
 */
#include "app/shell/eventrouting.h"

namespace zunds {

MouseDownActions routeMouseDown(const MouseDownFacts &f)
{
    MouseDownActions a;
    if (f.leftButton && !f.windowIsKey && f.hitIsWebView) {
        a.makeMainWindowProjectActive = true;
        a.makeDocumentWindowKey = true;
    }
    if (f.leftButton && f.multiViewMode && !f.hitProjectID.isEmpty()) {
        // Any canvas but the active one causes a switch, while a code page must belong to another
        // project, so clicking the active project's own code page selects nothing.
        if (f.hitIsCanvas && !f.hitIsActiveCanvas)
            a.selectProjectID = f.hitProjectID;
        else if (f.hitIsCodePage && f.hitProjectID != f.activeProjectID)
            a.selectProjectID = f.hitProjectID;
    }
    if (f.leftButton && f.duplicateWindowOpen)
        a.playRefusalSound = true;
    if (f.leftButton && f.classAutoCompleteVisible && !f.hitInClassAutoComplete)
        a.hideClassAutoComplete = true;
    // The one rule that a right click triggers as well.
    if ((f.leftButton || f.rightButton) && f.breakpointOptionsVisible && !f.hitInBreakpointOptions)
        a.hideBreakpointOptions = true;
    if (f.leftButton && f.findMatchesShown)
        a.resetFindMatches = true;
    if (f.leftButton && f.dictationActive)
        a.endDictation = true;
    return a;
}

QStringList modifierKeyScripts(bool command, bool option, bool shift, bool focusElsewhere)
{
    QStringList scripts;
    scripts << (command ? QStringLiteral("commandKeyDown = true;")
                        : QStringLiteral("commandKeyDown = false;"));
    scripts << (option ? QStringLiteral("optionKeyDown = true;") : QStringLiteral("optionKeyDown = false;"));
    if (shift) {
        if (!focusElsewhere)
            scripts << QStringLiteral("toggleFreehandMode(true);");
        scripts << QStringLiteral("shiftKeyDown = true;");
    } else {
        // Sent wherever the focus is, so freehand mode switched on earlier still ends if the focus
        // has moved since.
        scripts << QStringLiteral("toggleFreehandMode(false);") << QStringLiteral("shiftKeyDown = false;");
    }
    return scripts;
}

} // namespace zunds
