/*
 * Redirects the process environment into a temporary folder, fills in starting settings and puts
 * the old environment back at the end. The constructor saves the old values first, then makes the
 * folders and sets the variables, and writes the settings file last. The variables belong to the
 * whole process, so when two of these objects overlap, the newer one must be destroyed first, or
 * stale paths are left behind.
 */
#include "support/testenvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace zunds::test {

namespace {
// The order is shared by index with m_saved and with the folders list in the constructor, so a new
// entry has to go into all three and raise each 7.
const char *const kVariables[7] = {"HOME",          "XDG_DATA_HOME",   "XDG_CONFIG_HOME",
                                   "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "ZUNDS_SUPPORT_DIR",
                                   "TMPDIR"};
}

TestEnvironment::TestEnvironment()
{
    for (int i = 0; i < 7; ++i)
        m_saved[i] = qgetenv(kVariables[i]);
    const QString base = m_dir.path();
    const QString folders[7] = {base + "/home",      base + "/home/.local/share", base + "/home/.config",
                                base + "/home/.cache", base + "/runtime",         base + "/support",
                                base + "/tmp"};
    for (int i = 0; i < 7; ++i) {
        QDir().mkpath(folders[i]);
        qputenv(kVariables[i], folders[i].toUtf8());
    }
    // Index 4 is XDG_RUNTIME_DIR, which the XDG rules require to be open to its owner alone (mode
    // 0700).
    QFile::setPermissions(folders[4], QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    resetSettings();
}

TestEnvironment::~TestEnvironment()
{
    for (int i = 0; i < 7; ++i) {
        // Null means the variable was not set before, so it is removed again; one that was set but
        // empty is restored as empty.
        if (m_saved[i].isNull())
            qunsetenv(kVariables[i]);
        else
            qputenv(kVariables[i], m_saved[i]);
    }
}

QString TestEnvironment::home() const { return m_dir.path() + "/home"; }
QString TestEnvironment::supportFolder() const { return m_dir.path() + "/support"; }
QString TestEnvironment::configFolder() const { return m_dir.path() + "/home/.config"; }
QString TestEnvironment::settingsFile() const { return configFolder() + "/pelmora/Zunds.conf"; }

void TestEnvironment::resetSettings() const
{
    {
        // The inner scope destroys this QSettings before closeOutsideAddresses opens the same
        // file.
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.clear();
        settings.setValue(QStringLiteral("useMCPServer"), false);
        settings.sync();
    }
    // clear() dropped the address keys too, so they are written again here.
    closeOutsideAddresses(settingsFile());
}

// Sets only its own keys and keeps the others, so it can follow a test's own settings.
void closeOutsideAddresses(const QString &settingsFile)
{
    QSettings settings(settingsFile, QSettings::IniFormat);
    settings.setValue(QStringLiteral("pushNotificationHost"), QStringLiteral("https://127.0.0.1:9"));
    settings.setValue(QStringLiteral("softwareUpdateFeedURL"),
                      QStringLiteral("https://127.0.0.1:9/update.json"));
    settings.setValue(QStringLiteral("componentUpdateFeedURL"), QStringLiteral("http://127.0.0.1:9/updates"));
    settings.setValue(QStringLiteral("storeSearchHost"), QStringLiteral("https://127.0.0.1:9"));
    for (const char *fontService : {"googleFontsCSSService", "googleFontsFileHosts", "typekitKitService",
                                    "googleFontsDeveloperAPI"})
        settings.setValue(QLatin1String(fontService), QStringLiteral("https://127.0.0.1:9"));
    settings.sync();
}

void TestEnvironment::emptySupportFolder() const
{
    QDir folder(supportFolder());
    for (const QFileInfo &entry :
         folder.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)) {
        // isDir() follows links, so a link to a folder is removed as a file; recursing through it
        // would delete the contents of its target.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.filePath()).removeRecursively();
        else
            QFile::remove(entry.filePath());
    }
}

QString fixturePath(const QString &relative)
{
    return QStringLiteral(ZUNDS_TEST_FIXTURES) + QLatin1Char('/') + relative;
}

bool writeTestFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

} // namespace zunds::test
