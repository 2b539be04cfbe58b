/*
 * Builds the popover bar that shows a library of Zunds in a tile grid, with category, library,
 * search, tile size and organiser controls around it. The view is also the grid's data source: it
 * answers section, item, tile and header questions from the library held by the SectionDocument.
 * Typed text or a picked category goes through processSearch, which filters that library and, if
 * the preference allows, queries the store after a pause. Store answers are appended to the same
 * object list as product tiles. Changes go out to the document, whose libraryReloaded signal leads
 * back to reload.
 */
#include "sections/ui/zundbarview.h"

#include "sections/storesearch.h"

#include "canvas/notificationbus.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/searchfields.h"
#include "platform/preferences.h"
#include "sections/sectiondocument.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QToolButton>
#include <QVBoxLayout>
#include <QFutureWatcher>
#include <QUrl>
#include <QtConcurrent>

namespace zunds {

namespace {

// Returns the object's thumbnail or preview, decoding the raw bytes on first use and keeping the
// result in the object itself. With empty data, or data QImage cannot read, the cache stays null
// and a null image is returned, so a later call tries again.
QImage decodeOnce(const zundObjectPtr &object, bool preview)
{
    // Binding by reference is what fills the cache; a plain copy here would decode on each call.
    QImage &cached = preview ? object->previewImg : object->thumb;
    if (cached.isNull()) {
        const QByteArray &data = preview ? object->previewImgData : object->thumbImgData;
        if (!data.isEmpty())
            cached = QImage::fromData(data);
    }
    return cached;
}

// Holds the number shown in the badge. Qt::UserRole itself is taken by the category id that
// addItem stores, hence the + 1.
constexpr int kCategoryCountRole = Qt::UserRole + 1;

// The category list: each entry's count as a small grey badge at its right.
class CategoryBadgeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the normal row in a narrowed rectangle, then the badge in the space freed at the
    // right. Rows without a count role get no badge but still give up 6 pixels.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem body = option;
        const QVariant count = index.data(kCategoryCountRole);
        const QString badge = count.isValid() ? QString::number(count.toInt()) : QString();
        const QFontMetrics metrics(option.font);
        const int badgeWidth = badge.isEmpty() ? 0 : metrics.horizontalAdvance(badge) + 12;
        // With a row ending at x = 199 and a number 18 pixels wide, badgeWidth is 30: the body
        // ends at 163 and the badge box covers 165 to 194. The two offsets, 6 here and 4 for the
        // box, keep them from touching.
        body.rect.setRight(body.rect.right() - badgeWidth - 6);
        QStyledItemDelegate::paint(painter, body, index);
        if (badge.isEmpty())
            return;
        // The painter is shared with the rows drawn next, so pen, brush and render hint must be
        // put back by the restore at the end.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect box(option.rect.right() - badgeWidth - 4, option.rect.center().y() - metrics.height() / 2,
                        badgeWidth, metrics.height());
        QColor fill = option.palette.color(QPalette::PlaceholderText);
        fill.setAlphaF(0.18f);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        painter->drawRoundedRect(box, box.height() / 2.0, box.height() / 2.0);
        painter->setPen(option.state & QStyle::State_Selected ? option.palette.color(QPalette::HighlightedText)
                                                              : option.palette.color(QPalette::PlaceholderText));
        painter->drawText(box, Qt::AlignCenter, badge);
        painter->restore();
    }
    // Widens the row by the number plus 22 pixels, slightly more than the number plus 18 that
    // paint takes away, so the badge does not eat into the label's own width.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QVariant count = index.data(kCategoryCountRole);
        if (count.isValid())
            size.rwidth() += QFontMetrics(option.font).horizontalAdvance(QString::number(count.toInt())) + 22;
        return size;
    }
};

// Columns in the grid, from the preference and limited to 1 to 12. A missing or empty value gives
// 6, a stored 40 gives 12, and text that is no number converts to 0 and so gives 1.
int storedColumns()
{
    const QVariant v = Preferences().value(QStringLiteral("zundbar_column_count"));
    const int c = v.isValid() && !v.toString().isEmpty() ? int(v.toLongLong()) : 6;
    return qBound(1, c, 12);
}

} // namespace

// Keys of the search field: Return adds, Down goes to the grid, Escape
// leaves organiser mode or closes the bar.
class ZundSearchKeys : public QObject
{
public:
    explicit ZundSearchKeys(ZundBarView *bar) : QObject(bar), m_bar(bar) {}
    // Returning true consumes the key, so the line edit never sees Return, Down or Escape; other
    // keys and other events pass on to it.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Return and the keypad's Enter are both handed to the grid as Key_Return, so the grid
            // handles them while the focus stays in the field.
            m_bar->grid()->handleKey(Qt::Key_Return);
            return true;
        case Qt::Key_Down:
            m_bar->activatePopoverUI(1);
            return true;
        case Qt::Key_Escape:
            if (m_bar->organiserMode())
                m_bar->toggleZundOrganiserMode();
            else
                Q_EMIT m_bar->closeRequested();
            return true;
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    // Also the parent of this filter, which is therefore deleted together with the bar.
    ZundBarView *m_bar;
};

// The grid is created first with this view as its data source. The rows must be built before they
// are added to the layout, and reload comes last because it touches the combo box, the menu, the
// search field, the grid and the organiser buttons.
ZundBarView::ZundBarView(SectionDocument &sections, QWidget *parent)
    : QFrame(parent), m_sections(sections), m_grid(new LibraryGrid(this, this))
{
    m_grid->fadeInTiles = true;
    // Wiggling is set tile by tile, so it has to be applied again after the grid has reloaded.
    connect(m_grid, &LibraryGrid::reloaded, this, &ZundBarView::animateFavZunds);
    setObjectName(QStringLiteral("zundBarPopoverView"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 8, 10, 8);
    layout->setSpacing(6);
    buildTopRow();
    buildOrganiseRow();
    layout->addWidget(m_defaultControls);
    layout->addWidget(m_organise);
    m_noResults = new QWidget(this);
    m_noResults->setObjectName(QStringLiteral("zundBarNoResultsContainer"));
    auto *noResultsRow = new QHBoxLayout(m_noResults);
    m_noResultsLabel = new QLabel(m_noResults);
    m_noResultsLabel->setObjectName(QStringLiteral("noResultsLabelZundBar"));
    noResultsRow->addWidget(m_noResultsLabel, 1, Qt::AlignCenter);
    // A store search can take a while: a busy bar runs until it answers.
    m_spinner = makeBusyBar(m_noResults, QStringLiteral("zundBarProgressSpinner"));
    noResultsRow->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_storeButton = new QPushButton(tr("Browse Store"), m_noResults);
    m_storeButton->setObjectName(QStringLiteral("zundBarSearchStoreBtn"));
    connect(m_storeButton, &QPushButton::clicked, this, [] { StoreSearch::openStoreCategory(QStringLiteral("zunds/")); });
    noResultsRow->addWidget(m_storeButton, 0, Qt::AlignCenter);
    m_noResults->hide();
    layout->addWidget(m_noResults);
    layout->addWidget(m_grid, 1);

    // Waits for a pause in typing: processSearch restarts the timer on each change, so four
    // letters typed 200 ms apart lead to one store request, 500 ms after the last.
    m_storeTimer.setSingleShot(true);
    m_storeTimer.setInterval(500);
    connect(&m_storeTimer, &QTimer::timeout, this, [this] {
        // The field is read when the timer fires, not when it was started.
        if (!m_sections.library().customZundLibraryActive && !m_search->text().isEmpty())
            m_sections.store().getZundsStoreProductData(StoreSearch::Sections, m_search->text());
    });
    // The store's signals carry a kind, and answers to other kinds of search must not stop this
    // spinner or fill this grid.
    connect(&m_sections.store(), &StoreSearch::productsFound, this, [this](int kind, const QVariantList &records) {
        if (kind != StoreSearch::Sections)
            return;
        m_spinner->hide();
        populateProductArray(records);
    });
    connect(&m_sections.store(), &StoreSearch::noResults, this, [this](int kind, const QString &reason) {
        if (kind != StoreSearch::Sections)
            return;
        m_spinner->hide();
        noResultsProductSearch(reason);
    });

    connect(m_grid, &LibraryGrid::tileClicked, this, &ZundBarView::tileClicked);
    // Return on a store product does nothing. With no tile selected the document still gets the
    // call, with an empty key, and only a real tile makes the search text a recent one.
    connect(m_grid, &LibraryGrid::returnPressed, this, [this] {
        LibraryGridItem *tile = m_grid->selectedTile();
        if (tile && tile->tile().product)
            return;
        if (tile)
            rememberSearch();
        m_sections.addZundFromZundBar(tile ? tile->tile().key : QString());
    });
    connect(m_grid, &LibraryGrid::escapePressed, this, [this] {
        if (m_organiserMode)
            toggleZundOrganiserMode();
        else
            Q_EMIT closeRequested();
    });
    connect(m_grid, &LibraryGrid::focusAbove, this, [this] { activatePopoverUI(2); });
    connect(m_grid, &LibraryGrid::collapseToggled, this, [this](int section) {
        m_sections.library().toggleCollapseSection(section);
        m_grid->reload();
    });
    connect(m_grid, &LibraryGrid::tileHeartClicked, this, [this](LibraryGridItem *tile) {
        m_sections.likeZund(tile->tile().key);
    });
    connect(m_grid, &LibraryGrid::tilePreviewClicked, this, [this](LibraryGridItem *tile) {
        // A default LibraryTile, as tile() returns for an empty slot, has no preview function, and
        // calling an empty std::function would throw.
        if (tile->tile().preview)
            Q_EMIT previewRequested(tile->tile().preview(), tile);
    });
    // The drop brings only a key, so the dragged tile's position is looked up among the favourites
    // in section 0. A key that is not there leaves from at -1 and nothing moves; the favourite at
    // item 3 dropped on the first tile calls moveFavourite(3, 0).
    connect(m_grid, &LibraryGrid::tileDropped, this, [this](LibraryGridItem *onto, const QString &key) {
        int from = -1;
        for (LibraryGridItem *t : m_grid->tiles())
            if (t->section() == 0 && t->tile().key == key)
                from = t->item();
        if (from >= 0)
            m_sections.moveFavourite(from, onto->item());
    });
    connect(m_grid, &LibraryGrid::tileContextMenu, this, [this](LibraryGridItem *tile, const QPoint &at) {
        // Kept as a copy because exec runs its own event loop, in which a reload could replace the
        // tile. The key also decides whether there is a menu at all: core Zunds and entries with a
        // web address cannot be uninstalled here.
        const QString path = tile->tile().key;
        if (path.contains(QLatin1String("/core-zunds/")) || path.contains(QLatin1String("https://")))
            return;
        QMenu menu(tr("Context Menu"), this);
        QAction *uninstall = menu.addAction(tr("Uninstall Extension"));
        // Dismissing the menu makes exec return null, which never equals uninstall, so nothing is
        // deleted.
        if (menu.exec(at) == uninstall)
            m_sections.deleteCustomZund(path);
    });
    connect(&m_sections, &SectionDocument::libraryReloaded, this, &ZundBarView::reload);
    reload();
}

// Creates the row shown outside organiser mode. It only fills m_defaultControls and its members;
// the constructor puts the row in the layout.
void ZundBarView::buildTopRow()
{
    m_defaultControls = new QWidget(this);
    m_defaultControls->setObjectName(QStringLiteral("defaultZundControls"));
    auto *row = new QHBoxLayout(m_defaultControls);
    row->setContentsMargins(0, 0, 0, 0);
    m_category = new QComboBox(m_defaultControls);
    m_category->setObjectName(QStringLiteral("categorieBtn"));
    // The view has to be replaced before the delegate is set, since the delegate belongs to the
    // view. A QListView is also what populateZundBarSectionDropdown needs to hide single rows.
    m_category->setView(new QListView(m_category));
    m_category->view()->setItemDelegate(new CategoryBadgeDelegate(m_category));
    // activated fires only when the user picks an entry, so the setCurrentIndex calls in this
    // class do not start a category search.
    connect(m_category, &QComboBox::activated, this, &ZundBarView::loadZundCategorie);
    m_libraryButton = new QToolButton(m_defaultControls);
    m_libraryButton->setObjectName(QStringLiteral("zundLibraryMenuButton"));
    m_libraryButton->setPopupMode(QToolButton::InstantPopup);
    setAppIcon(m_libraryButton, QStringLiteral("book"), tr("Libraries"));
    m_libraryButton->setToolTip(tr("Libraries"));
    m_libraryMenu = new QMenu(m_libraryButton);
    m_libraryMenu->setObjectName(QStringLiteral("zundLibraryMenu"));
    m_libraryButton->setMenu(m_libraryMenu);
    m_search = new appSearchField(m_defaultControls);
    m_search->setObjectName(QStringLiteral("searchFieldZundLibrary"));
    m_search->setRecentsAutosaveName(QStringLiteral("zundBarRecentSearches"));
    m_search->installEventFilter(new ZundSearchKeys(this));
    // The search keeps room to read what is typed; the buttons beside it are icons.
    m_search->setMinimumWidth(150);
    connect(m_search, &QLineEdit::textChanged, this, &ZundBarView::processSearch);
    m_count = new QLabel(m_defaultControls);
    m_count->setObjectName(QStringLiteral("zundSearchCountLabel"));
    m_count->hide();

    // A short press organises; holding the button a second also turns it on.
    m_organiseButton = new QToolButton(m_defaultControls);
    m_organiseButton->setObjectName(QStringLiteral("zundOrganiseButton"));
    setAppIcon(m_organiseButton, QStringLiteral("th-list"), tr("Organise"));
    m_organiseButton->setToolTip(tr("Organise"));
    m_organiseButton->setCheckable(false);
    m_holdTimer.setSingleShot(true);
    m_holdTimer.setInterval(1000);
    // m_held tells the release handler that the hold has already done the work. A 400 ms press
    // toggles on release; a 1.2 s press toggles at one second and the release then does nothing,
    // as a second toggle would switch the mode straight back off.
    connect(&m_holdTimer, &QTimer::timeout, this, [this] {
        m_held = true;
        if (!m_organiserMode)
            toggleZundOrganiserMode();
    });
    connect(m_organiseButton, &QToolButton::pressed, this, [this] {
        m_held = false;
        if (!m_organiserMode)
            m_holdTimer.start();
    });
    connect(m_organiseButton, &QToolButton::released, this, [this] {
        m_holdTimer.stop();
        if (!m_held)
            toggleZundOrganiserMode();
    });

    auto *smaller = new QToolButton(m_defaultControls);
    setAppIcon(smaller, QStringLiteral("minus"), QStringLiteral("\u2212"));
    smaller->setToolTip(tr("Smaller tiles"));
    connect(smaller, &QToolButton::clicked, this, [this] { nudgeTileSize(0); });
    m_slider = new QSlider(Qt::Horizontal, m_defaultControls);
    m_slider->setObjectName(QStringLiteral("zundTileSizeSlider"));
    // A new slider stands at 0, so this range moves it to 2 and emits valueChanged. The connection
    // must therefore come afterwards, or building the bar would overwrite the stored column count.
    m_slider->setRange(2, 10);
    m_slider->setFixedWidth(90);
    connect(m_slider, &QSlider::valueChanged, this, &ZundBarView::processZundBarTileSize);
    auto *larger = new QToolButton(m_defaultControls);
    setAppIcon(larger, QStringLiteral("plus"), QStringLiteral("+"));
    larger->setToolTip(tr("Larger tiles"));
    connect(larger, &QToolButton::clicked, this, [this] { nudgeTileSize(1); });

    m_heightButton = new QToolButton(m_defaultControls);
    m_heightButton->setObjectName(QStringLiteral("zundPopoverHeightButton"));
    setAppIcon(m_heightButton, QStringLiteral("bars"), tr("Rows"));
    m_heightButton->setToolTip(tr("Settings"));
    m_heightButton->setPopupMode(QToolButton::InstantPopup);
    auto *heights = new QMenu(m_heightButton);
    heights->setObjectName(QStringLiteral("zundPopoverHeightOptMenu"));
    // The loop value is the setting itself, with 0 standing for full screen; it is kept in the
    // action's data for the check marks below.
    for (int rows = 0; rows <= 6; ++rows) {
        QAction *item = heights->addAction(rows == 0   ? tr("Full Screen")
                                           : rows == 1 ? tr("1 Row")
                                                       : tr("%1 Rows").arg(rows));
        item->setData(rows);
        item->setCheckable(true);
        connect(item, &QAction::triggered, this, [this, rows] {
            m_sections.setZundBarRowCount(rows);
            Q_EMIT rowCountChanged();
        });
    }
    // Triggering a checkable action flips its own mark and the actions form no exclusive group, so
    // the marks are set afresh from the stored row count each time the menu opens.
    connect(heights, &QMenu::aboutToShow, heights, [heights] {
        const int current = SectionDocument::zundBarRowCount();
        for (QAction *item : heights->actions())
            item->setChecked(item->data().toInt() == current);
    });
    m_heightButton->setMenu(heights);

    auto *editor = new QToolButton(m_defaultControls);
    editor->setObjectName(QStringLiteral("openZundEditorButton"));
    editor->setText(tr("Zund Editor"));
    editor->setToolTip(tr("Edit your own Zunds"));
    connect(editor, &QToolButton::clicked, this, &ZundBarView::editorRequested);
    auto *close = new QToolButton(m_defaultControls);
    close->setObjectName(QStringLiteral("closeZundBarButton"));
    setAppIcon(close, QStringLiteral("times"), tr("Close"));
    close->setToolTip(tr("Close"));
    connect(close, &QToolButton::clicked, this, &ZundBarView::closeRequested);

    row->addWidget(m_category);
    row->addWidget(m_libraryButton);
    row->addWidget(m_search, 1);
    row->addWidget(m_count);
    row->addWidget(m_organiseButton);
    row->addWidget(smaller);
    row->addWidget(m_slider);
    row->addWidget(larger);
    row->addWidget(m_heightButton);
    row->addWidget(editor);
    row->addWidget(close);
}

// Creates the row that replaces the top row in organiser mode. It starts hidden, matching the mode
// being off, and organiserSelectedZundsChanged decides which of its controls are enabled.
void ZundBarView::buildOrganiseRow()
{
    m_organise = new QWidget(this);
    m_organise->setObjectName(QStringLiteral("organiseZundControls"));
    auto *row = new QHBoxLayout(m_organise);
    row->setContentsMargins(0, 0, 0, 0);
    m_libraryName = new QLineEdit(m_organise);
    m_libraryName->setObjectName(QStringLiteral("zundLibraryNameField"));
    // Runs on Return and when the field loses focus, so leaving it untouched must be harmless. An
    // empty or unchanged name just puts the current label back, and only names listed in
    // zundLibraryNames reach the rename.
    connect(m_libraryName, &QLineEdit::editingFinished, this, [this] {
        const QString typed = m_libraryName->text();
        SectionLibrary &library = m_sections.library();
        if (typed.isEmpty() || typed == library.activeZundLibraryName) {
            m_libraryName->setText(library.activeZundLibraryName.isEmpty() ? tr("All") : library.activeZundLibraryName);
            return;
        }
        if (!library.zundLibraryNames.contains(library.activeZundLibraryName))
            return; // All and the core library keep their names
        m_sections.renameActiveLibrary(typed);
    });
    m_addToLibrary = new QPushButton(tr("Add to Library"), m_organise);
    m_addToLibrary->setObjectName(QStringLiteral("addZundToLibraryBtn"));
    connect(m_addToLibrary, &QPushButton::clicked, this, [this] {
        if (!organiserSelectedPaths().isEmpty())
            Q_EMIT libraryPopoverRequested(m_addToLibrary);
    });
    m_removeFromLibrary = new QPushButton(tr("Remove from Library"), m_organise);
    m_removeFromLibrary->setObjectName(QStringLiteral("removeZundFromLibraryBtn"));
    connect(m_removeFromLibrary, &QPushButton::clicked, this, [this] {
        // The closing false turns the call into a removal from the active library.
        m_sections.addSelectedToLibrary(organiserSelectedPaths(), m_sections.library().activeZundLibraryName, false);
    });
    m_deleteLibrary = new QPushButton(tr("Delete Library"), m_organise);
    m_deleteLibrary->setObjectName(QStringLiteral("deleteZundLibraryBtn"));
    connect(m_deleteLibrary, &QPushButton::clicked, this, [this] { m_sections.deleteActiveLibrary(); });
    auto *done = new QPushButton(tr("Done"), m_organise);
    connect(done, &QPushButton::clicked, this, &ZundBarView::toggleZundOrganiserMode);
    row->addWidget(m_libraryName, 1);
    row->addWidget(m_addToLibrary);
    row->addWidget(m_removeFromLibrary);
    row->addWidget(m_deleteLibrary);
    row->addWidget(done);
    m_organise->hide();
}

// --- data source ---

int ZundBarView::numberOfSections() const
{
    return m_sections.library().numberOfSections();
}

int ZundBarView::numberOfItems(int section) const
{
    return m_sections.library().numberOfItemsInSection(section);
}

// Describes one grid slot. Section and item are turned into a position in the flat object list,
// and a position outside it yields a null object and so a default tile.
LibraryTile ZundBarView::tile(int section, int item) const
{
    const SectionLibrary &library = m_sections.library();
    const zundObjectPtr object = library.zundObjects.value(library.flatIndex(section, item));
    LibraryTile t;
    if (!object)
        return t;
    t.key = object->path;
    t.title = object->name;
    t.tooltip = object->description.isEmpty() ? object->name : object->name + QStringLiteral("\n") + object->description;
    // The images are passed as functions, so nothing is decoded until the grid asks. Each one
    // holds the shared pointer, which keeps the object alive even if the library drops it
    // meanwhile.
    t.thumb = [object] { return decodeOnce(object, false); };
    t.preview = [object] { return decodeOnce(object, true); };
    t.hasPreview = !object->previewImgData.isEmpty();
    t.favourite = library.zundFavArray.contains(object->path);
    t.product = object->type == QLatin1String("product");
    t.canFavourite = !t.product;
    t.custom = object->type == QLatin1String("custom");
    return t;
}

// In a custom library the title carries its name: category "A" in library "B" reads "A - B".
QString ZundBarView::headerTitle(int section) const
{
    const SectionLibrary &library = m_sections.library();
    const QString title = zundCategoryList().value(section).title;
    return library.customZundLibraryActive ? QStringLiteral("%1 - %2").arg(title, library.activeZundLibraryName) : title;
}

QString ZundBarView::headerCount(int section) const
{
    return getCountString(QStringLiteral("Zund"), m_sections.library().zundSectionCount.value(section));
}

// Headers vanish during a search, where the hits form one run, and for sections with no entries.
// Section 0 holds the favourites and is also hidden while the favourites list is empty.
bool ZundBarView::headerHidden(int section) const
{
    const SectionLibrary &library = m_sections.library();
    if (library.searching())
        return true;
    if (section == 0 && library.zundFavArray.isEmpty())
        return true;
    return library.zundSectionCount.value(section) == 0;
}

// A search overrides collapsing, so hits in a collapsed section still show; the collapsed state
// itself is kept for afterwards.
bool ZundBarView::sectionCollapsed(int section) const
{
    return !m_sections.library().searching() && m_sections.library().collapsedZundSections.contains(section);
}

QSizeF ZundBarView::tileSize(double gridWidth) const
{
    return zundBarItemSize(gridWidth, storedColumns());
}

// --- behaviour ---

void ZundBarView::reload()
{
    populateZundBarSectionDropdown();
    populateCustomZundLibraryMenu();
    updateSearchUI();
    m_grid->reload();
    organiserSelectedZundsChanged();
}

// Rebuilds the category list with its counts. "All" takes row 0, so category i sits in row i + 1
// for the item data and for hiding alike.
void ZundBarView::populateZundBarSectionDropdown()
{
    const SectionLibrary &library = m_sections.library();
    // clear() forgets the selection, so it is remembered here and set again at the end. Row 0
    // needs no restoring, as the first item added becomes current by itself.
    const int current = m_category->currentIndex();
    m_category->clear();
    m_category->addItem(tr("All"), QStringLiteral("all"));
    m_category->setItemData(0, int(library.zundObjects.size()), kCategoryCountRole);
    auto *view = qobject_cast<QListView *>(m_category->view());
    for (int i = 0; i < zundCategoryList().size(); ++i) {
        const int count = library.zundSectionCount.value(i);
        m_category->addItem(tr(qPrintable(zundCategoryList().at(i).title)), zundCategoryList().at(i).id);
        m_category->setItemData(i + 1, count, kCategoryCountRole);
        // The favourites entry also goes while there are no favourites at all.
        const bool hidden = count == 0 || (i == 0 && library.favouritesHidden());
        if (view)
            view->setRowHidden(i + 1, hidden);
    }
    if (current > 0 && current < m_category->count())
        m_category->setCurrentIndex(current);
}

// A category is shown by searching for its id, while "all" empties the search.
void ZundBarView::loadZundCategorie(int index)
{
    const QString id = m_category->itemData(index).toString();
    m_search->setText(id == QLatin1String("all") ? QString() : id);
    // setText emits textChanged only if the text differs, so this call makes sure that picking the
    // same category again still runs the search.
    processSearch(m_search->text());
    NotificationBus::instance().post(QStringLiteral("lockZundPopover"));
    Q_EMIT lockRequested();
}

// Rebuilds the library menu at once with plain titles, then fills in the counts as background jobs
// finish. An entry whose count turns out to be 0 is hidden then; "All" is counted directly from
// the list size and always stays.
void ZundBarView::populateCustomZundLibraryMenu()
{
    const SectionLibrary &library = m_sections.library();
    m_libraryMenu->clear();
    // The empty name stands for "All", both in the action's data and in activeZundLibraryName, so
    // comparing the two ticks the right entry.
    auto add = [this, &library](const QString &name, const QString &title, int greyFrom = 0) {
        QAction *item = m_libraryMenu->addAction(title);
        setMenuItemGreyFrom(item, greyFrom);
        item->setCheckable(true);
        item->setData(name);
        item->setChecked(name == library.activeZundLibraryName);
        connect(item, &QAction::triggered, this, [this, name] { loadCustomZundLibrary(name); });
        return item;
    };
    int countStart = 0;
    const QString allTitle = getZundLibraryItemTitle(tr("All"), library.zundObjectsOriginal.size(), &countStart);
    add(QString(), allTitle, countStart);
    m_libraryMenu->addSeparator();
    // clear() on the next rebuild deletes these actions, and a QPointer turns null when that
    // happens instead of dangling.
    QList<std::pair<QPointer<QAction>, QString>> counted;
    counted.append({add(SectionLibrary::coreLibraryName, tr("Core Zunds")), SectionLibrary::coreLibraryName});
    for (const QString &name : library.zundLibraryNames)
        counted.append({add(name, name), name});
    // Counted off the main thread on a copy; a menu rebuilt meanwhile drops
    // the late answers.
    const zundObjectList copy = library.zundObjectsOriginal;
    // Each rebuild takes a new number. If rebuild 5 starts while jobs of rebuild 4 are running,
    // their answers find 4 against 5 and are dropped.
    const int generation = ++m_menuGeneration;
    for (const auto &[item, name] : counted) {
        QPointer<QAction> target = item;
        // From here to the end of the loop body this name means the library's name and hides the
        // SectionLibrary reference above.
        const QString library = name;
        QPointer<ZundBarView> self(this);
        auto future = QtConcurrent::run([copy, library] { return SectionLibrary::countLibraryMembers(copy, library); });
        auto *watcher = new QFutureWatcher<int>(this);
        connect(watcher, &QFutureWatcher<int>::finished, this, [watcher, target, library, generation, self] {
            watcher->deleteLater();
            if (!self || !target || generation != self->m_menuGeneration)
                return;
            const int count = watcher->result();
            target->setVisible(count > 0);
            const QString title = library == SectionLibrary::coreLibraryName ? tr("Core Zunds") : library;
            int countStart = 0;
            target->setText(getZundLibraryItemTitle(title, count, &countStart));
            setMenuItemGreyFrom(target, countStart);
        });
        // Set after the connection, so that a job finishing at once cannot be missed.
        watcher->setFuture(future);
    }
}

// Switches the active library; an empty name means "All". The selection is dropped so that the
// organiser buttons do not act on tiles chosen in the previous library, and a search still in the
// field is run again on the new contents before the reload shows them.
void ZundBarView::loadCustomZundLibrary(const QString &name)
{
    SectionLibrary &library = m_sections.library();
    library.loadCustomZundLibrary(name);
    m_libraryName->setText(name.isEmpty() ? tr("All") : name);
    for (LibraryGridItem *tile : m_grid->selectedTiles())
        tile->setSelected(false);
    if (!m_search->text().isEmpty())
        library.processZundSearch(m_search->text());
    reload();
}

// Prepares the no-results area for a new search, replacing any message left by the last one. The
// spinner and the store button exclude each other: either the store is searched automatically or
// the user is offered the button. The preference is read each time, so a change takes effect with
// the next search.
void ZundBarView::setStoreSearchState()
{
    m_storeSearchEnabled = Preferences().boolValue(QStringLiteral("enableStoreSearch"));
    m_noResultsLabel->setText(m_storeSearchEnabled ? tr("Searching the Zunds Store, please be patient.")
                                                   : tr("Sorry no results, try searching the Zunds Store."));
    m_storeButton->setVisible(!m_storeSearchEnabled);
    m_spinner->setVisible(m_storeSearchEnabled);
}

// Runs for each change of the search text. The view is first put back to its normal state, and the
// store records are dropped because they belong to the previous text.
void ZundBarView::processSearch(const QString &text)
{
    SectionLibrary &library = m_sections.library();
    m_noResults->hide();
    m_grid->show();
    m_storeResults.clear();
    if (text.isEmpty()) {
        // Clearing the field also cancels a store request that is still waiting, then returns the
        // category to "All".
        m_storeTimer.stop();
        library.processZundSearch(QString());
        m_category->setCurrentIndex(0);
        m_grid->reload();
        updateSearchUI();
        return;
    }
    setStoreSearchState();
    if (m_storeSearchEnabled) {
        m_storeTimer.stop();
        m_storeTimer.start();
    }
    library.processZundSearch(text);
    // Without local hits the no-results area takes the grid's place until the text changes or
    // populateProductArray brings products.
    if (library.zundObjects.isEmpty()) {
        m_grid->hide();
        m_noResults->show();
    }
    m_grid->reload();
    updateSearchUI();
}

void ZundBarView::updateSearchUI()
{
    const SectionLibrary &library = m_sections.library();
    m_search->setPlaceholderText(library.searchPlaceholder());
    m_count->setVisible(library.searching());
    m_count->setText(getCountString(QStringLiteral("Zund"), library.zundObjects.size()));
}

// Adds store records to the current hits as product tiles. An answer that arrives after the search
// was cleared is ignored, since its products would otherwise land in the full library list.
void ZundBarView::populateProductArray(const QVariantList &records)
{
    SectionLibrary &library = m_sections.library();
    if (!library.searching())
        return;
    QStringList installed;
    for (const QVariant &entry : Preferences().arrayValue(QStringLiteral("installedProducts")))
        installed << entry.toMap().value(QStringLiteral("URL")).toString();
    for (const QVariant &entry : records) {
        const QVariantMap record = entry.toMap();
        const QString url = record.value(QStringLiteral("purchaseURL")).toString();
        // Products are identified by their purchase URL, which also becomes the tile's key; those
        // already installed are left out.
        if (installed.contains(url))
            continue;
        auto item = std::make_shared<zundObject>();
        item->name = record.value(QStringLiteral("title")).toString();
        item->keyword.clear();
        item->thumbName = QUrl(record.value(QStringLiteral("thumb")).toString()).fileName();
        item->path = url;
        item->type = QStringLiteral("product");
        item->category.clear();
        item->description = record.value(QStringLiteral("description")).toString();
        library.zundObjects.append(item);
        // The product's icon replaces the tile's blank when it arrives.
        m_sections.store().fetchProductImage(record.value(QStringLiteral("thumb")).toString(), this,
                                             [this, item, url](const QImage &image) {
                                                 item->thumb = image;
                                                 for (LibraryGridItem *tile : m_grid->tiles())
                                                     if (tile->tile().product && tile->tile().key == url)
                                                         tile->redecode();
                                             });
    }
    // Kept because a product tile carries only its URL; tileClicked needs the whole record to
    // report the product.
    m_storeResults = records;
    m_noResults->hide();
    m_grid->show();
    m_grid->reload();
    updateSearchUI();
}

// Only changes the label. If there were local hits its container is hidden, so the message does
// not disturb the grid.
void ZundBarView::noResultsProductSearch(const QString &reason)
{
    m_noResultsLabel->setText(reason.isEmpty() ? tr("Sorry no results found.")
                                               : tr("Sorry no results found. %1").arg(reason));
}

// What a click means depends on the tile and the mode: a product is reported through
// productRequested even while organising, an organiser click toggles the selection, and any other
// click selects the tile and adds its Zund to the document.
void ZundBarView::tileClicked(LibraryGridItem *tile)
{
    if (tile->tile().product) {
        for (const QVariant &entry : std::as_const(m_storeResults))
            if (entry.toMap().value(QStringLiteral("purchaseURL")).toString() == tile->tile().key)
                Q_EMIT productRequested(entry.toMap(), tile);
        return;
    }
    if (m_organiserMode) {
        tile->setSelected(!tile->isSelected());
        organiserSelectedZundsChanged();
        return;
    }
    m_grid->selectItem(tile->section(), tile->item(), false);
    rememberSearch();
    m_sections.addZundFromZundBar(tile->tile().key);
}

// A search that led to an insert joins the recent searches.
void ZundBarView::rememberSearch()
{
    // A term already in the list is not added a second time.
    if (!m_search->text().isEmpty() && !m_search->recentSearches().contains(m_search->text()))
        m_search->addRecentSearch(m_search->text());
}

// Keys of the selected tiles, each listed once even when two selected tiles share a path.
QStringList ZundBarView::organiserSelectedPaths() const
{
    QStringList paths;
    for (LibraryGridItem *tile : m_grid->selectedTiles())
        if (!paths.contains(tile->tile().key))
            paths << tile->tile().key;
    return paths;
}

// Swaps the two control rows and switches the grid between single and multiple selection. The
// selection is cleared in both directions, so the final call starts with the buttons that need a
// selection disabled.
void ZundBarView::toggleZundOrganiserMode()
{
    m_organiserMode = !m_organiserMode;
    m_grid->multipleSelection = m_organiserMode;
    m_grid->deselectAll();
    const QString active = m_sections.library().activeZundLibraryName;
    m_libraryName->setText(active.isEmpty() ? tr("All") : active);
    m_defaultControls->setVisible(!m_organiserMode);
    m_organise->setVisible(m_organiserMode);
    animateFavZunds();
    organiserSelectedZundsChanged();
}

void ZundBarView::animateFavZunds()
{
    // The favourites lead the grid: its first tiles, while organising.
    const qsizetype favourites = m_sections.library().zundFavArray.size();
    // Setting both true and false for each tile means the same loop also stops the wiggling when
    // the mode ends.
    for (LibraryGridItem *tile : m_grid->tiles())
        tile->setWiggling(m_organiserMode && tile->section() == 0 && tile->item() < favourites);
}

// Adding needs a selection, deleting and renaming need a library made by the user, and removing
// needs both. With "All" or the core library active only adding can be enabled.
void ZundBarView::organiserSelectedZundsChanged()
{
    const QString name = m_sections.library().activeZundLibraryName;
    const bool selected = !organiserSelectedPaths().isEmpty();
    const bool userLibrary = !name.isEmpty() && name != SectionLibrary::coreLibraryName;
    m_addToLibrary->setEnabled(selected);
    m_removeFromLibrary->setEnabled(selected && userLibrary);
    m_deleteLibrary->setEnabled(userLibrary);
    m_libraryName->setEnabled(userLibrary);
}

// Moves the slider to the stored column count: 4 columns put it at 8, as fewer columns mean larger
// tiles.
void ZundBarView::resetZundBarTileSize()
{
    // Without the block the slider would write its own value back. It stops at 2 to 10, so a
    // stored count of 12 asks for 0, lands on 2, and would be replaced in the preference.
    const QSignalBlocker block(m_slider);
    m_slider->setValue(12 - storedColumns());
    m_grid->reload();
}

void ZundBarView::processZundBarTileSize(int sliderValue)
{
    Preferences().setNumber(QStringLiteral("zundbar_column_count"), columnsForSliderValue(sliderValue));
    m_grid->reload();
}

// Steps the tile size, with tag 0 for smaller and 1 for larger. Moving the slider does the rest:
// valueChanged stores the columns and reloads the grid. At the end of its range the slider does
// not move, so nothing is stored.
void ZundBarView::nudgeTileSize(int tag)
{
    const double width = m_grid->viewport()->width();
    const QSizeF size = tileSize(width);
    const int columns = nudgedColumns(width, size.width(), tag);
    m_slider->setValue(12 - columns);
}

// Moves the keyboard focus: 1 goes to the grid and selects the first tile of the first section
// that has items, 2 goes to the search field. With no items anywhere the grid gets the focus but
// no selection.
void ZundBarView::activatePopoverUI(int target)
{
    if (target == 1) {
        m_grid->setFocus(Qt::OtherFocusReason);
        for (int s = 0; s < numberOfSections(); ++s)
            if (numberOfItems(s) > 0) {
                m_grid->selectItem(s, 0);
                break;
            }
    } else if (target == 2) {
        m_search->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace zunds
