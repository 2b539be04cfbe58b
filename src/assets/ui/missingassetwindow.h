#pragma once

#include "assets/missingrepair.h"

#include <QWidget>

class QLabel;
class QListWidget;

namespace zunds {

// The missing-asset window: every reference whose file is gone, each with a
// browse button that reconnects it (and offers the other missing files
// found in the chosen folder), and a context menu that removes entries from
// the project. It closes itself when the list is empty.
class missingAssetWindow : public QWidget
{
    Q_OBJECT
public:
    explicit missingAssetWindow(AssetDocument &document, QWidget *parent = nullptr);

    QListWidget *assetTable() const { return m_table; }
    void refreshTable();
    // The browse of one row (the open panel, then the reconnection).
    void openAssetFileBrowser(int row);
    void removeSelectedRows();

Q_SIGNALS:
    // The list became empty: the window that holds this content closes.
    void listEmptied();

private:
    AssetDocument &m_doc;
    MissingAssetRepair m_repair;
    QLabel *m_count;
    QListWidget *m_table;
};

// The unused-asset window: the assets no page uses, each ticked (by the
// "All" box's state) with a button that shows the file; "Delete Assets"
// asks once and then removes the ticked ones from the project (working
// copies made by the program are deleted, the user's own files never).
class unusedAssetWindow : public QWidget
{
    Q_OBJECT
public:
    explicit unusedAssetWindow(AssetDocument &document, QWidget *parent = nullptr);

    void setUnusedAssetArray(const QStringList &paths);
    QStringList unusedAssetArray() const { return m_paths; }
    QListWidget *assetTable() const { return m_table; }
    void refreshTable();
    void setRowTicked(int row, bool ticked);
    void toggleAllChecks(bool on);
    // False when the user declined or nothing was ticked.
    bool deleteSelectedAssets();

Q_SIGNALS:
    void listEmptied();
    void assetsDeleted();

private:
    AssetDocument &m_doc;
    QStringList m_paths;
    QList<bool> m_ticks;
    QLabel *m_count;
    QListWidget *m_table;
};

} // namespace zunds
