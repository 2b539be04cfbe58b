#pragma once

class QApplication;
class QWidget;

namespace zunds {

// Program-wide rule for the mouse wheel: a control that changes a value with
// it (pop-up, number field, slider, segmented control, drag field) takes the
// wheel only while it has the keyboard focus the user gave it (a click, Tab,
// a shortcut; not the focus a sheet hands on to its first control).
// Otherwise the wheel scrolls the pane under the control, and a wheel never
// gives such a control focus, so scrolling past a control can never change a
// setting. Installed once on the application, before its first window.
void installWheelFocusGuard(QApplication &app);

// Whether `widget` is a control the rule covers (scroll bars are not).
bool takesWheelOnlyWithFocus(const QWidget *widget);
// Whether such a control takes the wheel now: it holds the focus the user gave it.
bool takesWheelNow(const QWidget *control);

} // namespace zunds
