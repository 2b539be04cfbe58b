/*
 * Builds the widget tree of a three-pane manager window and wires its controls together. Tile size
 * changes from the slider and the two step buttons end in processTileSize, which resizes the grid,
 * stores the size and signals it. Drag positions come in through holdTileForReorder, which starts
 * the reorder timer; the timer answers with a hint in the overlay label and then with the
 * reorderDue signal. The stored tile size and pane state come in after construction, through
 * setTileSizeSetting and setUpSplitView. The overlay and the empty-grid notice lie outside the
 * layouts, so their geometry is set by hand.
 */
#include "controls/ui/appmanagerframe.h"

#include "controls/managerrules.h"
#include "controls/ui/appassetcollectionview.h"
#include "controls/ui/appsettableview.h"
#include "controls/ui/appsplitview.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/checkboxes.h"
#include "controls/ui/viewanimations.h"
#include "platform/preferences.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

namespace {

constexpr int kMinimumTileSize = 40;
constexpr int kMaximumTileSize = 200;

// A borderless toolbar button showing an icon-font glyph (`text` where the
// font is missing).
QToolButton *toolButton(QWidget *parent, const QString &glyph, const QString &text, const QString &tip)
{
    auto *button = new QToolButton(parent);
    setAppIcon(button, glyph, text);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    return button;
}

} // namespace

void setManagerPaneLimits(appSplitView &split)
{
    split.config.sidebarWidth = 250;
    split.config.sidebarMaxWidth = 420;
    split.config.leftMinWidth = 160;
    split.config.rightMinWidth = 240;
    split.config.mainMinWidth = 320;
}

appManagerFrame::appManagerFrame(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_title = new QLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setContentsMargins(0, 6, 0, 2);
    layout->addWidget(m_title);
    m_split = new appSplitView(this);
    m_split->setObjectName(QStringLiteral("managerSplitView"));
    setManagerPaneLimits(*m_split);
    layout->addWidget(m_split, 1);

    // The set list.
    auto *sets = new QWidget(m_split);
    auto *setsLayout = new QVBoxLayout(sets);
    setsLayout->setContentsMargins(8, 8, 4, 8);
    m_setSearch = new QLineEdit(sets);
    m_setSearch->setClearButtonEnabled(true);
    setsLayout->addWidget(m_setSearch);
    m_setTable = new appSetTableView(sets);
    setsLayout->addWidget(m_setTable, 1);
    m_addSet = toolButton(sets, QStringLiteral("plus"), QStringLiteral("+"), tr("Add Set"));
    setsLayout->addWidget(m_addSet, 0, Qt::AlignLeft);

    // The grid and its toolbar.
    auto *middle = new QWidget(m_split);
    auto *middleLayout = new QVBoxLayout(middle);
    middleLayout->setContentsMargins(4, 8, 4, 8);
    m_toolbar = new QWidget(middle);
    auto *bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(0, 0, 0, 0);
    auto *leftToggle = toolButton(m_toolbar, QStringLiteral("columns"), QStringLiteral("\u25e7"),
                                  tr("Show or Hide the Sets"));
    m_add = toolButton(m_toolbar, QStringLiteral("plus"), QStringLiteral("+"), tr("Add"));
    m_add->setPopupMode(QToolButton::InstantPopup);
    m_remove = toolButton(m_toolbar, QStringLiteral("minus"), QStringLiteral("\u2212"), tr("Remove"));
    m_remove->setPopupMode(QToolButton::InstantPopup);
    m_search = new QLineEdit(m_toolbar);
    m_search->setClearButtonEnabled(true);
    m_manage = new appSwitch(m_toolbar);
    m_manage->setToolTip(tr("Manage Mode"));
    auto *manageLabel = new QLabel(tr("Manage"), m_toolbar);
    auto *smaller =
        toolButton(m_toolbar, QStringLiteral("th"), QStringLiteral("\u25ab"), tr("Smaller Tiles"));
    m_sizeSlider = new QSlider(Qt::Horizontal, m_toolbar);
    // Setting the range to 40..200 lifts the slider from its initial 0 to 40. valueChanged is not
    // connected yet at this point, so m_tileSize keeps its 80 and the grid is left alone.
    m_sizeSlider->setRange(kMinimumTileSize, kMaximumTileSize);
    m_sizeSlider->setFixedWidth(90);
    auto *larger =
        toolButton(m_toolbar, QStringLiteral("th-large"), QStringLiteral("\u25fb"), tr("Larger Tiles"));
    auto *editToggle = toolButton(m_toolbar, QStringLiteral("sliders"), QStringLiteral("\u25e8"),
                                  tr("Show or Hide the Edit Pane"));
    leftToggle->setObjectName(QStringLiteral("toggleLeftSidebarBtn"));
    editToggle->setObjectName(QStringLiteral("toggleEditSidebarBtn"));
    bar->addWidget(leftToggle);
    bar->addWidget(m_add);
    bar->addWidget(m_remove);
    bar->addWidget(m_search, 1);
    bar->addWidget(m_manage);
    bar->addWidget(manageLabel);
    bar->addWidget(smaller);
    bar->addWidget(m_sizeSlider);
    bar->addWidget(larger);
    bar->addWidget(editToggle);
    middleLayout->addWidget(m_toolbar);
    m_gridContainer = new QWidget(middle);
    auto *gridLayout = new QVBoxLayout(m_gridContainer);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    m_grid = new appAssetCollectionView(m_gridContainer);
    m_grid->setSpacing(2);
    m_grid->manageSwitch = m_manage;
    gridLayout->addWidget(m_grid);
    middleLayout->addWidget(m_gridContainer, 1);
    m_noItems = new QLabel(m_gridContainer);
    m_noItems->setAlignment(Qt::AlignCenter);
    m_noItems->setWordWrap(true);
    // Installed only after m_noItems exists, because eventFilter writes to that label on each
    // resize of the container.
    m_gridContainer->installEventFilter(this);
    m_noItems->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_noItems->hide();
    m_overlay = new QLabel(m_gridContainer);
    m_overlay->setAlignment(Qt::AlignCenter);
    m_overlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_overlay->setStyleSheet(
        QStringLiteral("background: rgba(0,0,0,160); color: white; border-radius: 8px; padding: 4px 10px;"));
    m_overlay->hide();

    // The edit pane.
    m_editPane = new QWidget(m_split);
    auto *editLayout = new QVBoxLayout(m_editPane);
    editLayout->setContentsMargins(4, 8, 8, 8);
    m_editScroll = new QScrollArea(m_editPane);
    m_editScroll->setWidgetResizable(true);
    m_editScroll->setFrameShape(QFrame::NoFrame);
    m_editScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *scrolled = new QWidget(m_editScroll);
    auto *scrolledLayout = new QVBoxLayout(scrolled);
    scrolledLayout->setContentsMargins(0, 0, 0, 0);
    m_editControls = new QWidget(scrolled);
    // The scroll area shrinks its content to the pane; this minimum stops that at 370 and brings
    // up the scroll bar instead. While hidden, the container takes no room and m_noSelection fills
    // the pane.
    m_editControls->setMinimumHeight(370);
    m_noSelection = new QLabel(tr("No Selection"), scrolled);
    m_noSelection->setAlignment(Qt::AlignCenter);
    scrolledLayout->addWidget(m_editControls);
    scrolledLayout->addWidget(m_noSelection, 1);
    m_editScroll->setWidget(scrolled);
    editLayout->addWidget(m_editScroll);

    m_split->setPanes(sets, middle, m_editPane);

    m_overlayHide.setSingleShot(true);
    connect(&m_overlayHide, &QTimer::timeout, this,
            [this] { ViewAnimations::sharedAnimationController().fadeOutHide(m_overlay, 0.3f); });
    connect(leftToggle, &QToolButton::clicked, this, &appManagerFrame::toggleLeftSidebar);
    connect(editToggle, &QToolButton::clicked, this, &appManagerFrame::processToggleEditSidebar);
    connect(m_sizeSlider, &QSlider::valueChanged, this,
            [this](int value) { processTileSize(tileSizeFromSlider(value)); });
    connect(smaller, &QToolButton::clicked, this, [this] { nudgeTileSize(0); });
    connect(larger, &QToolButton::clicked, this, [this] { nudgeTileSize(1); });
    // The grid's request goes through the switch, whose toggled signal then calls setManageMode,
    // so switch and grid stay in step. A request while the switch is on changes nothing, as
    // toggled fires only on a change.
    connect(m_grid, &appAssetCollectionView::toggleManageModeRequested, this,
            [this] { m_manage->setChecked(true); });
    connect(m_manage, &QAbstractButton::toggled, m_grid, &appAssetCollectionView::setManageMode);
    // The hint gives way to a message already on show. It has no autoHide, so it stays until
    // something hides or replaces it. The slot is given no position, hence m_lastDragPoint.
    connect(&m_reorder, &DragReorderTimer::hintDue, this, [this] {
        if (m_overlay->isHidden())
            showEditOverlay(tr("Hold Position to Reorder"), gridToContainer(m_lastDragPoint), false);
    });
    // Hides the hint before emitting, so a message that a slot shows in answer is not wiped.
    connect(&m_reorder, &DragReorderTimer::reorderDue, this, [this](int target) {
        hideEditOverlay();
        Q_EMIT reorderDue(target);
    });
}

// --- tile size ---

void appManagerFrame::setTileSizeSetting(const QString &key, int defaultSize)
{
    m_sizeKey = key;
    const Preferences prefs;
    // A stored size loses its fraction and is then held to the slider's range: 72.9 becomes 72,
    // 500 becomes 200 and 10 becomes 40. The default passes through the same clamp.
    const int size = prefs.contains(key) ? int(prefs.doubleValue(key)) : defaultSize;
    m_tileSize = std::clamp(size, m_sizeSlider->minimum(), m_sizeSlider->maximum());
    {
        // With signals let through, the slider would call processTileSize and write the size
        // straight back to the preferences.
        const QSignalBlocker block(m_sizeSlider);
        m_sizeSlider->setValue(m_tileSize);
    }
    m_grid->setItemSize(QSize(m_tileSize, m_tileSize));
}

// Takes the size as it is, without clamping, and does not move the slider, so a caller other than
// the slider has to do both itself, as nudgeTileSize does. Until setTileSizeSetting has given a
// key, the size applies but is not stored.
void appManagerFrame::processTileSize(int size)
{
    m_tileSize = size;
    m_grid->setItemSize(QSize(size, size));
    if (!m_sizeKey.isEmpty())
        Preferences().setNumber(m_sizeKey, size);
    if (m_grid->selectionModel() && !m_grid->selectionModel()->selectedIndexes().isEmpty())
        m_grid->scrollTo(m_grid->selectionModel()->selectedIndexes().first(),
                         QAbstractItemView::PositionAtCenter);
    Q_EMIT tileSizeChanged(size);
}

// Gets the next size from nudgedTileSize, with tag 0 from the smaller button and 1 from the
// larger. The slider is moved silently and processTileSize called once by hand; otherwise a
// changed slider value would run it a second time.
void appManagerFrame::nudgeTileSize(int tag)
{
    const int size = nudgedTileSize(m_tileSize, tag, m_sizeSlider->minimum(), m_sizeSlider->maximum());
    {
        const QSignalBlocker block(m_sizeSlider);
        m_sizeSlider->setValue(size);
    }
    processTileSize(size);
}

// --- panes ---

void appManagerFrame::setUpSplitView(const QString &prefix, bool leftShown, bool rightShown)
{
    m_split->setUserDefaultsKeys(prefix);
    m_split->showByDefault(leftShown, rightShown);
    m_split->setUp();
}

bool appManagerFrame::isLeftSidebarOpen() const
{
    return m_split->showLeftPane();
}

bool appManagerFrame::isEditSidebarOpen() const
{
    return m_split->showRightPane();
}

void appManagerFrame::toggleLeftSidebar()
{
    m_split->toggleLeftSidebar(!m_split->showLeftPane());
}

void appManagerFrame::showLeftSidebar()
{
    if (!isLeftSidebarOpen())
        toggleLeftSidebar();
}

void appManagerFrame::processToggleEditSidebar()
{
    const bool opening = !m_split->showRightPane();
    // Emitted while the pane is still closed, so directly connected slots have refilled it before
    // it comes into view. Closing emits nothing.
    if (opening)
        Q_EMIT editPaneOpening();
    m_split->toggleRightSidebar(opening);
    // A change of pane width can reflow the tiles and move the selected one out of view. This runs
    // for opening and closing alike.
    if (m_grid->selectionModel() && !m_grid->selectionModel()->selectedIndexes().isEmpty())
        m_grid->scrollTo(m_grid->selectionModel()->selectedIndexes().first(),
                         QAbstractItemView::PositionAtCenter);
}

// --- overlay ---

void appManagerFrame::showEditOverlay(const QString &text, QPoint position, bool autoHide)
{
    // Cancels the pending hide of an earlier message, which would otherwise cut the new one short.
    m_overlayHide.stop();
    m_overlay->setText(text);
    m_overlay->adjustSize();
    m_overlay->setGraphicsEffect(nullptr);
    m_overlay->show();
    m_overlay->raise();
    // Must follow show(), because setEditOverlayPosition does nothing for a hidden label.
    setEditOverlayPosition(position);
    if (autoHide)
        m_overlayHide.start(1300);
}

void appManagerFrame::setEditOverlayPosition(QPoint position)
{
    if (m_overlay->isHidden())
        return;
    // The width starts from the size hint, not the current width, so repeated moves do not widen
    // the label by 20 each time. A hint of 120 and a height of 24 at point (200, 100) give a 140
    // by 24 label with its corner at (130, 88).
    const int width = m_overlay->sizeHint().width() + 20;
    const int height = m_overlay->height();
    m_overlay->setGeometry(position.x() - width / 2, position.y() - height / 2, width, height);
}

void appManagerFrame::showCenterEditOverlay(const QString &text)
{
    showEditOverlay(text, m_gridContainer->rect().center(), true);
}

void appManagerFrame::hideEditOverlay()
{
    m_overlayHide.stop();
    m_overlay->hide();
}

// --- timed reorder ---

QPoint appManagerFrame::gridToContainer(QPoint gridPosition) const
{
    // Drag positions are relative to the grid's viewport, while the overlay is placed in the
    // container. mapTo needs the container to be an ancestor of the viewport.
    return m_grid->viewport()->mapTo(m_gridContainer, gridPosition);
}

// Keeps the point for the hint, which appears later from a timer, and moves an overlay already on
// show. With tiles of 80 and an overlay 24 high, its centre goes 40 + 12 = 52 above the pointer,
// so its lower edge sits 40 above it.
Qt::DropAction appManagerFrame::holdTileForReorder(int target, QPoint gridPosition)
{
    m_lastDragPoint = gridPosition;
    m_reorder.setDragStartTimer(target);
    // The hint follows the pointer, above the held tile.
    setEditOverlayPosition(gridToContainer(gridPosition) -
                           QPoint(0, m_tileSize / 2 + m_overlay->height() / 2));
    // A drag asks again only when the pointer moves: a tile held still until
    // the timed reorder and then let go must be a drop the grid takes, so
    // the new order is stored. Let go before the reorder, the manager's drop
    // changes nothing (selection mode).
    return Qt::MoveAction;
}

void appManagerFrame::dragTimerExit()
{
    m_reorder.dragTimerExit();
}

void appManagerFrame::setNoItemsShown(bool shown)
{
    m_noItems->setGeometry(m_gridContainer->rect());
    m_noItems->setVisible(shown);
    if (shown)
        m_noItems->raise();
}

// An empty text keeps the label's last wording, at first "No Selection".
void appManagerFrame::setEditControlsShown(bool shown, const QString &noSelectionText)
{
    m_editControls->setVisible(shown);
    m_noSelection->setVisible(!shown);
    if (!noSelectionText.isEmpty())
        m_noSelection->setText(noSelectionText);
}

void appManagerFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_noItems->setGeometry(m_gridContainer->rect());
}

bool appManagerFrame::eventFilter(QObject *watched, QEvent *event)
{
    // The grid's container is laid out after the frame: the notice follows it.
    if (watched == m_gridContainer && event->type() == QEvent::Resize)
        m_noItems->setGeometry(m_gridContainer->rect());
    // The resize is only observed: the base returns false, so the container still handles the
    // event itself.
    return QWidget::eventFilter(watched, event);
}

} // namespace zunds
