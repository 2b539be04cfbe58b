#pragma once

#include "sections/barrules.h"

#include <QImage>
#include <QList>
#include <QPointer>
#include <QScrollArea>
#include <QSet>
#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

class QPropertyAnimation;
class QPainter;
class QToolButton;
class QVariantAnimation;

namespace zunds {

class collectionViewHeader;

// What one tile of a library grid shows.
struct LibraryTile
{
    QString key;   // the section's data-file path, or the component's flat index
    QString title;
    std::function<QImage()> thumb; // decoded when the tile first draws
    std::function<QImage()> preview;
    // An icon-font glyph drawn on the tile when it has no picture of its own.
    QString glyph;
    bool favourite = false;
    bool product = false;
    bool canFavourite = true;
    bool hasPreview = false;
    bool custom = false;
    bool warning = false;
    QString tooltip;
    // A description shown on request by the tile's info button.
    QString description;
    // The picture is a mask (a component's icon): drawn in the theme's
    // secondary text colour, white on a dark theme, so it shows on either.
    bool tintThumb = false;
};

// What a grid asks of its owner (the section or component library).
class LibraryGridSource
{
public:
    virtual ~LibraryGridSource() = default;
    virtual int numberOfSections() const = 0;
    virtual int numberOfItems(int section) const = 0;
    virtual LibraryTile tile(int section, int item) const = 0;
    virtual QString headerTitle(int section) const = 0;
    virtual QString headerCount(int section) const = 0;
    virtual bool headerHidden(int section) const = 0;
    virtual bool sectionCollapsed(int section) const = 0;
    virtual QSizeF tileSize(double gridWidth) const = 0;
};

class LibraryGrid;

// One tile: the picture (made on first draw), the name, and the heart and
// preview buttons that show while the pointer is over it.
class LibraryGridItem : public QWidget
{
    Q_OBJECT
public:
    LibraryGridItem(LibraryGrid *grid, int section, int item, LibraryTile tile, QWidget *parent);
    const LibraryTile &tile() const { return m_tile; }
    int section() const { return m_section; }
    int item() const { return m_item; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // The tile's picture arrived later (a store product's icon): drawn anew.
    void redecode();
    QToolButton *likeBtn() const { return m_like; }
    QToolButton *previewBtn() const { return m_preview; }
    QToolButton *infoBtn() const { return m_info; }
    bool thumbDecoded() const { return m_decoded; }
    // Fades the tile in over half a second, starting after `delayMs`.
    void fadeIn(int delayMs);
    // Rocks the tile's picture by 0.02 rad either way, each swing lasting
    // between 0.115 and 0.135 s (drawn at random); off: still again.
    void setWiggling(bool on);
    bool wiggling() const { return m_wiggle != nullptr; }
    double rotation() const { return m_rotation; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paintPlaceholder(QPainter &p, const QRectF &frame) const;
    void updateButtons(bool hovered);
    LibraryGrid *m_grid;
    int m_section;
    int m_item;
    LibraryTile m_tile;
    QImage m_thumb;
    bool m_decoded = false;
    bool m_selected = false;
    QPoint m_pressAt;
    QToolButton *m_like;
    QToolButton *m_preview;
    QToolButton *m_info;
    double m_rotation = 0;
    QVariantAnimation *m_wiggle = nullptr;
    // The heart is drawn by the tile's own paint while it wiggles.
    bool m_drawingHeart = false;
    QPointer<QPropertyAnimation> m_fade;
};

// A library grid: one block per section (a header with a collapse button,
// then the tiles in rows), or one block of search results. The owner is the
// data source; the grid reports clicks, keys and header toggles.
class LibraryGrid : public QScrollArea
{
    Q_OBJECT
public:
    explicit LibraryGrid(LibraryGridSource *source, QWidget *parent = nullptr);

    void reload();
    // The selected tile's section and item, or (-1, -1).
    int selectedSection() const { return m_selSection; }
    int selectedItem() const { return m_selItem; }
    LibraryGridItem *selectedTile() const;
    LibraryGridItem *tileAt(int section, int item) const;
    void selectItem(int section, int item, bool scroll = true);
    void deselectAll();
    QList<LibraryGridItem *> tiles() const { return m_tiles; }
    QList<collectionViewHeader *> headers() const { return m_headers; }
    // Several tiles may be selected while organising.
    bool multipleSelection = false;
    // Each tile fades in as it comes into view: after a reload, a scroll or
    // the grid shown again (store tiles a moment later), unless the desktop
    // asks for reduced motion.
    bool fadeInTiles = false;
    std::function<bool()> reduceMotion;
    QList<LibraryGridItem *> selectedTiles() const;
    // Acts on a key as the bars do (arrows, Return, Escape). Up and Down step
    // by the tiles the grid shows in a row.
    bool handleKey(int qtKey);
    int columns() const { return m_columns; }

Q_SIGNALS:
    void tileClicked(LibraryGridItem *tile);
    void tileHeartClicked(LibraryGridItem *tile);
    void tilePreviewClicked(LibraryGridItem *tile);
    void tileInfoClicked(LibraryGridItem *tile);
    void tileContextMenu(LibraryGridItem *tile, const QPoint &globalPos);
    void tileDragged(LibraryGridItem *tile);
    void tileDropped(LibraryGridItem *onto, const QString &draggedKey);
    void collapseToggled(int section);
    // The tiles were made anew.
    void reloaded();
    void selectionMoved();
    void focusAbove();
    void returnPressed();
    void escapePressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void relayout();
    // Notes the tiles now in view; those that were not fade in.
    void displayTiles();
    QSet<const LibraryGridItem *> m_onDisplay;
    LibraryGridSource *m_source;
    QWidget *m_content;
    QList<LibraryGridItem *> m_tiles;
    QList<collectionViewHeader *> m_headers;
    int m_selSection = -1;
    int m_selItem = -1;
    int m_columns = 1;
};

// The private drag type of a favourite tile being reordered.
inline constexpr char kZundBarDataType[] = "application/x-zunds-zundbar-tile";

} // namespace zunds
