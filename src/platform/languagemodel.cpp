/*
 * Hands out the language model the program uses and, while none is installed, a built-in one that
 * reports itself unavailable and answers each prompt with an error. install() and installed()
 * share one pointer, and onDeviceAIAvailable() asks whichever model that yields.
 */
#include "platform/languagemodel.h"

#include <QCoreApplication>

namespace zunds {

namespace {

// This system has no on-device language model.
class UnavailableLanguageModel : public LanguageModel
{
public:
    Availability availability() const override { return {false, notAvailableOnThisSystem()}; }
    void respond(const QString &, const QString &, Completion completion) override
    {
        // Runs on the calling thread, before respond() returns.
        completion(std::nullopt, OnDeviceError{QStringLiteral("LanguageModel"), 1,
                                               QCoreApplication::translate(
                                                   "LanguageModel",
                                                   "The on-device language model is not available on this system.")});
    }
};

std::shared_ptr<LanguageModel> &installedLanguageModel()
{
    // Built at first use, so it is ready even for a call made during static initialization.
    static std::shared_ptr<LanguageModel> model;
    return model;
}

} // namespace

QString notAvailableOnThisSystem()
{
    return QCoreApplication::translate("LanguageModel", "not available on this system");
}

std::shared_ptr<LanguageModel> LanguageModel::installed()
{
    static const std::shared_ptr<LanguageModel> unavailable = std::make_shared<UnavailableLanguageModel>();
    // An empty pointer selects the shared fallback, so callers never get null.
    return installedLanguageModel() ? installedLanguageModel() : unavailable;
}

void LanguageModel::install(std::shared_ptr<LanguageModel> model)
{
    installedLanguageModel() = std::move(model);
}

bool onDeviceAIAvailable()
{
    return LanguageModel::installed()->availability().available;
}

} // namespace zunds
