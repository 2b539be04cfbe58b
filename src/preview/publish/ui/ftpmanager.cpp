/*
 * Drives the publishing window: a server list with its form, a tree of remote folders, and the run
 * that checks, exports and uploads. connectToServer checks the remote folder on a worker, then
 * asks the host to export; uploadSiteToServer takes the exported folder and gives its files to a
 * SiteUpload, whose report decides between ending the run and offering Retry. The check, the
 * upload and the browsing each get their login from endpoint(), which stores the form first.
 * m_loading mutes the form's handlers while the list is rebuilt and during teardown, and
 * m_closings tells a late result that the window was closed.
 */
#include "controls/ui/appstyle.h"
#include "preview/publish/ui/ftpmanager.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileIconProvider>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace zunds {

namespace {

// Data of the tree's items: the remote path, and whether the folder's listing has been asked for.
// The connection list keeps its ids under Qt::UserRole itself.
constexpr int kPathRole = Qt::UserRole + 1;
constexpr int kPopulatedRole = Qt::UserRole + 2;

} // namespace

ftpManager::ftpManager(std::shared_ptr<ServerConnectionList> list, Host host, QWidget *parent)
    : QDialog(parent)
    , m_list(std::move(list))
    , m_hostSeams(std::move(host))
{
    setObjectName(QStringLiteral("ftpManager"));
    setWindowTitle(tr("Publish"));
    setWindowModality(Qt::WindowModal);
    auto *outer = new QHBoxLayout(this);
    auto *left = new QVBoxLayout;
    m_connections = new QListWidget(this);
    m_connections->setObjectName(QStringLiteral("serverConnectionList"));
    left->addWidget(m_connections, 1);
    auto *listButtons = new QHBoxLayout;
    m_addBtn = new QPushButton(this);
    m_addBtn->setObjectName(QStringLiteral("addConnectionButton"));
    setAppIcon(m_addBtn, QStringLiteral("plus"), tr("Add"));
    m_duplicateBtn = new QPushButton(tr("Duplicate"), this);
    m_duplicateBtn->setObjectName(QStringLiteral("duplicateConnectionButton"));
    m_removeBtn = new QPushButton(this);
    m_removeBtn->setObjectName(QStringLiteral("removeConnectionButton"));
    setAppIcon(m_removeBtn, QStringLiteral("minus"), tr("Remove"));
    listButtons->addWidget(m_addBtn);
    listButtons->addWidget(m_removeBtn);
    listButtons->addWidget(m_duplicateBtn);
    left->addLayout(listButtons);
    outer->addLayout(left);

    auto *right = new QVBoxLayout;
    auto *form = new QFormLayout;
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("connectionNameField"));
    m_protocol = new QComboBox(this);
    m_protocol->setObjectName(QStringLiteral("connectionProtocolMenu"));
    // The title is only shown; the protocol's key travels as item data, which storeFields reads
    // back and showSelected searches for.
    for (const QString &p : {kPublishSFTP, kPublishFTPS, kPublishFTP})
        m_protocol->addItem(publishProtocolTitle(p), p);
    m_host = new QLineEdit(this);
    m_host->setObjectName(QStringLiteral("connectionHostField"));
    m_port = new QLineEdit(this);
    m_port->setObjectName(QStringLiteral("connectionPortField"));
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("connectionUserField"));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("connectionPasswordField"));
    m_password->setEchoMode(QLineEdit::Password);
    m_remote = new QLineEdit(this);
    m_remote->setObjectName(QStringLiteral("connectionRemotePathField"));
    m_browseBtn = new QPushButton(tr("Browse"), this);
    m_browseBtn->setObjectName(QStringLiteral("browseRemoteButton"));
    auto *remoteRow = new QHBoxLayout;
    remoteRow->addWidget(m_remote, 1);
    remoteRow->addWidget(m_browseBtn);
    form->addRow(tr("Name"), m_name);
    form->addRow(tr("Connection"), m_protocol);
    form->addRow(tr("Host"), m_host);
    form->addRow(tr("Port"), m_port);
    form->addRow(tr("User name"), m_user);
    form->addRow(tr("Password"), m_password);
    form->addRow(tr("Remote folder"), remoteRow);
    right->addLayout(form);
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("remoteFolderTree"));
    m_tree->setHeaderHidden(true);
    m_tree->hide();
    right->addWidget(m_tree, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("publishStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);
    right->addWidget(m_status);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("publishProgress"));
    m_progress->hide();
    right->addWidget(m_progress);
    auto *actions = new QHBoxLayout;
    m_cancelBtn = new QPushButton(tr("Cancel"), this);
    m_cancelBtn->setObjectName(QStringLiteral("cancelUploadButton"));
    m_cancelBtn->hide();
    m_retryBtn = new QPushButton(tr("Retry"), this);
    m_retryBtn->setObjectName(QStringLiteral("retryUploadButton"));
    m_retryBtn->hide();
    auto *closeBtn = new QPushButton(tr("Close"), this);
    closeBtn->setObjectName(QStringLiteral("closePublishButton"));
    m_connectBtn = new QPushButton(tr("Connect"), this);
    m_connectBtn->setObjectName(QStringLiteral("connectButton"));
    m_connectBtn->setDefault(true);
    actions->addStretch(1);
    actions->addWidget(m_cancelBtn);
    actions->addWidget(m_retryBtn);
    actions->addWidget(closeBtn);
    actions->addWidget(m_connectBtn);
    right->addLayout(actions);
    outer->addLayout(right, 1);

    connect(m_connections, &QListWidget::currentRowChanged, this, [this] { showSelected(); });
    connect(m_addBtn, &QPushButton::clicked, this, &ftpManager::addConnection);
    connect(m_duplicateBtn, &QPushButton::clicked, this, &ftpManager::duplicateConnection);
    connect(m_removeBtn, &QPushButton::clicked, this, &ftpManager::removeConnection);
    connect(m_connectBtn, &QPushButton::clicked, this, &ftpManager::connectToServer);
    connect(m_cancelBtn, &QPushButton::clicked, this, &ftpManager::cancelUpload);
    connect(m_retryBtn, &QPushButton::clicked, this, &ftpManager::retryUpload);
    connect(m_browseBtn, &QPushButton::clicked, this, &ftpManager::browseRemoteFolders);
    connect(closeBtn, &QPushButton::clicked, this, &QDialog::close);
    // `activated` comes from the user's choice and not from setCurrentIndex, so showing a stored
    // server never rewrites its port.
    connect(m_protocol, &QComboBox::activated, this, [this] {
        const QString p = m_protocol->currentData().toString();
        // A port that is empty, 22 or 21 follows the protocol: going from SFTP to FTPS turns 22
        // into 21, while a custom 2222 stays.
        if (m_port->text() == QLatin1String("22") || m_port->text() == QLatin1String("21") || m_port->text().isEmpty())
            m_port->setText(p == kPublishSFTP ? QStringLiteral("22") : QStringLiteral("21"));
        storeFields();
    });
    // setText does not emit editingFinished, so filling the form stores nothing. The password
    // field is left out because endpoint() takes care of it.
    for (QLineEdit *field : {m_name, m_host, m_port, m_user, m_remote})
        connect(field, &QLineEdit::editingFinished, this, [this] { storeFields(); });
    connect(m_tree, &QTreeWidget::itemExpanded, this, &ftpManager::fetchFolder);
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *item) {
        m_remote->setText(item->data(0, kPathRole).toString());
        storeFields();
    });
    resize(720, 440);
    // Comes last because it ends in showSelected, which writes to the form, the buttons and the
    // tree; they must all exist by then.
    reloadList(favourite());
}

QString ftpManager::favourite() const
{
    // A host that brings its own favourite overrides the stored one; connectToServer picks the
    // place to write it in the same way.
    return m_hostSeams.favourite ? m_hostSeams.favourite() : m_list->favourite();
}

ftpManager::~ftpManager()
{
    // Closing moves the focus out of a field, which would store it: the
    // list goes before the dialog's own teardown.
    m_loading = true;
    for (QLineEdit *field : {m_name, m_host, m_port, m_user, m_password, m_remote})
        field->disconnect(this);
    if (m_upload)
        m_upload->cancel();
}

// An empty string stands for no selection.
QString ftpManager::selectedID() const
{
    const QListWidgetItem *item = m_connections->currentItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

void ftpManager::reloadList(const QString &select)
{
    // Clearing and filling the list moves its current row, which would call showSelected on a
    // half-built list.
    m_loading = true;
    m_connections->clear();
    int row = -1;
    const QList<ServerConnection> all = m_list->connections();
    for (int i = 0; i < all.size(); ++i) {
        auto *item = new QListWidgetItem(all.at(i).name.isEmpty() ? all.at(i).host : all.at(i).name, m_connections);
        item->setData(Qt::UserRole, all.at(i).id);
        item->setToolTip(publishProtocolTitle(all.at(i).protocol));
        if (all.at(i).id == select)
            row = i;
    }
    m_loading = false;
    // Selects the wanted id, else the first server, else nothing.
    m_connections->setCurrentRow(row >= 0 ? row : (all.isEmpty() ? -1 : 0));
    // Called outright as well, since setCurrentRow sends no signal when the row stays the same, as
    // with an empty list where it remains -1.
    showSelected();
}

void ftpManager::selectConnection(const QString &id)
{
    reloadList(id);
}

// Fills the form from the stored record, not from what was typed, and disables it when there is no
// record to show.
void ftpManager::showSelected()
{
    if (m_loading)
        return;
    const std::optional<ServerConnection> c = m_list->connection(selectedID());
    const bool any = c.has_value();
    for (QWidget *w : std::initializer_list<QWidget *>{m_name, m_protocol, m_host, m_port, m_user, m_password, m_remote,
                                                       m_browseBtn, m_connectBtn, m_duplicateBtn, m_removeBtn})
        w->setEnabled(any);
    m_name->setText(any ? c->name : QString());
    // findData answers -1 for a protocol the menu does not have; qMax turns that into 0, the SFTP
    // entry.
    m_protocol->setCurrentIndex(qMax(0, m_protocol->findData(any ? c->protocol : kPublishSFTP)));
    m_host->setText(any ? c->host : QString());
    m_port->setText(any ? c->port : QString());
    m_user->setText(any ? c->username : QString());
    m_remote->setText(any ? c->remotePath : QString());
    m_password->clear();
    // The stored password is never put into the field; the placeholder alone tells that there is
    // one.
    m_password->setPlaceholderText(any && m_list->password(c->id) ? tr("Saved in the keychain") : QString());
    // The tree shows folders of the server selected before, so it goes with every change of
    // selection.
    m_tree->clear();
    m_tree->hide();
}

// Writes the form into the selected record. It also answers false while m_loading is set or
// nothing is selected, and then leaves `error` untouched; a reason is given only when the list
// refuses a value.
bool ftpManager::storeFields(QString *error)
{
    if (m_loading)
        return false;
    // Starts from the stored record, so the id stays and only the fields the form edits are
    // replaced.
    std::optional<ServerConnection> c = m_list->connection(selectedID());
    if (!c)
        return false;
    c->name = m_name->text();
    c->protocol = m_protocol->currentData().toString();
    c->host = m_host->text();
    c->port = m_port->text();
    c->username = m_user->text();
    c->remotePath = m_remote->text();
    QString why;
    if (!m_list->updateConnection(*c, &why)) {
        m_status->setText(why);
        if (error)
            *error = why;
        return false;
    }
    // Only the text of the row changes. Rebuilding the list here would run showSelected and wipe a
    // password being typed.
    if (QListWidgetItem *item = m_connections->currentItem())
        item->setText(c->name.trimmed().isEmpty() ? c->host : c->name.trimmed());
    return true;
}

void ftpManager::addConnection()
{
    const ServerConnection c = m_list->addConnection();
    reloadList(c.id);
    // The placeholder name is selected, so typing replaces it at once.
    m_name->setFocus();
    m_name->selectAll();
}

void ftpManager::duplicateConnection()
{
    if (const auto copy = m_list->duplicateConnection(selectedID()))
        reloadList(copy->id);
}

void ftpManager::removeConnection()
{
    const std::optional<ServerConnection> c = m_list->connection(selectedID());
    if (!c)
        return;
    // Without an `ask` seam the server is removed unasked, unlike the host key and plain FTP
    // questions, where a missing seam counts as a no.
    if (m_hostSeams.ask
        && !m_hostSeams.ask(tr("Delete the server \u201c%1\u201d? Its saved password is removed too.").arg(c->name),
                            tr("Delete Server"), tr("Delete"), tr("Cancel")))
        return;
    m_list->removeConnection(c->id);
    m_sessionPasswords.remove(c->id);
    reloadList();
}

// Turns the selected server into login details, or answers nullopt when something is missing or
// declined. It has side effects: it stores the form, moves a typed password out of its field and
// may ask a question. One run calls it for the check and again for the upload, so the password
// must still be found after the field was cleared.
std::optional<RemoteEndpoint> ftpManager::endpoint()
{
    if (!storeFields())
        return std::nullopt;
    const std::optional<ServerConnection> c = m_list->connection(selectedID());
    if (!c)
        return std::nullopt;
    if (c->host.isEmpty() || c->username.isEmpty()) {
        m_status->setText(tr("Enter the server's host and your user name."));
        return std::nullopt;
    }
    // The typed password goes to the keychain; where there is none it is
    // kept for this server in this window only and asked again next time.
    if (!m_password->text().isEmpty()) {
        if (!m_list->setPassword(c->id, m_password->text()))
            m_sessionPasswords.insert(c->id, m_password->text());
        m_password->clear();
        m_password->setPlaceholderText(m_list->password(c->id) ? tr("Saved in the keychain") : QString());
    }
    // The session password counts only where the keychain has none; with neither, the result is
    // empty and the user is asked to type one.
    const QString password = m_list->password(c->id).value_or(m_sessionPasswords.value(c->id));
    if (password.isEmpty()) {
        m_status->setText(tr("Enter the password for %1.").arg(c->username));
        m_password->setFocus();
        return std::nullopt;
    }
    // Agreement is remembered per server, so the question comes once for each. Declining it, or
    // having no `ask` seam, ends here before any connection is made.
    if (c->protocol == kPublishFTP && !m_list->plainFTPAgreed(c->id)) {
        if (!m_hostSeams.ask
            || !m_hostSeams.ask(tr("FTP (unencrypted) sends your password and your site in the clear, so anyone on "
                                   "the way can read them. SFTP or FTPS keep them private. Publish unencrypted anyway?"),
                                tr("Unencrypted Connection"), tr("Publish Unencrypted"), tr("Cancel")))
            return std::nullopt;
        m_list->setPlainFTPAgreed(c->id);
    }
    RemoteEndpoint e;
    e.protocol = c->protocol;
    e.host = c->host;
    e.port = c->portNumber();
    e.username = c->username;
    e.password = password;
    e.knownHostsFile = m_hostSeams.knownHostsFile;
    e.caFile = m_hostSeams.testCertificateFile;
    return e;
}

// Runs on the window's thread while the worker waits for the answer. The port is shown only when
// it is not 22: port 2222 gives the host followed by :2222.
bool ftpManager::askHostKey(const HostKeyFacts &facts)
{
    return m_hostSeams.ask
           && m_hostSeams.ask(tr("The server %1 is not known yet. Its %2 host key has the fingerprint\n\n%3\n\n"
                                 "Compare it with the one your host gives you before you trust it.")
                                  .arg(facts.port == 22 ? facts.host : QStringLiteral("%1:%2").arg(facts.host).arg(facts.port),
                                       facts.keyType, facts.fingerprint),
                              tr("New Host Key"), tr("Trust and Connect"), tr("Cancel"));
}

// Covers the list as well as the buttons, so the user cannot switch servers during a run that
// looks up selectedID() again. Close stays usable, as it is the way to stop.
void ftpManager::setBusy(bool busy)
{
    for (QWidget *w : std::initializer_list<QWidget *>{m_connectBtn, m_addBtn, m_removeBtn, m_duplicateBtn, m_browseBtn,
                                                       m_connections})
        w->setEnabled(!busy);
}

void ftpManager::connectToServer()
{
    // One check or upload at a time; a further click is ignored.
    if (uploading() || m_check)
        return;
    const std::optional<RemoteEndpoint> e = endpoint();
    if (!e)
        return;
    // Read after endpoint() has stored the form; an empty field means the root folder.
    const QString remote = m_remote->text().trimmed().isEmpty() ? QStringLiteral("/") : m_remote->text().trimmed();
    m_status->setText(tr("Connecting to %1…").arg(e->host));
    m_retryBtn->hide();
    setBusy(true);
    auto *task = new RemoteTask(*e, this);
    task->askNewHostKey = [this](const HostKeyFacts &f) { return askHostKey(f); };
    m_check = task;
    // Shared between the worker, which writes them, and the closure below, which reads them after
    // it has ended; this function has returned long before.
    auto error = std::make_shared<QString>();
    auto ok = std::make_shared<bool>(false);
    // Copied by value to be compared when the check ends: started at 0 and closed once meanwhile,
    // the window stands at 1 and the result is dropped.
    const int closings = m_closings;
    task->run([remote, error, ok](RemoteClient &client) { *ok = client.checkFolder(remote, error.get()); },
              [this, task, error, ok, remote, closings] {
                  task->deleteLater();
                  // Comes before the closed-window test, so that a window opened again is not left
                  // with disabled buttons.
                  setBusy(false);
                  if (closings != m_closings) // closed meanwhile: nothing is exported or sent
                      return;
                  if (!*ok) {
                      m_status->setText(tr("Could not publish: %1").arg(*error));
                      return;
                  }
                  // Fixed here for the whole run: the upload and its retries go to the folder that
                  // was checked, even if the field is edited later.
                  m_remoteFolder = remote;
                  // A server becomes the favourite only once its check has succeeded.
                  if (m_hostSeams.setFavourite)
                      m_hostSeams.setFavourite(selectedID());
                  else
                      m_list->setFavourite(selectedID());
                  m_status->setText(tr("Connected. Exporting the site…"));
                  setBusy(true);
                  // Noted before the host is called, so uploadSiteToServer can compare it even if
                  // the host delivers the folder from within that call.
                  m_exportClosings = m_closings;
                  if (!m_hostSeams.exportForPublish || !m_hostSeams.exportForPublish()) {
                      setBusy(false);
                      m_status->setText(tr("The site could not be exported for publishing."));
                  }
              });
}

// Receives the exported folder and the host's `done`, which is to be called when the folder is no
// longer needed. From here m_done holds it until endUpload calls it, also when the folder is empty
// and nothing is sent.
void ftpManager::uploadSiteToServer(const QString &folder, std::function<void()> done)
{
    // A folder nobody waits for (the window was closed while the site was
    // exported) is sent nowhere: it may go at once.
    if (m_closings != m_exportClosings) {
        if (done)
            done();
        return;
    }
    m_folder = folder;
    m_done = std::move(done);
    if (folder.isEmpty()) { // the export did not finish
        endUpload();
        m_status->setText(tr("The site could not be exported for publishing."));
        return;
    }
    startUpload(siteUploadFiles(folder));
}

// Serves the first upload and each retry; just the list of files differs.
void ftpManager::startUpload(const QStringList &files)
{
    const std::optional<RemoteEndpoint> e = endpoint();
    if (!e || m_folder.isEmpty()) {
        // Without a login the run is over: `done` is called and the folder forgotten. endUpload
        // leaves the status alone, so a reason set by endpoint() stays readable.
        endUpload();
        return;
    }
    // Replaces the upload of an earlier try, whose report was copied into m_report when it
    // finished.
    m_upload = std::make_unique<SiteUpload>(*e, m_folder, m_remoteFolder, files);
    // Must be set before start(), because the worker may ask as soon as it connects.
    m_upload->askNewHostKey() = [this](const HostKeyFacts &f) { return askHostKey(f); };
    m_progress->setRange(0, int(files.size()));
    m_progress->setValue(0);
    m_progress->show();
    m_cancelBtn->show();
    m_cancelBtn->setEnabled(true);
    m_retryBtn->hide();
    setBusy(true);
    m_status->setText(tr("Sending %n file(s)…", nullptr, int(files.size())));
    connect(m_upload.get(), &SiteUpload::progress, this, [this](int done, int total, const QString &file) {
        m_progress->setValue(done);
        m_status->setText(tr("Sent %1 of %2: %3").arg(done).arg(total).arg(file));
    });
    connect(m_upload.get(), &SiteUpload::finished, this, [this](const SiteUploadReport &report) {
        m_report = report;
        m_cancelBtn->hide();
        setBusy(false);
        QStringList lines;
        if (!report.loginError.isEmpty())
            lines << tr("Nothing was sent: %1").arg(report.loginError);
        lines << tr("%n file(s) sent.", nullptr, int(report.sent.size()));
        // Lists at most 20 failures to keep the label short: 23 of them give 20 lines and "and 3
        // more".
        for (const auto &f : report.failed.mid(0, 20))
            lines << tr("Not sent: %1 (%2)").arg(f.first, f.second);
        if (report.failed.size() > 20)
            lines << tr("…and %1 more not sent.").arg(report.failed.size() - 20);
        if (report.cancelled)
            lines << tr("Cancelled: %n file(s) left to send.", nullptr, int(report.notSent.size()));
        if (report.complete()) {
            lines = QStringList{tr("The site was published: %n file(s) sent.", nullptr, int(report.sent.size()))};
            m_sessionPasswords.clear(); // the next publish asks again
        }
        m_status->setText(lines.join(QLatin1Char('\n')));
        // Taken before the signal goes out, because `report` refers to a member of the upload, and
        // the code after the signal should not depend on what a receiver does to it.
        const bool complete = report.complete();
        m_retryBtn->setVisible(!complete);
        emit uploadFinished(complete);
        // After an incomplete run m_folder and m_done are kept, so the exported files are still
        // there for Retry; Retry succeeding or the window closing ends it.
        if (complete)
            endUpload();
    });
    m_upload->start();
}

// The single place where a run lets go of the exported folder. It may be called with no run under
// way, since an empty m_done is skipped.
void ftpManager::endUpload()
{
    if (m_done)
        std::exchange(m_done, {})();
    m_folder.clear();
    m_retryBtn->hide();
    m_progress->hide();
    setBusy(false);
}

void ftpManager::cancelUpload()
{
    if (m_upload && m_upload->running()) {
        m_upload->cancel();
        // One request is enough; startUpload enables the button again for the next run.
        m_cancelBtn->setEnabled(false);
        m_status->setText(tr("Stopping after the current file…"));
    }
}

void ftpManager::retryUpload()
{
    if (uploading() || m_folder.isEmpty())
        return;
    // Sends only what is left: of 10 files with 6 sent, 1 failed and 3 not reached, the new run
    // has 4, and its progress counts to 4.
    startUpload(m_report.left());
}

// Shows the root folder only; deeper levels are listed as the user opens them.
void ftpManager::browseRemoteFolders()
{
    const std::optional<RemoteEndpoint> e = endpoint();
    if (!e)
        return;
    m_tree->clear();
    m_tree->show();
    auto *root = new QTreeWidgetItem(m_tree, {QStringLiteral("/")});
    root->setData(0, kPathRole, QStringLiteral("/"));
    root->setIcon(0, QFileIconProvider().icon(QFileIconProvider::Folder));
    // Gives the item an arrow though it has no children yet, so that it can be opened.
    root->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
    // Emits itemExpanded, which starts fetchFolder for the root. The path must be set on the item
    // before this.
    root->setExpanded(true);
}

void ftpManager::fetchFolder(QTreeWidgetItem *item)
{
    // Lists one folder at a time. A folder opened during another listing is not marked as
    // populated, so closing and opening it again fetches it.
    if (item->data(0, kPopulatedRole).toBool() || m_browse)
        return;
    const std::optional<RemoteEndpoint> e = endpoint();
    if (!e)
        return;
    // Marked before the answer is in, so opening the folder again does not add its children twice.
    item->setData(0, kPopulatedRole, true);
    const QString path = item->data(0, kPathRole).toString();
    auto *task = new RemoteTask(*e, this);
    task->askNewHostKey = [this](const HostKeyFacts &f) { return askHostKey(f); };
    m_browse = task;
    // The optional keeps a failed listing (no value) apart from an empty folder (an empty list).
    auto entries = std::make_shared<std::optional<QList<RemoteEntry>>>();
    auto error = std::make_shared<QString>();
    QPointer<QTreeWidget> tree(m_tree);
    task->run([path, entries, error](RemoteClient &client) { *entries = client.listFolder(path, error.get()); },
              [this, task, tree, item, path, entries, error] {
                  task->deleteLater();
                  if (!tree || !item || item->treeWidget() != tree)
                      return;
                  if (!*entries) {
                      // Taken back after a failure, so opening the folder again makes another
                      // attempt.
                      item->setData(0, kPopulatedRole, false);
                      m_status->setText(tr("Could not list %1: %2").arg(path, *error));
                      return;
                  }
                  for (const RemoteEntry &entry : **entries) {
                      // Files are passed over, as the tree serves to pick a folder.
                      if (!entry.folder)
                          continue;
                      auto *child = new QTreeWidgetItem(item, {entry.name});
                      // Adds a slash only where the parent has none: "/" and "www" give "/www",
                      // "/www" and "img" give "/www/img".
                      child->setData(0, kPathRole,
                                     path.endsWith(QLatin1Char('/')) ? path + entry.name : path + QLatin1Char('/') + entry.name);
                      child->setIcon(0, QFileIconProvider().icon(QFileIconProvider::Folder));
                      child->setChildIndicatorPolicy(QTreeWidgetItem::ShowIndicator);
                  }
                  // Nothing below to open, so the arrow goes.
                  if (item->childCount() == 0)
                      item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicator);
                  emit folderListed(path);
              });
}

// The window is closed: the report with it, so the export's folder may go;
// a check or an export still under way sends nothing, and a password typed
// without a keychain is asked again next time.
void ftpManager::publishEnded()
{
    // A count and not a flag: opening the window again does not bring it back, so a check begun
    // before the closing still sees a difference.
    ++m_closings;
    m_sessionPasswords.clear();
    endUpload();
}

void ftpManager::closeEvent(QCloseEvent *event)
{
    // During an upload the first close only asks it to stop, and the window stays to show the
    // report; it takes another close afterwards to leave.
    if (uploading()) {
        cancelUpload();
        event->ignore();
        return;
    }
    publishEnded();
    // QDialog answers the close of a visible dialog by calling reject(), so publishEnded may run
    // twice. That does no harm: m_done is empty by then, and m_closings is only compared for being
    // different.
    QDialog::closeEvent(event);
}

// Escape ends the window as closing it does.
void ftpManager::reject()
{
    // Escape calls reject() directly, so the rule of closeEvent is needed here too.
    if (uploading()) {
        cancelUpload();
        return;
    }
    publishEnded();
    QDialog::reject();
}

} // namespace zunds
