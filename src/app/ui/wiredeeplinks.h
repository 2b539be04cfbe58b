#pragma once

namespace zunds {

class AppDelegate;
class mainAppWindow;

// Gives the link router the document window's answers: whether a project is
// open, bringing the window forward, the animation tool's preview address.
void wireDeepLinks(AppDelegate &delegate);

// A new document window: magic links its canvases post run as the
// delegate's link actions, and it takes over the last live-preview address.
void wireDeepLinksIntoDocumentWindow(mainAppWindow &window);

} // namespace zunds
