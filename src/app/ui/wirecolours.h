#pragma once

#include "app/tabs/purge.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace zunds {

class ColourDocument;
class mainAppWindow;
struct MainMenuHandlers;

// Choosers the colour menu items ask; tests replace them.
struct ColourFileChoosers
{
    std::function<QStringList()> chooseColourPalettes;
    // Pictures whose main colours become colour sets.
    std::function<QStringList()> chooseImagesForPalette;
    std::function<std::optional<QString>(const QString &suggestedName)> chooseExportLocation;
};

// Connects the colour system to the document window: the document's colours
// (made once, a child of the document), the colour hooks, the canvas
// operations, the load and tab-switch regenerations, the Purge hook and the
// File > Colours items.
void wireColours(mainAppWindow &window, MainMenuHandlers &handlers, ProjectPurge::Host &purgeHost);

// The document window's colours (null before the window wired them).
ColourDocument *documentColours(mainAppWindow &window);
ColourFileChoosers &colourFileChoosers(mainAppWindow &window);

} // namespace zunds
