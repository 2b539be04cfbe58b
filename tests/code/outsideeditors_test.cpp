// Outside editors: the working-file bridge (saves by rename, deletes,
// non-UTF-8 files, failed writes, minimal edits), the live-edit server
// (start errors, the line protocol, peers of another user, requests that
// end), the plug-ins' own clients against the real server, and the plug-in
// installer with a fake editor tool.
#include "code/outside/aicodingapps.h"
#include "code/outside/externaleditorbridge.h"
#include "code/outside/liveeditserver.h"
#include "code/outside/plugininstaller.h"
#include "platform/supportpaths.h"
#include "support/envguard.h"
#include "support/testenvironment.h"
#include "support/uitesthelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zunds;
using zunds::test::waitUntil;

namespace {

// Makes missing parent folders first, so callers can name a file in a folder that does not exist
// yet. A short write counts as a failure.
bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty, so comparing with a non-empty text also checks that
// the file exists.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An editor saving the way most do: a new file moved over the old one.
void saveByRename(const QString &path, const QByteArray &bytes)
{
    // The temporary file sits in the same folder, which keeps the rename on one file system. The
    // path then leads to a new file, so a watch tied to the old file alone would miss this save
    // and the next ones.
    const QString temporary = path + QStringLiteral(".saving");
    ASSERT_TRUE(writeFile(temporary, bytes));
    ASSERT_EQ(::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()), 0);
}

// A plug-in as the server sees it: lines in, lines out.
class LineClient
{
public:
    // Closing here ends the connection even when a failed assertion leaves the test early.
    ~LineClient() { close(); }
    bool connectTo(const QString &path)
    {
        // The close-on-exec flag keeps the socket out of programs a test starts; a child holding a
        // copy would keep the connection open after close().
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        const QByteArray p = QFile::encodeName(path);
        // The address was zeroed, which supplies the ending null byte. The path has to be shorter
        // than sun_path, so tests use short socket paths.
        std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
        return ::connect(m_fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    }
    // MSG_NOSIGNAL turns a write to a closed connection into an error that the assertion reports;
    // without it the signal would end the whole test program.
    void sendRaw(const QByteArray &bytes) { ASSERT_EQ(::send(m_fd, bytes.constData(), size_t(bytes.size()), MSG_NOSIGNAL), bytes.size()); }
    // Compact JSON escapes line breaks inside strings, so the single newline added here always
    // marks the end of the message.
    void send(const QJsonObject &o) { sendRaw(QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n'); }
    // The next message from the server; empty when none came (or it closed).
    QJsonObject next(int timeoutMs = 10000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            // Buffered lines are handed out before the socket is read again, since one read can
            // bring several messages. Whatever follows the line end stays for the next call.
            if (const qsizetype end = m_in.indexOf('\n'); end >= 0) {
                const QByteArray line = m_in.left(end);
                m_in.remove(0, end + 1);
                return QJsonDocument::fromJson(line).object();
            }
            // Waits in slices of 20 ms so that the event loop below gets its turn; a bridge living
            // on this thread could not react during one long wait.
            pollfd pfd{m_fd, POLLIN, 0};
            if (::poll(&pfd, 1, 20) > 0) {
                char buf[4096];
                const ssize_t n = ::recv(m_fd, buf, sizeof buf, 0);
                // Zero means the server closed the connection and a negative value is an error.
                // Both are remembered, so later waits stop early and do not run to their time
                // limit.
                if (n <= 0) {
                    m_closed = true;
                    return {};
                }
                m_in.append(buf, n);
            }
            // Delivers queued calls on the test's thread, among them the ones a ServerSpy counts.
            QCoreApplication::processEvents();
        }
        return {};
    }
    // The next message of a type, skipping others.
    QJsonObject nextOf(const QString &type, int timeoutMs = 10000)
    {
        // Messages of other types are read and thrown away, so expectations have to be asked for
        // in the order the server sends them.
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs && !m_closed) {
            // Passes on only the time that is left, so many unrelated messages cannot stretch the
            // wait beyond the limit.
            const QJsonObject o = next(timeoutMs - int(t.elapsed()));
            if (o.value(QStringLiteral("type")).toString() == type)
                return o;
        }
        return {};
    }
    bool closedByServer(int timeoutMs = 10000)
    {
        QElapsedTimer t;
        t.start();
        // Reads on until the end of the stream shows up; messages that arrive before it are
        // dropped.
        while (!m_closed && t.elapsed() < timeoutMs)
            next(50);
        return m_closed;
    }
    void close()
    {
        // The test for -1 lets close() run twice, as it does when a test closes the client and the
        // destructor follows. Closing the old number again could hit a descriptor opened since.
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

private:
    int m_fd = -1;
    // May end in half a line, which stays here until a later read completes it.
    QByteArray m_in;
    bool m_closed = false;
};

QJsonObject msg(std::initializer_list<QPair<QString, QJsonValue>> fields)
{
    QJsonObject o;
    // Inserting replaces an earlier value, so with a repeated name the last one counts.
    for (const auto &f : fields)
        o.insert(f.first, f.second);
    return o;
}

// Records a signal the server raises on its worker thread, on the test's
// own thread. A QSignalSpy records on the emitting thread: the test would
// read its list while the worker appends to it, and a client that closes as
// the test ends could append to a spy already gone.
class ServerSpy
{
public:
    // Takes a signal with any argument list and stores each emission as a list of variants, in the
    // order of the signal's parameters.
    template <typename Signal>
    ServerSpy(const LiveEditServer *server, Signal signal)
    {
        // The context object lives on the test's thread and the connection is queued, so the list
        // is only touched there. In return, counts move only while events are processed, as
        // waitUntil and settle do.
        QObject::connect(
            server, signal, &m_context,
            [this](const auto &...args) { m_calls.append(QVariantList{QVariant::fromValue(args)...}); },
            Qt::QueuedConnection);
    }
    qsizetype count() const { return m_calls.size(); }
    const QVariantList &at(qsizetype i) const { return m_calls.at(i); }

private:
    QList<QVariantList> m_calls;
    QObject m_context; // destroyed first, so no call lands on a list being freed
};

// The order of the members matters: the path is built from the folder and the server from the
// path, and on the way out the server goes before its folder is deleted.
struct ServerFixture
{
    QTemporaryDir dir;
    // The "live" folder is not made here; the server has to create it when it starts.
    QString socketPath = dir.path() + QStringLiteral("/live/liveedit.sock");
    LiveEditServer server{socketPath};
    bool start()
    {
        LiveEditServer::StartError error;
        const bool ok = server.start(&error);
        EXPECT_TRUE(ok) << error.message.toStdString();
        return ok;
    }
};

} // namespace

// The edit between two texts has to be as small as possible, because it is applied to a buffer the
// user may be typing in, but it must not cut a character in two.
TEST(OutsideBridge, ChangedRangeIsMinimalAndKeepsSurrogatePairsWhole)
{
    // The two emoji share their first UTF-16 unit, D83D, and differ in the second, DE00 and DE03.
    const QString grin = QString::fromUtf8("\xF0\x9F\x98\x80"), grinning = QString::fromUtf8("\xF0\x9F\x98\x83");
    const struct
    {
        // Comparing units alone would give offset 2 and length 1 for the emoji row; the whole pair
        // has to be replaced, so 1 and 2 are expected. Equal texts give an empty edit at the end,
        // and "aaa" to "aa" removes the last letter, as the common start is matched first.
        QString from, to;
        qsizetype location, length;
        QString replacement;
    } cases[] = {
        {"abc", "abXc", 2, 0, "X"},
        {"abc", "ac", 1, 1, ""},
        {"", "x", 0, 0, "x"},
        {"same", "same", 4, 0, ""},
        {"a" + grin + "b", "a" + grinning + "b", 1, 2, grinning},
        {"aaa", "aa", 2, 1, ""},
    };
    for (const auto &c : cases) {
        const ChangedRange r = changedRangeFrom(c.from, c.to);
        EXPECT_EQ(r.location, c.location) << c.from.toStdString() << " -> " << c.to.toStdString();
        EXPECT_EQ(r.length, c.length) << c.from.toStdString() << " -> " << c.to.toStdString();
        EXPECT_EQ(r.replacement, c.replacement) << c.from.toStdString() << " -> " << c.to.toStdString();
        // Applying the range to the old text is the real requirement; the exact numbers above only
        // pin down which of several valid edits is chosen.
        QString applied = c.from;
        applied.replace(r.location, r.length, r.replacement);
        EXPECT_EQ(applied, c.to);
    }
    // The well-known SHA-1 digest of "abc", in lower-case hex.
    EXPECT_EQ(hashForString(QStringLiteral("abc")), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(watchIDForProjectID("p1", "A [pageCode][7]"), "p1::A [pageCode][7]");
    // Without the "::" separator there is no project part, and the whole string is taken as the
    // zone key by the next call.
    EXPECT_EQ(projectIDFromWatchID("no-colons"), "");
    EXPECT_EQ(zundsIDFromWatchID("no-colons"), "no-colons");
    // The split is at the first separator, so a zone key may hold "::" itself while a project id
    // may not.
    EXPECT_EQ(zundsIDFromWatchID("p::a::b"), "a::b");
}

// Saves from an outside editor are followed here through the file alone, with no live-edit server.
// A save is reported only if its text differs from what the bridge last read or wrote.
TEST(OutsideBridge, EditorSavesByRenameComeBackOnceAndOnlyWhenTheTextChanged)
{
    // Declared before the bridge, so the folder outlives it.
    QTemporaryDir support;
    // The bridge is given its support folder and a function that names the project; the null
    // pointer means it has no live-edit server.
    ZundsExternalEditorBridge bridge({support.path(), [] { return QStringLiteral("My Site"); }}, nullptr);
    QSignalSpy updates(&bridge, &ZundsExternalEditorBridge::externalEditorDidUpdateContent);
    QSignalSpy deleted(&bridge, &ZundsExternalEditorBridge::externalEditorFileWasDeleted);

    // A page name with a folder separator still names one file of the folder.
    const QString id = QStringLiteral("a/../../b [pageCode][p7]");
    // Writes the text to a working file, starts watching it and returns the file's path.
    const QString path = bridge.openExternalEditorForID(id, QStringLiteral("<p>old</p>"), "abcd1234", "html");
    ASSERT_FALSE(path.isEmpty());
    // The id contains "../", yet the file must be directly in the project's folder and not in one
    // further up.
    EXPECT_EQ(QFileInfo(path).path() + u'/', bridge.projectFolder("abcd1234"));
    EXPECT_TRUE(path.startsWith(support.path() + QStringLiteral("/code/My Site [abcd1234]/")));
    EXPECT_EQ(readFile(path), "<p>old</p>");
    EXPECT_TRUE(QFileInfo(bridge.projectFolder("abcd1234") + QStringLiteral("css")).isDir());
    EXPECT_TRUE(bridge.isWatchingID(id, "abcd1234"));

    // A line separator character and a Windows line end have to come back untouched, so the file
    // may not be read with any line-end conversion.
    saveByRename(path, "<p>new \xE2\x80\xA8 text</p>\r\n");
    ASSERT_TRUE(waitUntil([&] { return updates.count() == 1; }));
    EXPECT_EQ(updates.at(0).at(0).toString(), QString::fromUtf8("<p>new \xE2\x80\xA8 text</p>\r\n"));
    // The signal carries the text, then the project id, then the zone id.
    EXPECT_EQ(updates.at(0).at(1).toString(), "abcd1234");
    EXPECT_EQ(updates.at(0).at(2).toString(), id);
    // Still watched after the rename: a second save comes back too.
    ASSERT_TRUE(waitUntil([&] { return bridge.isWatchingID(id, "abcd1234"); }));
    // The first rename replaced the watched file, so this save arrives only if the bridge took up
    // the new file at the same path.
    saveByRename(path, "<p>newer</p>");
    ASSERT_TRUE(waitUntil([&] { return updates.count() == 2; }));

    // The same text again, our own rewrite, and a file that is not UTF-8
    // are not reported.
    saveByRename(path, "<p>newer</p>");
    // The bridge remembers what it writes itself, so the change notice for its own file is not
    // mistaken for the user's save.
    bridge.writeExternalDocument({"abcd1234", QString(), id, QStringLiteral("<p>ours</p>"), "html"});
    EXPECT_EQ(readFile(path), "<p>ours</p>");
    // Nothing is expected to happen, so there is nothing to wait for; the pause gives a wrong
    // report time to arrive and keeps this write apart from the next save.
    zunds::test::settle(900);
    // The byte FF cannot occur in UTF-8, so this content cannot be turned into text and must not
    // reach the project as damaged characters.
    saveByRename(path, "\xff\xfe not text");
    zunds::test::settle(900);
    // Still 2 after three more writes: the repeated text, the bridge's own text and the unreadable
    // file.
    EXPECT_EQ(updates.count(), 2);

    QFile::remove(path);
    ASSERT_TRUE(waitUntil([&] { return deleted.count() == 1; }));
    EXPECT_EQ(deleted.at(0).at(0).toString(), id);
    // The pause leaves room for a second report of the same deletion, which must not come.
    zunds::test::settle(500);
    EXPECT_EQ(deleted.count(), 1);
    // Deleting the file ends the watch, so a file made later under that name is not taken for this
    // zone.
    EXPECT_FALSE(bridge.isWatchingID(id, "abcd1234"));
}

TEST(OutsideBridge, AFailedWriteHandsNothingOutAndAnExtensionChangeMovesTheFile)
{
    QTemporaryDir support;
    // A file where the code folder should be: nothing can be written.
    ASSERT_TRUE(writeFile(support.path() + QStringLiteral("/blocked/code"), "x"));
    ZundsExternalEditorBridge blocked({support.path() + QStringLiteral("/blocked"), [] { return QStringLiteral("S"); }}, nullptr);
    // An empty path is how a failed write is reported. The next check makes sure no watch is left
    // on a file that was never written.
    EXPECT_TRUE(blocked.openExternalEditorForID("Zunds [docAdditionalCSSCode]", "a{}", "p1", "css").isEmpty());
    EXPECT_FALSE(blocked.isWatchingID("Zunds [docAdditionalCSSCode]", "p1"));

    ZundsExternalEditorBridge bridge({support.path(), [] { return QStringLiteral("S"); }}, nullptr);
    const QString path = bridge.openExternalEditorForID("Home [pageCode][p1]", "<?php echo 1; ?>", "p1", "html");
    // The extension is part of the file name, so changing it moves the file and returns the new
    // path. The content and the watch have to move with it.
    const QString moved = bridge.updateExtensionForID("Home [pageCode][p1]", "p1", "php");
    EXPECT_TRUE(moved.endsWith(QStringLiteral("/Home [pageCode][p1].php")));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(readFile(moved), "<?php echo 1; ?>");
    EXPECT_TRUE(bridge.isWatchingID("Home [pageCode][p1]", "p1"));
    // An id that was never opened gives an empty path, and no file is made for it.
    EXPECT_TRUE(bridge.updateExtensionForID("Missing [pageCode][p2]", "p1", "php").isEmpty());

    // Ends the project's watches as well as deleting its folder.
    bridge.removeAllExternalEditorFiles("p1");
    EXPECT_FALSE(QFileInfo::exists(bridge.projectFolder("p1")));
    EXPECT_FALSE(bridge.isWatchingID("Home [pageCode][p1]", "p1"));
}

// Each refusal has an error code of its own. The blocks share one folder, so each has to leave its
// path in the state the next one needs.
TEST(LiveEditServer, StartRefusesLongPathsOtherFilesLiveListenersAndFoldersThatAreNotPrivate)
{
    QTemporaryDir dir;
    LiveEditServer::StartError error;
    // 103 bytes start, 104 do not.
    const QString base = dir.path() + QStringLiteral("/f/");
    // Pads the name so that the full path has exactly the asked length. With a base of 20
    // characters, 103 needs 103 - 20 - 5 = 78 letters before ".sock". Characters equal bytes as
    // long as the temporary folder's path is plain ASCII.
    auto pathOf = [&](int bytes) { return base + QString(bytes - base.size() - 5, u'x') + QStringLiteral(".sock"); };
    {
        // Linux itself allows a few bytes more in a socket address, so 103 is the server's own
        // limit and not one reported by the system.
        LiveEditServer fits(pathOf(103));
        EXPECT_TRUE(fits.start(&error)) << error.message.toStdString();
        EXPECT_TRUE(fits.start(&error)); // already running
    }
    {
        LiveEditServer tooLong(pathOf(104));
        EXPECT_FALSE(tooLong.start(&error));
        EXPECT_EQ(error.code, LiveEditServer::PathTooLong);
        EXPECT_EQ(error.message, QStringLiteral("Socket path is longer than 103 bytes: ") + pathOf(104));
    }
    const QString path = dir.path() + QStringLiteral("/s/liveedit.sock");
    {
        // The folder is made private first; otherwise the folder check would refuse it and the
        // file check would not be reached.
        ASSERT_TRUE(QDir().mkpath(dir.path() + QStringLiteral("/s")));
        ::chmod(QFile::encodeName(dir.path() + QStringLiteral("/s")).constData(), 0700);
        ASSERT_TRUE(writeFile(path, "not a socket"));
        LiveEditServer server(path);
        EXPECT_FALSE(server.start(&error));
        EXPECT_EQ(error.code, LiveEditServer::NotASocket);
        // The refused start must not delete or overwrite a file that is not the server's own.
        EXPECT_EQ(readFile(path), "not a socket");
        // Clears the path for the next block, which needs to bind a socket there.
        QFile::remove(path);
    }
    {
        LiveEditServer first(path);
        ASSERT_TRUE(first.start(&error));
        // A socket file that somebody still listens on has to be told from a leftover one. The
        // second server may not remove it, or clients of the first could no longer find it.
        LiveEditServer second(path);
        EXPECT_FALSE(second.start(&error));
        EXPECT_EQ(error.code, LiveEditServer::AlreadyListening);
        // lstat looks at the entry itself without following a link. Only the owner may read or
        // write the socket.
        struct stat st {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
    }
    // A leftover socket with no listener is taken over.
    {
        // Binding makes the socket file and closing the descriptor does not remove it, which is
        // the state a program leaves behind when it ends without cleaning up.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, QFile::encodeName(path).constData(), size_t(QFile::encodeName(path).size()));
        ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr), 0);
        ::close(fd);
        LiveEditServer server(path);
        EXPECT_TRUE(server.start(&error)) << error.message.toStdString();
    }
    // A pre-made folder others may write to, or a link to one: no server.
    const QString open = dir.path() + QStringLiteral("/open");
    // The mode is set by a separate call because the process's umask would narrow the one given at
    // creation.
    ASSERT_TRUE(QDir().mkpath(open));
    ::chmod(QFile::encodeName(open).constData(), 0777);
    LiveEditServer hostile(open + QStringLiteral("/liveedit.sock"));
    EXPECT_FALSE(hostile.start(&error));
    EXPECT_EQ(error.code, LiveEditServer::UnsafeFolder);
    // The link leads to the same open folder and must give the same refusal, so going through a
    // link gets round nothing.
    ASSERT_TRUE(QFile::link(open, dir.path() + QStringLiteral("/link")));
    LiveEditServer linked(dir.path() + QStringLiteral("/link/liveedit.sock"));
    EXPECT_FALSE(linked.start(&error));
    EXPECT_EQ(error.code, LiveEditServer::UnsafeFolder);
    // Giving a folder to another user takes root, so this part runs only then.
    if (::getuid() == 0) {
        // Another user's private folder, made before the program started.
        const QString theirs = dir.path() + QStringLiteral("/theirs");
        ASSERT_TRUE(QDir().mkpath(theirs));
        ::chmod(QFile::encodeName(theirs).constData(), 0700);
        // The mode is 0700, just as it should be, and only the owner is wrong. Checking the mode
        // alone would accept this folder.
        ASSERT_EQ(::chown(QFile::encodeName(theirs).constData(), 65534, 65534), 0);
        LiveEditServer taken(theirs + QStringLiteral("/liveedit.sock"));
        EXPECT_FALSE(taken.start(&error));
        EXPECT_EQ(error.code, LiveEditServer::UnsafeFolder);
        // Root could have written there, so the missing socket shows that the server stopped
        // before binding.
        EXPECT_FALSE(QFileInfo::exists(theirs + QStringLiteral("/liveedit.sock")));
    }
}

// One client goes through greeting, opening, changing and misfitting changes over a single
// connection, so each step relies on the mirror the step before left.
TEST(LiveEditServer, SpeaksTheLineProtocol)
{
    ServerFixture f;
    f.server.setAppName(QStringLiteral("Zunds"));
    // Lowered so that the 5000 bytes sent at the end go past it.
    f.server.setInboxLimit(4096);
    ASSERT_TRUE(f.start());
    // The first entry is a single file; the second ends in a slash and stands for what is in that
    // folder.
    f.server.setWatchedPaths(QStringList{QStringLiteral("/w/a.html"), QStringLiteral("/w/css/")});
    // The spies are attached before the client connects, as a signal raised earlier would be lost.
    ServerSpy opened(&f.server, &LiveEditServer::documentDidOpen);
    ServerSpy changed(&f.server, &LiveEditServer::documentDidChange);
    ServerSpy connected(&f.server, &LiveEditServer::clientDidConnect);

    LineClient c;
    ASSERT_TRUE(c.connectTo(f.socketPath));
    // Two messages in one write, one split across writes, an empty line and
    // malformed ones between them.
    c.sendRaw("{\"type\":\"hello\",\"client\":\"test\"}\n\n[1,2]\n{nope\n{\"type\":\"pi");
    // The server answers the greeting and stays silent on the empty line, the array and the broken
    // JSON, none of which may end the connection.
    const QJsonObject hello = c.next();
    EXPECT_EQ(hello.value("type").toString(), "hello");
    EXPECT_EQ(hello.value("protocol").toInt(), 2);
    EXPECT_EQ(hello.value("app").toString(), "Zunds");
    EXPECT_EQ(hello.value("watchedPaths").toArray().size(), 2);
    // Completes the word "ping" begun in the previous write. The line ends in a carriage return
    // and newline, so the return has to be tolerated.
    c.sendRaw("ng\"}\r\n");
    const QJsonObject pong = c.next();
    EXPECT_EQ(pong.value("type").toString(), "pong");
    // A missing key would read as undefined and not as null, so the field has to be present,
    // holding null because the ping had no time.
    EXPECT_TRUE(pong.value("time").isNull());
    ASSERT_TRUE(waitUntil([&] { return connected.count() == 1; }));

    // This path is not watched and must be ignored. Messages of one client are handled in order,
    // so once the next open is counted, this one has been dealt with too.
    c.send(msg({{"type", "open"}, {"path", "/elsewhere.html"}, {"text", "x"}}));
    c.send(msg({{"type", "open"}, {"path", "/w/a.html"}, {"text", "Hello world"}, {"version", 3}}));
    ASSERT_TRUE(waitUntil([&] { return opened.count() == 1; }));
    EXPECT_FALSE(f.server.documentForPath("/elsewhere.html"));
    // Two changes: applied highest offset first, so the insertion at 0 does
    // not shift the replacement at 6.
    c.send(msg({{"type", "change"},
                {"path", "/w/a.html"},
                {"version", 4},
                {"length", 12},
                {"changes", QJsonArray{msg({{"offset", 0}, {"length", 0}, {"text", ">"}}),
                                       msg({{"offset", 6}, {"length", 1}, {"text", "W"}})}}}));
    // "Hello world" becomes "Hello World" at offset 6 first, then gets ">" at 0. The other way
    // round, offset 6 would be the space.
    ASSERT_TRUE(waitUntil([&] { return changed.count() == 1; }));
    EXPECT_EQ(f.server.documentForPath("/w/a.html")->text, ">Hello World");
    // Version and dirty mark follow the change message, so later edits can be tied to this state
    // of the text.
    EXPECT_EQ(f.server.documentForPath("/w/a.html")->version, 4);
    EXPECT_TRUE(f.server.documentForPath("/w/a.html")->dirty);

    // A change that does not fit the mirror drops it and asks for the text.
    c.send(msg({{"type", "change"}, {"path", "/w/a.html"}, {"changes", QJsonArray{msg({{"offset", 50}, {"length", 1}, {"text", ""}})}}}));
    // Once an edit does not fit, the mirror can no longer be trusted to match the editor. Dropping
    // it and asking for the full text starts again from a known state.
    EXPECT_EQ(c.nextOf("requestDocument").value("path").toString(), "/w/a.html");
    EXPECT_FALSE(f.server.documentForPath("/w/a.html"));
    // The refused change must not be announced, or listeners would take over a text that no longer
    // holds.
    EXPECT_EQ(changed.count(), 1);
    // So does one whose offset and length only fit when their sum wraps
    // around, or that lie past any integer.
    for (const double huge : {9223372036854775808.0, 1e300}) {
        // Each round opens the document again, since the previous misfit dropped the mirror. The
        // first value is 2 to the power 63; added to itself in 64 bits it gives 0, which would
        // pass a check of the sum alone.
        c.send(msg({{"type", "open"}, {"path", "/w/a.html"}, {"text", "abc"}}));
        c.send(msg({{"type", "change"},
                    {"path", "/w/a.html"},
                    {"changes", QJsonArray{msg({{"offset", huge}, {"length", huge}, {"text", "z"}})}}}));
        EXPECT_EQ(c.nextOf("requestDocument").value("path").toString(), "/w/a.html") << huge;
        EXPECT_FALSE(f.server.documentForPath("/w/a.html"));
    }
    EXPECT_EQ(changed.count(), 1);

    // Input past the cap without a line end closes the connection.
    c.sendRaw(QByteArray(5000, 'x'));
    // Without this limit a client that sends no line end would make the server's buffer grow for
    // ever.
    EXPECT_TRUE(c.closedByServer());
}

// Every request has to call back, whether nobody is connected, the client stays silent or goes
// away, or the server stops; callers wait for that answer.
TEST(LiveEditServer, RequestsEndWhenNobodyAnswers)
{
    ServerFixture f;
    // Short, so that the case of the silent client ends quickly.
    f.server.setRequestTimeout(300);
    ASSERT_TRUE(f.start());
    QObject context;
    QList<std::pair<bool, QString>> answers;
    // Appends to one list shared by all requests, so an answer's index is the order in which it
    // came.
    auto record = [&answers](bool ok, const QJsonObject &, const QString &error) { answers.append({ok, error}); };

    f.server.sendMessage(msg({{"type", "applyEdit"}, {"path", "/a"}}), &context, record);
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 1; }));
    EXPECT_EQ(answers.at(0), std::make_pair(false, QStringLiteral("VS Code is not connected")));

    // Says hello and then never replies, which is what the time limit is for.
    LineClient silent;
    ASSERT_TRUE(silent.connectTo(f.socketPath));
    silent.send(msg({{"type", "hello"}}));
    // Waiting for the greeting makes sure that the server counts this client before the request is
    // sent.
    ASSERT_FALSE(silent.nextOf("hello").isEmpty());
    f.server.sendMessage(msg({{"type", "applyEdit"}, {"path", "/a"}}), &context, record);
    // The server puts an id into the message; a reply has to repeat it to be matched to the
    // request.
    EXPECT_TRUE(silent.nextOf("applyEdit").contains("id"));
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; })); // the time limit
    EXPECT_FALSE(answers.at(1).first);

    f.server.sendMessage(msg({{"type", "applyEdit"}, {"path", "/a"}}), &context, record);
    // The request has to have reached the client before it closes, so that it is an open request
    // that loses its peer.
    EXPECT_FALSE(silent.nextOf("applyEdit").isEmpty());
    silent.close(); // the client goes away
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 3; }, 2000));
    EXPECT_FALSE(answers.at(2).first);

    LineClient answering;
    ASSERT_TRUE(answering.connectTo(f.socketPath));
    answering.send(msg({{"type", "hello"}}));
    ASSERT_FALSE(answering.nextOf("hello").isEmpty());
    // Raised before the next request so that the 300 ms limit cannot win against the real answer.
    f.server.setRequestTimeout(10000);
    f.server.sendMessage(msg({{"type", "applyEdit"}, {"path", "/a"}}), &context, record);
    const QJsonObject request = answering.nextOf("applyEdit");
    answering.send(msg({{"type", "result"}, {"id", request.value("id")}, {"ok", true}}));
    // A second result for a finished request. The first one decides, so the entry checked below
    // has to stay true.
    answering.send(msg({{"type", "result"}, {"id", request.value("id")}, {"ok", false}}));
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 4; }));
    EXPECT_TRUE(answers.at(3).first);
    f.server.sendMessage(msg({{"type", "applyEdit"}, {"path", "/a"}}), &context, record);
    // Confirms that the request is under way when the server stops, so stop() itself has to end
    // it.
    EXPECT_FALSE(answering.nextOf("applyEdit").isEmpty());
    f.server.stop();
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 5; }));
    EXPECT_FALSE(answers.at(4).first);
}

// Follows three clients to see what closes a mirror, who is told about it and who is reported as
// gone.
TEST(LiveEditServer, WatchListsAndDisconnectsDropMirrors)
{
    ServerFixture f;
    ASSERT_TRUE(f.start());
    // The trailing slash makes this a folder entry, which admits all three documents opened below.
    f.server.setWatchedPaths(QStringList{QStringLiteral("/w/")});
    ServerSpy closed(&f.server, &LiveEditServer::documentDidClose);
    ServerSpy gone(&f.server, &LiveEditServer::clientDidDisconnect);
    // The third one never says hello. It may still open a document, but it gets no greeting and is
    // not reported later.
    LineClient a, b, quiet;
    ASSERT_TRUE(a.connectTo(f.socketPath) && b.connectTo(f.socketPath) && quiet.connectTo(f.socketPath));
    a.send(msg({{"type", "hello"}}));
    b.send(msg({{"type", "hello"}}));
    ASSERT_FALSE(a.nextOf("hello").isEmpty());
    ASSERT_FALSE(b.nextOf("hello").isEmpty());
    a.send(msg({{"type", "open"}, {"path", "/w/a.html"}, {"text", "a"}}));
    b.send(msg({{"type", "open"}, {"path", "/w/b.html"}, {"text", "b"}}));
    quiet.send(msg({{"type", "open"}, {"path", "/w/q.html"}, {"text", "q"}}));
    ASSERT_TRUE(waitUntil([&] { return f.server.documents().size() == 3; }));

    // Narrowing the list closes what falls outside it and tells the
    // clients that said hello.
    f.server.setWatchedPaths(QStringList{QStringLiteral("/w/a.html"), QStringLiteral("/w/q.html")});
    // b.html is the one open file missing from the new list; a.html and q.html are still named and
    // keep their mirrors.
    ASSERT_TRUE(waitUntil([&] { return closed.count() == 1; }));
    EXPECT_EQ(closed.at(0).at(0).toString(), "/w/b.html");
    // The message carries the complete new list and not the difference, so a client can simply
    // replace its own.
    EXPECT_EQ(a.nextOf("watch").value("paths").toArray().size(), 2);
    EXPECT_EQ(b.nextOf("watch").value("paths").toArray().size(), 2);

    // A request for a path nobody has open goes to every client.
    QObject context;
    int answers = 0;
    f.server.sendMessage(msg({{"type", "showMessage"}, {"path", "/w/none.html"}}), &context,
                         [&](bool, const QJsonObject &, const QString &) { ++answers; });
    const QJsonObject toA = a.nextOf("showMessage"), toB = b.nextOf("showMessage");
    // One request sent to several clients keeps a single id, so whichever answers first settles it
    // for all.
    EXPECT_EQ(toA.value("id"), toB.value("id"));
    b.send(msg({{"type", "result"}, {"id", toB.value("id")}, {"ok", true}}));
    // The second reply to the same request; the callback must have run once, as the last check of
    // this test confirms.
    a.send(msg({{"type", "result"}, {"id", toA.value("id")}, {"ok", true}}));
    ASSERT_TRUE(waitUntil([&] { return answers == 1; }));

    // A client that goes loses its mirrors without a close report; only a
    // client that said hello is reported gone.
    quiet.close();
    // Waits for the mirror to go, because the server notices the closed connection on its own
    // thread some time after close().
    ASSERT_TRUE(waitUntil([&] { return !f.server.documentForPath("/w/q.html"); }));
    a.close();
    ASSERT_TRUE(waitUntil([&] { return !f.server.documentForPath("/w/a.html"); }));
    ASSERT_TRUE(waitUntil([&] { return gone.count() == 1; }));
    // Leaves time for a report about the quiet client, which must not come.
    zunds::test::settle(200);
    EXPECT_EQ(gone.count(), 1);
    // The one close report is still the one from narrowing the list; both disconnects dropped
    // their mirrors without another.
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(answers, 1);
}

// The file modes are opened up on purpose, so that connecting works and the server's check of the
// peer's user id has to do the refusing.
TEST(LiveEditServer, APeerOfAnotherUserIsClosedAtOnce)
{
    if (::getuid() != 0)
        GTEST_SKIP() << "needs root to connect as another user";
    // A folder the other user can reach (the test's temporary folder is
    // private), so the peer check itself decides.
    char base[] = "/tmp/zunds-peer-XXXXXX";
    // mkdtemp writes the chosen name into the array, so it has to be a local buffer and not a
    // string constant.
    ASSERT_TRUE(::mkdtemp(base));
    const QString folder = QString::fromLocal8Bit(base);
    LiveEditServer server(folder + QStringLiteral("/live/liveedit.sock"));
    // The server starts while its folder is still private, as it refuses one that others can
    // enter. The modes are loosened only afterwards: 0711 lets another user pass through, and
    // connecting to a socket needs write permission on it.
    ASSERT_TRUE(server.start());
    ServerSpy connected(&server, &LiveEditServer::clientDidConnect);
    ServerSpy messages(&server, &LiveEditServer::didReceiveMessage);
    ::chmod(base, 0711);
    ::chmod(QFile::encodeName(folder + QStringLiteral("/live")).constData(), 0711);
    ::chmod(QFile::encodeName(server.socketPath()).constData(), 0666);
    // Encoded before the fork. The server runs a thread of its own, so the child should do no more
    // than plain system calls and must not allocate memory.
    const QByteArray path = QFile::encodeName(server.socketPath());
    const pid_t child = ::fork();
    if (child == 0) {
        // Gives up root for the unprivileged user. The exit codes 3, 4 and 5 name the step that
        // failed: changing user, connecting, or being closed without a reply.
        if (::setuid(65534) != 0)
            ::_exit(3);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr {};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, path.constData(), size_t(path.size()));
        if (::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof addr) != 0)
            ::_exit(4);
        // A valid greeting, so that a reply would come if the peer were accepted. The server may
        // have closed already, which is why the result of the send is ignored.
        const char hello[] = "{\"type\":\"hello\"}\n";
        (void)!::send(fd, hello, sizeof hello - 1, MSG_NOSIGNAL);
        // The wait also ends when the connection is closed. Reading nothing or an error then
        // counts as closed, while any byte received counts as a reply and fails.
        char buf[64];
        pollfd pfd{fd, POLLIN, 0};
        // Closed without a reply.
        const bool closed = ::poll(&pfd, 1, 10000) > 0 && ::recv(fd, buf, sizeof buf, 0) <= 0;
        ::_exit(closed ? 0 : 5);
    }
    int status = 0;
    // Blocking here is no problem for the server, which serves the connection on its own thread.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // Runs the queued signals, so that a wrongly accepted client would show in the counts below.
    zunds::test::settle(200);
    EXPECT_EQ(connected.count(), 0);
    EXPECT_EQ(messages.count(), 0);
    EXPECT_TRUE(server.connectedClients().isEmpty());
    // Stopped before its folder is removed under it.
    server.stop();
    QDir(folder).removeRecursively();
}

// With an editor connected, changes travel as edits of its buffer and the file is only the second
// choice. The test plays the editor by hand to see both directions.
TEST(OutsideBridge, LiveEditsGoIntoTheEditorBufferAndTypingComesBack)
{
    QTemporaryDir support;
    const QString socketPath = support.path() + QStringLiteral("/live/liveedit.sock");
    // The bridge takes over the server and has it running right after construction, as the next
    // line checks.
    ZundsExternalEditorBridge bridge({support.path(), [] { return QStringLiteral("S"); }},
                                     std::make_unique<LiveEditServer>(socketPath));
    ASSERT_TRUE(bridge.liveEditRunning());
    // Three signals are told apart: text typed live into a zone, text typed live into a resource
    // file, and text saved to disk.
    QSignalSpy live(&bridge, &ZundsExternalEditorBridge::externalEditorDidLiveUpdateContent);
    QSignalSpy resource(&bridge, &ZundsExternalEditorBridge::externalEditorDidLiveUpdateResource);
    QSignalSpy saved(&bridge, &ZundsExternalEditorBridge::externalEditorDidUpdateContent);
    const QString id = QStringLiteral("Home [pageCode][p1]");
    const QString path = bridge.openExternalEditorForID(id, QStringLiteral("<p>abc</p>"), "p1", "html");

    LineClient editor;
    ASSERT_TRUE(editor.connectTo(socketPath));
    editor.send(msg({{"type", "hello"}}));
    const QJsonArray offered = editor.nextOf("hello").value("watchedPaths").toArray();
    EXPECT_TRUE(offered.contains(path));
    // The project's css folder is offered too, with the slash that marks a folder, so style sheets
    // can be edited live without being opened from the program.
    EXPECT_TRUE(offered.contains(QFileInfo(path).path() + QStringLiteral("/css/")));
    editor.send(msg({{"type", "open"}, {"path", path}, {"text", "<p>abc</p>"}, {"version", 1}}));
    // The mirror has to be there first: the edit below is worked out against its text and carries
    // its version, 1.
    ASSERT_TRUE(waitUntil([&] { return bridge.liveEdit()->documentForPath(path).has_value(); }));

    // The program's change goes in as one minimal edit.
    bridge.updateExternalDocument({"p1", QString(), id, QStringLiteral("<p>abXc</p>"), "html"});
    const QJsonObject edit = editor.nextOf("applyEdit");
    EXPECT_EQ(edit.value("path").toString(), path);
    EXPECT_EQ(edit.value("version").toInt(), 1);
    const QJsonObject one = edit.value("edits").toArray().at(0).toObject();
    // The texts "<p>abc</p>" and "<p>abXc</p>" agree in their first five characters, so the edit
    // is an insertion at 5 that removes nothing.
    EXPECT_EQ(one.value("offset").toInt(), 5);
    EXPECT_EQ(one.value("length").toInt(), 0);
    EXPECT_EQ(one.value("text").toString(), "X");
    // The editor refuses: the file is written instead.
    editor.send(msg({{"type", "result"}, {"id", edit.value("id")}, {"ok", false}, {"error", "busy"}}));
    // The user's file has to end up with the new text even when the buffer could not be changed.
    ASSERT_TRUE(waitUntil([&] { return readFile(path) == "<p>abXc</p>"; }));

    // Typing in the editor comes back 0.3 s after it pauses, once.
    editor.send(msg({{"type", "change"}, {"path", path}, {"changes", QJsonArray{msg({{"offset", 3}, {"length", 0}, {"text", "1"}})}}}));
    // The offset counts the first insertion in: the text is "<p>1abc</p>" by now, so 4 is right
    // behind the "1".
    editor.send(msg({{"type", "change"}, {"path", path}, {"changes", QJsonArray{msg({{"offset", 4}, {"length", 0}, {"text", "2"}})}}}));
    ASSERT_TRUE(waitUntil([&] { return live.count() == 1; }));
    // No X appears, since the editor refused that edit and its buffer never had it. The two
    // insertions arrive together as one report.
    EXPECT_EQ(live.at(0).at(0).toString(), "<p>12abc</p>");
    EXPECT_EQ(live.at(0).at(2).toString(), id);

    // A style sheet of the code page's css/ folder is a resource.
    const QString css = QFileInfo(path).path() + QStringLiteral("/css/site.css");
    editor.send(msg({{"type", "open"}, {"path", css}, {"text", "a{}"}}));
    // A change may carry the whole new text; with an empty list of entries that text replaces the
    // mirror.
    editor.send(msg({{"type", "change"}, {"path", css}, {"text", "a{color:red}"}, {"changes", QJsonArray{}}}));
    ASSERT_TRUE(waitUntil([&] { return resource.count() == 1; }));
    // Resources are named relative to the project's folder, followed by the text and the project
    // id.
    EXPECT_EQ(resource.at(0).at(0).toString(), "css/site.css");
    EXPECT_EQ(resource.at(0).at(1).toString(), "a{color:red}");
    EXPECT_EQ(resource.at(0).at(2).toString(), "p1");
    zunds::test::settle(500);
    // Neither the live typing nor the bridge's own write after the refusal may pass for a save by
    // the user.
    EXPECT_EQ(saved.count(), 0);
}

// The plug-ins' own client code, with a stub editor, against the real server.
TEST(LiveEditPlugins, TheirClientsSpeakToTheRealServer)
{
    const QString resources = resourceRootPath() + QStringLiteral("/plugins");
    // Both interpreters are looked up on the machine, and without them the test is skipped.
    // Missing plug-in files, on the other hand, are a failure.
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (node.isEmpty() || python.isEmpty())
        GTEST_SKIP() << "node and python3 are needed";
    ASSERT_TRUE(QFileInfo::exists(resources + QStringLiteral("/pulsar-package/lib/liveedit-client.js")));
    ASSERT_TRUE(QFileInfo::exists(resources + QStringLiteral("/sublime.sublime-package")));

    QTemporaryDir dir;
    const QString socketPath = dir.path() + QStringLiteral("/live/liveedit.sock");
    const QString file = dir.path() + QStringLiteral("/page.html");
    LiveEditServer server(socketPath);
    ASSERT_TRUE(server.start());
    // The page file is never created; the stub editors supply its text, so the traffic runs over
    // the socket alone.
    server.setWatchedPaths(QStringList{file});
    QObject context;

    // Holds one document and prints the text after each edit, which is what the test looks for.
    // The change is sent only after the client has opened the document, checked every 20 ms for up
    // to about 20 seconds, and the end of input makes the program quit.
    const QString nodeScript = QStringLiteral(R"(
const { LiveEditClient } = require(process.argv[1]);
let text = 'Hello';
let version = 1;
const editor = {
  documents: () => [{ path: process.argv[3], version, text }],
  applyEdit: (p, edits) => { for (const e of edits) text = text.slice(0, e.offset) + e.text + text.slice(e.offset + e.length);
    version++; console.log('APPLIED ' + text); return true; },
  showMessage: () => {},
};
const client = new LiveEditClient(editor, { socketPath: process.argv[2] });
client.connect().then((ok) => {
  if (!ok) { console.log('NOCONNECT'); process.exit(1); }
  // The change goes once the document is open; the editor stays until the test closes its input.
  let tries = 0;
  const change = setInterval(() => {
    if (!client.opened.has(process.argv[3]) && ++tries < 1000) return;
    clearInterval(change);
    text = 'Hello!'; version = 2; client.didChange({ path: process.argv[3], version, text }, [{ offset: 5, length: 0, text: '!' }]);
  }, 20);
  process.stdin.on('end', () => process.exit(0));
  process.stdin.resume();
});
)");
    // The same stub in Python. The archive is put on the import path, so the module loads straight
    // from the package as it is shipped, without unpacking.
    const QString pythonScript = QStringLiteral(R"(
import sys, threading, time, zipimport
sys.path.insert(0, sys.argv[1])
import liveedit_client as lc
state = {"text": "Hello", "version": 1}
class Editor:
    def documents(self): return [{"path": sys.argv[3], "version": state["version"], "text": state["text"]}]
    def apply_edit(self, path, edits, version):
        for e in edits:
            t = state["text"]; state["text"] = t[:e["offset"]] + e["text"] + t[e["offset"] + e["length"]:]
        state["version"] += 1
        print("APPLIED " + state["text"], flush=True)
        return True
    def reveal(self, *a): pass
    def show_message(self, *a): pass
    def log(self, t): print(t, flush=True)
client = lc.LiveEditClient(Editor(), socket_path=sys.argv[2])
if not client.connect(): print("NOCONNECT"); sys.exit(1)
threading.Thread(target=client.run, daemon=True).start()
# The change goes once the document is open; the editor stays until the test closes its input.
for _ in range(1000):
    if sys.argv[3] in client.opened: break
    time.sleep(0.02)
state["text"] = "Hello!"; state["version"] = 2
client.did_change({"path": sys.argv[3], "version": 2, "text": "Hello!"}, [{"offset": 5, "length": 0, "text": "!"}])
sys.stdin.read()
)");
    struct Run
    {
        QString program;
        QStringList arguments;
    };
    const Run runs[] = {
        {node, {QStringLiteral("-e"), nodeScript, QStringLiteral("--"),
                resources + QStringLiteral("/pulsar-package/lib/liveedit-client.js"), socketPath, file}},
        // The Sublime plug-in read from its packed archive.
        {python, {QStringLiteral("-c"), pythonScript, resources + QStringLiteral("/sublime.sublime-package"), socketPath, file}},
    };
    for (const Run &run : runs) {
        // Made anew in each round, so the second program's change is not confused with the first
        // one's.
        ServerSpy changed(&server, &LiveEditServer::documentDidChange);
        QProcess process;
        // Errors and normal output come in one stream, so a failing script explains itself in the
        // assertion's message.
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(run.program, run.arguments);
        ASSERT_TRUE(process.waitForStarted());
        // "Hello!" is the text after the stub's own change, so reaching it needs both the opening
        // and the change to get through.
        ASSERT_TRUE(waitUntil([&] { return server.documentForPath(file) && server.documentForPath(file)->text == "Hello!"; }, 20000))
            << run.program.toStdString() << " " << process.readAll().toStdString();
        EXPECT_TRUE(waitUntil([&] { return changed.count() >= 1; }));
        bool done = false, ok = false;
        // Replaces the five letters of "Hello" and leaves the "!", so the stub has to end with
        // "Bye!". The flags are captured by reference and the wait below keeps them alive until
        // the answer.
        server.replaceRange(0, 5, QStringLiteral("Bye"), file, &context, [&](bool result, const QJsonObject &, const QString &) {
            done = true;
            ok = result;
        });
        ASSERT_TRUE(waitUntil([&] { return done; }, 20000));
        EXPECT_TRUE(ok) << run.program.toStdString();
        // Closing the input is the signal both scripts wait for before they exit.
        process.closeWriteChannel();
        process.waitForFinished(10000);
        // Checked after the program has ended, when all its output can be read. It proves that the
        // edit changed the stub's text and was not merely confirmed.
        EXPECT_TRUE(process.readAll().contains("APPLIED Bye!")) << run.program.toStdString();
    }
}

namespace {

// One editor adapter loaded into a stand-in of its editor's API
// (tests/fixtures/code/editor-stubs), talking to the socket under
// $XDG_RUNTIME_DIR as it would in the editor.
struct StubbedEditor
{
    QProcess process;
    // Collects everything printed since the start, so a line can be searched for long after it
    // came and its occurrences counted.
    QByteArray output;

    bool start(const QString &program, const QStringList &arguments, const QString &runtimeDir)
    {
        // Changes the runtime folder for the child alone; the test program keeps its own
        // environment.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeDir);
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        // Output arrives only while this thread processes events, so printed() has to be polled
        // through waitUntil.
        QObject::connect(&process, &QProcess::readyRead, [this] { output += process.readAll(); });
        process.start(program, arguments);
        return process.waitForStarted();
    }
    void type(const QJsonArray &edits)
    {
        process.write(QJsonDocument(QJsonObject{{"op", "type"}, {"edits", edits}}).toJson(QJsonDocument::Compact) + '\n');
    }
    bool printed(const QByteArray &line) const { return output.contains(line); }
    ~StubbedEditor()
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.write("{\"op\":\"quit\"}\n");
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
        }
    }
};

// Offset and length count UTF-16 units, the same as positions in a QString.
QJsonObject edit(int offset, int length, const QString &text)
{
    return QJsonObject{{"offset", offset}, {"length", length}, {"text", text}};
}

// The change entries applied as the protocol says: from the highest offset,
// each in the text before the change.
QString applied(QString text, QList<LiveEditChange> changes)
{
    // The list is a copy, so sorting it does not disturb the caller's. The stable sort keeps
    // entries of equal offset in the order they were given.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const LiveEditChange &a, const LiveEditChange &b) { return a.offset > b.offset; });
    for (const LiveEditChange &c : changes)
        text.replace(qsizetype(c.offset), qsizetype(c.length), c.text);
    return text;
}

struct AdapterRun
{
    const char *name;
    QString program;
    QStringList arguments;
};

// The three editor adapters, each in its editor's stand-in. Empty when node
// or python3 is missing.
QList<AdapterRun> editorAdapters(const QString &scratch, const QString &file, const QString &text)
{
    // Node runs the two JavaScript adapters, and Python runs the Sublime one and also unpacks the
    // VS Code package.
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (node.isEmpty() || python.isEmpty())
        return {};
    const QString plugins = resourceRootPath() + QStringLiteral("/plugins");
    const QString stubs = QStringLiteral(ZUNDS_TEST_FIXTURES "/code/editor-stubs");
    // A JSON document has to be an array or object at the top, so the text is wrapped in an array
    // and the two brackets are cut off again. What remains is a quoted string that carries line
    // breaks and emoji through one argument.
    const QString json = QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact).chopped(1).mid(1));
    // The VS Code plug-in as the editor gets it: out of the packed .vsix.
    const QString vsix = scratch + QStringLiteral("/vsix");
    // Python's own zipfile module does the unpacking, so no separate unzip tool is needed.
    QProcess::execute(python, {QStringLiteral("-m"), QStringLiteral("zipfile"), QStringLiteral("-e"),
                               plugins + QStringLiteral("/vscode.vsix"), vsix});
    return {
        {"vscode", node, {stubs + QStringLiteral("/editor-stub.js"), QStringLiteral("vscode"),
                          vsix + QStringLiteral("/extension/extension.js"), file, json}},
        {"pulsar", node, {stubs + QStringLiteral("/editor-stub.js"), QStringLiteral("pulsar"),
                          plugins + QStringLiteral("/pulsar-package/lib/main.js"), file, json}},
        {"sublime", python, {stubs + QStringLiteral("/sublime_stub.py"), plugins + QStringLiteral("/sublime.sublime-package"),
                             file, json}},
    };
}

} // namespace

// Each editor adapter, loaded into a stand-in of its editor, against the real
// server: the open document reaches the program, the user's typing arrives as
// change entries in the text before the change (UTF-16 offsets, several
// cursors), the program's edit lands in the editor's buffer, and an edit made
// for another version of the document is refused.
TEST(LiveEditPlugins, TheEditorAdaptersCarryTypingBothWays)
{
    // Serves as the runtime folder of the editors, so the adapters look for the socket below it
    // and not in the user's own.
    QTemporaryDir runtime;
    const QString file = runtime.path() + QStringLiteral("/code/page.html");
    // The emoji takes two UTF-16 units, 3 and 4, which puts the space behind it at offset 5.
    const QString start = QStringLiteral("<p>\U0001F600 Hi</p>\nend");
    const QList<AdapterRun> adapters = editorAdapters(runtime.path(), file, start);
    if (adapters.isEmpty())
        GTEST_SKIP() << "node and python3 are needed";
    // The path below the runtime folder has to be the one the adapters work out for themselves;
    // nobody passes it to them.
    LiveEditServer server(runtime.path() + QStringLiteral("/zunds/liveedit.sock"));
    ASSERT_TRUE(server.start());
    server.setWatchedPaths(QStringList{file});
    QObject context;
    QList<std::pair<QString, QList<LiveEditChange>>> changes;
    // The context object belongs to this thread, so the call is queued from the server's thread
    // and the list is only used here.
    QObject::connect(&server, &LiveEditServer::documentDidChange, &context,
                     [&](const LiveEditDocument &doc, const QList<LiveEditChange> &list) { changes.append({doc.text, list}); });

    for (const AdapterRun &run : adapters) {
        SCOPED_TRACE(run.name);
        // The list is shared by all three rounds, and the sizes waited for below count from zero.
        changes.clear();
        StubbedEditor editor;
        ASSERT_TRUE(editor.start(run.program, run.arguments, runtime.path()));
        // An empty string stands for no mirror, so the wait below also covers the time before the
        // document is opened.
        const auto mirror = [&] { return server.documentForPath(file) ? server.documentForPath(file)->text : QString(); };
        ASSERT_TRUE(waitUntil([&] { return mirror() == start; }, 20000)) << editor.output.toStdString();

        // Typing after the emoji: one entry, placed in UTF-16 units.
        editor.type(QJsonArray{edit(5, 0, QStringLiteral("X"))});
        ASSERT_TRUE(waitUntil([&] { return changes.size() == 1; }, 20000)) << editor.output.toStdString();
        const QString typed = QStringLiteral("<p>\U0001F600X Hi</p>\nend");
        EXPECT_EQ(changes[0].first, typed);
        ASSERT_EQ(changes[0].second.size(), 1);
        // Counting whole characters would give 4 and counting UTF-8 bytes 7, so 5 shows that the
        // adapter uses the protocol's units.
        EXPECT_EQ(changes[0].second[0].offset, 5u);
        EXPECT_EQ(changes[0].second[0].length, 0u);
        EXPECT_EQ(changes[0].second[0].text, "X");

        // Two cursors at once, one on the second line.
        editor.type(QJsonArray{edit(0, 0, QStringLiteral("A")), edit(14, 3, QStringLiteral("fin"))});
        // Both offsets sent were measured in the text before the change, where "end" starts at 14;
        // the "A" inserted at 0 does not move them.
        ASSERT_TRUE(waitUntil([&] { return changes.size() == 2; }, 20000)) << editor.output.toStdString();
        const QString twice = QStringLiteral("A<p>\U0001F600X Hi</p>\nfin");
        EXPECT_EQ(changes[1].first, twice);
        // Editors may list the entries in a different order or cut them differently, so the test
        // applies them and compares the result, not the entries themselves.
        EXPECT_EQ(applied(typed, changes[1].second), twice);

        // The program's edit goes into the buffer, and its echo keeps the mirror.
        std::optional<bool> answer;
        // "Hi" stands at offset 8 by now: one "A", three for the tag, two for the emoji, the X and
        // the space.
        server.replaceRange(quint64(twice.indexOf(QStringLiteral("Hi"))), 2, QStringLiteral("Bye"), file, &context,
                            [&](bool ok, const QJsonObject &, const QString &) { answer = ok; });
        ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, 20000)) << editor.output.toStdString();
        EXPECT_TRUE(*answer);
        const QString edited = QStringLiteral("A<p>\U0001F600X Bye</p>\nfin");
        const QByteArray shown = "BUFFER " + QJsonDocument(QJsonArray{edited}).toJson(QJsonDocument::Compact).chopped(1).mid(1);
        ASSERT_TRUE(waitUntil([&] { return editor.printed(shown); }, 20000)) << editor.output.toStdString();
        // The editor reports the program's edit back as a change. The mirror must still equal the
        // buffer, so the edit may not be applied twice.
        EXPECT_TRUE(waitUntil([&] { return mirror() == edited; }, 20000));

        // An edit computed from another version is refused, the buffer untouched.
        answer.reset();
        // Sent as a raw message, so that a version can be given which the editor's document never
        // had. Accepting it would delete the first letter.
        server.sendMessage({{"type", "applyEdit"}, {"path", file}, {"version", 99}, {"edits", QJsonArray{edit(0, 1, QString())}}},
                           &context, [&](bool ok, const QJsonObject &, const QString &) { answer = ok; });
        ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }, 20000));
        EXPECT_FALSE(*answer);
        // The one print belongs to the accepted edit, so the refused one did not touch the buffer.
        EXPECT_EQ(editor.output.count("BUFFER "), 1);
    }
}

// An adapter talks only to a socket in a folder nobody else may enter.
TEST(LiveEditPlugins, TheEditorAdaptersRefuseASocketOthersCanReach)
{
    QTemporaryDir runtime;
    const QString file = runtime.path() + QStringLiteral("/page.html");
    const QList<AdapterRun> adapters = editorAdapters(runtime.path(), file, QStringLiteral("x"));
    if (adapters.isEmpty())
        GTEST_SKIP() << "node and python3 are needed";
    LiveEditServer server(runtime.path() + QStringLiteral("/zunds/liveedit.sock"));
    ASSERT_TRUE(server.start());
    server.setWatchedPaths(QStringList{file});
    ServerSpy connected(&server, &LiveEditServer::clientDidConnect);
    // Loosened only after the start, since the server refuses a folder like this. The socket file
    // keeps its private mode, so it is the folder the adapter has to object to.
    ASSERT_EQ(::chmod(QFile::encodeName(runtime.path() + QStringLiteral("/zunds")).constData(), 0755), 0);
    for (const AdapterRun &run : adapters) {
        SCOPED_TRACE(run.name);
        StubbedEditor editor;
        ASSERT_TRUE(editor.start(run.program, run.arguments, runtime.path()));
        // Waiting for the adapter's own message shows that it looked at the socket and turned it
        // down, and is not just slow to connect.
        ASSERT_TRUE(waitUntil([&] { return editor.printed("No Zunds live-edit socket of this user"); }, 20000))
            << editor.output.toStdString();
    }
    zunds::test::settle(200);
    // The server saw nothing at all: the adapter has to decide before it connects.
    EXPECT_EQ(connected.count(), 0);
    EXPECT_TRUE(server.connectedClients().isEmpty());
}

TEST(PluginInstaller, InstallsIntoAFakeEditorAndReadsItsStatus)
{
    // Home, tools, settings and desktop entries all live in this folder, so the test neither finds
    // nor changes the editors of the person running it.
    QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/home");
    const QString bin = dir.path() + QStringLiteral("/bin");
    QDir().mkpath(home);
    // A fake VS Code tool: lists what it installed, installs by copying.
    ASSERT_TRUE(writeFile(bin + QStringLiteral("/code"), QStringLiteral(R"(#!/bin/sh
state="%1/installed"
case "$1" in
  --list-extensions) cat "$state" 2>/dev/null; echo "other.thing@2.0.0" ;;
  --install-extension) [ -n "$PATH" ] && [ "$PATH" = "/usr/bin:/bin:/usr/sbin:/sbin" ] || exit 9
    echo "Pelmora.liveedit@1.0.0" > "$state"; echo "Extension 'vscode.vsix' was successfully installed." ;;
  --uninstall-extension) rm -f "$state"; echo "Uninstalled" ;;
esac
)").arg(dir.path()).toUtf8()));
    // A newly written file is not executable, and the installer would not take it for a tool.
    QFile::setPermissions(bin + QStringLiteral("/code"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ZundsPluginInstaller::Places places;
    places.resourceFolder = resourceRootPath();
    places.home = home;
    places.configHome = home + QStringLiteral("/.config");
    places.applicationDirs = {dir.path() + QStringLiteral("/applications")};
    // Only the fake tool's folder is searched, so editors installed on the machine stay out of the
    // results.
    places.searchPath = bin;
    const ZundsPluginInstaller installer(places);
    // An ATOM_HOME taken over from the user's shell would lead the Pulsar lookup out of the test
    // folder.
    zunds::test::EnvGuard atom("ATOM_HOME", QByteArray());

    // The statuses form steps: Unsupported for an unknown id, NotInstalled for a known editor that
    // is not on the machine, and NotInEditor for an editor that is there without the plug-in.
    EXPECT_EQ(installer.statusForBundleIdentifierNow("com.example.nothing").status, ZundsPluginStatus::Unsupported);
    EXPECT_EQ(installer.statusForBundleIdentifierNow("com.panic.Nova").status, ZundsPluginStatus::NotInstalled);
    EXPECT_EQ(installer.statusForBundleIdentifierNow("com.sublimetext.4").status, ZundsPluginStatus::NotInstalled);
    // Written in capitals on purpose, as ids are compared without regard to case.
    EXPECT_EQ(installer.statusForBundleIdentifierNow("COM.MICROSOFT.VSCODE").status, ZundsPluginStatus::NotInEditor);
    EXPECT_EQ(installer.installedEditors().size(), 1);

    QObject context;
    std::optional<std::pair<bool, QString>> answer;
    // The fake tool exits with an error unless PATH is exactly its fixed system value, so a
    // successful install also proves that the installer sets the tool's environment and does not
    // pass on its own.
    installer.installPluginForBundleIdentifier("com.microsoft.VSCode", &context,
                                               [&](bool ok, const QString &message) { answer = {ok, message}; });
    ASSERT_TRUE(waitUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->first) << answer->second.toStdString();
    EXPECT_EQ(answer->second,
              "Installed in Visual Studio Code. In Visual Studio Code, run \"Developer: Reload Window\" to start it.");
    const ZundsPluginInstaller::Status status = installer.statusForBundleIdentifierNow("com.microsoft.VSCode");
    EXPECT_EQ(status.status, ZundsPluginStatus::UpToDate);
    // Comes from the tool's list of extensions, where another extension at 2.0.0 is listed too and
    // must not be mistaken for this one.
    EXPECT_EQ(status.installedVersion, "1.0.0");
    EXPECT_EQ(status.bundledVersion, "1.0.0");

    installer.installPluginForBundleIdentifier("com.example.nothing", &context,
                                               [&](bool ok, const QString &message) { answer = {ok, message}; });
    // Read without waiting: the refusal has to be delivered before the call returns, as the
    // variable would otherwise still hold the earlier success.
    EXPECT_EQ(*answer, std::make_pair(false, QStringLiteral("com.example.nothing isn't a supported editor.")));

    // Sublime Text found by its command; a package without a version is "0".
    ASSERT_TRUE(writeFile(bin + QStringLiteral("/subl"), "#!/bin/sh\n"));
    QFile::setPermissions(bin + QStringLiteral("/subl"), QFile::ReadOwner | QFile::ExeOwner);
    const QString package = home + QStringLiteral("/.config/sublime-text/Installed Packages/Zunds Live Edit.sublime-package");
    // The package is present but its version cannot be read. It then counts as the oldest
    // possible, so the status offers an update and does not claim that the plug-in is missing.
    ASSERT_TRUE(writeFile(package, "not a zip"));
    EXPECT_EQ(installer.statusForBundleIdentifierNow("com.sublimetext.4").status, ZundsPluginStatus::UpdateAvailable);
    installer.installPluginForBundleIdentifier("com.sublimetext.4", &context,
                                               [&](bool ok, const QString &message) { answer = {ok, message}; });
    // Installing here only copies a file, so the answer is there when the call returns.
    EXPECT_TRUE(answer->first) << answer->second.toStdString();
    EXPECT_EQ(readFile(package), readFile(resourceRootPath() + QStringLiteral("/plugins/sublime.sublime-package")));
    // Hidden files are counted as well, since a temporary copy left in this folder could go
    // unnoticed otherwise.
    EXPECT_EQ(QDir(QFileInfo(package).path()).entryList(QDir::Files | QDir::Hidden).size(), 1); // no temporary left
    EXPECT_EQ(installer.statusForBundleIdentifierNow("com.sublimetext.4").status, ZundsPluginStatus::UpToDate);

    const struct
    {
        // Parts are compared as numbers, so 1.10.0 is newer than 1.9.3 and 2 older than 10, which
        // comparing text would get wrong. A version that is longer with the same start is newer.
        const char *a, *b;
        int order;
    } versions[] = {{"1.10.0", "1.9.3", 1}, {"1.0.0", "1.0.0", 0}, {"1.0", "1.0.1", -1}, {"2", "10", -1}};
    for (const auto &v : versions)
        EXPECT_EQ(ZundsPluginInstaller::compareVersion(v.a, v.b), v.order) << v.a << " " << v.b;
}

// Pulsar's package folder (under $ATOM_HOME, "~" meaning the home folder, else
// ~/.pulsar) is replaced whole; Sublime Text 3 has its own data folder; a
// VS Code-family editor without its command-line tool cannot be installed into.
TEST(PluginInstaller, InstallsIntoPulsarAndSublimeTextThreeAndNeedsTheVSCodeTool)
{
    // Again every place the installer looks at is inside this folder.
    QTemporaryDir dir;
    const QString home = dir.path() + QStringLiteral("/home");
    const QString bin = dir.path() + QStringLiteral("/bin");
    const QString apps = dir.path() + QStringLiteral("/applications");
    QDir().mkpath(home);
    // The tools do nothing when run; being on the search path and executable is enough for these
    // editors to be found.
    for (const char *tool : {"pulsar", "subl3"}) {
        ASSERT_TRUE(writeFile(bin + u'/' + QLatin1String(tool), "#!/bin/sh\n"));
        QFile::setPermissions(bin + u'/' + QLatin1String(tool), QFile::ReadOwner | QFile::ExeOwner);
    }
    // VSCodium known by its desktop entry only: neither codium nor code on the path.
    ASSERT_TRUE(writeFile(apps + QStringLiteral("/codium.desktop"),
                          "[Desktop Entry]\nType=Application\nName=VSCodium\nExec=/opt/vscodium/codium %F\n"));
    ZundsPluginInstaller::Places places;
    places.resourceFolder = resourceRootPath();
    places.home = home;
    places.configHome = home + QStringLiteral("/.config");
    places.applicationDirs = {apps};
    places.searchPath = bin;
    const ZundsPluginInstaller installer(places);
    QObject context;
    std::optional<std::pair<bool, QString>> answer;
    // Empties the answer first, so that the wait cannot be satisfied by the result of an earlier
    // install.
    auto install = [&](const char *bundleId) {
        answer.reset();
        installer.installPluginForBundleIdentifier(QLatin1String(bundleId), &context,
                                                   [&](bool ok, const QString &message) { answer = {ok, message}; });
        EXPECT_TRUE(waitUntil([&] { return answer.has_value(); }));
    };
    const QString bundled = resourceRootPath() + QStringLiteral("/plugins/pulsar-package");

    const struct
    {
        // A null pointer marks the row whose value is a full path in the temporary folder, known
        // only at run time. The empty string is a real value and has to lead to ~/.pulsar.
        const char *atomHome;
        QString packages;
    } pulsarHomes[] = {
        {"", home + QStringLiteral("/.pulsar/packages")},
        {"~/atom", home + QStringLiteral("/atom/packages")},
        {nullptr, dir.path() + QStringLiteral("/elsewhere/packages")},
    };
    for (const auto &h : pulsarHomes) {
        const QByteArray atomHome = h.atomHome ? QByteArray(h.atomHome) : QFile::encodeName(dir.path() + "/elsewhere");
        SCOPED_TRACE(atomHome.toStdString());
        // Lives for one round, so each row sets its own value and the one before is put back.
        zunds::test::EnvGuard atom("ATOM_HOME", atomHome);
        const QString package = h.packages + QStringLiteral("/zunds-live-edit");
        // Checked before anything is written, so the editor is known by its tool and the package
        // folder need not exist.
        EXPECT_EQ(installer.statusForBundleIdentifierNow("dev.pulsar-edit.pulsar").status, ZundsPluginStatus::NotInEditor);
        // An older copy, with a file the bundled package no longer has.
        ASSERT_TRUE(writeFile(package + QStringLiteral("/package.json"), R"({"name": "zunds-live-edit", "version": "0.9.0"})"));
        ASSERT_TRUE(writeFile(package + QStringLiteral("/lib/old.js"), "old"));
        const ZundsPluginInstaller::Status before = installer.statusForBundleIdentifierNow("dev.pulsar-edit.pulsar");
        EXPECT_EQ(before.status, ZundsPluginStatus::UpdateAvailable);
        // Read from the installed copy's package.json, which is all that makes the copy look older
        // than the bundled one.
        EXPECT_EQ(before.installedVersion, "0.9.0");
        install("dev.pulsar-edit.pulsar");
        ASSERT_TRUE(answer && answer->first) << (answer ? answer->second.toStdString() : "");
        EXPECT_EQ(answer->second, "Installed in Pulsar. If Pulsar is open, choose View > Developer > Reload Window to start it.");
        // The folder is replaced and not merged; a module left from the old version could
        // otherwise still be loaded.
        EXPECT_FALSE(QFileInfo::exists(package + QStringLiteral("/lib/old.js")));
        EXPECT_EQ(readFile(package + QStringLiteral("/package.json")), readFile(bundled + QStringLiteral("/package.json")));
        EXPECT_EQ(readFile(package + QStringLiteral("/lib/main.js")), readFile(bundled + QStringLiteral("/lib/main.js")));
        // Lists folders and hidden entries too, so a half-made copy or a set-aside old one next to
        // the package would be seen.
        EXPECT_EQ(QDir(h.packages).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList{QStringLiteral("zunds-live-edit")}); // no temporary left
        EXPECT_EQ(installer.statusForBundleIdentifierNow("dev.pulsar-edit.pulsar").status, ZundsPluginStatus::UpToDate);
    }

    install("com.sublimetext.3");
    ASSERT_TRUE(answer && answer->first) << (answer ? answer->second.toStdString() : "");
    EXPECT_EQ(readFile(home + QStringLiteral("/.config/sublime-text-3/Installed Packages/Zunds Live Edit.sublime-package")),
              readFile(resourceRootPath() + QStringLiteral("/plugins/sublime.sublime-package")));
    // Version 4 keeps its data in sublime-text, so installing for version 3 must not create that
    // folder.
    EXPECT_FALSE(QFileInfo::exists(home + QStringLiteral("/.config/sublime-text")));
    EXPECT_EQ(installer.statusForBundleIdentifierNow("com.sublimetext.3").status, ZundsPluginStatus::UpToDate);
    // Only subl3 is on the path, and having version 3 does not make version 4 count as present.
    EXPECT_EQ(installer.statusForBundleIdentifierNow("com.sublimetext.4").status, ZundsPluginStatus::NotInstalled);

    // The desktop entry is enough to know that the editor is there. Installing needs its
    // command-line tool, which the entry does not give, so the two answers differ.
    EXPECT_EQ(installer.statusForBundleIdentifierNow("com.vscodium").status, ZundsPluginStatus::NotInEditor);
    install("com.vscodium");
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, std::make_pair(false, QStringLiteral("Couldn't find VSCodium's command-line tool.")));
}

// Covers two ways of handing work to a coding app: a rules file written into the project's folder
// and a link that opens the app with a prompt or a path.
TEST(AICodingApps, RuleFilesAreWrittenOnceAndDeepLinksCarryTheirItems)
{
    // Pins the length of the rule text, 43 line breaks and 1836 characters, so any edit to it has
    // to change these two numbers as well.
    EXPECT_EQ(zundsAIRuleText().count(u'\n'), 43);
    EXPECT_EQ(zundsAIRuleText().size(), 1836);
    QTemporaryDir dir;
    const struct
    {
        // Each app reads its rules from a different file; the text is the same for all four.
        const char *app, *file;
    } targets[] = {{"com.todesktop.230313mzl4w4u92", ".cursor/rules/zunds-selection.mdc"},
                   {"com.microsoft.VSCode", ".github/copilot-instructions.md"},
                   {"com.anthropic.claudefordesktop", "CLAUDE.md"},
                   {"com.openai.codex", "AGENTS.md"}};
    for (const auto &t : targets) {
        // Two of the files lie in hidden subfolders that do not exist yet, so the call has to make
        // them.
        ASSERT_TRUE(createZundsAIBridgeSetup(dir.path(), t.app)) << t.app;
        EXPECT_EQ(readFile(dir.filePath(t.file)), zundsAIRuleText().toUtf8()) << t.app;
    }
    // The user's own rules stay.
    ASSERT_TRUE(writeFile(dir.filePath("CLAUDE.md"), "my rules"));
    // Returns true although nothing is written: a rules file being there already counts as set up.
    EXPECT_TRUE(createZundsAIBridgeSetup(dir.path(), "com.anthropic.claudefordesktop"));
    EXPECT_EQ(readFile(dir.filePath("CLAUDE.md")), "my rules");
    // An app without a known rules file gets none, and false tells the caller so.
    EXPECT_FALSE(createZundsAIBridgeSetup(dir.path(), "com.example.editor"));

    const QUrl prompt = aiAppDeepLink("com.openai.codex", QString(), "fix this & that");
    // The "&" has to be encoded as %26. Left as it is, it would end the prompt and start another
    // query item.
    EXPECT_EQ(prompt.query(QUrl::FullyEncoded), "prompt=fix%20this%20%26%20that");
    const QString file = dir.filePath("page.html");
    ASSERT_TRUE(writeFile(file, "x"));
    // A file is passed on as the folder that holds it, so page.html yields the folder's path.
    EXPECT_EQ(aiAppDeepLink("com.openai.codex", file, QString()).query(QUrl::FullyDecoded),
              QStringLiteral("path=") + dir.path());
    // With neither a path nor a prompt there is nothing to carry, so the result is an invalid URL
    // that callers have to test for.
    EXPECT_FALSE(aiAppDeepLink("com.openai.codex", QString(), QString()).isValid());
    // This app has no link of this kind, and giving both a file and a prompt does not change that.
    EXPECT_FALSE(aiAppDeepLink("com.microsoft.VSCode", file, "x").isValid());
}
