/*
 * Handles typing in the assistant's command field and offers completions in a popup. A key first
 * passes event(), which claims Undo and Redo, then keyPressEvent(), which either emits a signal or
 * lets the editor apply the key and calls complete(). That asks for the words that fit at the
 * cursor and shows them, and a chosen word comes back through insertCompletion(). The completer is
 * only the popup: the choice of words is made before it sees them.
 */
#include "ai/assistant/ui/assistantcommandinput.h"

#include "ai/assistant/commandcompletions.h"
#include "controls/controltheme.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStringListModel>

namespace zunds {

assistantCommandInput::assistantCommandInput(QWidget *parent) : QPlainTextEdit(parent)
{
    setObjectName(QStringLiteral("commandInputField"));
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_model = new QStringListModel(this);
    m_completer = new QCompleter(m_model, this);
    m_completer->setWidget(this);
    // The model holds just the words that fit, and no prefix is ever set on the completer, so its
    // own filtering is turned off.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCaseSensitivity(Qt::CaseSensitive);
    connect(m_completer, qOverload<const QString &>(&QCompleter::activated), this,
            &assistantCommandInput::insertCompletion);
    connect(this, &QPlainTextEdit::textChanged, this, &assistantCommandInput::commandTextChanged);
    setStyle();
    connect(&ControlTheme::instance(), &ControlTheme::changeAppColour, this, &assistantCommandInput::setStyle);
}

void assistantCommandInput::setStyle()
{
    const bool dark = appDarkMode();
    QFont f = font();
    f.setPointSize(12);
    setFont(f);
    setStyleSheet(dark ? QStringLiteral("QPlainTextEdit { background: rgba(0, 0, 0, 0.2); color: white;"
                                        " border: 0.5px solid rgba(255, 255, 255, 0.25); border-radius: 6px;"
                                        " padding: 5px 2px; }")
                       : QStringLiteral("QPlainTextEdit { background: white; color: black;"
                                        " border: 0.5px solid rgba(0, 0, 0, 0.15); border-radius: 6px;"
                                        " padding: 5px 2px; }"));
}

bool assistantCommandInput::event(QEvent *event)
{
    // The window's Undo is the canvas's, also while the field has the focus.
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) {
            // Accepting the override makes Qt send the keys here as an ordinary key press instead
            // of firing a window shortcut; keyPressEvent() then emits pageUndoRequested.
            event->accept();
            return true;
        }
    }
    return QPlainTextEdit::event(event);
}

void assistantCommandInput::keyPressEvent(QKeyEvent *event)
{
    // The completer passes keys to this field before acting on them itself. Without this check,
    // Return would send the unfinished command instead of taking the selected word.
    if (m_completer->popup()->isVisible()) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            event->ignore(); // the completer's list takes them
            return;
        default:
            break;
        }
    }
    // Returning here keeps the editor's own undo stack from acting on the text.
    if (event->matches(QKeySequence::Undo) || event->matches(QKeySequence::Redo)) {
        Q_EMIT pageUndoRequested(event->matches(QKeySequence::Redo));
        return;
    }
    // Modifiers are not looked at, so Shift+Return sends as well and no line break is typed.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT sendRequested();
        return;
    }
    // Pasted or dropped text stays plain: QPlainTextEdit takes no markup.
    QPlainTextEdit::keyPressEvent(event);
    // Tested after the editor has applied the key, so complete() sees the new text and cursor.
    // Arrow keys carry no text and close the list; a space counts as printable, which is why it is
    // named separately below.
    const bool printable = !event->text().isEmpty() && event->text().at(0).isPrint();
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Backspace || !printable) {
        m_completer->popup()->hide();
        return;
    }
    complete();
}

void assistantCommandInput::complete()
{
    m_completions = populateCompletionArray(toPlainText(), textCursor().position());
    m_model->setStringList(m_completions);
    if (m_completions.isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    QRect at = cursorRect();
    // Wide enough for the longest word plus a scroll bar, with 8 pixels to spare.
    at.setWidth(m_completer->popup()->sizeHintForColumn(0) +
                m_completer->popup()->verticalScrollBar()->sizeHint().width() + 8);
    m_completer->complete(at);
}

void assistantCommandInput::insertCompletion(const QString &word)
{
    QTextCursor cursor = textCursor();
    // The partial word is worked out again from the current text. If it is "bu" in "add bu" with
    // the cursor at 6, the selection runs back to 4 and "button" replaces it, giving "add button".
    // An empty partial selects nothing more, so the word goes in at the cursor.
    const QString partial = partialCompletionWord(toPlainText(), cursor.position());
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, int(partial.size()));
    cursor.insertText(word);
    setTextCursor(cursor);
}

} // namespace zunds
