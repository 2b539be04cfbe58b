// Keys typed into a web view while they are held: which are kept, which pass.
#include "platform/ui/heldtyping.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWebEngineView>
#include <gtest/gtest.h>

using namespace zunds;

namespace {

// The keys that get past the hold, as the view would see them.
class PassedKeys : public QObject
{
public:
    QStringList keys;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // The presses of the modifiers themselves are not counted.
            if (key->key() == Qt::Key_Shift || key->key() == Qt::Key_Control || key->key() == Qt::Key_Alt ||
                key->key() == Qt::Key_Meta)
                return false;
            keys << QKeySequence(key->key() | key->modifiers()).toString();
        }
        return false;
    }
};

// A key that types `text`, as an input method hands over a letter with no key code.
void typeLetter(QWidget *widget, const QString &text)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, text);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, text);
    QApplication::sendEvent(widget, &press);
    QApplication::sendEvent(widget, &release);
}

} // namespace

TEST(HeldTyping, KeepsTypingAndLetsTheRestPass)
{
    struct Case
    {
        const char *name;
        std::function<void(QWidget *)> type;
        QStringList held;
        QStringList passed;
    };
    const Case cases[] = {
        {"text and Return",
         [](QWidget *w) {
             QTest::keyClicks(w, QStringLiteral("a"));
             typeLetter(w, QStringLiteral("é"));
             QTest::keyClick(w, Qt::Key_Return);
             QTest::keyClick(w, Qt::Key_Enter);
         },
         {"a", "é", "\n", "\n"},
         {}},
        {"Backspace takes back the last kept key, then passes",
         [](QWidget *w) {
             QTest::keyClicks(w, QStringLiteral("ab"));
             QTest::keyClick(w, Qt::Key_Backspace);
             QTest::keyClick(w, Qt::Key_Backspace);
             QTest::keyClick(w, Qt::Key_Backspace);
             QTest::keyClicks(w, QStringLiteral("c"));
         },
         {"c"},
         {"Backspace"}},
        {"shortcuts and keys that type nothing pass",
         [](QWidget *w) {
             QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
             QTest::keyClick(w, Qt::Key_X, Qt::AltModifier);
             QTest::keyClick(w, Qt::Key_Tab);
             QTest::keyClick(w, Qt::Key_Escape);
             QTest::keyClick(w, Qt::Key_Left);
         },
         {},
         {"Ctrl+S", "Alt+X", "Tab", "Esc", "Left"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWebEngineView view;
        PassedKeys passed;
        view.installEventFilter(&passed);
        HeldTyping held(&view);
        held.setHolding(true);
        c.type(&view);
        EXPECT_EQ(held.take(), c.held);
        EXPECT_TRUE(held.isEmpty());
        EXPECT_EQ(passed.keys, c.passed);
    }
}

// The widget the view hands the keyboard to comes once a page loads: its keys
// are held too, and nothing is held once the hold is off.
TEST(HeldTyping, HoldsTheKeysOfTheViewsKeyboardWidget)
{
    QWebEngineView view;
    HeldTyping held(&view);
    held.setHolding(true);
    view.resize(300, 200);
    view.show();
    view.setHtml(QStringLiteral("<p>page</p>"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.focusProxy() != nullptr; }));
    QWidget *keys = view.focusProxy();
    QTest::keyClicks(keys, QStringLiteral("xy"));
    EXPECT_EQ(held.take(), (QStringList{"x", "y"}));
    held.setHolding(false);
    PassedKeys passed;
    keys->installEventFilter(&passed);
    QTest::keyClicks(keys, QStringLiteral("z"));
    EXPECT_TRUE(held.isEmpty());
    EXPECT_EQ(passed.keys, QStringList{"Z"});
}

// Kept as key events: every press and release, shortcuts and Escape too, in
// order; none passes, none is kept as text, and the take empties the hold.
TEST(HeldTyping, KeepsEveryKeyEventWhenAskedTo)
{
    QWebEngineView view;
    PassedKeys passed;
    view.installEventFilter(&passed);
    HeldTyping held(&view);
    held.setKeepsKeyEvents(true);
    held.setHolding(true);
    QTest::keyClicks(&view, QStringLiteral("a"));
    QTest::keyClick(&view, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_Backspace);
    QTest::keyClick(&view, Qt::Key_B, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Escape);
    EXPECT_FALSE(held.isEmpty());
    EXPECT_EQ(held.take(), QStringList());
    QStringList kept;
    for (const std::unique_ptr<QKeyEvent> &key : held.takeKeyEvents())
        if (key->key() != Qt::Key_Shift && key->key() != Qt::Key_Control) // their own presses are kept too
                kept << (key->type() == QEvent::KeyPress ? QStringLiteral("+") : QStringLiteral("-")) +
                        QKeySequence(key->key() | key->modifiers()).toString();
    EXPECT_EQ(kept, (QStringList{"+A", "-A", "+Shift+Return", "-Shift+Return", "+Backspace", "-Backspace", "+Ctrl+B",
                                 "-Ctrl+B", "+Esc", "-Esc"}));
    EXPECT_TRUE(held.isEmpty());
    EXPECT_EQ(passed.keys, QStringList());
}
