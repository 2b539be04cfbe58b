#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QStringList>

#include <memory>
#include <vector>

class QWebEngineView;

namespace zunds {

// Typing into a web view whose page cannot take it yet (still loading, or
// the text it edits not in): while held, the keys typed into the view, or
// into the widget it hands the keyboard to once loading starts, are kept
// instead of reaching a page that would drop them. Printable keys are kept
// as their text and Return as "\n"; Backspace takes back the last key kept
// (with none kept, it passes); keys with Ctrl, Alt or Meta and every other
// key pass as they are. The owner takes what was typed and puts it in.
// Or, kept as the key events themselves: every press and release, for the
// owner to hand to the view again once its page can take them, so each key
// does there what it would have done (line breaks, arrows, Delete, Escape).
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
    bool isEmpty() const { return m_typed.isEmpty() && m_keys.empty(); }

    // Keeps every key event instead of the text of the typing keys.
    void setKeepsKeyEvents(bool on) { m_keepsKeyEvents = on; }
    // The key events kept since the last take, in order.
    std::vector<std::unique_ptr<QKeyEvent>> takeKeyEvents();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool hold(const QKeyEvent &key);

    QWebEngineView *m_view;
    QStringList m_typed;
    std::vector<std::unique_ptr<QKeyEvent>> m_keys;
    bool m_holding = false;
    bool m_keepsKeyEvents = false;
};

} // namespace zunds
