#pragma once

#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace zunds {

// A file attached to a page: {Name, Path}, and with embedding also the file's
// bytes (Data) and its modification date (modDate: {NSFileModificationDate}).
// Attaching never copies the file.
QVariantMap pageAttachmentRecord(const QString &path, bool embed);
// Whether a record with that Path is in the list.
bool hasAttachmentWithPath(const QVariantList &attachments, const QString &path);
// Whether the file may be attached in the settings sheet: css, js or json.
bool isAttachableResource(const QString &path);
// Whether "Edit File" may open it in a text editor: css, js or json files only.
bool isEditableAttachment(const QString &path);
// Moves the record at `from` to the drop row `row`: the target index is one
// less when the dragged row lies before the drop row. Returns the target.
int moveAttachment(QVariantList &attachments, int from, int row);

} // namespace zunds
