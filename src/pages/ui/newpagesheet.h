#pragma once

#include "pages/newpagerequest.h"
#include "pages/pagetemplatesource.h"

#include <QList>
#include <QVariant>
#include <QHash>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QTimer;
class QProgressBar;
class QPushButton;
class QToolButton;
class QStackedWidget;

namespace zunds {

class PageOperations;
class StaggeredEntrance;
class appSegmentedControl;
class siteTemplatePreview;

// The panel in which the user makes a page, shown over the canvas. Page mode:
// a sidebar with the page's name, type ("New Page" or "Duplicate Page"),
// file extension, four settings and the two global-area switches beside a
// grid of templates (the built-in "Empty Page" and "Code Page" first) or of
// the project's pages. Start mode, while a new project waits for its first
// page: the grid alone, with a Sites/Pages switch.
class newPageSheet : public QWidget
{
    Q_OBJECT
public:
    explicit newPageSheet(PageOperations &pages, QWidget *parent = nullptr);

    // A grid tile's markers, as their tooltip texts ("Site Home Page",
    // "Excluded From Export").
    static constexpr int MarksRole = Qt::UserRole + 2;

    // One entry of the grid: a template entry, or a page of the project.
    struct Entry
    {
        pageTemplate item;
        QString pageID; // set for a page of the project
    };

    // Lays the panel out for the current mode (start mode while the first
    // page of a new project is chosen).
    void setSideBarAlignment();
    // Back to the initial state: empty fields, "New Page", every option on.
    void resetViewVariables();
    // Shows the WordPress name menu in a WordPress project.
    void toggleWordpressPageOptions();
    void setPageType(bool newPage);
    void setProjectStartTemplateType(int type);
    // Builds the request from the chosen entry and hands it to page creation.
    void createNewPage();
    // Whether the name is taken by a page of the project (three case forms).
    bool checkForDuplicatePageName() const;
    // Removes the library template of the grid row after asking; built-in
    // entries and the project's pages are never removed.
    void deleteTemplate(int row);

    // Site template preview and tile hover controls
    // Previews the selected site template (start mode); one without a
    // preview opens at once.
    void selectSiteTemplate();
    void openTemplate(const QString &templatePath);
    siteTemplatePreview *preview() const { return m_preview; }
    // The controls a hovered tile shows: its select button (start mode) and
    // its delete button (library templates, never on the first tile).
    QToolButton *tileSelectButton() const { return m_tileSelect; }
    QToolButton *tileDeleteButton() const { return m_tileDelete; }

    QLineEdit *pageNameField() const { return m_name; }
    QListWidget *grid() const { return m_grid; }
    QPushButton *createButton() const { return m_create; }
    QComboBox *pageTypeButton() const { return m_type; }
    QComboBox *pageExtensionSelect() const { return m_extension; }
    QLineEdit *searchField() const { return m_search; }
    QLabel *warningLabel() const { return m_warning; }
    const QList<Entry> &masterFeedArray() const { return m_feed; }
    SheetOptions options() const;
    bool newPageView() const { return m_newPageView; }

    // Closes the panel (Escape, the close button); set by the window.
    std::function<void()> closeSheet;
    // Whether the desktop asks for reduced motion (the tiles then appear
    // without their entrance). Set by the window.
    std::function<bool()> reduceMotion;
    // How far a grid tile has come in (0 to 1) while the tiles of a newly
    // shown list fade and slide in, one after the other; 1 otherwise.
    qreal tileEntrance(int row) const;
    bool tilesEntering() const;
    // The first time the sheet shows, its grid stays out of sight for a
    // moment while the lists settle; the fields and the grid's keys work
    // meanwhile. Ends the wait at once when it runs.
    bool collectionViewWaiting() const;
    void showCollectionView();
    // The store's page templates matching a text; `done` gets the product
    // records (none: no matches). Set by the window.
    std::function<void(const QString &text, std::function<void(const QVariantList &records)> done)> searchStore;
    // Opens a store product's popover beside its tile (in the anchor's
    // coordinates), on the tile's right side. Set by the window.
    std::function<void(const QVariantMap &record, QWidget *anchor, const QRect &tile)> openProductPopup;
    // Loads a store product's picture; `done` runs while `context` lives.
    std::function<void(const QString &address, QObject *context, std::function<void(const QImage &)> done)>
        fetchProductImage;
    // Store matches join the shown list (products already installed or
    // listed are left out); none put "Sorry no results found." up.
    void addStoreProducts(const QVariantList &records);
    // A store product's picture arrived: its tile shows it.
    void setProductThumb(const QString &purchaseURL, const QImage &image);
    QLabel *noResultsLabel() const { return m_noResults; }
    QPushButton *storeButton() const { return m_storeButton; }
    QProgressBar *storeSpinner() const { return m_spinner; }

Q_SIGNALS:
    // The grid came into sight after the sheet's first wait.
    void collectionViewShown();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    // The sheet covers its window's content: it follows its parent's size.
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void buildSidebar(QWidget *sidebar);
    QList<Entry> sourceList() const;
    void showList(const QList<Entry> &entries);
    // The visible tiles of a newly shown list come in once.
    void animateCollectionItems();
    void nameChanged();
    void searchChanged(const QString &text);
    void returnKeyHit();
    QList<Entry> builtInEntries() const;
    void showTileControls(int row);
    void selectTile(int row);

    PageOperations &m_pages;
    StaggeredEntrance *m_entrance = nullptr;
    QHash<int, int> m_entranceOrder; // grid row -> its place in the entrance
    bool m_hasAnimatedCollectionItems = false;
    bool m_firstLoadCollectionView = false; // the grid has been shown once
    bool m_collectionViewWaiting = false;
    QTimer *m_firstWait = nullptr;
    QWidget *m_sidebar = nullptr;
    QLineEdit *m_name = nullptr;
    QToolButton *m_wpNames = nullptr;
    QComboBox *m_type = nullptr;
    QComboBox *m_extension = nullptr;
    QCheckBox *m_link = nullptr, *m_scroll = nullptr, *m_viewport = nullptr, *m_zoom = nullptr;
    QCheckBox *m_nav = nullptr, *m_footer = nullptr;
    QLabel *m_warning = nullptr;
    QPushButton *m_create = nullptr;
    QLineEdit *m_search = nullptr;
    QWidget *m_startSwitch = nullptr;
    QComboBox *m_startType = nullptr;
    QListWidget *m_grid = nullptr;
    QLabel *m_noResults = nullptr;
    QTimer *m_storeTimer = nullptr;
    QPushButton *m_storeButton = nullptr;
    QProgressBar *m_spinner = nullptr;
    QVariantList m_storeRecords;
    QStackedWidget *m_gridStack = nullptr;
    siteTemplatePreview *m_preview = nullptr;
    QWidget *m_tileControls = nullptr;
    QToolButton *m_tileSelect = nullptr;
    QToolButton *m_tileDelete = nullptr;
    int m_hoveredRow = -1;
    QList<Entry> m_feed;
    bool m_newPageView = true;
    int m_startTemplateType = 0;
};

} // namespace zunds
