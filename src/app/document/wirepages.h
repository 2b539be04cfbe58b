#pragma once

namespace zunds {

class PageOperations;
class ZundsDocument;

// The document's page operations, made on first use: they work on the active
// project's containers, own the canvas messages "page" and "updatePageID"
// and the page-deletion question, and answer the page hooks of the other
// subsystems. The window adds what needs widgets to their host.
PageOperations &documentPageOperations(ZundsDocument &document);

} // namespace zunds
