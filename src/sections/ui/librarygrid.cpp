/*
 * Shows the contents of a LibraryGridSource as tiles in a scroll area, one block per section.
 * Reload throws away the tiles and headers and makes new ones, relayout places them, and
 * displayTiles works out which have come into view and starts their fades. Tiles act on no click
 * themselves: they emit signals of the grid with themselves as the argument, and the owner
 * answers. Tiles lie in one flat list in section order, and relayout walks that list by the counts
 * the source gives at that moment, so a change in those counts calls for a reload before the next
 * relayout.
 */
#include "sections/ui/librarygrid.h"

#include "controls/appicons.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/collections.h"
#include "controls/ui/linkbuttons.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>
#include <QtMath>

#include <cmath>

namespace zunds {

namespace {

constexpr int kHeaderHeight = 30;
constexpr int kFooterHeight = 10;
constexpr int kTopInset = 10;
// The caption strip at the foot of a tile; paintEvent takes it off the picture's frame and draws
// the title in it, so both follow this one value.
constexpr int kLabelHeight = 18;

} // namespace

// The parameter is moved into m_tile, so the body reads m_tile and not the emptied argument.
LibraryGridItem::LibraryGridItem(LibraryGrid *grid, int section, int item, LibraryTile tile, QWidget *parent)
    : QWidget(parent), m_grid(grid), m_section(section), m_item(item), m_tile(std::move(tile)),
      m_like(new QToolButton(this)), m_preview(new QToolButton(this)), m_info(new QToolButton(this))
{
    setObjectName(QStringLiteral("zundBarGridItem"));
    setMouseTracking(true);
    setAcceptDrops(true);
    setToolTip(m_tile.tooltip.isEmpty() ? m_tile.title : m_tile.tooltip);
    m_like->setAutoRaise(true);
    setAppIcon(m_like, m_tile.favourite ? QStringLiteral("heart") : QStringLiteral("heart-o"),
               m_tile.favourite ? QStringLiteral("\u2665") : QStringLiteral("\u2661"));
    m_like->setToolTip(tr("Favourite"));
    // The enabled state doubles as the record of whether this tile offers the button at all;
    // updateButtons reads it back to decide visibility. The same goes for the preview and info
    // buttons below.
    m_like->setEnabled(m_tile.canFavourite && !m_tile.product);
    m_preview->setObjectName(QStringLiteral("gridPreviewBtn"));
    m_preview->setAutoRaise(true);
    setAppIcon(m_preview, QStringLiteral("expand"), QStringLiteral("\u2922"));
    m_preview->setToolTip(tr("Preview"));
    m_preview->setEnabled(m_tile.hasPreview);
    m_info->setObjectName(QStringLiteral("feskInfoButton"));
    m_info->setAutoRaise(true);
    setAppIcon(m_info, QStringLiteral("info-circle"), QStringLiteral("i"));
    m_info->setToolTip(tr("Description"));
    m_info->setEnabled(!m_tile.description.isEmpty() && !m_tile.product);
    // Has to come after the setEnabled calls, which it reads.
    updateButtons(false);
    connect(m_like, &QToolButton::clicked, this, [this] { Q_EMIT m_grid->tileHeartClicked(this); });
    // Lets eventFilter hold back the heart's own painting while the tile wiggles.
    m_like->installEventFilter(this);
    connect(m_preview, &QToolButton::clicked, this, [this] { Q_EMIT m_grid->tilePreviewClicked(this); });
    connect(m_info, &QToolButton::clicked, this, [this] { Q_EMIT m_grid->tileInfoClicked(this); });
}

// Forgets the picture, so that the next paint asks the tile's functions for it again.
void LibraryGridItem::redecode()
{
    m_decoded = false;
    m_thumb = QImage();
    update();
}

void LibraryGridItem::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    update();
}

// Shows a button only if the tile offers it and the pointer is over the tile. The heart of a
// favourite is the exception: it stays visible as a mark, even while organising.
void LibraryGridItem::updateButtons(bool hovered)
{
    // While organising, a click selects the tile: hovering offers no buttons.
    if (m_grid->multipleSelection)
        hovered = false;
    m_like->setVisible(m_like->isEnabled() && (hovered || m_tile.favourite));
    m_preview->setVisible(m_preview->isEnabled() && hovered);
    m_info->setVisible(m_info->isEnabled() && hovered);
}

void LibraryGridItem::resizeEvent(QResizeEvent *)
{
    // Keeps the heart 4 points from the right edge: in a tile 150 wide it runs from 124 to 146.
    m_like->setGeometry(width() - 26, 4, 22, 22);
    m_preview->setGeometry(4, 4, 22, 22);
    m_info->setGeometry(4, 4, 22, 22);
}

void LibraryGridItem::enterEvent(QEnterEvent *)
{
    updateButtons(true);
}

void LibraryGridItem::leaveEvent(QEvent *)
{
    updateButtons(false);
}

// Fades by animating the opacity of a graphics effect on the whole tile, buttons included. A
// running fade is dropped first.
void LibraryGridItem::fadeIn(int delayMs)
{
    // A tile that comes into view again while still fading starts over.
    delete m_fade;
    // Deleting a fade midway emits no finished signal, so its effect is still on the tile and is
    // used again here.
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
    if (!effect) {
        effect = new QGraphicsOpacityEffect(this);
        setGraphicsEffect(effect);
    }
    // The animation starts from a timer, so the tile must be made invisible now or it would flash
    // at full strength first.
    effect->setOpacity(0);
    m_fade = new QPropertyAnimation(effect, "opacity", this);
    m_fade->setDuration(500);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    // Done, the tile draws without the effect again.
    connect(m_fade, &QPropertyAnimation::finished, this, [this] { setGraphicsEffect(nullptr); });
    // The animation is the timer's context: if a later fade deletes it before the delay is over,
    // the call is dropped. When it stops it deletes itself, and the QPointer m_fade turns null.
    QTimer::singleShot(delayMs, m_fade, [fade = m_fade] { fade->start(QAbstractAnimation::DeleteWhenStopped); });
}

// Turning it off deletes the animation and sets the tile upright. Turning it on twice keeps the
// running animation with the period it drew.
void LibraryGridItem::setWiggling(bool on)
{
    if (!on) {
        delete m_wiggle;
        m_wiggle = nullptr;
        m_rotation = 0;
        update();
        return;
    }
    if (m_wiggle)
        return;
    m_wiggle = new QVariantAnimation(this);
    // One swing from +0.02 to -0.02 rad, then back: a cycle of two swings.
    const double swing = 0.115 + (0.135 - 0.115) * QRandomGenerator::global()->generateDouble();
    // The duration covers both swings in milliseconds: a drawn swing of 0.125 s gives 250.
    m_wiggle->setDuration(int(std::lround(2 * swing * 1000)));
    m_wiggle->setKeyValueAt(0, 0.02);
    m_wiggle->setKeyValueAt(0.5, -0.02);
    // The cycle ends on the angle it began with, so the endless loop has no jump.
    m_wiggle->setKeyValueAt(1, 0.02);
    m_wiggle->setLoopCount(-1);
    connect(m_wiggle, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_rotation = value.toDouble();
        update();
    });
    m_wiggle->start();
}

bool LibraryGridItem::eventFilter(QObject *watched, QEvent *event)
{
    // A child widget cannot turn: while the tile wiggles, the heart keeps its
    // place as the click target but is drawn, turned, by the tile's paint.
    if (watched == m_like && event->type() == QEvent::Paint && m_wiggle && !m_drawingHeart)
        return true;
    return QWidget::eventFilter(watched, event);
}

void LibraryGridItem::paintEvent(QPaintEvent *)
{
    // Pictures are decoded from their stored data the first time the tile
    // shows; the object keeps them, so scrolling and reloads reuse them.
    if (!m_decoded) {
        // Set before the attempt, so a picture that comes out null is not asked for again at each
        // paint; redecode clears it.
        m_decoded = true;
        // A tile wider than 250 points prefers the larger preview, and falls back on the thumbnail
        // if the preview is missing or null. The width counts only at the moment of decoding; a
        // later resize keeps the picture chosen here.
        const bool wide = width() > 250;
        if (wide && m_tile.hasPreview && m_tile.preview)
            m_thumb = m_tile.preview();
        if (m_thumb.isNull() && m_tile.thumb)
            m_thumb = m_tile.thumb();
        if (m_tile.tintThumb && !m_thumb.isNull()) {
            const bool dark = palette().color(QPalette::Window).lightness() < 128;
            QImage tinted(m_thumb.size(), QImage::Format_ARGB32_Premultiplied);
            tinted.fill(Qt::transparent);
            QPainter tp(&tinted);
            tp.drawImage(0, 0, m_thumb);
            // SourceIn keeps the alpha of the mask just drawn and takes the colour from the fill,
            // so only the shape of the picture survives.
            tp.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tp.fillRect(tinted.rect(), dark ? QColor(Qt::white) : palette().color(QPalette::PlaceholderText));
            tp.end();
            m_thumb = tinted;
        }
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_rotation != 0) {
        // The wiggle turns the tile about its centre.
        p.translate(rect().center());
        p.rotate(qRadiansToDegrees(m_rotation));
        p.translate(-rect().center());
    }
    // Leaves 4 points on each side plus the caption strip: a tile of 160 by 120 gets a frame of
    // 152 by 94.
    const QRectF frame = QRectF(rect()).adjusted(4, 4, -4, -4 - kLabelHeight);
    QPainterPath clip;
    clip.addRoundedRect(frame, 6, 6);
    p.fillPath(clip, palette().color(QPalette::AlternateBase));
    if (!m_thumb.isNull()) {
        // The save and restore keep the rounded clip to the picture; the selection outline and the
        // caption lie partly or wholly outside it.
        p.save();
        p.setClipPath(clip);
        const QImage scaled = m_thumb.scaled(frame.size().toSize(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // The picture is centred across but sits at the top. A 400 by 200 picture in a frame of
        // 152 by 94 becomes 152 by 76, with 18 points of background left below.
        const QPointF at(frame.x() + (frame.width() - scaled.width()) / 2, frame.y());
        p.drawImage(at, scaled);
        p.restore();
    } else if (!m_tile.glyph.isEmpty() && hasAppIcon(m_tile.glyph)) {
        // A component without a picture: its icon, large and quiet.
        const double side = std::min(frame.width(), frame.height()) * 0.46;
        const QRectF box(frame.center().x() - side / 2, frame.center().y() - side / 2, side, side);
        appIcon(m_tile.glyph, palette().color(QPalette::PlaceholderText)).paint(&p, box.toAlignedRect());
    } else {
        paintPlaceholder(p, frame);
    }
    // A store product carries a dot of 10 points across, 4 points in from the frame's right and
    // bottom edges.
    if (m_tile.product) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 159, 10));
        p.drawEllipse(QRectF(frame.right() - 14, frame.bottom() - 14, 10, 10));
    }
    if (m_tile.warning) {
        p.setPen(QColor(255, 69, 58));
        p.drawText(QRectF(frame.left() + 4, frame.bottom() - 18, 16, 16), Qt::AlignCenter, QStringLiteral("!"));
    }
    if (m_selected) {
        QPen pen(palette().color(QPalette::Highlight), 3);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The outline runs 1.5 points outside the frame and the pen is 3 wide, so the stroke
        // covers the 3 points next to the frame without hiding the picture, and still fits in the
        // 4 point margin.
        p.drawRoundedRect(frame.adjusted(-1.5, -1.5, 1.5, 1.5), 8, 8);
    }
    if (m_wiggle && m_like->isVisible()) {
        // The pixmap is sized in device pixels and told its ratio, so the heart stays sharp on a
        // scaled display.
        QPixmap heart(m_like->size() * devicePixelRatioF());
        heart.setDevicePixelRatio(devicePixelRatioF());
        heart.fill(Qt::transparent);
        // Raised only around render, which sends the button a paint event that eventFilter would
        // otherwise swallow.
        m_drawingHeart = true;
        m_like->render(&heart, QPoint(), QRegion(), QWidget::DrawChildren);
        m_drawingHeart = false;
        p.drawPixmap(m_like->pos(), heart);
    }
    p.setPen(palette().color(QPalette::WindowText));
    const QRectF label(2, height() - kLabelHeight - 2, width() - 4, kLabelHeight);
    // Drawn under the same rotation as the rest, so the caption rocks along with the picture.
    p.drawText(label, Qt::AlignHCenter | Qt::AlignVCenter,
               fontMetrics().elidedText(m_tile.title, Qt::ElideRight, int(label.width())));
}

// While a section has no picture yet: a sketch of a section (a heading, two
// lines of text and a button); the tile's caption names it.
void LibraryGridItem::paintPlaceholder(QPainter &p, const QRectF &frame) const
{
    p.save();
    QColor faint = palette().color(QPalette::PlaceholderText);
    // Scales the alpha the theme colour already has, so a half transparent colour ends at 0.175.
    faint.setAlphaF(faint.alphaF() * 0.35);
    p.setPen(Qt::NoPen);
    p.setBrush(faint);
    const double w = frame.width(), h = frame.height();
    const double cx = frame.center().x();
    // The bars are fractions of the frame, so the sketch keeps its proportions at any tile size.
    // In a frame of 152 by 94 this heading is about 91 wide and 10 high.
    p.drawRoundedRect(QRectF(cx - w * 0.3, frame.top() + h * 0.22, w * 0.6, h * 0.11), 3, 3);
    p.drawRoundedRect(QRectF(cx - w * 0.38, frame.top() + h * 0.42, w * 0.76, h * 0.055), 2, 2);
    p.drawRoundedRect(QRectF(cx - w * 0.3, frame.top() + h * 0.53, w * 0.6, h * 0.055), 2, 2);
    p.drawRoundedRect(QRectF(cx - w * 0.12, frame.top() + h * 0.68, w * 0.24, h * 0.12), 4, 4);
    p.restore();
}

// Notes where the press began, for the drag threshold, and gives the grid the focus so that the
// arrow keys work from here on. The selection is left to whoever receives tileClicked.
void LibraryGridItem::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressAt = event->position().toPoint();
    m_grid->setFocus(Qt::MouseFocusReason);
    Q_EMIT m_grid->tileClicked(this);
}

// Starts the reordering of favourites: only while organising, and only from a favourite tile in
// section 0. Mouse tracking delivers moves with no button held too, hence the check of the
// buttons.
void LibraryGridItem::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton) || !m_grid->multipleSelection || !m_tile.favourite || m_section != 0)
        return;
    if ((event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Emitted ahead of the drag, because exec below returns only once the drag has ended.
    Q_EMIT m_grid->tileDragged(this);
    auto *mime = new QMimeData;
    // The tile travels as its key and not as its position, so the receiver has to look it up.
    mime->setData(QLatin1String(kZundBarDataType), m_tile.key.toUtf8());
    auto *drag = new QDrag(this);
    drag->setMimeData(mime);
    drag->exec(Qt::MoveAction);
}

// Accepting here is what makes a drop possible: other data, or a tile outside the favourites in
// section 0, is left unaccepted and so gets no dropEvent.
void LibraryGridItem::dragEnterEvent(QDragEnterEvent *event)
{
    if (event->mimeData()->hasFormat(QLatin1String(kZundBarDataType)) && m_tile.favourite && m_section == 0)
        event->acceptProposedAction();
}

// Relies on dragEnterEvent for the check of the data type. Nothing is reordered here; the signal
// names the tile dropped on and the key of the dragged one.
void LibraryGridItem::dropEvent(QDropEvent *event)
{
    const QString key = QString::fromUtf8(event->mimeData()->data(QLatin1String(kZundBarDataType)));
    event->acceptProposedAction();
    Q_EMIT m_grid->tileDropped(this, key);
}

void LibraryGridItem::contextMenuEvent(QContextMenuEvent *event)
{
    Q_EMIT m_grid->tileContextMenu(this, event->globalPos());
}

// --- the grid ---

LibraryGrid::LibraryGrid(LibraryGridSource *source, QWidget *parent)
    : QScrollArea(parent), m_source(source), m_content(new QWidget)
{
    setObjectName(QStringLiteral("zundBarGrid"));
    setWidget(m_content);
    // relayout sets the size of the content itself, so the scroll area must not stretch it.
    setWidgetResizable(false);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &LibraryGrid::displayTiles);
}

// Makes every tile and header anew from the source. Pointers to old tiles are dead afterwards, and
// reloaded tells listeners when the new ones are in place and the selection is restored.
void LibraryGrid::reload()
{
    // The selection is carried over by key, since the same tile may have another position
    // afterwards. It must be read before the old tiles go.
    const QString selectedKey = selectedTile() ? selectedTile()->tile().key : QString();
    qDeleteAll(m_tiles);
    qDeleteAll(m_headers);
    m_tiles.clear();
    m_headers.clear();
    // Holds bare pointers to the tiles just deleted; emptying it also lets the new tiles in view
    // count as newly shown.
    m_onDisplay.clear();
    m_selSection = m_selItem = -1;
    const int sections = m_source->numberOfSections();
    for (int s = 0; s < sections; ++s) {
        auto *header = new collectionViewHeader(m_content);
        header->minimalColorMode = true;
        header->setTheme();
        header->label()->setText(m_source->headerTitle(s));
        header->labelCount()->setText(m_source->headerCount(s));
        auto *collapse = new appButton(QString(), header);
        collapse->setFlat(true);
        collapse->setProperty("section", s);
        setAppIcon(collapse, m_source->sectionCollapsed(s) ? QStringLiteral("chevron-left") : QStringLiteral("chevron-down"),
                   m_source->sectionCollapsed(s) ? tr("Expand") : tr("Collapse"));
        collapse->setToolTip(m_source->sectionCollapsed(s) ? tr("Expand") : tr("Collapse"));
        // Kept on the header so that relayout can place the button.
        header->collapseBtn = collapse;
        // The section number is captured by value and stays right until the next reload replaces
        // the header.
        connect(collapse, &QPushButton::clicked, this, [this, s] { Q_EMIT collapseToggled(s); });
        header->setVisible(!m_source->headerHidden(s));
        m_headers << header;
        for (int i = 0; i < m_source->numberOfItems(s); ++i) {
            auto *tile = new LibraryGridItem(this, s, i, m_source->tile(s, i), m_content);
            // Widgets added to a parent that is already on screen stay hidden until shown.
            tile->show();
            m_tiles << tile;
        }
    }
    relayout();
    if (!selectedKey.isEmpty())
        for (LibraryGridItem *tile : std::as_const(m_tiles))
            if (tile->tile().key == selectedKey) {
                // Selects without scrolling, so a reload does not move the view. If the key occurs
                // twice, the first tile in section order wins, and of a multiple selection only
                // this one tile comes back.
                selectItem(tile->section(), tile->item(), false);
                break;
            }
    Q_EMIT reloaded();
}

// Places headers and tiles from top to bottom, with y as the running offset, then sizes the
// content to match. It runs after a reload and on each resize.
void LibraryGrid::relayout()
{
    const double width = qMax(100, viewport()->width());
    const QSizeF size = m_source->tileSize(width);
    const int columns = gridColumns(width, size.width());
    m_columns = columns;
    int y = 0;
    // Runs on across sections, because m_tiles is one list in the order reload filled it.
    int tileIndex = 0;
    for (int s = 0; s < m_headers.size(); ++s) {
        collectionViewHeader *header = m_headers.at(s);
        const int items = m_source->numberOfItems(s);
        const bool collapsed = m_source->sectionCollapsed(s);
        // Asks about visibility relative to the content, so the layout comes out the same while
        // the grid itself is hidden.
        if (header->isVisibleTo(m_content)) {
            const int h = collapsed ? kHeaderHeight + 1 : kHeaderHeight;
            header->setGeometry(0, y, int(width), h);
            if (header->collapseBtn)
                header->collapseBtn->setGeometry(int(width) - 80, 4, 24, 22);
            // With a width of 400 the count spans 220 to 310 and the collapse button starts at
            // 320.
            header->labelCount()->setGeometry(int(width) - 180, 0, 90, h);
            y += h;
        }
        if (items > 0 && !collapsed)
            y += kTopInset;
        for (int i = 0; i < items; ++i, ++tileIndex) {
            LibraryGridItem *tile = m_tiles.at(tileIndex);
            const int row = i / columns;
            const int column = i % columns;
            // Each position is worked out from its column and row, not added up, so rounding does
            // not build up: tiles 133.4 wide start at 0, 133 and 266.
            tile->setGeometry(int(column * size.width()), int(y + row * size.height()), int(size.width()),
                              int(size.height()));
        }
        if (items > 0) {
            // Rounds the number of rows up: 7 items in 3 columns give (7 + 2) / 3 = 3 rows.
            y += int(((items + columns - 1) / columns) * size.height());
            if (header->isVisibleTo(m_content))
                y += kFooterHeight;
        }
    }
    m_content->resize(int(width), qMax(y, 1));
    // Tiles may have moved into or out of view without any scrolling.
    displayTiles();
}

// Compares the tiles with the visible part and fades in those that were not there at the last
// call. It does nothing while hidden; showEvent calls it again.
void LibraryGrid::displayTiles()
{
    if (!isVisible())
        return;
    // The content's position is the negated scroll offset: scrolled down by 200 it lies at -200,
    // so the view starts at 200 in the content's coordinates.
    const QRect view(-m_content->pos(), viewport()->size());
    const bool fade = fadeInTiles && !(reduceMotion && reduceMotion());
    for (LibraryGridItem *tile : std::as_const(m_tiles)) {
        if (!tile->isVisibleTo(m_content) || !tile->geometry().intersects(view)) {
            // Forgotten once out of view, so the tile fades in again when it returns.
            m_onDisplay.remove(tile);
            continue;
        }
        if (m_onDisplay.contains(tile))
            continue;
        // Recorded even when fading is off, so switching it on later does not fade tiles already
        // in view.
        m_onDisplay.insert(tile);
        if (fade)
            tile->fadeIn(tile->tile().product ? 10 : 0);
    }
}

void LibraryGrid::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    displayTiles();
}

void LibraryGrid::hideEvent(QHideEvent *event)
{
    QScrollArea::hideEvent(event);
    // Shown again, the tiles in view come in anew.
    m_onDisplay.clear();
}

void LibraryGrid::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    relayout();
}

// Null when there is no such tile, which includes the position (-1, -1) of an empty selection.
LibraryGridItem *LibraryGrid::tileAt(int section, int item) const
{
    for (LibraryGridItem *tile : m_tiles)
        if (tile->section() == section && tile->item() == item)
            return tile;
    return nullptr;
}

LibraryGridItem *LibraryGrid::selectedTile() const
{
    return tileAt(m_selSection, m_selItem);
}

// Goes by the flag of each tile, not by the stored position, which holds a single tile only.
QList<LibraryGridItem *> LibraryGrid::selectedTiles() const
{
    QList<LibraryGridItem *> out;
    for (LibraryGridItem *tile : m_tiles)
        if (tile->isSelected())
            out << tile;
    return out;
}

// Makes this the one selected tile, also while organising. A position without a tile leaves the
// old selection as it is.
void LibraryGrid::selectItem(int section, int item, bool scroll)
{
    LibraryGridItem *tile = tileAt(section, item);
    if (!tile)
        return;
    for (LibraryGridItem *other : std::as_const(m_tiles))
        other->setSelected(other == tile);
    m_selSection = section;
    m_selItem = item;
    if (scroll)
        ensureWidgetVisible(tile, 0, 10);
}

void LibraryGrid::deselectAll()
{
    for (LibraryGridItem *tile : std::as_const(m_tiles))
        tile->setSelected(false);
    m_selSection = m_selItem = -1;
}

// True means the key was one of those listed, even if nothing moved; false lets keyPressEvent pass
// it on to the scroll area.
bool LibraryGrid::handleKey(int qtKey)
{
    GridKey key = GridKey::Other;
    switch (qtKey) {
    case Qt::Key_Left:
        key = GridKey::Left;
        break;
    case Qt::Key_Right:
        key = GridKey::Right;
        break;
    case Qt::Key_Up:
        key = GridKey::Up;
        break;
    case Qt::Key_Down:
        key = GridKey::Down;
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        key = GridKey::Return;
        break;
    case Qt::Key_Escape:
        key = GridKey::Escape;
        break;
    default:
        return false;
    }
    QList<int> counts;
    for (int s = 0; s < m_source->numberOfSections(); ++s)
        counts << m_source->numberOfItems(s);
    // With nothing selected the move is reckoned from the first tile of section 0.
    const GridMove move = gridKeyMove(key, qMax(0, m_selSection), qMax(0, m_selItem), counts, m_columns);
    switch (move.kind) {
    case GridMove::Select:
        // A target without a tile changes nothing and sends no signal.
        if (tileAt(move.section, move.item)) {
            selectItem(move.section, move.item);
            Q_EMIT selectionMoved();
        }
        break;
    case GridMove::FocusAbove:
        // The selection is cleared before the signal, so a listener already finds none.
        deselectAll();
        Q_EMIT focusAbove();
        break;
    case GridMove::ReturnKey:
        Q_EMIT returnPressed();
        break;
    case GridMove::EscapeKey:
        Q_EMIT escapePressed();
        break;
    case GridMove::None:
        break;
    }
    return true;
}

void LibraryGrid::keyPressEvent(QKeyEvent *event)
{
    if (!handleKey(event->key()))
        QScrollArea::keyPressEvent(event);
}

} // namespace zunds
