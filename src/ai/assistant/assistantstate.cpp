#include "ai/assistant/assistantstate.h"

#include <QRegularExpression>

namespace zunds {

namespace {
AssistantState &storage()
{
    static AssistantState state;
    return state;
}
} // namespace

AssistantState &assistantState()
{
    return storage();
}

void resetAssistantState()
{
    storage() = AssistantState();
}

int assistantTokenLimitFromText(const QString &text)
{
    // As a number field reads its text: the leading whole number, if any.
    static const QRegularExpression leading(QStringLiteral("^\\s*([-+]?\\d{1,9})"));
    const auto match = leading.match(text);
    const int value = match.hasMatch() ? match.captured(1).toInt() : 0;
    return value >= 1 ? value : 150;
}

} // namespace zunds
