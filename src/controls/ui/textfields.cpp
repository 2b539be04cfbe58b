#include "controls/ui/textfields.h"

#include <QEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>

namespace zunds {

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
    setGraphicsEffect(new QGraphicsOpacityEffect(this));
    updateAlpha();
}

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
    if (event->type() == QEvent::EnabledChange)
        updateAlpha();
}

} // namespace zunds
