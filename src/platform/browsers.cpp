#include "platform/browsers.h"

#include "platform/desktopapps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStandardPaths>
#include <QTextStream>

namespace zunds {

namespace {

const QString kSystemBrowser = QStringLiteral("com.apple.Safari");

struct DesktopEntry
{
    QString path, name, icon;
    bool usable = false;
};

// Reads the [Desktop Entry] group; hidden or NoDisplay-only entries still
// count (many browsers ship helper entries), Hidden=true ones do not.
DesktopEntry readDesktopEntry(const QString &path)
{
    DesktopEntry entry;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return entry;
    QTextStream in(&file);
    bool inMain = false;
    bool hidden = false;
    bool hasExec = false;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMain)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("Name"))
            entry.name = value;
        else if (key == QLatin1String("Icon"))
            entry.icon = value;
        else if (key == QLatin1String("Hidden"))
            hidden = value == QLatin1String("true");
        else if (key == QLatin1String("Exec"))
            hasExec = !value.isEmpty();
    }
    entry.path = path;
    entry.usable = !hidden && hasExec && !entry.name.isEmpty();
    return entry;
}

DesktopEntry findEntry(const QString &entryId, const QStringList &dirs)
{
    for (const QString &dir : dirs) {
        const QString path = dir + QLatin1Char('/') + entryId;
        if (QFileInfo::exists(path))
            return readDesktopEntry(path); // the first folder that has the id decides
    }
    return {};
}

} // namespace

DesktopEntryInfo findDesktopEntryInfo(const QString &entryId, const QStringList &dirs)
{
    const DesktopEntry entry = findEntry(entryId, dirs);
    if (!entry.usable)
        return {};
    return {entry.name, entry.icon, entry.path};
}

QString desktopEntryName(const QString &entryId, const QStringList &dirs)
{
    return findEntry(entryId, dirs).name;
}

QStringList desktopEntryIdsForBrowser(const QString &browserID)
{
    static const QHash<QString, QStringList> table = {
        {QStringLiteral("org.mozilla.firefox"),
         {QStringLiteral("firefox.desktop"), QStringLiteral("firefox-esr.desktop"),
          QStringLiteral("org.mozilla.firefox.desktop")}},
        {QStringLiteral("org.mozilla.firefoxdeveloperedition"),
         {QStringLiteral("firefox-developer-edition.desktop"), QStringLiteral("firefox-devedition.desktop")}},
        {QStringLiteral("com.google.Chrome"),
         {QStringLiteral("google-chrome.desktop"), QStringLiteral("com.google.Chrome.desktop")}},
        {QStringLiteral("com.google.Chrome.dev"), {QStringLiteral("google-chrome-unstable.desktop")}},
        {QStringLiteral("com.operasoftware.Opera"),
         {QStringLiteral("opera.desktop"), QStringLiteral("com.opera.Opera.desktop")}},
        {QStringLiteral("com.vivaldi.Vivaldi"),
         {QStringLiteral("vivaldi-stable.desktop"), QStringLiteral("com.vivaldi.Vivaldi.desktop")}},
        {QStringLiteral("com.brave.Browser"),
         {QStringLiteral("brave-browser.desktop"), QStringLiteral("com.brave.Browser.desktop")}},
        {QStringLiteral("com.microsoft.edgemac"),
         {QStringLiteral("microsoft-edge.desktop"), QStringLiteral("com.microsoft.Edge.desktop")}},
        {QStringLiteral("net.waterfox.waterfox"),
         {QStringLiteral("waterfox.desktop"), QStringLiteral("net.waterfox.waterfox.desktop")}},
        {QStringLiteral("app.zen-browser.zen"),
         {QStringLiteral("zen.desktop"), QStringLiteral("app.zen_browser.zen.desktop")}},
    };
    return table.value(browserID);
}

QStringList applicationDirectories()
{
    QStringList dirs;
    QString home = qEnvironmentVariable("XDG_DATA_HOME");
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    dirs << home + QStringLiteral("/applications");
    QString system = qEnvironmentVariable("XDG_DATA_DIRS");
    if (system.isEmpty())
        system = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString &dir : system.split(QLatin1Char(':'), Qt::SkipEmptyParts))
        dirs << dir + QStringLiteral("/applications");
    return dirs;
}

QString defaultBrowserEntryId()
{
    return defaultApplicationForMimeType(QStringLiteral("x-scheme-handler/http"));
}

QList<InstalledBrowser> findInstalledBrowsers(const QStringList &browserIDs,
                                              const QStringList &applicationDirs,
                                              const QString &defaultEntryId)
{
    QStringList knownEntries;
    for (const QString &id : browserIDs)
        knownEntries << desktopEntryIdsForBrowser(id);

    QList<InstalledBrowser> found;
    for (const QString &id : browserIDs) {
        QStringList candidates = desktopEntryIdsForBrowser(id);
        if (id == kSystemBrowser && !defaultEntryId.isEmpty() && !knownEntries.contains(defaultEntryId))
            candidates = {defaultEntryId};
        for (const QString &entryId : candidates) {
            const DesktopEntry entry = findEntry(entryId, applicationDirs);
            if (!entry.usable)
                continue;
            found.append({id, entry.name, entry.icon, entry.path});
            break;
        }
    }
    return found;
}

} // namespace zunds
