#pragma once

#include "controls/ui/tables.h"

#include <QPointer>
#include <QVariantList>
#include <QWidget>

#include <functional>

class QAction;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QStackedWidget;
class QToolButton;

namespace zunds {

class AddClassSheet;
class BreakpointSegControl;
class ClassManager;

// One row of the class list, drawn on a rounded card: the dotted name, its
// description button, the usage count (opens the find popover), the lock
// (shown while the pointer is over the row until it leaves or the list
// scrolls, always when locked) and the edit button.
class ClassManagerRow : public appTableCellView
{
    Q_OBJECT
public:
    ClassManagerRow(ClassManager &manager, const QString &bareName, QWidget *parent = nullptr);
    QString className() const { return m_name; }
    void refresh();
    QToolButton *countButton() const { return m_count; }
    QToolButton *lockButton() const { return m_lock; }
    QToolButton *descriptionButton() const { return m_description; }
    QToolButton *editButton() const { return m_edit; }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    ClassManager &m_manager;
    QString m_name;
    QLabel *m_label = nullptr;
    QToolButton *m_description = nullptr, *m_count = nullptr, *m_lock = nullptr, *m_edit = nullptr;
};

// The class manager's content: the class list with its search, add and
// delete controls and context menu, order mode (one breakpoint's records,
// dragged into a new order), the highlight check box and the find popover.
class ClassManagerWindow : public QWidget
{
    Q_OBJECT
public:
    explicit ClassManagerWindow(ClassManager &manager, QWidget *parent = nullptr);
    ~ClassManagerWindow() override;

    // What the add sheet needs from outside: the project's framework, the
    // class library and the insert of a library class.
    struct SheetServices
    {
        std::function<QString()> framework;
        std::function<QVariantList()> library;
        std::function<void(const QVariantMap &record)> insertLibraryClass;
        // Opens a page of the program's online help by its path.
        std::function<void(const QString &path)> openHelpPath;
    };
    void setSheetServices(SheetServices services) { m_sheetServices = std::move(services); }
    void setOpenLibraryManager(std::function<void()> open) { m_openLibrary = std::move(open); }
    void setUnusedClassesHandler(std::function<void()> handler) { m_unused = std::move(handler); }
    // Context menu rows for the library and links, called with the selected name.
    void setRowAction(const QString &name, std::function<void(const QString &bareName)> action);

    ClassManager &manager() { return m_manager; }
    QLineEdit *searchField() const { return m_search; }
    QListWidget *classTable() const { return m_table; }
    QListWidget *orderTable() const { return m_orderTable; }
    QToolButton *editOrderButton() const { return m_editOrder; }
    QCheckBox *highlightCheck() const { return m_highlight; }
    QAction *removeClassAction() const { return m_removeAction; }
    QMenu *contextMenu() const { return m_contextMenu; }
    ClassManagerRow *rowWidget(int row) const;
    QList<int> selectedRows() const;
    void selectRows(const QList<int> &rows);
    // Selects the last row of the class list and scrolls it into view.
    void scrollToLastItemAndSelect();
    QString selectedName() const;
    // The order mode's breakpoint segments, ids 1 to 4.
    QButtonGroup *breakpointSegments() const { return m_breakpointGroup; }

    void reloadTable();
    void reloadOrderTable();
    // Opens the add sheet (one at a time); answers it for tests, null when one is open.
    AddClassSheet *openAddClassSheet();
    void removeSelectedClasses();
    void setOrderMode(bool on);
    void setOrderBreakpoint(int breakpoint);
    void showFindPopover(const QString &bareName, QWidget *anchor);
    QWidget *findPopover() const { return m_findPopover; }
    // The description popover under a row's info button: a second click
    // closes it; what was typed is stored however it closes (not for a
    // locked class, whose description is shown read-only).
    void editDescription(const QString &bareName, QWidget *anchor);
    QWidget *descriptionPopover() const { return m_descriptionPopover; }
    // Copy and Paste while the manager is the key window: the selected
    // classes go to the clipboard under our private type; a paste brings
    // copied classes of another project in.
    void copy();
    void paste();

protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildContextMenu();
    void selectionChanged();
    void refreshUsage();

    ClassManager &m_manager;
    SheetServices m_sheetServices;
    std::function<void()> m_openLibrary, m_unused;
    QHash<QString, std::function<void(const QString &)>> m_rowActions;
    QLineEdit *m_search = nullptr;
    QToolButton *m_addButton = nullptr, *m_removeButton = nullptr, *m_libraryButton = nullptr;
    QToolButton *m_editOrder = nullptr;
    QAction *m_removeAction = nullptr;
    QStackedWidget *m_stack = nullptr;
    QListWidget *m_table = nullptr, *m_orderTable = nullptr;
    BreakpointSegControl *m_breakpoints = nullptr;
    QButtonGroup *m_breakpointGroup = nullptr;
    QCheckBox *m_highlight = nullptr;
    QMenu *m_contextMenu = nullptr;
    QPointer<AddClassSheet> m_sheet;
    QPointer<QWidget> m_findPopover;
    QPointer<QWidget> m_descriptionPopover;
    QLineEdit *m_descField = nullptr;
    QString m_descriptionClass;
    bool m_descriptionEdited = false;
};

} // namespace zunds
