/*
 * Answers the bridge's project requests: it reads the JSON body, picks the action and turns what
 * the document host does into a JSON reply. One ProjectRoute is built per request and the method
 * for the action runs on it. Short actions run as a single piece of work on the main thread, while
 * open and duplicate start work there and wait, with a time limit, for a callback. Those two
 * therefore refuse to run on the main thread itself. Actions on open projects also check that the
 * project window is open, at the moment their work runs.
 */
#include "ai/bridge/projectroutes.h"

#include "ai/bridge/bridgedocumenthost.h"
#include "ai/bridge/bridgehelpers.h"
#include "ai/bridge/bridgelog.h"
#include "ai/bridge/bridgemainthread.h"
#include "ai/bridge/bridgereply.h"

#include <QFileInfo>
#include <QJsonArray>

namespace zunds {

namespace {

const QString kOk = QStringLiteral("ok");
const QString kAction = QStringLiteral("action");
const QString kError = QStringLiteral("error");

// The body members an update looks at. collectSettings walks this list, so its order is the order
// in which settings reach the host, whatever the order in the body. A new writable setting must be
// added here as well as in bridgeProjectSettingsTable to be picked up.
const QStringList kUpdateKeys = {
    QStringLiteral("projectLang"),
    QStringLiteral("projHomePageID"),
    QStringLiteral("siteName"),
    QStringLiteral("siteWebAddress"),
    QStringLiteral("siteAuthor"),
    QStringLiteral("siteDesc"),
    QStringLiteral("siteTags"),
    QStringLiteral("siteVersion"),
    QStringLiteral("projectThemeID"),
    QStringLiteral("bodyTagClasses"),
    QStringLiteral("activeLinkClass"),
    QStringLiteral("globalSocialCardTitle"),
    QStringLiteral("globalSocialCardDesc"),
    QStringLiteral("analyticsTrackingCode"),
    QStringLiteral("headerExtraCodeGlobal"),
    QStringLiteral("footerExtraCodeGlobal"),
    QStringLiteral("docStartExtraCodeGlobal"),
    QStringLiteral("docEndExtraCodeGlobal"),
    QStringLiteral("docAdditionalCSSCode"),
    QStringLiteral("docAdditionalJSCode"),
    QStringLiteral("wpFunctionsExtraCode"),
    QStringLiteral("htaccessCode"),
};

// A create request takes only these. Other settings in the body, such as siteTags or
// projHomePageID, are ignored without an error.
const QStringList kCreateKeys = {
    QStringLiteral("projectLang"),    QStringLiteral("siteName"), QStringLiteral("siteWebAddress"),
    QStringLiteral("siteAuthor"),     QStringLiteral("siteDesc"), QStringLiteral("siteVersion"),
    QStringLiteral("projectThemeID"),
};

// Actions that work on open projects and so need the document window.
const QStringList kWindowActions = {QStringLiteral("projects"), QStringLiteral("info"),
                                    QStringLiteral("update"), QStringLiteral("select"),
                                    QStringLiteral("duplicate")};

QJsonObject actionReply(bool ok, const QString &action)
{
    return QJsonObject{{kOk, ok}, {kAction, action}};
}

QJsonObject actionError(const QString &action, const QString &error)
{
    return QJsonObject{{kOk, false}, {kAction, action}, {kError, error}};
}

QJsonObject noOpenProject()
{
    return bridgeErrorReply(QStringLiteral("No project open"));
}

// Settings members present with non-empty text, in the order of `keys`.
BridgeSettingValues collectSettings(const QJsonObject &body, const QStringList &keys)
{
    BridgeSettingValues values;
    for (const QString &key : keys) {
        const QJsonValue value = body.value(key);
        // Empty text counts as not supplied: {"siteName": "", "siteDesc": "Shop"} yields siteDesc
        // alone, and the stored siteName is left as it is.
        if (value.isString() && !value.toString().isEmpty())
            values.append({key, value});
    }
    return values;
}

QJsonArray keysArray(const QStringList &keys)
{
    return QJsonArray::fromStringList(keys);
}

// Holds what one request needs while its action runs. The host and the stop flag are borrowed and
// must outlive the object; the body and timeouts are copies.
class ProjectRoute
{
public:
    ProjectRoute(BridgeDocumentHost *host, const BridgeRequest &request, const QJsonObject &body,
                 const ProjectRouteTimeouts &timeouts)
        : m_host(host), m_stopping(request.stopping), m_body(body), m_timeouts(timeouts),
          m_id(bridgeStringValue(body, QStringLiteral("id")))
    {
    }

    QJsonObject projects()
    {
        return onMain([this] {
            const QJsonArray projects = m_host->getOpenProjectInfo();
            QJsonObject reply = actionReply(true, QStringLiteral("projects"));
            reply.insert(QStringLiteral("openProjectCount"), projects.size());
            reply.insert(QStringLiteral("projects"), projects);
            return reply;
        });
    }

    QJsonObject recents()
    {
        // Skips onMain because the list of recent projects can be given with no project window
        // open.
        return runBridgeWorkOnMainThread(
            [this] {
                const QJsonArray recents = m_host->recentProjects();
                QJsonObject reply = actionReply(true, QStringLiteral("recents"));
                reply.insert(QStringLiteral("recentProjectCount"), recents.size());
                reply.insert(QStringLiteral("recents"), recents);
                return reply;
            },
            m_stopping);
    }

    QJsonObject info()
    {
        return onMain([this] {
            // Tested ahead of projectCheckReply, so a missing id gets a reply that still names the
            // action.
            if (m_id.isEmpty())
                return actionReply(false, QStringLiteral("info"));
            if (auto refused = projectCheckReply(*m_host, m_id))
                return *refused;
            const std::optional<QJsonObject> facts = m_host->getProjectInfo(m_id);
            if (!facts)
                return actionReply(false, QStringLiteral("info"));
            // The facts form the reply itself, so their members sit at the top level beside ok and
            // action. Inserting those two last makes them win over members of the same name.
            QJsonObject reply = *facts;
            reply.insert(kOk, true);
            reply.insert(kAction, QStringLiteral("info"));
            return reply;
        });
    }

    QJsonObject update()
    {
        return onMain([this] {
            // Refuses an empty or unknown id before the host is asked for pages or told to write.
            if (auto refused = projectCheckReply(*m_host, m_id))
                return *refused;
            BridgeSettingValues values = collectSettings(m_body, kUpdateKeys);
            // The home page must be one of the updated project's own pages.
            const QStringList pages = m_host->pageIDsOfProject(m_id);
            // Only the home page entry is dropped when its page is not in the project; the other
            // settings still go through. The caller can tell from its absence in updatedKeys.
            values.removeIf([&pages](const auto &entry) {
                return entry.first == QStringLiteral("projHomePageID") &&
                       !pages.contains(entry.second.toString());
            });
            // Also reached when the only setting supplied was a home page that the filter above
            // removed.
            if (values.isEmpty()) {
                QJsonObject reply = actionError(QStringLiteral("update"),
                                                QStringLiteral("No supported project settings supplied"));
                reply.insert(QStringLiteral("id"), m_id);
                return reply;
            }
            const QStringList applied = m_host->updateProjectSettingsForID(m_id, values);
            // The project is marked unsaved only if the host reports at least one key as written,
            // so a failed update does not leave it looking changed.
            if (!applied.isEmpty())
                m_host->setProjectStateUnsaved(m_id);
            QJsonObject reply = actionReply(!applied.isEmpty(), QStringLiteral("update"));
            reply.insert(QStringLiteral("id"), m_id);
            reply.insert(QStringLiteral("projectUpdated"), !applied.isEmpty());
            reply.insert(QStringLiteral("updatedKeys"), keysArray(applied));
            if (applied.isEmpty())
                reply.insert(kError, QStringLiteral("Could not update project settings"));
            return reply;
        });
    }

    QJsonObject create()
    {
        return runBridgeWorkOnMainThread(
            [this] {
                // The active ID is noted first because success is judged by whether it changes.
                // With "a" before, "b" afterwards means a new project, while "a" or an empty ID
                // means failure. Reading it after newProject() would leave nothing to compare
                // with.
                const QString before = m_host->activeOpenProjectID();
                m_host->newProject();
                const QString created = m_host->activeOpenProjectID();
                if (created.isEmpty() || created == before)
                    return actionError(QStringLiteral("create"), QStringLiteral("Failed to create project"));
                QStringList applied;
                const BridgeSettingValues values = collectSettings(m_body, kCreateKeys);
                // Settings are optional and do not decide the outcome: once the project exists the
                // reply is ok, with an empty updatedKeys if none were supplied or written.
                if (!values.isEmpty())
                    applied = m_host->updateProjectSettingsForID(created, values);
                if (!applied.isEmpty())
                    m_host->setProjectStateUnsaved(created);
                QJsonObject reply = actionReply(true, QStringLiteral("create"));
                reply.insert(QStringLiteral("projectCreated"), true);
                reply.insert(QStringLiteral("projectID"), created);
                reply.insert(QStringLiteral("updatedKeys"), keysArray(applied));
                return reply;
            },
            m_stopping);
    }

    QJsonObject open()
    {
        const QString path = bridgeStringValue(m_body, QStringLiteral("path"));
        const QString action = QStringLiteral("open");
        // Adds the path to a reply so the caller can match it to the request. It refers to the
        // local path, so it must be used only within this method.
        auto withPath = [&path](QJsonObject reply) {
            reply.insert(QStringLiteral("path"), path);
            return reply;
        };
        if (path.isEmpty())
            return actionError(action, QStringLiteral("Missing project file path"));
        // The file checks run on the calling thread before any work is queued, so a bad path is
        // refused without involving the host.
        const QFileInfo info(path);
        if (!info.exists())
            return withPath(actionError(action, QStringLiteral("Project file does not exist")));
        // A directory named site.zund fails isFile(). The suffix is the text after the last dot,
        // compared without regard to case, so site.old.ZUND passes.
        if (!info.isFile() || info.suffix().compare(QStringLiteral("zund"), Qt::CaseInsensitive) != 0)
            return withPath(actionError(action, QStringLiteral("Not a Zunds project file")));
        // A file of exactly the limit is still accepted.
        if (info.size() > kBridgeMaxProjectFileBytes)
            return withPath(actionError(action, QStringLiteral("Project file is too large")));
        // The wait below needs the main thread to do the work, so waiting on that thread would
        // hold up the very work it waits for.
        if (onBridgeMainThread())
            return actionError(action, QStringLiteral("open must not block the main thread"));

        // The work may still run or call back after a timeout, when this route object is gone. The
        // lambdas therefore copy the host pointer, the path and done instead of capturing this.
        BridgeDocumentHost *host = m_host;
        QJsonObject result;
        const BridgeWait wait = awaitMainThreadWork(
            [host, path](std::function<void(QJsonObject)> done) {
                host->processOpenRecentProject(path, [done](bool loaded, const QString &error) {
                    done(QJsonObject{{QStringLiteral("loaded"), loaded}, {kError, error}});
                });
            },
            m_timeouts.openMs, m_stopping, result);
        // Giving up the wait does not cancel the opening, hence the wording that it may still
        // open. Every outcome but Done gets this reply.
        if (wait != BridgeWait::Done)
            return withPath(
                actionError(action, QStringLiteral("Timed out opening project; it may still open")));
        if (!result.value(QStringLiteral("loaded")).toBool()) {
            // The host's own reason is passed on when there is one; the general text stands in for
            // an empty one.
            const QString reason = result.value(kError).toString();
            return withPath(
                actionError(action, reason.isEmpty() ? QStringLiteral("Could not open project") : reason));
        }
        QJsonObject reply = withPath(actionReply(true, action));
        reply.insert(QStringLiteral("projectOpened"), true);
        return reply;
    }

    QJsonObject select()
    {
        return onMain([this] {
            const QString action = QStringLiteral("select");
            if (m_id.isEmpty())
                return actionError(action, QStringLiteral("Missing project id"));
            QJsonObject reply = actionReply(true, action);
            reply.insert(QStringLiteral("id"), m_id);
            reply.insert(QStringLiteral("projectSelected"), true);
            // Selecting the active project is a success and makes no call to the host to switch.
            if (m_host->activeOpenProjectID() == m_id) {
                reply.insert(QStringLiteral("message"), QStringLiteral("Project already active"));
                return reply;
            }
            // Whether the switch worked is judged by reading the active ID again, so this relies
            // on the selection having taken effect by the time the call returns.
            m_host->selectProjectWithID(m_id);
            if (m_host->activeOpenProjectID() == m_id)
                return reply;
            QJsonObject failure = actionError(action, QStringLiteral("Could not select project"));
            failure.insert(QStringLiteral("id"), m_id);
            return failure;
        });
    }

    QJsonObject duplicate()
    {
        const QString action = QStringLiteral("duplicate");
        // Answers early when no project is open, ahead of the id and thread checks. The window is
        // checked again inside the queued work.
        if (auto closed = noOpenProjectReply(m_host, m_stopping))
            return *closed;
        auto withID = [this, &action](const QString &error) {
            QJsonObject reply = actionError(action, error);
            reply.insert(QStringLiteral("id"), m_id);
            return reply;
        };
        if (m_id.isEmpty())
            return actionError(action, QStringLiteral("Missing project id"));
        if (onBridgeMainThread())
            return actionError(action, QStringLiteral("duplicateProject must not block the main thread"));

        // Copied for the same reason as in open(): the callback can come after this call has timed
        // out and returned.
        BridgeDocumentHost *host = m_host;
        const QString id = m_id;
        QJsonObject result;
        const BridgeWait wait = awaitMainThreadWork(
            [host, id](std::function<void(QJsonObject)> done) {
                // The window may have closed between the first check and this moment. The noWindow
                // marker carries that back to the waiting thread, and done must be called on this
                // path too or the wait would run to its time limit.
                if (!host->projectWindowOpen()) {
                    done(QJsonObject{{QStringLiteral("noWindow"), true}});
                    return;
                }
                qCInfo(lcBridge).noquote() << "Duplicate Project Request :" << id;
                host->processDuplicateProject(id, [done](const QJsonObject &outcome) {
                    qCInfo(lcBridge).noquote()
                        << "success:" << (outcome.value(QStringLiteral("success")).toBool() ? "YES" : "NO");
                    qCInfo(lcBridge).noquote()
                        << "originalProjectID:"
                        << outcome.value(QStringLiteral("originalProjectID")).toString();
                    qCInfo(lcBridge).noquote()
                        << "newProjectID:" << outcome.value(QStringLiteral("newProjectID")).toString();
                    done(outcome);
                });
            },
            m_timeouts.duplicateMs, m_stopping, result);
        // The order of these checks matters: result means something only after Done, and an empty
        // result is told apart from a failed copy before its members are read.
        if (wait != BridgeWait::Done)
            return withID(QStringLiteral("Timed out duplicating project; the copy may still be made"));
        if (result.isEmpty())
            return withID(QStringLiteral("No duplicate result returned"));
        if (result.value(QStringLiteral("noWindow")).toBool())
            return noOpenProject();
        const QString newID = result.value(QStringLiteral("newProjectID")).toString();
        // A success without a new ID is treated as a failure, since the caller would have no way
        // to address the copy.
        if (!result.value(QStringLiteral("success")).toBool() || newID.isEmpty())
            return withID(QStringLiteral("Could not duplicate project"));
        const QString original = result.value(QStringLiteral("originalProjectID")).toString();
        QJsonObject reply = actionReply(true, action);
        reply.insert(QStringLiteral("projectDuplicated"), true);
        reply.insert(QStringLiteral("sourceProjectID"), id);
        // Falls back to the requested ID when the host names no original, so this member is never
        // empty.
        reply.insert(QStringLiteral("originalProjectID"), original.isEmpty() ? id : original);
        reply.insert(QStringLiteral("newProjectID"), newID);
        return reply;
    }

private:
    // Runs work that needs the document window on the main thread, checking
    // there, at the moment it runs, that the window is open.
    QJsonObject onMain(const std::function<QJsonObject()> &work)
    {
        // The window check sits inside the queued lambda because the window could close between
        // queuing and running. The lambda refers to work and this without copying them, so it must
        // not outlive this call.
        return runBridgeWorkOnMainThread(
            [this, &work] { return m_host->projectWindowOpen() ? work() : noOpenProject(); }, m_stopping);
    }

    BridgeDocumentHost *m_host;
    const std::atomic_bool *m_stopping;
    QJsonObject m_body;
    ProjectRouteTimeouts m_timeouts;
    QString m_id;
};

} // namespace

// Returns nothing when the project is open and the reply to send when it is not, so callers return
// the value if there is one.
std::optional<QJsonObject> projectCheckReply(const BridgeDocumentHost &host, const QString &projectID)
{
    // Must precede the search: an entry without a projectID reads as empty text and would match an
    // empty ID.
    if (projectID.isEmpty())
        return bridgeErrorReply(QStringLiteral("Missing projectID"));
    for (const QJsonValue &entry : host.getOpenProjectInfo()) {
        if (entry.toObject().value(QStringLiteral("projectID")).toString() == projectID)
            return std::nullopt;
    }
    QJsonObject reply = bridgeErrorReply(QStringLiteral("Project not found"));
    reply.insert(QStringLiteral("projectID"), projectID);
    return reply;
}

QJsonObject handleProjectRoute(BridgeDocumentHost *host, const BridgeRequest &request,
                               const ProjectRouteTimeouts &timeouts)
{
    QJsonObject body;
    if (auto refused = readBridgeJsonBody(request, false, body))
        return *refused;
    const QString action = bridgeActionOf(body);
    if (action.isEmpty())
        return bridgeErrorReply(QStringLiteral("Missing project action"));
    // With no host, actions on open projects report that none is open. Everything else gets the
    // general failure, including an action name that is not supported, because names are only
    // matched further down.
    if (!host) {
        return kWindowActions.contains(action) ? noOpenProject()
                                               : bridgeErrorReply(QStringLiteral("Project action failed"));
    }

    // Lives on this call's stack, so work that can outlast the call must not keep a pointer to it.
    ProjectRoute route(host, request, body, timeouts);
    if (action == QStringLiteral("projects"))
        return route.projects();
    if (action == QStringLiteral("recents"))
        return route.recents();
    if (action == QStringLiteral("info"))
        return route.info();
    if (action == QStringLiteral("update"))
        return route.update();
    if (action == QStringLiteral("create"))
        return route.create();
    if (action == QStringLiteral("open"))
        return route.open();
    if (action == QStringLiteral("select"))
        return route.select();
    if (action == QStringLiteral("duplicate"))
        return route.duplicate();
    return bridgeUnsupportedAction(QStringLiteral("Unsupported project action"), action);
}

} // namespace zunds
