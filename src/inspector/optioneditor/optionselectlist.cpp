/*
 * Keeps the options of one select element, edits them and turns the edits into scripts for the
 * canvas. Adding, removing and dragging push a command on the undo stack, which runs redo at once;
 * the commands then call insertItem, removeItemAt or moveItem. Those change the list, correct the
 * selected row, signal the table and send the script last, so undo takes the same path. Typed
 * edits through updateItem bypass the stack.
 */
#include "inspector/optioneditor/optionselectlist.h"

#include "inspector/editorcall.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUndoStack>

namespace zunds {

namespace {

QString optionIndexText(int index)
{
    return QString::number(index);
}

// Holds just the index, as the item is the same new option each time. The index relies on the
// stack replaying its steps in order.
class AddOptionCommand : public QUndoCommand
{
public:
    AddOptionCommand(OptionSelectList &list, int index)
        : QUndoCommand(QCoreApplication::translate("OptionSelectEditor", "Add Select Item")), m_list(list),
          m_index(index)
    {
    }
    void redo() override
    {
        m_list.insertItem(m_index, OptionSelectList::newOptionItem());
        m_list.setSelectedRow(m_index);
    }
    void undo() override { m_list.removeItemAt(m_index); }

private:
    OptionSelectList &m_list;
    int m_index;
};

// Undoing a removal brings back the removed title and value.
class RemoveOptionCommand : public QUndoCommand
{
public:
    RemoveOptionCommand(OptionSelectList &list, int index, OptionItem item)
        : QUndoCommand(QCoreApplication::translate("OptionSelectEditor", "Remove Select Item")), m_list(list),
          m_index(index), m_item(std::move(item))
    {
    }
    void redo() override { m_list.removeItemAt(m_index); }
    void undo() override
    {
        m_list.insertItem(m_index, m_item);
        m_list.setSelectedRow(m_index);
    }

private:
    OptionSelectList &m_list;
    int m_index;
    OptionItem m_item;
};

// m_to is the row's final index, counted after it has left its old place, so swapping the numbers
// reverses the move: 1 to 3 is undone by 3 to 1.
class MoveOptionCommand : public QUndoCommand
{
public:
    MoveOptionCommand(OptionSelectList &list, int from, int to)
        : QUndoCommand(QCoreApplication::translate("OptionSelectEditor", "Option Item Ordering")), m_list(list),
          m_from(from), m_to(to)
    {
    }
    void redo() override { m_list.moveItem(m_from, m_to); }
    void undo() override { m_list.moveItem(m_to, m_from); }

private:
    OptionSelectList &m_list;
    int m_from, m_to;
};

} // namespace

OptionSelectList::OptionSelectList(QObject *parent) : QObject(parent), m_undo(new QUndoStack(this))
{
    // QUndoStack accepts a limit only while it is empty, so it is set before anything is pushed.
    m_undo->setUndoLimit(20);
}

OptionSelectList::~OptionSelectList() = default;

QList<OptionItem> OptionSelectList::parseCanvasData(const QString &body)
{
    QList<OptionItem> items;
    for (const QString &part : body.split(QStringLiteral("/**,**/"))) {
        // A part that is not a JSON object reads as an empty object, so both defaults apply. An
        // empty body still splits into one empty part and gives one item.
        const QJsonObject object = QJsonDocument::fromJson(part.toUtf8()).object();
        const QJsonValue title = object.value(QStringLiteral("title"));
        const QJsonValue value = object.value(QStringLiteral("value"));
        items.append({title.isString() ? title.toString() : QStringLiteral("Title"),
                      value.isString() ? value.toString() : QStringLiteral("0")});
    }
    return items;
}

void OptionSelectList::setUpSelectEditor(const QString &body)
{
    m_items = parseCanvasData(body);
    // Set before the signals, so that a table reloading on itemsChanged does not reapply a row of
    // the former list.
    m_selected = -1;
    // Steps recorded against another select (or an older copy) would act
    // on the wrong rows.
    m_undo->clear();
    Q_EMIT itemsChanged();
    Q_EMIT selectedRowChanged(m_selected);
}

void OptionSelectList::setSelectedRow(int row)
{
    const int wanted = row >= 0 && row < m_items.size() ? row : -1;
    // Stopping on an unchanged row ends the echo between list and table, which report selections
    // to each other.
    if (wanted == m_selected)
        return;
    m_selected = wanted;
    Q_EMIT selectedRowChanged(m_selected);
}

int OptionSelectList::triggerAddSelectItem()
{
    // With row 2 selected the new option gets index 3; with none selected it gets 0.
    const int index = m_selected >= 0 ? m_selected + 1 : 0;
    m_undo->push(new AddOptionCommand(*this, index));
    return index;
}

bool OptionSelectList::triggerRemoveSelectItem()
{
    if (m_items.size() <= 1 || m_selected < 0 || m_selected >= m_items.size())
        return false;
    const int index = m_selected;
    // The item is copied into the command before push runs redo, which takes it out of the list
    // and clears the selection.
    m_undo->push(new RemoveOptionCommand(*this, index, m_items.at(index)));
    return true;
}

bool OptionSelectList::dropRow(int dragRow, int dropRow)
{
    if (dragRow < 0 || dragRow >= m_items.size() || dropRow < 0 || dropRow > m_items.size())
        return false;
    // Taking out the dragged row shifts later gaps down by one: row 1 dropped at gap 4 lands at 3,
    // while row 3 dropped at gap 1 lands at 1. Gaps 1 and 2 both leave row 1 where it is.
    const int to = dragRow < dropRow ? dropRow - 1 : dropRow;
    if (to == dragRow)
        return false;
    m_undo->push(new MoveOptionCommand(*this, dragRow, to));
    return true;
}

bool OptionSelectList::updateItem(int row, const QString &title, const QString &value)
{
    if (row < 0 || row >= m_items.size())
        return false;
    // The list keeps the text as typed; the cleaned copy goes into the script.
    m_items[row] = {title, value};
    Q_EMIT itemsChanged();
    Q_EMIT sendScript(EditorCall(QStringLiteral("updateSelectOptionItem"))
                          .text(optionIndexText(row))
                          .text(cleanedOptionText(title))
                          .text(cleanedOptionText(value))
                          .script());
    return true;
}

void OptionSelectList::clearUndoHistory()
{
    m_undo->clear();
}

bool OptionSelectList::insertItem(int index, const OptionItem &item)
{
    if (index < 0 || index > m_items.size())
        return false;
    m_items.insert(index, item);
    // The selection stays with its option: inserting at 1 turns selected row 2 into 3. The
    // commands follow with setSelectedRow, which sends the selection signal.
    if (m_selected >= index)
        ++m_selected;
    Q_EMIT itemsChanged();
    Q_EMIT sendScript(EditorCall(QStringLiteral("addSelectOptionItem")).text(optionIndexText(index)).script());
    // The page adds a new option; anything else is its update.
    if (item != newOptionItem())
        Q_EMIT sendScript(EditorCall(QStringLiteral("updateSelectOptionItem"))
                              .text(optionIndexText(index))
                              .text(cleanedOptionText(item.optionTitle))
                              .text(cleanedOptionText(item.optionValue))
                              .script());
    return true;
}

bool OptionSelectList::removeItemAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return false;
    m_items.removeAt(index);
    // Removing the selected row leaves none selected; removing an earlier one lowers the number,
    // so row 3 becomes 2 when row 1 goes.
    if (m_selected == index)
        m_selected = -1;
    else if (m_selected > index)
        --m_selected;
    Q_EMIT itemsChanged();
    Q_EMIT selectedRowChanged(m_selected);
    Q_EMIT sendScript(EditorCall(QStringLiteral("removeSelectOptionItem")).text(optionIndexText(index)).script());
    return true;
}

bool OptionSelectList::moveItem(int from, int to)
{
    // Unlike an insert, the target must be an existing index: with 4 rows, 3 is the highest.
    if (from < 0 || from >= m_items.size() || to < 0 || to >= m_items.size() || from == to)
        return false;
    m_items.move(from, to);
    m_selected = to;
    Q_EMIT itemsChanged();
    Q_EMIT selectedRowChanged(m_selected);
    Q_EMIT sendScript(EditorCall(QStringLiteral("moveSelectOptionItem"))
                          .text(optionIndexText(from))
                          .text(optionIndexText(to))
                          .script());
    return true;
}

QString OptionSelectList::cleanedOptionText(const QString &text)
{
    QString cleaned = text;
    // Swaps character for character, so a "\r\n" pair becomes two spaces.
    for (QChar &c : cleaned)
        if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            c = QLatin1Char(' ');
    return cleaned;
}

} // namespace zunds
