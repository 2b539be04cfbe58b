#pragma once

#include "ai/bridge/bridgedocumenthost.h"

namespace zunds {

// The bridge host the application hands to the bridge server for the whole
// run: it answers for the document window of the moment (the window's own
// DocumentBridgeHost) and, while no window is open, reports no open projects.
BridgeDocumentHost &documentWindowBridgeHost();

} // namespace zunds
