#pragma once

#include <QVariantMap>
#include <QWidget>

#include <functional>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace zunds {

class CodeTextField;
class Prompter;
namespace feskbuilder {
struct Outcome;
}

// The component builder: the installed components by title; the open one's
// details and markup; create, duplicate, remove, save and pack.
class FeskBuilderWindow : public QWidget
{
    Q_OBJECT
public:
    struct Host
    {
        QString feskRoot;
        QString templatesRoot;
        QString author;
        Prompter *prompter = nullptr;
        // A save location for a package ("" when cancelled).
        std::function<QString(const QString &proposedName)> packLocation;
        // After any change of the installed components.
        std::function<void()> changed;
    };
    explicit FeskBuilderWindow(Host host, QWidget *parent = nullptr);

    void reloadTable();
    // Opens the component with that id (the first row when none).
    void openFesk(const QString &feskID);
    QVariantMap openEntry() const { return m_open; }

    // The window's actions, as its buttons run them.
    void createFesk(const QString &title, const QString &idStem, const QString &templateName);
    void duplicateFesk();
    void removeFesk();
    void saveFesk();
    void packFesk();
    // Asks for title, ID and template, then creates.
    void newFeskSheet();

    QListWidget *table() const { return m_table; }
    QLineEdit *field(const QString &key) const;
    CodeTextField *htmlField() const { return m_html; }
    QString lastMessage() const { return m_lastMessage; }

private:
    void enableControls();
    // After a create or duplicate: the new component open, or why not.
    void showOutcome(const feskbuilder::Outcome &outcome);
    void alert(const QString &message);

    Host m_host;
    QVariantList m_installed;
    QVariantMap m_open;
    QListWidget *m_table;
    QHash<QString, QLineEdit *> m_fields;
    QComboBox *m_category;
    CodeTextField *m_html;
    QPushButton *m_save, *m_duplicate, *m_remove, *m_pack;
    QString m_lastMessage;
};

} // namespace zunds
