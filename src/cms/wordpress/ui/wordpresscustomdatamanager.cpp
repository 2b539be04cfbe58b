/*
 * A window for editing three kinds of Wordpress records (post types, field types, customizer
 * items) whose lists are read and written through a wordpressdata::Host. The table shows the names
 * of one kind, and a small form beside the row edits the selected record. Typed text waits half a
 * second in the m_pending fields before writeValue stores it, while boxes and menus store at once.
 * Since the waiting edit is tied to a row number and a kind, actions that change rows or kind call
 * flushPendingEdit first. Reorders go through the undo stack, which is emptied when the kind
 * changes or records are added or removed.
 */
#include "cms/wordpress/ui/wordpresscustomdatamanager.h"

#include "controls/ui/appstyle.h"
#include "controls/undokeys.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QUndoCommand>
#include <QUndoStack>
#include <QUrl>
#include <QVBoxLayout>

namespace zunds {

namespace {

// A reorder of one kind's list; its undo is the inverse move.
class WordpressReorderCommand : public QUndoCommand
{
public:
    // Holds row numbers and not records, so it is valid just as long as the list keeps its
    // records; the manager clears its stack after adding or removing. Nothing moves here: pushing
    // the command on the stack calls redo().
    WordpressReorderCommand(wpCustomDataManager *manager, wordpressdata::Host host, int mode, int from, int target)
        : QUndoCommand(QCoreApplication::translate("Zunds", "Wordpress Custom Data Reordering"))
        , m_manager(manager)
        , m_host(std::move(host))
        , m_mode(mode)
        , m_from(from)
        , m_target(target)
    {
    }
    void redo() override { move(m_from, m_target); }
    void undo() override { move(m_target, m_from); }

private:
    // Serves both directions: with A B C D, move(0, 2) gives B C A D and move(2, 0) restores A B C
    // D.
    void move(int from, int to)
    {
        // The waiting edit names its row in the old order, and has to be stored before the list is
        // read below, or setList would write the old value back over it.
        if (m_manager)
            m_manager->flushPendingEdit();
        QVariantList list = m_host.list(m_mode);
        // A row outside the list makes the command do nothing.
        if (from < 0 || from >= list.size() || to < 0 || to >= list.size())
            return;
        list.move(from, to);
        m_host.setList(m_mode, list);
        m_host.markUnsaved();
        if (m_manager) {
            // refreshTable keeps the selected row number, which now belongs to another record, so
            // the moved one is selected afterwards.
            m_manager->refreshTable();
            m_manager->setSelectedRow(to);
        }
    }
    // Turns null when the manager is destroyed; the list can still be moved through m_host.
    QPointer<wpCustomDataManager> m_manager;
    wordpressdata::Host m_host;
    int m_mode, m_from, m_target;
};

QString wpManagerText(const char *text)
{
    return QCoreApplication::translate("Zunds", text);
}

} // namespace

// Builds the widgets, then connects them, then fills them. The connections use signals that Qt
// sends for a user's action (activated, clicked, textEdited), so filling the form from code does
// not write back to the record.
wpCustomDataManager::wpCustomDataManager(wordpressdata::Host host, std::function<QString()> projectID, QWidget *parent)
    : QWidget(parent)
    , m_host(std::move(host))
    , m_projectID(std::move(projectID))
{
    setObjectName(QStringLiteral("wpCustomDataManager"));
    setWindowTitle(wpManagerText("Wordpress Custom Data Manager"));
    m_undo = new QUndoStack(this);
    // Qt accepts a limit only while the stack is empty, so it is set right after creation.
    m_undo->setUndoLimit(20);
    // Each key typed restarts the timer, so the write comes 500 ms after the last one.
    m_editTimer.setSingleShot(true);
    m_editTimer.setInterval(500);
    connect(&m_editTimer, &QTimer::timeout, this, &wpCustomDataManager::updateArrayDataItem);

    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    outer->addLayout(left, 1);
    // The index of an item is used as the mode, so the order here must agree with the modes of
    // wordpressdata and with the warnings in processSetDataMode.
    dataModeSelector = new QComboBox(this);
    dataModeSelector->setObjectName(QStringLiteral("dataModeSelector"));
    dataModeSelector->addItems({wpManagerText("Custom Post Types"), wpManagerText("Custom Field Types"),
                                wpManagerText("Customizer Items")});
    left->addWidget(dataModeSelector);
    customDataTable = new QListWidget(this);
    customDataTable->setObjectName(QStringLiteral("customDataTable"));
    customDataTable->setSelectionMode(QAbstractItemView::ExtendedSelection);
    customDataTable->setDragDropMode(QAbstractItemView::InternalMove);
    customDataTable->setDefaultDropAction(Qt::MoveAction);
    customDataTable->installEventFilter(this);
    left->addWidget(customDataTable, 1);
    auto *buttons = new QHBoxLayout;
    addBtn = new QPushButton(this);
    setAppIcon(addBtn, QStringLiteral("plus"), wpManagerText("Add Item"));
    addBtn->setObjectName(QStringLiteral("addBtn"));
    addBtn->setToolTip(wpManagerText("Add Item"));
    removeBtn = new QPushButton(this);
    setAppIcon(removeBtn, QStringLiteral("minus"), wpManagerText("Remove Item"));
    removeBtn->setObjectName(QStringLiteral("removeBtn"));
    removeBtn->setToolTip(wpManagerText("Remove Item"));
    removeBtn->setEnabled(false);
    buttons->addWidget(addBtn);
    buttons->addWidget(removeBtn);
    buttons->addStretch();
    left->addLayout(buttons);

    // The edit form opens beside its row, as a small window of its own.
    auto *popover = new QFrame(this, Qt::Tool | Qt::FramelessWindowHint);
    popover->setFrameShape(QFrame::StyledPanel);
    editForm = popover;
    editForm->setObjectName(QStringLiteral("editCustomDataPopoverView"));
    editForm->hide();
    auto *closeForm = new QAction(editForm);
    closeForm->setShortcut(QKeySequence(Qt::Key_Escape));
    // Escape closes the form whichever of its fields has the focus.
    closeForm->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    connect(closeForm, &QAction::triggered, editForm, &QWidget::hide);
    editForm->addAction(closeForm);
    auto *form = new QVBoxLayout(editForm);
    auto *names = new QFormLayout;
    form->addLayout(names);
    // The fields start as children of the manager; the layouts they are added to move them into
    // the form.
    auto field = [this](const char *name, const char *tip) {
        auto *f = new QLineEdit(this);
        f->setObjectName(QLatin1String(name));
        f->setToolTip(wpManagerText(tip));
        return f;
    };
    nameTextField = field("nameTextField", "The singular custom post type name.");
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(nameTextField, 1);
    warningIcon = new QLabel(QStringLiteral("\u26A0"), this);
    warningIcon->setObjectName(QStringLiteral("warningIcon"));
    warningIcon->hide();
    nameRow->addWidget(warningIcon);
    names->addRow(wpManagerText("Name:"), nameRow);

    customPostControlView = new QWidget(editForm);
    customPostControlView->setObjectName(QStringLiteral("customPostControlView"));
    auto *post = new QFormLayout(customPostControlView);
    post->setContentsMargins(0, 0, 0, 0);
    nameMultiTextField = field("nameMultiTextField", "The multiple custom post type name.");
    descTextField = field("descTextField", "The custom post type description.");
    menuIconField = field("menuIconField", "The icon used for the custom post type in the Wordpress admin.");
    multiNameLabel = new QLabel(wpManagerText("Name Multi:"), this);
    descLabel = new QLabel(wpManagerText("Description:"), this);
    post->addRow(multiNameLabel, nameMultiTextField);
    post->addRow(descLabel, descTextField);
    wordpressIconBtn = new QComboBox(this);
    wordpressIconBtn->setObjectName(QStringLiteral("wordpressIconBtn"));
    wordpressIconBtn->setToolTip(wpManagerText("Wordpress Icons"));
    // The title shown and the text stored under "icon". The last entry's "View All" is no icon but
    // a mark that the handler below tests for.
    static const char *const icons[][2] = {
        {"Shopping Cart", "dashicons-cart"},   {"Camera", "dashicons-camera"},        {"Video", "dashicons-video-alt"},
        {"Media", "dashicons-admin-media"},   {"Book", "dashicons-book"},            {"Tickets", "dashicons-tickets-alt"},
        {"Users", "dashicons-groups"},        {"Calendar", "dashicons-calendar-alt"}, {"Gallery", "dashicons-format-gallery"},
        {"Locations", "dashicons-location"},  {"Paint Brush", "dashicons-art"},      {"Key", "dashicons-admin-network"},
        {"Chart", "dashicons-chart-bar"},     {"Heart", "dashicons-heart"},          {"Paperclip", "dashicons-paperclip"},
        {"View All Available Icons", "View All"},
    };
    for (const auto &icon : icons)
        wordpressIconBtn->addItem(wpManagerText(icon[0]), QLatin1String(icon[1]));
    auto *iconRow = new QHBoxLayout;
    iconRow->addWidget(menuIconField, 1);
    iconRow->addWidget(wordpressIconBtn);
    post->addRow(wpManagerText("Menu Icon:"), iconRow);
    menuPositionPopBtn = new QComboBox(this);
    menuPositionPopBtn->setObjectName(QStringLiteral("menuPositionPopBtn"));
    menuPositionPopBtn->setToolTip(wpManagerText("The position that the custom post menu will display in the Wordpress admin."));
    // The number is kept as item data: it is written to the record as text ("20"), and
    // populateEditForm turns that back into a number to find the item.
    static const std::pair<const char *, int> positions[] = {
        {"Below DashBoard", 2},       {"Below Posts", 5},   {"Below Media", 10},     {"Below Links", 15},
        {"Below Pages", 20},          {"Below Comments", 25}, {"Below First Seperator", 60}, {"Below Plugins", 65},
        {"Below Users", 70},          {"Below Tools", 75},  {"Below Settings", 80},  {"Below Second Seperator", 100},
    };
    for (const auto &[title, tag] : positions)
        menuPositionPopBtn->addItem(wpManagerText(title), tag);
    post->addRow(wpManagerText("Menu Position:"), menuPositionPopBtn);
    // Object name, record key, label, tool tip. The key is used as spelled here for both reading
    // and writing, so changing "guttenburg_editor" would lose the values already stored under it.
    static const char *const switches[][4] = {
        {"publicCheckbox", "public", "Public", "Post type is public."},
        {"excludeFromSearchCheckbox", "exclude_from_search", "Exclude from search",
         "Exclude the post type from search results."},
        {"guttenbergEditorCheckbox", "guttenburg_editor", "Enable Gutenberg editor",
         "Access Gutenberg editor for post type."},
        {"showInMenuCheckbox", "show_in_menu", "Show in admin menu", "Show in Wordpress admin menu."},
        {"hasArchiveCheckbox", "has_archive", "Has archive", "Post has archive."},
        {"hierarchicalCheckbox", "hierarchical", "Hierarchical",
         "A hierarchical post type is a post type with a parent and one or more children."},
    };
    for (const auto &s : switches) {
        auto *box = new QCheckBox(wpManagerText(s[2]), this);
        box->setObjectName(QLatin1String(s[0]));
        box->setToolTip(wpManagerText(s[3]));
        // Links the box to its record key for the click handler and for populateEditForm.
        box->setProperty("targetType", QLatin1String(s[1]));
        post->addRow(QString(), box);
        checkboxes << box;
        // Stored as the words "true" and "false"; populateEditForm compares with the same text.
        connect(box, &QCheckBox::clicked, this, [this, box](bool on) {
            writeValue(box->property("targetType").toString(), on ? QStringLiteral("true") : QStringLiteral("false"),
                       selectedRow());
        });
    }
    form->addWidget(customPostControlView);

    customizerControlView = new QWidget(editForm);
    customizerControlView->setObjectName(QStringLiteral("customizerControlView"));
    auto *customizer = new QFormLayout(customizerControlView);
    customizer->setContentsMargins(0, 0, 0, 0);
    customizerTypePopBtn = new QComboBox(this);
    customizerTypePopBtn->setObjectName(QStringLiteral("customizerTypePopBtn"));
    static const char *const types[][2] = {{"Text", "input"}, {"Text Area", "textarea"}, {"Image", "image"},
                                           {"Colour", "color"}};
    for (const auto &t : types)
        customizerTypePopBtn->addItem(wpManagerText(t[0]), QLatin1String(t[1]));
    customizerValueField = field("customizerValueField", "The customizer item's default value.");
    customizer->addRow(wpManagerText("Type:"), customizerTypePopBtn);
    customizer->addRow(wpManagerText("Default Value:"), customizerValueField);
    form->addWidget(customizerControlView);
    form->addStretch();

    connect(dataModeSelector, qOverload<int>(&QComboBox::activated), this, &wpCustomDataManager::processSetDataMode);
    connect(addBtn, &QPushButton::clicked, this, &wpCustomDataManager::addCustomDataType);
    connect(removeBtn, &QPushButton::clicked, this, &wpCustomDataManager::removeItemFromArray);
    // The edit is flushed before the form is refilled. It goes to the row it was typed for, which
    // is kept in m_pendingRow, and not to the row just selected.
    connect(customDataTable, &QListWidget::itemSelectionChanged, this, [this] {
        flushPendingEdit();
        removeBtn->setEnabled(selectedRow() >= 0);
        populateEditForm();
        // An open form follows the row chosen.
        if (editForm->isVisible()) {
            if (selectedRow() >= 0)
                placeEditForm(selectedRow());
            else
                editForm->hide();
        }
    });
    // A double-click (or Return) on a row opens its form, or closes it.
    connect(customDataTable, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { openEditItemPopover(customDataTable->row(item)); });
    const QList<std::pair<QLineEdit *, QString>> fields = {
        {nameTextField, QStringLiteral("name")},     {nameMultiTextField, QStringLiteral("name-multi")},
        {descTextField, QStringLiteral("desc")},     {menuIconField, QStringLiteral("icon")},
        {customizerValueField, QStringLiteral("default-value")}};
    for (const auto &[f, key] : fields) {
        // The captures are spelled out as copies because structured bindings could not be captured
        // plainly before C++20.
        connect(f, &QLineEdit::textEdited, this, [this, f = f, key = key] { textEdited(f, key); });
        // Leaving the field (for another window, say the document's tabs)
        // writes what was typed at once.
        connect(f, &QLineEdit::editingFinished, this, &wpCustomDataManager::flushPendingEdit);
    }
    connect(menuPositionPopBtn, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        writeValue(QStringLiteral("position"), QString::number(menuPositionPopBtn->itemData(index).toInt()), selectedRow());
    });
    connect(customizerTypePopBtn, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        writeValue(QStringLiteral("type"), customizerTypePopBtn->itemData(index).toString(), selectedRow());
    });
    connect(wordpressIconBtn, qOverload<int>(&QComboBox::activated), this, [this](int index) {
        const QString icon = wordpressIconBtn->itemData(index).toString();
        // Opens the web page and leaves the record's icon as it was.
        if (icon == QLatin1String("View All")) {
            QDesktopServices::openUrl(QUrl(QStringLiteral("https://developer.wordpress.org/resource/dashicons/")));
            return;
        }
        // setText does not send the textEdited signal, so the edit is reported by hand and then
        // waits for the timer like typed text.
        menuIconField->setText(icon);
        textEdited(menuIconField, QStringLiteral("icon"));
    });
    // A drop between rows reorders the list (the table shows the list again).
    connect(customDataTable->model(), &QAbstractItemModel::rowsMoved, this,
            [this](const QModelIndex &, int start, int, const QModelIndex &, int row) {
                // Put off until the event loop runs again: the table is still busy with the drop,
                // and the move ends in refreshTable, which clears the table.
                QTimer::singleShot(0, this, [this, start, row] { moveRowToNewPosition(row, start); });
            });

    auto *undo = m_undo->createUndoAction(this);
    undo->setShortcut(QKeySequence::Undo);
    undo->setShortcutContext(Qt::WindowShortcut);
    addAction(undo);
    auto *redo = m_undo->createRedoAction(this);
    redo->setShortcut(QKeySequence::Redo);
    redo->setShortcutContext(Qt::WindowShortcut);
    addAction(redo);
    // Comes last because it fills the table and the form, and so needs every widget above.
    processSetDataMode(0);
}

void wpCustomDataManager::processSetDataMode(int mode)
{
    // Must come before m_mode changes: writeValue uses the current mode, so a name typed for post
    // type 2 would otherwise land in row 2 of another kind.
    flushPendingEdit();
    m_mode = qBound(0, mode, 2);
    dataModeSelector->setCurrentIndex(m_mode);
    // A command left over would reorder a list that is not on display, while its row was selected
    // in the one that is.
    m_undo->clear();
    refreshTable();
    static const char *const warnings[] = {"A custom post with this name already exists.",
                                           "A custom field with this name already exists.",
                                           "A customizer item with this name already exists."};
    warningIcon->setToolTip(wpManagerText(warnings[m_mode]));
    // A kind that matches neither group leaves the name as the form's one field.
    customPostControlView->setVisible(m_mode == wordpressdata::CustomPosts);
    customizerControlView->setVisible(m_mode == wordpressdata::CustomizerItems);
    editForm->hide();
}

// The row is selected before the form is looked at, because showEditForm fills the form from the
// selection and uses its argument just for the place. Activating the selected row again closes its
// open form.
void wpCustomDataManager::openEditItemPopover(int row)
{
    if (row < 0 || row >= customDataTable->count())
        return;
    if (selectedRow() != row)
        setSelectedRow(row);
    if (editForm->isVisible()) {
        editForm->hide();
        return;
    }
    showEditForm(row);
}

void wpCustomDataManager::showEditForm(int row)
{
    // The size comes first, since placeEditForm centres the form by its height.
    setPopoverHeight();
    populateEditForm();
    placeEditForm(row);
    // The form stays beside its row when the manager's window moves.
    if (m_watchedWindow != window()) {
        // One window is watched at a time; the manager may have been put into another one since
        // the form was last shown.
        if (m_watchedWindow)
            m_watchedWindow->removeEventFilter(this);
        m_watchedWindow = window();
        m_watchedWindow->installEventFilter(this);
    }
    editForm->show();
    editForm->raise();
}

void wpCustomDataManager::setPopoverHeight()
{
    // The size depends on the language and the kind; of a locale name such as "de_DE" the part
    // "de" is passed.
    editForm->setFixedSize(wordpressdata::editFormSize(QLocale().name().section(QLatin1Char('_'), 0, 0), m_mode));
}

void wpCustomDataManager::placeEditForm(int row)
{
    QListWidgetItem *item = customDataTable->item(row);
    if (!item)
        return;
    // Beside the row's right edge, centred on it, on the screen.
    const QRect rect = customDataTable->visualItemRect(item);
    // The item's rectangle is in the viewport's coordinates, so the viewport maps it and not the
    // list itself.
    QPoint at = customDataTable->viewport()->mapToGlobal(QPoint(rect.right() + 1, rect.center().y()));
    at.ry() -= editForm->height() / 2;
    if (const QScreen *screen = customDataTable->screen()) {
        const QRect area = screen->availableGeometry();
        // With a screen from 0 to 1919 and a form 300 wide, an x of 1700 is pulled back to 1619.
        // The qMax keeps the upper bound from falling below the lower one, which qBound requires,
        // when the form is larger than the screen; it then starts at the left or top edge.
        at.setX(qBound(area.left(), at.x(), qMax(area.left(), area.right() - editForm->width())));
        at.setY(qBound(area.top(), at.y(), qMax(area.top(), area.bottom() - editForm->height())));
    }
    editForm->move(at);
}

void wpCustomDataManager::hideEvent(QHideEvent *event)
{
    // The form is a window of its own, so it is hidden by hand together with the manager.
    editForm->hide();
    QWidget::hideEvent(event);
}

// Rebuilds the rows from the records and selects the same row number again, whatever record is
// there now. Callers that want another row select it afterwards.
void wpCustomDataManager::refreshTable()
{
    // A value typed for the project shown goes in before its lists are read
    // again; the lists may be another project's now, and a value typed for
    // the one shown before is not written into them.
    if (m_editTimer.isActive() && m_pendingProject == (m_projectID ? m_projectID() : QString()))
        flushPendingEdit();
    // Drops an edit that was not flushed above because it belongs to another project.
    m_editTimer.stop();
    const int row = selectedRow();
    // Clearing the table would otherwise run the selection handler in the middle of the rebuild.
    QSignalBlocker block(customDataTable);
    customDataTable->clear();
    for (const QVariant &record : records())
        customDataTable->addItem(record.toMap().value(QStringLiteral("name")).toString());
    block.unblock();
    // Signals are on again here, so selecting a row fills the form through the selection handler.
    // Without a row no signal comes, and populateEditForm is called directly to disable the form.
    if (row >= 0 && row < customDataTable->count())
        setSelectedRow(row);
    else
        populateEditForm();
    removeBtn->setEnabled(selectedRow() >= 0);
}

void wpCustomDataManager::setSelectedRow(int row)
{
    // If a row was selected, this runs the selection handler with none chosen, which closes an
    // open form. A row out of range leaves nothing selected.
    customDataTable->clearSelection();
    if (row >= 0 && row < customDataTable->count()) {
        customDataTable->setCurrentRow(row);
        customDataTable->item(row)->setSelected(true);
    }
}

// With several rows selected, this is the row of the first item Qt lists, which need not be the
// topmost; -1 stands for no selection.
int wpCustomDataManager::selectedRow() const
{
    const QList<QListWidgetItem *> selected = customDataTable->selectedItems();
    return selected.isEmpty() ? -1 : customDataTable->row(selected.first());
}

void wpCustomDataManager::moveRowToNewPosition(int to, int from)
{
    flushPendingEdit();
    const int count = int(records().size());
    // `to` may equal the count, which is a drop after the last row.
    if (from < 0 || from >= count || to < 0 || to > count)
        return;
    // The drop position counts the dragged row as still in its old place. Dragging A of A B C D
    // between C and D gives from 0 and to 3, so the target is 2 and the result B C A D. A drop
    // just before or after the row itself gives target == from.
    const int target = from < to ? to - 1 : to;
    if (target == from) {
        refreshTable();
        return;
    }
    // The push runs redo() at once, which moves the record and refreshes the table.
    m_undo->push(new WordpressReorderCommand(this, m_host, m_mode, from, target));
}

void wpCustomDataManager::addCustomDataType()
{
    flushPendingEdit();
    // A refusal is reported as a duplicate name and leaves the table, the selection and the undo
    // stack alone.
    if (!wordpressdata::addRecord(m_host, m_mode)) {
        if (errorAlert)
            errorAlert(wpManagerText("Duplicate Value"), wpManagerText("Sorry a custom data object already exists with this name."));
        return;
    }
    // The new record shifts the rows that earlier reorder commands refer to.
    m_undo->clear();
    refreshTable();
    setSelectedRow(0);
    // The new record's form opens beside it.
    showEditForm(0);
    nameTextField->setFocus();
}

void wpCustomDataManager::removeItemFromArray()
{
    // The waiting edit has to be written while its row number still means the same record.
    flushPendingEdit();
    const int row = selectedRow();
    if (row < 0)
        return;
    wordpressdata::removeRecord(m_host, m_mode, row);
    editForm->hide();
    m_undo->clear();
    // Otherwise refreshTable would find the old row number and select the record that moved up
    // into it.
    customDataTable->clearSelection();
    refreshTable();
}

// Shows the selected record in the form. Without a valid row the form is disabled, and its fields
// keep their last texts.
void wpCustomDataManager::populateEditForm()
{
    const int row = selectedRow();
    const QVariantList list = records();
    editForm->setEnabled(row >= 0 && row < list.size());
    warningIcon->hide();
    if (row < 0 || row >= list.size())
        return;
    // While this is set, textEdited and writeValue return at once, so loading a record cannot be
    // taken for an edit of it.
    m_filling = true;
    const QVariantMap record = list.at(row).toMap();
    auto text = [&record](const char *key) { return record.value(QLatin1String(key)).toString(); };
    nameTextField->setText(text("name"));
    nameMultiTextField->setText(text("name-multi"));
    descTextField->setText(text("desc"));
    menuIconField->setText(text("icon"));
    customizerValueField->setText(text("default-value"));
    const int position = menuPositionPopBtn->findData(text("position").toInt());
    if (position >= 0)
        menuPositionPopBtn->setCurrentIndex(position);
    const int type = customizerTypePopBtn->findData(text("type"));
    if (type >= 0)
        customizerTypePopBtn->setCurrentIndex(type);
    // A missing key, like any text other than "true", leaves the box unchecked.
    for (QCheckBox *box : std::as_const(checkboxes))
        box->setChecked(record.value(box->property("targetType").toString()).toString() == QLatin1String("true"));
    m_filling = false;
}

// Holds the typed value and restarts the timer. An empty field or a name already taken is not
// scheduled, so the record keeps its stored value; for a taken name the warning icon shows as
// well.
void wpCustomDataManager::textEdited(QLineEdit *field, const QString &key)
{
    if (m_filling)
        return;
    // A key in another field leaves the value typed before written.
    if (m_pendingKey != key || m_pendingRow != selectedRow())
        flushPendingEdit();
    // Also discards a value waiting for this same field and row, as the new text replaces it.
    m_editTimer.stop();
    const QString text = field->text();
    if (text.isEmpty())
        return;
    if (key == QLatin1String("name")) {
        const bool taken = wordpressdata::nameTaken(records(), text);
        warningIcon->setVisible(taken);
        if (taken)
            return;
    }
    // Key, value, project and row are recorded now because the selection or the project may be
    // different when the write happens.
    m_pendingKey = key;
    m_pendingValue = text;
    m_pendingProject = m_projectID ? m_projectID() : QString();
    m_pendingRow = selectedRow();
    m_editTimer.start();
}

// Reached from the timer and from flushPendingEdit; it writes to the row recorded while typing,
// not to the current selection.
void wpCustomDataManager::updateArrayDataItem()
{
    writeValue(m_pendingKey, m_pendingValue, m_pendingRow);
}

void wpCustomDataManager::flushPendingEdit()
{
    if (!m_editTimer.isActive())
        return;
    // Stopped before the write, so that a flush reached again during it finds nothing waiting.
    m_editTimer.stop();
    updateArrayDataItem();
}

// Every edit made in the form ends here, at once from boxes and menus or delayed from text fields.
// When setValue answers false, the table is left as it is.
void wpCustomDataManager::writeValue(const QString &key, const QString &value, int row)
{
    if (m_filling)
        return;
    if (!wordpressdata::setValue(m_host, m_mode, row, key, value))
        return;
    // The name is read back from the records, so the row shows what was stored and not what was
    // passed in.
    if (key == QLatin1String("name") && row >= 0 && row < customDataTable->count())
        customDataTable->item(row)->setText(records().at(row).toMap().value(QStringLiteral("name")).toString());
}

void wpCustomDataManager::copy()
{
    flushPendingEdit();
    QList<int> rows;
    for (QListWidgetItem *item : customDataTable->selectedItems())
        rows << customDataTable->row(item);
    // Selected items come in no fixed order; sorting keeps the copied records in the order of the
    // list.
    std::sort(rows.begin(), rows.end());
    const QByteArray payload = wordpressdata::copyPayload(m_projectID(), m_mode, records(), rows);
    if (payload.isEmpty())
        return;
    auto *mime = new QMimeData;
    mime->setData(QLatin1String(wordpressdata::kClipboardType), payload);
    // The clipboard takes ownership of the mime object.
    QGuiApplication::clipboard()->setMimeData(mime);
}

void wpCustomDataManager::paste()
{
    flushPendingEdit();
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    if (!mime || !mime->hasFormat(QLatin1String(wordpressdata::kClipboardType)))
        return;
    bool same = false;
    // The payload is checked against this project's ID; data from the same project is not pasted,
    // and sameProjectPaste is told of it if set.
    const auto pasted = wordpressdata::readPayload(mime->data(QLatin1String(wordpressdata::kClipboardType)), m_projectID(), &same);
    if (same) {
        if (sameProjectPaste)
            sameProjectPaste();
        return;
    }
    if (!pasted)
        return;
    // Switches to the kind of the pasted records first, which also empties the undo stack before
    // the rows change.
    processSetDataMode(pasted->mode);
    // The result is compared as the number of records added: if 2 of 3 went in, the two stay and
    // the alert tells of the duplicate.
    if (wordpressdata::pasteRecords(m_host, *pasted) < pasted->records.size() && errorAlert)
        errorAlert(wpManagerText("Duplicate Value"), wpManagerText("Sorry a custom data object already exists with this name."));
    // The switch above filled the table before the records were added.
    refreshTable();
}

// Watches the manager's window, to keep the open form beside its row, and the table, for its keys.
// The window's events are passed on after the form is placed, so the window still handles them
// itself.
bool wpCustomDataManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watchedWindow && (event->type() == QEvent::Move || event->type() == QEvent::Resize)
        && editForm->isVisible() && selectedRow() >= 0)
        placeEditForm(selectedRow());
    if (watched == customDataTable && takeUndoRedoKeys(event, [this](bool redo) { redo ? m_undo->redo() : m_undo->undo(); }))
        return true;
    // The document window's menu keys (Copy, Paste, Delete) must not take
    // these from the list while the manager is the key window: here they act
    // on its rows.
    if (watched == customDataTable && event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Paste) || key->key() == Qt::Key_Delete
            || key->key() == Qt::Key_Backspace) {
            // Accepting the override makes Qt deliver the key as an ordinary key press instead of
            // a shortcut. The branch below then acts on it, so both must name the same keys.
            event->accept();
            return true;
        }
    }
    if (watched == customDataTable && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Copy)) {
            copy();
            return true;
        }
        if (key->matches(QKeySequence::Paste)) {
            paste();
            return true;
        }
        if (key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
            removeItemFromArray();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace zunds
