#pragma once

#include "app/document/zundsdocument.h"
#include "app/tabs/closechain.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <memory>

class QLabel;
class QCloseEvent;

namespace zunds {

class newProjectStartWindow;
class ProjectSelectButton;
class DocumentBridgeHost;
class DocumentShell;
class ProjectPurge;
class appCanvasSplitView;
class Preferences;
class Prompter;
class ProjectTabs;
class WebCanvasView;
class appTabBar;
class canvasBG;

// The document window: a thin window over ZundsDocument. It shows the canvas
// of the active project and turns the document's requests into widgets.
class mainAppWindow : public QMainWindow
{
    Q_OBJECT
public:
    // What the window is built for. A user's window has every panel; the
    // export tool's (exportOnly) leaves out the widgets an export never
    // reads (the inspector and its panels), keeping the document, the
    // canvas and everything the canvas and the export ask of the window.
    enum class Use
    {
        user,
        exportOnly,
    };
    explicit mainAppWindow(QWidget *parent = nullptr, Use use = Use::user);
    Use use() const { return m_use; }
    ~mainAppWindow() override;

    // The one document window of the run (null before it is created).
    static mainAppWindow *currentDocumentWindow();

    ZundsDocument &document() { return *m_document; }
    // The open projects as tabs, and the strip that shows them above the canvas.
    ProjectTabs &projectTabs() { return *m_tabs; }
    appTabBar *tabBar() const { return m_tabBar; }
    // The project button beside the tabs: the title and the backup drop-down.
    ProjectSelectButton *projectSelectButton() const { return m_projectSelect; }
    // The canvas between the two sidebars, notices and full screen.
    DocumentShell *shell() const { return m_shell; }
    // What the automation bridge sees of this window's projects.
    DocumentBridgeHost &bridgeHost() { return *m_bridgeHost; }
    // Asks Save / Don't Save / Cancel before an edited project's tab closes
    // (a message box unless replaced).
    std::function<SaveChoice(const QString &projectID)> askSaveBeforeClose;
    WebCanvasView *WKwebCanvas() const;
    // The workspace the canvases sit in (outside multi-view mode).
    canvasBG *canvasContainer() const { return m_canvasContainer; }
    QList<WebCanvasView *> canvases() const;

    // Opens a project file (".zund", or ".html" section markup) in a new canvas;
    // false, after telling the user, when it cannot be read.
    bool openProjectFile(const QString &path);
    // Opens content in a new canvas and makes it the active project.
    QString openProjectContent(const ProjectStartContent &content);

    // Creates a canvas web view, configured and loading the editor page (an
    // export-only window's first one has been loading since it was built).
    WebCanvasView *createNewWebViewCanvas(const QString &projectID);

    // Empties the web views' disk and memory caches.
    static void clearWebViewCache();

    // Web inspector of the active canvas.
    void toggleWebInspector();

    // Multi-view mode (multiviewmode.cpp): shows the open projects' canvases
    // side by side in the canvas split view, or puts them back into the
    // single-canvas container. The menu command and the tab bar's multi-view
    // control both land here.
    void performToggleMultiViewMode();
    appCanvasSplitView *canvasSplitView() const { return m_canvasSplit; }
    // The File > Purge commands on the active project.
    ProjectPurge &projectPurge() { return *m_purge; }

    // A new project the user asked for (File > New, the tab bar's "+", the
    // start window): a new tab, then the new-project sheet over the window.
    // Projects created through the automation bridge skip the sheet.
    void newProjectFromUser();
    // Shows the new-project sheet (made once), reset, centred over the window.
    void showNewDocStartWindow();
    newProjectStartWindow *newProjectSheet() const { return m_newProjectSheet; }

    // Asks for a save location: keys fileTypes, title, message, fileName.
    std::optional<QString> selectSaveLocation(const QVariantMap &options);

    // --- closing and quitting (documentclose.cpp) ---
    // The window's close button and Close command: closes the project tabs one
    // by one (each edited one asks Save / Don't Save / Cancel), then the window.
    // Cancel, a dismissed save panel or a failed save stop it.
    void requestClose();
    // A quit asked for: true when the program may end now; otherwise the tabs
    // close first and the quit completes (terminateApplication) after the last.
    bool applicationShouldTerminate();
    // Ends the program once a quit has closed every tab (the delegate's
    // terminate unless replaced).
    std::function<void()> terminateApplication;
    // A relaunch asked for: the projects close as for a quit (each may ask),
    // then relaunchApplication runs. True when nothing had to close.
    bool quitForRelaunch();
    // Starts the program again once a relaunching quit has closed every
    // project (the delegate's forced relaunch unless replaced).
    std::function<void()> relaunchApplication;

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // Connects each project tab item of the tab bar as it appears.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The main menu (documentmenu.cpp): handlers, menu state and the
    // interface and tool-window items.
    void setUpMenus();
    void setUpMultiView();
    // The "Multi View Mode" item follows the number of canvases; the split
    // view re-lays out when a canvas comes or goes while the mode is on.
    void canvasesChanged();
    void updateTitle();
    // Tabs (documenttabs.cpp): the tab bar drives which project the document
    // shows; projects the document opens or creates get a tab.
    void setUpProjectTabs();
    void syncActiveProjectToTabs(const QString &projectID);
    void syncTabTitles();

    std::unique_ptr<ZundsDocument> m_document;
    std::unique_ptr<Prompter> m_prompter;
    Use m_use = Use::user;
    // An export-only window's first canvas, loading since the window began.
    WebCanvasView *m_preloadedCanvas = nullptr;
    bool m_hiddenWidgetsLaidOut = false;
    canvasBG *m_canvasContainer = nullptr;
    QLabel *m_emptyLabel = nullptr;
    ProjectTabs *m_tabs = nullptr;
    appTabBar *m_tabBar = nullptr;
    ProjectSelectButton *m_projectSelect = nullptr;
    DocumentShell *m_shell = nullptr;
    std::unique_ptr<DocumentBridgeHost> m_bridgeHost;
    appCanvasSplitView *m_canvasSplit = nullptr;
    std::unique_ptr<ProjectPurge> m_purge;
    int m_multiViewCanvasCount = -1; // canvases at the last layout
    newProjectStartWindow *m_newProjectSheet = nullptr;
    bool m_restoringTab = false;
    bool m_closeAccepted = false; // the close chain let the window close
};

// Moves `second` so its centre lies on the centre of `first`; nothing when
// either is missing.
void centerWindowOverWindow(QWidget *first, QWidget *second);

// Shows the document window (creating it on first use) and opens the given
// project files in it; with none, it opens an empty project.
mainAppWindow *showDocumentWindow(const QStringList &projectPaths);

// Quits the program the way its Quit command does: the document window closes
// its projects first, each may ask to save, and Cancel keeps the program.
void requestApplicationQuit();
// Runs `use` with the program's preferences: the delegate's while there is
// one, else the default file's.
void withProgramPreferences(const std::function<void(Preferences &)> &use);

} // namespace zunds
