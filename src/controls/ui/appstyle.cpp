/*
 * Gives the widgets of the program their look by laying a proxy style over Qt's Fusion style. Two
 * fixed colour tables, one light and one dark, feed both the palette and the painting code. While
 * painting, the table is picked from the palette in the style option, so a widget follows the
 * palette it is drawn with and not a global switch. Elements the draw methods do not finish
 * themselves fall through to Fusion, which in turn asks this style for panels, metrics and
 * rectangles. The measuring methods therefore have to agree with the numbers used in painting.
 * Installing the style also sets font and palette and renews the palette when the theme changes; a
 * few helpers put icon-font glyphs on buttons and labels.
 */
#include "controls/ui/appstyle.h"

#include "controls/appicons.h"
#include "controls/controlcolours.h"
#include "controls/controltheme.h"

#include <QProgressBar>
#include <QAction>
#include <QMenu>
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleFactory>
#include <QStyleOption>
#include <QToolButton>

namespace zunds {

namespace {

// Fills one complete table. Both branches have to set the same fields, because the painting code
// uses them without checking; a field forgotten in one branch would be an invalid colour in that
// theme alone.
AppColours makeColours(bool dark)
{
    AppColours c;
    if (!dark) {
        c.window = QColor(0xF4, 0xF4, 0xF5);
        c.pane = QColor(0xFB, 0xFA, 0xF9); // the sidebars' fill
        c.raised = QColor(Qt::white);
        c.field = QColor(Qt::white);
        c.fieldBorder = QColor(0xBA, 0xBA, 0xBA); // the field cells' outline
        c.fieldFocus = QColor(0x2A, 0x6D, 0xF4);
        c.buttonFace = QColor(Qt::white);
        c.buttonLine = QColor(0xC4, 0xC4, 0xC6);
        c.buttonPressed = QColor(0xE6, 0xE6, 0xE8);
        c.text = QColor(0x1D, 0x1D, 0x1F);
        c.secondaryText = QColor(0x6E, 0x6E, 0x73);
        c.disabledText = QColor(0xA8, 0xA8, 0xAD);
        c.accent = QColor(0x2A, 0x6D, 0xF4);
        c.accentText = QColor(Qt::white);
        // Separator and hover are black or white with a low alpha, not fixed greys, so they tint
        // whatever lies below them. Here 40 of 255 is about 16 per cent black.
        c.separator = QColor(0, 0, 0, 40);
        c.hover = QColor(0, 0, 0, 14);
        c.tooltip = QColor(0x2B, 0x2B, 0x2E);
        c.tooltipText = QColor(Qt::white);
        c.link = QColor(0x0F, 0x76, 0xEF);
    } else {
        c.window = QColor(0x1C, 0x1D, 0x1F);
        c.pane = QColor(0x1F, 0x20, 0x21);
        c.raised = QColor(0x2A, 0x2C, 0x2D);
        c.field = QColor(0x2B, 0x2C, 0x2E);
        c.fieldBorder = QColor(255, 255, 255, 51); // white 0.2, as the field cells
        c.fieldFocus = QColor(0x4C, 0x8D, 0xFF);
        c.buttonFace = QColor(0x4A, 0x4B, 0x4E);
        // Deliberately invalid: drawButtonFace tests isValid() before it chooses a pen, so dark
        // buttons get no outline.
        c.buttonLine = QColor();
        c.buttonPressed = QColor(0x5C, 0x5D, 0x61);
        c.text = QColor(0xF2, 0xF2, 0xF3);
        c.secondaryText = QColor(0x9C, 0x9C, 0xA1);
        c.disabledText = QColor(0x63, 0x63, 0x68);
        c.accent = QColor(0x3B, 0x7C, 0xF6);
        c.accentText = QColor(Qt::white);
        c.separator = QColor(255, 255, 255, 38);
        c.hover = QColor(255, 255, 255, 20);
        c.tooltip = QColor(0x3A, 0x3B, 0x3E);
        c.tooltipText = QColor(Qt::white);
        c.link = QColor(0x4C, 0x9A, 0xFF);
    }
    return c;
}

// Decides by the lightness of the option's Window colour, with 128 as the border. The light
// table's window comes to about 244 and the dark one's to about 30, so both are far from it. A new
// window colour has to stay on its own side of 128, or the painting would switch to the other
// table. Without an option the application's mode decides.
bool isDark(const QStyleOption *option)
{
    if (option)
        return option->palette.color(QPalette::Window).lightness() < 128;
    return appDarkMode();
}

const AppColours &coloursFor(const QStyleOption *option)
{
    return appColours(isDark(option));
}

QPainterPath rounded(const QRectF &rect, double radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// A thin chevron pointing down (or up), centred in `rect`.
void drawChevron(QPainter *p, const QRectF &rect, bool up, const QColor &colour, double width = 1.5)
{
    // The arrow is sized by whichever side of the rectangle is scarcer, and is always half as high
    // as wide. A 10 by 10 rectangle gives min(10, 16) * 0.5 = 5 wide and 2.5 high.
    const double w = std::min(rect.width(), rect.height() * 1.6) * 0.5;
    const double h = w * 0.5;
    const QPointF c = rect.center();
    QPainterPath path;
    if (up) {
        path.moveTo(c.x() - w / 2, c.y() + h / 2);
        path.lineTo(c.x(), c.y() - h / 2);
        path.lineTo(c.x() + w / 2, c.y() + h / 2);
    } else {
        path.moveTo(c.x() - w / 2, c.y() - h / 2);
        path.lineTo(c.x(), c.y() + h / 2);
        path.lineTo(c.x() + w / 2, c.y() - h / 2);
    }
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->setBrush(Qt::NoBrush);
    p->drawPath(path);
    p->restore();
}

void drawSideChevron(QPainter *p, const QRectF &rect, bool right, const QColor &colour)
{
    // The same idea as drawChevron turned by a quarter: a 10 by 10 rectangle gives min(16, 10) *
    // 0.45 = 4.5 high and 2.25 wide. The sign in s mirrors the horizontal offsets, so one path
    // serves both directions.
    const double h = std::min(rect.width() * 1.6, rect.height()) * 0.45;
    const double w = h * 0.5;
    const QPointF c = rect.center();
    QPainterPath path;
    const double s = right ? 1 : -1;
    path.moveTo(c.x() - s * w / 2, c.y() - h / 2);
    path.lineTo(c.x() + s * w / 2, c.y());
    path.lineTo(c.x() - s * w / 2, c.y() + h / 2);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setPen(QPen(colour, 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p->drawPath(path);
    p->restore();
}

// The field face: a rounded fill with a one-point outline, the accent while
// the field is being edited.
void drawFieldFace(QPainter *p, const QRectF &rect, const QStyleOption *option, bool focused)
{
    const AppColours &c = coloursFor(option);
    const bool enabled = option->state & QStyle::State_Enabled;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    // Half a point inwards on each side, because a pen is centred on its path. With a rectangle
    // from 0 to 100 the path runs from 0.5 to 99.5 and a one-point line covers exactly 0 to 1 and
    // 99 to 100, sharp and inside the rectangle.
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    // The field's own base: controls that draw their face themselves make it clear.
    QColor fill = option->palette.color(QPalette::Base);
    // Scales the alpha instead of setting it, so a base that is fully clear stays clear when
    // disabled: 0 * 0.6 is still 0.
    if (!enabled)
        fill.setAlphaF(fill.alphaF() * 0.6);
    p->setPen(QPen(focused ? c.fieldFocus : c.fieldBorder, focused ? 1.5 : 1.0));
    p->setBrush(fill);
    p->drawPath(rounded(r, spacing::fieldRadius));
    p->restore();
}

// The button face of the main action buttons: white with a quiet outline in
// the light theme, a lighter grey in the dark one; the default button takes
// the accent.
void drawButtonFace(QPainter *p, const QRectF &rect, const QStyleOption *option, bool primary, double radius)
{
    const AppColours &c = coloursFor(option);
    const bool enabled = option->state & QStyle::State_Enabled;
    // State_On counts as pressed, so a checked button keeps the pressed face until it is
    // unchecked.
    const bool down = option->state & (QStyle::State_Sunken | QStyle::State_On);
    const bool hover = enabled && (option->state & QStyle::State_MouseOver);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect.adjusted(0.5, 0.5, -0.5, -0.5);
    // The fill is settled in steps: first the resting or pressed colour, then the shade for press
    // or hover. Pressed wins over hover, and a primary button darkens its accent instead of taking
    // buttonPressed.
    QColor fill = primary ? c.accent : (down ? c.buttonPressed : c.buttonFace);
    if (primary && down)
        fill = fill.darker(115);
    else if (primary && hover)
        fill = fill.lighter(108);
    else if (!primary && hover && !down)
        fill = isDark(option) ? fill.lighter(112) : QColor(0xFA, 0xFA, 0xFB);
    // Comes last so that it overrides whatever was chosen above, the accent included: a disabled
    // primary button looks like any other disabled one. The shadow and the outline below also ask
    // for enabled, so only this flat translucent fill remains.
    if (!enabled)
        fill = isDark(option) ? QColor(255, 255, 255, 38) : QColor(0, 0, 0, 18);
    // A soft shadow under raised faces in the light theme.
    if (!isDark(option) && enabled && !down) {
        // The shadow is the same shape moved down by 0.8 and painted first; the face then covers
        // it except for a thin rim at the lower edge. It has to stay before the fill.
        p->setPen(Qt::NoPen);
        p->setBrush(QColor(0, 0, 0, 18));
        p->drawPath(rounded(r.translated(0, 0.8), radius));
    }
    p->setBrush(fill);
    if (!primary && c.buttonLine.isValid() && enabled)
        p->setPen(QPen(c.buttonLine, 1));
    else
        p->setPen(Qt::NoPen);
    p->drawPath(rounded(r, radius));
    // Both flags are needed: focus that did not come from the keyboard leaves the face without a
    // ring. The ring lies one point outside the face, and its radius grows by the same point to
    // keep the corners parallel.
    if (option->state & QStyle::State_HasFocus && option->state & QStyle::State_KeyboardFocusChange) {
        QColor ring = c.accent;
        ring.setAlpha(140);
        p->setPen(QPen(ring, 2));
        p->setBrush(Qt::NoBrush);
        p->drawPath(rounded(r.adjusted(-1, -1, 1, 1), radius + 1));
    }
    p->restore();
}

// A button is primary either because Qt marks it as the dialog's default or because its widget
// carries the dynamic property "primaryAction" set to true. An option of another type or a missing
// widget is no error; the test just falls to the other way, and an unset property reads as false.
bool isPrimaryButton(const QStyleOption *option, const QWidget *widget)
{
    if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
        if (button->features & QStyleOptionButton::DefaultButton)
            return true;
    }
    return widget && widget->property("primaryAction").toBool();
}

} // namespace

// Both tables are built on the first call and live until the program ends. That is why callers may
// keep the returned reference instead of copying the table.
const AppColours &appColours(bool dark)
{
    static const AppColours light = makeColours(false);
    static const AppColours darkColours = makeColours(true);
    return dark ? darkColours : light;
}

// Builds the palette from a colour table. Active and Inactive get the same values, so a window
// does not change its look when it loses focus through the palette; Disabled differs in its text
// colours and its highlight.
QPalette appPalette(bool dark)
{
    const AppColours &c = appColours(dark);
    QPalette p;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? c.disabledText : c.text;
        // This role does more than colour backgrounds: isDark reads it back from the style option
        // to find the theme, so it has to be set for each group.
        p.setColor(group, QPalette::Window, c.window);
        p.setColor(group, QPalette::WindowText, text);
        // drawFieldFace fills with this role and not with the table's field colour, which lets a
        // single widget change or clear its field by its own palette.
        p.setColor(group, QPalette::Base, c.field);
        p.setColor(group, QPalette::AlternateBase,
                   dark ? QColor(0x26, 0x27, 0x29) : QColor(0xF7, 0xF7, 0xF8));
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::PlaceholderText,
                   dark ? QColor(255, 255, 255, 110) : QColor(0, 0, 0, 100));
        p.setColor(group, QPalette::Button, c.buttonFace);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::BrightText, Qt::white);
        p.setColor(group, QPalette::Highlight, disabled ? c.separator : c.accent);
        p.setColor(group, QPalette::HighlightedText, c.accentText);
        p.setColor(group, QPalette::ToolTipBase, c.tooltip);
        p.setColor(group, QPalette::ToolTipText, c.tooltipText);
        p.setColor(group, QPalette::Link, c.link);
        p.setColor(group, QPalette::LinkVisited, c.link);
        p.setColor(group, QPalette::Light, dark ? QColor(0x48, 0x49, 0x4C) : QColor(Qt::white));
        p.setColor(group, QPalette::Midlight, dark ? QColor(0x3A, 0x3B, 0x3E) : QColor(0xE4, 0xE4, 0xE6));
        p.setColor(group, QPalette::Mid, dark ? QColor(0x55, 0x56, 0x5A) : QColor(0xC4, 0xC4, 0xC6));
        p.setColor(group, QPalette::Dark, dark ? QColor(0x12, 0x12, 0x13) : QColor(0x9A, 0x9A, 0x9E));
        p.setColor(group, QPalette::Shadow, QColor(0, 0, 0, dark ? 160 : 60));
    }
    return p;
}

// The proxy style takes ownership of the Fusion style created here. Fusion supplies whatever the
// overrides below leave to QProxyStyle.
AppStyle::AppStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{
    setObjectName(QStringLiteral("zunds"));
}

// The palette passed in is replaced as a whole, not adjusted, so nothing of the system's colours
// is left in it.
void AppStyle::polish(QPalette &palette)
{
    palette = appPalette(appDarkMode());
}

// WA_Hover makes Qt repaint a widget when the pointer enters or leaves it. The State_MouseOver
// branches in the draw methods depend on that: without the repaint a hover shade would appear or
// vanish only at the next unrelated update.
void AppStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // Hover feedback on everything that reacts to the pointer.
    if (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QComboBox *>(widget) ||
        qobject_cast<QScrollBar *>(widget) || qobject_cast<QLineEdit *>(widget))
        widget->setAttribute(Qt::WA_Hover, true);
}

void AppStyle::unpolish(QWidget *widget)
{
    QProxyStyle::unpolish(widget);
}

// A case that returns has drawn its element completely, even if that means drawing nothing. A case
// that breaks hands the element to Fusion at the end. A new case has to choose one of the two
// knowingly, since a break after painting would let Fusion paint over it.
void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    const AppColours &c = coloursFor(option);
    switch (element) {
    case PE_FrameFocusRect:
        return; // focus shows on the control itself
    case PE_PanelLineEdit: {
        const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
        // Line edits inside spin boxes and editable pop-ups draw no face of their own.
        if (widget && widget->parentWidget() &&
            (qobject_cast<const QComboBox *>(widget->parentWidget()) ||
             widget->parentWidget()->inherits("QAbstractSpinBox")))
            return;
        // A line width of zero is a line edit whose frame is switched off. It gets a plain square
        // fill, without outline or focus colour, so it blends into its surroundings.
        if (frame && frame->lineWidth <= 0) {
            painter->fillRect(option->rect, option->palette.brush(QPalette::Base));
            return;
        }
        drawFieldFace(painter, option->rect, option, option->state & State_HasFocus);
        return;
    }
    case PE_FrameLineEdit:
        return; // drawn with the panel
    case PE_PanelButtonCommand:
        drawButtonFace(painter, option->rect, option, isPrimaryButton(option, widget), spacing::buttonRadius);
        return;
    // A tool button at rest has no panel at all; only hover, press and the checked state show one.
    case PE_PanelButtonTool: {
        const bool down = option->state & (State_Sunken | State_On);
        const bool hover = (option->state & State_MouseOver) && (option->state & State_Enabled);
        if (!down && !hover)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        QColor fill = c.hover;
        // Pressed is the hover tint made stronger: alpha 14 becomes 14 * 2 + 10 = 38 in the light
        // theme and 20 becomes 50 in the dark one. The cap at 255 keeps the value within what
        // setAlpha accepts if the hover colour is made more opaque.
        if (down)
            fill.setAlpha(std::min(255, fill.alpha() * 2 + 10));
        painter->setBrush(fill);
        painter->drawPath(
            rounded(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), spacing::buttonRadius));
        painter->restore();
        return;
    }
    case PE_IndicatorCheckBox: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        // A partly checked box counts as on here, so it gets the filled face too; only the mark
        // differs, a dash instead of a tick.
        const bool on = option->state & (State_On | State_NoChange);
        const bool enabled = option->state & State_Enabled;
        if (on) {
            QColor fill = enabled ? c.accent : c.disabledText;
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            painter->drawPath(rounded(r, 3.5));
            painter->setPen(QPen(c.accentText, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath mark;
            if (option->state & State_NoChange) {
                mark.moveTo(r.left() + r.width() * 0.28, r.center().y());
                mark.lineTo(r.right() - r.width() * 0.28, r.center().y());
            } else {
                // The tick's three points are fractions of the box, so it scales with the
                // indicator size that pixelMetric returns.
                mark.moveTo(r.left() + r.width() * 0.25, r.top() + r.height() * 0.52);
                mark.lineTo(r.left() + r.width() * 0.43, r.top() + r.height() * 0.7);
                mark.lineTo(r.left() + r.width() * 0.76, r.top() + r.height() * 0.32);
            }
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(mark);
        } else {
            painter->setPen(QPen(enabled ? c.fieldBorder : c.separator, 1));
            painter->setBrush(c.field);
            painter->drawPath(rounded(r, 3.5));
        }
        painter->restore();
        return;
    }
    case PE_IndicatorRadioButton: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5);
        const bool on = option->state & State_On;
        if (on) {
            painter->setPen(Qt::NoPen);
            painter->setBrush((option->state & State_Enabled) ? c.accent : c.disabledText);
            painter->drawEllipse(r);
            painter->setBrush(c.accentText);
            // The dot is 36 per cent of the ring's width. With the 15-point indicator of
            // pixelMetric the inset circle is 14 wide and the dot about 5.
            const double d = r.width() * 0.36;
            painter->drawEllipse(QRectF(r.center().x() - d / 2, r.center().y() - d / 2, d, d));
        } else {
            painter->setPen(QPen(c.fieldBorder, 1));
            painter->setBrush(c.field);
            painter->drawEllipse(r);
        }
        painter->restore();
        return;
    }
    case PE_IndicatorArrowDown:
    case PE_IndicatorArrowUp:
        drawChevron(painter, option->rect, element == PE_IndicatorArrowUp,
                    (option->state & State_Enabled) ? c.secondaryText : c.disabledText);
        return;
    case PE_IndicatorArrowRight:
    case PE_IndicatorArrowLeft:
        drawSideChevron(painter, option->rect, element == PE_IndicatorArrowRight,
                        (option->state & State_Enabled) ? c.secondaryText : c.disabledText);
        return;
    case PE_IndicatorBranch: {
        // Rows without children draw nothing here, which keeps connecting lines out of the trees.
        // For the others a 10 by 10 box is centred in the branch area, so the arrow keeps its size
        // whatever the indentation is.
        if (!(option->state & State_Children))
            return;
        const QColor colour = (option->state & State_Selected) ? c.accentText : c.secondaryText;
        QRectF r(0, 0, 10, 10);
        r.moveCenter(QRectF(option->rect).center());
        if (option->state & State_Open)
            drawChevron(painter, r, false, colour, 1.4);
        else
            drawSideChevron(painter, r, true, colour);
        return;
    }
    case PE_PanelMenu:
    case PE_FrameMenu: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(isDark(option) ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 46), 1));
        painter->setBrush(isDark(option) ? QColor(0x2C, 0x2D, 0x30) : QColor(0xFC, 0xFC, 0xFC));
        // Square: a menu is a window of its own, and without a compositor
        // nothing would show through rounded corners.
        painter->drawRect(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5));
        painter->restore();
        return;
    }
    case PE_PanelTipLabel:
        painter->fillRect(option->rect, c.tooltip);
        return;
    case PE_FrameGroupBox:
    case PE_FrameTabWidget: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(c.separator, 1));
        painter->setBrush(isDark(option) ? QColor(255, 255, 255, 8) : QColor(255, 255, 255, 150));
        painter->drawPath(rounded(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), spacing::cardRadius));
        painter->restore();
        return;
    }
    // Only PE_Frame on a scroll area is drawn here; the other frames break to the base style. Text
    // editors are scroll areas as well, so the first test has to exclude them by name for the
    // second to give them the field face with its focus colour.
    case PE_Frame:
    case PE_FrameWindow:
    case PE_FrameStatusBarItem:
        if (element == PE_Frame && widget && widget->inherits("QAbstractScrollArea") &&
            !widget->inherits("QTextEdit") && !widget->inherits("QPlainTextEdit")) {
            // Lists and trees: a quiet rounded outline.
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(QPen(c.separator, 1));
            painter->setBrush(Qt::NoBrush);
            painter->drawPath(rounded(QRectF(option->rect).adjusted(0.5, 0.5, -0.5, -0.5), 4));
            painter->restore();
            return;
        }
        if (element == PE_Frame && widget &&
            (widget->inherits("QTextEdit") || widget->inherits("QPlainTextEdit"))) {
            drawFieldFace(painter, option->rect, option, option->state & State_HasFocus);
            return;
        }
        break;
    // The states are tried in order of weight: selection hides hover, and hover hides the
    // alternate row colour. At most one of the three is painted.
    case PE_PanelItemViewItem: {
        const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
        if (option->state & State_Selected) {
            // In an inactive window the selection turns from the accent to a translucent grey, so
            // only the active window shows the strong colour.
            const bool active = option->state & State_Active;
            QColor fill = c.accent;
            if (!active)
                fill = isDark(option) ? QColor(255, 255, 255, 40) : QColor(0, 0, 0, 28);
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(fill);
            // A cell that is the beginning, middle or end of a row is filled square, so
            // neighbouring cells join into one unbroken band. An item alone in its row, or one
            // without a known position, gets its own rounded face.
            const bool listRow = item && item->viewItemPosition != QStyleOptionViewItem::Invalid &&
                                 item->viewItemPosition != QStyleOptionViewItem::OnlyOne;
            if (listRow)
                painter->drawRect(option->rect);
            else
                painter->drawPath(rounded(QRectF(option->rect).adjusted(1, 0.5, -1, -0.5), 4));
            painter->restore();
            return;
        }
        if ((option->state & State_MouseOver) && (option->state & State_Enabled)) {
            painter->fillRect(option->rect, c.hover);
            return;
        }
        if (item && (item->features & QStyleOptionViewItem::Alternate))
            painter->fillRect(option->rect, option->palette.alternateBase());
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

namespace {

// Name of the dynamic property that carries the offset from setMenuItemGreyFrom on the action to
// drawTwoRunMenuItem at paint time. Both have to use this constant; a differing name would
// silently read as 0.
const char *const greyFromProperty = "zundsMenuGreyFrom";

// Where the base style ends the ink of the item's title: the right-most
// column that differs between the item drawn with its title and without.
int menuTitleInkEnd(const QProxyStyle &style, const QStyleOptionMenuItem &item, const QWidget *widget)
{
    // Measures by painting, because the base style does not report where it puts the title. Check
    // mark, icon and submenu arrow are the same in both images and cancel out, which leaves the
    // ink of the title alone.
    const QSize size = item.rect.size();
    auto render = [&](const QString &text) {
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        QStyleOptionMenuItem copy(item);
        copy.rect = QRect(QPoint(0, 0), size);
        copy.text = text;
        // The qualified call goes straight to the base style. A virtual call would land in
        // AppStyle::drawControl, which leads back to this function and would never end.
        style.QProxyStyle::drawControl(QStyle::CE_MenuItem, &copy, &p, widget);
        return image;
    };
    const QImage with = render(item.text);
    const QImage without = render(QString());
    // Walks the columns from the right, so the first difference found is the end of the ink. The
    // result is the first free column in the menu's coordinates: with the item's left edge at 4
    // and the last differing column at 80 it is 85. A title without ink gives -1.
    for (int x = size.width() - 1; x >= 0; --x)
        for (int y = 0; y < size.height(); ++y)
            if (with.pixel(x, y) != without.pixel(x, y))
                return item.rect.left() + x + 1;
    return -1;
}

// Draws a menu item; an item marked with setMenuItemGreyFrom gets its plain
// part from the base style and the rest after it, small and grey.
void drawTwoRunMenuItem(const QProxyStyle &style, QStyleOptionMenuItem &item, const QColor &grey,
                        QPainter *painter, const QWidget *widget)
{
    const auto *menu = qobject_cast<const QMenu *>(widget);
    // A style option does not say which action it belongs to, so the action is looked up by the
    // item's position in the menu. If the widget is no menu, or the action carries no mark, the
    // offset is 0 and the item is drawn in one run.
    const QAction *action = menu ? menu->actionAt(item.rect.center()) : nullptr;
    const int from = action ? action->property(greyFromProperty).toInt() : 0;
    // In a menu item's text a tab separates the title from the shortcut. The offset counts
    // characters of the title alone, as it stands in the text, so a mnemonic's "&" counts as one.
    const qsizetype tab = item.text.indexOf(QLatin1Char('\t'));
    const QString title = tab < 0 ? item.text : item.text.left(tab);
    // An offset at or past the end would leave an empty second run, and one of 0 or less means no
    // mark; both are drawn as an ordinary item.
    if (from <= 0 || from >= title.size()) {
        style.QProxyStyle::drawControl(QStyle::CE_MenuItem, &item, painter, widget);
        return;
    }
    const QString rest = title.mid(from);
    // The shortcut stays with the first run so that the base style still sets it at the right
    // edge. For "Work home\tCtrl+1" and an offset of 4 the base style draws "Work\tCtrl+1", and "
    // home" is left for the second run. The item is changed in place, so the caller has to pass a
    // copy of its own.
    item.text = title.left(from) + (tab < 0 ? QString() : item.text.mid(tab));
    style.QProxyStyle::drawControl(QStyle::CE_MenuItem, &item, painter, widget);
    QStyleOptionMenuItem plainOnly(item);
    // The shortcut has to be left out for measuring. It stands at the right edge, and its ink
    // would otherwise be taken for the end of the title. As ink is what counts, a blank at the end
    // of the first run adds no gap; a blank at the start of the second does.
    plainOnly.text = title.left(from);
    const int x = menuTitleInkEnd(style, plainOnly, widget);
    if (x < 0)
        return;
    QFont small = item.font;
    small.setPointSizeF(10);
    painter->save();
    painter->setFont(small);
    painter->setPen(grey);
    // The width is held at zero or more, for a first run that already reaches the right edge of
    // the item.
    const QRect area(x, item.rect.top(), std::max(0, item.rect.right() - x), item.rect.height());
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, rest);
    painter->restore();
}

} // namespace

// Marks the action so that its title turns small and grey from character `from` on. A value of 0
// or less takes the mark away again, and a null action is ignored. Only menus painted by this
// style take notice of the property.
void setMenuItemGreyFrom(QAction *item, int from)
{
    if (item)
        item->setProperty(greyFromProperty, from);
}

void AppStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                           const QWidget *widget) const
{
    const AppColours &c = coloursFor(option);
    switch (element) {
    case CE_PushButtonLabel: {
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            // The option is const, so the text colour is changed on a copy. This happens only for
            // an enabled primary button: when disabled its accent face is gone, and white text
            // would be hard to read on the grey one.
            QStyleOptionButton copy(*button);
            if (isPrimaryButton(option, widget) && (option->state & State_Enabled))
                copy.palette.setColor(QPalette::ButtonText, c.accentText);
            QProxyStyle::drawControl(element, &copy, painter, widget);
            return;
        }
        break;
    }
    case CE_MenuItem: {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (!item)
            break;
        // The line runs through the middle of the item and stops 8 points short of each side.
        // sizeFromContents makes separators 9 high, which leaves 4 points above and below it.
        if (item->menuItemType == QStyleOptionMenuItem::Separator) {
            painter->save();
            painter->setPen(QPen(c.separator, 1));
            const int y = option->rect.center().y();
            painter->drawLine(option->rect.left() + 8, y, option->rect.right() - 8, y);
            painter->restore();
            return;
        }
        QStyleOptionMenuItem copy(*item);
        if ((option->state & State_Selected) && (option->state & State_Enabled)) {
            painter->save();
            painter->setRenderHint(QPainter::Antialiasing);
            painter->setPen(Qt::NoPen);
            painter->setBrush(c.accent);
            painter->drawPath(rounded(QRectF(option->rect).adjusted(4, 0.5, -4, -0.5), 4));
            painter->restore();
            // The highlight has just been painted here, so the copy must no longer claim to be
            // selected, or the base style would put its own square highlight on top. Without that
            // state it also takes the ordinary text colours, which is why these are set to the
            // accent's text colour.
            copy.state &= ~State_Selected;
            copy.palette.setColor(QPalette::WindowText, c.accentText);
            copy.palette.setColor(QPalette::ButtonText, c.accentText);
            copy.palette.setColor(QPalette::Text, c.accentText);
            copy.palette.setColor(QPalette::HighlightedText, c.accentText);
        }
        // The menu's own rounded face shows through the item.
        copy.palette.setBrush(QPalette::Window, Qt::transparent);
        copy.palette.setBrush(QPalette::Button, Qt::transparent);
        // Reads the state from the original option, because the selected flag may have been
        // cleared on the copy by now. On the accent highlight the second run turns to the accent's
        // text colour, as grey would hardly show there.
        const QColor grey = !(option->state & State_Enabled) ? c.disabledText
                            : (option->state & State_Selected) ? c.accentText
                                                               : c.secondaryText;
        drawTwoRunMenuItem(*this, copy, grey, painter, widget);
        return;
    }
    case CE_MenuEmptyArea:
        return;
    case CE_ProgressBarGroove: {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(isDark(option) ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 22));
        QRectF r = option->rect;
        // The bar is at most 6 points high and centred, however tall the widget is.
        // CE_ProgressBarContents repeats the same calculation, and the two have to change together
        // for the filled part to lie exactly on the groove.
        const double h = std::min(6.0, r.height());
        r = QRectF(r.left(), r.center().y() - h / 2, r.width(), h);
        painter->drawPath(rounded(r, h / 2));
        painter->restore();
        return;
    }
    case CE_ProgressBarContents: {
        const auto *bar = qstyleoption_cast<const QStyleOptionProgressBar *>(option);
        // An empty range has to leave here, since the fraction below divides by its length.
        if (!bar || bar->maximum <= bar->minimum)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        QRectF r = option->rect;
        const double h = std::min(6.0, r.height());
        // The clamp keeps the filled part inside the groove. In a range from 0 to 200 a progress
        // of 50 fills a quarter; the -1 that a reset QProgressBar reports there would give a
        // negative width and becomes 0.
        const double fraction =
            std::clamp(double(bar->progress - bar->minimum) / double(bar->maximum - bar->minimum), 0.0, 1.0);
        r = QRectF(r.left(), r.center().y() - h / 2, r.width() * fraction, h);
        painter->setPen(Qt::NoPen);
        painter->setBrush(c.accent);
        painter->drawPath(rounded(r, h / 2));
        painter->restore();
        return;
    }
    case CE_TabBarTabShape: {
        const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option);
        if (!tab)
            break;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The inset leaves 4 points between the faces of two neighbouring tabs. A tab that is
        // neither selected nor under the pointer has no face at all.
        const QRectF r = QRectF(option->rect).adjusted(2, 3, -2, -3);
        if (option->state & State_Selected) {
            painter->setPen(isDark(option) ? Qt::NoPen : QPen(QColor(0, 0, 0, 30), 1));
            painter->setBrush(isDark(option) ? QColor(255, 255, 255, 34) : QColor(Qt::white));
            painter->drawPath(rounded(r, spacing::buttonRadius));
        } else if (option->state & State_MouseOver) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(c.hover);
            painter->drawPath(rounded(r, spacing::buttonRadius));
        }
        painter->restore();
        return;
    }
    case CE_Splitter: {
        // A hairline divider, as the program's panes draw theirs; no grip.
        painter->save();
        painter->setPen(QPen(c.separator, 1));
        const QRect r = option->rect;
        // The flag describes how the panes are arranged, not the line: panes side by side are
        // divided by a vertical line.
        if (option->state & State_Horizontal)
            painter->drawLine(QPoint(r.center().x(), r.top()), QPoint(r.center().x(), r.bottom()));
        else
            painter->drawLine(QPoint(r.left(), r.center().y()), QPoint(r.right(), r.center().y()));
        painter->restore();
        return;
    }
    case CE_HeaderSection: {
        painter->fillRect(option->rect, option->palette.window());
        painter->save();
        painter->setPen(QPen(c.separator, 1));
        painter->drawLine(option->rect.bottomLeft(), option->rect.bottomRight());
        painter->restore();
        return;
    }
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void AppStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                  QPainter *painter, const QWidget *widget) const
{
    const AppColours &c = coloursFor(option);
    switch (control) {
    case CC_ScrollBar: {
        const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (!bar)
            break;
        // The rectangle comes from subControlRect, which Qt also uses to find what the pointer
        // hits, so the thumb is seen where it can be grabbed. When there is nothing to scroll, the
        // bar stays blank.
        const QRect handle = subControlRect(control, option, SC_ScrollBarSlider, widget);
        if (!handle.isValid() || bar->minimum == bar->maximum)
            return;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const bool hot = (option->state & State_MouseOver) || (bar->activeSubControls & SC_ScrollBarSlider);
        QColor fill =
            isDark(option) ? QColor(255, 255, 255, hot ? 120 : 70) : QColor(0, 0, 0, hot ? 110 : 60);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        const bool horizontal = bar->orientation == Qt::Horizontal;
        // The thumb keeps a fixed distance of 1.5 from the outer edge and grows inwards when hot.
        // In a handle 11 wide it covers 4.5 to 9.5 at rest and 2.5 to 9.5 under the pointer.
        const double thickness = hot ? 7 : 5;
        QRectF r = handle;
        if (horizontal)
            r = QRectF(r.left() + 2, r.bottom() - thickness - 1.5, r.width() - 4, thickness);
        else
            r = QRectF(r.right() - thickness - 1.5, r.top() + 2, thickness, r.height() - 4);
        painter->drawPath(rounded(r, thickness / 2));
        painter->restore();
        return;
    }
    case CC_ComboBox: {
        const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option);
        if (!combo)
            break;
        const QRect arrow = subControlRect(control, option, SC_ComboBoxArrow, widget);
        // An editable box looks like a field, a plain one like a button, and a plain one without a
        // frame gets only its chevrons.
        if (combo->editable) {
            drawFieldFace(painter, option->rect, option, option->state & State_HasFocus);
        } else if (combo->frame) {
            drawButtonFace(painter, option->rect, option, false, spacing::buttonRadius);
        }
        // The pop-up's up-and-down chevrons.
        const QColor colour = (option->state & State_Enabled) ? c.secondaryText : c.disabledText;
        // A box of 10 by 14 in the middle of the arrow area. The pair of chevrons splits it into 0
        // to 6.5 and 7.5 to 14, which leaves one point between them; the single chevron of an
        // editable box uses all of it.
        const QRectF a(arrow.center().x() - 5, arrow.center().y() - 7, 10, 14);
        if (combo->editable) {
            drawChevron(painter, a, false, colour);
        } else {
            drawChevron(painter, QRectF(a.left(), a.top(), a.width(), a.height() / 2 - 0.5), true, colour,
                        1.3);
            drawChevron(painter, QRectF(a.left(), a.center().y() + 0.5, a.width(), a.height() / 2 - 0.5),
                        false, colour, 1.3);
        }
        return;
    }
    case CC_SpinBox: {
        const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option);
        if (!spin)
            break;
        if (spin->frame)
            drawFieldFace(painter, option->rect, option, option->state & State_HasFocus);
        if (spin->buttonSymbols == QAbstractSpinBox::NoButtons)
            return;
        const QRect up = subControlRect(control, option, SC_SpinBoxUp, widget);
        const QRect down = subControlRect(control, option, SC_SpinBoxDown, widget);
        const bool enabled = option->state & State_Enabled;
        const QColor colour = enabled ? c.secondaryText : c.disabledText;
        painter->save();
        painter->setPen(QPen(c.separator, 1));
        painter->drawLine(up.left(), option->rect.top() + 4, up.left(), option->rect.bottom() - 4);
        painter->restore();
        // Both steppers run through the same body. The pressed tint needs the active part as well
        // as the sunken state, because the state alone would not tell which of the two is held
        // down.
        for (const auto &[rect, isUp, sub] :
             {std::tuple{up, true, SC_SpinBoxUp}, std::tuple{down, false, SC_SpinBoxDown}}) {
            if (spin->activeSubControls & sub && option->state & State_Sunken)
                painter->fillRect(rect.adjusted(1, 1, -1, -1), c.hover);
            // Cutting 2 points off the outer side moves the centre by one, so the two chevrons
            // draw a little closer to each other.
            drawChevron(painter, QRectF(rect).adjusted(0, isUp ? 2 : 0, 0, isUp ? 0 : -2), isUp, colour, 1.3);
        }
        return;
    }
    case CC_Slider: {
        const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option);
        if (!slider)
            break;
        const QRect groove = subControlRect(control, option, SC_SliderGroove, widget);
        const QRect handle = subControlRect(control, option, SC_SliderHandle, widget);
        const bool horizontal = slider->orientation == Qt::Horizontal;
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // The track is five points high and half round, the part up to the
        // knob in the accent (the image sliders' bar).
        QRectF track = groove;
        if (horizontal)
            track = QRectF(groove.left() + 2, groove.center().y() - 2.5, groove.width() - 4, 5);
        else
            track = QRectF(groove.center().x() - 2.5, groove.top() + 2, 5, groove.height() - 4);
        painter->setPen(Qt::NoPen);
        painter->setBrush(isDark(option) ? QColor(0x3C, 0x3C, 0x3C) : QColor(0, 0, 0, 60));
        painter->drawPath(rounded(track, 2.5));
        // The filled part keeps one end of the track and moves the other to the knob's centre: a
        // horizontal slider fills from the left, a vertical one from the bottom up. It ends under
        // the knob, which is painted later and hides the joint.
        QRectF filled = track;
        if (horizontal)
            filled.setRight(handle.center().x());
        else
            filled.setTop(handle.center().y());
        painter->setBrush((option->state & State_Enabled) ? c.accent : c.disabledText);
        painter->drawPath(rounded(filled, 2.5));
        // The knob is a circle 2 points smaller than the handle, 16 in one of 18 by 18. The spare
        // points give room for its outline and the shadow set 0.8 lower.
        const double d = std::min(handle.width(), handle.height()) - 2;
        QRectF knob(0, 0, d, d);
        knob.moveCenter(QRectF(handle).center());
        painter->setBrush(QColor(0, 0, 0, 40));
        painter->drawEllipse(knob.translated(0, 0.8));
        painter->setBrush(isDark(option) ? QColor(0xDD, 0xDD, 0xE0) : QColor(Qt::white));
        painter->setPen(QPen(QColor(0, 0, 0, 45), 0.8));
        painter->drawEllipse(knob);
        painter->restore();
        return;
    }
    case CC_ToolButton: {
        const auto *tool = qstyleoption_cast<const QStyleOptionToolButton *>(option);
        if (!tool)
            break;
        // A tool button with a frame of its own (not auto-raised) is a
        // small push button.
        if (!(tool->state & State_AutoRaise) && !(widget && widget->property("flat").toBool())) {
            // The face is painted here and the base style adds only icon, text and arrow. For that
            // the copy is marked as auto-raised and loses the hover, pressed and checked flags, or
            // the base style would ask for PE_PanelButtonTool and lay a second panel over the
            // face. The widget property "flat" opts out of the framed look.
            QStyleOptionToolButton copy(*tool);
            drawButtonFace(painter, option->rect, option, false, spacing::buttonRadius);
            copy.state |= State_AutoRaise;
            copy.state &= ~(State_MouseOver | State_Sunken | State_On);
            QProxyStyle::drawComplexControl(control, &copy, painter, widget);
            return;
        }
        break;
    }
    default:
        break;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

// These rectangles serve painting and mouse hits alike, so a change here moves both. Rectangles
// not handled here come from the base style.
QRect AppStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
                               const QWidget *widget) const
{
    if (control == CC_GroupBox) {
        // The title stands above a rounded card, not on its edge.
        const QRect label = QProxyStyle::subControlRect(control, option, SC_GroupBoxLabel, widget);
        const QRect r = option->rect;
        // The card starts below the title with a gap of 4. A title 16 high in a box 100 high gives
        // top = 20 and a card of 80; without a title top is 0 and the card takes the whole box.
        // The contents lie a further spacing::s inside the card on each side.
        const int top = label.isValid() && !label.isEmpty() ? label.height() + 4 : 0;
        switch (sub) {
        case SC_GroupBoxLabel:
            return QRect(r.left() + 2, r.top(), label.width(), label.height());
        case SC_GroupBoxFrame:
            return QRect(r.left(), r.top() + top, r.width(), r.height() - top);
        case SC_GroupBoxContents:
            return QRect(r.left() + spacing::s, r.top() + top + spacing::s, r.width() - 2 * spacing::s,
                         r.height() - top - 2 * spacing::s);
        default:
            break;
        }
    }
    // The arrow area is 20 wide, and the edit field below ends 22 before the right edge, so the
    // text does not run under the arrow. CT_ComboBox in sizeFromContents adds the same margins of
    // 8 and 22; they have to change together.
    if (control == CC_ComboBox && sub == SC_ComboBoxArrow)
        return QRect(option->rect.right() - 20, option->rect.top(), 20, option->rect.height());
    if (control == CC_ComboBox && sub == SC_ComboBoxEditField)
        return option->rect.adjusted(8, 2, -22, -2);
    if (control == CC_SpinBox) {
        const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(option);
        const bool buttons = spin && spin->buttonSymbols != QAbstractSpinBox::NoButtons;
        // Without buttons the width is 0, the stepper rectangles are empty and the edit field gets
        // the space.
        const int bw = buttons ? 16 : 0;
        const QRect r = option->rect;
        switch (sub) {
        case SC_SpinBoxUp:
            // The two steppers share the height inside a one-point border, and an odd point goes
            // to the lower one. At a height of 25 the upper is 25 / 2 - 1 = 11 high and the lower
            // 25 - 12 - 1 = 12, together 23.
            return buttons ? QRect(r.right() - bw + 1, r.top() + 1, bw - 1, r.height() / 2 - 1) : QRect();
        case SC_SpinBoxDown:
            return buttons ? QRect(r.right() - bw + 1, r.top() + r.height() / 2, bw - 1,
                                   r.height() - r.height() / 2 - 1)
                           : QRect();
        case SC_SpinBoxEditField:
            return r.adjusted(6, 1, -bw - 2, -1);
        case SC_SpinBoxFrame:
            return r;
        default:
            break;
        }
    }
    return QProxyStyle::subControlRect(control, option, sub, widget);
}

int AppStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    // Wide enough for the hot thumb of 7 with its margin of 1.5 in CC_ScrollBar.
    case PM_ScrollBarExtent:
        return 11;
    // Keeps the thumb large enough to grab in very long documents, where its proportional length
    // would shrink to a few points.
    case PM_ScrollBarSliderMin:
        return 28;
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return 15;
    case PM_DefaultFrameWidth:
        return 1;
    case PM_MenuPanelWidth:
        return 1;
    case PM_MenuHMargin:
        return 4;
    case PM_MenuVMargin:
        return 5;
    // Thickness and length are equal, so the handle is square and the round knob in CC_Slider fits
    // it evenly.
    case PM_SliderThickness:
    case PM_SliderLength:
        return 18;
    case PM_TabBarTabVSpace:
        return 10;
    case PM_TabBarTabHSpace:
        return 20;
    // No shift: the label stays in place when a button is pressed, and only the face shows the
    // press.
    case PM_ButtonShiftHorizontal:
    case PM_ButtonShiftVertical:
        return 0;
    case PM_LayoutHorizontalSpacing:
    case PM_LayoutVerticalSpacing:
        return spacing::s;
    case PM_SmallIconSize:
        return 16;
    case PM_ToolBarIconSize:
        return 18;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int AppStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                        QStyleHintReturn *returnData) const
{
    switch (hint) {
    case SH_DialogButtonBox_ButtonsHaveIcons:
        return 0;
    // Scroll bars keep their own place beside the contents instead of floating above them and
    // fading out.
    case SH_ScrollBar_Transient:
        return 0;
    case SH_Menu_SubMenuPopupDelay:
        return 150;
    case SH_ItemView_ShowDecorationSelected:
        return 1;
    // A left click on the track moves the knob straight to that spot instead of by one page step.
    case SH_Slider_AbsoluteSetButtons:
        return Qt::LeftButton;
    case SH_FormLayoutLabelAlignment:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case SH_ToolTipLabel_Opacity:
        return 245;
    default:
        break;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize AppStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                                 const QWidget *widget) const
{
    // The base style's size is the starting point; the cases below raise, trim or replace it.
    // Types without a case keep it unchanged.
    QSize s = QProxyStyle::sizeFromContents(type, option, size, widget);
    switch (type) {
    case CT_PushButton:
        // Room for the rounded face on both sides of the title, without
        // the stock 80-point minimum that makes short titles wide.
        if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option)) {
            // Starts from the contents' size and not from s, since s already includes the base
            // style's minimum width. A button with a title is at least 64 wide; one without needs
            // only the base height, so an icon button can stay about square.
            const int w = size.width() + 2 * spacing::m + (button->icon.isNull() ? 0 : 4);
            s.setWidth(std::max(w, button->text.isEmpty() ? s.height() : 64));
        }
        s.setHeight(std::max(s.height(), spacing::controlHeight + 2));
        break;
    case CT_LineEdit:
    case CT_SpinBox:
        s.setHeight(std::max(s.height(), spacing::controlHeight));
        break;
    // Replaces the base size completely: contents 100 wide give 100 + 8 + 22 + 4 = 134.
    case CT_ComboBox:
        // The edit field's margins (8 and 22), and room for the label's
        // inset of a point on each side and its last glyph's overhang.
        s = QSize(size.width() + 8 + 22 + 4, std::max(size.height() + 6, spacing::controlHeight + 2));
        break;
    case CT_MenuItem:
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            if (item->menuItemType == QStyleOptionMenuItem::Separator)
                s.setHeight(9);
            else
                s.setHeight(std::max(s.height(), 24));
        }
        break;
    default:
        break;
    }
    return s;
}

// A range of 0 to 0 is Qt's way to say that the length of the work is unknown. The bar starts
// hidden, so the caller has to show it when work begins and hide it afterwards. The parent owns
// it.
QProgressBar *makeBusyBar(QWidget *parent, const QString &objectName)
{
    auto *bar = new QProgressBar(parent);
    bar->setObjectName(objectName);
    bar->setRange(0, 0);
    bar->setMaximumWidth(80);
    bar->setTextVisible(false);
    bar->hide();
    return bar;
}

// The icon takes the place of the title, and the title moves to the accessible name so that screen
// readers still have something to say. If no icon exists for the glyph name, the button shows the
// text instead. An empty text leaves the accessible name as it was.
void setAppIcon(QAbstractButton *button, const QString &glyph, const QString &text)
{
    const QIcon icon = appIcon(glyph);
    if (icon.isNull()) {
        button->setText(text);
        return;
    }
    button->setIcon(icon);
    button->setText(QString());
    if (!text.isEmpty())
        button->setAccessibleName(text);
}

void setAppIconLabel(QLabel *label, const QString &glyph, const QString &text)
{
    // The glyph is an ordinary character that only looks right in the icon font. The check comes
    // before the font is touched, so the fallback text keeps the label's normal font.
    const QString character = appIconGlyph(glyph);
    if (character.isEmpty()) {
        label->setText(text);
        return;
    }
    // Only the family is the label's own: the size follows the interface font.
    QFont font;
    font.setFamily(appIconFontFamily());
    label->setFont(font);
    label->setText(character);
    // A name that the label already has is kept, unlike in setAppIcon, which overwrites it.
    if (!text.isEmpty() && label->accessibleName().isEmpty())
        label->setAccessibleName(text);
}

// For rich text, where a font has to be named inline. Both results are escaped, so a character
// such as "<" in the fallback text is shown and not read as markup.
QString appIconHtml(const QString &glyph, const QString &text)
{
    const QString character = appIconGlyph(glyph);
    if (character.isEmpty())
        return text.toHtmlEscaped();
    return QStringLiteral("<span style=\"font-family:'%1'\">%2</span>")
        .arg(appIconFontFamily(), character.toHtmlEscaped());
}

QFont appInterfaceFont()
{
    QFont font = QApplication::font();
    // The family changes only if it is installed; otherwise the application's current font stays,
    // and size and hinting are set on that.
    if (QFontDatabase::families().contains(QStringLiteral("Inter")))
        font.setFamily(QStringLiteral("Inter"));
    // 9.75 points are 13 pixels at 96 dots per inch: 9.75 * 96 / 72 = 13.
    font.setPointSizeF(9.75);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// Has to run once the QApplication exists, which the parameter makes plain; the calls themselves
// are static. The application takes ownership of the style, so it must not be deleted here. The
// palette is set again on each theme change, and since isDark reads the palette, the painting
// follows without further steps.
void installAppStyle(QApplication &app)
{
    auto *style = new AppStyle;
    QApplication::setStyle(style);
    QApplication::setFont(appInterfaceFont());
    QApplication::setPalette(appPalette(appDarkMode()));
    // Tied to the style: a later style (a test's) ends the following.
    QObject::connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, style,
                     [] { QApplication::setPalette(appPalette(appDarkMode())); });
    Q_UNUSED(app);
}

} // namespace zunds
