#pragma once

#include "platform/prompter.h"

#include <QList>
#include <QStringList>

namespace zunds::test {

// Answers questions from a script and records what was asked, so tests can
// check both the texts shown and the road taken after each answer.
class ScriptedPrompter : public Prompter
{
public:
    struct Shown {
        QString kind; // "alert", "question" or "prompt"
        QString title;
        QString message;
    };

    QList<bool> questionAnswers;             // consumed in order; default false
    QList<std::optional<QString>> textAnswers; // consumed in order; default nullopt
    QList<int> choiceAnswers;                  // consumed in order; default the last (cancel)
    QList<Shown> shown;

    void basicAlert(const QString &title, const QString &message) override
    {
        shown.append({QStringLiteral("alert"), title, message});
    }
    bool question(const QString &message, const QString &title, const QString &, const QString &) override
    {
        shown.append({QStringLiteral("question"), title, message});
        return questionAnswers.isEmpty() ? false : questionAnswers.takeFirst();
    }
    int choose(const QString &message, const QString &title, const QStringList &buttons) override
    {
        shown.append({QStringLiteral("choice"), title, message});
        return choiceAnswers.isEmpty() ? int(buttons.size()) - 1 : choiceAnswers.takeFirst();
    }
    std::optional<QString> promptForString(const QVariantMap &config) override
    {
        shown.append({QStringLiteral("prompt"), config.value(QStringLiteral("title")).toString(),
                      config.value(QStringLiteral("message")).toString()});
        return textAnswers.isEmpty() ? std::nullopt : textAnswers.takeFirst();
    }
};

} // namespace zunds::test
