// The asset manager window's body: groups, toolbar and grid.
#include "assets/ui/newassetmanager.h"

#include "ai/generators/imageplayground.h"
#include "assets/assetrecords.h"
#include "assets/assettile.h"
#include "assets/batch/ui/batchsheet.h"
#include "assets/ui/assetdropview.h"
#include "assets/ui/assetgrid.h"
#include "assets/ui/assetpreviewview.h"
#include "assets/ui/hostedsheets.h"
#include "colours/colourhooks.h"
#include "controls/appicons.h"
#include "controls/controltheme.h"
#include "controls/ui/appassetcollectionview.h"
#include "controls/ui/appmanagerframe.h"
#include "controls/ui/appsettableview.h"
#include "controls/ui/appsplitview.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/textfields.h"
#include "model/text/escaping.h"
#include "model/text/jsliteral.h"
#include "platform/imagegenerationsheet.h"
#include "platform/preferences.h"
#include "platform/workspace.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSlider>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

using archive::Value;

// Builds the panes first, then connects the model, then restores the stored settings and fills
// both lists. The order matters: the connections and settings use widgets made by buildGroups and
// buildToolbar, such as the grid, its model and the overlay.
newAssetManager::newAssetManager(AssetManagerModel &model, QWidget *parent) : QWidget(parent), m_model(model)
{
    setObjectName(QStringLiteral("assetManager"));
    setWindowTitle(tr("Asset Manager"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_split = new appSplitView(this);
    m_split->setObjectName(QStringLiteral("assetManagerSplitView"));
    setManagerPaneLimits(*m_split);
    layout->addWidget(m_split);

    auto *groups = new QWidget(m_split);
    buildGroups(groups);
    auto *middle = new QWidget(m_split);
    buildToolbar(middle);
    buildSidebar();
    m_split->setPanes(groups, middle, m_sidebar);
    // Both sidebars shown on a first start; later as the user left them.
    m_split->setUserDefaultsKeys(QStringLiteral("assetManager"));
    m_split->showByDefault(true, true);
    m_split->setUp();

    m_selectionTimer.setSingleShot(true);
    // Started when tiles get selected and restarted by each further selection, so a quick run of
    // changes is handled once. Selections made to drag or manage tiles are not processed, which is
    // checked when the timer fires and not when it starts.
    connect(&m_selectionTimer, &QTimer::timeout, this, [this] {
        if (!m_model.dragMode() && !m_model.editMode())
            m_model.processAssetSelection();
    });
    m_overlayTimer.setSingleShot(true);
    connect(&m_overlayTimer, &QTimer::timeout, m_overlay, &QLabel::hide);
    m_reorderTimer.setSingleShot(true);
    connect(&m_reorderTimer, &QTimer::timeout, this, [this] {
        // The tile was held still: manage mode, and the tile moves there.
        m_manage->setChecked(true);
        if (m_model.document().host().playSound)
            m_model.document().host().playSound(QStringLiteral("Morse"));
        if (m_pendingReorderRow >= 0 && !m_model.selection().isEmpty())
            m_model.moveItem(m_model.selection().first(), m_pendingReorderRow);
        // Reset to -1 so that a later timeout cannot reuse the row of an earlier drag.
        m_pendingReorderRow = -1;
    });
    m_holdOverlayTimer.setSingleShot(true);
    connect(&m_holdOverlayTimer, &QTimer::timeout, this,
            [this] { showOverlay(tr("Hold Position to Reorder"), false, aboveDraggedTile()); });

    connect(&m_model, &AssetManagerModel::gridReloaded, this, &newAssetManager::reloadGrid);
    connect(&m_model, &AssetManagerModel::tilesChanged, m_gridModel, &AssetGridModel::refreshRows);
    connect(&m_model, &AssetManagerModel::groupsReloaded, this, &newAssetManager::reloadGroups);
    connect(&m_model, &AssetManagerModel::groupRowSelected, this, [this](int row) {
        // The flag tells the currentRowChanged handler that this selection comes from the model;
        // otherwise the row would be sent straight back through setSelectedGroupRow.
        m_reloadingGroups = true;
        if (row >= 0)
            m_groupTable->selectRow(row);
        m_reloadingGroups = false;
    });
    connect(&m_model, &AssetManagerModel::groupInserted, this, &newAssetManager::showLeftSidebar);
    // The editor opens on the next turn of the event loop, after the work that emitted the signal
    // has finished with the table.
    connect(&m_model, &AssetManagerModel::editGroupName, this,
            [this](int row) { QTimer::singleShot(0, this, [this, row] { m_groupTable->editTextLabel(row); }); });
    connect(&m_model, &AssetManagerModel::selectionRequested, this,
            [this](const QList<int> &rows) { m_grid->selectRows(rows); });
    connect(&m_model, &AssetManagerModel::scrollToItem, this, [this](int row) {
        m_grid->scrollTo(m_gridModel->index(row), QAbstractItemView::PositionAtCenter);
    });
    connect(&m_model, &AssetManagerModel::placeholderChanged, m_search,
            [this](const QString &text) { setFittingPlaceholder(m_search, text); });
    connect(&m_model, &AssetManagerModel::detailsChanged, this, &newAssetManager::showSidebarFor);
    connect(&m_model, &AssetManagerModel::overlayMessage, this, [this](const QString &text) { showOverlay(text, true); });
    connect(&m_model, &AssetManagerModel::editModeChanged, this, [this](bool on) {
        m_grid->setManageMode(on);
        // The switch only follows the model here. Without the blocker its toggled signal would
        // call toggleManageMode again for a change the model has already made.
        QSignalBlocker block(m_manage);
        m_manage->setChecked(on);
    });

    const Preferences prefs;
    // The ordering goes to the model first, and the combo box then shows what the model reports,
    // held to its five entries, 0 to 4. setCurrentIndex does not emit activated, so restoring the
    // choice does not write it back to the preferences.
    m_model.setAssetOrdering(int(prefs.integerValue(QStringLiteral("asset_library_ordering"))));
    m_order->setCurrentIndex(std::clamp(m_model.assetOrderingMode(), 0, 4));
    // Layout and size are both read before setLayout runs, because setLayout ends in setTileSize,
    // which stores a size of its own. Reading the size afterwards would return that value and lose
    // the user's.
    const bool list = prefs.boolValue(QStringLiteral("asset_library_layout"));
    double size = prefs.contains(QStringLiteral("asset_library_size")) ? prefs.doubleValue(QStringLiteral("asset_library_size"))
                                                                        : 100.0;
    // Tiles in the grid start at 76, while list rows may be as low as 32. A stored size of 40 is
    // kept for the list and raised to 76 for the grid.
    if (!list && size < 76)
        size = 76;
    setLayout(list);
    setTileSize(int(size));
    setDarkInterface(appDarkMode());
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, [this] { setDarkInterface(appDarkMode()); });
    reloadGroups();
    reloadGrid();
}

newAssetManager::~newAssetManager() = default;

// Adds up the narrowest width at which the window fits: the middle pane's minimum, plus for each
// side pane shown the larger of its current and minimum width and one handle. With a middle of
// 600, a left pane 150 wide but limited to 180, a handle of 1 and no right pane, the result is
// 781.
int newAssetManager::openingWidth() const
{
    const SplitLayoutConfig &limits = m_split->config;
    // The toolbar's fields may have grown since its layouts last measured
    // them (a window never shown is not told).
    QWidget *middle = m_split->mainPane();
    for (QLayout *layout : middle->findChildren<QLayout *>())
        layout->invalidate();
    int width = middle->minimumSizeHint().width();
    if (m_split->showLeftPane())
        width += std::max(m_split->leftWidth(), int(limits.leftMinWidth)) + m_split->handleWidth();
    if (m_split->showRightPane())
        width += std::max(m_split->rightWidth(), int(limits.rightMinWidth)) + m_split->handleWidth();
    return width;
}

void newAssetManager::toggleLeftSidebar()
{
    m_split->toggleLeftSidebar(!m_split->showLeftPane());
}

void newAssetManager::showLeftSidebar()
{
    if (!m_split->showLeftPane())
        m_split->toggleLeftSidebar(true);
}

void newAssetManager::toggleEditSidebar()
{
    m_split->toggleRightSidebar(!m_split->showRightPane());
    // Showing or hiding the pane changes the grid's width and with it the place of each tile, so
    // the selected one is brought back into view.
    scrollToActiveGridItem();
}

void newAssetManager::showEditSidebar()
{
    if (!m_split->showRightPane())
        m_split->toggleRightSidebar(true);
}

void newAssetManager::copy()
{
    m_model.copySelectedAssets();
}

void newAssetManager::paste()
{
    m_model.paste();
}

void newAssetManager::buildGroups(QWidget *pane)
{
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(8, 8, 4, 8);
    m_groupFilter = new QLineEdit(pane);
    m_groupFilter->setObjectName(QStringLiteral("groupFilterField"));
    setFittingPlaceholder(m_groupFilter, tr("Filter Asset Groups"));
    m_groupFilter->setClearButtonEnabled(true);
    layout->addWidget(m_groupFilter);
    m_groupTable = new appSetTableView(pane);
    m_groupModel = new QStandardItemModel(this);
    m_groupTable->setModel(m_groupModel);
    layout->addWidget(m_groupTable, 1);
    auto *addGroup = new QToolButton(pane);
    addGroup->setText(tr("New Group"));
    addGroup->setToolTip(tr("Add Group"));
    layout->addWidget(addGroup);

    connect(addGroup, &QToolButton::clicked, this, [this] { m_model.addNewAssetGroup(); });
    connect(m_groupFilter, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_model.filterAssetGroupsWithSearch(text);
    });
    connect(m_groupTable, &appSetTableView::didRequestInsertAtIndex, this, [this](int position) {
        m_model.processAddingNewGroup(position, tr("New Asset Group"), false);
    });
    connect(m_groupTable->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Only a choice made in the table is passed on. Selections made by code run with
                // m_reloadingGroups set, and clearing the model leaves no valid current row.
                if (!m_reloadingGroups && current.isValid())
                    m_model.setSelectedGroupRow(current.row());
            });
    connect(m_groupModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        // This signal fires for any change to an item, so changes made while the list is filled
        // are passed over. Row 0 cannot be renamed, and an empty text is not stored as a name.
        if (m_reloadingGroups || item->row() == 0 || item->text().isEmpty())
            return;
        // updateAssetGroupData takes no row, so the edited group is made the selected one before
        // its name is written.
        m_model.setSelectedGroupRow(item->row());
        m_model.updateAssetGroupData(QStringLiteral("name"), item->text());
        m_model.refreshSearchFieldPlaceholder();
        Q_EMIT m_model.projectChanged();
        if (m_model.document().host().setProjectStateUnsaved)
            m_model.document().host().setProjectStateUnsaved(m_model.document().host().activeProjectID());
    });
    m_groupTable->canDragRow = [this](int row) { return m_model.canDragGroupRow(row); };
    m_groupTable->menuForRow = [this](int row) -> QMenu * {
        // Row 0 and rows outside the list have no menu; the null pointer says so.
        if (row <= 0 || row >= m_model.filteredGroupArray().size())
            return nullptr;
        auto *menu = new QMenu(tr("Context Menu"), this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(appIcon(QStringLiteral("tag")), tr("Rename"), this, [this, row] { m_groupTable->editTextLabel(row); });
        menu->addAction(appIcon(QStringLiteral("clone")), tr("Duplicate"), this,
                        [this, row] { m_model.processDuplicateIconGroup(row); });
        menu->addAction(appIcon(QStringLiteral("trash")), tr("Delete"), this,
                        [this, row] { m_model.processRemoveAssetGroup(row); });
        return menu;
    };
    // Decides by what is dragged and where. A group row may only land between rows, where the
    // model allows it. For addresses, the first one that fits settles the answer: on a row, a
    // supported file type or a web address; between rows, a local folder, and only while no group
    // filter is set.
    m_groupTable->validateDrop = [this](const QMimeData *data, int row, bool between) {
        if (data->hasFormat(QLatin1String(appSetTableView::rowMimeType)))
            return between && m_model.canDropGroupAt(row) ? Qt::MoveAction : Qt::IgnoreAction;
        for (const QUrl &url : data->urls()) {
            const QString ext = QFileInfo(url.path()).suffix().toLower();
            const bool accepted = m_model.supportedAssetExtensions().contains(ext) || url.scheme().startsWith(QLatin1String("http"));
            if (!between && accepted)
                return Qt::CopyAction;
            if (between && m_model.groupFilterText().isEmpty() && url.isLocalFile() && QFileInfo(url.toLocalFile()).isDir())
                return Qt::CopyAction;
        }
        return Qt::IgnoreAction;
    };
    m_groupTable->acceptDrop = [this](const QMimeData *data, int row, bool between) {
        if (data->hasFormat(QLatin1String(appSetTableView::rowMimeType))) {
            // The dragged row's number travels as text in the mime data; the drop row is its
            // target.
            m_model.moveGroup(data->data(QLatin1String(appSetTableView::rowMimeType)).toInt(), row);
            return true;
        }
        QStringList paths, addresses;
        for (const QUrl &url : data->urls()) {
            // canonicalFilePath resolves links and relative parts, and returns an empty string for
            // a file that does not exist. Those empty entries are taken out below, before the list
            // is used.
            if (url.isLocalFile())
                paths << QFileInfo(url.toLocalFile()).canonicalFilePath();
            else if (url.scheme().startsWith(QLatin1String("http")))
                addresses << url.toString();
        }
        paths.removeAll(QString());
        // In drag mode the dragged tiles are already assets of the project, so they join the group
        // instead of being imported again. A drop between rows does nothing for them.
        if (m_model.dragMode()) {
            if (!between)
                m_model.addSelectionToGroupRow(row);
        } else if (!paths.isEmpty() || (!between && !addresses.isEmpty())) {
            if (!between) {
                // The row is selected, and its group shown, before the files join it.
                m_reloadingGroups = true;
                m_groupTable->selectRow(row);
                m_reloadingGroups = false;
                m_model.setSelectedGroupRow(row);
            }
            if (!paths.isEmpty())
                m_model.addNewAssets(paths);
            // Web images dropped on a group become hosted assets of it.
            if (!between)
                for (int i = 0; i < addresses.size(); ++i)
                    m_model.processAddHostedAsset(addresses.at(i), i == addresses.size() - 1);
        }
        return true;
    };
}

// Makes the toolbar, the grid with its model and tile painter, and the overlay, then connects
// them. The constructor relies on these members right after this call, and none of them is filled
// here.
void newAssetManager::buildToolbar(QWidget *pane)
{
    auto *layout = new QVBoxLayout(pane);
    layout->setContentsMargins(4, 8, 4, 8);
    auto *bar = new QHBoxLayout;
    m_add = new QToolButton(pane);
    m_add->setObjectName(QStringLiteral("addAssetsBtn"));
    setAppIcon(m_add, QStringLiteral("plus"), tr("Add Assets"));
    m_add->setToolTip(tr("Add Assets"));
    m_add->setPopupMode(QToolButton::InstantPopup);
    auto *addMenu = new QMenu(m_add);
    addMenu->addAction(tr("Import Assets…"), this, &newAssetManager::importAssets);
    addMenu->addAction(tr("Add Hosted Asset…"), this, [this] { openAddHostedAssetSheet(); });
    addMenu->addAction(tr("Add Multiple Hosted Assets…"), this, [this] { openAddMultipleHostedAssetSheet(); });
    QAction *generate = addMenu->addAction(tr("Generate Image…"), this, &newAssetManager::addImageFromPlayground);
    generate->setObjectName(QStringLiteral("addImageFromPlayground"));
    // Asked again each time the menu opens, since the answer can change while the window is up.
    // The direct call below covers the time before the first opening.
    connect(addMenu, &QMenu::aboutToShow, generate, [generate] { generate->setVisible(imageGenerationAvailable()); });
    generate->setVisible(imageGenerationAvailable());
    m_add->setMenu(addMenu);
    m_remove = new QToolButton(pane);
    m_remove->setObjectName(QStringLiteral("removeAssetsBtn"));
    setAppIcon(m_remove, QStringLiteral("minus"), tr("Remove Assets"));
    m_remove->setToolTip(tr("Remove Assets"));
    m_remove->setPopupMode(QToolButton::InstantPopup);
    auto *removeMenu = new QMenu(m_remove);
    QAction *deleteItem = removeMenu->addAction(tr("Delete Asset"), this, [this] { m_model.deleteSelectedAssets(); });
    deleteItem->setObjectName(QStringLiteral("deleteAssetMenuItem"));
    // Offered only while some tile is selected.
    deleteItem->setVisible(false);
    connect(removeMenu, &QMenu::aboutToShow, deleteItem,
            [this, deleteItem] { deleteItem->setVisible(!m_model.selection().isEmpty()); });
    removeMenu->addAction(tr("Delete All Unused"), this, [this] { Q_EMIT unusedAssetsRequested(); });
    m_remove->setMenu(removeMenu);
    m_search = new QLineEdit(pane);
    m_search->setClearButtonEnabled(true);
    m_order = new QComboBox(pane);
    m_order->addItems({tr("Manual Order"), tr("Name (A–Z)"), tr("Name (Z–A)"), tr("Type (A–Z)"), tr("Type (Z–A)")});
    m_manage = new QCheckBox(tr("Manage"), pane);
    m_layoutToggle = new QToolButton(pane);
    setAppIcon(m_layoutToggle, QStringLiteral("bars"), tr("Layout"));
    m_layoutToggle->setToolTip(tr("Layout"));
    auto *smaller = m_smaller = new QToolButton(pane);
    setAppIcon(smaller, QStringLiteral("th"), tr("Smaller"));
    m_sizeSlider = new QSlider(Qt::Horizontal, pane);
    // The lower end is for the grid; setLayout moves it to 32 for the list.
    m_sizeSlider->setRange(76, 300);
    m_sizeSlider->setFixedWidth(90);
    auto *larger = m_larger = new QToolButton(pane);
    setAppIcon(larger, QStringLiteral("th-large"), tr("Larger"));
    auto *leftToggle = new QToolButton(pane);
    leftToggle->setObjectName(QStringLiteral("toggleLeftSidebarBtn"));
    setAppIcon(leftToggle, QStringLiteral("columns"), QStringLiteral("\u25e7"));
    leftToggle->setToolTip(tr("Show or Hide the Asset Groups"));
    connect(leftToggle, &QToolButton::clicked, this, &newAssetManager::toggleLeftSidebar);
    auto *editToggle = new QToolButton(pane);
    editToggle->setObjectName(QStringLiteral("toggleEditSidebarBtn"));
    setAppIcon(editToggle, QStringLiteral("sliders"), QStringLiteral("\u25e8"));
    editToggle->setToolTip(tr("Show or Hide the Edit Pane"));
    connect(editToggle, &QToolButton::clicked, this, &newAssetManager::toggleEditSidebar);
    bar->addWidget(leftToggle);
    bar->addWidget(m_add);
    bar->addWidget(m_remove);
    bar->addWidget(m_search, 1);
    bar->addWidget(m_order);
    bar->addWidget(m_manage);
    m_select = new assetManagerSelectBtn(pane);
    bar->addWidget(m_select);
    bar->addWidget(m_layoutToggle);
    bar->addWidget(smaller);
    bar->addWidget(m_sizeSlider);
    bar->addWidget(larger);
    bar->addWidget(editToggle);
    auto *help = new QToolButton(pane);
    help->setObjectName(QStringLiteral("assetManagerHelpBtn"));
    setAppIcon(help, QStringLiteral("question-circle"), tr("Help"));
    help->setToolTip(tr("Asset Manager Help"));
    connect(help, &QToolButton::clicked, this, [] { Workspace::instance().openWebAddress(assetManagerHelpAddress()); });
    bar->addWidget(help);
    layout->addLayout(bar);

    m_grid = new appAssetCollectionView(pane);
    m_grid->manageSwitch = m_manage;
    m_gridModel = new AssetGridModel(m_model, this);
    m_grid->setModel(m_gridModel);
    m_tile = new assetManagerGridItem(this);
    m_grid->setItemDelegate(m_tile);
    m_spinnerTimer.setInterval(80);
    // One shared step drives the spinner of every tile being embedded: 12 steps of 80 ms make a
    // turn of 960 ms. The timer runs only while embedAssetInProject has work going on, because
    // each step repaints the whole viewport.
    connect(&m_spinnerTimer, &QTimer::timeout, this, [this] {
        m_tile->spinnerStep = (m_tile->spinnerStep + 1) % 12;
        m_grid->viewport()->update();
    });
    layout->addWidget(m_grid, 1);
    // A child of the grid and not of its viewport, so its position is in grid coordinates and it
    // does not move when the content scrolls.
    m_overlay = new QLabel(m_grid);
    m_overlay->setAlignment(Qt::AlignCenter);
    m_overlay->setStyleSheet(QStringLiteral("background: rgba(0,0,0,150); color: white; border-radius: 8px; padding: 6px 12px;"));
    m_overlay->hide();
    // Both objects are watched: the grid for its resizes, the viewport for mouse presses, which go
    // to the viewport and not to the grid.
    m_grid->installEventFilter(this);
    m_grid->viewport()->installEventFilter(this);
    connect(m_grid->verticalScrollBar(), &QScrollBar::valueChanged, this, &newAssetManager::placeRenameInPlace);
    // Queued on purpose. This connection is made before the constructor connects reloadGrid to the
    // same signal, so a direct call would run first and measure the rows before they are reloaded.
    connect(&m_model, &AssetManagerModel::gridReloaded, this, &newAssetManager::placeRenameInPlace, Qt::QueuedConnection);

    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_model.filterAssetsWithSearch(text); });
    // activated reports only a choice made by the user, so setting the index from code neither
    // stores nor applies an ordering.
    connect(m_order, &QComboBox::activated, this, [this](int tag) {
        Preferences().setNumber(QStringLiteral("asset_library_ordering"), tag);
        m_model.setAssetOrdering(tag);
    });
    connect(m_manage, &QCheckBox::toggled, this, [this](bool on) { m_model.toggleManageMode(on); });
    connect(m_grid, &appAssetCollectionView::toggleManageModeRequested, this, [this] { m_manage->setChecked(true); });
    connect(m_layoutToggle, &QToolButton::clicked, this, [this] { setLayout(!m_grid->listLayout()); });
    connect(m_select, &QPushButton::clicked, this, [this] {
        if (m_select->selectsAll()) {
            m_grid->selectAll();
            m_model.setSelection(m_grid->selectedRows());
        } else {
            m_model.processAssetSelection();
        }
    });
    connect(m_sizeSlider, &QSlider::valueChanged, this, [this](int value) { setTileSize(value); });
    // Steps from the current item height, which is the size in both layouts, as the width of a
    // list row comes from the viewport. At 80 in the grid, one step asks for 70 and stops at the
    // minimum of 76. Setting the slider does the rest through valueChanged.
    connect(smaller, &QToolButton::clicked, this, [this] {
        m_sizeSlider->setValue(std::max(m_sizeSlider->minimum(), m_grid->itemSize().height() - 10));
    });
    connect(larger, &QToolButton::clicked, this, [this] {
        m_sizeSlider->setValue(std::min(m_sizeSlider->maximum(), m_grid->itemSize().height() + 10));
    });
    // The model learns of the selection at once, since menus and deletion read it, while the
    // slower processing waits for the timer.
    connect(m_grid, &appAssetCollectionView::rowsSelected, this, [this] {
        m_model.setSelection(m_grid->selectedRows());
        m_selectionTimer.start(selectionDelayMs);
    });
    connect(m_grid, &appAssetCollectionView::rowsDeselected, this,
            [this] { m_model.setSelection(m_grid->selectedRows()); });
    connect(m_grid, &appAssetCollectionView::itemMenuRequested, this, &newAssetManager::showTileMenu);
    connect(m_tile, &assetManagerGridItem::labelClicked, this, [this](int row) {
        // A click on the name of a selected embedded tile renames it.
        if (row >= 0 && row == m_pressedSelectedRow && row < m_model.filteredAssetArray().size() &&
            m_model.selection().contains(row) && assetEmbeddedFlag(m_model.filteredAssetArray().at(row)))
            renameAsset(row);
        m_pressedSelectedRow = -1;
    });
    connect(m_tile, &assetManagerGridItem::removeFromGroupClicked, this,
            [this](const QString &id) { m_model.removeAssetFromGroup(id); });
    connect(m_grid, &appAssetCollectionView::dragStarted, this, [this](const QList<int> &rows) {
        m_model.setDragMode(true);
        // Remembered for a single tile only, as the way back when the drag leaves the grid; -1
        // means there is no row to return to.
        m_dragOriginalRow = rows.size() == 1 ? rows.first() : -1;
    });
    connect(m_grid, &appAssetCollectionView::dragEnded, this, [this] {
        m_model.setDragMode(false);
        m_dragOriginalRow = -1;
        m_overlay->hide();
        m_reorderTimer.stop();
        m_holdOverlayTimer.stop();
    });
    connect(m_grid, &appAssetCollectionView::collectionViewDragExit, this, [this] {
        // A tile moved about in manage mode and then taken out of the grid
        // goes back where it was: only a drop in the grid reorders.
        if (m_model.editMode() && m_lastDragHadFiles && m_dragOriginalRow >= 0 && m_model.selection().size() == 1)
            m_model.moveItem(m_model.selection().first(), m_dragOriginalRow);
        m_model.collectionViewDragExit();
        m_overlay->hide();
        m_reorderTimer.stop();
        m_holdOverlayTimer.stop();
    });
    m_grid->dragData = [this](const QList<int> &rows) {
        auto *data = new QMimeData;
        QList<QUrl> urls;
        for (int row : rows) {
            if (row < 0 || row >= m_model.filteredAssetArray().size())
                continue;
            const Value &record = m_model.filteredAssetArray().at(row);
            const QString path = assetPath(record);
            // A hosted asset is dragged as its web address, any other as the local file that is
            // displayed for it. Rows outside the current list are left out.
            urls << (isHostedPath(path) ? QUrl(path) : QUrl::fromLocalFile(m_model.displayPath(record)));
        }
        data->setUrls(urls);
        return data;
    };
    m_grid->validateDrop = [this](const QMimeData *data, int row, QPoint position) {
        return validateGridDrop(data, row, position);
    };
    m_grid->acceptDrop = [this](const QMimeData *data, int row) { return acceptGridDrop(data, row); };
}

// Tells a tile dragged within the window from a file brought from outside. An address counts as
// the project's own if it lies in the folder of embedded working copies, or equals either the
// stored or the displayed path of a record; the two paths can differ for one asset.
bool newAssetManager::isProjectAsset(const QUrl &url) const
{
    const QString text = url.scheme().contains(QLatin1String("http")) ? url.toString() : url.toLocalFile();
    if (text.contains(m_model.document().workingCopies().embeddedFolder()))
        return true;
    // Any asset of the project, shown or not: a file that already is one is
    // never offered again as a new one.
    const Value assets = m_model.projectAssetArray();
    for (const Value &record : assets.items())
        if (assetPath(record) == text || m_model.displayPath(record) == text)
            return true;
    return false;
}

// Runs while something is dragged over the grid, and does more than answer: in manage mode it
// moves the tile already here. The first address decides whether the drag is a tile of this
// project or new files. It also stores the pointer position and whether local files were seen,
// which the overlay and the drag-exit handler read later.
Qt::DropAction newAssetManager::validateGridDrop(const QMimeData *data, int row, QPoint position)
{
    m_lastDragPoint = position;
    const QList<QUrl> urls = data->urls();
    m_lastDragHadFiles = std::any_of(urls.cbegin(), urls.cend(), [](const QUrl &url) { return url.isLocalFile(); });
    if (urls.isEmpty())
        return Qt::IgnoreAction;
    if (isProjectAsset(urls.first())) {
        // Only the manual order, number 0, has places a tile can be moved to. In manage mode the
        // overlay says so with the name of the current order, and follows the pointer once it is
        // shown.
        if (m_model.assetOrderingMode() != 0) {
            if (m_model.editMode() && m_overlay->isHidden())
                showOverlay(tr("%1 Doesn't Support Reordering").arg(m_order->currentText()), false, aboveDraggedTile());
            else if (m_model.editMode())
                placeOverlay(aboveDraggedTile());
            return Qt::IgnoreAction;
        }
        if (!m_model.canReorder() || row < 0)
            return Qt::IgnoreAction;
        if (m_model.editMode()) {
            // The move happens during the drag, so the grid shows the result under the pointer;
            // the drop only finishes it.
            m_model.moveItem(m_model.selection().first(), row);
            return Qt::MoveAction;
        }
        // Outside manage mode the drop is refused and the hold timers run instead. Once they
        // switch manage mode on, the next call takes the branch above.
        holdToReorder(row);
        if (!m_overlay->isHidden())
            placeOverlay(aboveDraggedTile());
        return Qt::IgnoreAction;
    }
    // The first address with a clear answer decides for all: a project asset refuses the drop,
    // while a web address, a folder or a supported file type accepts it. Files of unknown type are
    // passed over, so a text file followed by a supported image is still accepted.
    for (const QUrl &url : urls) {
        if (isProjectAsset(url))
            return Qt::IgnoreAction;
        const QFileInfo info(url.toLocalFile());
        if (url.scheme().startsWith(QLatin1String("http")) || info.isDir() ||
            m_model.supportedAssetExtensions().contains(info.suffix().toLower()))
            return Qt::CopyAction;
    }
    return Qt::IgnoreAction;
}

// The two timers behave differently. The hint timer is left alone while it runs, but the reorder
// timer starts over with each call. With calls at 0 and 500 ms, the hint appears at 1000 ms and
// the reorder comes at 2500 ms, unless a drop or the end of the drag stops them.
void newAssetManager::holdToReorder(int row)
{
    if (!m_holdOverlayTimer.isActive() && m_overlay->isHidden())
        m_holdOverlayTimer.start(1000);
    m_pendingReorderRow = row;
    m_reorderTimer.start(2000);
}

// Ends a drag with a drop. The row is not needed: a tile has been moved already by
// validateGridDrop, and new assets are added without a position. An empty list of addresses is the
// one case that returns false.
bool newAssetManager::acceptGridDrop(const QMimeData *data, int row)
{
    Q_UNUSED(row)
    const QList<QUrl> urls = data->urls();
    // Stopped first, so that a hold still being timed cannot switch on manage mode after the drop.
    m_reorderTimer.stop();
    m_holdOverlayTimer.stop();
    m_overlay->hide();
    if (urls.isEmpty())
        return false;
    if (m_model.editMode() && isProjectAsset(urls.first())) {
        m_model.finishReorder();
        m_model.setDragMode(false);
        return true;
    }
    QStringList paths;
    const QString embedded = m_model.document().workingCopies().embeddedFolder();
    for (const QUrl &url : urls) {
        if (url.scheme().startsWith(QLatin1String("http"))) {
            // Web addresses are added one at a time as they are met; local files are collected and
            // added in one call after the loop.
            m_model.processAddHostedAsset(url.toString(), true);
            continue;
        }
        // A file that does not exist gives an empty canonical path and is skipped.
        const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
        if (path.isEmpty() || path.startsWith(embedded))
            continue; // the program's own working copies are not new assets
        paths << path;
    }
    if (!paths.isEmpty())
        m_model.addNewAssets(paths);
    m_model.setDragMode(false);
    return true;
}

// Asks for files of the supported types and adds them in one call. Without a panel service, or
// when the user cancels and the list is empty, nothing happens.
void newAssetManager::importAssets()
{
    FilePanels *panels = FilePanels::instance();
    if (!panels)
        return;
    FilePanelRequest request;
    request.title = tr("Select Assets");
    request.message = tr("Please select one or more asset files to import.");
    request.fileTypes = m_model.supportedAssetExtensions();
    request.multiple = true;
    const QStringList paths = panels->choose(request);
    if (!paths.isEmpty())
        m_model.addNewAssets(paths);
}

// Opens the sheet without blocking and returns it. It deletes itself when closed, so the pointer
// must not be kept beyond that. The accepted handler can still read the address field, because Qt
// puts the deletion off until control is back in the event loop.
assetHostedSheet *newAssetManager::openAddHostedAssetSheet()
{
    auto *sheet = new assetHostedSheet(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    connect(sheet, &QDialog::accepted, this, [this, sheet] { m_model.processAddHostedAsset(sheet->urlField->text(), true); });
    sheet->open();
    return sheet;
}

// Works like the single sheet, with the same lifetime, but takes the finished list in
// importURLArray when the user accepts.
assetBulkHostedSheet *newAssetManager::openAddMultipleHostedAssetSheet()
{
    auto *sheet = new assetBulkHostedSheet(this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    connect(sheet, &QDialog::accepted, this,
            [this, sheet] { m_model.processImportMultipleHostedAssets(sheet->importURLArray); });
    sheet->open();
    return sheet;
}

batchAssetProcessingSheet *newAssetManager::openBatchProcessingSheet()
{
    // The model collects the assets to be edited before the sheet is made on top of it.
    m_model.populateBatchEditArray();
    auto *sheet = new batchAssetProcessingSheet(m_model, this);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setWindowModality(Qt::WindowModal);
    sheet->playSound = m_model.document().host().playSound;
    sheet->open();
    return sheet;
}

void newAssetManager::syncSearchFields()
{
    // The model empties the filters on its own (another project shown, a
    // group added or removed); the fields show what it filters by.
    for (auto [field, text] : {std::pair{m_search, m_model.searchText()}, {m_groupFilter, m_model.groupFilterText()}}) {
        // Setting the text only when it differs leaves the cursor alone while the user types, as
        // typing filters the model and can lead back here. The blocker stops textChanged from
        // filtering again by a value the model already has.
        if (field && field->text() != text) {
            QSignalBlocker block(field);
            field->setText(text);
        }
    }
}

// Rebuilds the group list from the model and selects its current group. m_reloadingGroups stays
// set from before the clear until after the selection, so neither currentRowChanged nor
// itemChanged takes the refill for a user's action.
void newAssetManager::reloadGroups()
{
    syncSearchFields();
    m_reloadingGroups = true;
    m_groupModel->clear();
    const QList<Value> &groups = m_model.filteredGroupArray();
    for (int i = 0; i < groups.size(); ++i) {
        auto *item = new QStandardItem(groupName(groups.at(i)));
        const bool all = groupAttr(groups.at(i)) == kAllAssetGroup;
        // "All" shows a grid, every other group a folder, in the secondary text colour.
        item->setIcon(appIcon(all ? QStringLiteral("th-large") : QStringLiteral("folder"),
                              palette().color(QPalette::Disabled, QPalette::WindowText)));
        item->setData(tr("Set"), Qt::AccessibleDescriptionRole);
        // Matches the rename handler and the menu, which both leave row 0 alone.
        item->setEditable(!all && i > 0);
        item->setDragEnabled(!all);
        m_groupModel->appendRow(item);
    }
    if (m_model.selectedGroupRow() >= 0 && m_model.selectedGroupRow() < groups.size())
        m_groupTable->selectRow(m_model.selectedGroupRow());
    m_reloadingGroups = false;
}

// Brings the grid in line with the model after its list changed. Rows are reloaded before the
// selection is put back, since the selected row numbers refer to the new list. The
// remove-from-group mark is for real groups only, as "All" has no membership to end.
void newAssetManager::reloadGrid()
{
    syncSearchFields();
    m_tile->showRemoveFromGroup = m_model.activeAssetGroupID() != kAllAssetGroup;
    m_gridModel->reload();
    m_grid->selectRows(m_model.selection());
    showNoAssetsWarning();
}

// Covers the grid with the drop area while the model asks for it. Once made, the area is kept and
// only shown or hidden, and its geometry is set anew each time because the grid may have been
// resized.
void newAssetManager::showNoAssetsWarning()
{
    const bool shown = m_model.showsNoAssetsWarning();
    // The drop area's web view is made only when a shown manager needs it.
    if (shown && !m_dropArea && isVisible()) {
        m_dropArea = new assetManagerWKWebView(m_grid, tr("No Assets"), tr("Drag some asset files here."));
        m_dropArea->setObjectName(QStringLiteral("assetManagerWKWebView"));
        m_dropArea->setContextMenuPolicy(Qt::NoContextMenu);
    }
    if (m_dropArea) {
        m_dropArea->setVisible(shown);
        m_dropArea->setGeometry(m_grid->rect());
        if (shown)
            m_dropArea->raise();
    }
}

void newAssetManager::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The reload in the constructor runs before the window is visible and so makes no drop area;
    // this call catches up.
    showNoAssetsWarning();
}

// Sets slider, tile painter and grid to one size and stores it. In the list, size is the row
// height and the width fills the viewport: 612 wide at size 40 gives 600 by 40. In the grid the
// same size gives a square of 40 by 40.
void newAssetManager::setTileSize(int size)
{
    // Setting the slider would otherwise emit valueChanged and call this method a second time.
    QSignalBlocker block(m_sizeSlider);
    m_sizeSlider->setValue(size);
    const QSize item(m_grid->listLayout() ? std::max(1, m_grid->viewport()->width() - 12) : size, size);
    m_tile->tileSize = item;
    m_grid->setItemSize(item);
    Preferences().setReal(QStringLiteral("asset_library_size"), double(size));
    scrollToActiveGridItem();
}

// Centres the first selected tile; with nothing selected the scroll position stays.
void newAssetManager::scrollToActiveGridItem()
{
    if (!m_model.selection().isEmpty())
        m_grid->scrollTo(m_gridModel->index(m_model.selection().first()), QAbstractItemView::PositionAtCenter);
}

// Switches between list and grid and ends in setTileSize, which works out the item's shape for the
// new layout and stores the size.
void newAssetManager::setLayout(bool list)
{
    // Must come before the slider's minimum changes. Raising it from 32 to 76 can push the
    // slider's value up, which calls setTileSize through valueChanged, and that reads the layout
    // from the grid.
    m_grid->setListLayout(list);
    m_tile->listLayout = list;
    m_sizeSlider->setMinimum(list ? 32 : 76);
    setAppIcon(m_layoutToggle, list ? QStringLiteral("th") : QStringLiteral("bars"), tr("Layout"));
    // The size buttons show what they size: rows in the list, tiles in the
    // grid, the smaller one drawn smaller.
    const QString smallerGlyph = list ? QStringLiteral("bars") : QStringLiteral("th");
    const QString largerGlyph = list ? QStringLiteral("bars") : QStringLiteral("th-large");
    setAppIcon(m_smaller, smallerGlyph, tr("Smaller"));
    setAppIcon(m_larger, largerGlyph, tr("Larger"));
    // Taken from the larger button, which is never shrunk. Using the smaller button's own size
    // would shrink it by 0.65 again with each switch to the list; a 20 pixel icon becomes 13 and
    // stays there.
    const QSize usual = m_larger->iconSize();
    m_smaller->setIconSize(list ? usual * 0.65 : usual);
    Preferences().setBool(QStringLiteral("asset_library_layout"), list);
    // Keeps the current height where the layout allows it: a row of 40 becomes a tile of 76, while
    // a tile of 100 becomes a row of 100.
    setTileSize(std::max(m_sizeSlider->minimum(), m_grid->itemSize().height()));
}

// The label is sized to its text and shown before it is placed, because placeOverlay needs the
// final size and returns early for a hidden label. Without a given centre it sits in the middle of
// the grid. Messages that do not hide themselves stay until a drop, a drag exit or the end of the
// drag hides them.
void newAssetManager::showOverlay(const QString &text, bool autoHide, std::optional<QPoint> centre)
{
    m_overlay->setText(text);
    m_overlay->adjustSize();
    m_overlay->show();
    m_overlay->raise();
    placeOverlay(centre.value_or(m_grid->rect().center()));
    if (autoHide)
        m_overlayTimer.start(1300);
}

void newAssetManager::placeOverlay(QPoint centre)
{
    if (m_overlay->isHidden())
        return;
    // Turns the centre into the top left corner that move expects: a label of 100 by 30 centred on
    // 200, 100 goes to 150, 85.
    m_overlay->move(centre - QPoint(m_overlay->width() / 2, m_overlay->height() / 2));
}

QPoint newAssetManager::aboveDraggedTile() const
{
    // The tile is held by its middle: the overlay rides just above it.
    const QPoint pointer = m_grid->viewport()->mapTo(m_grid, m_lastDragPoint);
    // Half the tile plus half the overlay puts the overlay's lower edge on the tile's upper edge.
    // With the pointer at 300, a tile 100 high and an overlay 30 high, the centre is at 235 and
    // the lower edge at 250, where the tile begins.
    return pointer - QPoint(0, m_grid->itemSize().height() / 2 + m_overlay->height() / 2);
}

bool newAssetManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_grid->viewport() && event->type() == QEvent::MouseButtonPress) {
        // Whether the pressed tile was selected before this press.
        const QModelIndex index = m_grid->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        // The filter runs before the grid handles the press, so the selection is still the old
        // one. The labelClicked handler could not tell afterwards whether this very press selected
        // the tile. A press on empty space or on an unselected tile stores -1.
        m_pressedSelectedRow = index.isValid() && m_model.selection().contains(index.row()) ? index.row() : -1;
    }
    if (watched == m_grid && event->type() == QEvent::Resize) {
        if (m_dropArea)
            m_dropArea->setGeometry(m_grid->rect());
        // Only list rows take their width from the viewport, so only they need new sizes; grid
        // tiles keep theirs.
        if (m_grid->listLayout())
            setTileSize(m_sizeSlider->value());
    }
    return QWidget::eventFilter(watched, event);
}

// Passes the colour mode to the parts that draw themselves, then repaints the tiles and the
// preview's backdrop. It runs once at the start and again whenever the application's colours
// change.
void newAssetManager::setDarkInterface(bool dark)
{
    m_dark = dark;
    if (m_select)
        m_select->setDarkInterface(dark);
    m_tile->darkInterface = dark;
    m_grid->viewport()->update();
    paintPreviewBackdrop();
}

// Gathers what is known about the tile into plain facts and lets assetTileMenu choose the entries,
// so the choice of entries stays out of this window. An entry without an action is drawn as a
// separator.
void newAssetManager::showTileMenu(int row, const QPoint &globalPosition)
{
    if (row < 0 || row >= m_model.filteredAssetArray().size())
        return;
    const Value record = m_model.filteredAssetArray().at(row);
    const QString path = assetPath(record);
    AssetTileFacts facts;
    facts.ext = QFileInfo(path.section(QLatin1Char('/'), -1)).suffix().toLower();
    facts.hosted = isHostedPath(path);
    facts.embedded = assetEmbeddedFlag(record);
    facts.bundleImage = isLegacyResourcePath(path);
    facts.lightBackground = assetText(record, QStringLiteral("bgcolor")) == QLatin1String("light");
    facts.darkInterface = m_dark;
    facts.canEditImages = true; // the program's own image editor
    facts.canCaptureColours = true; // the colour system makes the set
    facts.imageGeneratorAvailable = imageGenerationAvailable();
    facts.selectedCount = int(m_model.selection().size());
    auto *menu = new QMenu(tr("Context Menu"), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const AssetTileMenuEntry &entry : assetTileMenu(facts)) {
        if (entry.action.isEmpty()) {
            menu->addSeparator();
            continue;
        }
        // Row and entry are captured by value, because the loop's entry is gone by the time the
        // user picks something. runTileAction checks the row again, as the list may have changed
        // while the menu was open.
        menu->addAction(entry.title, this, [this, row, entry] { runTileAction(row, entry.action, entry.identifier); });
    }
    menu->popup(globalPosition);
}

// Embeds a file in the background while its tile shows a spinner. The mark is kept by project and
// path, and a second request for the same pair returns at once. The project's ID is taken now and
// reused at the end, so the right mark is removed even if another project has become active.
void newAssetManager::embedAssetInProject(const QString &path)
{
    const auto &host = m_model.document().host();
    const QString projectID = m_model.document().activeProjectID();
    if (m_gridModel->isEmbedding(projectID, path))
        return;
    m_gridModel->setEmbedding(projectID, path, true);
    if (!m_spinnerTimer.isActive())
        m_spinnerTimer.start();
    if (host.setProjectStateUnsaved)
        host.setProjectStateUnsaved(projectID);
    m_model.document().convertAssetToDataInBackground(
        path, true, this, [this, projectID, path](AssetDocument::EmbedOutcome outcome) {
            // The mark goes first, whatever the outcome, so a failed embedding does not leave a
            // tile spinning. The shared timer stops only when no other embedding is left.
            m_gridModel->setEmbedding(projectID, path, false);
            if (!m_gridModel->anyEmbedding())
                m_spinnerTimer.stop();
            const auto &host = m_model.document().host();
            const QString name = path.section(QLatin1Char('/'), -1);
            if (outcome == AssetDocument::EmbedOutcome::Failed && host.errorAlert)
                host.errorAlert(tr("The file (%1) could not be embedded in the project.").arg(name));
            else if (outcome == AssetDocument::EmbedOutcome::ProjectClosed && host.errorAlert)
                host.errorAlert(
                    tr("The file (%1) was not embedded: its project was closed before the file was read.").arg(name));
            // The group is reloaded after failures too. The signal comes last and is true only for
            // the outcome Embedded.
            m_model.reloadAssetGroup();
            Q_EMIT assetEmbeddingFinished(path, outcome == AssetDocument::EmbedOutcome::Embedded);
        });
}

// Carries out a menu action by its name; an unknown name does nothing. Some actions concern just
// this tile, others the whole selection, and each branch settles which before it calls the model,
// whose selection methods take no row.
void newAssetManager::runTileAction(int row, const QString &action, const QString &identifier)
{
    if (row < 0 || row >= m_model.filteredAssetArray().size())
        return;
    // The record is copied, not referenced, so path and record stay usable if an action changes
    // the model's list.
    const Value record = m_model.filteredAssetArray().at(row);
    const QString path = assetPath(record);
    const QString shown = m_model.displayPath(record);
    // Sets the selection in both places, as the grid shows it and the model acts on it.
    auto selectThis = [this, row] {
        m_grid->selectRows({row});
        m_model.setSelection({row});
    };
    const auto &host = m_model.document().host();
    if (action == QLatin1String("previewAsset")) {
        Workspace::instance().openFile(shown);
    } else if (action == QLatin1String("openAssetInImageEditor")) {
        m_model.document().openImageEditor(safeUnEscapeString(shown));
    } else if (action == QLatin1String("openBatchEditControls")) {
        openBatchProcessingSheet();
    } else if (action == QLatin1String("openInFinder")) {
        if (isHostedPath(path))
            Workspace::instance().openWebAddress(path);
        else if (!Workspace::instance().revealInFileManager(m_model.document().workingCopies().getTempAssetOriginalPath(path)) &&
                 host.errorAlert)
            host.errorAlert(tr("Unable to open file at path %1").arg(path));
    } else if (action == QLatin1String("editAssetDetails")) {
        selectThis();
        showEditSidebar();
    } else if (action == QLatin1String("renameAsset")) {
        renameAsset(row);
    } else if (action == QLatin1String("duplicateAsset")) {
        // With a selection present the whole selection is duplicated; this tile is chosen only
        // when there is none.
        if (m_model.selection().isEmpty())
            selectThis();
        m_model.duplicateAsset();
    } else if (action == QLatin1String("refreshAsset")) {
        // jsLiteral turns the path into a script literal, so quotes or backslashes in a file name
        // cannot break the call.
        if (host.executeJS && host.activeProjectID)
            host.executeJS(host.activeProjectID(), QStringLiteral("refreshAssetPath(%1);").arg(jsLiteral(path)));
    } else if (action == QLatin1String("embedAssetInProject")) {
        embedAssetInProject(path);
    } else if (action == QLatin1String("deleteAsset")) {
        // Two or more selected tiles are deleted together. With one or none selected, the clicked
        // tile takes the selection's place first, so the tile under the menu is the one that goes.
        if (m_model.selection().size() < 2)
            selectThis();
        m_model.deleteSelectedAssets();
    } else if (action == QLatin1String("adaptImageWithAI")) {
        // Starts from the tile's thumbnail; if none is there yet, the generator is opened without
        // a picture.
        const QImage thumbnail = m_gridModel->index(row).data(AssetGridModel::ThumbnailRole).value<QImage>();
        generatePlaygroundImage(thumbnail.isNull() ? std::nullopt : std::optional<QImage>(thumbnail));
    } else if (action == QLatin1String("getColoursFromAsset")) {
        // This tile, or every selected tile when several are: each picture's
        // main colours become a colour set named after its file.
        QList<int> rows = m_model.selection();
        if (rows.size() < 2)
            rows = {row};
        for (int index : std::as_const(rows)) {
            if (index < 0 || index >= m_model.filteredAssetArray().size())
                continue;
            const Value tile = m_model.filteredAssetArray().at(index);
            const QString name = QFileInfo(assetFileName(tile)).completeBaseName();
            const QString file = safeUnEscapeString(m_model.displayPath(tile));
            if (!isHostedPath(file)) {
                colourHooks().generateColourSetFromImage(file);
                continue;
            }
            // A hosted picture has no local file to read, so its thumbnail is written as PNG into
            // memory and passed on with the name, which raw bytes do not carry. A tile without a
            // thumbnail is left out.
            const QImage thumbnail = m_gridModel->index(index).data(AssetGridModel::ThumbnailRole).value<QImage>();
            QByteArray bytes;
            QBuffer buffer(&bytes);
            if (!thumbnail.isNull() && buffer.open(QIODevice::WriteOnly) && thumbnail.save(&buffer, "PNG"))
                colourHooks().generateColourSetFromImageData(bytes, name);
        }
    } else if (action == QLatin1String("deleteAllUnusedAssets")) {
        Q_EMIT unusedAssetsRequested();
    } else if (action == QLatin1String("setBackgroundColour")) {
        if (m_model.selection().size() < 2)
            m_model.updateSelectedItemDataAtIndex(row, QStringLiteral("bgcolor"), identifier);
        else
            for (int index : m_model.selection())
                m_model.updateSelectedItemDataAtIndex(index, QStringLiteral("bgcolor"), identifier);
        if (host.setProjectStateUnsaved)
            host.setProjectStateUnsaved(host.activeProjectID());
    }
}

// Selects only this tile, then picks the place to edit. With the edit pane open, its name field is
// filled for the tile and gets the focus; otherwise a field is laid over the tile's own label.
void newAssetManager::renameAsset(int row)
{
    if (row < 0 || row >= m_model.filteredAssetArray().size())
        return;
    m_grid->selectRows({row});
    m_model.setSelection({row});
    if (m_split->showRightPane()) {
        showSidebarFor();
        m_name->setFocus();
        m_name->selectAll();
        return;
    }
    renameInPlace(row);
}

void newAssetManager::renameInPlace(int row)
{
    const QModelIndex index = m_gridModel->index(row);
    const QRect label = m_tile->labelRect(m_grid->visualRect(index), index);
    if (label.isEmpty()) {
        // A tile too narrow to show its name is renamed in the edit sidebar.
        showEditSidebar();
        m_name->setFocus();
        m_name->selectAll();
        return;
    }
    // Only one inline field exists at a time, so an edit still open on another tile is completed
    // before a new one starts.
    if (m_inlineName)
        finishRenameInPlace();
    // The edit is tied to the record and not to the row, since sorting or filtering can move the
    // tile while the user types.
    m_inlineRecord = m_model.filteredAssetArray().at(row);
    auto *field = new QLineEdit(m_grid->viewport());
    field->setObjectName(QStringLiteral("inlineAssetName"));
    field->setAlignment(m_grid->listLayout() ? Qt::AlignLeft : Qt::AlignHCenter);
    field->setFrame(false);
    m_inlineName = field;
    placeRenameInPlace();
    // The field holds the name without its last extension: "photo.final.png" is offered as
    // "photo.final".
    field->setText(QFileInfo(assetFileName(m_model.filteredAssetArray().at(row))).completeBaseName());
    // textEdited reports typing only, so putting the old name in does not mark it as taken. The
    // red colour is a hint and does not stop the user from finishing.
    connect(field, &QLineEdit::textEdited, field, [this, field](const QString &text) {
        field->setStyleSheet(m_model.assetNameFree(text) ? QString() : QStringLiteral("color: red;"));
    });
    connect(field, &QLineEdit::editingFinished, this, &newAssetManager::finishRenameInPlace);
    field->show();
    field->setFocus();
    field->selectAll();
}

void newAssetManager::placeRenameInPlace()
{
    // The field rides on the tile's name while the grid scrolls or reloads.
    if (!m_inlineName)
        return;
    // Finds the record's present row. If a filter or another group has taken it out of the list,
    // the row is -1 and the field is hidden, but the edit stays open and returns when the tile
    // does.
    const int row = int(m_model.filteredAssetArray().indexOf(m_inlineRecord));
    const QModelIndex index = m_gridModel->index(row);
    const QRect label = row < 0 ? QRect() : m_tile->labelRect(m_grid->visualRect(index), index);
    m_inlineName->setVisible(!label.isEmpty());
    if (!label.isEmpty())
        m_inlineName->setGeometry(label.adjusted(0, -2, 0, 2));
}

// Completes an inline rename. It can be called with no edit open, in which case it does nothing.
// The asset is renamed only if the trimmed text is not empty, differs from the old name, and the
// record is still in the shown list.
void newAssetManager::finishRenameInPlace()
{
    QLineEdit *field = m_inlineName;
    if (!field)
        return;
    // Cleared before the field is hidden. Hiding takes the focus away, which can emit
    // editingFinished and call this method again; the second call then finds no field and returns.
    m_inlineName = nullptr;
    const QString text = field->text().trimmed();
    const Value record = std::exchange(m_inlineRecord, Value());
    field->hide();
    // Deleted later and not at once, because this method may be running inside a signal of the
    // field itself.
    field->deleteLater();
    // An empty name leaves the asset as it was; the tile shows its name again.
    // The record is the one the edit began on, wherever the grid moved it.
    if (!text.isEmpty() && m_model.filteredAssetArray().contains(record)) {
        const QString before = QFileInfo(assetFileName(record)).completeBaseName();
        if (text != before) {
            m_model.processRenameAsset(text, record);
            if (m_model.document().host().setProjectStateUnsaved)
                m_model.document().host().setProjectStateUnsaved(m_model.document().host().activeProjectID());
        }
    }
    m_grid->viewport()->update();
}

// --- the select button ---

assetManagerSelectBtn::assetManagerSelectBtn(QWidget *parent) : QPushButton(tr("Select"), parent)
{
    setObjectName(QStringLiteral("assetManagerSelectBtn"));
    setFlat(true);
    // Without tracking, Qt sends move events only while a button is held, and the label could not
    // react to hovering.
    setMouseTracking(true);
    setDarkInterface(appDarkMode());
}

// Changes the label with the Ctrl key: held, it offers "Select All", released, "Select". It is
// driven by mouse moves, so pressing the key over a resting pointer shows at the next move. The
// toolbar's click handler asks selectsAll() to decide what the click does.
void assetManagerSelectBtn::pointerMoved(Qt::KeyboardModifiers keys)
{
    const bool ctrl = keys.testFlag(Qt::ControlModifier);
    if (ctrl && text() == tr("Select"))
        setText(tr("Select All"));
    else if (!ctrl && selectsAll())
        setText(tr("Select"));
}

void assetManagerSelectBtn::setDarkInterface(bool dark)
{
    QPalette p = palette();
    p.setColor(QPalette::ButtonText, dark ? QColor(Qt::white) : QColor::fromRgbF(0.157f, 0.157f, 0.157f));
    setPalette(p);
}

void assetManagerSelectBtn::mouseMoveEvent(QMouseEvent *event)
{
    pointerMoved(event->modifiers());
    QPushButton::mouseMoveEvent(event);
}

void assetManagerSelectBtn::leaveEvent(QEvent *event)
{
    // Leaving the button ends the "Select All" offer, since no more move events would come to take
    // it back.
    if (selectsAll())
        setText(tr("Select"));
    QPushButton::leaveEvent(event);
}

} // namespace zunds
