/*
 * Holds one fixed table of chat models and answers two questions about a model name:
 * chatModelTitle scans the table for an exact match, while modelUsesDefaultTemperature looks only
 * at how the name begins and so also answers for names the table lacks.
 */
#include "ai/assistant/modelcatalogue.h"

namespace zunds {

const QList<ChatModel> &chatModelCatalogue()
{
    // Built on the first call and shared by later ones, so the returned reference stays valid
    // until the program exits.
    static const QList<ChatModel> models = {
        {QStringLiteral("gpt-5.5"), QStringLiteral("GPT-5.5")},
        {QStringLiteral("gpt-5.5-pro"), QStringLiteral("GPT-5.5 Pro")},
        {QStringLiteral("gpt-5.4"), QStringLiteral("GPT-5.4")},
        {QStringLiteral("gpt-5.4-pro"), QStringLiteral("GPT-5.4 Pro")},
        {QStringLiteral("gpt-5.4-mini"), QStringLiteral("GPT-5.4 Mini")},
        {QStringLiteral("gpt-5.4-nano"), QStringLiteral("GPT-5.4 Nano")},
        {QStringLiteral("gpt-5"), QStringLiteral("GPT-5")},
        {QStringLiteral("gpt-5-mini"), QStringLiteral("GPT-5 mini")},
        {QStringLiteral("gpt-5-nano"), QStringLiteral("GPT-5 nano")},
        {QStringLiteral("gpt-4.1"), QStringLiteral("GPT-4.1")},
        {QStringLiteral("gpt-4.1-mini"), QStringLiteral("GPT-4.1 mini")},
        {QStringLiteral("gpt-4o-mini"), QStringLiteral("GPT-4o mini")},
        {QStringLiteral("gpt-4"), QStringLiteral("GPT-4")},
        {QStringLiteral("o3"), QStringLiteral("OpenAI o3")},
        {QStringLiteral("o4-mini"), QStringLiteral("OpenAI o4-mini (Deprecated)")},
        {QStringLiteral("gpt-4o"), QStringLiteral("GPT-4o (Deprecated)")},
        {QStringLiteral("gpt-4-turbo"), QStringLiteral("GPT-4 Turbo (Deprecated)")},
        {QStringLiteral("gpt-4.1-nano"), QStringLiteral("GPT-4.1 nano (Deprecated)")},
        {QStringLiteral("gpt-3.5-turbo-16k"), QStringLiteral("GPT-3.5 Turbo 16K (Deprecated)")},
        {QStringLiteral("gpt-3.5-turbo"), QStringLiteral("GPT-3.5 Turbo (Deprecated)")},
    };
    return models;
}

QString chatModelTitle(const QString &name)
{
    for (const ChatModel &model : chatModelCatalogue())
        if (model.name == name)
            return model.title;
    // A literal, not a lookup: the known name "gpt-3.5-turbo" returns its catalogue title, which
    // carries the "(Deprecated)" mark.
    return QStringLiteral("GPT-3.5 Turbo");
}

bool modelUsesDefaultTemperature(const QString &model)
{
    // "gpt-5.4-mini" matches "gpt-5" and "o4-mini" matches "o4", but "gpt-4o" matches none.
    for (const char *prefix : {"gpt-5", "o1", "o3", "o4"})
        if (model.startsWith(QLatin1String(prefix)))
            return true;
    return false;
}

} // namespace zunds
