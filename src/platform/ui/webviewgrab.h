#pragma once

#include <QPixmap>

class QWidget;

namespace zunds {

// A picture of an area that shows web views, as the user sees it.
//
// QWidget::grab first prepares the whole window for painting: the first
// grab after the window opens sends every widget that was never shown its
// pending resize and lays it out, tens of milliseconds in the document
// window. A picture taken at the start of a long task (the still image over
// the canvas) must not cost that. Each visible web view's frame is read from
// its scene directly and painted at its place over the area's background;
// an area that shows no web view is grabbed the ordinary way.
QPixmap grabWebViewArea(QWidget *area);

} // namespace zunds
