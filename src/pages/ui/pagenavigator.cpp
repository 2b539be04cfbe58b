/*
 * Shows the open project's pages and folders as a tree with a search field, an add menu and a
 * hover thumbnail. The navigator model holds the selection and the open folders; its signals make
 * the widget rebuild its rows and put both back, while clicks and folder toggles are written to
 * it. The flag m_syncing marks selection changes made by the code, which are recorded but must not
 * activate a page. The tree view turns keys, right clicks and drags into calls on the same model,
 * and tells the navigator when the thumbnail has to go.
 */
#include "pages/ui/pagenavigator.h"

#include "canvas/notificationbus.h"
#include "controls/appicons.h"
#include "controls/controltheme.h"
#include "controls/ui/appstyle.h"
#include "pages/pagenavigatormodel.h"
#include "pages/pageoperations.h"
#include "pages/ui/pagenavigatorcell.h"
#include "pages/ui/pagetreeitemmodel.h"

#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

// --- thumbnail preview ---

pagePreviewThumb::pagePreviewThumb(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pagePreviewThumb"));
    // If the preview took pointer events and came to lie under the pointer, the tree's viewport
    // would get a Leave and hide it again.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    resize(180, 250);
    m_image = new QLabel(this);
    m_image->setGeometry(rect());
    m_image->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    m_image->setStyleSheet(
        QStringLiteral("background:white;border-radius:8px;border:1px solid rgba(0,0,0,40);"));
    m_excluded = new QLabel(this);
    setAppIconLabel(m_excluded, QStringLiteral("ban"), tr("Excluded From Export"));
    m_excluded->setGeometry(width() - 26, 6, 20, 20);
    m_excluded->setToolTip(tr("Excluded From Export"));
    hide();
}

void pagePreviewThumb::showThumb(const QPixmap &image, bool excluded, int x, int y)
{
    m_image->setPixmap(image.scaledToWidth(width() - 8, Qt::SmoothTransformation));
    m_excluded->setVisible(excluded);
    // The last entrance stops where it is; this one slides 10 points to the
    // left and fades in, starting 10 ms after the request.
    if (m_entrance) {
        // A group that has run deletes itself when it stops. One still waiting for its timer is
        // not running, so stop() does nothing for it and the delete is what ends it.
        m_entrance->stop();
        delete m_entrance;
    }
    if (!m_fade) {
        m_fade = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(m_fade);
    }
    // Must come before show(): a reused preview still has the opacity of its last entrance and
    // would flash until the fade starts.
    m_fade->setOpacity(0.0);
    const QRect start(x, y, width(), height());
    setGeometry(start);
    raise();
    show();
    auto *entrance = new QParallelAnimationGroup(this);
    auto *slide = new QPropertyAnimation(this, "pos", entrance);
    slide->setDuration(300);
    slide->setStartValue(start.topLeft());
    slide->setEndValue(start.topLeft() - QPoint(10, 0));
    auto *fade = new QPropertyAnimation(m_fade, "opacity", entrance);
    fade->setDuration(300);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    entrance->addAnimation(slide);
    entrance->addAnimation(fade);
    m_entrance = entrance;
    // The group is the timer's context, so if another request deletes it within the 10 ms, the
    // call is dropped and the captured pointer is not used.
    QTimer::singleShot(10, entrance, [entrance] { entrance->start(QAbstractAnimation::DeleteWhenStopped); });
}

// --- the navigator ---

pageNavigator::pageNavigator(PageOperations &pages, QWidget *parent) : QWidget(parent), m_pages(pages)
{
    setObjectName(QStringLiteral("pageNavigator"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    auto *bar = new QHBoxLayout;
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("pageNavigatorSearchField"));
    m_search->setClearButtonEnabled(true);
    m_search->setContextMenuPolicy(Qt::NoContextMenu);
    m_search->installEventFilter(this);
    // The search text and its placeholder: the interface typeface at the
    // field's size, black at 50 % (white at 60 % in the dark theme).
    auto searchLook = [search = m_search] {
        QFont typeFace = appInterfaceFont();
        typeFace.setPointSizeF(search->font().pointSizeF());
        search->setFont(typeFace);
        const QColor text = appDarkMode() ? QColor::fromRgbF(1, 1, 1, 0.6f) : QColor::fromRgbF(0, 0, 0, 0.5f);
        QPalette palette = search->palette();
        palette.setColor(QPalette::Text, text);
        palette.setColor(QPalette::PlaceholderText, text);
        search->setPalette(palette);
    };
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("pageNavigatorAddButton"));
    setAppIcon(m_add, QStringLiteral("plus"), tr("Add Page"));
    m_add->setPopupMode(QToolButton::InstantPopup);
    auto *menu = new QMenu(m_add);
    menu->addAction(
        tr("New Page (%1)")
            .arg(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_N).toString(QKeySequence::NativeText)),
        this, [this] { model().addNewItem(0); });
    menu->addAction(tr("New Folder"), this, [this] { model().addNewItem(1); });
    menu->addAction(tr("Import Web Page…"), this, [this] {
        if (importWebPage)
            importWebPage();
    });
    m_add->setMenu(menu);
    bar->addWidget(m_search, 1);
    bar->addWidget(m_add);
    layout->addLayout(bar);

    m_items = new PageTreeItemModel(
        pages.navigator(), [&pages] { return pages.homePageID(); }, this);
    m_tree = new pageNavigatorTree(pages, *this);
    m_tree->setModel(m_items);
    m_tree->setItemDelegate(new pageNavigatorCellDelegate(pages, m_tree));
    layout->addWidget(m_tree, 1);
    // An item view's mouse events arrive at its viewport, so the hover filter goes there and not
    // on the tree.
    m_tree->viewport()->installEventFilter(this);

    PageNavigatorModel &nav = pages.navigator();
    connect(&nav, &PageNavigatorModel::treeReset, this, &pageNavigator::rebuildRows);
    connect(&nav, &PageNavigatorModel::treeChanged, this, &pageNavigator::refreshRows);
    connect(&nav, &PageNavigatorModel::selectRequested, this, &pageNavigator::selectRow);
    // The comparison matters because setText moves the cursor to the end. It emits textChanged but
    // not textEdited, so the textEdited handler does not start another search.
    connect(&nav, &PageNavigatorModel::searchTextChanged, this, [this](const QString &text) {
        if (m_search->text() != text)
            m_search->setText(text);
    });
    connect(&pages, &PageOperations::pagesChanged, this,
            [this] { m_search->setPlaceholderText(model().searchPlaceholder()); });
    connect(m_search, &QLineEdit::textEdited, this,
            [this](const QString &text) { model().filterPages(text); });
    // Catches the field being emptied by code, such as clear(), for which textEdited is not
    // emitted. Nothing is sent when the model's text is already empty.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (text.isEmpty() && !model().searchText().isEmpty())
            model().filterPages(QString());
    });
    // Open folders are recorded by id so that applyExpansion can put them back after a rebuild.
    connect(m_tree, &QTreeView::expanded, this, [this](const QModelIndex &index) {
        model().setExpanded(index.data(PageTreeItemModel::IdRole).toString(), true);
    });
    connect(m_tree, &QTreeView::collapsed, this, [this](const QModelIndex &index) {
        model().setExpanded(index.data(PageTreeItemModel::IdRole).toString(), false);
    });
    // Once the tree is there: the field's own event filter looks at it.
    searchLook();
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, m_search, searchLook);
    rebuildRows();
}

pageNavigator::~pageNavigator() = default;

PageNavigatorModel &pageNavigator::model()
{
    return m_pages.navigator();
}

// Fills the tree anew, then restores the open folders and the selection by id. Ids that no longer
// have a row, for example after a deletion, are dropped from the model's selection too.
void pageNavigator::rebuildRows()
{
    // While this is up, syncSelection does not activate a page, which would rebuild the rows
    // again.
    m_syncing = true;
    // The copy is needed: syncSelection writes to the model during the loop below, so after the
    // first setCurrentIndex the model's own list would hold a single id.
    const QStringList selected = model().selectedIDs();
    m_items->rebuild();
    // The view's selection model is made with the model; connect it once more.
    connect(m_tree->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &pageNavigator::syncSelection, Qt::UniqueConnection);
    applyExpansion();
    bool first = true;
    QStringList kept;
    for (const QString &id : selected) {
        const QModelIndex index = m_items->indexForID(id);
        if (!index.isValid())
            continue;
        kept << id;
        // With a, b and c selected and b gone, a replaces the old selection and c is added to it,
        // so c ends up as the current row and kept is a, c.
        m_tree->selectionModel()->setCurrentIndex(index, first ? QItemSelectionModel::ClearAndSelect
                                                               : QItemSelectionModel::Select);
        first = false;
    }
    model().setSelectedIDs(kept);
    m_search->setPlaceholderText(model().searchPlaceholder());
    m_syncing = false;
}

void pageNavigator::refreshRows()
{
    rebuildRows();
}

// Walks the folders from the root down, including those inside closed ones, and opens or closes
// each as the model says. The expanded and collapsed handlers then write back the value just read.
void pageNavigator::applyExpansion()
{
    std::function<void(const QModelIndex &)> walk = [&](const QModelIndex &parent) {
        for (int row = 0; row < m_items->rowCount(parent); ++row) {
            const QModelIndex index = m_items->index(row, 0, parent);
            if (index.data(PageTreeItemModel::IsFolderRole).toBool()) {
                m_tree->setExpanded(index,
                                    model().isExpanded(index.data(PageTreeItemModel::IdRole).toString()));
                walk(index);
            }
        }
    };
    walk({});
}

// Does nothing when the id has no row. The selection reaches the model, but the page is not
// activated because m_syncing is up.
void pageNavigator::selectRow(const QString &id, bool editName)
{
    const QModelIndex index = m_items->indexForID(id);
    if (!index.isValid())
        return;
    m_syncing = true;
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        m_tree->expand(up);
    m_tree->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    m_tree->scrollTo(index);
    m_syncing = false;
    if (editName)
        m_tree->edit(index);
}

void pageNavigator::syncSelection()
{
    QModelIndexList rows = m_tree->selectionModel()->selectedRows();
    // Sorted by top edge so that the model gets the ids in screen order: Ctrl-clicking row 5 and
    // then row 2 stores 2 before 5.
    std::sort(rows.begin(), rows.end(), [this](const QModelIndex &a, const QModelIndex &b) {
        return m_tree->visualRect(a).top() < m_tree->visualRect(b).top();
    });
    QStringList ids;
    for (const QModelIndex &index : std::as_const(rows))
        ids.append(index.data(PageTreeItemModel::IdRole).toString());
    model().setSelectedIDs(ids);
    // The ids are stored before this test, so selections made by code reach the model too; they
    // just skip the activation.
    if (m_syncing)
        return;
    const QModelIndex current = m_tree->currentIndex();
    // Ctrl-clicking a selected row takes it out of the selection but leaves it current; such a row
    // must not be activated.
    if (!current.isValid() || !m_tree->selectionModel()->isSelected(current))
        return;
    hideThumbPreview();
    const Qt::KeyboardModifiers held = QGuiApplication::keyboardModifiers();
    const bool extending = held & (Qt::ShiftModifier | Qt::ControlModifier);
    // Activating a page rebuilds the rows; let the view finish this change first.
    const QString id = current.data(PageTreeItemModel::IdRole).toString();
    // The id travels instead of the index, which a rebuild in between could make stale. The
    // modifiers were read earlier because the keys may be released by now.
    QTimer::singleShot(0, this, [this, id, extending] { model().rowSelected(id, extending); });
}

void pageNavigator::deleteSelection()
{
    model().deletePageNavigatorSelection();
}

void pageNavigator::duplicateSelection()
{
    const QStringList ids = model().selectedIDs();
    if (ids.size() > 1)
        model().duplicateMultipleLayers(ids);
    else if (ids.size() == 1)
        model().duplicateLayer(ids.first());
}

void pageNavigator::setThumbPreview(const QModelIndex &index)
{
    // Folders get no preview, and none appears while the wheel is turning or the new-page sheet is
    // open. An unset newPageSheetOpen counts as closed.
    if (!index.isValid() || !index.data(PageTreeItemModel::IsPageRole).toBool() || m_tree->isScrolling() ||
        (newPageSheetOpen && newPageSheetOpen()))
        return;
    // The preview is a child of the window, since the navigator would clip it at its own edge.
    // Positions are therefore mapped to window coordinates.
    QWidget *host = window();
    const QImage image = QImage::fromData(index.data(PageTreeItemModel::ThumbDataRole).toByteArray());
    if (!m_preview)
        m_preview = new pagePreviewThumb(host);
    const QRect row = m_tree->visualRect(index);
    const QPoint rowInHost = m_tree->viewport()->mapTo(host, row.topLeft());
    const QPoint navigatorInHost = mapTo(host, QPoint(0, 0));
    const int x = navigatorInHost.x() + width() + 20;
    // Centred on the row, then kept 10 points inside the window. With a window 800 high, a 40-high
    // row at 30 gives 30 + 20 - 125 = -75, raised to 10; a row at 700 gives 595, lowered to 800 -
    // 250 - 10 = 540. If the window is too low for both margins, the top one wins.
    const int y = std::max(10, rowInHost.y() + row.height() / 2 - m_preview->height() / 2);
    m_preview->showThumb(QPixmap::fromImage(image), index.data(PageTreeItemModel::ExcludedRole).toBool(), x,
                         std::min(y, std::max(10, host->height() - m_preview->height() - 10)));
}

void pageNavigator::hideThumbPreview()
{
    if (m_preview)
        m_preview->hide();
}

bool pageNavigator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_search && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Escape keeps the typed text; it only tells who listens.
        NotificationBus::instance().post(QStringLiteral("toggleNavigatorMode"));
        return true;
    }
    if (watched == m_tree->viewport()) {
        if (event->type() == QEvent::MouseMove) {
            const QModelIndex index =
                m_tree->indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
            // Moves within one row are ignored, so the entrance does not restart at each pixel.
            if (index != m_hovered) {
                m_hovered = index;
                hideThumbPreview();
                if (index.isValid() && !(static_cast<QMouseEvent *>(event)->buttons()))
                    setThumbPreview(index);
            }
        } else if (event->type() == QEvent::Leave) {
            // Forgetting the row lets the preview show again when the pointer comes back to the
            // same one.
            m_hovered = QPersistentModelIndex();
            hideThumbPreview();
        }
    }
    return QWidget::eventFilter(watched, event);
}

// --- the tree ---

pageNavigatorTree::pageNavigatorTree(PageOperations &pages, pageNavigator &navigator)
    : QTreeView(&navigator), m_pages(pages), m_navigator(navigator)
{
    setObjectName(QStringLiteral("pageNavigatorTree"));
    setHeaderHidden(true);
    // Holds because the delegate gives a fixed row height.
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::EditKeyPressed);
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    // Without tracking, moves arrive just while a button is held, and the hover preview needs them
    // without one.
    setMouseTracking(true);
    setStyleSheet(QStringLiteral("QTreeView{background:transparent;border:none;}"));
    // Scrolling counts as over 200 ms after the last wheel event, since wheelEvent restarts this
    // timer each time.
    m_scrollEnd = new QTimer(this);
    m_scrollEnd->setSingleShot(true);
    m_scrollEnd->setInterval(200);
    connect(m_scrollEnd, &QTimer::timeout, this, [this] { m_scrolling = false; });
}

void pageNavigatorTree::wheelEvent(QWheelEvent *event)
{
    QTreeView::wheelEvent(event);
    m_navigator.hideThumbPreview();
    m_scrolling = true;
    m_scrollEnd->start();
}

void pageNavigatorTree::mousePressEvent(QMouseEvent *event)
{
    // By the time startDrag runs the pointer has already travelled the drag distance, so the place
    // of the press is kept to tell what was grabbed.
    m_pressPosition = event->position().toPoint();
    QTreeView::mousePressEvent(event);
}

void pageNavigatorTree::dragMoveEvent(QDragMoveEvent *event)
{
    QTreeView::dragMoveEvent(event);
    if (event->isAccepted() && event->dropAction() == Qt::MoveAction && m_pages.host().hapticFeedback)
        m_pages.host().hapticFeedback();
}

void pageNavigatorTree::startDrag(Qt::DropActions supportedActions)
{
    auto *items = qobject_cast<PageTreeItemModel *>(model());
    const QModelIndex pressed = indexAt(m_pressPosition);
    m_navigator.hideThumbPreview();
    if (items && pressed.isValid() && pressed.data(PageTreeItemModel::IsHomeRole).toBool()) {
        // The flags must match those used for painting, or the tested rectangle would not be where
        // the marker is drawn.
        const NavigatorCellRects r = navigatorCellRects(
            visualRect(pressed), true, true, pressed.data(PageTreeItemModel::ExcludedRole).toBool());
        if (r.home.contains(m_pressPosition)) {
            // The home page marker moves, not the row.
            items->draggingHomeMarker = true;
            auto *drag = new QDrag(this);
            drag->setMimeData(items->mimeData({pressed}));
            QPixmap marker(20, 20);
            marker.fill(Qt::transparent);
            QPainter painter(&marker);
            painter.drawText(marker.rect(), Qt::AlignCenter, QStringLiteral("⌂"));
            painter.end();
            drag->setPixmap(marker);
            drag->setHotSpot(QPoint(10, 10));
            // This returns after the drop or its cancelling, so the flag is up while a drop in
            // this tree is handled and is lowered in either case.
            drag->exec(Qt::MoveAction);
            items->draggingHomeMarker = false;
            viewport()->update();
            return;
        }
    }
    QTreeView::startDrag(supportedActions);
}

void pageNavigatorTree::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        m_navigator.deleteSelection();
        return;
    }
    if (event->key() == Qt::Key_D && (event->modifiers() & Qt::ControlModifier)) {
        m_navigator.duplicateSelection();
        return;
    }
    // Alt+Up and Alt+Down nudge the selected row, in and out of folders.
    if ((event->key() == Qt::Key_Up || event->key() == Qt::Key_Down) &&
        (event->modifiers() & Qt::AltModifier)) {
        m_pages.navigator().movePage(event->key() == Qt::Key_Up ? 0 : 1);
        return;
    }
    QTreeView::keyPressEvent(event);
}

void pageNavigatorTree::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = menuForIndex(indexAt(event->pos()));
    if (!menu)
        return;
    menu->exec(event->globalPos());
    // The tree is the menu's parent, so without this the menu of each right click would stay until
    // the tree is destroyed.
    menu->deleteLater();
}

// Not a plain query: for a single row it also changes the selection and activates the row before
// the menu is shown. The caller has to dispose of the menu.
QMenu *pageNavigatorTree::menuForIndex(const QModelIndex &index)
{
    if (!index.isValid())
        return nullptr;
    PageNavigatorModel &nav = m_pages.navigator();
    auto *menu = new QMenu(tr("Context Menu"), this);
    const QStringList selected = nav.selectedIDs();
    // With several rows selected the actions work on all of them, whichever was clicked. The ids
    // are captured as a copy, so a later change of selection does not alter what they do.
    if (selected.size() >= 2) {
        menu->addAction(tr("Duplicate"), this, [&nav, selected] { nav.duplicateMultipleLayers(selected); })
            ->setIcon(appIcon(QStringLiteral("clone")));
        menu->addAction(tr("Delete"), this, [&nav, selected] { nav.deleteMultipleLayers(selected); })
            ->setIcon(appIcon(QStringLiteral("trash")));
        return menu;
    }
    const QString id = index.data(PageTreeItemModel::IdRole).toString();
    // The clicked row becomes the selection (its page the active page).
    nav.setSelectedIDs({id});
    selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    // Called directly, ahead of the deferred call that syncSelection queues, so the activation
    // comes before the menu entries are built.
    nav.rowSelected(id, false);
    if (index.data(PageTreeItemModel::IsPageRole).toBool())
        addPageActions(*menu, id);
    else {
        menu->addAction(tr("Rename"), this, [this, id] {
                // Looked up by id when the action fires, since the index from the right click may
                // be stale after a rebuild.
                const QModelIndex row = qobject_cast<PageTreeItemModel *>(model())->indexForID(id);
                if (row.isValid())
                    edit(row);
            })->setIcon(appIcon(QStringLiteral("tag")));
        menu->addAction(tr("Duplicate"), this, [&nav, id] { nav.duplicateLayer(id); })
            ->setIcon(appIcon(QStringLiteral("clone")));
        menu->addSeparator();
        menu->addAction(tr("Delete"), this, [&nav, id] { nav.deleteLayer(id); })
            ->setIcon(appIcon(QStringLiteral("trash")));
    }
    return menu;
}

} // namespace zunds
