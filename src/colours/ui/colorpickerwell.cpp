/*
 * Draws the colour well that opens the shared picker, the popover frame around that picker, and
 * the colour box for the current selection. Opening a well moves the one picker into a new frame
 * and points it at the well; closing takes the picker out again before the frame is destroyed. A
 * drop on a well updates its swatch link, then its colour, then emits the action, so owners read a
 * matching pair. The selection box changes nothing itself: it hands drops and clears to the colour
 * document and shows what setWellColour gives it. Both drop targets look at text first and at a
 * plain colour second.
 */
#include "colours/ui/colorpickerwell.h"

#include "colours/colourdocument.h"
#include "colours/colourhooks.h"
#include "colours/colourtext.h"
#include "colours/ui/colorpicker.h"
#include "controls/appicons.h"
#include "controls/controltheme.h"
#include "controls/ui/appstyle.h"
#include "controls/ui/popoverbuttons.h"
#include "model/project/projectstate.h"

#include <QDragEnterEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace zunds {

// Finding the closing tag anywhere in the text is enough here, since the drop handlers extract the
// id and check it themselves. Null data counts as no swatch.
bool dragCarriesSwatch(const QMimeData *mime)
{
    return mime && mime->hasText() && mime->text().contains(QLatin1String("</zundsapp-color-swatch>"));
}

namespace {

// A swatch may itself be clear, so the returned colour cannot tell a missing id from a real one;
// callers must read `found`.
Colour swatchColour(const QString &id, bool *found)
{
    *found = false;
    for (const swatchObjectPtr &swatch : colorPicker::globalSwatches()) {
        if (swatch && swatch->swatchID() == id) {
            *found = true;
            return allToNSColor(swatch->rgbaValue(), colorPicker::globalSwatches());
        }
    }
    return Colour::clear();
}

} // namespace

// The well is also the Qt parent, so the button is destroyed with it and the plain pointer does
// not outlive the well.
clearColorWellBtn::clearColorWellBtn(colorPickerWell *well) : QToolButton(well), m_well(well)
{
    setAutoRaise(true);
    setAppIcon(this, QStringLiteral("times-circle"), tr("Clear current color value."));
    setToolTip(tr("Clear current color value."));
    setAccessibleName(QStringLiteral("clear"));
}

// --- popover ---

ColourPopover::ColourPopover(colorPickerWell *well) : QFrame(well, Qt::Popup)
{
    setFrameShape(QFrame::StyledPanel);
    // Each opening builds a new frame, and close() is what deletes it. The well holds it in a
    // QPointer, which turns null by itself.
    setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

// A pop-up closes on a click outside, which is just what sampling a colour from the screen needs
// to do, so the frame becomes a tool window for that time and a pop-up again afterwards.
void ColourPopover::setSemiTransient(bool keepOpen)
{
    const Qt::WindowFlags wanted = keepOpen ? (Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
                                            : Qt::WindowFlags(Qt::Popup);
    if (windowFlags() == wanted)
        return;
    const QPoint at = pos();
    m_switching = true; // changing the flags hides the window for a moment
    setWindowFlags(wanted);
    move(at);
    // A change of window flags leaves the window hidden, so it has to be shown again. The guard is
    // lifted only after this, so the hide in between is not taken for a real close.
    show();
    m_switching = false;
}

void ColourPopover::hideEvent(QHideEvent *event)
{
    QFrame::hideEvent(event);
    if (!m_switching) {
        // The order matters: closed() lets the well take the shared picker out of this frame, and
        // only then does close() delete the frame with the children it still has.
        Q_EMIT closed();
        close();
    }
}

// --- colour well ---

colorPickerWell::colorPickerWell(QWidget *parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
    setMinimumSize(30, 18);
}

// Call this after clearAction and clearID are set, because the clear button is made only when an
// action is named. Until it runs, the well takes no drops.
void colorPickerWell::awakeFromNib()
{
    setAcceptDrops(true);
    addClearBtn();
    (void)colorPicker::shared();
}

void colorPickerWell::addClearBtn()
{
    // Repeated calls are harmless: a well gets at most one clear button.
    if (clearAction.isEmpty() || m_clearBtn)
        return;
    m_clearBtn = new clearColorWellBtn(this);
    placeClearBtn();
    m_clearBtn->setObjectName(clearID);
    m_clearBtn->hide();
    // The action and id are read at the time of the click, so values the owner changes later are
    // the ones reported.
    connect(m_clearBtn, &QToolButton::clicked, this,
            [this] { Q_EMIT clearActionTriggered(this, clearAction, clearID); });
    // Setting the same colour again gives the new button its tint, which setColor skips while
    // there is no button.
    setColor(m_colour);
}

// Leaves 5 pixels free at the right end and centres the button vertically: in a 44 by 22 well it
// sits at x 24, y 3.
void colorPickerWell::placeClearBtn()
{
    if (m_clearBtn)
        m_clearBtn->setGeometry(width() - 20, (height() - 15) / 2, 15, 15);
}

void colorPickerWell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeClearBtn();
}

// The swatch link is left as it is. A caller giving a colour that belongs to no swatch must reset
// globalSwatchID as well, or cssValue() goes on naming the old swatch.
void colorPickerWell::setColor(const Colour &colour)
{
    m_colour = colour;
    if (m_clearBtn) {
        // The glyph itself takes the tint (an icon does not follow the
        // button's palette), so it shows on dark and light colours alike.
        const Colour tint = invertNSColor(Colour::rgb(0, 0, 0, 0.5), &m_colour);
        QPalette palette = m_clearBtn->palette();
        palette.setColor(QPalette::ButtonText, tint.toQColor());
        m_clearBtn->setPalette(palette);
        // Without a glyph the button keeps the icon it has, instead of going blank.
        if (const QIcon glyph = appIcon(QStringLiteral("times-circle"), tint.toQColor()); !glyph.isNull())
            m_clearBtn->setIcon(glyph);
        placeClearBtn();
    }
    if (wellLabel)
        wellLabel->setProperty("activated", !colour.isClearColour());
    update();
}

QString colorPickerWell::cssValue() const
{
    // A linked well refers to the swatch by variable and not by its present colour: id "abc" gives
    // "var(--swatch-var-abc)".
    if (globalSwatchID != kNotGlobalSwatch)
        return QStringLiteral("var(--swatch-var-%1)").arg(globalSwatchID);
    return convertNSColorToCSSValue(m_colour);
}

void colorPickerWell::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    // The half-pixel inset puts the 1 pixel outline on whole pixels, so it stays sharp.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    // The checkerboard goes under the fill, so it shows through a see-through colour. Cells with
    // an odd column and row sum are darkened: the one at (6, 0) is, the one at (6, 6) is not.
    for (int x = 0; x < width(); x += 6)
        for (int y = 0; y < height(); y += 6)
            if ((x / 6 + y / 6) % 2)
                p.fillRect(x, y, 6, 6, QColor(0, 0, 0, 20));
    p.fillPath(path, m_colour.toQColor());
    p.setPen(QPen(QColor(0, 0, 0, 60), 1));
    p.drawPath(path);
}

void colorPickerWell::mousePressEvent(QMouseEvent *)
{
    openPopover();
}

void colorPickerWell::openPopover()
{
    if (!isEnabled())
        return;
    // Closing the old frame first runs closePopover, which frees the picker before that frame is
    // deleted.
    if (m_popover)
        m_popover->close();
    colorPicker &picker = colorPicker::shared();
    auto *popover = new ColourPopover(this);
    m_popover = popover;
    // Adding the picker to the layout also makes it a child of this frame, whichever parent it had
    // before.
    popover->layout()->addWidget(&picker);
    // closePopover hides the picker explicitly, and a widget hidden that way does not reappear
    // with its parent.
    picker.show();
    connect(popover, &ColourPopover::closed, this, &colorPickerWell::closePopover);
    // The popover is the receiver, so Qt drops this connection when it is deleted and the
    // long-lived picker collects no stale ones.
    connect(&picker, &colorPicker::samplingChanged, popover, &ColourPopover::setSemiTransient);
    popover->adjustSize();
    popover->move(popoverPosition(popover->size()));
    popover->show();
    // Its style's frame is known once it shows: placed again with it.
    popover->move(popoverPosition(popover->frameGeometry().size()));
    // The picker may still refer to another well, so it gets this one before the colour and the
    // opening tab.
    picker.setColorWell(this);
    picker.setActiveColor(m_colour);
    picker.setInitialTab();
}

QPoint colorPickerWell::popoverPosition(const QSize &size) const
{
    // Under the well, or above it where the screen ends below; never past
    // the screen's edges (a well at the right of the window opens leftwards).
    QPoint at = mapToGlobal(QPoint(0, height()));
    // The centre of the well picks the screen, which settles the case of a window spread over two.
    // If the centre is on none, the widget's own screen is used.
    const QScreen *where = QGuiApplication::screenAt(mapToGlobal(rect().center()));
    if (!where)
        where = screen();
    // bottom() is the last row inside the area, hence the 1. On an area of rows 0 to 1079, a
    // popover 400 high at y 700 would end at 1100, past 1080, so it goes above: with the well's
    // top at 678 it starts at 278.
    if (where && at.y() + size.height() > where->availableGeometry().bottom() + 1)
        at.setY(mapToGlobal(QPoint(0, 0)).y() - size.height());
    return popoverPositionOnScreen(this, at, size);
}

void colorPickerWell::closePopover()
{
    // Sampling is ended only while the picker still belongs to this well, so a late close does not
    // stop a capture begun for another one.
    colorPicker &picker = colorPicker::shared();
    if (picker.colorWell() == this)
        picker.exitColorCaptureMode();
    // The shared picker outlives every popover.
    if (m_popover && picker.parentWidget() && picker.parentWidget()->window() == m_popover) {
        // Without a parent the picker is a window of its own, so it is hidden before it is taken
        // out. Left inside, it would be deleted with the frame.
        picker.hide();
        picker.setParent(nullptr);
    }
    // Only the pointer is dropped here; the frame is closed and deleted by its own hideEvent.
    m_popover = nullptr;
}

void colorPickerWell::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    const bool copyAllowed = event->possibleActions() & Qt::CopyAction;
    bool accept = false;
    // Text decides alone: a drag with text but no swatch is refused even if it also carries a
    // colour, in line with dropEvent, which reads text first too.
    if (copyAllowed && mime->hasText())
        accept = dragCarriesSwatch(mime);
    else if (copyAllowed && mime->hasColor())
        accept = true;
    if (accept)
        event->acceptProposedAction();
    else
        event->ignore();
}

void colorPickerWell::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasText()) {
        event->acceptProposedAction();
        const QString id = getDropSwatchID(mime->text());
        bool found = false;
        // A malformed id skips the search and leaves `found` false, so it ends like an unknown
        // swatch.
        const Colour colour = isValidSwatchID(id) ? swatchColour(id, &found) : Colour::clear();
        if (!found)
            return; // not a swatch of this project: nothing changes
        // Both the link and the colour are in place before the action goes out, because its
        // listeners read them from the well.
        globalSwatchID = id;
        setColor(colour);
        sendAction();
        return;
    }
    if (mime->hasColor()) {
        event->acceptProposedAction();
        // A plain colour breaks the link; otherwise cssValue() would still return the former
        // swatch's variable.
        globalSwatchID = kNotGlobalSwatch;
        setColor(Colour::fromQColor(qvariant_cast<QColor>(mime->colorData())));
        sendAction();
    }
}

// --- the inspector's element colour box ---

globalColorWellView::globalColorWellView(ColourDocument *colours, QWidget *parent)
    : QWidget(parent), m_colours(colours)
{
    setAcceptDrops(true);
    setMinimumSize(120, 24);
    m_label = new QLabel(this);
    QFont font = m_label->font();
    font.setPointSizeF(10);
    font.setWeight(QFont::DemiBold);
    m_label->setFont(font);
    m_clearBtn = new QToolButton(this);
    m_clearBtn->setAutoRaise(true);
    m_clearBtn->setAccessibleName(tr("Remove the swatch from the selection"));
    m_clearBtn->setToolTip(tr("Remove the swatch from the selection"));
    connect(m_clearBtn, &QToolButton::clicked, this, [this] {
        if (m_colours)
            m_colours->clearSwatchFromSelection();
    });
    // An empty swatch id means an empty well. This first call also gives the label and the button
    // their text and colours.
    setWellColour(Colour::rgb(1, 1, 1), QString(), appDarkMode());
    // An empty well takes the new theme's fill, and its text and button
    // the colours that read on it.
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this,
            [this] { setWellColour(m_givenColour, m_activeSwatchID, appDarkMode()); });
}

// The button is a square at the right end and the label stops short of it. At 120 by 24 the side
// is 20, the button starts at x 97 and the label runs from 6 to 94.
void globalColorWellView::resizeEvent(QResizeEvent *)
{
    const int side = std::max(8, height() - 4);
    m_clearBtn->setGeometry(int(width() - side - 2.5), 2, side, side);
    const int line = m_label->fontMetrics().height();
    m_label->setGeometry(6, (height() - line) / 2, std::max(0, width() - side - 12), line);
}

void globalColorWellView::setWellColour(const Colour &colour, const QString &swatchID, bool darkInterface)
{
    m_dark = darkInterface;
    // Kept apart from the shown colour so the theme handler can pass it in again; m_activeColour
    // may hold a theme fill by then.
    m_givenColour = colour;
    m_activeColour = colour;
    m_activeSwatchID = swatchID;
    if (swatchID.isEmpty())
        m_activeColour = darkInterface ? Colour::rgb(1, 1, 1, 0.1) : Colour::rgb(1, 1, 1);
    // The value "1" stands for a dark colour here and selects the light tint.
    const bool dark = getColorBrightness(colour) == QLatin1String("1");
    const QColor tint = dark ? QColor(255, 255, 255, 178) : QColor(0, 0, 0, 128);
    if (const QIcon icon = appIcon(QStringLiteral("window-close"), tint); !icon.isNull()) {
        m_clearBtn->setIcon(icon);
        // Clears the cross that an earlier call may have set while there was no icon.
        m_clearBtn->setText(QString());
    } else {
        QPalette buttonPalette = m_clearBtn->palette();
        buttonPalette.setColor(QPalette::ButtonText, tint);
        m_clearBtn->setPalette(buttonPalette);
        m_clearBtn->setText(QStringLiteral("\u00d7"));
    }
    // The label text depends on the swatch id and the label colour on the active colour, so both
    // steps come after those fields are set.
    setColorLabel();
    QPalette labelPalette = m_label->palette();
    labelPalette.setColor(QPalette::WindowText, labelColour());
    m_label->setPalette(labelPalette);
    m_clearBtn->setHidden(swatchID.isEmpty());
    update();
}

QColor globalColorWellView::labelColour() const
{
    // Contrast with the colour as it shows: a see-through fill (the empty
    // well of the dark theme) over the window behind it.
    const QColor fill = m_activeColour.toQColor();
    const QColor behind = palette().color(QPalette::Window);
    const double a = fill.alphaF();
    // Each channel is mixed by the fill's alpha: white at 0.1 over a window grey of 0.2 gives 1 *
    // 0.1 + 0.2 * 0.9 = 0.28, so the text is chosen for a dark ground although the fill itself is
    // white.
    const Colour shown = Colour::rgb(fill.redF() * a + behind.redF() * (1 - a), fill.greenF() * a + behind.greenF() * (1 - a),
                                     fill.blueF() * a + behind.blueF() * (1 - a));
    return invertNSColor(Colour::rgb(0, 0, 0, 0.5), &shown).toQColor();
}

void globalColorWellView::setColorLabel()
{
    // This text stays when there is no document, no active state, no swatch id, or no swatch with
    // that id in the project.
    QString text = tr("No Colour Set");
    if (m_colours) {
        if (const ProjectState *state = m_colours->activeState()) {
            for (const swatchObjectPtr &swatch : state->swatchThumb) {
                if (!swatch || swatch->swatchID() != m_activeSwatchID || m_activeSwatchID.isEmpty())
                    continue;
                const QString colourText = checkForAutoSwatch(swatch->hexValue(), swatch->rgbaValue());
                // The placeholder name tells the user nothing, so such a swatch shows its colour
                // text alone.
                if (swatch->swatchName() != QLatin1String("Unnamed Swatch")) {
                    text = colourText + QStringLiteral(" - ") + swatch->swatchName();
                    setToolTip(swatch->swatchName());
                } else {
                    text = colourText;
                }
                break;
            }
        }
    }
    m_label->setText(text);
}

QString globalColorWellView::labelText() const
{
    return m_label->text();
}

void globalColorWellView::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath fill;
    fill.addRoundedRect(QRectF(rect()), 3, 3);
    p.fillPath(fill, m_activeColour.toQColor());
    QPainterPath border;
    if (m_dark) {
        border.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 4, 4);
        p.setPen(QPen(QColor(255, 255, 255, 51), 1));
    } else {
        border.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        p.setPen(QPen(QColor::fromRgbF(0.702f, 0.702f, 0.702f), 1));
    }
    p.drawPath(border);
}

void globalColorWellView::mousePressEvent(QMouseEvent *)
{
    colourHooks().activateColorManager();
}

void globalColorWellView::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasText()) {
        if ((event->possibleActions() & Qt::CopyAction) && dragCarriesSwatch(mime))
            event->acceptProposedAction();
        else
            event->ignore();
        return;
    }
    if (mime->hasColor()) {
        // A colour is taken whatever the source allows.
        event->setDropAction(Qt::CopyAction);
        // Plain accept() keeps the copy action just set; acceptProposedAction() would put the
        // source's proposal back.
        event->accept();
        return;
    }
    event->ignore();
}

void globalColorWellView::dropEvent(QDropEvent *event)
{
    const QMimeData *mime = event->mimeData();
    if (mime->hasText()) {
        event->acceptProposedAction();
        const QString id = getDropSwatchID(mime->text());
        if (!m_colours || !isValidSwatchID(id))
            return;
        // The id is looked up in the active project first, so a swatch dragged from elsewhere
        // leaves the selection alone.
        if (const ProjectState *state = m_colours->activeState())
            for (const swatchObjectPtr &swatch : state->swatchThumb)
                if (swatch && swatch->swatchID() == id) {
                    m_colours->applySwatchToSelection(id);
                    // Leaving at once means the swatch list is not walked any further after the
                    // call that applies the swatch.
                    return;
                }
        return;
    }
    if (mime->hasColor() && m_colours) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
        m_colours->applyColourToSelection(Colour::fromQColor(qvariant_cast<QColor>(mime->colorData())));
    }
}

} // namespace zunds
