/*
 * Sends the project's code to outside editors as working files and stores the text that comes
 * back. On the way out, a zone, page or attachment is turned into an identifier, the window's
 * bridge writes the file under it and returns a path, and that path goes to an editor or an AI
 * application. On the way back, the bridge's signals carry the same identifier to
 * performExternalEditorDidUpdateContent, which parses it to find where the text belongs. Both
 * directions depend on identical identifiers, so a change to their form has to be made everywhere
 * at once. The active project is updated through its live session and views, another open project
 * through its cached snapshot.
 */
#include "app/ui/wireoutsideeditors.h"

#include "app/delegate/appdelegate.h"
#include "app/delegate/fixedlists.h"
#include "app/document/projectfiles.h"
#include "app/document/wirepages.h"
#include "app/document/zundsdocument.h"
#include "app/tabs/projecttabs.h"
#include "app/ui/mainappwindow.h"
#include "app/ui/wirecodeeditor.h"
#include "app/ui/wirecodepages.h"
#include "assets/workingcopies.h"
#include "code/codepagehooks.h"
#include "code/codepages/ui/codepageview.h"
#include "code/outside/aicodingapps.h"
#include "code/outside/externaleditorbridge.h"
#include "code/zones/codewidgettext.h"
#include "code/zones/codezones.h"
#include "code/zones/codezonesession.h"
#include "model/cache/projectsnapshot.h"
#include "model/text/jsliteral.h"
#include "model/project/projectstate.h"
#include "pages/pagehooks.h"
#include "pages/pageoperations.h"
#include "platform/browsers.h"
#include "platform/desktopapps.h"
#include "platform/preferences.h"
#include "platform/supportpaths.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStringDecoder>

Q_LOGGING_CATEGORY(lcOutsideEditors, "zunds.code.outside.window", QtInfoMsg)

namespace zunds {

namespace {

// Object name by which codeEditorBridge finds the bridge among the window's children. No other
// pointer to it is kept here, so the name given at creation and the one looked up must stay the
// same.
const char kOutsideBridgeName[] = "codeEditorBridge";

// The program's own bundle identifier doubles as the value meaning "built-in editor"; the
// comparisons and the fallback below all use it.
QString ownEditorID() { return QString::fromLatin1(kOwnBundleIdentifier); }

// The chosen code editor: the program's, else (before it has started, or
// without one) the preference it is read from.
QString chosenOutsideEditorID()
{
    // An empty choice is turned into the own identifier here and in the preference branch below,
    // so callers need one comparison to recognise the built-in editor.
    if (const AppDelegate *delegate = AppDelegate::instance())
        return delegate->chosenCodeEditor().isEmpty() ? ownEditorID() : delegate->chosenCodeEditor();
    const QString stored = Preferences().stringValue(QStringLiteral("appCodeEditor"));
    return stored.isEmpty() ? ownEditorID() : stored;
}

pageObjPtr outsidePageOf(const ProjectState *state, const QString &pageID)
{
    return codeeditorcalls::projectPage(state, pageID);
}

ProjectState *outsideActiveState(mainAppWindow &window)
{
    return window.projectTabs().projectState(window.document().activeOpenProjectID());
}

// The active project's session is held in the tabs' live data, the others' in cached snapshots,
// hence the two lookups. A project with no snapshot gives an empty name, which
// pushCodePageDocument takes as a reason to send nothing.
QString outsideSessionNameOf(mainAppWindow &window, const QString &projectID)
{
    ProjectTabs &tabs = window.projectTabs();
    if (projectID == tabs.activeOpenProjectID())
        return tabs.live().session.sessionProjectName;
    const ProjectSnapshot *snapshot = tabs.cache().getCachedProjectWithID(projectID);
    return snapshot ? snapshot->session.sessionProjectName : QString();
}

// The identifier and extension of a zone of a project (a page zone of one
// of its pages); nullopt when the page is not found.
std::optional<ZoneIdentifier> outsideZoneIdentifierFor(const ProjectState *state, const QString &zone, const QString &pageID)
{
    if (isPageCodeZone(zone)) {
        const pageObjPtr page = outsidePageOf(state, pageID);
        if (!page)
            return std::nullopt;
        return pageZoneIdentifier(zone, page->name(), page->pageId(), page->pageSuffix());
    }
    // Project zones use neither the state nor the page ID, so this works with a null state and an
    // empty pageID; page zones need both to find their page.
    return projectZoneIdentifier(zone);
}

// Shared alert for an empty path from the bridge, which is how a failed write shows itself.
// Callers stop after it and start no outside editor.
void tellOutsideWriteFailed(mainAppWindow &window)
{
    window.document().showErrorAlert(
        {{QStringLiteral("title"), QObject::tr("The code could not be handed to the outside editor")},
         {QStringLiteral("message"),
          QObject::tr("Zunds couldn't write the working file in its code folder. Check that the folder \"%1\" can "
                      "be written to.")
              .arg(supportFolderPath() + QStringLiteral("/code"))}});
}

// The chosen AI coding application, when it is installed: it learns about
// the current-selection file from its rule file in the code folder.
void writeAIRuleFile(ZundsExternalEditorBridge &bridge, const QString &projectID)
{
    // Installation is checked at each call, so an application removed since it was chosen gets no
    // rule file. An empty choice and "none" both mean that no application is wanted.
    const AppDelegate *delegate = AppDelegate::instance();
    const QString app = delegate ? delegate->chosenAIAssistantApp() : QString();
    if (app.isEmpty() || app == u"none" || !findInstalledApp(app, applicationDirectories(), programSearchPath()))
        return;
    createZundsAIBridgeSetup(bridge.projectFolder(projectID), app);
}

} // namespace

namespace outsideeditorcalls {

bool aiAppAcceptsDeepLinks(const QString &appId)
{
    // The link is built with a dummy path just to learn its scheme. For a scheme "abc" the desktop
    // is asked for the default application of "x-scheme-handler/abc", the MIME type under which
    // Linux desktops register URL handlers; no answer means the link would open nothing.
    const QUrl link = aiAppDeepLink(appId, QStringLiteral("/"), QString());
    return link.isValid() && !defaultApplicationForMimeType(QStringLiteral("x-scheme-handler/") + link.scheme()).isEmpty();
}

bool openAIAppWithBundleID(const QString &appId, const QString &path, const QString &prompt)
{
    const QUrl link = aiAppDeepLink(appId, path, prompt);
    if (!link.isValid() || !aiAppAcceptsDeepLinks(appId)) {
        qCInfo(lcOutsideEditors).noquote() << "Application not found for bundle ID:" << appId;
        return false;
    }
    // True means that the desktop accepted the link, not that the application has loaded the file.
    return QDesktopServices::openUrl(link);
}

void openCodePageInAIApp(mainAppWindow &window, const QString &appId)
{
    const pageObjPtr page = documentPageOperations(window.document()).getSelectedPageObj();
    if (!page)
        return;
    const QString projectID = window.document().activeOpenProjectID();
    ZundsExternalEditorBridge &bridge = setupCodeEditorBridge(window);
    const ZoneIdentifier id = pageZoneIdentifier(codezone::pageCode, page->name(), page->pageId(), page->pageSuffix());
    // The working file is written before the link is opened because the link carries its path. The
    // code comes from the selected page itself, not from the code editor's session.
    const QString path = bridge.openExternalEditorForID(id.id, page->pageCode(), projectID, id.extension);
    if (path.isEmpty()) {
        tellOutsideWriteFailed(window);
        return;
    }
    // Uses the application picked for this opening, where writeAIRuleFile would use the chosen one
    // from the program's settings.
    createZundsAIBridgeSetup(bridge.projectFolder(projectID), appId);
    openAIAppWithBundleID(appId, path, QString());
}

// Null until setupCodeEditorBridge has run for this window. Functions that merely follow up on
// handed-out files use this lookup, so that a query or a push doesn't create the bridge and its
// live-edit server.
ZundsExternalEditorBridge *codeEditorBridge(mainAppWindow &window)
{
    return window.findChild<ZundsExternalEditorBridge *>(QLatin1String(kOutsideBridgeName), Qt::FindDirectChildrenOnly);
}

ZundsExternalEditorBridge &setupCodeEditorBridge(mainAppWindow &window)
{
    if (ZundsExternalEditorBridge *bridge = codeEditorBridge(window))
        return *bridge;
    mainAppWindow *w = &window;
    ZundsExternalEditorBridge::Host host;
    host.supportFolder = supportFolderPath();
    host.activeSessionName = [w] { return w->projectTabs().live().session.sessionProjectName; };
    // The window is the bridge's parent and also the context of the connections below, so the
    // bridge and its handlers end with the window whose plain pointer they hold.
    auto *bridge = new ZundsExternalEditorBridge(std::move(host), std::make_unique<LiveEditServer>(), &window);
    // Without this name the next lookup would miss the bridge, and a second one would be made with
    // its own server and signals.
    bridge->setObjectName(QLatin1String(kOutsideBridgeName));
    QObject::connect(bridge, &ZundsExternalEditorBridge::externalEditorDidUpdateContent, &window,
                     [w](const QString &text, const QString &projectID, const QString &zundsID) {
                         // The text is applied before the auto-save test, so that the save below
                         // already contains it.
                         performExternalEditorDidUpdateContent(*w, text, projectID, zundsID);
                         AppDelegate *delegate = AppDelegate::instance();
                         const bool autoSave = delegate ? delegate->prefs().boolValue(QStringLiteral("externalCodeEditAutoSave"))
                                                        : Preferences().boolValue(QStringLiteral("externalCodeEditAutoSave"));
                         // saveDoc is given no project, so auto-save is limited to text for the
                         // active one. Text for another tab stays in its snapshot, marked unsaved.
                         if (autoSave && projectID == w->document().activeOpenProjectID())
                             ProjectFiles::of(w->document()).saveDoc();
                     });
    QObject::connect(bridge, &ZundsExternalEditorBridge::externalEditorDidLiveUpdateContent, &window,
                     [w](const QString &text, const QString &projectID, const QString &zundsID) {
                         // Live updates take the same route as saved files but skip auto-save, so
                         // typing in an outside editor doesn't write the project file.
                         performExternalEditorDidUpdateContent(*w, text, projectID, zundsID);
                     });
    // Deleting a working file is just logged; the code in the project stays as it is.
    QObject::connect(bridge, &ZundsExternalEditorBridge::externalEditorFileWasDeleted, &window,
                     [](const QString &zundsID) { qCInfo(lcOutsideEditors).noquote() << "Delegate received delete for" << zundsID; });
    return *bridge;
}

bool useOutsideCodeEditor()
{
    const AppDelegate *delegate = AppDelegate::instance();
    // Before the program's delegate exists, the stored preference alone decides. With a delegate,
    // both its switch and a chosen editor other than the built-in one are required.
    return (!delegate || delegate->useOutsideCodeEditor()) && chosenOutsideEditorID() != ownEditorID();
}

void openCodeZoneInExternalEditor(mainAppWindow &window)
{
    CodeZoneSession *session = codeZoneSession(window);
    if (!session)
        return;
    const QString zone = session->activeCodeZone();
    const QString projectID = window.document().activeOpenProjectID();
    std::optional<ZoneIdentifier> id;
    if (isAttachmentZone(zone)) {
        // An attachment's zone key already is its full identifier, so it is used unchanged. The
        // extension comes from the file name in the key: "notes.css" gives "css", "a.tar.gz" gives
        // "gz".
        id = ZoneIdentifier{zone, QFileInfo(parseCodeZoneKey(zone).additional).suffix()};
    } else {
        id = outsideZoneIdentifierFor(outsideActiveState(window), zone, pageHooks().activePageID());
    }
    // Empty when the zone belongs to a page that the active project doesn't hold; nothing is
    // written then.
    if (!id)
        return;
    // Hands out the text the code editor's session holds now, which keeps the outside copy in step
    // with what the built-in editor would show.
    const QString path =
        setupCodeEditorBridge(window).openExternalEditorForID(id->id, session->codeEditorFeedText(), projectID, id->extension);
    if (path.isEmpty()) {
        tellOutsideWriteFailed(window);
        return;
    }
    openCodeInExternalEditor(window, path, chosenOutsideEditorID());
}

bool openCodeInExternalEditor(mainAppWindow &window, const QString &path, const QString &appId)
{
    const std::optional<QStringList> command =
        commandToOpenWithApp(appId, path, applicationDirectories(), programSearchPath());
    // The first entry is the program and the rest its arguments. True means that a command was
    // found for the application; a failed start is logged and leaves the chosen editor alone,
    // since the fallback below is for a missing application.
    if (command && !command->isEmpty()) {
        if (!QProcess::startDetached(command->first(), command->mid(1)))
            qCWarning(lcOutsideEditors).noquote() << "❌ Failed to open with app:" << command->first();
        return true;
    }
    // The editor is gone from this machine: the built-in editor from now on.
    qCInfo(lcOutsideEditors).noquote() << "The code editor" << appId << "is not installed; using the built-in editor";
    if (AppDelegate *delegate = AppDelegate::instance()) {
        // The preference and the delegate's value are both changed. chosenOutsideEditorID asks the
        // delegate first, so with the preference alone the next opening would look for the missing
        // editor again.
        delegate->prefs().setText(QStringLiteral("appCodeEditor"), ownEditorID());
        delegate->setChosenCodeEditor(ownEditorID(), false);
    } else {
        Preferences().setText(QStringLiteral("appCodeEditor"), ownEditorID());
    }
    // The built-in editor works from the session's active zone and text, so callers set these
    // before they come here.
    codeeditorcalls::launchBuiltIn(window);
    return false;
}

void quickEditPageCode(mainAppWindow &window, const QString &appId)
{
    const pageObjPtr page = documentPageOperations(window.document()).getSelectedPageObj();
    CodeZoneSession *session = codeZoneSession(window);
    if (!page || !session)
        return;
    // Set before the editor is picked, because the built-in editor needs the zone and text both
    // when it is asked for and when it steps in for a missing application.
    session->setActiveCodeZone(codezone::pageCode);
    session->setCodeEditorFeedText(page->pageCode());
    if (appId == ownEditorID()) {
        codeeditorcalls::launchBuiltIn(window);
        return;
    }
    const ZoneIdentifier id = pageZoneIdentifier(codezone::pageCode, page->name(), page->pageId(), page->pageSuffix());
    ZundsExternalEditorBridge &bridge = setupCodeEditorBridge(window);
    const QString path =
        bridge.openExternalEditorForID(id.id, page->pageCode(), window.document().activeOpenProjectID(), id.extension);
    if (path.isEmpty()) {
        tellOutsideWriteFailed(window);
        return;
    }
    writeAIRuleFile(bridge, window.document().activeOpenProjectID());
    openCodeInExternalEditor(window, path, appId);
}

bool editEmbeddedAttachment(mainAppWindow &window, const QString &identifier, const QString &name,
                            const QByteArray &data, const QString &projectID)
{
    if (name.isEmpty())
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder converts when its result is assigned to a QString, so hasError means something
    // only after this line. Holding the result in an auto variable would delay the decoding past
    // the check. A byte such as 0xFF, which UTF-8 doesn't allow, sets the error and the attachment
    // is refused.
    const QString text = decoder.decode(data);
    if (decoder.hasError())
        return false; // only text files are edited
    CodeZoneSession *session = codeZoneSession(window);
    if (!session)
        return false;
    // The zone the built-in editor shows, also when a missing outside
    // editor falls back to it.
    session->setActiveCodeZone(identifier);
    session->setCodeEditorFeedText(text);
    if (useOutsideCodeEditor()) {
        const QString path =
            setupCodeEditorBridge(window).openExternalEditorForID(identifier, text, projectID, QFileInfo(name).suffix());
        // openCodeInExternalEditor returns false when it fell back to the built-in editor, and
        // this function returns true in that case, hence the negation. A failed write gives false,
        // with neither editor opened.
        if (path.isEmpty())
            tellOutsideWriteFailed(window);
        else
            return !openCodeInExternalEditor(window, path, chosenOutsideEditorID());
        return false;
    }
    codeeditorcalls::launchBuiltIn(window);
    return true;
}

void createCodePageFile(mainAppWindow &window, const QString &pageID, const QString &name, const QString &suffix,
                        const QString &code)
{
    // For the name "Home" and page ID "12" this gives "Home [pageCode][12]", the form
    // pushCodePageDocument rebuilds later. The two-argument arg fills both places in one pass, so
    // a page name that itself contains "%2" stays intact, which chained calls would not ensure.
    const QString id = QStringLiteral("%1 [pageCode][%2]").arg(name, pageID);
    ZundsExternalEditorBridge &bridge = setupCodeEditorBridge(window);
    // Works from the passed values without looking up the page. A failed write raises no alert
    // here; it just leaves the rule file unwritten.
    if (!bridge.openExternalEditorForID(id, code, window.document().activeOpenProjectID(),
                                        suffix.isEmpty() ? QStringLiteral("html") : suffix)
             .isEmpty())
        writeAIRuleFile(bridge, window.document().activeOpenProjectID());
}

void pushCodePageDocument(mainAppWindow &window, const QString &projectID, const QString &pageID)
{
    ZundsExternalEditorBridge *bridge = codeEditorBridge(window);
    const QString session = outsideSessionNameOf(window, projectID);
    const pageObjPtr page = outsidePageOf(window.projectTabs().projectState(projectID), pageID);
    // Without a bridge nothing has been handed out from this window. Unlike pushZoneDocument, this
    // doesn't ask whether the page has a working file; the bridge gets the update either way.
    if (!bridge || session.isEmpty() || !page)
        return;
    ExternalDocumentUpdate update;
    update.projectID = projectID;
    update.session = session;
    update.zundsID = QStringLiteral("%1 [pageCode][%2]").arg(page->name(), page->pageId());
    update.content = page->pageCode();
    // The same "html" default as in createCodePageFile, so a page without a suffix keeps one
    // extension from creation through later updates.
    update.ext = page->pageSuffix().isEmpty() ? QStringLiteral("html") : page->pageSuffix();
    bridge->updateExternalDocument(update);
}

void pushZoneDocument(mainAppWindow &window, const QString &projectID, const QString &pageID, const QString &zone,
                      const QString &value)
{
    ZundsExternalEditorBridge *bridge = codeEditorBridge(window);
    // An empty project ID stands for the active project.
    const QString id = projectID.isEmpty() ? window.document().activeOpenProjectID() : projectID;
    if (!bridge)
        return;
    const std::optional<ZoneIdentifier> identifier = outsideZoneIdentifierFor(window.projectTabs().projectState(id), zone, pageID);
    // Only documents an editor was given are kept up to date.
    if (!identifier || bridge->pathForID(identifier->id, id).isEmpty())
        return;
    ExternalDocumentUpdate update;
    update.projectID = id;
    update.session = outsideSessionNameOf(window, id);
    update.zundsID = identifier->id;
    update.content = value;
    update.ext = identifier->extension.isEmpty() ? QStringLiteral("html") : identifier->extension;
    bridge->updateExternalDocument(update);
}

void updateExtensionForID(mainAppWindow &window, const QString &fileID, const QString &projectID,
                          const QString &extension)
{
    if (ZundsExternalEditorBridge *bridge = codeEditorBridge(window))
        bridge->updateExtensionForID(fileID, projectID, extension);
}

bool isWatchingID(mainAppWindow &window, const QString &fileID, const QString &projectID)
{
    const ZundsExternalEditorBridge *bridge = codeEditorBridge(window);
    // Without a bridge no file can be watched, so the answer is false.
    return bridge && bridge->isWatchingID(fileID, projectID);
}

void performExternalEditorDidUpdateContent(mainAppWindow &window, const QString &text, const QString &projectID,
                                           const QString &zundsID)
{
    // The identifier is the one the file was handed out under. Text whose identifier doesn't parse
    // is dropped, with nothing marked as changed.
    const ParsedZoneKey key = parseCodeZoneKey(zundsID);
    if (!key.valid)
        return;
    const QString zone = key.zoneID;
    ZundsDocument &doc = window.document();
    ProjectTabs &tabs = window.projectTabs();
    qCInfo(lcOutsideEditors).noquote() << "projectID:" << projectID;
    qCInfo(lcOutsideEditors).noquote() << "zoneID ID Updated:" << zone;
    if (projectID == doc.activeOpenProjectID()) {
        CodeZoneSession *session = codeZoneSession(window);
        if (isPageCodeZone(zone)) {
            const pageObjPtr page = outsidePageOf(outsideActiveState(window), key.pageID);
            if (page) {
                // Stored by page ID, so a page of the active project takes its text even when
                // another page is on screen. The shown flag then decides whether views need
                // refreshing.
                documentPageOperations(doc).setPageField(key.pageID, zone, text);
                const bool shown = pageHooks().activePageID() == key.pageID;
                if (zone == codezone::pageCode && shown && pageHooks().isActivePageCodePage())
                    if (codePageWKWebView *v = activeCodePageView(window)) {
                        // Both flags are set before loadPage so that they are in place while the
                        // page reloads.
                        v->session().logExternalUndo = true;
                        v->session().codeEditorReload = true;
                        v->session().loadPage(page);
                    }
                if (shown)
                    codeeditorcalls::refreshCodeEditorFeed(window);
                doc.setProjectStateUnsaved();
            }
        } else if (session) {
            // By the text's own key, never through the zone the editor shows.
            const bool attachment = zundsID.contains(QLatin1String("-attachment]"));
            session->applyChange(attachment ? zundsID : zone, text);
            // A saved file is in the project at once, before an auto-save.
            if (attachment)
                session->flushPendingAttachment();
        }
        codeeditorcalls::toggleUsedCodeBtn(window);
        return;
    }
    // A project that is not active is changed in its cached snapshot, with no code editor session
    // involved. Without a snapshot there is nowhere to put the text and it is dropped.
    ProjectSnapshot *snapshot = tabs.cache().getCachedProjectWithID(projectID);
    if (!snapshot)
        return;
    // Held by reference: the assignments below change the snapshot itself, and a copy would lose
    // them.
    ProjectState &state = snapshot->state;
    if (isPageCodeZone(zone)) {
        const pageObjPtr page = outsidePageOf(&state, key.pageID);
        if (!page)
            return;
        page->setValue(zone, text);
    } else if (zundsID.contains(QLatin1String("[page-attachment]"))) {
        if (const pageObjPtr page = outsidePageOf(&state, key.pageID)) {
            // The list is a copy, so the changed version has to be set back on the page. That
            // happens only when the attachment was found and updated; the project's list below
            // follows the same rule.
            QVariantList list = page->pageAttachments();
            if (updateAttachmentContent(list, key.additional, text, true).success)
                page->setValue(QStringLiteral("pageAttachments"), list);
        }
    } else if (zundsID.contains(QLatin1String("[project-attachment]"))) {
        QVariantList list = state.projectAttachmentArray.deref().toVariant().toList();
        if (updateAttachmentContent(list, key.additional, text, false).success)
            state.projectAttachmentArray = archive::Value::fromVariant(list);
    } else if (isCodeWidgetZone(zone)) {
        QVariantList records = state.codeSnippetData.deref().toVariant().toList();
        bool stored = false;
        for (QVariant &item : records) {
            // toMap gives a copy. The edit survives because the record is written back into the
            // list and the list back into the state; leaving out either step would lose it.
            QVariantMap record = item.toMap();
            if (record.value(QStringLiteral("id")).toString() == zone) {
                // Read as the canvas's code is read into the editor; a stored
                // widget's placeholder keeps the code the record holds.
                bool placeholder = false;
                const QString data =
                    cleanCodeEditorInputOnLoad(text, WorkingCopies(supportFolderPath()).embeddedFolder(), &placeholder);
                if (!placeholder)
                    record.insert(QStringLiteral("data"), data);
                item = record;
                // Set even when a placeholder kept the old code: the record was found, so the
                // canvas branch below must not run for it.
                stored = true;
                break;
            }
        }
        // A widget without a stored record is changed by script in the snapshot's own web view, if
        // it still has one. jsLiteral makes the code a script string, so quotes and line breaks in
        // it don't end the statement early, and the two-argument arg leaves a "%1" inside the code
        // untouched.
        if (stored)
            state.codeSnippetData = archive::Value::fromVariant(records);
        else if (snapshot->webview && isCodeWidgetID(zone))
            doc.executeJS(QStringLiteral("$('div[data-widget-id=\"%1\"]').find('codewidget').html(%2);AEOM();")
                              .arg(zone, jsLiteral(cleanCodeEditorInput(text))),
                          snapshot->webview);
    } else if (QString *field = codeeditorcalls::projectCodeZoneField(state, zone)) {
        *field = text;
        // Runs after the field is stored. Additional CSS belongs to the whole project, so the code
        // page hooks are told which project's CSS changed.
        if (zone == codezone::additionalCSS)
            codePageHooks().updateProjectCSS(QStringLiteral("additional"), projectID);
    } else {
        // Not a zone this project knows: leaves before the marks below, so the tab doesn't appear
        // changed.
        return;
    }
    // The snapshot's own session carries these marks because the project isn't the live one. The
    // document is then given the project ID explicitly, as the call without one in the active
    // branch would not name this tab.
    snapshot->session.changesSaved = false;
    snapshot->session.editedExternally = true;
    doc.setProjectStateUnsaved(projectID);
}

} // namespace outsideeditorcalls

} // namespace zunds
