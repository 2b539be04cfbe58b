#pragma once

#include "model/archive/archivevalue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class QMimeData;

namespace zunds {

// Interactions travel as exchange files (".zundsinteraction": a keyed
// archive of one interaction record) and on the pasteboard (our private
// type: a binary property list {project_ID, paste_interaction: 1, items}).
// Whatever comes in is read within bounds and checked whole
// (checkedOutsideInteraction): a record that fails is refused with a message.

inline constexpr char kInteractionFileSuffix[] = "zundsinteraction";
inline constexpr char kInteractionPasteboardType[] = "com.pelmora.zunds.pasteboard.interaction";
// The text an interaction row is dragged as.
QString interactionDragText(const QString &interactionID);
// The identifier of a drag text, or "" when the text is not one or names no
// valid identifier.
QString interactionIDFromDragText(const QString &text);

// The file's bytes: the record with the catalogue's rule code.
QByteArray interactionFileData(const archive::Value &record);
// Reads an exchange file; nothing and a message for the user when it cannot
// be read or holds no sound interaction.
std::optional<archive::Value> readInteractionFile(const QString &path, QString *error);
std::optional<archive::Value> readInteractionFileData(const QByteArray &bytes, QString *error);

// The interaction at `row` first, then each interaction it calls directly
// (by name), once each.
QList<archive::Value> interactionsToCopy(const archive::Value &interactions, int row);
// The pasteboard payload of copied interactions.
QByteArray interactionPasteboardData(const QString &projectID, const QList<archive::Value> &items);
// The records of a payload, each checked; `refused` gets one message per
// refused record. Nothing when the bytes are no payload.
std::optional<QList<archive::Value>> readInteractionPasteboardData(const QByteArray &bytes, QStringList *refused);
// Fills mime data with a payload (our private type only).
void writeInteractionMimeData(QMimeData &mime, const QByteArray &payload);

} // namespace zunds
