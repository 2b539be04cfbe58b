#pragma once

#include "classes/classeditormodel.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace zunds {

// The class editor: the class's name, state, breakpoint and lock, its
// property rows in collapsible sections (one control per property) or its
// CSS as text, with undo, redo, revert, duplicate and delete. It lives in the
// right sidebar's class editor pane.
class ClassEditorView : public QWidget
{
    Q_OBJECT
public:
    explicit ClassEditorView(ClassEditorModel &model, QWidget *parent = nullptr);

    // Switches the canvas and the class system to breakpoint 1 to 4.
    void setBreakpointHandler(std::function<void(int)> handler) { m_setBreakpoint = std::move(handler); }
    void setBreakpoint(int breakpoint);
    // Shows an error the user must read (a refused rename).
    void setErrorReporter(std::function<void(const QString &)> report) { m_reportError = std::move(report); }

    ClassEditorModel &model() { return m_model; }
    QWidget *rowEditor(const QString &property) const;
    bool codeMode() const;
    void setCodeMode(bool code);
    void setSearchText(const QString &text);

private:
    void rebuildRows();
    void refreshHeader();
    QWidget *makeRow(const CSSPropertyRow &row, QWidget *parent);
    void applyCodeSoon();

    ClassEditorModel &m_model;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_noClass = nullptr;
    QLineEdit *m_newClass = nullptr;
    QLineEdit *m_name = nullptr;
    QPushButton *m_lock = nullptr;
    QComboBox *m_state = nullptr;
    QComboBox *m_breakpoint = nullptr;
    QComboBox *m_mode = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_undo = nullptr, *m_redo = nullptr, *m_revert = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_grid = nullptr;
    QVBoxLayout *m_gridLayout = nullptr;
    QPlainTextEdit *m_code = nullptr;
    QLabel *m_noResults = nullptr;
    QTimer m_codeTimer;
    QTimer m_searchTimer;
    QHash<QString, QPointer<QWidget>> m_rowEditors;
    std::function<void(int)> m_setBreakpoint;
    std::function<void(const QString &)> m_reportError;
    bool m_updating = false;
};

} // namespace zunds
