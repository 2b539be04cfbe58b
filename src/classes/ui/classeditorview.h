#pragma once

#include "classes/classeditormodel.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace zunds {

class StaggeredEntrance;

class CodeTextField;

class BreakpointSelector;
class CSSPropertyItem;

// The class editor: the class's name, state, breakpoint and lock, the menu
// of the selected element's classes, its property items in collapsible
// sections, its set properties in order (drag to reorder) or its CSS as
// text, with undo, redo, revert, description, duplicate and delete. It lives
// in the right sidebar's class editor pane or in a window of its own.
class ClassEditorView : public QWidget
{
    Q_OBJECT
public:
    explicit ClassEditorView(ClassEditorModel &model, QWidget *parent = nullptr);

    enum UIMode { GridMode = 0, OrderMode = 1, CodeMode = 2 };

    // Switches the canvas and the class system to breakpoint 1 to 4.
    void setBreakpointHandler(std::function<void(int)> handler) { m_setBreakpoint = std::move(handler); }
    void setBreakpoint(int breakpoint);
    // Shows an error the user must read (a refused rename).
    void setErrorReporter(std::function<void(const QString &)> report) { m_reportError = std::move(report); }
    // Moves the editor into its window (true) or the sidebar (false).
    void setWindowModeHandler(std::function<void(bool)> handler) { m_windowModeHandler = std::move(handler); }
    bool windowMode() const { return m_windowMode; }
    void setWindowMode(bool windowMode);
    // The class library, when one is connected, takes a class.
    void setAddToLibraryHandler(std::function<void(const QString &)> handler);
    // Asks the canvas which classes no element uses.
    void setUnusedClassesHandler(std::function<void()> handler);
    // Plays one of the program's sounds ("Frog" when a class is locked,
    // "Funk" for an undo or redo with nothing to take back).
    void setSoundHandler(std::function<void(const QString &)> play) { m_playSound = std::move(play); }
    // Whether the desktop asks for reduced motion. Once set, the visible
    // property items fade and slide in, one after the other, when another
    // class is shown or the grid comes back from another mode; without it,
    // or under reduced motion, they simply appear.
    void setReduceMotionHandler(std::function<bool()> reduceMotion) { m_reduceMotion = std::move(reduceMotion); }
    // The editor's own undo and redo (the keys inside the editor); with
    // nothing to take back they only play the sound.
    void undo();
    void redo();
    // The selected element's classes: the class menu and the warning follow them.
    void setSelectionClasses(const QStringList &classes);

    ClassEditorModel &model() { return m_model; }
    // The control that edits a property's value, or its item.
    QWidget *rowEditor(const QString &property) const;
    CSSPropertyItem *item(const QString &property) const;
    UIMode uiMode() const { return m_uiMode; }
    void setUIMode(UIMode mode);
    bool codeMode() const { return m_uiMode == CodeMode; }
    void setCodeMode(bool code) { setUIMode(code ? CodeMode : GridMode); }
    void setSearchText(const QString &text);
    QListWidget *orderList() const { return m_orderList; }
    BreakpointSelector *breakpointSelector() const { return m_breakpoint; }
    QToolButton *elementClassButton() const { return m_elementClasses; }
    QToolButton *settingsButton() const { return m_settings; }
    QLabel *warning() const { return m_warning; }
    void showEditDescriptionPopover();
    QPlainTextEdit *descriptionField() const { return m_description; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    // The rows go two to a row or one by the width the grid really has,
    // which it learns after the view has been resized.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildRows();
    // The items' entrance after a rebuild (once per class or mode switch).
    void animateItemsIn();
    void setUpItemEntrance();
    void finishItemEntrance();
    // Applies what was typed in the code view, when a parse is still waiting.
    void applyPendingCodeEdit();
    // Shows a changed row's value: the item is made again from the row,
    // unless the user is typing in it.
    void refreshItem(const QString &property);
    void rebuildOrderList();
    void refreshHeader();
    void refreshElementClassMenu();
    void fillSettingsMenu();
    void applyOrderFromList();
    bool twoPerRow() const;

    ClassEditorModel &m_model;
    std::function<void(const QString &)> m_playSound;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_noClass = nullptr;
    QLineEdit *m_newClass = nullptr;
    QLineEdit *m_name = nullptr;
    QToolButton *m_lock = nullptr;
    QToolButton *m_elementClasses = nullptr;
    QToolButton *m_settings = nullptr;
    QComboBox *m_state = nullptr;
    BreakpointSelector *m_breakpoint = nullptr;
    QComboBox *m_mode = nullptr;
    QLabel *m_warning = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_undo = nullptr, *m_redo = nullptr, *m_revert = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_grid = nullptr;
    QVBoxLayout *m_gridLayout = nullptr;
    QListWidget *m_orderList = nullptr;
    CodeTextField *m_code = nullptr;
    QLabel *m_noResults = nullptr;
    QFrame *m_descriptionPopup = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QTimer m_codeTimer;
    QTimer m_searchTimer;
    QHash<QString, QPointer<CSSPropertyItem>> m_items;
    QStringList m_selectionClasses;
    std::function<void(int)> m_setBreakpoint;
    std::function<void(const QString &)> m_reportError;
    std::function<void(bool)> m_windowModeHandler;
    std::function<void(const QString &)> m_addToLibrary;
    std::function<void()> m_findUnused;
    std::function<bool()> m_reduceMotion;
    StaggeredEntrance *m_itemEntrance = nullptr;
    struct EnteringItem
    {
        QPointer<QWidget> item;
    };
    QList<EnteringItem> m_entering;
    bool m_hasAnimatedItems = false;
    // Code mode: the mode it was entered from, whether the grid missed a
    // rebuild (typing, or a reload) while the code showed, and whether the
    // "no properties" line showed before.
    UIMode m_modeBeforeCode = GridMode;
    bool m_gridStale = false;
    bool m_noResultsBeforeCode = false;
    UIMode m_uiMode = GridMode;
    bool m_windowMode = false;
    bool m_updating = false;
    bool m_lastTwoPerRow = false;
};

} // namespace zunds
