#pragma once

#include "model/feskobject.h"
#include "sections/ui/librarygrid.h"

#include <QFrame>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QTimer>

class QLabel;
class QPropertyAnimation;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace zunds {

class SectionDocument;
class appSearchField;

// The add-component popover's content: the search field and the grid of
// components by category, favourites first. While the pointer is over it
// the canvas takes no pointer events, its menu button (tag 100) slides 80
// points left into view, and a click on its background goes nowhere.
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
    // Program-wide: the pointer is over a component bar (the canvas refuses
    // pointer events meanwhile); a bar's menu button is slid out.
    static bool pointerOverBar();
    static bool menuButtonMovedOut();
    // The menu button's spot when slid out or back.
    static constexpr int kMenuButtonSlide = 80;
    QPropertyAnimation *menuButtonSlide() const { return m_slide; }

Q_SIGNALS:
    void closeRequested();
    void rowCountChanged();
    void productRequested(const QVariantMap &record, QWidget *tile);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void slideMenuButton(int dx);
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
    QPropertyAnimation *m_slide = nullptr;
    QFrame *m_info;
    QLabel *m_infoTitle;
    QLabel *m_infoText;
    QPointer<LibraryGridItem> m_infoTile;
    QTimer m_storeTimer;
    QVariantList m_storeResults;
    QHash<QString, QImage> m_productIcons; // store products' icons by feskID, once loaded
};

} // namespace zunds
