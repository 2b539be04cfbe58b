#pragma once

#include "canvas/clipboard/objectclipboard.h"
#include "canvas/clipboard/objectpastemerge.h"

#include <optional>

namespace zunds {

class mainAppWindow;
struct MainMenuHandlers;

// Copy, paste and drops on the canvases of the document window: the
// canvases' clipboard delegate, the dispatcher's clipboard operations and
// the element drag between canvases.
void wireCanvasClipboard(mainAppWindow &window);
// Paste and Replace Content, Copy Classes and Paste Classes of the Edit menu.
void addCanvasClipboardMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers);

// What a copy takes from the active project and where a paste from
// another project merges, shared by the canvas and the pages clipboard.
std::optional<ObjectClipboardSource> activeClipboardSource(mainAppWindow &window);
ObjectPasteMergeHost objectPasteMergeHost(mainAppWindow &window);

} // namespace zunds
