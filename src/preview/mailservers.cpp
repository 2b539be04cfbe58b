/*
 * Keeps the SMTP server records as a list of maps in the preferences and their passwords in the
 * keychain, joined by the server's id. Each edit loads the list through stored, changes that copy
 * and hands it to store, which writes it and then tells the listener. An edit that is refused
 * returns before store, so neither the preferences nor the listener notice it.
 */
#include "preview/mailservers.h"

#include "model/objecthelpers.h"
#include "platform/keychain.h"
#include "platform/preferences.h"

#include <QRegularExpression>

namespace zunds {

namespace {

QString mailRecordText(const QVariantMap &record, const char *key)
{
    return record.value(QLatin1String(key)).toString();
}

bool mailFieldHasBlanks(const QString &text)
{
    // Control characters and DEL count as blanks too. Callers trim first, so blanks at either end
    // are forgiven and only those inside a value are caught.
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x00-\\x1f\\x7f]"));
    return text.contains(blanks);
}

} // namespace

MailServer MailServer::fromRecord(const QVariantMap &record)
{
    // The values are positional and must follow the field order of MailServer; a key the record
    // lacks gives an empty string.
    return {mailRecordText(record, "id"),       mailRecordText(record, "name"),
            mailRecordText(record, "host"),     mailRecordText(record, "username"),
            mailRecordText(record, "port"),     mailRecordText(record, "protocol")};
}

MailServerList::MailServerList(Preferences &prefs, Keychain &keychain, std::function<void()> changed)
    : m_prefs(prefs), m_keychain(keychain), m_changed(std::move(changed))
{
}

QVariantList MailServerList::stored() const
{
    return m_prefs.arrayValue(kMailServerArrayKey);
}

void MailServerList::store(const QVariantList &records)
{
    QVariantList clean;
    for (const QVariant &v : records) {
        QVariantMap record = v.toMap();
        // Runs over the whole list, so a password left in any record disappears at the next change
        // to any server.
        record.remove(QStringLiteral("password"));
        clean << record;
    }
    m_prefs.setArray(kMailServerArrayKey, clean);
    m_prefs.sync();
    // Called last, so a listener that reads servers() gets the new list.
    if (m_changed)
        m_changed();
}

QList<MailServer> MailServerList::servers() const
{
    QList<MailServer> out;
    for (const QVariant &v : stored())
        out << MailServer::fromRecord(v.toMap());
    return out;
}

int MailServerList::indexOf(const QString &id) const
{
    // A record without an id reads as an empty one and would otherwise match here.
    if (id.isEmpty())
        return -1;
    const QList<MailServer> list = servers();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).id == id)
            return i;
    return -1;
}

MailServer MailServerList::addMailServer()
{
    QVariantList records = stored();
    QStringList used;
    for (const QVariant &v : records)
        used << v.toMap().value(QStringLiteral("id")).toString();
    QString id;
    // The id is also the keychain account, so two servers sharing one would share a password.
    do
        id = generateShortID();
    while (used.contains(id));
    MailServer server;
    server.id = id;
    server.name = QStringLiteral("New Mail Server");
    server.port = QStringLiteral("587");
    server.protocol = kMailProtocolStartTLS;
    records << QVariantMap{{QStringLiteral("id"), server.id},           {QStringLiteral("name"), server.name},
                           {QStringLiteral("host"), server.host},       {QStringLiteral("username"), server.username},
                           {QStringLiteral("port"), server.port},       {QStringLiteral("protocol"), server.protocol}};
    store(records);
    return server;
}

bool MailServerList::updateMailServer(const MailServer &server, QString *error)
{
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    bool portOk = false;
    // " 587 " gives 587, while an empty text, "smtp", "0" and "70000" are refused.
    const int port = server.port.trimmed().toInt(&portOk);
    if (!portOk || port < 1 || port > 65535)
        return refuse(QStringLiteral("The port must be a number from 1 to 65535."));
    if (mailFieldHasBlanks(server.host.trimmed()) || mailFieldHasBlanks(server.username.trimmed()))
        return refuse(QStringLiteral("The host and user name can't hold spaces or line breaks."));
    if (server.protocol != kMailProtocolStartTLS && server.protocol != kMailProtocolSMTPS)
        return refuse(QStringLiteral("Unknown connection security."));
    QVariantList records = stored();
    for (QVariant &v : records) {
        // Changing the stored map instead of building a new one is what keeps the keys MailServer
        // doesn't know.
        QVariantMap record = v.toMap();
        if (server.id.isEmpty() || record.value(QStringLiteral("id")).toString() != server.id)
            continue;
        QString name = server.name.trimmed();
        // Control characters inside a name are dropped, not refused as in the host: a tab between
        // A and B leaves "AB".
        name.remove(QRegularExpression(QStringLiteral("[\\x00-\\x1f\\x7f]")));
        record.insert(QStringLiteral("name"), name);
        record.insert(QStringLiteral("host"), server.host.trimmed());
        record.insert(QStringLiteral("username"), server.username.trimmed());
        // Writes the parsed number, so "0587" is stored as "587".
        record.insert(QStringLiteral("port"), QString::number(port));
        record.insert(QStringLiteral("protocol"), server.protocol);
        // toMap gave a copy, so the edited record must go back into the list before store.
        v = record;
        store(records);
        return true;
    }
    return refuse(QStringLiteral("No mail server has this id."));
}

bool MailServerList::removeMailServer(const QString &id)
{
    QVariantList records = stored();
    const qsizetype before = records.size();
    records.removeIf([&id](const QVariant &v) { return v.toMap().value(QStringLiteral("id")).toString() == id; });
    // An empty id may have removed records above, but only from the local copy, which is dropped
    // here.
    if (id.isEmpty() || records.size() == before)
        return false;
    // The password goes first, so it has been dealt with by the time store calls the listener.
    m_keychain.removePassword(kMailServerKeychainService, id);
    store(records);
    return true;
}

bool MailServerList::setPassword(const QString &id, const QString &password)
{
    // Keeps passwords from being stored under an id that no record has.
    if (indexOf(id) < 0)
        return false;
    if (password.isEmpty())
        return m_keychain.removePassword(kMailServerKeychainService, id);
    return m_keychain.setPassword(kMailServerKeychainService, id, password);
}

bool MailServerList::hasPassword(const QString &id) const
{
    const std::optional<QString> stored = m_keychain.password(kMailServerKeychainService, id);
    return stored && !stored->isEmpty();
}

QString mailServerPassword(Keychain &keychain, const MailServer &server)
{
    // An empty password under the id counts as none, so the lookup goes on to the older entry,
    // whose service is the host and whose account is the user name.
    if (!server.id.isEmpty())
        if (const std::optional<QString> byID = keychain.password(kMailServerKeychainService, server.id);
            byID && !byID->isEmpty())
            return *byID;
    if (server.host.isEmpty())
        return {};
    return keychain.password(server.host, server.username).value_or(QString());
}

} // namespace zunds
