// Publishing against real servers on 127.0.0.1: sshd for SFTP, vsftpd with
// and without TLS. The exported site goes up whole, again after an edit,
// names with "#", blanks and accents included; host keys, certificates and
// logins are checked; a killed server leaves whole files and a Retry
// finishes; Cancel stops after the current file; Browse lists folders.
#include "publishservers.h"

#include "platform/keychain.h"
#include "platform/preferences.h"
#include "platform/supportpaths.h"
#include "preview/publish/remoteclient.h"
#include "preview/publish/serverconnections.h"
#include "preview/publish/siteupload.h"
#include "support/testenvironment.h"
#include "support/uitesthelpers.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>

using namespace zunds;
using namespace zunds::test;

namespace {

// Shared by the whole suite, so its state carries over from test to test, above all the SFTP host
// key and whether sshd is running.
PublishServers *g_servers = nullptr;

// A site as the export tool writes it (when it is built), with the names
// that must survive the trip.
QString makePublishSite(const QString &folder)
{
    // Without the export tool the site consists only of the three files written below. An empty
    // result means success; otherwise it is the text of the failure.
    const QString exporter = QStringLiteral(ZUNDS_BINARY_DIR "/tools/zund-export");
    if (QFileInfo::exists(exporter)) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child should not inherit this run's test sharding. It needs no display with the
        // offscreen platform, and Chromium will not start its sandbox as root, which is the user
        // these servers need.
        env.remove(QStringLiteral("GTEST_TOTAL_SHARDS"));
        env.remove(QStringLiteral("GTEST_SHARD_INDEX"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.start(exporter, {fixturePath(QStringLiteral("archive/full.zund")), folder});
        p.waitForFinished(120000);
        if (p.exitCode() != 0)
            return QStringLiteral("zund-export failed: ") + QString::fromUtf8(p.readAllStandardError());
    }
    // A "#" would start the fragment if the name went into a URL unescaped, and the blank and the
    // umlaut need encoding too. The byte count is 8 for the signature and 9 for "-picture-".
    writeServerFile(folder + QStringLiteral("/img/a#b c.png"), QByteArray("\x89PNG\r\n\x1a\n-picture-", 17));
    writeServerFile(folder + QStringLiteral("/ü.html"), "<h1>Über</h1>");
    writeServerFile(folder + QStringLiteral("/css/deep/nested/x.css"), "a{color:red}");
    return {};
}

RemoteEndpoint endpointFor(const QString &protocol)
{
    RemoteEndpoint e;
    e.protocol = protocol;
    e.host = QStringLiteral("127.0.0.1");
    // Anything that is neither SFTP nor FTPS falls through to the plain FTP port. A test that
    // wants a mismatch changes the endpoint afterwards, as the refused logins do.
    e.port = protocol == kPublishSFTP ? g_servers->sftpPort
             : protocol == kPublishFTPS ? g_servers->ftpsPort
                                        : g_servers->ftpPort;
    e.username = g_servers->user;
    e.password = g_servers->password;
    e.knownHostsFile = supportFolderPath() + QStringLiteral("/ssh/known_hosts");
    e.caFile = g_servers->caFile;
    e.connectTimeoutSeconds = 10;
    e.stallSeconds = 10;
    return e;
}

SiteUploadReport runUpload(SiteUpload &upload, int timeoutMs = 120000)
{
    // The spy has to exist before start(), or a quick finish could be missed. If the signal has
    // already come, waiting is skipped, since wait() would look for another one. On a timeout the
    // caller gets an empty default report.
    QSignalSpy done(&upload, &SiteUpload::finished);
    upload.start();
    if (done.isEmpty())
        done.wait(timeoutMs);
    return done.isEmpty() ? SiteUploadReport{} : done.first().first().value<SiteUploadReport>();
}

QString reportText(const SiteUploadReport &r)
{
    QString text = r.loginError;
    // Both values go in with one arg() call, so a file name that itself holds "%2" is not filled
    // in a second time.
    for (const auto &f : r.failed)
        text += QStringLiteral("\n%1: %2").arg(f.first, f.second);
    return text;
}

// Starts the servers once for all tests and skips each test when they are not available. Tests
// that share the suite must therefore leave sshd running and the known hosts file in step with its
// current key.
class PublishRoad : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Lets the report travel through the finished signal as a QVariant, from which runUpload
        // reads it.
        qRegisterMetaType<SiteUploadReport>();
        g_servers = new PublishServers;
    }
    static void TearDownTestSuite()
    {
        delete g_servers;
        g_servers = nullptr;
    }
    void SetUp() override
    {
        if (!g_servers->available())
            GTEST_SKIP() << "publishing servers not available: " << g_servers->whyUnavailable.toStdString();
        // The known hosts file named in endpointFor lies in this folder.
        QDir(supportFolderPath()).mkpath(QStringLiteral("ssh"));
    }
    // A folder of the account's home, made as the account has it.
    QString remote(const QString &name) const
    {
        const QString path = g_servers->home + QLatin1Char('/') + name;
        // Only a plain name that is missing gets a folder, handed to the account because the test
        // itself runs as root. remote("killed") makes one, while remote("cancelled/00.txt") just
        // joins the path. "changed-key" is left out because its test checks that the upload never
        // made that folder.
        if (!QFileInfo::exists(path) && !name.contains(QLatin1Char('/')) && name != QLatin1String("changed-key")) {
            QDir().mkpath(path);
            runQuiet(QStringLiteral("/bin/chown"), {g_servers->user, path});
        }
        return path;
    }
    bool trustNewKeys(RemoteEndpoint e)
    {
        // Says yes to any new host key and opens the home folder once, after which the key is in
        // the known hosts file. Uploads in later steps set no question of their own and depend on
        // this.
        RemoteClient client(std::move(e));
        client.askNewHostKey = [](const HostKeyFacts &) { return true; };
        QString error;
        return client.checkFolder(g_servers->home, &error);
    }
};

} // namespace

TEST_F(PublishRoad, eachProtocolLeavesTheExportedTreeOnTheServerAgainAfterAnEdit)
{
    QTemporaryDir local;
    const QString site = local.filePath(QStringLiteral("site"));
    const QString made = makePublishSite(site);
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    QMap<QString, QByteArray> expected = folderTree(site);
    // The test expects this file to stay behind on the local side, so it is not part of the tree
    // compared with the server.
    expected.remove(QStringLiteral(".zunds-export"));
    ASSERT_TRUE(expected.contains(QStringLiteral("ü.html")));

    // The password as the program keeps it: the list and the keychain.
    Preferences prefs;
    MemoryKeychain keys;
    ServerConnectionList list(prefs, keys);
    for (const QString &protocol : {kPublishSFTP, kPublishFTPS, kPublishFTP}) {
        SCOPED_TRACE(protocol.toStdString());
        ServerConnection c = list.addConnection();
        c.protocol = protocol;
        c.host = QStringLiteral("127.0.0.1");
        c.port = QString::number(endpointFor(protocol).port);
        c.username = g_servers->user;
        c.remotePath = remote(QStringLiteral("site-") + protocol);
        ASSERT_TRUE(list.updateConnection(c));
        // The password goes through the list and the keychain and is read back below, so the
        // upload logs in with what was stored and not with the servers' own copy.
        ASSERT_TRUE(list.setPassword(c.id, g_servers->password));
        if (protocol == kPublishSFTP)
            ASSERT_TRUE(trustNewKeys(endpointFor(protocol)));

        RemoteEndpoint e = endpointFor(protocol);
        e.password = list.password(c.id).value_or(QString());
        SiteUpload first(e, site, c.remotePath, siteUploadFiles(site));
        const SiteUploadReport report = runUpload(first);
        ASSERT_TRUE(report.complete()) << reportText(report).toStdString();
        // Compares names and bytes in both directions, so a missing, extra or changed file fails.
        EXPECT_EQ(folderTree(c.remotePath), expected);

        // An edit: a page changes, a file is added; the rest is sent again
        // and replaces what is there.
        QMap<QString, QByteArray> edited = expected;
        edited[QStringLiteral("ü.html")] = "<h1>Über uns, neu</h1>";
        edited[QStringLiteral("img/new one.png")] = "second picture";
        // The edited site is written out whole into a second folder and sent to the same remote
        // path. The old files there must be replaced, and the new one must appear beside them.
        QTemporaryDir next;
        for (auto it = edited.cbegin(); it != edited.cend(); ++it)
            writeServerFile(next.filePath(it.key()), it.value());
        SiteUpload second(e, next.path(), c.remotePath, siteUploadFiles(next.path()));
        const SiteUploadReport again = runUpload(second);
        ASSERT_TRUE(again.complete()) << reportText(again).toStdString();
        EXPECT_EQ(folderTree(c.remotePath), edited);
    }
    // The password is in no file the program keeps.
    prefs.sync();
    // Goes through hidden files too, in the home and the support folder. Files of 64 MiB or more
    // are passed over, so that none that large is read into memory.
    for (const QString &root : {QDir::homePath(), supportFolderPath()}) {
        QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (f.size() < 64 * 1024 * 1024 && f.open(QIODevice::ReadOnly))
                EXPECT_FALSE(f.readAll().contains(g_servers->password.toUtf8())) << f.fileName().toStdString();
        }
    }
}

TEST_F(PublishRoad, sftpHostKeysAreAskedOnceAndAChangedKeyIsRefused)
{
    // An earlier test may have trusted the key already, and then no question would come.
    QFile::remove(supportFolderPath() + QStringLiteral("/ssh/known_hosts"));
    RemoteEndpoint e = endpointFor(kPublishSFTP);
    QString error;
    {
        // A new key: the question shows the fingerprint ssh-keygen -l
        // prints; refused, nothing is trusted.
        RemoteClient client(e);
        QList<HostKeyFacts> asked;
        // Answering false must make the connection fail, and the next client must be asked again
        // since nothing was stored.
        client.askNewHostKey = [&asked](const HostKeyFacts &f) {
            asked << f;
            return false;
        };
        EXPECT_FALSE(client.checkFolder(g_servers->home, &error));
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(g_servers->sshdKeyFingerprintLine().contains(asked.first().fingerprint))
            << asked.first().fingerprint.toStdString() << " / " << g_servers->sshdKeyFingerprintLine().toStdString();
        EXPECT_EQ(asked.first().keyType, QStringLiteral("ED25519"));
    }
    // The lambda runs at once and gives back the fingerprint that was accepted. It uses EXPECT and
    // not ASSERT, because ASSERT returns without a value and would not compile in a function that
    // returns a string.
    const QString oldFingerprint = [&] {
        RemoteClient client(e);
        QString fingerprint;
        client.askNewHostKey = [&fingerprint](const HostKeyFacts &f) {
            fingerprint = f.fingerprint;
            return true;
        };
        EXPECT_TRUE(client.checkFolder(g_servers->home, &error)) << error.toStdString();
        return fingerprint;
    }();
    {
        // Known now: no question.
        RemoteClient client(e);
        int questions = 0;
        // Counts the call and then answers true, so a question that should not come would show in
        // the counter and not as a failed login.
        client.askNewHostKey = [&questions](const HostKeyFacts &) { return ++questions, true; };
        EXPECT_TRUE(client.checkFolder(g_servers->home, &error)) << error.toStdString();
        EXPECT_EQ(questions, 0);
    }
    // The port stays the same, so the client finds its stored entry for this server and sees a
    // different key under it.
    ASSERT_TRUE(g_servers->replaceHostKey());
    QTemporaryDir local;
    writeServerFile(local.filePath(QStringLiteral("index.html")), "changed key must not see this");
    SiteUpload upload(e, local.path(), remote(QStringLiteral("changed-key")), siteUploadFiles(local.path()));
    int questions = 0;
    // The handler would accept anything. A count of 0 therefore shows that a changed key is
    // refused outright, without being offered as a new one.
    upload.askNewHostKey() = [&questions](const HostKeyFacts &) { return ++questions, true; };
    const SiteUploadReport report = runUpload(upload);
    EXPECT_EQ(questions, 0);
    EXPECT_FALSE(report.loginError.isEmpty());
    // The message names the fingerprint trusted before, so the user can compare it.
    EXPECT_TRUE(report.loginError.contains(oldFingerprint)) << report.loginError.toStdString();
    EXPECT_FALSE(QFileInfo::exists(remote(QStringLiteral("changed-key"))));
    // The next tests meet the new key afresh.
    QFile::remove(supportFolderPath() + QStringLiteral("/ssh/known_hosts"));
}

TEST_F(PublishRoad, refusedLoginsAndCertificatesSendNothing)
{
    // Without a trusted host key the SFTP case would stop at the key and never reach the wrong
    // password.
    ASSERT_TRUE(trustNewKeys(endpointFor(kPublishSFTP)));
    QTemporaryDir local;
    writeServerFile(local.filePath(QStringLiteral("index.html")), "never sent");
    // Each case starts from a working endpoint and spoils one thing, so the refusal can only come
    // from that change.
    struct Case
    {
        const char *name;
        QString protocol;
        std::function<void(RemoteEndpoint &)> change;
    } cases[] = {
        {"wrong SFTP password", kPublishSFTP, [](RemoteEndpoint &e) { e.password += QStringLiteral("nope"); }},
        {"wrong FTPS password", kPublishFTPS, [](RemoteEndpoint &e) { e.password += QStringLiteral("nope"); }},
        {"wrong FTP password", kPublishFTP, [](RemoteEndpoint &e) { e.password += QStringLiteral("nope"); }},
        {"untrusted certificate", kPublishFTPS, [](RemoteEndpoint &e) { e.caFile.clear(); }},
        {"FTPS to a plain-only server", kPublishFTPS,
         [](RemoteEndpoint &e) { e.port = g_servers->ftpPort; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RemoteEndpoint e = endpointFor(c.protocol);
        c.change(e);
        const QString target = remote(QStringLiteral("refused"));
        SiteUpload upload(e, local.path(), g_servers->home, siteUploadFiles(local.path()));
        const SiteUploadReport report = runUpload(upload);
        EXPECT_FALSE(report.loginError.isEmpty());
        EXPECT_TRUE(report.sent.isEmpty());
        // A refused login must account for the file as not sent, and the check on the disk
        // confirms that nothing was written.
        EXPECT_EQ(report.notSent, QStringList{QStringLiteral("index.html")});
        EXPECT_FALSE(QFileInfo::exists(g_servers->home + QStringLiteral("/index.html")));
        // An FTPS connection must not fall back to plain FTP when the server offers no TLS, and
        // the message has to say why.
        if (QString(c.name).startsWith(QLatin1String("FTPS to")))
            EXPECT_TRUE(report.loginError.contains(QLatin1String("encrypted"))) << report.loginError.toStdString();
    }
}

TEST_F(PublishRoad, aKilledServerLeavesWholeFilesAndRetrySendsTheRest)
{
    ASSERT_TRUE(trustNewKeys(endpointFor(kPublishSFTP)));
    QTemporaryDir local;
    // Every file has its own length, and neighbours differ in their letter: 000 holds 98304 times
    // "a", 027 holds 98331 times "b" (27 % 26 = 1). A cut or swapped file cannot pass for the
    // right one.
    for (int i = 0; i < 120; ++i)
        writeServerFile(local.filePath(QStringLiteral("f/%1.bin").arg(i, 3, 10, QLatin1Char('0'))),
                        QByteArray(96 * 1024 + i, char('a' + i % 26)));
    const QMap<QString, QByteArray> expected = folderTree(local.path());
    const QString target = remote(QStringLiteral("killed"));
    SiteUpload upload(endpointFor(kPublishSFTP), local.path(), target, siteUploadFiles(local.path()));
    // Written on the worker's thread and read on the test's, hence atomic.
    std::atomic<bool> killed = false;
    // On the worker, right after the tenth file.
    const qint64 sshd = g_servers->sshdPid();
    QObject::connect(
        &upload, &SiteUpload::progress, &upload,
        [&killed, sshd](int done, int, const QString &) {
            // The direct connection runs this inside the worker between two files. A queued call
            // would come only when this thread's event loop got to it, with an unknown number of
            // files sent by then. The exchange makes sure the kill happens once.
            if (done == 10 && !killed.exchange(true))
                PublishServers::killProcessTree(sshd);
        },
        Qt::DirectConnection);
    const SiteUploadReport report = runUpload(upload);
    ASSERT_TRUE(killed);
    // The processes were already killed by id; this collects the ended sshd and clears its
    // QProcess before the restart.
    g_servers->killSshd();
    EXPECT_FALSE(report.failed.isEmpty() && report.notSent.isEmpty());
    EXPECT_GE(report.sent.size(), 10);
    EXPECT_FALSE(report.left().isEmpty());
    // What is there under a file's name is that file, whole.
    const QMap<QString, QByteArray> partial = folderTree(target);
    for (auto it = partial.cbegin(); it != partial.cend(); ++it) {
        // A part that was being sent when the server died may remain under a temporary name, and
        // it may be incomplete.
        if (QFileInfo(it.key()).fileName().startsWith(QLatin1String(".zunds-")))
            continue;
        EXPECT_EQ(it.value(), expected.value(it.key())) << it.key().toStdString();
    }
    // Host key and port are kept across the restart, so the known hosts entry still fits. The
    // retry gets only what the first report lists as left.
    ASSERT_TRUE(g_servers->restartSshd());
    SiteUpload retry(endpointFor(kPublishSFTP), local.path(), target, report.left());
    const SiteUploadReport second = runUpload(retry);
    ASSERT_TRUE(second.complete()) << reportText(second).toStdString();
    QMap<QString, QByteArray> after = folderTree(target);
    after.removeIf([](const auto &entry) { return QFileInfo(entry.key()).fileName().startsWith(QLatin1String(".zunds-")); });
    EXPECT_EQ(after, expected);
}

TEST_F(PublishRoad, cancelStopsAfterTheCurrentFile)
{
    QTemporaryDir local;
    for (int i = 0; i < 40; ++i)
        writeServerFile(local.filePath(QStringLiteral("%1.txt").arg(i, 2, 10, QLatin1Char('0'))), QByteArray(2048, 'x'));
    SiteUpload upload(endpointFor(kPublishFTP), local.path(), remote(QStringLiteral("cancelled")),
                      siteUploadFiles(local.path()));
    // Without a receiver object the lambda runs directly in the emitting thread, so the cancel
    // arrives between two files.
    QObject::connect(&upload, &SiteUpload::progress, [&upload](int done, int, const QString &) {
        if (done == 3)
            upload.cancel();
    });
    const SiteUploadReport report = runUpload(upload);
    EXPECT_TRUE(report.cancelled);
    EXPECT_TRUE(report.failed.isEmpty());
    EXPECT_GE(report.sent.size(), 3);
    EXPECT_LT(report.sent.size(), 40);
    // With no failures, sent and not sent together must make up all 40, so no file is lost from
    // the report. The loops below hold each list against the disk.
    EXPECT_EQ(report.sent.size() + report.notSent.size(), 40);
    for (const QString &f : report.sent)
        EXPECT_TRUE(QFileInfo::exists(remote(QStringLiteral("cancelled/") + f)));
    for (const QString &f : report.notSent)
        EXPECT_FALSE(QFileInfo::exists(remote(QStringLiteral("cancelled/") + f)));
}

// An upload that goes away while its worker sends (the publishing window
// closed with the program) stops after the current file and waits for the
// worker, which reads the upload's lists until it ends; what reached the
// server is whole.
TEST_F(PublishRoad, anUploadThatGoesAwayMidwayStopsAfterItsFile)
{
    QTemporaryDir local;
    for (int i = 0; i < 60; ++i)
        writeServerFile(local.filePath(QStringLiteral("%1.txt").arg(i, 2, 10, QLatin1Char('0'))), QByteArray(4096, 'y'));
    // Repeated because the moment of destruction falls differently each time; each round has a
    // folder of its own, so it counts only its own files.
    for (int round = 0; round < 3; ++round) {
        const QString folder = remote(QStringLiteral("gone-%1").arg(round));
        auto upload = std::make_unique<SiteUpload>(endpointFor(kPublishFTP), local.path(), folder,
                                                   siteUploadFiles(local.path()));
        QSignalSpy progress(upload.get(), &SiteUpload::progress);
        upload->start();
        ASSERT_TRUE(waitUntil([&] { return progress.size() >= 3; }, 60000));
        // Destroys the upload on this thread while the worker is still sending. The tree is read
        // right after it, which works only if the destructor has waited for the worker to end.
        upload.reset();
        const QMap<QString, QByteArray> sent = folderTree(folder);
        EXPECT_GE(sent.size(), 3);
        EXPECT_LT(sent.size(), 60);
        // No temporary names are filtered out here, so a half-written part left behind would fail
        // as well.
        for (auto it = sent.cbegin(); it != sent.cend(); ++it)
            EXPECT_EQ(it.value(), QByteArray(4096, 'y')) << it.key().toStdString();
    }
}

TEST_F(PublishRoad, browseListsFoldersOnEachProtocol)
{
    ASSERT_TRUE(trustNewKeys(endpointFor(kPublishSFTP)));
    // "inner" lies one level further down and must not show in the first listing. The blank in
    // "public html" tests the quoting of paths.
    QDir(g_servers->home).mkpath(QStringLiteral("browse/public html/inner"));
    QDir(g_servers->home).mkpath(QStringLiteral("browse/logs"));
    writeServerFile(remote(QStringLiteral("browse/file.txt")), "x");
    // The folders and the file were made as root, so they are handed to the account that lists
    // them.
    runQuiet(QStringLiteral("/bin/chown"), {QStringLiteral("-R"), g_servers->user, remote(QStringLiteral("browse"))});
    for (const QString &protocol : {kPublishSFTP, kPublishFTPS, kPublishFTP}) {
        SCOPED_TRACE(protocol.toStdString());
        RemoteClient client(endpointFor(protocol));
        QString error;
        const auto entries = client.listFolder(remote(QStringLiteral("browse")), &error);
        ASSERT_TRUE(entries) << error.toStdString();
        QStringList folders, files;
        for (const RemoteEntry &entry : *entries)
            (entry.folder ? folders : files) << entry.name;
        // A server may list its entries in any order.
        folders.sort();
        EXPECT_EQ(folders, (QStringList{QStringLiteral("logs"), QStringLiteral("public html")}));
        EXPECT_EQ(files, QStringList{QStringLiteral("file.txt")});
        const auto inner = client.listFolder(remote(QStringLiteral("browse/public html")), &error);
        ASSERT_TRUE(inner) << error.toStdString();
        ASSERT_EQ(inner->size(), 1);
        EXPECT_EQ(inner->first().name, QStringLiteral("inner"));
    }
}
