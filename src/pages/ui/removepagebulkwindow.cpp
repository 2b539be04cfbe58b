/*
 * Lists the project's pages, home page left out, as rows with check boxes, and deletes the ticked
 * ones. openWindow fills m_projectPageArray and m_checks, two parallel lists indexed by table row;
 * refreshTable builds the table from them, and deleteSelectedPages shrinks both together. A click
 * on a row reaches m_checks through itemChanged, while code that sets items itself blocks the
 * table's signals first. The state of the "All" box lives in a file-wide flag, so the next opening
 * starts from it.
 */
#include "pages/ui/removepagebulkwindow.h"

#include "pages/pageoperations.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zunds {

namespace {
// Remembered while the program runs: the "All" box and every row's first state.
bool s_allPages = true;
} // namespace

QString pageCountText(int count)
{
    return QStringLiteral("%1 %2").arg(count).arg(count == 1 ? QObject::tr("Page") : QObject::tr("Pages"));
}

removePageBulkWindow::removePageBulkWindow(PageOperations &pages, QWidget *parent)
    : QWidget(parent, Qt::Window), m_pages(pages)
{
    setObjectName(QStringLiteral("removePageBulkWindow"));
    setWindowTitle(tr("Project Pages"));
    resize(420, 480);
    auto *layout = new QVBoxLayout(this);
    auto *info =
        new QLabel(tr("Please check the list carefully before you opt to remove these pages as changes "
                      "cannot be undone. Please note, the current project home page is not included as "
                      "it cannot be deleted."),
                   this);
    info->setWordWrap(true);
    layout->addWidget(info);
    m_table = new QTableWidget(0, 1, this);
    m_table->horizontalHeader()->hide();
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setIconSize(QSize(48, 36));
    m_table->verticalHeader()->setDefaultSectionSize(44);
    layout->addWidget(m_table, 1);
    auto *bar = new QHBoxLayout;
    m_all = new QCheckBox(tr("All"), this);
    m_count = new QLabel(this);
    m_delete = new QPushButton(tr("Delete Pages"), this);
    bar->addWidget(m_all);
    bar->addWidget(m_count, 1);
    bar->addWidget(m_delete);
    layout->addLayout(bar);
    connect(m_all, &QCheckBox::clicked, this, &removePageBulkWindow::toggleAllChecks);
    connect(m_delete, &QPushButton::clicked, this, &removePageBulkWindow::deleteSelectedPages);
    connect(m_table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->row() < m_checks.size())
            m_checks[item->row()] = item->checkState() == Qt::Checked;
    });
}

void removePageBulkWindow::openWindow()
{
    m_projectPageArray.clear();
    for (const pageObjPtr &page : m_pages.pages())
        if (page->pageId() != m_pages.homePageID())
            m_projectPageArray.append(page);
    // Must have one entry per listed page, since both lists are read with the same row number.
    m_checks = QList<bool>(m_projectPageArray.size(), s_allPages);
    // setChecked does not emit clicked, so toggleAllChecks is not run from here.
    m_all->setChecked(s_allPages);
    show();
    raise();
    activateWindow();
    // Comes after show() because refreshTable closes the window when no page is listed; in the
    // other order an empty window would stay open.
    refreshTable();
}

void removePageBulkWindow::refreshTable()
{
    // The rows are being built from m_checks, so itemChanged must not write back into it
    // meanwhile.
    m_table->blockSignals(true);
    m_table->setRowCount(int(m_projectPageArray.size()));
    for (int row = 0; row < m_projectPageArray.size(); ++row) {
        const pageObjPtr &page = m_projectPageArray.at(row);
        auto *item = new QTableWidgetItem(page->name());
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(m_checks.value(row) ? Qt::Checked : Qt::Unchecked);
        // Empty or unreadable thumbnail data gives a null image, and the row then shows its name
        // without an icon.
        const QImage thumb = QImage::fromData(page->thumbData());
        if (!thumb.isNull())
            item->setIcon(
                QPixmap::fromImage(thumb.scaled(48, 36, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        m_table->setItem(row, 0, item);
    }
    m_table->blockSignals(false);
    // Also reached after the last listed page was deleted, so the window closes itself then.
    if (m_projectPageArray.isEmpty()) {
        close();
        return;
    }
    m_count->setText(pageCountText(int(m_projectPageArray.size())));
}

void removePageBulkWindow::toggleAllChecks(bool on)
{
    // Only the "All" box changes the remembered state; ticking single rows leaves it alone.
    s_allPages = on;
    m_checks = QList<bool>(m_projectPageArray.size(), on);
    refreshTable();
}

void removePageBulkWindow::setRowChecked(int row, bool checked)
{
    if (row >= 0 && row < m_checks.size()) {
        m_checks[row] = checked;
        if (QTableWidgetItem *item = m_table->item(row, 0)) {
            // m_checks already holds the new value, so the itemChanged handler need not run.
            m_table->blockSignals(true);
            item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
            m_table->blockSignals(false);
        }
    }
}

bool removePageBulkWindow::rowChecked(int row) const
{
    // A row outside the list reads as unticked.
    return m_checks.value(row);
}

void removePageBulkWindow::deleteSelectedPages()
{
    // Goes from the last row up so that a removal does not shift rows still to be visited: with
    // rows 1 and 3 ticked, 3 goes first and 1 keeps its number.
    for (int row = int(m_projectPageArray.size()) - 1; row >= 0; --row) {
        if (!m_checks.value(row))
            continue;
        m_pages.programicallyDeletePage(m_projectPageArray.at(row));
        m_projectPageArray.removeAt(row);
        m_checks.removeAt(row);
    }
    refreshTable();
}

} // namespace zunds
