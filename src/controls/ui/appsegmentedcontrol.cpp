/*
 * Shows a row of segments and turns clicks, swipes and undo steps into a selection plus an
 * `activated` signal. A press goes through segmentAt to clickSegment, a wheel event to swipe, and
 * the undo command to undoSegSelect; all three change m_selected and then emit. setSelectedSegment
 * by itself changes the selection without a signal. Painting, hit testing and the input field all
 * take their geometry from segmentWidths, so a change there moves them together. Segments count
 * from 0, and a selection of -1 means none.
 */
#include "controls/ui/appsegmentedcontrol.h"

#include "controls/controlgeometry.h"
#include "controls/controlimages.h"
#include "controls/controltheme.h"
#include "controls/imageoperations.h"
#include "controls/ui/labels.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QUndoStack>
#include <QWheelEvent>

namespace zunds {

namespace {

// Room left and right of a segment's title, and what a segment asks for
// beyond its title.
constexpr int kSegmentTextPadding = 2;
constexpr int kSegmentComfort = 12;

// Undo and redo reselect a segment and resend the action. The click itself
// already selected, so the first redo (on push) does nothing.
class SegmentSelectCommand : public QUndoCommand
{
public:
    SegmentSelectCommand(appSegmentedControl *control, int before, const QString &title)
        : QUndoCommand(title), m_control(control), m_before(before)
    {
    }
    // Has to be called before the command can be redone: until then m_after is -1, and a redo
    // would clear the selection.
    void setAfter(int after) { m_after = after; }
    void undo() override
    {
        if (m_control)
            m_control->undoSegSelect(m_before);
    }
    void redo() override
    {
        if (m_first) {
            m_first = false;
            return;
        }
        if (m_control)
            m_control->undoSegSelect(m_after);
    }

private:
    // Guarded because the stack may outlive the control; undo and redo then do nothing.
    QPointer<appSegmentedControl> m_control;
    int m_before;
    int m_after = -1;
    bool m_first = true;
};

} // namespace

// The label is not refreshed here; it follows from the next updateLabel call.
void appSegmentedControl::setControlLabel(appLabel *label)
{
    m_controlLabel = label;
}

appSegmentedControl::appSegmentedControl(QWidget *parent, Style style) : QWidget(parent), m_style(style)
{
    setToolTip(localizedText(toolTip()));
    // paintEvent reads the theme afresh on each run, so a repaint is all a theme change needs.
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, qOverload<>(&QWidget::update));
}

// Keeps the segments that remain, with their labels and tags; a negative count becomes 0.
void appSegmentedControl::setSegmentCount(int count)
{
    m_segments.resize(std::max(0, count));
    for (int i = 0; i < m_segments.size(); ++i) {
        // A tag of 0 counts as unset. Growing from 2 to 4 segments gives the new ones tags 2 and 3
        // and leaves nonzero tags alone, so a deliberate 0 on a later segment must be set after
        // the count.
        if (m_segments[i].tag == 0)
            m_segments[i].tag = i;
    }
    // A selection past the new end is dropped without emitting `activated`.
    if (m_selected >= m_segments.size())
        m_selected = -1;
    // sizeHint and minimumSizeHint depend on the count, so the layout has to ask again.
    updateGeometry();
    update();
}

void appSegmentedControl::setLabel(int segment, const QString &label)
{
    if (segment >= 0 && segment < m_segments.size())
        m_segments[segment].label = label;
    update();
}

void appSegmentedControl::setTag(int segment, int tag)
{
    if (segment >= 0 && segment < m_segments.size())
        m_segments[segment].tag = tag;
}

// Gives -1 for an index out of range, which is also what selectedTag reports while nothing is
// selected.
int appSegmentedControl::tagForSegment(int segment) const
{
    return segment >= 0 && segment < m_segments.size() ? m_segments[segment].tag : -1;
}

void appSegmentedControl::setEnabledSegment(int segment, bool enabled)
{
    if (segment >= 0 && segment < m_segments.size())
        m_segments[segment].enabled = enabled;
    update();
}

bool appSegmentedControl::isEnabledSegment(int segment) const
{
    return segment >= 0 && segment < m_segments.size() && m_segments[segment].enabled;
}

void appSegmentedControl::setSegmentToolTip(int segment, const QString &tip)
{
    if (segment >= 0 && segment < m_segments.size())
        m_segments[segment].toolTip = localizedText(tip);
}

// Keeps the name twice: in the list that className reads and as a dynamic property such as
// "class_3". Indices outside 0 to 6 are ignored.
void appSegmentedControl::setClassName(int index, const QString &name)
{
    if (index < 0 || index > 6)
        return;
    // Pads with empty names so that the index exists: setting index 3 first creates entries 0 to
    // 3.
    while (m_classNames.size() <= index)
        m_classNames.append(QString());
    m_classNames[index] = name;
    setProperty(QStringLiteral("class_%1").arg(index).toUtf8().constData(), name);
}

QString appSegmentedControl::className(int index) const
{
    return m_classNames.value(index);
}

QImage appSegmentedControl::segmentImage(int segment) const
{
    const QString name = m_iconNames.value(segment);
    // The null image makes paintEvent fall back to the segment's title.
    if (name.isEmpty())
        return {};
    const bool selected = segment == m_selected;
    QImage image = controlImage(segmentIconName(name, selected));
    if (image.isNull() && selected)
        image = controlImage(name); // no highlighted variant: the plain one
    // Only the selected picture in the light theme is inverted. paintEvent afterwards replaces the
    // selected picture's colours anyway, keeping just its transparency.
    if (m_invertSelected && selected && !appDarkMode() && !image.isNull())
        image = invertImage(image, true, image.size());
    return image;
}

// Accepts -1 to clear the selection; any other index out of range leaves it as it was. It emits
// nothing, so callers that want the action sent must emit `activated` themselves.
void appSegmentedControl::setSelectedSegment(int index)
{
    if (index < -1 || index >= m_segments.size())
        return;
    m_selected = index;
    updateLabel();
    update();
}

bool appSegmentedControl::selectSegmentWithTag(int tag)
{
    // Without a match the selection stays unchanged.
    for (int i = 0; i < m_segments.size(); ++i) {
        if (m_segments[i].tag == tag)
            setSelectedSegment(i);
    }
    return true;
}

void appSegmentedControl::setInputField(QLineEdit *field, int segment)
{
    m_inputField = field;
    m_inputFieldSeg = segment;
    layoutInputField();
}

// Gives 0 when no equal width can be worked out; segmentWidths and segmentAt take that as nothing
// to lay out or hit.
int appSegmentedControl::segmentWidth() const
{
    return equalSegmentWidth(width(), segmentCount(), m_style == Style::Plain).value_or(0);
}

void appSegmentedControl::updateLabel()
{
    // Both -1 (none) and 0 (the first segment) leave the label unlit.
    if (m_controlLabel)
        m_controlLabel->setActivated(m_selected > 0);
}

void appSegmentedControl::layoutInputField()
{
    if (!m_inputField || segmentCount() == 0)
        return;
    const int w = segmentWidth();
    // The field is placed in its parent's coordinates, hence the added x(): this fits a field that
    // is a sibling of the control. Its vertical position and height are kept.
    const QRect current = m_inputField->geometry();
    const QList<int> widths = segmentWidths();
    if (widths.count(w) == widths.size()) {
        m_inputField->setGeometry(m_inputFieldSeg * w + x(), current.y(), w, current.height());
    } else {
        const QRect r = segmentRect(m_inputFieldSeg);
        m_inputField->setGeometry(r.x() + x(), current.y(), r.width(), current.height());
    }
}

// The least width a segment should get: a flat 16 with an icon or without a title, otherwise the
// title plus padding, so a 30 pixel title needs 34. The index is not checked and must be valid.
int appSegmentedControl::segmentNeed(int segment) const
{
    // Icons shrink to what the segment gives them; titles need their width.
    const QString &label = m_segments[segment].label;
    if (label.isEmpty() || !m_iconNames.value(segment).isEmpty())
        return 16;
    return fontMetrics().horizontalAdvance(label) + 2 * kSegmentTextPadding;
}

QList<int> appSegmentedControl::segmentWidths() const
{
    // Equal widths while every title fits them; when one would be cut, each
    // segment gets what its title needs and the room left is shared out.
    const int count = segmentCount();
    const int equal = segmentWidth();
    QList<int> widths(count, equal);
    if (count == 0 || equal <= 0)
        return widths;
    int needed = 0;
    bool cut = false;
    QList<int> needs(count);
    for (int i = 0; i < count; ++i) {
        needs[i] = segmentNeed(i);
        needed += needs[i];
        cut = cut || needs[i] > equal;
    }
    // What the segments can share: the width, less 2 for the border except in the Plain style,
    // less one hairline pixel per segment. An Inspector control 102 wide with 3 segments has 97.
    const int usable = (m_style == Style::Plain ? width() : width() - 2) - count;
    if (!cut || usable <= 0)
        return widths;
    if (needed > usable) {
        // Too narrow for every title: each gives up its share of what is
        // missing, rather than the longest losing most of it.
        int given = 0;
        for (int i = 0; i < count; ++i) {
            // Needs of 60, 30 and 30 (120) in 97 pixels round down to 48, 24 and 24. The product
            // is taken in 64 bits so that it cannot overflow.
            widths[i] = int(qint64(needs[i]) * usable / needed);
            given += widths[i];
        }
        // Hands out the pixels lost to rounding, one each from the left: the 96 given above become
        // 97 as 49, 24 and 24. Rounding loses less than one pixel per segment, so this ends within
        // one round.
        for (int i = 0; given < usable; i = (i + 1) % count, ++given)
            ++widths[i];
        return widths;
    }
    const int spare = usable - needed;
    // Needs of 60, 16 and 16 in 97 pixels leave 5 spare: each segment gets 1 and the first two one
    // more, making 62, 18 and 17.
    for (int i = 0; i < count; ++i)
        widths[i] = needs[i] + spare / count + (i < spare % count ? 1 : 0);
    return widths;
}

void appSegmentedControl::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutInputField();
}

// Looks at x only, so height does not matter; a position left of the control or past the last
// segment gives -1.
int appSegmentedControl::segmentAt(const QPoint &pos) const
{
    if (segmentWidth() <= 0)
        return -1;
    // Each segment reaches to the next one's start, its hairline included.
    for (int i = 0; i < segmentCount(); ++i) {
        const QRect r = segmentRect(i);
        // QRect::right() is the last pixel inside, so adding 2 gives the next segment's left edge.
        // A first segment 30 wide covers 1 to 30, the next starts at 32, and x = 31 still counts
        // for the first.
        if (pos.x() < r.right() + 2)
            return pos.x() >= 0 ? i : -1;
    }
    return -1;
}

// Clicking the segment that is already selected still emits `activated` and, with a stack, still
// pushes a command.
void appSegmentedControl::clickSegment(int index)
{
    if (!isEnabled() || !isEnabledSegment(index))
        return;
    // The window is asked once, at the first accepted click, because the control may not be in its
    // final window when built. A property set after that is not seen; setUndoStack still works.
    if (m_style == Style::Inspector && !m_undoLookedUp) {
        m_undoLookedUp = true;
        if (!m_undo && window())
            m_undo = qobject_cast<QUndoStack *>(window()->property("undoStack").value<QObject *>());
    }
    const int before = m_selected;
    updateLabel();
    SegmentSelectCommand *command = nullptr;
    if (m_style == Style::Inspector && m_undo)
        command = new SegmentSelectCommand(this, before, undoActionTitle);
    m_selected = index;
    update();
    // Emitted before the push, so commands that directly connected slots put on the same stack
    // land below this one.
    Q_EMIT activated(index);
    // Slots may have changed the selection, so the label is brought in line again.
    updateLabel();
    if (command) {
        command->setAfter(index);
        m_undo->push(command);
    }
}

// Listeners must cope with -1: undoing the first click goes back to no selection and emits
// activated(-1).
void appSegmentedControl::undoSegSelect(int index)
{
    setSelectedSegment(index);
    Q_EMIT activated(index);
}

void appSegmentedControl::swipe(double deltaX, bool gestureBegan)
{
    // Any text in preventSwipeEvent blocks swiping; its content is not looked at.
    if (m_style == Style::Plain || !preventSwipeEvent.isEmpty() || !isEnabled())
        return;
    // The Inspector style skips events that do not count as a beginning, while the Swipe style may
    // step on each one.
    if (m_style == Style::Inspector && !gestureBegan)
        return;
    const auto target = swipeTargetSegment(m_selected, deltaX, segmentCount());
    // A disabled neighbour stops the swipe; it is not skipped over.
    if (!target || !isEnabledSegment(*target))
        return;
    // Unlike a click, a swipe pushes no undo command.
    setSelectedSegment(*target);
    Q_EMIT activated(*target);
}

// Acts on the press, with whichever mouse button, and does not wait for the release.
void appSegmentedControl::mousePressEvent(QMouseEvent *event)
{
    if (window() && !window()->isActiveWindow())
        window()->activateWindow();
    const int index = segmentAt(event->position().toPoint());
    if (index >= 0)
        clickSegment(index);
}

void appSegmentedControl::wheelEvent(QWheelEvent *event)
{
    // angleDelta comes in eighths of a degree, so a usual notch of 120 becomes 15; pixel deltas
    // are used as they are when the device reports them.
    const QPoint delta = event->pixelDelta().isNull() ? event->angleDelta() / 8 : event->pixelDelta();
    // Mouse wheels have no phase: each notch is its own gesture.
    const bool began = event->phase() == Qt::ScrollBegin || event->phase() == Qt::NoScrollPhase ||
                       event->phase() == Qt::ScrollUpdate;
    // `began` is false just for the momentum and end phases, so an Inspector control does not go
    // on stepping while a touchpad scroll glides out.
    swipe(delta.x(), began);
    // Accepted even when nothing was stepped, so a scroll area around the control does not move.
    event->accept();
}

QSize appSegmentedControl::sizeHint() const
{
    // Each segment as wide as the widest title needs (icons take 36), so
    // no title is cut; the control may still be stretched wider.
    int widest = 36;
    const QFontMetrics metrics(font());
    for (const Segment &segment : m_segments)
        widest = std::max(widest, metrics.horizontalAdvance(segment.label) + kSegmentComfort);
    // One pixel per segment is for its hairline and 3 for the border: 4 segments with a widest
    // title of 50 ask for 4 * 63 + 3 = 255. Without segments the hint is that of one.
    return QSize(std::max(1, segmentCount()) * (widest + 1) + 3, std::max(24, metrics.height() + 8));
}

QSize appSegmentedControl::minimumSizeHint() const
{
    // Every title just fits its segment, each segment as wide as its title.
    int needed = 0;
    for (int i = 0; i < segmentCount(); ++i)
        needed += segmentNeed(i) + 1;
    // The 3 extra pixels cover the 2 that segmentWidths takes off for the border, so the titles'
    // needs still fit at this width.
    return QSize(std::max(17, needed) + 3, sizeHint().height());
}

QRect appSegmentedControl::segmentRect(int segment) const
{
    const QList<int> widths = segmentWidths();
    int left = 1;
    // Steps over each earlier segment and its hairline: three segments of 30 start at 1, 32 and
    // 63.
    for (int i = 0; i < segment && i < widths.size(); ++i)
        left += widths[i] + 1;
    return QRect(left, 1, widths.value(segment, segmentWidth()), height() - 2);
}

QRect appSegmentedControl::segmentTextRect(int segment) const
{
    return segmentRect(segment).adjusted(kSegmentTextPadding, 0, -kSegmentTextPadding, 0);
}

QString appSegmentedControl::label(int segment) const
{
    return segment >= 0 && segment < m_segments.size() ? m_segments[segment].label : QString();
}

void appSegmentedControl::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool dark = appDarkMode();
    // A rounded track with the chosen segment raised in the accent, its
    // title or icon in white.
    const QColor frame = dark ? QColor(255, 255, 255, 30) : QColor(0, 0, 0, 30);
    p.setPen(QPen(frame, 1));
    p.setBrush(dark ? QColor(255, 255, 255, 18) : QColor(0, 0, 0, 12));
    // The half pixel inset centres the one pixel outline on whole pixels, which keeps it sharp
    // under antialiasing.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
    const QColor accent =
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Highlight);
    for (int i = 0; i < segmentCount(); ++i) {
        const QRect r = segmentRect(i);
        const bool selected = i == m_selected;
        if (selected) {
            p.setPen(Qt::NoPen);
            p.setBrush(accent);
            p.drawRoundedRect(QRectF(r).adjusted(1, 1, -1, -1), 4, 4);
        } else if (i > 0 && i - 1 != m_selected) {
            // A hairline between two resting segments.
            p.setPen(QPen(frame, 1));
            // segmentRect leaves one free pixel column before each segment; half a pixel left of
            // the edge is its centre. A segment starting at 32 has its line at 31.5.
            p.drawLine(QPointF(r.left() - 0.5, r.top() + 5), QPointF(r.left() - 0.5, r.bottom() - 4));
        }
        QImage image = segmentImage(i);
        if (!image.isNull() && selected) {
            // White on the accent, whatever colour the picture was drawn in.
            image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            QPainter tint(&image);
            // SourceIn keeps the picture's transparency and replaces its colour, which is why the
            // image was first converted to a format with alpha. The painter ends with this block,
            // before the image is drawn.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(image.rect(), palette().color(QPalette::HighlightedText));
        }
        if (!image.isNull()) {
            QSize size = image.size();
            size.scale(r.size() - QSize(8, 8), Qt::KeepAspectRatio);
            size = size.boundedTo(QSize(18, 18));
            QRect target(QPoint(0, 0), size);
            target.moveCenter(r.center());
            p.setOpacity(m_segments[i].enabled ? 1.0 : 0.4);
            p.drawImage(target, image);
            // Reset, or the segments drawn after a disabled one would be faded too.
            p.setOpacity(1.0);
        } else if (!m_segments[i].label.isEmpty()) {
            QColor text = palette().color(m_segments[i].enabled ? QPalette::Active : QPalette::Disabled,
                                          QPalette::ButtonText);
            if (selected)
                text = palette().color(QPalette::HighlightedText);
            p.setPen(text);
            const QRect textRect = segmentTextRect(i);
            // Elided because segmentWidths may give a title less than it needs in a narrow
            // control.
            p.drawText(textRect, Qt::AlignCenter,
                       fontMetrics().elidedText(m_segments[i].label, Qt::ElideRight, textRect.width()));
        }
    }
}

} // namespace zunds
