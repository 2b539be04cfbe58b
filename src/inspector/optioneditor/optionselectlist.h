#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QUndoStack;

namespace zunds {

// One option of a drop-down list in a web form.
struct OptionItem
{
    QString optionTitle;
    QString optionValue;
    bool operator==(const OptionItem &) const = default;
};

// The option-select editor without its window: a copy of the selected
// select's options, the edits on it and their undo history (20 levels).
// Every change is made here first and then sent to the canvas as one
// editor call (sendScript), so undo and redo reach the canvas as ordinary
// adds, removes, moves and updates.
class OptionSelectList : public QObject
{
    Q_OBJECT
public:
    explicit OptionSelectList(QObject *parent = nullptr);
    ~OptionSelectList() override;

    static OptionItem newOptionItem() { return {QStringLiteral("New Option"), QStringLiteral("0")}; }
    // The canvas's answer to createSelectOptionDataArray(): JSON objects
    // {"title", "value"} joined by "/**,**/". A part that does not parse
    // still gives an item ("Title", "0").
    static QList<OptionItem> parseCanvasData(const QString &body);

    // Replaces the list with the canvas's options; the history starts again.
    void setUpSelectEditor(const QString &body);
    const QList<OptionItem> &items() const { return m_items; }

    int selectedRow() const { return m_selected; }
    void setSelectedRow(int row);

    // Adds a new option after the selected row (first with no selection),
    // selects it and answers its index.
    int triggerAddSelectItem();
    // Removes the selected row; a select keeps at least one option, and
    // nothing happens with no row selected.
    bool triggerRemoveSelectItem();
    // Drops go between rows only; a drop onto a row is refused.
    static bool acceptsDrop(bool ontoRow) { return !ontoRow; }
    // Moves the dragged row to a drop between rows (above `dropRow`, which
    // may be the row count). False when nothing moves.
    bool dropRow(int dragRow, int dropRow);
    // The edit popover: the row takes the typed title and value (not undoable).
    bool updateItem(int row, const QString &title, const QString &value);

    QUndoStack *undoStack() const { return m_undo; }
    void clearUndoHistory();

    // The plain edits the history replays, each sending its call.
    bool insertItem(int index, const OptionItem &item);
    bool removeItemAt(int index);
    bool moveItem(int from, int to);

    // Text for the page: tabs and line breaks become spaces.
    static QString cleanedOptionText(const QString &text);

Q_SIGNALS:
    // One editor call for the canvas.
    void sendScript(const QString &script);
    // The list changed (reload the table).
    void itemsChanged();
    void selectedRowChanged(int row);

private:
    QList<OptionItem> m_items;
    int m_selected = -1;
    QUndoStack *m_undo;
};

} // namespace zunds
