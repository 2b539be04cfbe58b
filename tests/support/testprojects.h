#pragma once

#include "model/project/projectload.h"
#include "model/project/projectwriter.h"

#include <QFile>
#include <QString>

namespace zunds::test {

// Writes `state` as a project file at `path`, its canvas parts taken from
// the state; the path, or an empty text when the file could not be written.
inline QString writeTestProject(const QString &path, const ProjectState &state)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(writeProjectArchive(state, canvasPartsFromState(state)));
    return path;
}

// Reads a saved project file back into `state` as the next start would;
// whether it read.
inline bool readTestProject(const QString &path, ProjectState &state)
{
    ProjectReadOptions options;
    options.freshProjectID = QStringLiteral("READBACK");
    return loadProjectFile(path, state, options, nullptr).has_value();
}

} // namespace zunds::test
