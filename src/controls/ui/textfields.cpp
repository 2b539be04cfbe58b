/*
 * Keeps line edits wide enough for their placeholder and defines two special fields. The needed
 * width is measured from text, margins, side buttons and frame, set as the minimum width, and
 * measured again by an event filter when font or style changes. One field hands the focus to its
 * parent when the pointer enters; the other fades through an opacity effect that follows its
 * enabled state.
 */
#include "controls/ui/textfields.h"

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>

namespace zunds {

namespace {

// Sets the minimum in both directions, replacing one set elsewhere: a shorter placeholder lowers
// it and an empty one resets it to 0. The comparison avoids a needless relayout.
void applyPlaceholderRoom(QLineEdit *field)
{
    const int needed = placeholderFieldWidth(field);
    if (field->minimumWidth() != needed)
        field->setMinimumWidth(needed);
}

// Gives its field the room again whenever its font or style changes.
class PlaceholderRoom : public QObject
{
public:
    // The field is the parent, so the filter is deleted along with it.
    explicit PlaceholderRoom(QLineEdit *field) : QObject(field), m_field(field) { field->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_field &&
            (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
             event->type() == QEvent::Polish || event->type() == QEvent::Show))
            applyPlaceholderRoom(m_field);
        // Returning false lets the field handle the event as usual.
        return false;
    }

private:
    QLineEdit *m_field;
};

} // namespace

int placeholderFieldWidth(const QLineEdit *field)
{
    const QString text = field->placeholderText();
    if (text.isEmpty())
        return 0;
    constexpr int kInnerMargin = 2; // each side of the text, inside the line edit
    const QMargins margins = field->textMargins();
    // A text 80 pixels wide without text margins needs 84 here; a visible side button 16 wide adds
    // 18, making 102 before the frame.
    int content = field->fontMetrics().horizontalAdvance(text) + 2 * kInnerMargin + margins.left() + margins.right();
    // isVisibleTo also counts buttons of a field that is not on screen yet. The larger of width
    // and size hint covers a button that has not been laid out.
    for (const QToolButton *side : field->findChildren<QToolButton *>(QString(), Qt::FindDirectChildrenOnly))
        if (side->isVisibleTo(field))
            content += std::max(side->width(), side->sizeHint().width()) + kInnerMargin;
    QStyleOptionFrame option;
    option.initFrom(field);
    // A field without a frame reserves no room for one.
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    return field->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &option, QSize(content, field->fontMetrics().height()), field)
        .width();
}

void fitPlaceholder(QLineEdit *field)
{
    if (!field)
        return;
    // The property marks a field that already has its filter, so repeated calls do not stack up
    // more of them.
    if (!field->property("keepsPlaceholderRoom").toBool()) {
        field->setProperty("keepsPlaceholderRoom", true);
        new PlaceholderRoom(field);
    }
    applyPlaceholderRoom(field);
}

void setFittingPlaceholder(QLineEdit *field, const QString &text)
{
    if (!field)
        return;
    // The text has to be in place before measuring, and changing it triggers none of the events
    // the filter watches.
    field->setPlaceholderText(text);
    fitPlaceholder(field);
}

// --- tableField ---------------------------------------------------------------------

void tableField::mouseEntered()
{
    // Only while the program is active, and never to interrupt typing in
    // this very field.
    if (QGuiApplication::applicationState() != Qt::ApplicationActive || hasFocus())
        return;
    if (QWidget *row = parentWidget())
        row->setFocus(Qt::OtherFocusReason);
}

void tableField::enterEvent(QEnterEvent *event)
{
    QLineEdit::enterEvent(event);
    mouseEntered();
}

// --- appTextFieldContainer ------------------------------------------------------------------

appTextFieldContainer::appTextFieldContainer(QWidget *parent) : QLineEdit(parent)
{
    setCompleter(nullptr);
    setInputMethodHints(inputMethodHints() | Qt::ImhNoPredictiveText);
    // The effect starts at Qt's default opacity of 0.7, so updateAlpha has to follow at once.
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
    updateAlpha();
}

// Falls back to fully opaque if the effect has been removed or replaced by another kind.
double appTextFieldContainer::alphaValue() const
{
    const auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect());
    return effect ? effect->opacity() : 1.0;
}

void appTextFieldContainer::updateAlpha()
{
    if (auto *effect = qobject_cast<QGraphicsOpacityEffect *>(graphicsEffect()))
        effect->setOpacity(isEnabled() ? 1.0 : 0.3);
}

void appTextFieldContainer::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // This event also arrives when a parent is disabled, so the field fades along with its
    // surroundings.
    if (event->type() == QEvent::EnabledChange)
        updateAlpha();
}

} // namespace zunds
