// 1,000 files of 4 KiB over SFTP to a loopback sshd: the site upload
// (temporary name, rename, one connection) against the curl program sending
// them in one call. Needs root (the test servers' throwaway account); the
// ratio should stay within 1.5.
#include "benchmain.h"

#include "../tests/publish/publishservers.h"
#include "preview/publish/remoteclient.h"
#include "preview/publish/siteupload.h"

#include <QEventLoop>
#include <QStandardPaths>

using namespace zunds;
using namespace zunds::test;

namespace {

// Uploads one generated site to a local SFTP server in two ways: through the site upload class,
// driven by an event loop, and through a single run of the curl program. Both log in to the same
// test servers with the same account and send the same set of files. Every iteration uploads into
// a new folder under the account's home, so no run meets files left by another. When the servers
// are unavailable, both benchmarks report that and stop before their loops.
constexpr int kFiles = 1000;

struct BenchSite
{
    QTemporaryDir dir;
    QStringList files;
    BenchSite()
    {
        const QByteArray bytes(4096, 'z');
        for (int i = 0; i < kFiles; ++i) {
            // Paths are relative to the site folder, 100 files to each of ten subfolders: file 437
            // is d4/f437.txt.
            const QString name = QStringLiteral("d%1/f%2.txt").arg(i / 100).arg(i);
            writeServerFile(dir.filePath(name), bytes);
            files << name;
        }
    }
};

PublishServers *servers()
{
    // Held by pointer so that main can end the servers at a chosen moment; a plain static would
    // live until exit handling.
    static PublishServers *s = new PublishServers;
    return s;
}

RemoteEndpoint benchEndpoint(const QString &knownHosts)
{
    RemoteEndpoint e;
    e.protocol = QStringLiteral("sftp");
    e.host = QStringLiteral("127.0.0.1");
    e.port = servers()->sftpPort;
    e.username = servers()->user;
    e.password = servers()->password;
    e.knownHostsFile = knownHosts;
    return e;
}

void BM_SiteUploadSFTP(benchmark::State &state)
{
    if (!servers()->available()) {
        state.SkipWithError(servers()->whyUnavailable.toStdString().c_str());
        return;
    }
    BenchSite site;
    QTemporaryDir keys;
    // Lies in a temporary folder that lasts for the whole benchmark, so the user's own list of
    // hosts is not touched.
    const QString known = keys.filePath(QStringLiteral("known_hosts"));
    int run = 0;
    for (auto _ : state) {
        const QString target = servers()->home + QStringLiteral("/bench-ours-%1").arg(run++);
        QDir().mkpath(target);
        // The folder was made by the account running the benchmark; the login account must own it
        // to write there.
        runQuiet(QStringLiteral("/bin/chown"), {servers()->user, target});
        SiteUpload upload(benchEndpoint(known), site.dir.path(), target, site.files);
        // Answers yes at once, as nobody is present to confirm the key of the loopback server.
        upload.askNewHostKey() = [](const HostKeyFacts &) { return true; };
        QEventLoop loop;
        SiteUploadReport report;
        // Connected before the start so the result cannot be missed. The report is copied out,
        // because the loop below returns only after this handler has ended.
        QObject::connect(&upload, &SiteUpload::finished, &loop, [&](const SiteUploadReport &r) {
            report = r;
            loop.quit();
        });
        upload.start();
        loop.exec();
        if (!report.complete())
            state.SkipWithError("the upload did not complete");
    }
}
BENCHMARK(BM_SiteUploadSFTP)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CurlProgramSFTP(benchmark::State &state)
{
    const QString curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
    if (!servers()->available() || curl.isEmpty()) {
        state.SkipWithError("no servers or no curl program");
        return;
    }
    BenchSite site;
    int run = 0;
    for (auto _ : state) {
        // Preparing the target and the long configuration is not part of the upload, so the clock
        // stands still until curl is started.
        state.PauseTiming();
        const QString target = servers()->home + QStringLiteral("/bench-curl-%1").arg(run++);
        QDir().mkpath(target);
        runQuiet(QStringLiteral("/bin/chown"), {servers()->user, target});
        QFile config(site.dir.filePath(QStringLiteral("curl.conf")));
        config.open(QIODevice::WriteOnly | QIODevice::Truncate);
        config.write(QStringLiteral("user = \"%1:%2\"\ninsecure\nftp-create-dirs\n").arg(servers()->user, servers()->password).toUtf8());
        // One pair of lines per file, which curl matches up in order. All 1000 pairs go to one
        // process, so it can keep its connection. The target starts with a slash, so it follows
        // the port directly.
        for (const QString &f : site.files)
            config.write(QStringLiteral("upload-file = \"%1\"\nurl = \"sftp://127.0.0.1:%2%3/%4\"\n")
                             .arg(site.dir.filePath(f)).arg(servers()->sftpPort).arg(target, f).toUtf8());
        // Flushes the buffered text; curl would otherwise read an incomplete file.
        config.close();
        state.ResumeTiming();
        if (runQuiet(curl, {QStringLiteral("-s"), QStringLiteral("-K"), config.fileName()}) != 0)
            state.SkipWithError("curl failed");
    }
}
BENCHMARK(BM_CurlProgramSFTP)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv)
{
    const int code = bench::runCoreBenchmarks(argc, argv);
    // Runs after the last benchmark, with the exit code already saved. If no benchmark had asked
    // for the servers, this call would create them and delete them at once.
    delete servers();
    return code;
}
