/*
 * Reads and writes the project's notes, which are kept both as plain text and as an attributed
 * string.
 */
#include "site/settings/projectnotes.h"

#include "model/archive/keyedarchive.h"
#include "model/project/projectstate.h"

namespace zunds {

QString projectNoteText(const ProjectState &state)
{
    // An empty attributed text also falls back to the plain note.
    const QString text = archive::attributedStringText(state.noteDataNew);
    return text.isEmpty() ? state.noteData : text;
}

void setProjectNoteText(ProjectState &state, const QString &text)
{
    state.noteData = text;
    state.noteDataNew = archive::makeAttributedString(text);
}

} // namespace zunds
