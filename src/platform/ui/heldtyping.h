#pragma once

#include <QObject>
#include <QStringList>

class QKeyEvent;
class QWebEngineView;

namespace zunds {

// Typing into a web view whose page cannot take it yet (still loading, or
// the text it edits not in): while held, the keys typed into the view, or
// into the widget it hands the keyboard to once loading starts, are kept
// instead of reaching a page that would drop them. Printable keys are kept
// as their text and Return as "\n"; Backspace takes back the last key kept
// (with none kept, it passes); keys with Ctrl, Alt or Meta and every other
// key pass as they are. The owner takes what was typed and puts it in.
class HeldTyping : public QObject
{
    Q_OBJECT
public:
    explicit HeldTyping(QWebEngineView *view);

    bool isHolding() const { return m_holding; }
    // Off: keys pass again; what was kept stays until taken.
    void setHolding(bool on) { m_holding = on; }
    // What was typed since the last take, in order (one entry per key).
    QStringList take();
    bool isEmpty() const { return m_typed.isEmpty(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool hold(const QKeyEvent &key);

    QWebEngineView *m_view;
    QStringList m_typed;
    bool m_holding = false;
};

} // namespace zunds
