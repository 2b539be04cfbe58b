#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace zunds::migration {

// A version text split on "." into numbers; a missing or non-numeric
// component reads as 0, and `hasMinor` / `hasPatch` tell whether it was there.
struct VersionParts
{
    int major = 0;
    int minor = 0;
    int patch = 0;
    bool hasMinor = false;
    bool hasPatch = false;
};
VersionParts parseVersion(const QString &version);

// The major number used by the newer-file test: the numeric first component.
int majorVersion(const QString &version);

// The running program's version ("7.0.0").
QString programVersion();

// What to do about a keyed project file's version, decided before and after
// its keys are applied. Pure: the opening road shows the alerts and runs the
// canvas calls.
struct VersionDecision
{
    bool hasFileVersion = false;
    bool savedOnTablet = false; // lastOSSave "iPadOS": no checks, no old-file fixes
    int fileMajor = 0;
    int programMajor = 0;
    bool fileIsNewer = false;     // refuse: two alerts, load abandoned
    bool structureCurrent = true; // false: the canvas migrates the file structure
    QString versionUsed;          // the file's version, or the program's without one
    // Before the keys are applied: the backwards-compatibility warning
    // (major below 3), empty when none.
    QString backwardsCompatAlert;
    bool bootstrap3 = false; // the framework value asks for the Bootstrap 4 migration
};

VersionDecision decideVersion(const std::optional<QString> &fileVersion, const QString &lastOSSave,
                              const std::optional<QString> &frameworkVersion,
                              const QString &runningVersion = programVersion());

// Texts of the version alerts.
QString backwardsCompatMessage(const QString &fileVersion, const QString &runningVersion);
QString bootstrap3MigrationMessage();
QString newerFileMessage();
QString newerFileSecondMessage();
QString newerFileLogLine();

enum class Bootstrap3Answer
{
    NotAsked,
    Migrate, // "Yes, migrate project"
    Cancel,
};

// After the keys are applied: which alerts show, in order, and whether the
// load goes on.
struct LoadOutcome
{
    bool askBootstrap3 = false;        // the "Migrate" confirmation first (newer files too)
    QStringList errorAlerts;           // then these error alerts, in order
    QString logLine;                   // logged with the alerts (a refused newer file)
    bool abandon = false;              // refreshAPP, resetGlobals, end steps
    bool migrateBootstrap4 = false;    // canvas "migrateProjectBS4();"
    bool migrateFileStructure = false; // canvas "migrateFileStructure('<major>');"
};
LoadOutcome decideLoadOutcome(const VersionDecision &decision, Bootstrap3Answer answer);

// The Bootstrap 4 to 5 upgrade the site options ask for.
struct FrameworkMigration
{
    bool nothing = true;         // same framework, or a target other than bootstrap5
    QString confirmationMessage; // shown with title "Migrate" and "Yes, migrate project" / "Cancel"
};
FrameworkMigration decideFrameworkMigration(const QString &currentFramework, const QString &targetFramework);

} // namespace zunds::migration
