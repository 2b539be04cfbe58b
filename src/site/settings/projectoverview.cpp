/*
 * Turns a project's state into plain values that a window can show: label and value facts, the
 * components in use and the logged editing sessions. projectOverview() only reads the state; what
 * the state can't tell, such as theme names and installed components, comes through the lookups
 * the caller hands in. Archived values go through deref() before their type or content is read.
 * Odd or empty values become a default text, a zero or the raw value.
 */
#include "site/settings/projectoverview.h"

#include "model/project/projectstate.h"
#include "model/text/displaytexts.h"
#include "site/settings/projectoutput.h"

#include <QCoreApplication>
#include <QVariantMap>

namespace zunds {

namespace {

QString overviewText(const char *text)
{
    return QCoreApplication::translate("ProjectOverview", text);
}

// A value that is no array counts as 0, so a fact row can still be shown for it.
qsizetype overviewItemCount(const archive::Value &value)
{
    const archive::Value &v = value.deref();
    return v.isArray() ? qsizetype(v.items().size()) : 0;
}

// Ids may be stored as numbers or as strings. Both end up as text, so 12 and "12" count as the
// same id in the duplicate check and in the match against the installed records.
QString overviewItemText(const archive::Value &item)
{
    const archive::Value &v = item.deref();
    return v.isNumber() ? QString::number(v.toInteger()) : v.toString();
}

QString overviewOutputTitle(const QString &value)
{
    // An empty value takes the title of the first output type, so that list must not be empty. An
    // unknown value is shown as it stands.
    for (const ProjectOutputType &type : projectOutputTypes())
        if (type.value == value)
            return type.title;
    return value.isEmpty() ? projectOutputTypes().first().title : value;
}

QString overviewFrameworkTitle(const QString &value)
{
    if (value == QLatin1String("bootstrap5") || value.isEmpty())
        return QStringLiteral("Bootstrap 5");
    if (value == QLatin1String("bootstrap4"))
        return QStringLiteral("Bootstrap 4");
    return value;
}

} // namespace

QString overviewDuration(double seconds)
{
    // The cast drops the fraction: 59.9 seconds are formatted as 59.
    return formatTimeFromSeconds(qint64(seconds));
}

ProjectOverview projectOverview(const ProjectState &state, const OverviewLookups &lookups)
{
    ProjectOverview o;
    int codePages = 0;
    for (const pageObjPtr &page : state.pageData)
        if (page && page->type() == QLatin1String("code"))
            ++codePages;
    QString theme = overviewText("No Theme");
    if (!state.projectThemeID.isEmpty() && state.projectThemeID != QLatin1String("none")) {
        // With no lookup, or one that finds no name, the id itself is shown, so the user still
        // learns which theme the project asks for.
        const QString name = lookups.themeName ? lookups.themeName(state.projectThemeID) : QString();
        theme = name.isEmpty() ? overviewText("%1 (not installed)").arg(state.projectThemeID) : name;
    }
    // One swatch entry is left out of the colour count: 5 entries give 4. The qMax keeps an empty
    // list at 0 instead of -1.
    o.facts = {
        {overviewText("Pages"), QString::number(state.pageData.size())},
        {overviewText("Code Pages"), QString::number(codePages)},
        {overviewText("Assets"), QString::number(overviewItemCount(state.projectAssetArray))},
        {overviewText("Classes"), QString::number(overviewItemCount(state.customClassNameArray))},
        {overviewText("Global Colours"), QString::number(qMax<qsizetype>(0, state.swatchThumb.size() - 1))},
        {overviewText("Interactions"), QString::number(overviewItemCount(state.customInteractionArray))},
        {overviewText("Navigation Menus"), QString::number(overviewItemCount(state.menuData))},
        {overviewText("Attachments"), QString::number(overviewItemCount(state.projectAttachmentArray))},
        {overviewText("Output"), overviewOutputTitle(state.projectCMS)},
        {overviewText("Framework"), overviewFrameworkTitle(state.frameworkVersion)},
        {overviewText("Theme"), theme},
        {overviewText("Language"), state.projectLang.isEmpty() ? QStringLiteral("Default") : state.projectLang},
        {overviewText("Page Suffix"), state.defaultPageExt.isEmpty() ? QStringLiteral("html") : state.defaultPageExt},
    };

    QStringList seen;
    for (const archive::Value &item : state.usedCustomFeskIDs.deref().items()) {
        // Empty ids and repeats are skipped; the first occurrence sets a component's place in the
        // list.
        const QString id = overviewItemText(item);
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen << id;
        OverviewComponent component{id, QString(), false};
        for (const QVariant &record : lookups.installedComponents) {
            const QVariantMap map = record.toMap();
            if (map.value(QStringLiteral("feskID")).toString() == id) {
                component.installed = true;
                component.title = map.value(QStringLiteral("title")).toString();
                break;
            }
        }
        // The title may stay empty here; the caller decides what to show then.
        if (!component.installed && lookups.reportedName)
            component.title = lookups.reportedName(id);
        o.components << component;
    }

    QVariantList lengths;
    for (const archive::Value &item : state.projectProgressData.deref().items()) {
        const archive::Value &entry = item.deref();
        OverviewSession session;
        session.date = entry.value(QStringLiteral("date")).deref().toString();
        session.start = entry.value(QStringLiteral("start")).deref().toString();
        session.end = entry.value(QStringLiteral("end")).deref().toString();
        // Text that is no number reads as 0 and a negative length is raised to 0, so a bad entry
        // can't lower the total.
        session.seconds = qMax(0.0, entry.value(QStringLiteral("length")).deref().toString().toDouble());
        o.totalSeconds += session.seconds;
        lengths << session.seconds;
        o.sessions << session;
    }
    // Added after the loop because it needs the lengths of the sessions, which makes it the last
    // fact.
    o.facts << qMakePair(overviewText("Editing Time"), getTotalSessionTime(lengths));
    return o;
}

} // namespace zunds
