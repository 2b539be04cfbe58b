// The stand-ins of PageHooks, used until pages and navigation installs its own.
#include "pages/pagehooks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zunds {

namespace {

// Makes one page record from an id and a name. The title, keywords and description come from the
// project as a whole, so pages of the same old project all receive the same values.
QVariantMap oldPage(const QString &pageID, const QString &name, const QVariantMap &oldProject)
{
    return {{QStringLiteral("pageId"), pageID},
            {QStringLiteral("name"), name},
            {QStringLiteral("title"), oldProject.value(QStringLiteral("oldProjectPageTitle")).toString()},
            {QStringLiteral("keywords"), oldProject.value(QStringLiteral("oldProjectKeyWords")).toString()},
            {QStringLiteral("pageDescription"),
             oldProject.value(QStringLiteral("oldProjectDescription")).toString()}};
}

// Returns the first key's value that is a non-empty string or a number, as text. The key order
// sets the priority: {"name": "", "title": "News"} gives "News" for the keys name, title.
QString firstText(const QJsonObject &entry, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue v = entry.value(QLatin1String(key));
        if (v.isString() && !v.toString().isEmpty())
            return v.toString();
        if (v.isDouble())
            return QString::number(v.toInteger());
    }
    return QString();
}

} // namespace

QVariantList PageHooks::triggerPopulatePageMenuForOldProjects(const QString &, const QVariantMap &oldProject)
{
    // Text that does not parse leaves a null document, so neither branch runs and no page is
    // answered.
    const QJsonDocument table =
        QJsonDocument::fromJson(oldProject.value(QStringLiteral("pageTableText")).toString().toUtf8());
    QVariantList pages;
    if (table.isObject()) {
        const QJsonObject byID = table.object();
        // The map form uses the key as page id; its value is either the name itself or an object
        // holding it.
        for (auto it = byID.begin(); it != byID.end(); ++it) {
            const QString name = it.value().isString() ? it.value().toString()
                                                       : firstText(it.value().toObject(), {"name", "title"});
            pages.append(oldPage(it.key(), name, oldProject));
        }
    } else if (table.isArray()) {
        for (const QJsonValue &value : table.array()) {
            const QJsonObject entry = value.toObject();
            const QString pageID = firstText(entry, {"pageID", "pageId", "id"});
            // A list entry without an id is dropped, as nothing could refer to it.
            if (!pageID.isEmpty())
                pages.append(oldPage(pageID, firstText(entry, {"name", "title"}), oldProject));
        }
    }
    return pages;
}

} // namespace zunds
