/*
 * Shows the component library as a searchable grid with a row-count menu, an info popup and a
 * panel for empty results. The grid holds no records of its own: it asks this view for sections,
 * tiles and headers, which are read from the ComponentLibrary inside SectionDocument. Typing
 * filters that library and may start a delayed store search, whose products are appended to the
 * same list. Tile keys are positions in that list, so the grid has to be reloaded after the list
 * changes. Clicks and keys turn the selected tile back into its record and pass it to
 * SectionDocument.
 */
#include "sections/ui/feskbarview.h"
#include "sections/storesearch.h"

#include "controls/ui/appstyle.h"
#include "controls/ui/searchfields.h"
#include "model/recordimages.h"
#include "platform/preferences.h"
#include "sections/sectiondocument.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

namespace {

// Keys of the component search: Return adds the selected tile, Down goes to
// the grid, Escape closes the popover (no component drop under way).
class FeskSearchKeys : public QObject
{
public:
    // The bar is the filter's parent, so the filter is deleted with it and m_bar stays valid as
    // long as the filter lives.
    explicit FeskSearchKeys(FeskBarView *bar) : QObject(bar), m_bar(bar) {}
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Returning true keeps the key from the line edit itself, so its own Return handling does
        // not run as well.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_bar->addSelected();
                return true;
            }
            if (key == Qt::Key_Down) {
                m_bar->activatePopoverUI(3);
                return true;
            }
            if (key == Qt::Key_Escape) {
                Q_EMIT m_bar->closeRequested();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    FeskBarView *m_bar;
};

// File-wide rather than per view: all bars share these two flags. The second one is true while the
// menu button stands in its slot, that is, after it has slid into view.
bool g_feskBarPointerInside = false;
bool g_feskBarMenuMovedOut = false;

bool optionOnly()
{
    // Compares the whole modifier set, so Alt alone gives true while Alt with Shift gives false.
    // The state is asked for at the time of the call, not taken from an event.
    return QGuiApplication::queryKeyboardModifiers() == Qt::AltModifier;
}

} // namespace

FeskBarView::FeskBarView(SectionDocument &sections, QWidget *parent)
    : QFrame(parent), m_sections(sections), m_grid(new LibraryGrid(this, this)), m_search(new appSearchField(this)),
      m_noResults(new QWidget(this)), m_noResultsLabel(new QLabel(m_noResults)),
      m_heightButton(new QToolButton(this)), m_info(new QFrame(this)), m_infoTitle(new QLabel(m_info)),
      m_infoText(new QLabel(m_info))
{
    setObjectName(QStringLiteral("addFeskPopView"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    m_grid->setObjectName(QStringLiteral("feskBarGrid"));
    m_search->setObjectName(QStringLiteral("searchFieldFeskLibraryPopover"));
    m_search->setPlaceholderText(tr("Search Fesks"));
    m_search->setRecentsAutosaveName(QStringLiteral("feskBarRecentSearches"));
    m_search->installEventFilter(new FeskSearchKeys(this));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto *top = new QHBoxLayout;
    auto *close = new QToolButton(this);
    setAppIcon(close, QStringLiteral("times"), tr("Close"));
    close->setToolTip(tr("Close"));
    connect(close, &QToolButton::clicked, this, &FeskBarView::closeRequested);
    m_heightButton->setObjectName(QStringLiteral("feskPopoverHeightOptMenu"));
    m_heightButton->setToolTip(tr("Row Count"));
    setAppIcon(m_heightButton, QStringLiteral("arrows-v"), QStringLiteral("\u2195"));
    m_heightButton->setPopupMode(QToolButton::InstantPopup);
    auto *heights = new QMenu(m_heightButton);
    for (int rows = 1; rows <= 6; ++rows) {
        QAction *item = heights->addAction(rows == 1 ? tr("1 Row") : tr("%1 Rows").arg(rows));
        item->setData(rows);
        item->setCheckable(true);
        // rows is captured by value, so each entry keeps its own number after the loop has moved
        // on.
        connect(item, &QAction::triggered, this, [this, rows] { setFeskBarHeightPref(rows); });
    }
    m_heightButton->setMenu(heights);
    // The menu button waits just past the right end of its slot, which
    // clips it, and slides into the slot while the pointer is over the bar;
    // the search field keeps its room.
    auto *slot = new QWidget(this);
    slot->setObjectName(QStringLiteral("feskBarMenuSlot"));
    slot->setProperty("clipsChildren", true);
    m_heightButton->setParent(slot);
    // slideMenuButton finds the button by this tag; without it no slide takes place.
    m_heightButton->setProperty("tag", 100);
    const QSize button = m_heightButton->sizeHint();
    slot->setFixedSize(kMenuButtonSlide, button.height());
    // The slot is kMenuButtonSlide wide, so this x puts the button exactly outside its right edge.
    // The width is capped at the same value so that the whole button fits once it has slid to x =
    // 0.
    m_heightButton->setGeometry(kMenuButtonSlide, 0, qMin(button.width(), kMenuButtonSlide), button.height());
    m_slide = new QPropertyAnimation(this);
    m_slide->setPropertyName("pos");
    m_slide->setDuration(200);
    m_slide->setEasingCurve(QEasingCurve::OutCubic);
    // More components come from the store.
    auto *add = new QToolButton(this);
    add->setObjectName(QStringLiteral("feskBarAddBtn"));
    setAppIcon(add, QStringLiteral("plus"), QStringLiteral("+"));
    add->setToolTip(tr("Add Fesks - Browse the Zunds Store."));
    connect(add, &QToolButton::clicked, this, [] { StoreSearch::openStoreCategory(QStringLiteral("fesks/")); });
    top->addWidget(m_search, 1);
    top->addWidget(add);
    top->addWidget(slot);
    top->addWidget(close);
    m_info->setObjectName(QStringLiteral("popoverFeskInfo"));
    m_info->setWindowFlags(Qt::Popup);
    // The click that closes it (on its own info button too) goes nowhere else.
    m_info->setAttribute(Qt::WA_NoMouseReplay);
    m_info->setFrameShape(QFrame::StyledPanel);
    auto *infoLayout = new QVBoxLayout(m_info);
    m_infoTitle->setObjectName(QStringLiteral("feskTitleLabel"));
    QFont titleFont = m_infoTitle->font();
    titleFont.setBold(true);
    m_infoTitle->setFont(titleFont);
    m_infoTitle->setFixedWidth(220);
    infoLayout->addWidget(m_infoTitle);
    m_infoText->setObjectName(QStringLiteral("feskInfoText"));
    m_infoText->setWordWrap(true);
    m_infoText->setFixedWidth(220);
    infoLayout->addWidget(m_infoText);
    layout->addLayout(top);
    auto *noResultsRow = new QVBoxLayout(m_noResults);
    noResultsRow->addWidget(m_noResultsLabel, 0, Qt::AlignCenter);
    m_spinner = makeBusyBar(m_noResults, QStringLiteral("feskBarProgressSpinner"));
    noResultsRow->addWidget(m_spinner, 0, Qt::AlignCenter);
    m_storeButton = new QPushButton(tr("Browse Store"), m_noResults);
    m_storeButton->setObjectName(QStringLiteral("feskBarSearchStoreBtn"));
    connect(m_storeButton, &QPushButton::clicked, this, [] { StoreSearch::openStoreCategory(QStringLiteral("fesks/")); });
    noResultsRow->addWidget(m_storeButton, 0, Qt::AlignCenter);
    m_noResults->hide();
    layout->addWidget(m_noResults);
    layout->addWidget(m_grid, 1);

    // textChanged also fires for text set by code, so clearing the field from a program resets the
    // list just as deleting by hand does.
    connect(m_search, &QLineEdit::textChanged, this, &FeskBarView::processSearch);
    // processSearch restarts this timer on a change of text, so a request goes out only after 500
    // ms without typing. For "nav" typed at 100 ms a letter, one search for "nav" starts 500 ms
    // after the "v".
    m_storeTimer.setSingleShot(true);
    m_storeTimer.setInterval(500);
    connect(&m_storeTimer, &QTimer::timeout, this, [this] {
        if (!m_search->text().isEmpty())
            m_sections.store().getZundsStoreProductData(StoreSearch::Components, m_search->text());
    });
    // A reply can arrive after the field has been emptied. Without the searching() test its
    // products would be added to the full library list.
    connect(&m_sections.store(), &StoreSearch::productsFound, this, [this](int kind, const QVariantList &records) {
        if (kind != StoreSearch::Components || !m_sections.components().searching())
            return;
        ComponentLibrary &library = m_sections.components();
        for (const QVariant &entry : records) {
            const QVariantMap record = entry.toMap();
            const QString id = record.value(QStringLiteral("productID")).toString();
            bool listed = false;
            // A record is skipped when its id is already known. The second loop also sees the
            // products appended in this pass, so a reply that holds the same id twice gives one
            // tile.
            for (const feskObjectPtr &f : library.feskObjectsOriginal)
                listed = listed || f->cleanFeskID() == id;
            for (const feskObjectPtr &f : library.feskObjects)
                listed = listed || f->feskID() == id;
            if (listed)
                continue;
            const feskObjectPtr item = feskObject::create();
            item->setFeskID(id);
            item->setTitle(record.value(QStringLiteral("title")).toString());
            item->setDescription(record.value(QStringLiteral("description")).toString());
            item->setThumbName(QStringLiteral("custom-fesk-ob-mini"));
            // The purchase address serves as the action; the click handler compares it with the
            // kept store records to find the one behind a tile.
            item->setAction(record.value(QStringLiteral("purchaseURL")).toString());
            item->setType(QStringLiteral("product"));
            item->setKeyword(QString());
            // Adding at the end leaves the positions of the earlier entries, and so their tile
            // keys, unchanged.
            library.feskObjects.append(item);
            // The product's icon takes the blank's place when it arrives.
            m_sections.store().fetchProductImage(
                record.value(QStringLiteral("thumb")).toString(), this, [this, id](const QImage &image) {
                    // The picture is kept by product id because tile() looks it up there whenever
                    // it describes the product again. The list may have changed while the picture
                    // was loading, so the tiles are matched by id and not by a remembered
                    // position.
                    m_productIcons.insert(id, image);
                    const ComponentLibrary &components = m_sections.components();
                    for (LibraryGridItem *tile : m_grid->tiles()) {
                        const feskObjectPtr fesk = components.feskObjects.value(tile->tile().key.toInt());
                        if (tile->tile().product && fesk && fesk->feskID() == id)
                            tile->redecode();
                    }
                });
        }
        // The full records are kept since a click passes the whole record on, while the list entry
        // holds just some of its fields.
        m_storeResults = records;
        m_spinner->hide();
        m_noResults->hide();
        m_grid->show();
        m_grid->reload();
    });
    // The reason is not shown. When local matches are on screen, the panel that holds this label
    // is hidden, so the message stays out of sight.
    connect(&m_sections.store(), &StoreSearch::noResults, this, [this](int kind, const QString &) {
        if (kind != StoreSearch::Components)
            return;
        m_spinner->hide();
        m_noResultsLabel->setText(tr("Sorry no results found."));
    });

    connect(m_grid, &LibraryGrid::tileClicked, this, [this](LibraryGridItem *tile) {
        // A store product is not part of the project's library: a click asks for its product view
        // through productRequested and adds nothing to the page.
        if (tile->tile().product) {
            const feskObjectPtr fesk = m_sections.components().feskObjects.value(tile->tile().key.toInt());
            for (const QVariant &entry : std::as_const(m_storeResults))
                if (fesk && entry.toMap().value(QStringLiteral("purchaseURL")).toString() == fesk->action())
                    Q_EMIT productRequested(entry.toMap(), tile);
            return;
        }
        // The clicked tile has to be selected first, because activateSelection and addSelected
        // both work from the grid's selection.
        m_grid->selectItem(tile->section(), tile->item(), false);
        activateSelection();
        addSelected();
    });
    connect(m_grid, &LibraryGrid::tileInfoClicked, this, &FeskBarView::showFeskInfoPopover);
    connect(m_grid, &LibraryGrid::selectionMoved, this, &FeskBarView::activateSelection);
    connect(m_grid, &LibraryGrid::returnPressed, this, &FeskBarView::addSelected);
    connect(m_grid, &LibraryGrid::escapePressed, this, &FeskBarView::closeRequested);
    connect(m_grid, &LibraryGrid::focusAbove, this, [this] { activatePopoverUI(4); });
    connect(m_grid, &LibraryGrid::collapseToggled, this, [this](int section) {
        m_sections.components().toggleCollapseSection(section);
        m_grid->reload();
    });
    connect(m_grid, &LibraryGrid::tileHeartClicked, this, [this](LibraryGridItem *tile) {
        const feskObjectPtr fesk = m_sections.components().feskObjects.value(tile->tile().key.toInt());
        if (fesk)
            m_sections.likeFesk(fesk);
    });
    // A reloaded library may have other positions, so the grid, the selection and the scroll
    // position all start afresh.
    connect(&m_sections, &SectionDocument::componentsReloaded, this, &FeskBarView::reloadFeskBars);
    reloadFeskBars();
}

bool FeskBarView::pointerOverBar()
{
    return g_feskBarPointerInside;
}

bool FeskBarView::menuButtonMovedOut()
{
    return g_feskBarMenuMovedOut;
}

// A negative dx brings the button into the slot, a positive one takes it out. With a slide of 30,
// dx = -30 gives a rest of 30 and an end of 0; dx = 30 gives a rest of 0 and an end of 30. The end
// does not depend on the current position, so a slide reversed halfway still lands on the right
// spot.
void FeskBarView::slideMenuButton(int dx)
{
    QWidget *button = nullptr;
    // findChildren searches nested children as well, which is needed because the button sits
    // inside the slot.
    for (QWidget *child : findChildren<QWidget *>())
        if (child->property("tag").toInt() == 100) {
            button = child;
            break;
        }
    if (!button)
        return;
    // From where a running slide has taken it, to its spot on that side.
    const QPoint rest(dx < 0 ? kMenuButtonSlide : 0, button->y());
    m_slide->stop();
    m_slide->setTargetObject(button);
    m_slide->setStartValue(button->pos());
    m_slide->setEndValue(rest + QPoint(dx, 0));
    m_slide->start();
}

void FeskBarView::enterEvent(QEnterEvent *event)
{
    setCursor(Qt::ArrowCursor);
    // The flag keeps a second enter event from starting the slide again while the button is
    // already in, or on its way.
    if (!g_feskBarMenuMovedOut) {
        slideMenuButton(-kMenuButtonSlide);
        g_feskBarMenuMovedOut = true;
    }
    g_feskBarPointerInside = true;
    QFrame::enterEvent(event);
}

void FeskBarView::leaveEvent(QEvent *event)
{
    if (g_feskBarMenuMovedOut)
        slideMenuButton(kMenuButtonSlide);
    g_feskBarMenuMovedOut = false;
    g_feskBarPointerInside = false;
    QFrame::leaveEvent(event);
}

void FeskBarView::mousePressEvent(QMouseEvent *event)
{
    // A click on the bar's background stops here.
    event->accept();
}

void FeskBarView::hideEvent(QHideEvent *event)
{
    // Closed under the pointer: the next showing starts with the button in.
    if (g_feskBarMenuMovedOut || g_feskBarPointerInside) {
        // The animation is stopped first, since a running one would overwrite the position set
        // here. With both flags cleared, a later leave event finds nothing to slide back.
        m_slide->stop();
        m_heightButton->move(kMenuButtonSlide, m_heightButton->y());
        g_feskBarMenuMovedOut = false;
        g_feskBarPointerInside = false;
    }
    QFrame::hideEvent(event);
}

int FeskBarView::numberOfSections() const
{
    return m_sections.components().numberOfSections();
}

int FeskBarView::numberOfItems(int section) const
{
    return m_sections.components().numberOfItemsInSection(section);
}

namespace {

// The icon of a built-in component, by the words of its picture's name.
QString componentGlyph(const QString &thumbName)
{
    // The first match wins, so a longer word must stand before a shorter one that it begins with.
    // "fesk-image-round" gives "user-circle-o" because "image-round" comes before "image". The
    // single "h" matches any name part that starts with that letter and therefore has to stay
    // last.
    static const std::pair<const char *, const char *> kinds[] = {
        {"accordion", "bars"},
        {"alert", "exclamation-triangle"},
        {"audio", "music"},
        {"backqoute", "quote-left"},
        {"quote", "quote-left"},
        {"button", "hand-pointer-o"},
        {"carousel", "film"},
        {"checkbox", "check-square-o"},
        {"container", "square-o"},
        {"device-phone", "mobile"},
        {"device-tablet", "tablet"},
        {"device-watch", "clock-o"},
        {"device", "laptop"},
        {"disqus", "comments-o"},
        {"divider", "minus"},
        {"dropdown", "caret-square-o-down"},
        {"file-select", "upload"},
        {"textarea", "align-left"},
        {"form", "wpforms"},
        {"field", "i-cursor"},
        {"label", "tag"},
        {"grid", "th-large"},
        {"icon-h", "header"},
        {"icon-text", "star-o"},
        {"icon", "star"},
        {"iframe", "code"},
        {"image-round", "user-circle-o"},
        {"image", "picture-o"},
        {"link", "link"},
        {"list-structure", "list-alt"},
        {"list", "list-ul"},
        {"masonry", "th"},
        {"modal", "window-maximize"},
        {"nav", "navicon"},
        {"option-select", "caret-square-o-down"},
        {"panel", "columns"},
        {"paragraph", "paragraph"},
        {"radio", "dot-circle-o"},
        {"tabbed", "folder-o"},
        {"text-zund", "font"},
        {"twitter", "twitter"},
        {"video", "play-circle-o"},
        {"h", "header"},
    };
    // A word counts at the start of the name or right after a dash, and need not end there: "h1"
    // matches "h". A name without a match, such as "custom-fesk-ob-mini", gets the puzzle piece.
    for (const auto &[word, glyph] : kinds) {
        if (thumbName.startsWith(QLatin1String(word)) ||
            thumbName.contains(QLatin1Char('-') + QLatin1String(word)))
            return QString::fromLatin1(glyph);
    }
    return QStringLiteral("puzzle-piece");
}

} // namespace

LibraryTile FeskBarView::tile(int section, int item) const
{
    const ComponentLibrary &library = m_sections.components();
    // Section and item are turned into one position in feskObjects. That number, as text, becomes
    // the tile's key, and the click handlers convert it back. A position outside the list gives a
    // null record and so an empty tile.
    const int flat = library.flatIndex(section, item);
    const feskObjectPtr fesk = library.feskObjects.value(flat);
    LibraryTile t;
    if (!fesk)
        return t;
    t.key = QString::number(flat);
    t.title = fesk->title();
    t.tooltip = fesk->description();
    t.description = fesk->description();
    const QString thumb = fesk->thumbName();
    const bool product = fesk->type() == QLatin1String("product");
    // The order decides what is drawn: a product picture that has arrived, then an icon for a name
    // with neither a file path nor an application image, and last the image itself. That image is
    // read inside the function given to the tile, not while the tile is being described.
    if (product && m_productIcons.contains(fesk->feskID())) {
        t.thumb = [icon = m_productIcons.value(fesk->feskID())] { return icon; };
    } else if (!thumb.startsWith(QLatin1Char('/')) && !applicationImageExists(thumb)) {
        // The built-in components carry no pictures: each shows its icon.
        t.glyph = componentGlyph(thumb);
    } else {
        t.thumb = [thumb] {
            return thumb.startsWith(QLatin1Char('/')) ? QImage(thumb) : applicationImage(thumb);
        };
        t.tintThumb = fesk->type() != QLatin1String("product");
    }
    t.favourite = library.feskFavArray.contains(ComponentLibrary::favouriteKey(fesk));
    t.product = fesk->type() == QLatin1String("product");
    t.canFavourite = !t.product;
    t.custom = fesk->type() == QLatin1String("custom");
    const QString framework = m_sections.host().framework ? m_sections.host().framework() : QString();
    // Just custom components can be marked: one made for another framework gets the warning, one
    // marked "all" does not. If the host gives no framework, the comparison is with an empty
    // string, so a custom component naming a particular framework is marked too.
    t.warning = t.custom && fesk->framework() != framework && fesk->framework() != QLatin1String("all");
    // This replaces only the tooltip; the info popup reads the description and still shows the
    // component's own text.
    if (t.warning)
        t.tooltip = tr("This Fesk may not function correctly with the current project framework.");
    return t;
}

QString FeskBarView::headerTitle(int section) const
{
    return ComponentLibrary::feskSectionTitles().value(section);
}

QString FeskBarView::headerCount(int section) const
{
    return getCountString(QStringLiteral("Fesk"), m_sections.components().feskSectionCount.value(section));
}

bool FeskBarView::headerHidden(int section) const
{
    // A search shows its matches without headers. Otherwise section 0, the favourites, loses its
    // header when there are none, and other sections lose theirs when their count is zero.
    const ComponentLibrary &library = m_sections.components();
    if (library.searching())
        return true;
    if (section == 0 && library.feskFavArray.isEmpty())
        return true;
    return library.feskSectionCount.value(section) == 0;
}

bool FeskBarView::sectionCollapsed(int section) const
{
    // Collapsing is ignored during a search, so matches are not hidden in a closed section. The
    // collapsed state itself is kept and applies again afterwards.
    return !m_sections.components().searching() && m_sections.components().collapsedFeskSections.contains(section);
}

QSizeF FeskBarView::tileSize(double) const
{
    return {80, 100};
}

void FeskBarView::setFeskBarHeight()
{
    const int rows = SectionDocument::feskBarRowCount();
    // The entries are checkable one by one and not in an exclusive group, so the previous row's
    // mark must be removed here. This also restores the mark when the current row is chosen again,
    // as that click alone would uncheck it.
    for (QAction *item : m_heightButton->menu()->actions())
        item->setChecked(item->data().toInt() == rows);
}

void FeskBarView::setFeskBarHeightPref(int rows)
{
    // The new count is stored before the marks are updated, because setFeskBarHeight reads it back
    // from SectionDocument.
    m_sections.setFeskBarRowCount(rows);
    setFeskBarHeight();
    Q_EMIT rowCountChanged();
}

void FeskBarView::showFeskInfoPopover(LibraryGridItem *tile)
{
    // A second click on the same info button closes it.
    if (m_info->isVisible() && m_infoTile == tile) {
        m_info->hide();
        return;
    }
    m_infoTile = tile;
    m_infoTitle->setText(tile->tile().title);
    m_infoText->setText(tile->tile().description);
    // The size must follow the new text before the popup is shown. As a popup it is a window of
    // its own, so its position is given in screen coordinates: the lower left corner of the info
    // button.
    m_info->adjustSize();
    QWidget *anchor = tile->infoBtn();
    m_info->move(anchor->mapToGlobal(QPoint(0, anchor->height())));
    m_info->show();
}

void FeskBarView::hideFeskInfoPopover()
{
    if (m_info->isVisible())
        m_info->hide();
}

void FeskBarView::reload()
{
    m_grid->reload();
}

void FeskBarView::reloadFeskBars()
{
    m_grid->reload();
    // Section 0 holds the favourites. With no favourites and no search text it has nothing to
    // select, so the first item of section 1 is taken; in the other cases it is the first item of
    // section 0.
    const bool start = m_sections.components().feskFavArray.isEmpty() && m_search->text().isEmpty();
    m_grid->selectItem(start ? 1 : 0, 0, false);
    m_grid->verticalScrollBar()->setValue(0);
}

feskObjectPtr FeskBarView::selectedFesk() const
{
    // The result is null when no tile is selected or its key no longer points into the list;
    // callers must test for that.
    LibraryGridItem *tile = m_grid->selectedTile();
    return tile ? m_sections.components().feskObjects.value(tile->tile().key.toInt()) : nullptr;
}

void FeskBarView::activateSelection()
{
    if (const feskObjectPtr fesk = selectedFesk())
        m_sections.activateFeskSelection(fesk);
}

void FeskBarView::addSelected()
{
    const feskObjectPtr fesk = selectedFesk();
    // Return in the search field can get here with a store product selected, and a product has no
    // component to add.
    if (!fesk || fesk->type() == QLatin1String("product"))
        return;
    // A search text is remembered once it has led to an added component, and not a second time if
    // it is already listed.
    if (!m_search->text().isEmpty() && !m_search->recentSearches().contains(m_search->text()))
        m_search->addRecentSearch(m_search->text());
    m_sections.addPopOverFeskToPage(ComponentLibrary::feskRecord(fesk), optionOnly());
}

void FeskBarView::processSearch(const QString &text)
{
    ComponentLibrary &library = m_sections.components();
    m_grid->show();
    m_noResults->hide();
    // Records of the previous search must not answer clicks on tiles of the new one.
    m_storeResults.clear();
    const bool codePage = m_sections.host().activePageIsCodePage && m_sections.host().activePageIsCodePage();
    if (text.isEmpty()) {
        // A request still waiting for its delay is dropped, since there is no text left to search
        // for. The full list returns, with its default selection.
        m_storeTimer.stop();
        library.processFeskSearch(QString());
        reloadFeskBars();
        activateSelection();
        return;
    }
    // The preference is read at each change of text, so switching it takes effect with the next
    // letter typed.
    const bool store = Preferences().boolValue(QStringLiteral("enableStoreSearch"));
    if (store && !codePage) {
        m_storeTimer.stop();
        m_storeTimer.start();
    }
    library.processFeskSearch(text);
    m_grid->reload();
    // With no local match the panel replaces the grid. A code page gets a plain message; with
    // store search on, the spinner runs until the reply comes; with it off, the button to the
    // store is offered. If products arrive, the productsFound handler hides the panel and brings
    // the grid back.
    if (library.feskObjects.isEmpty()) {
        m_grid->hide();
        m_noResultsLabel->setText(codePage ? tr("Sorry no results.")
                                  : store  ? tr("Searching the Zunds Store, please be patient.")
                                           : tr("Sorry no results, try searching the Zunds Store."));
        m_storeButton->setVisible(!store && !codePage);
        m_spinner->setVisible(store && !codePage);
        m_noResults->show();
        return;
    }
    // The first match is selected right away, so Return in the search field can add it without a
    // visit to the grid.
    m_grid->selectItem(0, 0);
    activateSelection();
}

void FeskBarView::activatePopoverUI(int target)
{
    // Target 3 is the grid and 4 the search field; other numbers do nothing. An existing selection
    // in the grid is kept, and the first tile is taken only when there is none, so the arrow keys
    // have a place to start.
    if (target == 3) {
        m_grid->setFocus(Qt::OtherFocusReason);
        if (!m_grid->selectedTile())
            m_grid->selectItem(0, 0);
    } else if (target == 4) {
        m_search->setFocus(Qt::OtherFocusReason);
    }
}

} // namespace zunds
