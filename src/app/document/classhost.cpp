// The class system wired into the document: its host, its canvas operations
// and its hooks.
#include "app/document/classhost.h"

#include "code/codepagehooks.h"
#include "classes/classclipboard.h"

#include "app/delegate/appdelegate.h"
#include "app/shell/toolwindowopeners.h"
#include "canvas/notificationbus.h"
#include "classes/classautocomplete.h"
#include "classes/classlibrary.h"
#include "platform/prompter.h"

#include "canvas/bridge/canvasviewstate.h"

#include "app/document/projectfiles.h"
#include "app/document/zundsdocument.h"
#include "canvas/scriptview.h"
#include "classes/classeditormodel.h"
#include "classes/classnames.h"
#include "classes/classsystemhooks.h"
#include "model/text/jsliteral.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QUrl>

Q_DECLARE_LOGGING_CATEGORY(lcClasses)

namespace zunds {

DocumentClassHost::DocumentClassHost(ZundsDocument &document) : m_document(document) {}

// Maps a breakpoint outside 1 to 4 to 1, so a view state of 0 or 5 is treated as breakpoint 1 and
// callers need no range check.
int DocumentClassHost::activeBreakpoint() const
{
    const int breakpoint = canvasViewState().activeBreakpoint;
    return breakpoint >= 1 && breakpoint <= 4 ? breakpoint : 1;
}

// Both lookups are optional. Where one is empty, or returns null for a project, session and state
// go on to their fallbacks.
void DocumentClassHost::setLookups(SessionLookup sessions, StateLookup states)
{
    m_sessions = std::move(sessions);
    m_states = std::move(states);
}

// Returns null for an empty ID or a project the document does not know, so no fallback entry is
// made for a stray ID. Otherwise the installed lookup is asked first, and the host's own container
// for that ID, created on first use, comes last.
SessionContainers *DocumentClassHost::session(const QString &projectID)
{
    if (projectID.isEmpty() || !m_document.project(projectID))
        return nullptr;
    if (m_sessions)
        if (SessionContainers *s = m_sessions(projectID))
            return s;
    return &m_ownSessions[projectID];
}

// Resolves in the same order as session, with one more step: the state held by ProjectFiles is
// tried before the host's own fallback. The order matters, because an edit made to the fallback
// would not reach a state held elsewhere.
ProjectState *DocumentClassHost::state(const QString &projectID)
{
    if (projectID.isEmpty() || !m_document.project(projectID))
        return nullptr;
    if (m_states)
        if (ProjectState *s = m_states(projectID))
            return s;
    if (ProjectState *s = ProjectFiles::of(m_document).projectState(projectID))
        return s;
    return &m_ownStates[projectID];
}

QString DocumentClassHost::activeProjectID() const
{
    return m_document.activeOpenProjectID();
}

// Gives the live list of the active project, so edits through the pointer change the session
// itself. Null means there is no known active project.
ClassRecordList *DocumentClassHost::classRecords()
{
    SessionContainers *s = session(activeProjectID());
    return s ? &s->classCoreDataArray : nullptr;
}

ProjectState *DocumentClassHost::projectState()
{
    return state(activeProjectID());
}

QVariantMap *DocumentClassHost::renderedProjCSS()
{
    SessionContainers *s = session(activeProjectID());
    return s ? &s->renderedProjCSS : nullptr;
}

// Unlike classRecords, this hands out a copy, so changing the result leaves the project untouched.
// nullopt marks an unknown project, as opposed to one with an empty list.
std::optional<ClassRecordList> DocumentClassHost::projectClassRecords(const QString &projectID)
{
    if (SessionContainers *s = session(projectID))
        return s->classCoreDataArray;
    return std::nullopt;
}

void DocumentClassHost::executeJS(const QString &script)
{
    m_document.executeJS(script);
}

// The values travel beside the script, which is aimed at the document's own canvas view.
void DocumentClassHost::executeJS(const QString &script, const QVariantMap &values)
{
    m_document.executeJS(script, m_document.WKwebCanvas(), values);
}

void DocumentClassHost::executeCodePageJS(const QString &script)
{
    codePageHooks().executeCodePageJS(script);
}

void DocumentClassHost::setProjectStateUnsaved()
{
    m_document.setProjectStateUnsaved();
}

bool DocumentClassHost::activePageIsCodePage() const
{
    return m_document.dispatcher().activePageIsCodePage();
}

QString DocumentClassHost::selectedPageID() const
{
    // The lookup is not const because it may create a fallback state, hence the cast in this const
    // method.
    const ProjectState *s = const_cast<DocumentClassHost *>(this)->projectState();
    return s ? s->currentActivePage : QString();
}

QStringList DocumentClassHost::selectionClassNames() const
{
    const ZundsDocument::OpenProject *p = m_document.project(activeProjectID());
    if (!p)
        return {};
    // The selection keeps its classes as one space-separated text. Empty parts are dropped, so
    // "btn  hero" with two spaces gives btn and hero.
    return p->selection.value(QStringLiteral("classes")).toString().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

bool DocumentClassHost::callBackAlert(const QString &message, const QString &title, const QString &first,
                                      const QString &second)
{
    return m_document.callBackAlert(message, title, first, second);
}

QString DocumentClassHost::projectAssetFile(const QString &address) const
{
    // Only files the project lists as its assets are read for previews.
    const ProjectState *s = const_cast<DocumentClassHost *>(this)->projectState();
    if (!s)
        return {};
    QString path = address;
    if (path.startsWith(QLatin1String("file://")))
        path = QUrl(path).toLocalFile();
    path = QUrl::fromPercentEncoding(path.toUtf8());
    // The canonical path has links and dot segments resolved, so two spellings of one file compare
    // equal. It is empty when the file does not exist, which ends the lookup.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    if (canonical.isEmpty())
        return {};
    // Linked and embedded assets are both searched. A list that is not an array is passed over, so
    // a project without one of them still has the other checked.
    for (const archive::Value &list : {s->projectAssetArray, s->projectEmbeddedAssetArray}) {
        if (!list.deref().isArray())
            continue;
        for (const archive::Value &entry : list.deref().items()) {
            const QString assetPath = entry.deref().value(QStringLiteral("path")).deref().toString();
            // The listed path is made canonical too, and an entry with an empty path is skipped
            // before the comparison.
            if (!assetPath.isEmpty() && QFileInfo(assetPath).canonicalFilePath() == canonical)
                return canonical;
        }
    }
    return {};
}

namespace {

// Lets other subsystems reach the class system through hooks. Most calls go to the store, the
// editor calls go to the model, and the rest go through the host. When the store or editor is
// gone, the calls that need it do nothing or return an empty or false answer.
class DocumentClassHooks : public ClassSystemHooks
{
public:
    DocumentClassHooks(ClassStore &store, ClassEditorModel &editor, DocumentClassHost &host,
                       std::function<void(const QString &)> openEditor)
        : m_store(&store), m_editor(&editor), m_host(host), m_openEditor(std::move(openEditor))
    {
    }

    QStringList classNames() const override { return m_store ? m_store->classNames() : QStringList{}; }
    QStringList unlistedClassNames() const override
    {
        return m_store ? m_store->unlistedClassNames() : QStringList{};
    }
    void bulkDeleteClass(const QString &name) override
    {
        if (m_store)
            m_store->bulkDeleteClass(name);
    }
    void refreshUIAfterBulkClassEdit() override
    {
        if (m_store)
            m_store->refreshUIAfterBulkClassEdit();
    }
    void classValueChangedFromUI(const QString &name, const QString &property, const QString &value,
                                 const QString &unit) override
    {
        // The four values are packed into the single change record that the store takes.
        if (m_store)
            m_store->classValueChangedFromUI({name, property, value, unit});
    }
    void addNewClassToProject(const QString &name) override
    {
        if (m_store)
            m_store->addNewClassToProject(name);
    }
    void openClassEditor(const QString &name) override
    {
        if (m_openEditor)
            m_openEditor(name);
    }
    QVariantList getProjectClasses(const QString &projectID) override
    {
        QVariantList out;
        if (!m_store)
            return out;
        for (const ClassRecord &r : m_store->getProjectClasses(projectID))
            if (!r.opaque)
                out << QVariantMap{{QStringLiteral("name"), r.name},
                                   {QStringLiteral("rules"), r.rules},
                                   {QStringLiteral("breakpoint"), r.breakpoint}};
        return out;
    }
    // Pasted classes are made safe (names, selectors, rules) before they merge.
    QVariantList insertPastedClasses(const QVariantList &entries) override
    {
        // The zunds qualifier is needed: inside this method the plain name would find the member
        // function and not the free one.
        return m_store ? zunds::insertPastedClasses(*m_store, cleanPastedClasses(entries)) : QVariantList{};
    }
    void injectTemplateClasses(const QStringList &texts) override
    {
        if (m_store)
            m_store->injectTemplateClasses(texts);
    }
    QVariantList classCoreDataArray() override
    {
        // Every record, opaque ones too, so an index here is an index of the
        // store's list for replaceClassRecord.
        QVariantList out;
        if (const ClassRecordList *records = m_host.classRecords())
            for (const ClassRecord &r : *records)
                out << QVariantMap{{QStringLiteral("name"), r.name},
                                   {QStringLiteral("rules"), r.rules},
                                   {QStringLiteral("breakpoint"), r.breakpoint}};
        return out;
    }
    // Replaces the rules of one record of the active project; the name and breakpoint in the given
    // map are ignored. It returns false for a missing list, an index out of range or an opaque
    // record. It does not refresh the document, so that is left to the caller.
    bool replaceClassRecord(int index, const QVariantMap &record) override
    {
        ClassRecordList *records = m_host.classRecords();
        if (!records || index < 0 || index >= records->size() || records->at(index).opaque)
            return false;
        ClassRecord &r = (*records)[index];
        // A map without rules keeps the present text, because the old rules serve as the default.
        r.rules = record.value(QStringLiteral("rules"), r.rules).toString();
        return true;
    }
    void refreshClassDataInDoc(bool allBreakpoints) override
    {
        if (m_store)
            m_store->refreshClassDataInDoc(allBreakpoints);
    }
    // Imports one library record into the store, then opens the class manager, posts the message
    // and plays the sound, as far as these were asked for. False means only that there is no
    // store; a refused or cancelled import returns true but skips those follow-up steps.
    bool addNewLibraryClassToDocument(const QVariantMap &record, const QString &message, bool openManager,
                                      const QString &soundName) override
    {
        if (!m_store)
            return false;
        ZundsDocument &document = m_host.document();
        ClassImportServices services;
        // Asked for another name when the record's name is taken, with the taken name as the
        // starting value. Without a prompter it returns nullopt, so no name is supplied.
        services.askNewName = [&document](const QString &taken) -> std::optional<QString> {
            Prompter *prompter = document.prompter();
            if (!prompter)
                return std::nullopt;
            return prompter->promptForString(
                {{QStringLiteral("title"), QStringLiteral("Duplicate Class Name")},
                 {QStringLiteral("message"), QStringLiteral("A class with this name is already being used in this project.")},
                 {QStringLiteral("value"), taken},
                 {QStringLiteral("placeholder"), QStringLiteral("new-class-name")},
                 {QStringLiteral("action"), QStringLiteral("Rename")}});
        };
        services.error = [&document](const QString &text) { document.errorAlert(text); };
        if (!importClassLibraryRecord(*m_store, record, services))
            return true; // refused or cancelled: the user has been told
        if (openManager)
            ToolWindowOpeners::instance().openToolWindow(toolwindow::classManager);
        if (!message.isEmpty())
            if (AppDelegate *delegate = AppDelegate::instance())
                delegate->requestSystemNotification(message);
        if (!soundName.isEmpty())
            document.playSound(soundName);
        return true;
    }
    void calculateAllClassUsage() override
    {
        // This only emits the request; the counting is done by whatever is connected to the
        // signal.
        if (m_store)
            Q_EMIT m_store->usageRecountRequested();
    }
    void refreshClassManagerTable() override
    {
        if (m_store)
            Q_EMIT m_store->classManagerRefreshRequested();
    }
    void showActiveBreakpoint(int breakpoint) override { m_host.showActiveBreakpoint(breakpoint); }
    void refreshActiveClassData() override { m_host.refreshActiveClassData(); }
    void generateClassDataArray(const QStringList &texts) override
    {
        if (!m_store)
            return;
        m_store->generateClassDataArray(texts);
        // Announces the new names after the list has been rebuilt, so listeners that read them
        // back get the new ones. projectLoaded fills the store without this signal.
        Q_EMIT m_store->classNamesChanged();
    }
    void projectLoaded(const QString &projectID) override
    {
        // The store works on the host's active project, so loading another project must not
        // overwrite its records.
        if (!m_store || projectID != m_host.activeProjectID())
            return;
        const ProjectState *s = m_host.state(projectID);
        if (!s)
            return;
        // The texts are told apart by position: the base styles come first, then tablet, mobile
        // and small mobile. Keep this order.
        m_store->generateClassDataArray(
            {s->customClassData, s->customClassDataTablet, s->customClassDataMobile, s->customClassDataMobileSmall});
    }
    // Makes sure the active project has class records before they are pushed. Existing records are
    // pushed as they are; an empty list is first filled from the stored texts or, if these hold
    // nothing, with the defaults.
    void pushClassesForLoad(const QString &projectID) override
    {
        if (!m_store || projectID != m_host.activeProjectID())
            return;
        // A project that never went through the file road (a new one) starts
        // with the default container class.
        if (ClassRecordList *records = m_host.classRecords(); records && records->isEmpty()) {
            const ProjectState *s = m_host.state(projectID);
            QString texts;
            if (s)
                texts = s->customClassData + s->customClassDataTablet + s->customClassDataMobile +
                        s->customClassDataMobileSmall;
            // An empty media block is not counted as stored styles. If the joined texts are just
            // "@media (max-width: 575px){}", nothing remains and the defaults are set up; with
            // ".a{}" beside it, that rule remains and the texts are loaded.
            const bool stored = !texts.remove(QStringLiteral("@media (max-width: 575px){}")).trimmed().isEmpty();
            if (stored)
                projectLoaded(projectID);
            else
                m_store->setUpDefaultClassCoreDataArray();
        }
        // Comes last so that the push includes records filled in just above.
        m_store->pushClassesForLoad();
    }

    bool requestedAssetManager() override { return m_editor && m_editor->requestedAssetManager(); }
    void assetPathForRequestedWell(const QString &path) override
    {
        if (m_editor)
            m_editor->assetPathForRequestedWell(path);
    }
    void clearAssetManagerRequestStatus() override
    {
        if (m_editor)
            m_editor->clearAssetManagerRequestStatus();
    }
    void refreshFontSelectorItems() override
    {
        // Goes straight to the editor model, while the refreshActiveClassData hook goes through
        // the host.
        if (m_editor)
            m_editor->refreshActiveClassData();
    }
    void populateActiveClassData() override
    {
        // With no class open in the editor there is nothing to reload, so the call is ignored.
        if (m_editor && m_editor->hasClass())
            m_editor->populateClassData(m_editor->activeClassName());
    }
    QString activeEditorClassName() const override { return m_editor ? m_editor->activeClassName() : QString(); }
    void applyQuickStyle(const QString &property, const QString &value) override
    {
        // The typeof test keeps the script from throwing in a page that does not define the
        // function. Both texts are inserted as JavaScript literals, and in one arg call, so a "%2"
        // inside the property text is not taken for the second placeholder.
        m_host.executeJS(QStringLiteral("if (typeof applyQuickStyle === 'function') applyQuickStyle(%1, %2);")
                             .arg(jsLiteral(property), jsLiteral(value)));
    }
    void addNewClassToElement(const QString &name) override
    {
        if (m_store)
            m_store->addNewClassToElement(name);
    }
    void removeClassFromObj(const QStringList &names) override
    {
        if (m_store)
            m_store->removeClassFromObj(names);
    }
    void classTokenFieldPasteAddClass(const QString &joinedNames) override
    {
        if (m_store)
            m_store->classTokenFieldPasteAddClass(joinedNames);
    }
    void setFreeHandClass(const QString &title) override
    {
        if (m_store)
            m_store->setFreeHandClass(title);
    }
    QStringList lockedClasses() const override { return m_store ? m_store->lockedClasses() : QStringList{}; }
    QVariantList classDescriptions() const override
    {
        QVariantList out;
        if (m_store)
            for (const ClassDescription &d : m_store->descriptions())
                out << QVariantMap{{QStringLiteral("name"), removeDotFromStartOfClassName(d.first)},
                                   {QStringLiteral("description"), d.second}};
        return out;
    }

private:
    // These pointers turn null when the store or editor is destroyed. The installed hooks can
    // outlive both, which is why the methods test them before use.
    QPointer<ClassStore> m_store;
    QPointer<ClassEditorModel> m_editor;
    // A plain reference with no such check, so the host must live as long as these hooks can be
    // called.
    DocumentClassHost &m_host;
    std::function<void(const QString &)> m_openEditor;
};

} // namespace

// Creates the store, its suggestions and the editor model, and connects them to the dispatcher,
// the notification bus and the hooks. The document owns the store, and the store owns the other
// two, so they go together. The host is kept by reference and must outlive them.
ClassStore &installClassSystem(ZundsDocument &document, DocumentClassHost &host,
                               std::function<void(const QString &name)> openEditor)
{
    auto *store = new ClassStore(host, &document);
    store->setObjectName(QStringLiteral("classStore"));
    ScriptMessageDispatcher &d = document.dispatcher();
    auto text = [](const QVariant &v) { return v.toString(); };
    d.setOperation(QStringLiteral("addNewClassToProject"), [store, text](const QVariant &v, const MessageTarget &) {
        const QString name = text(v).trimmed();
        // Names are trimmed, and an empty one or one with a brace is dropped without a message,
        // since a brace would end the selector and start a rule. " hero " becomes hero, while
        // "hero{color:red}" is ignored.
        if (!name.isEmpty() && !name.contains(QLatin1Char('{')) && !name.contains(QLatin1Char('}')))
            store->addNewClassToProject(name);
    });
    d.setOperation(QStringLiteral("addSingleProjectClass"), [store, text](const QVariant &v, const MessageTarget &) {
        store->addSingleProjectClass(text(v));
    });
    d.setOperation(QStringLiteral("refreshClassNameArray"),
                   [store](const QVariant &, const MessageTarget &) { store->refreshClassNameArray(); });
    d.setOperation(QStringLiteral("refreshClassDataInDoc"), [store](const QVariant &v, const MessageTarget &) {
        // A missing or empty value reads as false, so all breakpoints are refreshed only when the
        // page asks for it.
        store->refreshClassDataInDoc(v.toBool());
    });
    d.setOperation(QStringLiteral("classValueChangedFromCanvas"),
                   [store, text](const QVariant &v, const MessageTarget &) { store->classValueChangedFromCanvas(text(v)); });
    d.setOperation(QStringLiteral("deleteClassFromProject"), [store, text](const QVariant &v, const MessageTarget &) {
        store->deleteClassFromProject(text(v).trimmed());
    });
    d.setOperation(QStringLiteral("handleUnusedClasses"), [store](const QVariant &v, const MessageTarget &) {
        QStringList names = v.toStringList();
        // Empty names are removed first. The signal is sent even if no names remain, so listeners
        // also learn that nothing is unused.
        names.removeAll(QString());
        Q_EMIT store->unusedClassesFound(names);
    });
    d.setOperation(QStringLiteral("getGridClassValues"),
                   [store](const QVariant &, const MessageTarget &) { store->getGridClassValues(); });
    // The class field's suggestions and token removals arrive as notifications
    // from the inspector's class field.
    auto *autoComplete = new ClassAutoComplete(*store, store);
    autoComplete->setObjectName(QStringLiteral("classAutoComplete"));
    NotificationBus &bus = NotificationBus::instance();
    bus.addObserver(QStringLiteral("refreshClassAutoComplete"), autoComplete, [autoComplete](const QVariant &v) {
        // A notification without one of these keys gives an empty input or an empty class list.
        const QVariantMap m = v.toMap();
        autoComplete->refresh(m.value(QStringLiteral("input")).toString(),
                              m.value(QStringLiteral("classes")).toStringList());
    });
    bus.addObserver(QStringLiteral("classAutoCompleteNav"), autoComplete,
                    [autoComplete](const QVariant &v) { autoComplete->navigate(v.toString()); });
    bus.addObserver(QStringLiteral("addAutoCompleteClass"), autoComplete,
                    [autoComplete](const QVariant &) { autoComplete->chooseHighlighted(); });
    bus.addObserver(QStringLiteral("removeClassViaTokenField"), store, [store](const QVariant &v) {
        // A single string converts to a list of one, so the sender may pass one name or several.
        // An empty list does not reach the store.
        const QStringList names = v.toStringList();
        if (!names.isEmpty())
            store->removeClassFromObj(names);
    });
    // The class editor's working data lives with the store; the window gives it its widgets.
    auto *editor = new ClassEditorModel(*store, store);
    editor->setObjectName(QStringLiteral("classEditorModel"));
    // Installed last, once the store and the editor exist, because the hooks take both at
    // construction.
    NeighbourHook<ClassSystemHooks>::install(
        std::make_shared<DocumentClassHooks>(*store, *editor, host, std::move(openEditor)));
    return *store;
}

} // namespace zunds
