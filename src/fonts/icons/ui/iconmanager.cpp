// The icon manager window: its set table, icon grid and edit pane.
#include "fonts/icons/ui/iconmanager.h"

#include "controls/managerrules.h"
#include "controls/ui/appassetcollectionview.h"
#include "controls/ui/appsettableview.h"
#include "controls/ui/checkboxes.h"
#include "controls/ui/textfields.h"
#include "fonts/icons/iconlibrary.h"
#include "fonts/icons/iconpackages.h"
#include "fonts/icons/ui/icondropwell.h"
#include "fonts/icons/ui/icongriditem.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFutureWatcher>
#include <QProgressDialog>
#include <QtConcurrent/QtConcurrentRun>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace zunds {

namespace {

// The context string has to stay "iconManager", because the translations are looked up under it;
// the tile's tooltip in iconGridItem uses the same one.
QString iconManagerText(const char *text)
{
    return QCoreApplication::translate("iconManager", text);
}

// A missing key gives an empty string, which callers rely on when they pass an empty record for
// "nothing selected".
QString iconField(const QVariantMap &record, const char *key)
{
    return record.value(QLatin1String(key)).toString();
}

bool iconRecordFlag(const QVariantMap &record, const char *key)
{
    const QVariant value = record.value(QLatin1String(key));
    // Flags may be stored as text or as real booleans. Text counts as set only when it is exactly
    // "1", whereas QVariant's own conversion would also take a word such as "yes" for true. A
    // missing key is false.
    return value.metaType().id() == QMetaType::QString ? value.toString() == QLatin1String("1") : value.toBool();
}

// The tile picture of an icon: its SVG drawn at `size`, tinted unless it is a
// multi-colour icon; a warning triangle for a missing file.
QPixmap iconTilePixmap(const std::optional<QString> &svg, bool multiColour, int size, const QColor &tint)
{
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, so it is cleared before anything is drawn. The
    // transparent ground also matters for the tinting below, which goes by alpha.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!svg) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0.996, 0.733, 0.18));
        const QPolygonF triangle{QPointF(size / 2.0, size * 0.1), QPointF(size * 0.9, size * 0.85),
                                 QPointF(size * 0.1, size * 0.85)};
        painter.drawPolygon(triangle);
        return pixmap;
    }
    QSvgRenderer renderer(svg->toUtf8());
    if (renderer.isValid()) {
        // An SVG without a usable size is treated as a square. Otherwise its proportions are kept
        // and it is centred: a 48 x 24 picture at size 64 becomes 64 x 32 and starts 16 pixels
        // from the top.
        QSizeF box = renderer.defaultSize();
        if (box.isEmpty())
            box = QSizeF(size, size);
        box.scale(size, size, Qt::KeepAspectRatio);
        renderer.render(&painter, QRectF((size - box.width()) / 2, (size - box.height()) / 2, box.width(), box.height()));
        if (!multiColour) {
            // SourceIn keeps the alpha already drawn and replaces its colour, so the fill
            // recolours the icon's shape only. It has to come after the SVG is rendered; on an
            // empty pixmap it would paint nothing.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(pixmap.rect(), tint);
        }
    }
    return pixmap;
}

// What a dropped or chosen file is to the importer: "svg", "iconjar",
// "zunds-icons", "folder", or "" for anything else.
QString iconImportKind(const QString &path)
{
    const QFileInfo info(path);
    // The suffix is compared in lower case, so "A.SVG" counts as "svg". Directories are judged
    // first: one ending in ".iconjar" is that package, and one named "x.svg" is still a folder. A
    // plain file ending in ".iconjar" gives the empty kind.
    const QString suffix = info.suffix().toLower();
    if (info.isDir())
        return suffix == QLatin1String("iconjar") ? suffix : QStringLiteral("folder");
    if (suffix == QLatin1String("svg") || suffix == QLatin1String("zunds-icons"))
        return suffix;
    return {};
}

// The local files of a drop, links resolved.
QStringList droppedIconPaths(const QMimeData *data)
{
    QStringList paths;
    for (const QUrl &url : data->urls()) {
        if (!url.isLocalFile())
            continue;
        // canonicalFilePath() is empty for a path that does not exist, so dangling links and
        // vanished files drop out here.
        const QString canonical = QFileInfo(url.toLocalFile()).canonicalFilePath();
        if (!canonical.isEmpty())
            paths << canonical;
    }
    return paths;
}

// dragDataForRows() writes this same string as a literal. The two must stay equal, or the set
// table and isOwnTileDrag() no longer recognise a dragged tile.
const QLatin1String kIconTileMimeType("application/x-zunds-icon-id");

} // namespace

iconManager::iconManager(icons::IconLibrary &library, QWidget *parent) : appManagerFrame(parent), m_library(library)
{
    setObjectName(QStringLiteral("iconManager"));
    setWindowTitle(iconManagerText("Icon Manager"));
    windowTitleLabel()->setText(iconManagerText("Icon Manager"));
    setFittingPlaceholder(setSearch(), iconManagerText("Filter Icon Sets"));
    noItemsWarning()->setText(iconManagerText("No Icons") + QLatin1Char('\n') + iconManagerText("Drag some SVG icons here."));
    // Restarting a single-shot timer replaces the pending run, so several quick calls of
    // filterIconSet() lead to one selection of the active icon, 100 ms after the last. A selection
    // made by the user stops the timer, so that it does not put the old icon back.
    m_followTimer = new QTimer(this);
    m_followTimer->setSingleShot(true);
    m_followTimer->setInterval(100);
    connect(m_followTimer, &QTimer::timeout, this, [this] { setActiveIcon(m_activeIconID); });
    // The grid is built before the edit pane because buildEditPane() ends with
    // populateEditControls(), which reads the grid's selection. The grid in turn needs the
    // toolbar's manage switch.
    buildSetTable();
    buildToolbar();
    buildGrid();
    buildEditPane();
    // The sets shown and the edit pane hidden, as on a first start.
    setUpSplitView(QStringLiteral("iconManager"), true, false);
    setTileSizeSetting(QStringLiteral("icon_library_size"), 100);
    grid()->setItemSize(QSize(tileSize(), tileSize()));
    connect(this, &appManagerFrame::tileSizeChanged, this, [this](int size) {
        grid()->setItemSize(QSize(size, size));
        reloadGrid();
    });
    // Handlers that change the library themselves raise m_reloading, so that a change they cause
    // does not rebuild the table underneath them.
    connect(&m_library, &icons::IconLibrary::setsChanged, this, [this] {
        if (!m_reloading)
            reloadSets();
    });
    m_displayedSets = m_library.sets();
    // reloadSets() marks the active row with the row signals muted, so it does not fill the grid;
    // the filterIconSet() call after it does.
    reloadSets();
    filterIconSet(m_library.activeSetID);
}

iconManager::~iconManager() = default;

// --- sets ---

void iconManager::buildSetTable()
{
    m_setModel = new QStandardItemModel(this);
    appSetTableView *table = setTable();
    // The model is set before the selection signal is connected further down, because setModel()
    // gives the view a new selection model and a connection to the old one would be lost.
    table->setModel(m_setModel);
    table->allowInsertBtn = true;
    table->allowTopInsert = false;
    connect(addSetButton(), &QToolButton::clicked, this, &iconManager::addNewIconSet);
    connect(setSearch(), &QLineEdit::textChanged, this, &iconManager::filterIconSetsWithSearch);
    connect(table, &appSetTableView::didRequestInsertAtIndex, this, [this](int position) {
        // A filtered list is let go first; the new set then goes at the end.
        if (!setSearch()->text().isEmpty()) {
            // Clearing the field runs filterIconSetsWithSearch(), which puts the whole set list
            // back into m_displayedSets. The size read next is therefore the full count, not the
            // filtered one.
            setSearch()->clear();
            position = int(m_displayedSets.size());
        }
        showNewSet(m_library.addNewSet(iconManagerText("New Icon Set"),
                                       clampedSetInsertIndex(position, int(m_displayedSets.size()))));
    });
    connect(table->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &current) {
        // While reloadSets() empties and refills the model the current row jumps about; without
        // the flag each jump would switch the active set.
        if (m_reloading || !current.isValid() || current.row() >= m_displayedSets.size())
            return;
        filterIconSet(iconField(m_displayedSets.at(current.row()).toMap(), "id"));
    });
    connect(m_setModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (m_reloading || item->row() >= m_displayedSets.size())
            return;
        const QString id = iconField(m_displayedSets.at(item->row()).toMap(), "id");
        // The table must not be rebuilt while one of its items is still reporting its edit, so the
        // flag holds back the setsChanged handler. The displayed copy of the record is refreshed
        // by hand instead.
        m_reloading = true;
        m_library.renameSet(id, item->text());
        m_reloading = false;
        m_displayedSets[item->row()] = m_library.sets().value(m_library.indexOfSet(id));
    });
    table->menuForRow = [this](int row) { return menuForSetRow(row); };
    // Set rows move within the table; not "All", and not while the list is filtered.
    table->canDragRow = [this](int row) { return row > 0 && row < m_displayedSets.size() && setSearch()->text().isEmpty(); };
    table->validateDrop = [this](const QMimeData *data, int row, bool between) {
        // A set row may only be dropped between rows and never above row 0, which is "All". With a
        // filter typed, the displayed rows are not the library's order, so moving is refused.
        if (data->hasFormat(QLatin1String(appSetTableView::rowMimeType)))
            return between && row >= 1 && setSearch()->text().isEmpty()
                       ? Qt::MoveAction
                       : Qt::IgnoreAction;
        if (data->hasFormat(kIconTileMimeType))
            return !between && row >= 0 && row < m_displayedSets.size() ? Qt::CopyAction : Qt::IgnoreAction;
        // Files: SVG files on a row; folders and packages between rows while the list is not filtered.
        for (const QString &path : droppedIconPaths(data)) {
            const QString kind = iconImportKind(path);
            if (!between && row >= 0 && row < m_displayedSets.size() && kind == QLatin1String("svg"))
                return Qt::CopyAction;
            if (between && setSearch()->text().isEmpty() && !kind.isEmpty() && kind != QLatin1String("svg"))
                return Qt::CopyAction;
        }
        return Qt::IgnoreAction;
    };
    table->acceptDrop = [this](const QMimeData *data, int row, bool between) {
        if (data->hasFormat(QLatin1String(appSetTableView::rowMimeType))) {
            // The drag carries its source row as text. Everything validateDrop checked is checked
            // again, and a payload that is no number, or that names row 0 or a row past the end,
            // is refused.
            bool ok = false;
            const int from = data->data(QLatin1String(appSetTableView::rowMimeType)).toInt(&ok);
            if (!ok || !between || !setSearch()->text().isEmpty() || from <= 0 || from >= m_displayedSets.size())
                return false;
            const QString moved = iconField(m_displayedSets.at(from).toMap(), "id");
            // The target is kept between 1 and the row count. With 5 rows, a drop at 0 becomes 1
            // and a drop at 5 stays 5, which means behind the last row.
            if (!m_library.moveSet(from, std::clamp(row, 1, int(m_displayedSets.size()))))
                return false;
            // The moved set stays the selected one.
            filterIconSet(moved);
            reloadSets();
            return true;
        }
        // Only a drop between rows may have a row equal to the count, meaning behind the last one;
        // past this check, a drop on a row can index m_displayedSets directly.
        if (!between && (row < 0 || row >= m_displayedSets.size()))
            return false;
        if (data->hasFormat(kIconTileMimeType)) {
            // The selected tiles join the set ("All" needs nothing); the drag's text is not read.
            const QString setID = iconField(m_displayedSets.at(row).toMap(), "id");
            if (setID != icons::kIconSetAll)
                for (const QVariantMap &icon : selectedIcons())
                    m_library.addIconToSet(iconField(icon, "id"), setID);
            return true;
        }
        // The paths are resolved again at the drop, and an empty list is refused before the
        // selection is touched.
        const QStringList paths = droppedIconPaths(data);
        if (paths.isEmpty())
            return false;
        if (between) {
            // A folder or package dropped between rows becomes a set there.
            if (row < m_displayedSets.size())
                setTable()->selectRow(row);
            else
                setTable()->clearSelection();
            addNewIcons(paths);
        } else {
            // The row is selected before the import because addNewIcons() reads the table's
            // selected row to place new sets.
            setTable()->selectRow(row);
            addNewIcons(paths);
        }
        return true;
    };
}

void iconManager::reloadSets()
{
    // The flag covers the clearing, the filling and the selecting of the active row. It is
    // released only at the end, so none of these is taken for a click or a rename.
    m_reloading = true;
    // With a filter typed, m_displayedSets keeps the matches that filterIconSetsWithSearch() put
    // there; fetching the full list here would undo the filter.
    if (setSearch()->text().isEmpty())
        m_displayedSets = m_library.sets();
    m_setModel->clear();
    // Stays -1 when the active set is filtered out. No row is selected then, though the grid goes
    // on showing that set.
    int activeRow = -1;
    for (const QVariant &entry : std::as_const(m_displayedSets)) {
        const QVariantMap set = entry.toMap();
        const bool all = iconField(set, "id") == icons::kIconSetAll;
        auto *item = new QStandardItem(iconField(set, "name"));
        item->setData(iconField(set, "id"), Qt::UserRole);
        // "All" can be neither renamed nor dragged, but tiles and files may still be dropped on
        // it.
        item->setEditable(!all);
        item->setDragEnabled(!all);
        item->setDropEnabled(true);
        item->setToolTip(iconField(set, "name"));
        item->setIcon(QIcon::fromTheme(all ? QStringLiteral("view-grid") : QStringLiteral("folder")));
        if (iconField(set, "id") == m_library.activeSetID)
            activeRow = m_setModel->rowCount();
        m_setModel->appendRow(item);
    }
    if (activeRow >= 0)
        setTable()->selectRow(activeRow);
    m_reloading = false;
}

void iconManager::filterIconSetsWithSearch(const QString &text)
{
    if (text.isEmpty()) {
        m_displayedSets = m_library.sets();
    } else {
        // The names are collected in the order of the library's sets, so each index the search
        // returns is also a position in sets(). The rows then follow the search's order, not the
        // library's.
        QStringList names;
        for (const QVariant &set : m_library.sets())
            names << iconField(set.toMap(), "name");
        m_displayedSets.clear();
        for (int index : managerSearchOrder(names, text))
            m_displayedSets << m_library.sets().at(index);
    }
    reloadSets();
}

void iconManager::addNewIconSet()
{
    // The insert position is worked out before the search field is cleared, since clearing it
    // rebuilds m_displayedSets and the selected row number could then mean another set.
    // Unfiltered, with row 2 selected and the same order in the library, the set goes to index 3.
    const int selected = setTable()->currentIndex().isValid() ? setTable()->currentIndex().row() : -1;
    const int position = newSetInsertIndex(selected, int(m_displayedSets.size()));
    // The position counts in the displayed list; in the full list it lands after the selected set.
    int at = position;
    if (!setSearch()->text().isEmpty())
        at = int(m_library.sets().size()); // a filtered list is let go; the new set goes at the end
    else if (selected >= 0 && selected < m_displayedSets.size())
        at = m_library.indexOfSet(iconField(m_displayedSets.at(selected).toMap(), "id")) + 1;
    setSearch()->clear();
    showNewSet(m_library.addNewSet(iconManagerText("New Icon Set"), at));
}

// Shared end of adding and duplicating a set: it opens the pane, makes the set active and starts
// the renaming. An empty id means no set was made, and nothing changes.
void iconManager::showNewSet(const QString &setID)
{
    if (setID.isEmpty())
        return;
    showLeftSidebar(); // a closed set pane opens, so the name can be typed
    // filterIconSet() sets the active id first, because reloadSets() chooses the row to select by
    // that id.
    filterIconSet(setID);
    reloadSets(); // selects the active row: the new set
    // Editing starts once control is back in the event loop. The row is looked up by id at that
    // moment, as the list may have been rebuilt since; if the set is no longer listed, nothing is
    // edited.
    QTimer::singleShot(0, this, [this, setID] {
        for (int row = 0; row < m_displayedSets.size(); ++row)
            if (iconField(m_displayedSets.at(row).toMap(), "id") == setID) {
                setTable()->editTextLabel(row);
                return;
            }
    });
}

void iconManager::removeIconSet(int row)
{
    if (row < 0 || row >= m_displayedSets.size())
        return;
    // The record is copied because clearing the search field below rebuilds the displayed list,
    // after which the row may stand for another set.
    const QVariantMap set = m_displayedSets.at(row).toMap();
    // "All" and built-in sets stay, even when the caller did not check for them as the row menu
    // does.
    if (iconField(set, "id") == icons::kIconSetAll || iconRecordFlag(set, "core-set"))
        return;
    // Without a confirm callback the set is removed without a question.
    if (confirm && !confirm(iconManagerText("Are you sure you would like to delete this icon set?")))
        return;
    setSearch()->clear();
    m_library.removeSet(iconField(set, "id"));
    // The grid goes back to "All" whichever set was removed, so the active id cannot be left
    // pointing at a set that is gone.
    filterIconSet(icons::kIconSetAll);
}

void iconManager::duplicateIconSet(int row)
{
    if (row < 0 || row >= m_displayedSets.size())
        return;
    // The id is read and the copy made before the search is cleared, while the row still matches
    // the displayed list. The search is cleared only on success, so a failed copy leaves the
    // filter as it was.
    const QString id = m_library.duplicateSet(iconField(m_displayedSets.at(row).toMap(), "id"));
    if (!id.isEmpty()) {
        setSearch()->clear();
        showNewSet(id);
    }
}

QMenu *iconManager::menuForSetRow(int row)
{
    if (row < 0 || row >= m_displayedSets.size())
        return nullptr;
    const QVariantMap set = m_displayedSets.at(row).toMap();
    if (iconField(set, "id") == icons::kIconSetAll)
        return nullptr; // the "All" row has no menu
    // The actions keep the row number, so they hold only as long as the list does not change while
    // the menu is open. The menu deletes itself when closed.
    setTable()->selectRow(row);
    auto *menu = new QMenu(iconManagerText("Context Menu"), this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(iconManagerText("Rename"), this, [this, row] { setTable()->editTextLabel(row); });
    menu->addAction(iconManagerText("Duplicate"), this, [this, row] { duplicateIconSet(row); });
    // Built-in sets can be renamed and duplicated here but not exported or deleted.
    if (!iconRecordFlag(set, "core-set")) {
        menu->addAction(iconManagerText("Export"), this, [this, row] { exportIconSet(row); });
        menu->addAction(iconManagerText("Delete"), this, [this, row] { removeIconSet(row); });
    }
    return menu;
}

// --- toolbar and grid ---

void iconManager::buildToolbar()
{
    searchField()->setPlaceholderText(iconManagerText("Search"));
    auto *addMenu = new QMenu(addButton());
    addMenu->addAction(iconManagerText("Import Icons…"), this, [this] {
        // The file choosers are callbacks set from outside; while one is unset, its menu entry
        // does nothing. An empty choice is dropped by addNewIcons().
        if (chooseSVGFiles)
            addNewIcons(chooseSVGFiles());
    });
    addMenu->addAction(iconManagerText("Import Folder…"), this, [this] {
        if (!chooseIconFolder)
            return;
        const QString folder = chooseIconFolder();
        if (!folder.isEmpty())
            addNewIcons({folder});
    });
    addMenu->addAction(iconManagerText("New Icon Set"), this, &iconManager::addNewIconSet);
    addButton()->setMenu(addMenu);
    addButton()->setToolTip(iconManagerText("Add Icons"));
    auto *removeMenu = new QMenu(removeButton());
    removeMenu->addAction(iconManagerText("Delete Icon"), this, &iconManager::deleteSelectedIcons);
    removeMenu->addAction(iconManagerText("Remove From Set"), this, [this] {
        // selectedIcons() returns copies that live as long as the loop. This matters because each
        // removal may refill the grid, which would disturb a walk over the live selection.
        for (const QVariantMap &icon : selectedIcons())
            removeIconFromSet(iconField(icon, "id"));
    });
    removeButton()->setMenu(removeMenu);
    removeButton()->setToolTip(iconManagerText("Remove Icons"));
    connect(searchField(), &QLineEdit::textChanged, this, &iconManager::filterIconsWithSearch);
    // Leaving manage mode reduces the selection to the active icon, since several tiles may have
    // been picked there. If the icon is not in the shown set, setActiveIcon() clears the
    // selection.
    connect(manageModeSwitch(), &QAbstractButton::toggled, this, [this](bool on) {
        grid()->setManageMode(on);
        showCenterEditOverlay(on ? iconManagerText("Manage Mode") : iconManagerText("Selection Mode"));
        if (!on && !m_activeIconID.isEmpty())
            setActiveIcon(m_activeIconID);
    });
}

void iconManager::buildGrid()
{
    m_gridModel = new QStandardItemModel(this);
    appAssetCollectionView *g = grid();
    g->setModel(m_gridModel);
    g->manageSwitch = manageModeSwitch();
    // The delegate has to exist before the viewport's event filter is installed, because
    // eventFilter() reads showRemoveButton from it for each viewport event.
    m_tile = new iconGridItem(this);
    g->setItemDelegate(m_tile);
    connect(m_tile, &iconGridItem::removeIconFromSet, this, &iconManager::removeIconFromSet);
    // A click on a tile's minus button neither selects the tile nor gives its icon to the canvas.
    g->viewport()->installEventFilter(this);
    // A choice of the user's supersedes following the canvas selection.
    connect(g, &appAssetCollectionView::rowsSelected, this, [this] {
        // The selection is read when the 100 ms are over, not when the signal comes, so
        // selectionChanged() sees what is selected by then.
        m_followTimer->stop();
        QTimer::singleShot(100, this, [this] { selectionChanged(true); });
    });
    connect(g, &appAssetCollectionView::rowsDeselected, this, [this] {
        m_followTimer->stop();
        QTimer::singleShot(100, this, [this] { selectionChanged(false); });
    });
    connect(g, &appAssetCollectionView::itemMenuRequested, this, [this](int row, const QPoint &position) {
        if (row < 0 || row >= m_gridList.size())
            return;
        auto *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The removal remembers the icon's id and not its row, as the grid may be refilled while
        // the menu is open.
        const QString id = iconField(m_gridList.at(row).toMap(), "id");
        if (m_library.activeSetID != icons::kIconSetAll)
            menu->addAction(iconManagerText("Remove From Set"), this, [this, id] { removeIconFromSet(id); });
        if (!iconRecordFlag(m_gridList.at(row).toMap(), "core-icon"))
            menu->addAction(iconManagerText("Delete"), this, &iconManager::deleteSelectedIcons);
        menu->popup(position);
    });
    g->dragData = [this](const QList<int> &rows) { return dragDataForRows(rows); };
    connect(g, &appAssetCollectionView::dragStarted, this, [this](const QList<int> &rows) {
        m_dragMode = true;
        // The start row is remembered for a single tile only. The -1 of a larger drag keeps the
        // drag-exit handler from moving anything back.
        m_dragOriginalRow = rows.size() == 1 ? rows.first() : -1;
    });
    connect(g, &appAssetCollectionView::dragEnded, this, [this] {
        m_dragMode = false;
        hideEditOverlay();
        dragTimerExit();
    });
    connect(g, &appAssetCollectionView::collectionViewDragExit, this, [this] {
        hideEditOverlay();
        dragTimerExit();
        // A tile dragged out of the grid goes back where it started.
        const QList<int> rows = grid()->selectedRows();
        if (grid()->manageMode() && m_dragMode && rows.size() == 1 && m_dragOriginalRow >= 0 &&
            rows.first() != m_dragOriginalRow) {
            moveGridItem(rows.first(), m_dragOriginalRow);
            storeGridOrder();
        }
    });
    // A tile held still in selection mode: manage mode, and the tile moves there.
    connect(this, &appManagerFrame::reorderDue, this, [this](int target) {
        const QList<int> rows = grid()->selectedRows();
        if (rows.size() != 1 || target < 0 || target >= m_gridList.size())
            return;
        // Turning the switch on puts the grid into manage mode, so while the drag goes on
        // validateTileDrop() moves the tile directly instead of waiting for another hold.
        manageModeSwitch()->setChecked(true);
        if (playSound)
            playSound(QStringLiteral("Morse"), 1.0);
        moveGridItem(rows.first(), target);
        storeGridOrder();
    });
    g->validateDrop = [this](const QMimeData *data, int row, QPoint position) { return validateTileDrop(data, row, position); };
    g->acceptDrop = [this](const QMimeData *data, int) {
        dragTimerExit();
        hideEditOverlay();
        // A tile dropped in selection mode reports false: without manage mode nothing was
        // reordered, so there is no order to store.
        if (isOwnTileDrag(data)) {
            // The tiles moved while they were dragged; the order they show is stored.
            if (grid()->manageMode())
                storeGridOrder();
            return grid()->manageMode();
        }
        if (data->hasText() && !data->hasUrls())
            return false;
        m_dragMode = false;
        QStringList paths;
        for (const QUrl &url : data->urls()) {
            if (!url.isLocalFile())
                continue;
            const QString path = QFileInfo(url.toLocalFile()).canonicalFilePath();
            // Files of the icon folders themselves are not imported again.
            bool own = path.isEmpty();
            // The slash is part of the comparison so that only files inside the folder match: with
            // a folder "/data/icons", the path "/data/icons-old/a.svg" is still imported. Both
            // sides are canonical, so a link into the folder is recognised as well.
            for (const QString &folder : {m_library.userIconFolder(), m_library.coreIconFolder()}) {
                const QString canonical = QFileInfo(folder).canonicalFilePath();
                own = own || (!canonical.isEmpty() && path.startsWith(canonical + QLatin1Char('/')));
            }
            if (!own)
                paths << path;
        }
        addNewIcons(paths);
        // False when all files were left out, so the drag's source learns that nothing was taken.
        return !paths.isEmpty();
    };
}

QMimeData *iconManager::dragDataForRows(const QList<int> &rows) const
{
    // Only the first dragged row is put into the data. A drop on a set row still adds the whole
    // selection, because that handler asks the grid and not the data.
    if (rows.isEmpty() || rows.first() >= m_gridList.size())
        return nullptr;
    const QVariantMap icon = m_gridList.at(rows.first()).toMap();
    const auto svg = m_library.readIconSVG(icon);
    if (!svg)
        return nullptr; // a tile whose file is missing is not dragged
    auto *data = new QMimeData;
    data->setText(icons::iconDragText(iconField(icon, "id"), *svg));
    // Drops elsewhere in this program re-read the icon by this id.
    data->setData(QStringLiteral("application/x-zunds-icon-id"), iconField(icon, "id").toUtf8());
    return data;
}

bool iconManager::isOwnTileDrag(const QMimeData *data) const
{
    // Both marks are required: the mime type alone is also what the set table accepts, while the
    // text has to hold the tag made by iconDragText().
    return data->hasFormat(kIconTileMimeType) && data->text().contains(QLatin1String("<zundsapp-icon data-icon-id"));
}

Qt::DropAction iconManager::validateTileDrop(const QMimeData *data, int row, QPoint position)
{
    if (isOwnTileDrag(data)) {
        const QList<int> selected = grid()->selectedRows();
        // Reordering needs one selected tile and an empty search field, since only then does the
        // grid hold the whole set and its order can be stored.
        if (selected.size() != 1 || !searchField()->text().isEmpty() || row < 0 || row >= m_gridList.size())
            return Qt::IgnoreAction;
        // This check also does the moving, so the tile travels along under the pointer.
        // moveGridItem() selects the tile at its new row, so the next call over the same row finds
        // both rows equal and leaves it alone.
        if (grid()->manageMode()) {
            if (row != selected.first())
                moveGridItem(selected.first(), row);
            return Qt::MoveAction;
        }
        // In selection mode nothing moves yet; the tile moves when the frame emits reorderDue,
        // which buildGrid() handles.
        return holdTileForReorder(row, position);
    }
    if (data->hasText() && !data->hasUrls())
        return Qt::IgnoreAction;
    for (const QUrl &url : data->urls())
        if (url.isLocalFile() && !iconImportKind(url.toLocalFile()).isEmpty())
            return Qt::CopyAction;
    return Qt::IgnoreAction;
}

void iconManager::moveGridItem(int from, int to)
{
    // Out-of-range rows and a move onto itself are ignored, so callers may pass a drop position on
    // unchecked.
    if (from < 0 || from >= m_gridList.size() || to < 0 || to >= m_gridList.size() || from == to)
        return;
    // List and model must change alike, as rows are used to index both. Moving row 0 to 2 in A B C
    // D gives B C A D in the list, and taking the row out before inserting it at 2 gives the same
    // in the model.
    m_gridList.move(from, to);
    // The grid's list becomes the search base, which is right only while no search is typed; with
    // a filtered list, the hidden icons would be lost from later searches. The index holds
    // positions in the old base, so it is dropped.
    m_searchBase = m_gridList;
    m_searchIndex.reset();
    m_filling = true;
    m_gridModel->insertRow(to, m_gridModel->takeRow(from));
    m_filling = false;
    grid()->selectRows({to});
}

void iconManager::storeGridOrder()
{
    // The ids are sent as the grid shows them, so this belongs after moves in an unfiltered grid,
    // where the list is the complete set.
    QStringList ids;
    for (const QVariant &icon : std::as_const(m_gridList))
        ids << iconField(icon.toMap(), "id");
    m_library.reorderSet(m_library.activeSetID, ids);
}

QRect iconManager::removeButtonRect(int row) const
{
    // This uses the rectangle the delegate paints in, so the clickable area cannot drift from the
    // drawn button.
    return iconGridItem::removeButtonRect(grid()->visualRect(m_gridModel->index(row, 0)));
}

void iconManager::filterIconSet(const QString &setID)
{
    // An unknown or removed id falls back to "All", so the active id names a set the library knows
    // or "All".
    m_library.activeSetID = m_library.indexOfSet(setID) >= 0 ? setID : icons::kIconSetAll;
    // The members are fetched anew on each call, which is why changes to the library are followed
    // by filterIconSet() with the same id: it is also the refresh of the grid. The old search
    // index belongs to the previous members and goes with them.
    m_searchBase = m_library.membersOf(m_library.activeSetID);
    m_searchIndex.reset();
    const QString search = searchField()->text();
    if (search.isEmpty()) {
        m_gridList = m_searchBase;
        reloadGrid();
    } else {
        // A typed search stays in force when the set changes and is applied to the new members;
        // this call also reloads the grid.
        filterIconsWithSearch(search);
    }
    const int setIndex = m_library.indexOfSet(m_library.activeSetID);
    const QString title = m_library.activeSetID == icons::kIconSetAll
                              ? iconManagerText("All Icons")
                              : iconManagerText("%1 Set").arg(iconField(m_library.sets().value(setIndex).toMap(), "name"));
    setFittingPlaceholder(searchField(), iconManagerText("Search %1 - %2").arg(title).arg(m_searchBase.size()));
    // The active icon is selected again a little later, as the refilled grid may show it at
    // another row or not at all.
    m_followTimer->start();
}

void iconManager::filterIconsWithSearch(const QString &text)
{
    if (text.isEmpty()) {
        m_gridList = m_searchBase;
    } else {
        m_gridList.clear();
        // The index is built at the first search and kept for the following keystrokes. Each
        // change of m_searchBase has to reset it, because its results are positions in that list.
        if (!m_searchIndex)
            m_searchIndex = std::make_unique<icons::IconSearchIndex>(m_searchBase);
        for (int index : icons::iconSearchOrder(*m_searchIndex, text))
            m_gridList << m_searchBase.at(index);
    }
    reloadGrid();
    // The matches sit at new rows, so the active icon is looked up again; if the search hides it,
    // the selection ends up empty.
    setActiveIcon(m_activeIconID);
}

void iconManager::reloadGrid()
{
    // The flag marks changes made by the program, so that the edit pane's handlers do not write
    // them to the library as edits.
    m_filling = true;
    m_tile->showRemoveButton = m_library.activeSetID != icons::kIconSetAll;
    // The icons picked stay picked where the grid still shows them (a
    // switch of the edit pane redraws the tiles).
    QSet<QString> picked;
    // The ids come from the model and not from m_gridList: callers have often replaced the list
    // already, while the model and the selection still describe the old tiles. This must therefore
    // happen before the model is cleared.
    for (int row : grid()->selectedRows())
        if (const QStandardItem *item = m_gridModel->item(row))
            picked.insert(item->data(Qt::UserRole).toString());
    m_gridModel->clear();
    const QColor tint = palette().color(QPalette::WindowText);
    // Remembered so that changeEvent() can tell whether a palette change affects the pictures,
    // which have their colour painted in.
    m_tileTint = tint;
    // 36 pixels of the tile are left for the name and margins: a tile of 100 gets a picture of 64,
    // and one of 40 gets the minimum of 16 instead of 4.
    const int picture = std::max(16, tileSize() - 36);
    for (const QVariant &entry : std::as_const(m_gridList)) {
        const QVariantMap icon = entry.toMap();
        auto *item = new QStandardItem(iconField(icon, "name"));
        item->setData(iconField(icon, "id"), Qt::UserRole);
        item->setEditable(false);
        const auto svg = m_library.readIconSVG(icon);
        item->setIcon(QIcon(iconTilePixmap(svg, iconRecordFlag(icon, "multi-color"), picture, tint)));
        item->setToolTip(svg ? iconField(icon, "name") : iconManagerText("Missing Icon"));
        m_gridModel->appendRow(item);
    }
    grid()->setIconSize(QSize(picture, picture));
    setNoItemsShown(m_gridList.isEmpty());
    QList<int> keep;
    for (int row = 0; row < m_gridModel->rowCount(); ++row)
        if (picked.contains(m_gridModel->item(row)->data(Qt::UserRole).toString()))
            keep << row;
    if (!keep.isEmpty())
        grid()->selectRows(keep);
    // Released before populateEditControls(), which raises the flag for itself and leaves it false
    // when it returns.
    m_filling = false;
    populateEditControls();
}

void iconManager::setActiveIcon(const QString &iconID)
{
    // The id is kept even when no tile shows it, so a later change of set or search can still find
    // and select the icon.
    m_activeIconID = iconID;
    for (int i = 0; i < m_gridList.size(); ++i) {
        if (iconField(m_gridList.at(i).toMap(), "id") == iconID) {
            grid()->selectRows({i});
            populateEditControls();
            return;
        }
    }
    // An empty id, or one that is not in the shown list, clears the selection.
    grid()->selectRows({});
    populateEditControls();
}

QList<QVariantMap> iconManager::selectedIcons() const
{
    QList<QVariantMap> icons;
    // Rows past the end of the list are skipped, as the view's selection and m_gridList can differ
    // for a moment while the grid is being changed. The records are copies and outlast a reload.
    for (int row : grid()->selectedRows())
        if (row < m_gridList.size())
            icons << m_gridList.at(row).toMap();
    return icons;
}

void iconManager::selectionChanged(bool selected)
{
    populateEditControls();
    const QList<QVariantMap> chosen = selectedIcons();
    // An icon is handed on only for a single selection outside manage mode; deselecting, or
    // picking several, just updates the edit pane.
    if (!selected || grid()->manageMode() || chosen.size() != 1)
        return;
    m_activeIconID = iconField(chosen.first(), "id");
    // An icon whose file cannot be read becomes the active one but is not handed to iconChosen.
    if (iconChosen && m_library.readIconSVG(chosen.first()))
        iconChosen(m_activeIconID);
}

// --- edit pane ---

void iconManager::buildEditPane()
{
    QWidget *controls = editControlsContainer();
    auto *layout = new QVBoxLayout(controls);
    m_preview = new QLabel(controls);
    m_preview->setObjectName(QStringLiteral("iconImageView"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setMinimumHeight(120);
    // The preview takes an SVG file that replaces the selected icon's file.
    m_preview->setAcceptDrops(true);
    // The label has no drop handling of its own; its drag events are caught in eventFilter().
    m_preview->installEventFilter(this);
    m_previewWarning = icons::makeDropWarning(m_preview);
    layout->addWidget(m_preview);
    m_nameField = new QLineEdit(controls);
    m_nameField->setObjectName(QStringLiteral("name"));
    m_nameField->setPlaceholderText(iconManagerText("Name"));
    layout->addWidget(m_nameField);
    m_keywordsField = new QLineEdit(controls);
    m_keywordsField->setObjectName(QStringLiteral("keywords"));
    m_keywordsField->setPlaceholderText(iconManagerText("Separate with comma"));
    layout->addWidget(m_keywordsField);
    m_multiColour = new QCheckBox(iconManagerText("Multi-Colour"), controls);
    m_multiColour->setObjectName(QStringLiteral("colourModeSwitch"));
    layout->addWidget(m_multiColour);
    m_coreLabel = new QLabel(iconManagerText("Built-in icons cannot be changed or deleted."), controls);
    m_coreLabel->setWordWrap(true);
    layout->addWidget(m_coreLabel);
    m_deleteBtn = new QPushButton(iconManagerText("Delete"), controls);
    m_deleteBtn->setObjectName(QStringLiteral("deleteBtn"));
    layout->addWidget(m_deleteBtn);
    layout->addStretch(1);

    // The slots below outlive this function, so each of them holds its own copy of the lambda. It
    // writes one value to every selected icon, then refreshes the copies in the grid list and the
    // search base, since both hold records and not references.
    auto edit = [this](const QString &key, const QString &value) {
        if (m_filling)
            return;
        const QList<QVariantMap> icons = selectedIcons();
        for (const QVariantMap &icon : icons)
            m_library.setIconValue(iconField(icon, "id"), key, value);
        // The grid's copies follow the library.
        for (int i = 0; i < m_gridList.size(); ++i)
            if (auto fresh = m_library.iconWithID(iconField(m_gridList.at(i).toMap(), "id")))
                m_gridList[i] = *fresh;
        for (int i = 0; i < m_searchBase.size(); ++i)
            if (auto fresh = m_library.iconWithID(iconField(m_searchBase.at(i).toMap(), "id")))
                m_searchBase[i] = *fresh;
        // The records the index was built from have changed, so the next search builds it anew.
        m_searchIndex.reset();
        // Only the name appears on a tile, so the item texts are changed in place and the pictures
        // are not drawn again at each keystroke.
        if (key == QLatin1String("name"))
            for (int row : grid()->selectedRows())
                if (QStandardItem *item = m_gridModel->item(row))
                    item->setText(value);
    };
    // textEdited comes only from typing, so populateEditControls() can fill the fields without
    // setting off an edit.
    connect(m_nameField, &QLineEdit::textEdited, this, [edit](const QString &text) { edit(QStringLiteral("name"), text); });
    connect(m_keywordsField, &QLineEdit::textEdited, this,
            [edit](const QString &text) { edit(QStringLiteral("keywords"), text); });
    // toggled also fires when populateEditControls() sets the box, so both steps depend on
    // m_filling. A real change reloads the grid because the flag decides whether the picture is
    // tinted.
    connect(m_multiColour, &QCheckBox::toggled, this, [this, edit](bool on) {
        edit(QStringLiteral("multi-color"), on ? QStringLiteral("1") : QStringLiteral("0"));
        if (!m_filling)
            reloadGrid();
    });
    connect(m_deleteBtn, &QPushButton::clicked, this, &iconManager::deleteSelectedIcons);
    populateEditControls();
}

bool iconManager::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == grid()->viewport() && m_tile->showRemoveButton &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick ||
         event->type() == QEvent::MouseButtonRelease)) {
        // The three mouse events over the button are swallowed here, so the view never selects the
        // tile for them. The set changes on the release only, and a double click thus removes
        // nothing on its second press. Mouse position and visualRect() are both in viewport
        // coordinates.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QModelIndex index = grid()->indexAt(mouse->position().toPoint());
        if (mouse->button() == Qt::LeftButton && index.isValid() &&
            removeButtonRect(index.row()).contains(mouse->position().toPoint())) {
            if (event->type() == QEvent::MouseButtonRelease)
                removeIconFromSet(index.data(Qt::UserRole).toString());
            return true;
        }
    }
    if (watched == m_preview && event->type() == QEvent::DragLeave)
        m_previewWarning->hide();
    if (watched == m_preview && event->type() == QEvent::DragMove && m_previewRefusing) {
        // While a drag is refused, each further move is refused too; otherwise the label could
        // accept it after the enter event was turned down.
        event->ignore();
        return true;
    }
    if (watched == m_preview && (event->type() == QEvent::DragEnter || event->type() == QEvent::Drop)) {
        auto *drop = static_cast<QDropEvent *>(event);
        const QList<QVariantMap> icons = selectedIcons();
        // The preview takes a file only for a single icon that is not built in; there is no one
        // file to replace otherwise.
        const bool open = icons.size() == 1 && !iconRecordFlag(icons.first(), "core-icon");
        QString file;
        if (event->type() == QEvent::DragEnter) {
            // Cleared at each enter, so the refusal of an earlier drag does not carry over to the
            // next.
            m_previewRefusing = false;
            // On entering, the text "svg" only means that the drag is acceptable. The real path is
            // read at the drop, where it is the one passed to replaceSelectedIconFile().
            if (open && icons::svgFileEntering(drop->mimeData(), m_previewWarning))
                file = QStringLiteral("svg");
            else if (!m_previewWarning->isHidden()) {
                // Other files: the drag is kept, refused, so that leaving hides the notice.
                m_previewRefusing = true;
                drop->setDropAction(Qt::IgnoreAction);
                drop->accept();
                return true;
            }
        } else {
            m_previewWarning->hide();
            // Links are resolved: a link named ".svg" to another kind of file is refused.
            if (open)
                file = icons::droppedSvgFile(drop->mimeData());
        }
        // An empty name means refused. True is still returned, so the event goes no further.
        if (file.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        if (event->type() == QEvent::Drop)
            replaceSelectedIconFile(file);
        return true;
    }
    return appManagerFrame::eventFilter(watched, event);
}

// Palette changes can arrive before the grid exists, hence the test of the model. Comparing with
// the stored tint avoids redrawing every tile when the text colour stayed the same.
void iconManager::changeEvent(QEvent *event)
{
    appManagerFrame::changeEvent(event);
    // A new theme: the tiles are drawn again in its text colour.
    if (event->type() == QEvent::PaletteChange && m_gridModel && palette().color(QPalette::WindowText) != m_tileTint)
        reloadGrid();
}

void iconManager::populateEditControls()
{
    // The name field stands for the whole pane: until buildEditPane() has made it, there is
    // nothing to fill.
    if (!m_nameField)
        return;
    // Setting the check box below emits toggled; the flag keeps that from being stored as an edit
    // of the newly selected icon.
    m_filling = true;
    const QList<QVariantMap> icons = selectedIcons();
    const bool one = icons.size() == 1;
    bool anyCore = false;
    for (const QVariantMap &icon : icons)
        anyCore = anyCore || iconRecordFlag(icon, "core-icon");
    // With none or several selected the record is empty, so the fields go blank and the box is
    // unchecked instead of showing one icon's values for all.
    const QVariantMap values = one ? icons.first() : QVariantMap();
    m_nameField->setText(iconField(values, "name"));
    m_nameField->setEnabled(one);
    m_keywordsField->setText(iconField(values, "keywords"));
    m_multiColour->setChecked(iconRecordFlag(values, "multi-color"));
    m_multiColour->setVisible(!anyCore);
    m_coreLabel->setVisible(anyCore);
    // One built-in icon in the selection is enough to hide the button, even if the others could be
    // deleted.
    m_deleteBtn->setVisible(!icons.isEmpty() && !anyCore);
    if (one) {
        const int row = grid()->selectedRows().first();
        const QStandardItem *item = m_gridModel->item(row);
        // The tile's picture is reused, and QIcon does not enlarge pixmaps: with tiles of 100 the
        // preview is 64 pixels wide, while larger tiles are scaled down to 96.
        m_preview->setPixmap(item ? item->icon().pixmap(96, 96) : QPixmap());
    } else {
        m_preview->setPixmap(QPixmap());
        m_preview->setText(icons.isEmpty() ? QString() : iconManagerText("Multiple Selection"));
    }
    setEditControlsShown(!icons.isEmpty(), iconManagerText("No Selection"));
    m_filling = false;
}

// --- icons ---

void iconManager::addNewIcons(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    icons::IconImporter importer(m_library);
    // New sets go before the selected set row, or at the end from "All" or no row.
    const QModelIndexList rows = setTable()->selectionModel() ? setTable()->selectionModel()->selectedRows() : QModelIndexList();
    // The selected row counts in the displayed list, so it is turned into the set's index in the
    // library. This has to happen before the search field is cleared, which would change what the
    // row means.
    if (!rows.isEmpty() && rows.first().row() > 0 && rows.first().row() < m_displayedSets.size())
        importer.newSetPosition = m_library.indexOfSet(iconField(m_displayedSets.at(rows.first().row()).toMap(), "id"));
    // A range of 0 to 0 shows a busy bar until the importer reports its total. The dialog appears
    // only if the import takes longer than the 400 ms set below.
    QProgressDialog progress(iconManagerText("Importing Icons…"), iconManagerText("Stop"), 0, 0, this);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    // The total may grow between reports; with auto reset on, reaching a maximum for a moment
    // would reset the dialog in the middle of the import.
    progress.setAutoReset(false);
    importer.progress = [&progress](int done, int total) {
        progress.setMaximum(total);
        progress.setValue(done);
        // False tells the importer to stop. setValue() on a window-modal dialog processes events,
        // which is how a click on "Stop" is noticed during this blocking call.
        return !progress.wasCanceled();
    };
    setSearch()->clear();
    const icons::IconImportReport report = importer.addNewIcons(paths);
    progress.close();
    // The table and the grid are refreshed first, because setActiveIcon() can only select an icon
    // the grid already lists. Of several imported icons, the last one is selected.
    reloadSets();
    filterIconSet(m_library.activeSetID);
    if (!report.iconIDs.isEmpty())
        setActiveIcon(report.iconIDs.last());
    if (report.packagesInstalled > 0 && playSound)
        playSound(QStringLiteral("update_notification"), 0.4);
    if (!report.errors.isEmpty() && showError) {
        // At most 12 messages are shown: 15 errors give 12 lines and "…and 3 more."
        QStringList lines = report.errors.mid(0, 12);
        if (report.errors.size() > lines.size())
            lines << iconManagerText("…and %1 more.").arg(report.errors.size() - lines.size());
        // A package that did not install gets the install alert's title.
        showError(lines.join(QLatin1Char('\n')),
                  report.packagesFailed > 0 ? iconManagerText("Install Failed") : iconManagerText("Add Icon"));
    }
}

void iconManager::exportIconSet(int row)
{
    if (row < 0 || row >= m_displayedSets.size())
        return;
    const QString setID = iconField(m_displayedSets.at(row).toMap(), "id");
    // Taken before the location is asked for, so a set that cannot be exported opens no dialog.
    // What is written is this copy, even if the set changes in the meantime.
    const auto set = icons::iconSetForExport(m_library, setID);
    if (!set || !chooseExportLocation)
        return;
    const QString target = chooseExportLocation(set->name);
    if (target.isEmpty())
        return;
    // The files are written off the main thread from the copy taken here.
    auto *watcher = new QFutureWatcher<std::pair<QString, QString>>(this);
    // Connected before setFuture(), so that even a very quick export is noticed. The watcher
    // belongs to the window, and the handler runs on the window's thread, where dialogs may be
    // shown.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        const auto [package, error] = watcher->result();
        watcher->deleteLater();
        // An empty package path is the sign of failure; the second value then holds the reason.
        if (package.isEmpty()) {
            if (showError)
                showError(iconManagerText("The icon set could not be exported: %1").arg(error), iconManagerText("Export Icon Set"));
            return;
        }
        if (revealPackage)
            revealPackage(package);
        emit iconSetExported(package);
    });
    // The set and the target are captured by value, so the worker thread touches neither the
    // library nor the window.
    watcher->setFuture(QtConcurrent::run([set = *set, target] {
        QString error;
        const QString package = icons::writeIconSetPackage(set, target, &error);
        return std::make_pair(package, error);
    }));
}

void iconManager::replaceSelectedIconFile(const QString &path)
{
    const QList<QVariantMap> icons = selectedIcons();
    // The conditions of the drop handler are repeated here, so the method keeps to them whoever
    // calls it.
    if (path.isEmpty() || icons.size() != 1 || iconRecordFlag(icons.first(), "core-icon"))
        return;
    const QString id = iconField(icons.first(), "id");
    const auto result = m_library.replaceIconFile(id, path);
    // An empty id in the result means the file was not taken; the message names the dropped file
    // and the library's reason, and the grid stays as it is.
    if (result.iconID.isEmpty()) {
        if (showError)
            showError(QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), result.error), iconManagerText("Add Icon"));
        return;
    }
    // Refilling the grid draws the new picture; the icon is then selected again, which also
    // updates the preview.
    filterIconSet(m_library.activeSetID);
    setActiveIcon(id);
}

void iconManager::deleteSelectedIcons()
{
    // The records are copied before the question and the deletions, so the loop does not depend on
    // the live selection.
    const QList<QVariantMap> icons = selectedIcons();
    if (icons.isEmpty())
        return;
    if (confirm && !confirm(iconManagerText("Are you sure you would like to delete this icon?")))
        return;
    for (const QVariantMap &icon : icons)
        m_library.deleteIcon(iconField(icon, "id")); // built-in icons stay
    // The grid is refilled once after all deletions, not once for each icon.
    filterIconSet(m_library.activeSetID);
}

void iconManager::removeIconFromSet(const QString &iconID)
{
    // The grid is reloaded only when the library reports a removal.
    if (m_library.removeIconFromSet(iconID, m_library.activeSetID))
        filterIconSet(m_library.activeSetID);
}

} // namespace zunds
