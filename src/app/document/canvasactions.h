#pragma once

namespace zunds {

class CanvasUndo;
class ContextMenuActions;
class ZundsDocument;

// The document's canvas actions: the undo history of every page and the
// owners of the context menu's actions. Made once per document, at its set-up.
struct CanvasActions
{
    CanvasUndo *undo = nullptr;
    ContextMenuActions *menuActions = nullptr;
};

// Creates them (the first time) and registers the undo operations with the
// dispatcher.
void wireCanvasActions(ZundsDocument &document);
// The document's canvas actions (made on first use).
CanvasActions &canvasActions(ZundsDocument &document);

} // namespace zunds
