#pragma once

// A component store on 127.0.0.1 over plain http (the store code allows it
// only while its test switch is on): answers by path, records what it was asked.
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QUrlQuery>

#include <QFile>

#include "support/testzip.h"

namespace zunds::test {

class ComponentStoreServer
{
public:
    struct Reply
    {
        int status = 200;
        QByteArray body;
    };

    ComponentStoreServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                auto *buffer = new QByteArray;
                QObject::connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    buffer->append(socket->readAll());
                    if (!buffer->contains("\r\n\r\n"))
                        return;
                    const QList<QByteArray> line = buffer->left(buffer->indexOf("\r\n")).split(' ');
                    const QUrl target(QString::fromLatin1(line.value(1)));
                    requests << target;
                    const Reply reply = replies.value(target.path(), Reply{404, "not found"});
                    socket->write("HTTP/1.1 " + QByteArray::number(reply.status) + " X\r\nContent-Length: "
                                  + QByteArray::number(reply.body.size()) + "\r\nConnection: close\r\n\r\n"
                                  + reply.body);
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort()); }

    QHash<QString, Reply> replies; // by path
    QList<QUrl> requests;

private:
    QTcpServer m_server;
};

// The store's answer naming one component product.
inline QByteArray componentStoreProduct(const QString &uniqueID, const QString &title, const QString &purchaseURL)
{
    return QStringLiteral(R"([{"title":{"rendered":"Other"},"link":"https://store.invalid/other",
        "post-meta-fields":{"unique_id":["other"],"purchase_url":["https://cdn.invalid/other.zex"]}},
      {"title":{"rendered":"%1"},"link":"https://store.invalid/p/%2",
        "post-meta-fields":{"unique_id":["%2"],"purchase_url":["%3"],"version":["1.2"]}}])")
        .arg(title, uniqueID, purchaseURL)
        .toUtf8();
}

// A zip holding exactly these entries (names unchecked); links when asked.
inline QByteArray componentZipBytes(const QString &path, const QList<std::pair<QString, QByteArray>> &entries,
                                    const QStringList &links = {})
{
    QList<TestZipEntry> zipEntries;
    for (const auto &[name, bytes] : entries)
        zipEntries.append({name, bytes, links.contains(name)});
    if (writeTestZip(path, zipEntries).isEmpty())
        return {};
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace zunds::test
