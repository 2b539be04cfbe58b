#pragma once

namespace zunds {

class DocumentFonts;
class ZundsDocument;

// The document's font state: makes its DocumentFonts (operations registered
// on the dispatcher, FontHooks installed), loads the font lists and follows
// the active project's Typekit kit. Owned by the document.
DocumentFonts *wireDocumentFonts(ZundsDocument &document);

} // namespace zunds
