#pragma once

#include "preview/publish/serverconnections.h"
#include "preview/publish/siteupload.h"

#include <QDialog>
#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace zunds {

// File ▸ Publish: the server connections (SFTP, FTPS, FTP), their
// settings, the remote folder browser, Connect and the upload with its
// progress, Cancel, per-file report and Retry.
class ftpManager : public QDialog
{
    Q_OBJECT
public:
    // What the window asks of the program.
    struct Host
    {
        // Starts the publishing export; false when it could not start.
        std::function<bool()> exportForPublish;
        // A question with two buttons (true: the first).
        std::function<bool(const QString &message, const QString &title, const QString &yes, const QString &no)> ask;
        std::function<void(const QString &title, const QString &message)> alert;
        // The favourite server is the project's: read when the window opens,
        // written once a connection succeeds (the program-wide one without).
        std::function<QString()> favourite;
        std::function<void(const QString &id)> setFavourite;
        QString knownHostsFile;
        QString testCertificateFile; // FTPS: an extra authority (tests)
    };

    ftpManager(std::shared_ptr<ServerConnectionList> list, Host host, QWidget *parent = nullptr);
    ~ftpManager() override;

    ServerConnectionList &list() { return *m_list; }
    QString selectedID() const;
    void selectConnection(const QString &id);
    void reloadList(const QString &select = {});
    QString favourite() const;

    void addConnection();
    void duplicateConnection();
    void removeConnection();
    // Logs in and checks the remote folder, then starts the export.
    void connectToServer();
    // The export is written into `folder`: sends it; `done` runs once the
    // upload is over for good (complete, or the report closed).
    void uploadSiteToServer(const QString &folder, std::function<void()> done);
    void cancelUpload();
    void retryUpload();
    void browseRemoteFolders();

    QLineEdit *nameField() const { return m_name; }
    QComboBox *protocolMenu() const { return m_protocol; }
    QLineEdit *hostField() const { return m_host; }
    QLineEdit *portField() const { return m_port; }
    QLineEdit *userField() const { return m_user; }
    QLineEdit *passwordField() const { return m_password; }
    QLineEdit *remotePathField() const { return m_remote; }
    QPushButton *connectButton() const { return m_connectBtn; }
    QPushButton *cancelButton() const { return m_cancelBtn; }
    QPushButton *retryButton() const { return m_retryBtn; }
    QLabel *statusLabel() const { return m_status; }
    QProgressBar *progressBar() const { return m_progress; }
    QTreeWidget *folderTree() const { return m_tree; }
    const SiteUploadReport &lastReport() const { return m_report; }
    bool uploading() const { return m_upload && m_upload->running(); }
    // The selected server as Connect and Browse reach it, with its password
    // (from the keychain, or typed for that server in this window); nullopt
    // after telling the user what is missing.
    std::optional<RemoteEndpoint> endpoint();

signals:
    void uploadFinished(bool complete);
    void folderListed(const QString &path);

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    void showSelected();
    bool storeFields(QString *error = nullptr);
    bool askHostKey(const HostKeyFacts &facts);
    void startUpload(const QStringList &files);
    void endUpload();
    void fetchFolder(QTreeWidgetItem *item);
    void setBusy(bool busy);
    void publishEnded();

    std::shared_ptr<ServerConnectionList> m_list;
    Host m_hostSeams;
    QListWidget *m_connections = nullptr;
    QLineEdit *m_name = nullptr, *m_host = nullptr, *m_port = nullptr, *m_user = nullptr, *m_password = nullptr,
              *m_remote = nullptr;
    QComboBox *m_protocol = nullptr;
    QPushButton *m_addBtn = nullptr, *m_duplicateBtn = nullptr, *m_removeBtn = nullptr, *m_browseBtn = nullptr,
                *m_connectBtn = nullptr, *m_cancelBtn = nullptr, *m_retryBtn = nullptr;
    QLabel *m_status = nullptr;
    QProgressBar *m_progress = nullptr;
    QTreeWidget *m_tree = nullptr;
    QPointer<RemoteTask> m_check;
    QPointer<RemoteTask> m_browse;
    std::unique_ptr<SiteUpload> m_upload;
    SiteUploadReport m_report;
    QString m_folder;
    QString m_remoteFolder;
    std::function<void()> m_done;
    // Passwords typed while the keychain can't keep them, by connection id,
    // until the publish ends (the window closes or the site is sent).
    QHash<QString, QString> m_sessionPasswords;
    bool m_loading = false;
    // Counts the times the window was closed: a server check under way when
    // it closed goes no further, and the folder of an export asked for
    // before it closed (at m_exportClosings) is not sent.
    int m_closings = 0;
    int m_exportClosings = 0;
};

} // namespace zunds
