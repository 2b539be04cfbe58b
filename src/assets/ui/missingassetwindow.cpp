/*
 * Shows two lists for tidying a project's assets: references whose file is gone, which can be
 * reconnected or removed, and unused assets, which can be deleted. The missing list is read afresh
 * from the document on each refresh, while the unused list works on a copy of the paths handed to
 * setUnusedAssetArray and stays blank until that call. Every change ends in refreshTable, which
 * rebuilds all rows, because the widgets in a row hold the row number they were built with. A
 * refresh that finds nothing to list emits listEmptied.
 */
#include "assets/ui/missingassetwindow.h"

#include "assets/assetdownload.h"
#include "assets/assetrecords.h"
#include "assets/codecs/imagedecoder.h"
#include "controls/appicons.h"
#include "platform/workspace.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace zunds {

missingAssetWindow::missingAssetWindow(AssetDocument &document, QWidget *parent)
    : QWidget(parent), m_doc(document), m_repair(document), m_count(new QLabel(this)), m_table(new QListWidget(this))
{
    setObjectName(QStringLiteral("missingAssetWindow"));
    setWindowTitle(tr("Missing Assets"));
    auto *layout = new QVBoxLayout(this);
    auto *info = new QLabel(tr("Zunds is unable to find the following project assets, use the controls below to "
                               "browse your hard drive and reconnect them."),
                            this);
    info->setWordWrap(true);
    layout->addWidget(info);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_count);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_table, &QListWidget::customContextMenuRequested, this, [this](const QPoint &at) {
        if (m_table->selectedItems().isEmpty())
            return;
        auto *menu = new QMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->addAction(tr("Remove"), this, &missingAssetWindow::removeSelectedRows);
        menu->popup(m_table->viewport()->mapToGlobal(at));
    });
    refreshTable();
}

// Throws all rows away and builds them again from the document's list, so that the table row and
// the index in missingAssets() are the same number. Call it after anything that changes that list;
// the browse buttons and the removal both rely on the match.
void missingAssetWindow::refreshTable()
{
    m_table->clear();
    const QList<MissingAsset> &list = m_doc.missingAssets();
    for (int row = 0; row < list.size(); ++row) {
        auto *item = new QListWidgetItem(m_table);
        auto *cell = new QWidget(m_table);
        auto *line = new QHBoxLayout(cell);
        line->setContentsMargins(8, 2, 4, 2);
        line->addWidget(new QLabel(MissingAssetRepair::titleFor(list.at(row)), cell), 1);
        auto *browse = new QToolButton(cell);
        browse->setText(tr("Browse…"));
        browse->setToolTip(tr("Browse for asset."));
        // The row number is captured by value, so it is right only until the list next changes.
        // The refresh after each change replaces the button together with its number.
        connect(browse, &QToolButton::clicked, this, [this, row] { openAssetFileBrowser(row); });
        line->addWidget(browse);
        // An item does not take its height from the widget set on it, so the cell's size is passed
        // on by hand once its label and button are in place.
        item->setSizeHint(cell->sizeHint());
        m_table->setItemWidget(item, cell);
    }
    m_count->setText(tr("%1 Missing").arg(list.size()));
    if (list.isEmpty())
        Q_EMIT listEmptied();
}

// Runs one reconnection from start to end: checks the row, selects it, asks for a file of a type
// allowed for that record and hands the choice to m_repair. A row outside the list, no panel
// service or a cancelled panel leaves everything as it was, without a refresh.
void missingAssetWindow::openAssetFileBrowser(int row)
{
    if (row < 0 || row >= m_doc.missingAssets().size())
        return;
    m_table->setCurrentRow(row);
    FilePanels *panels = FilePanels::instance();
    if (!panels)
        return;
    FilePanelRequest request;
    request.title = tr("Find Asset");
    request.message = tr("Select the missing asset.");
    request.fileTypes = MissingAssetRepair::allowedFileTypes(m_doc.missingAssets().at(row));
    const QStringList chosen = panels->choose(request);
    if (chosen.isEmpty())
        return;
    // Only the first chosen path counts. The repair may settle more entries than this row, so the
    // whole table is rebuilt and not just the one line.
    m_repair.replaceMissingAsset(chosen.first(), row, true);
    refreshTable();
}

void missingAssetWindow::removeSelectedRows()
{
    // The row numbers are gathered first and removed in one call. Removing them one by one would
    // shift the later rows: after row 1 goes, the old row 3 is row 2.
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    m_repair.removeEntries(rows);
    refreshTable();
}

// --- unused assets ---------------------------------------------------------------------------

namespace {

constexpr int kUnusedRowImageSide = 32;

// Fits a picture into the 32 by 32 square without distorting it: 640 by 320 becomes 32 by 16. A
// null image gives a null pixmap, which leaves the label blank.
QPixmap unusedRowPixmap(const QImage &image)
{
    return image.isNull() ? QPixmap()
                          : QPixmap::fromImage(image.scaled(kUnusedRowImageSide, kUnusedRowImageSide, Qt::KeepAspectRatio,
                                                            Qt::SmoothTransformation));
}

// The row's picture: the file's own, a web image once it has arrived, or the
// symbol of a zip, mp4, mp3 or pdf file (extensions as written, lower case).
QLabel *unusedRowImage(const QString &path, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QStringLiteral("unusedAssetImage"));
    label->setFixedSize(kUnusedRowImageSide, kUnusedRowImageSide);
    label->setAlignment(Qt::AlignCenter);
    static const QHash<QString, QString> kinds = {{QStringLiteral("zip"), QStringLiteral("file-archive-o")},
                                                  {QStringLiteral("mp4"), QStringLiteral("film")},
                                                  {QStringLiteral("mp3"), QStringLiteral("music")},
                                                  {QStringLiteral("pdf"), QStringLiteral("file-pdf-o")}};
    const QString ext = QFileInfo(path.section(QLatin1Char('/'), -1).section(QLatin1Char('?'), 0, 0)).suffix();
    // Tested before the hosted case, so a hosted file of these four kinds gets its symbol without
    // being downloaded.
    if (kinds.contains(ext)) {
        label->setPixmap(QPixmap::fromImage(
            appIconImage(kinds.value(ext), 25, label->palette().color(QPalette::Disabled, QPalette::WindowText))));
        label->setAccessibleName(ext);
    } else if (isHostedPath(path)) {
        // The download ends later, when a refresh may already have deleted the row. The QPointer
        // turns null with the label, and the callback then drops the result; a failed download or
        // undecodable data leaves the label blank.
        QPointer<QLabel> target(label);
        DownloadLimits limits;
        limits.maxBytes = 20 * 1024 * 1024;
        downloadAssetData(QUrl(path), limits, label, [target, path](DownloadResult result) {
            if (!target || !result.data)
                return;
            if (const auto decoded = decodeImageData(*result.data, path))
                target->setPixmap(unusedRowPixmap(decoded->image));
        });
    } else {
        // Asks for a thumbnail of up to 64 pixels, twice the side shown, and lets the smooth
        // scaling bring it down to 32. A file that cannot be decoded becomes a null image and so
        // an empty label.
        label->setPixmap(unusedRowPixmap(decodeImageThumbnail(path, 2 * kUnusedRowImageSide).value_or(QImage())));
    }
    return label;
}

} // namespace

namespace {
// The tick every row starts with: one for the whole program run, whichever
// project's window set it.
bool allAssetsTicked = true;
}

unusedAssetWindow::unusedAssetWindow(AssetDocument &document, QWidget *parent)
    : QWidget(parent), m_doc(document), m_count(new QLabel(this)), m_table(new QListWidget(this))
{
    setObjectName(QStringLiteral("unusedAssetWindow"));
    setWindowTitle(tr("Unused Assets"));
    auto *layout = new QVBoxLayout(this);
    auto *info = new QLabel(tr("Zunds has identified the following assets as not being used. Please check the list "
                               "carefully before you opt to remove these assets."),
                            this);
    info->setWordWrap(true);
    layout->addWidget(info);
    auto *all = new QCheckBox(tr("All"), this);
    all->setObjectName(QStringLiteral("allCheckbox"));
    // Set before toggled is connected further down, so restoring the remembered state does not
    // trigger a rebuild of the table.
    all->setChecked(allAssetsTicked);
    layout->addWidget(all);
    layout->addWidget(m_table, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(m_count, 1);
    auto *remove = new QPushButton(tr("Delete Assets"), this);
    bottom->addWidget(remove);
    layout->addLayout(bottom);
    connect(all, &QCheckBox::toggled, this, &unusedAssetWindow::toggleAllChecks);
    connect(remove, &QPushButton::clicked, this, &unusedAssetWindow::deleteSelectedAssets);
}

void unusedAssetWindow::setUnusedAssetArray(const QStringList &paths)
{
    m_paths = paths;
    refreshTable();
}

// Gives every row the state of the "All" box again, so ticks changed one by one do not survive a
// refresh. With an empty list it only clears the table and emits listEmptied; the count label
// keeps its last text.
void unusedAssetWindow::refreshTable()
{
    m_table->clear();
    if (m_paths.isEmpty()) {
        Q_EMIT listEmptied();
        return;
    }
    m_ticks = QList<bool>(m_paths.size(), allAssetsTicked);
    for (int row = 0; row < m_paths.size(); ++row) {
        const QString path = m_paths.at(row);
        auto *item = new QListWidgetItem(m_table);
        auto *cell = new QWidget(m_table);
        auto *line = new QHBoxLayout(cell);
        line->setContentsMargins(4, 2, 4, 2);
        auto *tick = new QCheckBox(path.section(QLatin1Char('/'), -1), cell);
        line->addWidget(unusedRowImage(path, cell));
        tick->setChecked(m_ticks.at(row));
        // m_ticks is what the deletion reads, and the check box is only its display. The
        // connection is made after setChecked, so filling in the first state does not call it.
        connect(tick, &QCheckBox::toggled, this, [this, row](bool on) {
            if (row < m_ticks.size())
                m_ticks[row] = on;
        });
        line->addWidget(tick, 1);
        auto *show = new QToolButton(cell);
        show->setText(tr("Show"));
        show->setToolTip(isHostedPath(path) ? tr("Open In Browser") : tr("Show In Finder"));
        connect(show, &QToolButton::clicked, this, [path] {
            if (isHostedPath(path))
                Workspace::instance().openWebAddress(path);
            else
                Workspace::instance().revealInFileManager(path);
        });
        line->addWidget(show);
        item->setSizeHint(cell->sizeHint());
        m_table->setItemWidget(item, cell);
    }
    m_count->setText(m_paths.size() == 1 ? tr("%1 Unused Asset").arg(m_paths.size())
                                         : tr("%1 Unused Assets").arg(m_paths.size()));
}

// Works through the row's check box and not on m_ticks directly: setChecked emits toggled on a
// change, and the handler made in refreshTable records it. Display and data thus change together.
// Rows outside the table are ignored.
void unusedAssetWindow::setRowTicked(int row, bool ticked)
{
    if (row < 0 || row >= m_table->count())
        return;
    if (auto *tick = m_table->itemWidget(m_table->item(row))->findChild<QCheckBox *>())
        tick->setChecked(ticked);
}

void unusedAssetWindow::toggleAllChecks(bool on)
{
    // The shared value is stored before the refresh, which reads it to fill in each row's tick.
    allAssetsTicked = on;
    refreshTable();
}

bool unusedAssetWindow::deleteSelectedAssets()
{
    const int ticked = int(std::count(m_ticks.begin(), m_ticks.end(), true));
    if (ticked == 0)
        return false;
    // Deleting cannot be undone once the project is saved: one question first.
    const auto &host = m_doc.host();
    const QString message = ticked == 1
                                ? tr("Are you sure you would like to delete this unused asset from your project?")
                                : tr("Are you sure you would like to delete these %1 unused assets from your project?")
                                      .arg(ticked);
    // Without a host callback to ask with, nothing is deleted: a question that cannot be put
    // counts as a refusal.
    if (!host.callBackAlert || !host.callBackAlert(message, QStringLiteral("Zunds"), tr("Delete"), tr("Cancel")))
        return false;
    // Runs from the last row to the first, so each removal leaves the lower indexes valid. With
    // paths a, b, c and ticks on, off, on, row 2 removes c, row 1 is passed over and row 0 removes
    // a, leaving b. Going upwards, removing a first would put c at row 1, under b's tick.
    for (int row = int(m_ticks.size()) - 1; row >= 0; --row) {
        if (!m_ticks.at(row))
            continue;
        m_doc.deleteUnusedAsset(m_paths.at(row));
        m_paths.removeAt(row);
    }
    refreshTable();
    // The document's signals go out once for the whole batch, after the last deletion, so
    // listeners see the finished list and not each step.
    Q_EMIT m_doc.assetsChanged();
    Q_EMIT m_doc.mediaAssetsChanged(QString());
    if (host.setProjectStateUnsaved && host.activeProjectID)
        host.setProjectStateUnsaved(host.activeProjectID());
    Q_EMIT assetsDeleted();
    return true;
}

} // namespace zunds
