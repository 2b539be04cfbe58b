#pragma once

#include <QString>

#include <functional>

namespace zunds {

// A uniformly random whole number from 0 to bound - 1. The assistant's own
// replies pick their words with one; tests hand in a scripted one.
using AssistantRandom = std::function<int(int bound)>;
AssistantRandom systemAssistantRandom();

// The assistant's reply to a command it ran: with success false "One
// moment..." when a key for the chat service is set, else "Sorry I can't
// help with that."; with success true a random phrase (thanks for thanks)
// and a random ending.
QString getLocalAIResponse(bool success, bool gratitude, bool hasAPIKey, const AssistantRandom &random);

// The first entry of a chat: "Hey <login>, " and a random question.
QString welcomeMessage(const QString &loginName, const AssistantRandom &random);
// The user's login name for the greeting.
QString assistantLoginName();

// True when the text contains "I'm sorry," or is empty: such an answer is
// shown but not applied.
bool isNegativeSentence(const QString &text);

// What the window answers when the chosen agent cannot run.
QString noAgentApology();
// What the local interpreter answers when no rule handled a command.
QString notHandledReply();

} // namespace zunds
