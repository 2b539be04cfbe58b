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

// The class CSS of the four breakpoints and the swatch CSS, as stored. Until
// the class system makes its CSS from its class records and the colour
// system its swatch CSS from the swatches, this keeps the stored texts in the
// zones the save reads them back from, so an open and save returns them
// unchanged. Those systems replace it with their own load steps.
QStringList interimClassAndSwatchZoneScripts(const ProjectState &state);

// The classes #doc-root carries for the project's mobile auto-layout and the
// site's dark variant.
QStringList canvasModeScripts(bool mobAutoLayout, bool darkSiteMode);

} // namespace zunds
