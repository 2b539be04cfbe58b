/*
 * Implements the icon grid's list view, its cells and its section headers. A paste in the list
 * becomes a script that runs through hooks shared by every appCollectionView, so setCanvasHooks
 * must be called before a paste can have an effect. Cells show their buttons on hover and use the
 * image name stored on the like button to decide whether it may hide again. Headers place their
 * children in resizeEvent and take their strip colours from the theme.
 */
#include "controls/ui/collections.h"

#include "controls/collectionrules.h"
#include "controls/controlcolours.h"
#include "controls/controlimages.h"
#include "controls/controltheme.h"
#include "controls/ui/imageviews.h"
#include "controls/ui/viewanimations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDragLeaveEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>

namespace zunds {

namespace {

// Key of the dynamic property through which setButtonImageName and buttonImageName share the name.
constexpr char kImageNameProperty[] = "zundsImageName";

// These belong to the program, not to one view: a later setCanvasHooks call replaces both for all
// views.
std::function<bool()> g_previewModeActive;
std::function<void(const QString &)> g_executeJS;

// A child widget does not paint its own background by default, so the palette colour shows only
// with auto-fill on.
void fillWidget(QWidget *widget, const QColor &colour)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

// Name and icon are set together so that they agree. mouseExited relies on the name, so a changed
// heart image must go through here and not through setIcon() alone.
void setButtonImageName(QAbstractButton *button, const QString &name)
{
    if (!button)
        return;
    button->setProperty(kImageNameProperty, name);
    button->setIcon(QIcon(QPixmap::fromImage(controlImage(name))));
}

// Gives an empty string for a null button and for one that never received a name.
QString buttonImageName(const QAbstractButton *button)
{
    return button ? button->property(kImageNameProperty).toString() : QString();
}

// --- appCollectionView --------------------------------------------------------------------

appCollectionView::appCollectionView(QWidget *parent) : QListView(parent)
{
    QPalette clear = palette();
    clear.setColor(QPalette::Base, Qt::transparent);
    setPalette(clear);
    viewport()->setAutoFillBackground(false);
    setFrameShape(QFrame::NoFrame);
}

void appCollectionView::setCanvasHooks(std::function<bool()> previewModeActive,
                                       std::function<void(const QString &)> executeJS)
{
    g_previewModeActive = std::move(previewModeActive);
    g_executeJS = std::move(executeJS);
}

void appCollectionView::paste()
{
    // Without a script hook a paste does nothing. A missing preview hook counts as not being in
    // preview.
    if (!g_executeJS || (g_previewModeActive && g_previewModeActive()))
        return;
    const QString text = collectionPasteText(QApplication::clipboard()->mimeData());
    // An empty clipboard has nothing to put into the canvas.
    if (text.isEmpty())
        return;
    g_executeJS(canvasPasteScript(text));
}

void appCollectionView::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste)) {
        paste();
        // Accepted even when paste() sent nothing, so the key does not travel on to a parent
        // widget.
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

// Only the opacity is restored: the effect stays installed and currentDragItem stays set. The
// QPointer turns null if the dragged widget has been deleted, and the cast gives null for a
// missing or different effect.
void appCollectionView::draggingExited()
{
    if (!currentDragItem)
        return;
    if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(currentDragItem->graphicsEffect()))
        effect->setOpacity(1.0);
}

void appCollectionView::dragLeaveEvent(QDragLeaveEvent *event)
{
    // The list's own handling of a drag leaving is not wanted here.
    draggingExited();
    event->accept();
}

QItemSelectionModel::SelectionFlags appCollectionView::selectionCommand(const QModelIndex &index,
                                                                        const QEvent *event) const
{
    // A click between items keeps the selection: the grid is never left
    // without one.
    if (!index.isValid() && event &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonRelease))
        return QItemSelectionModel::NoUpdate;
    // Clicks on an item, key moves and calls without an event follow the list's usual selection
    // rules.
    return QListView::selectionCommand(index, event);
}

// --- gridItemView, gridItem ------------------------------------------------------------------

gridItemView::gridItemView(QWidget *parent) : QWidget(parent)
{
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
}

// The selected flag is read at paint time, so code that changes it must also call update(), as
// gridItem::setSelected does.
void gridItemView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(gridItemCardRect(), gridItemCardRadius, gridItemCardRadius);
    p.fillPath(card, gridItemCardFill(selected, appDarkMode()));
}

void gridItemView::mouseEntered()
{
    // The like button decides for both: if it is missing or disabled, the info button is left as
    // it is too.
    if (!likeBtn || !likeBtn->isEnabled())
        return;
    likeBtn->show();
    if (infoBtn)
        infoBtn->show();
}

void gridItemView::mouseExited()
{
    if (!likeBtn || !likeBtn->isEnabled())
        return;
    if (infoBtn)
        infoBtn->hide();
    // A liked item keeps its heart.
    if (buttonImageName(likeBtn) != QLatin1String("heart_fill"))
        likeBtn->hide();
}

void gridItemView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // Hovering changes the buttons only while the application is active.
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        mouseEntered();
}

void gridItemView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        mouseExited();
}

gridItem::gridItem(gridItemView *view, QObject *parent) : QObject(parent), m_view(view)
{
}

// The item keeps its own flag, so isSelected() still answers after the view has been deleted.
void gridItem::setSelected(bool selected)
{
    m_selected = selected;
    if (m_view) {
        m_view->selected = selected;
        m_view->update();
    }
}

// --- collectionViewHeader ---------------------------------------------------------------------

collectionViewHeader::collectionViewHeader(QWidget *parent)
    : QWidget(parent), m_container(new QWidget(this)), m_label(new QLabel(m_container)),
      m_icon(new appImageView(m_container)), m_marker(new QWidget(m_container)),
      m_divider(new QWidget(m_container)), m_count(new QLabel(m_container))
{
    resize(240, 32);
    m_label->setGeometry(12, 0, 160, 32);
    m_icon->setGeometry(12, 8, 16, 16);
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    fillWidget(m_marker, palette().color(QPalette::Active, QPalette::Highlight));
    m_marker->hide();
    // The signal reports only later changes, so the first colours are applied directly.
    setTheme();
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, &collectionViewHeader::setTheme);
}

QColor collectionViewHeader::containerColour() const
{
    return collectionHeaderBackground(appDarkMode(), minimalColorMode);
}

// minimalColorMode is a plain field that feeds containerColour(). After changing it, call this to
// make the new colour visible.
void collectionViewHeader::setTheme()
{
    fillWidget(m_container, containerColour());
    fillWidget(m_divider, dividerColour(appDarkMode()));
}

// An empty name hides the icon. Only the title's x changes here, and resizeEvent reads that x
// back, so the indent survives later resizes.
void collectionViewHeader::setSectionIcon(const QString &iconName)
{
    if (iconName.isEmpty()) {
        m_icon->hide();
    } else {
        m_icon->setImage(controlImage(iconName));
        m_icon->setTint(systemSecondaryLabelColour(appDarkMode()));
        m_icon->show();
    }
    QRect label = m_label->geometry();
    label.moveLeft(int(sectionLabelX(iconName)));
    m_label->setGeometry(label);
}

// The children live in m_container, which fills the header, so both use the same coordinates.
void collectionViewHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_container->setGeometry(rect());
    // The title is as tall as the header the grid gives it room for.
    m_label->setGeometry(m_label->x(), 0, m_label->width(), height());
    m_count->setGeometry(width() - 60, 0, 48, height());
    // The title fills the header's height and reaches to the count.
    const int left = m_label->x();
    // At width 240 with the title at 12, the title is 240 - 64 - 12 = 164 wide and ends at 176, 4
    // short of the count at 180. Below width 236 the minimum of 160 applies.
    m_label->setGeometry(left, 0, std::max(160, width() - 64 - left), height());
    m_marker->setGeometry(width() - 70, height() / 2 - 2, 3, 3);
    m_marker->setMask(QRegion(0, 0, 3, 3, QRegion::Ellipse)); // radius 1.5
    m_divider->setGeometry(0, height() - 1, width(), 1);
}

} // namespace zunds
