#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;

namespace zunds {

class ClassStore;

// The classes no element of the project uses, each with a check box; the
// checked ones can be deleted together (asks first).
class UnusedClassesWindow : public QWidget
{
    Q_OBJECT
public:
    UnusedClassesWindow(ClassStore &store, QWidget *documentWindow);

    void setUnusedClassArray(const QStringList &names);
    QStringList checkedClasses() const;
    void showCentredOver(QWidget *window);
    // Deletes the checked classes after the user agreed; false when nothing was deleted.
    bool deleteCheckedClasses();
    QListWidget *table() const { return m_list; }

private:
    ClassStore &m_store;
    QListWidget *m_list = nullptr;
    QPushButton *m_delete = nullptr;
};

} // namespace zunds
