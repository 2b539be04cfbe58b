#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace zunds {

// Keeps a companion widget of a canvas (its code-page view) right below the
// canvas in the canvas's parent, with the canvas's frame: it follows the
// canvas when it is moved, resized or put into another container, leaves its
// container when the canvas does, and is deleted with this object (which the
// canvas owns). Containers that lay out all their children get their frame
// for it put back. A hidden canvas hears nothing of its new frame, so the
// frame is taken again when the container resizes and when the companion
// shows (in the hidden canvas's place).
class CanvasCompanion : public QObject
{
public:
    CanvasCompanion(QWidget *canvas, std::unique_ptr<QWidget> companion);
    ~CanvasCompanion() override;

    QWidget *companion() const { return m_companion; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Into the canvas's parent (or out of any), framed and right below it.
    void followCanvas();
    void reframe();
    void watchContainer(QWidget *container);

    QWidget *m_canvas;
    QPointer<QWidget> m_companion;
    QPointer<QWidget> m_container;
    bool m_reframePending = false;
};

} // namespace zunds
