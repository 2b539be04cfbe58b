/*
 * Runs the project route against a fake document and compares two things for each table row: the
 * JSON reply and the exact list of calls the host received. A row goes through runCases, which
 * builds a fresh host with two projects, applies the row's setup, and sends the body through
 * callRoute. Rows for duplicate and open run off the main thread, since those actions wait for a
 * completion, and use short timeouts so that a completion that never comes ends soon. An empty
 * call list shows that a request was turned away before it reached a recorded host call.
 */
#include "ai/bridge/projectroutes.h"

#include "bridgetestsupport.h"
#include "fakedocumenthost.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;
using zunds::test::FakeDocumentHost;

namespace {

QJsonObject json(const QByteArray &text)
{
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(text, &error).object();
    // Catches a typing slip in an expected reply. Without it the text would parse to an empty
    // object and the failure would seem to lie in the route.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.constData();
    return object;
}

// Both sides of a comparison pass through here, and QJsonObject sorts its keys, so expected
// replies may be written in any key order. The order inside arrays still counts.
QString pretty(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

// Two open tabs: "Alpha" (active) and an unnamed one.
void twoProjects(FakeDocumentHost &host)
{
    // Added first and expected to stay active: the listing marks Alpha active after both are
    // added, and selecting AAAA0001 is answered with "Project already active".
    host.addProject(QStringLiteral("AAAA0001"), QStringLiteral("Alpha"),
                    {QStringLiteral("p1"), QStringLiteral("p2")});
    // The empty name is what makes the listing say "Unsaved Project". Its only page is q1, which
    // the home page cases rely on.
    host.addProject(QStringLiteral("BBBB0002"), QString(), {QStringLiteral("q1")});
}

struct RouteCase
{
    const char *name;
    // May be null; otherwise it runs after the two projects are added and can change the window,
    // the recents or how a completion behaves.
    std::function<void(FakeDocumentHost &)> setup;
    QByteArray body;
    QByteArray reply;
    // Compared whole and in order, so an extra, missing or reordered host call fails the row even
    // when the reply is right.
    QStringList calls;
    // Needed by actions that wait for a completion; on the main thread the route refuses to
    // duplicate.
    bool offMain = false;
};

QJsonObject callRoute(FakeDocumentHost &host, const QByteArray &body, bool offMain,
                      const ProjectRouteTimeouts &timeouts = {})
{
    BridgeRequest request;
    request.method = QStringLiteral("POST");
    request.path = QStringLiteral("/project");
    request.body = QString::fromUtf8(body);
    QJsonObject reply;
    // The lambda writes to locals by reference, so the helper must not return before the route has
    // answered.
    if (offMain)
        zunds::test::runOffMainThread([&] { reply = handleProjectRoute(&host, request, timeouts); });
    else
        reply = handleProjectRoute(&host, request, timeouts);
    return reply;
}

void runCases(const QList<RouteCase> &cases, const ProjectRouteTimeouts &timeouts = {})
{
    for (const RouteCase &c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each row keeps rows independent: a project created or a window closed in
        // one cannot affect the next, and both create rows can expect NEW00001.
        FakeDocumentHost host;
        twoProjects(host);
        if (c.setup)
            c.setup(host);
        // Drops whatever adding the projects and the setup recorded, so the list holds only what
        // the route itself called.
        host.calls.clear();
        const QJsonObject reply = callRoute(host, c.body, c.offMain, timeouts);
        EXPECT_EQ(pretty(reply), pretty(json(c.reply)));
        EXPECT_EQ(host.calls, c.calls);
    }
}

// Closes the window but leaves both projects in the fake, so a refusal comes from the window check
// and not from a missing project.
auto closed = [](FakeDocumentHost &host) { host.windowOpen = false; };

} // namespace

TEST(ProjectRoute, ListingReadingAndRefusals)
{
    const QString listing =
        R"([{"active":true,"name":"Alpha","path":"/projects/AAAA0001.zund","projectID":"AAAA0001"},)"
        R"({"active":false,"name":"Unsaved Project","path":"/projects/BBBB0002.zund","projectID":"BBBB0002"}])";
    // These must match what the fake reports for BBBB0002, with an empty name and one page.
    // Because the expected reply is built with projectInfoRecord too, the row checks which facts
    // reach the record, not the record's own layout.
    BridgeProjectFacts facts;
    facts.name = QString();
    facts.path = QStringLiteral("/projects/BBBB0002.zund");
    facts.projectID = QStringLiteral("BBBB0002");
    facts.pages = 1;
    QJsonObject info = projectInfoRecord(facts);
    info.insert(QStringLiteral("ok"), true);
    info.insert(QStringLiteral("action"), QStringLiteral("info"));

    // Projects and info need an open window, in whatever case the action is written, while recents
    // answers without one. Info looks the id up among the open projects before reading it, so
    // ZZZZ9999 costs one call and BBBB0002 two. A failure names its cause as closely as it can: an
    // action of 5 counts as missing, while Rename is unsupported and echoed in lower case.
    runCases({
        {"projects",
         nullptr,
         R"({"action":"projects"})",
         R"({"ok":true,"action":"projects","openProjectCount":2,"projects":)" + listing.toUtf8() + "}",
         {"getOpenProjectInfo"}},
        {"gate applies to any case",
         closed,
         R"({"action":"PROJECTS"})",
         R"({"ok":false,"error":"No project open"})",
         {}},
        {"info gated",
         closed,
         R"({"action":"Info","id":"AAAA0001"})",
         R"({"ok":false,"error":"No project open"})",
         {}},
        {"recents without a window",
         [](FakeDocumentHost &host) {
             // The recents reply must still come with the window closed, and its count is taken
             // from this one entry.
             host.windowOpen = false;
             host.recents = {QJsonObject{{"name", "Old"}, {"path", "/x/Old.zund"}, {"date", "2024-01-02"}}};
         },
         R"({"action":"recents"})",
         R"({"ok":true,"action":"recents","recentProjectCount":1,"recents":[{"date":"2024-01-02","name":"Old","path":"/x/Old.zund"}]})",
         {"recentProjects"}},
        {"info without id", nullptr, R"({"action":"info"})", R"({"ok":false,"action":"info"})", {}},
        {"info of a closed project",
         nullptr,
         R"({"action":"info","id":"ZZZZ9999"})",
         R"({"ok":false,"error":"Project not found","projectID":"ZZZZ9999"})",
         {"getOpenProjectInfo"}},
        {"info of a cached project",
         nullptr,
         R"({"action":"info","id":"BBBB0002"})",
         pretty(info).toUtf8(),
         {"getOpenProjectInfo", "getProjectInfo BBBB0002"}},
        {"missing action",
         nullptr,
         R"({"id":"AAAA0001"})",
         R"({"ok":false,"error":"Missing project action"})",
         {}},
        {"action not a string",
         nullptr,
         R"({"action":5})",
         R"({"ok":false,"error":"Missing project action"})",
         {}},
        {"unknown action",
         nullptr,
         R"({"action":"Rename"})",
         R"({"ok":false,"error":"Unsupported project action","action":"rename"})",
         {}},
        {"empty body", nullptr, "", R"({"ok":false,"error":"Missing request body"})", {}},
        {"body not an object",
         nullptr,
         "[]",
         R"({"ok":false,"error":"Invalid JSON body","details":"Unknown JSON error"})",
         {}},
    });
}

TEST(ProjectRoute, UpdateCreateAndSelect)
{
    // Only usable values are written. In the first row bogus is unknown and siteDesc is empty, so
    // projHomePageID and siteName remain, and the project is marked unsaved after the write. A
    // home page has to be one of the project's own pages: p1 belongs to AAAA0001 and is dropped
    // for BBBB0002, while siteAuthor still goes through. Create writes siteName but leaves out
    // siteTags, and with no settings it neither updates nor marks anything. Selecting the project
    // that is already active makes no host call.
    runCases({
        {"update of a cached project",
         nullptr,
         R"({"action":"update","id":"BBBB0002","siteName":"Shop","projHomePageID":"q1","bogus":"x","siteDesc":""})",
         R"({"ok":true,"action":"update","id":"BBBB0002","projectUpdated":true,"updatedKeys":["projHomePageID","siteName"]})",
         {"getOpenProjectInfo", "update BBBB0002 projHomePageID,siteName",
          "setProjectStateUnsaved BBBB0002"}},
        {"home page of another project is dropped",
         nullptr,
         R"({"action":"update","id":"BBBB0002","projHomePageID":"p1","siteAuthor":"Ann"})",
         R"({"ok":true,"action":"update","id":"BBBB0002","projectUpdated":true,"updatedKeys":["siteAuthor"]})",
         {"getOpenProjectInfo", "update BBBB0002 siteAuthor", "setProjectStateUnsaved BBBB0002"}},
        {"nothing usable",
         nullptr,
         R"({"action":"update","id":"AAAA0001","siteName":"","other":"x","siteTags":3})",
         R"({"ok":false,"action":"update","id":"AAAA0001","error":"No supported project settings supplied"})",
         {"getOpenProjectInfo"}},
        {"update without id",
         nullptr,
         R"({"action":"update","siteName":"x"})",
         R"({"ok":false,"error":"Missing projectID"})",
         {}},
        {"create with settings",
         nullptr,
         R"({"action":"create","siteName":"New","siteTags":"ignored"})",
         R"({"ok":true,"action":"create","projectCreated":true,"projectID":"NEW00001","updatedKeys":["siteName"]})",
         {"newProject", "update NEW00001 siteName", "setProjectStateUnsaved NEW00001"}},
        {"create without a window",
         closed,
         R"({"action":"create"})",
         R"({"ok":true,"action":"create","projectCreated":true,"projectID":"NEW00001","updatedKeys":[]})",
         {"newProject"}},
        {"create that makes nothing",
         [](FakeDocumentHost &host) { host.newProjectWorks = false; },
         R"({"action":"create"})",
         R"({"ok":false,"action":"create","error":"Failed to create project"})",
         {"newProject"}},
        {"select the active project",
         nullptr,
         R"({"action":"select","id":"AAAA0001"})",
         R"({"ok":true,"action":"select","projectSelected":true,"message":"Project already active","id":"AAAA0001"})",
         {}},
        {"select another tab",
         nullptr,
         R"({"action":"select","id":"BBBB0002"})",
         R"({"ok":true,"action":"select","projectSelected":true,"id":"BBBB0002"})",
         {"select BBBB0002"}},
        {"select a closed project",
         nullptr,
         R"({"action":"select","id":"ZZZZ9999"})",
         R"({"ok":false,"action":"select","error":"Could not select project","id":"ZZZZ9999"})",
         {"select ZZZZ9999"}},
        {"select without id",
         nullptr,
         R"({"action":"select"})",
         R"({"ok":false,"action":"select","error":"Missing project id"})",
         {}},
    });
}

TEST(ProjectRoute, CreateTwiceGivesTwoProjects)
{
    // Both requests go to the same host, since a fresh one would hand out NEW00001 again and hide
    // a repeated ID.
    FakeDocumentHost host;
    twoProjects(host);
    const QJsonObject first = callRoute(host, R"({"action":"create"})", false);
    const QJsonObject second = callRoute(host, R"({"action":"create"})", false);
    EXPECT_NE(first.value("projectID"), second.value("projectID"));
}

TEST(ProjectRoute, DuplicateWaitsForTheCopyOffTheMainThread)
{
    // The fake records the duplicate call but does not complete it, which leaves the route to its
    // timeout.
    auto never = [](FakeDocumentHost &host) {
        host.duplicateBehaviour = FakeDocumentHost::Completion::Never;
    };
    // The timeout row still lists its duplicate call: the work was started and may finish later,
    // which is why the error says a copy may still be made. The last row runs on the main thread,
    // where waiting would block it, so the route has to refuse before calling the host.
    runCases(
        {
            {"duplicate",
             nullptr,
             R"({"action":"duplicate","id":"BBBB0002"})",
             R"({"ok":true,"action":"duplicate","projectDuplicated":true,"sourceProjectID":"BBBB0002","originalProjectID":"BBBB0002","newProjectID":"COPY0001"})",
             {"duplicate BBBB0002"},
             true},
            {"duplicate of a closed project",
             nullptr,
             R"({"action":"duplicate","id":"ZZZZ9999"})",
             R"({"ok":false,"action":"duplicate","error":"Could not duplicate project","id":"ZZZZ9999"})",
             {"duplicate ZZZZ9999"},
             true},
            {"duplicate that never answers",
             never,
             R"({"action":"duplicate","id":"AAAA0001"})",
             R"({"ok":false,"action":"duplicate","error":"Timed out duplicating project; the copy may still be made","id":"AAAA0001"})",
             {"duplicate AAAA0001"},
             true},
            {"duplicate without a window",
             closed,
             R"({"action":"duplicate","id":"AAAA0001"})",
             R"({"ok":false,"error":"No project open"})",
             {},
             true},
            {"duplicate without id",
             nullptr,
             R"({"action":"duplicate"})",
             R"({"ok":false,"action":"duplicate","error":"Missing project id"})",
             {},
             true},
            {"duplicate on the main thread",
             nullptr,
             R"({"action":"duplicate","id":"AAAA0001"})",
             R"({"ok":false,"action":"duplicate","error":"duplicateProject must not block the main thread"})",
             {},
             false},
        },
        ProjectRouteTimeouts{200, 200});
}

TEST(ProjectRoute, OpenTakesOnlyProjectFilesAndWaitsForTheLoad)
{
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("Site.zund"));
    const QString text = dir.filePath(QStringLiteral("notes.txt"));
    // Both files exist and hold the same single byte, so only the name can explain why one is
    // opened and the other refused.
    for (const QString &path : {project, text}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
    }
    // Has the right suffix but is a folder, so a check of the suffix alone would let it through.
    QDir(dir.path()).mkdir(QStringLiteral("Folder.zund"));
    const QByteArray p = project.toUtf8();
    // Building the body as an object lets Qt escape the path, whatever characters the temporary
    // directory has in it.
    auto openBody = [](const QString &path) {
        return QJsonDocument(QJsonObject{{"action", "open"}, {"path", path}}).toJson(QJsonDocument::Compact);
    };
    // Adds the path to an expected reply, as it is only known at run time.
    auto withPath = [](const QByteArray &head, const QString &path) {
        QJsonObject object = json(head);
        object.insert(QStringLiteral("path"), path);
        return QJsonDocument(object).toJson(QJsonDocument::Compact);
    };
    // Never created, so the suffix is right and only the check for existence can refuse it.
    const QString missing = dir.filePath(QStringLiteral("Gone.zund"));
    const QString folder = dir.filePath(QStringLiteral("Folder.zund"));
    // The first row opens with the window closed, so open does not need one. Where the load fails
    // the host's own message is passed on, and where it never ends the reply warns that the
    // project may still open. The refused paths leave the call list empty: the file is checked
    // before the host is asked to load it.
    runCases(
        {
            {"loaded",
             closed,
             openBody(project),
             withPath(R"({"ok":true,"action":"open","projectOpened":true})", project),
             {"open " + project},
             true},
            {"fails to load",
             [](FakeDocumentHost &host) { host.openBehaviour = FakeDocumentHost::Completion::Fail; },
             openBody(project),
             withPath(R"({"ok":false,"action":"open","error":"The file is damaged."})", project),
             {"open " + project},
             true},
            {"load never ends",
             [](FakeDocumentHost &host) { host.openBehaviour = FakeDocumentHost::Completion::Never; },
             openBody(project),
             withPath(
                 R"({"ok":false,"action":"open","error":"Timed out opening project; it may still open"})",
                 project),
             {"open " + project},
             true},
            {"no path",
             nullptr,
             R"({"action":"open"})",
             R"({"ok":false,"action":"open","error":"Missing project file path"})",
             {},
             true},
            {"no such file",
             nullptr,
             openBody(missing),
             withPath(R"({"ok":false,"action":"open","error":"Project file does not exist"})", missing),
             {},
             true},
            {"a folder",
             nullptr,
             openBody(folder),
             withPath(R"({"ok":false,"action":"open","error":"Not a Zunds project file"})", folder),
             {},
             true},
            {"another kind of file",
             nullptr,
             openBody(text),
             withPath(R"({"ok":false,"action":"open","error":"Not a Zunds project file"})", text),
             {},
             true},
        },
        ProjectRouteTimeouts{200, 200});
    Q_UNUSED(p);
}
