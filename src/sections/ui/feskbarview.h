#pragma once

#include "model/feskobject.h"
#include "sections/ui/librarygrid.h"

#include <QFrame>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTimer>

class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace zunds {

class SectionDocument;
class appSearchField;

// The add-component popover's content: the search field and the grid of
// components by category, favourites first.
class FeskBarView : public QFrame, private LibraryGridSource
{
    Q_OBJECT
public:
    explicit FeskBarView(SectionDocument &sections, QWidget *parent = nullptr);

    LibraryGrid *grid() const { return m_grid; }
    appSearchField *searchField() const { return m_search; }
    QLabel *noResultsLabel() const { return m_noResultsLabel; }
    QPushButton *storeButton() const { return m_storeButton; }
    void reload();
    // With no favourites and no search the first "Text" tile is selected.
    void reloadFeskBars();
    void processSearch(const QString &text);
    // Focus: 3 the grid, 4 the search field.
    void activatePopoverUI(int target);
    // The component of the selected tile (null when none).
    feskObjectPtr selectedFesk() const;
    void addSelected();
    // The popover's height in rows: the menu shows the stored count, and a
    // choice from it is stored and applied.
    QToolButton *heightMenuButton() const { return m_heightButton; }
    void setFeskBarHeight();
    void setFeskBarHeightPref(int rows);
    // The description of a component, beside its tile's info button.
    QFrame *infoPopover() const { return m_info; }
    QLabel *infoTitle() const { return m_infoTitle; }
    QLabel *infoText() const { return m_infoText; }
    void showFeskInfoPopover(LibraryGridItem *tile);
    void hideFeskInfoPopover();

Q_SIGNALS:
    void closeRequested();
    void rowCountChanged();
    void productRequested(const QVariantMap &record, QWidget *tile);

private:
    int numberOfSections() const override;
    int numberOfItems(int section) const override;
    LibraryTile tile(int section, int item) const override;
    QString headerTitle(int section) const override;
    QString headerCount(int section) const override;
    bool headerHidden(int section) const override;
    bool sectionCollapsed(int section) const override;
    QSizeF tileSize(double gridWidth) const override;
    void activateSelection();

    SectionDocument &m_sections;
    LibraryGrid *m_grid;
    appSearchField *m_search;
    QWidget *m_noResults;
    QLabel *m_noResultsLabel;
    QPushButton *m_storeButton = nullptr;
    QProgressBar *m_spinner = nullptr;
    QToolButton *m_heightButton;
    QFrame *m_info;
    QLabel *m_infoTitle;
    QLabel *m_infoText;
    QPointer<LibraryGridItem> m_infoTile;
    QTimer m_storeTimer;
    QVariantList m_storeResults;
    QHash<QString, QImage> m_productIcons; // store products' icons by feskID, once loaded
};

} // namespace zunds
