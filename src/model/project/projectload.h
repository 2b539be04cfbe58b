#pragma once

#include "model/migration/jsonproject.h"
#include "model/project/projectreader.h"

#include <optional>

namespace zunds {

// One project file read into a project state by whichever road its form
// takes: the keyed archive with its reading rules, or the older JSON form.
struct ProjectFileLoad
{
    ProjectFileForm form = ProjectFileForm::KeyedArchive;
    ProjectReadReport report;                         // keyed archives
    std::optional<migration::JsonProjectResult> json; // the older JSON form
};

// Reads `path` into `state` (starting from what `state` holds). Nothing,
// with `error` set, when the file cannot be read, does not decode, or holds
// the wrong kind of value under a known key: the caller opens nothing then.
std::optional<ProjectFileLoad> loadProjectFile(const QString &path, ProjectState &state,
                                               const ProjectReadOptions &options, QString *error);

// Starts reading and decoding the file at `path` on another core (what
// loadProjectFile does before it reads the file into a state), for the next
// loadProjectFile of that path to take instead of reading it then: a program
// that knows which file it will open starts this before it builds its
// window. The read is taken once, and only while the file is as it was read
// (same size and time of change); otherwise the file is read again.
void readProjectFileAhead(const QString &path);
// Lets go of what was read ahead of `path` and not taken: an open refused
// before it reads the file would otherwise keep the decoded project for the
// rest of the run.
void forgetProjectFileReadAhead(const QString &path);

} // namespace zunds
