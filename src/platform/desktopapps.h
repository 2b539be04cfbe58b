#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace zunds {

// The desktop entry id set as the default application for a MIME type in the
// mimeapps.list files ("" when none is set).
QString defaultApplicationForMimeType(const QString &mimeType);

// The program and arguments that open `filePath` with a desktop entry: its
// Exec line split into words (quotes respected), the file in place of the
// first %f, %F, %u or %U field code and the other field codes dropped. An
// address (http:, file:) instead of a path goes to %u/%U as it is, and a
// file: address to %f/%F as its path.
// Nothing when no entry has that id or it has no Exec line.
std::optional<QStringList> desktopEntryCommand(const QString &entryId, const QString &filePath,
                                               const QStringList &applicationDirs);

// Opens a file in the user's text editor (the default application for plain
// text, else a common editor), as a program with an argument list. False
// when no editor could be started.
bool openInTextEditor(const QString &filePath);

} // namespace zunds
