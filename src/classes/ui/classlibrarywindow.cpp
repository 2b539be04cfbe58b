/*
 * Lists a class library's records in a table, filters them by typed text and deletes the selected
 * ones once a question has been answered with yes. A list of library indexes ties the two
 * together: a search fills it, the reload draws one row for each index, and a deletion goes back
 * from row to record through it. A change signal from the library empties the search field and
 * lists everything again, while the window's own deletion holds that signal back and repeats the
 * current search.
 */
#include "classes/ui/classlibrarywindow.h"

#include "classes/classlibrary.h"
#include "classes/classnames.h"
#include "controls/appicons.h"
#include "controls/ui/appstyle.h"

#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace zunds {

ClassLibraryWindow::ClassLibraryWindow(ClassLibrary &library, Question ask, QWidget *parent)
    : QWidget(parent), m_library(library), m_ask(std::move(ask))
{
    setObjectName(QStringLiteral("classLibraryManager"));
    setWindowTitle(tr("Class Library Manager"));
    auto *layout = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(tr("Search"));
    m_search->setClearButtonEnabled(true);
    m_remove = new QToolButton;
    m_remove->setObjectName(QStringLiteral("removeClassBtn"));
    setAppIcon(m_remove, QStringLiteral("minus"), tr("Delete Class"));
    m_remove->setToolTip(tr("Delete Class"));
    m_remove->setEnabled(false);
    top->addWidget(m_search, 1);
    top->addWidget(m_remove);
    layout->addLayout(top);
    m_table = new QListWidget;
    m_table->setObjectName(QStringLiteral("classTable"));
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(m_table, 1);

    auto *menu = new QMenu(tr("Contextual Menu"), this);
    menu->addAction(appIcon(QStringLiteral("trash")), tr("Delete Class"), this, [this] { removeSelectedClasses(); });
    connect(m_table, &QListWidget::customContextMenuRequested, this,
            [this, menu](const QPoint &pos) { menu->popup(m_table->viewport()->mapToGlobal(pos)); });
    connect(m_table, &QListWidget::itemSelectionChanged, this,
            [this] { m_remove->setEnabled(!m_table->selectedItems().isEmpty()); });
    connect(m_remove, &QToolButton::clicked, this, [this] { removeSelectedClasses(); });
    connect(m_search, &QLineEdit::textChanged, this, &ClassLibraryWindow::search);
    connect(&m_library, &ClassLibrary::changed, this, &ClassLibraryWindow::refreshTable);
    refreshTable();
}

void ClassLibraryWindow::refreshTable()
{
    // Clearing a filled field would start a search through textChanged. With the signal held back,
    // the call below is the one search, and it also runs when the field was already empty.
    const QSignalBlocker block(m_search);
    m_search->clear();
    search(QString());
}

void ClassLibraryWindow::search(const QString &text)
{
    m_shown = m_library.search(text);
    // An empty search keeps the order the library returns. Otherwise the indexes are sorted by
    // name, capitals before small letters: if indexes 0 and 2 are named "b" and "ab", the list
    // becomes 2, 0. Equal names keep their order.
    if (!text.isEmpty()) {
        const QVariantList records = m_library.records();
        auto nameOf = [&](int i) { return records.at(i).toMap().value(QStringLiteral("name")).toString(); };
        std::stable_sort(m_shown.begin(), m_shown.end(), [&](int a, int b) { return nameOf(a) < nameOf(b); });
    }
    reload();
}

void ClassLibraryWindow::reload()
{
    m_table->clear();
    const QVariantList records = m_library.records();
    for (int index : std::as_const(m_shown)) {
        const QVariantMap record = records.at(index).toMap();
        const QString name = checkIfClassNeedsDot(record.value(QStringLiteral("name")).toString());
        const QString description = record.value(QStringLiteral("description")).toString();
        auto *item = new QListWidgetItem(description.isEmpty() ? name : QStringLiteral("%1 - %2").arg(name, description),
                                         m_table);
        item->setToolTip(description);
    }
    // Clearing the table drops the selection without itemSelectionChanged, so the button is
    // switched off by hand.
    m_remove->setEnabled(false);
}

bool ClassLibraryWindow::removeSelectedClasses()
{
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows.append(index.row());
    if (rows.isEmpty())
        return false;
    // Without a question handler nothing is deleted, just as when the answer is no.
    if (!m_ask || !m_ask(tr("Are you sure you want to delete the selected classes from your class library? Please "
                            "note, deleting them will NOT effect projects that have used the classes previously."),
                         QStringLiteral("Zunds"), tr("Yes, delete classes"), tr("Cancel")))
        return false;
    // Every record equal to a selected one goes, from the whole library.
    QVariantList doomed;
    const QVariantList records = m_library.records();
    for (int row : std::as_const(rows))
        if (row < m_shown.size())
            doomed.append(records.at(m_shown.at(row)));
    // A changed signal during the loop would run refreshTable() and lose the search text.
    const QSignalBlocker block(&m_library);
    // Going from the end keeps the remaining indexes valid. With records A, B, A and one A
    // selected, index 2 goes first, then 0, and B stays.
    for (int i = int(records.size()) - 1; i >= 0; --i)
        if (doomed.contains(records.at(i)))
            m_library.removeAt(i);
    search(m_search->text());
    return true;
}

} // namespace zunds
