// A desktop that records what the program asked it to open or reveal
// instead of doing it, installed for the life of the object.
#pragma once

#include "platform/workspace.h"

#include <QStringList>

#include <memory>

namespace zunds::test {

class RecordingWorkspace
{
public:
    struct Desktop : Workspace
    {
        QStringList addresses, files, revealed;
        bool openWebAddress(const QString &address) override
        {
            addresses << address;
            return true;
        }
        bool openFile(const QString &path) override
        {
            files << path;
            return true;
        }
        bool revealInFileManager(const QString &path) override
        {
            revealed << path;
            return true;
        }
    };

    RecordingWorkspace() : m_desktop(std::make_shared<Desktop>()) { Workspace::install(m_desktop); }
    ~RecordingWorkspace() { Workspace::install(nullptr); }
    RecordingWorkspace(const RecordingWorkspace &) = delete;
    RecordingWorkspace &operator=(const RecordingWorkspace &) = delete;

    Desktop *operator->() const { return m_desktop.get(); }

private:
    std::shared_ptr<Desktop> m_desktop;
};

} // namespace zunds::test
