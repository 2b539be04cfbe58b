#pragma once

#include "colours/palettefile.h"

#include <QList>
#include <QString>

namespace zunds {

// The colour lists the palettes panel offers on a system that has none of
// its own: the 216 web-safe colours and the 148 CSS named colours.
QList<ColourPalette> shippedColourLists();

// Writes each shipped list into `folder` (the support folder's "Colors") as
// "<name>.clr" when no file of that name is there; a list the user changed
// or added stays. Creates the folder. Answers the files written.
QStringList installShippedColourLists(const QString &folder);

} // namespace zunds
