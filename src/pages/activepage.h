#pragma once

#include "model/project/projectstate.h"

#include <QString>

namespace zunds {

// The page to show for a stored or reported page id: the id itself when a
// page of the project has it, else the project's home page (a page deleted
// since the id was stored must not leave the canvas showing nothing).
QString checkActivePageExists(const QString &pageID, const ProjectState &state);

} // namespace zunds
