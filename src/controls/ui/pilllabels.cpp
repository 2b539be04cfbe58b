/*
 * Draws label text inside a rounded pill. At each paint the text size, alignment and flags go
 * through the shape and colour helpers, and the result is drawn in place of QLabel's own painting.
 * A pillLabel with an action name also reacts to the mouse: it zooms through the shared animation
 * controller, whose current scale is read back while painting, and runs its action on release. The
 * URL opener is one function shared by all pills.
 */
#include "controls/ui/pilllabels.h"

#include "controls/controlcolours.h"
#include "controls/controlgeometry.h"
#include "controls/controltheme.h"
#include "controls/ui/viewanimations.h"

#include <QDesktopServices>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

#include <cmath>

namespace zunds {

// Created on the first call and returned by reference, so that setUrlOpener() can replace it for
// every pill at once. It must hold a callable: invoking an empty std::function throws.
static std::function<void(const QUrl &)> &urlOpener()
{
    static std::function<void(const QUrl &)> opener = [](const QUrl &url) { QDesktopServices::openUrl(url); };
    return opener;
}

// Looks at the horizontal flags only; anything neither centred nor right-aligned, justified text
// included, counts as left.
static TextAlign alignOf(const QLabel *label)
{
    const Qt::Alignment a = label->alignment();
    if (a & Qt::AlignHCenter)
        return TextAlign::Center;
    if (a & Qt::AlignRight)
        return TextAlign::Right;
    return TextAlign::Left;
}

// Measures the text as a single line without wrapping; the height comes from the font alone,
// whatever the text.
static QSizeF textSize(const QLabel *label)
{
    const QFontMetricsF metrics(label->font());
    return QSizeF(metrics.horizontalAdvance(label->text()), metrics.height());
}

static void drawLabelText(QPainter &p, const QLabel *label, const QColor &colour, const QRectF &pill)
{
    p.setPen(colour);
    p.setFont(label->font());
    // Centred in the pill whatever the label's alignment, which has already been used to place the
    // pill itself.
    p.drawText(pill, Qt::AlignCenter, label->text());
}

// --- pillLabel ------------------------------------------------------------------

pillLabel::pillLabel(const QString &text, QWidget *parent) : QLabel(localizedText(text), parent)
{
    setToolTip(localizedText(toolTip()));
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, &pillLabel::setTheme);
}

void pillLabel::setUrlOpener(std::function<void(const QUrl &)> opener)
{
    urlOpener() = std::move(opener);
}

void pillLabel::setActionName(const QString &name)
{
    // An empty name turns the pill back into a plain label: the mouse handlers test for it before
    // they animate or act.
    m_actionName = name;
    setCursor(name.isEmpty() ? Qt::ArrowCursor : Qt::PointingHandCursor);
}

QColor pillLabel::getLabelColor() const
{
    // The dark theme takes the primary label colour, the light theme the secondary one.
    return appDarkMode() ? systemLabelColour(true) : systemSecondaryLabelColour(false);
}

void pillLabel::setTheme()
{
    update();
}

void pillLabel::clickAction()
{
    // The test is case-sensitive. Any other non-empty name still gives the hand cursor and the
    // zoom, but releasing the mouse opens nothing.
    if (m_actionName.startsWith(QLatin1String("https")))
        urlOpener()(QUrl(m_actionName));
}

QSize pillLabel::sizeHint() const
{
    if (text().isEmpty())
        return QLabel::sizeHint();
    const QSizeF t = textSize(this);
    // The pill's own padding (20 round-ended, 10 otherwise) and its extra
    // height, plus a point for the hover zoom on each side.
    const int w = int(std::ceil(t.width())) + (fullRadius ? 20 : 10) + 2;
    // For a fully rounded pill with text 41.3 wide and 14 high, the width is 42 + 20 + 2 = 64 and
    // the height 17 + 2 = 19, unless QLabel's own hint is taller.
    const int h = int(std::ceil(t.height() + 2.5)) + 2;
    return QSize(w, std::max(h, QLabel::sizeHint().height()));
}

void pillLabel::paintEvent(QPaintEvent *)
{
    if (text().isEmpty())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = ViewAnimations::viewScale(this);
    if (scale != 1.0) {
        // Zooms about the middle: the centre moves to the origin, is scaled there and moves back.
        // QRectF gives the exact centre, 32 for a width of 64, where the integer QRect would give
        // 31.
        const QPointF centre = QRectF(rect()).center();
        p.translate(centre);
        p.scale(scale, scale);
        p.translate(-centre);
    }
    const PillShape shape = pillLabelShape(textSize(this), size(), alignOf(this), fillHeight, fullRadius);
    PillLabelFlags flags;
    flags.warningTheme = warningTheme;
    flags.dangerTheme = dangerTheme;
    flags.successTheme = successTheme;
    flags.hoverMode = m_hoverMode;
    flags.solidColour = solidColour;
    const PillColours colours = pillLabelColours(flags, appDarkMode());
    p.setPen(Qt::NoPen);
    p.setBrush(colours.fill);
    p.drawRoundedRect(shape.rect, shape.radius, shape.radius);
    // A theme without a text colour of its own falls back to getLabelColor().
    drawLabelText(p, this, colours.text.value_or(getLabelColor()), shape.rect);
}

void pillLabel::enterEvent(QEnterEvent *event)
{
    if (!m_actionName.isEmpty()) {
        m_hoverMode = true;
        update();
        // The same 1.05 factor is used on leave, press and release, so each scaleDown undoes a
        // scaleUp.
        ViewAnimations::sharedAnimationController().scaleUp(this, 1.05f, false);
    }
    QLabel::enterEvent(event);
}

void pillLabel::leaveEvent(QEvent *event)
{
    if (!m_actionName.isEmpty()) {
        m_hoverMode = false;
        update();
        ViewAnimations::sharedAnimationController().scaleDown(this, 1.05f, 0.25f);
    }
    QLabel::leaveEvent(event);
}

void pillLabel::mousePressEvent(QMouseEvent *event)
{
    if (!m_actionName.isEmpty())
        ViewAnimations::sharedAnimationController().scaleDown(this, 1.05f, 0.25f);
    QLabel::mousePressEvent(event);
}

void pillLabel::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_actionName.isEmpty()) {
        // Brings back the hover zoom that the press took away, before the action runs.
        ViewAnimations::sharedAnimationController().scaleUp(this, 1.05f, false);
        clickAction();
    }
    QLabel::mouseReleaseEvent(event);
}

// --- imageOverlayPillLabel ----------------------------------------------------------

imageOverlayPillLabel::imageOverlayPillLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
}

void imageOverlayPillLabel::paintEvent(QPaintEvent *event)
{
    // Without showToken this is an ordinary QLabel; with it, QLabel's painting is skipped and the
    // text is drawn once, inside the pill.
    if (text().isEmpty() || !showToken) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const PillShape shape = overlayPillShape(textSize(this), size(), alignOf(this), fullRadius);
    p.setPen(Qt::NoPen);
    p.setBrush(overlayPillColour(appDarkMode()));
    p.drawRoundedRect(shape.rect, shape.radius, shape.radius);
    drawLabelText(p, this, systemLabelColour(appDarkMode()), shape.rect);
}

} // namespace zunds
