#pragma once

#include "ai/assistant/cannedreplies.h"
#include "ai/assistant/chatlog.h"
#include "platform/speechcommands.h"

#include <QString>

#include <memory>

namespace zunds {

class Preferences;

// The assistant's values for the whole run, shared by its window, the
// settings panel and the chat service's requests; they outlive the window.
// Main thread only.
struct AssistantState
{
    // "zunds" (the local interpreter), "apple" (the on-device model) or "gpt".
    QString agent = QStringLiteral("zunds");
    QString model = QStringLiteral("gpt-3.5-turbo");
    QString apiKey;
    bool apiKeyStored = false; // a key item exists, even an empty one
    // No secret store took the key: it is kept only until the program quits.
    bool apiKeyInMemoryOnly = false;
    int maxCompletionTokens = 150;
    ChatLog chat;
    bool busy = false;
    // The spoken-command switch as the last toggleHeyZunds read it, and the
    // recogniser listening while it is on.
    bool wakePhrase = false;
    std::unique_ptr<SpeechCommandRecognizer> recognizer;
    // Picks the words of the assistant's own replies.
    AssistantRandom random = systemAssistantRandom();

    bool hasAPIKey() const { return !apiKey.isEmpty(); }
};

AssistantState &assistantState();
// Back to the values of a fresh run (tests).
void resetAssistantState();

// The token limit typed into the settings panel: a number below 1 (or no
// number) becomes 150.
int assistantTokenLimitFromText(const QString &text);

// The user defaults of the assistant.
namespace assistantpref {
inline constexpr char agent[] = "AI_agent";
inline constexpr char model[] = "openAI_Modal";
inline constexpr char maxTokens[] = "openAI_maxToken";
inline constexpr char autoLaunch[] = "autoLaunchAssistant";
inline constexpr char heyZunds[] = "heyZunds";
} // namespace assistantpref

} // namespace zunds
