#pragma once

namespace zunds {

class ZundsDocument;

// The document's side of the inspector: the observers that turn the
// sidebar's notifications into editor calls and class operations
// ("sidebarFieldDataChange", "removeClassViaTokenField",
// "pastedIntoClassField"), each marking the project changed.
void wireInspectorDocument(ZundsDocument &document);

} // namespace zunds
