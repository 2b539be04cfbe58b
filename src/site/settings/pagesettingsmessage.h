#pragma once

#include "ai/bridge/bridgedocumenthost.h"

#include <QStringList>

namespace zunds {

// The project settings a page may set through its "projectSettings"
// message: the keys the automation bridge may write, each with a text
// value. Anything else (the output, the export folder, numbers, objects) is
// left out and named in `refused`.
BridgeSettingValues projectSettingsFromPage(const QString &jsonText, QStringList *refused = nullptr);

} // namespace zunds
