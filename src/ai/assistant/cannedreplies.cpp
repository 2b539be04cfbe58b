/*
 * Supplies the assistant's own wording: replies to commands, the greeting, the apologies, and a
 * check that recognises an apology in an answer. Variety comes from the AssistantRandom passed in,
 * which pickFrom turns into a list entry, so a scripted source gives repeatable text.
 * isNegativeSentence looks for the words noAgentApology starts with, so those two texts have to
 * change together.
 */
#include "ai/assistant/cannedreplies.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStringList>

namespace zunds {

namespace {

// An empty `random` picks the first entry, and qBound pulls a number outside the list back to its
// nearest end: with four words, 9 gives the last. `words` must not be empty.
QString pickFrom(const QStringList &words, const AssistantRandom &random)
{
    const int index = random ? random(int(words.size())) : 0;
    return words.value(qBound(0, index, int(words.size()) - 1));
}

} // namespace

AssistantRandom systemAssistantRandom()
{
    // A bound of 0 or less answers 0, so bounded() is only asked for a positive range.
    return [](int bound) { return bound > 0 ? int(QRandomGenerator::global()->bounded(bound)) : 0; };
}

QString getLocalAIResponse(bool success, bool gratitude, bool hasAPIKey, const AssistantRandom &random)
{
    if (!success)
        return hasAPIKey ? QStringLiteral("One moment...") : QStringLiteral("Sorry I can't help with that.");
    static const QStringList done = {
        QStringLiteral("All sorted"),      QStringLiteral("All done"),
        QStringLiteral("All finished"),    QStringLiteral("All taken care of"),
        QStringLiteral("Done"),            QStringLiteral("No problem"),
        QStringLiteral("No problemo"),     QStringLiteral("Done and dusted"),
        QStringLiteral("Mission accomplished"), QStringLiteral("It's done"),
        QStringLiteral("I'm done"),        QStringLiteral("Consider it done"),
        QStringLiteral("That's it, all done"), QStringLiteral("Happy to report task completion"),
        QStringLiteral("I've taken care of that")};
    static const QStringList thanks = {QStringLiteral("My pleasure"), QStringLiteral("You're Welcome"),
                                       QStringLiteral("What are friends for"), QStringLiteral("No worries")};
    // Fourteen endings of equal weight: the full stop and the exclamation
    // mark come up more often because they are listed more than once.
    static const QStringList endings = {
        QStringLiteral("."),  QStringLiteral("."),  QStringLiteral("."),  QStringLiteral("."),
        QStringLiteral("!"),  QStringLiteral("!"),  QString::fromUtf8(" \u2705"), QString::fromUtf8(" \U0001F37B"),
        QString::fromUtf8(" \U0001FAE1"), QString::fromUtf8(" \U0001F44D"), QString::fromUtf8(" \U0001F61C"),
        QString::fromUtf8(" \U0001F607"), QString::fromUtf8(" \U0001F60E"), QString::fromUtf8(" \U0001F64C")};
    // The phrase is drawn before the ending, so a scripted source needs two numbers in this order:
    // with gratitude set, 0 then 4 gives "My pleasure!". A failed command has returned above
    // without drawing.
    const QString phrase = pickFrom(gratitude ? thanks : done, random);
    return phrase + pickFrom(endings, random);
}

QString welcomeMessage(const QString &loginName, const AssistantRandom &random)
{
    static const QStringList questions = {QStringLiteral("Whats up?"), QStringLiteral("what can I do for you?"),
                                          QStringLiteral("how can I help?")};
    const QString greeting = QStringLiteral("Hey %1").arg(loginName);
    // Both values go in with one arg() call, so a percent sign and digit in the login name are not
    // taken for a placeholder.
    return QStringLiteral("%1, %2").arg(greeting, pickFrom(questions, random));
}

QString assistantLoginName()
{
    const QString user = qEnvironmentVariable("USER");
    // Without USER the last part of the home path serves: /home/guest gives "guest".
    return user.isEmpty() ? QDir::home().dirName() : user;
}

bool isNegativeSentence(const QString &text)
{
    return text.isEmpty() || text.contains(QLatin1String("I'm sorry,"));
}

QString noAgentApology()
{
    return QStringLiteral("I'm sorry, but I couldn't understand that command. To enhance my understanding, please "
                          "add a ChatGPT API key in the AI Assistant settings located at the top-right corner of "
                          "this window.");
}

QString notHandledReply()
{
    return QString::fromUtf8("Sorry I wasn't able to figure that out \U0001F605");
}

} // namespace zunds
