/*
 * Keeps two process-wide slots, one for a factory of recognisers and one for a dictation object,
 * and answers the static calls from whatever is in them at that moment. An empty slot stands for a
 * system without the feature: no recogniser is made, and dictation falls back to an object that
 * reports itself unavailable. Recognisers already created are not touched by a later install.
 */
#include "platform/speechcommands.h"

#include <QCoreApplication>

namespace zunds {

namespace {

// Built on first use, so an install made during another file's static initialisation already finds
// it.
SpeechCommandRecognizer::Factory &recognizerFactory()
{
    static SpeechCommandRecognizer::Factory factory;
    return factory;
}

class UnavailableDictation : public Dictation
{
public:
    bool available() const override { return false; }
    void startDictation(QObject *) override {}
};

std::shared_ptr<Dictation> &installedDictation()
{
    static std::shared_ptr<Dictation> dictation;
    return dictation;
}

} // namespace

bool SpeechCommandRecognizer::available()
{
    return bool(recognizerFactory());
}

std::unique_ptr<SpeechCommandRecognizer> SpeechCommandRecognizer::create(const QStringList &commands,
                                                                         const QString &title, Recognized recognized)
{
    if (!recognizerFactory())
        return nullptr;
    return recognizerFactory()(commands, title, std::move(recognized));
}

void SpeechCommandRecognizer::installFactory(Factory factory)
{
    recognizerFactory() = std::move(factory);
}

// The fallback means a caller gets an object to ask even when nothing was installed.
std::shared_ptr<Dictation> Dictation::installed()
{
    static const std::shared_ptr<Dictation> unavailable = std::make_shared<UnavailableDictation>();
    return installedDictation() ? installedDictation() : unavailable;
}

void Dictation::install(std::shared_ptr<Dictation> dictation)
{
    installedDictation() = std::move(dictation);
}

QString spokenCommandsUnavailableText()
{
    return QCoreApplication::translate("SpeechCommandRecognizer", "Spoken commands are not available on this system.");
}

} // namespace zunds
