/*
 * Answers real modal dialogs from inside their own event loops and checks what the prompter
 * returns. Each prompter call blocks until its dialog closes, so a test first arms a polling timer
 * with the answer and only then makes the call. The answer runs while the call is still waiting,
 * reads or fills the dialog's widgets, and closes it, which lets the call return its result to the
 * test.
 */
#include "platform/ui/qtprompter.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace zunds {
namespace {

// Runs `answer` on the modal window as soon as it is up.
void whenModalShows(std::function<void(QWidget *)> answer)
{
    // Arm this before the blocking call: the timer can only fire once the dialog spins an event
    // loop, and it polls every 10 ms until a modal window is active.
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (QWidget *modal = QApplication::activeModalWidget()) {
            // Stopped before the answer runs, so one arming answers one dialog. The deletion is
            // deferred because the running lambda, with the answer it captured, belongs to the
            // timer's connection.
            timer->stop();
            timer->deleteLater();
            answer(modal);
        }
    });
    timer->start();
}

TEST(QtPrompter, EmptyPromptShowsDefaultsAndAcceptsAnEmptyField)
{
    QtPrompter prompter;
    QStringList buttons;
    // Starts as something other than the expected empty text, so the check below proves the label
    // was read.
    QString title = "unset";
    whenModalShows([&](QWidget *w) {
        title = w->findChild<QLabel *>("promptTitle")->text();
        for (QPushButton *b : w->findChildren<QPushButton *>())
            buttons << b->text();
        static_cast<QDialog *>(w)->accept();
    });
    const auto answer = prompter.promptForString({});
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, "");
    EXPECT_EQ(title, "");
    EXPECT_TRUE(buttons.contains("OK"));
    EXPECT_TRUE(buttons.contains("Cancel"));
}

TEST(QtPrompter, PromptReturnsTheFieldOrNothingWhenCancelled)
{
    QtPrompter prompter;
    whenModalShows([](QWidget *w) {
        auto *field = w->findChild<QLineEdit *>("promptField");
        EXPECT_EQ(field->text(), "start");
        EXPECT_EQ(field->placeholderText(), "hint");
        field->setText("typed");
        static_cast<QDialog *>(w)->accept();
    });
    EXPECT_EQ(prompter.promptForString({{"value", "start"}, {"placeholder", "hint"}, {"action", "Save"}}),
              std::optional<QString>("typed"));
    whenModalShows([](QWidget *w) { static_cast<QDialog *>(w)->reject(); });
    // A cancelled prompt gives nullopt even though the field held "start"; an accepted empty field
    // gives an empty string instead.
    EXPECT_EQ(prompter.promptForString({{"value", "start"}}), std::nullopt);
}

TEST(QtPrompter, QuestionAnswersTrueOnlyForTheFirstButton)
{
    bool dark = true;
    QtPrompter prompter([&] { return dark; });
    whenModalShows([](QWidget *w) {
        auto *box = static_cast<QMessageBox *>(w);
        EXPECT_EQ(box->text(), "Replace?");
        // Clicking the default button has to yield true, which also pins the first label,
        // "Replace", as the default.
        box->defaultButton()->click();
    });
    EXPECT_TRUE(prompter.question("Details", "Replace?", "Replace", "Cancel"));
    whenModalShows([](QWidget *w) {
        auto *box = static_cast<QMessageBox *>(w);
        for (QAbstractButton *b : box->buttons())
            if (b->text() == "Keep")
                b->click();
    });
    EXPECT_FALSE(prompter.question("Details", "Replace?", "Replace", "Keep"));
}


// Alerts name outside things (a file, a theme's name): a name that looks like
// markup shows as written, in the headline and in the details.
TEST(QtPrompter, EveryAlertShowsItsTextsAsWritten)
{
    QtPrompter prompter;
    const QString title = "<b>Theme</b> <img src=x>";
    const QString message = "The theme \"<a href='x'>Sea</a>\" is installed.";
    QStringList shown;
    const auto collect = [&](QWidget *w) {
        // Labels with other texts are passed over, so a dialog that altered either text would
        // leave its entry out and fail the comparison at the end.
        for (QLabel *label : w->findChildren<QLabel *>())
            if (label->text() == title || label->text() == message)
                shown << QString("%1:%2").arg(label->text() == title ? "title" : "message")
                             .arg(label->textFormat() == Qt::PlainText ? "plain" : "markup");
        // Message boxes are closed through a button, the other dialogs by rejecting them; the
        // return values do not matter here.
        if (auto *box = qobject_cast<QMessageBox *>(w))
            box->buttons().first()->click();
        else
            static_cast<QDialog *>(w)->reject();
    };
    whenModalShows(collect);
    prompter.basicAlert(title, message);
    whenModalShows(collect);
    // The details come first and the headline second, the reverse of basicAlert.
    prompter.question(message, title, "Replace", "Cancel");
    whenModalShows(collect);
    prompter.choose(message, title, {"One", "Two"});
    whenModalShows(collect);
    prompter.promptForString({{"title", title}, {"message", message}});
    // Four dialogs with two labels each give eight entries; sorting removes the dependence on the
    // order in which labels are found.
    shown.sort();
    EXPECT_EQ(shown, QStringList({"message:plain", "message:plain", "message:plain", "message:plain", "title:plain",
                                  "title:plain", "title:plain", "title:plain"}));
}

} // namespace
} // namespace zunds
