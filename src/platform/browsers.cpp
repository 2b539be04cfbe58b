/*
 * Finds installed browsers, editors and assistants by mapping application identifiers to
 * desktop-entry ids and commands through two fixed tables. Lookups go through findEntry, which
 * searches the given folders in order and parses the first matching file; applications can also be
 * found as a command on the search path. Folders, search path and default browser are passed in as
 * arguments, and the functions that read them from the environment or the desktop are separate, so
 * the lookups keep no state beyond the constant tables.
 */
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

// This identifier has no row in the browser table, so it yields a result only when
// findInstalledBrowsers gives it the default browser's entry.
const QString kSystemBrowser = QStringLiteral("com.apple.Safari");

// A default-constructed entry is not usable, so a file that is missing or cannot be opened is
// passed over just like a hidden one.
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
            // Other groups, such as [Desktop Action new-window], carry their own Name and Exec,
            // which would overwrite the main ones if they were read too.
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMain)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Skips blank lines, lines without "=" and lines with nothing before it.
        if (eq <= 0)
            continue;
        // The whole key is compared, so a translated "Name[de]" does not match "Name" and the
        // untranslated name is kept.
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
    // Exec is only checked for being present, and a missing Icon does not rule the entry out.
    entry.usable = !hidden && hasExec && !entry.name.isEmpty();
    return entry;
}

// The search ends at the first file found even if it is unusable. An entry with Hidden=true in the
// user's folder therefore masks one with the same id in a system folder.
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
    // The field order here is name, icon, path, while DesktopEntry starts with path; all are
    // strings, so a mix-up would still compile.
    return {entry.name, entry.icon, entry.path};
}

// Does not look at usable, so a hidden entry, or one without Exec, still gives its name here,
// unlike in findDesktopEntryInfo.
QString desktopEntryName(const QString &entryId, const QStringList &dirs)
{
    return findEntry(entryId, dirs).name;
}

QStringList desktopEntryIdsForBrowser(const QString &browserID)
{
    // Built once, on the first call. The order within a row matters, because findInstalledBrowsers
    // stops at the first usable entry.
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

std::optional<LinuxProgram> linuxProgramForApp(const QString &appId)
{
    // Each row holds the display name, the desktop-entry ids and the commands. The name is used
    // only when a command is what was found, since a desktop entry brings its own.
    static const QHash<QString, LinuxProgram> table = {
        // Assistants. Codex is a command-line program without a desktop entry.
        {QStringLiteral("com.openai.codex"), {QStringLiteral("Codex"), {}, {QStringLiteral("codex")}}},
        {QStringLiteral("com.anthropic.claudefordesktop"),
         {QStringLiteral("Claude"),
          {QStringLiteral("claude-desktop.desktop"), QStringLiteral("com.anthropic.claude-desktop.desktop")},
          {QStringLiteral("claude-desktop")}}},
        {QStringLiteral("com.todesktop.230313mzl4w4u92"),
         {QStringLiteral("Cursor"), {QStringLiteral("cursor.desktop")}, {QStringLiteral("cursor")}}},
        // Code editors (the preferences' list and the plug-in installer's).
        {QStringLiteral("com.microsoft.VSCode"),
         {QStringLiteral("Visual Studio Code"),
          {QStringLiteral("code.desktop"), QStringLiteral("com.visualstudio.code.desktop"),
           QStringLiteral("visual-studio-code.desktop")},
          {QStringLiteral("code")}}},
        {QStringLiteral("com.microsoft.VSCodeInsiders"),
         {QStringLiteral("Visual Studio Code Insiders"),
          {QStringLiteral("code-insiders.desktop"), QStringLiteral("com.visualstudio.code.insiders.desktop")},
          {QStringLiteral("code-insiders")}}},
        {QStringLiteral("com.vscodium"),
         {QStringLiteral("VSCodium"), {QStringLiteral("codium.desktop"), QStringLiteral("com.vscodium.codium.desktop")},
          {QStringLiteral("codium")}}},
        {QStringLiteral("com.exafunction.windsurf"),
         {QStringLiteral("Windsurf"), {QStringLiteral("windsurf.desktop")}, {QStringLiteral("windsurf")}}},
        {QStringLiteral("com.sublimetext.4"),
         {QStringLiteral("Sublime Text"),
          {QStringLiteral("sublime_text.desktop"), QStringLiteral("com.sublimetext.three.desktop")},
          {QStringLiteral("subl")}}},
        {QStringLiteral("com.sublimetext.3"),
         {QStringLiteral("Sublime Text 3"), {QStringLiteral("sublime-text-3.desktop")}, {QStringLiteral("subl3")}}},
        {QStringLiteral("dev.pulsar-edit.pulsar"),
         {QStringLiteral("Pulsar"), {QStringLiteral("pulsar.desktop"), QStringLiteral("dev.pulsar_edit.Pulsar.desktop")},
          {QStringLiteral("pulsar")}}},
        {QStringLiteral("ai.elementlabs.bionic"),
         {QStringLiteral("Bionic"), {QStringLiteral("bionic.desktop"), QStringLiteral("ai.elementlabs.bionic.desktop")},
          {QStringLiteral("bionic")}}},
    };
    // An unknown identifier must come back as nullopt rather than an empty program, because
    // findInstalledApp then tries it as a picked desktop entry.
    const auto found = table.constFind(appId);
    if (found == table.constEnd())
        return std::nullopt;
    return *found;
}

std::optional<InstalledApp> findInstalledApp(const QString &appId, const QStringList &applicationDirs,
                                             const QString &searchPath)
{
    std::optional<LinuxProgram> program = linuxProgramForApp(appId);
    // A desktop entry chosen by hand ("Other…") is its own program.
    if (!program && isDesktopEntryAppId(appId))
        program = LinuxProgram{QString(), {appId}, {}};
    if (!program)
        return std::nullopt;
    // All desktop entries are tried before any command, and an unusable one moves on to the next
    // id.
    for (const QString &entryId : program->desktopEntryIds) {
        const DesktopEntry entry = findEntry(entryId, applicationDirs);
        if (entry.usable)
            return InstalledApp{appId, entry.name, entry.path};
    }
    const QStringList folders = searchPath.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // QStandardPaths::findExecutable searches the system's own PATH when its folder list is empty,
    // so leaving here keeps the lookup to the given search path.
    if (folders.isEmpty())
        return std::nullopt;
    // A picked desktop entry has no commands, so its empty name never reaches a result.
    for (const QString &command : program->commands) {
        const QString path = QStandardPaths::findExecutable(command, folders);
        if (!path.isEmpty())
            return InstalledApp{appId, program->name, path};
    }
    return std::nullopt;
}

QList<InstalledApp> findInstalledApps(const QStringList &appIds, const QStringList &applicationDirs,
                                      const QString &searchPath)
{
    QList<InstalledApp> found;
    for (const QString &id : appIds)
        if (const std::optional<InstalledApp> app = findInstalledApp(id, applicationDirs, searchPath))
            found << *app;
    return found;
}

bool isDesktopEntryAppId(const QString &appId)
{
    // The id is joined to a folder path in findEntry, hence no slash. ".desktop" is 8 characters
    // long, so the bare suffix is refused while "a.desktop", with 9, passes.
    return appId.endsWith(QLatin1String(".desktop")) && !appId.contains(QLatin1Char('/')) && appId.size() > 8;
}

std::optional<QStringList> commandToOpenWithApp(const QString &appId, const QString &filePath,
                                                const QStringList &applicationDirs, const QString &searchPath)
{
    const std::optional<InstalledApp> app = findInstalledApp(appId, applicationDirs, searchPath);
    if (!app)
        return std::nullopt;
    // The path's suffix tells how the application was found. The file name equals the entry id,
    // since findEntry builds the path as folder, slash, id.
    if (app->path.endsWith(QLatin1String(".desktop")))
        return desktopEntryCommand(QFileInfo(app->path).fileName(), filePath, applicationDirs);
    // Program and file stay separate list items, so a file path with spaces remains one argument.
    return QStringList{app->path, filePath};
}

QString programSearchPath()
{
    return qEnvironmentVariable("PATH");
}

QStringList applicationDirectories()
{
    // The order is a priority, because findEntry takes the first match: the user's folder precedes
    // the system ones. With neither variable set, the list is ~/.local/share/applications,
    // /usr/local/share/applications, /usr/share/applications.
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
    // Collected before the main loop because the system browser may come first in the list. Only
    // the identifiers passed in count, not the whole table.
    QStringList knownEntries;
    for (const QString &id : browserIDs)
        knownEntries << desktopEntryIdsForBrowser(id);

    QList<InstalledBrowser> found;
    for (const QString &id : browserIDs) {
        QStringList candidates = desktopEntryIdsForBrowser(id);
        // If the default is "firefox.desktop" and Firefox is in the list, the candidates stay
        // empty and the slot is dropped. A default that no listed browser claims fills the slot.
        if (id == kSystemBrowser && !defaultEntryId.isEmpty() && !knownEntries.contains(defaultEntryId))
            candidates = {defaultEntryId};
        for (const QString &entryId : candidates) {
            const DesktopEntry entry = findEntry(entryId, applicationDirs);
            if (!entry.usable)
                continue;
            found.append({id, entry.name, entry.icon, entry.path});
            // One result per identifier: with both firefox.desktop and firefox-esr.desktop usable,
            // only the first is listed.
            break;
        }
    }
    return found;
}

} // namespace zunds
