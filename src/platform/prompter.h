#pragma once

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <optional>

namespace zunds {

// Modal questions to the user. Core code asks through this interface and never
// opens a dialog itself; the Qt implementation lives in platform/ui, tests
// answer with a scripted double.
class Prompter
{
public:
    virtual ~Prompter() = default;

    // One-button alert: headline and informative text, shown as passed.
    virtual void basicAlert(const QString &title, const QString &message) = 0;

    // Two-button question; true when the first (default) button was chosen.
    virtual bool question(const QString &message, const QString &title, const QString &firstButton,
                          const QString &secondButton) = 0;

    // One-line text prompt configured by title, message, value, placeholder,
    // action and cancel; nullopt when the second button was chosen.
    virtual std::optional<QString> promptForString(const QVariantMap &config) = 0;

    // Question with several buttons, the last one cancelling (Escape); the
    // index of the chosen button. The default asks the two-button question
    // with the first and last buttons.
    virtual int choose(const QString &message, const QString &title, const QStringList &buttons)
    {
        if (buttons.size() < 2)
            return 0;
        return question(message, title, buttons.first(), buttons.last()) ? 0 : int(buttons.size()) - 1;
    }
};

} // namespace zunds
