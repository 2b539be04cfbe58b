#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QListWidget;
class QToolButton;

namespace zunds {

class ClassLibrary;

// The class library manager: the library's classes by name (and
// description), a search, and deleting the selected classes after asking.
class ClassLibraryWindow : public QWidget
{
    Q_OBJECT
public:
    // `ask` is the two-button question; true for the first button.
    using Question = std::function<bool(const QString &message, const QString &title, const QString &first,
                                        const QString &second)>;
    ClassLibraryWindow(ClassLibrary &library, Question ask, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QListWidget *classTable() const { return m_table; }
    QToolButton *removeButton() const { return m_remove; }
    // The library indexes of the listed rows.
    QList<int> shownIndexes() const { return m_shown; }
    void refreshTable();
    // Deletes the selected rows (and every equal record) after asking.
    bool removeSelectedClasses();

private:
    void search(const QString &text);
    void reload();

    ClassLibrary &m_library;
    Question m_ask;
    QLineEdit *m_search = nullptr;
    QListWidget *m_table = nullptr;
    QToolButton *m_remove = nullptr;
    QList<int> m_shown;
};

} // namespace zunds
