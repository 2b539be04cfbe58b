/*
 * Shows a panel over its parent widget in which the user picks a template, a built-in page or an
 * existing page, and turns the choice into a page request or opens a site template. It has two
 * modes, chosen by firstPageFlag of PageOperations: the start mode with Sites and Pages tabs, and
 * the normal mode with a sidebar for name and options. sourceList gathers the entries, the search
 * narrows them, and showList puts them into m_feed and the grid together, so a tile's row leads to
 * its entry. createNewPage reads that entry and the sidebar.
 */
#include "pages/ui/newpagesheet.h"

#include "controls/appicons.h"
#include "controls/staggeredentrance.h"
#include "controls/ui/appstyle.h"
#include "model/identifiers.h"
#include "model/recordimages.h"
#include "pages/pagenames.h"
#include "pages/pageoperations.h"
#include "pages/pagetemplates.h"
#include "pages/ui/sitetemplatepreview.h"
#include "platform/preferences.h"
#include "platform/supportpaths.h"
#include "sections/storesearch.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QProgressBar>
#include <QPointer>
#include <QTimer>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

namespace {

// Holds a tile's index in m_feed. showList sets it when it fills both, and the click handlers use
// it to get from a tile to its entry.
constexpr int kEntryRole = Qt::UserRole + 1;

// Pairs of menu title and page name. The titles are translated when the menu is built; the names
// go into the name field as they stand.
const QList<std::pair<const char *, const char *>> &wordpressPageNames()
{
    static const QList<std::pair<const char *, const char *>> names = {
        {"Blog Post Page Template (single)", "single"}, {"Page Template (page)", "page"},
        {"Author Page Template (author)", "author"},    {"Category Template (category)", "category"},
        {"Search Results Template (search)", "search"}, {"Tag Template (tag)", "tag"},
        {"Archive Template (archive)", "archive"},      {"404 Template (404)", "404"}};
    return names;
}

// A project page's tile carries the markers its navigator row shows: the
// site's home page and a page left out of the export.
QIcon tileIcon(const QByteArray &thumb, const QString &fallbackImage, bool home = false, bool excluded = false,
               bool product = false)
{
    // Empty or unreadable thumbnail bytes give a null image, and the built-in picture is used in
    // its place.
    QImage image = QImage::fromData(thumb);
    if (image.isNull())
        image = applicationImage(fallbackImage);
    // The picture is fitted into 160 by 220 without distortion: a square one of 800 by 800 becomes
    // 160 by 160. The markers below are therefore placed from the scaled pixmap's own edges.
    QPixmap pixmap = QPixmap::fromImage(image.scaled(160, 220, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    if (product && !pixmap.isNull()) {
        // The store marker: the orange dot the library tiles use.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 159, 10));
        // The dot is 12 wide and keeps 6 clear of the right and bottom edges: in a pixmap 160 wide
        // it spans 142 to 154.
        painter.drawEllipse(QRectF(pixmap.width() - 18, pixmap.height() - 18, 12, 12));
    }
    if ((home || excluded) && !pixmap.isNull()) {
        // The program's home and excluded icons, white on a dark disc.
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The first badge sits at the top right and a second one moves 26 to the left. In a pixmap
        // 160 wide they start at 134 and 108. A page that is only excluded has its badge at 134,
        // because an empty mark is skipped before the shift.
        QRect badge(pixmap.width() - 26, 4, 22, 22);
        for (const QString &mark : {home ? QStringLiteral("home") : QString(), excluded ? QStringLiteral("ban") : QString()}) {
            if (mark.isEmpty())
                continue;
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 150));
            painter.drawEllipse(badge);
            painter.drawImage(badge.adjusted(4, 4, -4, -4), appIconImage(mark, 14 * int(pixmap.devicePixelRatio()), Qt::white));
            badge.translate(-26, 0);
        }
    }
    return QIcon(pixmap);
}

// Draws each tile as far as it has come in: faded and raised by up to 10
// points at the start of its entrance.
class TileEntranceDelegate : public QStyledItemDelegate
{
public:
    // The delegate keeps no animation state: it asks the sheet for a tile's progress at each
    // paint, and repainting the viewport is enough to advance the entrance.
    TileEntranceDelegate(const newPageSheet &sheet, QObject *parent) : QStyledItemDelegate(parent), m_sheet(sheet) {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const qreal progress = m_sheet.tileEntrance(index.row());
        // Opacity and offset would carry over to the next tile if the painter were not saved here
        // and restored at the end.
        painter->save();
        if (progress < 1.0) {
            painter->setOpacity(progress);
            // At progress 0.5 the tile is drawn half transparent and 5 points above its place.
            painter->translate(0, -10.0 * (1.0 - progress));
        }
        // A chosen tile is framed in the accent colour instead of filled.
        QStyleOptionViewItem plain(option);
        plain.state &= ~QStyle::State_Selected;
        QStyledItemDelegate::paint(painter, plain, index);
        // The test reads option because the selected flag has just been removed from plain.
        if (option.state & QStyle::State_Selected) {
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), 3));
            painter->setBrush(Qt::NoBrush);
            // The inset keeps the frame inside the tile: a pen 3 wide reaches 1.5 beyond the line,
            // which leaves 2 free at the edge.
            painter->drawRoundedRect(QRectF(option.rect).adjusted(3.5, 3.5, -3.5, -3.5), 5, 5);
        }
        painter->restore();
    }

private:
    const newPageSheet &m_sheet;
};

} // namespace

// Builds the widgets once; later changes of mode or list only show, hide and refill them.
// resetViewVariables comes last because it touches the sidebar, the preview, the search field and
// the grid, which must exist by then.
newPageSheet::newPageSheet(PageOperations &pages, QWidget *parent) : QWidget(parent), m_pages(pages)
{
    setObjectName(QStringLiteral("newPageSheet"));
    setAttribute(Qt::WA_StyledBackground);
    setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_sidebar = new QWidget(this);
    m_sidebar->setObjectName(QStringLiteral("sidebarContainer"));
    buildSidebar(m_sidebar);
    layout->addWidget(m_sidebar);

    auto *gridContainer = new QWidget(this);
    auto *right = new QVBoxLayout(gridContainer);
    auto *top = new QHBoxLayout;
    m_startSwitch = new QWidget(gridContainer);
    auto *switchLayout = new QHBoxLayout(m_startSwitch);
    switchLayout->setContentsMargins(0, 0, 0, 0);
    auto *startTabs = new QTabBar(m_startSwitch);
    startTabs->setObjectName(QStringLiteral("startProjectTypeSeg"));
    startTabs->addTab(tr("Sites"));
    startTabs->addTab(tr("Pages"));
    switchLayout->addWidget(startTabs);
    // Connected after the tabs are added, since adding the first tab already emits currentChanged,
    // and the handler needs the preview and the grid, which are created further down. The tab
    // index is the template type: 0 for sites, 1 for pages.
    connect(startTabs, &QTabBar::currentChanged, this,
            [this](int index) { setProjectStartTemplateType(index); });
    m_search = new QLineEdit(gridContainer);
    m_search->setObjectName(QStringLiteral("newPageSearchField"));
    m_search->setClearButtonEnabled(true);
    auto *close = new QToolButton(gridContainer);
    setAppIcon(close, QStringLiteral("times"), tr("Close"));
    close->setToolTip(tr("Close"));
    // closeSheet is a callback set by the owner and may be empty, so it is tested before the call.
    connect(close, &QToolButton::clicked, this, [this] {
        if (closeSheet)
            closeSheet();
    });
    top->addWidget(m_startSwitch);
    top->addWidget(m_search, 1);
    top->addWidget(close);
    right->addLayout(top);
    m_grid = new QListWidget(gridContainer);
    m_grid->setObjectName(QStringLiteral("pageTemplateCollectionGrid"));
    m_grid->setViewMode(QListView::IconMode);
    m_grid->setIconSize(QSize(160, 220));
    // The cell is 30 wider and 50 taller than the icon, which leaves room for the name below it.
    m_grid->setGridSize(QSize(190, 270));
    m_grid->setResizeMode(QListView::Adjust);
    m_grid->setMovement(QListView::Static);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setWordWrap(true);
    m_grid->setItemDelegate(new TileEntranceDelegate(*this, m_grid));
    m_entrance = new StaggeredEntrance(this);
    m_firstWait = new QTimer(this);
    m_firstWait->setSingleShot(true);
    // The first showing holds the tiles back for at most 1.5 seconds; a call to showCollectionView
    // ends the wait sooner.
    m_firstWait->setInterval(1500);
    connect(m_firstWait, &QTimer::timeout, this, &newPageSheet::showCollectionView);
    // Each animation frame just repaints the viewport, and the delegate then asks for the new
    // progress.
    connect(m_entrance, &StaggeredEntrance::frame, m_grid->viewport(), qOverload<>(&QWidget::update));
    // The grid and a site template's preview share one place.
    m_gridStack = new QStackedWidget(gridContainer);
    m_gridStack->addWidget(m_grid);
    m_preview = new siteTemplatePreview(m_gridStack);
    m_gridStack->addWidget(m_preview);
    // The preview uses this to hand control back: enabling the search also returns the stack to
    // the grid, while disabling it leaves the visible page alone.
    m_preview->searchEnabled = [this](bool enabled) {
        m_search->setEnabled(enabled);
        if (enabled)
            m_gridStack->setCurrentWidget(m_grid);
    };
    m_preview->openTemplate = [this](const QString &path) { openTemplate(path); };
    right->addWidget(m_gridStack, 1);
    // A hovered tile's controls float over it.
    m_tileControls = new QWidget(m_grid->viewport());
    m_tileControls->setObjectName(QStringLiteral("tileControls"));
    auto *controls = new QHBoxLayout(m_tileControls);
    controls->setContentsMargins(4, 4, 4, 4);
    m_tileSelect = new QToolButton(m_tileControls);
    m_tileSelect->setObjectName(QStringLiteral("selectPageBtn"));
    m_tileSelect->setText(tr("Select"));
    m_tileDelete = new QToolButton(m_tileControls);
    m_tileDelete->setObjectName(QStringLiteral("deleteBtn"));
    setAppIcon(m_tileDelete, QStringLiteral("trash"), tr("Delete"));
    m_tileDelete->setToolTip(tr("Delete"));
    controls->addWidget(m_tileSelect);
    controls->addStretch(1);
    controls->addWidget(m_tileDelete);
    m_tileControls->hide();
    // Without tracking, move events would arrive only while a button is held and hovering would go
    // unnoticed by eventFilter.
    m_grid->viewport()->setMouseTracking(true);
    m_grid->viewport()->installEventFilter(this);
    connect(m_tileSelect, &QToolButton::clicked, this, [this] { selectTile(m_hoveredRow); });
    connect(m_tileDelete, &QToolButton::clicked, this, [this] {
        // The row is copied first because rebuilding the list resets m_hoveredRow.
        const int row = m_hoveredRow;
        m_tileControls->hide();
        deleteTemplate(row);
    });
    m_noResults = new QLabel(tr("Sorry no results found."), gridContainer);
    m_noResults->setAlignment(Qt::AlignCenter);
    m_noResults->hide();
    right->addWidget(m_noResults);
    m_spinner = makeBusyBar(gridContainer, QStringLiteral("progressSpinner"));
    right->addWidget(m_spinner, 0, Qt::AlignHCenter);
    m_storeButton = new QPushButton(tr("Browse Store"), gridContainer);
    m_storeButton->setObjectName(QStringLiteral("storeButton"));
    m_storeButton->hide();
    connect(m_storeButton, &QPushButton::clicked, this,
            [] { StoreSearch::openStoreCategory(QStringLiteral("page-templates/")); });
    right->addWidget(m_storeButton, 0, Qt::AlignHCenter);
    layout->addWidget(gridContainer, 1);

    connect(m_search, &QLineEdit::textChanged, this, &newPageSheet::searchChanged);
    m_storeTimer = new QTimer(this);
    m_storeTimer->setSingleShot(true);
    m_storeTimer->setInterval(500);
    connect(m_storeTimer, &QTimer::timeout, this, [this] {
        if (!searchStore)
            return;
        // The store may answer after the sheet is gone; the guarded pointer is then null and the
        // answer is dropped. The text is read when the timer fires, so the latest input is what
        // gets searched.
        QPointer<newPageSheet> self(this);
        searchStore(m_search->text(), [self](const QVariantList &records) {
            if (self)
                self->addStoreProducts(records);
        });
    });
    // Return in the grid reaches keyPressEvent (the grid passes it on);
    // a double click makes the page.
    // In start mode a click on a site template shows its preview.
    connect(m_grid, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        const int row = item ? item->data(kEntryRole).toInt() : -1;
        // A store product opens its store popover.
        if (row >= 0 && row < m_feed.size() && m_feed.at(row).item.type == QLatin1String("product")) {
            // A product's feed entry holds little more than its title and purchase URL, so the
            // full record for the popover is looked up again by that URL.
            for (const QVariant &record : std::as_const(m_storeRecords))
                if (record.toMap().value(QStringLiteral("purchaseURL")).toString() == m_feed.at(row).item.path
                    && openProductPopup)
                    openProductPopup(record.toMap(), m_grid->viewport(), m_grid->visualItemRect(item));
            return;
        }
        if (m_pages.firstPageFlag && row >= 0 && row < m_feed.size() &&
            m_feed.at(row).item.type == QLatin1String("site"))
            selectSiteTemplate();
    });
    connect(m_grid, &QListWidget::itemDoubleClicked, this, [this] { createNewPage(); });
    // A library template's tile can be removed from its context menu.
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QListWidgetItem *item = m_grid->itemAt(at);
        // The menu is not offered for project pages, which carry a pageID, or for entries whose
        // path is "No Path".
        const int row = item ? item->data(kEntryRole).toInt() : -1;
        if (row < 0 || row >= m_feed.size() || !m_feed.at(row).pageID.isEmpty() ||
            m_feed.at(row).item.path == QLatin1String("No Path"))
            return;
        QMenu menu(m_grid);
        menu.addAction(tr("Remove Template…"), this, [this, row] { deleteTemplate(row); });
        menu.exec(m_grid->viewport()->mapToGlobal(at));
    });
    resetViewVariables();
}

// Removes a library template after asking the user. The row is checked again here, since both the
// context menu and the hover button call this with a row they noted earlier.
void newPageSheet::deleteTemplate(int row)
{
    if (row < 0 || row >= m_feed.size() || !m_feed.at(row).pageID.isEmpty())
        return;
    // Copied, because showList replaces m_feed later in this method.
    const pageTemplate entry = m_feed.at(row).item;
    if (entry.path == QLatin1String("No Path"))
        return;
    const bool site = entry.type == QLatin1String("site");
    const QString message =
        site ? tr("Are you sure you would like to permanently remove the (%1) Site Template from your library?")
                   .arg(entry.name)
             : tr("Are you sure you would like to permanently remove the (%1) Page Template from your library?")
                   .arg(entry.name);
    // Without a question callback nobody could agree, so nothing is removed.
    const auto &ask = m_pages.host().question;
    if (!ask || !ask(message, tr("Remove Template"), tr("Yes, remove Template"), tr("Cancel")))
        return;
    removeLibraryTemplate(supportFolderPath(), entry);
    // The list is rebuilt whether or not the folder could go.
    if (m_pages.firstPageFlag)
        setProjectStartTemplateType(m_startTemplateType);
    else
        showList(sourceList());
}

void newPageSheet::buildSidebar(QWidget *sidebar)
{
    auto *layout = new QVBoxLayout(sidebar);
    auto *title = new QLabel(tr("Create New Page"), sidebar);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() + 2);
    title->setFont(bold);
    layout->addWidget(title);
    auto *form = new QFormLayout;
    auto *nameRow = new QHBoxLayout;
    m_name = new QLineEdit(sidebar);
    m_name->setObjectName(QStringLiteral("pageNameField"));
    m_wpNames = new QToolButton(sidebar);
    m_wpNames->setText(QStringLiteral("WP"));
    m_wpNames->setToolTip(tr("Wordpress Template Page Names"));
    m_wpNames->setPopupMode(QToolButton::InstantPopup);
    auto *wpMenu = new QMenu(m_wpNames);
    for (const auto &[itemTitle, pageName] : wordpressPageNames()) {
        // Copied into a variable of its own so that the lambda can capture it; the names from the
        // loop's binding can't be captured in C++17.
        const QString name = QLatin1String(pageName);
        wpMenu->addAction(tr(itemTitle), this, [this, name] {
            m_name->setText(name);
            // Called directly because setText emits nothing when the field already holds this
            // name.
            nameChanged();
        });
    }
    m_wpNames->setMenu(wpMenu);
    nameRow->addWidget(m_name, 1);
    nameRow->addWidget(m_wpNames);
    form->addRow(tr("Page Name:"), nameRow);
    m_type = new QComboBox(sidebar);
    m_type->setObjectName(QStringLiteral("PageTypeBtn"));
    // The order matters: index 0 is a new page and index 1 a duplicate, which is how setPageType
    // and the handler below read the box.
    m_type->addItem(tr("New Page"), QStringLiteral("New Page"));
    m_type->addItem(tr("Duplicate Page"), QStringLiteral("Duplicate Page"));
    form->addRow(tr("Type:"), m_type);
    m_extension = new QComboBox(sidebar);
    m_extension->setObjectName(QStringLiteral("pageExtensionSelect"));
    // Suffixes are shown in capitals and turned back to lower case in createNewPage.
    for (const QString &suffix : allowedPageSuffixes())
        m_extension->addItem(suffix.toUpper());
    form->addRow(tr("Extension:"), m_extension);
    layout->addLayout(form);
    auto *settingsLabel = new QLabel(tr("Settings:"), sidebar);
    layout->addWidget(settingsLabel);
    m_link = new QCheckBox(tr("Use in Primary Menu"), sidebar);
    m_scroll = new QCheckBox(tr("Scroll to Top Button"), sidebar);
    m_viewport = new QCheckBox(tr("Fixed Viewport"), sidebar);
    m_zoom = new QCheckBox(tr("Allow Mobile Zoom"), sidebar);
    for (QCheckBox *box : {m_link, m_scroll, m_viewport, m_zoom})
        layout->addWidget(box);
    layout->addWidget(new QLabel(tr("Global Areas:"), sidebar));
    m_nav = new QCheckBox(tr("Top Area"), sidebar);
    m_footer = new QCheckBox(tr("Bottom Area"), sidebar);
    layout->addWidget(m_nav);
    layout->addWidget(m_footer);
    // The label's text is HTML because of the icon, so the translated sentence is escaped.
    m_warning = new QLabel(appIconHtml(QStringLiteral("exclamation-triangle")) + QStringLiteral(" ") +
                               tr("Page name already used!").toHtmlEscaped(),
                           sidebar);
    m_warning->setObjectName(QStringLiteral("warningLabel"));
    m_warning->setToolTip(tr("A page with this name already exists in this project."));
    m_warning->hide();
    layout->addWidget(m_warning);
    layout->addStretch(1);
    m_create = new QPushButton(tr("Create"), sidebar);
    m_create->setObjectName(QStringLiteral("createButton"));
    m_create->setDefault(true);
    layout->addWidget(m_create);

    // The sidebar is wider for languages with longer labels.
    const QString language = QLocale().name().left(2);
    int width = 260;
    if (language == QLatin1String("es") || language == QLatin1String("fr"))
        width = 375;
    else if (language == QLatin1String("de") || language == QLatin1String("it"))
        width = 310;
    else if (language == QLatin1String("pt") || language == QLatin1String("ja"))
        width = 290;
    sidebar->setFixedWidth(width);

    connect(m_name, &QLineEdit::textChanged, this, &newPageSheet::nameChanged);
    connect(m_name, &QLineEdit::returnPressed, this, &newPageSheet::createNewPage);
    // activated reports the user's choice alone, so the setCurrentIndex inside setPageType doesn't
    // call it again.
    connect(m_type, &QComboBox::activated, this, [this](int index) { setPageType(index == 0); });
    connect(m_create, &QPushButton::clicked, this, &newPageSheet::createNewPage);
}

SheetOptions newPageSheet::options() const
{
    SheetOptions o;
    o.includeNavArea = m_nav->isChecked();
    o.includeFooterArea = m_footer->isChecked();
    o.includeNavLink = m_link->isChecked();
    o.includeScrollToTop = m_scroll->isChecked();
    o.fixedViewPort = m_viewport->isChecked();
    o.allowZoom = m_zoom->isChecked();
    return o;
}

// These two lead the template lists in this order. Row 0 is therefore the empty page, which
// returnKeyHit and showTileControls treat specially. Neither has a thumbnail, so showList picks
// their pictures by type.
QList<newPageSheet::Entry> newPageSheet::builtInEntries() const
{
    pageTemplate empty;
    empty.name = tr("Empty Page");
    pageTemplate code;
    code.name = tr("Code Page");
    code.type = QStringLiteral("code");
    return {Entry{empty, {}}, Entry{code, {}}};
}

// Collects the unfiltered entries for the current view. Project pages get their pageID and
// templates an empty one; the rest of the sheet tells the two apart by that field.
QList<newPageSheet::Entry> newPageSheet::sourceList() const
{
    if (!m_newPageView) {
        QList<Entry> entries;
        for (const pageObjPtr &page : m_pages.pages()) {
            pageTemplate item;
            item.name = page->name();
            item.thumb = page->thumbData();
            entries.append(Entry{item, page->pageId()});
        }
        return entries;
    }
    QList<Entry> entries = builtInEntries();
    // Site templates are listed only in start mode with the Sites tab's type; otherwise the page
    // templates follow the built-in entries.
    const bool sites = m_pages.firstPageFlag && m_startTemplateType == 0;
    for (const pageTemplate &item :
         sites ? pageTemplateSource().siteTemplates() : pageTemplateSource().pageTemplates())
        entries.append(Entry{item, {}});
    return entries;
}

// The one place that replaces the feed and the tiles, always together, so that the index stored in
// a tile fits m_feed. Afterwards the first tile is selected, so callers that want another
// selection must set it again.
void newPageSheet::showList(const QList<Entry> &entries)
{
    // The hover bar refers to a row of the old list, so it goes before the feed changes.
    m_tileControls->hide();
    m_hoveredRow = -1;
    m_feed = entries;
    m_grid->clear();
    for (int i = 0; i < entries.size(); ++i) {
        const Entry &entry = entries.at(i);
        const QString fallback = entry.item.type == QLatin1String("code")
                                     ? QStringLiteral("code-page-template")
                                     : QStringLiteral("empty-page-template");
        // Only project pages are looked up; for templates page stays null and both markers stay
        // off.
        const pageObjPtr page =
            entry.pageID.isEmpty() ? pageObjPtr() : getPageObjWithID(entry.pageID, m_pages.pages());
        const bool home = page && page->pageId() == m_pages.homePageID();
        const bool excluded = page && page->excludePage() == QLatin1String("1");
        // Passing the grid as parent appends the item, so the tile's row equals the index i.
        auto *item = new QListWidgetItem(tileIcon(entry.item.thumb, fallback, home, excluded,
                                                  entry.item.type == QLatin1String("product")), entry.item.name, m_grid);
        item->setData(kEntryRole, i);
        QStringList marks;
        if (home)
            marks << tr("Site Home Page");
        if (excluded)
            marks << tr("Excluded From Export");
        if (entry.item.type == QLatin1String("product"))
            marks << tr("Zunds Store");
        // The markers are also stored as text, apart from the painted badges, and shown as the
        // tooltip.
        item->setData(MarksRole, marks);
        if (!marks.isEmpty())
            item->setToolTip(marks.join(QLatin1Char('\n')));
        item->setTextAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }
    m_grid->setVisible(!entries.isEmpty());
    m_noResults->setVisible(entries.isEmpty());
    // Without the store search, an empty list offers the store's page in the browser.
    m_storeButton->setVisible(entries.isEmpty() && !Preferences().boolValue(QStringLiteral("enableStoreSearch")));
    if (!entries.isEmpty()) {
        m_grid->setCurrentRow(0);
        // Once the grid has laid the new list out.
        QTimer::singleShot(0, this, &newPageSheet::animateCollectionItems);
    }
}

void newPageSheet::animateCollectionItems()
{
    // The flag is set only past this test. A list made while the grid is hidden thus keeps its
    // entrance, and the call queued by showEvent starts it later. Once it has played, rebuilding
    // the list, for instance by searching, does not replay it until the flag is cleared.
    if (collectionViewWaiting() || m_hasAnimatedCollectionItems || (reduceMotion && reduceMotion()) || !m_grid->isVisible())
        return;
    m_hasAnimatedCollectionItems = true;
    // Only tiles in view get a place in the sequence. If rows 0 to 7 are visible they get 0 to 7,
    // while row 8 gets none and tileEntrance reports it as complete.
    m_entranceOrder.clear();
    const QRect shown = m_grid->viewport()->rect();
    for (int row = 0; row < m_grid->count(); ++row)
        if (m_grid->visualItemRect(m_grid->item(row)).intersects(shown))
            m_entranceOrder.insert(row, int(m_entranceOrder.size()));
    m_entrance->start(int(m_entranceOrder.size()));
}

qreal newPageSheet::tileEntrance(int row) const
{
    // Zero progress makes the delegate draw the tiles fully transparent, which is how the grid
    // stays blank during the first wait.
    if (collectionViewWaiting())
        return 0.0;
    const auto at = m_entranceOrder.constFind(row);
    return at == m_entranceOrder.constEnd() ? 1.0 : m_entrance->progress(*at);
}

bool newPageSheet::tilesEntering() const
{
    return m_entrance->running();
}

bool newPageSheet::collectionViewWaiting() const
{
    return m_collectionViewWaiting;
}

void newPageSheet::showCollectionView()
{
    // The timer and a direct call may both arrive; the second one finds the wait over and does
    // nothing, so the signal below is emitted once per wait.
    if (!m_collectionViewWaiting)
        return;
    // Must be cleared before animateCollectionItems, which returns at once while the wait lasts.
    m_collectionViewWaiting = false;
    m_firstWait->stop();
    // The list shown now, whichever the keys and the search made meanwhile, comes in.
    m_hasAnimatedCollectionItems = false;
    // The layout is brought up to date first, because the entrance order depends on the tiles'
    // rectangles.
    m_grid->doItemsLayout();
    animateCollectionItems();
    // Repaints even when no entrance starts, as with reduced motion; the tiles would otherwise
    // stay blank until the next paint.
    m_grid->viewport()->update();
    Q_EMIT collectionViewShown();
}

// Arranges the sheet for the current mode, so it has to run after firstPageFlag changes. Start
// mode hides the sidebar and begins with the sites; normal mode lists the page templates and puts
// the cursor into the name field.
void newPageSheet::setSideBarAlignment()
{
    const bool start = m_pages.firstPageFlag;
    m_sidebar->setVisible(!start);
    m_startSwitch->setVisible(start);
    if (start) {
        resetViewVariables();
        setProjectStartTemplateType(0);
    } else {
        m_startTemplateType = 1;
        showList(sourceList());
        m_name->setFocus();
    }
    toggleWordpressPageOptions();
}

void newPageSheet::resetViewVariables()
{
    m_preview->closeSiteTemplatePreview();
    m_name->clear();
    m_search->clear();
    m_type->setCurrentIndex(0);
    // setPageType returns early when the view is unchanged. Setting the flag to the opposite first
    // makes the next call run in full and refresh placeholder, extension box and list.
    m_newPageView = false;
    setPageType(true);
    // Set directly because clearing an already empty name field emits no change, and nameChanged
    // would then not run.
    m_create->setEnabled(false);
    m_warning->hide();
    for (QCheckBox *box : {m_link, m_scroll, m_viewport, m_zoom, m_nav, m_footer})
        box->setChecked(true);
    m_extension->setCurrentIndex(0);
}

void newPageSheet::toggleWordpressPageOptions()
{
    const ProjectState *s = m_pages.state();
    // There may be no project state yet, in which case the button stays hidden.
    m_wpNames->setVisible(s && s->projectCMS == QLatin1String("wordpress"));
}

void newPageSheet::setPageType(bool newPage)
{
    if (newPage == m_newPageView)
        return;
    m_newPageView = newPage;
    m_type->setCurrentIndex(newPage ? 0 : 1);
    m_search->setPlaceholderText(newPage ? tr("Search Templates") : tr("Search Pages"));
    // A duplicate's request takes no suffix from the sheet, so the box is locked for that type.
    m_extension->setEnabled(newPage);
    m_hasAnimatedCollectionItems = false;
    // With signals on, clearing the field would run searchChanged and build the list a second
    // time.
    m_search->blockSignals(true);
    m_search->clear();
    m_search->blockSignals(false);
    showList(sourceList());
}

void newPageSheet::setProjectStartTemplateType(int type)
{
    // The preview belongs to the old list, so it is closed before the type changes.
    if (m_preview->isVisible())
        m_preview->closeSiteTemplatePreview();
    m_startTemplateType = type;
    m_search->setPlaceholderText(tr("Search Templates"));
    // Each switch of tab lets the new list come in with its own entrance.
    m_hasAnimatedCollectionItems = false;
    showList(sourceList());
}

void newPageSheet::searchChanged(const QString &text)
{
    // Every change starts from the full source and not from the tiles on show, so deleting a
    // letter brings entries back. Store products added for the previous text disappear with it.
    QList<Entry> entries = sourceList();
    m_noResults->setText(tr("Sorry no results found."));
    m_spinner->hide();
    // The store is asked half a second after the last change, in the template view.
    if (!text.isEmpty() && m_newPageView && Preferences().boolValue(QStringLiteral("enableStoreSearch"))) {
        // Starting a running timer restarts it, so quick typing leads to a single request.
        m_storeTimer->start();
        // The text is visible only when no local entry matches, because showList hides the label
        // otherwise.
        m_noResults->setText(tr("Searching the Zunds Store, please be patient."));
        m_spinner->show();
    }
    if (!text.isEmpty()) {
        QList<Entry> matches;
        for (const Entry &entry : std::as_const(entries))
            if (entry.item.name.contains(text, Qt::CaseInsensitive))
                matches.append(entry);
        std::stable_sort(matches.begin(), matches.end(),
                         [](const Entry &a, const Entry &b) { return a.item.name < b.item.name; });
        entries = matches;
    }
    showList(entries);
}

// Appends the store's answer to the list on show. With no records the existing tiles stay and only
// the waiting message and the spinner are taken back.
void newPageSheet::addStoreProducts(const QVariantList &records)
{
    m_spinner->hide();
    if (records.isEmpty()) {
        m_noResults->setText(tr("Sorry no results found."));
        return;
    }
    // Installed products and entries already listed are skipped by URL. New URLs join the list as
    // the loop goes on, so a product that occurs twice in the answer gets one tile.
    QStringList known;
    for (const QVariant &entry : Preferences().arrayValue(QStringLiteral("installedProducts")))
        known << entry.toMap().value(QStringLiteral("URL")).toString();
    for (const Entry &entry : std::as_const(m_feed))
        known << entry.item.path;
    QList<Entry> entries = m_feed;
    for (const QVariant &value : records) {
        const QVariantMap record = value.toMap();
        const QString url = record.value(QStringLiteral("purchaseURL")).toString();
        if (url.isEmpty() || known.contains(url))
            continue;
        known << url;
        // The whole record is kept because the popover opened by a click needs more than the feed
        // entry holds.
        m_storeRecords.append(record);
        pageTemplate product;
        product.name = record.value(QStringLiteral("title")).toString();
        product.path = url;
        product.type = QStringLiteral("product");
        entries.append(Entry{product, {}});
    }
    // showList selects the first tile. Products are added at the end, so the earlier row number
    // still means the same entry and can be restored.
    const int current = m_grid->currentRow();
    showList(entries);
    if (current >= 0 && current < m_grid->count())
        m_grid->setCurrentRow(current);
    // Each product's picture is its app icon, once loaded.
    if (fetchProductImage)
        for (const QVariant &value : records) {
            const QVariantMap record = value.toMap();
            const QString url = record.value(QStringLiteral("purchaseURL")).toString();
            // The picture is matched by URL when it arrives, since the list may have been rebuilt
            // by then. For a record that got no tile setProductThumb simply finds nothing.
            fetchProductImage(record.value(QStringLiteral("appIcon")).toString(), this,
                              [this, url](const QImage &image) { setProductThumb(url, image); });
        }
}

// Stores the picture in the feed and swaps the icon of the existing tile. Not calling showList
// keeps the selection and scroll position while pictures arrive one after another.
void newPageSheet::setProductThumb(const QString &purchaseURL, const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    // A picture that is null or can't be encoded leaves the tile with its placeholder.
    if (image.isNull() || !buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG"))
        return;
    for (int i = 0; i < m_feed.size(); ++i) {
        pageTemplate &item = m_feed[i].item;
        if (item.type != QLatin1String("product") || item.path != purchaseURL)
            continue;
        // Kept as PNG bytes because a thumbnail is encoded data, which tileIcon decodes; a later
        // addStoreProducts call copies the feed and so keeps the picture.
        item.thumb = png;
        for (int row = 0; row < m_grid->count(); ++row)
            if (QListWidgetItem *tile = m_grid->item(row); tile->data(kEntryRole).toInt() == i)
                tile->setIcon(tileIcon(png, QStringLiteral("empty-page-template"), false, false, true));
    }
}

bool newPageSheet::checkForDuplicatePageName() const
{
    // The name is compared in the form checkPageName gives it, not as typed. If nothing remains of
    // it, it does not count as a duplicate.
    const QString name = checkPageName(m_name->text());
    return !name.isEmpty() && pageNameTaken(name, pageNames(m_pages.pages()));
}

void newPageSheet::nameChanged()
{
    const bool taken = checkForDuplicatePageName();
    m_warning->setVisible(taken);
    // Create needs a name that is neither empty nor taken; the warning appears only for the second
    // case.
    m_create->setEnabled(!taken && !m_name->text().isEmpty());
}

// Builds the request in one of three ways: from an existing page, from a template's data, or from
// a built-in page. Site templates leave this path early, because they open a project and add no
// page.
void newPageSheet::createNewPage()
{
    const bool start = m_pages.firstPageFlag;
    // Start mode has no sidebar and hence no name to ask for, so an empty name stops only the
    // normal mode.
    if ((!start && m_name->text().isEmpty()) || m_feed.isEmpty())
        return;
    // Without a selection the row is -1, and the first entry is used.
    const int row = std::max(0, m_grid->currentRow());
    // The entry is copied, so it stays valid if later calls rebuild the feed.
    const Entry entry = m_feed.value(row);
    const QString name = m_name->text();
    const QString pageID = generateUniquePageID(m_pages.pages());
    const SheetOptions o = options();
    const QString suffix = m_extension->currentText().toLower();
    // A site template is previewed first, then opens as a new project of its own.
    if (entry.item.type == QLatin1String("site")) {
        selectSiteTemplate();
        return;
    }
    NewPageRequest request;
    if (!entry.pageID.isEmpty()) {
        const pageObjPtr page = getPageObjWithID(entry.pageID, m_pages.pages());
        // The page may have been removed since the list was made; nothing is created then.
        if (!page)
            return;
        request = sheetDuplicateRequest(*page, name, pageID, o);
    } else if (entry.item.type == QLatin1String("template") && entry.item.path != QLatin1String("No Path") &&
               !entry.item.path.startsWith(QLatin1String("http"))) {
        const std::optional<NewPageRequest> read = pageTemplateSource().readPageTemplate(entry.item);
        // A template that can't be read ends the attempt without a request.
        if (!read)
            return;
        request = *read;
        // This second request is built only to borrow the sheet's values. The keys listed below
        // replace those from the template, so the name, the new ID and the options come from the
        // user while the template's other keys stay.
        const NewPageRequest named = builtInPageRequest(name, false, suffix, pageID, o,
                                                        request.value(QStringLiteral("Path")).toString());
        for (const char *key :
             {"Name", "pageID", "Nav", "Footer", "Link", "ScrollTo", "ViewPort", "AllowZoom", "pageSuffix"})
            request.insert(QLatin1String(key), named.value(QLatin1String(key)));
    } else {
        request = builtInPageRequest(name, entry.item.type == QLatin1String("code"), suffix, pageID, o,
                                     entry.item.path);
    }
    m_pages.processCreateNewPage(request);
}

// Applies to start mode only; in normal mode Return in the grid does nothing.
void newPageSheet::returnKeyHit()
{
    if (!m_pages.firstPageFlag || !m_grid->currentItem())
        return;
    const Entry entry = m_feed.value(m_grid->currentRow());
    // With the Pages type a template or code page on any row may be created this way. With the
    // Sites type only the first row answers, and an entry of type "site" is never created from
    // here.
    if ((m_startTemplateType == 1 || m_grid->currentRow() == 0) &&
        (entry.item.type == QLatin1String("template") || entry.item.type == QLatin1String("code")))
        createNewPage();
}

void newPageSheet::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        if (closeSheet)
            closeSheet();
        return;
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        returnKeyHit();
        return;
    }
    QWidget::keyPressEvent(event);
}

void newPageSheet::mousePressEvent(QMouseEvent *event)
{
    // Clicks on the panel never reach the canvas behind it.
    event->accept();
}

// Site template preview and tile hover controls
void newPageSheet::selectSiteTemplate()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_feed.size() || m_feed.at(row).item.type != QLatin1String("site"))
        return;
    const QString path = m_feed.at(row).item.path;
    // The search is off while a preview is open, because typing would rebuild the hidden grid. The
    // preview's searchEnabled callback turns it on again.
    m_search->setEnabled(false);
    // If there is no preview to show, the template is opened straight away, and openTemplate
    // re-enables the search.
    if (m_preview->previewSiteTemplate(path)) {
        m_gridStack->setCurrentWidget(m_preview);
        return;
    }
    openTemplate(path);
}

void newPageSheet::openTemplate(const QString &templatePath)
{
    // Search and grid are restored before the attempt, so that after a failure the user is back in
    // a working list and still in start mode.
    m_search->setEnabled(true);
    m_gridStack->setCurrentWidget(m_grid);
    pageTemplate entry;
    entry.type = QStringLiteral("site");
    entry.path = templatePath;
    if (!pageTemplateSource().openSiteTemplate(entry))
        return;
    // Start mode ends here: the opened template needs no first page, and the
    // quick start sets it up instead of the new-project window.
    m_pages.firstPageFlag = false;
    if (closeSheet)
        closeSheet();
}

void newPageSheet::showTileControls(int row)
{
    m_hoveredRow = row;
    const bool start = m_pages.firstPageFlag;
    // Points into m_feed and is used only within this call, since the next showList replaces the
    // feed.
    const Entry *entry = row >= 0 && row < m_feed.size() ? &m_feed.at(row) : nullptr;
    // Only library templates qualify: not project pages, not entries without a path, and not store
    // products, whose path is a web address.
    const bool deletable = entry && entry->pageID.isEmpty() && entry->item.path != QLatin1String("No Path") &&
                           !entry->item.path.startsWith(QLatin1String("http"));
    // The select button shows in start mode; the delete button never on the first tile.
    m_tileSelect->setVisible(entry && start);
    m_tileDelete->setVisible(entry && row != 0 && deletable);
    QListWidgetItem *item = m_grid->item(row);
    // isVisibleTo asks whether a button would show once the bar does. Plain isVisible would be
    // false for both as long as the bar is hidden. If neither button applies, the bar is not
    // shown.
    if (!entry || !item || (!m_tileSelect->isVisibleTo(m_tileControls) && !m_tileDelete->isVisibleTo(m_tileControls))) {
        m_tileControls->hide();
        return;
    }
    const QRect tile = m_grid->visualItemRect(item);
    // The bar covers the tile's full width at its top edge and is only as tall as its buttons
    // need.
    m_tileControls->setGeometry(tile.x(), tile.y(), tile.width(), m_tileControls->sizeHint().height());
    m_tileControls->show();
    m_tileControls->raise();
}

void newPageSheet::selectTile(int row)
{
    QListWidgetItem *item = m_grid->item(row);
    // A row of -1, when no tile is hovered, gives no item and ends here.
    if (!item || row >= m_feed.size())
        return;
    m_grid->setCurrentItem(item);
    m_grid->scrollToItem(item);
    // In normal mode selecting is all; the page is made later with Create. In start mode the
    // choice is carried out at once.
    if (!m_pages.firstPageFlag)
        return;
    if (m_feed.at(row).item.type == QLatin1String("site"))
        selectSiteTemplate();
    else
        createNewPage();
}

void newPageSheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first showing waits. The flag is never cleared, so later showings skip this part.
    if (!m_firstLoadCollectionView) {
        m_firstLoadCollectionView = true;
        m_tileControls->hide();
        m_collectionViewWaiting = true;
        m_firstWait->start();
    }
    // A list made while the sheet was hidden comes in as the sheet shows.
    QTimer::singleShot(0, this, &newPageSheet::animateCollectionItems);
    if (QWidget *host = parentWidget()) {
        // The sheet watches its parent to follow its size. Showing it again repeats this, and
        // removing the filter first keeps it registered once.
        host->removeEventFilter(this);
        host->installEventFilter(this);
        setGeometry(host->rect());
    }
}

void newPageSheet::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // The wait belongs to the first showing: opened again, the grid shows at once.
    if (m_collectionViewWaiting) {
        m_collectionViewWaiting = false;
        m_firstWait->stop();
        // The entrance is made available again, so it plays at the next showing even though the
        // wait was cut short.
        m_hasAnimatedCollectionItems = false;
    }
}

bool newPageSheet::eventFilter(QObject *watched, QEvent *event)
{
    // Keeps the sheet covering its parent. While hidden it ignores the resize, because showEvent
    // sets the size anyway.
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        setGeometry(parentWidget()->rect());
    if (watched == m_grid->viewport()) {
        // Tiles out of sight take no clicks.
        if (collectionViewWaiting()) {
            // Mouse events are swallowed here, while others such as paint and resize pass through
            // so that the grid can lay itself out.
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::MouseMove:
            case QEvent::ContextMenu:
                return true;
            default:
                break;
            }
        }
        if (event->type() == QEvent::MouseMove) {
            const QPoint at = static_cast<QMouseEvent *>(event)->position().toPoint();
            QListWidgetItem *item = m_grid->itemAt(at);
            const int row = item ? m_grid->row(item) : -1;
            // Nothing is done while the pointer stays on the same tile with the bar showing, so
            // moves within a tile don't place it again.
            if (row != m_hoveredRow || !m_tileControls->isVisible())
                showTileControls(row);
        } else if (event->type() == QEvent::Leave) {
            // The bar stays while the pointer is over it; otherwise it would vanish as the user
            // reaches for a button.
            if (!m_tileControls->underMouse()) {
                m_tileControls->hide();
                m_hoveredRow = -1;
            }
        }
    }
    // Moves are only observed, not consumed, so the grid's own handling still sees them.
    return QWidget::eventFilter(watched, event);
}

} // namespace zunds
