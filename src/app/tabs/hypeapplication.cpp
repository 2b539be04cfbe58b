/*
 * Finds an application's icon by reading its desktop entry from the given folders. The ids are
 * tried in their listed order, each through all folders in the caller's order, and the first icon
 * found wins.
 */
#include "app/tabs/hypeapplication.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace zunds {

QStringList hypeApplicationIDs()
{
    return {QStringLiteral("com.tumult.Hype4"), QStringLiteral("com.tumult.Hype5")};
}

namespace {

// The Icon key of a desktop entry's main group; "" when it has none.
QString desktopEntryIcon(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream in(&file);
    bool inMain = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Any other group header turns this off again, so an Icon key in a later group is
            // ignored.
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The whole key must match: "Icon = app" gives "app", while "Icon[de]=app" is passed over.
        if (inMain && eq > 0 && QStringView(line).left(eq).trimmed() == QLatin1String("Icon"))
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

} // namespace

QString hypeDesktopEntryIcon(const QStringList &applicationDirs)
{
    for (const QString &id : hypeApplicationIDs()) {
        for (const QString &dir : applicationDirs) {
            const QString path = QDir(dir).filePath(id + QStringLiteral(".desktop"));
            if (!QFile::exists(path))
                continue;
            const QString icon = desktopEntryIcon(path);
            if (!icon.isEmpty())
                return icon;
            // An entry without an icon still ends the search for this id, and the next id is
            // tried.
            break; // the first folder that has the entry decides
        }
    }
    return {};
}

} // namespace zunds
