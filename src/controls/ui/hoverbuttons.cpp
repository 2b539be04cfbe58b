/*
 * Paints and animates the program's buttons. A paint event enters appPaintedButton, which applies
 * the zoom ViewAnimations reports for the widget and hands the painter to the virtual paintFace;
 * the overrides here pick their colours and finish in paintFlatFace. Pointer events start zooms on
 * the shared controller and leave the drawing to later paint events. Theme changes reach a button
 * through connectTheme, which calls its virtual setTheme. The sheen is a separate looping
 * animation whose value is the time within the cycle, drawn over the finished face.
 */
#include "controls/ui/hoverbuttons.h"

#include "controls/controlcolours.h"
#include "controls/controlgeometry.h"
#include "controls/controltheme.h"
#include "controls/imageoperations.h"
#include "controls/ui/viewanimations.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionButton>
#include <QVariantAnimation>

namespace zunds {

static ViewAnimations &animations()
{
    return ViewAnimations::sharedAnimationController();
}

// --- appPaintedButton -------------------------------------------------------

appPaintedButton::appPaintedButton(QWidget *parent) : QPushButton(parent)
{
}

appPaintedButton::appPaintedButton(const QString &title, QWidget *parent) : QPushButton(title, parent)
{
}

// Call this once per button: each call makes another connection, and setTheme would run once for
// each. The button is the context object, so the connection ends with it.
void appPaintedButton::connectTheme()
{
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, [this] {
        setTheme();
        update();
    });
}

void appPaintedButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double scale = ViewAnimations::viewScale(this);
    if (scale != 1.0) {
        // The three steps zoom about the centre instead of the top-left corner: at 1.1, the left
        // edge of a 100-wide face moves from 0 to 50 - 55 = -5. QRectF keeps the half pixel that
        // QRect::center() drops, 12.5 instead of 12 for a width of 25.
        const QPointF centre = QRectF(rect()).center();
        painter.translate(centre);
        painter.scale(scale, scale);
        painter.translate(-centre);
    }
    paintFace(painter);
}

// Drawing through the painter passed in, not a new one, is what lets the platform face take the
// zoom set in paintEvent.
void appPaintedButton::paintFace(QPainter &painter)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}

void appPaintedButton::paintFlatFace(QPainter &painter, const QColor &background, const QColor &border,
                                     double borderWidth, double radius, const QColor &tint)
{
    // A pen straddles its path, so the rectangle shrinks by half the border width. With a border
    // of 1 on a 30-wide button, the path runs from 0.5 to 29.5 and the stroke covers 0 to 30.
    const QRectF r =
        QRectF(rect()).adjusted(borderWidth / 2, borderWidth / 2, -borderWidth / 2, -borderWidth / 2);
    // A pen of width 0 would still draw a one-pixel line, so no border has to mean NoPen.
    painter.setPen(borderWidth > 0 && border.isValid() ? QPen(border, borderWidth) : QPen(Qt::NoPen));
    painter.setBrush(background);
    painter.drawRoundedRect(r, radius, radius);
    QRect content = rect();
    if (!icon().isNull()) {
        // The pixmap is asked for at the screen's pixel ratio to stay sharp; drawImage then fits
        // it to iconRect, which is in logical units.
        QImage image = icon().pixmap(iconSize(), devicePixelRatio()).toImage();
        if (tint.isValid())
            image = tintedImageFromImage(image, tint);
        const QSize size = iconSize();
        // Without a title the icon is centred. With one, a 16-pixel icon on a 30-high button sits
        // at x 6 and y 14 - 8 = 6; its right() is 21, so the title is centred in the space that
        // starts at 25.
        QRect iconRect(QPoint(0, 0), size);
        if (text().isEmpty())
            iconRect.moveCenter(content.center());
        else
            iconRect.moveTopLeft(QPoint(content.left() + 6, content.center().y() - size.height() / 2));
        painter.drawImage(iconRect, image);
        if (!text().isEmpty())
            content.setLeft(iconRect.right() + 4);
    }
    if (!text().isEmpty()) {
        // An invalid tint means untinted: the icon keeps its own colours and the title takes the
        // palette's.
        painter.setPen(tint.isValid() ? tint : palette().color(QPalette::ButtonText));
        painter.setFont(font());
        painter.drawText(content, Qt::AlignCenter, text());
    }
}

// --- appHoverBtn ------------------------------------------------------------

appHoverBtn::appHoverBtn(QWidget *parent) : appPaintedButton(parent)
{
    setAttribute(Qt::WA_Hover);
}

appHoverBtn::appHoverBtn(const QString &title, QWidget *parent) : appPaintedButton(title, parent)
{
    setAttribute(Qt::WA_Hover);
}

// The connection is string-based, so action must come from the SLOT() macro. If either target or
// action is null, nothing is connected. The parent owns the button; without a parent, the caller
// does.
appHoverBtn *appHoverBtn::buttonWithTitle(const QString &title, const QObject *target, const char *action,
                                          QWidget *parent)
{
    auto *button = new appHoverBtn(title, parent);
    if (target && action)
        QObject::connect(button, SIGNAL(clicked()), target, action);
    return button;
}

// All four pointer handlers ask for the factor again, so changing the fill flag or the custom
// factor while the pointer is inside changes what the next scaleDown is given.
double appHoverBtn::scaleFactor() const
{
    return hoverScaleFactor(m_fillBtn, m_customScaleFactor);
}

void appHoverBtn::enterEvent(QEnterEvent *event)
{
    if (isEnabled())
        animations().scaleUp(this, float(scaleFactor()), false);
    appPaintedButton::enterEvent(event);
}

void appHoverBtn::leaveEvent(QEvent *event)
{
    if (isEnabled())
        animations().scaleDown(this, float(scaleFactor()), 0.25f);
    appPaintedButton::leaveEvent(event);
}

void appHoverBtn::mousePressEvent(QMouseEvent *event)
{
    if (isEnabled())
        animations().scaleDown(this, float(scaleFactor()), 0.15f);
    appPaintedButton::mousePressEvent(event);
}

void appHoverBtn::mouseReleaseEvent(QMouseEvent *event)
{
    // The base call comes first because it emits clicked(), and a slot may disable the button.
    // Testing isEnabled() afterwards then skips the zoom.
    appPaintedButton::mouseReleaseEvent(event);
    if (isEnabled())
        animations().scaleUp(this, float(scaleFactor()), false);
}

// Starts a sheen only if the highlight flag is set and none exists, so one begun earlier by
// startHighlight is left running.
void appHoverBtn::showEvent(QShowEvent *event)
{
    appPaintedButton::showEvent(event);
    if (m_highlight && !m_sheen)
        addAnimatedHighlight(0);
}

void appHoverBtn::hideEvent(QHideEvent *event)
{
    // Leaving the window ends the sheen.
    if (m_sheen) {
        // The animation is stopped at once but deleted later from the event loop; m_sheen is a
        // QPointer and turns null only when that deletion has happened.
        m_sheen->stop();
        m_sheen->deleteLater();
    }
    appPaintedButton::hideEvent(event);
}

// Works whatever the highlight flag says. Without the flag, a sheen ended by hideEvent is not
// started again by showEvent.
void appHoverBtn::startHighlight()
{
    setDown(false);
    addAnimatedHighlight(0);
}

bool appHoverBtn::sheenRunning() const
{
    return m_sheen && m_sheen->state() == QAbstractAnimation::Running;
}

void appHoverBtn::addAnimatedHighlight(float extraSeconds)
{
    // Kept for paintEvent, which works the timing out again from this value and the width.
    m_sheenExtra = extraSeconds;
    if (m_sheen)
        m_sheen->deleteLater();
    const SheenTiming timing = sheenTiming(extraSeconds, width());
    auto *animation = new QVariantAnimation(this);
    // The value runs linearly from 0 to the cycle length over that many seconds, so it reads
    // directly as seconds into the cycle: with a cycle of 4, it is 2.0 after 2000 ms. It loops
    // until hidden or replaced.
    animation->setStartValue(0.0);
    animation->setEndValue(timing.cycle);
    animation->setDuration(int(timing.cycle * 1000));
    animation->setLoopCount(-1);
    connect(animation, &QVariantAnimation::valueChanged, this, [this] { update(); });
    m_sheen = animation;
    animation->start();
}

void appHoverBtn::paintEvent(QPaintEvent *event)
{
    // The face must be finished first: the sheen lies on top, and the base's painter has to end
    // before another opens on the same widget. The new painter has no zoom, so the sheen follows
    // the unscaled rectangle.
    appPaintedButton::paintEvent(event);
    if (!m_sheen)
        return;
    const double t = m_sheen->currentValue().toDouble();
    const SheenTiming timing = sheenTiming(m_sheenExtra, width());
    const bool dots = m_sheenDots;
    // With dots, the outline is a pill (half the height) or has corners of 5. Without dots, half
    // the width makes it a circle on a square button.
    const double radius = dots ? (m_isRounded ? height() / 2.0 : 5.0) : width() / 2.0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath outline;
    outline.addRoundedRect(QRectF(rect()), radius, radius);
    painter.setClipPath(outline);
    // The stripe: a soft white band at −45° sweeping from left to right.
    const double stripeOpacity = sheenFade(t, timing.stripeBegin, timing.stripeFade);
    if (stripeOpacity > 0) {
        const double stripeWidth = dots ? 10 : 2;
        // With dots on a 100-wide button the stripe travels from -20 to 120 and is at 50 halfway.
        // Without dots on a 40-wide one it goes from -10 to 40. The clamp parks it at either end
        // outside its moving time.
        const double startX = dots ? -20 : -10;
        const double endX = width() + startX + (dots ? 40 : 10);
        const double progress = std::clamp((t - timing.stripeBegin) / timing.stripeMove, 0.0, 1.0);
        const double x = startX + (endX - startX) * progress;
        painter.save();
        painter.translate(x, height() / 2.0);
        painter.rotate(-45);
        // The band fades to nothing at both edges, 20 to each side of its middle with dots and 4
        // without. Its length has 20 added because it is tilted: at a height of 30, a 50-long band
        // spans about 35 vertically.
        QLinearGradient band(-stripeWidth * 2, 0, stripeWidth * 2, 0);
        band.setColorAt(0, QColor(255, 255, 255, 0));
        band.setColorAt(0.5, QColor(255, 255, 255, int(200 * stripeOpacity)));
        band.setColorAt(1, QColor(255, 255, 255, 0));
        painter.fillRect(QRectF(-stripeWidth * 2, -(height() + 20) / 2.0, stripeWidth * 4, height() + 20),
                         band);
        painter.restore();
    }
    if (!dots)
        return;
    // The dots are centred on the outline, so the clip would cut off the part of them that lies
    // beyond the rounded corners.
    painter.setClipping(false);
    const double dotOpacity = sheenFade(t, timing.dotFadeBegin, 1.0);
    if (dotOpacity <= 0)
        return;
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(255, 255, 255, int(255 * dotOpacity)));
    const double begins[2] = {timing.firstDotBegin, timing.secondDotBegin};
    for (int i = 0; i < 2; ++i) {
        // pointAtPercent accepts only 0 to 1, so a dot is skipped before its start and after its
        // orbit. A quarter of the way through, the first dot is at 0.25 of the outline and the
        // second at 0.75.
        const double progress = (t - begins[i]) / timing.orbit;
        if (progress < 0 || progress > 1)
            continue;
        const double along = i == 0 ? progress : 1 - progress; // the second runs the other way
        const QPointF point = outline.pointAtPercent(along);
        painter.drawEllipse(point, 2.5, 2.5);
    }
}

// --- circleBtn --------------------------------------------------------------

circleBtn::circleBtn(QWidget *parent) : appHoverBtn(parent)
{
    m_sheenDots = false;
    setupStyle();
}

circleBtn::circleBtn(const QRect &frame, const QVariantMap &options, QWidget *parent) : appHoverBtn(parent)
{
    m_sheenDots = false;
    setGeometry(frame);
    // The flags must be read before setupStyle, whose setTheme picks the colours from them. A key
    // that is absent reads as false.
    m_brandBtn = options.value(QStringLiteral("brandBtn")).toBool();
    m_includeBorder = options.value(QStringLiteral("includeBorder")).toBool();
    m_alwaysDarkMode = options.value(QStringLiteral("alwaysDarkMode")).toBool();
    setupStyle();
}

void circleBtn::setupStyle()
{
    setTheme();
    connectTheme();
    if (m_highlight)
        addAnimatedHighlight(0);
}

// Run this again after writing one of the flag properties: they set the member without
// recolouring. The current colour is set at once, with no fade, and stays the hover colour if the
// pointer is over the button.
void circleBtn::setTheme()
{
    const CircleBtnColours colours =
        circleBtnColours(appDarkMode(), m_alwaysDarkMode, m_primaryBtn, m_brandBtn, m_includeBorder);
    m_bgColor = colours.background;
    m_hover = colours.hover;
    m_current = underMouse() ? m_hover : m_bgColor;
    m_border = colours.border;
    m_borderWidth = colours.borderWidth;
    m_whiteTint = colours.whiteTint;
    update();
}

// Fades from whatever colour is showing now, so a fade interrupted halfway turns back without a
// jump. The object name marks the running fade, so that a new one can find and replace it.
void circleBtn::fadeBgColor(const QColor &colour, float seconds)
{
    const QString key = QStringLiteral("backgroundColorAnimation");
    for (auto *old : findChildren<QVariantAnimation *>(key, Qt::FindDirectChildrenOnly)) {
        // Stopping a fade midway does not emit finished(), so it has to be deleted here. Clearing
        // the name keeps the next call from finding it again before the deferred deletion runs.
        old->stop();
        old->deleteLater();
        old->setObjectName(QString());
    }
    auto *animation = new QVariantAnimation(this);
    animation->setObjectName(key);
    animation->setStartValue(m_current);
    animation->setEndValue(colour);
    animation->setDuration(int(seconds * 1000));
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_current = value.value<QColor>();
        update();
    });
    connect(animation, &QAbstractAnimation::finished, animation, &QObject::deleteLater);
    animation->start();
    // Until the next tick, currentBackground() reports the target; the animation then writes the
    // in-between colours over it and ends on the same one.
    m_current = colour; // the resting value is the new colour
}

void circleBtn::enterEvent(QEnterEvent *event)
{
    fadeBgColor(m_hover, 0.3f);
    animations().scaleUp(this, 1.1f, false);
    // Calls appPaintedButton directly, as the other three handlers do: appHoverBtn's version would
    // start a second zoom with scaleFactor().
    appPaintedButton::enterEvent(event);
}

void circleBtn::leaveEvent(QEvent *event)
{
    fadeBgColor(m_bgColor, 0.3f);
    animations().scaleDown(this, 1.1f, 0.25f);
    appPaintedButton::leaveEvent(event);
}

void circleBtn::mousePressEvent(QMouseEvent *event)
{
    animations().scaleDown(this, 1.05f, 0.25f);
    appPaintedButton::mousePressEvent(event);
}

void circleBtn::mouseReleaseEvent(QMouseEvent *event)
{
    appPaintedButton::mouseReleaseEvent(event);
    animations().scaleUp(this, 1.05f, false);
}

void circleBtn::paintFace(QPainter &painter)
{
    paintFlatFace(painter, m_current, m_border, m_borderWidth, width() / 2.0,
                  m_whiteTint ? QColor(Qt::white) : QColor());
}

// --- squareIconBtn ----------------------------------------------------------

squareIconBtn::squareIconBtn(QWidget *parent) : appPaintedButton(parent)
{
    setAttribute(Qt::WA_Hover);
    connectTheme();
}

// No colours are stored here; paintFace works them out from the dark flag each time, so a repaint
// is enough.
void squareIconBtn::setTheme()
{
    update();
}

// Use this to change the colour of a visible button: writing the fillColor property sets the same
// member but requests no repaint.
void squareIconBtn::setFillColor(const QColor &colour)
{
    m_fillColor = colour;
    update();
}

void squareIconBtn::enterEvent(QEnterEvent *event)
{
    if (isEnabled())
        animations().scaleUp(this, 1.05f, false);
    appPaintedButton::enterEvent(event);
}

void squareIconBtn::leaveEvent(QEvent *event)
{
    if (isEnabled())
        animations().scaleDown(this, 1.05f, 0.25f);
    appPaintedButton::leaveEvent(event);
}

void squareIconBtn::mousePressEvent(QMouseEvent *event)
{
    if (isEnabled())
        animations().scaleDown(this, 1.05f, 0.25f);
    appPaintedButton::mousePressEvent(event);
}

void squareIconBtn::mouseReleaseEvent(QMouseEvent *event)
{
    appPaintedButton::mouseReleaseEvent(event);
    if (isEnabled())
        animations().scaleUp(this, 1.05f, false);
}

void squareIconBtn::paintFace(QPainter &painter)
{
    const FaceColours colours =
        squareIconBtnColours(appDarkMode(), m_fillColor, palette().color(QPalette::Link));
    paintFlatFace(painter, colours.background, QColor(), 0, m_cornerRadius, colours.foreground);
}

// --- appTabBtn --------------------------------------------------------------

appTabBtn::appTabBtn(QWidget *parent) : appPaintedButton(parent)
{
    setAttribute(Qt::WA_Hover);
    connectTheme();
    setBtnState(false);
}

// Changes only this tab and its own view; the caller has to deactivate the tab that was selected
// before. The view is held by a QPointer, so it may be destroyed earlier.
void appTabBtn::setActivateTab(bool active)
{
    setBtnState(active);
    m_selectedTab = active;
    if (m_targetView)
        m_targetView->setVisible(active);
}

// Changes the look only. The selection is not remembered, so the next setTheme goes back to the
// colours for m_selectedTab.
void appTabBtn::setBtnState(bool selected)
{
    const FaceColours colours = tabBtnColours(selected, appDarkMode(), palette().color(QPalette::ButtonText),
                                              palette().color(QPalette::Highlight));
    m_background = colours.background;
    m_tint = colours.foreground;
    m_border = colours.border;
    update();
}

void appTabBtn::setTheme()
{
    setBtnState(m_selectedTab);
}

void appTabBtn::enterEvent(QEnterEvent *event)
{
    animations().scaleUp(this, 1.1f, false);
    appPaintedButton::enterEvent(event);
}

void appTabBtn::leaveEvent(QEvent *event)
{
    animations().scaleDown(this, 1.1f, 0.25f);
    appPaintedButton::leaveEvent(event);
}

void appTabBtn::paintFace(QPainter &painter)
{
    paintFlatFace(painter, m_background, m_border, 0.5, m_compact ? 3 : 6, m_tint);
}

// --- sidebarTabBtn ----------------------------------------------------------

sidebarTabBtn::sidebarTabBtn(QWidget *parent) : appPaintedButton(parent)
{
    setCheckable(true);
}

void sidebarTabBtn::mousePressEvent(QMouseEvent *event)
{
    if (QWidget *w = window()) {
        w->raise();
        w->activateWindow();
    }
    appPaintedButton::mousePressEvent(event);
}

void sidebarTabBtn::paintFace(QPainter &painter)
{
    const FaceColours colours =
        sidebarTabBtnColours(isChecked(), appDarkMode(), palette().color(QPalette::Highlight));
    // The fill and the hairline go down first, then paintFlatFace gets a transparent background
    // and no border, so it adds only the icon and title on top.
    painter.fillRect(rect(), colours.background);
    if (m_hasBorder)
        painter.fillRect(QRectF(0, 0, 0.5, height()), colours.border);
    paintFlatFace(painter, Qt::transparent, QColor(), 0, 0, colours.foreground);
}

// --- appPillBtn ---------------------------------------------------------------

appPillBtn::appPillBtn(QWidget *parent) : appPaintedButton(parent)
{
    connectTheme();
}

void appPillBtn::setType(const QString &type)
{
    m_type = type;
    update();
}

void appPillBtn::setTheme()
{
    update();
}

void appPillBtn::setLocalizedToolTip(const QString &tip)
{
    setToolTip(localizedText(tip));
}

void appPillBtn::paintFace(QPainter &painter)
{
    const FaceColours colours = pillBtnColours(m_type, appDarkMode());
    // Half the height as radius rounds the ends fully: 12 on a 24-high button.
    paintFlatFace(painter, colours.background, colours.border, 1, height() / 2.0, colours.foreground);
}

} // namespace zunds
