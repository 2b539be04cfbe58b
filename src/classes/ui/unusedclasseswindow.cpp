#include "classes/ui/unusedclasseswindow.h"

#include "classes/classstore.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zunds {

UnusedClassesWindow::UnusedClassesWindow(ClassStore &store, QWidget *documentWindow)
    : QWidget(documentWindow, Qt::Tool), m_store(store)
{
    setObjectName(QStringLiteral("unusedClassWindow"));
    setWindowTitle(tr("Unused Classes"));
    resize(360, 420);
    auto *layout = new QVBoxLayout(this);
    auto *label = new QLabel(tr("No element of this project uses these classes."), this);
    label->setWordWrap(true);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("unusedClassTable"));
    auto *buttons = new QHBoxLayout;
    auto *all = new QPushButton(tr("Select All"), this);
    m_delete = new QPushButton(tr("Delete Selected"), this);
    m_delete->setObjectName(QStringLiteral("deleteUnusedClasses"));
    auto *close = new QPushButton(tr("Close"), this);
    buttons->addWidget(all);
    buttons->addStretch(1);
    buttons->addWidget(m_delete);
    buttons->addWidget(close);
    layout->addWidget(label);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    connect(all, &QPushButton::clicked, this, [this] {
        for (int i = 0; i < m_list->count(); ++i)
            m_list->item(i)->setCheckState(Qt::Checked);
    });
    connect(m_delete, &QPushButton::clicked, this, &UnusedClassesWindow::deleteCheckedClasses);
    connect(close, &QPushButton::clicked, this, &QWidget::hide);
}

void UnusedClassesWindow::setUnusedClassArray(const QStringList &names)
{
    m_list->clear();
    for (const QString &name : names) {
        auto *item = new QListWidgetItem(name, m_list);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_delete->setEnabled(!names.isEmpty());
}

QStringList UnusedClassesWindow::checkedClasses() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            out << m_list->item(i)->text();
    return out;
}

void UnusedClassesWindow::showCentredOver(QWidget *window)
{
    if (window)
        move(window->geometry().center() - QPoint(width() / 2, height() / 2));
    show();
    raise();
}

bool UnusedClassesWindow::deleteCheckedClasses()
{
    const QStringList names = checkedClasses();
    if (names.isEmpty())
        return false;
    if (!m_store.host().callBackAlert(
            tr("Are you sure you would like to delete %n class(es)? Please note this change cannot be undone.", nullptr,
               int(names.size())),
            tr("Delete Classes"), tr("Delete"), tr("Cancel")))
        return false;
    for (const QString &name : names)
        m_store.bulkDeleteClass(name);
    m_store.refreshUIAfterBulkClassEdit();
    for (int i = m_list->count() - 1; i >= 0; --i)
        if (names.contains(m_list->item(i)->text()))
            delete m_list->takeItem(i);
    m_delete->setEnabled(m_list->count() > 0);
    return true;
}

} // namespace zunds
