#pragma once
// A folder served over HTTP on 127.0.0.1 as a web server would serve an
// exported site, and scripts run in a page of the engine.
#include "support/uitesthelpers.h"
#include "support/webpagescript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>
#include <QMouseEvent>
#include <QWebEnginePage>
#include <QWebEngineView>

#include "model/text/jsliteral.h"

namespace zunds::test {

// Serves a folder over HTTP on 127.0.0.1 as a web server would, and notes
// every request that found no file.
class SiteServer
{
public:
    explicit SiteServer(const QString &root)
        : m_root(QDir(root).canonicalPath())
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket *socket = m_server.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString address(const QString &path = {}) const
    {
        return QStringLiteral("http://127.0.0.1:%1/%2").arg(m_server.serverPort()).arg(path);
    }
    QStringList failed;
    QStringList served;
    // Fixed bodies for paths a site's server-side script would answer.
    QHash<QString, QByteArray> answers;

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray &request = m_pending[socket];
        request += socket->readAll();
        const qsizetype headerEnd = request.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        // A request with a body is answered once all of it has come.
        static const QRegularExpression length(QStringLiteral("\r\ncontent-length:\\s*(\\d+)"),
                                               QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch declared = length.match(QString::fromLatin1(request.left(headerEnd)));
        if (declared.hasMatch() && request.size() - headerEnd - 4 < declared.captured(1).toLongLong())
            return;
        const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
        m_pending.remove(socket);
        QString path = line.size() > 1 ? QString::fromLatin1(line.at(1)) : QString();
        path = QUrl::fromPercentEncoding(path.section('?', 0, 0).section('#', 0, 0).toUtf8());
        QString file = QDir::cleanPath(m_root + path);
        if (QFileInfo(file).isDir())
            file += QStringLiteral("/index.html");
        const QString canonical = QFileInfo(file).canonicalFilePath();
        QByteArray status = "200 OK", body;
        if (answers.contains(path)) {
            body = answers.value(path);
            served << path;
        } else if (canonical.isEmpty() || !canonical.startsWith(m_root + '/') || !QFileInfo(canonical).isFile()) {
            status = "404 Not Found";
            failed << path;
        } else {
            QFile f(canonical);
            f.open(QIODevice::ReadOnly);
            body = f.readAll();
            served << path;
        }
        static const QHash<QString, QByteArray> types = {
            {"html", "text/html; charset=utf-8"}, {"css", "text/css"},     {"js", "text/javascript"},
            {"json", "application/json"},         {"png", "image/png"},    {"gif", "image/gif"},
            {"svg", "image/svg+xml"},             {"woff2", "font/woff2"}, {"woff", "font/woff"},
            {"ttf", "font/ttf"},                  {"mp4", "video/mp4"},    {"mp3", "audio/mpeg"}};
        const QByteArray type = types.value(QFileInfo(canonical).suffix().toLower(), "application/octet-stream");
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: " + type + "\r\nContent-Length: "
                      + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    }

    QString m_root;
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_pending;
};

// Clicks an element of the page where it shows, with the mouse.
inline bool clickElement(QWebEngineView &view, const QString &selector)
{
    const QVariantList at = runInPage(*view.page(),
                                      QStringLiteral("(function(){var e=document.querySelector(%1);if(!e)return [];"
                                                     "e.scrollIntoView({block:'center'});var r=e.getBoundingClientRect();"
                                                     "return [r.left+r.width/2,r.top+r.height/2];})()")
                                          .arg(jsLiteral(selector)))
                                .toList();
    if (at.size() != 2)
        return false;
    const QPoint point(qRound(at[0].toDouble()), qRound(at[1].toDouble()));
    QWidget *target = view.focusProxy() ? view.focusProxy() : &view;
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, point, target->mapToGlobal(point), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    }
    return true;
}

// A page that records what the site's scripts and the engine report as errors.
class ConsolePage : public QWebEnginePage
{
public:
    using QWebEnginePage::QWebEnginePage;
    QStringList errors;

protected:
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message, int line,
                                  const QString &source) override
    {
        if (level == ErrorMessageLevel)
            errors << QStringLiteral("%1:%2 %3").arg(source).arg(line).arg(message);
    }
};

// Shows `file` of the served site in `view` through a ConsolePage, as a
// visitor's browser would: the page once it has loaded, else nullptr.
inline ConsolePage *showSitePage(QWebEngineView &view, const SiteServer &server,
                                 const QString &file = QStringLiteral("index.html"))
{
    auto *page = new ConsolePage(&view);
    view.setPage(page);
    view.resize(1000, 700);
    view.show();
    bool loaded = false;
    const QMetaObject::Connection done =
        QObject::connect(page, &QWebEnginePage::loadFinished, [&loaded](bool ok) { loaded = ok; });
    view.load(QUrl(server.address(file)));
    const bool shown = waitUntil([&] { return loaded; }, 30000);
    QObject::disconnect(done);
    return shown ? page : nullptr;
}

} // namespace zunds::test
