#pragma once

#include <QVariantList>
#include <QWidget>

#include <functional>

class QLabel;
class QListWidget;

namespace zunds {

// The list of the custom components a project uses that are not installed:
// "Remove" (context menu) takes the selected ones out of the project's list,
// a row's button searches the store for its name. It closes itself when the
// list is empty, and steps aside while the program is in the background.
class MissingFeskWindow : public QWidget
{
    Q_OBJECT
public:
    explicit MissingFeskWindow(QWidget *parent = nullptr);

    // The list (entries {id, name}) shown; an empty list closes the window.
    void refreshTable(const QVariantList &missing);
    QListWidget *table() const { return m_table; }
    QLabel *countLabel() const { return m_count; }

    // The selected rows' ids, highest row first.
    QStringList selectedIDs() const;
    void removeSelected();
    // Shown, but hidden until the program is active again.
    bool isAwayWhileInactive() const { return m_away; }

Q_SIGNALS:
    void removeFromProject(const QStringList &ids);
    void searchStore(const QString &query);

private:
    void applicationStateChanged(Qt::ApplicationState state);

    QListWidget *m_table;
    QLabel *m_count;
    bool m_away = false;
};

// The instances of the open project whose installed component is newer than
// the one they were made with: update one, or all and close.
class FeskUpdateWindow : public QWidget
{
    Q_OBJECT
public:
    explicit FeskUpdateWindow(QWidget *parent = nullptr);

    // Update records (name, pageID, ...); `pageName` names a page by its id.
    void setUpdateFeskArray(const QVariantList &items, std::function<QString(const QString &)> pageName);
    void refreshTable();
    QVariantList updateFeskArray() const { return m_items; }
    QListWidget *table() const { return m_table; }
    QLabel *countLabel() const { return m_count; }

    void updateItem(int row);
    void updateAll();

Q_SIGNALS:
    void updateRequested(const QVariantMap &record);

private:
    QListWidget *m_table;
    QLabel *m_count;
    QVariantList m_items;
    std::function<QString(const QString &)> m_pageName;
};

// Shows a component tool window centred over the document window.
void showCentredOver(QWidget *window, const QWidget *documentWindow);

} // namespace zunds
