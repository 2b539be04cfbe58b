#pragma once

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace zunds {

class FindAndReplace;

// The content of the Find & Replace tool window: fields, options, the
// results label and the previous / next buttons over FindAndReplace.
// Ctrl+G and Ctrl+Shift+G move between matches only while its window is
// active; Escape closes it.
class findAndReplaceWindow : public QWidget
{
    Q_OBJECT
public:
    explicit findAndReplaceWindow(FindAndReplace &find, QWidget *parent = nullptr);

    QLineEdit *searchField() const { return m_search; }
    QLineEdit *replaceField() const { return m_replace; }
    QPushButton *replaceBtn() const { return m_replaceBtn; }
    QCheckBox *caseSensitiveCheckbox() const { return m_case; }
    QComboBox *replaceTypeBtn() const { return m_type; }
    QLabel *resultsLabel() const { return m_results; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }

    // Watches the top-level window it sits in for activation and closing.
    void attachToWindow(QWidget *window);

Q_SIGNALS:
    void closeRequested();
    // Undo / Redo pressed in the window: they act on the page's history.
    void pageUndoRequested(bool redo);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showState();

    FindAndReplace &m_find;
    QLineEdit *m_search = nullptr;
    QLineEdit *m_replace = nullptr;
    QPushButton *m_replaceBtn = nullptr;
    QCheckBox *m_case = nullptr;
    QComboBox *m_type = nullptr;
    QLabel *m_results = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QWidget *m_window = nullptr;
};

} // namespace zunds
