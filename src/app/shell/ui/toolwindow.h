#pragma once

#include "app/shell/framememory.h"
#include "app/shell/tooldimming.h"

#include <QAbstractButton>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <functional>

class QDialog;

namespace zunds {

// A floating tool window of the document window (asset, colour and class
// managers, notes, ...). It is a transient child of the document window, so
// it stays above it and follows it on X11 and Wayland; it hides while the
// program is inactive unless the user keeps tool windows visible; it dims
// when the pointer leaves it while it covers most of the document window,
// and remembers its frame per screen.
class appPanelWindow : public QWidget
{
    Q_OBJECT
public:
    appPanelWindow(QWidget *documentWindow, ToolWindowKind kind = ToolWindowKind::Panel);
    ~appPanelWindow() override;

    ToolWindowKind kind() const { return m_kind; }
    // The content the window shows (owned).
    void setContentWidget(QWidget *content);
    QWidget *contentWidget() const { return m_content; }

    void setLaunchBtn(QAbstractButton *button);
    QAbstractButton *launchBtn() const { return m_launchBtn; }
    void setFrameAutosaveName(const QString &name) { m_autosaveName = name; }
    // A panel with a documentation address shows a help button at its top
    // right ("View Documentation"); an empty address removes it.
    void setInfoURL(const QString &url);
    QString infoURL() const { return m_infoURL; }
    QAbstractButton *infoButton() const { return m_infoButton; }

    bool windowInUse() const { return m_windowInUse; }
    // Every floating tool window gives way to a sheet of its document window
    // (page or canvas settings, saving a section) and comes back after it; a
    // sheet that asks one for something (a picture from the asset manager)
    // shows that one again while it is up.
    bool hideWithModal = true;
    // Set while a sheet of the document window keeps this window hidden, so
    // the window comes back after the sheet however it was opened.
    bool hiddenForSheet = false;
    bool supportsExternalDrop = false;
    bool preventDimming = false;
    // Cleared while a file drag shows the drop targets, so a drag from
    // another program does not hide them.
    bool hidesWhileInactive = true;

    void makeKeyAndOrderFront();
    void exitDimming() { removeDimming(); }
    void dimWindow();
    void removeDimming();
    bool isDimmed() const { return m_dimmed; }
    bool exitTimerPending() const { return m_exitTimer.isActive(); }
    // The pointer left the window: starts the dim timer when it applies.
    void startWindowExitTimer();
    void clearWindowExitTimer() { m_exitTimer.stop(); }
    bool windowOverlapsMain() const;

    void saveWindowFrame();
    void restoreWindowFrame();

    // Shows a window-modal sheet over this window. The window does not dim
    // while the sheet is up; when it ends, `handler` gets the result and
    // dimming is allowed again.
    void beginSheet(QDialog *sheet, std::function<void(int result)> handler = {});

    // The assistant's window ends dictation on any click or key press in it
    // and when it stops being the active window. The assistant sets this.
    std::function<void()> endDictation;

protected:
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void setDimmedLook(bool dimmed);

    ToolWindowKind m_kind;
    QPointer<QWidget> m_documentWindow;
    QPointer<QWidget> m_content;
    QPointer<QAbstractButton> m_launchBtn;
    QString m_autosaveName;
    QString m_infoURL;
    QPointer<QAbstractButton> m_infoButton;
    bool m_windowInUse = false;
    bool m_dimmed = false;
    bool m_frameRestored = false;
    QTimer m_exitTimer;
    QTimer m_saveTimer;
};

// A screen's name for the frame memory, and the screens connected now.
QString screenIdentifier(QScreen *screen);
QList<ScreenInfo> connectedScreens();

// Every tool window of the run, in creation order.
QList<appPanelWindow *> toolWindowList();

// Hides the visible tool windows while the program is inactive (unless
// `subWindowsVisibleWhenZundsNotActive` is on) and brings them back when it
// is active again. Installed once by the document window's shell.
void installToolWindowDeactivationHiding();
// Sees every click, key press and pop-up of the program before it is
// delivered and tells the tool window it happens in (installed by the first
// tool window).
void installToolWindowInputMonitor();

// What that does when the program's state changes.
void applyApplicationStateToToolWindows(Qt::ApplicationState state);

// A window-modal sheet blocks every window of its document window, tool
// windows too. When the sheet asks a tool window for something (the project
// settings want an image from the asset manager), this lets the tool window
// take input while the sheet is up: it stands on the sheet until the sheet
// ends, then on its document window again.
void keepToolWindowUsableOverSheet(QWidget *toolWindow, QDialog *sheet);

} // namespace zunds
