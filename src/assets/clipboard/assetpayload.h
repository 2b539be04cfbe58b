#pragma once

#include "model/archive/archivevalue.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace zunds {

// The asset pasteboard payload: a binary property list
// {project_ID, paste_assets 1, items [{path, embed?}]} under the type below.
// What arrives on the clipboard is outside input: decoding checks every
// field and refuses the whole payload when anything is off.

inline const QString kAssetPasteboardType = QStringLiteral("com.pelmora.zunds.pasteboard.assets");

struct AssetPayloadItem
{
    QString path;                        // a file path or a web address
    std::optional<archive::Value> embed; // the embedded-asset record {data, name, path, modDate}
};

struct AssetPayload
{
    QString projectID;
    QList<AssetPayloadItem> items;
};

// The most bytes one embedded asset may carry, and the most items.
inline constexpr qint64 kMaxPastedAssetBytes = 200ll * 1024 * 1024;
inline constexpr int kMaxPastedAssetItems = 10000;

// Whether a project identifier is one this program makes: eight ASCII
// letters or digits (it names a folder).
bool isProjectIdentifier(const QString &text);

QByteArray encodeAssetPayload(const AssetPayload &payload);
// Nothing, with `error` set, for data that is not a well-formed payload.
std::optional<AssetPayload> decodeAssetPayload(const QByteArray &bytes, QString *error = nullptr);

// One clean file name from a name or path of outside input: its last
// component without control characters or leading dots, at most 120
// characters; empty when nothing is left.
QString cleanPastedFileName(const QString &name);

} // namespace zunds
