#pragma once

#include <QString>
#include <QVariantList>

namespace zunds {

// The code folder's .zunds/current-selection.json, which tells AI coding
// tools working on the folder what the user selected on a code page. It is
// advisory: failures are logged and otherwise ignored.

// The file's path in a code folder.
QString currentSelectionFilePath(const QString &codeFolder);

// Creates the file (version 1, nothing selected) when it does not exist;
// true when it exists afterwards. Called on every load of a code page.
bool ensureCurrentSelectionFile(const QString &codeFolder, const QString &frameworkKey);

// Writes the selection (version 7): one entry per record with a node id,
// its code range from `ranges` ({zundID or zundsId, start, end}) or -1.
void writeCurrentSelectionFile(const QString &codeFolder, const QVariantList &records, const QVariantList &ranges,
                               const QString &frameworkKey);

} // namespace zunds
