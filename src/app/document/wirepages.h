#pragma once

namespace zunds {

class PageOperations;
class ZundsDocument;

// The document's page operations, made on first use: they work on the active
// project's containers, own the canvas messages "page" and "updatePageID"
// and the page-deletion question, and answer the page hooks of the other
// subsystems. The window adds what needs widgets to their host.
PageOperations &documentPageOperations(ZundsDocument &document);

// After the active project's home page was changed from outside the page
// navigator (the automation bridge): on the next turn the navigator's rows,
// the page selection menu and the editor page's file names follow it.
void followHomePageChange(ZundsDocument &document);

} // namespace zunds
