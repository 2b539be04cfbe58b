/*
 * Builds the class editor panel and keeps it in step with a ClassEditorModel. Controls pass user
 * actions to the model, and the model's signals come back to refresh the header, the property
 * rows, the order list or the CSS text. The panel switches between a page for elements without a
 * class and an editor page, whose body shows one of three modes chosen by setUIMode. Typed CSS
 * waits on a short timer, so applyPendingCodeEdit has to run before the mode or the loaded class
 * data changes. Flags shared by these paths tell programmatic updates from user edits and record
 * whether the property grid can be shown again without a rebuild.
 */
#include "classes/ui/classeditorview.h"
#include "controls/ui/appstyle.h"
#include "controls/undokeys.h"

#include "code/editor/ui/codetextfield.h"
#include "classes/classnames.h"
#include "classes/csscatalogue.h"
#include "classes/ui/breakpointselector.h"
#include "classes/ui/csspropertyitems.h"

#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTextDocument>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

namespace zunds {

namespace {

} // namespace

// The model is held by reference, so the caller owns it and must keep it alive as long as the
// view. The widgets are built first and the signals connected afterwards, because the handlers use
// members from all over the panel.
ClassEditorView::ClassEditorView(ClassEditorModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("classEditorView"));
    setUpItemEntrance();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The sidebar decides the width: everything scrolls inside it rather than
    // widening the sidebar over the canvas.
    auto *frame = new QScrollArea(this);
    frame->setWidgetResizable(true);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pages = new QStackedWidget(frame);
    frame->setWidget(m_pages);
    outer->addWidget(frame);

    // No class: a field that adds a new class to the selected element.
    m_noClass = new QWidget(m_pages);
    auto *noLayout = new QVBoxLayout(m_noClass);
    auto *noLabel = new QLabel(tr("The selected element has no class. Type a name to add one."), m_noClass);
    noLabel->setWordWrap(true);
    m_newClass = new QLineEdit(m_noClass);
    m_newClass->setObjectName(QStringLiteral("newClassNameField"));
    m_newClass->setPlaceholderText(tr("New class name"));
    noLayout->addWidget(noLabel);
    noLayout->addWidget(m_newClass);
    noLayout->addStretch(1);
    // textEdited reports only changes made by the user, so the setText call in here does not
    // trigger the handler again. Typing "my card" becomes "my-card" as the space is entered.
    connect(m_newClass, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (text.contains(QLatin1Char(' ')))
            m_newClass->setText(QString(text).replace(QLatin1Char(' '), QLatin1Char('-')));
    });
    connect(m_newClass, &QLineEdit::returnPressed, this, [this] {
        const QString name = checkClassName(m_newClass->text()).replace(QLatin1Char(' '), QLatin1Char('-'));
        if (name.isEmpty())
            return;
        // The class is added to the element first, then loaded into the model by the same name,
        // which moves the panel on to editing it.
        m_model.store().addNewClassToElement(name);
        m_model.populateClassData(name);
    });
    // This becomes page 0 of m_pages and the editor added further down becomes page 1. The model
    // signal handlers switch to the editor by that number, so the order of insertion matters.
    m_pages->addWidget(m_noClass);

    auto *editor = new QWidget(m_pages);
    editor->setObjectName(QStringLiteral("mainEditorUIView"));
    auto *layout = new QVBoxLayout(editor);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    auto *nameRow = new QHBoxLayout;
    m_name = new QLineEdit(editor);
    m_name->setObjectName(QStringLiteral("classNameField"));
    m_lock = new QToolButton(editor);
    m_lock->setObjectName(QStringLiteral("toggleLockBtn"));
    m_lock->setCheckable(true);
    m_lock->setAccessibleName(tr("lock"));
    m_elementClasses = new QToolButton(editor);
    m_elementClasses->setObjectName(QStringLiteral("elementClassSelectBtn"));
    m_elementClasses->setPopupMode(QToolButton::InstantPopup);
    setAppIcon(m_elementClasses, QStringLiteral("list-ul"), QStringLiteral("\u2630"));
    m_elementClasses->setToolTip(tr("Classes of the selected element"));
    m_elementClasses->setMenu(new QMenu(m_elementClasses));
    m_settings = new QToolButton(editor);
    m_settings->setObjectName(QStringLiteral("settingsBtn"));
    m_settings->setPopupMode(QToolButton::InstantPopup);
    setAppIcon(m_settings, QStringLiteral("cog"), QStringLiteral("\u2699"));
    m_settings->setAccessibleName(tr("Settings"));
    m_settings->setMenu(new QMenu(m_settings));
    // The menu is filled each time it is about to open, so its titles and enabled states match the
    // model and the handlers at that moment.
    connect(m_settings->menu(), &QMenu::aboutToShow, this, &ClassEditorView::fillSettingsMenu);
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_lock);
    nameRow->addWidget(m_elementClasses);
    nameRow->addWidget(m_settings);
    layout->addLayout(nameRow);

    auto *choices = new QHBoxLayout;
    m_state = new QComboBox(editor);
    m_state->setObjectName(QStringLiteral("stateSelector"));
    // Each entry shows a readable title but carries the raw state as its data. The raw value is
    // what goes to the model and what refreshHeader searches for.
    for (const QString &state : classEditorStates())
        m_state->addItem(cssPropertyTitle(state), state);
    // Created without a parent; adding it to breakpointRow below hands it to breakpointBackground,
    // which then owns it.
    m_breakpoint = new BreakpointSelector;
    m_mode = new QComboBox(editor);
    m_mode->setObjectName(QStringLiteral("uiModeSeg"));
    // The entries must stay in the order of the UIMode values, since the chosen index is cast
    // straight to UIMode and setUIMode casts the mode back to an index.
    m_mode->addItems({tr("Properties"), tr("Order"), tr("CSS")});
    // The breakpoint chooser has a row of its own: beside the state and
    // mode pop-ups its title would not fit a sidebar.
    choices->addWidget(m_state, 1);
    choices->addWidget(m_mode, 1);
    layout->addLayout(choices);
    auto *breakpointBackground = new BreakpointControlView(editor);
    auto *breakpointRow = new QHBoxLayout(breakpointBackground);
    breakpointRow->setContentsMargins(1, 1, 1, 1);
    breakpointRow->addWidget(m_breakpoint);
    layout->addWidget(breakpointBackground);

    m_warning = new QLabel(tr("This class is not on the selected element."), editor);
    m_warning->setObjectName(QStringLiteral("warningAlert"));
    m_warning->setWordWrap(true);
    m_warning->hide();
    layout->addWidget(m_warning);

    auto *actions = new QHBoxLayout;
    m_undo = new QPushButton(tr("Undo"), editor);
    m_redo = new QPushButton(tr("Redo"), editor);
    m_revert = new QPushButton(tr("Revert"), editor);
    for (QPushButton *b : {m_undo, m_redo, m_revert}) {
        // The object name comes from the button's text, so an untranslated "Undo" gives
        // "undoClassBtn". The revert button's name is replaced right after the loop.
        b->setObjectName(b->text().toLower() + QStringLiteral("ClassBtn"));
        actions->addWidget(b);
    }
    m_revert->setObjectName(QStringLiteral("revertUI"));
    actions->addStretch(1);
    layout->addLayout(actions);

    m_search = new QLineEdit(editor);
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);

    // The pages go in as grid, order list and code, giving indexes 0, 1 and 2. setUIMode selects
    // them by these numbers.
    m_body = new QStackedWidget(editor);
    auto *scroll = new QScrollArea(m_body);
    scroll->setObjectName(QStringLiteral("gridContainer"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_grid = new QWidget(scroll);
    m_grid->setObjectName(QStringLiteral("rulesGrid"));
    m_gridLayout = new QVBoxLayout(m_grid);
    m_gridLayout->setContentsMargins(0, 0, 0, 0);
    scroll->setWidget(m_grid);
    m_grid->installEventFilter(this);
    m_body->addWidget(scroll);
    m_orderList = new QListWidget(m_body);
    m_orderList->setObjectName(QStringLiteral("orderList"));
    m_orderList->setDragDropMode(QAbstractItemView::InternalMove);
    m_orderList->setDefaultDropAction(Qt::MoveAction);
    m_orderList->setContextMenuPolicy(Qt::CustomContextMenu);
    m_body->addWidget(m_orderList);
    m_code = new CodeTextField(m_body);
    m_code->setObjectName(QStringLiteral("cssCodeEditor"));
    m_code->setSyntaxType(CodeTextField::CSS);
    m_code->setCssMode(true);
    m_code->setReadOnly(true);
    m_body->addWidget(m_code);
    layout->addWidget(m_body, 1);
    m_noResults = new QLabel(editor);
    m_noResults->setObjectName(QStringLiteral("noResultsLabel"));
    m_noResults->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_noResults);
    m_pages->addWidget(editor);
    m_pages->setCurrentWidget(m_noClass);

    // As a Qt::Popup this frame is a window of its own that closes on a click outside it, while
    // the view still owns it as its parent.
    m_descriptionPopup = new QFrame(this, Qt::Popup);
    m_descriptionPopup->setObjectName(QStringLiteral("editDescriptionView"));
    auto *descriptionLayout = new QVBoxLayout(m_descriptionPopup);
    m_description = new QPlainTextEdit(m_descriptionPopup);
    m_description->setObjectName(QStringLiteral("descriptionField"));
    m_description->setPlaceholderText(tr("This class is used for..."));
    m_description->setMinimumSize(260, 90);
    descriptionLayout->addWidget(m_description);
    // Text counts as an edit only while the popup is visible and differs from the model. Filling
    // the field before the popup is shown therefore writes nothing back.
    connect(m_description, &QPlainTextEdit::textChanged, this, [this] {
        if (m_descriptionPopup->isVisible() && m_model.description() != m_description->toPlainText())
            m_model.setDescription(m_description->toPlainText());
    });

    // Each edit restarts this timer, so the text is sent only after a pause of 300 ms. Edits at 0
    // ms and 200 ms lead to one request at about 500 ms.
    m_codeTimer.setSingleShot(true);
    m_codeTimer.setInterval(300);
    m_searchTimer.setSingleShot(true);
    m_searchTimer.setInterval(250);
    // The text is validated off the main thread; typing on meanwhile
    // drops that answer, and the next pause asks again.
    connect(&m_codeTimer, &QTimer::timeout, this, [this] {
        if (codeMode())
            m_model.requestCodeText(m_code->text());
    });
    // Typing belongs to the class, state and breakpoint it was typed at.
    connect(&m_model, &ClassEditorModel::aboutToReload, this, &ClassEditorView::applyPendingCodeEdit);
    connect(&m_searchTimer, &QTimer::timeout, this, &ClassEditorView::rebuildRows);
    // m_updating is set while the view itself replaces the text, so such changes are not treated
    // as typing. A real edit marks the grid as stale, drops a request made for the older text and
    // starts the wait again.
    connect(m_code, &CodeTextField::textEdited, this, [this] {
        if (m_updating)
            return;
        m_gridStale = true;
        m_model.discardPendingCodeText();
        m_codeTimer.start();
    });
    // textChanged also fires for text set by code, which is why setSearchText stops this timer and
    // rebuilds at once.
    connect(m_search, &QLineEdit::textChanged, this, [this] { m_searchTimer.start(); });
    // editingFinished comes on Enter and also when the field loses focus, so an unchanged name
    // must end here without a rename. An empty or blank entry puts the active class name back.
    connect(m_name, &QLineEdit::editingFinished, this, [this] {
        const QString typed = m_name->text().trimmed();
        if (typed.isEmpty()) {
            m_name->setText(m_model.activeClassName());
            return;
        }
        if (typed == m_model.activeClassName())
            return;
        const ClassRenameReply reply = m_model.processRenameClass(typed);
        if (reply.error && m_reportError)
            m_reportError(reply.message);
    });
    // The intention is noted before the toggle, because afterwards the model already has its new
    // state. The sound plays only when a class was unlocked before and the model reports it locked
    // now, so unlocking stays silent.
    connect(m_lock, &QToolButton::clicked, this, [this] {
        const bool locking = m_model.hasClass() && !m_model.locked();
        m_model.toggleLock();
        if (locking && m_model.locked() && m_playSound)
            m_playSound(QStringLiteral("Frog"));
    });
    // activated is emitted only for a choice made by the user. The setCurrentIndex call in
    // refreshHeader therefore does not feed the state back into the model.
    connect(m_state, &QComboBox::activated, this,
            [this](int index) { m_model.processSetActiveState(m_state->itemData(index).toString()); });
    // The outside handler runs before the refresh, so the model reloads its class data with
    // whatever the handler has changed already in place.
    m_breakpoint->setHandler([this](int breakpoint) {
        if (m_setBreakpoint)
            m_setBreakpoint(breakpoint);
        m_model.refreshActiveClassData();
    });
    connect(m_mode, &QComboBox::activated, this, [this](int index) { setUIMode(UIMode(index)); });
    connect(m_undo, &QPushButton::clicked, this, &ClassEditorView::undo);
    connect(m_redo, &QPushButton::clicked, this, &ClassEditorView::redo);
    // The undo keys anywhere in the editor, except in the fields that keep
    // their own typing history, take back the editor's own steps.
    qApp->installEventFilter(this);
    connect(m_revert, &QPushButton::clicked, this, [this] { m_model.revertChanges(); });
    // The work is queued so that the new order is read once the drop has finished, not from inside
    // the list model's own signal. Moves made while m_updating is set are ignored.
    connect(m_orderList->model(), &QAbstractItemModel::rowsMoved, this, [this] {
        if (!m_updating)
            QMetaObject::invokeMethod(this, &ClassEditorView::applyOrderFromList, Qt::QueuedConnection);
    });
    // The row's user data holds the property name, which leads to the matching grid item; that
    // item supplies the menu. A click on empty space, a property without an item or a locked class
    // opens nothing.
    connect(m_orderList, &QListWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QListWidgetItem *row = m_orderList->itemAt(at);
        CSSPropertyItem *it = row ? item(row->data(Qt::UserRole).toString()) : nullptr;
        if (!it || m_model.locked())
            return;
        QMenu menu;
        it->fillPropertyMenu(&menu, true);
        menu.exec(m_orderList->viewport()->mapToGlobal(at));
    });

    connect(&m_model, &ClassEditorModel::rowsReset, this, [this] {
        m_pages->setCurrentIndex(1);
        refreshHeader();
        rebuildRows();
    });
    connect(&m_model, &ClassEditorModel::classChanged, this, [this] {
        m_hasAnimatedItems = false; // another class: its items come in
        m_pages->setCurrentIndex(1);
        refreshHeader();
    });
    // Order mode is left for the grid before the empty page appears. The other two modes are kept
    // for the next class.
    connect(&m_model, &ClassEditorModel::noClass, this, [this] {
        if (m_uiMode == OrderMode)
            setUIMode(GridMode);
        m_pages->setCurrentWidget(m_noClass);
        m_newClass->clear();
    });
    connect(&m_model, &ClassEditorModel::historyChanged, this, &ClassEditorView::refreshHeader);
    connect(&m_model, &ClassEditorModel::lockChanged, this, [this] {
        refreshHeader();
        rebuildRows();
    });
    // A single changed property refreshes its own item instead of rebuilding the grid, while a
    // visible order list is rebuilt whole. The CSS text is replaced only when its field has no
    // focus, so text being typed is not overwritten.
    connect(&m_model, &ClassEditorModel::rowChanged, this, [this](const QString &property) {
        refreshHeader();
        refreshItem(property);
        if (m_uiMode == OrderMode)
            rebuildOrderList();
        if (codeMode() && !m_code->hasFocus()) {
            m_updating = true;
            m_code->setText(m_model.codeText());
            m_updating = false;
        }
    });
}

// Gives null when there is no item for the property, so callers must check the result.
CSSPropertyItem *ClassEditorView::item(const QString &property) const
{
    return m_items.value(property);
}

QWidget *ClassEditorView::rowEditor(const QString &property) const
{
    CSSPropertyItem *it = item(property);
    return it ? it->control() : nullptr;
}

// Switches the body between grid, order list and CSS text. Entering code mode loads the text from
// the model and remembers what was shown before; leaving it applies unfinished typing, then either
// brings the old page back as it was or rebuilds. Choosing the current mode again is allowed.
void ClassEditorView::setUIMode(UIMode mode)
{
    const UIMode before = m_uiMode;
    const bool leavingCode = m_uiMode == CodeMode && mode != CodeMode;
    const bool enteringCode = m_uiMode != CodeMode && mode == CodeMode;
    // Cleared only on a real change of mode, so that choosing the same mode again does not make
    // the items come in anew.
    if (mode != m_uiMode)
        m_hasAnimatedItems = false;
    m_uiMode = mode;
    m_mode->setCurrentIndex(int(mode));
    m_body->setCurrentIndex(int(mode == GridMode ? 0 : (mode == OrderMode ? 1 : 2)));
    m_search->setEnabled(mode != CodeMode);
    m_code->setReadOnly(mode != CodeMode || m_model.locked());
    if (mode == CodeMode) {
        // Already in code mode: only the focus moves. Loading the model's text here would
        // overwrite typing that has not been applied yet.
        if (!enteringCode) {
            m_code->setFocus();
            return;
        }
        // These values describe the page being left. With m_gridStale cleared now, a later true
        // value means the rows can no longer be reused. Going from grid to code and back can reuse
        // them, but going from grid to code to order always rebuilds.
        m_modeBeforeCode = before;
        m_gridStale = false;
        m_noResultsBeforeCode = m_noResults->isVisible();
        m_updating = true;
        m_code->setText(m_model.codeText());
        m_updating = false;
        m_noResults->hide();
        m_code->setFocus();
        return;
    }
    if (leavingCode) {
        // A pending code edit is applied before the grid comes back.
        applyPendingCodeEdit();
        // Nothing typed and nothing reloaded meanwhile: the grid comes back
        // as it was left (scroll, open rows), its items fading in.
        if (!m_gridStale && mode == m_modeBeforeCode) {
            m_noResults->setVisible(m_noResultsBeforeCode);
            // Deferred until control returns to the event loop, after the page switch made above.
            QTimer::singleShot(0, this, &ClassEditorView::animateItemsIn);
            return;
        }
    }
    rebuildRows();
}

// Finishes typing that has not reached the model. It is pending either while the timer still runs,
// or after the request has gone out and its answer has not come; with neither, nothing happens.
// The timer is stopped first so that the same text is not requested again later.
void ClassEditorView::applyPendingCodeEdit()
{
    if (!m_codeTimer.isActive() && !m_model.codeTextPending())
        return;
    m_codeTimer.stop();
    m_model.applyCodeText(m_code->text());
}

// Applies the search at once. Setting a different text starts the search timer through
// textChanged, so the timer is stopped to avoid a second rebuild 250 ms later.
void ClassEditorView::setSearchText(const QString &text)
{
    m_search->setText(text);
    m_searchTimer.stop();
    rebuildRows();
}

void ClassEditorView::setBreakpoint(int breakpoint)
{
    m_breakpoint->setBreakpoint(breakpoint);
}

void ClassEditorView::setWindowMode(bool windowMode)
{
    m_windowMode = windowMode;
}

void ClassEditorView::setAddToLibraryHandler(std::function<void(const QString &)> handler)
{
    m_addToLibrary = std::move(handler);
}

void ClassEditorView::setUnusedClassesHandler(std::function<void()> handler)
{
    m_findUnused = std::move(handler);
}

void ClassEditorView::setSelectionClasses(const QStringList &classes)
{
    m_selectionClasses = classes;
    refreshHeader();
}

// Brings the controls around the body in line with the model. It runs after many model signals, so
// it must not disturb the user: the name field is left alone while it has the focus.
void ClassEditorView::refreshHeader()
{
    if (!m_name->hasFocus())
        m_name->setText(m_model.activeClassName());
    const bool locked = m_model.locked();
    m_lock->setChecked(locked);
    setAppIcon(m_lock, locked ? QStringLiteral("lock") : QStringLiteral("unlock"), locked ? tr("Locked") : tr("Lock"));
    m_lock->setToolTip(locked ? tr("Unlock Class") : tr("Lock Class"));
    // A long name in a narrow editor keeps its room; the lock steps aside.
    m_lock->setVisible(!(m_grid->width() < 290 && m_model.activeClassName().size() >= 11));
    m_name->setReadOnly(locked);
    // findData gives -1 for a state that is not in the list, and qMax turns that into the first
    // entry.
    m_state->setCurrentIndex(qMax(0, m_state->findData(m_model.activeState())));
    m_undo->setEnabled(m_model.canUndo());
    m_redo->setEnabled(m_model.canRedo());
    m_revert->setVisible(m_model.revertAvailable());
    // The same rule as in setUIMode: the text can be edited only in code mode and only while the
    // class is unlocked. It is repeated here because the lock can change without a change of mode.
    m_code->setReadOnly(!codeMode() || locked);
    m_grid->setEnabled(true);
    m_orderList->setDragEnabled(!locked);
    // With no known selection classes the warning stays hidden. With "card" active it shows for a
    // selection of "box" and "wide", and hides once the selection includes "card".
    m_warning->setVisible(m_model.hasClass() && !m_selectionClasses.isEmpty() &&
                          !m_selectionClasses.contains(m_model.activeClassName()));
    refreshElementClassMenu();
}

// Rebuilds the menu from the selection's classes and ticks the active one. Choosing the class that
// is already active loads nothing.
void ClassEditorView::refreshElementClassMenu()
{
    QMenu *menu = m_elementClasses->menu();
    menu->clear();
    for (const QString &name : std::as_const(m_selectionClasses)) {
        if (name.isEmpty())
            continue;
        QAction *a = menu->addAction(name);
        a->setCheckable(true);
        a->setChecked(name == m_model.activeClassName());
        connect(a, &QAction::triggered, this, [this, name] {
            if (name != m_model.activeClassName())
                m_model.populateClassData(name);
        });
    }
    // The button is of use only when there is a choice. A selection of "card" and an empty name
    // yields one entry, so the button is hidden.
    m_elementClasses->setVisible(menu->actions().size() >= 2);
}

void ClassEditorView::fillSettingsMenu()
{
    QMenu *menu = m_settings->menu();
    menu->clear();
    const bool has = m_model.hasClass();
    menu->addAction(tr("Edit Description\u2026"), this, &ClassEditorView::showEditDescriptionPopover)->setEnabled(has);
    menu->addAction(tr("Duplicate Class"), this, [this] { m_model.duplicate(); })->setEnabled(has);
    QAction *library = menu->addAction(tr("Add to Class Library"), this, [this] {
        if (m_addToLibrary)
            m_addToLibrary(m_model.activeClassName());
    });
    // This entry needs both a loaded class and a handler, while the search for unused classes
    // below needs only its handler.
    library->setEnabled(has && bool(m_addToLibrary));
    QAction *unused = menu->addAction(tr("Find Unused Classes"), this, [this] {
        if (m_findUnused)
            m_findUnused();
    });
    unused->setEnabled(bool(m_findUnused));
    menu->addSeparator();
    menu->addAction(tr("Delete Class"), this, [this] { m_model.deleteClass(); })->setEnabled(has);
    menu->addSeparator();
    // The title names the mode the click leads to, not the current one. The flag is flipped before
    // the handler is called, so the handler receives the new mode.
    QAction *windowMode = menu->addAction(m_windowMode ? tr("Sidebar Mode") : tr("Window Mode"), this, [this] {
        m_windowMode = !m_windowMode;
        if (m_windowModeHandler)
            m_windowModeHandler(m_windowMode);
    });
    windowMode->setObjectName(QStringLiteral("windowModeItem"));
    windowMode->setEnabled(bool(m_windowModeHandler));
}

void ClassEditorView::showEditDescriptionPopover()
{
    if (!m_model.hasClass())
        return;
    // The text must be set while the popup is still hidden, since the textChanged handler takes
    // changes in a visible popup as edits.
    m_description->setPlainText(m_model.description());
    // The size has to be settled before the move, because the position depends on the popup's
    // width. With a button 24 wide and a popup 284 wide, the offset is -260, which lines up their
    // right edges just below the button.
    m_descriptionPopup->adjustSize();
    m_descriptionPopup->move(m_settings->mapToGlobal(QPoint(m_settings->width() - m_descriptionPopup->width(),
                                                            m_settings->height())));
    m_descriptionPopup->show();
    m_description->setFocus();
}

// Two items share a row only in grid mode, without a search and with enough width. A grid 441 wide
// leaves 421 and qualifies; at 440 it leaves 420 and does not.
bool ClassEditorView::twoPerRow() const
{
    return m_uiMode == GridMode && m_search->text().trimmed().isEmpty() && m_grid->width() - 20 > 420;
}

void ClassEditorView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The same rule as in refreshHeader, repeated because a resize changes the width without a
    // model signal. In a grid 280 wide, "card-header" with 11 characters hides the lock and
    // "card-title" with 10 keeps it.
    m_lock->setVisible(!(m_grid->width() < 290 && m_model.activeClassName().size() >= 11));
}

// The model returns false when it could not undo, and the sound then tells the user so. redo works
// the same way.
void ClassEditorView::undo()
{
    if (!m_model.undo() && m_playSound)
        m_playSound(QStringLiteral("Funk"));
}

void ClassEditorView::redo()
{
    if (!m_model.redo() && m_playSound)
        m_playSound(QStringLiteral("Funk"));
}

// Serves two filters: the one on the application, for undo and redo keys, and the one on the grid,
// for its width. Returning true consumes a key event; everything else goes on to the base class.
bool ClassEditorView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
        auto *target = qobject_cast<QWidget *>(watched);
        // These fields undo their own typing, so their keys are left to them. The CSS field counts
        // only in code mode.
        const bool ownHistory = target == m_search || target == m_name || target == m_newClass
                                || target == m_description || (target == m_code && codeMode());
        // The application filter sees events for the whole program, so the target must be a widget
        // inside this view, and the view must be visible with a class loaded.
        if (target && !ownHistory && isVisible() && m_model.hasClass() && isAncestorOf(target)
            && takeUndoRedoKeys(event, [this](bool redoKey) { redoKey ? redo() : undo(); }))
            return true;
    }
    if (watched == m_grid && event->type() == QEvent::Resize) {
        // A full-width segmented row is taller in a narrow grid: the heights
        // follow the width without a rebuild.
        const double width = m_grid->width() - 20;
        for (auto it = m_items.cbegin(); it != m_items.cend(); ++it)
            if (it.value() && cssItemKind(it.key()) == CSSItemKind::Segmented)
                it.value()->setMinimumHeight(cssItemHeight(it.key(), QString(), width));
    }
    if (watched == m_grid && event->type() == QEvent::Resize && m_model.hasClass() &&
        twoPerRow() != m_lastTwoPerRow) {
        // Not from inside the grid's own resize: its rows are remade.
        QTimer::singleShot(0, this, [this] {
            // Tested again because the width, mode, search text or class may have changed before
            // the timer fires; a grid that has returned to its former layout needs no rebuild.
            if (m_model.hasClass() && twoPerRow() != m_lastTwoPerRow)
                rebuildRows();
        });
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zunds
