/*
 * Decides what opening a file of a given version involves, without showing or running anything
 * itself. decideVersion compares the file with the running program, and its result goes to
 * decideLoadOutcome together with the user's Bootstrap 3 answer, which settles whether loading
 * continues and which migrations follow. The comparisons use major numbers only, so a file from a
 * later minor release does not count as newer. The framework upgrade decision at the end stands
 * apart from that path.
 */
#include "model/migration/versioncheck.h"

namespace zunds::migration {

VersionParts parseVersion(const QString &version)
{
    VersionParts parts;
    const QStringList items = version.split(QLatin1Char('.'));
    // An index past the end yields an empty string, and toInt turns that into 0, so short versions
    // need no special case. "3.4" gives 3, 4, 0 with hasPatch false; "4.2b" gives minor 0 with
    // hasMinor true.
    parts.major = items.value(0).trimmed().toInt();
    parts.hasMinor = items.size() > 1;
    parts.hasPatch = items.size() > 2;
    parts.minor = items.value(1).trimmed().toInt();
    parts.patch = items.value(2).trimmed().toInt();
    return parts;
}

int majorVersion(const QString &version)
{
    return parseVersion(version).major;
}

QString programVersion()
{
#ifdef ZUNDS_VERSION
    // The macro must expand to a quoted string literal, since QStringLiteral does not accept a
    // bare token.
    return QStringLiteral(ZUNDS_VERSION);
#else
    return QStringLiteral("7.0.0");
#endif
}

QString backwardsCompatMessage(const QString &fileVersion, const QString &runningVersion)
{
    // Both texts go into one arg call, so a percent sequence inside the file version is not
    // mistaken for the second placeholder.
    return QStringLiteral(
               "Important! This file was last saved in Zunds version %1, if you make changes and save "
               "them in this version of Zunds, the file will no longer be backwards compatible with "
               "versions of Zunds below %2")
        .arg(fileVersion, runningVersion);
}

QString bootstrap3MigrationMessage()
{
    return QStringLiteral("This project was created with an older version of Zunds and is built using the "
                          "Bootstrap 3 framework. "
                          "In order to use this project in this version of Zunds you will first need to "
                          "migrate the project code "
                          "base to Bootstrap 4. Please be aware your site may display major visual "
                          "differences such as larger text "
                          "due to the core framework changes. It's recommended that you make backups of your "
                          "projects before you "
                          "migrate them.");
}

QString newerFileMessage()
{
    return QStringLiteral(
        "This project was created in a newer version of Zunds and can not be opened in this "
        "version of Zunds.");
}

QString newerFileSecondMessage()
{
    return QStringLiteral(
        "This project was saved in a newer version of Zunds which means some site features may "
        "be unavailable.");
}

QString newerFileLogLine()
{
    return QStringLiteral("Project was created in a newer version of Zunds, can't open file.");
}

VersionDecision decideVersion(const std::optional<QString> &fileVersion, const QString &lastOSSave,
                              const std::optional<QString> &frameworkVersion, const QString &runningVersion)
{
    VersionDecision d;
    d.savedOnTablet = lastOSSave == QLatin1String("iPadOS");
    d.programMajor = majorVersion(runningVersion);
    d.hasFileVersion = fileVersion.has_value();
    if (fileVersion) {
        d.fileMajor = majorVersion(*fileVersion);
        d.fileIsNewer = d.fileMajor > d.programMajor;
        // A tablet save counts as structurally current whatever its major, but it can still be
        // newer than the program. A desktop file of major 2 opened in 7.0.0 gets both the
        // structure migration and the warning below.
        d.structureCurrent = d.savedOnTablet || d.fileMajor >= d.programMajor;
        d.versionUsed = *fileVersion;
        if (!d.savedOnTablet && d.fileMajor < 3)
            d.backwardsCompatAlert = backwardsCompatMessage(*fileVersion, runningVersion);
    } else {
        // Without a file version the program's own major stands in, so the file is neither newer
        // nor in need of a structure migration.
        d.fileMajor = d.programMajor;
        d.versionUsed = runningVersion;
    }
    // No framework value means no migration, but a value that is present and unrecognised, even an
    // empty one, counts as Bootstrap 3.
    d.bootstrap3 = frameworkVersion && *frameworkVersion != QLatin1String("bootstrap4") &&
                   *frameworkVersion != QLatin1String("bootstrap5");
    return d;
}

LoadOutcome decideLoadOutcome(const VersionDecision &decision, Bootstrap3Answer answer)
{
    LoadOutcome out;
    out.askBootstrap3 = decision.bootstrap3;
    // This test comes before the answer is looked at, so agreeing to migrate cannot let a newer
    // file through. The confirmation flag is already set and survives this return.
    if (decision.fileIsNewer) {
        out.errorAlerts = {newerFileMessage(), newerFileSecondMessage()};
        out.logLine = newerFileLogLine();
        out.abandon = true;
        return out;
    }
    // NotAsked is treated like Cancel: a Bootstrap 3 project goes on only with an explicit
    // Migrate.
    if (decision.bootstrap3 && answer != Bootstrap3Answer::Migrate) {
        out.abandon = true;
        return out;
    }
    out.migrateBootstrap4 = decision.bootstrap3;
    out.migrateFileStructure = !decision.structureCurrent;
    return out;
}

FrameworkMigration decideFrameworkMigration(const QString &currentFramework, const QString &targetFramework)
{
    FrameworkMigration m;
    // Only the target is checked against a fixed name; any differing current framework passes and
    // is quoted in the message.
    if (targetFramework == currentFramework || targetFramework != QLatin1String("bootstrap5"))
        return m;
    m.nothing = false;
    m.confirmationMessage =
        QStringLiteral("You are about to upgrade the framework of this project from %1 to %2. "
                       "Please note, this cannot be undone. Are you sure you would like to "
                       "continue?")
            .arg(currentFramework, targetFramework);
    return m;
}

} // namespace zunds::migration
