#pragma once

#include <QByteArray>
#include <QObject>

#include <functional>

class QSocketNotifier;

namespace zunds::mcp {

// Newline-delimited messages over two file descriptors (standard input and
// output in the program). Incoming lines pass the experimental-capabilities
// filter; each outgoing message is written whole, followed by one line feed,
// so a message is never half-written.
class StdioTransport : public QObject
{
public:
    using Receiver = std::function<void(const QByteArray &message)>;

    StdioTransport(int inputFd, int outputFd, QObject *parent = nullptr);

    void setReceiver(Receiver receiver) { m_receiver = std::move(receiver); }
    // Called once, after the last message, when the input reaches its end or fails.
    void setEndCallback(std::function<void()> callback) { m_endCallback = std::move(callback); }

    // Starts reading the input.
    void connect();
    // Stops reading; later input is left unread.
    void disconnect();
    // False when the output is gone.
    bool send(const QByteArray &message);

private:
    void readAvailable();
    void deliverLines();
    void finish();

    int m_inputFd;
    int m_outputFd;
    QSocketNotifier *m_notifier = nullptr;
    QByteArray m_buffer;
    bool m_discarding = false; // inside an over-long line
    bool m_finished = false;
    Receiver m_receiver;
    std::function<void()> m_endCallback;
};

} // namespace zunds::mcp
