#pragma once

#include "canvas/zoom/ui/canvasbg.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>

namespace zunds {

class CanvasFrames;
class ScriptView;
class WebCanvasView;

// Puts the canvas web views where the workspace's frames say: each canvas's
// rectangle in its container and its page zoom, after every change of the
// frames, of a container's size or of a canvas's container. It also hands
// the canvas's own wheel and pinch input to the frames: Ctrl+wheel and pinch
// zoom (the engine's own zoom never runs), a mostly sideways scroll pans.
class CanvasFramesBinding : public QObject
{
    Q_OBJECT
public:
    explicit CanvasFramesBinding(CanvasFrames &frames, QObject *parent = nullptr);

    // The placement every container of canvases uses.
    CanvasPlacement placement();
    // A widget that holds canvases (the workspace, a split-view pane).
    void watchContainer(QWidget *container);
    // A canvas web view: its input, its page loads and its end.
    void watchCanvas(WebCanvasView *view);

    // The canvas under the frames' record for this view.
    static WebCanvasView *canvasOf(ScriptView *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::optional<QRect> place(QWidget *child, QWidget *container);
    void containerResized(QWidget *container, const QSize &size);
    void apply(ScriptView *view);
    bool canvasInput(WebCanvasView *view, QEvent *event);
    void watchInputOf(WebCanvasView *view, QObject *child);

    // The frames belong to the document, which may go before the widgets.
    QPointer<CanvasFrames> m_frames;
    QSet<QWidget *> m_containers;
    QHash<QObject *, QPointer<WebCanvasView>> m_inputTargets; // render widgets → their canvas
    QHash<ScriptView *, double> m_appliedZoom; // the page zoom last given (asking the engine costs)
    bool m_applying = false;
};

} // namespace zunds
