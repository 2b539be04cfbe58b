#pragma once

class QWidget;

namespace zunds {

// Pinning a placed view's edges and size inside its parent: "fix" true makes
// that margin or size rigid, false lets it follow the parent. The mask is
// kept on the widget and applied whenever the parent resizes (top and bottom
// are named in top-down coordinates). Works on any widget.
void fixLeftEdge(QWidget *view, bool fixed);
void fixWidth(QWidget *view, bool fixed);
void fixRightEdge(QWidget *view, bool fixed);
void fixTopEdge(QWidget *view, bool fixed);
void fixHeight(QWidget *view, bool fixed);
void fixBottomEdge(QWidget *view, bool fixed);
unsigned autoresizingMask(const QWidget *view);
void setAutoresizingMask(QWidget *view, unsigned mask);

// Lets any top-level window take keyboard focus (frameless ones included).
void allowKeyWindow(QWidget *window);

} // namespace zunds
