/*
 * Filters a page's JSON message down to the settings it may write, passing values on unconverted
 * and collecting the refused keys if the caller wants them.
 */
#include "site/settings/pagesettingsmessage.h"

#include "ai/bridge/projectfacts.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace zunds {

BridgeSettingValues projectSettingsFromPage(const QString &jsonText, QStringList *refused)
{
    BridgeSettingValues values;
    const QJsonDocument document = QJsonDocument::fromJson(jsonText.toUtf8());
    // Malformed text and a top-level array both end here, with no values returned.
    if (!document.isObject()) {
        if (refused)
            *refused << QStringLiteral("(not a JSON object)");
        return values;
    }
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (findBridgeProjectSetting(it.key()) && it.value().isString())
            values.append({it.key(), it.value()});
        else if (refused)
            *refused << it.key();
    }
    return values;
}

} // namespace zunds
