/*
 * Draws the faces of the toggle switch, the push buttons, the black check cell and the pop-up
 * button. The push buttons choose their colours and radius in paintEvent and hand the drawing to
 * paintButtonFace. The switch paints itself, while the check cell and the pop-up leave part of the
 * work to the platform style. Colours are worked out during each paint, so the constructors here
 * need only connect a theme change to a repaint.
 */
#include "controls/ui/checkboxes.h"

#include "controls/controlcolours.h"
#include "controls/controlshapes.h"
#include "controls/controltheme.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionComboBox>
#include <QStylePainter>

namespace zunds {

// The clip and font set here stay on the painter, so callers pass one made for this paint alone.
// An invalid outline colour, the default, means no outline.
void paintButtonFace(QPainter &painter, QAbstractButton *button, const QColor &background,
                     const QColor &title, double radius, const QColor &outline)
{
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(button->rect());
    QPainterPath face;
    face.addRoundedRect(r, radius, radius);
    painter.setClipPath(face);
    painter.fillPath(face, background);
    if (outline.isValid()) {
        QPainterPath inner;
        inner.addRoundedRect(r.adjusted(1, 1, -1, -1), radius, radius);
        painter.strokePath(inner, QPen(outline, 1));
    }
    QRect content = button->rect();
    if (!button->icon().isNull()) {
        const QSize size = button->iconSize();
        // An icon without text sits in the middle. With text it moves to the left, and the title
        // is centred in what remains: a 16 wide icon in a button starting at 0 covers 8 to 23, so
        // the text area starts at 27.
        QRect iconRect(QPoint(0, 0), size);
        iconRect.moveCenter(content.center());
        if (!button->text().isEmpty())
            iconRect.moveLeft(content.left() + 8);
        button->icon().paint(&painter, iconRect);
        if (!button->text().isEmpty())
            content.setLeft(iconRect.right() + 4);
    }
    painter.setPen(title);
    painter.setFont(button->font());
    painter.drawText(content, Qt::AlignCenter, button->text());
}

// --- appSwitch ----------------------------------------------------------------

appSwitch::appSwitch(QWidget *parent) : QAbstractButton(parent)
{
    // An abstract button is not checkable by default, and a click would then leave isChecked()
    // false.
    setCheckable(true);
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
}

void appSwitch::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const double r = track.height() / 2;
    const QColor off = appDarkMode() ? greyColour(1, 0.2) : greyColour(0, 0.1);
    p.setPen(Qt::NoPen);
    p.setBrush(isChecked() ? palette().color(QPalette::Highlight) : off);
    // Set before both shapes are drawn, so the track and the knob fade together when disabled.
    p.setOpacity(isEnabled() ? 1.0 : 0.5);
    p.drawRoundedRect(track, r, r);
    // The knob's centre lies one radius in from the track's end. At 32 by 18 the track runs from 1
    // to 31 with r = 8, so the centre is at 9 when off and 23 when on.
    const double knobX = isChecked() ? track.right() - r : track.left() + r;
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(knobX, track.center().y()), r - 1.5, r - 1.5);
}

// --- appMainActionButton --------------------------------------------------------

appMainActionButton::appMainActionButton(const QString &title, QWidget *parent)
    : QPushButton(localizedText(title), parent)
{
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
}

void appMainActionButton::paintEvent(QPaintEvent *)
{
    MainActionButtonFlags flags;
    flags.isPrimary = m_primary;
    flags.isDestructive = m_destructive;
    flags.isMuted = m_muted;
    flags.isBrand = m_brand;
    flags.isRounded = m_rounded;
    const MainActionButtonFace face = mainActionButtonFace(flags, isEnabled(), appDarkMode(), height(),
                                                           palette().color(QPalette::Highlight));
    QPainter p(this);
    // darker(110) divides the colour's HSV value by 1.1 while the button is held, so 220 becomes
    // 200.
    paintButtonFace(p, this, isDown() ? face.background.darker(110) : face.background, face.title,
                    face.radius, face.outline ? greyColour(0.581, 1) : QColor());
}

// --- appOnOffBtn -----------------------------------------------------------------

appOnOffBtn::appOnOffBtn(const QString &title, QWidget *parent) : QPushButton(title, parent)
{
    setCheckable(true);
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
}

void appOnOffBtn::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintButtonFace(p, this, onOffCellBackground(isChecked(), appDarkMode()),
                    systemLabelColour(appDarkMode()), 5, greyColour(0, 0.15));
}

// --- small faces ---------------------------------------------------------------------

void appIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintButtonFace(p, this, appDarkMode() ? greyColour(0, 0.2) : greyColour(0, 0.1),
                    systemLabelColour(appDarkMode()), 6);
}

void appDeleteButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    paintButtonFace(p, this, destructiveColour(), Qt::white, 5);
}

// --- checkBoxBlackCell -------------------------------------------------------------------

checkBoxBlackCell::checkBoxBlackCell(const QString &text, QWidget *parent) : QCheckBox(text, parent)
{
    applyFace();
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
}

// setFont() sends a FontChange, which leads back here through changeEvent. The family test ends
// that loop, and it works even where the font is not installed, because QFont::family() returns
// the requested name, not the substitute.
void checkBoxBlackCell::applyFace()
{
    // Keeps the point size the box has.
    if (font().family() == faceName())
        return;
    QFont face = font();
    face.setFamily(faceName());
    setFont(face);
}

void checkBoxBlackCell::changeEvent(QEvent *event)
{
    QCheckBox::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        applyFace();
}

void checkBoxBlackCell::paintEvent(QPaintEvent *event)
{
    // The fill goes first, or it would cover the indicator and text. The painter's scope closes
    // before the base class opens its own on the same widget. A partly checked box gets no fill.
    if (checkState() == Qt::Unchecked) {
        QPainter p(this);
        p.fillRect(rect(), checkBoxBlackOffBackground(appDarkMode()));
    }
    QCheckBox::paintEvent(event);
}

// --- appPopOverBtnCell ------------------------------------------------------------------------

QRect appPopOverBtnCell::titleRect() const
{
    QStyleOptionComboBox option;
    initStyleOption(&option);
    const QRect platform =
        style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    return popOverTitleRect(QRectF(platform)).toRect();
}

void appPopOverBtnCell::paintEvent(QPaintEvent *)
{
    QStylePainter p(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // This draws the frame and arrow but not the current text, which is drawn below inside the
    // narrower titleRect().
    p.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect title = titleRect();
    if (title.width() <= 0)
        return;
    // An enabled box uses the Active colours even when its window is not the active one.
    p.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter,
               fontMetrics().elidedText(option.currentText, Qt::ElideRight, title.width()));
}

} // namespace zunds
