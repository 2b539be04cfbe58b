#pragma once

#include <QString>
#include <QStringList>

namespace zunds {

// What a mouse-down in the document window does before it is delivered. The
// click is delivered once, after these actions.
struct MouseDownFacts
{
    bool leftButton = false;
    bool rightButton = false;
    bool windowIsKey = false;
    bool hitIsWebView = false;  // any web view (canvas, code page, other)
    bool multiViewMode = false; // several projects side by side
    bool hitIsCanvas = false;   // a project canvas
    bool hitIsActiveCanvas = false;
    bool hitIsCodePage = false; // a code-page web view
    QString hitProjectID;       // of the canvas or code page hit
    QString activeProjectID;
    bool duplicateWindowOpen = false;
    bool classAutoCompleteVisible = false;
    bool hitInClassAutoComplete = false; // its table or the table's scroller
    bool breakpointOptionsVisible = false;
    bool hitInBreakpointOptions = false; // its table, a row, or "empty-area"
    bool findMatchesShown = false;
    bool dictationActive = false;
};

struct MouseDownActions
{
    bool makeMainWindowProjectActive = false;
    bool makeDocumentWindowKey = false;
    QString selectProjectID; // switch to this project first (multi-view)
    bool playRefusalSound = false;
    bool hideClassAutoComplete = false;
    bool hideBreakpointOptions = false;
    bool resetFindMatches = false; // "resetMatches();" to the canvas
    bool endDictation = false;

    bool operator==(const MouseDownActions &) const = default;
};

MouseDownActions routeMouseDown(const MouseDownFacts &facts);

// The scripts that tell the canvas which modifier keys are down, sent on
// every modifier change (all three rows, whichever key changed). Shift also
// toggles freehand mode, switched on only while the canvas (or nothing) has
// the keyboard focus. Command is the Control key on Linux.
QStringList modifierKeyScripts(bool command, bool option, bool shift, bool focusElsewhere);

} // namespace zunds
