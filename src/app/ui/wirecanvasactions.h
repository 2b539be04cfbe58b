#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

namespace zunds {

struct MainMenuHandlers;
class ObjectActions;
class SelectionCommands;
class mainAppWindow;
class writerView;
struct FocusFacts;

// The canvas's actions in the document window: the context menu at the
// pointer and the owners of its actions, Delete and Duplicate by focus,
// writer mode, and the Edit and Fesk menu commands (undo and redo on the
// page's history, selection moves and nudges, scale, align, opacity).
class CanvasActionWidgets : public QObject
{
    Q_OBJECT
public:
    explicit CanvasActionWidgets(mainAppWindow &window);
    ~CanvasActionWidgets() override;

    static CanvasActionWidgets *of(mainAppWindow &window);

    ObjectActions &objectActions() { return *m_objects; }
    SelectionCommands &selectionCommands() { return *m_commands; }
    // Made with the window; hidden while writer mode is off.
    writerView *writerModeView() const;
    void toggleWriterView();

    // Who has the focus, for Delete and Duplicate.
    FocusFacts focusFacts() const;
    // The active window shows a project of this window's document: the
    // document window itself, or a project moved into a window of its own.
    bool documentWindowIsKey() const;

    // Edit > Undo and Redo: in a focused text field its own; otherwise the
    // page's history (after the page has posted what it still held back).
    void undo();
    void redo();
    // The page's history whatever has the focus (the assistant's commands).
    void undoCanvasHistory() { applyHistory(true); }
    void redoCanvasHistory() { applyHistory(false); }
    bool canUndo() const;
    bool canRedo() const;
    // Undo and Redo act on the canvas history now (not a text field's).
    bool editCommandsUseHistory() const;

    // Retitles Edit > Undo and Redo after the step they would apply.
    void retitleEditMenu();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void registerMenuActions();
    void registerOperations();
    void createContextMenu(const QString &context);
    void placeWriterView();
    void applyHistory(bool undo);

    mainAppWindow &m_window;
    std::unique_ptr<ObjectActions> m_objects;
    std::unique_ptr<SelectionCommands> m_commands;
    QPointer<writerView> m_writer;
    bool m_pageGuidesShown = false;
};

// Builds the canvas actions into the window (once).
void wireCanvasActionWidgets(mainAppWindow &window);
// The Edit menu's Undo and Redo, the Fesk menu and Page > Page Guides.
void addCanvasActionMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers);

} // namespace zunds
