/*
 * Paints filled panels whose colour depends on a material and a light or dark appearance, and
 * supplies a few scroll areas and a popup. An appearance is a widget property looked up through
 * the parents, with the app theme as fallback. A panel gets its shape from a mask image: some
 * subclasses build it in loaded(), which the base calls once the panel has a size, and painting
 * stretches the mask over the current bounds.
 */
#include "controls/ui/visualeffects.h"

#include "controls/controlshapes.h"
#include "controls/controltheme.h"
#include "controls/ui/viewanimations.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QWheelEvent>

namespace zunds {

namespace {

constexpr char kAppearanceProperty[] = "zundsAppearance";

} // namespace

// --- appearances ---------------------------------------------------------------------

void setAppearance(QWidget *view, ViewAppearance appearance)
{
    if (!view)
        return;
    view->setProperty(kAppearanceProperty, int(appearance));
    view->update();
}

ViewAppearance ownAppearance(const QWidget *view)
{
    const QVariant value = view ? view->property(kAppearanceProperty) : QVariant();
    return value.isValid() ? ViewAppearance(value.toInt()) : ViewAppearance::Inherited;
}

// The nearest widget with its own appearance wins, starting with the view itself, so a dark panel
// inside a light parent stays dark.
ViewAppearance effectiveAppearance(const QWidget *view)
{
    for (const QWidget *w = view; w; w = w->parentWidget()) {
        const ViewAppearance own = ownAppearance(w);
        if (own != ViewAppearance::Inherited)
            return own;
    }
    return themeAppearance(appDarkMode());
}

// Stores the present theme as the view's own appearance, so a later theme change does not alter it
// until this is called again.
void setViewAppearance(QWidget *view)
{
    setAppearance(view, themeAppearance(appDarkMode()));
}

// --- visualEffectView --------------------------------------------------------------------

visualEffectView::visualEffectView(QWidget *parent) : QWidget(parent)
{
    // Views that inherit their appearance follow the theme on their own.
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
}

void visualEffectView::setMaterial(EffectMaterial material)
{
    m_material = material;
    update();
}

void visualEffectView::setMaskImage(const QImage &mask)
{
    m_mask = mask;
    update();
}

QColor visualEffectView::fillColour() const
{
    return visualEffectFill(m_material, appearanceIsDark(effectiveAppearance(this), appDarkMode()));
}

QImage visualEffectView::maskFromShape(const QSizeF &bounds, const QPainterPath &shape)
{
    const QSize size = bounds.toSize();
    // An empty size gives a null image, which paintEvent takes as no mask and fills the whole
    // rectangle.
    if (size.isEmpty())
        return QImage();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The grey is opaque and only its alpha is used later; antialiasing turns edge pixels into
    // partial coverage.
    p.fillPath(shape, Qt::gray);
    return image;
}

void visualEffectView::loadOnce()
{
    if (m_loaded || size().isEmpty())
        return;
    // Set before the call, so that a resize or paint set off by loaded() cannot run it again.
    m_loaded = true;
    loaded();
}

void visualEffectView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    loadOnce();
}

void visualEffectView::paintEvent(QPaintEvent *)
{
    loadOnce();
    QPainter p(this);
    const QColor fill = fillColour();
    if (m_mask.isNull()) {
        p.fillRect(rect(), fill);
        return;
    }
    // Only the mask's coverage counts; an old mask is stretched over the
    // current bounds.
    const qreal ratio = devicePixelRatioF();
    // Sized in device pixels to stay sharp: a 100 by 40 view at ratio 2 gets a 200 by 80 layer.
    QImage layer((QSizeF(size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    layer.setDevicePixelRatio(ratio);
    layer.fill(Qt::transparent);
    QPainter lp(&layer);
    lp.setRenderHint(QPainter::SmoothPixmapTransform);
    lp.fillRect(rect(), fill);
    // Multiplies the fill by the mask's alpha. This needs its own layer, since on the widget's
    // painter the mode would also cut away what was painted beneath.
    lp.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    lp.drawImage(QRectF(rect()), m_mask);
    lp.end();
    p.drawImage(QPointF(0, 0), layer);
}

// --- the rounded panels -----------------------------------------------------------------------

QImage roundedVisualEffect::maskImageWithBounds(const QRectF &bounds) const
{
    return maskFromShape(bounds.size(), roundedEffectMask(bounds.size(), cornerRadius));
}

void roundedVisualEffect::refreshMask()
{
    setMaskImage(maskImageWithBounds(QRectF(rect())));
}

smallRoundedCornerVisualEffect::smallRoundedCornerVisualEffect(QWidget *parent) : visualEffectView(parent)
{
    setViewAppearance(this);
    setMaterial(EffectMaterial::Popover);
}

void smallRoundedCornerVisualEffect::loaded()
{
    setMaskImage(maskFromShape(size(), smallRoundedEffectMask(size())));
}

roundedVisualEffectRight::roundedVisualEffectRight(QWidget *parent) : visualEffectView(parent)
{
    setViewAppearance(this);
    setMaterial(EffectMaterial::Popover);
}

void roundedVisualEffectRight::loaded()
{
    setMaskImage(maskFromShape(size(), rightRoundedEffectMask(size())));
}

appVibrancyFill::appVibrancyFill(QWidget *parent) : visualEffectView(parent)
{
    setViewAppearance(this);
    setMaterial(EffectMaterial::Popover);
    // The base class connection only repaints; the stored appearance has to be replaced too.
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this,
            [this] { setViewAppearance(this); });
}

appVisualFXView::appVisualFXView(QWidget *parent) : visualEffectView(parent)
{
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this,
            [this] { setViewAppearance(this); });
    // A parent passed to the constructor is set by the base class, before this class's event() can
    // be reached, so the ParentChange path does not cover it.
    if (parent)
        movedToWindow();
}

void appVisualFXView::movedToWindow()
{
    setViewAppearance(this);
    setMaterial(EffectMaterial::Popover);
}

bool appVisualFXView::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange && parentWidget())
        movedToWindow();
    return visualEffectView::event(event);
}

// --- scroll views ----------------------------------------------------------------------------------

bool nestedScrollView::documentFits() const
{
    const QWidget *document = widget();
    // A viewport of 200 over a document of 150 fits; with no document the result is false and the
    // wheel takes the normal path.
    return document && viewport()->height() >= document->height();
}

void nestedScrollView::wheelEvent(QWheelEvent *event)
{
    if (!documentFits()) {
        QScrollArea::wheelEvent(event);
        // Accepted even at the end of the range, so the wheel does not pass on to an outer scroll
        // view.
        event->accept();
        return;
    }
    // Nothing to scroll here: the enclosing scroll view scrolls instead.
    QAbstractScrollArea *outer = nullptr;
    for (QWidget *w = parentWidget(); w && !outer; w = w->parentWidget())
        outer = qobject_cast<QAbstractScrollArea *>(w);
    if (!outer) {
        event->ignore();
        return;
    }
    QWidget *target = outer->viewport();
    QWheelEvent forwarded(target->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                          event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                          event->phase(), event->inverted(), event->source());
    QCoreApplication::sendEvent(target, &forwarded);
    // Left unaccepted, the event would go on to the parents and the outer view could scroll twice.
    event->accept();
}

roundedScrollView::roundedScrollView(QWidget *parent) : QScrollArea(parent)
{
}

void roundedScrollView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    QPainterPath corners;
    corners.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    // A widget mask is a fixed pixel region, so it is rebuilt on each resize; it clips the
    // viewport and content as well as the frame.
    setMask(QRegion(corners.toFillPolygon().toPolygon()));
}

void layerTreeScrollView::hideVisualEffectSubviews()
{
    for (QObject *child : children()) {
        if (auto *effect = qobject_cast<visualEffectView *>(child))
            effect->hide();
    }
}

bool layerTreeScrollView::event(QEvent *event)
{
    const bool handled = QScrollArea::event(event);
    switch (event->type()) {
    // At ChildAdded a child may not be fully constructed and the cast could fail, so ChildPolished
    // is used; Show and Paint catch effect views shown later.
    case QEvent::ChildPolished:
    case QEvent::Show:
    case QEvent::Paint:
        hideVisualEffectSubviews();
        break;
    default:
        break;
    }
    return handled;
}

// --- addContentPopover -------------------------------------------------------------------------------

addContentPopover::addContentPopover(QWidget *parent) : QWidget(parent, Qt::Popup)
{
}

// Each fade starts at the sidebar's current opacity, so one already opaque looks unchanged, and
// fadeIn skips a null one.
void addContentPopover::popoverDidClose()
{
    ViewAnimations &animations = ViewAnimations::sharedAnimationController();
    animations.fadeIn(leftSidebar, float(ViewAnimations::kDefaultDuration));
    animations.fadeIn(rightSidebar, float(ViewAnimations::kDefaultDuration));
}

// Runs whether a click outside or a call to hide() dismisses the popup, since both end in a hide
// event.
void addContentPopover::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    popoverDidClose();
}

} // namespace zunds
