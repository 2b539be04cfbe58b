// The SMTP server manager window: add opens the new server's settings, edits
// are saved as they are made, the password goes only to the keychain, edit
// selects a server by id, delete asks first.
#include "platform/keychain.h"
#include "platform/preferences.h"
#include "preview/ui/mailservermanager.h"

#include <QComboBox>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// Drives the server manager window through its fields, table and methods, then checks what reached
// the list, the keychain and the defaults file. The window and the tests share one list, so a
// value saved by the window is seen at once. The manager is declared last because it needs the
// list, which in turn uses the preferences, the keychain and the counter.
struct MailManagerFixture : ::testing::Test
{
    QTemporaryDir dir;
    Preferences prefs{dir.filePath(QStringLiteral("prefs.ini"))};
    MemoryKeychain keys;
    int changes = 0;
    std::shared_ptr<MailServerList> list = std::make_shared<MailServerList>(prefs, keys, [this] { ++changes; });
    mailServerManager manager{list};

    QLineEdit *field(const char *name) { return manager.findChild<QLineEdit *>(QLatin1String(name)); }
    // setText() does not emit editingFinished(), so it is sent by hand, as leaving the field would
    // do. The name must match an existing field, since the pointer is not checked.
    void type(const char *name, const QString &text)
    {
        field(name)->setText(text);
        Q_EMIT field(name)->editingFinished();
    }
};

} // namespace

TEST_F(MailManagerFixture, AddedServersAreEditedAndSavedAsTheyChange)
{
    manager.addMailServer();
    ASSERT_EQ(list->servers().size(), 1);
    const QString id = list->servers().first().id;
    EXPECT_EQ(manager.shownServerID(), id);
    // isHidden() asks about the widget itself; isVisible() would also be false while the window
    // around it is not shown.
    EXPECT_FALSE(manager.settingsView()->isHidden());
    EXPECT_EQ(field("mailServerName")->text(), QStringLiteral("New Mail Server"));
    EXPECT_EQ(field("mailServerPort")->text(), QStringLiteral("587"));

    type("mailServerName", QStringLiteral("Office"));
    type("mailServerHost", QStringLiteral("smtp.example.com"));
    type("mailServerPassword", QStringLiteral("pa55-w0rd"));
    EXPECT_EQ(list->servers().first().name, QStringLiteral("Office"));
    EXPECT_EQ(manager.serverTable()->item(0)->text(), QStringLiteral("Office"));
    EXPECT_EQ(keys.password(kMailServerKeychainService, id), QStringLiteral("pa55-w0rd"));
    // The field is emptied once the password is stored.
    EXPECT_TRUE(field("mailServerPassword")->text().isEmpty());
    EXPECT_FALSE(QJsonDocument::fromVariant(Preferences(prefs.filePath()).arrayValue(kMailServerArrayKey))
                     .toJson()
                     .contains("pa55"));

    // A refused value shows why and keeps the stored one.
    const int before = changes;
    type("mailServerHost", QStringLiteral("smtp example.com"));
    EXPECT_EQ(list->servers().first().host, QStringLiteral("smtp.example.com"));
    EXPECT_EQ(changes, before);
    EXPECT_FALSE(manager.findChild<QWidget *>(QStringLiteral("mailServerError"))->isHidden());
}

TEST_F(MailManagerFixture, EditSelectsByIDAndDeleteAsksFirst)
{
    manager.addMailServer();
    manager.addMailServer();
    const QString first = list->servers().at(0).id;
    // Adding a server shows that server, so going back to the first must change both the settings
    // and the selected row.
    manager.editMailServer(first);
    EXPECT_EQ(manager.shownServerID(), first);
    EXPECT_EQ(manager.serverTable()->currentRow(), 0);
    // An unknown id only closes the settings.
    manager.editMailServer(QStringLiteral("NOPE"));
    EXPECT_TRUE(manager.settingsView()->isHidden());
    EXPECT_TRUE(manager.shownServerID().isEmpty());

    QStringList asked;
    bool agree = false;
    // Answers in place of a dialog. `agree` is captured by reference, so the same handler first
    // refuses and later accepts.
    manager.confirmRemove = [&](const QString &name) {
        asked << name;
        return agree;
    };
    // Deleting acts on the selected row.
    manager.serverTable()->setCurrentRow(0);
    manager.deleteSelectedMailServer();
    EXPECT_EQ(asked, QStringList{"New Mail Server"});
    EXPECT_EQ(list->servers().size(), 2);
    agree = true;
    manager.deleteSelectedMailServer();
    ASSERT_EQ(list->servers().size(), 1);
    // Both servers have the same name, so only the id tells which one is left.
    EXPECT_NE(list->servers().first().id, first);
}
