/*
 * Connects the option list to a Qt table view and carries row drags back to it. It holds no rows
 * itself: reads go to the list, and a change signal from the list becomes a full model reset. A
 * drag packs one row number into JSON; the drop checks it, turns the drop position into a gap
 * index and hands the move to the list, which records it for undo and signals back.
 */
#include "inspector/optioneditor/optionrowsmodel.h"

#include "inspector/optioneditor/optionselectlist.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

namespace zunds {

OptionRowsModel::OptionRowsModel(OptionSelectList &list, QObject *parent) : QAbstractTableModel(parent), m_list(list)
{
    // The signal does not say which rows changed, so the model resets whole. It arrives once the
    // list has changed, so both reset calls run with the new rows in place.
    connect(&m_list, &OptionSelectList::itemsChanged, this, [this] {
        beginResetModel();
        endResetModel();
    });
}

int OptionRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_list.items().size());
}

int OptionRowsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant OptionRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_list.items().size())
        return {};
    if (index.column() == 0 && (role == Qt::DisplayRole || role == Qt::ToolTipRole))
        return m_list.items().at(index.row()).optionTitle;
    if (index.column() == 1 && role == Qt::ToolTipRole)
        return QCoreApplication::translate("OptionSelectEditor", "Option Select Settings.");
    return {};
}

Qt::ItemFlags OptionRowsModel::flags(const QModelIndex &index) const
{
    // The invalid index stands for the space around the rows; without the drop flag here the gaps
    // would refuse drops too.
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    // Rows are dragged, never dropped onto.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

Qt::DropActions OptionRowsModel::supportedDropActions() const
{
    // The list moves the item itself; the view must not remove the dragged row.
    return Qt::CopyAction;
}

Qt::DropActions OptionRowsModel::supportedDragActions() const
{
    return Qt::CopyAction;
}

QStringList OptionRowsModel::mimeTypes() const
{
    return {rowMimeType()};
}

QMimeData *OptionRowsModel::mimeData(const QModelIndexList &indexes) const
{
    // A selected row can arrive as two indexes, one per column, so the lowest row is taken: (2,0)
    // and (2,1) give {"rows":[2]}.
    int row = -1;
    for (const QModelIndex &index : indexes)
        if (index.isValid() && (row < 0 || index.row() < row))
            row = index.row();
    if (row < 0)
        return nullptr;
    auto *data = new QMimeData;
    data->setData(rowMimeType(),
                  QJsonDocument(QJsonObject{{QStringLiteral("rows"), QJsonArray{row}}}).toJson(QJsonDocument::Compact));
    return data;
}

int OptionRowsModel::draggedRow(const QMimeData *data)
{
    if (!data || !data->hasFormat(rowMimeType()))
        return -1;
    const QJsonArray rows =
        QJsonDocument::fromJson(data->data(rowMimeType())).object().value(QStringLiteral("rows")).toArray();
    if (rows.isEmpty())
        return -1;
    const QJsonValue first = rows.at(0);
    // toInt gives -1 for a number with a fraction, such as 1.5, so such a body names no row.
    return first.isDouble() && first.toDouble() >= 0 ? first.toInt(-1) : -1;
}

bool OptionRowsModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                      const QModelIndex &parent) const
{
    Q_UNUSED(action);
    Q_UNUSED(column);
    if (!OptionSelectList::acceptsDrop(parent.isValid()))
        return false;
    const int dragged = draggedRow(data);
    // With 4 rows, row may run from -1 to 4: 4 is the gap after the last row, -1 a drop without an
    // exact place.
    return dragged >= 0 && dragged < m_list.items().size() && row >= -1 && row <= m_list.items().size();
}

bool OptionRowsModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                                   const QModelIndex &parent)
{
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    // Below the last row (row -1 with no parent) is the end of the list.
    const int dropRow = row < 0 ? int(m_list.items().size()) : row;
    m_list.dropRow(draggedRow(data), dropRow);
    // The move is done; nothing for the view to remove.
    return false;
}

} // namespace zunds
