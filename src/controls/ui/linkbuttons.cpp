/*
 * Builds the flat buttons and paints most of them by hand. The links, grid buttons, close button
 * and toggle tile override paintEvent without calling QPushButton's, so nothing of the native
 * style, such as its frame, appears unless it is drawn here. Theme colours are not stored:
 * painting derives them from appDarkMode() each time, so a repaint is enough to follow a theme
 * change. The links and the close button get that repaint by connecting changeAppColour to
 * update().
 */
#include "controls/ui/linkbuttons.h"

#include "controls/controlcolours.h"
#include "controls/controlimages.h"
#include "controls/controltheme.h"
#include "controls/imageoperations.h"
#include "controls/ui/checkboxes.h"
#include "controls/ui/labels.h"

#include <QPainter>
#include <QPainterPath>

namespace zunds {

// With no default case, compilers that check enum switches can report a Kind added without a
// mapping; the final return serves only values outside the enumerators.
static LinkKind linkKind(appLinkButton::Kind kind)
{
    switch (kind) {
    case appLinkButton::Kind::Blue:
        return LinkKind::Blue;
    case appLinkButton::Kind::Red:
        return LinkKind::Red;
    case appLinkButton::Kind::White:
        return LinkKind::White;
    case appLinkButton::Kind::Info:
        return LinkKind::Info;
    }
    return LinkKind::Blue;
}

appLinkButton::appLinkButton(Kind kind, const QString &title, QWidget *parent)
    : QPushButton(title, parent), m_kind(kind)
{
    setFlat(true);
    setCursor(Qt::PointingHandCursor);
    // update() is overloaded, so qOverload<> picks the version without arguments, which repaints
    // the whole widget.
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
}

void appLinkButton::setTypeFace(const QString &name)
{
    // The name is stored for white links too, so typeFace() returns it although their font stays
    // as it was.
    m_typeFace = name;
    if (m_kind != Kind::White)
        applyTypeFace(this, name);
}

QColor appLinkButton::titleColour() const
{
    return linkTitleColour(linkKind(m_kind), appDarkMode());
}

void appLinkButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(font());
    p.setPen(titleColour());
    // Must come before drawText: opacity affects only what is drawn after it. A held link shows at
    // 60%.
    p.setOpacity(isDown() ? 0.6 : 1.0);
    p.drawText(rect(), Qt::AlignCenter, text());
}

appButton::appButton(const QString &title, QWidget *parent) : QPushButton(localizedText(title), parent)
{
}

// --- grid buttons -------------------------------------------------------------

gridPreviewBtn::gridPreviewBtn(QWidget *parent) : QPushButton(parent)
{
}

// Opens a painter on the button, so it may run only inside that button's paintEvent. The text goes
// on last, over the icon, as both are centred.
static void paintGridFace(QPushButton *button)
{
    QPainter p(button);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath face;
    face.addRoundedRect(QRectF(button->rect()), 4, 4);
    p.fillPath(face, greyColour(0, 0.2));
    if (!button->icon().isNull()) {
        // QIcon may return a pixmap smaller than iconSize(); drawing into `target` stretches it to
        // the full size.
        QImage image = button->icon().pixmap(button->iconSize()).toImage();
        image = tintedImageFromImage(image, Qt::white);
        QRect target(QPoint(0, 0), button->iconSize());
        target.moveCenter(button->rect().center());
        p.drawImage(target, image);
    }
    p.setPen(Qt::white);
    p.drawText(button->rect(), Qt::AlignCenter, button->text());
}

void gridPreviewBtn::paintEvent(QPaintEvent *)
{
    paintGridFace(this);
}

void gridLikeBtn::paintEvent(QPaintEvent *)
{
    paintGridFace(this);
}

// --- xButton ----------------------------------------------------------------------

xButton::xButton(QWidget *parent) : QPushButton(parent)
{
    setFlat(true);
    setFixedSize(16, 16);
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
}

QString xButton::imageName() const
{
    // The "-hvr" images stand for the pressed state, not hovering: a held button in the light
    // theme gives "panel-close-x-light-hvr".
    QString name = appDarkMode() ? QStringLiteral("panel-close-x") : QStringLiteral("panel-close-x-light");
    return isDown() ? name + QStringLiteral("-hvr") : name;
}

void xButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QImage image = controlImage(imageName());
    if (!image.isNull()) {
        p.drawImage(rect(), image);
        return;
    }
    // Without the image: a drawn cross in the theme's colours.
    const QColor ink =
        appDarkMode() ? greyColour(1, isDown() ? 1.0 : 0.7) : greyColour(0, isDown() ? 0.9 : 0.6);
    p.setPen(QPen(ink, 1.5));
    // Of the 16 by 16 button this leaves the square from (4, 4) to (12, 12), whose diagonals form
    // the cross.
    const QRectF r = QRectF(rect()).adjusted(4, 4, -4, -4);
    p.drawLine(r.topLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomLeft());
}

// --- borderSelectControl -------------------------------------------------------------

borderSelectControl::borderSelectControl(QWidget *parent) : QPushButton(parent)
{
    // Clicks then toggle isChecked(), from which fillColour() picks the fill.
    setCheckable(true);
}

QColor borderSelectControl::fillColour() const
{
    const bool dark = appDarkMode();
    if (isChecked())
        return dark ? greyColour(0.293, 1) : greyColour(0, 0.2);
    return dark ? greyColour(0.185, 1) : QColor(Qt::white);
}

void borderSelectControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), fillColour());
    if (!icon().isNull()) {
        QRect target(QPoint(0, 0), iconSize());
        target.moveCenter(rect().center());
        icon().paint(&p, target);
    }
}

void activateWindowOnClickBtn::mousePressEvent(QMouseEvent *event)
{
    if (QWidget *w = window(); w && !w->isActiveWindow()) {
        w->raise();
        w->activateWindow();
    }
    // The press still reaches the button after its window is raised, so the same click also
    // activates it.
    QPushButton::mousePressEvent(event);
}

} // namespace zunds
