#include "stdiotransport.h"

#include "mcplog.h"
#include "transportfilter.h"

#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace zunds::mcp {

namespace {
// The largest message taken in: an asset of 6 MB as Base64 with room to spare.
constexpr qsizetype kMaxMessageBytes = 64 * 1024 * 1024;
constexpr size_t kChunkBytes = 256 * 1024;
} // namespace

StdioTransport::StdioTransport(int inputFd, int outputFd, QObject *parent)
    : QObject(parent), m_inputFd(inputFd), m_outputFd(outputFd)
{
}

void StdioTransport::connect()
{
    if (m_notifier || m_finished)
        return;
    m_notifier = new QSocketNotifier(m_inputFd, QSocketNotifier::Read, this);
    QObject::connect(m_notifier, &QSocketNotifier::activated, this, [this] { readAvailable(); });
}

void StdioTransport::disconnect()
{
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
}

void StdioTransport::readAvailable()
{
    // One read per wake-up: poll said it will not block.
    char chunk[kChunkBytes];
    ssize_t got;
    do {
        got = ::read(m_inputFd, chunk, sizeof chunk);
    } while (got < 0 && errno == EINTR);
    if (got < 0 && errno == EAGAIN)
        return;
    if (got <= 0) {
        if (got < 0)
            qCWarning(lcMcpTransport) << "Reading standard input failed:" << std::strerror(errno);
        if (!m_buffer.isEmpty() && !m_discarding)
            m_buffer.append('\n'); // a last message without its line break still counts
        deliverLines();
        finish();
        return;
    }
    m_buffer.append(chunk, got);
    deliverLines();
}

void StdioTransport::deliverLines()
{
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = m_buffer.indexOf('\n', start);
        if (end < 0)
            break;
        if (m_discarding) {
            m_discarding = false;
        } else {
            QByteArray line = m_buffer.mid(start, end - start);
            if (line.endsWith('\r'))
                line.chop(1);
            if (m_receiver && !line.trimmed().isEmpty())
                m_receiver(stripExperimentalCapabilities(line));
        }
        start = end + 1;
        if (m_finished || !m_notifier)
            break;
    }
    m_buffer.remove(0, start);
    if (m_buffer.size() > kMaxMessageBytes) {
        // Too long to be one of ours: drop it up to its line break and say so.
        qCWarning(lcMcpTransport) << "Dropping an incoming message larger than" << kMaxMessageBytes
                                  << "bytes";
        m_buffer.clear();
        m_discarding = true;
        if (m_receiver)
            m_receiver(QByteArrayLiteral("\x01"));
    }
}

void StdioTransport::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    disconnect();
    if (m_endCallback)
        m_endCallback();
}

bool StdioTransport::send(const QByteArray &message)
{
    QByteArray line = message;
    line.append('\n');
    const char *data = line.constData();
    qsizetype left = line.size();
    while (left > 0) {
        const ssize_t written = ::write(m_outputFd, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                // An output the client shares with us in non-blocking mode is
                // full: wait until it drains, as a blocking write would.
                pollfd output{m_outputFd, POLLOUT, 0};
                if (::poll(&output, 1, -1) >= 0 || errno == EINTR)
                    continue;
            }
            qCWarning(lcMcpTransport) << "Writing standard output failed:" << std::strerror(errno);
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

} // namespace zunds::mcp
