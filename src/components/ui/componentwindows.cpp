#include "components/ui/componentwindows.h"

#include "components/feskupdates.h"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace zunds {

namespace {

constexpr int kFeskIDRole = Qt::UserRole + 1;

QWidget *rowWidget(const QString &text, const QString &buttonTitle, QPushButton **button)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(new QLabel(text), 1);
    *button = new QPushButton(buttonTitle);
    layout->addWidget(*button);
    return row;
}

} // namespace

MissingFeskWindow::MissingFeskWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_table(new QListWidget(this))
    , m_count(new QLabel(this))
{
    setObjectName(QStringLiteral("missingFeskWindow"));
    setWindowTitle(tr("Missing Fesks"));
    m_table->setObjectName(QStringLiteral("assetTable"));
    m_count->setObjectName(QStringLiteral("missingCountLabel"));
    auto *info = new QLabel(tr("Zunds is unable to find the following custom Fesks."), this);
    info->setObjectName(QStringLiteral("windowInfo"));
    info->setWordWrap(true);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto *remove = new QAction(tr("Remove"), m_table);
    connect(remove, &QAction::triggered, this, &MissingFeskWindow::removeSelected);
    m_table->addAction(remove);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(info);
    layout->addWidget(m_table, 1);
    layout->addWidget(m_count);
    resize(360, 300);
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &MissingFeskWindow::applicationStateChanged);
}

void MissingFeskWindow::applicationStateChanged(Qt::ApplicationState state)
{
    if (state != Qt::ApplicationActive && isVisible()) {
        m_away = true;
        hide();
    } else if (state == Qt::ApplicationActive && m_away) {
        m_away = false;
        show();
        raise();
    }
}

void MissingFeskWindow::refreshTable(const QVariantList &missing)
{
    m_table->clear();
    if (missing.isEmpty()) {
        m_away = false;
        close();
        return;
    }
    for (const QVariant &v : missing) {
        const QVariantMap entry = v.toMap();
        const QString name = entry.value(QStringLiteral("name")).toString();
        auto *item = new QListWidgetItem(m_table);
        item->setData(kFeskIDRole, entry.value(QStringLiteral("id")).toString());
        item->setData(Qt::AccessibleTextRole, name);
        QPushButton *search = nullptr;
        QWidget *row = rowWidget(name, tr("Search"), &search);
        item->setSizeHint(row->sizeHint());
        m_table->setItemWidget(item, row);
        connect(search, &QPushButton::clicked, this, [this, item, name] {
            m_table->clearSelection();
            item->setSelected(true);
            Q_EMIT searchStore(QString(name).replace(QLatin1Char(' '), QLatin1Char('+')));
        });
    }
    m_count->setText(tr("%1 Missing").arg(missing.size()));
}

QStringList MissingFeskWindow::selectedIDs() const
{
    QList<int> rows;
    for (const QListWidgetItem *item : m_table->selectedItems())
        rows << m_table->row(item);
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    QStringList ids;
    for (int row : rows)
        ids << m_table->item(row)->data(kFeskIDRole).toString();
    return ids;
}

void MissingFeskWindow::removeSelected()
{
    const QStringList ids = selectedIDs();
    if (!ids.isEmpty())
        Q_EMIT removeFromProject(ids);
}

FeskUpdateWindow::FeskUpdateWindow(QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
    , m_table(new QListWidget(this))
    , m_count(new QLabel(this))
{
    setObjectName(QStringLiteral("feskUpdateWindow"));
    setWindowTitle(tr("Fesk Updater"));
    auto *main = new QLabel(tr("The following custom Fesks have been updated since this project was last opened."), this);
    main->setObjectName(QStringLiteral("mainLabel"));
    main->setWordWrap(true);
    m_table->setObjectName(QStringLiteral("feskTable"));
    m_count->setObjectName(QStringLiteral("countLabel"));
    auto *all = new QPushButton(tr("Update All"), this);
    all->setObjectName(QStringLiteral("updateAllBtn"));
    auto *closeButton = new QPushButton(tr("Close"), this);
    connect(all, &QPushButton::clicked, this, &FeskUpdateWindow::updateAll);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_count, 1);
    buttons->addWidget(closeButton);
    buttons->addWidget(all);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(main);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    resize(420, 300);
}

void FeskUpdateWindow::setUpdateFeskArray(const QVariantList &items, std::function<QString(const QString &)> pageName)
{
    m_items = items;
    m_pageName = std::move(pageName);
}

void FeskUpdateWindow::refreshTable()
{
    m_table->clear();
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const QVariantMap record = m_items.at(i).toMap();
        const QString pageID = record.value(QStringLiteral("pageID")).toString();
        const QString text = QStringLiteral("%1 - (%2)").arg(record.value(QStringLiteral("name")).toString(),
                                                              m_pageName ? m_pageName(pageID) : pageID);
        auto *item = new QListWidgetItem(m_table);
        item->setData(Qt::AccessibleTextRole, text);
        QPushButton *update = nullptr;
        QWidget *row = rowWidget(text, tr("Update"), &update);
        item->setSizeHint(row->sizeHint());
        m_table->setItemWidget(item, row);
        connect(update, &QPushButton::clicked, this, [this, item] { updateItem(m_table->row(item)); });
    }
    m_count->setText(feskUpdateCountLabel(m_items.size()));
}

void FeskUpdateWindow::updateItem(int row)
{
    if (row < 0 || row >= m_items.size())
        return;
    const QVariantMap record = m_items.takeAt(row).toMap();
    Q_EMIT updateRequested(record);
}

void FeskUpdateWindow::updateAll()
{
    const QVariantList items = std::exchange(m_items, {});
    for (const QVariant &v : items)
        Q_EMIT updateRequested(v.toMap());
    close();
}

void showCentredOver(QWidget *window, const QWidget *documentWindow)
{
    if (!window)
        return;
    if (documentWindow) {
        // The size it will show at: its layout's minimum may grow it.
        if (QLayout *layout = window->layout())
            layout->activate();
        window->resize(window->size().expandedTo(window->minimumSizeHint()));
        QRect frame = window->frameGeometry();
        frame.moveCenter(documentWindow->frameGeometry().center());
        window->move(frame.topLeft());
    }
    window->show();
    window->raise();
}

} // namespace zunds
