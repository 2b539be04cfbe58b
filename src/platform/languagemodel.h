#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace zunds {

// An error of the on-device services: a domain, a code and the text shown.
struct OnDeviceError
{
    QString domain;
    int code = 0;
    QString message;
};

// The operating system's on-device language model: one answer per prompt,
// each in a new session with its own instructions. Linux has none; the
// installed model then reports itself unavailable with the reason "not
// available on this system".
class LanguageModel
{
public:
    struct Availability
    {
        bool available = false;
        QString reason; // why not, as the system puts it
    };
    using Completion = std::function<void(std::optional<QString> text, std::optional<OnDeviceError> error)>;

    virtual ~LanguageModel() = default;
    virtual Availability availability() const = 0;
    // Calls the completion exactly once, on any thread: with the model's text,
    // or with nothing and the error the model raised.
    virtual void respond(const QString &instructions, const QString &prompt, Completion completion) = 0;

    // The one the program uses. Callers that hand work to another thread keep
    // the pointer, so a replacement meanwhile leaves their work alone.
    static std::shared_ptr<LanguageModel> installed();
    // Replaces it (nullptr restores this system's own).
    static void install(std::shared_ptr<LanguageModel> model);
};

// The reason the Linux services give for being unavailable.
QString notAvailableOnThisSystem();

// The program-wide on-device flag: whether on-device AI features may be
// offered now. Asked afresh each time, so a model that becomes available is
// offered without a restart.
bool onDeviceAIAvailable();

} // namespace zunds
