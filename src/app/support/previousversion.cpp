/*
 * Locates an earlier install next to the current one and describes what may be taken from it. The
 * folder name found here drives the rest: it is the old name that rewriteSupportPath replaces, and
 * its number selects the old preferences file. The functions hold no state beyond the constant
 * name list.
 */
#include "app/support/previousversion.h"

#include "app/delegate/supportfolder.h"
#include "platform/preferences.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace zunds {

const QStringList &previousVersionFolderNames()
{
    static const QStringList names = {QStringLiteral("Zunds 6"), QStringLiteral("Zunds 5"),
                                      QStringLiteral("Zunds 4")};
    return names;
}

std::optional<PreviousVersion> findPreviousVersion(const QString &supportFolder)
{
    // cleanPath drops a trailing slash; with `/a/Zunds/` the directory would otherwise be the
    // support folder itself, not its parent `/a`.
    const QDir parent = QFileInfo(QDir::cleanPath(supportFolder)).dir();
    for (const QString &name : previousVersionFolderNames()) {
        const QFileInfo folder(parent.filePath(name));
        if (folder.isDir() && !folder.isSymLink())
            return PreviousVersion{name, name.section(QLatin1Char(' '), -1), folder.absoluteFilePath()};
    }
    return std::nullopt;
}

// The slashes on both sides limit the match to a whole path component: with old name `Zunds 6`,
// `/a/Zunds 6/b` changes, but `/a/Zunds 60/b` and a path ending in `/Zunds 6` do not.
QString rewriteSupportPath(const QString &path, const QString &oldName, const QString &currentName)
{
    QString rewritten = path;
    rewritten.replace(QLatin1Char('/') + oldName + QLatin1Char('/'), QLatin1Char('/') + currentName + QLatin1Char('/'));
    return rewritten;
}

MergeItems previousVersionMergeItems(const QString &resourceRoot)
{
    MergeItems items;
    items.items = {QStringLiteral("data"),      QStringLiteral("zunds"),          QStringLiteral("fesks"),
                   QStringLiteral("site-templates"), QStringLiteral("templates"), QStringLiteral("fonts"),
                   QStringLiteral("icon-library"),   QStringLiteral("pacs"),      QStringLiteral("themes")};
    items.onlyFiles.insert(QStringLiteral("data"), {QStringLiteral("fonts.dat"), QStringLiteral("localfonts.dat"),
                                                    QStringLiteral("custom-classes.dat")});
    // If the shipped file cannot be read, no pristine bytes are recorded and an existing
    // `data/fonts.dat` is not replaced.
    QFile fonts(resourceRoot + QStringLiteral("/fonts.dat"));
    if (fonts.open(QIODevice::ReadOnly))
        items.pristine.insert(QStringLiteral("data/fonts.dat"), fonts.readAll());
    items.pristine.insert(QStringLiteral("data/localfonts.dat"), QByteArray(""));
    items.pristine.insert(QStringLiteral("data/custom-classes.dat"), SupportFolder::emptyArrayArchive());
    items.pristine.insert(QStringLiteral("fesks/installedFesks.plist"), SupportFolder::emptyResourceDataFile());
    return items;
}

QString previousVersionPreferencesFile(const QString &number)
{
    return QFileInfo(Preferences::defaultFilePath()).absolutePath() + QStringLiteral("/Zunds-") + number +
           QStringLiteral(".conf");
}

} // namespace zunds
