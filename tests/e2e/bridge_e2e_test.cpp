// End to end: the real Zunds, started offscreen with two projects open, is
// driven by the real MCP client through ZundsMCPServer; its state is read back
// through the bridge. Requests without the token, with a foreign Host or with
// an Origin header are refused and change nothing. The tests share one Zunds
// run and build on each other in the order written.
#include "e2esupport.h"

#include "platform/preferences.h"
#include "support/testenvironment.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QThread>

#include <iostream>

namespace zunds::test {
namespace {

// Written into the project files before the start, these IDs later tell the projects apart in
// bridge replies. Several tests work out the project that is not active as "Beta if Alpha is
// active, else Alpha", which holds while just these two are open.
const QString kAlphaID = QStringLiteral("E2EALPHA");
const QString kBetaID = QStringLiteral("E2EBETA0");
const QString kGammaID = QStringLiteral("E2EGAMMA");

// canonicalFilePath() returns an empty string for a file that does not exist, so such a path is
// kept as given. Both sides of a path comparison go through this, so a symbolic link in the home
// folder's path cannot make two names of one file look different.
QString canonical(const QString &path)
{
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? path : resolved;
}

// QJsonObject keeps its keys sorted, so equal objects give equal text whatever order they were
// filled in: {{"ok", true}, {"action", "status"}} becomes {"action":"status","ok":true}. Comparing
// this text checks a whole reply, so an extra key fails as surely as a missing one.
std::string compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
}

// Everything the tests have in common, kept from one test to the next. A text in skip makes the
// tests skip, a text in error makes them fail. Members are destroyed in reverse order, so the
// client goes before the builder it talks to.
struct SharedRun
{
    QString skip;
    QString error;
    QString alphaPath, betaPath, gammaPath;
    BridgeConnection bridge;
    BuilderProcess builder;
    McpClientSession client;
    // Set by the quit test before it stops the builder, so that a test run after it fails in SetUp
    // with a clear message and not on a dead connection.
    bool quit = false;
};

// GoogleTest builds a new fixture object for each test, so the running programs hang on a static
// pointer and not on members of the fixture.
class BridgeEndToEnd : public ::testing::Test
{
public:
    // Runs once, before the first test. It reports nothing itself: it leaves its outcome in skip
    // or error, and SetUp turns that into a skip or a failure for each test.
    static void SetUpTestSuite()
    {
        s_run = new SharedRun;
        // isExecutable() is also false for a file that does not exist, so a build without the
        // program is skipped and not failed.
        if (!QFileInfo(zundsProgram()).isExecutable()) {
            s_run->skip = QStringLiteral("no Zunds program in this build: ") + zundsProgram();
            return;
        }
        if (!QFileInfo(mcpServerProgram()).isExecutable()) {
            s_run->skip = QStringLiteral("no ZundsMCPServer in this build");
            return;
        }
        // An empty result does not yet mean that the tests can run: startEverything may have set
        // skip instead, when the MCP client cannot be used here.
        s_run->error = startEverything(*s_run);
    }

    static void TearDownTestSuite()
    {
        delete s_run; // kills whatever still runs
        s_run = nullptr;
    }

protected:
    // A skip or a fatal failure in SetUp keeps the test body from running, so the tests can use
    // the bridge without checking it again. Skip has to be looked at first, because after an early
    // skip the builder was never started and isRunning() would turn the skip into a failure.
    void SetUp() override
    {
        if (!s_run->skip.isEmpty())
            GTEST_SKIP() << s_run->skip.toStdString();
        ASSERT_TRUE(s_run->error.isEmpty()) << s_run->error.toStdString();
        ASSERT_FALSE(s_run->quit) << "Zunds has already quit";
        ASSERT_TRUE(s_run->builder.isRunning()) << s_run->builder.diagnostics().toStdString();
    }

    // Prints what both processes had to say, but only for a failed test. GoogleTest calls TearDown
    // after a failed SetUp too, so a start that went wrong is also explained here.
    void TearDown() override
    {
        if (HasFailure() && s_run && s_run->skip.isEmpty()) {
            std::cout << s_run->builder.diagnostics().toStdString() << "\n---- MCP client stderr ----\n"
                      << s_run->client.stderrText().toStdString() << std::endl;
        }
    }

    static QString startEverything(SharedRun &run);

    // POST /project straight to the bridge, with the token.
    static QJsonObject project(const QJsonObject &body)
    {
        // Goes round the MCP client, so a test can check what a tool call did by a second route.
        // The status is checked with EXPECT because the ASSERT macros need a function that returns
        // void; after a wrong status the caller still gets the parsed reply.
        const RawReply reply = sendRaw(
            s_run->bridge.port, bridgeRequest("POST", "/project", s_run->bridge.port, s_run->bridge.token,
                                              QJsonDocument(body).toJson(QJsonDocument::Compact)));
        EXPECT_EQ(reply.status, 200) << reply.head.constData();
        return reply.json;
    }
    static QJsonObject openProjects() { return project({{"action", "projects"}}); }
    static QJsonObject info(const QString &id) { return project({{"action", "info"}, {"id", id}}); }
    // Returns the first project marked active, or an empty string if none is. Each call asks the
    // bridge anew, so a test that needs the state before a change must store the result first.
    static QString activeID()
    {
        for (const QJsonValue &entry : openProjects().value("projects").toArray()) {
            if (entry.toObject().value("active").toBool())
                return entry.toObject().value("projectID").toString();
        }
        return {};
    }
    // Keeps the order of the bridge's list, with one entry for each project listed. Tests take it
    // before and after a step to see whether a project was added.
    static QStringList openIDs()
    {
        QStringList ids;
        for (const QJsonValue &entry : openProjects().value("projects").toArray())
            ids << entry.toObject().value("projectID").toString();
        return ids;
    }

    // One tool call through the MCP client; the bridge's reply comes back as its text.
    static QJsonObject tool(const QString &name, const QJsonObject &arguments)
    {
        // Two levels of failure are checked: that the call went through, and that the tool did not
        // report an error. A bridge reply with "ok": false is neither of these. It comes back as a
        // normal reply, and tests such as the one for an unknown project ID compare it in full.
        const McpClientSession::Result result = s_run->client.call(name, arguments);
        EXPECT_TRUE(result.called) << name.toStdString() << ": " << result.failure.toStdString();
        EXPECT_FALSE(result.isError) << name.toStdString() << ": " << result.text.toStdString();
        return result.reply;
    }
    static QJsonObject projectTool(const QJsonObject &arguments)
    {
        return tool(QStringLiteral("manage_zunds_project"), arguments);
    }

    static SharedRun *s_run;
};

SharedRun *BridgeEndToEnd::s_run = nullptr;

// Brings the run up in the order its parts depend on: preferences, project files, builder,
// connection file, both projects listed, MCP client. Returns an empty string on success and also
// when it sets run.skip; otherwise the text says which step failed.
QString BridgeEndToEnd::startEverything(SharedRun &run)
{
    const quint16 port = pickBridgePort();
    if (port == 0)
        return QStringLiteral("no free loopback port for the bridge");
    {
        // Past the terms and the first-run set-up; the bridge on, on our port.
        Preferences prefs;
        // These must be on disk before the builder starts, since it takes its port from them; the
        // check of connection.json below expects that very port. The inner block ends the life of
        // prefs before then too.
        prefs.setBool(QStringLiteral("termsConditionsAgreeV8"), true);
        prefs.setBool(QStringLiteral("ZundsAlreadyBeenLaunched"), true);
        prefs.setBool(QStringLiteral("useMCPServer"), true);
        prefs.setNumber(QStringLiteral("MCPBridgeServerPort"), port);
        // Writes the values out before the next call, which is handed the file's path and not this
        // object.
        prefs.sync();
        test::closeOutsideAddresses(prefs.filePath());
    }
    const QString folder = qEnvironmentVariable("HOME") + QStringLiteral("/Projects");
    QDir().mkpath(folder);
    run.alphaPath = folder + QStringLiteral("/alpha.zund");
    run.betaPath = folder + QStringLiteral("/beta.zund");
    run.gammaPath = folder + QStringLiteral("/gamma.zund"); // opened later, through the client
    QString error;
    // The || stops at the first file that cannot be written, so error holds the message for that
    // one.
    if (!writeProjectFile(run.alphaPath, kAlphaID, QStringLiteral("Alpha Site"), &error) ||
        !writeProjectFile(run.betaPath, kBetaID, QStringLiteral("Beta Site"), &error) ||
        !writeProjectFile(run.gammaPath, kGammaID, QStringLiteral("Gamma Site"), &error))
        return QStringLiteral("could not write the project files: ") + error;

    // Gamma is left out on purpose: the open test needs a project file that exists but is not open
    // yet.
    if (!run.builder.start({run.alphaPath, run.betaPath}, &error))
        return error;

    // One limit for both waits below, not one for each. If the connection file takes 30 s to
    // appear, 15 s remain for the projects to open.
    const QDeadlineTimer deadline(45000);
    std::optional<BridgeConnection> connection;
    // The file is read before the deadline is tested, so there is at least one attempt. The loop
    // also ends as soon as the builder exits, so a crash at start is reported at once and not
    // after 45 s.
    while (!(connection = readConnectionFile()) && !deadline.hasExpired() && run.builder.isRunning())
        QThread::msleep(100);
    if (!connection)
        return QStringLiteral("no AI/connection.json from Zunds (is the bridge on?)\n") +
               run.builder.diagnostics();
    run.bridge = *connection;
    // The file must name the port set in the preferences and the IPv4 loopback address, with a
    // token of at least 32 characters. The message gives the token's length and leaves out the
    // token itself.
    if (run.bridge.port != port || run.bridge.host != QStringLiteral("127.0.0.1") ||
        run.bridge.token.size() < 32)
        return QStringLiteral("unexpected connection.json: port %1 host %2 token length %3")
            .arg(run.bridge.port)
            .arg(run.bridge.host)
            .arg(run.bridge.token.size());

    // Both projects open: the bridge lists both files.
    QJsonObject last;
    // Uses sendRaw and not project(), which would record a failure for any status but 200 while
    // the builder is still starting. The last reply is kept for the check and the message after
    // the loop.
    while (!deadline.hasExpired() && run.builder.isRunning()) {
        const RawReply reply = sendRaw(
            port, bridgeRequest("POST", "/project", port, run.bridge.token, R"({"action":"projects"})"));
        last = reply.json;
        QStringList paths;
        for (const QJsonValue &entry : last.value("projects").toArray())
            paths << canonical(entry.toObject().value("path").toString());
        // Looks for the two paths and not for a count, so the wait goes on until these very files
        // are listed.
        if (paths.contains(canonical(run.alphaPath)) && paths.contains(canonical(run.betaPath)))
            break;
        QThread::msleep(200);
    }
    // The loop can end by success, by the deadline or by the builder's exit, so the last reply
    // decides. The count must be exactly 2: an extra project fails as well, and an empty reply
    // counts as 0.
    if (last.value("openProjectCount").toInt() != 2)
        return QStringLiteral("both projects did not open in time; last projects reply: ") +
               QString::fromStdString(compact(last)) + QStringLiteral("\n") + run.builder.diagnostics();

    QString skip;
    // Started last, when the connection file exists and both projects are listed. A reason in skip
    // means the tests cannot run here, so it is stored and no error is returned; any other failure
    // to start is an error.
    if (!run.client.start(&skip, &error)) {
        if (!skip.isEmpty()) {
            run.skip = skip;
            return {};
        }
        return error;
    }
    return {};
}

TEST_F(BridgeEndToEnd, ClientReadsTheAppAndBothOpenProjects)
{
    EXPECT_TRUE(s_run->client.tools().contains("manage_zunds_app"));
    EXPECT_TRUE(s_run->client.tools().contains("manage_zunds_project"));
    // The token is for this user only.
    EXPECT_EQ(int(QFileInfo(connectionFilePath()).permissions()),
              int(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser));
    // The folder must be open to its owner alone (0700). Qt reports the rights of the current user
    // beside those of the owner, and as this user owns the folder both sets appear. The values are
    // compared for equality, so a single group or other bit fails.
    EXPECT_EQ(int(QFileInfo(QFileInfo(connectionFilePath()).absolutePath()).permissions()),
              int(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser |
                  QFile::WriteUser | QFile::ExeUser));

    const QJsonObject app = tool("manage_zunds_app", {{"action", "info"}});
    EXPECT_TRUE(app.value("ok").toBool()) << compact(app);
    EXPECT_EQ(app.value("app").toString(), "Zunds");
    EXPECT_EQ(app.value("description").toString(), "Zunds Website Builder");
    EXPECT_FALSE(app.value("version").toString().isEmpty());

    // Found over the builder's single-instance socket, without the bridge.
    const QJsonObject status = tool("manage_zunds_app", {{"action", "status"}});
    // The whole reply is compared, so the answer must hold these three keys and no others.
    EXPECT_EQ(compact(status), compact({{"ok", true}, {"action", "status"}, {"running", true}}));
    // A launch while it runs only brings it forward, and waits for its bridge.
    const QJsonObject launch = tool("manage_zunds_app", {{"action", "launch"}, {"waitUntilReady", true}});
    // "launched" false together with "activated" true is what tells a running builder brought
    // forward from a newly started one.
    EXPECT_EQ(compact(launch), compact({{"ok", true},
                                        {"action", "launch"},
                                        {"running", true},
                                        {"launched", false},
                                        {"activated", true},
                                        {"bridgeReady", true},
                                        {"message", "Zunds is ready"}}));

    const QJsonObject projects = projectTool({{"action", "projects"}});
    ASSERT_TRUE(projects.value("ok").toBool()) << compact(projects);
    EXPECT_EQ(projects.value("openProjectCount").toInt(), 2);
    // Keyed by ID, so the checks below do not depend on the order in which the bridge lists the
    // projects.
    QMap<QString, QString> pathByID;
    int active = 0;
    for (const QJsonValue &value : projects.value("projects").toArray()) {
        const QJsonObject entry = value.toObject();
        pathByID.insert(entry.value("projectID").toString(), canonical(entry.value("path").toString()));
        // Adds up the active marks, so that both no active project and two active ones fail the
        // check for exactly 1.
        active += entry.value("active").toBool() ? 1 : 0;
    }
    EXPECT_EQ(active, 1);
    EXPECT_EQ(pathByID.value(kAlphaID), canonical(s_run->alphaPath));
    EXPECT_EQ(pathByID.value(kBetaID), canonical(s_run->betaPath));

    // One of these two is active and the other in the background, so the loop reads facts from
    // both kinds of project.
    for (const auto &[id, site] : {std::pair{kAlphaID, "Alpha Site"}, std::pair{kBetaID, "Beta Site"}}) {
        const QJsonObject facts = projectTool({{"action", "info"}, {"id", id}});
        EXPECT_TRUE(facts.value("ok").toBool()) << compact(facts);
        EXPECT_EQ(facts.value("action").toString(), "info");
        EXPECT_EQ(facts.value("projectID").toString(), id);
        EXPECT_EQ(facts.value("siteName").toString(), site);
        EXPECT_GT(facts.value("pages").toInt(), 0) << id.toStdString();
    }
    // The same facts straight from the bridge: a plain JSON reply that no web page may read.
    const RawReply raw =
        sendRaw(s_run->bridge.port, bridgeRequest("POST", "/project", s_run->bridge.port, s_run->bridge.token,
                                                  R"({"action":"projects"})"));
    EXPECT_EQ(raw.status, 200);
    // The client must pass the bridge's reply on unchanged: the same question by either route
    // gives the same object.
    EXPECT_EQ(compact(raw.json), compact(projects));
    // Header names do not depend on case in HTTP, so the head is lowered once and searched for
    // lower-case text.
    const QByteArray head = raw.head.toLower();
    EXPECT_TRUE(head.contains("content-type: application/json")) << raw.head.constData();
    EXPECT_TRUE(head.contains("connection: close")) << raw.head.constData();
    EXPECT_FALSE(head.contains("access-control-allow-origin")) << raw.head.constData();

    // An unknown ID is answered with a reply that repeats the ID, not with a failed tool call;
    // tool() would record a failure if isError were set.
    const QJsonObject missing = projectTool({{"action", "info"}, {"id", "NOSUCHID"}});
    EXPECT_EQ(compact(missing),
              compact({{"ok", false}, {"error", "Project not found"}, {"projectID", "NOSUCHID"}}));
}

// The requests an outside page or another local program could try.
TEST_F(BridgeEndToEnd, RefusedRequestsChangeNothing)
{
    const quint16 port = s_run->bridge.port;
    const QByteArray token = s_run->bridge.token;
    // The state before the refused requests: the order of the projects, the active one and the
    // facts of each. The end of the test compares against it.
    const QStringList ids = openIDs();
    ASSERT_EQ(ids.size(), 2);
    const QString active = activeID();
    // With IDs [A, B] and A active this gives B; with B active it gives A. Update and select are
    // aimed at this one, so that either would show if it took effect.
    const QString other = ids.at(0) == active ? ids.at(1) : ids.at(0);
    QMap<QString, std::string> before;
    for (const QString &id : ids)
        before.insert(id, compact(info(id)));
    const std::string projectsBefore = compact(openProjects());

    // Each body is a valid command that would leave a visible trace: a new site name, another
    // active project, or one more project in the list. An unchanged state afterwards therefore
    // means that none was carried out.
    const QList<QByteArray> bodies = {
        QJsonDocument(QJsonObject{{"action", "update"}, {"id", other}, {"siteName", "Hijacked"}}).toJson(),
        QJsonDocument(QJsonObject{{"action", "select"}, {"id", other}}).toJson(),
        QJsonDocument(QJsonObject{{"action", "duplicate"}, {"id", active}}).toJson(),
        QJsonDocument(QJsonObject{{"action", "create"}, {"siteName", "Hijacked"}}).toJson(),
    };
    const QByteArray portText = QByteArray::number(port);
    // One way to be refused, with the expected status and error text. The request function builds
    // the bytes for a given body, so that each kind of refusal can be tried with each command.
    struct Refusal
    {
        const char *what;
        int status;
        const char *error;
        std::function<QByteArray(const QByteArray &body)> request;
    };
    // Five refusals with four bodies make 20 requests. The first two fail on the token and expect
    // 401; the other three carry the right token and expect 403, so there the header alone is the
    // reason. The lambdas capture local variables by reference, so the list must not outlive this
    // test.
    const QList<Refusal> refusals = {
        {"no token", 401, "Unauthorized",
         [&](const QByteArray &body) { return bridgeRequest("POST", "/project", port, {}, body); }},
        {"wrong token", 401, "Unauthorized",
         [&](const QByteArray &body) {
             // Replaces four characters by four, so the token keeps its length and differs only in
             // its content.
             return bridgeRequest("POST", "/project", port, QByteArray(token).replace(0, 4, "beef"), body);
         }},
        {"foreign Host", 403, "Forbidden",
         [&](const QByteArray &body) {
             QByteArray bytes = bridgeRequest("POST", "/project", port, token, body);
             // Depends on bridgeRequest writing exactly this Host line. If its text changed,
             // replace() would find nothing, the request would go out valid, and the check for 403
             // would fail.
             return bytes.replace("Host: 127.0.0.1:" + portText, "Host: attacker.example:" + portText);
         }},
        {"Host with another port", 403, "Forbidden",
         [&](const QByteArray &body) {
             QByteArray bytes = bridgeRequest("POST", "/project", port, token, body);
             // A local name is not enough: the port in the Host header has to match as well.
             return bytes.replace("Host: 127.0.0.1:" + portText, "Host: localhost:80");
         }},
        {"Origin header", 403, "Forbidden",
         [&](const QByteArray &body) {
             // The last argument is a complete header line, so it has to bring its own line
             // ending.
             return bridgeRequest("POST", "/project", port, token, body,
                                  "Origin: http://attacker.example\r\n");
         }},
    };
    for (const Refusal &refusal : refusals) {
        for (const QByteArray &body : bodies) {
            const RawReply reply = sendRaw(port, refusal.request(body));
            EXPECT_EQ(reply.status, refusal.status) << refusal.what << ": " << body.constData();
            // The refusal must hold nothing but the error, so no project data comes with it.
            EXPECT_EQ(compact(reply.json), compact({{"ok", false}, {"error", refusal.error}}))
                << refusal.what;
            EXPECT_FALSE(reply.head.toLower().contains("access-control-allow-origin")) << refusal.what;
        }
    }
    // A plain GET on another path needs the token too, not just the commands sent to /project.
    const RawReply appInfo = sendRaw(port, bridgeRequest("GET", "/app-info", port, {}));
    EXPECT_EQ(appInfo.status, 401);

    // Nothing reached the document window: same projects, same facts.
    EXPECT_EQ(compact(openProjects()), projectsBefore);
    for (const QString &id : ids)
        EXPECT_EQ(compact(info(id)), before.value(id)) << id.toStdString();
}

// The two cases are tried apart because a background project has no live window state to write to.
// The site tags written to the active project at the end are read again by the select test.
TEST_F(BridgeEndToEnd, UpdateWritesTheActiveAndABackgroundProject)
{
    const QString active = activeID();
    ASSERT_FALSE(active.isEmpty());
    const QString background = active == kAlphaID ? kBetaID : kAlphaID;

    const QJsonObject updated = projectTool({{"action", "update"},
                                             {"id", background},
                                             {"siteName", "Renamed Through MCP"},
                                             {"siteDesc", "Written while in the background"},
                                             {"docAdditionalCSSCode", ".e2e { color: red; }"}});
    EXPECT_TRUE(updated.value("ok").toBool()) << compact(updated);
    EXPECT_TRUE(updated.value("projectUpdated").toBool());
    // Sorted before the comparison, as the order of the keys is not part of what is checked.
    // "action" and "id" must not appear: they steer the request and are not settings.
    QStringList keys;
    for (const QJsonValue &key : updated.value("updatedKeys").toArray())
        keys << key.toString();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"docAdditionalCSSCode", "siteDesc", "siteName"}));

    // Read straight from the bridge, so the new values are confirmed by the stored state and not
    // just by the reply to the update.
    const QJsonObject backgroundFacts = info(background);
    EXPECT_EQ(backgroundFacts.value("siteName").toString(), "Renamed Through MCP");
    EXPECT_EQ(backgroundFacts.value("siteDesc").toString(), "Written while in the background");
    EXPECT_EQ(backgroundFacts.value("docAdditionalCSSCode").toString(), ".e2e { color: red; }");

    const QJsonObject activeUpdate =
        projectTool({{"action", "update"}, {"id", active}, {"siteTags", "e2e, bridge"}});
    EXPECT_TRUE(activeUpdate.value("ok").toBool()) << compact(activeUpdate);
    EXPECT_EQ(info(active).value("siteTags").toString(), "e2e, bridge");
    EXPECT_EQ(activeID(), active); // an update selects nothing
    EXPECT_EQ(openIDs().size(), 2);
}

// Needs the update test before it: the tags checked at the end were written there to the project
// that is active when this test begins.
TEST_F(BridgeEndToEnd, SelectBringsTheOtherProjectForwardAndKeepsTheUpdates)
{
    const QString active = activeID();
    ASSERT_FALSE(active.isEmpty());
    const QString other = active == kAlphaID ? kBetaID : kAlphaID;
    // Taken while the project is still in the background, to compare with its facts once it is in
    // front.
    const QJsonObject before = info(other);

    const QJsonObject selected = projectTool({{"action", "select"}, {"id", other}});
    EXPECT_EQ(compact(selected),
              compact({{"ok", true}, {"action", "select"}, {"projectSelected", true}, {"id", other}}));
    EXPECT_EQ(activeID(), other);
    // Selecting the project already in front is no error; it is answered with a message of its
    // own.
    const QJsonObject again = projectTool({{"action", "select"}, {"id", other}});
    EXPECT_EQ(again.value("message").toString(), "Project already active");

    // The settings written while each project was in the background or in
    // front survive the switch between live state and snapshot.
    QJsonObject after = info(other);
    // The active page is the one fact allowed to differ after the switch, so it is taken out of
    // both copies. All the others must match, including the number of pages.
    QJsonObject expected = before;
    after.remove("activePageID");
    expected.remove("activePageID");
    EXPECT_EQ(compact(after), compact(expected));
    // This project has just gone to the background, so its tags are now read from there.
    EXPECT_EQ(info(active).value("siteTags").toString(), "e2e, bridge");
}

TEST_F(BridgeEndToEnd, OpenAnswersOnceTheProjectHasLoaded)
{
    // Lies in a folder that exists, so the file itself is the only thing missing.
    const QString missing = QFileInfo(s_run->gammaPath).absolutePath() + QStringLiteral("/missing.zund");
    const QJsonObject refused = projectTool({{"action", "open"}, {"path", missing}});
    EXPECT_EQ(compact(refused), compact({{"ok", false},
                                         {"action", "open"},
                                         {"error", "Project file does not exist"},
                                         {"path", missing}}));
    // Taken after the refused open, right before the real one, to show below that the opened
    // project is new to the list.
    const QStringList before = openIDs();

    const QJsonObject opened = projectTool({{"action", "open"}, {"path", s_run->gammaPath}});
    EXPECT_EQ(
        compact(opened),
        compact({{"ok", true}, {"action", "open"}, {"projectOpened", true}, {"path", s_run->gammaPath}}));
    // Read at once: the reply came after the load, so the project is there in full.
    QString gammaID;
    for (const QJsonValue &entry : openProjects().value("projects").toArray()) {
        // The reply to open carries the path but no ID, so the project is found in the list by its
        // file. Both paths are made canonical, since the bridge may list it under another
        // spelling.
        if (canonical(entry.toObject().value("path").toString()) == canonical(s_run->gammaPath))
            gammaID = entry.toObject().value("projectID").toString();
    }
    ASSERT_FALSE(gammaID.isEmpty()) << "the opened project is not listed";
    EXPECT_FALSE(before.contains(gammaID));
    const QJsonObject facts = info(gammaID);
    EXPECT_EQ(facts.value("siteName").toString(), "Gamma Site");
    EXPECT_GT(facts.value("pages").toInt(), 0);

    // Opening must also enter the file in the list of recent projects. Only its presence is
    // checked, not its place.
    QStringList recentPaths;
    for (const QJsonValue &entry : projectTool({{"action", "recents"}}).value("recents").toArray())
        recentPaths << canonical(entry.toObject().value("path").toString());
    EXPECT_TRUE(recentPaths.contains(canonical(s_run->gammaPath))) << recentPaths.join(", ").toStdString();
}

TEST_F(BridgeEndToEnd, DuplicateAddsACopyWithTheProjectsSettings)
{
    // Runs right after the open above: the source's page may still be loading.
    const QString source = activeID();
    ASSERT_FALSE(source.isEmpty());
    // The new ID must be missing from this list and present in the one read afterwards, with the
    // count up by exactly one. Together these show that one project was added and no other
    // replaced.
    const QStringList before = openIDs();
    const QJsonObject sourceFacts = info(source);

    const QJsonObject copy = projectTool({{"action", "duplicate"}, {"id", source}});
    ASSERT_TRUE(copy.value("ok").toBool()) << compact(copy);
    EXPECT_TRUE(copy.value("projectDuplicated").toBool());
    EXPECT_EQ(copy.value("sourceProjectID").toString(), source);
    EXPECT_EQ(copy.value("originalProjectID").toString(), source);
    const QString newID = copy.value("newProjectID").toString();
    ASSERT_FALSE(newID.isEmpty());
    EXPECT_FALSE(before.contains(newID));

    const QStringList after = openIDs();
    EXPECT_EQ(after.size(), before.size() + 1);
    EXPECT_TRUE(after.contains(newID));
    const QJsonObject copyFacts = info(newID);
    // The copy keeps the site name unchanged and has as many pages as its source, compared with
    // facts read before the copy was made.
    EXPECT_EQ(copyFacts.value("siteName").toString(), sourceFacts.value("siteName").toString());
    EXPECT_EQ(copyFacts.value("pages").toInt(), sourceFacts.value("pages").toInt());
}

TEST_F(BridgeEndToEnd, CreateMakesANewActiveProjectWithItsSettings)
{
    const QStringList before = openIDs();
    // "projHomePageID" is sent along but must not come back in updatedKeys, which lists just the
    // author and the name. A caller cannot set this key when creating a project.
    const QJsonObject created = projectTool({{"action", "create"},
                                             {"siteName", "Made Through MCP"},
                                             {"siteAuthor", "E2E"},
                                             {"projHomePageID", "x"}});
    ASSERT_TRUE(created.value("ok").toBool()) << compact(created);
    EXPECT_TRUE(created.value("projectCreated").toBool());
    const QString newID = created.value("projectID").toString();
    ASSERT_FALSE(newID.isEmpty());
    EXPECT_FALSE(before.contains(newID));
    QStringList keys;
    for (const QJsonValue &key : created.value("updatedKeys").toArray())
        keys << key.toString();
    keys.sort();
    EXPECT_EQ(keys, (QStringList{"siteAuthor", "siteName"}));

    // Unlike an update, create changes the active project. The next tests rely on this, as they
    // take their project from activeID().
    EXPECT_EQ(activeID(), newID);
    EXPECT_EQ(openIDs().size(), before.size() + 1);
    const QJsonObject facts = info(newID);
    EXPECT_EQ(facts.value("siteName").toString(), "Made Through MCP");
    EXPECT_EQ(facts.value("siteAuthor").toString(), "E2E");
}

TEST_F(BridgeEndToEnd, PagesAreCreatedListedSelectedAndUpdated)
{
    // Right after create: the new project's canvas may still be loading, and
    // the page is made once it shows the project.
    const QString id = activeID();
    ASSERT_FALSE(id.isEmpty());
    // No project is named, so the page goes to the active one. The listing below names the project
    // by ID and so shows that the page landed there.
    const QJsonObject created = tool("manage_zunds_page", {{"action", "create"}, {"name", "Team"}});
    ASSERT_TRUE(created.value("ok").toBool()) << compact(created);
    const QString pageID = created.value("pageID").toString();
    ASSERT_FALSE(pageID.isEmpty());
    const QJsonObject listed = tool("manage_zunds_page", {{"action", "pages"}, {"projectID", id}});
    // Searches the reply's text for the ID, so the check holds wherever in the reply the page is
    // listed.
    EXPECT_NE(compact(listed).find(pageID.toStdString()), std::string::npos) << compact(listed);
    const QJsonObject selected = tool("manage_zunds_page", {{"action", "select"}, {"pageID", pageID}});
    EXPECT_TRUE(selected.value("pageSelected").toBool()) << compact(selected);
    // The title has double quotes, an apostrophe and a character outside ASCII. It must come back
    // unchanged from info below, so it has to survive each step of quoting on the way.
    const QJsonObject updated = tool("manage_zunds_page", {{"action", "update-info"},
                                                           {"projectID", id},
                                                           {"pageID", pageID},
                                                           {"title", "Our \"team\" — it's us"},
                                                           {"showNav", true}});
    EXPECT_TRUE(updated.value("pageUpdated").toBool()) << compact(updated);
    const QJsonObject info =
        tool("manage_zunds_page", {{"action", "info"}, {"projectID", id}, {"pageID", pageID}});
    EXPECT_EQ(info.value("title").toString(), QString::fromUtf8("Our \"team\" — it's us")) << compact(info);
    // The update changed the title and the navigation setting; the name given at creation must
    // still stand.
    EXPECT_EQ(info.value("name").toString(), "Team");
    const QJsonObject map = tool("manage_zunds_page", {{"action", "map"}});
    EXPECT_TRUE(map.value("ok").toBool()) << compact(map);
}

// Follows the pages test: its new, empty page is the active one.
TEST_F(BridgeEndToEnd, ASectionIsInsertedAndItsTextUpdated)
{
    // The limit cuts the list to one entry. The path to insert comes from this reply, so the test
    // does not depend on a particular section file.
    const QJsonObject listing =
        tool("manage_zunds_sections", {{"action", "sections"}, {"search", "hero"}, {"limit", 1}});
    ASSERT_GT(listing.value("total").toInt(), 0) << compact(listing);
    const QString path = listing.value("zunds").toArray().first().toObject().value("path").toString();
    const QJsonObject inserted =
        tool("manage_zunds_sections",
             {{"action", "insert"}, {"zunds", QJsonArray{QJsonObject{{"zundPath", path}}}}});
    // Here "ok" is a count and not a truth value, so the text holds 1 and not true.
    // QJsonValue::toBool() returns false for a number, so such replies need toInt() or a
    // comparison of the text.
    EXPECT_EQ(compact(inserted), R"({"insertedZunds":1,"ok":1})");
    // A file that exists but is no section must not be inserted. The refusal shows as both counts
    // being 0.
    const QJsonObject refused =
        tool("manage_zunds_sections",
             {{"action", "insert"}, {"zunds", QJsonArray{QJsonObject{{"zundPath", "/etc/hosts"}}}}});
    EXPECT_EQ(compact(refused), R"({"insertedZunds":0,"ok":0})");

    // The section's text elements appear in the map once the canvas has it.
    QString targetID;
    // Up to 50 attempts with 100 ms between them, so about 5 s plus the time of the calls. The
    // first element that allows its text to be set ends the search.
    for (int attempt = 0; attempt < 50 && targetID.isEmpty(); ++attempt) {
        const QJsonObject map = tool("manage_zunds_page", {{"action", "map"}});
        for (const QJsonValue &element : map.value("elements").toArray()) {
            if (element.toObject().value("supportedEdits").toArray().contains(QStringLiteral("set-text"))) {
                targetID = element.toObject().value("targetID").toString();
                break;
            }
        }
        if (targetID.isEmpty())
            QThread::msleep(100);
    }
    ASSERT_FALSE(targetID.isEmpty());
    const QJsonObject updated = tool("update_target_element", {{"targetIDs", QJsonArray{targetID}},
                                                               {"text", "Hello from \"MCP\" — it's here"}});
    EXPECT_TRUE(updated.value("ok").toBool()) << compact(updated);
    // Searches for a part of the new text with its quotes, which shows that the text reached the
    // page and that the search handles quotes as well.
    const QJsonObject found =
        tool("manage_zunds_page", {{"action", "map"}, {"textContains", "from \"MCP\""}});
    QStringList foundIDs;
    for (const QJsonValue &element : found.value("elements").toArray())
        foundIDs << element.toObject().value("targetID").toString();
    EXPECT_TRUE(foundIDs.contains(targetID)) << compact(found);
    // An ID with a quote, a bracket and a star must be refused for its form, with this very error,
    // and not be used to look up elements.
    const QJsonObject hostile =
        tool("update_target_element", {{"targetIDs", QJsonArray{"x\"],*"}}, {"text", "pwned"}});
    EXPECT_EQ(hostile.value("error").toString(), "Invalid targetID") << compact(hostile);
}

TEST_F(BridgeEndToEnd, ResourcesAddAndListAClassAndAColour)
{
    const QString id = activeID();
    const QJsonObject added =
        tool("manage_zunds_resources",
             {{"action", "add-project-class"},
              {"projectID", id},
              {"classes", QJsonArray{QJsonObject{{"name", "mcp-card"},
                                                 {"breakpoint", "lg"},
                                                 {"states", QJsonObject{{"normal", "padding: 8px;"}}}}}}});
    EXPECT_TRUE(added.value("completeSuccess").toBool()) << compact(added);
    // The class is added as "mcp-card" and listed with a leading dot, as a CSS selector, so the
    // search includes the dot.
    const QJsonObject classes = tool("manage_zunds_resources", {{"action", "class-list"}, {"projectID", id}});
    EXPECT_NE(compact(classes).find(".mcp-card"), std::string::npos) << compact(classes);
    const QJsonObject colour =
        tool("manage_zunds_resources",
             {{"action", "add-global-color"},
              {"projectID", id},
              {"colors", QJsonArray{QJsonObject{{"name", "Sea"}, {"color", "#0070E3"}}}}});
    // As with inserted sections, "ok" is the number of entries added, here 1 for the one colour
    // sent.
    EXPECT_EQ(colour.value("ok").toInt(), 1) << compact(colour);
    const QJsonObject colours =
        tool("manage_zunds_resources", {{"action", "global-color-list"}, {"projectID", id}});
    EXPECT_NE(compact(colours).find("Sea"), std::string::npos) << compact(colours);
}

TEST_F(BridgeEndToEnd, AnImageAddedFromAFileComesBackThroughTheAssetViewer)
{
    const QString id = activeID();
    const QString file = qEnvironmentVariable("HOME") + QStringLiteral("/mcp-dot.png");
    {
        // The block closes the file, which writes out what QFile still holds in its buffer. The
        // builder opens the file by its path in the next step and would otherwise risk reading it
        // incomplete.
        QFile png(file);
        ASSERT_TRUE(png.open(QIODevice::WriteOnly));
        png.write(QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+"
                                         "M9QDwADhgGAWjR9awAAAABJRU5ErkJggg=="));
    }
    const QJsonObject added = tool(
        "manage_zunds_resources", {{"action", "add-asset"},
                                   {"projectID", id},
                                   {"assets", QJsonArray{QJsonObject{{"name", "mcp-dot"}, {"path", file}}}}});
    EXPECT_EQ(added.value("ok").toInt(), 1) << compact(added);
    const QJsonObject listed = tool("manage_zunds_resources", {{"action", "asset-list"}, {"projectID", id}});
    QString assetID;
    for (const QJsonValue &entry : listed.value("assets").toArray()) {
        // Compares the start of the name only, so an ending added to it does no harm.
        if (entry.toObject().value("name").toString().startsWith("mcp-dot"))
            assetID = entry.toObject().value("id").toString();
    }
    ASSERT_FALSE(assetID.isEmpty()) << compact(listed);

    // Calls the client directly and not through tool(), because the answer is checked as text and
    // not as a JSON reply.
    const McpClientSession::Result viewed =
        s_run->client.call("manage_zunds_resources",
                           {{"action", "view-assets"}, {"projectID", id}, {"assetIDs", QJsonArray{assetID}}});
    ASSERT_TRUE(viewed.called) << viewed.failure.toStdString();
    EXPECT_FALSE(viewed.isError) << viewed.text.toStdString();
    EXPECT_TRUE(viewed.text.startsWith("Asset: mcp-dot")) << viewed.text.toStdString();
    // The text must end with the ID asked for and the size of the image, one pixel by one.
    EXPECT_TRUE(viewed.text.endsWith(QStringLiteral("\nID: ") + assetID +
                                     QStringLiteral("\nOriginal size: 1 \u00d7 1")))
        << viewed.text.toStdString();
}

// Last: the builder quits on SIGTERM and takes its connection file with it.
TEST_F(BridgeEndToEnd, QuitRemovesTheConnectionFile)
{
    // The client is ended first, while the bridge is still there, and must exit with 0.
    EXPECT_EQ(s_run->client.finish(), 0) << s_run->client.stderrText().toStdString();
    // Without this the last check would prove nothing, as a file that was never there would pass
    // it too.
    ASSERT_TRUE(QFileInfo::exists(connectionFilePath()));
    // Starts at -1 so that a code that was never filled in cannot pass for a clean exit.
    int exitCode = -1;
    // Set before the attempt, because a failing ASSERT below leaves the test at once and would
    // skip a later assignment.
    s_run->quit = true;
    ASSERT_TRUE(s_run->builder.terminate(20000, &exitCode)) << "Zunds did not quit within 20 s of SIGTERM";
    EXPECT_EQ(exitCode, 0);
    EXPECT_FALSE(QFileInfo::exists(connectionFilePath()));
}

} // namespace
} // namespace zunds::test
