/*
 * Picks out the image editors that have a desktop entry on this machine, keeping the order of the
 * given list and taking the icon and path from the entry.
 */
#include "platform/imageeditors.h"

#include "platform/browsers.h"

namespace zunds {

QList<InstalledImageEditor> findInstalledImageEditors(const QList<std::pair<QString, QString>> &editors,
                                                      const QStringList &applicationDirs)
{
    QList<InstalledImageEditor> installed;
    for (const auto &[identifier, title] : editors) {
        const DesktopEntryInfo entry = findDesktopEntryInfo(identifier + QStringLiteral(".desktop"), applicationDirs);
        // An empty path is the sign that no entry was found.
        if (!entry.path.isEmpty())
            installed.append({identifier, title, entry.icon, entry.path});
    }
    return installed;
}

} // namespace zunds
