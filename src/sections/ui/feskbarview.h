#pragma once

#include "model/feskobject.h"
#include "sections/ui/librarygrid.h"

#include <QFrame>
#include <QTimer>

class QLabel;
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
    void reload();
    // With no favourites and no search the first "Text" tile is selected.
    void reloadFeskBars();
    void processSearch(const QString &text);
    // Focus: 3 the grid, 4 the search field.
    void activatePopoverUI(int target);
    // The component of the selected tile (null when none).
    feskObjectPtr selectedFesk() const;
    void addSelected();

Q_SIGNALS:
    void closeRequested();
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
    int keyboardColumns() const override;
    void activateSelection();

    SectionDocument &m_sections;
    LibraryGrid *m_grid;
    appSearchField *m_search;
    QWidget *m_noResults;
    QLabel *m_noResultsLabel;
    QTimer m_storeTimer;
    QVariantList m_storeResults;
};

} // namespace zunds
