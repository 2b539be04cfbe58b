/*
 * Runs the framework upgrade as a single guarded sequence: check the target, ask the user, then
 * change the project state and tell the host. Nothing is changed before the user agrees, and the
 * host's callbacks for the later steps may each be unset.
 */
#include "site/settings/frameworkmigration.h"

#include "model/project/projectstate.h"
#include "model/text/jsliteral.h"

#include <QCoreApplication>

namespace zunds {

FrameworkMigration migrateProjectFramework(FrameworkMigrationHost &host, const QString &target)
{
    ProjectState *state = host.state ? host.state() : nullptr;
    if (!state || target == state->frameworkVersion || target != QLatin1String("bootstrap5"))
        return FrameworkMigration::NothingToDo;
    // A project without a stored version is presented as bootstrap4 in the question.
    const QString current = state->frameworkVersion.isEmpty() ? QStringLiteral("bootstrap4") : state->frameworkVersion;
    const QString message =
        QCoreApplication::translate("FrameworkMigration",
                                    "You are about to upgrade the framework of this project from %1 to %2. Please "
                                    "note, this cannot be undone. Are you sure you would like to continue?")
            .arg(current, target);
    // Without a way to ask, the upgrade counts as declined, because it can't be undone.
    if (!host.question
        || !host.question(message, QCoreApplication::translate("FrameworkMigration", "Migrate"),
                          QCoreApplication::translate("FrameworkMigration", "Yes, migrate project"),
                          QCoreApplication::translate("FrameworkMigration", "Cancel")))
        return FrameworkMigration::Declined;
    // The question is modal: the project may be gone after it.
    state = host.state ? host.state() : nullptr;
    if (!state)
        return FrameworkMigration::Declined;
    // The new version is stored before the bars reload, so they can list the new framework's
    // components.
    state->frameworkVersion = target;
    if (host.executeJS)
        host.executeJS(QStringLiteral("migrateProjectBS5(%1);").arg(jsLiteral(target)));
    if (host.setProjectStateUnsaved)
        host.setProjectStateUnsaved();
    if (host.reloadFeskBars)
        host.reloadFeskBars();
    return FrameworkMigration::Migrated;
}

} // namespace zunds
