/*
 * Provides widget-built rows, their cells and a table view that share the theme's selection and
 * card colours. Tags, identifiers and tints live as dynamic properties on the widgets, so a row
 * can find and restyle its parts without knowing their classes. A row's paint event calls a
 * virtual drawing hook only while the row is selected, and a change of selection calls a second
 * hook before the repaint. The table view settles the selection first and then opens its menu.
 */
#include "controls/ui/tables.h"

#include "controls/controltheme.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace zunds {

namespace {

constexpr char kTagProperty[] = "zundsViewTag";
constexpr char kIdentifierProperty[] = "zundsIdentifier";
constexpr char kContentTintProperty[] = "contentTint";

// Reads the Active group, so the accent stays the same when the window loses focus.
QColor accentColour(const QWidget *view)
{
    return view->palette().color(QPalette::Active, QPalette::Highlight);
}

void setContentTint(QWidget *view, const QColor &tint)
{
    // Paint code calls this, so an unchanged tint must not ask for another repaint. Two invalid
    // colours compare equal, so clearing an absent tint does nothing.
    if (!view || viewContentTint(view) == tint)
        return;
    view->setProperty(kContentTintProperty, tint);
    view->update();
}

void paintCard(QWidget *cell)
{
    QPainter p(cell);
    p.setRenderHint(QPainter::Antialiasing);
    const CellCard card = tableCellCard(QSizeF(cell->size()), appDarkMode());
    // A fully transparent stroke switches the pen off instead of drawing an invisible line.
    p.setPen(card.stroke.alpha() > 0 ? QPen(card.stroke, card.lineWidth) : QPen(Qt::NoPen));
    p.setBrush(card.fill);
    p.drawRoundedRect(card.rect, card.radius, card.radius);
}

} // namespace

// --- tags and identifiers -----------------------------------------------------------------

void setViewTag(QWidget *view, int tag)
{
    if (view)
        view->setProperty(kTagProperty, tag);
}

// An unset property reads as 0, so a search for tag 0 finds the first untagged widget.
int viewTag(const QWidget *view)
{
    return view ? view->property(kTagProperty).toInt() : 0;
}

// Searches one level of children at a time, so a tag on a direct child wins over the same tag
// deeper down. The root itself is not tested, and nullptr means no match.
QWidget *viewWithTag(const QWidget *root, int tag)
{
    if (!root)
        return nullptr;
    QList<QWidget *> level = root->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
    while (!level.isEmpty()) {
        QList<QWidget *> next;
        for (QWidget *w : level) {
            if (viewTag(w) == tag)
                return w;
            next += w->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        }
        level = next;
    }
    return nullptr;
}

void setViewIdentifier(QWidget *view, const QString &identifier)
{
    if (view && viewIdentifier(view) != identifier) {
        view->setProperty(kIdentifierProperty, identifier);
        view->update();
    }
}

QString viewIdentifier(const QWidget *view)
{
    return view ? view->property(kIdentifierProperty).toString() : QString();
}

// Without a stored tint the conversion yields an invalid colour.
QColor viewContentTint(const QWidget *view)
{
    return view ? view->property(kContentTintProperty).value<QColor>() : QColor();
}

// --- tableRowView ------------------------------------------------------------------------------

void tableRowView::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    // The flag changes before the hook runs, so an override of selectionChanged already sees the
    // new state.
    m_selected = selected;
    selectionChanged();
    update();
}

QList<QWidget *> tableRowView::cellViews() const
{
    QList<QWidget *> cells;
    for (QWidget *w : findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly)) {
        // Dialogs and popups can be children of the row too, but as windows they are not cells.
        if (!w->isWindow())
            cells << w;
    }
    // Sorting by x gives the visual order whatever the order of creation. Being stable, it keeps
    // child order for cells at the same x, as before a first layout.
    std::stable_sort(cells.begin(), cells.end(),
                     [](const QWidget *a, const QWidget *b) { return a->x() < b->x(); });
    return cells;
}

void tableRowView::paintEvent(QPaintEvent *)
{
    if (!m_selected)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    drawSelection(p);
}

void appTableRowView::drawSelection(QPainter &p)
{
    const RowSelectionColours c = appTableRowSelection(appDarkMode());
    // Half a pixel of inset puts the 1-wide pen on whole pixels: in a row 100 wide the outline
    // runs from 0.5 to 99.5 and covers 0 to 100.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(c.stroke, 1));
    p.setBrush(c.fill);
    p.drawRect(r);
}

void appTableRowViewAlt::drawSelection(QPainter &p)
{
    p.fillRect(rect(), appTableRowAltSelection(appDarkMode()).fill);
}

// Without a parent table, or once that table is destroyed, the whole row counts. With a table but
// no cells the rectangle is empty, and drawSelection then paints nothing.
QRectF iOSStyleTableRowView::selectionRect() const
{
    if (!parentTable)
        return QRectF(rect());
    const QList<QWidget *> cells = cellViews();
    return cells.isEmpty() ? QRectF() : QRectF(cells.first()->geometry());
}

void iOSStyleTableRowView::drawSelection(QPainter &p)
{
    const QRectF r = selectionRect();
    if (r.isEmpty())
        return;
    const RowSelectionColours c = iosStyleRowSelection(appDarkMode(), primaryMode, accentColour(this));
    QPainterPath path;
    path.addRoundedRect(r, 6.5, 6.5);
    p.fillPath(path, c.fill);
    p.strokePath(path, QPen(c.stroke, 2));
}

// --- layerTreeTableRowView ---------------------------------------------------------------------------

void layerTreeTableRowView::setLayerContentsHighlightState()
{
    const bool dark = appDarkMode();
    // A missing part is fine here: viewWithTag gives nullptr and the setters ignore it.
    setContentTint(viewWithTag(this, iconTag), layerIconTint(dark));
    QWidget *visibility = viewWithTag(this, visibilityTag);
    // In the light theme this removes the mark an earlier selected paint left on the indicator;
    // drawSelection puts it back if the row is still selected.
    if (dark) {
        setViewIdentifier(visibility, QStringLiteral("darkmode"));
    } else if (QWidget *indicator = viewWithTag(this, indicatorTag);
               indicator && viewIdentifier(indicator) == QLatin1String("selected")) {
        setViewIdentifier(indicator, QString());
    }
    // Without a node the button keeps its state. setChecked can emit toggled but not clicked, so
    // slots on clicked do not run during a repaint.
    if (node) {
        if (auto *button = qobject_cast<QAbstractButton *>(visibility))
            button->setChecked(textReadsTrue(node->isHidden));
    }
}

void layerTreeTableRowView::paintEvent(QPaintEvent *event)
{
    // The parts are reset to their unselected look first, because the base paint may call
    // drawSelection, which turns the icon white. In the other order the reset would undo that.
    setLayerContentsHighlightState();
    tableRowView::paintEvent(event);
}

void layerTreeTableRowView::drawSelection(QPainter &p)
{
    p.fillRect(selectionRect(), accentColour(this));
    setContentTint(viewWithTag(this, iconTag), Qt::white);
    if (!appDarkMode())
        setViewIdentifier(viewWithTag(this, indicatorTag), QStringLiteral("selected"));
}

void layerTreeTableRowView::selectionChanged()
{
    // Selecting or deselecting a row never leaves its title open for typing.
    const QList<QWidget *> cells = cellViews();
    if (cells.isEmpty())
        return;
    // The first cell may be the title field itself or a container with the field somewhere inside;
    // both are handled.
    auto *field = qobject_cast<QLineEdit *>(cells.first());
    if (!field)
        field = cells.first()->findChild<QLineEdit *>();
    if (field)
        field->setReadOnly(true);
}

// --- cells ----------------------------------------------------------------------------------------------

void appTableCellView::paintEvent(QPaintEvent *)
{
    if (!titleMode)
        paintCard(this);
}

void iosStyleTableCell::paintEvent(QPaintEvent *)
{
    paintCard(this);
}

// --- appTableView ---------------------------------------------------------------------------------------

appTableView::appTableView(QWidget *parent) : QTableView(parent)
{
    // A transparent base and an unfilled viewport together let the background of the surrounding
    // widget show through.
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    viewport()->setAutoFillBackground(false);
    setFrameShape(QFrame::NoFrame);
    setShowGrid(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    horizontalHeader()->setStretchLastSection(true);
}

// The menu is held by a guarded pointer and not owned; if its owner deletes it, the table simply
// has no menu.
void appTableView::setMenu(QMenu *menu)
{
    m_menu = menu;
}

// Asking for the menu can change the selection, even when no menu is set and nullptr comes back.
QMenu *appTableView::menuForEvent(const QPoint &pos)
{
    const QModelIndex hit = indexAt(pos);
    QList<int> selected;
    if (selectionModel()) {
        for (const QModelIndex &index : selectionModel()->selectedRows())
            selected << index.row();
    }
    // A click that hits no row is passed on as -1; an empty result means no menu and leaves the
    // selection alone.
    const std::optional<QList<int>> rows = contextMenuSelection(hit.isValid() ? hit.row() : -1, selected);
    if (!rows)
        return nullptr;
    if (*rows != selected && selectionModel()) {
        // ClearAndSelect with Rows replaces the old selection by the whole clicked row and makes
        // the clicked cell current.
        selectionModel()->setCurrentIndex(hit,
                                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    return m_menu;
}

void appTableView::contextMenuEvent(QContextMenuEvent *event)
{
    // Delivered through the viewport: the position is in its coordinates.
    QMenu *menu = menuForEvent(event->pos());
    if (!menu) {
        // Ignoring the event lets the parent widget offer its own menu.
        event->ignore();
        return;
    }
    // exec returns only when the menu has closed.
    menu->exec(event->globalPos());
    event->accept();
}

} // namespace zunds
