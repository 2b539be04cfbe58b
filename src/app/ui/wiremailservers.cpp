/*
 * Gives each document window a mail server manager panel, built when it is first opened and reused
 * afterwards. wireMailServerManager must run first: it makes the server list, hangs a named slot
 * object on the window and registers the open, hide and visibility callbacks. The opener fills the
 * slot, and the add and edit functions find the manager again through it.
 */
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
#include "preview/ui/mailservermanager.h"

#include <QPointer>

namespace zunds {

namespace {

// The user defaults the list writes, kept with it.
struct MailServerStore
{
    // Members are built in this order and destroyed in reverse, so prefs and keys exist for as
    // long as list refers to them.
    Preferences prefs;
    CurrentKeychain keys;
    MailServerList list{prefs, keys,
                        [] { NotificationBus::instance().post(QStringLiteral("mailServerListChanged")); }};
};

// The manager of one window, found again by the window.
struct MailServerManagerSlot : QObject
{
    QPointer<appPanelWindow> window;
    QPointer<mailServerManager> manager;
};

// The name must match the one set in wireMailServerManager; null before that has run.
MailServerManagerSlot *mailSlot(mainAppWindow &window)
{
    return window.findChild<MailServerManagerSlot *>(QStringLiteral("mailServerManagerSlot"),
                                                     Qt::FindDirectChildrenOnly);
}

} // namespace

void wireMailServerManager(mainAppWindow &window)
{
    auto store = std::make_shared<MailServerStore>();
    // Points at the list but shares ownership of the whole store, so the preferences and keychain
    // stay alive while a callback or the manager holds the list.
    std::shared_ptr<MailServerList> list(store, &store->list);
    auto *made = new MailServerManagerSlot;
    made->setParent(&window);
    made->setObjectName(QStringLiteral("mailServerManagerSlot"));
    QPointer<MailServerManagerSlot> slot(made);
    QPointer<mainAppWindow> owner(&window);
    QPointer<ZundsDocument> doc(&window.document());
    ToolWindowOpeners::instance().registerOpener(
        toolwindow::mailServerManager,
        {[slot, list, owner, doc] {
             if (!owner || !slot)
                 return;
             // The QPointer is null before the first opening and after the panel is deleted; both
             // build a new one.
             if (!slot->window) {
                 auto *panel = new appPanelWindow(owner);
                 panel->setObjectName(QStringLiteral("mailServerManagerPanel"));
                 panel->setWindowTitle(mailServerManager::tr("Mail Servers"));
                 auto *manager = new mailServerManager(list, panel);
                 manager->confirmRemove = [doc](const QString &name) {
                     // Without a document or prompter the answer is false, so nothing is confirmed
                     // unasked.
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
             // Centred only when hidden, so a visible panel stays where the user put it. An owner
             // of 1000 by 800 at 0,0 and a panel of 400 by 300 give 300,250.
             if (!panel->isVisible())
                 panel->move(owner->geometry().center() - panel->rect().center());
             panel->show();
             panel->raise();
         },
         [slot] {
             if (slot && slot->window)
                 slot->window->hide();
         },
         [slot] { return slot && slot->window && slot->window->isVisible(); }});
}

bool openMailServerManager(mainAppWindow &window)
{
    ToolWindowOpeners::instance().openToolWindow(toolwindow::mailServerManager);
    // Read after opening, since the first opening is what fills the slot.
    MailServerManagerSlot *slot = mailSlot(window);
    return slot && slot->manager;
}

void addMailServer(mainAppWindow &window)
{
    // Does nothing until the manager has been opened in this window.
    if (MailServerManagerSlot *slot = mailSlot(window); slot && slot->manager)
        slot->manager->addMailServer();
}

void editMailServer(mainAppWindow &window, const QString &serverID)
{
    if (MailServerManagerSlot *slot = mailSlot(window); slot && slot->manager)
        slot->manager->editMailServer(serverID);
}

} // namespace zunds
