#pragma once

#include <QString>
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
};

} // namespace zunds
