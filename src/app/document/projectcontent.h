#pragma once

#include "app/document/zundsdocument.h"

#include <optional>

namespace zunds {

// Reads what a canvas shows of a project file: a ".zund" project through the
// project reader, or a plain ".html" file of section markup (sample content
// and tests). Nothing, with `error` set, when the file cannot be read.
std::optional<ProjectStartContent> readProjectStartContent(const QString &path, const QString &projectID,
                                                           QString *error = nullptr);

} // namespace zunds
