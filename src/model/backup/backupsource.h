#pragma once

#include <QString>

#include <functional>

namespace zunds {

// What the backups need from the open project. The document implements it.
// A backup only reads through this interface: writing a backup never changes
// the document's path, its unsaved state, the recent list or a waiting close.
class BackupSource
{
public:
    using WriteDone = std::function<void(bool ok, const QString &error)>;

    virtual ~BackupSource() = default;

    // The project file's path; empty for a project that was never saved.
    virtual QString documentPath() const = 0;
    // True while the project holds edits its file has not received.
    virtual bool hasUnsavedChanges() const = 0;
    // Writes the project's current state as a project file at `path` (a file
    // in the vault, never the document path). The write may wait for the
    // canvas; `done` is called exactly once, possibly before this returns.
    virtual void writeArchiveTo(const QString &path, WriteDone done) = 0;
};

} // namespace zunds
