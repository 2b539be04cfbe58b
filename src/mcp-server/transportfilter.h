#pragma once

#include <QByteArray>

namespace zunds::mcp {

// Incoming-message filter of the stdio transport: an initialize request whose
// client capabilities carry an "experimental" object with any non-string
// member value loses that "experimental" member. Everything else, and
// anything it cannot judge, passes through byte for byte. Messages without
// the quoted word "experimental" are not parsed at all.
QByteArray stripExperimentalCapabilities(const QByteArray &message);

} // namespace zunds::mcp
