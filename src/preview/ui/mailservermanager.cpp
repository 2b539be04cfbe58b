/*
 * Builds the mail server panel and keeps its three parts in step: the table of servers, the
 * settings form and the shared MailServerList behind them. The ID in m_shownID ties the form to a
 * server, and an empty ID means the form is closed. Finished edits travel from the fields through
 * saveSettings or savePassword into the list; the table is then rebuilt from the list instead of
 * being patched. Password text takes its own path, so ordinary saves don't carry it. Listeners
 * hear of additions, removals and changed settings through listChanged.
 */
#include "controls/ui/appstyle.h"
#include "preview/ui/mailservermanager.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace zunds {

namespace {

// Each row carries its server's ID under this role, so two servers with the same name can still be
// told apart.
constexpr int kMailServerIDRole = Qt::UserRole + 1;

// Looks the text up in the translation context of mailServerManager, which lets code outside the
// class's methods share its translations.
QString mailManagerText(const char *text)
{
    return mailServerManager::tr(text);
}

} // namespace

mailServerManager::mailServerManager(std::shared_ptr<MailServerList> list, QWidget *parent)
    : QWidget(parent), m_list(std::move(list))
{
    setObjectName(QStringLiteral("mailServerManager"));
    setWindowTitle(mailManagerText("Mail Servers"));
    auto *outer = new QHBoxLayout(this);

    auto *left = new QVBoxLayout;
    m_table = new QListWidget(this);
    m_table->setObjectName(QStringLiteral("mailServerTable"));
    m_table->setMinimumWidth(180);
    left->addWidget(m_table, 1);
    auto *buttons = new QHBoxLayout;
    m_add = new QPushButton(this);
    setAppIcon(m_add, QStringLiteral("plus"), mailManagerText("Add Mail Server"));
    m_add->setObjectName(QStringLiteral("addMailServerBtn"));
    m_add->setToolTip(mailManagerText("Add Mail Server"));
    m_remove = new QPushButton(this);
    setAppIcon(m_remove, QStringLiteral("minus"), mailManagerText("Delete Mail Server"));
    m_remove->setObjectName(QStringLiteral("removeMailServerBtn"));
    m_remove->setToolTip(mailManagerText("Delete Mail Server"));
    buttons->addWidget(m_add);
    buttons->addWidget(m_remove);
    buttons->addStretch(1);
    left->addLayout(buttons);
    outer->addLayout(left);

    m_settings = new QWidget(this);
    m_settings->setObjectName(QStringLiteral("mailServerSettings"));
    auto *form = new QFormLayout(m_settings);
    m_name = new QLineEdit(m_settings);
    m_name->setObjectName(QStringLiteral("mailServerName"));
    m_host = new QLineEdit(m_settings);
    m_host->setObjectName(QStringLiteral("mailServerHost"));
    m_host->setPlaceholderText(QStringLiteral("smtp.example.com"));
    m_user = new QLineEdit(m_settings);
    m_user->setObjectName(QStringLiteral("mailServerUsername"));
    m_password = new QLineEdit(m_settings);
    m_password->setObjectName(QStringLiteral("mailServerPassword"));
    m_password->setEchoMode(QLineEdit::Password);
    m_port = new QLineEdit(m_settings);
    m_port->setObjectName(QStringLiteral("mailServerPort"));
    // While the port is empty or 0 the validator holds back this field's editingFinished, so
    // leaving it doesn't start a save. A save started from another field still reads the text as
    // it stands.
    m_port->setValidator(new QIntValidator(1, 65535, m_port));
    m_protocol = new QComboBox(m_settings);
    m_protocol->setObjectName(QStringLiteral("mailServerProtocol"));
    // The visible text is only for the user; the item data is what saveSettings stores and
    // showSettings searches for.
    m_protocol->addItem(QStringLiteral("STARTTLS"), kMailProtocolStartTLS);
    m_protocol->addItem(QStringLiteral("SSL/TLS"), kMailProtocolSMTPS);
    m_error = new QLabel(m_settings);
    m_error->setObjectName(QStringLiteral("mailServerError"));
    m_error->setWordWrap(true);
    m_error->hide();
    auto *done = new QPushButton(mailManagerText("Done"), m_settings);
    done->setObjectName(QStringLiteral("mailServerDoneBtn"));
    form->addRow(mailManagerText("Name"), m_name);
    form->addRow(mailManagerText("Host"), m_host);
    form->addRow(mailManagerText("Username"), m_user);
    form->addRow(mailManagerText("Password"), m_password);
    form->addRow(mailManagerText("Port"), m_port);
    form->addRow(mailManagerText("Security"), m_protocol);
    form->addRow(m_error);
    form->addRow(done);
    m_settings->setMinimumWidth(260);
    m_settings->hide();
    outer->addWidget(m_settings, 1);

    connect(m_add, &QPushButton::clicked, this, &mailServerManager::addMailServer);
    connect(m_remove, &QPushButton::clicked, this, &mailServerManager::deleteSelectedMailServer);
    connect(done, &QPushButton::clicked, this, &mailServerManager::closeSettings);
    // Activation covers the keyboard and itemClicked the mouse. A double click can run
    // showSettings more than once, and each run refills the fields from the list.
    connect(m_table, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { showSettings(item->data(kMailServerIDRole).toString()); });
    connect(m_table, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { showSettings(item->data(kMailServerIDRole).toString()); });
    for (QLineEdit *field : {m_name, m_host, m_user, m_port})
        connect(field, &QLineEdit::editingFinished, this, &mailServerManager::saveSettings);
    // activated comes from a choice by the user, not from setCurrentIndex, so filling the form in
    // showSettings doesn't start a save.
    connect(m_protocol, &QComboBox::activated, this, &mailServerManager::saveSettings);
    connect(m_password, &QLineEdit::editingFinished, this, &mailServerManager::savePassword);

    reloadTable(QString());
}

void mailServerManager::reloadTable(const QString &selectID)
{
    // Clearing and refilling changes the current row; the blocker keeps those steps from reaching
    // listeners as if the user had made them.
    const QSignalBlocker blocker(m_table);
    m_table->clear();
    for (const MailServer &server : m_list->servers()) {
        auto *item = new QListWidgetItem(server.name, m_table);
        item->setData(kMailServerIDRole, server.id);
        // With an empty or unknown selectID this loop makes no row current.
        if (server.id == selectID)
            m_table->setCurrentItem(item);
    }
    m_remove->setEnabled(m_table->count() > 0);
}

// The list creates the server first, so its ID exists when the table is rebuilt and the form is
// opened on it. The name is selected so that typing replaces it.
void mailServerManager::addMailServer()
{
    const MailServer server = m_list->addMailServer();
    Q_EMIT listChanged();
    reloadTable(server.id);
    showSettings(server.id);
    m_name->setFocus();
    m_name->selectAll();
}

void mailServerManager::editMailServer(const QString &serverID)
{
    // Closing comes before the lookup, so an unknown ID leaves the form closed and the table as it
    // was.
    closeSettings();
    if (m_list->indexOf(serverID) < 0)
        return;
    reloadTable(serverID);
    showSettings(serverID);
}

void mailServerManager::deleteSelectedMailServer()
{
    QListWidgetItem *item = m_table->currentItem();
    if (!item)
        return;
    // reloadTable destroys the row items, so the ID is copied out instead of being read from the
    // item later.
    const QString id = item->data(kMailServerIDRole).toString();
    if (confirmRemove && !confirmRemove(item->text()))
        return;
    // The form must let go of the server before it is removed, or a late editingFinished would try
    // to save a server the list no longer has.
    if (id == m_shownID)
        closeSettings();
    if (m_list->removeMailServer(id))
        Q_EMIT listChanged();
    reloadTable(QString());
}

void mailServerManager::closeSettings()
{
    // The ID is cleared before the form is hidden: a focused field loses focus on hiding and can
    // emit editingFinished, and both save methods return at once when the ID is empty.
    m_shownID.clear();
    m_error->hide();
    m_password->clear();
    m_settings->hide();
}

void mailServerManager::showSettings(const QString &serverID)
{
    const int index = m_list->indexOf(serverID);
    if (index < 0) {
        closeSettings();
        return;
    }
    const MailServer server = m_list->servers().at(index);
    m_shownID = server.id;
    m_name->setText(server.name);
    m_host->setText(server.host);
    m_user->setText(server.username);
    // A server without a port is shown with 587. Since "587" differs from the stored empty text,
    // the next finished edit of an ordinary field passes 587 on to the list.
    m_port->setText(server.port.isEmpty() ? QStringLiteral("587") : server.port);
    // A protocol the box doesn't know gives -1 and falls back to the first entry, STARTTLS.
    const int protocol = m_protocol->findData(server.protocol);
    m_protocol->setCurrentIndex(protocol < 0 ? 0 : protocol);
    m_password->clear();
    // The stored password is never put in the field; the placeholder only tells that there is one.
    m_password->setPlaceholderText(m_list->hasPassword(server.id) ? mailManagerText("Saved in the keychain")
                                                                  : QString());
    m_error->hide();
    m_settings->show();
}

void mailServerManager::saveSettings()
{
    if (m_shownID.isEmpty())
        return;
    MailServer server;
    server.id = m_shownID;
    server.name = m_name->text();
    server.host = m_host->text();
    server.username = m_user->text();
    server.port = m_port->text();
    server.protocol = m_protocol->currentData().toString();
    const int index = m_list->indexOf(m_shownID);
    if (index >= 0) {
        const MailServer before = m_list->servers().at(index);
        // editingFinished also comes when nothing was changed, for example on Enter. Typed text is
        // compared trimmed, so " Mail " equals a stored "Mail" and causes neither an update nor
        // listChanged. An error left from an earlier attempt is cleared, as the form matches the
        // list again.
        if (before.name == server.name.trimmed() && before.host == server.host.trimmed()
            && before.username == server.username.trimmed() && before.port == server.port.trimmed()
            && before.protocol == server.protocol) {
            m_error->hide();
            return;
        }
    }
    QString error;
    if (!m_list->updateMailServer(server, &error)) {
        // The list's message is translated at run time and shown as it is when no translation
        // exists. The typed values stay in the fields to be corrected.
        m_error->setText(tr(error.toUtf8().constData()));
        m_error->show();
        return;
    }
    m_error->hide();
    Q_EMIT listChanged();
    reloadTable(m_shownID);
}

void mailServerManager::savePassword()
{
    const QString typed = m_password->text();
    // An empty field means "leave the password alone", so tabbing through it doesn't overwrite a
    // saved one.
    if (m_shownID.isEmpty() || typed.isEmpty())
        return;
    // The field is emptied before the result is known; after a failure the password has to be
    // typed again.
    m_password->clear();
    if (m_list->setPassword(m_shownID, typed)) {
        m_password->setPlaceholderText(mailManagerText("Saved in the keychain"));
        m_error->hide();
    } else {
        m_error->setText(mailManagerText("The password could not be saved in the keychain."));
        m_error->show();
    }
}

} // namespace zunds
