#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QObject;

namespace zunds {

// The system's spoken-command recogniser: it listens, while the program is in
// the foreground, for a fixed list of phrases and reports each one it hears.
// This system has none: `available()` is false and `create` makes nothing;
// tests install a scripted one.
class SpeechCommandRecognizer
{
public:
    using Recognized = std::function<void(const QString &phrase)>;
    using Factory = std::function<std::unique_ptr<SpeechCommandRecognizer>(
        const QStringList &commands, const QString &title, Recognized recognized)>;

    virtual ~SpeechCommandRecognizer() = default;
    virtual void startListening() = 0;
    virtual void stopListening() = 0;

    static bool available();
    // A new recogniser for the phrases, its list shown under `title`;
    // nothing when the system has no recogniser.
    static std::unique_ptr<SpeechCommandRecognizer> create(const QStringList &commands, const QString &title,
                                                           Recognized recognized);
    // Replaces the system's (an empty factory restores it).
    static void installFactory(Factory factory);
};

// The system's dictation into a text field. This system has none.
class Dictation
{
public:
    virtual ~Dictation() = default;
    virtual bool available() const = 0;
    // Starts dictation into the focused text field `field`.
    virtual void startDictation(QObject *field) = 0;

    static std::shared_ptr<Dictation> installed();
    // Replaces it (nullptr restores this system's own).
    static void install(std::shared_ptr<Dictation> dictation);
};

// What the assistant's settings say when there is no recogniser.
QString spokenCommandsUnavailableText();

} // namespace zunds
