#pragma once

#include <QList>
#include <QString>

namespace zunds {

// One model the settings panel offers: the name sent to the service and the
// title shown.
struct ChatModel
{
    QString name;
    QString title;
};

// The models, in the order the settings panel lists them.
const QList<ChatModel> &chatModelCatalogue();

// The title of the model with that name; "GPT-3.5 Turbo" for a name the
// catalogue does not know.
QString chatModelTitle(const QString &name);

// Models that take only the service's own sampling temperature: names that
// begin with "gpt-5", "o1", "o3" or "o4" (case-sensitive).
bool modelUsesDefaultTemperature(const QString &model);

} // namespace zunds
