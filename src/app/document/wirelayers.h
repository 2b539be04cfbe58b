#pragma once

namespace zunds {

class FindAndReplace;
class LayerTreeController;
class ZundsDocument;

// The document's layer tree, made on first use: it owns the canvas's layer
// messages, follows the active project and page, and is the one the
// window's Layer Tree pane shows.
LayerTreeController &documentLayerTree(ZundsDocument &document);
// The document's find and replace, made on first use with the page's
// "matchCount" and "setFindText" answers.
FindAndReplace &documentFindAndReplace(ZundsDocument &document);

} // namespace zunds
