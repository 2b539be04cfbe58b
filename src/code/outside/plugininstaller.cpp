/*
 * Finds which supported code editors are on the computer and installs, checks or removes the app's
 * live-edit plug-in in them. A bundle identifier picks a row of a fixed table, the row's family
 * picks the plug-in's packaging, and the family also decides between running the editor's
 * command-line tool and copying files into its data folder. Folders and search paths come from
 * m_places, which the lookups share. Work that runs a tool goes to a thread pool on a copy of the
 * installer and posts its answer back through the event loop; the remaining answers come directly,
 * before the call returns.
 */
#include "code/outside/plugininstaller.h"

#include "platform/browsers.h"
#include "platform/supportpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUuid>
#include <QtConcurrent>

#include <zip.h>

namespace zunds {

namespace {

// Two minutes for a tool to finish, counted from the moment it has started; the wait for the start
// comes before it and isn't included.
constexpr int kToolTimeoutMs = 120000;

// Looks texts up under one fixed translation context, so the helpers and the class methods share
// it. Placeholders such as %1 are filled in by the callers after translation, which is why the
// text passed in must still contain them.
QString trInstaller(const char *text)
{
    return QCoreApplication::translate("ZundsPluginInstaller", text);
}

// A row of the editor table. Plain C strings keep the table constant data; supportedEditors()
// turns them into QStrings as Latin-1, so the texts must stay within that set.
struct EditorRow
{
    const char *name;
    const char *bundleId;
    ZundsEditorFamily family;
    // Its meaning depends on the family: the command-line tool's name for VSCode rows, the data
    // folder's name for Sublime rows. The other families leave it empty and it isn't read for
    // them.
    const char *extra;
};

// The order here is the order in which editors are listed. Identifiers must differ even when case
// is ignored, because the lookup by identifier takes the first row that matches.
const EditorRow kEditorRows[] = {
    {"Visual Studio Code", "com.microsoft.VSCode", ZundsEditorFamily::VSCode, "code"},
    {"Visual Studio Code Insiders", "com.microsoft.VSCodeInsiders", ZundsEditorFamily::VSCode, "code-insiders"},
    {"Cursor", "com.todesktop.230313mzl4w4u92", ZundsEditorFamily::VSCode, "cursor"},
    {"VSCodium", "com.vscodium", ZundsEditorFamily::VSCode, "codium"},
    {"Windsurf", "com.exafunction.windsurf", ZundsEditorFamily::VSCode, "windsurf"},
    {"Sublime Text", "com.sublimetext.4", ZundsEditorFamily::Sublime, "Sublime Text"},
    {"Sublime Text 3", "com.sublimetext.3", ZundsEditorFamily::Sublime, "Sublime Text 3"},
    {"Nova", "com.panic.Nova", ZundsEditorFamily::Nova, ""},
    {"Pulsar", "dev.pulsar-edit.pulsar", ZundsEditorFamily::Pulsar, ""},
};

// Sublime Text keeps its data in ~/.config/sublime-text (4) or
// ~/.config/sublime-text-3 on Linux.
QString sublimeConfigFolder(const QString &dataFolderName)
{
    // Names other than "Sublime Text 3", an empty one included, get the folder of version 4.
    return dataFolderName == u"Sublime Text 3" ? QStringLiteral("sublime-text-3") : QStringLiteral("sublime-text");
}

// Gives a version only when it is a JSON string: {"version": "1.2"} yields 1.2, while {"version":
// 1.2} yields nothing, just like a missing member or metadata that couldn't be read.
std::optional<QString> versionMember(const std::optional<QJsonObject> &json)
{
    if (!json)
        return std::nullopt;
    const QJsonValue v = json->value(QStringLiteral("version"));
    if (!v.isString())
        return std::nullopt;
    return v.toString();
}

// Posts a result to the thread of the context, or to the application object's thread when there is
// no context. The call is queued, so the completion doesn't run inside this function, even if the
// caller is already on that thread.
template<typename Result>
void answerOn(QObject *context, std::function<void(const Result &)> completion, const Result &result)
{
    if (!completion)
        return;
    QPointer<QObject> guard(context);
    QMetaObject::invokeMethod(
        context ? context : QCoreApplication::instance(),
        [guard, hadContext = context != nullptr, completion, result] {
            // A null guard has two meanings: no context was given, or the context is gone by now.
            // The separate flag tells them apart, so a call without a context still gets its
            // answer and a destroyed context gets none.
            if (!hadContext || guard)
                completion(result);
        },
        Qt::QueuedConnection);
}

// Packs the two arguments into one pair so that answerOn can carry them. The wrapping lambda is
// never an empty function, so answerOn's own test can't catch a missing completion; that is why
// the lambda tests it again.
void doneOn(QObject *context, const ZundsPluginInstaller::Done &completion, bool ok, const QString &message)
{
    answerOn<std::pair<bool, QString>>(
        context, [completion](const std::pair<bool, QString> &r) { if (completion) completion(r.first, r.second); },
        {ok, message});
}

} // namespace

ZundsPluginInstaller::Places ZundsPluginInstaller::Places::system()
{
    Places p;
    p.resourceFolder = resourceRootPath();
    p.home = QDir::homePath();
    p.configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty XDG_CONFIG_HOME counts as unset, as the XDG base directory rules ask; without this
    // the Sublime paths would start at the root folder.
    if (p.configHome.isEmpty())
        p.configHome = p.home + QStringLiteral("/.config");
    p.applicationDirs = applicationDirectories();
    // Editors installed as snaps put their tools in /snap/bin.
    p.searchPath = programSearchPath() + QStringLiteral(":/snap/bin");
    return p;
}

// Looks for each editor anew on every call, so an editor installed while the app runs is noticed,
// at the price of a full search per call. Editors that aren't found stay in the list without an
// application path.
QList<ZundsEditor> ZundsPluginInstaller::supportedEditors() const
{
    QList<ZundsEditor> editors;
    for (const EditorRow &row : kEditorRows) {
        ZundsEditor e;
        e.name = QString::fromLatin1(row.name);
        e.bundleIdentifier = QString::fromLatin1(row.bundleId);
        e.family = row.family;
        if (row.family == ZundsEditorFamily::VSCode)
            e.cliName = QString::fromLatin1(row.extra);
        if (row.family == ZundsEditorFamily::Sublime)
            e.dataFolderName = QString::fromLatin1(row.extra);
        if (const std::optional<InstalledApp> app =
                findInstalledApp(e.bundleIdentifier, m_places.applicationDirs, m_places.searchPath))
            e.applicationPath = app->path;
        editors << e;
    }
    return editors;
}

QList<ZundsEditor> ZundsPluginInstaller::installedEditors() const
{
    QList<ZundsEditor> found;
    for (const ZundsEditor &e : supportedEditors())
        if (e.isInstalled())
            found << e;
    return found;
}

// Ignores case in the identifier. It goes through the full list and so repeats the search for all
// editors; callers keep the returned copy instead of asking twice.
std::optional<ZundsEditor> ZundsPluginInstaller::editorForBundleIdentifier(const QString &bundleId) const
{
    for (const ZundsEditor &e : supportedEditors())
        if (e.bundleIdentifier.compare(bundleId, Qt::CaseInsensitive) == 0)
            return e;
    return std::nullopt;
}

// The numbers are the values of ZundsEditorFamily, which callers cast to int. Reordering that enum
// without changing these cases would pair a family with another one's package. Unknown numbers
// give an empty name, which the path lookup treats as no plug-in.
QString ZundsPluginInstaller::pluginFileNameForFamily(int family)
{
    switch (family) {
    case 0:
        return QStringLiteral("vscode.vsix");
    case 1:
        return QStringLiteral("sublime.sublime-package");
    case 2:
        return QStringLiteral("nova.novaextension");
    case 3:
        return QStringLiteral("pulsar-package");
    default:
        return QString();
    }
}

// The plug-ins folder is tried before the resource folder itself, so a package in the subfolder
// wins when both hold one. Existence is the only test, because a package may be a folder as well
// as a file.
QString ZundsPluginInstaller::bundledPluginPathForFamily(ZundsEditorFamily family) const
{
    const QString name = pluginFileNameForFamily(int(family));
    if (name.isEmpty())
        return QString();
    for (const QString &folder : {m_places.resourceFolder + u'/' + pluginsFolderName, m_places.resourceFolder}) {
        const QString path = folder + u'/' + name;
        if (QFileInfo::exists(path))
            return path;
    }
    return QString();
}

// VSCode and Sublime packages are zip archives whose metadata is read in place; Nova and Pulsar
// packages are folders with a JSON file inside. The same reading serves the bundled package and
// the copy in an editor, so both versions come from the same member.
std::optional<QString> ZundsPluginInstaller::versionOfPluginAtPath(const QString &path, ZundsEditorFamily family) const
{
    switch (family) {
    case ZundsEditorFamily::VSCode:
        return versionMember(jsonInZip(path, QStringLiteral("extension/package.json")));
    case ZundsEditorFamily::Sublime:
        return versionMember(jsonInZip(path, QStringLiteral("package-metadata.json")));
    case ZundsEditorFamily::Nova:
        return versionMember(jsonAtPath(path + QStringLiteral("/extension.json")));
    case ZundsEditorFamily::Pulsar:
        return versionMember(jsonAtPath(path + QStringLiteral("/package.json")));
    }
    return std::nullopt;
}

// The three parts are filled in by a single arg call, so a percent sign in the configuration path
// isn't taken for another placeholder.
QString ZundsPluginInstaller::sublimeInstalledPackagePath(const ZundsEditor &editor) const
{
    return QStringLiteral("%1/%2/Installed Packages/%3.sublime-package")
        .arg(m_places.configHome, sublimeConfigFolder(editor.dataFolderName), sublimePackageName);
}

// The folder name comes from the bundled package's own metadata, so installing, checking and
// removing agree on one place. An empty result means there is no usable name, and callers must
// test for it before touching the disk.
QString ZundsPluginInstaller::pulsarInstalledPackagePath() const
{
    const std::optional<QJsonObject> package =
        jsonAtPath(bundledPluginPathForFamily(ZundsEditorFamily::Pulsar) + QStringLiteral("/package.json"));
    // Uninstalling deletes the resulting path with all its contents, so the name must not lead
    // elsewhere. An empty name would point at the packages folder itself, ".." at its parent, and
    // a name with a slash at some deeper or outside folder.
    const QString name = package ? package->value(QStringLiteral("name")).toString() : QString();
    // Only a plain folder name.
    if (name.isEmpty() || name.contains(u'/') || name.startsWith(u'.'))
        return QString();
    // ATOM_HOME is read from the environment directly, not from m_places. A leading tilde is
    // replaced by hand since no shell does it here: "~/pulsar-data" becomes the home folder
    // followed by "/pulsar-data".
    QString home = qEnvironmentVariable("ATOM_HOME");
    if (home.startsWith(u'~'))
        home = m_places.home + home.mid(1);
    if (home.isEmpty())
        home = m_places.home + QStringLiteral("/.pulsar");
    return home + QStringLiteral("/packages/") + name;
}

// An application path that is an executable program wins over a search by name. A path ending in
// ".desktop" is a launcher entry and can't take command-line arguments, so it is passed over. The
// result is absolute, because runTool gives the tool a different PATH; empty means no tool was
// found.
QString ZundsPluginInstaller::vscodeToolForEditor(const ZundsEditor &editor) const
{
    const QStringList folders = m_places.searchPath.split(u':', Qt::SkipEmptyParts);
    QStringList names;
    if (!editor.cliName.isEmpty())
        names << editor.cliName;
    names << QStringLiteral("code");
    // The editor found as a program is its own tool.
    if (!editor.applicationPath.endsWith(QLatin1String(".desktop")) &&
        QFileInfo(editor.applicationPath).isExecutable())
        return QFileInfo(editor.applicationPath).absoluteFilePath();
    for (const QString &name : std::as_const(names)) {
        const QString found = QStandardPaths::findExecutable(name, folders);
        if (!found.isEmpty())
            return QFileInfo(found).absoluteFilePath();
    }
    return QString();
}

// Nothing means the plug-in isn't there or can't be asked about. For the VSCode family this runs
// the editor's tool and blocks until it ends, so it belongs on a worker thread; the other families
// only look at files.
std::optional<QString> ZundsPluginInstaller::installedVersionInEditor(const ZundsEditor &editor) const
{
    switch (editor.family) {
    case ZundsEditorFamily::VSCode: {
        const QString tool = vscodeToolForEditor(editor);
        if (tool.isEmpty())
            return std::nullopt;
        QString output;
        if (runTool(tool, {QStringLiteral("--list-extensions"), QStringLiteral("--show-versions")}, &output) != 0)
            return std::nullopt;
        const QString prefix = vscodeExtensionIdentifier.toLower() + u'@';
        for (const QString &line : output.split(u'\n')) {
            const QString t = line.trimmed();
            if (t.toLower().startsWith(prefix))
                return t.mid(prefix.size());
        }
        return std::nullopt;
    }
    case ZundsEditorFamily::Sublime: {
        const QString path = sublimeInstalledPackagePath(editor);
        if (!QFileInfo::exists(path))
            return std::nullopt;
        // A package that exists but has no readable version counts as version 0 and not as absent.
        // A bundled 1.0 then compares as newer, so the status offers an update.
        return versionOfPluginAtPath(path, editor.family).value_or(QStringLiteral("0"));
    }
    case ZundsEditorFamily::Pulsar: {
        const QString path = pulsarInstalledPackagePath();
        if (path.isEmpty() || !QFileInfo::exists(path))
            return std::nullopt;
        return versionOfPluginAtPath(path, editor.family).value_or(QStringLiteral("0"));
    }
    case ZundsEditorFamily::Nova:
        return std::nullopt;
    }
    return std::nullopt;
}

// Tests go from cheap to costly, and the first one that fails decides the status. The tool is run
// only when the editor and the bundled package both exist. This call waits for the result, which
// is why statusForBundleIdentifier moves it to a worker.
ZundsPluginInstaller::Status ZundsPluginInstaller::statusForBundleIdentifierNow(const QString &bundleId) const
{
    const std::optional<ZundsEditor> editor = editorForBundleIdentifier(bundleId);
    if (!editor)
        return {ZundsPluginStatus::Unsupported, {}, {}};
    if (!editor->isInstalled())
        return {ZundsPluginStatus::NotInstalled, {}, {}};
    const QString plugin = bundledPluginPathForFamily(editor->family);
    if (plugin.isEmpty())
        return {ZundsPluginStatus::MissingFromApp, {}, {}};
    const std::optional<QString> bundled = versionOfPluginAtPath(plugin, editor->family);
    const std::optional<QString> installed = installedVersionInEditor(*editor);
    // UpToDate is the starting assumption. It stays when the installed version is equal or newer,
    // and also when the bundled version can't be read, since there is nothing to compare with
    // then.
    Status s{ZundsPluginStatus::UpToDate, installed.value_or(QString()), bundled.value_or(QString())};
    if (!installed)
        s.status = ZundsPluginStatus::NotInEditor;
    else if (bundled && compareVersion(*bundled, *installed) > 0)
        s.status = ZundsPluginStatus::UpdateAvailable;
    return s;
}

void ZundsPluginInstaller::statusForBundleIdentifier(const QString &bundleId, QObject *context,
                                                     std::function<void(const Status &)> completion) const
{
    const std::optional<ZundsEditor> editor = editorForBundleIdentifier(bundleId);
    // These three cases are settled without running a tool, so the completion runs right here, on
    // the caller's thread and before this function returns. Callers must be ready for both an
    // immediate and a later answer.
    if (!editor || !editor->isInstalled() || bundledPluginPathForFamily(editor->family).isEmpty()) {
        if (completion)
            completion(statusForBundleIdentifierNow(bundleId));
        return;
    }
    // The worker gets its own copy, so it doesn't depend on this installer outliving the call.
    const ZundsPluginInstaller self = *this;
    (void)QtConcurrent::run([self, bundleId, context, completion] {
        answerOn<Status>(context, completion, self.statusForBundleIdentifierNow(bundleId));
    });
}

// Blocks while the tool runs; installPluginForBundleIdentifier calls it from a worker.
std::pair<bool, QString> ZundsPluginInstaller::installVSCode(const QString &plugin, const ZundsEditor &editor) const
{
    const QString tool = vscodeToolForEditor(editor);
    if (tool.isEmpty())
        return {false, trInstaller("Couldn't find %1's command-line tool.").arg(editor.name)};
    QString output;
    const int status = runTool(tool, {QStringLiteral("--install-extension"), plugin, QStringLiteral("--force")}, &output);
    // Exit code 0 alone isn't enough: the output must also say that the installation succeeded.
    // Otherwise the tool's own output becomes the error text, with a general message only when it
    // printed nothing.
    if (status == 0 && output.contains(QLatin1String("successfully installed"), Qt::CaseInsensitive))
        return {true, trInstaller("Installed in %1. In %2, run \"Developer: Reload Window\" to start it.")
                          .arg(editor.name, editor.name)};
    return {false, !output.isEmpty() ? output : trInstaller("Couldn't install in %1.").arg(editor.name)};
}

// Copies a file or a folder to a temporary name beside the destination, then renames it into
// place. The editor therefore doesn't find a half-copied package under the final name, and a
// failed copy leaves the previous one untouched.
std::pair<bool, QString> ZundsPluginInstaller::copyInto(const QString &source, const QString &destination) const
{
    const QFileInfo target(destination);
    if (!QDir().mkpath(target.path()))
        return {false, trInstaller("Couldn't create the folder %1.").arg(target.path())};
    // The temporary item sits in the destination's folder so that the final step is a rename
    // within one folder, not a second copy. The fresh UUID keeps two runs, or leftovers of an
    // earlier one, from meeting under the same name.
    const QString temporary = target.path() + QStringLiteral("/.%1.%2.tmp")
                                                  .arg(target.fileName(), QUuid::createUuid().toString(QUuid::WithoutBraces));
    auto removeTemporary = [&temporary] {
        if (QFileInfo(temporary).isDir())
            QDir(temporary).removeRecursively();
        else
            QFile::remove(temporary);
    };
    bool copied = false;
    if (QFileInfo(source).isDir()) {
        copied = true;
        QDir from(source);
        QDirIterator it(source, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        // Created before the loop so that files at the top level have a folder to go into and an
        // empty source still gives a folder.
        QDir().mkpath(temporary);
        while (copied && it.hasNext()) {
            const QString path = it.next();
            const QFileInfo info = it.fileInfo();
            if (info.isSymLink())
                continue; // the package's own files only
            const QString to = temporary + u'/' + from.relativeFilePath(path);
            // QFile::copy doesn't create parent folders, so this relies on the iterator returning
            // a folder before its contents. The first failure ends the loop.
            copied = info.isDir() ? QDir().mkpath(to) : QFile::copy(path, to);
        }
    } else {
        copied = QFile::copy(source, temporary);
    }
    if (!copied) {
        removeTemporary();
        return {false, trInstaller("Couldn't copy the plugin to %1.").arg(target.path())};
    }
    // The old item goes only once the new one is complete beside it.
    if (target.exists() || target.isSymLink()) {
        const QString old = temporary + QStringLiteral(".old");
        if (!QFile::rename(destination, old)) {
            removeTemporary();
            return {false, trInstaller("Couldn't replace %1.").arg(destination)};
        }
        if (!QFile::rename(temporary, destination)) {
            // Puts the old item back, so a failed replacement leaves the editor with the plug-in
            // it had.
            QFile::rename(old, destination);
            removeTemporary();
            return {false, trInstaller("Couldn't replace %1.").arg(destination)};
        }
        // If the old item was a link to a folder, only the link is removed; a recursive removal
        // would go through it and empty the folder it points to.
        if (QFileInfo(old).isDir() && !QFileInfo(old).isSymLink())
            QDir(old).removeRecursively();
        else
            QFile::remove(old);
        return {true, QString()};
    }
    if (!QFile::rename(temporary, destination)) {
        removeTemporary();
        return {false, trInstaller("Couldn't move the plugin to %1.").arg(destination)};
    }
    return {true, QString()};
}

void ZundsPluginInstaller::installPluginForBundleIdentifier(const QString &bundleId, QObject *context,
                                                            Done completion) const
{
    // Holds the completion by reference, so it may be used only before this function returns. The
    // worker below captures the completion by value instead and answers through doneOn.
    auto answer = [&completion](bool ok, const QString &message) {
        if (completion)
            completion(ok, message);
    };
    const std::optional<ZundsEditor> editor = editorForBundleIdentifier(bundleId);
    if (!editor)
        return answer(false, trInstaller("%1 isn't a supported editor.").arg(bundleId));
    if (!editor->isInstalled())
        return answer(false, trInstaller("%1 isn't installed on this computer.").arg(editor->name));
    const QString plugin = bundledPluginPathForFamily(editor->family);
    if (plugin.isEmpty())
        return answer(false, trInstaller("The %1 plugin is missing from the app (%2/%3).")
                                 .arg(editor->name, pluginsFolderName, pluginFileNameForFamily(int(editor->family))));
    switch (editor->family) {
    case ZundsEditorFamily::VSCode: {
        const ZundsPluginInstaller self = *this;
        const ZundsEditor e = *editor;
        (void)QtConcurrent::run([self, plugin, e, context, completion] {
            const auto [ok, message] = self.installVSCode(plugin, e);
            doneOn(context, completion, ok, message);
        });
        return;
    }
    // Copying is done on the calling thread, so the completion runs before the return and the
    // context plays no part.
    case ZundsEditorFamily::Sublime: {
        const auto [ok, message] = copyInto(plugin, sublimeInstalledPackagePath(*editor));
        return answer(ok, ok ? trInstaller("Installed in %1. It's ready to use; no restart needed.").arg(editor->name)
                             : message);
    }
    case ZundsEditorFamily::Pulsar: {
        const QString destination = pulsarInstalledPackagePath();
        if (destination.isEmpty())
            return answer(false, trInstaller("The Pulsar plugin in the app has no package name."));
        const auto [ok, message] = copyInto(plugin, destination);
        return answer(ok, ok ? trInstaller("Installed in %1. If %2 is open, choose View > Developer > Reload Window to start it.")
                                   .arg(editor->name, editor->name)
                             : message);
    }
    case ZundsEditorFamily::Nova:
        return answer(false, trInstaller("%1 isn't installed on this computer.").arg(editor->name));
    }
}

// Removing a plug-in that isn't there succeeds for the Sublime and Pulsar families, so the call
// can be repeated. Only a failed deletion is reported as an error for them.
void ZundsPluginInstaller::uninstallPluginForBundleIdentifier(const QString &bundleId, QObject *context,
                                                              Done completion) const
{
    auto answer = [&completion](bool ok, const QString &message) {
        if (completion)
            completion(ok, message);
    };
    const std::optional<ZundsEditor> editor = editorForBundleIdentifier(bundleId);
    if (!editor || !editor->isInstalled())
        return answer(false, trInstaller("%1 isn't installed on this computer.").arg(editor ? editor->name : bundleId));
    switch (editor->family) {
    case ZundsEditorFamily::VSCode: {
        const ZundsPluginInstaller self = *this;
        const ZundsEditor e = *editor;
        (void)QtConcurrent::run([self, e, context, completion] {
            const QString tool = self.vscodeToolForEditor(e);
            // Starts out as the message for a missing tool. When a tool is found, runTool replaces
            // it with the tool's output or its own error text, so the failure answer below fits
            // both cases.
            QString output = trInstaller("Couldn't find %1's command-line tool.").arg(e.name);
            const int status =
                tool.isEmpty() ? -1 : runTool(tool, {QStringLiteral("--uninstall-extension"), vscodeExtensionIdentifier}, &output);
            doneOn(context, completion, status == 0,
                   status == 0 ? trInstaller("Removed from %1. Reload the window to finish.").arg(e.name) : output);
        });
        return;
    }
    case ZundsEditorFamily::Sublime: {
        const QString path = sublimeInstalledPackagePath(*editor);
        if (QFileInfo::exists(path) && !QFile::remove(path))
            return answer(false, trInstaller("Couldn't remove %1.").arg(path));
        return answer(true, trInstaller("Removed from %1.").arg(editor->name));
    }
    case ZundsEditorFamily::Pulsar: {
        const QString path = pulsarInstalledPackagePath();
        if (!path.isEmpty() && QFileInfo::exists(path) && !QDir(path).removeRecursively())
            return answer(false, trInstaller("Couldn't remove %1.").arg(path));
        return answer(true, trInstaller("Removed from %1. Reload the window to finish.").arg(editor->name));
    }
    case ZundsEditorFamily::Nova:
        return answer(false, trInstaller("Remove it in Nova: Extensions > Extension Library, select Zunds Live Edit, then Uninstall."));
    }
}

// Runs a program and waits for it, so it should not be called on the user interface's thread.
// Returns the exit code, or -1 when the program didn't start, ran out of time or crashed; output,
// when given, is overwritten in each case.
int ZundsPluginInstaller::runTool(const QString &program, const QStringList &arguments, QString *output)
{
    QProcess process;
    QProcessEnvironment env;
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    // The tool gets only these variables, where they are set, and a fixed PATH; nothing else of
    // the app's environment is passed on. A tool that needs another variable needs it added here.
    for (const char *name : {"HOME", "USER", "LOGNAME", "TMPDIR", "LANG"})
        if (own.contains(QLatin1String(name)))
            env.insert(QLatin1String(name), own.value(QLatin1String(name)));
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin"));
    process.setProcessEnvironment(env);
    // With an empty standard input, a tool that asks a question reads end of file and doesn't wait
    // for an answer.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        if (output)
            *output = process.errorString().isEmpty() ? trInstaller("Couldn't run the tool.") : process.errorString();
        return -1;
    }
    if (!process.waitForFinished(kToolTimeoutMs)) {
        process.kill();
        // Waits for the killed process to end, so the QProcess object isn't destroyed while it is
        // still running.
        process.waitForFinished();
        if (output)
            *output = trInstaller("The tool did not finish in time.");
        return -1;
    }
    if (output)
        *output = QString::fromUtf8(process.readAll()).trimmed();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Reads one JSON object out of a zip archive without unpacking it. A missing archive or entry, an
// empty or oversized entry, a short read and JSON that isn't an object all give nothing.
std::optional<QJsonObject> ZundsPluginInstaller::jsonInZip(const QString &archive, const QString &entry)
{
    int code = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &code);
    if (!zip)
        return std::nullopt;
    std::optional<QJsonObject> result;
    zip_stat_t st;
    zip_stat_init(&st);
    const QByteArray name = entry.toUtf8();
    // Metadata is small: a larger entry is not read.
    if (zip_stat(zip, name.constData(), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size > 0 &&
        st.size < 1024 * 1024) {
        if (zip_file_t *file = zip_fopen(zip, name.constData(), 0)) {
            QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
            // The buffer starts uninitialized, so it is parsed only when the full announced size
            // was read.
            if (zip_fread(file, bytes.data(), st.size) == zip_int64_t(st.size)) {
                const QJsonDocument doc = QJsonDocument::fromJson(bytes);
                if (doc.isObject())
                    result = doc.object();
            }
            zip_fclose(file);
        }
    }
    zip_close(zip);
    return result;
}

std::optional<QJsonObject> ZundsPluginInstaller::jsonAtPath(const QString &path)
{
    // Reads at most 1 MiB. A longer file is cut there, and an object cut in the middle doesn't
    // parse, so it gives nothing.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(file.read(1024 * 1024));
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

int ZundsPluginInstaller::compareVersion(const QString &a, const QString &b)
{
    static const QRegularExpression part(QStringLiteral("(\\d+)|(\\D+)"));
    auto ia = part.globalMatch(a), ib = part.globalMatch(b);
    while (ia.hasNext() && ib.hasNext()) {
        const QRegularExpressionMatch ma = ia.next(), mb = ib.next();
        int c = 0;
        if (!ma.captured(1).isEmpty() && !mb.captured(1).isEmpty()) {
            const qulonglong na = ma.captured(1).toULongLong(), nb = mb.captured(1).toULongLong();
            c = na < nb ? -1 : na > nb ? 1 : 0;
        } else {
            c = QString::compare(ma.captured(0), mb.captured(0));
            c = c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        if (c != 0)
            return c;
    }
    // When all shared runs are equal, the text with runs left over is the greater one: 1.2.0 comes
    // after 1.2. Two empty texts are equal.
    return ia.hasNext() ? 1 : ib.hasNext() ? -1 : 0;
}

} // namespace zunds
