#pragma once

#include <QByteArray>
#include <QString>

namespace zunds {

// A fresh secret for one start of the bridge: 256 random bits from the
// system's generator, as 64 hexadecimal characters.
QByteArray makeBridgeToken();

// Writes {"host": "127.0.0.1", "port": port, "token": token} to
// connection.json in the AI folder (folder 0700, file 0600, replaced
// atomically). False with the reason in `error` when it cannot.
bool writeServerConfigFile(quint16 port, const QByteArray &token, QString *error = nullptr);

// Removes connection.json when it still holds `token`, so a file written by a
// later start (or another instance) is left alone.
bool removeServerConfigFile(const QByteArray &token);

} // namespace zunds
