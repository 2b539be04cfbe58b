#pragma once

#include <QPlainTextEdit>

class QCompleter;
class QStringListModel;

namespace zunds {

// The assistant's command field: plain text, Return sends, and while the
// user types it offers the words the local interpreter knows (elements after
// add, insert, create or make; colours after color or colour). Undo and Redo
// keys act on the canvas history, as everywhere in the assistant's window.
class assistantCommandInput : public QPlainTextEdit
{
    Q_OBJECT
public:
    explicit assistantCommandInput(QWidget *parent = nullptr);

    void setStyle();
    // The completions offered now (rebuilt on every request).
    QStringList completionArray() const { return m_completions; }
    QCompleter *completer() const { return m_completer; }
    // Asks for completions at the cursor, as every typed key but Return,
    // space and delete does; the list shows when there are any.
    void complete();

Q_SIGNALS:
    void sendRequested();
    // Every change of the text (typed, dictated or set).
    void commandTextChanged();
    void pageUndoRequested(bool redo);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    void insertCompletion(const QString &word);

    QCompleter *m_completer = nullptr;
    QStringListModel *m_model = nullptr;
    QStringList m_completions;
};

} // namespace zunds
