#pragma once

#include <QString>

namespace zunds {

struct ProjectState;

// The project's notes as plain text: the text of `noteDataNew` (an attributed
// string), else the older plain `noteData`.
QString projectNoteText(const ProjectState &state);
// An edit of the notes writes both keys, so older readers see it too.
void setProjectNoteText(ProjectState &state, const QString &text);

} // namespace zunds
