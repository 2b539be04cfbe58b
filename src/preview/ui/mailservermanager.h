#pragma once

#include "preview/mailservers.h"

#include <QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace zunds {

// The SMTP server manager: the servers of `mailServerArray` by name, add and
// delete buttons, and the settings of the selected server (name, host, user
// name, password, port, connection security). Every change is saved at once;
// the password goes to the keychain and is never shown again.
class mailServerManager : public QWidget
{
    Q_OBJECT
public:
    explicit mailServerManager(std::shared_ptr<MailServerList> list, QWidget *parent = nullptr);

    // Appends a new server, selects it and opens its settings.
    void addMailServer();
    // Closes the settings, then selects the server with this id and opens its
    // settings; nothing more when no server has it.
    void editMailServer(const QString &serverID);
    // Removes the selected server (after `confirmRemove`, when set).
    void deleteSelectedMailServer();
    void closeSettings();

    // Asked before a server is deleted (its name); true deletes it.
    std::function<bool(const QString &)> confirmRemove;

    MailServerList &list() { return *m_list; }
    QListWidget *serverTable() const { return m_table; }
    QWidget *settingsView() const { return m_settings; }
    QString shownServerID() const { return m_shownID; }

Q_SIGNALS:
    void listChanged();

private:
    void reloadTable(const QString &selectID);
    void showSettings(const QString &serverID);
    void saveSettings();
    void savePassword();

    std::shared_ptr<MailServerList> m_list;
    QListWidget *m_table = nullptr;
    QPushButton *m_add = nullptr;
    QPushButton *m_remove = nullptr;
    QWidget *m_settings = nullptr;
    QLineEdit *m_name = nullptr;
    QLineEdit *m_host = nullptr;
    QLineEdit *m_user = nullptr;
    QLineEdit *m_password = nullptr;
    QLineEdit *m_port = nullptr;
    QComboBox *m_protocol = nullptr;
    QLabel *m_error = nullptr;
    QString m_shownID;
};

} // namespace zunds
