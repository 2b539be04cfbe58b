#pragma once

#include <QObject>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace zunds {

// One builder per user and support folder. The running program listens on a
// local socket named after the support folder and the user; a second start
// hands over its files ({"action":"open","paths":[...]}) or just asks to come
// to the front ({"action":"activate"}), and its links ({"action":"url",
// "url":...}), one JSON object per line, and exits.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    explicit SingleInstance(QString supportFolder, QObject *parent = nullptr);
    ~SingleInstance() override;

    // "zunds-" + the first 16 hex digits of SHA-256 of the support folder path
    // + "-" + the numeric user id.
    static QString serverName(const QString &supportFolder, uint userId);
    QString serverName() const;

    // Sends the request to a running builder; false when none answers.
    // Relative paths are made absolute against the current folder first.
    bool forwardToRunning(const QStringList &paths, int timeoutMs = 1000) const;
    // The same with links: the files (or an activate request when there are
    // none and no links) followed by one request per link.
    bool forwardToRunning(const QStringList &paths, const QStringList &urls, int timeoutMs = 1000) const;
    // Asks a running copy to preview its active page in the default browser.
    bool forwardPreviewInBrowser(int timeoutMs = 1000) const;

    // Starts listening; a socket left behind by a crashed run is replaced.
    // False when another builder answers on the name (it started meanwhile)
    // or listening failed.
    bool listen();

    // Reads one request line; answers false for anything that is not one of
    // the three requests. Paths must be absolute texts; a link must pass the
    // same check as one given as an argument, and lands in `url`.
    static bool parseRequest(const QByteArray &line, QString *action, QStringList *paths, QString *url = nullptr);

Q_SIGNALS:
    void openRequested(const QStringList &paths);
    void activateRequested();
    void urlRequested(const QString &url);
    // `Zunds --preview-in-browser`: the active page in the default browser.
    void previewInBrowserRequested();

private:
    void accept();
    void readFrom(QLocalSocket *socket);

    QString m_supportFolder;
    QLocalServer *m_server = nullptr;
};

} // namespace zunds
