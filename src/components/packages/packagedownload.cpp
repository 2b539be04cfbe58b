/*
 * Streams one https file to disk and reports the result through a single finished() signal.
 * start() checks the address, prepares folder and file, and wires up the reply, whose data
 * readBody() appends as it arrives. A limit broken on the way is noted in m_refusal and the reply
 * aborted; the reply's finished handler then turns that into the final error. All outcomes leave
 * through finish(), which closes the file and deletes it on failure.
 */
#include "components/packages/packagedownload.h"

#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTemporaryDir>
#include <QTimer>

namespace zunds {

PackageDownload::PackageDownload(QUrl address, QString fileName, QObject *parent)
    : QObject(parent), m_address(std::move(address)), m_fileName(std::move(fileName))
{
}

PackageDownload::~PackageDownload()
{
    // Disconnecting comes first because abort() makes the reply emit finished, which would
    // otherwise run the handler on an object being destroyed.
    if (m_reply) {
        m_reply->disconnect(this);
        m_reply->abort();
    }
    m_file.reset();
}

void PackageDownload::start()
{
    if (m_address.scheme() != QLatin1String("https") || m_address.host().isEmpty()) {
        // Deferred to the event loop, as are the failures below, so finished() arrives after
        // start() has returned, just as it does for a real transfer.
        QTimer::singleShot(0, this, [this] { finish(QStringLiteral("only https addresses are downloaded")); });
        return;
    }
    m_folder = std::make_unique<QTemporaryDir>();
    if (!m_folder->isValid() || m_fileName.isEmpty() || m_fileName.contains(QLatin1Char('/'))) {
        QTimer::singleShot(0, this, [this] { finish(QStringLiteral("no temporary folder for the download")); });
        return;
    }
    m_path = m_folder->filePath(m_fileName);
    m_file = std::make_unique<QFile>(m_path);
    if (!m_file->open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        QTimer::singleShot(0, this, [this] { finish(QStringLiteral("the download could not be written")); });
        return;
    }
    m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(m_address);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    request.setTransferTimeout(m_limits.stallTimeoutMs);
    request.setSslConfiguration(m_ssl);
    m_reply = m_network->get(request);
    // A declared length lets an oversized file be refused before its body arrives. Servers may
    // leave the header out, so readBody() counts the bytes as well.
    connect(m_reply, &QNetworkReply::metaDataChanged, this, [this] {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limits.maxBytes) {
            m_refusal = QStringLiteral("the file is larger than %1 bytes").arg(m_limits.maxBytes);
            m_reply->abort();
        }
    });
    connect(m_reply, &QNetworkReply::redirected, this, [this](const QUrl &to) {
        // The policy already refuses https to http; nothing else may serve it either.
        if (to.scheme() != QLatin1String("https")) {
            m_refusal = QStringLiteral("redirected away from https");
            m_reply->abort();
        }
    });
    connect(m_reply, &QNetworkReply::readyRead, this, &PackageDownload::readBody);
    connect(m_reply, &QNetworkReply::finished, this, [this] {
        // Picks up bytes still buffered in the reply.
        readBody();
        if (m_finished || !m_reply)
            return;
        // The refusal takes precedence because an aborted reply reports just a cancelled
        // operation, which would hide the real reason.
        QString error = m_refusal;
        if (error.isEmpty() && m_reply->error() != QNetworkReply::NoError)
            error = m_reply->errorString();
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (error.isEmpty() && status != 200)
            error = QStringLiteral("the server answered %1").arg(status);
        if (error.isEmpty() && m_received == 0)
            error = QStringLiteral("no data arrived");
        finish(error);
    });
}

void PackageDownload::readBody()
{
    if (!m_reply || !m_refusal.isEmpty())
        return;
    const QByteArray chunk = m_reply->readAll();
    m_received += chunk.size();
    // Tested before writing: with a limit of 100 and 90 bytes stored, a chunk of 20 makes 110 and
    // is dropped whole. Reaching the limit exactly is allowed.
    if (m_received > m_limits.maxBytes) {
        m_refusal = QStringLiteral("the file is larger than %1 bytes").arg(m_limits.maxBytes);
        // The finished handler can run inside abort() and clear m_reply, so nothing may use the
        // reply after this call.
        m_reply->abort();
        return;
    }
    if (m_file && m_file->write(chunk) != chunk.size()) {
        m_refusal = QStringLiteral("the download could not be written");
        m_reply->abort();
    }
}

void PackageDownload::finish(const QString &error)
{
    if (m_finished)
        return;
    m_finished = true;
    if (m_reply) {
        m_reply->disconnect(this);
        // Deleted later because this can run inside one of the reply's own signals.
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    // QFile buffers writes, so a full disk may show up only at the flush; success therefore needs
    // it too.
    const bool written = m_file && m_file->flush();
    m_file.reset();
    // Set before the signal so that a connected slot can already call filePath().
    m_done = error.isEmpty() && written;
    if (!m_done && !m_path.isEmpty())
        QFile::remove(m_path);
    Q_EMIT finished(m_done, m_done ? QString() : (error.isEmpty() ? QStringLiteral("not written") : error));
}

} // namespace zunds
