#pragma once

#include <QAbstractTableModel>

namespace zunds {

class OptionSelectList;

// The option-select editor's table: the option titles in column 0 and each
// row's settings button in column 1. Rows drag as our private type (a JSON
// body naming the dragged row) and drop only between rows.
class OptionRowsModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static QString rowMimeType() { return QStringLiteral("application/x-zunds-option-rows"); }

    explicit OptionRowsModel(OptionSelectList &list, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    // A drop onto a row (a valid parent) is refused.
    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

    // The dragged row a body names, or -1.
    static int draggedRow(const QMimeData *data);

private:
    OptionSelectList &m_list;
};

} // namespace zunds
