/*
 * Shows the layer tree as an outline and passes selection, expansion, hovering, renaming and menu
 * commands between the rows and the controller. Mouse handlers change the view's selection first,
 * hand it over with selectionToController and then report the press; selections made elsewhere
 * come back through selectionFromController, and m_syncing keeps the two from answering each
 * other. The delegate draws icon, title and eye button in each cell, while drawRow first paints
 * the coloured bands across the full width behind it. Rename state is carried from one press to
 * the next and is used up on release.
 */
#include "canvas/layertree/ui/layertreeview.h"

#include "canvas/layertree/layerkey.h"
#include "canvas/layertree/layertext.h"
#include "canvas/layertree/layertreecontroller.h"
#include "platform/supportpaths.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSvgRenderer>

#include <utility>
#include <QTimer>

namespace zunds {

namespace {

constexpr int rowHeight = 24;
constexpr int iconSize = 14;
constexpr int hideButtonSize = 16;

// Decides where a run of element rows starts again in drawRow. An index without a layer counts as
// no section.
bool layerKeySectionRow(const QModelIndex &index)
{
    const layerTreeLayerPtr layer = index.data(LayerTreeModel::LayerRole).value<layerTreeLayerPtr>();
    return layer && (layer->tagName() == u"Zund" || layer->tagName() == u"group");
}

QPixmap layerSwatchImage(const QColor &colour)
{
    QPixmap pixmap(14, 14);
    pixmap.fill(colour);
    QPainter painter(&pixmap);
    painter.setPen(QColor::fromRgbF(0, 0, 0, 0.1f));
    // A one-pixel outline covers one pixel more than the given width and height, so 13 frames the
    // whole 14-pixel swatch.
    painter.drawRect(0, 0, 13, 13);
    return pixmap;
}

// Ends a rename on Return, as the title field does.
class RenameField : public QLineEdit
{
public:
    using QLineEdit::QLineEdit;

protected:
    void keyReleaseEvent(QKeyEvent *event) override
    {
        // Losing the focus makes the item delegate commit the text and close the editor.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            clearFocus();
        QLineEdit::keyReleaseEvent(event);
    }
};

} // namespace

// --- cells ---

layerTreeCellDelegate::layerTreeCellDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

// Gives the button's place relative to the cell's left edge. Together with hideButtonRect the
// indentation and the scroll offset cancel out, and the button stands at the sidebar width minus
// 38 in the viewport: x is 220 at a width of 258 and 262 at 300, however deep the row.
int layerTreeCellDelegate::hideButtonX(int sidebarWidth, int scrollOffset, int rowLeft)
{
    constexpr int restX = 220;
    const int k = 258 - sidebarWidth;
    return restX + scrollOffset - (rowLeft + k);
}

QRect layerTreeCellDelegate::hideButtonRect(const QRect &rowRect) const
{
    const int width = sidebarWidth ? sidebarWidth() : rowRect.right();
    const int offset = horizontalOffset ? horizontalOffset() : 0;
    // The cell starts at its indentation; the button sits in cell coordinates.
    const int rowLeft = rowRect.left() + offset;
    const int x = rowRect.left() + hideButtonX(width, offset, rowLeft);
    // Centred in the height: a 16-pixel button in a 24-pixel row starts 4 pixels below its top.
    return QRect(x, rowRect.top() + (rowRect.height() - hideButtonSize) / 2, hideButtonSize, hideButtonSize);
}

// Renders the SVG once for each name, tint and size and answers later calls from the cache. The
// tint is part of the key because the colour is baked into the pixmap.
QPixmap layerTreeCellDelegate::icon(const QString &name, const QColor &tint, int size)
{
    static QHash<QString, QPixmap> cache;
    const QString key = QStringLiteral("%1|%2|%3").arg(name, tint.name(QColor::HexArgb)).arg(size);
    if (auto it = cache.constFind(key); it != cache.constEnd())
        return *it;
    const qreal scale = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap is allocated in device pixels but painted in logical ones: at a ratio of 2, size
    // 14 gives 28 by 28 pixels.
    QPixmap pixmap(QSize(size, size) * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(resourceRootPath() + QStringLiteral("/icons/layer-tree/%1.svg").arg(name));
    // A name whose SVG is missing or unreadable gets the container icon, so the row still shows
    // something.
    if (!renderer.isValid())
        renderer.load(resourceRootPath() + QStringLiteral("/icons/layer-tree/container-layer.svg"));
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, size, size));
    // Icons are templates: the row's tint colours them.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // SourceIn keeps the alpha already drawn and replaces the colour, so the fill reaches only the
    // icon's shape and the background stays transparent.
    painter.fillRect(QRectF(0, 0, size, size), tint);
    painter.end();
    cache.insert(key, pixmap);
    return pixmap;
}

void layerTreeCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                  const QModelIndex &index) const
{
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    // The palette's base colour decides between light and dark. Unselected text is black or white
    // at alpha 153 (60 percent), icons at 77 (about 30 percent); a selected row uses plain white
    // for both.
    const bool dark = option.palette.color(QPalette::Base).lightness() < 128;
    const int d = dark ? 255 : 0;
    const QColor titleColour = selected ? QColor(Qt::white) : QColor(d, d, d, 153);
    const QColor tint = selected ? QColor(Qt::white) : QColor(d, d, d, 77);

    painter->save();
    // The colour tag and the bands are the row key's, painted behind the row.
    if (selected)
        painter->fillRect(option.rect, option.palette.color(QPalette::Highlight));

    const QRect iconRect(option.rect.left() + 6, option.rect.top() + (option.rect.height() - iconSize) / 2,
                         iconSize, iconSize);
    painter->drawPixmap(iconRect, icon(index.data(LayerTreeModel::IconNameRole).toString(), tint, iconSize));

    QFont font = option.font;
    font.setPointSizeF(11);
    font.setWeight(QFont::DemiBold);
    if (index.data(LayerTreeModel::HiddenRole).toBool())
        font.setItalic(true);
    painter->setFont(font);
    painter->setPen(titleColour);
    const bool eyeShown = showsHideButtons();
    const bool hover = eyeShown && hovered.isValid() && hovered == index;
    const QRect eye = hideButtonRect(option.rect);
    // The title starts 25 pixels into the cell: the 6 before the icon, its 14, and a gap of about
    // 6, less one because QRect::right() is the last pixel inside.
    QRect textRect = option.rect.adjusted(iconRect.right() - option.rect.left() + 6, 0, 0, 0);
    // On a hovered row the title is elided 4 pixels before the eye, so the two do not overlap.
    if (hover)
        textRect.setRight(eye.left() - 4);
    painter->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft,
                      QFontMetrics(font).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight,
                                                    textRect.width()));
    // A hidden layer keeps its eye without the mouse over it, so the user can see which rows are
    // off; the others show it on hover only.
    if (hover || (eyeShown && index.data(LayerTreeModel::HiddenRole).toBool())) {
        const QString eyeName = index.data(LayerTreeModel::HiddenRole).toBool() ? QStringLiteral("eye-hidden")
                                                                               : QStringLiteral("eye");
        painter->drawPixmap(eye, icon(eyeName, tint, hideButtonSize));
    }
    painter->restore();
}

QSize layerTreeCellDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // The view is set to uniform row heights and measures one row for all, so the height must not
    // depend on the index.
    size.setHeight(rowHeight);
    return size;
}

QWidget *layerTreeCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                             const QModelIndex &) const
{
    auto *field = new RenameField(parent);
    field->setFrame(false);
    return field;
}

// The new title goes to the renamed callback instead of the model, which has no setData of its
// own; the controller carries out the rename.
void layerTreeCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    if (auto *field = qobject_cast<QLineEdit *>(editor); field && renamed)
        renamed(index, field->text());
}

// --- outline ---

layerTreeOutlineView::layerTreeOutlineView(LayerTreeController &controller, QWidget *parent)
    : QTreeView(parent), m_controller(controller), m_delegate(new layerTreeCellDelegate(this))
{
    setObjectName(QStringLiteral("layerTree"));
    setFocusPolicy(Qt::NoFocus);
    setHeaderHidden(true);
    setUniformRowHeights(true);
    // Without tracking, move events arrive only while a button is held, and the hover eye would
    // never appear.
    setMouseTracking(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Editing starts from the explicit edit() calls in the release and double-click handlers, not
    // from Qt's own triggers.
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIndentation(14);
    setFrameShape(QFrame::NoFrame);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setModel(&controller.model());
    setItemDelegate(m_delegate);
    // The delegate asks for width, scroll offset and page kind at each use, so resizing, scrolling
    // or a page change needs no update call.
    m_delegate->sidebarWidth = [this] { return viewport()->width(); };
    m_delegate->horizontalOffset = [this] { return horizontalScrollBar()->value(); };
    m_delegate->hideButtonsShown = [this] { return !m_controller.isActivePageCodePage(); };
    m_delegate->renamed = [this](const QModelIndex &index, const QString &title) {
        m_controller.renameLayer(m_controller.model().pathForIndex(index), title);
    };

    connect(&controller, &LayerTreeController::selectionChanged, this, &layerTreeOutlineView::selectionFromController);
    connect(&controller, &LayerTreeController::treeFilled, this, &layerTreeOutlineView::autoExpandLayers);
    connect(&controller, &LayerTreeController::soloModeRequested, this, &layerTreeOutlineView::layerTreeSoloMode);
    // Fires for rows opened by code as well as by the user; autoExpandLayers sets a flag on the
    // controller around its own calls so they can be told apart.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        m_controller.layerExpanded(m_controller.model().pathForIndex(index));
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        m_controller.layerCollapsed(m_controller.model().pathForIndex(index));
    });
}

// Copies the controller's selection into the view. The guard skips the echo of a selection the
// view itself has just sent, and covers signals caused by the changes made here.
void layerTreeOutlineView::selectionFromController()
{
    if (m_syncing)
        return;
    // A selection from elsewhere (the canvas, a fill) ends a pending rename.
    if (m_renameArmed && m_controller.selection() != QList<LayerPath>{*m_renameArmed})
        m_renameArmed.reset();
    m_syncing = true;
    QItemSelection selection;
    for (const LayerPath &path : m_controller.selection()) {
        const QModelIndex index = m_controller.model().indexForPath(path);
        // A path that no longer fits the tree is skipped, and the remaining ones are still
        // selected.
        if (!index.isValid())
            continue;
        selection.select(index, index);
        // A row selected from the canvas shows: its parents open.
        for (QModelIndex parent = index.parent(); parent.isValid(); parent = parent.parent())
            if (!isExpanded(parent))
                expand(parent);
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
    if (!selection.isEmpty())
        scrollTo(selection.indexes().constFirst());
    m_syncing = false;
}

void layerTreeOutlineView::selectionToController()
{
    if (m_syncing)
        return;
    QList<LayerPath> paths;
    const QModelIndexList rows = selectionModel()->selectedRows();
    for (const QModelIndex &index : rows)
        paths.append(m_controller.model().pathForIndex(index));
    // selectedRows promises no tree order, so the paths are sorted before the controller sees
    // them.
    std::sort(paths.begin(), paths.end());
    m_syncing = true;
    m_controller.setSelection(paths);
    m_syncing = false;
}

// The flag has to enclose the expand calls, because each one reports to the controller through the
// expanded signal while it runs.
void layerTreeOutlineView::autoExpandLayers()
{
    m_controller.setAutoExpanding(true);
    for (const LayerPath &path : m_controller.autoExpandPaths())
        expand(m_controller.model().indexForPath(path));
    m_controller.setAutoExpanding(false);
    // The fill replaced the rows, so the hovered one is forgotten until the next mouse move sets
    // it again.
    m_delegate->hovered = QModelIndex();
}

void layerTreeOutlineView::expandRecursively(const QModelIndex &index, bool expand)
{
    if (expand) {
        QTreeView::expandRecursively(index);
        return;
    }
    // QTreeView has no recursive collapse, so this walks the rows with its own list. Descendants
    // are closed too, which means that opening the row later shows one level and not its former
    // state.
    QList<QModelIndex> pending{index};
    while (!pending.isEmpty()) {
        const QModelIndex next = pending.takeLast();
        for (int row = 0; row < model()->rowCount(next); ++row)
            pending.append(model()->index(row, 0, next));
        collapse(next);
    }
}

// Works on the controller's selection, not on the view's, so a caller has to have synchronised the
// two first.
void layerTreeOutlineView::expandSelectedLayer()
{
    for (const LayerPath &path : m_controller.selection())
        expandRecursively(m_controller.model().indexForPath(path), true);
}

void layerTreeOutlineView::collapseSelectedLayer()
{
    for (const LayerPath &path : m_controller.selection())
        expandRecursively(m_controller.model().indexForPath(path), false);
}

// Row by row, so each opened or closed row is recorded as the user's own.
void layerTreeOutlineView::expandAllTreeLayers()
{
    for (int row = 0; row < model()->rowCount(); ++row)
        expandRecursively(model()->index(row, 0), true);
}

void layerTreeOutlineView::collapseAllTreeLayers()
{
    for (int row = 0; row < model()->rowCount(); ++row)
        expandRecursively(model()->index(row, 0), false);
}

void layerTreeOutlineView::layerTreeSoloMode()
{
    // The controller's list is closed first and the selection opened last, so a selected row ends
    // up open even if it was on that list.
    for (const LayerPath &path : m_controller.soloModeCollapsePaths())
        collapse(m_controller.model().indexForPath(path));
    expandSelectedLayer();
}

void layerTreeOutlineView::pressRow(const QModelIndex &index, Qt::KeyboardModifiers modifiers)
{
    if (modifiers & (Qt::ShiftModifier | Qt::ControlModifier)) {
        toggleRow(index);
        return;
    }
    QItemSelectionModel *selection = selectionModel();
    selection->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // NoUpdate moves the current row without touching the selection made on the line before.
    selection->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    // The selection goes over before the press is reported, so a controller that reads it while
    // handling the press finds the new row.
    selectionToController();
    m_controller.selectLayerMouseDown(m_controller.model().pathForIndex(index));
}

void layerTreeOutlineView::toggleRow(const QModelIndex &index)
{
    // Shift (or Ctrl) adds one row to the selection, or takes a selected one
    // out; the canvas changes its own selection the same way and answers
    // with the row it added or removed.
    const bool selected = selectionModel()->isSelected(index);
    selectionModel()->select(index, (selected ? QItemSelectionModel::Deselect : QItemSelectionModel::Select) |
                                        QItemSelectionModel::Rows);
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    selectionToController();
    // Called for an added row as well as for a removed one; the selection sent just before tells
    // which it was.
    m_controller.deselectLayer(m_controller.model().pathForIndex(index));
}

void layerTreeOutlineView::mousePressEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!index.isValid()) {
        QTreeView::mousePressEvent(event);
        return;
    }
    // The branch arrow opens and closes; the eye button hides.
    const QRect rect = visualRect(index);
    // The visual rectangle begins after the indentation, so a press left of it is on the branch
    // area and belongs to the base class.
    if (event->position().x() < rect.left()) {
        QTreeView::mousePressEvent(event);
        return;
    }
    // Returning here keeps the press from the base class, so hiding a layer neither selects its
    // row nor starts a drag.
    if (event->button() == Qt::LeftButton && m_delegate->hovered == index && m_delegate->showsHideButtons()
        && m_delegate->hideButtonRect(rect).contains(event->position().toPoint())) {
        m_controller.toggleLayerVisible(m_controller.model().pathForIndex(index));
        return;
    }
    if (event->button() == Qt::RightButton)
        return; // the context menu event selects the row and opens the menu
    const LayerPath path = m_controller.model().pathForIndex(index);
    m_renameOnRelease.reset();
    // Shift (or Ctrl) changes the selection by one row and starts no drag.
    if (event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
        m_renameArmed.reset();
        toggleRow(index);
        return;
    }
    // Read before the base class handles the press, since that changes the selection.
    const bool wasSelected = selectionModel()->isSelected(index);
    const bool designPage = !m_controller.isActivePageCodePage();
    // A rename takes two separate clicks on a design page. The first press on unselected row {2}
    // arms {2}; the next press there, with it as the sole selected row, sets m_renameOnRelease and
    // disarms; the release over {2} opens the editor.
    if (wasSelected && m_renameArmed == path && selectionModel()->selectedRows().size() == 1)
        m_renameOnRelease = path;
    if (!wasSelected && designPage)
        m_renameArmed = path;
    else
        m_renameArmed.reset();
    // The platform's press keeps what a drag needs; the canvas follows.
    QTreeView::mousePressEvent(event);
    selectionToController();
    m_controller.selectLayerMouseDown(m_controller.model().pathForIndex(index));
}

void layerTreeOutlineView::mouseReleaseEvent(QMouseEvent *event)
{
    QTreeView::mouseReleaseEvent(event);
    // Sent again because the base class may change the selection on release, as when a click on
    // one of several selected rows leaves just that one.
    selectionToController();
    // The exchange clears the pending rename whatever follows, so it serves one release at most.
    const std::optional<LayerPath> rename = std::exchange(m_renameOnRelease, std::nullopt);
    if (!rename || event->button() != Qt::LeftButton)
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    // A release over another row means the mouse has moved away, and no editor opens.
    if (index.isValid() && m_controller.model().pathForIndex(index) == *rename)
        edit(index);
}

void layerTreeOutlineView::startDrag(Qt::DropActions supportedActions)
{
    // A drag starts with the same press as a rename, so both rename states are dropped, even when
    // the controller then refuses the drag.
    m_renameArmed.reset();
    m_renameOnRelease.reset();
    if (!m_controller.layerDragIsValid())
        return;
    QTreeView::startDrag(supportedActions);
}

void layerTreeOutlineView::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // A code page's rows are its code's elements: their titles are not renamed.
    if (m_controller.isActivePageCodePage() && index.isValid())
        return;
    // AllEditTriggers forces the editor open although the view is set to NoEditTriggers. Double
    // clicks on the branch area keep Qt's own behaviour.
    if (index.isValid() && event->position().x() >= visualRect(index).left())
        edit(index, QAbstractItemView::AllEditTriggers, event);
    else
        QTreeView::mouseDoubleClickEvent(event);
}

void layerTreeOutlineView::mouseMoveEvent(QMouseEvent *event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Just the row left and the row entered are repainted, and only when the mouse crosses from
    // one to the other.
    if (m_delegate->hovered != index) {
        const QModelIndex old = m_delegate->hovered;
        m_delegate->hovered = index;
        viewport()->update(visualRect(old));
        viewport()->update(visualRect(index));
    }
    if (index.isValid())
        m_controller.mouseOverLayerTree(m_controller.model().pathForIndex(index));
    else
        m_controller.mouseOverLayerTree(std::nullopt);
    // With no button held the base class is left out; it is needed here for starting and extending
    // drags.
    if (event->buttons() == Qt::NoButton)
        return;
    QTreeView::mouseMoveEvent(event);
}

void layerTreeOutlineView::leaveEvent(QEvent *event)
{
    if (m_delegate->hovered.isValid()) {
        viewport()->update(visualRect(m_delegate->hovered));
        m_delegate->hovered = QModelIndex();
    }
    m_controller.mouseOverLayerTree(std::nullopt);
    QTreeView::leaveEvent(event);
}

// Builds the menu for the row under the point, or answers null when there is none. The caller has
// to see to its deletion; contextMenuEvent does so with WA_DeleteOnClose. For a locked layer the
// move, duplicate, delete, exclude and clipboard entries are left out.
QMenu *layerTreeOutlineView::rowMenu(const QPoint &viewportPoint)
{
    const QModelIndex index = indexAt(viewportPoint);
    if (!index.isValid())
        return nullptr;
    // Entries act on the selection and not on a row passed along, so the row has to be selected
    // before they are built.
    if (!selectionModel()->isSelected(index))
        pressRow(index, Qt::NoModifier);
    const layerTreeLayerPtr layer = index.data(LayerTreeModel::LayerRole).value<layerTreeLayerPtr>();
    if (!layer)
        return nullptr;
    const bool locked = layerFlag(layer->isLocked());
    const bool section = layer->tagName() == u"Zund";
    const bool designPage = !m_controller.isActivePageCodePage();
    auto *menu = new QMenu(tr("Context Menu"), this);
    menu->setObjectName(QStringLiteral("layerRowMenu"));

    // A canvas command acting on the row's element (the canvas selected it
    // with the row); absent while nobody answers it.
    auto command = [this](QMenu *into, const QString &title, const QString &action,
                          const QVariant &value = {}, bool checked = false) -> QAction * {
        // Answers null when the command has no handler or is not available now; callers that go on
        // to set a shortcut or check mark must test for that.
        if (!canvasCommand || (canvasCommandAvailable && !canvasCommandAvailable(action)))
            return nullptr;
        QAction *item = into->addAction(title, this, [this, action, value, checked] {
            if (canvasCommand)
                canvasCommand(action, value, checked);
        });
        item->setObjectName(action);
        return item;
    };

    if (!locked) {
        QMenu *move = menu->addMenu(tr("Move"));
        command(move, tr("Up"), QStringLiteral("nudgeUp"));
        command(move, tr("Down"), QStringLiteral("nudgeDown"));
        if (section && layerFlag(layer->isGlobal())) {
            command(move, tr("To Dynamic Area"), QStringLiteral("moveZundToDynamicArea"));
        } else if (section) {
            QMenu *global = move->addMenu(tr("Global"));
            command(global, tr("Top"), QStringLiteral("moveZundToGlobalArea"), QStringLiteral("nav"));
            command(global, tr("Bottom"), QStringLiteral("moveZundToGlobalArea"), QStringLiteral("footer"));
            // Commands may all be unavailable, so an empty submenu is taken out again, the inner
            // one first because it counts as content of Move.
            if (global->isEmpty())
                move->removeAction(global->menuAction());
        }
        if (move->isEmpty())
            menu->removeAction(move->menuAction());
        if (QAction *duplicate = command(menu, tr("Duplicate"), QStringLiteral("duplicateObject")))
            duplicate->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
        if (QAction *remove = command(menu, tr("Delete"), QStringLiteral("deleteObject")))
            remove->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Backspace));
        if (designPage) {
            const bool excluded = layerFlag(layer->isExcluded());
            // The last argument is the state while the menu is built, so the handler receives the
            // value from before the click.
            if (QAction *exclude = command(menu, tr("Exclude From Export"),
                                           QStringLiteral("toggleExcludeFromExport"), {}, excluded)) {
                exclude->setCheckable(true);
                exclude->setChecked(excluded);
            }
        }
    }
    if (model()->hasChildren(index)) {
        if (isExpanded(index))
            menu->addAction(tr("Collapse Contents"), this, &layerTreeOutlineView::collapseSelectedLayer);
        else
            menu->addAction(tr("Expand Contents"), this, &layerTreeOutlineView::expandSelectedLayer);
    }
    if (!layer->customLayerTitle().isEmpty())
        menu->addAction(tr("Reset Layer Title"), &m_controller, &LayerTreeController::resetCustomLayerTitle);
    // Moving a section elsewhere needs a second page; without a pageCount callback the entry is
    // left out.
    if (section && pageCount && pageCount() > 1) {
        menu->addSeparator();
        command(menu, tr("Move To Another Page"), QStringLiteral("moveZundToAnotherPage"));
    }
    if (section) {
        menu->addSeparator();
        command(menu, tr("Add Zund To Library"), QStringLiteral("addZundToZundLibrary"));
    }
    if (clipboardCommand && !locked) {
        menu->addSeparator();
        menu->addAction(tr("Copy"), this, [this] { clipboardCommand(QStringLiteral("copy")); })->setShortcut(QKeySequence::Copy);
        menu->addAction(tr("Cut"), this, [this] { clipboardCommand(QStringLiteral("cut")); })->setShortcut(QKeySequence::Cut);
        menu->addAction(tr("Paste"), this, [this] { clipboardCommand(QStringLiteral("paste")); })->setShortcut(QKeySequence::Paste);
    }
    if (designPage) {
        menu->addSeparator();
        QMenu *colours = menu->addMenu(tr("Color"));
        colours->setObjectName(QStringLiteral("Assign Color"));
        for (const char *name : {"None", "Red", "Green", "Blue", "Purple", "Yellow", "Orange"}) {
            // The English name is what gets assigned and compared with the layer's colour; only
            // the label is translated.
            const QString colour = QString::fromLatin1(name);
            QAction *action = colours->addAction(tr(name), &m_controller,
                                                 [this, colour] { m_controller.assignLayerColor(colour); });
            action->setObjectName(colour);
            if (const QColor swatch = layerTagColour(colour, 1.0); swatch.isValid())
                action->setIcon(layerSwatchImage(swatch));
            action->setCheckable(true);
            action->setChecked(index.data(LayerTreeModel::LayerColorRole).toString() == colour);
        }
    }
    return menu;
}

void layerTreeOutlineView::contextMenuEvent(QContextMenuEvent *event)
{
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid())
        return; // below the rows: no menu, the selection stays
    // Both points are copied because the lambda may run after the event is gone.
    const QPoint local = event->pos();
    const QPoint global = event->globalPos();
    auto open = [this, local, global] {
        if (QMenu *menu = rowMenu(local)) {
            menu->setAttribute(Qt::WA_DeleteOnClose);
            menu->popup(global);
        }
    };
    if (selectionModel()->isSelected(index)) {
        open();
        return;
    }
    // A row that was not selected is selected first; the menu follows a
    // moment later, once the canvas has selected its element.
    pressRow(index, Qt::NoModifier);
    // Passing the view as context cancels the call if the view is destroyed in the meantime.
    // rowMenu looks up the row again, so if none is left under the point no menu opens.
    QTimer::singleShot(100, this, open);
}

void layerTreeOutlineView::paintEvent(QPaintEvent *event)
{
    // The remembered row is a plain index that may not survive a model change, so it is cleared
    // around each pass and never carried into the next.
    m_paintedRow = QModelIndex();
    QTreeView::paintEvent(event);
    m_paintedRow = QModelIndex();
}

void layerTreeOutlineView::drawRow(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    const bool section = layerKeySectionRow(index);
    // The element rows since the last section row: rows are painted top to
    // bottom, so a row right below the one painted last counts on from it;
    // only the first row of a pass looks back, and only to its section.
    int run = 0;
    if (!section) {
        // For a section S followed by a, b and c, a full pass counts 0, 1, 2, 3. If painting
        // starts at b, the walk back passes a and stops at S, which gives 2, and c goes on from
        // there with 3.
        if (m_paintedRow.isValid() && indexBelow(m_paintedRow) == index) {
            run = m_paintedRun + 1;
        } else {
            run = 1;
            for (QModelIndex above = indexAbove(index); above.isValid() && !layerKeySectionRow(above);
                 above = indexAbove(above))
                ++run;
        }
    }
    m_paintedRow = index;
    m_paintedRun = run;
    const bool dark = palette().color(QPalette::Base).lightness() < 128;
    const LayerKeyRow row{section, index.data(LayerTreeModel::GlobalRole).toBool(),
                          index.data(LayerTreeModel::LayerColorRole).toString()};
    const LayerKeyPaint paint = layerKeyPaint(row, run, !indexAbove(index).isValid(), !indexBelow(index).isValid(),
                                              dark, palette().color(QPalette::Highlight));
    // Starts at 0 and takes the viewport's width, so the band also covers the indentation and does
    // not move with horizontal scrolling.
    const QRectF shape(0, option.rect.y(), viewport()->width() - 1, option.rect.height());
    painter->save();
    if (paint.fill.isValid())
        painter->fillRect(shape, paint.fill);
    if (paint.separatorTop)
        painter->fillRect(QRectF(shape.x(), shape.y(), shape.width(), 0.5), paint.separator);
    if (paint.separatorBottom)
        painter->fillRect(QRectF(shape.x(), shape.bottom(), shape.width(), 0.5), paint.separator);
    if (paint.strip.isValid()) {
        const bool first = !indexAbove(index).isValid();
        // Below the first row the strip starts half a pixel lower, which leaves the separator line
        // at the top uncovered: 23.5 of the 24 pixels are filled.
        painter->fillRect(QRectF(0, shape.y() + (first ? 0 : 0.5), 3, shape.height() - (first ? 0 : 0.5)), paint.strip);
    }
    if (paint.tag.isValid())
        painter->fillRect(QRectF(0, option.rect.y(), viewport()->width(), option.rect.height()), paint.tag);
    painter->restore();
    // Drawn last, so the branch arrow and the cell lie on top of the bands and the colour tag.
    QTreeView::drawRow(painter, option, index);
}

} // namespace zunds
