#pragma once

#include <QHash>
#include <QVariantMap>
#include <QWidget>

#include <functional>

class QLabel;
class QPlainTextEdit;
class QTableWidget;

namespace zunds {

struct ProjectState;

// The notes of the active project, as plain text. Showing a project's notes
// writes nothing; an edit writes the text into both note keys and marks the
// project unsaved.
class noteEditorWindow : public QWidget
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<ProjectState *()> state;
        std::function<void()> setProjectStateUnsaved;
    };
    explicit noteEditorWindow(Host host, QWidget *parent = nullptr);

    // Shows the active project's notes (another tab, a reload).
    void populateNoteData();
    QPlainTextEdit *textView() const { return m_text; }

private:
    Host m_host;
    QPlainTextEdit *m_text = nullptr;
    bool m_filling = false;
};

// The project overview: counts, output, framework and theme, the components
// the project uses (with the names the page reports for missing ones) and
// the logged editing sessions.
class projectOverviewWindow : public QWidget
{
    Q_OBJECT
public:
    struct Host
    {
        std::function<ProjectState *()> state;
        std::function<QVariantList()> installedComponents;
        // Asks the canvas for the names of components that are not installed.
        std::function<void(const QStringList &feskIDs)> requestMissingNames;
    };
    explicit projectOverviewWindow(Host host, QWidget *parent = nullptr);

    void populateValues();
    // The page's answer {id, name} for a component that is not installed.
    void updateMissingFeskName(const QVariantMap &entry);

    QTableWidget *factTable() const { return m_facts; }
    QTableWidget *componentTable() const { return m_components; }
    QTableWidget *sessionTable() const { return m_sessions; }

private:
    Host m_host;
    QTableWidget *m_facts = nullptr, *m_components = nullptr, *m_sessions = nullptr;
    QHash<QString, QString> m_reportedNames;
};

} // namespace zunds
