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


// The classes #doc-root carries for the project's mobile auto-layout and the
// site's dark variant.
QStringList canvasModeScripts(bool mobAutoLayout, bool darkSiteMode);

} // namespace zunds
