#pragma once

#include "export/exportsnapshot.h"

#include <QStringList>

namespace zunds {

// The site themes of an export, a step of its own:

// Once the canvas has named the themes its pages use (main thread): the
// ids the site writes, the project's theme first, and the fonts of their
// font-family rules joined to the site's fonts.
void addUsedThemesToSnapshot(ExportSnapshot &snapshot, const QStringList &usedThemeIDs);

// The style sheet's theme step (any thread): the site CSS with the CSS of the
// used themes in place of its marker, or after it; no marker is left. The
// ids of used themes that are not installed are named in `missing`.
QString applySiteThemesToCSS(const QString &siteCSS, const ExportSnapshot &snapshot, QStringList *missing);

} // namespace zunds
