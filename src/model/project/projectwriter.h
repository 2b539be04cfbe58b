#pragma once

#include "model/archive/archivevalue.h"
#include "model/migration/versioncheck.h"
#include "model/project/projectstate.h"
#include "model/project/storagehooks.h"
#include "model/text/canvasstate.h"
#include "model/text/scriptliteral.h"

#include <QByteArray>
#include <QString>

namespace zunds {

struct ProjectWriteOptions
{
    QString runningVersion = migration::programVersion();
    QString systemName = defaultSystemName(); // lastOSSave: "Linux" here, "MacOS" from a macOS build
    ProjectStorageHooks hooks = defaultStorageHooks();

    static QString defaultSystemName();
};

// The project dictionary of 105 keys, in writing order: the containers of
// `state` (with the writing defaults for string containers that hold
// nothing) and the ten canvas parts, tidied for storage. `state.projectID`
// is written as the project identifier.
archive::Value projectArchiveRoot(const ProjectState &state, const CanvasSaveParts &parts,
                                  const ProjectWriteOptions &options = {});

// The same, archived: the bytes of a project file.
QByteArray writeProjectArchive(const ProjectState &state, const CanvasSaveParts &parts,
                               const ProjectWriteOptions &options = {});

// The canvas parts a canvas would echo back for a loaded state: its stored
// markup read as the canvas reads it (script-literal escapes undone) and
// the CSS containers as they are. Tools and tests use it to save without a
// canvas.
CanvasSaveParts canvasPartsFromState(const ProjectState &state);

} // namespace zunds
