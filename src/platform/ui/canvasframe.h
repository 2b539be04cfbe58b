#pragma once

#include <QColor>
#include <QList>
#include <QObject>

class QWidget;

namespace zunds {

// The canvas's thin frame: a one-point line along its four edges, white in
// the dark appearance and black in the light one, both at alpha 0.1; it
// follows the program's appearance. Four edge strips on top of the web
// content, transparent for the mouse, so drops and clicks at the edges
// still reach the page.
class CanvasFrame : public QObject
{
public:
    explicit CanvasFrame(QWidget *canvas);

    static QColor colourFor(bool darkAppearance);
    QColor colour() const { return m_colour; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void recolour();
    void place();
    void raiseEdges();

    QWidget *m_canvas;
    QList<QWidget *> m_edges;
    QColor m_colour;
    bool m_raisePending = false;
};

} // namespace zunds
