#include "app/delegate/singleinstance.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <unistd.h>

namespace zunds {
namespace {

TEST(SingleInstance, NameComesFromTheSupportFolderAndTheUser)
{
    const QString name = SingleInstance::serverName("/home/a/.local/share/Zunds 7", 1000);
    EXPECT_TRUE(QRegularExpression("^zunds-[0-9a-f]{16}-1000$").match(name).hasMatch()) << name.toStdString();
    EXPECT_NE(name, SingleInstance::serverName("/home/b/.local/share/Zunds 7", 1000));
    EXPECT_NE(name, SingleInstance::serverName("/home/a/.local/share/Zunds 7", 1001));
}

TEST(SingleInstance, RequestsAreReadStrictly)
{
    const struct
    {
        const char *line;
        bool ok;
        const char *action;
        QStringList paths;
    } cases[] = {
        {R"({"action":"activate"})", true, "activate", {}},
        {R"({"action":"open","paths":["/a/b.zund","/c/../d.zex"]})", true, "open", {"/a/b.zund", "/d.zex"}},
        {R"({"action":"open","paths":[]})", false, "", {}},
        {R"({"action":"open","paths":["relative.zund"]})", false, "", {}},
        {R"({"action":"open","paths":[3]})", false, "", {}},
        {R"({"action":"open"})", false, "", {}},
        {R"({"action":"quit"})", false, "", {}},
        {R"(["activate"])", false, "", {}},
        {"not json", false, "", {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        QString action;
        QStringList paths;
        EXPECT_EQ(SingleInstance::parseRequest(c.line, &action, &paths), c.ok);
        if (c.ok) {
            EXPECT_EQ(action, QString::fromLatin1(c.action));
            EXPECT_EQ(paths, c.paths);
        }
    }
}

TEST(SingleInstance, SecondStartHandsOverItsFiles)
{
    QTemporaryDir dir;
    SingleInstance running(dir.path() + "/support");
    SingleInstance second(dir.path() + "/support");
    EXPECT_FALSE(second.forwardToRunning({"x.zund"}, 200)); // nobody listens yet
    ASSERT_TRUE(running.listen());
    SingleInstance late(dir.path() + "/support");
    EXPECT_FALSE(late.listen()); // never takes the name from a running builder
    QList<QStringList> opened;
    int activated = 0;
    QObject::connect(&running, &SingleInstance::openRequested, [&](const QStringList &p) { opened << p; });
    QObject::connect(&running, &SingleInstance::activateRequested, [&] { ++activated; });

    ASSERT_TRUE(second.forwardToRunning({dir.path() + "/site.zund"}));
    ASSERT_TRUE(second.forwardToRunning({}));
    QDeadlineTimer deadline(5000);
    while ((opened.isEmpty() || activated == 0) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.at(0), QStringList{dir.path() + "/site.zund"});
    EXPECT_EQ(activated, 1);
}

TEST(SingleInstance, LinksAreHandedOverAndCheckedLikeArguments)
{
    const struct
    {
        QByteArray line;
        bool ok;
    } cases[] = {
        {R"({"action":"url","url":"zundsapp://open?panel=font_manager"})", true},
        {R"({"action":"url","url":"X-COM-TUMULT-HYPE-PREVIEW://127.0.0.1/p/a/"})", true},
        {R"({"action":"url","url":"https://example.com/"})", false},
        {R"({"action":"url","url":"zundsapp://open?panel=%zz"})", false},
        {R"({"action":"url","url":"zundsapp://u:p@open"})", false},
        {R"({"action":"url","url":7})", false},
        {R"({"action":"url"})", false},
        {"{\"action\":\"url\",\"url\":\"zundsapp://open?x=" + QByteArray(20000, 'a') + "\"}", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line.left(80).toStdString());
        QString action, url;
        QStringList paths;
        EXPECT_EQ(SingleInstance::parseRequest(c.line, &action, &paths, &url), c.ok);
        if (c.ok) {
            EXPECT_EQ(action, "url");
            EXPECT_TRUE(c.line.contains("\"" + url.toUtf8() + "\""));
        }
    }

    QTemporaryDir dir;
    SingleInstance running(dir.path() + "/support");
    ASSERT_TRUE(running.listen());
    QStringList links;
    QList<QStringList> opened;
    int activated = 0;
    QObject::connect(&running, &SingleInstance::urlRequested, [&](const QString &url) { links << url; });
    QObject::connect(&running, &SingleInstance::openRequested, [&](const QStringList &p) { opened << p; });
    QObject::connect(&running, &SingleInstance::activateRequested, [&] { ++activated; });
    SingleInstance second(dir.path() + "/support");
    ASSERT_TRUE(second.forwardToRunning({dir.path() + "/a.zund"},
                                        {"zundsapp://open?panel=font_manager", "ftp://nope/"}));
    QDeadlineTimer deadline(5000);
    while ((links.isEmpty() || opened.isEmpty()) && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(links, QStringList{"zundsapp://open?panel=font_manager"});
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(activated, 0); // a start with something to hand over asks for nothing else
}

} // namespace
} // namespace zunds
