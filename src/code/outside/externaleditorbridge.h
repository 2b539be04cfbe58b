#pragma once

#include "code/outside/liveeditserver.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace zunds {

// The text of one handed-out document, for updateExternalDocument and
// writeExternalDocument.
struct ExternalDocumentUpdate
{
    QString projectID;
    QString session; // the project's session name; empty: the active project's
    QString zundsID;
    QString content;
    QString ext = QStringLiteral("html");
};

// The minimal edit that turns one text into another: a common prefix and
// suffix (in UTF-16 units, never splitting a surrogate pair) and what lies
// between them in the new text.
struct ChangedRange
{
    qsizetype location = 0;
    qsizetype length = 0;
    QString replacement;
};
ChangedRange changedRangeFrom(const QString &oldText, const QString &newText);

// SHA-1 of the text's UTF-8 bytes, 40 lower-case hex digits.
QString hashForString(const QString &text);
// "<project id>::<zunds id>" and its two halves.
QString watchIDForProjectID(const QString &projectID, const QString &zundsID);
QString projectIDFromWatchID(const QString &watchID);
QString zundsIDFromWatchID(const QString &watchID);
// The working file's name for a document: the zunds id and the extension,
// made one plain file name (no folder separators, no NUL, no leading dot).
QString workingFileName(const QString &zundsID, const QString &ext);

// Hands code to outside editors as working files in a project's code folder
// and brings their edits back: saves through file watching (with SHA-1 change
// tests), unsaved typing through the live-edit server when an editor with
// the program's plug-in has the file open. Every signal is emitted on the
// main thread.
class ZundsExternalEditorBridge : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        QString supportFolder;
        // The active project's session name.
        std::function<QString()> activeSessionName;
    };
    // `server` may be null (files alone); otherwise the bridge starts it.
    ZundsExternalEditorBridge(Host host, std::unique_ptr<LiveEditServer> server, QObject *parent = nullptr);
    ~ZundsExternalEditorBridge() override;

    // The project's code folder ("<support>/code/<session> [<id>]/").
    QString projectFolder(const QString &projectID, const QString &session = QString()) const;

    // Writes the document, watches it and offers it to editors. The path, or
    // "" when the file could not be written (nothing is watched then).
    QString openExternalEditorForID(const QString &zundsID, const QString &content, const QString &projectID,
                                    const QString &ext);
    // New text of a document: into the editor's buffer when it has the file
    // open, else by rewriting the file.
    void updateExternalDocument(const ExternalDocumentUpdate &update);
    // Rewrites the file without reporting it back; false when it failed.
    bool writeExternalDocument(const ExternalDocumentUpdate &update);
    // Renames the working file for a new extension: the new path, or "".
    QString updateExtensionForID(const QString &zundsID, const QString &projectID, const QString &newExt);
    void removeAllExternalEditorFiles(const QString &projectID);
    void stopWatchingProject(const QString &projectID);
    void stopWatchingID(const QString &zundsID, const QString &projectID);
    bool isWatchingID(const QString &zundsID, const QString &projectID) const;
    QString pathForID(const QString &zundsID, const QString &projectID) const;
    // Asks the editor to show and select the range (UTF-16 units).
    void revealRange(qsizetype location, qsizetype length, const QString &zundsID, const QString &projectID);

    LiveEditServer *liveEdit() const { return m_liveEdit.get(); }
    bool liveEditRunning() const { return m_liveRunning; }

Q_SIGNALS:
    void externalEditorDidUpdateContent(const QString &text, const QString &projectID, const QString &zundsID);
    void externalEditorFileWasDeleted(const QString &zundsID);
    void externalEditorDidLiveUpdateContent(const QString &text, const QString &projectID, const QString &zundsID);
    void externalEditorDidLiveUpdateResource(const QString &relativePath, const QString &text,
                                             const QString &projectID);

private:
    void startWatchingFile(const QString &path, const QString &watchID);
    void stopWatcher(const QString &watchID);
    void fileEvent(const QString &path);
    void debounceSync(const QString &watchID);
    void syncFile(const QString &watchID);
    void syncLiveEditWatchList();
    void sendLiveEdit(const ExternalDocumentUpdate &update, const LiveEditDocument &doc, const QString &watchID);
    void documentOpened(const LiveEditDocument &doc);
    void debounceLiveUpdate(const QString &path);
    void deliverLiveUpdate(const QString &path);
    void forget(const QString &watchID);

    Host m_host;
    QFileSystemWatcher m_watcher;
    QHash<QString, QSet<QString>> m_projectWatchers; // project id → watch ids
    QSet<QString> m_watching;                        // watch ids with an active watcher
    QHash<QString, QString> m_fileHashes;
    QHash<QString, QString> m_filePaths;
    QHash<QString, QString> m_liveHashes; // watch id or resource path → hash
    QHash<QString, QTimer *> m_syncTimers;
    QHash<QString, QTimer *> m_liveTimers;
    QHash<QString, QString> m_livePathToWatchID;
    QHash<QString, QString> m_liveResourceDirs; // folder ending in "/" → project id
    std::unique_ptr<LiveEditServer> m_liveEdit;
    bool m_liveRunning = false;
};

} // namespace zunds
