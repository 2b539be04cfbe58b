// The colour manager window: its set table, toolbar and grid.
#include "colours/ui/colormanager.h"

#include "colours/colourdocument.h"
#include "colours/colourmanagermodel.h"
#include "colours/coloursets.h"
#include "colours/colourtext.h"
#include "colours/swatchcss.h"
#include "colours/ui/swatchtiles.h"
#include "controls/appicons.h"
#include "controls/controltheme.h"
#include "controls/ui/appassetcollectionview.h"
#include "controls/ui/appmenuitem.h"
#include "controls/ui/appsettableview.h"
#include "controls/ui/appsplitview.h"
#include "controls/ui/checkboxes.h"
#include "controls/ui/textfields.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTimer>
#include <QToolButton>

namespace zunds {

// Wires the colour manager's set table, toolbar and swatch grid to a ColourManagerModel. User
// actions go from a widget's signal or callback into the model, and the model's signals, hooked up
// in connectModel, bring the changes back to the widgets. Two pieces of state keep this in step:
// m_reloadingSets marks changes to the set table made by the code itself, so that they are not
// sent back as user actions, and m_pressedSelectedRow carries a mouse press over to its release.
// The constructor has to build the widgets first, then connect the model, and only then ask for
// the first refresh.
const QList<std::pair<QString, QString>> &colorManager::presetColours()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Each pair is hex first, then name, and the order here is the order in the add menu.
    static const QList<std::pair<QString, QString>> presets = {
        {"#FFFFFF", "white"},  {"#000000", "black"}, {"#b4c0ce", "gray"},   {"#202020", "carbon"},
        {"#0070e3", "blue"},   {"#66b73f", "green"}, {"#ae1e2c", "red"},    {"#ff5b00", "orange"},
        {"#6a3ed9", "purple"}, {"#fb87b4", "pink"},  {"#fce766", "yellow"}, {"#76443b", "brown"}};
    return presets;
}

// The square is 24 pixels wide and starts at 3, which leaves a clear margin of 3 on either side of
// the 30 pixel image (3 + 24 + 3).
QIcon colorManager::createSwatchImage(const QString &hex)
{
    QPixmap image(30, 30);
    // A new QPixmap holds undefined pixels, so without this fill the margin and the rounded
    // corners could show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hexToNSColor(hex).toQColor());
    painter.drawRoundedRect(QRectF(3, 3, 24, 24), 5, 5);
    return QIcon(image);
}

// The order matters: connectModel uses m_setModel, m_gridModel and the edit pane's widgets, so the
// build methods come before it. The tile size is read only after setTileSizeSetting has named its
// setting and default.
colorManager::colorManager(ColourManagerModel &model, QWidget *parent)
    : appManagerFrame(parent), m_model(model)
{
    setObjectName(QStringLiteral("colorManager"));
    setWindowTitle(tr("Colour Manager"));
    windowTitleLabel()->setText(tr("Colour Manager"));
    setFittingPlaceholder(setSearch(), tr("Filter Colour Palettes"));
    noItemsWarning()->setText(tr("No Colours"));
    buildSetTable();
    buildToolbarMenus();
    buildGrid();
    buildEditPane();
    connectModel();
    // The sets shown and the edit pane hidden, as on a first start.
    setUpSplitView(QStringLiteral("colorManager"), true, false);
    setTileSizeSetting(QStringLiteral("color_library_size"), 80);
    // The delegate holds its own copy of the size, so it is set once here and again on each
    // tileSizeChanged, where the grid must also be laid out anew.
    m_tile->tileSize = tileSize();
    connect(this, &appManagerFrame::tileSizeChanged, this, [this](int size) {
        m_tile->tileSize = size;
        grid()->doItemsLayout();
    });
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this,
            [this] { setDarkInterface(appDarkMode()); });
    // This first call also fills the set table, because setDarkInterface goes through reloadSets.
    setDarkInterface(appDarkMode());

    // Last, so that the signals the refresh sends find their slots connected.
    m_model.refreshLibrary();
}

void colorManager::paste()
{
    // The clipboard may have no data at all, and data without text, such as a plain image, is
    // ignored.
    if (const QMimeData *clip = QApplication::clipboard()->mimeData(); clip && clip->hasText())
        m_model.paste(clip->text());
}

// --- sets ---

void colorManager::buildSetTable()
{
    m_setModel = new QStandardItemModel(this);
    appSetTableView *table = setTable();
    table->setModel(m_setModel);
    table->allowInsertBtn = true;
    table->allowTopInsert = false;
    connect(addSetButton(), &QToolButton::clicked, this, [this] { m_model.addNewColorSet(); });
    connect(setSearch(), &QLineEdit::textChanged, this, [this](const QString &text) {
        // Text changes that arrive while the table is being refilled are not searches by the user.
        if (!m_reloadingSets)
            m_model.filterColorSetsWithSearch(text);
    });
    connect(table, &appSetTableView::didRequestInsertAtIndex, this,
            [this](int position) { m_model.processAddingNewSet(position, tr("New Colour Palette"), false); });
    // A view gets a new selection model when setModel is called, so this connection has to come
    // after it. Made earlier, it would listen to an object the table no longer uses.
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Three cases are dropped: a change made by the code itself, a selection that was
                // cleared, and a row the model already has as its selected one. The last check
                // stops a selection that came from the model from going round again.
                if (!m_reloadingSets && current.isValid() && current.row() != m_model.selectedSetRow())
                    m_model.setSelectedSetRow(current.row());
            });
    // Fires when a name has been edited in the table. Row 0 is left out, so a change to it never
    // renames a set.
    connect(m_setModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (m_reloadingSets || item->row() == 0)
            return;
        // updateColorSetData takes no row and so works on the selected set. If row 3 is edited
        // while row 1 is selected, row 3 has to be selected first, or the new name would go to the
        // wrong set.
        if (item->row() != m_model.selectedSetRow())
            m_model.setSelectedSetRow(item->row());
        m_model.updateColorSetData(QStringLiteral("name"), item->text());
        m_model.colorSetNameEditEnded();
    });
    // These four callbacks let the table ask for its menu, for whether a row may be dragged, and
    // for the verdict and outcome of a drop. Apart from building the menu, the decisions lie with
    // the model.
    table->menuForRow = [this](int row) { return menuForSetRow(row); };
    table->canDragRow = [this](int row) { return m_model.canDragSetRow(row); };
    table->validateDrop = [this](const QMimeData *data, int row, bool between) {
        return m_model.validateSetDrop(data, row, between);
    };
    table->acceptDrop = [this](const QMimeData *data, int row, bool between) {
        return m_model.acceptSetDrop(data, row, between);
    };
}

// Builds the rows anew in the order of displayedSets, one per entry, so a table row is also an
// index into that list. menuForSetRow relies on this. The selection is lost with the old rows, and
// it is up to the caller or a setRowSelected signal to restore it.
void colorManager::reloadSets()
{
    // Clearing and refilling changes the current row, which would otherwise reach the model as a
    // choice by the user.
    m_reloadingSets = true;
    m_setModel->clear();
    const bool dark = appDarkMode();
    const QColor symbolTint = dark ? palette().color(QPalette::WindowText)
                                   : palette().color(QPalette::Disabled, QPalette::WindowText);
    for (const archive::Value &entry : m_model.displayedSets()) {
        const bool all = colourSetID(entry) == kColourSetAll;
        auto *item = new QStandardItem(colourSetName(entry));
        item->setData(colourSetID(entry), Qt::UserRole);
        // "All" can be neither renamed nor dragged, but it still accepts drops like the other
        // rows.
        item->setEditable(!all);
        item->setDragEnabled(!all);
        item->setDropEnabled(true);
        item->setText(colourSetName(entry));
        item->setToolTip(colourSetName(entry));
        item->setAccessibleDescription(tr("Set"));
        // "All" shows a grid, every set a folder: the secondary text colour,
        // or the text colour in the dark theme.
        item->setIcon(appIcon(all ? QStringLiteral("th-large") : QStringLiteral("folder"), symbolTint));
        // An alpha of 220 out of 255 gives text of about 86 percent opacity in either theme.
        item->setForeground(dark ? QColor(255, 255, 255, 220) : QColor(0, 0, 0, 220));
        m_setModel->appendRow(item);
    }
    m_reloadingSets = false;
}

// Returns null for a row outside the displayed sets. For "All" the menu holds the export alone.
// The entries remember the row and not the set, so they act on whatever set is at that row when
// they are chosen.
QMenu *colorManager::menuForSetRow(int row)
{
    const QList<archive::Value> &sets = m_model.displayedSets();
    if (row < 0 || row >= sets.size())
        return nullptr;
    auto *menu = new QMenu(tr("Context Menu"), this);
    // The window is the menu's parent, so without this each menu opened would stay in memory until
    // the window goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (colourSetID(sets.at(row)) != kColourSetAll) {
        menu->addAction(tr("Rename"), this, [this, row] { setTable()->editTextLabel(row); });
        menu->addAction(tr("Duplicate"), this, [this, row] { m_model.processDuplicateColorSet(row); });
        menu->addAction(tr("Delete"), this, [this, row] { m_model.processRemoveColorSet(row); });
        menu->addSeparator();
    }
    menu->addAction(tr("Export Colour Palette"), this, [this, row] {
        // exportColourSet takes no row and writes the selected set, so the clicked row is selected
        // first.
        if (row != m_model.selectedSetRow())
            m_model.setSelectedSetRow(row);
        QString error;
        // A failure that comes with no error text shows nothing.
        if (!m_model.exportColourSet(&error) && !error.isEmpty())
            m_model.colours().reportErrors({tr("The colour palette could not be written: %1").arg(error)});
    });
    return menu;
}

// --- toolbar ---

void colorManager::buildToolbarMenus()
{
    searchField()->setPlaceholderText(tr("Search"));
    m_addMenu = new QMenu(addButton());
    for (const auto &[hex, name] : presetColours()) {
        auto *item = new appMenuItem(m_addMenu);
        // Only the first letter is raised, so "white" becomes "White". This title is also the name
        // given to the new colour.
        const QString title = name.left(1).toUpper() + name.mid(1);
        item->setText(title);
        item->type = hex;
        item->setIcon(createSwatchImage(hex));
        // The hex value is captured as "hex = hex" because a structured binding cannot be captured
        // by its bare name before C++20.
        connect(item, &QAction::triggered, this,
                [this, title, hex = hex] { m_model.addNewColour(title, hex); });
        m_addMenu->addAction(item);
    }
    addButton()->setMenu(m_addMenu);
    addButton()->setToolTip(tr("Add Colour"));
    m_removeMenu = new QMenu(removeButton());
    m_deleteItem = m_removeMenu->addAction(tr("Delete Colour"), this, [this] { m_model.deleteColour(); });
    // Hidden at first; the deleteItemChanged handler in connectModel shows it when the model says
    // so.
    m_deleteItem->setVisible(false);
    m_removeMenu->addAction(tr("Delete All Unused"), this, [this] { m_model.deleteAllUnusedColors(); });
    removeButton()->setMenu(m_removeMenu);
    removeButton()->setToolTip(tr("Remove Colours"));
    connect(searchField(), &QLineEdit::textChanged, this, [this](const QString &text) {
        // Text the model already has is not searched for again.
        if (text != m_model.colourSearchText())
            m_model.filterColorsWithSearch(text);
    });
    // The model answers through manageModeChanged, whose handler sets the switch only if it
    // differs, so the two do not call each other endlessly.
    connect(manageModeSwitch(), &QAbstractButton::toggled, this,
            [this](bool on) { m_model.toggleManageMode(on); });
}

// --- grid ---

void colorManager::buildGrid()
{
    appAssetCollectionView *g = grid();
    // The grid model gets functions and not lists, so it reads the model's current state whenever
    // it calls them. The first needs its written return type: without it the lambda would return a
    // copy of the list.
    m_gridModel =
        new SwatchGridModel([this]() -> const QList<swatchObjectPtr> & { return m_model.gridList(); },
                            [this] { return m_model.projectSwatches(); }, this);
    g->setModel(m_gridModel);
    // Swatches can be chosen together in either mode.
    g->multipleSelectionInSelectionMode = true;
    g->setManageMode(false);
    m_tile = new colourGridItem(this);
    g->setItemDelegate(m_tile);
    // Mouse events in a scroll area go to its viewport and not to the view, so the filter has to
    // sit there.
    g->viewport()->installEventFilter(this);
    connect(m_tile, &colourGridItem::removeColorFromSet, this,
            [this](const QString &id) { m_model.removeColorFromSet(id); });
    // Both selection handlers pass on the complete selection as it now stands, not just the rows
    // that changed. Deselecting also reports whether Shift is held.
    connect(g, &appAssetCollectionView::rowsSelected, this,
            [this] { m_model.gridSelected(grid()->selectedRows()); });
    connect(g, &appAssetCollectionView::rowsDeselected, this, [this] {
        m_model.gridDeselected(grid()->selectedRows(), QApplication::keyboardModifiers() & Qt::ShiftModifier);
    });
    // No popup appears when menuForTile returns null, as it does for a tile without menu entries.
    // popup returns at once, and the menu deletes itself on closing.
    connect(g, &appAssetCollectionView::itemMenuRequested, this, [this](int row, const QPoint &position) {
        if (QMenu *menu = menuForTile(row))
            menu->popup(position);
    });
    connect(g, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        // With Control held, clicks are for changing the selection, so a double click does not
        // open the edit pane.
        if (!(QApplication::keyboardModifiers() & Qt::ControlModifier))
            editColour(index.row());
    });
    // Null means that the model refuses to let these rows be dragged.
    g->dragData = [this](const QList<int> &rows) -> QMimeData * {
        if (!m_model.canDragItems(rows))
            return nullptr;
        QModelIndexList indexes;
        for (int row : rows)
            indexes << m_gridModel->index(row);
        return m_gridModel->mimeData(indexes);
    };
    connect(g, &appAssetCollectionView::dragStarted, this,
            [this](const QList<int> &rows) { m_model.dragStarted(rows); });
    // A drag can finish here, leave the grid or be dropped on it. Each of the three handlers calls
    // hideEditOverlay and dragTimerExit, so neither outlasts the drag.
    connect(g, &appAssetCollectionView::dragEnded, this, [this] {
        m_model.dragEnded();
        hideEditOverlay();
        dragTimerExit();
    });
    connect(g, &appAssetCollectionView::collectionViewDragExit, this, [this] {
        hideEditOverlay();
        dragTimerExit();
        m_model.collectionViewDragExit();
    });
    // When the judgement names a tile to hold over, holdTileForReorder gives the answer for that
    // tile and position. Otherwise the model's own action stands. The reorder itself follows
    // later, when reorderDue hands the target to the model.
    g->validateDrop = [this](const QMimeData *data, int row, QPoint position) {
        const GridDropJudgement judgement = m_model.validateGridDrop(data, row);
        if (judgement.holdTarget)
            return holdTileForReorder(*judgement.holdTarget, position);
        return judgement.action;
    };
    g->acceptDrop = [this](const QMimeData *data, int row) {
        dragTimerExit();
        hideEditOverlay();
        return m_model.acceptGridDrop(data, row);
    };
    connect(this, &appManagerFrame::reorderDue, this,
            [this](int target) { m_model.checkForDragReorder(target); });
}

void colorManager::reloadGrid()
{
    // Set before the reload, so that the tiles are drawn with the right value.
    m_tile->inAllSet = m_model.activeColorSetID() == kColourSetAll;
    // The no-colour tile is never part of "Select All".
    grid()->selectAllOffSet = m_model.gridIndexOf(kDefaultSwatchID) >= 0 ? 1 : 0;
    // The list has to be reloaded after the model has changed it, or the grid would show rows that
    // no longer match gridList.
    m_gridModel->reload();
    setNoItemsShown(m_model.noColoursWarning());
}

bool colorManager::eventFilter(QObject *watched, QEvent *event)
{
    // A click on a tile of a multiple selection, without Shift or Control,
    // leaves that tile alone selected.
    if (watched == grid()->viewport()) {
        // The filter sees the press before the view does, so isSelected still tells the state
        // before this click. The row is kept only if it was already selected, and is -1 otherwise.
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QModelIndex index = grid()->indexAt(mouse->position().toPoint());
            m_pressedSelectedRow =
                index.isValid() && grid()->selectionModel()->isSelected(index) ? index.row() : -1;
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const auto *mouse = static_cast<QMouseEvent *>(event);
            const QModelIndex index = grid()->indexAt(mouse->position().toPoint());
            const bool plain = !(mouse->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
            // With rows 2, 4 and 5 selected, a press and release on row 4 leaves only row 4. If
            // the mouse is released on row 7, the rows differ and the selection stays. This waits
            // for the release so that a press can still begin a drag of the whole selection.
            if (plain && index.isValid() && index.row() == m_pressedSelectedRow &&
                m_model.selection().size() > 1) {
                grid()->selectRows({index.row()});
                m_model.gridSelected({index.row()});
            }
            // Forgotten after each release, so a later one cannot match an old press.
            m_pressedSelectedRow = -1;
        }
    }
    // The event is only watched here and still goes on to the frame and the view.
    return appManagerFrame::eventFilter(watched, event);
}

// The argument is not used: reloadSets asks appDarkMode itself. The rows are rebuilt because their
// icons and text colours are fixed when they are made.
void colorManager::setDarkInterface(bool dark)
{
    Q_UNUSED(dark)
    reloadSets();
    // The rebuilt table has no selection. Selecting the model's row again sends nothing back,
    // since the row handler ignores a row equal to selectedSetRow.
    if (m_model.selectedSetRow() >= 0)
        setTable()->selectRow(m_model.selectedSetRow());
    grid()->viewport()->update();
}

// --- the model's signals ---

void colorManager::connectModel()
{
    connect(&m_model, &ColourManagerModel::setsReloaded, this, &colorManager::reloadSets);
    // The flag covers this selection so that it does not return to the model. A row outside the
    // table, such as -1, clears the selection.
    connect(&m_model, &ColourManagerModel::setRowSelected, this, [this](int row) {
        m_reloadingSets = true;
        if (row >= 0 && row < m_setModel->rowCount())
            setTable()->selectRow(row);
        else
            setTable()->clearSelection();
        m_reloadingSets = false;
    });
    connect(&m_model, &ColourManagerModel::editSetName, this, [this](int row) {
        // Waits until control is back in the event loop, so that the editor opens after the table
        // changes now under way.
        QTimer::singleShot(0, this, [this, row] { setTable()->editTextLabel(row); });
    });
    connect(&m_model, &ColourManagerModel::gridReloaded, this, &colorManager::reloadGrid);
    connect(&m_model, &ColourManagerModel::tilesChanged, m_gridModel, &SwatchGridModel::refreshRows);
    // The old row is not needed, because the whole list is reloaded and the moved tile is then
    // selected at its new place.
    connect(&m_model, &ColourManagerModel::itemMoved, this, [this](int from, int to) {
        Q_UNUSED(from)
        m_gridModel->reload();
        grid()->selectRows({to});
    });
    connect(&m_model, &ColourManagerModel::selectionRequested, this, [this](const QList<int> &rows) {
        grid()->selectRows(rows);
        if (!rows.isEmpty())
            grid()->scrollTo(m_gridModel->index(rows.first()), QAbstractItemView::PositionAtCenter);
        m_deleteBtn->setEnabled(!rows.isEmpty());
    });
    connect(&m_model, &ColourManagerModel::placeholderChanged, searchField(),
            [this](const QString &text) { setFittingPlaceholder(searchField(), text); });
    connect(&m_model, &ColourManagerModel::colourSearchCleared, this, [this] {
        // Without the blocker, clearing the field would send textChanged and start a new search in
        // the model.
        const QSignalBlocker block(searchField());
        searchField()->clear();
    });
    connect(&m_model, &ColourManagerModel::setSearchCleared, this, [this] {
        const QSignalBlocker block(setSearch());
        setSearch()->clear();
    });
    connect(&m_model, &ColourManagerModel::editControlsChanged, this, &colorManager::populateEditControls);
    connect(&m_model, &ColourManagerModel::deleteItemChanged, this, [this] {
        m_deleteItem->setVisible(m_model.deleteColourMenuItemVisible());
        m_deleteBtn->setEnabled(!m_model.selection().isEmpty());
    });
    connect(&m_model, &ColourManagerModel::manageModeChanged, this, [this](bool on) {
        if (manageModeSwitch()->isChecked() != on)
            manageModeSwitch()->setChecked(on);
    });
    connect(&m_model, &ColourManagerModel::overlayMessage, this, &appManagerFrame::showCenterEditOverlay);
    // The pane opens by itself only when the split view is wider than 500; at exactly 500 it stays
    // closed.
    connect(&m_model, &ColourManagerModel::editPaneRequested, this, [this] {
        if (!isEditSidebarOpen() && splitView()->width() > 500)
            processToggleEditSidebar();
    });
    // Fills the controls as the pane opens, since the name field is not updated by
    // nameFieldChanged while it is closed.
    connect(this, &appManagerFrame::editPaneOpening, this, &colorManager::populateEditControls);
    connect(&m_model, &ColourManagerModel::setPaneRequested, this, &appManagerFrame::showLeftSidebar);
}

} // namespace zunds
