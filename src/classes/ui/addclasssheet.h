#pragma once

#include <QDialog>
#include <QPointer>
#include <QVariantMap>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zunds {

// The add-class sheet: a name checked as it is typed, a subclass menu of the
// framework's pre-styled items and a menu of the class library's classes.
// It ends accepted with either a new name, or a library class to insert.
class AddClassSheet : public QDialog
{
    Q_OBJECT
public:
    // `framework` picks the subclass selectors; `library` is the class
    // library's records (each at least {name}).
    AddClassSheet(const QStringList &projectClassNames, const QString &framework, const QVariantList &library,
                  QWidget *parent = nullptr);

    QLineEdit *nameField() const { return m_name; }
    QToolButton *subclassButton() const { return m_subclassButton; }
    QPushButton *addButton() const { return m_add; }
    QString warning() const;

    void chooseSubclass(const QString &title, const QString &selector);
    void chooseLibraryClass(int index);
    // The "?" beside the subclass menu: a note on subclasses with a button
    // to the online subclass guide (opened through `openHelpPath`).
    void setHelpOpener(std::function<void(const QString &path)> open) { m_openHelp = std::move(open); }
    QToolButton *helpButton() const { return m_help; }
    QWidget *helpPopover() const { return m_helpPopover; }
    void showSubClassInfoHelp();

    // What the sheet ended with.
    QString cleanedName() const { return m_cleaned; }
    bool subclassChosen() const { return m_subclass; }
    QString subclassDescription() const { return m_subclassDescription; }
    // The chosen library record, renamed to the cleaned name; empty for none.
    QVariantMap libraryRecord() const { return m_libraryRecord; }

    // Library records sorted by name, case ignored, equal names in order.
    static QVariantList sortedLibrary(QVariantList library);

private:
    void validate();
    void addClass();

    QStringList m_projectNames;
    QString m_framework;
    QVariantList m_library;
    QLineEdit *m_name = nullptr;
    QLabel *m_warning = nullptr;
    QPushButton *m_add = nullptr;
    QToolButton *m_subclassButton = nullptr;
    QToolButton *m_help = nullptr;
    QPointer<QWidget> m_helpPopover;
    std::function<void(const QString &)> m_openHelp;
    QString m_cleaned;
    bool m_subclass = false;
    QString m_subclassDescription;
    int m_libraryIndex = -1;
    QVariantMap m_libraryRecord;
};

} // namespace zunds
