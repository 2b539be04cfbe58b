// The publishing window without servers: which password goes to which
// server when there is no secret store, and the window after a publishing
// export that did not finish.
#include "platform/keychain.h"
#include "platform/preferences.h"
#include "preview/publish/ui/ftpmanager.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// A machine with no secret store: nothing is kept, nothing is found.
class NoSecretStore : public Keychain
{
public:
    std::optional<QString> password(const QString &, const QString &) override { return std::nullopt; }
    bool setPassword(const QString &, const QString &, const QString &) override { return false; }
};

struct PublishWindowFixture : ::testing::Test
{
    QTemporaryDir dir;
    Preferences prefs{dir.filePath(QStringLiteral("prefs.ini"))};
    NoSecretStore keys;
    std::shared_ptr<ServerConnectionList> list = std::make_shared<ServerConnectionList>(prefs, keys);
    ftpManager window{list, {}};

    QString addServer(const QString &host)
    {
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("addConnectionButton")), Qt::LeftButton);
        auto type = [](QLineEdit *field, const QString &text) {
            field->clear();
            QTest::keyClicks(field, text);
            Q_EMIT field->editingFinished();
        };
        type(window.hostField(), host);
        type(window.userField(), QStringLiteral("me"));
        return window.selectedID();
    }
};

} // namespace

TEST_F(PublishWindowFixture, APasswordTypedForOneServerIsNeverSentToAnother)
{
    const QString a = addServer(QStringLiteral("a.example"));
    QTest::keyClicks(window.passwordField(), QStringLiteral("secret-of-a"));
    std::optional<RemoteEndpoint> toA = window.endpoint();
    ASSERT_TRUE(toA);
    EXPECT_EQ(toA->host, QStringLiteral("a.example"));
    EXPECT_EQ(toA->password, QStringLiteral("secret-of-a"));

    const QString b = addServer(QStringLiteral("b.example"));
    ASSERT_NE(a, b);
    EXPECT_FALSE(window.endpoint()) << "server B has no password of its own";
    EXPECT_TRUE(window.statusLabel()->text().contains(QLatin1String("Enter the password")));

    // Back on A, its password is still there for this window.
    window.selectConnection(a);
    toA = window.endpoint();
    ASSERT_TRUE(toA);
    EXPECT_EQ(toA->password, QStringLiteral("secret-of-a"));

    // Once the window is closed the next publish asks for it again.
    window.show();
    window.close();
    window.show();
    window.selectConnection(a);
    EXPECT_FALSE(window.endpoint()) << "nothing keeps the password after the publish ended";
    EXPECT_TRUE(window.statusLabel()->text().contains(QLatin1String("Enter the password")));
}

TEST_F(PublishWindowFixture, AnExportThatDidNotFinishLeavesTheWindowReady)
{
    addServer(QStringLiteral("a.example"));
    bool done = false;
    window.uploadSiteToServer(QString(), [&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_TRUE(window.connectButton()->isEnabled());
    EXPECT_EQ(window.statusLabel()->text(), QStringLiteral("The site could not be exported for publishing."));
}

namespace {

// The window with a keychain and a question the test answers.
struct PublishListFixture : ::testing::Test
{
    QTemporaryDir dir;
    Preferences prefs{dir.filePath(QStringLiteral("prefs.ini"))};
    MemoryKeychain keys;
    std::shared_ptr<ServerConnectionList> list = std::make_shared<ServerConnectionList>(prefs, keys);
    QStringList asked;
    QList<bool> answers;
    ftpManager window{list, [this] {
                          ftpManager::Host host;
                          host.ask = [this](const QString &message, const QString &, const QString &, const QString &) {
                              asked << message;
                              return answers.isEmpty() ? false : answers.takeFirst();
                          };
                          return host;
                      }()};

    void click(const char *button)
    {
        QTest::mouseClick(window.findChild<QPushButton *>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    void type(QLineEdit *field, const QString &text)
    {
        field->clear();
        QTest::keyClicks(field, text);
        Q_EMIT field->editingFinished();
    }
};

} // namespace

// The export's folder arriving after the window was closed (or before it
// asked for one) is not sent anywhere: the folder may go at once.
TEST_F(PublishListFixture, AnExportArrivingAfterTheWindowClosedIsNotSent)
{
    click("addConnectionButton");
    type(window.hostField(), QStringLiteral("127.0.0.1"));
    type(window.portField(), QStringLiteral("9"));
    type(window.userField(), QStringLiteral("me"));
    QTest::keyClicks(window.passwordField(), QStringLiteral("pw"));
    ASSERT_TRUE(window.endpoint());
    window.show();
    window.close();
    QTemporaryDir site;
    QFile page(site.filePath(QStringLiteral("index.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<p>x</p>");
    page.close();
    bool done = false;
    window.uploadSiteToServer(site.path(), [&] { done = true; });
    EXPECT_FALSE(window.uploading());
    EXPECT_TRUE(done);
}

TEST_F(PublishListFixture, DuplicateRemoveAndTheUnencryptedQuestion)
{
    click("addConnectionButton");
    const QString first = window.selectedID();
    type(window.nameField(), QStringLiteral("Shop"));
    type(window.hostField(), QStringLiteral("shop.example"));
    type(window.userField(), QStringLiteral("me"));
    QTest::keyClicks(window.passwordField(), QStringLiteral("pw"));
    ASSERT_TRUE(window.endpoint());
    ASSERT_TRUE(list->password(first));

    // Duplicate: a copy under its own id, named as a copy, selected.
    click("duplicateConnectionButton");
    const QString copy = window.selectedID();
    ASSERT_NE(copy, first);
    ASSERT_EQ(list->connections().size(), 2);
    EXPECT_EQ(list->connection(copy)->name, QStringLiteral("Shop Copy"));
    EXPECT_EQ(list->connection(copy)->host, QStringLiteral("shop.example"));

    // Remove asks first: Cancel keeps it, Delete removes it with its password.
    window.selectConnection(first);
    answers = {false};
    click("removeConnectionButton");
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains(QLatin1String("Shop")));
    EXPECT_EQ(list->connections().size(), 2);
    answers = {true};
    click("removeConnectionButton");
    EXPECT_EQ(list->connections().size(), 1);
    EXPECT_FALSE(list->connection(first));
    EXPECT_FALSE(list->password(first));

    // Plain FTP asks before its first publish; a No sends nothing, a yes
    // holds for that server.
    window.selectConnection(copy);
    QComboBox *protocol = window.protocolMenu();
    const int ftp = protocol->findData(kPublishFTP);
    ASSERT_GE(ftp, 0);
    protocol->setCurrentIndex(ftp);
    Q_EMIT protocol->activated(ftp);
    QTest::keyClicks(window.passwordField(), QStringLiteral("pw2"));
    asked.clear();
    answers = {false};
    EXPECT_FALSE(window.endpoint());
    ASSERT_EQ(asked.size(), 1);
    EXPECT_TRUE(asked.first().contains(QLatin1String("unencrypted")));
    answers = {true};
    EXPECT_TRUE(window.endpoint());
    EXPECT_TRUE(window.endpoint()) << "asked once only";
    EXPECT_EQ(asked.size(), 2);
}
