#pragma once

#include <QString>
#include <QStringList>

namespace zunds {

// Files the user chose in the program as attachments (in a file panel, or
// dropped onto an attachment list). An attachment outside the project's
// places is published only when it is one of these: the list lives in the
// user's defaults, never in a project, so no project can name a file into it.
// Paths are kept canonical; the newest 2,000 are kept.
void rememberChosenAttachment(const QString &path);
QStringList chosenAttachmentFiles();

} // namespace zunds
