// The publishing window without servers: which password goes to which
// server when there is no secret store, and the window after a publishing
// export that did not finish.
#include "platform/keychain.h"
#include "platform/preferences.h"
#include "preview/publish/ui/ftpmanager.h"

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
