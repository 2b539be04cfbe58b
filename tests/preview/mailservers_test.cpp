// The SMTP server list: records in the user defaults, passwords only in the
// keychain under the server's id, every change saved and announced.
#include "platform/keychain.h"
#include "platform/preferences.h"
#include "preview/mailservers.h"

#include <QJsonDocument>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Runs a server list against a real defaults file in a temporary folder and a keychain held in
// memory. The tests change the list through its own methods, then look at the change counter, the
// stored records and the keychain to see what each call left behind. The order of the members
// matters: the list is built last, from the preferences and the keychain, and so is destroyed
// first, while the folder outlives everything that uses the file in it.
struct MailListFixture
{
    QTemporaryDir dir;
    Preferences prefs{dir.filePath(QStringLiteral("prefs.ini"))};
    MemoryKeychain keys;
    int changes = 0;
    MailServerList list{prefs, keys, [this] { ++changes; }};

    // Every value the defaults file holds, read back as text.
    QByteArray prefsFileText()
    {
        // Flushed first, so that the file holds the latest changes before it is read back.
        prefs.sync();
        QSettings settings(prefs.filePath(), QSettings::IniFormat);
        QVariantMap all;
        for (const QString &key : settings.allKeys())
            all.insert(key, settings.value(key));
        // As JSON, nested lists and maps become plain text, so a single contains() finds a string
        // at any depth.
        return QJsonDocument::fromVariant(all).toJson();
    }
};

} // namespace

TEST(MailServerList, AddEditAndDeleteSaveTheListAndAnnounceEachChange)
{
    MailListFixture f;
    const MailServer first = f.list.addMailServer();
    const MailServer second = f.list.addMailServer();
    EXPECT_EQ(f.changes, 2);
    EXPECT_EQ(first.name, QStringLiteral("New Mail Server"));
    EXPECT_EQ(first.port, QStringLiteral("587"));
    EXPECT_FALSE(first.id.isEmpty());
    EXPECT_NE(first.id, second.id);

    // The edit starts from a copy because the id is what ties it to the stored record.
    MailServer edited = second;
    // The blanks around the name are trimmed on saving: "  Office " is read back as "Office".
    edited.name = QStringLiteral("  Office ");
    edited.host = QStringLiteral("smtp.example.com");
    edited.username = QStringLiteral("me@example.com");
    edited.port = QStringLiteral("465");
    edited.protocol = kMailProtocolSMTPS;
    ASSERT_TRUE(f.list.updateMailServer(edited));
    EXPECT_EQ(f.changes, 3);

    // A fresh reader of the defaults sees the saved list, in order.
    const QVariantList stored = Preferences(f.prefs.filePath()).arrayValue(kMailServerArrayKey);
    ASSERT_EQ(stored.size(), 2);
    const QVariantMap record = stored.at(1).toMap();
    EXPECT_EQ(record.value("name").toString(), QStringLiteral("Office"));
    EXPECT_EQ(record.value("host").toString(), QStringLiteral("smtp.example.com"));
    EXPECT_EQ(record.value("port").toString(), QStringLiteral("465"));
    EXPECT_EQ(record.value("protocol").toString(), kMailProtocolSMTPS);
    // QVariantMap returns its keys sorted, hence the alphabetical order. Comparing the whole list
    // also makes an extra key, such as a password, fail.
    EXPECT_EQ(QStringList(record.keys()),
              QStringList({"host", "id", "name", "port", "protocol", "username"}));

    // Storing a password and removing a server together raise the count by one, from 3 to 4.
    ASSERT_TRUE(f.list.setPassword(second.id, QStringLiteral("s3cret-pa55")));
    ASSERT_TRUE(f.list.removeMailServer(first.id));
    EXPECT_EQ(f.changes, 4);
    // With the first server gone, the second moves from index 1 to 0.
    EXPECT_EQ(f.list.indexOf(second.id), 0);
    // Removing the same id again returns false and announces nothing.
    EXPECT_FALSE(f.list.removeMailServer(first.id));
    EXPECT_EQ(f.changes, 4);
}

TEST(MailServerList, UnacceptableSettingsChangeNothing)
{
    MailListFixture f;
    const MailServer server = f.list.addMailServer();
    struct Case
    {
        const char *what;
        MailServer change;
    };
    // Fills in a valid host before the edit, so that the edited field is the one reason for the
    // refusal.
    auto with = [&server](auto edit) {
        MailServer s = server;
        s.host = QStringLiteral("smtp.example.com");
        edit(s);
        return s;
    };
    const Case cases[] = {
        {"port zero", with([](MailServer &s) { s.port = "0"; })},
        {"port too large", with([](MailServer &s) { s.port = "70000"; })},
        {"port not a number", with([](MailServer &s) { s.port = "25a"; })},
        {"blank in host", with([](MailServer &s) { s.host = "smtp example.com"; })},
        {"line break in user", with([](MailServer &s) { s.username = "me\r\nBcc: x"; })},
        {"unknown security", with([](MailServer &s) { s.protocol = "NONE"; })},
        {"unknown id", with([](MailServer &s) { s.id = "NOPE"; })},
    };
    const int before = f.changes;
    for (const Case &c : cases) {
        // Declared inside the loop, so a message left by an earlier case cannot satisfy the check.
        QString error;
        EXPECT_FALSE(f.list.updateMailServer(c.change, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
    EXPECT_EQ(f.changes, before);
    // Compares the whole list with the server as it was added, which also catches an edit that was
    // refused but partly applied.
    EXPECT_EQ(f.list.servers(), QList<MailServer>{server});
}

TEST(MailServerList, ThePasswordLivesOnlyInTheKeychainUnderTheServerID)
{
    // The old record is put into the defaults after the list was built, so the list must read them
    // at the time of a call to find it.
    MailListFixture f;
    // A record written by an older version with its password in the defaults.
    f.prefs.setArray(kMailServerArrayKey,
                     {QVariantMap{{"id", "OLD1"}, {"name", "Old"}, {"host", "mail.old"}, {"username", "u"},
                                  {"port", "25"}, {"protocol", kMailProtocolStartTLS}, {"password", "leaked-pw"}}});
    EXPECT_TRUE(f.prefsFileText().contains("leaked-pw")); // the check can see it
    // Adding a server saves the whole list again, and that drops the password from the old record
    // as well.
    const MailServer added = f.list.addMailServer();
    EXPECT_TRUE(f.prefsFileText().contains("New Mail Server"));
    EXPECT_FALSE(f.prefsFileText().contains("leaked-pw"));

    EXPECT_FALSE(f.list.hasPassword(added.id));
    ASSERT_TRUE(f.list.setPassword(added.id, QStringLiteral("s3cret-pa55")));
    EXPECT_TRUE(f.list.hasPassword(added.id));
    EXPECT_EQ(f.keys.password(kMailServerKeychainService, added.id), QStringLiteral("s3cret-pa55"));
    EXPECT_FALSE(f.prefsFileText().contains("s3cret"));
    // An id that is not in the list gets no password.
    EXPECT_FALSE(f.list.setPassword(QStringLiteral("NOPE"), QStringLiteral("x")));

    // The export finds it by id; an older password kept by host and user still counts.
    MailServer withHost = added;
    // Only this copy gets a host; the stored server is untouched. The password is still found, by
    // the id.
    withHost.host = QStringLiteral("smtp.example.com");
    EXPECT_EQ(mailServerPassword(f.keys, withHost), QStringLiteral("s3cret-pa55"));
    f.keys.setPassword(QStringLiteral("mail.old"), QStringLiteral("u"), QStringLiteral("by-host"));
    // The first server is OLD1, which has no keychain entry under its id, so the lookup falls back
    // to host "mail.old" and user "u".
    EXPECT_EQ(mailServerPassword(f.keys, f.list.servers().first()), QStringLiteral("by-host"));

    // Deleting the server forgets its password.
    ASSERT_TRUE(f.list.removeMailServer(added.id));
    // The entry itself must be gone, not merely emptied, hence has_value().
    EXPECT_FALSE(f.keys.password(kMailServerKeychainService, added.id).has_value());
}
