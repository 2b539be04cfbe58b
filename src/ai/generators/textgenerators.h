#pragma once

#include "platform/languagemodel.h"

#include <QString>

#include <functional>
#include <optional>

namespace zunds {

// Three small writers on the on-device language model. Each is called on the
// main thread and calls its completion exactly once: errors found before the
// model runs at once, inside the call; the model's answer later, on the main
// thread. Every call makes a new session, so nothing carries over.
using GeneratorCompletion = std::function<void(std::optional<QString> text, std::optional<OnDeviceError> error)>;

// One meta description ("description") or social-card description ("social")
// of a page from an outline of its text.
class FMSEOMetaGenerator
{
public:
    static FMSEOMetaGenerator &shared();
    void generateMeta(const QString &content, int maxChars, const QString &brand, const QString &type,
                      GeneratorCompletion completion);

    static QString instructions(int maxChars, const QString &brand, const QString &type);
    static QString prompt(const QString &content, const QString &type);
    // Quotes and blanks off, cut at a word within the limit, a final full stop.
    static QString cleanUp(const QString &answer, int maxChars);
};

// One short ALT text from image tags.
class FMDescriptionGenerator
{
public:
    static FMDescriptionGenerator &shared();
    void generateFromTags(const QString &tags, int maxWords, GeneratorCompletion completion);

    // 'sunset beach, palm  tree' -> 'sunset, beach, palm, tree'.
    static QString joinedTags(const QString &tags);
    static QString instructions(int maxWords);
    static QString prompt(const QString &joinedTags, int maxWords);
    // Fences, quotes, a "Description:" label and a final full stop off; an
    // empty text when nothing is left.
    static QString cleanUp(const QString &answer);
};

// Answers, generates (type 0) or edits (type 1) text, or chats (type 2), for
// the AI assistant. The answer is handed on as the model wrote it.
class FMchatBot
{
public:
    static FMchatBot &shared();
    void ask(const QString &question, const QString &sourceContent, int type, GeneratorCompletion completion);

    static QString instructions(const QString &sourceContent, int type);
};

} // namespace zunds
