/*
 * Answers bridge requests about pages: what is selected, the page actions from listing to changing
 * page info, and the map of editable elements in the canvas. The handlers first turn away requests
 * without an open project, and those that take a body then read it. Page actions go to a PageRoute
 * made for that one request, which keeps the body and its ids. Short work runs on the main thread
 * through onPages, which looks up the pages there; creating a page and reading the edit map finish
 * through a callback, so they wait on the bridge thread and refuse the main thread.
 */
#include "ai/bridge/pageroutes.h"

#include "ai/bridge/bridgedocumenthost.h"
#include "ai/bridge/bridgehelpers.h"
#include "ai/bridge/bridgemainthread.h"
#include "ai/bridge/bridgereply.h"
#include "ai/bridge/projectroutes.h"

#include <QJsonDocument>

namespace zunds {

namespace {

const QString kOk = QStringLiteral("ok");
const QString kAction = QStringLiteral("action");
const QString kError = QStringLiteral("error");
const QString kPageID = QStringLiteral("pageID");

// The page values that `info` may return; a key outside this list stays out of the reply even if
// the page has it.
const QStringList kInfoKeys = {
    QStringLiteral("name"),           QStringLiteral("title"),           QStringLiteral("type"),
    QStringLiteral("keywords"),       QStringLiteral("pageDescription"), QStringLiteral("pageLang"),
    QStringLiteral("pageSuffix"),     QStringLiteral("excludePage"),     QStringLiteral("socialCardTitle"),
    QStringLiteral("socialCardDesc"), QStringLiteral("customURL"),       QStringLiteral("bodyClasses"),
    QStringLiteral("pageCode"),       QStringLiteral("docStartExtraCode"), QStringLiteral("headerExtraCode"),
    QStringLiteral("footerExtraCode"), QStringLiteral("docEndExtraCode"), QStringLiteral("scrollToTop"),
    QStringLiteral("showNav"),        QStringLiteral("enableRobotMeta"), QStringLiteral("robotIndexPage"),
    QStringLiteral("robotFollowLinks"), QStringLiteral("conicalTag"),
};

// The members `update-info` accepts. Other members of the body are ignored, so a request cannot
// change "name" or "type" this way. The order here is also the order of `updatedKeys` in the
// reply.
const QStringList kUpdateKeys = {
    QStringLiteral("title"),           QStringLiteral("keywords"),        QStringLiteral("pageDescription"),
    QStringLiteral("pageLang"),        QStringLiteral("pageSuffix"),      QStringLiteral("excludePage"),
    QStringLiteral("socialCardTitle"), QStringLiteral("socialCardDesc"),  QStringLiteral("customURL"),
    QStringLiteral("bodyClasses"),     QStringLiteral("scrollToTop"),     QStringLiteral("showNav"),
    QStringLiteral("showFooter"),      QStringLiteral("enableRobotMeta"), QStringLiteral("robotIndexPage"),
    QStringLiteral("robotFollowLinks"), QStringLiteral("conicalTag"),     QStringLiteral("pageCode"),
    QStringLiteral("docStartExtraCode"), QStringLiteral("headerExtraCode"), QStringLiteral("footerExtraCode"),
    QStringLiteral("docEndExtraCode"),
};

// Each pair holds the member name in the reply, then the key in the host's selection dictionary.
// They differ only for the first pair, where "elementID" is sent out as "targetID".
const QStringList kSelectionMembers[] = {
    {QStringLiteral("targetID"), QStringLiteral("elementID")},
    {QStringLiteral("id"), QStringLiteral("id")},
    {QStringLiteral("type"), QStringLiteral("type")},
    {QStringLiteral("tag"), QStringLiteral("tag")},
    {QStringLiteral("text"), QStringLiteral("text")},
    {QStringLiteral("classes"), QStringLiteral("classes")},
    {QStringLiteral("supportedEdits"), QStringLiteral("supportedEdits")},
    {QStringLiteral("otherSelectedElements"), QStringLiteral("otherSelectedElements")},
};

// Callers insert further members, such as the page id, into the returned object before sending it.
QJsonObject actionError(const QString &action, const QString &error)
{
    return QJsonObject{{kOk, false}, {kAction, action}, {kError, error}};
}

QJsonObject noOpenProject()
{
    return bridgeErrorReply(QStringLiteral("No project open"));
}

// Runs work that needs the pages on the main thread, checking there, at the
// moment it runs, that the window is open.
QJsonObject onPages(BridgeDocumentHost *host, const std::atomic_bool *stopping,
                    const std::function<QJsonObject(BridgePageHost &)> &work)
{
    // `work` is captured by reference and belongs to the caller, so the call must not return while
    // the work can still run. The callbacks passed in below rely on this too, since they use
    // `this` or the host pointer.
    return runBridgeWorkOnMainThread(
        [host, &work] {
            BridgePageHost *pages = host && host->projectWindowOpen() ? host->pages() : nullptr;
            // With the window closed `work` is not called at all, so it can take its
            // BridgePageHost as a plain reference.
            return pages ? work(*pages) : noOpenProject();
        },
        stopping);
}

// There are three kinds of reply: nothing selected is a success with type "none", a selected
// element without an id is an error, and otherwise the count decides between "single" and
// "multiple".
QJsonObject selectionReply(const std::optional<QVariantMap> &dictionary, const QString &pageID,
                           const QString &projectID)
{
    QJsonObject reply{{QStringLiteral("pageID"), pageID}, {QStringLiteral("projectID"), projectID}};
    if (!dictionary) {
        reply.insert(kOk, true);
        reply.insert(QStringLiteral("selectionType"), QStringLiteral("none"));
        reply.insert(QStringLiteral("selectionCount"), 0);
        reply.insert(QStringLiteral("selectionMatch"), false);
        // An explicit null keeps the `selection` member present in each kind of reply, so clients
        // need not test for its absence.
        reply.insert(QStringLiteral("selection"), QJsonValue::Null);
        return reply;
    }
    QJsonObject selection;
    for (const QStringList &pair : kSelectionMembers) {
        // A key the dictionary lacks becomes JSON null and is left out. Numbers and booleans are
        // left out too, so a numeric "elementID" counts as no targetID below.
        const QJsonValue value = QJsonValue::fromVariant(dictionary->value(pair.at(1)));
        if (value.isString() || value.isArray())
            selection.insert(pair.at(0), value);
    }
    const int count = dictionary->value(QStringLiteral("selection-count")).toInt();
    reply.insert(QStringLiteral("selectionCount"), count);
    reply.insert(QStringLiteral("selectionMatch"), dictionary->value(QStringLiteral("selection-match")).toBool());
    reply.insert(QStringLiteral("selection"), selection);
    // The members found so far stay in the reply, so the client can still see the tag or text of
    // the element that has no id.
    if (!selection.contains(QStringLiteral("targetID"))) {
        reply.insert(kOk, false);
        reply.insert(QStringLiteral("selectionType"), QStringLiteral("single"));
        reply.insert(kError, QStringLiteral("Selected element does not have a targetID"));
        return reply;
    }
    reply.insert(kOk, true);
    // Counts of 0 and 1 both give "single", and a missing count reads as 0; 2 is the first
    // "multiple".
    reply.insert(QStringLiteral("selectionType"), count < 2 ? QStringLiteral("single") : QStringLiteral("multiple"));
    return reply;
}

// Carries out one action of one request and returns the reply to the calling thread. It owns
// neither the host nor the stopping flag, so it may be used only while both exist. Missing ids are
// not refused in the constructor; the actions that need a page id test it themselves.
class PageRoute
{
public:
    PageRoute(BridgeDocumentHost *host, const BridgeRequest &request, const QJsonObject &body)
        : m_host(host), m_stopping(request.stopping), m_body(body),
          m_projectID(bridgeStringValue(body, QStringLiteral("projectID"))),
          m_pageID(bridgeStringValue(body, kPageID))
    {
    }

    QJsonObject pages()
    {
        return onProject([this](BridgePageHost &pages) {
            // No list means the project was not found. An empty list is a success with pageCount
            // 0.
            const std::optional<QList<QVariantMap>> list = pages.pageList(m_projectID);
            if (!list)
                return actionError(QStringLiteral("pages"), QStringLiteral("Can't find project"));
            QJsonArray entries;
            // The host spells its key "pageId", the reply uses "pageID"; the other page values are
            // left to `info`.
            for (const QVariantMap &page : *list)
                entries.append(QJsonObject{{kPageID, page.value(QStringLiteral("pageId")).toString()},
                                           {QStringLiteral("name"), page.value(QStringLiteral("name")).toString()}});
            return QJsonObject{{kOk, true},
                               {kAction, QStringLiteral("pages")},
                               {QStringLiteral("pageCount"), entries.size()},
                               {QStringLiteral("pages"), entries}};
        });
    }

    QJsonObject select()
    {
        // Uses onPages directly, not onProject, so the projectID of the request plays no part in
        // this action.
        return onPages(m_host, m_stopping, [this](BridgePageHost &pages) {
            const QString action = QStringLiteral("select");
            if (m_pageID.isEmpty()) {
                QJsonObject reply = actionError(action, QStringLiteral("Missing pageID"));
                reply.insert(QStringLiteral("pageSelected"), false);
                return reply;
            }
            // Setting the page is skipped when it is active already, so selecting the same page
            // twice changes nothing.
            if (pages.activePageID() != m_pageID)
                pages.setActiveProjPage(m_pageID);
            // Success is judged by reading the active page again. If "p9" is asked for and "p1"
            // stays active, `selected` is false and the reply carries the error next to "p9".
            const bool selected = pages.activePageID() == m_pageID;
            QJsonObject reply{{kOk, selected}, {kAction, action}, {QStringLiteral("pageSelected"), selected},
                              {kPageID, m_pageID}};
            if (!selected)
                reply.insert(kError, QStringLiteral("Could not select page"));
            return reply;
        });
    }

    QJsonObject create(int timeoutMs)
    {
        const QString action = QStringLiteral("create");
        // The wait below would hold up the main thread, which is the one that has to create the
        // page.
        if (onBridgeMainThread())
            return actionError(action, QStringLiteral("create must not block the main thread"));
        // The work gets copies of the host pointer and the body instead of `this`. After a timeout
        // this object is gone, while the work may still be waiting to run.
        BridgeDocumentHost *host = m_host;
        const QJsonObject body = m_body;
        QJsonObject result;
        const BridgeWait wait = awaitMainThreadWork(
            [host, body](std::function<void(QJsonObject)> done) {
                BridgePageHost *pages = host && host->projectWindowOpen() ? host->pages() : nullptr;
                if (!pages) {
                    // A marker between the two threads: it is caught after the wait and turned
                    // into the usual reply for a closed project, so the client does not see it.
                    done(QJsonObject{{QStringLiteral("noWindow"), true}});
                    return;
                }
                // The host takes over `done` and has to call it when the page is finished; until
                // then the bridge thread waits, at most `timeoutMs`.
                pages->addNewPageWithMCP(body, std::move(done));
            },
            timeoutMs, m_stopping, result);
        // The timeout ends only the wait, not the creation. A client that simply tries again can
        // end up with two pages, which is why the message says the page may still come.
        if (wait != BridgeWait::Done)
            return actionError(action, QStringLiteral("Timed out creating page; it may still be made"));
        // Tested only after a finished wait, because `result` has no meaning before that.
        if (result.value(QStringLiteral("noWindow")).toBool())
            return noOpenProject();
        return result;
    }

    QJsonObject duplicate()
    {
        return onPages(m_host, m_stopping, [this](BridgePageHost &pages) {
            const QString action = QStringLiteral("duplicate");
            if (m_pageID.isEmpty()) {
                QJsonObject reply = actionError(action, QStringLiteral("Missing pageID"));
                reply.insert(QStringLiteral("pageDuplicated"), false);
                return reply;
            }
            const std::optional<QString> copy = pages.duplicatePageWithID(m_pageID);
            // No value and an empty id both count as failure, so a success reply has a usable id
            // for the copy.
            if (!copy || copy->isEmpty())
                return QJsonObject{{kOk, false}, {kAction, action}, {QStringLiteral("pageDuplicated"), false},
                                   {QStringLiteral("sourcePageID"), m_pageID},
                                   {kError, QStringLiteral("Could not select page")}};
            // `sourcePageID` is the page from the request and `pageID` the new copy; a client that
            // goes on to edit should take the second.
            return QJsonObject{{kOk, true}, {kAction, action}, {QStringLiteral("pageDuplicated"), true},
                               {QStringLiteral("sourcePageID"), m_pageID}, {kPageID, *copy}};
        });
    }

    QJsonObject info()
    {
        return onProject([this](BridgePageHost &pages) {
            const QString action = QStringLiteral("info");
            if (m_pageID.isEmpty())
                return actionError(action, QStringLiteral("Missing pageID"));
            // The page is looked for in the full list of the project, and the first entry with the
            // id is used. A missing project and a missing page give different errors.
            const std::optional<QList<QVariantMap>> list = pages.pageList(m_projectID);
            if (!list)
                return actionError(action, QStringLiteral("Can't find Project"));
            for (const QVariantMap &page : *list) {
                if (page.value(QStringLiteral("pageId")).toString() != m_pageID)
                    continue;
                QJsonObject reply;
                // Values the page does not have are left out instead of being sent as null. A flag
                // that is false or a number that is 0 is a real value and stays.
                for (const QString &key : kInfoKeys) {
                    const QVariant value = page.value(key);
                    if (value.isValid() && !value.isNull())
                        reply.insert(key, QJsonValue::fromVariant(value));
                }
                // These are written after the page values, so the route's own members would win if
                // a key with the same name were ever added to kInfoKeys.
                reply.insert(kOk, true);
                reply.insert(kAction, action);
                reply.insert(kPageID, m_pageID);
                // A code page has no element map, so the reply tells the client how to read and
                // write it as a whole. The edit map route gives the same advice when asked about
                // such a page.
                if (page.value(QStringLiteral("type")).toString() == QLatin1String("code"))
                    reply.insert(QStringLiteral("edit-info"),
                                 QStringLiteral("This is a code page, you can access its entire HTML contents in "
                                                "pageCode. Use manage_zunds_page with action update-info, this "
                                                "pageID, and pageType: 'code' to write it."));
                return reply;
            }
            QJsonObject reply = actionError(action, QStringLiteral("Page not found"));
            reply.insert(kPageID, m_pageID);
            return reply;
        });
    }

    QJsonObject updateInfo()
    {
        return onProject([this](BridgePageHost &pages) {
            const QString action = QStringLiteral("update-info");
            if (m_pageID.isEmpty())
                return actionError(action, QStringLiteral("Missing pageID"));
            // Flags come as JSON booleans from the page tool; they count as much
            // as the texts and numbers older clients send.
            QVariantMap values;
            QStringList keys;
            // Null, arrays and objects are skipped without an error. {"showNav": false, "title":
            // "Home", "keywords": ["a"]} updates two values and lists them as "title", "showNav",
            // in table order.
            for (const QString &key : kUpdateKeys) {
                const QJsonValue value = m_body.value(key);
                if (value.isString() || value.isDouble() || value.isBool()) {
                    values.insert(key, value.toVariant());
                    keys.append(key);
                }
            }
            // Catches a body with only unknown or wrongly typed members before the host is called,
            // so an empty update does not reach the project.
            if (values.isEmpty()) {
                QJsonObject reply = actionError(action, QStringLiteral("No valid page updates supplied"));
                reply.insert(kPageID, m_pageID);
                return reply;
            }
            // The host gives one answer for all values together, so a failure cannot name the
            // value that caused it.
            if (!pages.updatePageInfoForID(m_pageID, values, m_projectID)) {
                QJsonObject reply = actionError(action, QStringLiteral("Could not update page info"));
                reply.insert(kPageID, m_pageID);
                return reply;
            }
            // `updatedKeys` lists what was handed to the host, which lets the client notice
            // members that were skipped.
            return QJsonObject{{kOk, true}, {kAction, action}, {QStringLiteral("pageUpdated"), true},
                               {kPageID, m_pageID}, {QStringLiteral("updatedKeys"), QJsonArray::fromStringList(keys)}};
        });
    }

private:
    QJsonObject onProject(const std::function<QJsonObject(BridgePageHost &)> &work)
    {
        return onPages(m_host, m_stopping, [this, &work](BridgePageHost &pages) {
            // The project check runs in the same main-thread step as the work, so the project
            // cannot change between the two. Using *m_host needs no test here, because onPages
            // answers a null host before it calls this.
            if (auto refused = projectCheckReply(*m_host, m_projectID))
                return *refused;
            return work(pages);
        });
    }

    BridgeDocumentHost *m_host;
    const std::atomic_bool *m_stopping;
    QJsonObject m_body;
    QString m_projectID;
    QString m_pageID;
};

} // namespace

QJsonObject handleCurrentSelectionRoute(BridgeDocumentHost *host, const BridgeRequest &request)
{
    if (auto closed = noOpenProjectReply(host, request.stopping))
        return *closed;
    // Selection, page id and project id are read in one main-thread step, so they belong together;
    // separate calls could mix the state before and after a page change.
    return onPages(host, request.stopping, [host](BridgePageHost &pages) {
        return selectionReply(pages.currentSelection(), pages.activePageID(), host->activeOpenProjectID());
    });
}

QJsonObject handlePageRoute(BridgeDocumentHost *host, const BridgeRequest &request, const PageRouteTimeouts &timeouts)
{
    if (auto closed = noOpenProjectReply(host, request.stopping))
        return *closed;
    QJsonObject body;
    if (auto refused = readBridgeJsonBody(request, false, body))
        return *refused;
    // The action is tested before a PageRoute is made, so a body without one gets its own message
    // and not the one for an unknown action.
    const QString action = bridgeActionOf(body);
    if (action.isEmpty())
        return bridgeErrorReply(QStringLiteral("Missing page action"));
    // Lives on this stack frame until the action has returned. The names compared below are exact,
    // and a name that matches none of them falls through to the unsupported reply.
    PageRoute route(host, request, body);
    if (action == QLatin1String("pages"))
        return route.pages();
    if (action == QLatin1String("select"))
        return route.select();
    if (action == QLatin1String("create"))
        return route.create(timeouts.createMs);
    if (action == QLatin1String("duplicate"))
        return route.duplicate();
    if (action == QLatin1String("info"))
        return route.info();
    if (action == QLatin1String("update-info"))
        return route.updateInfo();
    return bridgeUnsupportedAction(QStringLiteral("Unsupported page action"), action);
}

QJsonObject handlePageEditMapRoute(BridgeDocumentHost *host, const BridgeRequest &request,
                                   const PageRouteTimeouts &timeouts)
{
    if (auto closed = noOpenProjectReply(host, request.stopping))
        return *closed;
    QJsonObject filter;
    if (auto refused = readBridgeJsonBody(request, true, filter))
        return *refused;
    // Refused for the same reason as in PageRoute::create: the canvas answer has to come through
    // the thread that would be blocked.
    if (onBridgeMainThread())
        return bridgeErrorReply(QStringLiteral("pageEditMapResponseWithFilter must not be called on the main thread"));
    // A scope that is missing, empty or not a string becomes "active-page", so {"scope": 3} is
    // accepted. Other text, such as "page", is refused.
    const QJsonValue scope = filter.value(QStringLiteral("scope"));
    const QString scopeText = scope.isString() ? scope.toString() : QString();
    if (!scopeText.isEmpty() && scopeText != QLatin1String("active-page") && scopeText != QLatin1String("all-pages"))
        return bridgeErrorReply(QStringLiteral("Invalid scope. Use active-page or all-pages."));
    if (scopeText.isEmpty())
        filter.insert(QStringLiteral("scope"), QStringLiteral("active-page"));
    // Serialised after the scope is filled in, so the script sees the final filter. The single
    // arg() call replaces both %1 markers; a second call would also replace markers that happen to
    // stand in the filter's text. When the page lacks getAIEditableElements, the script reports
    // success with an empty element list.
    const QString filterJSON = QString::fromUtf8(QJsonDocument(filter).toJson(QJsonDocument::Compact));
    // The filter is a JSON object literal of our own serialising: it can only
    // ever be data in the script.
    const QString script = QStringLiteral("JSON.stringify({ ok: true, scope: %1.scope || 'active-page', elements: "
                                          "(window.getAIEditableElements ? getAIEditableElements(%1) : []) });")
                               .arg(filterJSON);
    // The same id picks the canvas for the check and for the evaluation; the two calls below must
    // keep using it together.
    const QString projectID = bridgeStringValue(filter, QStringLiteral("projectID"));

    QJsonObject result;
    // The captures are copies because the page may answer after the timeout has ended this
    // function. Each early exit calls `done`, as the wait would otherwise last its full time.
    const BridgeWait wait = awaitMainThreadWork(
        [host, projectID, script](std::function<void(QJsonObject)> done) {
            BridgePageHost *pages = host && host->projectWindowOpen() ? host->pages() : nullptr;
            if (!pages) {
                done(noOpenProject());
                return;
            }
            // The state is tested in the same main-thread step that starts the script, so the
            // canvas cannot change in between. There is no default case: a state added to Canvas
            // needs its own case, or it would run on into the evaluation.
            switch (pages->editMapCanvas(projectID)) {
            case BridgePageHost::Canvas::NoProject:
                done(actionError(QStringLiteral("map"), QStringLiteral("Can't find project with this projectID")));
                return;
            case BridgePageHost::Canvas::CodePage:
                done(actionError(QStringLiteral("map"),
                                 QStringLiteral("This is a code page. Use manage_zunds_page with action info and this "
                                                "pageID to read pageCode, and manage_zunds_page with action "
                                                "update-info, this pageID, and pageType: 'code' to write it.")));
                return;
            case BridgePageHost::Canvas::Missing:
                done(bridgeErrorReply(QStringLiteral("Canvas web view unavailable")));
                return;
            case BridgePageHost::Canvas::Ready:
                break;
            }
            pages->evaluateInCanvas(projectID, script, [done](const QVariant &value, const QString &error) {
                // A null error means success. An empty one that is not null is still a failure and
                // gets a general text.
                if (!error.isNull()) {
                    done(bridgeErrorReply(error.isEmpty() ? QStringLiteral("JavaScript error") : error));
                    return;
                }
                // The script ends in JSON.stringify, so a working page answers with text; another
                // type means it did not finish as planned.
                if (value.typeId() != QMetaType::QString) {
                    done(bridgeErrorReply(QStringLiteral("Unexpected JavaScript response")));
                    return;
                }
                // Text that does not parse gives a null document, which is no object, so broken
                // JSON and a bare array end in the same error.
                const QJsonDocument document = QJsonDocument::fromJson(value.toString().toUtf8());
                done(document.isObject() ? document.object()
                                         : bridgeErrorReply(QStringLiteral("Invalid JavaScript response")));
            });
        },
        timeouts.editMapMs, request.stopping, result);
    // Tested before `result` is looked at, so an unfinished wait is not reported as an empty
    // answer.
    if (wait != BridgeWait::Done)
        return bridgeErrorReply(QStringLiteral("Timed out getting page edit map"));
    // An object without members, such as a page answer of "{}", is treated as no answer at all.
    return result.isEmpty() ? bridgeErrorReply(QStringLiteral("No page edit map response")) : result;
}

} // namespace zunds
