// Taking over an earlier version's support folder and preferences.
#include "app/delegate/appdelegate.h"

#include "app/support/previousversionmigration.h"
#include "components/componenthooks.h"

namespace zunds {

// Wires the job to the delegate and starts it. Hooks and the self-deletion are set before start(),
// so the job can call back from its first step. The delegate is parent and is captured by the
// lambdas; callers must not keep the returned pointer past finished().
PreviousVersionMigration *AppDelegate::migratePreviousZundsResources()
{
    auto *migration = new PreviousVersionMigration(m_supportFolderPath, m_resourceRoot, m_prefs, this);
    migration->hooks.installMissingGoogleFonts = [this] { installMissingGoogleFonts(); };
    migration->hooks.setUpCustomClassLibraryArray = [this] { setUpCustomClassLibraryArray(); };
    migration->hooks.setUpIconLibrary = [this] { setUpIconLibrary(); };
    migration->hooks.installCoreCustomFesks = [] { componentHooks().installCoreCustomFesks(); };
    migration->hooks.setZundLibraryList = [this](const QVariantList &list) { m_zundLibraryList = list; };
    connect(migration, &PreviousVersionMigration::finished, migration, &QObject::deleteLater);
    migration->start();
    return migration;
}

} // namespace zunds
