/*
 * Implements the widgets that paint themed surfaces: backgrounds, dividers, toolbar strips, chat
 * bubbles, floating cards and frames. The themed paint handlers ask for their colours afresh on
 * every paint, and a theme change merely schedules a repaint, so no colour has to be pushed into
 * them. The separator line and the button container instead keep the colours read when they were
 * built. Window backgrounds also share one file-wide flag that decides whether mouse events pass
 * through them.
 */
#include "controls/ui/backgrounds.h"

#include "controls/controlgeometry.h"
#include "controls/controltheme.h"
#include "controls/ui/visualeffects.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace zunds {

// Kept outside the widgets so that a window background built while the duplicate window is open
// starts transparent to the mouse too; the constructor reads it, setDuplicateWindowOpen() writes
// it.
static bool g_duplicateWindowOpen = false;

// Passing the view as the receiver lets Qt drop the connection when the view is destroyed. The
// empty qOverload picks the update() without arguments. This refreshes a view properly only if its
// paintEvent looks its colours up again.
static void followTheme(QWidget *view)
{
    QObject::connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, view,
                     qOverload<>(&QWidget::update));
}

// --- themedBackgroundView ---------------------------------------------------------

themedBackgroundView::themedBackgroundView(BackgroundKind kind, Shape shape, QWidget *parent)
    : QWidget(parent), m_kind(kind), m_shape(shape)
{
    // The split view's toolbar has only its bottom hairline.
    m_hideTopDivider = kind == BackgroundKind::SplitViewToolbar;
    followTheme(this);
}

bool themedBackgroundView::appDarkModeNow()
{
    return appDarkMode();
}

// Fills come before lines because the lines lie on top of them. Hairlines are 0.5 thick, so
// without antialiasing they could vanish or grow to a full pixel.
void themedBackgroundView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const BackgroundColours c = colours();
    const QRectF r = QRectF(rect());
    const double hair = 0.5;
    switch (m_shape) {
    case Shape::Fill:
        p.fillRect(r, c.fill);
        break;
    case Shape::FramedFill: {
        // A 2-wide stroke inside a clip to the bounds leaves a 1-point frame.
        p.setClipRect(r);
        p.fillRect(r, c.fill);
        p.setPen(QPen(c.line, 2));
        p.drawRect(r);
        break;
    }
    case Shape::RoundedFill: {
        QPainterPath path;
        path.addRoundedRect(r, m_radius, m_radius);
        p.fillPath(path, c.fill);
        break;
    }
    // The stroke is centred on the path, so clipping to that same path cuts off its outer half and
    // leaves a black frame 1 wide.
    case Shape::RoundedFrame: {
        QPainterPath path;
        path.addRoundedRect(r, m_radius, m_radius);
        p.setClipPath(path);
        p.fillPath(path, c.fill);
        p.strokePath(path, QPen(Qt::black, 2));
        break;
    }
    // At a height of 30 the bottom hairline covers 29.5 to 30, and the top one, unless hidden, 0
    // to 0.5.
    case Shape::TopBottomHairlines:
        p.fillRect(r, c.fill);
        p.fillRect(QRectF(0, r.height() - hair, r.width(), hair), c.line);
        if (!m_hideTopDivider)
            p.fillRect(QRectF(0, 0, r.width(), hair), c.line);
        break;
    case Shape::LeftHairline:
        p.fillRect(r, c.fill);
        if (m_leftDivider)
            p.fillRect(QRectF(0, 0, hair, r.height()), c.line);
        break;
    // Paints no fill, so whatever lies behind stays visible. The half-point inset centres the pen
    // on the outermost pixels: at a width of 100 the sides run at 0.5 and 99.5.
    case Shape::Frame:
        p.setPen(QPen(Qt::black, ControlTheme::instance().hairlineWidth()));
        p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
        break;
    }
}

// An accepted press ends here; QWidget's own handler ignores it, which lets it travel on to the
// parent.
void themedBackgroundView::mousePressEvent(QMouseEvent *event)
{
    if (m_swallowClicks)
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

// --- appWindowBackground ------------------------------------------------------------

appWindowBackground::appWindowBackground(QWidget *parent) : QWidget(parent)
{
    followTheme(this);
    setCornerMode(false);
    setAttribute(Qt::WA_TransparentForMouseEvents, g_duplicateWindowOpen);
}

void appWindowBackground::setDuplicateWindowOpen(bool open)
{
    // While the duplicate-section window is open, clicks go to the views
    // behind every window background.
    g_duplicateWindowOpen = open;
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *background = qobject_cast<appWindowBackground *>(widget))
            background->setAttribute(Qt::WA_TransparentForMouseEvents, open);
    }
}

void appWindowBackground::setCornerMode(bool fullScreen)
{
    m_radius = fullScreen ? 0 : 12;
    m_border = fullScreen ? 0 : 0.5;
    update();
}

BackgroundColours appWindowBackground::colours() const
{
    return backgroundColours(BackgroundKind::WindowBackground, appDarkMode());
}

void appWindowBackground::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const BackgroundColours c = colours();
    // The pen straddles the outline, so insetting by half the border keeps it whole: a 0.5 border
    // gives an inset of 0.25 and a stroke from 0 to 0.5.
    const QRectF r = QRectF(rect()).adjusted(m_border / 2, m_border / 2, -m_border / 2, -m_border / 2);
    // A pen of width 0 would still draw a one-pixel line in Qt, so full screen needs NoPen to lose
    // its border.
    p.setPen(m_border > 0 ? QPen(c.line, m_border) : QPen(Qt::NoPen));
    p.setBrush(c.fill);
    p.drawRoundedRect(r, m_radius, m_radius);
}

void appWindowBackground::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Zooms the window (maximise and back), as a double click on a title does.
    if (QWidget *w = window()) {
        if (w->isMaximized())
            w->showNormal();
        else
            w->showMaximized();
    }
    event->accept();
}

// --- splitViewDivider -------------------------------------------------------------------

splitViewDivider::splitViewDivider(bool verticalMode, bool thickMode, QWidget *parent)
    : QWidget(parent), m_vertical(verticalMode), m_thick(thickMode)
{
    followTheme(this);
}

QRectF splitViewDivider::lineRect() const
{
    return splitViewDividerRect(size(), m_vertical, m_thick);
}

void splitViewDivider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(lineRect(), dividerColour(appDarkMode()));
}

// --- appSubWindowToolbarView -------------------------------------------------------------

appSubWindowToolbarView::appSubWindowToolbarView(QWidget *parent) : QWidget(parent)
{
    followTheme(this);
}

// Takes only x and width from the computed frames; each child keeps its own y and height. Within
// this class it runs on resize, so call it after setting fitSubviews or adding children.
void appSubWindowToolbarView::layoutSubviews()
{
    if (!fitSubviews)
        return;
    QList<QWidget *> children;
    // Child windows such as menus and dialogs are skipped, or they would use up a slot. Child i
    // gets frame i, and since raise() and lower() reorder this list, they can also change a
    // child's place.
    for (QObject *child : QWidget::children()) {
        if (auto *w = qobject_cast<QWidget *>(child); w && !w->isWindow())
            children << w;
    }
    const QList<QRectF> frames = fitSubviewFrames(int(children.size()), width(), 0, 0);
    for (int i = 0; i < children.size(); ++i) {
        const QRect g = children[i]->geometry();
        children[i]->setGeometry(int(frames[i].x()), g.y(), int(frames[i].width()), g.height());
    }
}

void appSubWindowToolbarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void appSubWindowToolbarView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const BackgroundColours c = backgroundColours(BackgroundKind::SubWindowToolbar, appDarkMode());
    p.fillRect(rect(), c.fill);
    // Top-down: the hairline "near the top" sits one point below the top.
    p.fillRect(QRectF(0, 0.5, width(), 0.5), c.line);
    // With bottomEdge set the lower hairline is left out.
    if (!bottomEdge)
        p.fillRect(QRectF(0, height() - 0.5, width(), 0.5), c.line);
}

// The view changes no width or visibility itself; it emits a signal with the side's tag and leaves
// the work to the receivers. The menu can live on the stack because exec() blocks until it closes.
void appSubWindowToolbarView::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu menu(QStringLiteral("Context"), this);
    const int tag = rightEdge ? 1 : 0;
    QAction *reset = menu.addAction(localizedText(QStringLiteral("Reset Width")));
    reset->setIcon(QIcon::fromTheme(rightEdge ? QStringLiteral("go-last") : QStringLiteral("go-first")));
    reset->setData(tag);
    connect(reset, &QAction::triggered, this, [this, tag] { Q_EMIT resetSideBarWidth(tag); });
    QAction *hide = menu.addAction(localizedText(QStringLiteral("Hide Sidebar")));
    hide->setData(tag);
    connect(hide, &QAction::triggered, this, [this, tag] { Q_EMIT hideSideBar(tag); });
    menu.exec(event->globalPos());
}

// --- bubbleView ----------------------------------------------------------------------------

bubbleView::bubbleView(bool outgoing, QWidget *parent) : QWidget(parent), isOutgoing(outgoing)
{
    followTheme(this);
}

// Walks the outline along the bottom, up the right side, back along the top, and lets
// closeSubpath() draw the left edge. The rounded corners are curves pulled towards the true
// corner. An outgoing bubble of 100 by 40 starts at (0, 40), runs to (90, 40) and curves to (100,
// 30).
void bubbleView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF b = QRectF(rect());
    const double radius = 10;
    // Top-down coordinates: the sharp corner is at the bottom left for
    // outgoing bubbles and at the bottom right for the others.
    QPainterPath path;
    if (isOutgoing) {
        path.moveTo(b.bottomLeft());
        path.lineTo(b.right() - radius, b.bottom());
        path.quadTo(b.bottomRight(), QPointF(b.right(), b.bottom() - radius));
    } else {
        path.moveTo(b.left(), b.bottom() - radius);
        path.quadTo(b.bottomLeft(), QPointF(b.left() + radius, b.bottom()));
        path.lineTo(b.bottomRight());
    }
    path.lineTo(b.right(), b.top() + radius);
    path.quadTo(b.topRight(), QPointF(b.right() - radius, b.top()));
    path.lineTo(b.left() + radius, b.top());
    path.quadTo(b.topLeft(), QPointF(b.left(), b.top() + radius));
    path.closeSubpath();
    p.fillPath(path, bubbleColour(isOutgoing, appDarkMode()));
}

// --- roundedFloatView, selectionOutlineView, appShortcutsView ---------------------------------

roundedFloatView::roundedFloatView(QWidget *parent) : QWidget(parent)
{
    followTheme(this);
}

void roundedFloatView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const BackgroundColours c = backgroundColours(BackgroundKind::RoundedFloat, appDarkMode());
    // The margins leave exactly the room the shadow needs. It spreads 5 and drops 4, so it reaches
    // 5 at the sides, 4 + 5 = 9 below and 5 - 4 = 1 above. Change them together with the loop
    // below, or the shadow gets cut off.
    const QRectF card = QRectF(rect()).adjusted(5, 1, -5, -9);
    // A soft shadow 4 points below the card.
    for (int i = 5; i >= 1; --i) {
        QColor shade = c.line;
        shade.setAlphaF(shade.alphaF() / 6.0);
        p.setPen(Qt::NoPen);
        p.setBrush(shade);
        p.drawRoundedRect(card.translated(0, 4).adjusted(-i, -i, i, i), radius + i, radius + i);
    }
    p.setBrush(c.fill);
    p.drawRoundedRect(card, radius, radius);
}

void selectionOutlineView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    // Inset by half the pen width, so the 2-wide frame stays fully inside the widget.
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void appShortcutsView::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

// --- appHorizontalLine, appBtnContainer, appSheetBackground ---------------------------------

appHorizontalLine::appHorizontalLine(QWidget *parent)
    : QWidget(parent), m_colour(horizontalLineColour(appDarkMode()))
{
    // In a layout the line stretches sideways while its height stays at the 1 given by sizeHint().
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void appHorizontalLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Centres the line if the widget is made taller: a height of 5 puts it at y = 2.
    p.fillRect(QRectF(0, (height() - 1) / 2.0, width(), 1), m_colour);
}

appBtnContainer::appBtnContainer(QWidget *parent)
    : QWidget(parent), m_colours(btnContainerColours(appDarkMode()))
{
}

void appBtnContainer::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double inset = borderWidth / 2;
    // A fully transparent line colour means no border, so the pen is dropped.
    p.setPen(m_colours.line.alpha() > 0 ? QPen(m_colours.line, borderWidth) : QPen(Qt::NoPen));
    p.setBrush(m_colours.fill);
    p.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), cornerRadius, cornerRadius);
}

// Works through a side effect on the window instead of painting. By paint time the widget sits in
// its window, whereas during construction window() could still return the widget itself.
void appSheetBackground::paintEvent(QPaintEvent *)
{
    if (appDarkMode())
        setAppearance(window(), ViewAppearance::VibrantDark);
}

} // namespace zunds
