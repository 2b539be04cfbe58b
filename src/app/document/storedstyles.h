#pragma once

#include "model/project/projectstate.h"

#include <QStringList>

namespace zunds {

// Scripts that bring a loaded project's stored styles and canvas flags into
// its canvas before its markup goes in. CSS goes into its style zone as text
// (setStyleZoneText), never as markup. None of them marks the project edited.

// The background styles of the canvas and the live site, and the global
// button style.
QStringList storedStyleZoneScripts(const ProjectState &state);

// The swatch CSS as stored. Until the colour system makes its CSS from the
// swatches, this keeps the stored text in the zone the save reads it back
// from, so an open and save returns it unchanged. (The class zones are filled
// by the class system's load step.)
QStringList interimSwatchZoneScripts(const ProjectState &state);

// The classes #doc-root carries for the project's mobile auto-layout and the
// site's dark variant.
QStringList canvasModeScripts(bool mobAutoLayout, bool darkSiteMode);

} // namespace zunds
