#pragma once

#include "canvas/zoom/zoommath.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <functional>

#include <QVariantAnimation>

namespace zunds {

class ScriptView;

// Identifies a container of canvases (the single-canvas workspace or one pane
// of the split view); 0 means none the workspace manages (a project window).
using CanvasContainerKey = quintptr;

// Where every canvas sits and how far it is zoomed: the frame of each canvas
// in its container's coordinates, each canvas's zoom scale, and each
// container's size and bounds origin. Sizing for the breakpoint, zooming
// (steps, fixed levels, fit, pinch, animated), centring, panning with its
// snaps and keeping the canvases of all tabs in step happen here; the window
// puts the widgets where `displayRect` says and zooms their pages by
// `shownScale`.
class CanvasFrames : public QObject
{
    Q_OBJECT
public:
    // What the frames read from the window around them.
    struct Host
    {
        std::function<ScriptView *()> activeCanvas;
        std::function<QList<ScriptView *>()> canvases; // in tab creation order
        std::function<bool()> splitViewMode;
        std::function<bool()> previewMode;
        std::function<bool()> horizontalScrollActive; // the page scrolls sideways itself
        std::function<bool()> horizontalScrollLocked; // the user locked sideways panning
        std::function<SidebarOverlap()> sidebars;
        std::function<void()> hapticFeedback;
        // Zoom in (true) or out of the preview workspace while preview mode is on.
        std::function<void(bool zoomIn)> previewZoom;
    };

    explicit CanvasFrames(QObject *parent = nullptr);
    ~CanvasFrames() override;
    void setHost(Host host) { m_host = std::move(host); }
    Host &host() { return m_host; }

    // --- containers and canvases ---
    void setContainerSize(CanvasContainerKey container, const QSizeF &size);
    QSizeF containerSize(CanvasContainerKey container) const;
    QPointF boundsOrigin(CanvasContainerKey container) const;
    // Shows a canvas in a container (0: in none the frames manage).
    void setCanvasContainer(ScriptView *canvas, CanvasContainerKey container);
    CanvasContainerKey containerOf(ScriptView *canvas) const;
    void removeCanvas(ScriptView *canvas);
    void removeContainer(CanvasContainerKey container);
    bool knows(ScriptView *canvas) const { return m_canvases.contains(canvas); }

    QRectF frame(ScriptView *canvas) const;
    void setFrame(ScriptView *canvas, const QRectF &frame);
    double zoomScale(ScriptView *canvas) const;
    // The scale the canvas is drawn at now (differs from zoomScale only
    // while an animated zoom runs).
    double shownScale(ScriptView *canvas) const;
    QRect displayRect(ScriptView *canvas) const;

    // --- sizing for the breakpoint ---
    int getDesktopWebViewWidth(ScriptView *canvas) const;
    // Sizes the canvas for the active breakpoint and centres it; with `sync`
    // the other canvases take the same frame.
    void setWebviewWidth(ScriptView *canvas, bool sync);
    // A new canvas: sized, centred and fitted.
    void prepareNewCanvas(ScriptView *canvas);
    // The canvas's container changed size or the canvas changed container:
    // sized again (the others follow the active canvas outside split view)
    // and fitted.
    void refitCanvas(ScriptView *canvas);

    // --- zoom ---
    void setZoomScale(double scale, bool animated, ScriptView *canvas);
    bool zoomAnimationRunning() const { return m_animation != nullptr; }
    void zoomInCanvas();
    void zoomOutCanvas();
    void zoomTo100();
    void zoomOutCanvasMax();
    void zoomInFit();
    // A pinch of `magnification` (the gesture's increment) on the active canvas.
    void magnify(double magnification);
    // A Ctrl+wheel turn: a zoom step in (positive) or out.
    void wheelZoom(int steps);
    double getFitWorkspaceZoomLevel(ScriptView *canvas);
    void zoomFitWebViewCanvas(ScriptView *canvas);
    // The workspace's "Fit Workspace": from 100 % to the fitted level.
    void fitWorkspace();
    void autoCenterWebView(ScriptView *canvas);
    void centerCanvasOnZoom(ScriptView *canvas);

    // --- pan ---
    void processCanvasPan(ScriptView *canvas, double deltaX);
    void syncWebCanvasFrames(const QRectF &frame);

    // --- zoom button ---
    QString zoomLabel() const { return m_label; }
    void setZoomBtnLabel(bool animated);

Q_SIGNALS:
    // The canvas's place on screen or its page zoom changed.
    void canvasGeometryChanged(ScriptView *canvas);
    void zoomLabelChanged(const QString &label);
    // A zoom change took effect (the record, at once, also when animated).
    void zoomScaleChanged(ScriptView *canvas, double scale);

private:
    struct Canvas
    {
        QRectF frame;
        double zoomScale = 1.0;
        double shownScale = 1.0;
        CanvasContainerKey container = 0;
    };
    struct Container
    {
        QSizeF size;
        QPointF boundsOrigin;
    };
    ScriptView *active() const;
    bool splitMode() const;
    // A zoom step in or out (animated), or the preview workspace's in preview mode.
    void zoomStep(bool in);
    void applyZoom(ScriptView *canvas, const ZoomFrames &frames, double shown);
    void setLabel(const QString &label);
    void stepLabelCount();

    Host m_host;
    QHash<ScriptView *, Canvas> m_canvases;
    QHash<CanvasContainerKey, Container> m_containers;
    QPointer<QVariantAnimation> m_animation;
    QString m_label = QStringLiteral("100 %");
    QTimer m_labelTimer;
    QList<int> m_labelSteps;
};

} // namespace zunds
