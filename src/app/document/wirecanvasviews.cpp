// The canvas's views of the document (breakpoints, zoom and pan, the page's
// alerts and the component API page), wired to the document at set-up.
#include "sections/storesearch.h"
#include "app/document/canvasviews.h"

#include "app/document/projectfiles.h"
#include "app/document/zundsdocument.h"
#include "canvas/bridge/apiwebview.h"
#include "canvas/bridge/canvasmessagehandlers.h"
#include "canvas/bridge/canvasviewstate.h"
#include "canvas/bridge/viewmodes.h"
#include "canvas/notificationbus.h"
#include "canvas/scriptmessagerowhelpers.h"
#include "canvas/zoom/canvasframes.h"
#include "model/project/projectstate.h"
#include "platform/preferences.h"
#include "platform/supportpaths.h"

#include <QCoreApplication>
#include <QFile>

namespace zunds {

namespace {

// Owns the views for the document's lifetime; found by its object name.
class CanvasViewsHolder : public QObject
{
public:
    // The order of construction matters: the view modes take a reference to the frames, and the
    // API page's debug closure needs the message handlers, so each must exist before its user. All
    // four objects are children of this holder.
    explicit CanvasViewsHolder(ZundsDocument &document) : QObject(&document)
    {
        setObjectName(QStringLiteral("canvasViews"));
        views.frames = new CanvasFrames(this);
        ZundsDocument *doc = &document;

        // Each Host is a set of closures that read the document when called, so a change of tab or
        // mode needs no rewiring here.
        CanvasFrames::Host frames;
        frames.activeCanvas = [doc] { return doc->WKwebCanvas(); };
        frames.canvases = [doc] { return doc->projectWebViewsArray(); };
        frames.splitViewMode = [doc] { return doc->canvasSplitViewMode; };
        frames.horizontalScrollActive = [doc] { return doc->dispatcher().state().horizontalScrollActive; };
        // One settings object for every pan step (opening the file each time
        // would cost more than the pan); it sees the lock flipped elsewhere.
        auto prefs = std::make_shared<Preferences>();
        // The closure shares ownership of the settings object, which therefore lives on after this
        // constructor returns.
        frames.horizontalScrollLocked = [prefs] {
            return prefs->boolValue(QStringLiteral("lockCanvasHorizontalScroll"));
        };
        frames.hapticFeedback = [doc] { doc->triggerHapticFeedback(); };
        views.frames->setHost(std::move(frames));

        CanvasViewModes::Host modes;
        // The modes are read from the document's public fields at each call; no copy is kept here
        // that could fall out of step.
        modes.activeCanvas = [doc] { return doc->WKwebCanvas(); };
        modes.canvases = [doc] { return doc->projectWebViewsArray(); };
        modes.splitViewMode = [doc] { return doc->canvasSplitViewMode; };
        modes.wireframeMode = [doc] { return doc->canvasWireframeMode; };
        modes.outlineMode = [doc] { return doc->canvasOutlineMode; };
        modes.darkSiteMode = [doc] { return doc->canvasDarkSiteMode; };
        // Takes the frames by reference, so they must not be replaced or deleted while the modes
        // exist.
        views.modes = new CanvasViewModes(*views.frames, std::move(modes), this);

        CanvasMessageHandlers::Host handlers;
        handlers.errorAlert = [doc](const QString &message) { doc->errorAlert(message); };
        handlers.callBackAlert = [doc](const QString &message, const QString &title, const QString &first,
                                       const QString &second) {
            return doc->callBackAlert(message, title, first, second);
        };
        handlers.alertWithHelpLink = [doc](const QString &title, const QString &message,
                                           const QString &address) {
            doc->alertWithHelpLink(title, message, address);
        };
        handlers.openURLAlert = [doc](const QString &address) { doc->openURLAlert(address); };
        handlers.openURLlinkBrowser = [doc](const QString &address) { doc->openURLlinkBrowser(address); };
        handlers.executeJS = [doc](const QString &script) { doc->executeJS(script); };
        handlers.executeAPIJS = [doc](const QString &script) { doc->executeAPIJS(script); };
        // Goes to the process-wide bus, so observers outside this document can receive it too.
        handlers.notify = [](const QString &name, const QVariant &object) {
            NotificationBus::instance().post(name, object);
        };
        handlers.helpAddress = [](const QString &path) {
            // Read anew at each call, so a changed preference counts from the next help link on.
            // An empty or unset value falls back to the built-in address.
            QString base = Preferences().stringValue(QStringLiteral("helpSiteBaseURL"));
            if (base.isEmpty())
                base = QStringLiteral("https://zunds.app/");
            // Strips all trailing slashes, so a base ending in two loses both. The path must then
            // bring its own leading slash, or it would run straight into the host name.
            while (base.endsWith(QLatin1Char('/')))
                base.chop(1);
            return base + path;
        };
        handlers.storeBaseAddress = [] { return StoreSearch::storeBaseAddress(); };
        // With no active project the path is an empty string.
        handlers.projectLogoPath = [doc] {
            const ProjectState *state = ProjectFiles::of(*doc).activeProjectState();
            return state ? state->projectLogo : QString();
        };
        views.handlers = new CanvasMessageHandlers(std::move(handlers), this);

        APIWebViewPriming::Host api;
        api.executeAPIJS = [doc](const QString &script) { doc->executeAPIJS(script); };
        // The path is relative to the resource root. A file that can't be opened gives nullopt,
        // whereas an empty file gives an empty string, so callers can tell the two apart.
        api.readResource = [](const QString &relativePath) -> std::optional<QString> {
            QFile file(resourceRootPath() + QLatin1Char('/') + relativePath);
            if (!file.open(QIODevice::ReadOnly))
                return std::nullopt;
            return QString::fromUtf8(file.readAll());
        };
        // With no project open the lookup gives null and the selection is an empty map.
        api.selection = [doc] {
            const ZundsDocument::OpenProject *project = doc->project(doc->activeOpenProjectID());
            return project ? project->selection : QVariantMap{};
        };
        // Without an active project the keys are missing altogether, not present with empty
        // values, so a reader has to cope with both forms.
        api.projectSettings = [doc] {
            QVariantMap settings;
            if (const ProjectState *state = ProjectFiles::of(*doc).activeProjectState()) {
                settings.insert(QStringLiteral("frameworkVersion"), state->frameworkVersion);
                settings.insert(QStringLiteral("twitterUserName"), state->twitterUserName);
                settings.insert(QStringLiteral("facebookUserName"), state->facebookUserName);
                settings.insert(QStringLiteral("stripeUserID"), state->stripeUserID);
                settings.insert(QStringLiteral("paddleUserID"), state->paddleUserID);
                settings.insert(QStringLiteral("ecwidStoreID"), state->ecwidStoreID);
            }
            return settings;
        };
        api.appVersion = [] { return QCoreApplication::applicationVersion(); };
        // canvasViewState() takes no document, so this is the application's current breakpoint and
        // not one stored per project.
        api.activeBreakpoint = [] { return canvasViewState().activeBreakpoint; };
        CanvasMessageHandlers *messageHandlers = views.handlers;
        // Captures the handlers pointer itself, not the holder; both ends are children of the
        // holder and share its lifetime.
        api.feskDebug = [messageHandlers](const QString &text) { messageHandlers->feskDebugHandler(text); };
        views.api = new APIWebViewPriming(std::move(api), this);
    }

    CanvasViews views;
};

// The holder declares no Q_OBJECT, so the object name is what identifies it. Renaming it in the
// constructor alone would make this return null and have canvasViews build a second set on every
// call.
CanvasViewsHolder *viewsHolderOf(ZundsDocument &document)
{
    return document.findChild<CanvasViewsHolder *>(QStringLiteral("canvasViews"), Qt::FindDirectChildrenOnly);
}

} // namespace

// Creates the views on first use and hands back the same set from then on. Callers may keep the
// reference while the document exists, but do not own what it points to.
CanvasViews &canvasViews(ZundsDocument &document)
{
    if (CanvasViewsHolder *holder = viewsHolderOf(document))
        return holder->views;
    return (new CanvasViewsHolder(document))->views;
}

// Connects the views to their two sources of requests: canvas messages come through the document's
// dispatcher, requests from other subsystems through the notification bus. Both ways of setting a
// breakpoint end in processSettingViewMode, so a change to the switch belongs there.
void wireCanvasViews(ZundsDocument &document)
{
    CanvasViews &views = canvasViews(document);
    ScriptMessageDispatcher &dispatcher = document.dispatcher();
    views.handlers->registerOperations(dispatcher);
    CanvasViewModes *modes = views.modes;
    dispatcher.setOperation(QStringLiteral("processSettingViewMode"),
                            [modes](const QVariant &argument, const MessageTarget &) {
                                // A body that does not read as an integer is ignored and the
                                // current mode stays.
                                if (const auto n = rows::bodyInt(argument))
                                    modes->processSettingViewMode(int(*n));
                            });
    // Other subsystems ask for a breakpoint by name.
    NotificationBus &bus = NotificationBus::instance();
    // Clears earlier registrations first, so wiring the same document twice does not switch the
    // breakpoint twice for one post.
    bus.removeObservers(modes);
    bus.addObserver(QStringLiteral("setBreakpoint"), modes, [modes](const QVariant &object) {
        if (const auto n = rows::bodyInt(object))
            modes->processSettingViewMode(int(*n));
    });
}

// Puts the view state back to its starting point: no active swatch, view mode 1 and no latched fit
// zoom. It builds the views if they do not exist yet.
void resetCanvasViews(ZundsDocument &document)
{
    CanvasViews &views = canvasViews(document);
    canvasViewState().activeSwatch.clear();
    views.modes->processSettingViewMode(1);
    // Cleared after the mode switch, so the latch ends up false whatever the switch did to it.
    canvasViewState().fitZoomLatched = false;
}

} // namespace zunds
