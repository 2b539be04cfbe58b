/*
 * Brings the servers up in one constructor chain in which each step needs what came before: work
 * folder, account, certificates, then the three daemons. The first failure leaves its reason in
 * whyUnavailable and ends the chain, and available() only tests that text, so callers must ask it
 * before they use a port or a path. Later on only the SFTP server can be killed, restarted or
 * given a new host key, and it keeps its port throughout. The free functions in front of the class
 * start programs, write files and read folder trees for the class and the tests alike.
 */
#pragma once

// Real publishing servers on 127.0.0.1 for the tests: OpenSSH's sshd
// (SFTP), vsftpd with TLS (FTPS) and vsftpd without (plain FTP), each with
// a configuration, host key and certificate made here, and a throwaway
// account whose home folder takes the uploads. Needs root (the servers log
// in a real account); elsewhere the tests skip saying so.
#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMultiHash>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

#include <memory>
#include <optional>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zunds::test {

// Port 0 lets the system choose a free port. The probe closes on return, so that the server can
// bind the port itself.
inline quint16 freeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A server ends with the test that started it, even when the test dies.
inline void endWithParent(QProcess &process)
{
    // Runs in the child between fork and exec, and the setting outlives the exec. Linux does not
    // pass it on to processes that the child forks, so the sessions of a server are not covered by
    // it.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

inline bool waitForPort(quint16 port, int ms = 10000)
{
    // Counts only the pauses: 10000 / 50 gives up to 200 attempts, and the time spent connecting
    // comes on top.
    for (int waited = 0; waited < ms; waited += 50) {
        QTcpSocket s;
        s.connectToHost(QHostAddress::LocalHost, port);
        if (s.waitForConnected(200))
            return true;
        QThread::msleep(50);
    }
    return false;
}

// Gives the exit code, or -1 when the program did not start or crashed, so comparing with 0 covers
// every such failure. Closing the write channel matters for programs like chpasswd, which read
// their input to its end.
inline int runQuiet(const QString &program, const QStringList &args, const QByteArray &input = {})
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(5000))
        return -1;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    p.waitForFinished(30000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

// Makes the missing parent folders and replaces an existing file. The files belong to the user
// running the tests, not to the servers' account.
inline bool writeServerFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Every file under a folder with its bytes, by relative path; names that
// match `skip` (temporary upload parts) are left out.
inline QMap<QString, QByteArray> folderTree(const QString &root)
{
    // Hidden files are included, so temporary upload parts show up too and callers that expect
    // them must drop them. The map is sorted by path, so two trees can be compared directly.
    QMap<QString, QByteArray> out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            out.insert(QDir(root).relativeFilePath(path), f.readAll());
    }
    return out;
}

class PublishServers
{
public:
    QString whyUnavailable;
    QString user, password = QStringLiteral("Pw-") + QString::number(::getpid()) + QStringLiteral("-x9");
    QString home;  // the account's home folder
    QString caFile;
    quint16 sftpPort = 0, ftpsPort = 0, ftpPort = 0;

    PublishServers()
    {
        if (::geteuid() != 0) {
            whyUnavailable = QStringLiteral("needs root to run sshd and vsftpd with a throwaway account");
            return;
        }
        // Checked before anything is created, so a machine without the programs is left with no
        // folder and no account.
        for (const char *program : {"/usr/sbin/sshd", "/usr/sbin/vsftpd", "/usr/bin/ssh-keygen", "/usr/bin/openssl"})
            if (!QFileInfo::exists(QString::fromLatin1(program))) {
                whyUnavailable = QStringLiteral("%1 is missing (scripts/install-deps.sh installs it)").arg(program);
                return;
            }
        // QTemporaryDir makes its folder private to its owner. The account's home lies inside, so
        // others need the right to pass through.
        m_dir = std::make_unique<QTemporaryDir>(QStringLiteral("/tmp/zunds-publish-XXXXXX"));
        ::chmod(QFile::encodeName(m_dir->path()).constData(), 0755);
        // The process id keeps parallel runs apart: process 4321 gets the user zpub4321 and the
        // password Pw-4321-x9.
        user = QStringLiteral("zpub%1").arg(::getpid());
        home = m_dir->filePath(QStringLiteral("home"));
        QDir().mkpath(home);
        // With -M useradd does not create the home, which already exists and is given to the
        // account further down.
        if (runQuiet(QStringLiteral("/usr/sbin/useradd"), {QStringLiteral("-M"), QStringLiteral("-d"), home,
                                                           QStringLiteral("-s"), QStringLiteral("/bin/sh"), user})
            != 0) {
            whyUnavailable = QStringLiteral("useradd failed");
            return;
        }
        m_userMade = true;
        runQuiet(QStringLiteral("/usr/sbin/chpasswd"), {}, (user + QLatin1Char(':') + password + QLatin1Char('\n')).toUtf8());
        runQuiet(QStringLiteral("/bin/chown"), {user, home});
        // The certificates come first because the TLS server's configuration points to them. Each
        // function records its own reason, so nothing is left to do here on failure.
        if (!makeCertificates() || !startSshd() || !startVsftpd(true, &ftpsPort, &m_ftps) || !startVsftpd(false, &ftpPort, &m_ftp))
            return;
    }

    ~PublishServers()
    {
        // The servers end before their account is removed. The home needs no separate removal, as
        // it lies in the temporary folder that m_dir deletes afterwards.
        stopSshd();
        for (QProcess *p : {m_ftps.get(), m_ftp.get()})
            if (p) {
                p->kill();
                p->waitForFinished(3000);
            }
        if (m_userMade)
            runQuiet(QStringLiteral("/usr/sbin/userdel"), {user});
    }

    bool available() const { return whyUnavailable.isEmpty(); }
    // Needs the work folder, so it may be called only once the constructor has got past the checks
    // for root and programs.
    QString path(const QString &name) const { return m_dir->filePath(name); }

    // A new host key for the SFTP server (its clients see a changed key).
    bool replaceHostKey()
    {
        // With both halves of the key gone, startSshd makes a fresh pair. The port number is
        // already set and is used again.
        stopSshd();
        QFile::remove(path(QStringLiteral("hostkey")));
        QFile::remove(path(QStringLiteral("hostkey.pub")));
        return startSshd();
    }
    qint64 sshdPid() const { return m_sshd ? m_sshd->processId() : 0; }
    // The SFTP server and every session it serves end at once (by process
    // id only, so any thread may call it).
    static void killProcessTree(qint64 pid)
    {
        // Without a running server sshdPid() gives 0, and kill() with 0 would hit this test's own
        // process group.
        if (pid <= 1)
            return;
        // Parent of every process, then the whole tree below `pid`.
        QMultiHash<qint64, qint64> children;
        QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
        while (it.hasNext()) {
            const QString entry = it.next();
            bool numeric = false;
            const qint64 proc = QFileInfo(entry).fileName().toLongLong(&numeric);
            QFile stat(entry + QStringLiteral("/stat"));
            if (!numeric || !stat.open(QIODevice::ReadOnly))
                continue;
            const QByteArray text = stat.readAll();
            // The program name stands in parentheses and may itself hold blanks or parentheses, so
            // the split starts after the last one. "812 (sshd) S 640 ..." becomes "S", "640" and
            // so on, and field 1 is the parent.
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1)
                children.insert(fields.at(1).toLongLong(), proc);
        }
        // The list grows while the loop walks it, so children of children are found too. It is
        // complete before the first signal, because the children of a killed process get a new
        // parent and could no longer be found through it.
        QList<qint64> tree{pid};
        for (qsizetype i = 0; i < tree.size(); ++i)
            tree += children.values(tree.at(i));
        for (const qint64 proc : tree)
            if (proc > 1 && proc != ::getpid())
                ::kill(pid_t(proc), SIGKILL);
    }
    void killSshd()
    {
        if (!m_sshd)
            return;
        // If QProcess has already noticed the end, processId() is 0 and the call does nothing, so
        // this also cleans up after a kill by id.
        killProcessTree(m_sshd->processId());
        m_sshd->waitForFinished(3000);
        m_sshd.reset();
    }
    bool restartSshd() { return startSshd(); }
    QString sshdKeyFingerprintLine() const
    {
        QProcess p;
        p.start(QStringLiteral("/usr/bin/ssh-keygen"), {QStringLiteral("-l"), QStringLiteral("-f"), m_dir->filePath(QStringLiteral("hostkey.pub"))});
        p.waitForFinished(5000);
        // The line holds the fingerprint among other fields, so a caller should search in it and
        // not compare it whole.
        return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    }

private:
    // Returns false so that a step can end with it in one statement. A failed restart in the
    // middle of the suite records its reason too, and the tests after it are then skipped.
    bool fail(const QString &why)
    {
        whyUnavailable = why;
        return false;
    }

    bool makeCertificates()
    {
        const QString openssl = QStringLiteral("/usr/bin/openssl");
        caFile = path(QStringLiteral("ca.pem"));
        QFile ext(path(QStringLiteral("san.ext")));
        if (!ext.open(QIODevice::WriteOnly))
            return fail(QStringLiteral("no extension file"));
        // Clients connect to the bare address, so the certificate has to name it as an IP entry.
        // The signing step takes the entry from this file through -extfile.
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\n");
        ext.close();
        // Three steps: a CA that signs itself, a key and request for the server, and the server
        // certificate signed by that CA. Clients get only ca.pem. With -nodes the keys have no
        // passphrase, so no server stops to ask for one.
        if (runQuiet(openssl, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj",
                               "/CN=Zunds test CA", "-keyout", path("ca.key"), "-out", caFile})
                != 0
            || runQuiet(openssl, {"req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1", "-keyout",
                                  path("server.key"), "-out", path("server.csr")})
                   != 0
            || runQuiet(openssl, {"x509", "-req", "-in", path("server.csr"), "-CA", caFile, "-CAkey", path("ca.key"),
                                  "-CAcreateserial", "-days", "2", "-extfile", path("san.ext"), "-out",
                                  path("server.pem")})
                   != 0)
            return fail(QStringLiteral("openssl could not make the test certificates"));
        return true;
    }

    bool startSshd()
    {
        // A key that exists is kept, so after a plain restart the clients still recognise the
        // server.
        if (!QFileInfo::exists(path(QStringLiteral("hostkey")))
            && runQuiet(QStringLiteral("/usr/bin/ssh-keygen"),
                        {"-q", "-t", "ed25519", "-N", "", "-f", path(QStringLiteral("hostkey"))})
                   != 0)
            return fail(QStringLiteral("ssh-keygen failed"));
        QDir().mkpath(QStringLiteral("/run/sshd"));
        // Chosen once; restarts use the same port, under which the clients have stored the host
        // key.
        if (sftpPort == 0)
            sftpPort = freeLoopbackPort();
        const QString config = QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2\nPidFile %3\n"
                                              "UsePAM no\nPasswordAuthentication yes\nKbdInteractiveAuthentication no\n"
                                              "PubkeyAuthentication no\nPermitRootLogin no\nStrictModes no\n"
                                              "AuthorizedKeysFile none\nAllowUsers %4\nSubsystem sftp internal-sftp\n"
                                              "MaxStartups 50\nMaxSessions 50\nLogLevel ERROR\n")
                                   .arg(sftpPort)
                                   .arg(path(QStringLiteral("hostkey")), path(QStringLiteral("sshd.pid")), user);
        if (!writeServerFile(path(QStringLiteral("sshd_config")), config.toUtf8()))
            return fail(QStringLiteral("no sshd config"));
        m_sshd = std::make_unique<QProcess>();
        endWithParent(*m_sshd);
        m_sshd->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // With -D sshd stays in the foreground, so the QProcess holds the id of the real server
        // and can end it. With -e its messages go to the error channel, which is forwarded to the
        // test's output.
        m_sshd->start(QStringLiteral("/usr/sbin/sshd"), {"-D", "-e", "-f", path(QStringLiteral("sshd_config"))});
        // A started process may not be listening yet, so success also needs an accepted
        // connection.
        if (!m_sshd->waitForStarted(5000) || !waitForPort(sftpPort))
            return fail(QStringLiteral("sshd did not start"));
        return true;
    }

    void stopSshd()
    {
        if (m_sshd) {
            // Signals only the listening process, unlike killSshd, which takes the running
            // sessions along.
            m_sshd->kill();
            m_sshd->waitForFinished(3000);
            m_sshd.reset();
        }
    }

    bool startVsftpd(bool tls, quint16 *port, std::unique_ptr<QProcess> *process)
    {
        *port = freeLoopbackPort();
        const QString empty = path(QStringLiteral("empty"));
        QDir().mkpath(empty);
        // listen=YES with background=NO makes vsftpd a standalone server that stays the child of
        // this process. Passive data connections are announced on loopback, where the clients can
        // reach them.
        QString config = QStringLiteral("listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nlisten_port=%1\n"
                                        "background=NO\nanonymous_enable=NO\nlocal_enable=YES\nwrite_enable=YES\n"
                                        "local_umask=022\npasv_enable=YES\npasv_address=127.0.0.1\n"
                                        "seccomp_sandbox=NO\nsecure_chroot_dir=%2\npam_service_name=vsftpd\n"
                                        "userlist_enable=NO\nxferlog_enable=NO\nuse_localtime=NO\n"
                                        "max_per_ip=50\nmax_clients=50\n")
                             .arg(*port)
                             .arg(empty);
        // The TLS server refuses logins and data without encryption, so a completed FTPS upload
        // was encrypted throughout. Session reuse is not demanded, so a client may open its data
        // connections with a fresh TLS session.
        if (tls)
            config += QStringLiteral("ssl_enable=YES\nrsa_cert_file=%1\nrsa_private_key_file=%2\n"
                                     "force_local_logins_ssl=YES\nforce_local_data_ssl=YES\nallow_anon_ssl=NO\n"
                                     "ssl_tlsv1=YES\nssl_sslv2=NO\nssl_sslv3=NO\nrequire_ssl_reuse=NO\n"
                                     "ssl_ciphers=HIGH\n")
                          .arg(path(QStringLiteral("server.pem")), path(QStringLiteral("server.key")));
        else
            config += QStringLiteral("ssl_enable=NO\n");
        // The two servers run side by side, so each has its own configuration file.
        const QString file = path(tls ? QStringLiteral("vsftpd-tls.conf") : QStringLiteral("vsftpd-plain.conf"));
        if (!writeServerFile(file, config.toUtf8()))
            return fail(QStringLiteral("no vsftpd config"));
        *process = std::make_unique<QProcess>();
        endWithParent(**process);
        (*process)->setProcessChannelMode(QProcess::ForwardedChannels);
        (*process)->start(QStringLiteral("/usr/sbin/vsftpd"), {file});
        // The process is already stored in its member at this point, so the destructor ends it
        // even when the start is reported as failed.
        if (!(*process)->waitForStarted(5000) || !waitForPort(*port))
            return fail(QStringLiteral("vsftpd did not start"));
        return true;
    }

    // Declared first and so destroyed last, after the process objects whose files lie in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_sshd, m_ftps, m_ftp;
    // Set only after useradd succeeded, so the destructor never removes an account that was not
    // made here.
    bool m_userMade = false;
};

} // namespace zunds::test
