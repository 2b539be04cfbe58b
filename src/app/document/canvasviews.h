#pragma once

namespace zunds {

class APIWebViewPriming;
class CanvasFrames;
class CanvasMessageHandlers;
class CanvasViewModes;
class ZundsDocument;

// The canvas's views of the document: where the canvases sit and how far
// they are zoomed, the breakpoint, the page's requests to the user and the
// component API page's priming. Made once per document, at its set-up.
struct CanvasViews
{
    CanvasFrames *frames = nullptr;
    CanvasViewModes *modes = nullptr;
    CanvasMessageHandlers *handlers = nullptr;
    APIWebViewPriming *api = nullptr;
};

// Creates them (the first time) and registers their dispatcher operations.
void wireCanvasViews(ZundsDocument &document);
// The document's canvas views (made on first use).
CanvasViews &canvasViews(ZundsDocument &document);
// The global reset: breakpoint 1, no active swatch.
void resetCanvasViews(ZundsDocument &document);

} // namespace zunds
