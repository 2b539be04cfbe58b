/*
 * Lists and adds the resources of an open project for bridge requests. The entry function checks
 * that a project is open, reads the JSON body and its action, and hands both to a route object
 * that picks one handler by action name. Handlers wrap their document work in a callback that runs
 * on the main thread, where the window, and for project listings the project ID too, is checked
 * again just before the work. Adding assets goes another way: the host reports through a
 * completion callback, and the calling thread waits for it under a time limit.
 */
#include "ai/bridge/resourceroutes.h"

#include "ai/bridge/bridgedocumenthost.h"
#include "ai/bridge/bridgehelpers.h"
#include "ai/bridge/bridgemainthread.h"
#include "ai/bridge/bridgereply.h"
#include "ai/bridge/projectroutes.h"

namespace zunds {

namespace {

const QString kOk = QStringLiteral("ok");
const QString kAction = QStringLiteral("action");
const QString kCount = QStringLiteral("count");

// The count comes from the same array that is placed under `member`, so the two cannot disagree.
QJsonObject listing(const QString &action, const QString &member, const QJsonArray &entries)
{
    return QJsonObject{{kOk, true}, {kAction, action}, {kCount, entries.size()}, {member, entries}};
}

// Copies only the wanted members of each theme and drops a theme as a whole when one of them is
// absent or null. A theme with name, id and style but a null description therefore yields no
// entry.
QJsonArray themeEntries(const QJsonArray &themes)
{
    QJsonArray entries;
    for (const QJsonValue &value : themes) {
        const QJsonObject theme = value.toObject();
        // toBool() is true only for a JSON true. An "action" member holding text or a number reads
        // as false, and that theme stays in the list.
        if (theme.value(QStringLiteral("action")).toBool())
            continue;
        QJsonObject entry;
        bool complete = true;
        for (const char *key : {"name", "description", "id", "style"}) {
            const QJsonValue member = theme.value(QLatin1String(key));
            // An empty string still counts as present; only undefined and null make the entry
            // incomplete.
            complete = complete && !member.isUndefined() && !member.isNull();
            entry.insert(QLatin1String(key), member);
        }
        if (!complete)
            continue;
        entry.insert(QStringLiteral("info"),
                     QStringLiteral("Theme colours are not included in a projects global colours or project classes."));
        entries.append(entry);
    }
    return entries;
}

// Holds the state of one request. It lives on the stack of handleResourcesRoute, so anything that
// may run after the reply was returned must not capture `this`; addAssets copies what it needs for
// that reason.
class ResourceRoute
{
public:
    ResourceRoute(BridgeDocumentHost *host, const BridgeRequest &request, const QJsonObject &body, QString action)
        : m_host(host), m_stopping(request.stopping), m_body(body), m_action(std::move(action)),
          m_projectID(bridgeStringValue(body, QStringLiteral("projectID")))
    {
    }

    // Action names are compared exactly, including case. The timeouts matter to add-asset alone.
    QJsonObject run(const ResourceRouteTimeouts &timeouts)
    {
        if (m_action == QLatin1String("global-color-list"))
            return projectListing(QStringLiteral("colors"),
                                  [](BridgeResourceHost &r, const QString &id) { return r.globalColours(id); });
        if (m_action == QLatin1String("class-list"))
            return projectListing(QStringLiteral("classes"),
                                  [](BridgeResourceHost &r, const QString &id) { return r.classes(id); });
        if (m_action == QLatin1String("interaction-list"))
            return projectListing(QStringLiteral("interactions"),
                                  [](BridgeResourceHost &r, const QString &id) { return r.interactions(id); });
        if (m_action == QLatin1String("asset-list"))
            return projectListing(QStringLiteral("assets"),
                                  [](BridgeResourceHost &r, const QString &id) { return r.assets(id); });
        if (m_action == QLatin1String("view-assets"))
            return viewAssets();
        // Themes and animation presets go through onMain rather than onProject: they need an open
        // window, but the request need not name a project.
        if (m_action == QLatin1String("theme-list"))
            return onMain([this](BridgeResourceHost &r) {
                return listing(m_action, QStringLiteral("themes"), themeEntries(r.themes()));
            });
        if (m_action == QLatin1String("animation-list"))
            return onMain([this](BridgeResourceHost &r) {
                const QStringList presets = r.animationPresets();
                QJsonObject reply = listing(m_action, QStringLiteral("presets"), QJsonArray::fromStringList(presets));
                reply.insert(QStringLiteral("description"),
                             QStringLiteral("Animation presets are triggered when an element enters the viewport. "
                                            "Use preset values with setAnimation; do not apply them using addClasses."));
                return reply;
            });
        if (m_action == QLatin1String("add-global-color"))
            return addGlobalColours();
        // Both class actions share one handler, which looks at m_action again to choose the host
        // call.
        if (m_action == QLatin1String("add-project-class") || m_action == QLatin1String("update-project-class"))
            return classMutation();
        if (m_action == QLatin1String("add-asset"))
            return addAssets(timeouts);
        return bridgeUnsupportedAction(QStringLiteral("Unsupported project action"), m_action);
    }

private:
    using Work = std::function<QJsonObject(BridgeResourceHost &)>;

    // Runs on the main thread with the window open (checked when it runs).
    QJsonObject onMain(const Work &work)
    {
        return runBridgeWorkOnMainThread(
            [this, &work] {
                // The check made at the start of the route may be stale by now, since the window
                // can close while this work waits for its turn. A null resource host gets the same
                // reply as a closed window.
                BridgeResourceHost *resources = m_host->projectWindowOpen() ? m_host->resources() : nullptr;
                return resources ? work(*resources) : bridgeErrorReply(QStringLiteral("No project open"));
            },
            m_stopping);
    }

    // As onMain, with the named project checked first.
    QJsonObject onProject(const Work &work)
    {
        // The project check and the work run in the same main-thread call, so the work sees the
        // state that was just checked.
        return onMain([this, &work](BridgeResourceHost &resources) {
            if (auto refused = projectCheckReply(*m_host, m_projectID))
                return *refused;
            return work(resources);
        });
    }

    QJsonObject projectListing(const QString &member,
                               const std::function<QJsonArray(BridgeResourceHost &, const QString &)> &read)
    {
        return onProject([&](BridgeResourceHost &r) { return listing(m_action, member, read(r, m_projectID)); });
    }

    QJsonObject viewAssets()
    {
        // Entries that are not text, or are empty, are dropped: ["a", 5, ""] leaves just "a". A
        // missing or non-array assetIDs gives an empty list.
        QStringList ids;
        for (const QJsonValue &value : m_body.value(QStringLiteral("assetIDs")).toArray())
            if (value.isString() && !value.toString().isEmpty())
                ids.append(value.toString());
        // With no usable ID the reply is an empty listing with count 0 and the host is not asked
        // for data, yet the project must still be open.
        return onProject([&](BridgeResourceHost &r) {
            return listing(m_action, QStringLiteral("assets"), ids.isEmpty() ? QJsonArray() : r.assetData(m_projectID, ids));
        });
    }

    QJsonObject addGlobalColours()
    {
        return onProject([this](BridgeResourceHost &r) {
            const QJsonObject outcome = r.addGlobalColours(m_body);
            // Success is judged by the returned IDs alone. Two IDs give ok 1 and count 2; an empty
            // or missing array gives ok 0, with the host's message passed on.
            const QJsonArray ids = outcome.value(QStringLiteral("colorIDArray")).toArray();
            return QJsonObject{{kOk, ids.isEmpty() ? 0 : 1},
                               {kAction, m_action},
                               {QStringLiteral("message"), outcome.value(QStringLiteral("message"))},
                               {kCount, ids.size()},
                               {QStringLiteral("colorIDs"), ids}};
        });
    }

    QJsonObject classMutation()
    {
        return onMain([this](BridgeResourceHost &r) {
            // The named project, when one is named as text, must be open;
            // the mutation itself reports a missing or odd project id.
            const QJsonValue id = m_body.value(QStringLiteral("projectID"));
            // A numeric projectID such as 7, or an empty one, skips this check and reaches the
            // mutation in the body as it was sent.
            if (id.isString() && !id.toString().isEmpty()) {
                if (auto refused = projectCheckReply(*m_host, id.toString()))
                    return *refused;
            }
            // run() sends just two actions here, so anything but add-project-class means
            // update-project-class.
            return m_action == QLatin1String("add-project-class") ? r.addClasses(m_body) : r.updateClasses(m_body);
        });
    }

    QJsonObject addAssets(const ResourceRouteTimeouts &timeouts)
    {
        // Has the same members as the normal reply at the end, so a client can read the counts and
        // arrays without first checking for failure.
        auto failedReply = [this](const QString &error) {
            return QJsonObject{{kOk, 0},
                               {kAction, m_action},
                               {QStringLiteral("added"), 0},
                               {QStringLiteral("failed"), 0},
                               {QStringLiteral("assetIDs"), QJsonArray()},
                               {QStringLiteral("failedURLs"), QJsonArray()},
                               {QStringLiteral("error"), error}};
        };
        // The wait below needs the main thread to run the work. Waiting on that same thread would
        // block it, so the call is refused first.
        if (onBridgeMainThread())
            return failedReply(QStringLiteral("add-asset must not block the main thread"));
        // The work gets its own copies of the host pointer and the body because the wait can end
        // by timeout while the work is still pending, after this object is gone.
        BridgeDocumentHost *host = m_host;
        const QJsonObject body = m_body;
        QJsonObject outcome;
        const BridgeWait wait = awaitMainThreadWork(
            [host, body](std::function<void(QJsonObject)> done) {
                BridgeResourceHost *resources = host->projectWindowOpen() ? host->resources() : nullptr;
                if (!resources) {
                    // A private marker that travels back through `outcome`; the code after the
                    // wait turns it into the "No project open" reply.
                    done(QJsonObject{{QStringLiteral("noWindow"), true}});
                    return;
                }
                // The callback is handed over to the host, and the wait counts as done once it has
                // been called with the report.
                resources->addAssets(body, std::move(done));
            },
            timeouts.addAssetMs, m_stopping, outcome);
        // Each way for the wait to end other than Done gets this reply. Its zero counts mean that
        // no report came in time, not that the host added nothing.
        if (wait != BridgeWait::Done)
            return failedReply(QStringLiteral("Timed out adding assets"));
        if (outcome.value(QStringLiteral("noWindow")).toBool())
            return bridgeErrorReply(QStringLiteral("No project open"));
        const QString error = outcome.value(QStringLiteral("error")).toString();
        const QJsonArray added = outcome.value(QStringLiteral("added")).toArray();
        const QJsonArray failed = outcome.value(QStringLiteral("failed")).toArray();
        // `ok` depends on the error text, not on the failed list: three assets added, one failed
        // and no error gives ok 1, added 3, failed 1.
        return QJsonObject{{kOk, error.isEmpty() ? 1 : 0},
                           {kAction, m_action},
                           {QStringLiteral("added"), added.size()},
                           {QStringLiteral("failed"), failed.size()},
                           {QStringLiteral("assetIDs"), added},
                           {QStringLiteral("failedURLs"), failed},
                           {QStringLiteral("error"), error}};
    }

    // Neither pointer is owned; the host and the stopping flag must outlive the request.
    BridgeDocumentHost *m_host;
    const std::atomic_bool *m_stopping;
    QJsonObject m_body;
    QString m_action;
    // Used by the handlers that go through onProject. classMutation reads the raw value from
    // m_body instead, because it must tell text from other types.
    QString m_projectID;
};

} // namespace

QJsonObject handleResourcesRoute(BridgeDocumentHost *host, const BridgeRequest &request,
                                 const ResourceRouteTimeouts &timeouts)
{
    // Comes before the body is read, so with no project open the client gets that answer even when
    // its body is malformed.
    if (auto closed = noOpenProjectReply(host, request.stopping))
        return *closed;
    QJsonObject body;
    if (auto refused = readBridgeJsonBody(request, false, body))
        return *refused;
    const QString action = bridgeActionOf(body);
    // A missing action is reported apart from an unknown one, which run() answers with the
    // action's name.
    if (action.isEmpty())
        return bridgeErrorReply(QStringLiteral("Missing project action"));
    ResourceRoute route(host, request, body, action);
    return route.run(timeouts);
}

} // namespace zunds
