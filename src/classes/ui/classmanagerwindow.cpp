/*
 * Shows a class manager's classes as a list of row widgets, with a second list for changing their
 * order at a breakpoint. The window passes user actions to the manager and redraws when the
 * manager's signals come back, so the manager stays the owner of the names, locks, descriptions
 * and usage texts. Selections travel as row numbers into the manager's rows, which is why the
 * table has to mirror that list in content and order. Order mode swaps the visible list and
 * controls, and several commands check it before they act. The find and description popovers are
 * built on first use, kept, and do their finishing work when they are hidden.
 */
#include "classes/ui/classmanagerwindow.h"

#include "canvas/actions/focusedcommandtargets.h"

#include "classes/classclipboard.h"
#include "classes/classmanager.h"
#include "classes/classnames.h"
#include "classes/classstore.h"
#include "classes/ui/addclasssheet.h"
#include "classes/ui/breakpointselector.h"
#include "controls/appicons.h"
#include "controls/controltheme.h"
#include "controls/ui/appstyle.h"

#include <QAction>
#include <QButtonGroup>
#include <QClipboard>
#include <QDebug>
#include <QGuiApplication>
#include <QMimeData>
#include <QCheckBox>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <tuple>
#include <QWheelEvent>

namespace zunds {

namespace {

// A borderless button showing an icon-font glyph; `text` stands in where
// the font is missing and names the button for screen readers.
QToolButton *smallButton(const QString &glyph, const QString &text, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    // The row's count button is made without a glyph and without text; refresh() gives it its text
    // later.
    if (glyph.isEmpty())
        button->setText(text);
    else
        setAppIcon(button, glyph, text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

// The find popover: closing it, however, hides the elements shown for the search again.
class FindPopover : public QWidget
{
public:
    // A Qt::Popup window closes by itself on a click outside, so the callback hangs on the hide
    // event, which each way of closing passes through. The description popover uses the same class
    // to save its text.
    FindPopover(QWidget *parent, std::function<void()> closed) : QWidget(parent, Qt::Popup), m_closed(std::move(closed)) {}

protected:
    void hideEvent(QHideEvent *event) override
    {
        QWidget::hideEvent(event);
        if (m_closed)
            m_closed();
    }

private:
    std::function<void()> m_closed;
};

} // namespace

// --- row ---

ClassManagerRow::ClassManagerRow(ClassManager &manager, const QString &bareName, QWidget *parent)
    : appTableCellView(parent), m_manager(manager), m_name(bareName)
{
    setObjectName(QStringLiteral("MainCell"));
    // ControlTheme outlives single rows, but the connection has the row as its receiver and ends
    // with it. The empty qOverload picks the update() without arguments.
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 2, 6, 2);
    // The dot is for display; m_name stays bare, and that is the form handed to the manager.
    m_label = new QLabel(checkIfClassNeedsDot(bareName));
    m_description = smallButton(QStringLiteral("info-circle"), tr("Description"), QString(), this);
    m_count = smallButton(QString(), QString(), tr("Find elements with this class"), this);
    m_count->setObjectName(QStringLiteral("clickCountBtn"));
    m_lock = smallButton(QStringLiteral("unlock"), tr("lock class"), tr("lock class"), this);
    m_lock->setObjectName(QStringLiteral("lockBtn"));
    m_edit = smallButton(QStringLiteral("pencil"), tr("Edit"), tr("Edit class"), this);
    m_edit->setObjectName(QStringLiteral("editBtn"));
    layout->addWidget(m_description);
    layout->addWidget(m_label, 1);
    layout->addWidget(m_count);
    layout->addWidget(m_lock);
    layout->addWidget(m_edit);
    // The click changes nothing in the row itself. The manager's lockToggled signal makes the
    // window refresh the rows of that name.
    connect(m_lock, &QToolButton::clicked, this, [this] { m_manager.toggleLock(m_name); });
    connect(m_edit, &QToolButton::clicked, this, [this] { m_manager.editClass(m_name); });
    refresh();
}

void ClassManagerRow::refresh()
{
    const bool locked = m_manager.isLocked(m_name);
    setAppIcon(m_lock, locked ? QStringLiteral("lock") : QStringLiteral("unlock"),
               locked ? tr("Locked") : tr("Unlocked"));
    // A locked class shows its lock all the time, an unlocked one just under the pointer. Testing
    // underMouse() keeps the open lock in place when a refresh comes while the pointer rests on
    // the row.
    m_lock->setVisible(locked || underMouse());
    m_count->setText(m_manager.usageText(m_name));
    // A class without a usage text gets no count button, and so no way into the find popover from
    // its row.
    m_count->setVisible(!m_count->text().isEmpty());
    m_description->setToolTip(m_manager.descriptionOf(m_name));
}

void ClassManagerRow::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_lock->setVisible(true);
}

void ClassManagerRow::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_lock->setVisible(m_manager.isLocked(m_name));
}

void ClassManagerRow::wheelEvent(QWheelEvent *event)
{
    // The list scrolls on (the event goes up to it); the row under the
    // pointer is about to change.
    m_lock->setVisible(m_manager.isLocked(m_name));
    // An accepted wheel event would stop at the row and the list would not scroll.
    event->ignore();
}

// --- window ---

ClassManagerWindow::ClassManagerWindow(ClassManager &manager, QWidget *parent) : QWidget(parent), m_manager(manager)
{
    setObjectName(QStringLiteral("classManagerWindow"));
    setWindowTitle(tr("Class Manager"));
    // Delete reaches the manager through the focused-command table while its
    // window is the key window and no text field has the focus.
    FocusedCommandTargets::Target target;
    // Order mode is left out because its list shows order rows, not the selected classes that a
    // deletion works on.
    target.hasFocus = [this] {
        return isVisible() && window()->isActiveWindow() && !qobject_cast<QLineEdit *>(focusWidget()) &&
               !m_manager.orderMode();
    };
    target.deleteAction = [this] {
        if (!selectedRows().isEmpty())
            removeSelectedClasses();
    };
    target.registrant = this;
    FocusedCommandTargets::instance().setTarget(FocusedCommandTargets::Owner::ClassManager, std::move(target));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);

    auto *top = new QHBoxLayout;
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setClearButtonEnabled(true);
    m_addButton =
        smallButton(QStringLiteral("plus"), QStringLiteral("+"), tr("Add a new class (Ctrl+N)"), this);
    m_addButton->setObjectName(QStringLiteral("addClassBtn"));
    m_removeButton =
        smallButton(QStringLiteral("minus"), QStringLiteral("\u2212"), tr("Remove class options."), this);
    m_removeButton->setObjectName(QStringLiteral("removeClassOptionBtn"));
    m_removeButton->setPopupMode(QToolButton::InstantPopup);
    auto *removeMenu = new QMenu(m_removeButton);
    m_removeAction = removeMenu->addAction(tr("Delete selected class"), this, [this] { removeSelectedClasses(); });
    // Nothing is selected yet; selectionChanged() switches the action on with the first selected
    // row.
    m_removeAction->setEnabled(false);
    removeMenu->addAction(tr("Delete all unused classes"), this, [this] {
        // The handler is looked up at the click, so it can be set after the window has been built.
        if (m_unused)
            m_unused();
    });
    m_removeButton->setMenu(removeMenu);
    m_libraryButton =
        smallButton(QStringLiteral("book"), tr("Class Library"), tr("Open Class Library Manager."), this);
    m_libraryButton->setObjectName(QStringLiteral("openClassLibraryManagerBtn"));
    m_editOrder = smallButton(QStringLiteral("sort"), tr("Order"), tr("Edit order of classes."), this);
    m_editOrder->setObjectName(QStringLiteral("editOrderBtn"));
    m_editOrder->setCheckable(true);
    top->addWidget(m_addButton);
    top->addWidget(m_removeButton);
    top->addWidget(m_search, 1);
    top->addWidget(m_libraryButton);
    top->addWidget(m_editOrder);
    layout->addLayout(top);

    // The breakpoint of order mode, as equal segments; each segment's id is
    // its breakpoint number.
    m_breakpoints = new BreakpointSegControl({QStringLiteral("LG"), QStringLiteral("MD"), QStringLiteral("SM"),
                                              QStringLiteral("XS")});
    m_breakpoints->setObjectName(QStringLiteral("breakpointSeg"));
    m_breakpointGroup = m_breakpoints->group();
    for (int bp = 1; bp <= 4; ++bp) {
        QAbstractButton *segment = m_breakpointGroup->button(bp - 1);
        m_breakpointGroup->setId(segment, bp);
        segment->setChecked(bp == 1);
    }
    m_breakpoints->hide();
    layout->addWidget(m_breakpoints);

    m_stack = new QStackedWidget;
    m_table = new QListWidget;
    m_table->setObjectName(QStringLiteral("classTable"));
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    m_orderTable = new QListWidget;
    m_orderTable->setObjectName(QStringLiteral("classOrderTable"));
    m_orderTable->setDragDropMode(QAbstractItemView::InternalMove);
    m_orderTable->setDefaultDropAction(Qt::MoveAction);
    m_stack->addWidget(m_table);
    m_stack->addWidget(m_orderTable);
    layout->addWidget(m_stack, 1);

    m_highlight = new QCheckBox(tr("Highlight class on canvas"));
    m_highlight->setObjectName(QStringLiteral("highlightclassCheck"));
    layout->addWidget(m_highlight);

    buildContextMenu();

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        // Text that the manager already holds is not sent to it again.
        if (text != m_manager.searchText())
            m_manager.setSearchText(text);
    });
    connect(m_addButton, &QToolButton::clicked, this, [this] { openAddClassSheet(); });
    connect(m_libraryButton, &QToolButton::clicked, this, [this] {
        if (m_openLibrary)
            m_openLibrary();
    });
    connect(m_editOrder, &QToolButton::toggled, this, &ClassManagerWindow::setOrderMode);
    connect(m_breakpointGroup, &QButtonGroup::idClicked, this, &ClassManagerWindow::setOrderBreakpoint);
    connect(m_table, &QListWidget::itemSelectionChanged, this, &ClassManagerWindow::selectionChanged);
    connect(m_table, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        if (item)
            m_manager.editClass(item->data(Qt::UserRole).toString());
    });
    connect(m_table, &QListWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_contextMenu->popup(m_table->viewport()->mapToGlobal(pos)); });
    connect(m_highlight, &QCheckBox::toggled, this,
            [this](bool on) { m_manager.setHighlightElementWithClass(on, selectedRows()); });
    // A drop between rows of the order list is one undoable move of the records.
    connect(m_orderTable->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int start, int, const QModelIndex &, int row) {
                // Qt counts the destination as it was before the move: dragging row 0 below row 2
                // gives start 0 and row 3. When the manager refuses the move, the view already
                // shows the new order, so the list is read again from the manager, delayed until
                // the drop has finished.
                if (!m_manager.moveOrderRow(start, row))
                    QTimer::singleShot(0, this, &ClassManagerWindow::reloadOrderTable);
            });

    connect(&m_manager, &ClassManager::rowsChanged, this, &ClassManagerWindow::reloadTable);
    connect(&m_manager, &ClassManager::usageChanged, this, &ClassManagerWindow::refreshUsage);
    connect(&m_manager, &ClassManager::lockToggled, this, [this](const QString &name) {
        for (int i = 0; i < m_table->count(); ++i)
            if (ClassManagerRow *row = rowWidget(i); row && row->className() == name)
                row->refresh();
    });
    // Queued: a drop is still inside the view when the move is published.
    connect(&m_manager, &ClassManager::orderRowsChanged, this, &ClassManagerWindow::reloadOrderTable,
            Qt::QueuedConnection);
    connect(&m_manager, &ClassManager::lastRowAdded, this, &ClassManagerWindow::scrollToLastItemAndSelect);
    connect(&m_manager, &ClassManager::markerRefreshRequested, this, [this](bool flag) {
        // With nothing selected the request is dropped and the marker is left as it is.
        if (const QList<int> rows = selectedRows(); !rows.isEmpty())
            m_manager.showSelectedClassMarker(rows, flag);
    });
    reloadTable();
}

void ClassManagerWindow::setRowAction(const QString &name, std::function<void(const QString &)> action)
{
    // A second action under the same name replaces the first. The context menu looks up
    // "addToLibrary" and "copyLink" here.
    m_rowActions.insert(name, std::move(action));
}

void ClassManagerWindow::buildContextMenu()
{
    m_contextMenu = new QMenu(tr("Contextual Menu"), this);
    // Wraps an action so that it gets the class selected at the moment of the click, or does not
    // run when there is none. With several rows selected it works on the topmost one, unlike
    // Delete Class, which takes them all. The action is copied into the wrapper because the
    // wrapper outlives this function.
    auto onSelected = [this](std::function<void(const QString &)> act) {
        return [this, act] {
            const QString name = selectedName();
            if (!name.isEmpty())
                act(name);
        };
    };
    // Each item shows its picture from the program's icon set.
    auto add = [this](const QString &glyph, const QString &title, std::function<void()> act) {
        QAction *action = m_contextMenu->addAction(appIcon(glyph), title, this, std::move(act));
        // An icon does not tell which glyph it was made from, so the name is kept on the action as
        // a property.
        action->setProperty("iconGlyph", glyph);
        return action;
    };
    add(QStringLiteral("trash"), tr("Delete Class"), [this] { removeSelectedClasses(); });
    add(QStringLiteral("clone"), tr("Duplicate Class"),
        onSelected([this](const QString &n) { m_manager.duplicateClass(n); }));
    m_contextMenu->addSeparator();
    add(QStringLiteral("moon"), tr("Create Dark Theme Version"),
        onSelected([this](const QString &n) { m_manager.createDarkThemeVersion(n); }));
    // Gives two items, "Create Pseudo ::before Version" and "Create Pseudo ::after Version", each
    // holding its own copy of the type.
    for (const char *type : {"before", "after"}) {
        const QString t = QString::fromLatin1(type);
        add(QStringLiteral("plus-circle"), tr("Create Pseudo ::%1 Version").arg(t),
            onSelected([this, t](const QString &n) { m_manager.createPseudoVersion(n, t); }));
    }
    // No share item: this desktop has no system picker to share a link
    // through, and the copy item puts it on the clipboard.
    const QList<std::tuple<QString, QString, QString>> outside = {
        {QStringLiteral("addToLibrary"), QStringLiteral("book"), tr("Add to Class Library")},
        {QStringLiteral("copyLink"), QStringLiteral("link"), tr("Copy Magic Class Link")}};
    for (const auto &[key, glyph, title] : outside) {
        m_contextMenu->addSeparator();
        // The binding is copied into the lambda under its own name, since C++17 does not let a
        // structured binding be captured directly. The action is looked up at the click, and an
        // item without one does nothing.
        add(glyph, title, onSelected([this, key = key](const QString &n) {
                if (auto action = m_rowActions.value(key))
                    action(n);
            }));
    }
}

ClassManagerRow *ClassManagerWindow::rowWidget(int row) const
{
    // QListWidget gives null for a row outside the list, so a -1 from a failed indexOf() ends as a
    // null row widget.
    QListWidgetItem *item = m_table->item(row);
    return item ? qobject_cast<ClassManagerRow *>(m_table->itemWidget(item)) : nullptr;
}

QList<int> ClassManagerWindow::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows.append(index.row());
    // The selection model lists rows in the order its ranges were made. Sorted, rows clicked as 4,
    // 1 become 1, 4, and the first entry is the topmost row, which selectedName() relies on.
    std::sort(rows.begin(), rows.end());
    return rows;
}

void ClassManagerWindow::selectRows(const QList<int> &rows)
{
    // The old selection goes first, so the result is just the given rows; numbers outside the
    // table are skipped. Each change of the selection runs selectionChanged() along the way.
    m_table->clearSelection();
    for (int row : rows)
        if (QListWidgetItem *item = m_table->item(row))
            item->setSelected(true);
}

void ClassManagerWindow::scrollToLastItemAndSelect()
{
    const int last = m_table->count() - 1;
    if (last < 0)
        return;
    selectRows({last});
    m_table->scrollToItem(m_table->item(last));
}

QString ClassManagerWindow::selectedName() const
{
    const QList<int> rows = selectedRows();
    // value() gives an empty name when the row is no longer in the manager's list, and the
    // callers' emptiness test covers that too.
    return rows.isEmpty() ? QString() : m_manager.rows().value(rows.first());
}

void ClassManagerWindow::reloadTable()
{
    // The text comes from the manager here, so it must not go back to it through textChanged.
    const QSignalBlocker block(m_search);
    // setText() moves the cursor to the end, which would disturb someone typing in the middle of
    // the field, so equal text is left alone.
    if (m_search->text() != m_manager.searchText())
        m_search->setText(m_manager.searchText());
    m_search->setPlaceholderText(m_manager.searchPlaceholder());
    QStringList shown;
    for (int i = 0; i < m_table->count(); ++i)
        shown << m_table->item(i)->data(Qt::UserRole).toString();
    // Order counts as well as content: with a, b on show, the rows a, b are refreshed in place,
    // while b, a lead to a rebuild. An empty table goes on to the rebuild.
    if (!shown.isEmpty() && shown == m_manager.rows()) {
        // The same classes (a lock, a description, an edit of rules): the
        // rows show their state in place, and the selection, the scroll
        // position and the row under the pointer stay.
        refreshUsage();
        return;
    }
    m_table->clear();
    for (const QString &name : m_manager.rows()) {
        auto *item = new QListWidgetItem(m_table);
        item->setData(Qt::UserRole, name);
        auto *row = new ClassManagerRow(m_manager, name);
        // The lambdas keep the class name and the button, so each popover opens for the right
        // class and beside the button that was clicked.
        connect(row->countButton(), &QToolButton::clicked, this,
                [this, name, b = row->countButton()] { showFindPopover(name, b); });
        connect(row->descriptionButton(), &QToolButton::clicked, this,
                [this, name, b = row->descriptionButton()] { editDescription(name, b); });
        // A list item does not take its height from the widget set on it, so the row's size hint
        // is copied over.
        item->setSizeHint(row->sizeHint());
        m_table->setItemWidget(item, row);
    }
    // Clearing the table resets the selection without a signal, so selectionChanged() has not run
    // and the action is put back by hand.
    m_removeAction->setEnabled(false);
    m_removeAction->setText(tr("Delete selected class"));
}

void ClassManagerWindow::reloadOrderTable()
{
    // The view hears of the new rows (a clear and an add move nothing).
    m_orderTable->clear();
    // Outside order mode the list stays empty; setOrderMode() fills it on the way in.
    if (m_manager.orderMode())
        m_orderTable->addItems(m_manager.orderRows());
}

void ClassManagerWindow::refreshUsage()
{
    for (int i = 0; i < m_table->count(); ++i)
        if (ClassManagerRow *row = rowWidget(i))
            row->refresh();
}

void ClassManagerWindow::selectionChanged()
{
    const QList<int> rows = selectedRows();
    m_removeAction->setText(rows.size() < 2 ? tr("Delete selected class") : tr("Delete selected classes"));
    m_removeAction->setEnabled(!rows.isEmpty());
    // An empty selection leaves the marker call out, so deselecting everything does not by itself
    // change the marker.
    if (!rows.isEmpty())
        m_manager.showSelectedClassMarker(rows, true);
}

AddClassSheet *ClassManagerWindow::openAddClassSheet()
{
    // One sheet at a time, and none in order mode; the caller gets null in both cases.
    if (m_sheet || m_manager.orderMode())
        return nullptr;
    const QString framework = m_sheetServices.framework ? m_sheetServices.framework() : QString();
    const QVariantList library = m_sheetServices.library ? m_sheetServices.library() : QVariantList();
    m_sheet = new AddClassSheet(m_manager.store().classNames(), framework, library, this);
    m_sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet->setHelpOpener(m_sheetServices.openHelpPath);
    // open() returns at once, so the result is handled here when the sheet is accepted. A
    // cancelled sheet adds nothing.
    connect(m_sheet, &QDialog::accepted, this, [this, sheet = m_sheet] {
        if (!sheet)
            return;
        m_removeAction->setEnabled(false);
        // A record picked from the library wins over a typed name: it goes to the insert handler,
        // if there is one, and the custom class below is skipped.
        if (!sheet->libraryRecord().isEmpty()) {
            if (m_sheetServices.insertLibraryClass)
                m_sheetServices.insertLibraryClass(sheet->libraryRecord());
            m_manager.refreshTable();
            return;
        }
        // addCustomClass() takes just the name, so the subclass choice has to be with the manager
        // before that call.
        if (sheet->subclassChosen())
            m_manager.setPendingSubclass(sheet->subclassDescription());
        if (m_manager.addCustomClass(sheet->cleanedName()))
            scrollToLastItemAndSelect();
    });
    m_sheet->open();
    return m_sheet;
}

ClassManagerWindow::~ClassManagerWindow()
{
    // Each document window has its own class manager: only drop the
    // registration when it is still this one's.
    FocusedCommandTargets::instance().removeTarget(FocusedCommandTargets::Owner::ClassManager, this);
}

void ClassManagerWindow::removeSelectedClasses()
{
    if (m_manager.orderMode())
        return;
    // When no row was removed, the selection still stands and the action stays available.
    if (m_manager.removeRows(selectedRows()) > 0)
        m_removeAction->setEnabled(false);
}

void ClassManagerWindow::setOrderMode(bool on)
{
    // The button's checked state decides. A call with true while the button is up checks it,
    // toggled calls this method again with the states equal, and that second call does the work.
    // Returning here keeps it from being done twice.
    if (m_editOrder->isChecked() != on) {
        m_editOrder->setChecked(on); // comes back here through toggled
        return;
    }
    for (QWidget *w : {static_cast<QWidget *>(m_addButton), static_cast<QWidget *>(m_removeButton),
                       static_cast<QWidget *>(m_search), static_cast<QWidget *>(m_libraryButton),
                       static_cast<QWidget *>(m_highlight)})
        w->setVisible(!on);
    m_breakpoints->setVisible(on);
    m_stack->setCurrentWidget(on ? m_orderTable : m_table);
    m_editOrder->setToolTip(on ? tr("Edit value of classes.") : tr("Edit order of classes."));
    // The manager has to know the new mode first, because reloadOrderTable() asks it whether to
    // fill the list or leave it empty.
    m_manager.setOrderMode(on);
    reloadOrderTable();
}

void ClassManagerWindow::setOrderBreakpoint(int breakpoint)
{
    // This serves callers other than a click on a segment. setChecked() does not send idClicked,
    // so the method is not entered again.
    if (QAbstractButton *b = m_breakpointGroup->button(breakpoint))
        b->setChecked(true);
    m_manager.setOrderBreakpoint(breakpoint);
    reloadOrderTable();
}

void ClassManagerWindow::showFindPopover(const QString &bareName, QWidget *anchor)
{
    // When the manager reports no find for this class, no popover opens.
    if (!m_manager.findClass(bareName))
        return;
    // Built once and used for all classes: its buttons pass just a direction, 0 for previous and 1
    // for next, and the manager knows which class is being searched.
    if (!m_findPopover) {
        auto *popup = new FindPopover(this, [this] { m_manager.findClosed(); });
        popup->setObjectName(QStringLiteral("classNavigationPopover"));
        auto *row = new QHBoxLayout(popup);
        const QList<std::pair<int, QString>> controls = {{0, tr("Previous")}, {1, tr("Next")}};
        for (const auto &[tag, title] : controls) {
            auto *b = new QToolButton(popup);
            b->setText(title);
            b->setObjectName(tag == 0 ? QStringLiteral("findPrevious") : QStringLiteral("findNext"));
            connect(b, &QToolButton::clicked, this, [this, tag = tag] { m_manager.classNavigationAction(tag); });
            row->addWidget(b);
        }
        m_findPopover = popup;
    }
    m_findPopover->adjustSize();
    // Opens at the right edge of the count button, or at the window's top left corner without an
    // anchor.
    const QPoint at = anchor ? anchor->mapToGlobal(QPoint(anchor->width(), 0)) : mapToGlobal(QPoint(0, 0));
    m_findPopover->move(at);
    m_findPopover->show();
}

void ClassManagerWindow::editDescription(const QString &bareName, QWidget *anchor)
{
    // A second call while the popover is open closes it, and hiding it saves the text.
    if (m_descriptionPopover && m_descriptionPopover->isVisible()) {
        m_descriptionPopover->hide();
        return;
    }
    if (!m_descriptionPopover) {
        auto *popup = new FindPopover(this, [this] {
            // Saves on closing, and just when the user typed something and the class is not locked
            // at that moment. The class is read from m_descriptionClass because the popover is
            // shared by all rows.
            if (!m_descriptionEdited || m_manager.isLocked(m_descriptionClass))
                return;
            m_descriptionEdited = false;
            m_manager.setDescription(m_descriptionClass, m_descField->text());
            // A search or a deletion may have taken the class out of the list meanwhile; then
            // there is no row to refresh.
            if (ClassManagerRow *row = rowWidget(int(m_manager.rows().indexOf(m_descriptionClass))))
                row->refresh();
        });
        popup->setObjectName(QStringLiteral("classDescriptionPopover"));
        // The click on the info button that closes the popover opens nothing.
        popup->setAttribute(Qt::WA_NoMouseReplay);
        auto *layout = new QVBoxLayout(popup);
        layout->setContentsMargins(8, 8, 8, 8);
        m_descField = new QLineEdit(popup);
        m_descField->setObjectName(QStringLiteral("descField"));
        m_descField->setMinimumWidth(240);
        layout->addWidget(m_descField);
        // textEdited comes from typing and not from setText(), so filling the field below does not
        // count as an edit.
        connect(m_descField, &QLineEdit::textEdited, this, [this] {
            m_descriptionEdited = true;
            m_manager.descriptionTyped();
        });
        // Return hides the popover, and the hide event does the saving.
        connect(m_descField, &QLineEdit::returnPressed, popup, &QWidget::hide);
        m_descriptionPopover = popup;
    }
    // The class, its text and the cleared flag are set while the popover is hidden, so the next
    // closing judges this class and not the one before. A locked class can be read but not typed
    // in.
    m_descriptionClass = bareName;
    m_descField->setText(m_manager.descriptionOf(bareName));
    m_descField->setReadOnly(m_manager.isLocked(bareName));
    m_descField->end(false);
    m_descriptionEdited = false;
    m_descriptionPopover->adjustSize();
    const QPoint at = anchor ? anchor->mapToGlobal(QPoint(0, anchor->height())) : mapToGlobal(QPoint(0, 0));
    m_descriptionPopover->move(at);
    m_descriptionPopover->show();
    m_descField->setFocus();
}

void ClassManagerWindow::copy()
{
    if (m_manager.orderMode())
        return;
    auto *mime = new QMimeData;
    mime->setData(QString::fromLatin1(kClassClipboardType), m_manager.copyRows(selectedRows()));
    // The clipboard takes ownership of the mime data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void ClassManagerWindow::paste()
{
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    const QString type = QString::fromLatin1(kClassClipboardType);
    // Text or pictures from elsewhere lack the class format and are ignored, as is a paste in
    // order mode.
    if (m_manager.orderMode() || !mime || !mime->hasFormat(type))
        return;
    QString reason;
    // A refused paste is logged when the manager gives a reason; otherwise it passes silently.
    if (!m_manager.pasteClasses(mime->data(type), &reason) && !reason.isEmpty())
        qInfo().noquote() << "Classes not pasted:" << reason;
}

bool ClassManagerWindow::event(QEvent *event)
{
    // The document window's menu keys (New, Delete) must not take Ctrl+N and
    // Delete from the manager while it is the key window.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Accepting the override makes Qt deliver the key as a normal key press, which
        // keyPressEvent() then handles. Ctrl+N is claimed even from the search field; the other
        // keys are left to a text field that has the focus, for its own deleting, copying and
        // undoing.
        const bool ctrlN = key->key() == Qt::Key_N && key->modifiers() == Qt::ControlModifier;
        const bool inField = qobject_cast<QLineEdit *>(focusWidget()) != nullptr;
        const bool del = (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) && !inField;
        const bool edit = !inField && (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) ||
                                       (m_manager.orderMode() && (key->matches(QKeySequence::Undo) ||
                                                                  key->matches(QKeySequence::Redo))));
        if (ctrlN || del || edit) {
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void ClassManagerWindow::keyPressEvent(QKeyEvent *event)
{
    // openAddClassSheet() opens nothing in order mode, but the key is used up all the same.
    if (event->key() == Qt::Key_N && event->modifiers() == Qt::ControlModifier) {
        openAddClassSheet();
        return;
    }
    if (!qobject_cast<QLineEdit *>(focusWidget())) {
        if (event->matches(QKeySequence::Copy))
            return copy();
        if (event->matches(QKeySequence::Paste))
            return paste();
        // Undo and redo work on the manager's stack in order mode alone, matching the keys claimed
        // in event().
        if (m_manager.orderMode() && event->matches(QKeySequence::Undo))
            return m_manager.undoStack().undo();
        if (m_manager.orderMode() && event->matches(QKeySequence::Redo))
            return m_manager.undoStack().redo();
    }
    // The key reached the manager, so it has the focus: the same Delete as
    // the menu's.
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && !m_manager.orderMode() &&
        !qobject_cast<QLineEdit *>(focusWidget())) {
        // Goes through the target registered in the constructor, so the key and the menu command
        // share one path.
        FocusedCommandTargets::instance().runDelete(FocusedCommandTargets::Owner::ClassManager);
        return;
    }
    QWidget::keyPressEvent(event);
}

void ClassManagerWindow::hideEvent(QHideEvent *event)
{
    // Runs on each hide, not just on a final close, so the manager can be told this several times
    // in the window's life.
    m_manager.windowClosed();
    QWidget::hideEvent(event);
}

} // namespace zunds
