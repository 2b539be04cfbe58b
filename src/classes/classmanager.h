#pragma once

#include "canvas/clipboard/objectclipboard.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUndoStack>

#include <functional>

namespace zunds {

class ClassStore;

// The class manager's state and actions without widgets: the listed rows and
// their search, adding, deleting (locked classes spared), versions, locks,
// descriptions, usage counts from the canvas, the canvas marker and find
// calls, and order mode with its own 20-step undo. The window shows it.
class ClassManager : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        // A one-button error message.
        std::function<void(const QString &message)> errorAlert;
        // A one-button alert with its own title and button text.
        std::function<void(const QString &message, const QString &title, const QString &button)> notice;
        std::function<void(const QString &name)> playSound;
        // Runs a script in the active canvas and hands back its answer.
        std::function<void(const QString &script, std::function<void(const QVariant &)> answer)> evaluate;
        std::function<void(const QString &bareName)> openEditor;
        // Whether the manager's window shows (counting is skipped while hidden).
        std::function<bool()> visible;
        // The active project as a copy source (its asset records), so copied
        // classes take the files of their background images along.
        std::function<std::optional<ObjectClipboardSource>()> clipboardSource;
        // The asset paths of an open project; nothing when it is not open here.
        std::function<std::optional<QStringList>(const QString &projectID)> openProjectAssetPaths;
    };

    ClassManager(ClassStore &store, Services services, QObject *parent = nullptr);

    ClassStore &store() { return m_store; }

    // --- the class list ---
    const QStringList &rows() const { return m_rows; }
    QString searchText() const { return m_search; }
    void setSearchText(const QString &text);
    // Rebuilds the rows from the project's classes with the search cleared.
    void refreshTable();
    // Rebuilds the rows after the classes changed elsewhere, keeping the search.
    void syncRows();
    // "Search Classes - N", N the number of class records of all breakpoints.
    QString searchPlaceholder() const;

    // --- adding and deleting ---
    // The add sheet picked a subclass entry: the next added class gets this description.
    void setPendingSubclass(const QString &description);
    // Adds a class after the blank question; false when none was added.
    bool addCustomClass(const QString &name);
    // Deletes the classes of these rows after asking; locked ones are spared.
    // Answers how many were deleted.
    int removeRows(QList<int> rows);

    // --- versions, lock, description, editor ---
    void duplicateClass(const QString &bareName);
    bool createDarkThemeVersion(const QString &bareName);
    bool createPseudoVersion(const QString &bareName, const QString &type);
    bool isLocked(const QString &bareName) const;
    void toggleLock(const QString &bareName);
    QString descriptionOf(const QString &bareName) const;
    // A description being typed: the project has unsaved changes from the first key.
    void descriptionTyped();
    void setDescription(const QString &bareName, const QString &description);
    void editClass(const QString &bareName);

    // --- usage on the active page ---
    // One batched count of every listed row; answers arrive later (usageChanged).
    void calculateAllClassUsage();
    // The row's count as text, "" before its answer.
    QString usageText(const QString &bareName) const;
    int usage(const QString &bareName) const { return m_usage.value(bareName, -1); }

    // --- marking on the canvas ---
    bool highlightElementWithClass() const { return m_highlight; }
    void setHighlightElementWithClass(bool on, const QList<int> &selectedRows);
    void showSelectedClassMarker(const QList<int> &selectedRows, bool flag);
    void clearMarker();
    // Targets a class for stepping through its elements; false (nothing sent)
    // when it has no counted use.
    bool findClass(const QString &bareName);
    // 0 previous, 1 next element of the targeted class.
    void classNavigationAction(int tag);
    void findClosed();
    void windowClosed();
    // Another page of the project shows: its elements are counted, and the
    // mark is sent again for them (without scrolling to the first).
    void activePageChanged();

    // --- copy and paste between projects ---
    // The clipboard bytes of the classes of these rows (our private type).
    QByteArray copyRows(const QList<int> &rows);
    // Pastes copied classes with their swatches; false (nothing changed) for
    // classes of this same project (a sound) or bytes that are not copied
    // classes (`reason` says why).
    bool pasteClasses(const QByteArray &bytes, QString *reason = nullptr);

    // --- order mode ---
    bool orderMode() const { return m_orderMode; }
    void setOrderMode(bool on);
    int orderBreakpoint() const { return m_orderBreakpoint; }
    void setOrderBreakpoint(int breakpoint);
    // The record names of the order breakpoint, in CSS order, states included.
    QStringList orderRows() const;
    // Moves a row to the drop row (between rows) as an undoable step.
    bool moveOrderRow(int dragged, int drop);
    QUndoStack &undoStack() { return m_undo; }

Q_SIGNALS:
    void rowsChanged();
    void usageChanged();
    void orderRowsChanged();
    void lockToggled(const QString &bareName);
    // A new class (a duplicate, a version) came last: the list selects it.
    void lastRowAdded();
    // The mark of the selected rows is wanted again, `flag` as in
    // showSelectedClassMarker.
    void markerRefreshRequested(bool flag);

private:
    friend class ClassOrderMove;
    bool ask(const QString &message, const QString &title, const QString &first, const QString &second);
    void error(const QString &message);
    void rebuildRows();
    void runJS(const QString &script);

    ClassStore &m_store;
    Services m_services;
    QStringList m_rows;
    QString m_search;
    QHash<QString, int> m_usage;
    quint64 m_usageGeneration = 0;
    bool m_pendingSubclass = false;
    QString m_pendingDescription;
    bool m_highlight = false;
    bool m_orderMode = false;
    int m_orderBreakpoint = 1;
    QUndoStack m_undo;
};

} // namespace zunds
