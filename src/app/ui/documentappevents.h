#pragma once

namespace zunds {

class mainAppWindow;

// The document window's answers to application events: the interface theme
// on every canvas, the online state, activation (editing-session pauses and
// the canvas's focus), sounds and haptic feedback the canvas asks for.
void connectDocumentAppEvents(mainAppWindow &window);

} // namespace zunds
