#pragma once

#include <QObject>
#include <QSslConfiguration>
#include <QString>
#include <QUrl>

#include <memory>

class QFile;
class QNetworkAccessManager;
class QNetworkReply;
class QTemporaryDir;

namespace zunds {

// Downloads one package file over https into a private temporary folder that
// lives as long as this object. Redirects may not leave https, the body may
// not pass the size limit, and a transfer that stalls ends with the timeout.
class PackageDownload : public QObject
{
    Q_OBJECT
public:
    struct Limits
    {
        qint64 maxBytes = qint64(512) * 1024 * 1024;
        int stallTimeoutMs = 60'000; // no bytes for this long ends the transfer
    };

    // `fileName` must be a plain name; the file is written under it.
    PackageDownload(QUrl address, QString fileName, QObject *parent = nullptr);
    ~PackageDownload() override;

    void setLimits(const Limits &limits) { m_limits = limits; }
    // The TLS settings of the request (tests add their own authority).
    void setSslConfiguration(const QSslConfiguration &configuration) { m_ssl = configuration; }

    // Starts the transfer; finished() follows exactly once.
    void start();
    // The downloaded file while this object lives; empty before success.
    QString filePath() const { return m_done ? m_path : QString(); }

Q_SIGNALS:
    void finished(bool ok, const QString &error);

private:
    void readBody();
    void finish(const QString &error);

    QUrl m_address;
    QString m_fileName;
    QString m_path;
    Limits m_limits;
    QSslConfiguration m_ssl = QSslConfiguration::defaultConfiguration();
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<QFile> m_file;
    QNetworkAccessManager *m_network = nullptr;
    QNetworkReply *m_reply = nullptr;
    qint64 m_received = 0;
    QString m_refusal;
    bool m_done = false;
    bool m_finished = false;
};

} // namespace zunds
