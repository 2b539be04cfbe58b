#pragma once

namespace zunds {

class mainAppWindow;

// Gives the document window its class system: the class store on the tabs'
// containers, its canvas operations and hooks, and the class editor in the
// right sidebar's class editor pane, following the canvas selection.
void installClassSystem(mainAppWindow &window);

} // namespace zunds
