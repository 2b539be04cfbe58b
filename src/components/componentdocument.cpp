/*
 * Keeps a project's component data in step with what the canvas scripts report: stylesheets,
 * attached files, used component IDs, template values and version updates. wire() ties script
 * messages to the handlers, which find the active project through the Host callbacks, unpack an
 * archived list, change the copy and write it back. Template values take two steps: a component's
 * values are first held as pending, then added for an instance once its ID is known. Loading a
 * project sends in its stylesheets and records which components are missing. Update checks run on
 * a worker thread, and a counter together with the updates already applied filters their answers.
 */
#include "components/componentdocument.h"

#include "canvas/scriptmessagedispatcher.h"
#include "components/feskattachments.h"
#include "components/feskmarkup.h"
#include "components/feskpaths.h"
#include "components/feskrecord.h"
#include "components/fesktemplatevalues.h"
#include "components/feskupdates.h"
#include "model/project/projectstate.h"
#include "model/text/csstidy.h"
#include "model/text/jsliteral.h"

#include <QFile>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QtConcurrent/QtConcurrentRun>

namespace zunds {

Q_LOGGING_CATEGORY(lcComponents, "zunds.components", QtInfoMsg)

namespace {

// A component's core stylesheet is small; a huge file is not read.
constexpr qint64 kMaxCoreStyleBytes = 4 * 1024 * 1024;

// A message body arrives as a map or as JSON text. Text that isn't a JSON object gives an empty
// map, whose keys then read as empty strings, so handlers that require an ID stop there.
QVariantMap componentBody(const QVariant &body)
{
    if (body.typeId() == QMetaType::QVariantMap)
        return body.toMap();
    const QJsonDocument doc = QJsonDocument::fromJson(body.toString().toUtf8());
    return doc.isObject() ? doc.object().toVariantMap() : QVariantMap();
}

QString bodyText(const QVariantMap &body, const char *key)
{
    const QVariant v = body.value(QLatin1String(key));
    // JSON numbers are doubles, and an ID must come out as the digits that were sent. With 15
    // significant digits 1700000000123 stays "1700000000123"; exponent notation would only begin
    // at 10^15.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    return v.toString();
}

// Gives a detached copy. Changes to it reach the project only when the list is converted back with
// valueOf and assigned to the state.
QVariantList listOf(const archive::Value &value)
{
    return value.deref().toVariant().toList();
}

archive::Value valueOf(const QVariantList &list)
{
    return archive::Value::fromVariant(list);
}

// Returns a null pointer when no page has that ID, for example when the active page ID is empty or
// its page was deleted; callers test for it.
pageObjPtr pageWithID(const ProjectState &state, const QString &pageID)
{
    for (const pageObjPtr &page : state.pageData)
        if (page && page->pageId() == pageID)
            return page;
    return {};
}

QStringList usedIDs(const ProjectState &state)
{
    QStringList ids;
    for (const archive::Value &v : state.usedCustomFeskIDs.deref().items())
        ids << v.deref().toString();
    return ids;
}

// Replaces the stored list as a whole and doesn't look for duplicates; code that adds an ID checks
// for it beforehand.
void setUsedIDs(ProjectState &state, const QStringList &ids)
{
    archive::Value list = archive::Value::array();
    for (const QString &id : ids)
        list.append(archive::Value::string(id));
    state.usedCustomFeskIDs = list;
}

} // namespace

ComponentDocument::ComponentDocument(Host host, QObject *parent) : QObject(parent), m_host(std::move(host))
{
}

// Null when a callback is unset, no project is active or the project has no state. Handlers test
// this first, so a message that arrives with no project open does nothing.
ProjectState *ComponentDocument::activeState() const
{
    const QString id = m_host.activeProjectID ? m_host.activeProjectID() : QString();
    return id.isEmpty() || !m_host.projectState ? nullptr : m_host.projectState(id);
}

QString ComponentDocument::activePageID() const
{
    return m_host.activePageID ? m_host.activePageID() : QString();
}

bool ComponentDocument::embedAssets() const
{
    const ProjectState *state = activeState();
    return state && state->embedAssetsByDefault;
}

// "all" takes the place of a page ID for components that belong to the whole project. Template
// entries are stored under it, and refreshFeskEmbedPageIncludes compares against the same word.
QString ComponentDocument::globalPageID(bool global) const
{
    return global ? QStringLiteral("all") : activePageID();
}

void ComponentDocument::apiLog(const QString &line) const
{
    if (m_host.console)
        m_host.console(line);
}

QString ComponentDocument::getCustomFeskDir(const QString &feskID) const
{
    return zunds::getCustomFeskDir(m_host.installed ? m_host.installed() : QVariantList(), feskID, m_host.feskRoot);
}

void ComponentDocument::wire(ScriptMessageDispatcher &dispatcher)
{
    // Operations registered this way drop the message target, so their handlers work on the active
    // project, whichever canvas sent the message.
    auto op = [&dispatcher](const char *name, std::function<void(const QVariant &)> run) {
        dispatcher.setOperation(QString::fromLatin1(name),
                                [run = std::move(run)](const QVariant &argument, const MessageTarget &) { run(argument); });
    };
    // The dispatcher keeps these functions and may outlive this object. Each one checks the
    // guarded pointer and does nothing once the document is gone.
    QPointer<ComponentDocument> self(this);
    auto on = [self](void (ComponentDocument::*member)(const QVariant &)) {
        return [self, member](const QVariant &v) {
            if (self)
                (self.data()->*member)(v);
        };
    };
    // Answered into the canvas that asked, which may be a tab in the background.
    dispatcher.setOperation(QStringLiteral("addCustomFeskCoreStyling"),
                            [self](const QVariant &v, const MessageTarget &target) {
                                // An empty project ID stands for the active canvas, so the ID is
                                // passed on only when the asking tab is in the background.
                                if (self)
                                    self->addCustomFeskCoreStyling(v.toString(),
                                                                   target.active ? QString() : target.projectID);
                            });
    op("addCustomFeskResources", on(&ComponentDocument::addCustomFeskResources));
    op("removeCustomFeskResources", on(&ComponentDocument::removeCustomFeskResources));
    op("moveCustomFeskResources", on(&ComponentDocument::moveCustomFeskResources));
    op("removeCustomFeskIDFromArray", on(&ComponentDocument::removeCustomFeskIDFromArray));
    op("customFeskPageResourceHandler", on(&ComponentDocument::customFeskPageResourceHandler));
    op("customFeskProjectResourceHandler", on(&ComponentDocument::customFeskProjectResourceHandler));
    op("addCustomFeskInitTemplateValue", on(&ComponentDocument::addCustomFeskInitTemplateValue));
    op("resetCustomFeskTemplateVals", on(&ComponentDocument::resetCustomFeskTemplateVals));
    op("storeCustomFeskTemplateValue", on(&ComponentDocument::storeCustomFeskTemplateValue));
    op("moveCustomFeskTemplateItem", on(&ComponentDocument::moveCustomFeskTemplateItem));
    op("duplicateCustomFeskTemplateValue", on(&ComponentDocument::duplicateCustomFeskTemplateValue));
    op("pageTemplateCustomFeskSetTemplateData", [self](const QVariant &v) {
        if (self)
            self->pageTemplateCustomFeskSetTemplateData(v.toString());
    });
    op("removeCustomFeskTemplateValue", [self](const QVariant &v) {
        if (self)
            self->removeCustomFeskTemplateValue(v.toString());
    });
    op("customFeskReplaceHTML", [self](const QVariant &) {
        if (self)
            self->customFeskReplaceHTML();
    });
    op("customFeskSetPageSuffix", [self](const QVariant &v) {
        if (self)
            self->customFeskSetPageSuffix(v.toString());
    });
    op("processResetFeskValues", [self](const QVariant &v) {
        if (self)
            self->processResetFeskValues(v.toInt());
    });
    op("checkFesksForUpdates", [self](const QVariant &v) {
        if (self)
            self->checkFesksForUpdates(v.toStringList());
    });
}

// --- styles, includes and resources ---

void ComponentDocument::addCustomFeskCoreStyling(const QString &feskID, const QString &projectID)
{
    const QString folder = getCustomFeskDir(feskID);
    if (folder.isEmpty())
        return;
    QFile file(folder + QStringLiteral("/fesk.css"));
    // Size and file type are tested before opening, so an oversized stylesheet is never read into
    // memory. A component without fesk.css simply gets no core style.
    if (!QFileInfo(file.fileName()).isFile() || file.size() > kMaxCoreStyleBytes || !file.open(QIODevice::ReadOnly))
        return;
    const QString css = tidyCSSForStorage(QString::fromUtf8(file.readAll()));
    // Both values go in as script literals. CSS often holds quotes and line breaks, which would
    // end the call early if pasted in as they are.
    const QString script = QStringLiteral("ACBSS(%1,%2);").arg(jsLiteral(feskID), jsLiteral(css));
    if (!projectID.isEmpty() && m_host.executeJSInProject)
        m_host.executeJSInProject(projectID, script);
    else if (m_host.executeJS)
        m_host.executeJS(script);
}

// Attaches or detaches the files of one component folder. The scope picks the list: the project's
// attachments when global, otherwise those of the given page, in which case pageID must name an
// existing page. The media list belongs to the project and is handed along in both cases.
void ComponentDocument::toggleCustomFeskIncludes(const QString &folder, const QString &feskID, const QString &pageID,
                                                 bool remove, bool global)
{
    ProjectState *state = activeState();
    if (!state)
        return;
    QVariantList media = listOf(state->projectMediaAttachmentArray);
    if (global) {
        QVariantList project = listOf(state->projectAttachmentArray);
        toggleFeskIncludes(folder, feskID, remove, embedAssets(), project, media);
        state->projectAttachmentArray = valueOf(project);
    } else {
        const pageObjPtr page = pageWithID(*state, pageID);
        // Leaving here also skips writing the media list, so an unknown page changes nothing at
        // all.
        if (!page)
            return;
        QVariantList attachments = page->pageAttachments();
        if (toggleFeskIncludes(folder, feskID, remove, embedAssets(), attachments, media))
            page->setPageAttachments(attachments);
    }
    // Written whatever the page list reported, because media entries are kept apart from the
    // page's attachments and have no result of their own to test.
    state->projectMediaAttachmentArray = valueOf(media);
}

void ComponentDocument::addCustomFeskResources(const QVariant &body)
{
    const QVariantMap b = componentBody(body);
    const QString id = bodyText(b, "id");
    ProjectState *state = activeState();
    if (id.isEmpty() || !state)
        return;
    const QString folder = getCustomFeskDir(id);
    if (folder.isEmpty()) {
        // The callback can be called without a test here: activeState() returned a state, which it
        // does only when activeProjectID is set and gave an ID.
        const QString projectID = m_host.activeProjectID();
        m_missing[projectID] << QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("name"), missingFeskName(id)}};
        Q_EMIT missingComponentsChanged(projectID);
        return;
    }
    addCustomFeskCoreStyling(id);
    const bool global = feskScopeFlag(b.value(QStringLiteral("global")));
    toggleCustomFeskIncludes(folder + QStringLiteral("/includes/"), id, activePageID(), false, global);
    QStringList used = usedIDs(*state);
    // The ID is stored once however many instances the project holds.
    // setUpCustomFesksOnProjectLoad walks this list, and a repeat would send the same stylesheet
    // twice.
    if (!used.contains(id)) {
        used << id;
        setUsedIDs(*state, used);
    }
}

// scopeKey names the body entry that tells the scope. It is a parameter because a move carries two
// scopes in one message, "old-global" and "new-global", while a removal carries just "global".
void ComponentDocument::toggleAllCustomFeskFiles(const QVariantMap &body, bool remove, const char *scopeKey)
{
    const QString id = bodyText(body, "id");
    const QString folder = getCustomFeskDir(id);
    if (folder.isEmpty()) {
        qCInfo(lcComponents).noquote() << "Didn't Fesk Match";
        return;
    }
    const bool global = feskScopeFlag(body.value(QLatin1String(scopeKey)));
    toggleCustomFeskIncludes(folder + QStringLiteral("/includes/"), id, activePageID(), remove, global);
    toggleCustomFeskIncludes(folder + QStringLiteral("/resources/"), id, activePageID(), remove, global);
}

void ComponentDocument::reattachFeskIncludes(const QString &feskID, bool global)
{
    const QString folder = getCustomFeskDir(feskID);
    if (folder.isEmpty()) {
        qCInfo(lcComponents).noquote() << "Didn't Fesk Match";
        return;
    }
    toggleCustomFeskIncludes(folder + QStringLiteral("/includes/"), feskID, activePageID(), false, global);
    // Attachments are part of the project's data, so putting them back has to be followed by
    // marking the project unsaved.
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
}

void ComponentDocument::removeCustomFeskResources(const QVariant &body)
{
    toggleAllCustomFeskFiles(componentBody(body), true, "global");
}

void ComponentDocument::moveCustomFeskResources(const QVariant &body)
{
    const QVariantMap b = componentBody(body);
    // Detaching comes first. With old-global false and new-global true the files leave the active
    // page and then join the project list. If both flags were equal, the opposite order would
    // attach the files and then take them away again.
    toggleAllCustomFeskFiles(b, true, "old-global");
    toggleAllCustomFeskFiles(b, false, "new-global");
}

void ComponentDocument::removeCustomFeskIDFromArray(const QVariant &body)
{
    const QVariantMap b = componentBody(body);
    const QString id = bodyText(b, "id");
    ProjectState *state = activeState();
    if (id.isEmpty() || !state)
        return;
    QStringList used = usedIDs(*state);
    used.removeAll(id);
    // The ID leaves the list before the files are detached, so the component stops counting as
    // used even when it is not installed and toggleAllCustomFeskFiles finds no folder.
    setUsedIDs(*state, used);
    // Builds a fresh body with just the two entries the removal reads. The scope is carried as
    // text, and componentBody parses the JSON back into a map.
    const QJsonObject again{{QStringLiteral("id"), id},
                            {QStringLiteral("global"), b.value(QStringLiteral("global")).toString()}};
    removeCustomFeskResources(QString::fromUtf8(QJsonDocument(again).toJson(QJsonDocument::Compact)));
    removeAllTemplateValuesForCustomFesk(id);
}

// Gathers and checks what both resource handlers need. A returned request has a state, an action,
// a name and a path accepted by feskResourcePath for the current component's folder; if one of
// these is lacking the result is empty and the handler stops.
std::optional<ComponentDocument::ResourceRequest> ComponentDocument::resourceRequest(const QVariant &body,
                                                                                   bool htmlToo) const
{
    const QVariantMap b = componentBody(body);
    ResourceRequest r;
    r.action = bodyText(b, "action");
    r.name = bodyText(b, "name");
    r.state = activeState();
    const QString component = m_host.currentComponent ? m_host.currentComponent() : QString();
    const QString folder = getCustomFeskDir(component);
    if (!r.state || folder.isEmpty() || r.action.isEmpty() || r.name.isEmpty())
        return std::nullopt;
    const QString ext = QFileInfo(r.name).suffix().toLower();
    // With htmlToo, "intro.html", "INTRO.HTML" and plain "intro" are let through although they may
    // not count as code. Without it, only names that feskFileKind reports as Code go on.
    const bool html = htmlToo && (ext.isEmpty() || ext == QLatin1String("html"));
    if (feskFileKind(r.name) != FeskFileKind::Code && !html)
        return std::nullopt;
    QString why;
    r.path = feskResourcePath(folder, r.name, &why);
    if (r.path.isEmpty()) {
        qCWarning(lcComponents).noquote() << "Component resource refused:" << r.name << "-" << why;
        return std::nullopt;
    }
    return r;
}

void ComponentDocument::customFeskPageResourceHandler(const QVariant &body)
{
    const std::optional<ResourceRequest> r = resourceRequest(body, false);
    if (!r)
        return;
    // Two forms of the same file are prepared: the plain one holds just name and path, the full
    // one is built by feskAttachmentRecord with the embed setting. The apply function gets both
    // together with the action.
    const QVariantMap plain{{QStringLiteral("Name"), r->name}, {QStringLiteral("Path"), r->path}};
    const QVariantMap full = feskAttachmentRecord(r->path, r->name, QString(), embedAssets());
    // The scope is read from the current selection, not from the message, so the selected instance
    // decides whether the page or the project list changes.
    const bool global = feskScopeFlag((m_host.selection ? m_host.selection() : QVariantMap())
                                          .value(QStringLiteral("global")));
    if (global) {
        QVariantList project = listOf(r->state->projectAttachmentArray);
        if (applyProjectResource(project, r->action, plain, full))
            r->state->projectAttachmentArray = valueOf(project);
        return;
    }
    const pageObjPtr page = pageWithID(*r->state, activePageID());
    if (!page)
        return;
    QVariantList attachments = page->pageAttachments();
    if (applyPageResource(attachments, r->action, plain, full))
        page->setPageAttachments(attachments);
}

void ComponentDocument::customFeskProjectResourceHandler(const QVariant &body)
{
    const std::optional<ResourceRequest> r = resourceRequest(body, true);
    // Stricter than the page handler: the file has to exist on disk before the project list is
    // touched.
    if (!r || !QFileInfo(r->path).isFile())
        return;
    // Only the last part of the path becomes the name, so "js/menu.js" is listed as "menu.js". The
    // page handler keeps the name as the message gave it.
    const QString fileName = QFileInfo(r->path).fileName();
    const QVariantMap plain{{QStringLiteral("Name"), fileName}, {QStringLiteral("Path"), r->path}};
    const QVariantMap full = feskAttachmentRecord(r->path, fileName, QString(), embedAssets());
    QVariantList project = listOf(r->state->projectAttachmentArray);
    if (applyProjectResource(project, r->action, plain, full))
        r->state->projectAttachmentArray = valueOf(project);
}

void ComponentDocument::addItemToProjAttchments(const QString &path)
{
    ProjectState *state = activeState();
    if (!state || path.isEmpty())
        return;
    const QVariantMap record{{QStringLiteral("Path"), path}, {QStringLiteral("Name"), QFileInfo(path).fileName()}};
    QVariantList project = listOf(state->projectAttachmentArray);
    // Map equality compares all keys, so this finds only a record with exactly this path and name.
    // An entry for the same file that holds further keys counts as different.
    if (project.contains(record))
        return;
    project << record;
    state->projectAttachmentArray = valueOf(project);
    Q_EMIT projectAttachmentAdded();
}

void ComponentDocument::refreshFeskEmbedPageIncludes(const QString &pageID, const QString &installPath)
{
    ProjectState *state = activeState();
    if (!state)
        return;
    const QString includes = installPath + QStringLiteral("/includes/");
    // Embedded copies already on the page are brought up to date first. For "all" this step is
    // skipped, since the project's list is handled by refreshFeskEmbedProjAttachments, which both
    // callers run right afterwards.
    if (pageID != QLatin1String("all")) {
        if (const pageObjPtr page = pageWithID(*state, pageID)) {
            QVariantList attachments = page->pageAttachments();
            if (refreshEmbeddedIncludes(attachments, includes))
                page->setPageAttachments(attachments);
        }
    }
    // Files a newer version brought are attached too.
    const std::optional<QVariantMap> record = readFeskDataFile(installPath + QStringLiteral("/data.fesk"));
    const QString feskID = record ? record->value(QStringLiteral("feskID")).toString() : QString();
    toggleCustomFeskIncludes(includes, feskID, pageID, false, pageID == QLatin1String("all"));
    reloadCustomFeskUI();
}

void ComponentDocument::refreshFeskEmbedProjAttachments(const QString &installPath)
{
    ProjectState *state = activeState();
    if (!state)
        return;
    QVariantList project = listOf(state->projectAttachmentArray);
    if (refreshEmbeddedIncludes(project, installPath + QStringLiteral("/includes/")))
        state->projectAttachmentArray = valueOf(project);
}

// --- template values ---

void ComponentDocument::addCustomFeskInitTemplateValue(const QVariant &body)
{
    // Needs the values that pageTemplateCustomFeskSetTemplateData or a reset left pending. They
    // are not cleared after use, so several instances can be filled from the same values.
    ProjectState *state = activeState();
    if (!state || m_pendingTemplateValues.isEmpty())
        return;
    const QVariantMap b = componentBody(body);
    const QString pageID = globalPageID(feskScopeFlag(b.value(QStringLiteral("global"))));
    QVariantList entries = listOf(state->customFeskTemplateDataArray);
    // The result counts the unreadable pieces, and the console gets one line for each; the
    // readable outcome is stored all the same.
    const int unreadable = fesktemplates::addInitial(entries, bodyText(b, "feskID"), bodyText(b, "uniqueID"), pageID,
                                                     m_pendingTemplateValues);
    for (int i = 0; i < unreadable; ++i)
        apiLog(feskTemplateFormatError());
    state->customFeskTemplateDataArray = valueOf(entries);
}

// Only holds the values; no entry is made yet because the instance has no ID at this point. The
// message that adds them must therefore come after this one.
void ComponentDocument::pageTemplateCustomFeskSetTemplateData(const QString &feskID)
{
    const feskObjectPtr fesk = m_host.libraryObject ? m_host.libraryObject(feskID) : feskObjectPtr();
    if (fesk && !fesk->templateValues().isEmpty())
        m_pendingTemplateValues = fesk->templateValues();
}

void ComponentDocument::resetCustomFeskTemplateVals(const QVariant &body)
{
    ProjectState *state = activeState();
    if (!state)
        return;
    QVariantList entries = listOf(state->customFeskTemplateDataArray);
    // Without an entry for this instance there is nothing to reset, and returning here keeps the
    // call from creating one.
    if (!fesktemplates::removeEntry(entries, bodyText(componentBody(body), "uniqueID")))
        return;
    // Has to be stored before the add at the end, which reads the list from the state again and
    // would otherwise still find the removed entry.
    state->customFeskTemplateDataArray = valueOf(entries);
    // The component's own values, not another's picked meanwhile.
    const feskObjectPtr fesk =
        m_host.libraryObject ? m_host.libraryObject(bodyText(componentBody(body), "feskID")) : feskObjectPtr();
    if (fesk)
        m_pendingTemplateValues = fesk->templateValues();
    addCustomFeskInitTemplateValue(body);
}

void ComponentDocument::storeCustomFeskTemplateValue(const QVariant &body)
{
    ProjectState *state = activeState();
    FeskTemplatePiece piece;
    // The reader takes JSON text, while the body may have come as a map, so both kinds are brought
    // to a map and then written out as compact JSON.
    if (!state || !readFeskTemplatePiece(QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(componentBody(body)))
                                                               .toJson(QJsonDocument::Compact)),
                                         &piece))
        return;
    // The piece itself doesn't say where it belongs. Component and instance come from the current
    // selection in the host, and without both of them nothing is stored.
    const QString component = m_host.currentComponent ? m_host.currentComponent() : QString();
    const QString instance = m_host.currentInstance ? m_host.currentInstance() : QString();
    if (component.isEmpty() || instance.isEmpty())
        return;
    const bool global = feskScopeFlag((m_host.selection ? m_host.selection() : QVariantMap())
                                          .value(QStringLiteral("global")));
    QVariantList entries = listOf(state->customFeskTemplateDataArray);
    fesktemplates::storeItem(entries, feskTemplateItem(component, instance, piece, globalPageID(global)));
    state->customFeskTemplateDataArray = valueOf(entries);
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
}

void ComponentDocument::moveCustomFeskTemplateItem(const QVariant &body)
{
    ProjectState *state = activeState();
    if (!state)
        return;
    const QVariantMap b = componentBody(body);
    QVariantList entries = listOf(state->customFeskTemplateDataArray);
    // The entry keeps its values and gets a new scope: "all" when it becomes global, otherwise the
    // active page's ID. The state is written only when the move reports success.
    if (fesktemplates::move(entries, bodyText(b, "uniqueID"),
                            globalPageID(feskScopeFlag(b.value(QStringLiteral("global"))))))
        state->customFeskTemplateDataArray = valueOf(entries);
}

void ComponentDocument::removeCustomFeskTemplateValue(const QString &uniqueID)
{
    ProjectState *state = activeState();
    if (!state)
        return;
    QVariantList entries = listOf(state->customFeskTemplateDataArray);
    if (fesktemplates::removeEntry(entries, uniqueID))
        state->customFeskTemplateDataArray = valueOf(entries);
}

void ComponentDocument::duplicateCustomFeskTemplateValue(const QVariant &body)
{
    ProjectState *state = activeState();
    if (!state)
        return;
    const QVariantMap b = componentBody(body);
    QVariantList entries = listOf(state->customFeskTemplateDataArray);
    if (fesktemplates::duplicate(entries, bodyText(b, "oldID"), bodyText(b, "newID")))
        state->customFeskTemplateDataArray = valueOf(entries);
}

void ComponentDocument::removeAllTemplateValuesForCustomFesk(const QString &feskID)
{
    ProjectState *state = activeState();
    if (!state)
        return;
    QVariantList entries = listOf(state->customFeskTemplateDataArray);
    if (fesktemplates::removeAllForFesk(entries, feskID) > 0)
        state->customFeskTemplateDataArray = valueOf(entries);
}

// Offers the installed version's template values to an instance that was made with an earlier one.
// The record identifies the instance, data.fesk supplies the values, and nothing happens if that
// file can't be read.
void ComponentDocument::updateCustomFeskTemplateValue(const QVariantMap &record, const QString &installPath)
{
    ProjectState *state = activeState();
    const std::optional<QVariantMap> data = readFeskDataFile(installPath + QStringLiteral("/data.fesk"));
    if (!state || !data)
        return;
    QVariantList entries = listOf(state->customFeskTemplateDataArray);
    if (fesktemplates::addNewerItems(entries, record, data->value(QStringLiteral("templateValues")).toString()))
        state->customFeskTemplateDataArray = valueOf(entries);
}

// --- the instance and its component page ---

void ComponentDocument::customFeskReplaceHTML()
{
    if (!m_host.evaluateAPIJS)
        return;
    QPointer<ComponentDocument> self(this);
    // Taken before the script runs. The answer comes later, when another component may be
    // selected, and the markup must be prepared with the folder it belongs to.
    const QString component = m_host.currentComponent ? m_host.currentComponent() : QString();
    m_host.evaluateAPIJS(QStringLiteral("(function(){var a=document.getElementsByTagName('editarea')[0];"
                                        "return a?a.innerHTML.toString():null;})()"),
                         [self, component](const QVariant &result) {
                             // The script answers null when the page has no editarea, and that
                             // must not replace the instance's markup. An editarea that is merely
                             // empty gives an empty string and goes through.
                             if (!self || result.isNull() || !result.isValid()
                                 || result.typeId() != QMetaType::QString)
                                 return;
                             const QString markup = prepareFeskHTML(result.toString(), self->getCustomFeskDir(component));
                             if (self->m_host.executeJS)
                                 self->m_host.executeJS(QStringLiteral("UDCBHTML(%1);").arg(jsLiteral(markup)));
                         });
}

void ComponentDocument::customFeskSetPageSuffix(const QString &suffix)
{
    ProjectState *state = activeState();
    const pageObjPtr page = state ? pageWithID(*state, activePageID()) : pageObjPtr();
    if (!page)
        return;
    // Whatever isn't "php" in some letter case becomes "html": "PHP" gives "php", while "htm" or
    // an empty suffix gives "html".
    const QString wanted = suffix.toLower() == QLatin1String("php") ? QStringLiteral("php") : QStringLiteral("html");
    // Stops here so that choosing the suffix the page already has doesn't mark the project
    // unsaved.
    if (page->pageSuffix() == wanted)
        return;
    page->setPageSuffix(wanted);
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
}

// Resets parts of the current instance by kind: 2 the markup, 3 the embedded files, 4 the template
// values, and 1 all three. Kind 3 changes files only if the project embeds its assets. The
// component must be in the library and installed.
void ComponentDocument::processResetFeskValues(int kind)
{
    const QString component = m_host.currentComponent ? m_host.currentComponent() : QString();
    const feskObjectPtr fesk = m_host.libraryObject ? m_host.libraryObject(component) : feskObjectPtr();
    if (!fesk)
        return;
    const QString folder = getCustomFeskDir(component);
    if (folder.isEmpty()) {
        if (m_host.errorAlert)
            m_host.errorAlert(QStringLiteral("This custom Fesk is not installed."));
        return;
    }
    if ((kind == 1 || kind == 2) && m_host.executeJS)
        m_host.executeJS(
            QStringLiteral("resetCustomFeskState(%1);").arg(jsLiteral(prepareFeskHTML(fesk->action(), folder))));
    if ((kind == 1 || kind == 3) && embedAssets()) {
        const bool global = feskScopeFlag((m_host.selection ? m_host.selection() : QVariantMap())
                                              .value(QStringLiteral("global")));
        // The page refresh also attaches files that are new in the folder, while the project
        // refresh only renews embedded entries, so both are needed even for a component on a
        // single page.
        refreshFeskEmbedPageIncludes(globalPageID(global), folder);
        refreshFeskEmbedProjAttachments(folder);
    }
    if ((kind == 1 || kind == 4) && m_host.executeJS)
        m_host.executeJS(QStringLiteral("resetCustomFeskTemplateVal();"));
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
}

void ComponentDocument::reloadCustomFeskUI()
{
    const QVariantMap selection = m_host.selection ? m_host.selection() : QVariantMap();
    // Limited to a selected component, so a refresh started by an update doesn't act on some other
    // kind of item the user is working with.
    if (selection.value(QStringLiteral("type")).toString() == QLatin1String("Custom Fesk") && m_host.executeJS)
        m_host.executeJS(QStringLiteral("GTO().click();"));
}

void ComponentDocument::checkFesksForUpdates(const QStringList &instances)
{
    if (instances.isEmpty())
        return;
    // Copies: the worker never reads a list the main thread may replace.
    const QVariantList installed = m_host.installed ? m_host.installed() : QVariantList();
    // Numbers this check. A later check or an applied update raises the counter, and an answer
    // carrying an older number is then dropped instead of being announced.
    const quint64 check = ++m_updateCheck;
    auto *watcher = new QFutureWatcher<QVariantList>(this);
    // This object is both the watcher's parent and the connection's context, so the handler can't
    // run after the document has been destroyed.
    connect(watcher, &QFutureWatcher<QVariantList>::finished, this, [this, watcher, check] {
        watcher->deleteLater();
        QVariantList updates;
        for (const QVariant &v : watcher->result()) {
            const QVariantMap record = v.toMap();
            const auto applied = m_appliedUpdates.constFind(record.value(QStringLiteral("feskUID")).toString());
            // Leaves out an instance that already got this version since the project was loaded.
            // If "2.0" was applied, a record offering "2.0" is dropped and one offering "2.1" is
            // still announced.
            if (applied == m_appliedUpdates.cend() || *applied != record.value(QStringLiteral("version")).toString())
                updates << v;
        }
        if (check == m_updateCheck && !updates.isEmpty())
            Q_EMIT updatesFound(updates);
    });
    watcher->setFuture(QtConcurrent::run([instances, installed] { return feskInstanceUpdates(instances, installed); }));
}

void ComponentDocument::processFeskUpdate(const QVariantMap &record)
{
    const QString dirName = record.value(QStringLiteral("dirName")).toString();
    // The folder name comes from the record, so it is checked before being joined to the component
    // root; a name that fails leaves the folder empty and the file steps are skipped.
    const QString folder = isFeskDirName(dirName) ? m_host.feskRoot + QLatin1Char('/') + dirName : QString();
    // If assets aren't embedded, the project's attachments and template values stay as they are,
    // and only the instance's version is set in the canvas.
    if (!folder.isEmpty() && QFileInfo(folder).isDir() && embedAssets()) {
        refreshFeskEmbedPageIncludes(record.value(QStringLiteral("pageID")).toString(), folder);
        refreshFeskEmbedProjAttachments(folder);
        updateCustomFeskTemplateValue(record, folder);
    }
    if (m_host.executeJS)
        m_host.executeJS(QStringLiteral("setCustomFeskSoftwareVersion(%1,%2);")
                             .arg(jsLiteral(record.value(QStringLiteral("feskUID")).toString()),
                                  jsLiteral(record.value(QStringLiteral("version")).toString())));
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
    // A check under way read the instance before this update: its answer is stale.
    ++m_updateCheck;
    // Remembered by instance, not by component, because two instances of one component can stand
    // at different versions.
    m_appliedUpdates.insert(record.value(QStringLiteral("feskUID")).toString(),
                            record.value(QStringLiteral("version")).toString());
    Q_EMIT feskUpdateApplied();
}

void ComponentDocument::setUpCustomFesksOnProjectLoad(const QString &projectID)
{
    const ProjectState *state = m_host.projectState ? m_host.projectState(projectID) : nullptr;
    if (!state)
        return;
    // The record of applied updates covers the time since the last project load, so instances in
    // the loaded project are judged afresh.
    m_appliedUpdates.clear();
    QVariantList missing;
    for (const QString &id : usedIDs(*state)) {
        // An empty folder means the component isn't installed. Installed ones get their stylesheet
        // through the project's ID, as the loading project need not be the active one.
        if (getCustomFeskDir(id).isEmpty())
            missing << QVariantMap{{QStringLiteral("id"), id}, {QStringLiteral("name"), missingFeskName(id)}};
        else
            addCustomFeskCoreStyling(id, projectID);
    }
    // Replaces the earlier list even when nothing is missing, so components installed since the
    // last load drop out of it. The window is asked for only when something remains.
    m_missing.insert(projectID, missing);
    Q_EMIT missingComponentsChanged(projectID);
    if (!missing.isEmpty())
        Q_EMIT openMissingFeskWindow(projectID);
}

// Forgets the given components: their records leave the missing list and their IDs the used list,
// so the next load no longer reports them. Attachments and template values are not touched.
void ComponentDocument::removeFeskFromProject(const QString &projectID, const QStringList &ids)
{
    QVariantList &missing = m_missing[projectID];
    // Goes from the end so that removing an entry doesn't shift those still to be looked at; going
    // forward, the one after a removed entry would be skipped.
    for (qsizetype i = missing.size() - 1; i >= 0; --i)
        if (ids.contains(missing.at(i).toMap().value(QStringLiteral("id")).toString()))
            missing.removeAt(i);
    if (ProjectState *state = m_host.projectState ? m_host.projectState(projectID) : nullptr) {
        QStringList used = usedIDs(*state);
        for (const QString &id : ids)
            used.removeAll(id);
        setUsedIDs(*state, used);
    }
    Q_EMIT missingComponentsChanged(projectID);
}

} // namespace zunds
