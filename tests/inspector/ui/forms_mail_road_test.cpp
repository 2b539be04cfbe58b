// The form's delivery menu and the mail server manager on the real window,
// engine and editor page: "Add Mail Server" opens the manager and adds a
// server, which the menu then offers; a renamed server is renamed there; the
// edit button opens the chosen server's settings; the password stays in the
// keychain.
#include "../../canvas/ui/canvastestsupport.h"

#include "app/ui/mainappwindow.h"
#include "controls/appicons.h"
#include "inspector/ui/sidebar.h"
#include "platform/keychain.h"
#include "platform/preferences.h"
#include "preview/mailservers.h"
#include "preview/ui/mailservermanager.h"
#include "support/scriptedprompter.h"
#include "inspectorsite.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QJsonDocument>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace zunds;
using namespace zunds::test;

namespace {

// Drives the delivery menu of a form together with the mail server manager, on a real window with
// a throwaway project and an in-memory keychain. SetUp installs the keychain, opens the site,
// selects the form and keeps its menu; the test then goes through choose() and manager(). Names
// and settings are expected in the preferences, passwords in the keychain under the server's id,
// and the chosen id on the form element in the page. The keychain and the prompter are declared
// before the window, so they outlive it.
class FormsMailRoad : public ::testing::Test
{
public:
    void SetUp() override
    {
        // The keychain goes in before the window opens, so no password of this test reaches the
        // system's own.
        setKeychain(&keys);
        path = writeInspectorSite(dir, QStringLiteral("mail.zund"), QStringLiteral("MAILFIX1"),
                                  QStringLiteral("<form id=\"contact\" data-success-msg=\"Thanks\">"
                                                 "<input id=\"name\" class=\"form-control\" type=\"text\"></form>"));
        // The assertion also assigns bar; on null, SetUp stops here and the test body does not
        // run.
        ASSERT_NE(bar = openInspectorWindow(window, prompter, path), nullptr);
        // The closing '' makes the script's result a plain string instead of whatever the
        // selection call returns.
        evaluateNow(*window.WKwebCanvas(),
                    QStringLiteral("Zunds.selection.select(document.getElementById('contact')); ''"));
        // The selection travels from the page to the sidebar by message, so the form's controls
        // are looked up only after the title has changed.
        ASSERT_TRUE(waitUntil([&] { return bar->titleLabel()->text().contains(QLatin1String("Form")); }));
        postType = bar->findChild<QComboBox *>(QStringLiteral("formPostTypeBtn"));
        ASSERT_NE(postType, nullptr);
    }
    // The global pointer is cleared while keys still exists; the fixture's members are destroyed
    // after TearDown.
    void TearDown() override { setKeychain(nullptr); }
    // Picks an entry by its item data, not by its text. setCurrentIndex does not emit activated,
    // which Qt keeps for the user's choice, so the signal is sent by hand.
    void choose(const QString &identifier)
    {
        const int index = postType->findData(identifier);
        ASSERT_GE(index, 0) << identifier.toStdString();
        postType->setCurrentIndex(index);
        Q_EMIT postType->activated(index);
    }
    // Looked up anew on each call, since the manager's window appears only after "add" is chosen;
    // until then the result is null.
    mailServerManager *manager()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *m = w->findChild<mailServerManager *>())
                return m;
        return nullptr;
    }

    MemoryKeychain keys;
    QTemporaryDir dir;
    QString path;
    ScriptedPrompter prompter;
    mainAppWindow window;
    sidebar *bar = nullptr;
    QComboBox *postType = nullptr;
};

} // namespace

TEST_F(FormsMailRoad, AddingAServerOffersItInTheDeliveryMenu)
{
    choose(QStringLiteral("add"));
    ASSERT_TRUE(waitUntil([&] { return manager() && manager()->isVisible(); }));
    ASSERT_TRUE(waitUntil([&] { return postType->findText(QStringLiteral("New Mail Server - SMTP")) >= 0; }));
    const QList<MailServer> servers = manager()->list().servers();
    ASSERT_EQ(servers.size(), 1);
    // The new server is the one whose settings are open, so the fields edited below belong to it.
    EXPECT_EQ(manager()->shownServerID(), servers.first().id);

    auto *name = manager()->findChild<QLineEdit *>(QStringLiteral("mailServerName"));
    name->setText(QStringLiteral("Office"));
    // setText does not emit editingFinished, so the signal that ends an edit is sent by hand.
    Q_EMIT name->editingFinished();
    auto *password = manager()->findChild<QLineEdit *>(QStringLiteral("mailServerPassword"));
    password->setText(QStringLiteral("pa55-w0rd"));
    Q_EMIT password->editingFinished();
    EXPECT_GE(postType->findText(QStringLiteral("Office - SMTP")), 0);
    // The entry is renamed in place of being added a second time: the old text must be gone.
    EXPECT_LT(postType->findText(QStringLiteral("New Mail Server - SMTP")), 0);
    // Each delivery shows its picture and says what it stands for.
    const struct
    {
        int row;
        const char *description, *picture;
    } pictures[] = {{0, "Mail", "envelope"},
                    {postType->findText(QStringLiteral("Office - SMTP")), "SMTP Mail", "shield"},
                    {postType->count() - 1, "Add", "plus"}};
    for (const auto &p : pictures) {
        EXPECT_EQ(postType->itemData(p.row, Qt::AccessibleDescriptionRole).toString(), QLatin1String(p.description));
        // An icon is expected exactly when the application has that picture, so the check also
        // holds where the icon is lacking.
        EXPECT_EQ(postType->itemIcon(p.row).isNull(), !hasAppIcon(QLatin1String(p.picture))) << p.description;
    }
    EXPECT_EQ(keys.password(kMailServerKeychainService, servers.first().id), QStringLiteral("pa55-w0rd"));
    const QVariantList stored = Preferences().arrayValue(kMailServerArrayKey);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().toMap().value(QStringLiteral("name")).toString(), QStringLiteral("Office"));
    // Only the start of the password is searched for, so a shortened copy in the preferences would
    // be found too.
    EXPECT_FALSE(QString::fromUtf8(QJsonDocument::fromVariant(stored).toJson()).contains(QStringLiteral("pa55")));

    // Choosing the server stores it on the form; its edit button opens its settings.
    manager()->closeSettings();
    // A server's entry carries its id as item data, the same value that must arrive in
    // data-post-type.
    choose(servers.first().id);
    ASSERT_TRUE(waitUntil([&] {
        return evaluateNow(*window.WKwebCanvas(),
                           QStringLiteral("document.getElementById('contact').getAttribute('data-post-type')"))
                   .toString()
               == servers.first().id;
    }));
    auto *edit = bar->findChild<QAbstractButton *>(QStringLiteral("editFormServerBtn"));
    ASSERT_NE(edit, nullptr);
    edit->click();
    ASSERT_TRUE(waitUntil([&] { return manager()->shownServerID() == servers.first().id; }));
}
