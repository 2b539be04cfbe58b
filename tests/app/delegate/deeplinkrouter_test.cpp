/*
 * Feeds zundsapp links and Hype preview links to a DeepLinkRouter and checks which action each one
 * reaches. The router acts through host callbacks, the component and class system hooks and the
 * tool window openers, and the fixture replaces these with recorders. handleURLEvent() holds a
 * link while there is no start window and otherwise carries it out and raises the program, while
 * handleZundsActionURL() goes straight to the action. The hooks and openers are shared beyond one
 * router, so they are set before and removed after each test. Bundle downloads end later, so tests
 * wait for packageBundleFinished.
 */
#include "app/delegate/deeplinkrouter.h"
#include "components/packages/extensioninstaller.h"

#include "app/shell/toolwindowopeners.h"
#include "classes/classsystemhooks.h"
#include "components/componenthooks.h"
#include "model/jsonlinks.h"
#include "support/loopbackhttps.h"
#include "support/scriptedprompter.h"
#include "support/uitesthelpers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>

namespace zunds {
namespace {

struct RecordingComponents : ComponentHooks
{
    QStringList extensions, pacs;
    QByteArray pacBytes;
    bool pacFolderPrivate = false;
    QList<QPair<QUrl, QUrl>> previews;
    bool downloadExtensionUpdate(const QString &address) override
    {
        extensions << address;
        return true;
    }
    // Everything about the package has to be examined during this call, because its folder is
    // removed once the download object is deleted.
    bool quickInstallPac(const QString &path) override
    {
        pacs << path;
        const QFileInfo folder(QFileInfo(path).absolutePath());
        // Private means two things here: the folder lies directly in the temporary directory, and
        // only its owner has rights on it. Qt reports the rights of the owner and of the current
        // user separately, so both sets must be listed for the exact comparison.
        pacFolderPrivate = folder.absolutePath() == QFileInfo(QDir::tempPath()).absoluteFilePath() &&
                           folder.permissions() == (QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                    QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            pacBytes = file.readAll();
        return true;
    }
    void setHypeFeskPreviewURL(const QUrl &preview, const QUrl &mirror) override { previews.append({preview, mirror}); }
};

// Keeps each record added, but only the latest message, sound and open flag.
struct RecordingClasses : ClassSystemHooks
{
    QList<QVariantMap> added;
    QString message, sound;
    bool openManager = false;
    bool addNewLibraryClassToDocument(const QVariantMap &record, const QString &m, bool open,
                                      const QString &s) override
    {
        added << record;
        message = m;
        openManager = open;
        sound = s;
        return true;
    }
};

// Counts the warnings the link code writes, so refusals can be held to one line.
struct WarningCounter
{
    // Static because Qt takes a plain function pointer as handler, so the lambda cannot capture
    // anything. Only one counter may be alive at a time: a nested one would store this same
    // handler as the previous one and call itself without end.
    static inline int count = 0;
    static inline QtMessageHandler previous = nullptr;
    WarningCounter()
    {
        count = 0;
        previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context, const QString &text) {
            // Only warnings of the link category count. All messages are still passed on to the
            // earlier handler, so test output stays complete.
            if (type == QtWarningMsg && QByteArray(context.category) == "zunds.deeplinks")
                ++count;
            previous(type, context, text);
        });
    }
    ~WarningCounter() { qInstallMessageHandler(previous); }
};

class DeepLinkRouterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        components = std::make_shared<RecordingComponents>();
        classes = std::make_shared<RecordingClasses>();
        NeighbourHook<ComponentHooks>::install(components);
        NeighbourHook<ClassSystemHooks>::install(classes);
        // The callbacks read the fixture's fields at the moment they are called, so a test can
        // open a project or show the start window between two links.
        router.host.startWindowCreated = [this] { return startWindowShown; };
        router.host.docWindowIsOpen = [this] { return docOpen; };
        router.host.bringToFront = [this] { ++raised; };
        router.host.alert = [this](const QString &t, const QString &m) { prompter.basicAlert(t, m); };
        router.host.question = [this](const QString &m, const QString &t, const QString &a, const QString &b) {
            return prompter.question(m, t, a, b);
        };
        router.host.setDocumentHypePreviewURL = [this](const QUrl &url) { documentPreview = url; };
        // Begins from an empty table and registers two panels only. That is how the panel test
        // gets known panels that have no window.
        ToolWindowOpeners::instance().clear();
        ToolWindowOpeners::instance().registerOpener(toolwindow::fontManager, {[this] { opened << "fonts"; }, {}, {}});
        ToolWindowOpeners::instance().registerOpener(toolwindow::assetManager,
                                                      {[this] { opened << "assets"; }, {}, {}});
    }
    // The openers capture this fixture, so they must not outlive it. The hooks are cleared for the
    // same reason, to leave nothing for the next test.
    void TearDown() override
    {
        NeighbourHook<ComponentHooks>::install(nullptr);
        NeighbourHook<ClassSystemHooks>::install(nullptr);
        ToolWindowOpeners::instance().clear();
    }
    // Includes the titles of questions as well as alerts, since both are recorded in one list.
    QStringList alertTitles() const
    {
        QStringList titles;
        for (const auto &shown : prompter.shown)
            titles << shown.title;
        return titles;
    }
    // Two layers of encoding: the JSON becomes Base64, and that text is then encoded for a URL,
    // because Base64 can contain characters such as "+" and "=" that have a meaning in a query.
    static QString classLink(const QByteArray &json)
    {
        return "zundsapp://add/class?data=" +
               encodedURLStringForDeepLinkParameter(QString::fromLatin1(json.toBase64()));
    }
    // Returns at once if the spy already holds a signal. Callers therefore remove each one with
    // takeFirst() before waiting for the next download.
    bool waitForBundle(QSignalSpy &spy)
    {
        return test::waitUntil([&spy] { return !spy.isEmpty(); });
    }

    DeepLinkRouter router;
    test::ScriptedPrompter prompter;
    std::shared_ptr<RecordingComponents> components;
    std::shared_ptr<RecordingClasses> classes;
    bool startWindowShown = true;
    bool docOpen = false;
    int raised = 0;
    QStringList opened;
    QUrl documentPreview;
};

TEST_F(DeepLinkRouterTest, LinksBeforeTheStartWindowWaitInOneSlot)
{
    startWindowShown = false;
    router.handleURLEvent("zundsapp://open?panel=asset_manager");
    // Replaces the link before it, as there is a single slot and no queue. The asset manager must
    // never open.
    router.handleURLEvent("zundsapp://open?panel=font_manager");
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_EQ(raised, 0);
    startWindowShown = true;
    router.checkForPendingDeepLink();
    // The slot is emptied when its link is carried out, so the second check finds nothing and the
    // program is raised once only.
    router.checkForPendingDeepLink();
    EXPECT_EQ(opened, QStringList{"fonts"}); // only the later link, once
    EXPECT_EQ(raised, 1);
    EXPECT_TRUE(router.pendingDeepLinkURL().isEmpty());

    // The action name is matched without regard to case. Panel names are stricter, as the
    // "Font_Manager" row in the next test shows.
    router.handleURLEvent("zundsapp://OPEN?panel=font_manager"); // after the start window: at once
    EXPECT_EQ(opened, (QStringList{"fonts", "fonts"}));
}

TEST_F(DeepLinkRouterTest, PanelsFollowTheTableAndTheOpenProject)
{
    // Each row gives a link, whether a project is open, the panels expected to open and the alert
    // titles. The font manager is the one panel here that opens without a project. An unknown name
    // is silent when a project is open, and otherwise brings the same alert as a missing one.
    const struct
    {
        const char *link;
        bool docOpen;
        QStringList opened;
        QStringList alerts;
    } cases[] = {
        {"zundsapp://open?panel=font_manager", false, {"fonts"}, {}},
        {"zundsapp://open?panel=Font_Manager", false, {}, {"No Project Open"}},
        {"zundsapp://open", false, {}, {"No Project Open"}},
        {"zundsapp://open", true, {}, {}},
        {"zundsapp://open?panel=asset_manager", false, {}, {"No Project Open"}},
        {"zundsapp://open?panel=asset_manager", true, {"assets"}, {}},
        {"zundsapp://open?panel=nonsense", true, {}, {}},
        // Known panels whose windows are not built report themselves unavailable.
        {"zundsapp://open?panel=ext_manager", false, {}, {"Zunds"}},
        {"zundsapp://open?panel=code_editor", true, {}, {"Zunds"}},
        {"zundsapp://frobnicate?panel=font_manager", true, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.link);
        // All rows share one router and fixture, so the records are reset before each link.
        opened.clear();
        prompter.shown.clear();
        raised = 0;
        docOpen = c.docOpen;
        router.handleURLEvent(c.link);
        EXPECT_EQ(opened, c.opened);
        EXPECT_EQ(alertTitles(), c.alerts);
        EXPECT_EQ(raised, 1); // every action ends with the program in front
    }
}

TEST_F(DeepLinkRouterTest, MagicClassesReachTheClassSystemOnlyWhenWellFormed)
{
    // The apostrophe in the description checks that text comes through both layers of encoding
    // unchanged.
    const QByteArray record = R"({"name":"hero","description":"It's mine","breakpoint-1":[]})";
    router.handleURLEvent(classLink(record));
    EXPECT_TRUE(classes->added.isEmpty());
    // With no project open there is nothing to add to, so the user gets this alert in place of the
    // question.
    EXPECT_EQ(alertTitles(), QStringList{"No Project Open"});

    docOpen = true;
    // Asked first: what the link adds; a "No" changes nothing.
    prompter.questionAnswers = {false};
    router.handleURLEvent(classLink(record));
    EXPECT_TRUE(classes->added.isEmpty());
    EXPECT_EQ(prompter.shown.last().title, "Add Magic Class");
    EXPECT_TRUE(prompter.shown.last().message.contains("(.hero)"));
    // One answer for this link and one left for the canvas link further down.
    prompter.questionAnswers = {true, true};
    router.handleURLEvent(classLink(record));
    ASSERT_EQ(classes->added.size(), 1);
    EXPECT_EQ(classes->added.at(0).value("description").toString(), "It's mine");
    EXPECT_EQ(classes->message, "A Magic Class was added to this project.");
    EXPECT_EQ(classes->sound, "magic_insert");
    EXPECT_TRUE(classes->openManager);

    // A magic link from the canvas comes in as a URL, straight to the action.
    router.handleZundsActionURL(QUrl(classLink(R"({"name":"card"})")));
    EXPECT_EQ(classes->added.size(), 2);

    // Created only here, so warnings from the links above are not counted.
    WarningCounter warnings;
    // Valid Base64 and valid JSON, but an array. A class record has to be an object.
    router.handleURLEvent(classLink("[1,2]"));
    // Takes the part after "data=" from the class link, so the same well-formed payload is sent
    // under a different path.
    router.handleURLEvent("zundsapp://add/interaction?data=" + classLink(record).section("data=", 1));
    EXPECT_EQ(classes->added.size(), 2);
    EXPECT_EQ(WarningCounter::count, 1); // the array; the interaction is only logged
}

TEST_F(DeepLinkRouterTest, HostileLinksChangeNothingAndLogOneLine)
{
    // With a project open, a refusal cannot be put down to the "No Project Open" rule. The links
    // must fail on their own content.
    docOpen = true;
    // The record itself is well-formed JSON with a valid name; what is wrong is the 200 arrays
    // nested inside each other.
    QString deep = "{\"name\":\"a\",\"x\":" + QString(200, '[') + QString(200, ']') + "}";
    // Each entry breaks a different rule: length, percent escapes, Base64 characters, nesting, an
    // asset name that climbs out of its folder, plain http, login data in the download address, a
    // foreign scheme, and login data in the link. In the third, "%25zz" turns into the broken
    // "%zz" after one decoding.
    const QString hostile[] = {
        "zundsapp://open?panel=" + QString(20000, 'a'),
        "zundsapp://add/class?data=%zz",
        "zundsapp://add/class?data=%25zz",
        "zundsapp://add/class?data=eyJhIjox*fQ==",
        classLink(deep.toLatin1()),
        classLink(R"({"name":"x","assets":[{"name":"../../.bashrc","type":"base64","data":"AA=="}]})"),
        "zundsapp://install?url=http%3A%2F%2Fexample.com%2Fa.zexpac",
        "zundsapp://install?url=https%3A%2F%2Fuser%3Apw%40example.com%2Fa.zex",
        "http://evil.example/open?panel=font_manager",
        "zundsapp://me:pw@open?panel=font_manager",
    };
    for (const QString &link : hostile) {
        SCOPED_TRACE(link.left(90).toStdString());
        // A new counter for each link starts from zero, so exactly one warning is required:
        // neither silence nor a repeated line.
        WarningCounter warnings;
        router.handleURLEvent(link);
        EXPECT_EQ(WarningCounter::count, 1);
        EXPECT_TRUE(classes->added.isEmpty());
        EXPECT_TRUE(components->extensions.isEmpty());
        EXPECT_TRUE(opened.isEmpty());
        EXPECT_FALSE(router.downloadRunning());
    }
    for (const auto &shown : prompter.shown)
        EXPECT_NE(shown.kind, "question"); // nothing offered to install
}

TEST_F(DeepLinkRouterTest, InstallsAskFirstNamingFileAndHost)
{
    const QString zex = "zundsapp://install?url=https%3A%2F%2Fstore.example%2Fext%2FSlider.zex";
    // No answer has been scripted yet, and the prompter then answers no.
    router.handleURLEvent(zex); // declined
    EXPECT_TRUE(components->extensions.isEmpty());
    ASSERT_EQ(prompter.shown.size(), 1);
    EXPECT_EQ(prompter.shown.at(0).kind, "question");
    EXPECT_TRUE(prompter.shown.at(0).message.contains("Slider"));
    EXPECT_TRUE(prompter.shown.at(0).message.contains("store.example"));
    // The installer's one question, as a package opened from a folder asks it.
    const InstallQuestion asked = installQuestion("extension", "Slider", "store.example");
    EXPECT_EQ(prompter.shown.at(0).message, asked.message);
    EXPECT_EQ(prompter.shown.at(0).title, asked.title);
    EXPECT_EQ(raised, 1); // still brought to the front

    prompter.questionAnswers = {true};
    router.handleURLEvent(zex);
    // The nested address arrives decoded. The router hands it to the component system and does not
    // download the extension itself.
    EXPECT_EQ(components->extensions, QStringList{"https://store.example/ext/Slider.zex"});

    prompter.shown.clear();
    // The ending is compared with its case, so ".ZEXPAC" is refused just like a zip file or a link
    // with no address at all. None of the three leads to a question.
    router.handleURLEvent("zundsapp://install?url=https%3A%2F%2Fstore.example%2FPack.ZEXPAC");
    router.handleURLEvent("zundsapp://install?url=https%3A%2F%2Fstore.example%2Fa.zip");
    router.handleURLEvent("zundsapp://install");
    EXPECT_EQ(alertTitles(), (QStringList{"Unsupported File", "Unsupported File", "Unsupported File"}));
    EXPECT_FALSE(router.downloadRunning());

    // Without a component system nothing is offered.
    NeighbourHook<ComponentHooks>::install(nullptr);
    prompter.shown.clear();
    router.handleURLEvent(zex);
    ASSERT_EQ(prompter.shown.size(), 1);
    // The user must not be asked to agree to an install that cannot be carried out, so an alert
    // takes the question's place.
    EXPECT_EQ(prompter.shown.at(0).kind, "alert");
}

TEST_F(DeepLinkRouterTest, PackageBundlesDownloadIntoAPrivateFolderThatGoesAway)
{
    test::LoopbackHttps server;
    ASSERT_TRUE(server.isListening());
    // The downloads use https against a server on this machine, so the router needs the connection
    // settings that belong to that server.
    router.setDownloadSslConfiguration(server.clientConfiguration());
    server.route("/p/Shop%20Kit.zexpac", test::LoopbackHttps::Response{200, QByteArray(70000, 'z')});
    server.route("/p/..%2F..%2Fescape.zexpac", test::LoopbackHttps::Response{200, "esc"});
    server.route("/p/big.zexpac", test::LoopbackHttps::Response{200, QByteArray(5000, 'b')});
    server.route("/p/missing.zexpac", test::LoopbackHttps::Response{404, "gone"});
    // The address is already encoded and is encoded again as a parameter. "%20" travels as
    // "%2520", so that one decoding by the router gives back the address the server knows.
    auto link = [&](const QString &path) {
        return "zundsapp://install?url=" +
               QString::fromLatin1(QUrl::toPercentEncoding(server.url(path).toString(QUrl::FullyEncoded)));
    };

    // One yes for each of the four links below, including the two whose downloads fail.
    prompter.questionAnswers = {true, true, true, true};
    QSignalSpy finished(&router, &DeepLinkRouter::packageBundleFinished);
    // A link that arrives as the last download ends (before its object is
    // deleted) is taken, not turned away as still running.
    QList<bool> runningWhenFinished;
    QObject::connect(&router, &DeepLinkRouter::packageBundleFinished, &router,
                     [&] { runningWhenFinished << router.downloadRunning(); });
    // The first number is the size limit in bytes. The 70000 bytes of the first package fit within
    // 100000.
    router.setDownloadLimits({100000, 20000});
    router.handleURLEvent(link("/p/Shop%20Kit.zexpac"));
    ASSERT_TRUE(router.downloadRunning());
    EXPECT_TRUE(prompter.shown.at(0).message.contains("Shop Kit"));
    EXPECT_TRUE(prompter.shown.at(0).message.contains("127.0.0.1"));
    ASSERT_TRUE(waitForBundle(finished));
    EXPECT_TRUE(finished.takeFirst().at(0).toBool());
    ASSERT_EQ(components->pacs.size(), 1);
    EXPECT_EQ(QFileInfo(components->pacs.at(0)).fileName(), "Shop Kit.zexpac");
    EXPECT_EQ(components->pacBytes, QByteArray(70000, 'z'));
    // The private folder lives until the finished download object is deleted, and that deletion is
    // deferred. Running it here lets the next two lines check that file and folder are gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(QFileInfo::exists(components->pacs.at(0)));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(components->pacs.at(0)).absolutePath()));

    // A name that tries to climb out lands, reduced, in the private folder.
    router.handleURLEvent(link("/p/..%2F..%2Fescape.zexpac"));
    ASSERT_TRUE(waitForBundle(finished));
    EXPECT_TRUE(finished.takeFirst().at(0).toBool());
    ASSERT_EQ(components->pacs.size(), 2);
    EXPECT_EQ(QFileInfo(components->pacs.at(1)).fileName(), "escape.zexpac");
    EXPECT_TRUE(components->pacFolderPrivate);

    // Lowered so that the 5000 bytes of big.zexpac exceed 4096. The reply for missing.zexpac is
    // only four bytes long, so it fails for its 404 status and not for its size.
    router.setDownloadLimits({4096, 20000});
    for (const char *path : {"/p/big.zexpac", "/p/missing.zexpac"}) {
        SCOPED_TRACE(path);
        router.handleURLEvent(link(path));
        ASSERT_TRUE(waitForBundle(finished));
        EXPECT_FALSE(finished.takeFirst().at(0).toBool());
    }
    // Still the two earlier packages: a failed download never reaches the installer.
    EXPECT_EQ(components->pacs.size(), 2);
    // Four entries, so the running state is already cleared when the signal is sent, for failures
    // as well as successes.
    EXPECT_EQ(runningWhenFinished, QList<bool>(4, false));
}

TEST_F(DeepLinkRouterTest, LivePreviewsWaitForADocument)
{
    router.handleURLEvent("x-com-tumult-hype-preview://127.0.0.1:49152/preview/ABC123/index.html");
    EXPECT_EQ(alertTitles(), QStringList{"Hype Preview Unavailable"});
    EXPECT_EQ(router.hypePreviewURL().scheme(), "http");
    // Even with no project open the address is remembered and passed to the host. Only the
    // component system is left out.
    EXPECT_EQ(documentPreview, router.hypePreviewURL());
    EXPECT_TRUE(components->previews.isEmpty());

    docOpen = true;
    // The scheme is recognised in capitals too. It is replaced by http, while host, port and path
    // stay as they were.
    router.handleURLEvent("X-COM-TUMULT-HYPE-PREVIEW://127.0.0.1:49152/preview/ABC123/index.html");
    ASSERT_EQ(components->previews.size(), 1);
    EXPECT_EQ(components->previews.at(0).first.toString(), "http://127.0.0.1:49152/preview/ABC123/index.html");
    // The second address is built from the identifier in the first: "/preview/ABC123/index.html"
    // gives "/live/ABC123/", without the file name.
    EXPECT_EQ(components->previews.at(0).second.path(), "/live/ABC123/");
}

} // namespace
} // namespace zunds
