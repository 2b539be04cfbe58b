/*
 * Keeps the open projects with their canvases, tracks the active one, and carries scripts into the
 * canvases and messages out of them. addProject appends a project and activates it; parseZundData
 * later puts its content into the canvas and emits projectContentShown. Messages come in through
 * receiveScriptMessage, and the dispatcher runs the operations that the constructor registered.
 * The active project's id and canvas pointer form a pair: both are changed before
 * activeProjectChanged goes out, so receivers see the new state. Saved state, dark mode and the
 * last save answer are held per project.
 */
#include "app/document/zundsdocument.h"

#include "canvas/notificationbus.h"
#include "canvas/scriptview.h"
#include "classes/classsystemhooks.h"
#include "model/text/canvasstate.h"
#include "model/text/jsliteral.h"
#include "platform/pasteboard.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QUrl>

// The threshold is info, so debug lines such as the one in skipped() stay silent unless a logging
// rule turns them on.
Q_LOGGING_CATEGORY(lcDocument, "zunds.document", QtInfoMsg)

namespace zunds {

ZundsDocument::ZundsDocument(QObject *parent) : QObject(parent)
{
    // Both providers are asked when the dispatcher needs a canvas, so switching, adding or
    // removing projects requires no update there. They can capture this because the dispatcher is
    // a member of the document.
    m_dispatcher.setActiveCanvasProvider([this] { return m_activeCanvas; });
    m_dispatcher.setProjectCanvasProvider([this](const QString &projectID) -> ScriptView * {
        const OpenProject *open = project(projectID);
        return open ? open->canvas : nullptr;
    });
    // The default opener hands the address to the desktop; setURLOpener replaces it.
    m_openURL = [](const QUrl &url) { return QDesktopServices::openUrl(url); };
    registerOwnedOperations();
}

ZundsDocument::~ZundsDocument() = default;

void ZundsDocument::skipped(const char *step) const
{
    qCDebug(lcDocument) << "Step" << step << "has no owner yet; skipped";
}

// --- open projects and canvases ---

QList<ScriptView *> ZundsDocument::projectWebViewsArray() const
{
    QList<ScriptView *> views;
    for (const OpenProject &project : m_projects)
        views.append(project.canvas);
    return views;
}

// The result points into m_projects. Adding or removing a project may move the entries, so don't
// keep the pointer across such a call; the same holds for findProject and selection.
const ZundsDocument::OpenProject *ZundsDocument::project(const QString &projectID) const
{
    for (const OpenProject &p : m_projects)
        if (p.projectID == projectID)
            return &p;
    return nullptr;
}

QVariantMap *ZundsDocument::selection(const QString &projectID)
{
    OpenProject *p = findProject(projectID);
    return p ? &p->selection : nullptr;
}

ZundsDocument::OpenProject *ZundsDocument::findProject(const QString &projectID)
{
    for (OpenProject &p : m_projects)
        if (p.projectID == projectID)
            return &p;
    return nullptr;
}

void ZundsDocument::addProject(const QString &projectID, ScriptView *canvas,
                               const ProjectStartContent &content)
{
    // An id that is already open is ignored completely: the new canvas is not taken over and the
    // existing project is not activated.
    if (projectID.isEmpty() || !canvas || findProject(projectID))
        return;
    OpenProject project;
    project.projectID = projectID;
    project.canvas = canvas;
    project.content = content;
    // From here on the project's own flag holds the current choice; the one in content keeps the
    // starting value.
    project.canvasDarkSiteMode = content.canvasDarkSiteMode;
    m_projects.append(project);
    // The new canvas is primed, and shows the content, once its page has loaded.
    m_activeOpenProjectID = projectID;
    m_activeCanvas = canvas;
    canvasDarkSiteMode = content.canvasDarkSiteMode;
    Q_EMIT activeProjectChanged(projectID);
}

void ZundsDocument::removeProject(const QString &projectID)
{
    for (qsizetype i = 0; i < m_projects.size(); ++i) {
        if (m_projects[i].projectID != projectID)
            continue;
        m_projects.removeAt(i);
        // The editing session goes with the project. Opening the same id again gets a fresh one,
        // because editingSession creates a missing entry when asked.
        m_sessions.remove(projectID);
        if (m_activeOpenProjectID == projectID) {
            // Clearing both first matters: with the canvas pointer null, selectProjectWithID sends
            // no resignProjectFocus script to the removed project's canvas. With A, B and C open
            // and B active, removing B makes A active, the first in the list rather than the
            // neighbour. When none is left, the signal carries an empty id.
            m_activeOpenProjectID.clear();
            m_activeCanvas = nullptr;
            if (!m_projects.isEmpty())
                selectProjectWithID(m_projects.first().projectID);
            else
                Q_EMIT activeProjectChanged(QString());
        }
        return;
    }
}

void ZundsDocument::selectProjectWithID(const QString &projectID)
{
    if (projectID == m_activeOpenProjectID)
        return;
    OpenProject *project = findProject(projectID);
    if (!project)
        return;
    // The canvas losing focus must be told before m_activeCanvas is replaced, since afterwards
    // nothing here points to it.
    if (m_activeCanvas)
        m_activeCanvas->executeJS(QStringLiteral("resignProjectFocus();"));
    m_activeOpenProjectID = projectID;
    m_activeCanvas = project->canvas;
    canvasDarkSiteMode = project->canvasDarkSiteMode;
    Q_EMIT activeProjectChanged(projectID);
    // A canvas that finished loading while another project was active has not
    // been primed yet.
    if (project->canvasLoaded && !project->canvasPrimed)
        canvasDidFinishLoad(project->canvas);
}

bool ZundsDocument::projectWaitingToLoad() const
{
    // No active project gives false here and in canvasReady, so false does not by itself mean that
    // content is shown.
    const OpenProject *active = project(m_activeOpenProjectID);
    return active && !active->contentShown;
}

bool ZundsDocument::canvasReady() const
{
    const OpenProject *active = project(m_activeOpenProjectID);
    return active && active->canvasPrimed;
}

// --- the script bridge ---

void ZundsDocument::executeJS(const QString &script)
{
    // Without an active canvas the script is dropped, not kept for later.
    if (m_activeCanvas)
        m_activeCanvas->executeJS(script);
}

void ZundsDocument::executeJS(const QString &script, ScriptView *view)
{
    if (view)
        view->executeJS(script);
}

void ZundsDocument::executeJS(const QString &script, ScriptView *view, const QVariantMap &values)
{
    if (view)
        view->executeJS(script, values);
}

void ZundsDocument::executeAPIJS(const QString &script)
{
    if (m_apiView)
        m_apiView->executeJS(script);
}

void ZundsDocument::setAPIView(ScriptView *view)
{
    // The view is held twice, here for executeAPIJS and in the dispatcher, so set it through this
    // method to keep the two equal.
    m_apiView = view;
    m_dispatcher.setAPIView(view);
}

void ZundsDocument::receiveScriptMessage(ScriptView *view, const QString &name, const QVariant &body)
{
    m_dispatcher.dispatch(ScriptMessage{name, body, view});
}

void ZundsDocument::closeAnyOptionSheets()
{
    Q_EMIT optionSheetsClosing();
    NotificationBus::instance().post(QStringLiteral("closePageOptionsSheet"));
}

void ZundsDocument::loadBackgroundColor()
{
    const OpenProject *active = project(m_activeOpenProjectID);
    // A project without a stored colour leaves the page's background as it is.
    if (!active || active->content.bgColor.isEmpty())
        return;
    executeJS(
        QStringLiteral("$('#app-cvs').css('background-color',%1)").arg(jsLiteral(active->content.bgColor)));
}

void ZundsDocument::setCanvasDarkSiteMode(bool on)
{
    // The public field mirrors the active project's flag. If A is dark and B is not, switching to
    // B reads false from B's entry and switching back restores true. Without an open project just
    // the field changes, and no signal is sent.
    canvasDarkSiteMode = on;
    OpenProject *active = findProject(m_activeOpenProjectID);
    if (!active)
        return;
    active->canvasDarkSiteMode = on;
    Q_EMIT canvasDarkSiteModeChanged(m_activeOpenProjectID, on);
}

void ZundsDocument::parseZundData(const QString &projectID)
{
    // This pointer and the content reference below stay in use until the last script has been
    // sent. Whatever reacts to the closing sheets or the class push must therefore not add or
    // remove projects.
    OpenProject *p = findProject(projectID);
    if (!p)
        return;
    closeAnyOptionSheets();
    p->contentShown = true;
    ScriptView *view = p->canvas;
    const ProjectStartContent &content = p->content;
    // The order is fixed: framework and classes first, then the scripts meant to precede the
    // content, the content with its start page, and the scripts that follow it. The layer tree is
    // asked for once all of that has been sent.
    view->executeJS(QStringLiteral("setProjectFrameWork(%1)").arg(jsLiteral(content.frameworkVersion)));
    classSystemHooks().pushClassesForLoad(projectID);
    for (const QString &script : content.scriptsBeforeStart)
        view->executeJS(script);
    view->executeJS(QStringLiteral("setProjectStartState(%1,%2);")
                        .arg(jsLiteral(content.zundData), jsLiteral(content.pageID)));
    for (const QString &script : content.scriptsAfterStart)
        view->executeJS(script);
    view->executeJS(QStringLiteral("populateLayerTree(true);"));
    // loadBackgroundColor works on the active project and its canvas. For a project loading in the
    // background it would just repaint another project's page.
    if (projectID == m_activeOpenProjectID)
        loadBackgroundColor();
    Q_EMIT projectContentShown(projectID);
}

// --- unsaved state ---

bool ZundsDocument::changesSaved() const
{
    return changesSaved(m_activeOpenProjectID);
}

bool ZundsDocument::changesSaved(const QString &projectID) const
{
    const OpenProject *p = project(projectID);
    // An unknown id counts as saved, so with no project open there is nothing to ask the user
    // about.
    return !p || p->changesSaved;
}

void ZundsDocument::setProjectStateUnsaved()
{
    setProjectStateUnsaved(m_activeOpenProjectID);
}

void ZundsDocument::setProjectStateUnsaved(const QString &projectID)
{
    // Only a change in the active project starts a session timer, and a running one is left alone.
    // The check comes before the early return below, so a project that is already unsaved can
    // still start its session.
    if (projectID == m_activeOpenProjectID && !editingSession(projectID).sessionTimerRunning())
        editingSession(projectID).startSessionTimer();
    // Sent on each call, unlike unsavedStateChanged, which marks the flip. Three edits after a
    // save give three of these and one of the other.
    Q_EMIT projectMarkedUnsaved(projectID);
    OpenProject *p = findProject(projectID);
    if (!p || !p->changesSaved)
        return;
    p->changesSaved = false;
    Q_EMIT unsavedStateChanged(projectID, false);
}

void ZundsDocument::applicationActiveChanged(bool active)
{
    for (const OpenProject &p : std::as_const(m_projects)) {
        // The reference is fetched anew for each project, because asking for a missing session
        // inserts into the hash and may move the others.
        EditingSession &session = editingSession(p.projectID);
        if (active)
            session.applicationWillBecomeActive(p.changesSaved);
        else
            session.applicationWillResignActive(p.changesSaved);
    }
}

void ZundsDocument::setProjectStateSaved(const QString &projectID)
{
    OpenProject *p = findProject(projectID);
    // A project that is already saved sends no second signal.
    if (!p || p->changesSaved)
        return;
    p->changesSaved = true;
    Q_EMIT unsavedStateChanged(projectID, true);
}

void ZundsDocument::docHandler(const QString &body, const QString &projectID)
{
    // A case-sensitive search within the text: "changed" marks the project, "Change" does not.
    if (body.contains(QLatin1String("change")))
        setProjectStateUnsaved(projectID);
}

// Operations of the document window that script messages reach.
void ZundsDocument::playSound(const QString &name)
{
    if (m_playSound && !name.isEmpty())
        m_playSound(name);
}

void ZundsDocument::triggerHapticFeedback()
{
    // Without an installed setting check, feedback counts as switched off. The throttle is asked
    // in either case, as it receives the setting itself.
    const bool enabled = m_hapticEnabled && m_hapticEnabled();
    if (m_haptic.shouldFire(enabled) && m_performHaptic)
        m_performHaptic();
}

bool ZundsDocument::writeToPasteBoard(const QString &text)
{
    // An installed writer decides alone: if it refuses, its false is returned and the clipboard
    // class is not tried as a second way.
    if (m_writeToPasteBoard)
        return m_writeToPasteBoard(text);
    return ClipboardPasteboard().writeToPasteBoard(text);
}

void ZundsDocument::showSystemNotification(const QString &text)
{
    if (m_showSystemNotification)
        m_showSystemNotification(text);
}

// Runs once, from the constructor. Handlers that need the project take it from the message's
// target, so a canvas in the background affects its own project and not the active one.
void ZundsDocument::registerOwnedOperations()
{
    auto &d = m_dispatcher;
    // Plain text from the page, and from a component's script with a notice
    // when the clipboard took it.
    d.setOperation(QStringLiteral("writeToPasteBoard"), [this](const QVariant &body, const MessageTarget &) {
        // A body that is not a string is ignored instead of converted, so a number or map never
        // replaces the user's clipboard content.
        if (body.metaType().id() == QMetaType::QString)
            writeToPasteBoard(body.toString());
    });
    d.setOperation(QStringLiteral("writeToPasteBoardFromComponent"),
                   [this](const QVariant &body, const MessageTarget &) {
                       // The write comes second in the condition and its result decides, so a
                       // refused write shows no notice.
                       if (body.metaType().id() == QMetaType::QString && writeToPasteBoard(body.toString()))
                           showSystemNotification(tr("Custom Fesk copied data to pasteboard"));
                   });
    // This platform has no system writing tools: the page is told so at
    // priming ("hasWritingToolsEnabled = 0;") and offers none; a request that
    // comes anyway is only noted.
    d.setOperation(QStringLiteral("showWebViewWritingTools"), [](const QVariant &, const MessageTarget &) {
        qCInfo(lcDocument) << "Writing Tools are not available on this system.";
    });
    d.setOperation(QStringLiteral("playSound"),
                   [this](const QVariant &body, const MessageTarget &) { playSound(body.toString()); });
    d.setOperation(QStringLiteral("triggerHapticFeedback"),
                   [this](const QVariant &, const MessageTarget &) { triggerHapticFeedback(); });
    // One timer serves all canvases; this message and the next ignore who sent them.
    d.setOperation(QStringLiteral("startProcessTimer"),
                   [this](const QVariant &, const MessageTarget &) { m_processTimer.startProcessTimer(); });
    d.setOperation(QStringLiteral("endProcessTimer"),
                   [this](const QVariant &, const MessageTarget &) { m_processTimer.endProcessTimer(); });
    d.setOperation(QStringLiteral("docHandler"), [this](const QVariant &body, const MessageTarget &target) {
        docHandler(body.toString(), target.projectID);
    });
    d.setOperation(QStringLiteral("setSidebarData"), [this](const QVariant &body, const MessageTarget &target) {
        setSidebarData(body.toString(), target);
    });
    d.setOperation(QStringLiteral("populateLayerTree"),
                   [this](const QVariant &body, const MessageTarget &target) {
                       Q_EMIT layerTreeReceived(target.projectID, body.toString());
                   });
    d.setOperation(QStringLiteral("saveDataToZundFile"),
                   [this](const QVariant &body, const MessageTarget &target) {
                       // The answer comes as a separate message, so the project may have been
                       // closed in the meantime; it is then dropped.
                       OpenProject *p = findProject(target.projectID);
                       if (!p)
                           return;
                       QString error;
                       const auto parts = parseCanvasSaveAnswer(body, &error);
                       // An answer that cannot be split leaves the previous parts and markup
                       // untouched and emits nothing.
                       if (!parts) {
                           qCWarning(lcDocument) << "The canvas answered the save with" << error;
                           return;
                       }
                       // Receivers of saveDataReceived get a bare list, so position is the
                       // meaning: index 0 is customClassData, 8 is zundData and 9 is
                       // mobAutoLayout. Keep the order when changing this, and add new parts at
                       // the end.
                       p->lastSaveParts = {parts->customClassData,
                                           parts->customClassDataTablet,
                                           parts->customClassDataMobile,
                                           parts->customClassDataMobileSmall,
                                           parts->globalButtonStyle,
                                           parts->swatchClassData,
                                           parts->customBackgroundStyles,
                                           parts->customBackgroundStylesLive,
                                           parts->zundData,
                                           parts->mobAutoLayout};
                       // The start content follows the save, so a later parseZundData puts the
                       // latest markup into the canvas instead of what the project was opened
                       // with.
                       p->content.zundData = parts->zundData;
                       Q_EMIT saveDataReceived(target.projectID, p->lastSaveParts);
                   });
    d.setOperation(QStringLiteral("processBackgroundClassClean"),
                   [this](const QVariant &body, const MessageTarget &) {
                       processBackgroundClassClean(body.toString());
                   });
    d.setOperation(QStringLiteral("openURLlinkBrowser"), [this](const QVariant &body, const MessageTarget &) {
        openURLlinkBrowser(body.toString());
    });
}

} // namespace zunds
