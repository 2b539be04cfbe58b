#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <gtest/gtest.h>

namespace zunds::test {

// Takes back what a test adds to library folders of the program's support
// folder (templates, site templates, components...) whichever way the test
// ends: the tests of one program share that folder, so an install must not
// reach the next test. Entries that were not there go; the files that were
// there directly in a folder get their bytes back. An empty folder name is
// refused: QDir would take it for the working directory, and the guard would
// rewrite every file there (the test programs themselves, in a ctest run).
class LibraryGuard
{
public:
    explicit LibraryGuard(const QStringList &folders)
    {
        for (const QString &folder : folders) {
            if (folder.isEmpty()) {
                ADD_FAILURE() << "a library guard was given no folder";
                continue;
            }
            const QDir dir(folder);
            m_entries.insert(folder, dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden));
            for (const QFileInfo &file : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
                QFile f(file.absoluteFilePath());
                if (f.open(QIODevice::ReadOnly))
                    m_files.insert(file.absoluteFilePath(), f.readAll());
            }
        }
    }
    ~LibraryGuard()
    {
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
            QDir dir(it.key());
            for (const QString &entry : dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)) {
                if (it.value().contains(entry))
                    continue;
                const QString path = dir.filePath(entry);
                if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
                    QDir(path).removeRecursively();
                else
                    QFile::remove(path);
            }
        }
        for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
            QFile f(it.key());
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(it.value());
        }
    }
    LibraryGuard(const LibraryGuard &) = delete;
    LibraryGuard &operator=(const LibraryGuard &) = delete;

private:
    QHash<QString, QStringList> m_entries;
    QHash<QString, QByteArray> m_files;
};

} // namespace zunds::test
