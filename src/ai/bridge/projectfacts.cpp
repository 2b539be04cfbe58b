/*
 * Turns gathered project facts into the JSON records the bridge reports, and works out which
 * settings an update may write. Reporting and writing have separate tables: both pair an outside
 * key with the project-file key behind it, while the writing table also carries a social card
 * entry and a code-zone flag. An update runs its keys through the writing table and comes out as a
 * plan of writes plus two flags. Nothing here stores a setting, so applying the plan is up to the
 * caller.
 */
#include "ai/bridge/projectfacts.h"

namespace zunds {

namespace {

// Reported settings: the record member and the project-file key it comes from.
const QList<QPair<QString, QString>> &reportedSettings()
{
    // The two names in a row differ only for analyticsTrackingCode, which is read from
    // googleTrackingCode. Row order does not show in the record, because QJsonObject keeps its
    // members sorted by key.
    static const QList<QPair<QString, QString>> table = {
        {QStringLiteral("frameworkVersion"), QStringLiteral("frameworkVersion")},
        {QStringLiteral("projHomePageID"), QStringLiteral("projHomePageID")},
        {QStringLiteral("projectLang"), QStringLiteral("projectLang")},
        {QStringLiteral("siteWebAddress"), QStringLiteral("siteWebAddress")},
        {QStringLiteral("siteName"), QStringLiteral("siteName")},
        {QStringLiteral("siteAuthor"), QStringLiteral("siteAuthor")},
        {QStringLiteral("siteVersion"), QStringLiteral("siteVersion")},
        {QStringLiteral("siteDesc"), QStringLiteral("siteDesc")},
        {QStringLiteral("siteTags"), QStringLiteral("siteTags")},
        {QStringLiteral("projectThemeID"), QStringLiteral("projectThemeID")},
        {QStringLiteral("bodyTagClasses"), QStringLiteral("bodyTagClasses")},
        {QStringLiteral("activeLinkClass"), QStringLiteral("activeLinkClass")},
        {QStringLiteral("analyticsTrackingCode"), QStringLiteral("googleTrackingCode")},
        {QStringLiteral("headerExtraCodeGlobal"), QStringLiteral("headerExtraCodeGlobal")},
        {QStringLiteral("footerExtraCodeGlobal"), QStringLiteral("footerExtraCodeGlobal")},
        {QStringLiteral("docStartExtraCodeGlobal"), QStringLiteral("docStartExtraCodeGlobal")},
        {QStringLiteral("docEndExtraCodeGlobal"), QStringLiteral("docEndExtraCodeGlobal")},
        {QStringLiteral("docAdditionalCSSCode"), QStringLiteral("docAdditionalCSSCode")},
        {QStringLiteral("docAdditionalJSCode"), QStringLiteral("docAdditionalJSCode")},
        {QStringLiteral("wpFunctionsExtraCode"), QStringLiteral("wpFunctionsExtraCode")},
    };
    return table;
}

// Builds a row whose outside key and project-file key are the same and which has no social card
// entry.
BridgeProjectSetting plain(const char *key, bool codeZone = false)
{
    return {QString::fromLatin1(key), QString::fromLatin1(key), QString(), codeZone};
}

} // namespace

QJsonObject projectInfoRecord(const BridgeProjectFacts &facts)
{
    QJsonObject record;
    record.insert(QStringLiteral("name"),
                  facts.name.isEmpty() ? QStringLiteral("Unsaved Project") : facts.name);
    record.insert(QStringLiteral("path"), facts.path);
    record.insert(QStringLiteral("projectID"), facts.projectID);
    record.insert(QStringLiteral("activePageID"), facts.activePageID);
    for (const auto &[member, setting] : reportedSettings())
        record.insert(member, facts.settings.value(setting));
    // These two have their own fields because they are entries inside one stored setting, so the
    // key-by-key loop above cannot supply them.
    record.insert(QStringLiteral("globalSocialCardTitle"), facts.socialCardTitle);
    record.insert(QStringLiteral("globalSocialCardDesc"), facts.socialCardDesc);
    // As doubles, whole counts stay exact up to 2^53.
    record.insert(QStringLiteral("pages"), double(facts.pages));
    record.insert(QStringLiteral("assets"), double(facts.assets));
    record.insert(QStringLiteral("classes"), double(facts.classes));
    return record;
}

QJsonObject openProjectEntry(const QString &name, const QString &path, const QString &projectID, bool active)
{
    return QJsonObject{{QStringLiteral("name"), name.isEmpty() ? QStringLiteral("Unsaved Project") : name},
                       {QStringLiteral("path"), path},
                       {QStringLiteral("projectID"), projectID},
                       {QStringLiteral("active"), active}};
}

const QList<BridgeProjectSetting> &bridgeProjectSettingsTable()
{
    // Both social card rows name the same project-file key, so a writer must look at
    // socialCardEntry to tell them apart.
    static const QList<BridgeProjectSetting> table = {
        plain("siteName"),
        plain("projHomePageID"),
        plain("siteWebAddress"),
        plain("siteAuthor"),
        plain("siteDesc"),
        plain("siteTags"),
        plain("siteVersion"),
        plain("projectLang"),
        plain("projectThemeID"),
        plain("bodyTagClasses"),
        plain("activeLinkClass"),
        {QStringLiteral("analyticsTrackingCode"), QStringLiteral("googleTrackingCode"), QString(), false},
        {QStringLiteral("globalSocialCardTitle"), QStringLiteral("globalSocialCardData"),
         QStringLiteral("socialCardTitle"), false},
        {QStringLiteral("globalSocialCardDesc"), QStringLiteral("globalSocialCardData"),
         QStringLiteral("socialCardDesc"), false},
        plain("headerExtraCodeGlobal", true),
        plain("footerExtraCodeGlobal", true),
        plain("docStartExtraCodeGlobal", true),
        plain("docEndExtraCodeGlobal", true),
        plain("docAdditionalCSSCode", true),
        plain("docAdditionalJSCode", true),
        plain("wpFunctionsExtraCode", true),
        plain("htaccessCode", true),
    };
    return table;
}

// Matches the exact, case-sensitive outside key. The result points into the static table, so it
// stays valid and must not be deleted; it is null for a key that cannot be written, such as
// frameworkVersion, which is only reported.
const BridgeProjectSetting *findBridgeProjectSetting(const QString &key)
{
    for (const BridgeProjectSetting &setting : bridgeProjectSettingsTable()) {
        if (setting.key == key)
            return &setting;
    }
    return nullptr;
}

// The predicate accepts every setting, which leaves the table lookup and the text check as the
// only filters.
BridgeSettingsPlan planProjectSettingsUpdate(const BridgeSettingValues &values)
{
    return planProjectSettingsUpdate(values, [](const QString &) { return true; });
}

BridgeSettingsPlan planProjectSettingsUpdate(const BridgeSettingValues &values,
                                             const std::function<bool(const QString &setting)> &snapshotHas)
{
    BridgeSettingsPlan plan;
    for (const auto &[key, value] : values) {
        // Both flags are set before the checks below, so {"projectThemeID": 5} sets themeTouched
        // although the number adds no write.
        if (key == QStringLiteral("projectThemeID"))
            plan.themeTouched = true;
        if (key == QStringLiteral("projHomePageID"))
            plan.homePageTouched = true;
        // The null test must come first, since the last test reads through target. The snapshot is
        // asked for the project-file key: analyticsTrackingCode is looked up as
        // googleTrackingCode. A key that fails is skipped and the rest still go on.
        const BridgeProjectSetting *target = findBridgeProjectSetting(key);
        if (!target || !value.isString() || !snapshotHas(target->setting))
            continue;
        // The row is copied into the plan. Empty text is still text here, so it is planned as a
        // write.
        plan.writes.append({*target, value.toString()});
    }
    return plan;
}

} // namespace zunds
