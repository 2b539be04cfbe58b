#pragma once

#include "app/document/appevents.h"
#include "canvas/scriptmessagedispatcher.h"
#include "model/pageobj.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace zunds {

class Prompter;
class ScriptView;

// What a canvas needs to show a project: its section markup, the page shown
// first, its framework and its canvas background colour.
struct ProjectStartContent
{
    QString zundData;
    QString pageID = QStringLiteral("1");
    QString frameworkVersion = QStringLiteral("bootstrap5");
    QString bgColor;
    QString projectPath;
    bool canvasDarkSiteMode = false;
    // Scripts run just before and just after the content goes into the canvas
    // (stored styles, fixes for older files).
    QStringList scriptsBeforeStart;
    QStringList scriptsAfterStart;
};

// The non-visual half of the document window: the open projects and their
// canvases, the active one, unsaved state, the script bridge into the canvases
// and the dispatcher of what they post back. The window (a QMainWindow) owns
// one and shows what it says; tests drive it without a screen.
class ZundsDocument : public QObject
{
    Q_OBJECT
public:
    // One open project and its canvas.
    struct OpenProject
    {
        QString projectID;
        ScriptView *canvas = nullptr;
        bool changesSaved = true;
        bool canvasDarkSiteMode = false;
        ProjectStartContent content;
        bool canvasLoaded = false; // its page has finished loading once
        bool canvasPrimed = false; // the page got its start-up scripts
        bool contentShown = false; // the project's content went into the page
        QVariantMap selection;     // the last selection its canvas reported
        QStringList lastSaveParts; // the last save answer of its canvas, split
    };

    explicit ZundsDocument(QObject *parent = nullptr);
    ~ZundsDocument() override;

    // --- set-up (fixed order) ---
    void windowDidLoad();
    // Called by the window when a canvas page finished loading.
    void canvasDidFinishLoad(ScriptView *view, bool stillLoading = false);

    // --- open projects and canvases ---
    const QList<OpenProject> &openProjectDataArray() const { return m_projects; }
    QList<ScriptView *> projectWebViewsArray() const;
    QString activeOpenProjectID() const { return m_activeOpenProjectID; }
    // Up while the window reloads its canvas, until the page has loaded.
    bool windowRefreshing() const { return m_windowRefreshing; }
    ScriptView *WKwebCanvas() const { return m_activeCanvas; }
    // The active project's canvas as the target of a dispatcher call.
    MessageTarget activeCanvasTarget() const
    {
        MessageTarget target;
        target.projectID = m_activeOpenProjectID;
        target.active = true;
        target.view = m_activeCanvas;
        return target;
    }
    const OpenProject *project(const QString &projectID) const;
    // The selection dictionary a project's canvas last reported (null: no project).
    QVariantMap *selection(const QString &projectID);

    // Adds a project with its new canvas and makes it the active one. The canvas
    // is not ready until its page has loaded and been primed.
    void addProject(const QString &projectID, ScriptView *canvas, const ProjectStartContent &content);
    void removeProject(const QString &projectID);
    void selectProjectWithID(const QString &projectID);
    // A project whose content waits for the canvas page.
    bool projectWaitingToLoad() const;
    bool canvasReady() const;
    bool canvasLoadedOnce() const { return m_canvasLoadedOnce; }

    // --- the script bridge ---
    void executeJS(const QString &script);
    void executeJS(const QString &script, ScriptView *view);
    void executeJS(const QString &script, ScriptView *view, const QVariantMap &values);
    void executeAPIJS(const QString &script);
    void setAPIView(ScriptView *view);
    void receiveScriptMessage(ScriptView *view, const QString &name, const QVariant &body);
    ScriptMessageDispatcher &dispatcher() { return m_dispatcher; }
    void loadBackgroundColor();
    // The active project shows (or stops showing) its site's dark variant;
    // the project keeps the choice and its save writes it.
    void setCanvasDarkSiteMode(bool on);
    // Shows a project's content in its canvas (the load road's last step).
    void parseZundData(const QString &projectID);
    // Ends every option sheet open on the window (project settings, canvas
    // settings: through optionSheetsClosing; page options: the program's
    // "closePageOptionsSheet" notification). Runs before a project is shown
    // or saved and before the new-page sheet opens.
    void closeAnyOptionSheets();

    // --- unsaved state ---
    bool changesSaved() const;
    bool changesSaved(const QString &projectID) const;
    void setProjectStateUnsaved();
    void setProjectStateUnsaved(const QString &projectID);
    void setProjectStateSaved(const QString &projectID);
    void docHandler(const QString &body, const QString &projectID);
    // The canvas reported its selection ("objectData"): it becomes the
    // sender's selection dictionary; ignored while a code page is active.
    void setSidebarData(const QString &body, const MessageTarget &target);
    // A code page's selection dictionary becomes its project's selection
    // (the code-page view builds it from what its page reported).
    void setCodePageSelection(const QString &projectID, const QVariantMap &selection);

    // --- shell services ---
    void openURLlinkBrowser(const QString &address);
    void setURLOpener(std::function<bool(const QUrl &)> opener) { m_openURL = std::move(opener); }
    void cleanBackgroundClasses();
    void processBackgroundClassClean(const QString &body);
    void checkImagesInDocForErrors();
    // Network state read by the priming (true: online).
    void setOnlineCheck(std::function<bool()> check) { m_isOnline = std::move(check); }
    // The language the canvas notices are shown in ("en": none are sent).
    void setLanguageCode(const QString &code) { m_languageCode = code; }
    void localizeCanvasDetails();
    // Installed extensions changed: every open project's canvas reads its
    // components' styles again ("RFE();").
    void refreshExtensions();

    // --- editing session and feedback ---
    // Each open project's own editing session: its first unsaved change
    // starts it, every save of that project logs it into the project's
    // progress list. Without an argument, the active project's.
    EditingSession &editingSession() { return editingSession(m_activeOpenProjectID); }
    EditingSession &editingSession(const QString &projectID) { return m_sessions[projectID]; }
    // The program became active or inactive: every project's session hears
    // it with that project's unsaved state.
    void applicationActiveChanged(bool active);
    // Plays a named sound (the program's own, honouring the user's setting).
    void setSoundPlayer(std::function<void(const QString &name)> play) { m_playSound = std::move(play); }
    // Fires haptic feedback where the machine has it; the user's setting is read
    // through `enabled`.
    void setHapticFeedback(std::function<bool()> enabled, std::function<void()> perform)
    {
        m_hapticEnabled = std::move(enabled);
        m_performHaptic = std::move(perform);
    }
    void playSound(const QString &name);
    void triggerHapticFeedback();
    // Plain text onto the system clipboard (true when it took it), and a
    // system notification; the window routes both through the application.
    void setPlainTextPasteboard(std::function<bool(const QString &text)> write)
    {
        m_writeToPasteBoard = std::move(write);
    }
    void setSystemNotifier(std::function<void(const QString &text)> show)
    {
        m_showSystemNotification = std::move(show);
    }
    bool writeToPasteBoard(const QString &text);
    void showSystemNotification(const QString &text);
    // Puts the site themes' CSS into a canvas that is being primed.
    void setThemeRefresher(std::function<void(ScriptView *view)> refresh) { m_refreshZundThemes = std::move(refresh); }
    // Canvases of projects shown from now on are only exported, never edited
    // (zund-export): their pages get no layer identifiers and no undo
    // baseline, the editing steps a large site takes longest over.
    void setCanvasesForExportOnly(bool on) { m_exportOnlyCanvases = on; }

    // Gives a canvas that is being primed the interface's light or dark look.
    void setThemeApplier(std::function<void(ScriptView *view)> apply) { m_applyTheme = std::move(apply); }

    // --- alerts ---
    void setPrompter(Prompter *prompter) { m_prompter = prompter; }
    Prompter *prompter() const { return m_prompter; }
    bool callBackAlert(const QString &message, const QString &title, const QString &firstButton,
                       const QString &secondButton);
    void showErrorAlert(const QVariantMap &alert);
    void errorAlert(const QString &messageKey);
    void fileErrorAlert(const QString &message);
    // The project's file vanished from its place: nothing was saved; the
    // user may make a status report for support.
    void offerStatusReportAfterSaveError();
    void openURLAlert(const QString &address);
    void alertWithHelpLink(const QString &title, const QString &message, const QString &address);
    // A one-button alert with a "Don't show this warning in future." box; the
    // box's state is stored under the key as "1" or "0" whatever closes it.
    void alertWithHideOption(const QString &message, const QString &userDefaultKey);
    // Shows the alert (message as its title) and answers whether the box was ticked.
    void setHideOptionAlert(std::function<bool(const QString &message, const QString &checkBoxTitle)> alert)
    {
        m_hideOptionAlert = std::move(alert);
    }
    void reducedMotionAlert();

    // --- window properties read by other subsystems ---
    bool canvasWireframeMode = false;
    bool canvasOutlineMode = false;
    bool displayLineReturns = false;
    bool displayAddZundButtons = false;
    bool displayAddFeskButtons = false;
    // The active project's dark-site view (set through setCanvasDarkSiteMode).
    bool canvasDarkSiteMode = false;
    bool canvasSplitViewMode = false;
    bool layerTreeScrollTo = false;
    bool layerTreeIncludeTitleID = false;
    bool layerTreeIncludeTitleClass = false;
    bool layerTreeZundSoloMode = false;
    bool projSettingsOpen = false;
    bool pageSettingsOpen = false;
    QVariantMap renderedProjCSS;
    QString renderedThemeCSS;
    // The working list of the active project's pages: one new page at set-up.
    QList<pageObjPtr> pageObjects;
    // The outside animation tool's live-preview address.
    QUrl hypePreviewURL;
    // Names the class system must not give a class.
    QStringList reservedElementNames;
    QStringList reservedEditorClassNames;

Q_SIGNALS:
    // The user asked for a status report after a failed save.
    void statusReportRequested();
    void activeProjectChanged(const QString &projectID);
    void unsavedStateChanged(const QString &projectID, bool changesSaved);
    // Each time a project is marked as changed (the preview and the
    // thumbnails are out of date from then on).
    void projectMarkedUnsaved(const QString &projectID);
    void selectionChanged(const QString &projectID, const QVariantMap &selection);
    void layerTreeReceived(const QString &projectID, const QString &layers);
    void saveDataReceived(const QString &projectID, const QStringList &parts);
    // The canvas is primed and may be shown (after the short fade-in delay).
    void canvasRevealRequested(ScriptView *view);
    // The internet connection came back ("1").
    void networkConnection(const QString &state);
    // A project's content went into its canvas (the page is loaded and primed).
    void projectContentShown(const QString &projectID);
    void canvasDarkSiteModeChanged(const QString &projectID, bool on);
    // closeAnyOptionSheets(): each sheet of the window ends itself.
    void optionSheetsClosing();

private:
    OpenProject *findProject(const QString &projectID);
    void registerOwnedOperations();
    void primeCanvas(ScriptView *view);

    QList<OpenProject> m_projects;
    QString m_activeOpenProjectID;
    ScriptView *m_activeCanvas = nullptr;
    ScriptView *m_apiView = nullptr;
    bool m_canvasLoadedOnce = false;
    bool m_windowRefreshing = false;
    ScriptMessageDispatcher m_dispatcher;
    Prompter *m_prompter = nullptr;
    bool m_exportOnlyCanvases = false;
    std::function<bool(const QUrl &)> m_openURL;
    std::function<bool()> m_isOnline;
    std::function<bool(const QString &, const QString &)> m_hideOptionAlert;
    QString m_languageCode;
    QHash<QString, EditingSession> m_sessions;
    HapticThrottle m_haptic;
    ProcessTimer m_processTimer;
    std::function<void(const QString &)> m_playSound;
    std::function<bool(const QString &)> m_writeToPasteBoard;
    std::function<void(const QString &)> m_showSystemNotification;
    std::function<bool()> m_hapticEnabled;
    std::function<void()> m_performHaptic;
    std::function<void(ScriptView *)> m_refreshZundThemes;
    std::function<void(ScriptView *)> m_applyTheme;
};

} // namespace zunds
