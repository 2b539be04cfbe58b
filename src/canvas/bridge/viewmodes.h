#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace zunds {

class CanvasFrames;
class ScriptView;

// The body of a "cursorEditMarker" message: the text the marker shows,
// whether it shows, and for corner-radius values where (page x and y).
struct EditMarkerRequest
{
    QString value;
    bool show = false;
    bool fromPagePoint = false; // the value is a border radius: x and y place it
    double x = 0;
    double y = 0;
};
// Nothing for a body that is not a JSON object.
std::optional<EditMarkerRequest> parseEditMarker(const QVariant &body);

// The marker's frame for a label `labelWidth` wide: 20 wider than the label,
// centred on the point and 30 above it (top-left origin).
QRectF editMarkerFrame(double labelWidth, double height, const QPointF &point);

// The canvas's breakpoint: which one shows, sizing the canvases for it,
// telling the page and the code page, and the canvas view-option classes
// that the scroll-bar style and the export change.
class CanvasViewModes : public QObject
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<ScriptView *()> activeCanvas;
        std::function<QList<ScriptView *>()> canvases;
        std::function<bool()> splitViewMode;
        std::function<bool()> previewMode;
        std::function<void(const QString &script)> executeCodePageJS;
        std::function<void(const QString &message, const QString &type, bool readMore)> addNewNotification;
        std::function<void()> focusActiveCanvas;
        // The view options as the document records them.
        std::function<bool()> wireframeMode;
        std::function<bool()> outlineMode;
        std::function<bool()> darkSiteMode;
    };

    CanvasViewModes(CanvasFrames &frames, Host host, QObject *parent = nullptr);
    Host &host() { return m_host; }

    int activeBreakpoint() const;
    // Switches the canvas to breakpoint `n` (any other number counts as 1).
    void processSettingViewMode(int n);
    // From a menu item tagged 1 to 4.
    void setViewMode(int tag);

    // Reads the scroll-bar style from the page: a page whose scroll bar takes
    // room (inner width larger than the root's client width) has classic,
    // always-visible scroll bars.
    void checkIfScrollBarsAreForced();
    // Applies a known style (the answer of the check).
    void scrollBarStyleChanged(bool forced);

    // After an export used a canvas (the active one when none is named):
    // the view-option classes come back as the document records them.
    void reEnableCanvasViewModes(ScriptView *canvas = nullptr);

Q_SIGNALS:
    void activeBreakpointChanged(int breakpoint);

private:
    CanvasFrames &m_frames;
    Host m_host;
};

} // namespace zunds
