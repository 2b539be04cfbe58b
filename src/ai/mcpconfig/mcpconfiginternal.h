#pragma once

#include <QString>

#include <optional>

// Messages the check and the update share.
namespace zunds::mcpconfig {

QString programMissingMessage();
QString unsupportedAppMessage();
// Why the program found at the start can no longer be written into a
// configuration (gone, not runnable, or a path a file cannot carry); nothing
// when it can.
std::optional<QString> programVanished(const QString &program, bool forUpdate);
QString unreadableMessage(const QString &what, const QString &reason);

} // namespace zunds::mcpconfig
