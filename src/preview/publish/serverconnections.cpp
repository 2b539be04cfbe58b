/*
 * Keeps the user's saved servers as an array of records in the preferences and their passwords in
 * the keychain, with the record's id as the link between the two. Each change to the list reads
 * the whole array with stored(), alters that copy and writes it back with store(), which saves it
 * and then tells the listener. The favourite and the agreements to plain FTP are separate
 * preference values that refer to the same ids.
 */
#include "preview/publish/serverconnections.h"

#include "model/objecthelpers.h"
#include "platform/keychain.h"
#include "platform/preferences.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace zunds {

namespace {

// A missing key reads as empty text, so incomplete records still load.
QString connectionText(const QVariantMap &record, const char *key)
{
    return record.value(QLatin1String(key)).toString();
}

// Callers trim the text first, so " host " passes and "my host" doesn't.
bool connectionFieldHasBlanks(const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("[\\s\\x00-\\x1f\\x7f]"));
    return text.contains(blanks);
}

// Writes the known fields over `record` and leaves its other keys alone. Passing the stored record
// therefore keeps data that ServerConnection has no field for; the default starts from nothing.
QVariantMap connectionRecord(const ServerConnection &c, QVariantMap record = {})
{
    record.insert(QStringLiteral("id"), c.id);
    record.insert(QStringLiteral("name"), c.name);
    record.insert(QStringLiteral("protocol"), c.protocol);
    record.insert(QStringLiteral("host"), c.host);
    record.insert(QStringLiteral("port"), c.port);
    record.insert(QStringLiteral("username"), c.username);
    record.insert(QStringLiteral("remotePath"), c.remotePath);
    return record;
}

// Draws again until the id is unused, because passwords and the favourite are found by id alone.
QString freeConnectionID(const QVariantList &records)
{
    QStringList used;
    for (const QVariant &v : records)
        used << v.toMap().value(QStringLiteral("id")).toString();
    QString id;
    do
        id = generateShortID();
    while (used.contains(id));
    return id;
}

} // namespace

// The values are matched to the fields by position, so their order here must follow the order of
// the struct's members. The protocol is put in lower case because it is later compared exactly
// with the constants.
ServerConnection ServerConnection::fromRecord(const QVariantMap &record)
{
    ServerConnection c{connectionText(record, "id"),       connectionText(record, "name"),
                       connectionText(record, "protocol"), connectionText(record, "host"),
                       connectionText(record, "port"),     connectionText(record, "username"),
                       connectionText(record, "remotePath")};
    c.protocol = c.protocol.toLower();
    return c;
}

// Text that is empty, not a number or outside 1 to 65535 falls back to the protocol's default:
// "70000" gives 22 for SFTP and 21 for FTPS and FTP.
int ServerConnection::portNumber() const
{
    bool ok = false;
    const int n = port.trimmed().toInt(&ok);
    if (ok && n > 0 && n <= 65535)
        return n;
    return protocol == kPublishSFTP ? 22 : 21;
}

ServerConnectionList::ServerConnectionList(Preferences &prefs, Keychain &keychain, std::function<void()> changed)
    : m_prefs(prefs), m_keychain(keychain), m_changed(std::move(changed))
{
}

QVariantList ServerConnectionList::stored() const
{
    return m_prefs.arrayValue(kServerConnectionArrayKey);
}

// The one way the list is written. A "password" key is taken out of each record here, so it can't
// reach the preferences through this list whatever a caller passes. The listener is called last
// and finds the new state when it reads the list.
void ServerConnectionList::store(const QVariantList &records)
{
    QVariantList clean;
    for (const QVariant &v : records) {
        QVariantMap record = v.toMap();
        record.remove(QStringLiteral("password"));
        clean << record;
    }
    m_prefs.setArray(kServerConnectionArrayKey, clean);
    m_prefs.sync();
    if (m_changed)
        m_changed();
}

QList<ServerConnection> ServerConnectionList::connections() const
{
    QList<ServerConnection> out;
    for (const QVariant &v : stored())
        out << ServerConnection::fromRecord(v.toMap());
    return out;
}

int ServerConnectionList::indexOf(const QString &id) const
{
    // A record without an id reads as an empty one, so an empty search text would otherwise match
    // it.
    if (id.isEmpty())
        return -1;
    const QList<ServerConnection> list = connections();
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).id == id)
            return i;
    return -1;
}

std::optional<ServerConnection> ServerConnectionList::connection(const QString &id) const
{
    const int i = indexOf(id);
    if (i < 0)
        return std::nullopt;
    return connections().at(i);
}

// The new server is saved at once, still without host and user name; updateConnection() fills them
// in later under the id returned here.
ServerConnection ServerConnectionList::addConnection()
{
    QVariantList records = stored();
    ServerConnection c;
    c.id = freeConnectionID(records);
    c.name = QCoreApplication::translate("ftpManager", "New Server");
    c.protocol = kPublishSFTP;
    c.port = QStringLiteral("22");
    c.remotePath = QStringLiteral("/");
    records << connectionRecord(c);
    store(records);
    return c;
}

// Puts the copy right after its original, under a new id. The password is not copied: it stays in
// the keychain under the old id, so the copy starts without one.
std::optional<ServerConnection> ServerConnectionList::duplicateConnection(const QString &id)
{
    QVariantList records = stored();
    for (qsizetype i = 0; i < records.size(); ++i) {
        QVariantMap record = records.at(i).toMap();
        if (id.isEmpty() || record.value(QStringLiteral("id")).toString() != id)
            continue;
        ServerConnection copy = ServerConnection::fromRecord(record);
        copy.id = freeConnectionID(records);
        copy.name = QCoreApplication::translate("ftpManager", "%1 Copy").arg(copy.name);
        records.insert(i + 1, connectionRecord(copy, record));
        store(records);
        return copy;
    }
    return std::nullopt;
}

// All checks come before the first write, so a refused change leaves the stored record as it was.
// The first failed check decides the message.
bool ServerConnectionList::updateConnection(const ServerConnection &c, QString *error)
{
    auto refuse = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    bool portOk = false;
    // An empty port is allowed and means the protocol's default. It becomes 0 here and is stored
    // as empty text, which portNumber() later resolves; " 2222 " is stored as "2222".
    const int port = c.port.trimmed().isEmpty() ? 0 : c.port.trimmed().toInt(&portOk);
    if (!c.port.trimmed().isEmpty() && (!portOk || port < 1 || port > 65535))
        return refuse(QCoreApplication::translate("ftpManager", "The port must be a number from 1 to 65535."));
    if (connectionFieldHasBlanks(c.host.trimmed()) || connectionFieldHasBlanks(c.username.trimmed()))
        return refuse(
            QCoreApplication::translate("ftpManager", "The host and user name can't hold spaces or line breaks."));
    if (c.protocol != kPublishSFTP && c.protocol != kPublishFTPS && c.protocol != kPublishFTP)
        return refuse(QCoreApplication::translate("ftpManager", "Unknown connection type."));
    static const QRegularExpression controls(QStringLiteral("[\\x00-\\x1f\\x7f]"));
    if (c.remotePath.contains(controls))
        return refuse(QCoreApplication::translate("ftpManager", "The remote folder can't hold control characters."));
    QVariantList records = stored();
    // Goes by reference, so that assigning to `v` below changes the entry in `records`.
    for (QVariant &v : records) {
        const QVariantMap record = v.toMap();
        if (c.id.isEmpty() || record.value(QStringLiteral("id")).toString() != c.id)
            continue;
        ServerConnection clean = c;
        // Control characters in the name are cut out quietly, while those in the remote folder
        // were refused above, since dropping them would give another path.
        clean.name = c.name.trimmed().remove(controls);
        clean.host = c.host.trimmed();
        clean.username = c.username.trimmed();
        clean.port = port ? QString::number(port) : QString();
        clean.remotePath = c.remotePath.trimmed().isEmpty() ? QStringLiteral("/") : c.remotePath.trimmed();
        v = connectionRecord(clean, record);
        store(records);
        return true;
    }
    return refuse(QCoreApplication::translate("ftpManager", "No server has this id."));
}

bool ServerConnectionList::removeConnection(const QString &id)
{
    QVariantList records = stored();
    const qsizetype before = records.size();
    // Works on a copy; with an empty or unknown id the method returns below before anything is
    // saved.
    records.removeIf([&id](const QVariant &v) { return v.toMap().value(QStringLiteral("id")).toString() == id; });
    if (id.isEmpty() || records.size() == before)
        return false;
    // The password and the favourite go before the list is stored: store() then also saves the
    // cleared favourite, and its listener doesn't find a favourite whose server is gone.
    m_keychain.removePassword(kPublishKeychainService, id);
    if (favourite() == id)
        m_prefs.setText(kPublishFavouriteKey, QString());
    store(records);
    return true;
}

QString ServerConnectionList::favourite() const
{
    return m_prefs.stringValue(kPublishFavouriteKey);
}

void ServerConnectionList::setFavourite(const QString &id)
{
    m_prefs.setText(kPublishFavouriteKey, id);
    m_prefs.sync();
}

// An id that isn't in the list is refused, so no password is kept for a server that doesn't exist.
// An empty password removes the entry instead of storing an empty one.
bool ServerConnectionList::setPassword(const QString &id, const QString &password)
{
    if (indexOf(id) < 0)
        return false;
    if (password.isEmpty())
        return m_keychain.removePassword(kPublishKeychainService, id);
    return m_keychain.setPassword(kPublishKeychainService, id, password);
}

std::optional<QString> ServerConnectionList::password(const QString &id) const
{
    const std::optional<QString> stored = m_keychain.password(kPublishKeychainService, id);
    // An empty entry counts as no password, so callers have one case to handle.
    if (!stored || stored->isEmpty())
        return std::nullopt;
    return stored;
}

// The ids are kept as one text joined by commas, which works as long as no id holds a comma. Whole
// ids are compared, so "ab" doesn't match "abc".
bool ServerConnectionList::plainFTPAgreed(const QString &id) const
{
    return m_prefs.stringValue(kPlainFTPAgreedKey).split(QLatin1Char(','), Qt::SkipEmptyParts).contains(id);
}

void ServerConnectionList::setPlainFTPAgreed(const QString &id)
{
    QStringList ids = m_prefs.stringValue(kPlainFTPAgreedKey).split(QLatin1Char(','), Qt::SkipEmptyParts);
    // Agreeing twice leaves one entry, so the text doesn't grow with repeated calls.
    if (!ids.contains(id))
        ids << id;
    m_prefs.setText(kPlainFTPAgreedKey, ids.join(QLatin1Char(',')));
    m_prefs.sync();
}

// Any other value, an unknown protocol included, is shown as SFTP.
QString publishProtocolTitle(const QString &protocol)
{
    if (protocol == kPublishFTPS)
        return QStringLiteral("FTPS");
    if (protocol == kPublishFTP)
        return QCoreApplication::translate("ftpManager", "FTP (unencrypted)");
    return QStringLiteral("SFTP");
}

} // namespace zunds
