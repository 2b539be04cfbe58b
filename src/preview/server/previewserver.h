#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QTcpServer>

#include <functional>

namespace zunds {

// How many ports after the preferred one a server tries before it takes
// any free port the system gives.
inline constexpr int kPreviewPortTries = 100;

// The first of `preferredPort` and the ports after it that binds on
// 127.0.0.1 now (bound and let go again); `preferredPort` when none does
// (the server then takes what it can at its start).
quint16 firstFreePreviewPort(quint16 preferredPort);

// The static preview server: GET and HEAD (with single byte ranges) of the
// files of one folder on 127.0.0.1, folders answered by their index.html or
// a listing. Every request path goes through resolvePreviewRequestPath;
// answers are never cached, so a new export shows at the next load.
class StaticPreviewServer : public QObject
{
    Q_OBJECT
public:
    explicit StaticPreviewServer(QObject *parent = nullptr);
    ~StaticPreviewServer() override;

    // Listens on `preferredPort`, else the next port that binds (the port
    // is bound, never probed first); false with `error` when none does.
    bool start(const QString &root, quint16 preferredPort, QString *error = nullptr);
    void stop();
    bool isRunning() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    QString root() const { return m_root; }

private:
    void acceptConnections();

    QTcpServer m_server;
    QString m_root;
};

// The PHP preview server: `php -S 127.0.0.1:<port>` on the folder with the
// program's router script, which answers only files inside the folder as
// the static server does. Started when the export holds PHP form handlers.
class PhpPreviewServer : public QObject
{
    Q_OBJECT
public:
    explicit PhpPreviewServer(QObject *parent = nullptr);
    ~PhpPreviewServer() override;

    // Starts the interpreter on `preferredPort` or the next port it can
    // bind; `ready` is emitted with the port, or `failed` with the reason.
    void start(const QString &root, quint16 preferredPort, const QString &routerScript);
    void stop();
    bool isRunning() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    QString root() const { return m_root; }

    // The interpreter (the test environment may point elsewhere).
    static QString phpProgram();

signals:
    void ready(quint16 port);
    void failed(const QString &reason);

private:
    void launch();

    QPointer<QProcess> m_process;
    QString m_root, m_router, m_output;
    quint16 m_firstPort = 0, m_tryPort = 0, m_port = 0;
    int m_tries = 0;
};

} // namespace zunds
