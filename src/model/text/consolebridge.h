#pragma once

#include <QString>

namespace zunds {

// The script every canvas web view runs at the start of each document, in every
// frame: it forwards console calls, exceptions thrown by callbacks, global
// errors and unhandled promise rejections to the "jsConsole" message handler,
// dropping repeats.
QString jsConsoleBridgeScript();

} // namespace zunds
