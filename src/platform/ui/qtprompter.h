#pragma once

#include "platform/prompter.h"

#include <functional>

class QWidget;

namespace zunds {

// Modal alerts and prompts with Qt widgets. Texts of the two-button question
// and the prompt go through the translation table first (an untranslated text
// shows as passed); the one-button alert shows its texts exactly as given.
class QtPrompter : public Prompter
{
public:
    // darkInterface tells whether alerts should take the dark appearance.
    explicit QtPrompter(std::function<bool()> darkInterface = {});

    void basicAlert(const QString &title, const QString &message) override;
    bool question(const QString &message, const QString &title, const QString &firstButton,
                  const QString &secondButton) override;
    std::optional<QString> promptForString(const QVariantMap &config) override;
    int choose(const QString &message, const QString &title, const QStringList &buttons) override;

    // The dark palette alerts use while the interface is dark.
    static void applyDarkAppearance(QWidget *widget);

private:
    bool dark() const { return m_darkInterface && m_darkInterface(); }

    std::function<bool()> m_darkInterface;
};

} // namespace zunds
