#pragma once

#include "model/archive/archivevalue.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace zunds {

struct ProjectState;

// What a status report describes: the running program and the open project as
// the document holds it. Nothing here is read from disk.
struct StatusReportFacts
{
    QDateTime now;
    // The system's name as the report shows it before "Version".
    QString osName;
    QString osMajorVersion, osMinorVersion, osPatchVersion;
    QString appVersion;
    QString projectPath;                   // empty: no project path
    QString savePath;                      // empty: the project has no file yet
    const ProjectState *project = nullptr; // null: no project open
    int pageCount = 0;
    // Assets read from temporary copies while the project is open, the
    // external-drive originals, and their escaped stored paths.
    QStringList tempAssets;
    QStringList externalDriveAssets;
    QStringList externalDriveAssetsEscaped;
};

// The name the report gives this system ("Mac OS" on macOS, "OS" elsewhere).
QString statusReportOSName();

// The report text: its entries joined with line feeds.
QString appStatusReportText(const StatusReportFacts &facts);

// ", i" for every index i at which both lists have an entry whose last path
// components differ ("" when none do).
QString mismatchedTempAssetPaths(const QStringList &tempAssets, const QStringList &escapedAssets);

// A copy of `value` in which every dictionary entry (and object field) whose
// key names a secret (password, secret, token, API key, private key) holds
// "<redacted>" instead.
archive::Value redactedForReport(const archive::Value &value);
// `text` with every occurrence of each secret, and every Bearer credential,
// replaced by "<redacted>".
QString redactSecretsInText(const QString &text, const QStringList &secrets);
// The automation bridge's current token from AI/connection.json in the
// support folder; empty when there is none.
QString bridgeTokenInSupportFolder(const QString &supportFolder);

// The folder a report chosen at `chosenPath` goes into: the path without its
// extension, or, when a file or folder already exists there, the first free
// "-N" variant (nothing that exists is ever replaced). Empty when no free name
// is left.
QString statusReportFolderFor(const QString &chosenPath);

// Copies logs/runtime.log of the support folder to "Zunds Runtime.log" in
// `folder`, with the bridge token and credentials blanked out.
bool copyRunTimeLogToLocation(const QString &folder, const QString &supportFolder, QString *error);
// Writes `text` as "App Status Report.txt" in `folder` (UTF-8).
bool writeAppStatusDataToFile(const QString &folder, const QString &text, QString *error);

// How writing a report went; `alerts` are the messages the user is shown, in order.
struct StatusReportOutcome
{
    QString folder; // the created folder; empty when none could be made
    bool logCopied = false;
    bool reportWritten = false;
    QStringList alerts;
};

// Notes in the runtime log that a report is being made (before its panel).
void logStatusReportStart();

// The whole write: makes the report folder for `chosenPath` (never replacing
// anything), copies the runtime log and writes the report text into it.
StatusReportOutcome writeStatusReport(const QString &chosenPath, const QString &supportFolder,
                                      const QString &reportText);

} // namespace zunds
