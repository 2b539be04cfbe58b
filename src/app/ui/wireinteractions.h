#pragma once

namespace zunds {

class mainAppWindow;
class InteractionBuilderModel;
class InteractionDocument;
class interactionBuilder;

// Gives the document window its interactions: Window ▸ Interaction Manager,
// the interaction hooks, the inspector panels' services and exchange files
// opened with the program.
void wireInteractions(mainAppWindow &window);
// The builder's model and document (made with the window), and its window's
// content (null before the first open).
InteractionBuilderModel *interactionBuilderModel(mainAppWindow &window);
InteractionDocument *interactionDocument(mainAppWindow &window);
interactionBuilder *interactionBuilderWindow(mainAppWindow &window);

} // namespace zunds
