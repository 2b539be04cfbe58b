#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

namespace zunds {

// Opening files and folders with the desktop: a file with its default
// application, a file shown selected in the file manager (the
// org.freedesktop.FileManager1 service, else its folder opened), a web
// address in the browser. Tests install a recording double.
class Workspace
{
public:
    virtual ~Workspace() = default;
    virtual bool openFile(const QString &path);
    virtual bool revealInFileManager(const QString &path);
    virtual bool openWebAddress(const QString &address);

    static Workspace &instance();
    // Replaces the program's workspace (nullptr restores the desktop one).
    static void install(std::shared_ptr<Workspace> workspace);
};

// What the file panels ask; the answer is the chosen absolute paths (empty
// when cancelled).
struct FilePanelRequest
{
    QString title;
    QString message;
    QStringList fileTypes; // extensions without dots; empty: any file
    bool multiple = false;
    bool folders = false; // folders may be chosen as well
    QString proposedName; // save panels: the name filled in
    QString folder;       // where the panel starts; empty: its own choice
};

// The program's open panels, behind a seam so tests answer them.
class FilePanels
{
public:
    virtual ~FilePanels() = default;
    virtual QStringList choose(const FilePanelRequest &request) = 0;
    // A save panel: the chosen path, empty when cancelled. The caller asks
    // before replacing a file. Panels that offer none answer empty.
    virtual QString chooseSaveLocation(const FilePanelRequest &request)
    {
        Q_UNUSED(request)
        return QString();
    }

    static FilePanels *instance();
    static void install(std::shared_ptr<FilePanels> panels);
};

} // namespace zunds
