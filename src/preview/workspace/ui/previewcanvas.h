#pragma once

#include "preview/workspace/previewdevices.h"

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QMenu;
class QPropertyAnimation;
class QPushButton;
class QScrollArea;
class QWebEngineProfile;

namespace zunds {

class ScriptMessageBridge;
class editOverlayView;
class focusModeResizeHandle;

// A preview device's page: the preview server's origin only. Links to
// other addresses and new windows go to the user's browser; the page has
// no file access.
class PreviewPage : public QWebEnginePage
{
    Q_OBJECT
public:
    PreviewPage(QWebEngineProfile *profile, QObject *parent);
    // The origin pages may show ("http://127.0.0.1:<port>").
    QUrl origin;
    std::function<void(const QUrl &)> openOutside;

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType type, bool isMainFrame) override;
};

// One simulated device: its page at the device's width, scaled by the
// workspace zoom; `label` and `optionsBtn` are the views beside it, `locked`
// hides the edit overlay's handles.
class previewCanvasWV : public QWebEngineView
{
    Q_OBJECT
public:
    previewCanvasWV(const PreviewDevice &device, QWebEngineProfile *profile, QWidget *parent);
    PreviewDevice device;
    QSizeF pageSize; // in page pixels
    QPointF pagePos; // in page pixels, inside the workspace
    PreviewPage *previewPage() const { return m_page; }
    ScriptMessageBridge *bridge() const { return m_bridge; }
    QLabel *label() const { return m_label; }
    bool loadedOK = false;

private:
    PreviewPage *m_page;
    ScriptMessageBridge *m_bridge;
    QLabel *m_label;
};

// The preview workspace shown in the canvas's place in preview mode: the
// address bar with its page menu, and the four devices side by side on a
// zoomable canvas; edit mode lays the edit overlay over the device under the
// pointer, focus mode shows one device with its width handle.
class previewCanvas : public QWidget
{
    Q_OBJECT
public:
    explicit previewCanvas(QWidget *parent = nullptr);
    ~previewCanvas() override;

    QLineEdit *webAddressField() const { return m_address; }
    QMenu *pageMenu() const { return m_pageMenu; }
    QPushButton *settingsButton() const { return m_settingsBtn; }
    QWidget *canvas() const { return m_canvas; }
    QList<previewCanvasWV *> webViewArray() const;

    // Loads the address into every device (the origin is the server's).
    void updatePreviewURL(const QUrl &url);
    QUrl currentURL() const { return m_current; }
    // Adds or removes "dark-theme" on every device's body.
    void setPreviewColourTheme(bool dark);
    // All four devices again, at the fitting zoom.
    void resetDevices();

    double zoomScale() const { return m_zoom; }
    void setCanvasZoom(bool zoomIn);
    void zoomToFitWorkspace(bool animated);
    void windowResize();
    void updateWorkspace();
    void refreshWorkspaceMenu();
    void removeWorkspaceWebView(const QString &name);
    void setEditMode(bool on);
    bool editMode() const { return m_editMode; }
    void setEditToolTipDetails(const QVariantMap &details);
    QLabel *editToolTip() const { return m_toolTip; }

    // Focus mode: one device (breakpoint 1 to 4) at its width.
    void setPreviewModeBreakpoint(int breakpoint);
    void setFocusModeBreakpoint(int breakpoint);
    int focusedBreakpoint() const { return m_focused; }
    // Hides the width handle and glides the focused device back to the
    // frame focus mode began with, centred.
    void resetFocusViewWidth();
    void setBreakpointLabel();
    void toggleFocusResizeHandle();
    void fixFocusModeInteraction();
    // Focus mode: the breakpoint one step smaller (+1) or larger (-1) than
    // the one the focused device's width shows.
    void stepFocusModeBreakpoint(int step);

    // What the workspace asks of the program (set by the wiring).
    std::function<void(const QUrl &)> openInBrowser;
    std::function<void(QWidget *anchor)> openSettings;
    std::function<bool(const char *key)> settingOn;

signals:
    // A device finished loading its page.
    void deviceLoaded(previewCanvasWV *view, bool ok);
    // The site's notification text ("previewNotification").
    void notificationShown(const QString &text);
    void pageChosen(const QString &pageID);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void makeDevices();
    void layoutDevices();
    void handleMessage(previewCanvasWV *from, const QString &name, const QVariant &body);
    void overlayOver(previewCanvasWV *view);
    void showNotification(const QString &text);
    void followLink(previewCanvasWV *from, const QUrl &url);
    void stopFocusReset();
    previewCanvasWV *deviceForBreakpoint(int breakpoint) const; // the last such device

    QWebEngineProfile *m_profile = nullptr;
    QLineEdit *m_address = nullptr;
    QMenu *m_pageMenu = nullptr;
    QPushButton *m_pageBtn = nullptr, *m_settingsBtn = nullptr, *m_editBtn = nullptr, *m_allBtn = nullptr;
    // Focus mode: the next smaller ("down") or larger ("up") device.
    QPushButton *m_breakpointDown = nullptr, *m_breakpointUp = nullptr;
    QLabel *m_zoomLabel = nullptr, *m_toolTip = nullptr, *m_notice = nullptr, *m_breakpointLabel = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_canvas = nullptr;
    QList<QPointer<previewCanvasWV>> m_views;
    QPointer<editOverlayView> m_overlay;
    QPointer<focusModeResizeHandle> m_focusHandle;
    QUrl m_current;
    double m_zoom = 0.5;
    bool m_editMode = false;
    bool m_dark = false;
    int m_focused = 0;
    QRectF m_focusStartFrame;
    QPointer<QPropertyAnimation> m_focusReset; // the device gliding back to its width
};

} // namespace zunds
