#pragma once

#include <QObject>
#include <QPointer>

class QPushButton;

namespace zunds {

class APIWorkWebView;
class CanvasFramesBinding;
class EditMarkerView;
class canvasSettings;
class mainAppWindow;
class zoomBtn;
class zoomControlsVC;
struct MainMenuHandlers;

// The canvas's views in the document window: the workspace and the split
// view's panes place each canvas at its breakpoint width and zoom; the
// toolbar group at the right of the tab bar holds the zoom button (its list
// of zoom commands) and the canvas settings button; the edit marker; the
// hidden component API web view.
class CanvasViewWidgets : public QObject
{
    Q_OBJECT
public:
    explicit CanvasViewWidgets(mainAppWindow &window);

    CanvasFramesBinding *binding = nullptr;
    QWidget *rightToolbarControlContainer = nullptr;
    zoomBtn *zoomControlBtn = nullptr;
    QPushButton *canvasSettingsBtn = nullptr;
    QPointer<zoomControlsVC> zoomControls;
    QPointer<canvasSettings> canvasSettingsController;
    EditMarkerView *cursorEditDisplayView = nullptr;
    APIWorkWebView *apiWorkWV = nullptr;
    // The on-screen scroll buttons (shown only with the stylus controls on).
    QWidget *scrollControlContainer = nullptr;
    // The WordPress data button in the toolbar group (made by
    // WordpressDataControls; its width counts while it shows).
    QPushButton *wordpressDataBtn = nullptr;

    // Places the toolbar group at the window's right edge (and keeps the
    // tabs clear of it).
    void setZoomControlPosition();
    // The canvas settings sheet (made once), window-modal over the window.
    void openCanvasSettings();
    // "cursorEditMarker": shows, moves or hides the edit marker.
    void refreshEditMarker(const QVariant &body);
    // Panes follow the order of the tabs.
    void reorderSplitViewPanes();
    void toggleScrollControlsHidden(bool hide);
    void toggleScrollControlsOnOff();
    // A scroll button: the page moves 400 pixels down (true) or up.
    void scollCanvas(bool down);
    // A window larger than its screen shrinks to its smallest size, centred.
    void checkWindowFitsCurrentScreen();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpToolbar();
    void setUpScrollControls();
    void placeScrollControls();
    void setUpAPIWebView();
    mainAppWindow &m_window;
};

// Made with the window's set-up; found again by the window.
void wireCanvasViewWidgets(mainAppWindow &window);
CanvasViewWidgets *canvasViewWidgets(mainAppWindow &window);
// The Mode and View menus' canvas commands: breakpoints, view options, zoom.
void addCanvasViewMenuHandlers(mainAppWindow &window, MainMenuHandlers &handlers);
// Multi-view mode: before the canvases move (back to 100 %: every canvas,
// or only the active one), and after (fitted in their places, panes in tab
// order, the zoom button's label).
void multiViewCanvasesWillMove(mainAppWindow &window, bool everyCanvas);
void multiViewCanvasesDidMove(mainAppWindow &window);

} // namespace zunds
