#pragma once

#include "app/shell/windowcontrols.h"
#include "app/shell/windowlayout.h"

#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace zunds {

class DocumentEventRouter;
class NoticeArea;
class SidebarPanel;
class ZundsDocument;
class appSplitView;
class windowFrameControlView;

// The document window's body: the canvas between the left sidebar (layer
// tree and page navigator) and the right sidebar (inspector), in a
// three-pane split view whose sidebars collapse and come back at their last
// widths, across restarts. It also carries the notice area over the canvas,
// full screen and the hide-interface mode, and what the window does with its
// tool windows around sheets and file drags.
class DocumentShell : public QWidget
{
    Q_OBJECT
public:
    // `canvasContainer` (the stack of canvases) moves into the middle pane.
    DocumentShell(QWidget *canvasContainer, ZundsDocument *document, QWidget *parent = nullptr);
    ~DocumentShell() override;

    appSplitView *splitView() const { return m_split; }
    // Left: "layers" and "pages"; right: "inspector" and "classEditor".
    SidebarPanel *leftSidebar() const { return m_leftSidebar; }
    SidebarPanel *rightSidebar() const { return m_rightSidebar; }
    QWidget *canvasHost() const { return m_canvasHost; }
    NoticeArea *notices() const { return m_notices; }
    // Sends a script to the active code page (set once code pages exist).
    std::function<void(const QString &script)> executeCodePageJS;
    // Re-themes the preview canvas after the site's dark mode changed.
    std::function<void()> setPreviewColourTheme;

    // Hooks of subsystems built elsewhere, used by Escape and the window
    // buttons: the new-page sheet, the canvas settings sheet, and the closing
    // road of the document window (the close button; without it the window
    // just closes).
    std::function<void()> closeNewPageSheet;
    std::function<bool()> canvasSettingsVisible;
    std::function<void()> endCanvasSettingsSheet;
    std::function<void()> closeMainWindow;

    // The keyboard shortcuts overlay (made on first use), and the opacity of
    // the rest of the window under it.
    QWidget *shortcutsOverlay() const { return m_shortcutsOverlay; }
    bool shortcutsOverlayVisible() const;
    double mainAppUIAlpha() const { return m_mainUIAlpha; }
    double sidebarUIAlpha() const { return m_sidebarUIAlpha; }

    // The control that takes the keyboard for each popover focus request.
    void setPopoverFocusTarget(PopoverFocusTarget target, QWidget *control);
    // The custom close, minimise and zoom buttons, made once; hidden in full
    // screen, where the system draws its own.
    windowFrameControlView *windowFrameControls();

    InterfaceMenuTitles interfaceMenuTitles() const;
    bool interfaceHidden() const;

    // User-default keys of the split view.
    static const char *const leftSidebarKey;
    static const char *const rightSidebarKey;
    static const char *const lastLeftWidthKey;
    static const char *const lastRightWidthKey;
    // The window's frame is remembered per screen under this name.
    static const char *const frameAutosaveName;

public Q_SLOTS:
    // Shows the keyboard shortcuts overlay centred over the window, fading the
    // rest of the window, or hides it when it shows.
    void showKeyboardShortcutsWindow();
    void hideKeyboardShortcutsView();
    // Escape in the document window (a key no control used).
    void cancelOperation();
    // Fades the window's working area (sidebars and canvas) to `alpha`.
    void setMainAppUIAlpha(double alpha);
    // Fades both sidebars to `alpha` (the section bar dims them while it is up).
    void setSidebarUIAlpha(double alpha);
    // Gives the keyboard to a popover's control ("activateFeskPopoverUI").
    void activatePopoverUI(const QVariant &object);
    // The document window becomes the active window again.
    void makeAppsMainWindowKey();
    // The window buttons' actions.
    void closeButton();
    void minimizeButton();
    void fullScreenButton(bool optionHeld);

    // tag 1: the right sidebar; any other tag: the left one.
    void hideSideBar(int tag);
    // Hide-interface mode: hides both sidebars, or shows both when hidden.
    void hideUI();
    void resetSideBarWidth(int tag);
    void processHideSidebar(SidebarPane pane, bool resetMainView);
    void toggleFullScreen();
    void toggleFullScreenUI(bool entering);
    // At start-up: back to full screen when the window was left in it.
    void restoreFullScreen();
    void saveWindowFrame();
    void restoreWindowFrame();
    // The window's frame in points (title bar and borders included),
    // centred on its screen; a maximised window is made normal first.
    void processSetWindowSize(int width, int height);
    // The View menu's "pages" and "layers" items select a left pane.
    void selectSidebarPaneFromMenu(const QString &type);
    // Hides the right sidebar's tab strip (inspector alone).
    void toggleRightSidebarSingleTabUIMode(bool single);
    // Canvas display toggles: a control's identifier ("hideAddZundControls",
    // "hideAddFeskControls"), a View menu item's class name, and the
    // horizontal-scroll lock.
    void toggleDesignCanvasControls(const QString &identifier);
    void toggleDesignCanvasControlsMenuItem(const QString &className);
    void toggleHorizontalScroll();
    // Tool windows around sheets, drags and dimming.
    void toggleSheetSubWindows(bool hide);
    // A sheet of the document window opens or ends: while it is up the
    // working area fades to 0.4 and the tool windows give way; when it ends,
    // however it ends, both come back.
    void sheetShown(bool open);
    void toggleDropWindows(bool show);
    void removeWindowDimming();
    // A drag leaving one of the manager's grids ends the tool windows'
    // dimming, so a dimmed window can take the drop.
    void removeWindowDimmingWhenDragsLeave(QWidget *manager);
    // A drop one of the manager's grids takes ends the drag: the tool
    // windows that a file drag brought forward hide with the program again.
    void hideDropWindowsAfterDropsOn(QWidget *manager);
    // A drag entered the window: undims the tool windows (files, dimming on,
    // not in preview) and brings those that take drops forward.
    void fileDragEntered(bool carriesUrls);

Q_SIGNALS:
    // The Interface menu retitles its three sidebar items from these.
    void interfaceMenuTitlesChanged(const QString &layerTree, const QString &inspector,
                                    const QString &interface);
    // The sidebars changed width: the canvases re-fit.
    void windowSidebarResized();
    void fullScreenChanged(bool fullScreen);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void setUpSplitView();
    void leftPaneSelected(const QString &name);
    void emitMenuTitles();
    void setUpControls();
    bool handleWindowKey(QEvent *event);
    bool handleOverlayKey(QObject *watched, QEvent *event);

    ZundsDocument *m_document = nullptr;
    appSplitView *m_split = nullptr;
    SidebarPanel *m_leftSidebar = nullptr;
    SidebarPanel *m_rightSidebar = nullptr;
    QWidget *m_canvasHost = nullptr;
    NoticeArea *m_notices = nullptr;
    DocumentEventRouter *m_router = nullptr;
    QPointer<QWidget> m_window;
    bool m_splitSetUp = false;
    QTimer m_frameSaveTimer;
    QPointer<QWidget> m_shortcutsOverlay;
    QPointer<QObject> m_overlayMenu; // the main menu the overlay reads
    QWidget *m_uiScrim = nullptr;
    double m_mainUIAlpha = 1.0;
    QWidget *m_leftScrim = nullptr;
    QWidget *m_rightScrim = nullptr;
    double m_sidebarUIAlpha = 1.0;
    QHash<int, QPointer<QWidget>> m_popoverFocusTargets;
    QPointer<windowFrameControlView> m_frameControls;
};

} // namespace zunds
