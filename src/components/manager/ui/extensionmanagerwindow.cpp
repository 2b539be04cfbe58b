/*
 * Shows the installed extensions in a list with a kind selector and a search field, and drives
 * installing, uninstalling and update checks from it. m_lists holds what was read from the support
 * folder plus the found updates, m_shown is the sorted and filtered extract, and the table is
 * rebuilt from m_shown when tableRefreshed is emitted. A row number is therefore an index into
 * m_shown, and code that changes m_shown has to emit the signal. Installs report progress through
 * callbacks, a refreshExManager notification has the lists read again, and a check ends in
 * FeskUpdateCheck::finished.
 */
#include "components/manager/ui/extensionmanagerwindow.h"

#include "canvas/notificationbus.h"
#include "components/packages/extensioninstaller.h"
#include "components/packages/pacinstaller.h"
#include "components/updates/feskupdatecheck.h"
#include "components/updates/ui/addonupdatebutton.h"
#include "controls/appicons.h"
#include "controls/ui/appstyle.h"
#include "platform/prompter.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QSet>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

using namespace extensionlists;

namespace {

// Delete in the list uninstalls; elsewhere keys go on as usual.
class ExtensionTable : public QListWidget
{
public:
    std::function<void()> deletePressed;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && deletePressed) {
            deletePressed();
            return;
        }
        QListWidget::keyPressEvent(event);
    }
};

} // namespace

ExtensionManagerWindow::ExtensionManagerWindow(ExtensionInstaller &installer, PacInstaller &pacs, Prompter *prompter,
                                               Services services, QWidget *parent)
    : QWidget(parent), m_installer(installer), m_pacs(pacs), m_prompter(prompter), m_services(std::move(services))
{
    setObjectName(QStringLiteral("extensionManager"));
    setWindowTitle(tr("Extension Manager"));
    setAcceptDrops(true);
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_kinds = new QComboBox(this);
    m_kinds->setObjectName(QStringLiteral("extSelectorBtn"));
    // The kind travels as item data, so it is found by value and not by position; the loop relies
    // on Kind running without gaps from All to Updates.
    for (int tag = All; tag <= Updates; ++tag)
        m_kinds->addItem(countTitle(Kind(tag), 0), tag);
    m_search = new QLineEdit(this);
    m_search->setObjectName(QStringLiteral("extSearchField"));
    m_search->setClearButtonEnabled(true);
    top->addWidget(m_kinds);
    top->addWidget(m_search, 1);
    layout->addLayout(top);

    auto *table = new ExtensionTable;
    table->setParent(this);
    table->deletePressed = [this] { uninstallExtensionViaKeyboard(); };
    m_table = table;
    m_table->setObjectName(QStringLiteral("extTable"));
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_table, 1);

    auto *bottom = new QHBoxLayout;
    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("addBtn"));
    setAppIcon(m_add, QStringLiteral("plus"), QStringLiteral("+"));
    m_add->setToolTip(tr("Install Extension"));
    m_remove = new QToolButton(this);
    m_remove->setObjectName(QStringLiteral("removeBtn"));
    setAppIcon(m_remove, QStringLiteral("minus"), QStringLiteral("\u2212"));
    m_remove->setToolTip(tr("Uninstall Extension"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("progressBar"));
    m_progress->setRange(0, 100);
    m_progress->hide();
    m_warning = new QLabel(this);
    m_warning->setObjectName(QStringLiteral("updateWarningLabel"));
    m_check = new QToolButton(this);
    m_check->setObjectName(QStringLiteral("checkForUpdatesBtn"));
    setAppIcon(m_check, QStringLiteral("refresh"), tr("Check for Updates"));
    m_check->setToolTip(tr("Check for Updates"));
    m_working = new QWidget(this);
    m_working->setObjectName(QStringLiteral("workingView"));
    // The overlay lies over the table outside the layout, so showWorking places it by hand; mouse
    // events pass through it.
    m_working->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *workingLayout = new QVBoxLayout(m_working);
    auto *spinner = new QProgressBar(m_working);
    spinner->setObjectName(QStringLiteral("spinner"));
    spinner->setRange(0, 0); // busy, no amount
    spinner->setTextVisible(false);
    spinner->setFixedWidth(120);
    workingLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_working->hide();
    m_updates = new FeskUpdateCheck(m_services.appVersion, this);
    // The new records replace those of an earlier check and go into m_lists before the view is
    // switched, since selectKind and the counts read from there. With no updates the chosen kind
    // stays. Controls and overlay are released in both cases, undoing what checkForUpdates set.
    connect(m_updates, &FeskUpdateCheck::finished, this, [this](const QVariantList &updates) {
        m_lists.updates = updates;
        applyUpdateRecords();
        if (!updates.isEmpty()) {
            selectKind(Updates);
            populateCountLabels();
            if (m_services.playSound)
                m_services.playSound(QStringLiteral("update_notification"), 0.4);
        }
        setUpdateLabel();
        setControlsEnabled(true);
        showWorking(false);
        Q_EMIT updateCheckFinished();
    });
    connect(m_check, &QToolButton::clicked, this, &ExtensionManagerWindow::checkForUpdates);
    bottom->addWidget(m_add);
    bottom->addWidget(m_remove);
    bottom->addWidget(m_check);
    bottom->addWidget(m_progress, 1);
    bottom->addWidget(m_warning, 1);
    layout->addLayout(bottom);

    // activated is sent for a user's choice and not for setCurrentIndex, so selectKind can move
    // the combo box without being called again.
    connect(m_kinds, &QComboBox::activated, this, [this](int index) { selectKind(Kind(m_kinds->itemData(index).toInt())); });
    connect(m_search, &QLineEdit::textChanged, this, [this] {
        // The list starts over from the whole kind at each change of text: filtering m_shown again
        // would lose entries that a shortened text should bring back.
        setExDataFeed();
        m_shown = filtered(m_shown, m_search->text());
        Q_EMIT tableRefreshed();
    });
    connect(m_add, &QToolButton::clicked, this, &ExtensionManagerWindow::installExt);
    connect(m_remove, &QToolButton::clicked, this, &ExtensionManagerWindow::uninstallExt);
    connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        QMenu menu(tr("Contextual Menu"), this);
        menu.addAction(tr("Show In Finder"), this, &ExtensionManagerWindow::showInFinder);
        menu.addSeparator();
        menu.addAction(tr("Uninstall Extension"), this, &ExtensionManagerWindow::uninstallExt);
        menu.exec(m_table->viewport()->mapToGlobal(at));
    });
    // Repaint whenever the shown list changes.
    connect(this, &ExtensionManagerWindow::tableRefreshed, this, &ExtensionManagerWindow::showRows);
    // The installer keeps this callback and could call it after the window is gone, hence the
    // QPointer. Assigning replaces an earlier callback, so the steps go to the window created
    // last.
    m_installer.progressStep = [self = QPointer<ExtensionManagerWindow>(this)](bool last) {
        if (!self)
            return;
        if (last)
            self->toggleWorkMode(false);
        else
            self->incrementProgressBar();
    };
    NotificationBus::instance().addObserver(QStringLiteral("refreshExManager"), this, [this](const QVariant &) { refreshTable(); });
    // The first fill has to come after the connections above, because its tableRefreshed is what
    // paints the rows.
    refreshTable();
}

bool ExtensionManagerWindow::inWorkMode() const
{
    // isHidden() tells whether the bar itself was hidden; isVisible() would also be false while
    // the window isn't on screen.
    return !m_progress->isHidden();
}

void ExtensionManagerWindow::showRows()
{
    // Rows are appended in the order of m_shown and the table isn't sorted; showInFinder and
    // uninstallExt depend on this when they turn row numbers into entries.
    m_table->clear();
    for (const QVariant &v : std::as_const(m_shown)) {
        const QVariantMap entry = v.toMap();
        auto *item = new QListWidgetItem(m_table);
        item->setIcon(appIcon(extensionRowIcon(entry)));
        // Three cases: a plain record shows rowText; a record with newVersion that is still in
        // m_lists.updates gets buttons; one that has left that list shows the new version as text
        // alone. The test compares whole maps, which works because replaceByUpdateRecords puts the
        // very update record into the list.
        if (!entry.contains(QStringLiteral("newVersion")) || !m_lists.updates.contains(v)) {
            // An update started from the list shows the version it brings.
            item->setText(entry.contains(QStringLiteral("newVersion"))
                              ? QStringLiteral("%1 (%2) : %3")
                                    .arg(entry.value(QStringLiteral("title")).toString(),
                                         entry.value(QStringLiteral("newVersion")).toString(),
                                         entry.value(QStringLiteral("author")).toString())
                              : rowText(entry));
            continue;
        }
        // An updatable component: its row carries the update and its notes.
        item->setText(rowText(entry));
        auto *row = new QWidget;
        auto *layout = new QHBoxLayout(row);
        layout->setContentsMargins(0, 0, 4, 0);
        layout->addStretch(1);
        auto *update = new addonUpdateButton(tr("Update"), row);
        update->setObjectName(QStringLiteral("addonUpdateButton"));
        update->setToolTip(tr("Download and install update."));
        update->downloadURL = entry.value(QStringLiteral("downloadURL")).toString();
        update->updateDescription = entry.value(QStringLiteral("updateDescription")).toString();
        update->itemTitle = QStringLiteral("%1 (%2) : %3")
                                .arg(entry.value(QStringLiteral("title")).toString(),
                                     entry.value(QStringLiteral("newVersion")).toString(),
                                     entry.value(QStringLiteral("author")).toString());
        connect(update, &QPushButton::clicked, this, [this, update] { installExtensionUpdate(update); });
        layout->addWidget(update);
        if (!update->updateDescription.isEmpty()) {
            auto *info = new addonUpdateButton(tr("Info"), row);
            info->setObjectName(QStringLiteral("addonInfoButton"));
            info->updateDescription = update->updateDescription;
            connect(info, &QPushButton::clicked, this, [this, info] {
                if (m_services.showUpdateInfo)
                    m_services.showUpdateInfo(info, info->updateDescription);
            });
            layout->addWidget(info);
        }
        m_table->setItemWidget(item, row);
    }
}

void ExtensionManagerWindow::replaceByUpdateRecords()
{
    // A component with a found update shows as its update record (in the
    // manager only; the index keeps the installed record).
    for (const QVariant &v : std::as_const(m_lists.updates)) {
        const QString id = v.toMap().value(QStringLiteral("feskID")).toString();
        // The swap is in place, so the number and order of components stay as read. Matching goes
        // by feskID, which the update record therefore has to carry.
        for (QVariant &record : m_lists.fesks)
            if (record.toMap().value(QStringLiteral("feskID")).toString() == id)
                record = v;
    }
}

void ExtensionManagerWindow::applyUpdateRecords()
{
    replaceByUpdateRecords();
    setExDataFeed();
    m_shown = filtered(m_shown, m_search->text());
    Q_EMIT tableRefreshed();
}

bool ExtensionManagerWindow::checkingForUpdates() const
{
    return m_updates->running();
}

void ExtensionManagerWindow::setControlsEnabled(bool enabled)
{
    m_kinds->setEnabled(enabled);
    m_search->setEnabled(enabled);
    m_remove->setEnabled(enabled);
    m_check->setEnabled(enabled);
}

void ExtensionManagerWindow::showWorking(bool on)
{
    if (on) {
        // The table owns the effect and deletes it when another one or nullptr is set, so a new
        // one is made each time the overlay is shown.
        auto *dim = new QGraphicsOpacityEffect(m_table);
        dim->setOpacity(0.3);
        m_table->setGraphicsEffect(dim);
        m_working->setGeometry(m_table->geometry());
        m_working->raise();
        m_working->show();
    } else {
        m_table->setGraphicsEffect(nullptr);
        m_working->hide();
    }
}

void ExtensionManagerWindow::setUpdateLabel()
{
    m_warning->setText(feskUpdateLabel(m_lists.updates.size()));
    m_warning->show();
}

void ExtensionManagerWindow::checkForUpdates()
{
    if (m_updates->running())
        return;
    setControlsEnabled(false);
    m_warning->setText(tr("Checking for updates"));
    m_warning->show();
    showWorking(true);
    // Just the entries in m_shown are checked, so the chosen kind and the search text limit the
    // check. Controls and overlay are set before it starts, so that the finished handler has the
    // last word on them.
    m_updates->checkForUpdates(m_shown);
}

void ExtensionManagerWindow::installExtensionUpdate(addonUpdateButton *button)
{
    // The button's texts are taken before the question: the rows can be
    // built anew while it is asked.
    const QUrl address(button->downloadURL, QUrl::StrictMode);
    const QString title = button->itemTitle;
    const QString downloadURL = button->downloadURL;
    // Without a prompter nothing can be confirmed and nothing is downloaded. The question names
    // the host alone, taken from the parsed address.
    if (!m_prompter
        || !m_prompter->question(tr("There is a newer version of this extension available, would you like to install it? "
                                    "It will be downloaded from %1.")
                                     .arg(address.host()),
                                 QStringLiteral("Zunds"), tr("Yes, install"), tr("Cancel")))
        return;
    qInfo("Begin extension update for %s", qPrintable(title));
    ExtensionInstallOptions options;
    options.replaceInstalled = true;
    m_installer.downloadExtension(address, options);
    // The record leaves the updates right after the download has been asked for, matched by the
    // address copied before the question. From then on showRows offers no button for its
    // component. If it was the sole update, the list is now empty and the view goes to All,
    // otherwise to Updates.
    for (qsizetype i = 0; i < m_lists.updates.size(); ++i)
        if (m_lists.updates.at(i).toMap().value(QStringLiteral("downloadURL")).toString() == downloadURL) {
            m_lists.updates.removeAt(i);
            break;
        }
    setUpdateLabel();
    populateCountLabels();
    selectKind(m_lists.updates.isEmpty() ? All : Updates);
}

void ExtensionManagerWindow::refreshTable()
{
    const qsizetype updatesBefore = m_lists.updates.size();
    // The lambda reads the folder while m_lists still holds the old updates, which it filters by
    // installed feskID; the assignment replaces everything afterwards. With updates for components
    // a and b, and b no longer installed, the update for a remains.
    m_lists = [this] {
        Lists read = readAll(m_services.supportFolder, m_services.siteThemes ? m_services.siteThemes() : QVariantList());
        // Found updates stay until the next check, but only for components
        // that are still installed.
        QSet<QString> installed;
        for (const QVariant &v : std::as_const(read.fesks))
            installed.insert(v.toMap().value(QStringLiteral("feskID")).toString());
        for (const QVariant &v : std::as_const(m_lists.updates))
            if (installed.contains(v.toMap().value(QStringLiteral("feskID")).toString()))
                read.updates << v;
        return read;
    }();
    // The label is rewritten just when the number of updates has changed, so that other text in
    // it, such as "Checking for updates", survives a refresh.
    if (m_lists.updates.size() != updatesBefore)
        setUpdateLabel();
    // Order matters: the update records go into m_lists, then m_shown is taken from it, and the
    // placeholder counts m_shown.
    replaceByUpdateRecords();
    setExDataFeed();
    populateCountLabels();
    setSearchPlaceholder();
    Q_EMIT tableRefreshed();
}

void ExtensionManagerWindow::setExDataFeed()
{
    m_shown = shownList(m_lists, m_kind);
}

void ExtensionManagerWindow::selectKind(Kind kind)
{
    m_kind = kind;
    const int index = m_kinds->findData(int(kind));
    if (index >= 0)
        m_kinds->setCurrentIndex(index);
    setExDataFeed();
    m_shown = filtered(m_shown, m_search->text());
    setSearchPlaceholder();
    Q_EMIT tableRefreshed();
}

void ExtensionManagerWindow::populateCountLabels()
{
    for (int i = 0; i < m_kinds->count(); ++i) {
        const Kind kind = Kind(m_kinds->itemData(i).toInt());
        m_kinds->setItemText(i, countTitle(kind, m_lists.count(kind)));
    }
}

void ExtensionManagerWindow::setSearchPlaceholder()
{
    m_search->setPlaceholderText(searchPlaceholder(m_kind, m_shown.size()));
}

void ExtensionManagerWindow::toggleWorkMode(bool on)
{
    // Swaps the progress bar and the warning label in the bottom row. The bar is set to 100 on
    // leaving because its rounded steps may not get there.
    m_progress->setValue(on ? 0 : 100);
    m_progress->setVisible(on);
    m_warning->setVisible(!on);
    if (!on)
        setSearchPlaceholder();
}

void ExtensionManagerWindow::incrementProgressBar()
{
    // The cast cuts off fractions: with three files the step is 33.33, so the bar goes 0, 33, 66,
    // and toggleWorkMode(false) sets 100 at the last one.
    m_progress->setValue(qMin(100, int(m_progress->value() + m_increment)));
}

void ExtensionManagerWindow::installExt()
{
    if (m_services.chooseFiles)
        processInstallExtension(m_services.chooseFiles());
}

void ExtensionManagerWindow::processInstallExtension(const QStringList &paths)
{
    m_warning->clear();
    // A chooser that returns no files ends here; the check also keeps the division below from
    // having a zero divisor.
    if (paths.isEmpty())
        return;
    m_increment = 100.0 / double(paths.size());
    toggleWorkMode(true);
    const bool single = paths.size() == 1;
    // The suffix picks the installer. Work mode has to end with the last path, and each branch has
    // its own way: a pack through its progress callback or a failed start, a theme directly in the
    // branch, other files through progressStep, for which isLastItem marks the last one.
    for (int i = 0; i < paths.size(); ++i) {
        const QString &path = paths.at(i);
        const bool last = i == paths.size() - 1;
        if (path.endsWith(QLatin1String(".zexpac"))) {
            m_pacs.progress = [self = QPointer<ExtensionManagerWindow>(this)](int done, int count) {
                if (self && done >= count)
                    self->toggleWorkMode(false);
            };
            if (!m_pacs.installZexPac(path) && last)
                toggleWorkMode(false);
        } else if (path.endsWith(QLatin1String(".zundstheme"))) {
            // Themes are installed by the service and not by m_installer, so progressStep isn't
            // involved, and the refresh and the progress step are done here by hand.
            if (m_services.installTheme)
                m_services.installTheme(path, single);
            NotificationBus::instance().post(QStringLiteral("refreshExManager"));
            if (last)
                toggleWorkMode(false);
            else
                incrementProgressBar();
        } else {
            ExtensionInstallOptions options;
            options.showSuccessAlert = single;
            options.isLastItem = last;
            m_installer.installExtension(path, options);
        }
    }
}

QStringList ExtensionManagerWindow::installablePaths(const QMimeData *mime)
{
    QStringList paths;
    if (!mime || !mime->hasUrls())
        return paths;
    for (const QUrl &url : mime->urls()) {
        const QString path = url.toLocalFile();
        const QString lower = path.toLower();
        // Addresses of remote files are left out, and so are .zundstheme files, so a drag holding
        // nothing but a theme file is refused.
        if (url.isLocalFile() && (lower.endsWith(QLatin1String(".zex")) || lower.endsWith(QLatin1String(".zexpac"))))
            paths << path;
    }
    return paths;
}

void ExtensionManagerWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!installablePaths(event->mimeData()).isEmpty())
        event->acceptProposedAction();
    else
        event->ignore();
}

void ExtensionManagerWindow::dropEvent(QDropEvent *event)
{
    const QStringList paths = installablePaths(event->mimeData());
    event->acceptProposedAction();
    if (!paths.isEmpty())
        processInstallExtension(paths);
}

void ExtensionManagerWindow::showInFinder()
{
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    // Sorting over reverse iterators gives descending order: rows 1, 4, 2 become 4, 2, 1.
    std::sort(rows.rbegin(), rows.rend());
    for (int row : std::as_const(rows)) {
        const QString path = row < m_shown.size() ? entryPath(m_shown.at(row).toMap(), m_services.supportFolder) : QString();
        if (!path.isEmpty() && m_services.reveal)
            m_services.reveal(path);
    }
}

void ExtensionManagerWindow::uninstallExtensionViaKeyboard()
{
    // When the search field holds the focus the key is meant for its text, so the deletion happens
    // there and no extension is touched.
    if (m_search->hasFocus() || window()->focusWidget() == m_search) {
        m_search->del();
        return;
    }
    if (!m_table->selectionModel()->selectedRows().isEmpty())
        uninstallExt();
}

void ExtensionManagerWindow::uninstallExt()
{
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty())
        return;
    const bool batch = rows.size() > 1;
    // The chosen entries are taken before the question: a check or an
    // install finishing while it is asked lists the rows anew.
    std::sort(rows.rbegin(), rows.rend());
    QVariantList entries;
    for (int row : std::as_const(rows))
        if (row < m_shown.size())
            entries << m_shown.at(row);
    // A selection of several is confirmed once here and processUninstallExt is then told not to
    // ask; a single entry is asked about there, by title.
    if (batch
        && (!m_prompter
            || !m_prompter->question(tr("Are you sure you want to uninstall the selected extensions?"), QStringLiteral("Zunds"),
                                     tr("Yes, remove Extensions"), tr("Cancel"))))
        return;
    bool themes = false, sections = false, changed = false;
    for (const QVariant &v : std::as_const(entries)) {
        const QVariantMap entry = v.toMap();
        if (!processUninstallExt(entry, !batch))
            continue;
        changed = true;
        const QString type = entry.value(QStringLiteral("type")).toString();
        // A pack sets both flags because its items can be themes as well as sections.
        themes |= type == QLatin1String("theme") || type == QLatin1String("pac");
        sections |= type == QLatin1String("zund") || type == QLatin1String("pac");
    }
    if (!changed)
        return;
    // Comes before refreshTable, which asks siteThemes() again; the other way round the list could
    // still hold the removed themes.
    if (themes && m_services.themesChanged)
        m_services.themesChanged();
    NotificationBus &bus = NotificationBus::instance();
    if (sections)
        bus.post(QStringLiteral("refreshCustomZundArray"));
    bus.post(QStringLiteral("refreshCustomFeskArray"));
    bus.post(QStringLiteral("refreshSiteTemplateArray"));
    bus.post(QStringLiteral("refreshPageTemplateArray"));
    bus.post(QStringLiteral("uninstallExtensions"));
    refreshTable();
    // refreshTable leaves the whole kind in m_shown, so the search text is applied once more and
    // the rows are painted anew.
    m_shown = filtered(m_shown, m_search->text());
    Q_EMIT tableRefreshed();
}

bool ExtensionManagerWindow::processUninstallExt(const QVariantMap &entry, bool ask)
{
    const bool pac = entry.value(QStringLiteral("type")).toString() == QLatin1String("pac");
    // A missing prompter counts as a refusal, so an entry that needs a confirmation stays
    // installed.
    if (ask
        && (!m_prompter
            || !m_prompter->question(tr("Are you sure you want to uninstall %1?")
                                         .arg(pac ? tr("this Pac and its related extensions")
                                                  : entry.value(QStringLiteral("title")).toString()),
                                     QStringLiteral("Zunds"), pac ? tr("Yes, remove Pac") : tr("Yes, remove Extension"),
                                     tr("Cancel"))))
        return false;
    QString error;
    if (!uninstallEntry(entry, m_services.supportFolder, &error)) {
        qWarning("Uninstall failed: %s", qPrintable(error));
        return false;
    }
    return true;
}

} // namespace zunds
