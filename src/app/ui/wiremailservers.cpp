#include "app/ui/wiremailservers.h"

#include "app/document/zundsdocument.h"
#include "app/shell/toolwindowopeners.h"
#include "app/shell/ui/toolwindow.h"
#include "app/ui/mainappwindow.h"
#include "canvas/notificationbus.h"
#include "platform/keychain.h"
#include "platform/preferences.h"
#include "platform/prompter.h"
#include "preview/mailservers.h"
#include "preview/previewhooks.h"
#include "preview/ui/mailservermanager.h"

#include <QPointer>

namespace zunds {

namespace {

// The program's keychain as it is when asked (tests replace it).
class CurrentKeychain : public Keychain
{
public:
    std::optional<QString> password(const QString &service, const QString &account) override
    {
        return keychain().password(service, account);
    }
    bool setPassword(const QString &service, const QString &account, const QString &password) override
    {
        return keychain().setPassword(service, account, password);
    }
    bool removePassword(const QString &service, const QString &account) override
    {
        return keychain().removePassword(service, account);
    }
};

// The user defaults the list writes, kept with it.
struct MailServerStore
{
    Preferences prefs;
    CurrentKeychain keys;
    MailServerList list{prefs, keys,
                        [] { NotificationBus::instance().post(QStringLiteral("mailServerListChanged")); }};
};

struct MailServerManagerSlot
{
    QPointer<appPanelWindow> window;
    QPointer<mailServerManager> manager;
};

// The forms' add and edit buttons reach the manager here.
class MailServerPreviewHooks : public PreviewHooks
{
public:
    explicit MailServerPreviewHooks(std::shared_ptr<MailServerManagerSlot> slot) : m_slot(std::move(slot)) {}
    bool openMailServerManager() override
    {
        ToolWindowOpeners::instance().openToolWindow(toolwindow::mailServerManager);
        return m_slot->manager != nullptr;
    }
    void addMailServer() override
    {
        if (m_slot->manager)
            m_slot->manager->addMailServer();
    }
    void editMailServer(const QString &serverID) override
    {
        if (m_slot->manager)
            m_slot->manager->editMailServer(serverID);
    }

private:
    std::shared_ptr<MailServerManagerSlot> m_slot;
};

} // namespace

void wireMailServerManager(mainAppWindow &window)
{
    auto store = std::make_shared<MailServerStore>();
    std::shared_ptr<MailServerList> list(store, &store->list);
    auto slot = std::make_shared<MailServerManagerSlot>();
    QPointer<mainAppWindow> owner(&window);
    QPointer<ZundsDocument> doc(&window.document());
    ToolWindowOpeners::instance().registerOpener(
        toolwindow::mailServerManager,
        {[slot, list, owner, doc] {
             if (!owner)
                 return;
             if (!slot->window) {
                 auto *panel = new appPanelWindow(owner);
                 panel->setObjectName(QStringLiteral("mailServerManagerPanel"));
                 panel->setWindowTitle(mailServerManager::tr("Mail Servers"));
                 auto *manager = new mailServerManager(list, panel);
                 manager->confirmRemove = [doc](const QString &name) {
                     Prompter *prompter = doc ? doc->prompter() : nullptr;
                     return prompter
                            && prompter->question(
                                mailServerManager::tr("Delete the mail server \u201c%1\u201d?").arg(name),
                                mailServerManager::tr("Delete Mail Server"), mailServerManager::tr("Delete"),
                                mailServerManager::tr("Cancel"));
                 };
                 panel->setContentWidget(manager);
                 slot->window = panel;
                 slot->manager = manager;
             }
             appPanelWindow *panel = slot->window;
             panel->adjustSize();
             if (!panel->isVisible())
                 panel->move(owner->geometry().center() - panel->rect().center());
             panel->show();
             panel->raise();
         },
         [slot] {
             if (slot->window)
                 slot->window->hide();
         },
         [slot] { return slot->window && slot->window->isVisible(); }});
    auto hooks = std::make_shared<MailServerPreviewHooks>(slot);
    NeighbourHook<PreviewHooks>::install(hooks);
    QObject::connect(&window, &QObject::destroyed, [slot, raw = hooks.get()] {
        // Another window may have installed its own since.
        if (&NeighbourHook<PreviewHooks>::get() == raw)
            NeighbourHook<PreviewHooks>::install(nullptr);
        delete slot->window.data();
    });
}

} // namespace zunds
