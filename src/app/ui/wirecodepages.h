#pragma once

namespace zunds {

class mainAppWindow;
class codePageWKWebView;
class codePageStartOverlay;

// Code pages in the document window: each canvas's code-page view (made
// through the code-page view hooks), the code-page hooks the other
// subsystems call, the layer tree and the start overlay of code pages, and
// what the views ask of the window (pastes, assets, the context menu).
void wireCodePages(mainAppWindow &window);

// The active project's code-page view (none without one).
codePageWKWebView *activeCodePageView(mainAppWindow &window);
codePageStartOverlay *codePageStartOverlayOf(mainAppWindow &window);

} // namespace zunds
