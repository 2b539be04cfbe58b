#pragma once

#include "canvas/undo/undohistory.h"
#include "model/cache/projectsnapshot.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>

namespace zunds {

class ScriptMessageDispatcher;

// The document window's undo and redo of canvas changes. The editor page
// posts a snapshot before and after each change it makes; each becomes one
// step of the current page's history. Every page of a project has its own
// history (kept in the project's session containers, so histories travel
// with the project through the open-project cache); whole-document steps
// are dropped when the user leaves the page they were made on; preview mode
// answers an empty history of its own.
class CanvasUndo : public QObject
{
    Q_OBJECT
public:
    // The history made when a project loads or is reset keeps at most this
    // many steps; histories made later for a page's first visit are unlimited.
    static constexpr int kLevelsOfUndo = 30;

    // What the undo needs of the document; every member may be empty.
    struct Host
    {
        std::function<QString()> activeProjectID;
        // An open project's containers; null makes the undo keep its own.
        std::function<SessionContainers *(const QString &projectID)> session;
        std::function<ProjectState *(const QString &projectID)> state;
        // Runs a script in the active canvas.
        std::function<void(const QString &script)> executeJS;
        std::function<void()> setProjectStateUnsaved;
        std::function<void()> raisePageThumbNeedsRefresh;
        std::function<void()> refreshPageThumbIfPageActive;
        std::function<bool()> textEditModeActive;
        std::function<bool()> previewModeActive;
        // Translation of a title; unset: the title itself.
        std::function<QString(const QString &title)> localise;
    };

    explicit CanvasUndo(Host host, QObject *parent = nullptr);

    // Where an open project's containers live (a window with tabs).
    void setLookups(std::function<SessionContainers *(const QString &projectID)> session,
                    std::function<ProjectState *(const QString &projectID)> state);

    // The history the Edit menu (and the find window, the colour and icon
    // managers and the AI window) acts on: the preview history while preview
    // mode is on, otherwise the current page's.
    UndoHistory *windowWillReturnUndoManager();
    // The active project's current page history (made on first use).
    UndoHistory *undoManager();
    UndoHistory *previewUndoManager() { return m_preview; }

    // Snapshots the canvas posted; false (and a log line) when malformed.
    bool createUndoState(const QVariant &body);
    bool createGlobalUndoState(const QVariant &body);
    bool createUndoClassState(const QVariant &body);
    // A code page's edit: {old, new, old-live, new-live, htmlDocOld, htmlDoc,
    // scrollY, scrollX, selection}; undoing it shows "old" again.
    void createCodePageUndoState(const QVariantMap &payload);

    // Edit > Undo and Redo on the current history; false when there is nothing.
    bool undo();
    bool redo();

    // Around a page switch: the history of the page being left is stored
    // (whole-document steps removed), then the new page's comes back or a
    // fresh one starts.
    void storeUndoManager();
    void setNewUndoManager(const QString &pageID);
    // A deleted page's history goes (its layer expansion record stays).
    void removePageHistory(const QString &pageID);
    // The project starts without history (a project loaded or reset).
    void resetUndo(const QString &projectID);

    // The page being edited in the active project.
    QString activePageID() const;
    void setPageDeletionInProgress(bool on) { m_pageDeletionInProgress = on; }
    bool pageDeletionInProgress() const { return m_pageDeletionInProgress; }
    bool previewNeedsRegeneration() const { return m_previewNeedsRegeneration; }
    void setPreviewNeedsRegeneration(bool on) { m_previewNeedsRegeneration = on; }

    // How many steps the canvas has posted (and were taken) so far.
    quint64 registrations() const { return m_registrations; }

    // Registers createUndoState, createGlobalUndoState and createUndoClassState.
    void registerOperations(ScriptMessageDispatcher &dispatcher);

Q_SIGNALS:
    // The history the Edit menu shows changed (its content, or which one it is).
    void historyChanged();
    // A step was applied; CSS steps hand the four texts now in the canvas.
    void classCSSApplied(const QStringList &texts);
    // "Log Undo Action - <title>" was written.
    void undoActionLogged(const QString &title);
    // A step the canvas posted was taken.
    void stepRegistered();

private:
    SessionContainers *session();
    ProjectState *state();
    UndoHistoryPtr currentHistory(bool create);
    void setCurrentHistory(const UndoHistoryPtr &history);
    void watch(UndoHistory *history);
    QString localised(const QString &title) const;
    void run(const QString &script) const;
    void apply(const UndoStep &step);
    void applyPageMarkup(const UndoStep &step);
    void applyWholeDocument(const UndoStep &step);
    void applyClassCSS(const UndoStep &step);
    void applyCodePage(const UndoStep &step);
    void recalculateClassesOnUndo(const QString &title) const;
    void refreshThumb();

    Host m_host;
    QHash<QString, SessionContainers> m_ownSessions;
    QHash<QString, QString> m_activePages; // projectID -> page set by setNewUndoManager
    UndoHistory *m_preview = nullptr;
    QPointer<UndoHistory> m_watched;
    bool m_pageDeletionInProgress = false;
    bool m_previewNeedsRegeneration = false;
    quint64 m_registrations = 0;
};

} // namespace zunds
