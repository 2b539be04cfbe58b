/*
 * Turns the before-and-after snapshots posted by the editor page into steps of an undo history,
 * and puts a step back by running scripts in the canvas and updating the project record. An
 * incoming message is parsed, given an action name and registered with the history held in the
 * active project's session containers. Undo and redo go through that history, which calls back
 * into apply with a step whose before side is the content to show. On a page switch,
 * storeUndoManager must run ahead of setNewUndoManager, because the second changes the active page
 * and replaces the current history.
 */
#include "canvas/undo/canvasundo.h"

#include "canvas/scriptmessagedispatcher.h"
#include "canvas/undo/undopayloads.h"
#include "classes/classsystemhooks.h"
#include "code/codepagehooks.h"
#include "model/project/projectstate.h"
#include "model/text/jsliteral.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUndo, "zunds.canvas.undo", QtInfoMsg)

namespace zunds {

namespace {

const QString kHistoryKey = QStringLiteral("undoManager");
const QString kPageKey = QStringLiteral("pageId");

// A container slot that was never filled, or that holds another type, gives a null pointer, which
// callers take as no history yet.
UndoHistoryPtr historyOf(const QVariant &value)
{
    return value.canConvert<UndoHistoryPtr>() ? value.value<UndoHistoryPtr>() : UndoHistoryPtr();
}

// The history made when a project loads or is reset keeps kLevelsOfUndo
// steps; one made later for a page visited the first time has no limit.
UndoHistoryPtr freshHistory(bool limited)
{
    // UndoHistory takes a limit of 0 as unlimited, not as a history that keeps nothing.
    return std::make_shared<UndoHistory>(limited ? CanvasUndo::kLevelsOfUndo : 0);
}

// Gives an empty pointer for a missing project or an unknown page, so callers test the result
// before use; null entries in the page list are skipped.
pageObjPtr pageWithID(ProjectState *state, const QString &pageID)
{
    if (!state)
        return {};
    for (const pageObjPtr &page : state->pageData)
        if (page && page->pageId() == pageID)
            return page;
    return {};
}

archive::Value expansionRecord(const QString &pageID, const archive::Value &expanded)
{
    archive::Value record = archive::Value::dictionary();
    record.insert(kPageKey, archive::Value::string(pageID));
    // A null expansion value is stored as an empty array, so a reader of the record finds a list.
    record.insert(QStringLiteral("treeExpandData"), expanded.isNull() ? archive::Value::array() : expanded);
    return record;
}

} // namespace

// The preview history has no limit and belongs to this object as its QObject parent, unlike the
// page histories, which are shared pointers kept in session containers.
CanvasUndo::CanvasUndo(Host host, QObject *parent)
    : QObject(parent), m_host(std::move(host)), m_preview(new UndoHistory(0, this))
{
    watch(m_preview);
}

void CanvasUndo::setLookups(std::function<SessionContainers *(const QString &)> session,
                            std::function<ProjectState *(const QString &)> state)
{
    // The session lookup is replaced even by an empty function, which sends session() back to
    // m_ownSessions; an empty state lookup leaves the old one in place.
    m_host.session = std::move(session);
    if (state)
        m_host.state = std::move(state);
    // The new lookup may lead to different containers, so the watched history is chosen again. The
    // container's own pointer keeps it alive after this temporary is gone.
    watch(currentHistory(true).get());
}

// Asks the host first and falls back to m_ownSessions, where the first request for a project
// creates its entry. Use the returned pointer at once: adding another project to the hash can move
// the entries. Null means that no project is active.
SessionContainers *CanvasUndo::session()
{
    const QString projectID = m_host.activeProjectID ? m_host.activeProjectID() : QString();
    if (projectID.isEmpty())
        return nullptr;
    if (m_host.session)
        if (SessionContainers *s = m_host.session(projectID))
            return s;
    return &m_ownSessions[projectID];
}

ProjectState *CanvasUndo::state()
{
    const QString projectID = m_host.activeProjectID ? m_host.activeProjectID() : QString();
    return m_host.state && !projectID.isEmpty() ? m_host.state(projectID) : nullptr;
}

QString CanvasUndo::activePageID() const
{
    const QString projectID = m_host.activeProjectID ? m_host.activeProjectID() : QString();
    // A page set by setNewUndoManager wins over the page named in the project state, which answers
    // until the first switch and again after resetUndo.
    const auto found = m_activePages.constFind(projectID);
    if (found != m_activePages.cend())
        return found.value();
    const ProjectState *s = m_host.state && !projectID.isEmpty() ? m_host.state(projectID) : nullptr;
    return s ? s->currentActivePage : QString();
}

UndoHistoryPtr CanvasUndo::currentHistory(bool create)
{
    SessionContainers *s = session();
    if (!s)
        return {};
    UndoHistoryPtr history = historyOf(s->undoManager);
    // An empty slot is filled at once with a history limited to kLevelsOfUndo, so the next call
    // finds the same object.
    if (!history && create) {
        history = freshHistory(true);
        s->undoManager = QVariant::fromValue(history);
    }
    return history;
}

void CanvasUndo::setCurrentHistory(const UndoHistoryPtr &history)
{
    // The container takes its share of the history before watch() gets the raw pointer, since
    // m_watched does not keep the object alive.
    if (SessionContainers *s = session())
        s->undoManager = QVariant::fromValue(history);
    watch(history.get());
}

// Moves the connection from the history watched so far to the given one, so changes to a page left
// behind no longer reach the Edit menu. Null is accepted and leaves nothing watched. m_watched
// turns null by itself when its history is destroyed, and then there is nothing to disconnect.
void CanvasUndo::watch(UndoHistory *history)
{
    if (m_watched == history)
        return;
    if (m_watched && m_watched != m_preview)
        disconnect(m_watched, nullptr, this, nullptr);
    m_watched = history;
    // The preview history is not connected, so clearing it in resetUndo sends no historyChanged.
    if (history && history != m_preview)
        connect(history, &UndoHistory::changed, this, &CanvasUndo::historyChanged);
    // Sent for the switch itself, as the new history may hold other steps without having changed.
    Q_EMIT historyChanged();
}

UndoHistory *CanvasUndo::undoManager()
{
    const UndoHistoryPtr history = currentHistory(true);
    // The project or the page may have changed since the Edit menu last
    // looked: it follows the history that answers now.
    if (history.get() != m_watched)
        watch(history.get());
    return history.get();
}

UndoHistory *CanvasUndo::windowWillReturnUndoManager()
{
    if (m_host.previewModeActive && m_host.previewModeActive())
        return m_preview;
    return undoManager();
}

QString CanvasUndo::localised(const QString &title) const
{
    return m_host.localise ? m_host.localise(title) : title;
}

void CanvasUndo::run(const QString &script) const
{
    if (m_host.executeJS)
        m_host.executeJS(script);
}

void CanvasUndo::refreshThumb()
{
    if (m_host.refreshPageThumbIfPageActive)
        m_host.refreshPageThumbIfPageActive();
}

// Runs both when a step is registered and when page markup is put back, since either may change
// which classes are in use; the title decides whether a recount is needed.
void CanvasUndo::recalculateClassesOnUndo(const QString &title) const
{
    if (titleNeedsClassRecount(title))
        classSystemHooks().calculateAllClassUsage();
}

bool CanvasUndo::createUndoState(const QVariant &body)
{
    QString error;
    auto step = parseUndoState(body, &error);
    // The history is looked up after parsing has succeeded, so a malformed message creates none.
    // An empty error text at this point means that no project is active, and the log says so.
    UndoHistory *history = step ? undoManager() : nullptr;
    if (!step || !history) {
        qCInfo(lcUndo).noquote() << "Undo state ignored:" << (error.isEmpty() ? QStringLiteral("no project") : error);
        return false;
    }
    if (m_host.raisePageThumbNeedsRefresh)
        m_host.raisePageThumbNeedsRefresh();
    // The untranslated title stays in the step for the class recount and the log; the translation
    // goes into actionName alone.
    step->actionName = localised(step->title);
    if (ProjectState *s = state()) {
        // Values, not shared records: undo and redo put back what was there
        // when the snapshot arrived.
        step->customFeskTemplateDataArray = s->customFeskTemplateDataArray;
        step->projAttachments = s->projectAttachmentArray;
        step->usedCustomFeskArray = s->usedCustomFeskIDs;
        if (const pageObjPtr page = pageWithID(s, activePageID()))
            step->pageAttachments = page->pageAttachments();
    }
    // Copied before the step is moved from, because the recount, the log and the signal below
    // still need it.
    const QString title = step->title;
    history->registerStep(std::move(*step));
    m_previewNeedsRegeneration = true;
    // During text editing the thumbnail is marked as needing a refresh above, but the refresh
    // itself is left out.
    if (!(m_host.textEditModeActive && m_host.textEditModeActive()))
        refreshThumb();
    recalculateClassesOnUndo(title);
    qCInfo(lcUndo).noquote() << "Log Undo Action -" << title;
    Q_EMIT undoActionLogged(title);
    ++m_registrations;
    Q_EMIT stepRegistered();
    return true;
}

// Unlike createUndoState, this takes no copies of the project's lists and leaves the thumbnail and
// class usage alone, but it reports the project as unsaved.
bool CanvasUndo::createGlobalUndoState(const QVariant &body)
{
    QString error;
    auto step = parseGlobalUndoState(body, &error);
    UndoHistory *history = step ? undoManager() : nullptr;
    if (!step || !history) {
        qCInfo(lcUndo).noquote() << "Global undo state ignored:"
                                 << (error.isEmpty() ? QStringLiteral("no project") : error);
        return false;
    }
    step->actionName = localised(step->title);
    history->registerStep(std::move(*step));
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
    ++m_registrations;
    Q_EMIT stepRegistered();
    return true;
}

bool CanvasUndo::createUndoClassState(const QVariant &body)
{
    QString error;
    auto step = parseUndoClassState(body, &error);
    UndoHistory *history = step ? undoManager() : nullptr;
    if (!step || !history) {
        qCInfo(lcUndo).noquote() << "CSS undo state ignored:"
                                 << (error.isEmpty() ? QStringLiteral("no project") : error);
        return false;
    }
    if (m_host.raisePageThumbNeedsRefresh)
        m_host.raisePageThumbNeedsRefresh();
    // Class steps carry their title as it is.
    step->actionName = step->title;
    const QString title = step->title;
    history->registerStep(std::move(*step));
    qCInfo(lcUndo).noquote() << "Log Undo Action -" << title;
    Q_EMIT undoActionLogged(title);
    ++m_registrations;
    Q_EMIT stepRegistered();
    return true;
}

// Builds the step straight from the payload, with no parsing that could reject it. It neither
// raises m_registrations nor emits stepRegistered, as both stand for steps posted by the canvas.
void CanvasUndo::createCodePageUndoState(const QVariantMap &payload)
{
    UndoHistory *history = undoManager();
    if (!history)
        return;
    UndoStep step;
    step.kind = UndoKind::CodePage;
    step.title = QStringLiteral("Edit Page");
    step.actionName = localised(step.title);
    step.code = payload;
    history->registerStep(std::move(step));
    // The code-page view already shows the edit; only the page record follows.
    if (const pageObjPtr page = pageWithID(state(), activePageID()))
        page->setPageCode(payload.value(QStringLiteral("new")).toString());
    if (m_host.raisePageThumbNeedsRefresh)
        m_host.raisePageThumbNeedsRefresh();
    refreshThumb();
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
}

// The history ignores registrations while apply runs, so a snapshot that arrives during that call
// is not recorded as a new step.
bool CanvasUndo::undo()
{
    UndoHistory *history = windowWillReturnUndoManager();
    return history && history->undo([this](const UndoStep &step) { apply(step); });
}

bool CanvasUndo::redo()
{
    UndoHistory *history = windowWillReturnUndoManager();
    return history && history->redo([this](const UndoStep &step) { apply(step); });
}

// The handlers read the before texts, or the "old" key for a code page, whichever way the user is
// going. For a change from A to B, undo passes before = A, and redo passes a reversed copy with
// before = B.
void CanvasUndo::apply(const UndoStep &step)
{
    switch (step.kind) {
    case UndoKind::PageMarkup:
        applyPageMarkup(step);
        break;
    case UndoKind::WholeDocument:
        applyWholeDocument(step);
        break;
    case UndoKind::ClassCSS:
        applyClassCSS(step);
        break;
    case UndoKind::CodePage:
        applyCodePage(step);
        break;
    }
}

void CanvasUndo::applyPageMarkup(const UndoStep &step)
{
    if (m_host.raisePageThumbNeedsRefresh)
        m_host.raisePageThumbNeedsRefresh();
    // Read once, so that the script and the attachment update below address the same page.
    const QString pageID = activePageID();
    // The before list is ordered nav, page, footer: index 1 goes to the page area, 0 to pc-nav and
    // 2 to pc-footer. Both arguments go into one arg() call, which fills the placeholders in a
    // single pass, so a %2 inside the first text is not replaced by the second.
    run(QStringLiteral("setUndoPageArea(%1,%2);").arg(jsLiteral(pageID), jsLiteral(step.before.value(1))));
    run(QStringLiteral("setUndoArea('pc-nav',%1);").arg(jsLiteral(step.before.value(0))));
    run(QStringLiteral("setUndoArea('pc-footer',%1);").arg(jsLiteral(step.before.value(2))));
    run(QStringLiteral("resetMatches();"));
    run(QStringLiteral("populateLayerTree(true);"));
    run(QStringLiteral("setDocStateAfterUndo();"));
    run(QStringLiteral("checkCustomFesksAfterUndo();"));
    if (ProjectState *s = state()) {
        // opposite() leaves these lists as they are, so one set of copies serves both directions.
        s->customFeskTemplateDataArray = step.customFeskTemplateDataArray;
        s->projectAttachmentArray = step.projAttachments;
        s->usedCustomFeskIDs = step.usedCustomFeskArray;
        if (const pageObjPtr page = pageWithID(s, pageID))
            page->setPageAttachments(step.pageAttachments);
    }
    refreshThumb();
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
    recalculateClassesOnUndo(step.title);
}

void CanvasUndo::applyWholeDocument(const UndoStep &step)
{
    if (m_host.raisePageThumbNeedsRefresh)
        m_host.raisePageThumbNeedsRefresh();
    // A whole-document step has its full markup at index 0.
    run(QStringLiteral("setUndoArea('doc-root',%1);").arg(jsLiteral(step.before.value(0))));
    run(QStringLiteral("resetMatches();"));
    run(QStringLiteral("populateLayerTree(true);"));
    run(QStringLiteral("setDocStateAfterUndo();"));
    // Fifteen significant digits keep large offsets in plain form: 1234567 stays 1234567, where
    // the default six would give 1.23457e+06.
    run(QStringLiteral("setUndoScroll(%1);").arg(QString::number(step.scroll, 'g', 15)));
    refreshThumb();
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
}

void CanvasUndo::applyClassCSS(const UndoStep &step)
{
    if (m_host.raisePageThumbNeedsRefresh)
        m_host.raisePageThumbNeedsRefresh();
    // The order must match the texts in the step: index 0 fills custom-classes and index 3 fills
    // custom-classes-mob-small.
    static const char *const zones[4] = {"custom-classes", "custom-classes-tablet", "custom-classes-mob",
                                         "custom-classes-mob-small"};
    // For a step with fewer than four texts, value() returns an empty string past the end, so the
    // remaining zones are sent an empty text.
    for (int i = 0; i < 4; ++i)
        run(QStringLiteral("setClassZoneCSS('%1',%2);").arg(QLatin1String(zones[i]), jsLiteral(step.before.value(i))));
    run(QStringLiteral("setDocStateAfterUndo();"));
    // The class data is rebuilt from the texts just sent to the canvas, ahead of the table
    // refresh.
    classSystemHooks().generateClassDataArray(step.before);
    classSystemHooks().refreshClassManagerTable();
    Q_EMIT classCSSApplied(step.before);
}

void CanvasUndo::applyCodePage(const UndoStep &step)
{
    const QString pageID = activePageID();
    const pageObjPtr page = pageWithID(state(), pageID);
    // Without a page record the stored code is skipped, but the code-page view is still given the
    // step.
    if (page)
        page->setPageCode(step.code.value(QStringLiteral("old")).toString());
    codePageHooks().loadPageUndoState(pageID, step.code);
    if (m_host.raisePageThumbNeedsRefresh)
        m_host.raisePageThumbNeedsRefresh();
    refreshThumb();
    if (m_host.setProjectStateUnsaved)
        m_host.setProjectStateUnsaved();
}

void CanvasUndo::storeUndoManager()
{
    // Storing now would write back a record for the page that is being deleted.
    if (m_pageDeletionInProgress)
        return;
    SessionContainers *s = session();
    if (!s)
        return;
    const UndoHistoryPtr history = currentHistory(true);
    history->removeWholeDocumentSteps();
    const QString pageID = activePageID();
    // The record shares the history instead of copying it, so steps registered later show through
    // both the record and the current slot.
    QVariantMap record{{kPageKey, pageID}, {kHistoryKey, QVariant::fromValue(history)}};
    bool found = false;
    for (QVariant &entry : s->usedUndoManagerArray) {
        if (entry.toMap().value(kPageKey).toString() == pageID) {
            entry = record;
            found = true;
        }
    }
    // Expansion records live in a list parallel to the histories.
    archive::Value expansions = s->layerTreeExpandedItemsPageArray.isArray()
                                    ? s->layerTreeExpandedItemsPageArray
                                    : archive::Value::array();
    // A known page has its expansion entry rebuilt while the entries of other pages are carried
    // over unchanged; a page stored for the first time is appended to both lists.
    if (found) {
        archive::Value updated = archive::Value::array();
        for (const archive::Value &entry : expansions.items())
            updated.append(entry.value(kPageKey).toString() == pageID
                               ? expansionRecord(pageID, s->layerTreeExpandedItems)
                               : entry);
        expansions = updated;
    } else {
        s->usedUndoManagerArray.append(record);
        expansions.append(expansionRecord(pageID, s->layerTreeExpandedItems));
    }
    s->layerTreeExpandedItemsPageArray = expansions;
}

void CanvasUndo::setNewUndoManager(const QString &pageID)
{
    SessionContainers *s = session();
    if (!s)
        return;
    const QString projectID = m_host.activeProjectID ? m_host.activeProjectID() : QString();
    m_activePages.insert(projectID, pageID);
    // Cleared first, so a page without a stored history does not inherit the expansion state of
    // the page just left.
    s->layerTreeExpandedItems = archive::Value::array();
    UndoHistoryPtr history;
    // The loop runs to the end, so the last record wins if a page has several.
    for (const QVariant &entry : std::as_const(s->usedUndoManagerArray)) {
        const QVariantMap record = entry.toMap();
        if (record.value(kPageKey).toString() == pageID)
            history = historyOf(record.value(kHistoryKey));
    }
    // Expansion data comes back together with a stored history, so a record left behind by
    // removePageHistory has no effect while the page has none.
    if (history && s->layerTreeExpandedItemsPageArray.isArray()) {
        for (const archive::Value &entry : s->layerTreeExpandedItemsPageArray.items())
            if (entry.value(kPageKey).toString() == pageID)
                s->layerTreeExpandedItems = entry.value(QStringLiteral("treeExpandData"));
    }
    setCurrentHistory(history ? history : freshHistory(false));
}

void CanvasUndo::removePageHistory(const QString &pageID)
{
    SessionContainers *s = session();
    if (!s)
        return;
    // This clears the stored list; the history in the current slot is not touched.
    s->usedUndoManagerArray.removeIf(
        [&pageID](const QVariant &entry) { return entry.toMap().value(kPageKey).toString() == pageID; });
}

// The project need not be the active one, so its containers are looked up by the given ID and not
// through session().
void CanvasUndo::resetUndo(const QString &projectID)
{
    SessionContainers *s = nullptr;
    if (m_host.session)
        s = m_host.session(projectID);
    if (!s && !projectID.isEmpty())
        s = &m_ownSessions[projectID];
    // Forgetting the page makes activePageID() fall back to the project state.
    m_activePages.remove(projectID);
    m_preview->removeAllActions();
    if (!s)
        return;
    s->usedUndoManagerArray.clear();
    s->undoManager = QVariant::fromValue(freshHistory(true));
    // Resetting a background project must not turn the Edit menu away from the active project's
    // history.
    if (projectID == (m_host.activeProjectID ? m_host.activeProjectID() : QString()))
        watch(historyOf(s->undoManager).get());
}

// The handlers capture this, so this object has to outlive their use by the dispatcher. They drop
// the success result; the outcome shows in the log and the signals.
void CanvasUndo::registerOperations(ScriptMessageDispatcher &dispatcher)
{
    dispatcher.setOperation(QStringLiteral("createUndoState"),
                            [this](const QVariant &body, const MessageTarget &) { createUndoState(body); });
    dispatcher.setOperation(QStringLiteral("createGlobalUndoState"),
                            [this](const QVariant &body, const MessageTarget &) { createGlobalUndoState(body); });
    dispatcher.setOperation(QStringLiteral("createUndoClassState"),
                            [this](const QVariant &body, const MessageTarget &) { createUndoClassState(body); });
}

} // namespace zunds
