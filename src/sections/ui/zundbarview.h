#pragma once

#include "sections/ui/librarygrid.h"

#include <QFrame>
#include <QPointer>
#include <QTimer>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QSlider;
class QToolButton;

namespace zunds {

class SectionDocument;
class appSearchField;

// The section bar: the category choice, the library menu, the search, the
// grid of section tiles with favourites and previews, tile size and bar
// height, and the organiser (libraries, favourite order, uninstall).
class ZundBarView : public QFrame, private LibraryGridSource
{
    Q_OBJECT
public:
    explicit ZundBarView(SectionDocument &sections, QWidget *parent = nullptr);

    LibraryGrid *grid() const { return m_grid; }
    appSearchField *searchField() const { return m_search; }
    QComboBox *categoryButton() const { return m_category; }
    QToolButton *libraryMenuButton() const { return m_libraryButton; }
    QMenu *libraryMenu() const { return m_libraryMenu; }
    QSlider *tileSizeSlider() const { return m_slider; }
    QLabel *searchCountLabel() const { return m_count; }
    QWidget *noResultsContainer() const { return m_noResults; }
    QLabel *noResultsLabel() const { return m_noResultsLabel; }
    QPushButton *storeButton() const { return m_storeButton; }
    QProgressBar *storeSpinner() const { return m_spinner; }
    QWidget *organiseControls() const { return m_organise; }
    QLineEdit *libraryNameField() const { return m_libraryName; }
    QPushButton *addToLibraryButton() const { return m_addToLibrary; }
    QPushButton *removeFromLibraryButton() const { return m_removeFromLibrary; }
    QPushButton *deleteLibraryButton() const { return m_deleteLibrary; }

    // Rebuilds everything the bar shows from the library.
    void reload();
    void resetZundBarTileSize();
    void processZundBarTileSize(int sliderValue);
    void nudgeTileSize(int tag);
    bool organiserMode() const { return m_organiserMode; }
    void toggleZundOrganiserMode();
    void organiserSelectedZundsChanged();
    // The favourite tiles wiggle while organising, and only then.
    void animateFavZunds();
    // Focus: 1 the grid (its first tile selected), 2 the search field.
    void activatePopoverUI(int target);
    // Runs the search for the field's text (the category popup writes ids into it).
    void processSearch(const QString &text);
    void loadZundCategorie(int index);
    void loadCustomZundLibrary(const QString &name);
    QStringList organiserSelectedPaths() const;
    // Store results of a search (product records).
    void populateProductArray(const QVariantList &records);
    void noResultsProductSearch(const QString &reason);

Q_SIGNALS:
    void closeRequested();
    void editorRequested();
    void libraryPopoverRequested(QWidget *anchor);
    void productRequested(const QVariantMap &record, QWidget *tile);
    void previewRequested(const QImage &image, QWidget *tile);
    void rowCountChanged();
    // A category was chosen: the bar stays open until the pointer is back.
    void lockRequested();

private:
    // LibraryGridSource
    int numberOfSections() const override;
    int numberOfItems(int section) const override;
    LibraryTile tile(int section, int item) const override;
    QString headerTitle(int section) const override;
    QString headerCount(int section) const override;
    bool headerHidden(int section) const override;
    bool sectionCollapsed(int section) const override;
    QSizeF tileSize(double gridWidth) const override;

    void rememberSearch();
    void buildTopRow();
    void buildOrganiseRow();
    void populateZundBarSectionDropdown();
    void populateCustomZundLibraryMenu();
    void updateSearchUI();
    void tileClicked(LibraryGridItem *tile);
    void setStoreSearchState();

    SectionDocument &m_sections;
    LibraryGrid *m_grid;
    appSearchField *m_search = nullptr;
    QComboBox *m_category = nullptr;
    QToolButton *m_libraryButton = nullptr;
    QMenu *m_libraryMenu = nullptr;
    QSlider *m_slider = nullptr;
    QToolButton *m_heightButton = nullptr;
    QLabel *m_count = nullptr;
    QWidget *m_noResults = nullptr;
    QLabel *m_noResultsLabel = nullptr;
    QPushButton *m_storeButton = nullptr;
    QProgressBar *m_spinner = nullptr;
    QWidget *m_defaultControls = nullptr;
    QWidget *m_organise = nullptr;
    QLineEdit *m_libraryName = nullptr;
    QPushButton *m_addToLibrary = nullptr;
    QPushButton *m_removeFromLibrary = nullptr;
    QPushButton *m_deleteLibrary = nullptr;
    QToolButton *m_organiseButton = nullptr;
    QTimer m_storeTimer;
    QTimer m_holdTimer;
    bool m_held = false;
    bool m_organiserMode = false;
    bool m_storeSearchEnabled = false;
    QVariantList m_storeResults;
    int m_menuGeneration = 0;
};

} // namespace zunds
