/*
 * Lists the site outputs, builds the pop-up's items for a project and applies a chosen output.
 * Applying stores the value first, then notifies the host, and only for Dulm goes on to a question
 * that may change page settings as well.
 */
#include "site/settings/projectoutput.h"

#include "model/project/projectstate.h"

#include <QCoreApplication>

namespace zunds {

const QList<ProjectOutputType> &projectOutputTypes()
{
    // Built once, so the translated title keeps the language in use at the first call.
    static const QList<ProjectOutputType> types = {
        {QStringLiteral("static"), QCoreApplication::translate("ProjectOutput", "None"), false},
        {QStringLiteral("wordpress"), QStringLiteral("Wordpress"), false},
        {QStringLiteral("october"), QStringLiteral("October CMS"), false},
        {QStringLiteral("dulm"), QStringLiteral("Dulm"), true},
        {QStringLiteral("cushy"), QStringLiteral("Cushy"), false},
        {QStringLiteral("surreal"), QStringLiteral("Surreal"), false},
    };
    return types;
}

QList<QPair<QString, QString>> projectOutputMenuItems(const QString &current, bool dulmCoreInstalled)
{
    QList<QPair<QString, QString>> items;
    // An empty output counts as known, so no blank item is added at the end.
    bool known = current.isEmpty();
    for (const ProjectOutputType &type : projectOutputTypes()) {
        known = known || type.value == current;
        // A project already set to Dulm still sees it without the add-on; other projects don't.
        if (!type.needsDulmCore || dulmCoreInstalled || type.value == current)
            items << qMakePair(type.value, type.title);
    }
    if (!known)
        items << qMakePair(current, current);
    return items;
}

ProjectOutputResult applyProjectOutput(ProjectOutputHost &host, const QString &value)
{
    ProjectOutputResult result;
    ProjectState *state = host.state ? host.state() : nullptr;
    if (!state || value.isEmpty())
        return result;
    // Compared before the value is overwritten. The notifications below run even when the output
    // stays the same.
    result.changed = state->projectCMS != value;
    state->projectCMS = value;
    if (host.toggleWordpressPageOptions)
        host.toggleWordpressPageOptions();
    if (host.outputChanged)
        host.outputChanged();
    if (host.setProjectStateUnsaved)
        host.setProjectStateUnsaved();
    if (value != QLatin1String("dulm") || !host.question)
        return result;
    const bool yes = host.question(
        QCoreApplication::translate("ProjectOutput",
                                    "Dulm CMS requires that all pages have the PHP suffix and the clean URL export "
                                    "option enabled. Would you like to enable these settings?"),
        QStringLiteral("Dulm CMS"), QCoreApplication::translate("ProjectOutput", "Yes"),
        QCoreApplication::translate("ProjectOutput", "Cancel"));
    // The question is modal: the project may be gone after it.
    state = host.state ? host.state() : nullptr;
    // Declining keeps Dulm as the output; only the page and export settings are left alone.
    if (!yes || !state)
        return result;
    state->defaultPageExt = QStringLiteral("php");
    if (host.updateValueForAllPages)
        host.updateValueForAllPages(QStringLiteral("pageSuffix"), QStringLiteral("php"));
    if (host.updateExportSetting)
        host.updateExportSetting(QStringLiteral("cleanURL"), true);
    result.dulmSettings = true;
    return result;
}

} // namespace zunds
