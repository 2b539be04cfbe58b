#pragma once

#include <QString>
#include <QTemporaryDir>

namespace zunds::test {

// Points HOME, the XDG folders and ZUNDS_SUPPORT_DIR at a fresh temporary
// folder for the life of the object, and writes the settings every test
// starts from (the bridge off, outside addresses on loopback).
class TestEnvironment
{
public:
    TestEnvironment();
    ~TestEnvironment();

    QString root() const { return m_dir.path(); }
    QString home() const;
    QString supportFolder() const;
    QString configFolder() const;
    // The INI file QSettings("pelmora", "Zunds") reads and writes.
    QString settingsFile() const;
    // Puts the settings back to the ones every test starts from: whatever a
    // test stored (window frames, sidebar widths, chosen options) is gone.
    void resetSettings() const;
    // Empties the support folder, as a process of its own finds it: what a
    // test installed there (icon sets, fonts, themes) is gone.
    void emptySupportFolder() const;

private:
    QTemporaryDir m_dir;
    QByteArray m_saved[7];
};

// Points every outside address the program reads from its settings (notice,
// update, component and store feeds, font services) at a closed local port in
// the INI file, so nothing a test starts reaches the network. Every test that
// starts the real program with settings of its own calls it.
void closeOutsideAddresses(const QString &settingsFile);

// A temporary folder for one test's files.
QString fixturePath(const QString &relative);

// Writes the bytes to a file, making its folders first; false when it failed.
bool writeTestFile(const QString &path, const QByteArray &bytes);

} // namespace zunds::test
