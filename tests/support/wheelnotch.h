#pragma once

#include "controls/ui/appsegmentedcontrol.h"
#include "controls/ui/valuefields.h"
#include "controls/ui/wheelfocusguard.h"

#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QStringList>
#include <QWheelEvent>
#include <QWidget>
#include <QtTest/qtestspontaneevent.h>

namespace zunds::test {

// Notches of a mouse wheel (negative: towards the user) over `widget` at
// `local` (its centre by default), delivered as the window system delivers
// them: to the deepest widget under the pointer, as a spontaneous event, so
// the application's focus rules and the passing on to parents apply.
inline void wheelNotches(QWidget *widget, int notches, QPoint local = QPoint(-1, -1),
                         Qt::Orientation orientation = Qt::Vertical)
{
    if (local == QPoint(-1, -1))
        local = widget->rect().center();
    const QPointF global = widget->mapToGlobal(QPointF(local));
    QWidget *target = widget->childAt(local) ? widget->childAt(local) : widget;
    const QPoint angle = orientation == Qt::Vertical ? QPoint(0, 120 * notches) : QPoint(120 * notches, 0);
    QWheelEvent event(target->mapFromGlobal(global), global, QPoint(), angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(target, &event);
}

// What a value control shows: its choice, number, position or text.
inline QString shownValue(const QWidget *control)
{
    if (auto *box = qobject_cast<const QComboBox *>(control))
        return QString::number(box->currentIndex()) + QLatin1Char(' ') + box->currentText();
    if (auto *spin = qobject_cast<const QAbstractSpinBox *>(control))
        return spin->text();
    if (auto *slider = qobject_cast<const QAbstractSlider *>(control))
        return QString::number(slider->value());
    if (auto *segments = qobject_cast<const appSegmentedControl *>(control))
        return QString::number(segments->selectedSegment());
    if (auto *field = qobject_cast<const dragTextField *>(control))
        return field->text();
    return QString();
}

// A notch down and a notch sideways over every shown value control under
// `root` that the user has not focused; names those that changed or took
// the focus ("objectName (class): before -> after").
inline QStringList controlsTheWheelChanged(QWidget *root)
{
    QStringList changed;
    for (QWidget *control : root->findChildren<QWidget *>()) {
        if (!control->isVisible() || !control->isEnabled() || !takesWheelOnlyWithFocus(control) ||
            takesWheelNow(control))
            continue;
        const QString before = shownValue(control);
        const bool focused = control->hasFocus();
        wheelNotches(control, -1);
        wheelNotches(control, -1, QPoint(-1, -1), Qt::Horizontal);
        const QString after = shownValue(control);
        if (after != before || control->hasFocus() != focused)
            changed << QStringLiteral("%1 (%2): %3 -> %4")
                           .arg(control->objectName(), QLatin1String(control->metaObject()->className()), before,
                                after);
    }
    return changed;
}

} // namespace zunds::test
