#pragma once

#include <QString>
#include <QUrl>

namespace zunds {

// The rule file that tells an AI coding application about the program's
// current-selection file: 43 lines.
const QString &zundsAIRuleText();

// Where an application's rule file goes inside a folder ("" for an
// application the program has no rule file for).
QString aiRuleFilePath(const QString &folder, const QString &appId);

// Writes the rule file for the application into the folder, creating its
// folders; an existing file is left as it is. True when the file exists
// afterwards.
bool createZundsAIBridgeSetup(const QString &folder, const QString &appId);

// The deep link that opens the application on a folder (a file's own
// folder) with a prompt; empty for an application without one, or with
// neither a path nor a prompt.
QUrl aiAppDeepLink(const QString &appId, const QString &path, const QString &prompt);

} // namespace zunds
